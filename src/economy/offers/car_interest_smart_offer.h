#pragma once

#include "economy/data/smart_offer_data.h"
#include "economy/offers/smart_offer.h"
#include "platform/scene/routine.h"

namespace NORV::Velkor {

class CarConfiguration;
class CarContainer;
class PurchaseCarResponseScriptableEvent;
class RemoteSettingsData;
class UnlockCarsScriptableEvent;
struct CarPurchaseResponse;

/// Offers a bundle to a player who shows interest in a car that he does not own: by looking at it in the car
/// selection long enough, by turning it far enough, or by trying to buy it without the money.
class CarInterestSmartOffer final : public SmartOffer {
public:
    void CheckForTrigger() override;
    void Initialize(SmartOfferManager& manager) override;
    void DestroyService() override;

    /// The car that the car selection shows.
    void OnCarSelected(const std::string& carId);
    void OnCarDragged(const std::string& carId);
    void OnNotEnoughCurrency(const std::string& carId);

private:
    void OnCarPurchased(const CarPurchaseResponse& response);
    void OnCarsUnlocked(const std::vector<std::string>& carIds);
    bool HasInterestOffer(const std::string& carId) const;
    void AddSmartOffer(const std::string& trigger);
    void StopViewTimer();
    Routine CheckForInterest(int thresholdSeconds);
    std::string DisplayName(const std::string& carId) const;
    Ref<CarConfiguration> Car(const std::string& carId) const;

    std::string m_LastSelectedCarId;
    std::optional<CarInterestConfig> m_CarInterestConfig;
    RoutineHandle m_ViewTimer;
    bool m_HasViewTimerStarted = false;
    std::string m_CachedBundleId, m_CachedGuid;
    bool m_IsDataUpdating = false;
};

}  // namespace NORV::Velkor
