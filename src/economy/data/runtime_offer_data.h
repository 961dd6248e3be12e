#pragma once
/// Offers that the title data defines, and the rules for who sees which.

#include "backend/data/function_records.h"
#include "core/data/scriptable_data.h"
#include "core/data/scriptable_event.h"
#include "economy/data/inventory.h"

namespace NORV::Velkor {

namespace Constant {
inline constexpr const char* FunctionPurchaseRuntimeOffer = "Purchase Runtime Offer";
inline constexpr const char* TitleRuntimeOfferConfig = "RuntimeOfferConfig";
/// Read-only data that only the back-end writes: the offers that the player has bought.
inline constexpr const char* UserDataPlayerRuntimeOfferConfig = "PlayerRuntimeOfferConfig";
}  // namespace Constant

enum class RuntimeOfferType { CarRuntimeOffer = 0, CharacterRuntimeOffer = 1, NormalOffer = 2 };

struct RuntimeRewardItem {
    std::string rewardId;
    int amount = 0;
    bool allowOnlyOneInstance = false;
    std::string rewardCollectionId;
};
DECLARE_JSON(RuntimeRewardItem);

struct RuntimeOfferConfig {
    std::string guid;
    std::string offerId;
    GameEnvironment gameEnvironment = GameEnvironment::sandbox;
    bool canShowOffer = false;
    std::string offerRenderURlEn;
    std::string offerRenderURlAr;
    std::string mainScreenRenderUrl;
    /// Only an offer with this picture can be an offer wall.
    std::string popupRenderUrl;
    std::vector<RuntimeRewardItem> rewardItems;
    bool shouldUseDateTime = false;
    DateTime startDateTime;
    DateTime expireDateTime;
    std::string segmentId;
    bool availableForiOS = false;
    bool availableForAndroid = false;
    bool canRePurchasable = false;
};
DECLARE_JSON(RuntimeOfferConfig);

struct GameRuntimeOfferConfig {
    int offerWallDisplayLimit = 0;
    float offerWallDisplayIntervalHours = 0;
    std::vector<RuntimeOfferConfig> availableRuntimeOffers;
};
DECLARE_JSON(GameRuntimeOfferConfig);

struct PlayerRuntimeOfferConfig {
    std::vector<std::string> purchasedRuntimeOfferGuids;
    std::vector<RuntimeOfferConfig> tryingToPurchaseRuntimeOfferConfigs;
};
DECLARE_JSON(PlayerRuntimeOfferConfig);

struct RuntimeOfferDataWrapper {
    GameRuntimeOfferConfig gameRuntimeOfferConfig;
    PlayerRuntimeOfferConfig playerRuntimeOfferConfig;
};

class RuntimeOfferData : public BaseScriptableData<RuntimeOfferDataWrapper> {
public:
    const RuntimeOfferConfig* GetRuntimeOfferConfig(const std::string& guid) const;
    /// The offer whose only reward is this item. It may not be valid for the player.
    const RuntimeOfferConfig* GetRuntimeOfferConfigByInventoryId(const std::string& itemId) const;
    bool ValidateRuntimeOffer(const RuntimeOfferConfig& offer) const;
    bool OfferAvailableForThisPlatform(const RuntimeOfferConfig& offer) const;
    std::vector<RuntimeOfferConfig> GetAvailableRuntimeOffers() const;
    /// Picture addresses by guid.
    OrderedMap<std::string, std::string> GetRuntimeOfferCarousels() const;
    /// Picks the offers to show as walls now, and remembers on this phone that they were shown.
    bool CanShowOfferWalls(std::vector<RuntimeOfferConfig>& walls) const;
    /// For an offer of several rewards: the titles of the unique ones that the player already owns.
    std::vector<std::string> GetExistingUniqueRewardItemNames(const RuntimeOfferConfig& offer) const;

    Multicast<const std::vector<RuntimeOfferConfig>&> requestToShowOfferWalls;
    /// The offer, who sells it, and whether the purchase succeeded.
    Multicast<const RuntimeOfferConfig&, RuntimeOfferType, const Action<bool>&> requestToPurchaseRuntimeOffer;

private:
    const std::vector<RuntimeOfferConfig>& Offers() const {
        return Value().gameRuntimeOfferConfig.availableRuntimeOffers;
    }
};

/// An offer priced in keys goes as it is; one that the phone's store charges carries the store's receipt, which pays
/// for one offer once.
struct PurchaseRuntimeOfferRequest : BackendCommonFunctionRequest {
    std::string guid;
    std::string store;
    std::string transactionId;
    /// The receipt's time of purchase and the store's signature of it; an offer paid inside its window is honoured
    /// when the receipt arrives after it.
    int64_t purchaseTime = 0;
    std::string receiptSignature;
};
DECLARE_JSON(PurchaseRuntimeOfferRequest);

struct PurchaseRuntimeOfferResult : UpdatedCurrencyResult {
    /// What was granted, by inventory collection.
    OrderedMap<std::string, std::vector<InventoryItem>> grantedItems;
    PlayerRuntimeOfferConfig playerRuntimeOfferConfig;
};
DECLARE_JSON(PurchaseRuntimeOfferResult);

struct PurchaseRequestV2Args {
    RuntimeOfferConfig runtimeOfferConfig;
    /// Success, and what was granted by collection.
    Action<bool, const OrderedMap<std::string, std::vector<InventoryItem>>&> completeCallback;
};

class PurchaseRequestV2Event : public ScriptableEvent<PurchaseRequestV2Args> {};

}  // namespace NORV::Velkor
