/*
 * Holds the entries of a part list and the highlighted one, and keeps cards and purchase buttons
 * in step with them. A chosen card calls TryOn, which raises the request to fit the part and then
 * moves the highlight. The rim list differs only in how many entries go into a cell.
 */
#include "ui/screens/workshop/parts/part_handlers.h"

#include "platform/audio/audio.h"
#include "ui/data/interface_sounds.h"
#include "ui/framework/widgets/currency_icons.h"
#include "ui/screens/workshop/parts/part_items.h"

namespace NORV::Velkor {

// A null entry or a special one that does not remove gives the default part, a special one that
// removes gives only the removal, and an ordinary part sets neither flag.
ApplyVisualsOnCarArgs RequestToFit(CarVisualPartType type, const VisualPartPtr& entry) {
    const auto* special = dynamic_cast<const ApplicableVisualPartConfig*>(entry.get());
    const bool removes = special && special->isRemoveVisualPart;
    return {.carVisualPartType = type,
            .visualPartUpgradeConfig = entry,
            .isDefaultPart = !entry || (special && !removes),
            .isRemovePart = removes};
}

void CarVisualPartHandler::InitializeItems(CarVisualPartType type, std::vector<VisualPartPtr> parts,
                                           VisualPartPtr highlighted) {
    List().ClearCells();
    m_CarVisualPartType = type;
    m_VisualUpgradeParts = std::move(parts);
    // Has to be set before Init refills the cells, because each card reads the highlighted entry
    // while it is being set up.
    m_SelectedVisualPartConfig = std::move(highlighted);
    ShowPurchaseButtons();
    Init();
}

void CarVisualPartHandler::Clear() {
    InitializeItems(m_CarVisualPartType, {}, nullptr);
}

void CarVisualPartHandler::Init() {
    // Rounds up, so 7 rims at three to a cell take (7 + 2) / 3 = 3 cells; at one to a cell the
    // count is unchanged.
    List().SetTotalCount((static_cast<int>(Entries().size()) + EntriesPerCell() - 1) / EntriesPerCell());
    List().RefillCells();
}

void CarVisualPartHandler::ProvideData(SceneObject& cell, int index) {
    if (const auto card = cell.GetComponent<PartItem>()) card->InitializeItems(*this, Entries().at(index));
}

void CarVisualPartHandler::TryOn(VisualPartPtr entry) {
    Asset<ApplyVisualsOnCarEvent>()->Raise(RequestToFit(m_CarVisualPartType, entry));
    // The entry is moved away here, so the request above must be made first.
    OnHighLightPartItem(std::move(entry));
    Audio::PlayOneShot(InterfaceSounds::Wrench);
}

void CarVisualPartHandler::OnHighLightPartItem(VisualPartPtr entry) {
    m_SelectedVisualPartConfig = std::move(entry);
    ShowPurchaseButtons();
    for (const Ref<PartItem>& card : GetComponentsInChildren<PartItem>()) {
        card->HighLightItem(m_SelectedVisualPartConfig);
    }
}

// Needs a highlighted entry, whose id is passed to the cards; the one with that id updates itself.
void CarVisualPartHandler::UnlockItem() {
    SetDefaultPurchaseButton();
    for (const Ref<PartItem>& card : GetComponentsInChildren<PartItem>()) {
        card->UnlockVisualItem(m_SelectedVisualPartConfig->partItemId);
    }
}

void CarVisualPartHandler::SetDefaultPurchaseButton() {
    keyPurchaseButton->SetActive(false);
    coinPurchaseButton->SetActive(false);
}

void CarVisualPartHandler::ShowPurchaseButtons() {
    SetDefaultPurchaseButton();
    if (!m_SelectedVisualPartConfig || m_SelectedVisualPartConfig->isPartPurchased) return;
    // An entry priced in both currencies shows both buttons; prices in other currencies are passed
    // over.
    for (const Currency& price : m_SelectedVisualPartConfig->purchasePrices) {
        const bool isKey = price.currencyType == CurrencyType::Key;
        if (!isKey && price.currencyType != CurrencyType::Coin) continue;
        (isKey ? keyPurchaseButton : coinPurchaseButton)->SetActive(true);
        (isKey ? keyPrice : coinPrice)->SetPrice(CurrencyIcon(price.currencyType), price.count);
    }
}

void CarsRimsPartHandler::ProvideData(SceneObject& cell, int index) {
    const Ref<CarsRimsPartRow> row = cell.GetComponent<CarsRimsPartRow>();
    // Hands over everything from the row's first rim to the end of the list; the row takes only as
    // many as it has slots.
    if (row) row->InitializeItems(*this, std::span(Entries()).subspan(index * RimsPerRow));
}

}  // namespace NORV::Velkor
