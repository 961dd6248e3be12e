/*
 * Lists the parts of one kind for the selected car, sells them, and sends the car its saved part
 * again as the screen hides. InitializeVisualParts asks for the parts' data, OnVisualPartData
 * takes the answer, and ListParts hands the parts to carVisualPartHandler. The rims screen
 * overrides ListParts, to filter by rarity and to put the stock rim first. The handler holds the
 * selection that buying and hiding read, so both work on the part selected at that moment. The
 * Processing signal is raised before each request and lowered in its callbacks, so a new way out
 * of a request must lower it too.
 */
#include "ui/screens/workshop/parts/part_list_views.h"

#include "car/garage/data/car_events.h"
#include "economy/data/currency_data.h"
#include "platform/audio/audio.h"
#include "platform/localization/localization.h"
#include "ui/data/interface_sounds.h"
#include "ui/screens/store/store_views.h"
#include "ui/screens/workshop/parts/part_handlers.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

// A part with no price in this currency counts as affordable, so a failed purchase of it is not
// put down to the balance. A balance equal to the price is enough: 500 coins buy a part that costs
// 500.
bool CanAfford(const VisualPartUpgradeConfig& part, CurrencyType currency) {
    const auto price = std::ranges::find(part.purchasePrices, currency, &Currency::currencyType);
    return price == part.purchasePrices.end() || Asset<CurrencyScriptableData>()->Balance(currency) >= price->count;
}

/// A car's stock rim is free on that car only, so the entry that all cars share is left as it is.
VisualPartPtr OwnedCopy(const VisualPartUpgradeConfig& rim) {
    // The copy is another object than the shared entry, so comparing the pointers finds them
    // different. Code that looks for the stock rim has to compare partItemId.
    const auto copy = std::make_shared<VisualPartUpgradeConfig>(rim);
    copy->SetPurchaseItem(copy->partItemId);
    return copy;
}

}  // namespace

void PartListView::InitializeVisualParts(CarVisualPartType type) {
    m_CarVisualPartType = type;
    carVisualPartHandler->Clear();
    noVisualPartsAvailable->SetActive(false);
    if (const std::string* key = titleNames.Find(type)) titleText->SetText(Localized(*key));
    // Raised before the request, so that an answer that comes at once still lowers it last.
    Asset(Events::Processing)->Raise(true);
    Asset<GetCarVisualPartDataEvent>()->Raise({type, {this, &PartListView::OnVisualPartData}});
}

void PartListView::OnVisualPartData() {
    Asset(Events::Processing)->Raise(false);
    std::vector<VisualPartPtr> parts = Car().GetCarParts(m_CarVisualPartType);
    noVisualPartsAvailable->SetActive(parts.empty());
    if (!parts.empty()) ListParts(m_CarVisualPartType, std::move(parts));
}

void PartListView::ListParts(CarVisualPartType type, std::vector<VisualPartPtr> parts) {
    carVisualPartHandler->InitializeItems(type, std::move(parts), Car().GetSelectedVisualPart(type));
}

void PartListView::Purchase(CurrencyType currency) {
    Asset(Events::Processing)->Raise(true);
    // The request ends in one of two callbacks. A shortage found on the way goes straight to
    // TellShortOf, and any other outcome to ResponseResult. Both carry the currency along, because
    // the popup depends on it.
    Asset<PurchaseCarVisualPartEvent>()->Raise(
        {.itemPartId = carVisualPartHandler->SelectedVisualPartConfig()->partItemId,
         .currencyType = currency,
         .partType = carVisualPartHandler->PartType(),
         .responseResult = {this,
                            [this, currency](bool success, const std::string& refusal) {
                                ResponseResult(success, refusal, currency);
                            }},
         .onShortOfFunds = {this, [this, currency] {
                                Asset(Events::Processing)->Raise(false);
                                TellShortOf(currency);
                            }}});
}

void PartListView::ResponseResult(bool success, const std::string& refusal, CurrencyType currency) {
    Asset(Events::Processing)->Raise(false);
    const VisualPartPtr part = carVisualPartHandler->SelectedVisualPartConfig();
    // A part may have been paid for, and only its fitting not saved.
    const bool isOwned = success || part->isPartPurchased;
    // Unlocked before the outcome is told, so a part that was paid for shows as owned even when
    // the rest of the request failed.
    if (isOwned) carVisualPartHandler->UnlockItem();
    if (success) return Audio::PlayOneShot(InterfaceSounds::Purchase);
    if (!refusal.empty()) return GlobalUI()->ShowToastMessageView(refusal, MessageType::Error);
    // Reached on a failure without a reason, which is then worked out from the balance. With a
    // price of 500 and 300 coins left, the player is told of the shortage; with 500 or more, of a
    // common error. An owned part skips the check, since paying for it may be what lowered the
    // balance.
    if (isOwned || CanAfford(*part, currency)) {
        return GlobalUI()->ShowToastMessageView("Common Error Message", MessageType::Warning);
    }
    TellShortOf(currency);
}

void PartListView::TellShortOf(CurrencyType currency) {
    // The coin popup is given this screen, which stays open. Any other currency is treated as
    // keys, and this screen is hidden once that popup has been asked for.
    if (currency == CurrencyType::Coin) return GlobalUI()->ShowNotEnoughCoinsPopup(Ref<VelkorBaseView>(this));
    GlobalUI()->ShowNotEnoughCurrencyPopup("Oops", "Not Enough Keys In Store", GetType(), ShopTab::Keys);
    Hide(false, false);
}

void PartListView::OnViewHiding() {
    if (IsOpen() && carVisualPartHandler->SelectedVisualPartConfig()) {
        const CarVisualPartType type = carVisualPartHandler->PartType();
        // If the car has no choice stored for this kind, the request carries a null part and
        // GetSelectedVisualPart is not asked.
        const bool hasChoice = Car().selectedVisualPartItems.contains(type);
        ApplyVisualsOnCarArgs saved = RequestToFit(type, hasChoice ? Car().GetSelectedVisualPart(type) : nullptr);
        saved.updateCharacterData = true;
        Asset<ApplyVisualsOnCarEvent>()->Raise(saved);
    }
}

void PartListView::OnBack() {
    if (m_CarVisualPartType == CarVisualPartType::Rim) return ReturnToUpgradeView();
    Hide(false, false);
    Asset(Events::ToggleUIInputBlocker)->Raise(true);
    ContextUIManager()->ShowView<CarVisualCustomizationView>();
}

void CarVisualPartView::OnViewShown() {
    Open(CarVisualPartType::Hood);
}

void CarVisualPartView::OnDataShown(const CarVisualPartViewData& data) {
    Open(data.carVisualPartType);
}

void CarVisualPartView::Open(CarVisualPartType type) {
    // A part is chosen through a camera close to the car, where the character, wherever he stands, may hide it.
    Asset(Events::ToggleCharacterVisual)->Raise(false);
    InitializeVisualParts(type);
}

void CarVisualPartView::OnViewHidden() {
    Asset(Events::ToggleCharacterVisual)->Raise(true);
}

void CarsRimsView::OnViewShown() {
    // Emptied before the request, because ListParts only adds to the list. Clearing it afterwards
    // could throw away an answer that had already come.
    m_AllRims.clear();
    InitializeVisualParts(CarVisualPartType::Rim);
    RequestCamera(TypeId::Of<VisualPartRimConfig>());
}

void CarsRimsView::ListParts(CarVisualPartType, std::vector<VisualPartPtr> parts) {
    for (const VisualPartPtr& part : parts) {
        const CarRimPtr rim = Asset<CarRimContainer>()->GetCarRimByItemId(part->partItemId);
        // A part that the rim container does not know is left out, and a rim found twice is kept
        // once.
        if (rim && std::ranges::count(m_AllRims, rim) == 0) m_AllRims.push_back(rim);
    }
    UpdateFilteredRims();
}

void CarsRimsView::UpdateFilteredRims() {
    const std::vector<ItemRarity> rarities = ChosenRarities(rarityToggles);
    std::vector<VisualPartPtr> entries;
    // An empty rarity lets every rim through. Otherwise the function runs once for each chosen
    // rarity, so the entries are grouped in the order of ChosenRarities and keep the order of
    // m_AllRims within a group.
    const auto list = [&](std::optional<ItemRarity> rarity) {
        for (const CarRimPtr& rim : m_AllRims) {
            if (!rarity || rim->rarity == rarity) entries.push_back(rim->rimConfig);
        }
    };
    if (rarities.empty()) list(std::nullopt);
    std::ranges::for_each(rarities, list);
    InitAfterSelectingStockRim(std::move(entries));
}

void CarsRimsView::InitAfterSelectingStockRim(std::vector<VisualPartPtr> entries) {
    // A rim that is already selected stays selected when the filter changes. The rim stored for
    // the car is used only when there is none.
    VisualPartPtr selected = carVisualPartHandler->SelectedVisualPartConfig();
    if (!selected) selected = Car().GetSelectedVisualPart(CarVisualPartType::Rim);

    if (Car().stockRim) {
        const VisualPartPtr stock = OwnedCopy(*Car().stockRim->rimConfig);
        const auto isStock = [&](const VisualPartPtr& rim) { return rim && rim->partItemId == stock->partItemId; };
        // The stock rim moves to the front only if the filter let it through. With entries A, S, B
        // and S as stock, S is erased and its owned copy goes in first: copy, A, B.
        if (std::erase_if(entries, isStock) > 0) entries.insert(entries.begin(), stock);
        // The selection must point to the same copy as the list. The search below compares
        // pointers, and would otherwise add the stock rim a second time.
        if (isStock(selected)) selected = stock;
    }
    // The rim on the car stays in the list, whatever the filter.
    if (selected && std::ranges::count(entries, selected) == 0) entries.push_back(selected);
    carVisualPartHandler->InitializeItems(CarVisualPartType::Rim, std::move(entries), std::move(selected));
}

}  // namespace NORV::Velkor
