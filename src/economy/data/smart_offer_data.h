#pragma once
/// Personal, time-limited offers that the game makes when a player shows interest in a car.

#include "backend/data/function_records.h"
#include "core/data/scriptable_data.h"
#include "economy/data/inventory.h"
#include "platform/base/delegate.h"

namespace NORV::Velkor {

enum class SmartOfferTriggerType { CarInterest = 0 };
BOOST_DESCRIBE_ENUM(SmartOfferTriggerType, CarInterest)

struct SmartOfferBaseConfig {
    /// Bundle ids by player segment.
    OrderedMap<std::string, std::string> segmentBundleMap;
    int offerDurationInHours = 0;
    /// From its creation, the offer blocks a new one for the same car this long.
    int cooldownDurationInHours = 0;
    std::string offerPopupRenderUrl;
    std::string mainScreenRenderUrl;
    std::string offerRenderURlEn;
    std::string offerRenderURlAr;
    GameEnvironment gameEnvironment = GameEnvironment::sandbox;
};
DECLARE_JSON(SmartOfferBaseConfig);

struct CarInterestConfig : SmartOfferBaseConfig {
    std::string carId;
    /// 0 switches this trigger off, as it does the drag angle.
    int viewThresholdInSeconds = 0;
    bool notEnoughCurrencyTrigger = false;
    int carDragAngleTrigger = 0;
};
DECLARE_JSON(CarInterestConfig);

struct PlayerSmartOfferConfig {
    std::string guid;
    std::string bundleId;
    /// In ticks of the server's clock.
    int64_t expireTime = 0;
    int64_t coolDownTime = 0;
    bool tryingToPurchase = false;
    /// The trigger type's name.
    std::string type;
    std::string mainScreenRenderUrl;
    std::string offerRenderURlEn;
    std::string offerRenderURlAr;
};
DECLARE_JSON(PlayerSmartOfferConfig);

struct PlayerCarInterestConfig : PlayerSmartOfferConfig {
    std::string carId;
};
DECLARE_JSON(PlayerCarInterestConfig);

struct SmartOfferPopupData {
    std::string cachedBundleId;
    std::string cachedGuid;
    std::string popupRenderUrl;
};
DECLARE_JSON(SmartOfferPopupData);

/// Car interest is the only trigger type, so rules and offers are held as its records.
struct SmartOffersWrapper {
    OrderedMap<SmartOfferTriggerType, std::vector<CarInterestConfig>> smartOffers;
    /// The offers created today.
    int smartOfferTriggerCounter = 0;
    std::vector<PlayerCarInterestConfig> availableOffers;
    std::vector<SmartOfferPopupData> pendingSmartOfferPopupsToShow;
};

class SmartOfferConfigData : public BaseScriptableData<SmartOffersWrapper> {
public:
    std::vector<CarInterestConfig> GetOffersByType(SmartOfferTriggerType type) const;
    /// Picture addresses by guid, for the offers that still run.
    OrderedMap<std::string, std::string> GetAvailableSmartOfferCarousels() const;

    /// Pending popups are kept on the phone, so that each is shown once even across a restart. A picture of the
    /// services is kept by its path, and read back at the address that they have now.
    void InitializePendingSmartOfferPopups();
    const std::vector<SmartOfferPopupData>& GetPendingSmartOfferPopups() const;
    void AddSmartOfferPopup(std::string bundleId, std::string guid, std::string popupRenderUrl);
    void RemoveSmartOfferPopup(const std::string& guid);

    Multicast<GameEnvironment, const PlayerCarInterestConfig&, const Action<bool>&> SmartOfferTriggered;
    /// The offer's guid.
    Multicast<const std::string&, const Action<bool>&> SmartOfferPurchaseRequest;
    Multicast<const std::vector<PlayerCarInterestConfig>&, const Action<bool>&> AvailableSmartOffersUpdated;
    /// The car that the player could not afford.
    Multicast<const std::string&> NotEnoughCurrencyTriggered;
    Multicast<> ShowSmartOfferPopup;

private:
    void StorePendingPopups() const;
};

namespace Constant {
inline constexpr const char* TitleSmartOffersConfig = "SmartOffersConfig";
inline constexpr const char* UserDataAvailableSmartOffers = "AvailableSmartOffers";
inline constexpr const char* UserDataSmartOfferTriggerCounter = "SmartOfferTriggerCounter";
inline constexpr const char* FunctionGrantSmartOfferRewards = "Grant Smart Offer Rewards";
inline constexpr const char* FunctionCreateSmartOffer = "Create Smart Offer";
}  // namespace Constant

/// The rules of the title data by trigger type; a property that names no trigger type is skipped.
OrderedMap<SmartOfferTriggerType, std::vector<CarInterestConfig>> ReadSmartOfferRules(const Json& config);

/// Asks the back-end for an offer on a car that the player showed interest in. The back-end chooses the rule, the
/// bundle, the guid and the times; the game only names the car.
struct CreateSmartOfferRequest : BackendCommonFunctionRequest {
    std::string carId;
    /// What showed the interest, for the back-end's records.
    std::string triggerType;
};
DECLARE_JSON(CreateSmartOfferRequest);

struct CreateSmartOfferResult : BackendCommonFunctionResult {
    std::optional<PlayerCarInterestConfig> createdOffer;
    /// The player's offers with the new one, as the back-end stored them.
    std::vector<PlayerCarInterestConfig> availableOffers;
    /// The offers created on the back-end's day so far.
    int smartOfferTriggerCounter = 0;
};
DECLARE_JSON(CreateSmartOfferResult);

struct GrantSmartOfferRewardsRequest : BackendCommonFunctionRequest {
    std::string guidToGrant;
    /// The JSON text of the player's offers as the game holds them.
    std::string availableOffers;
};
DECLARE_JSON(GrantSmartOfferRewardsRequest);

struct GrantSmartOfferRewardsResult : BackendCommonFunctionResult {
    std::optional<std::vector<InventoryItem>> inventoryItems;
    std::optional<std::vector<PlayerCarInterestConfig>> updatedOffers;
};
DECLARE_JSON(GrantSmartOfferRewardsResult);

}  // namespace NORV::Velkor
