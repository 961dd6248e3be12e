/*
 * Turns a player's interest in a car into a request for a personal offer. Selecting a car picks
 * its rule and may start a view timer. The end of that timer, a drag, or a lack of money then
 * leads to AddSmartOffer, which checks the limits and hands a draft to SmartOfferManager through
 * an event of SmartOfferConfigData. The list of offers there is shared with the manager, and this
 * code changes it by sending a new list, not by writing to it.
 */
#include "economy/offers/car_interest_smart_offer.h"

#include <algorithm>

#include "backend/data/backend_player.h"
#include "backend/data/remote_settings.h"
#include "car/garage/data/car_configuration.h"
#include "car/garage/data/car_events.h"
#include "core/data/variables.h"
#include "economy/data/economy_events.h"
#include "economy/offers/smart_offer_manager.h"
#include "platform/base/crypto.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/scene/time.h"

namespace NORV::Velkor {
namespace {

// Ticks are 100 nanoseconds long: 3,600 seconds times 10,000,000 ticks. The 64-bit type matters,
// because a single hour already exceeds a 32-bit integer and the products with a rule's hours take
// their width from this constant.
constexpr int64_t TicksPerHour = 36'000'000'000;

}  // namespace

void CarInterestSmartOffer::Initialize(SmartOfferManager& manager) {
    SmartOffer::Initialize(manager);
    Asset<PurchaseCarResponseScriptableEvent>()->AddListener(this, &CarInterestSmartOffer::OnCarPurchased);
    Asset(Events::CarSelectionRequest)->AddListener(this, &CarInterestSmartOffer::OnCarSelected);
    Asset<UnlockCarsScriptableEvent>()->AddListener(this, &CarInterestSmartOffer::OnCarsUnlocked);
    Asset(Events::CarInterestTriggeredAfterDrag)->AddListener(this, &CarInterestSmartOffer::OnCarDragged);
    Asset<SmartOfferConfigData>()->NotEnoughCurrencyTriggered.Add(this, &CarInterestSmartOffer::OnNotEnoughCurrency);
}

void CarInterestSmartOffer::DestroyService() {
    Asset<PurchaseCarResponseScriptableEvent>()->RemoveListeners(this);
    Asset(Events::CarSelectionRequest)->RemoveListeners(this);
    Asset<UnlockCarsScriptableEvent>()->RemoveListeners(this);
    Asset(Events::CarInterestTriggeredAfterDrag)->RemoveListeners(this);
    Asset<SmartOfferConfigData>()->NotEnoughCurrencyTriggered.RemoveAll(this);
    StopViewTimer();
}

Ref<CarConfiguration> CarInterestSmartOffer::Car(const std::string& carId) const {
    return Asset<CarContainer>()->GetCar(carId);
}

std::string CarInterestSmartOffer::DisplayName(const std::string& carId) const {
    const Ref<CarConfiguration> car = Car(carId);
    return car ? car->fakeCarName : carId;
}

// An entry counts by its car alone, and its expiry is not looked at. An offer of 24 hours with a
// cooldown of 72 therefore still blocks a new one in hour 48, until it leaves the list.
bool CarInterestSmartOffer::HasInterestOffer(const std::string& carId) const {
    const auto& offers = Asset<SmartOfferConfigData>()->Value().availableOffers;
    return std::ranges::find(offers, carId, &PlayerCarInterestConfig::carId) != offers.end();
}

void CarInterestSmartOffer::StopViewTimer() {
    m_ViewTimer.Stop();
}

void CarInterestSmartOffer::OnCarSelected(const std::string& carId) {
    // The previous car's rule goes first, since CheckForTrigger can return without choosing
    // another, and a drag would then use the wrong car's rule.
    m_CarInterestConfig.reset();
    if (carId == m_LastSelectedCarId) {
        Log::Error("Same Car Selected, not checking for interest again.");
        return StopViewTimer();
    }
    m_LastSelectedCarId = carId;
    Log::Error("Stopped Coroutine Check for Interest.");
    // CheckForTrigger does not stop the timer on every path. One left over from the previous car
    // could make an offer for the new car, because AddSmartOffer reads whatever rule is current
    // when the timer ends.
    StopViewTimer();
    CheckForTrigger();
}

void CarInterestSmartOffer::CheckForTrigger() {
    if (IsBlank(m_LastSelectedCarId)) return Log::Error("Last Selected Car Id in Car Interest Module is null");
    const Ref<CarConfiguration> car = Car(m_LastSelectedCarId);
    if (!car || car->isCarPurchased) return StopViewTimer();
    if (HasInterestOffer(m_LastSelectedCarId)) {
        return Log::Error("Returning because the player already has an interest offer for {}", car->fakeCarName);
    }
    for (const CarInterestConfig& rule :
         Asset<SmartOfferConfigData>()->GetOffersByType(SmartOfferTriggerType::CarInterest)) {
        if (rule.carId != m_LastSelectedCarId) continue;
        // A rule with a threshold of 0 starts no timer but stays current, so its drag and money
        // triggers still work. If several rules name the car, the last one stays current.
        m_CarInterestConfig = rule;
        if (rule.viewThresholdInSeconds == 0) {
            Log::Error("View threshold in seconds is not set for this car interest config");
            continue;
        }
        Log::Error("Checking Interest for Car {}", car->fakeCarName);
        StopViewTimer();
        m_HasViewTimerStarted = true;
        m_ViewTimer = StartTask(this, CheckForInterest(rule.viewThresholdInSeconds));
    }
}

// Adds up frame times and ends on the first frame at which the sum reaches the threshold: 10
// seconds at 0.04 a frame take about 250 frames. Another selection stops it through m_ViewTimer.
Routine CarInterestSmartOffer::CheckForInterest(int thresholdSeconds) {
    Log::Error("Started");
    float elapsed = 0;
    while (elapsed < static_cast<float>(thresholdSeconds)) {
        co_await NextFrame();
        elapsed += Time::Delta();
    }
    Log::Error("Interest threshold reached for car: {}", m_LastSelectedCarId);
    AddSmartOffer("view_threshold_reached");
}

void CarInterestSmartOffer::OnCarDragged(const std::string& carId) {
    if (HasInterestOffer(carId)) {
        return Log::Error("Returning because the player already has an interest offer for {}", DisplayName(carId));
    }
    // The angle serves here as a switch: 1 and 90 both enable the trigger, and 0 disables it. The
    // offer is made for the current rule's car, not for the event's id.
    if (m_CarInterestConfig && m_CarInterestConfig->carDragAngleTrigger > 0) return AddSmartOffer("car_drag");
    Log::Error("Car drag trigger is not enabled for this car interest config or it is null.");
}

void CarInterestSmartOffer::OnNotEnoughCurrency(const std::string& carId) {
    if (HasInterestOffer(carId)) {
        return Log::Error("Returning because the player already has an interest offer for {}", DisplayName(carId));
    }
    if (m_CarInterestConfig && m_CarInterestConfig->notEnoughCurrencyTrigger)
        return AddSmartOffer("not_enough_currency");
    Log::Error("Not enough currency trigger is not enabled for this car interest config or it is null.");
}

void CarInterestSmartOffer::AddSmartOffer(const std::string& trigger) {
    if (m_IsDataUpdating) return Log::Error("Returning because smart offer data is being updated.");
    if (!m_CarInterestConfig) return;
    const CarInterestConfig rule = *m_CarInterestConfig;
    if (HasInterestOffer(rule.carId)) {
        return Log::Error("Returning because the player already has an interest offer for {}", DisplayName(rule.carId));
    }
    if (IsBlank(m_LastSelectedCarId)) return Log::Error("Last Selected Car Id in Car Interest Module is null");
    const Ref<CarConfiguration> car = Car(m_LastSelectedCarId);
    if (car && car->isCarPurchased) return Log::Error("Returning because the car is already purchased.");
    const SmartOfferConfigData& data = *Asset<SmartOfferConfigData>();
    // With a limit of 3, a counter of 2 lets the offer through and a counter of 3 refuses it. The
    // manager asks for a reset to 0 when the day is complete.
    if (data.Value().smartOfferTriggerCounter >=
        Asset<RemoteSettingsData>()->remoteSettings.gameSettings.smartOfferTriggerLimit) {
        return Log::Error("Returning because the player has reached the smart offer trigger limit.");
    }
    // A player in none of the rule's segments is offered nothing: there would be no bundle to sell.
    const BackendPlayer& player = Asset<BackendPlayerScriptableData>()->Value();
    // The first entry in the map's order whose segment the player is in decides. If its bundle is
    // blank, nothing is offered, even when a later segment would match too.
    const auto segment =
        std::ranges::find_if(rule.segmentBundleMap, [&](const auto& entry) { return player.IsInSegment(entry.first); });
    if (segment == rule.segmentBundleMap.end() || IsBlank(segment->second)) {
        return Log::Error("No segment of the player has a bundle in the car interest config of {}", rule.carId);
    }

    // From here until the answer, further triggers are turned away. Whoever handles
    // SmartOfferTriggered has to answer on each path, or this module makes no more offers.
    m_IsDataUpdating = true;
    m_CachedBundleId = segment->second;
    const int64_t now = Asset<DateTimeVariable>()->Value().Ticks();
    m_CachedGuid = Crypto::NewGuid();
    PlayerCarInterestConfig offer;
    offer.guid = m_CachedGuid;
    offer.bundleId = m_CachedBundleId;
    // Both times count from now, not one after the other: 24 and 72 hours give an offer that ends
    // after one day and a cooldown that ends after three.
    offer.expireTime = now + rule.offerDurationInHours * TicksPerHour;
    offer.coolDownTime = now + rule.cooldownDurationInHours * TicksPerHour;
    offer.type = EnumName(SmartOfferTriggerType::CarInterest);
    offer.mainScreenRenderUrl = rule.mainScreenRenderUrl;
    offer.offerRenderURlEn = rule.offerRenderURlEn;
    offer.offerRenderURlAr = rule.offerRenderURlAr;
    offer.carId = rule.carId;
    m_SmartOfferManager->SmartOfferAnalyticLogEvent(false, offer.bundleId, offer.type,
                                                    car ? car->realCarName : std::string(), 1, trigger);
    // The answer can come after this method has returned and another car was selected, so the
    // callback holds its own copies of the popup address and the car id.
    const std::string popup = rule.offerPopupRenderUrl;
    Asset<SmartOfferConfigData>()->SmartOfferTriggered.Invoke(
        rule.gameEnvironment, offer,
        {this, [this, popup, carId = rule.carId](bool isStored) {
             m_IsDataUpdating = false;
             if (!isStored) return;
             // The back-end chose the offer's guid and bundle.
             const auto& offers = Asset<SmartOfferConfigData>()->Value().availableOffers;
             const auto made = std::ranges::find(offers, carId, &PlayerCarInterestConfig::carId);
             if (made == offers.end()) return;
             m_CachedGuid = made->guid;
             m_CachedBundleId = made->bundleId;
             if (IsBlank(popup)) {
                 return Log::Error("Popup Render URL is not set for the last added smart offer");
             }
             Asset<SmartOfferConfigData>()->AddSmartOfferPopup(m_CachedBundleId, m_CachedGuid, popup);
         }});
}

void CarInterestSmartOffer::OnCarPurchased(const CarPurchaseResponse& response) {
    const std::string carId = response.carConfiguration ? response.carConfiguration->carId : response.carInventory.Id;
    const Asset<SmartOfferConfigData> data;
    std::vector<PlayerCarInterestConfig> offers = data->Value().availableOffers;
    const auto offer = std::ranges::find(offers, carId, &PlayerCarInterestConfig::carId);
    if (offer != offers.end()) {
        if (!data->GetPendingSmartOfferPopups().empty()) {
            Log::Error("Removing Smart Offer Popup Using Guid for {}", DisplayName(carId));
            // Must come before the erase, which invalidates the iterator that supplies the guid.
            data->RemoveSmartOfferPopup(offer->guid);
        }
        offers.erase(offer);
        Log::Error("Player had interest in a car {} and purchased it, removing the offer.", DisplayName(carId));
        data->AvailableSmartOffersUpdated.Invoke(offers, {});
    }
    if (!m_HasViewTimerStarted) return;
    Log::Error("Stopped Coroutine Check for Interest.");
    StopViewTimer();
}

void CarInterestSmartOffer::OnCarsUnlocked(const std::vector<std::string>& carIds) {
    const Asset<SmartOfferConfigData> data;
    std::vector<PlayerCarInterestConfig> offers = data->Value().availableOffers;
    // Unlocking cars A and B while offers for B and C exist leaves the offer for C. Without a
    // match, no new list is sent.
    const auto removed = std::erase_if(offers, [&](const PlayerCarInterestConfig& offer) {
        return std::ranges::find(carIds, offer.carId) != carIds.end();
    });
    if (removed > 0) data->AvailableSmartOffersUpdated.Invoke(offers, {});
}

}  // namespace NORV::Velkor
