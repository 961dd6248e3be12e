/*
 * Runs the list of licence plates: which one is selected, how the cells look and what the buy
 * buttons offer. A tap on a cell goes to LicensePlateHandler::OnSelectPlateItem, which stores the
 * plate, redraws prices and cells, and then has the view preview it. The selection is kept in the
 * handler alone; cells just compare their plate's id with it. ShowLoading comes before
 * InitializeItems, which relies on it to have cleared the former selection.
 */
#include "ui/screens/garage/license_plate_list.h"

#include "platform/base/text.h"
#include "ui/framework/widgets/remote_picture.h"
#include "ui/screens/garage/car_selection_purchase_button.h"
#include "ui/screens/garage/license_plate_view.h"

namespace NORV::Velkor {

bool IsPlateAvailable(const CarPlateConfig& plate) {
    return plate.isPurchased || plate.IsFreePlate();
}

void LicensePlateItem::InitializeItems(Ref<LicensePlateHandler> handler, CarPlatePtr plate,
                                       const std::string& selectedItemId) {
    // The plate is stored first, since both OnItemSelected and SetImage read it.
    m_LicensePlateHandler = handler;
    m_CarPlateConfig = std::move(plate);
    const bool isRemoval = m_CarPlateConfig->itemId.empty();
    Object().SetName("Button - " + (isRemoval ? "Remove Plate" : m_CarPlateConfig->catalogItemName));
    OnItemSelected(selectedItemId);
    SetImage();
}

void LicensePlateItem::SetImage() {
    const CarPlateConfig& plate = *m_CarPlateConfig;
    const bool hasPicture = !plate.plateImages.empty();
    // The cell may have shown another plate before. Without this reset, a plate that has no
    // picture would keep the last one's.
    remotePicture->Release();
    plateImage->SetSprite(nullptr);
    removeImage->SetActive(plate.itemId.empty());
    defaultImage->SetActive(!plate.itemId.empty() && !hasPicture);
    gearProcessing->SetActive(hasPicture);
    // The test for a picture has to come first, because front must not be called on an empty list.
    if (!hasPicture || IsBlank(plate.plateImages.front().Url)) return;
    remotePicture->Load(plate.itemId, plate.plateImages.front().Url,
                        {this, [this](bool hasCome) { gearProcessing->SetActive(!hasCome); }});
}

void LicensePlateItem::OnDisable() {
    if (remotePicture) remotePicture->Release();
}

// The entry that removes the plate has an empty id, so an empty selection marks that one. A locked
// plate that is selected takes the selected colour but keeps its lock, in the selected tint.
void LicensePlateItem::OnItemSelected(const std::string& itemId) {
    m_ItemSelected = m_CarPlateConfig->itemId == itemId;
    const bool isAvailable = IsPlateAvailable(*m_CarPlateConfig);
    itemBgImage->SetColor(m_ItemSelected ? selectedColor : isAvailable ? availableColor : lockedColor);
    lockIconImage->Object().SetActive(!isAvailable);
    lockIconImage->SetColor(m_ItemSelected ? selectedLockIconColor : deselectedLockIconColor);
    selectedBorder->SetActive(m_ItemSelected);
}

void LicensePlateItem::OnUiTabToSelectItem() {
    if (m_ItemSelected) return Log::Info("Already selected!");
    m_LicensePlateHandler->OnSelectPlateItem(m_CarPlateConfig);
}

void LicensePlateHandler::ShowLoading() {
    List().ClearCells();
    List().SetLoading(true);
    // Cleared before ShowSelection, which then finds no plate to price and hides both buttons.
    m_SelectedCarPlateConfig.reset();
    ShowSelection();
}

void LicensePlateHandler::InitializeItems(std::vector<CarPlatePtr> plates, const std::string& selectedItemId,
                                          Ref<LicensePlateView> view) {
    m_LicensePlates = std::move(plates);
    m_LicensePlateView = view;
    // The selection is settled before the cells are refilled, because ProvideData reads it. An id
    // that is not on offer leaves the selection as it was, which is null after ShowLoading.
    const auto selected = std::ranges::find(m_LicensePlates, selectedItemId, &CarPlateConfig::itemId);
    if (selected != m_LicensePlates.end()) m_SelectedCarPlateConfig = *selected;
    List().SetTotalCount(std::ssize(m_LicensePlates));
    List().RefillCells();
}

void LicensePlateHandler::ProvideData(SceneObject& cell, int index) {
    cell.GetComponent<LicensePlateItem>()->InitializeItems(
        this, m_LicensePlates.at(index), m_SelectedCarPlateConfig ? m_SelectedCarPlateConfig->itemId : "");
}

void LicensePlateHandler::OnSelectPlateItem(CarPlatePtr plate) {
    // Stored before the view is called, since GenerateLicensePlate asks this handler for the
    // selection.
    m_SelectedCarPlateConfig = std::move(plate);
    ShowSelection();
    m_LicensePlateView->GenerateLicensePlate();
}

void LicensePlateHandler::ShowSelection() {
    ShowPrice(CurrencyType::Key, *keyPurchaseButton, *keyPrice);
    ShowPrice(CurrencyType::Coin, *coinPurchaseButton, *coinPrice);
    if (!m_SelectedCarPlateConfig) return;
    for (const auto& item : GetComponentsInChildren<LicensePlateItem>()) {
        item->OnItemSelected(m_SelectedCarPlateConfig->itemId);
    }
}

// A button shows just for a plate that is still to be bought and has a price in that currency. One
// that costs 500 coins and has no key price shows the coin button alone, and once it is purchased
// neither.
void LicensePlateHandler::ShowPrice(CurrencyType currency, SceneObject& button, Text& price) const {
    const CarPlatePtr& plate = m_SelectedCarPlateConfig;
    const auto amount = plate && !IsPlateAvailable(*plate) ? PriceIn(plate->purchasePrices, currency) : std::nullopt;
    button.SetActive(amount.has_value());
    if (amount) price.SetText(FormatPrice(*amount));
}

}  // namespace NORV::Velkor
