/*
 * Runs the car selection screen around one highlighted car, and decides from ownership, levels,
 * career, delivery and rental which notices and buttons that car gets. Opening the view, tapping a
 * cell and stepping on the name plate all lead to OnSetCarDetails, which judges a newly chosen car
 * in OnCarHighlight and then refreshes facts and prices. Highlighting requests the car even if the
 * player cannot drive it, so m_LastSelectedPurchasedCarId remembers one to keep, and leaving by
 * back, rental or shop selects that one again. A delivery timer, when it completes, has the car
 * judged anew.
 */
#include "ui/screens/garage/car_selection_view.h"

#include "car/garage/data/car_functions.h"
#include "core/data/player_config.h"
#include "core/data/scriptable_timer.h"
#include "core/data/variables.h"
#include "gameplay/career/data/career_data.h"
#include "platform/base/enum_names.h"
#include "platform/base/text.h"
#include "platform/localization/localization.h"
#include "ui/data/garage_events.h"
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/framework/views/ui_manager.h"
#include "ui/screens/garage/car_details.h"
#include "ui/screens/garage/car_selection_handler.h"
#include "ui/screens/garage/car_selection_item.h"
#include "ui/screens/garage/car_selection_purchase_button.h"

namespace NORV::Velkor {
namespace {

constexpr char CarRentVisitedKey[] = "CarRentVisited";
constexpr float PulseScale = 1.1f;
constexpr float PulseSeconds = 0.5f;

const std::string& StoredCarId() {
    return Asset(CarPreferences::SelectedCarId)->Value();
}

// Counts days in, so that 2 days, 3 hours and 20 minutes reads as 51 hours and 20 minutes. The
// hour part alone would say 3.
int WholeHours(TimeSpan span) {
    return static_cast<int>(span.TotalHours());
}

// The scale is put back to 1 after the kill, or a pulse cut short would leave the button enlarged
// and the next would start from there. Two Yoyo loops take it out and back.
void DoButtonAnimation(SceneObject& target, Tween& tween) {
    tween.Kill();
    target.SetLocalScale(Vector3(1));
    tween = Tweens::Scale(&target, PulseScale, PulseSeconds).SetLoops(2, LoopType::Yoyo).SetEase(Ease::InOutFlash);
}

}  // namespace

void CarSelectionView::OnViewCreate() {
    Asset<PurchaseCarResponseScriptableEvent>()->AddListener(this, &CarSelectionView::OnPurchaseCarResponse);
    Asset(Events::RedirectToShop)->AddListener(this, &CarSelectionView::OnRedirectToShopEvent);
    carInformationItemRect->onCarStepped.Add(this, &CarSelectionView::OnCarStepped);
}

void CarSelectionView::OnViewShown() {
    Open(StoredCarId());
}

void CarSelectionView::OnDataShown(const CarSelectionViewData& data) {
    const Ref<CarConfiguration> bought =
        data.carPurchaseResponse ? data.carPurchaseResponse->carConfiguration : nullptr;
    // Copied, because the data passed in may be the very record that is cleared next. A car just
    // bought takes precedence over a rented one.
    const std::string carId = bought ? bought->carId : data.rentalCarId;
    // The back stack brings the record back, and by then that car is old news.
    *ViewData() = {};
    // An id the container does not know, as when neither car was given, falls back to the stored
    // car.
    Open(m_CarContainer->GetCar(carId) ? carId : StoredCarId());
}

void CarSelectionView::Open(const std::string& carId) {
    // Level, career and ownership may all have changed since the last show, so the car is judged afresh.
    m_SelectedCarConfiguration = {};
    // Until the player highlights a car that can be kept, leaving the view returns to this one.
    m_LastSelectedPurchasedCarId = StoredCarId();
    m_SelectedCarId = carId;
    carSelectionHandler->InitData(this, m_SelectedCarId);
    // The list has its data by now, which the highlight needs to toggle cells. A copy is passed
    // because OnCarHighlight rewrites m_SelectedCarId, and the parameter would otherwise refer to
    // it.
    OnSetCarDetails(std::string(m_SelectedCarId));
    m_LowpassUiSFXSnapshot.Play();
    SetCarRentBtn();
}

void CarSelectionView::OnViewHiding() {
    // Also takes the listener off the timer, so a delivery that completes while the view is hidden
    // does not highlight the car.
    TrackUnlockTimer(nullptr);
    m_LowpassUiSFXSnapshot.Stop();
}

void CarSelectionView::OnDisable() {
    // Not before, so that the list fades out with the rest.
    if (carSelectionHandler) carSelectionHandler->ReleaseResources();
}

// Only hides the button. Outside the sandbox, or for a developer, it stays as it is.
void CarSelectionView::SetCarRentBtn() {
    const GameEnvironment environment = Asset<CarRentalConfigData>()->Value().carRentingSystem.gameEnvironment;
    if (environment == GameEnvironment::sandbox && !Asset<PlayerConfigScriptableData>()->IsDeveloper())
        carRentBtn->SetActive(false);
}

// A step may reach a car outside the visible part of the list, so the list is scrolled as well. A
// tapped cell needs no scrolling.
void CarSelectionView::OnCarStepped(const std::string& carId) {
    OnSetCarDetails(carId);
    carSelectionHandler->ScrollToSelectedCar(carId);
}

// An unknown id hides the offers but keeps the highlighted car. Choosing the same car again only
// refreshes its data, without replaying animations or raising another request.
void CarSelectionView::OnSetCarDetails(const std::string& carId) {
    const Ref<CarConfiguration> car = m_CarContainer->GetCar(carId);
    if (!car) return SetDefault();
    if (car != m_SelectedCarConfiguration) OnCarHighlight(car);
    SetCarData();
}

void CarSelectionView::OnCarHighlight(Ref<CarConfiguration> car) {
    // Set before the checks, because OfferPurchase reads the car from the member.
    m_SelectedCarConfiguration = car;
    m_SelectedCarId = car->carId;
    const bool isDrivable = CheckForCarUnlockState(*car);
    TrackUnlockTimer(IsCarUnlocking(*car) ? &Asset<ScriptableTimerManager>()->GetTimer(car->carId) : nullptr);
    // Has to follow TrackUnlockTimer, which sets m_CurrentUnlockTime for this car. A car still on
    // its way is owned but not yet one to return to.
    if (isDrivable && !m_CurrentUnlockTime) m_LastSelectedPurchasedCarId = car->carId;
    CheckCarCareer(*car);
    carSelectionHandler->OnToggleSelectedItem(car->carId);
    OnSelectCar();
}

// Runs after the other checks, because it may take back what they set up. A car without a career
// suits every player.
void CarSelectionView::CheckCarCareer(const CarConfiguration& car) {
    const CareerType career = Asset<CareerData>()->GetActiveCareerType();
    const bool suitsCareer = car.carCareerType == CareerType::None || car.carCareerType == career;
    invalidCarCareerRect->SetActive(!suitsCareer);
    if (!suitsCareer) {
        const std::string careerName = Localized("Garage Career " + std::string(EnumName(career)));
        invalidCarCareerText->SetText(LocalizedDynamic("Invalid Car Career", careerName));
        // Undoes the choice just made in OnCarHighlight, as an owned car of the wrong career must
        // not be kept on leaving.
        m_LastSelectedPurchasedCarId = StoredCarId();
        // Takes away lock and purchase buttons, so that the career notice stands without an offer.
        if (!car.isCarPurchased) SetDefault();
    }

    const bool mayCustomise = suitsCareer && car.isCarPurchased && !m_CurrentUnlockTime;
    customizationButton->Object().SetActive(mayCustomise);
    if (!mayCustomise) return;
    // Put outside first, so that the button slides in for each car, even if it was already in
    // place for the last.
    customizationButton->SetStateOut();
    customizationButton->PlayTweenIn();
}

// Returns whether the car can be driven: it is owned, or it has no price in keys or coins. The
// first obstacle found decides the notice, and an engine lock leaves no way to buy.
bool CarSelectionView::CheckForCarUnlockState(const CarConfiguration& car) {
    SetDefault();
    if (car.isCarPurchased) {
        CheckForRentalCar(car);
        return true;
    }
    const auto& reachedLevels = Asset<UserCarEnginesData>()->Value().maxEngineCounters;
    // A segment without an entry counts as level 0. A car that needs engine level 3 is locked at 2
    // and open at 3.
    if (reachedLevels.ValueOr(car.carSegment->segmentName, 0) < car.engineLevel) {
        ShowLock(LocalizedDynamic("Engine Level Required Message", car.engineLevel));
        return false;
    }
    // Keys buy a car ahead of its level.
    if (car.engineLevel == 0 && Asset<PlayerConfigScriptableData>()->Value().currentLevel < car.level) {
        // The player's level is only asked for when the car has no engine requirement. At level 5,
        // a car of level 8 shows the lock and the key button but no coin button.
        ShowLock(LocalizedDynamic("Car Unlock Message", car.level));
        OfferPurchase(CurrencyType::Key);
        return false;
    }
    OfferPurchase(CurrencyType::Key);
    OfferPurchase(CurrencyType::Coin);
    CheckForRentalCar(car);
    return !PriceIn(car.purchasePrices, CurrencyType::Key) && !PriceIn(car.purchasePrices, CurrencyType::Coin);
}

// Two separate matters: the offer after a rental, which brings up the purchase buttons, and a
// rental still running, which shows the time left.
void CarSelectionView::CheckForRentalCar(const CarConfiguration& car) {
    if (!IsOnRentalOffer(car)) return;

    const DateTime now = Asset<DateTimeVariable>()->Value();
    const auto& offers = Asset<CarRentalConfigData>()->Value().playerCarRentalProgress.postRentalExpiryTicks;
    if (const PlayerCarRentalData* offer = offers.Find(car.carId); offer && offer->expiryTicks > now.Ticks()) {
        // For a car that counts as purchased, this is the only place that brings the buttons up.
        OfferPurchase(CurrencyType::Key);
        OfferPurchase(CurrencyType::Coin);
    }

    const InventoryItem* stack = Asset<BackendPlayerInventoryData>()->GetInventoryItem(car.carId);
    const std::optional<DateTime> end = stack ? RentalEndOf(*stack) : std::nullopt;
    // A rental that ends at this very moment counts as over.
    if (!end || *end <= now) return;
    expireTimerObject->SetActive(true);
    expireTimerText->SetText(LocalizedDynamic("Rental Time Left", WholeHours(*end - now), (*end - now).Minutes()));
}

void CarSelectionView::ShowLock(const std::string& reason) {
    lockCar->SetActive(true);
    lockCarText->SetText(reason);
}

// A currency without a price is passed over, so callers can offer both without checking. Each
// button has its own tween, and one pulse does not kill the other.
void CarSelectionView::OfferPurchase(CurrencyType currency) {
    if (!PriceIn(m_SelectedCarConfiguration->purchasePrices, currency)) return;
    const bool isKey = currency == CurrencyType::Key;
    SceneObject& button = (isKey ? buyWithKeysButton : buyWithCoinsButton)->Object();
    button.SetActive(true);
    DoButtonAnimation(button, isKey ? m_KeyButtonTween : m_CoinButtonTween);
}

// Leaves the career notice, the delivery timer and the customise button alone. CheckCarCareer and
// TrackUnlockTimer look after those.
void CarSelectionView::SetDefault() {
    buyWithKeysButton->Object().SetActive(false);
    buyWithCoinsButton->Object().SetActive(false);
    lockCar->SetActive(false);
    expireTimerObject->SetActive(false);
}

void CarSelectionView::SetCarData() {
    carDetailsHandler->SetData(*m_SelectedCarConfiguration);
    carInformationItemRect->UpdateCarData(m_CarContainer->GetIndexByCarId(m_SelectedCarId));
    buyWithKeysButton->SetData(m_SelectedCarConfiguration);
    buyWithCoinsButton->SetData(m_SelectedCarConfiguration);
}

void CarSelectionView::OnSelectCar() {
    Asset(Events::CarSelectionRequest)->Raise(m_SelectedCarId);
}

// Must run before the view is left, or a car that was only looked at would stay the requested one.
void CarSelectionView::CheckAndResetSelectedCar() {
    if (m_LastSelectedPurchasedCarId == m_SelectedCarId) return;
    m_SelectedCarId = m_LastSelectedPurchasedCarId;
    OnSelectCar();
}

// The listener comes off the old timer before the pointer changes, or its end would still
// highlight a car here. The countdown is stopped first too, since it reads through that pointer,
// which may become null. Null simply ends the tracking.
void CarSelectionView::TrackUnlockTimer(ScriptableTimer* timer) {
    if (m_CurrentUnlockTime) m_CurrentUnlockTime->TimerCompleteEvent().RemoveAll(this);
    m_Countdown.Stop();
    m_CurrentUnlockTime = timer;
    unlockTimerObject->SetActive(timer != nullptr);
    if (!timer) return;
    timer->TimerCompleteEvent().Add(this, &CarSelectionView::CarUnlockComplete);
    m_Countdown = StartRoutine(StartUnlockTimer());
}

// Has no end of its own. It runs until m_Countdown is stopped, and needs m_CurrentUnlockTime to be
// set for as long as it does.
Routine CarSelectionView::StartUnlockTimer() {
    while (true) {
        const TimeSpan left = m_CurrentUnlockTime->GetTimeSpan();
        unlockTimerText->SetText(
            LocalizedDynamic("Unlock Time Left", WholeHours(left), left.Minutes(), left.Seconds()));
        co_await Seconds(1);
    }
}

void CarSelectionView::CarUnlockComplete(std::string, ScriptableTimer&) {
    // Called directly, because OnSetCarDetails would skip the checks for a car that is already
    // highlighted.
    OnCarHighlight(m_SelectedCarConfiguration);
}

void CarSelectionView::OnPurchaseCarResponse(const CarPurchaseResponse& purchase) {
    const std::string& carId = purchase.carConfiguration->carId;
    carSelectionHandler->OnPurchaseCar(carId);
    SetDefault();

    // The showcase follows, and the show after it finds the timer.
    const DateTime now = DateTime::UtcNow();
    const std::optional<DateTime> arrival = UnlockTimeOf(purchase.carInventory);
    // A car that arrives later gets a timer and is not remembered, so leaving goes back to the car
    // before it. One without a wait can be kept at once.
    if (arrival && now < *arrival) {
        Asset<ScriptableTimerManager>()->StartTimer(carId, now, *arrival);
    } else {
        m_LastSelectedPurchasedCarId = m_SelectedCarId;
    }
}

void CarSelectionView::OnBack() {
    CheckAndResetSelectedCar();
    Hide(false, true);
}

void CarSelectionView::OnCarRent() {
    CheckAndResetSelectedCar();
    Preferences::SetInt(CarRentVisitedKey, 1);
    Hide(true, false);
    ContextUIManager()->ShowView<CarRentView>();
}

void CarSelectionView::OnUpgradeCar() {
    // No car is reselected here, because the customise button is shown only for an owned,
    // delivered car of the right career, and highlighting it has already made it the remembered
    // one.
    Hide(false, false);
    ContextUIManager()->ShowView<CarUpgradeView>(CarUpgradeViewData{.typeOfView = GetType()});
}

void CarSelectionView::OnRedirectToShopEvent() {
    CheckAndResetSelectedCar();
    Hide(true, false);
    Asset(Events::SetViewDefaultCamera)->Raise();
}

}  // namespace NORV::Velkor
