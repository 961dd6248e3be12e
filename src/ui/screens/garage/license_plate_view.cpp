/*
 * Lets the player try licence plates on the car, and buy, fit or remove them. OnViewShown asks for
 * the plates, PlatesResponse fills the list, and a selection there comes back to
 * GenerateLicensePlate as a preview. Purchase and OnBack both go through SendSelection, which
 * sends one request for buying, fitting and removing. The preview and the fitted plate are
 * separate: HasSelectionChanged compares them, and OnViewHiding puts the fitted one back if they
 * differ.
 */
#include "ui/screens/garage/license_plate_view.h"

#include "car/garage/data/car_configuration.h"
#include "car/garage/data/car_data_assets.h"
#include "economy/data/currency_data.h"
#include "ui/screens/garage/car_selection_purchase_button.h"
#include "ui/screens/garage/license_plate_list.h"
#include "ui/screens/store/store_views.h"
#include "ui/screens/workshop/workshop_views.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {

namespace {

/// Empty for a car without a plate.
std::string AppliedPlateId() {
    const CarPlatePtr& plate = Asset<CarConfigurationData>()->Value()->licensePlateInfo;
    return plate ? plate->itemId : "";
}

/// No plate, then those that the player may use, then those for sale.
std::vector<CarPlatePtr> PlatesOnOffer(const LicensePlateContainer& container) {
    // A default configuration has an empty item id, which stands for no plate throughout this
    // screen.
    std::vector<CarPlatePtr> plates{std::make_shared<CarPlateConfig>()};
    for (const auto& [itemId, plate] : container.Value()) {
        // An exclusive plate is listed just for a player who may already use it.
        if (IsPlateAvailable(*plate) || !plate->isExclusive) plates.push_back(plate);
    }
    // The partition is stable, so both groups keep the container's order. With A and C for sale
    // and B and D owned, the list reads no plate, B, D, A, C.
    std::ranges::stable_partition(plates, [](const CarPlatePtr& plate) { return IsPlateAvailable(*plate); });
    return plates;
}

}  // namespace

void LicensePlateView::OnViewShowing() {
    m_IsInputBlocked = true;
}

void LicensePlateView::OnViewShown() {
    licensePlateHandler->ShowLoading();
    // A change of language builds the screen anew, in the middle of a preview too.
    m_LicensePlateContainer->generateAppliedLicensePlateToCar.Invoke();
    // Raised before the request, so that even an answer that comes at once lowers it afterwards.
    // PlatesResponse lowers it on success and on failure.
    Asset(Events::Processing)->Raise(true);
    m_LicensePlateContainer->fetchLicensePlates.Invoke({this, &LicensePlateView::PlatesResponse});
}

void LicensePlateView::OnViewShowOver() {
    ReleaseInputBlocker();
}

void LicensePlateView::ReleaseInputBlocker() {
    // Both the end of the opening and the hiding call this. The exchange lets just the first of
    // them lower the block, so a later call cannot lift one raised for another screen.
    if (std::exchange(m_IsInputBlocked, false)) Asset(Events::ToggleUIInputBlocker)->Raise(false);
}

void LicensePlateView::PlatesResponse(bool isSuccess) {
    Asset(Events::Processing)->Raise(false);
    if (!isSuccess) {
        GlobalUI()->ShowToastMessageView("Something went wrong", MessageType::Error);
        // The answer may have come while the opener has yet to hide itself.
        CallAfter(0, {this, &LicensePlateView::Leave}, TimeKind::Real);
        return;
    }
    Log::Info("License plates fetched successfully.");
    licensePlateHandler->InitializeItems(PlatesOnOffer(*m_LicensePlateContainer), AppliedPlateId(), this);
}

void LicensePlateView::GenerateLicensePlate() {
    const CarPlatePtr& plate = licensePlateHandler->SelectedCarPlateConfig();
    if (!plate) return Log::Error("Selected car plate config is null. Cannot generate preview license plate.");
    // Null asks for the car without a plate.
    m_LicensePlateContainer->generateLicensePlate.Invoke(plate->itemId.empty() ? nullptr : plate);
}

// Needs a selected plate. The buy buttons are hidden while there is none, so a press implies one.
void LicensePlateView::Purchase(CurrencyType currency) {
    m_CurrencyType = currency;
    const std::optional<int> price = PriceIn(licensePlateHandler->SelectedCarPlateConfig()->purchasePrices, currency);
    if (!price) return Log::Error("Purchase price is not set for this item in catalog config.");
    // A balance equal to the price is enough. Too few coins leaves this screen open under the
    // popup, while too few keys also hides it, and with it the preview.
    if (Asset<CurrencyScriptableData>()->Balance(currency) < *price) {
        if (currency == CurrencyType::Coin) return GlobalUI()->ShowNotEnoughCoinsPopup(Ref<VelkorBaseView>(this));
        GlobalUI()->ShowNotEnoughCurrencyPopup("Oops", "Not Enough Keys In Store", GetType(), ShopTab::Keys);
        return Hide(false, false);
    }
    Log::Info("Purchase visual part item.");
    SendSelection({this, &LicensePlateView::ResponseAction});
}

// On failure the fitted plate is put back on the car before onAnswer runs, so the caller need not
// undo the preview. The currency goes along even when nothing is bought; it is then the last one
// tried, or Key at first.
void LicensePlateView::SendSelection(Action<bool> onAnswer) {
    const auto respond = [this, onAnswer](bool isSuccess) {
        Asset(Events::Processing)->Raise(false);
        if (!isSuccess) {
            GlobalUI()->ShowToastMessageView("Common Error Message", MessageType::Warning);
            m_LicensePlateContainer->generateAppliedLicensePlateToCar.Invoke();
        }
        onAnswer(isSuccess);
    };
    const std::string plateId = licensePlateHandler->SelectedCarPlateConfig()->itemId;
    Asset(Events::Processing)->Raise(true);
    m_LicensePlateContainer->purchaseOrApplyLicensePlate.Invoke({.plateId = plateId,
                                                                 .currencyType = m_CurrencyType,
                                                                 .removePlate = plateId.empty(),
                                                                 .responseAction = {this, respond}});
}

void LicensePlateView::ResponseAction(bool isSuccess) {
    if (!isSuccess) return;
    Log::Info("License plate applied successfully.");
    // Draws prices and locks again, now that the plate may count as purchased.
    licensePlateHandler->UnlockItem();
    // A failed attempt before this one has taken the preview off.
    GenerateLicensePlate();
}

// False while nothing is selected, as before the plates have come. A car without a plate and the
// removal entry both give an empty id, so they count as the same.
bool LicensePlateView::HasSelectionChanged() const {
    const CarPlatePtr& plate = licensePlateHandler->SelectedCarPlateConfig();
    return plate && plate->itemId != AppliedPlateId();
}

void LicensePlateView::OnBack() {
    // A plate still for sale is not sent: the player just leaves, and OnViewHiding ends the
    // preview. One that may be used is sent first, and the screen closes whatever the answer.
    if (!HasSelectionChanged() || !IsPlateAvailable(*licensePlateHandler->SelectedCarPlateConfig())) return Leave();
    SendSelection({this, [this](bool) { Leave(); }});
}

void LicensePlateView::Leave() {
    // Hiding comes first, because OnViewHiding may still lower the opener's block. Done after the
    // next line, that would lift the block meant for the following screen.
    Hide(false, false);
    Asset(Events::ToggleUIInputBlocker)->Raise(true);
    ContextUIManager()->ShowView<CarVisualCustomizationView>();
}

void LicensePlateView::OnViewHiding() {
    ReleaseInputBlocker();
    if (HasSelectionChanged()) m_LicensePlateContainer->generateAppliedLicensePlateToCar.Invoke();
}

}  // namespace NORV::Velkor
