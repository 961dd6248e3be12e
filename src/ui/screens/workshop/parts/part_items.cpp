/*
 * Shows list entries on recycled cards. A card takes its entry from the handler, sets name and
 * picture, and then its lock and highlight, whose look is left to ShowState. The icon loads the
 * picture and reports through onImageLoaded, on which the card puts away its spinner. A choice
 * goes back to the handler, which then renews the highlight on its cards.
 */
#include "ui/screens/workshop/parts/part_items.h"

#include "car/garage/data/car_data_assets.h"
#include "economy/data/game_inventory_data.h"
#include "platform/base/text.h"
#include "platform/localization/localization.h"
#include "ui/framework/widgets/remote_picture.h"
#include "ui/screens/workshop/parts/part_handlers.h"

namespace NORV::Velkor {
namespace {

// Only the colours at the two ends are taken; stops between them are lost.
LinearGradient Downwards(const Gradient& gradient) {
    return LinearGradient::Down(gradient.Evaluate(0), gradient.Evaluate(1));
}

}  // namespace

void CarVisualPartIcon::SetPartIcon(const std::string& contentId, const std::string& url) {
    SetDefaultIcon();
    if (IsBlank(url)) return;
    iconImage->GetComponent<RemotePicture>()->Load(contentId, url, {this, &CarVisualPartIcon::UpdatePartImage});
}

void CarVisualPartIcon::UpdatePartImage(bool success) {
    onImageLoaded.Invoke(success);
    defaultImage->SetActive(!success);
}

void CarVisualPartIcon::EnableStockImage(const SpritePtr& sprite) {
    ClearContent();
    defaultImage->SetActive(false);
    stockImage->SetSprite(sprite);
}

void CarVisualPartIcon::SetDefaultIcon() {
    ClearContent();
    stockImage->SetSprite(nullptr);
    defaultImage->SetActive(true);
}

void CarVisualPartIcon::ClearContent() {
    // OnDisable leads here too, and the component is added to its object before iconImage is
    // assigned.
    if (!iconImage) return;
    iconImage->GetComponent<RemotePicture>()->Release();
    iconImage->SetSprite(nullptr);
}

void PartItem::OnCreate() {
    visualUpgradeIcon->onImageLoaded.Add(this, &PartItem::OnImageLoaded);
}

void PartItem::InitializeItems(CarVisualPartHandler& handler, VisualPartPtr entry) {
    m_CarVisualPartHandler = &handler;
    // Must come before the calls below, since Entry() dereferences this pointer.
    m_VisualPartUpgradeConfig = std::move(entry);
    Object().SetActive(true);
    ShowNameAndIcon();
    HighLightItem(handler.SelectedVisualPartConfig());
}

void PartItem::ShowNameAndIcon() {
    const VisualPartUpgradeConfig& entry = Entry();
    gearProcessing->SetActive(!entry.visualPartImages.empty());
    // The stock and removal entries take their name and sprite from here and return before the
    // catalogue is asked.
    if (const auto* special = dynamic_cast<const ApplicableVisualPartConfig*>(&entry)) {
        const bool removes = special->isRemoveVisualPart;
        Object().SetName(removes ? "NoPart" : "StockPart");
        nameText->SetText(Localized(removes ? "No Part" : "Stock Part"));
        return visualUpgradeIcon->EnableStockImage(removes ? removePartSprite : stockPartSprite);
    }

    Object().SetName(entry.partItemId);
    const CatalogItem& item = Asset<BackendCatalogItemsData>()->GetCatalogItemById(entry.partItemId);
    nameText->SetText(CatalogTitle(item.Title, Localization::LanguageCode()));
    if (entry.visualPartImages.empty()) return visualUpgradeIcon->SetDefaultIcon();
    visualUpgradeIcon->SetPartIcon(entry.partItemId, entry.visualPartImages.front().Url);
}

void PartItem::HighLightItem(const VisualPartPtr& entry) {
    // Compares ids rather than pointers, so a different object for the same part also counts as
    // highlighted.
    const bool isHighlighted = Entry().partItemId == (entry ? entry->partItemId : "");
    const bool isLocked = !Entry().isPartPurchased;
    selectedItem->SetActive(isHighlighted);
    itemLockIcon->SetActive(isLocked);
    lockImage->Object().SetActive(isLocked);
    ShowState(isLocked, isHighlighted);
}

void PartItem::UnlockVisualItem(const std::string& itemId) {
    // The handler calls this on all its cards, and those showing another part must stay as they
    // are.
    if (Entry().partItemId != itemId) return;
    m_VisualPartUpgradeConfig->SetPurchaseItem(itemId);
    // Passing the card's own entry makes it the highlighted one and reads its lock state afresh.
    HighLightItem(m_VisualPartUpgradeConfig);
}

void PartItem::OnSelectPart() {
    m_CarVisualPartHandler->TryOn(m_VisualPartUpgradeConfig);
}

// The highlight wins over the lock: a locked card that is highlighted gets selectedColor, not
// lockedColor.
void CarVisualPartItem::ShowState(bool isLocked, bool isHighlighted) {
    currentImage->SetColor(isHighlighted ? selectedColor : isLocked ? lockedColor : availableColor);
    lockImage->SetColor(isHighlighted ? selectedLockColor : deselectedLockColor);
}

// Lock and highlight do not matter here, only the rarity. An id without a rim falls back to
// ItemRarity::None, so RarityData has to hold a look for that as well.
void CarsRimsPartItem::ShowState(bool, bool) {
    const CarRimPtr rim = Asset<CarRimContainer>()->GetCarRimByItemId(Entry().partItemId);
    const Rarity* look = Asset<RarityData>()->GetRarity(rim ? rim->rarity : ItemRarity::None);
    rarityBackground->SetGradient(Downwards(look->mainColor));
    lines->SetGradient(Downwards(look->secondColor));
}

// The span may be longer than the row, as it can run to the end of the list. For the third row of
// 7 rims it holds one entry, so one card is filled and two are hidden.
void CarVisualPartRow::InitializeItems(CarVisualPartHandler& handler, std::span<const VisualPartPtr> entries) {
    for (size_t slot = 0; slot < carVisualPartItems.size(); ++slot) {
        if (slot < entries.size()) {
            carVisualPartItems[slot]->InitializeItems(handler, entries[slot]);
        } else {
            carVisualPartItems[slot]->Object().SetActive(false);
        }
    }
}

}  // namespace NORV::Velkor
