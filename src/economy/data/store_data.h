#pragma once

#include "backend/data/function_records.h"
#include "core/data/scriptable_data.h"
#include "core/data/scriptable_event.h"
#include "economy/data/inventory.h"

namespace NORV::Velkor {

struct BackendPlayer;

/// `SmartOffer` sells the bundles of the player's own offers: buying one gives its last item, which proves the
/// purchase, and the back-end then grants the rest.
/// `Cosmetic` sells the name tags, bubbles, frames and backgrounds that have a price, for keys.
enum class StoreType {
    Key = 0,
    PromoOffer = 1,
    KeysDonation = 2,
    EngineToken = 3,
    Nitro = 4,
    SmartOffer = 5,
    Cosmetic = 6
};
BOOST_DESCRIBE_ENUM(StoreType, Key, PromoOffer, KeysDonation, EngineToken, Nitro, SmartOffer, Cosmetic)

struct StoreDataWrapper {
    /// The goods of each store, by catalogue id.
    OrderedMap<StoreType, OrderedMap<std::string, CatalogItem>> store;
    /// The promotional offers that the player has bought.
    std::vector<std::string> purchasedOffer;
    std::vector<CatalogItem> preparedOffers;
    Multicast<> offerPrepared;

    /// Set once the stores are built, just before `storeDataInitializedAction`.
    bool isStoreDataInitialized = false;
    Multicast<> storeDataInitializedAction;
};

/// The display properties of a good of the promotional-offer store: when, where and to whom it is shown, and whether
/// it also pops up by itself as an offer wall.
struct OfferItemDisplayProperties {
    /// Recorded in the player's bought offers.
    std::string offerId;
    bool showAsOfferWall = false;
    int offerWallReappearTimeInHours = 0;
    bool canRePurchasable = false;
    std::string imageUrlEn, imageUrlAr;
    std::string offerCarouselImage;
    std::string offerWallImageUrlEn, offerWallImageUrlAr;
    /// In percent.
    int discountPercentage = 0;
    /// Both bounds excluded; an unset expiry means that the offer has no window.
    DateTime startDateTime, expireDateTime;
    std::string segmentId;
    bool availableForiOS = false;
    bool availableForAndroid = false;
    GameEnvironment gameEnvironment = GameEnvironment::sandbox;
    std::optional<InventoryItem> inventoryItem;
};
DECLARE_JSON(OfferItemDisplayProperties);

/// Nothing when the good has none, or they cannot be read.
std::optional<OfferItemDisplayProperties> OfferPropertiesOf(const CatalogItem& item);

/// When each offer wall was last shown on this phone, by catalogue id.
using OfferWallDisplayTimes = OrderedMap<std::string, DateTime>;

namespace Constant {
/// A preference: the offer walls' display times.
inline constexpr const char* PreferenceOfferPromoDisplayTime = "OfferPromoDisplayTime";
}  // namespace Constant

class StoreData : public BaseScriptableData<StoreDataWrapper> {
public:
    /// From the first store that sells it; null when none does.
    const CatalogItem* GetItemFromStore(const std::string& itemId) const;
    /// Empty for a store that the title data lacks.
    std::vector<CatalogItem> Goods(StoreType type) const;

    /// The promotional offers that may be shown now, in store order; with `wallsOnly`, those that may pop up now.
    std::vector<CatalogItem> GetOffers(bool wallsOnly) const;
    bool CanDisplayOfferWall(const CatalogItem* item, int reappearHours, const OfferWallDisplayTimes& displayTimes,
                             DateTime now) const;
    bool HasDisplayOffer(const std::optional<OfferItemDisplayProperties>& properties,
                         const BackendPlayer& player) const;
    bool OfferAvailableForThisPlatform(const OfferItemDisplayProperties& properties) const;
    /// Carousel pictures by catalogue id, of the offers that may be shown now.
    OrderedMap<std::string, std::string> GetAvailableOfferCarousels() const;
    /// Remembers on this phone that the wall was shown now, so that it waits its reappear hours.
    void RecordOfferWallDisplay(const std::string& itemId, DateTime now) const;
};

/// The key amount of the first price that has one.
std::optional<int> KeyPriceOf(const CatalogItem& item);
/// What the phone's store charges for a pack of the key store, in US dollars, from "storePrice" of its display
/// properties. Nothing for a good that is not sold for money.
std::optional<double> StorePriceOf(const CatalogItem& item);

namespace Constant {
inline constexpr const char* FunctionRedeemStorePurchase = "Redeem Store Purchase";
}

/// A purchase that the phone's store confirmed. The server grants the product's goods once for each transaction.
struct RedeemStorePurchaseRequest : BackendCommonFunctionRequest {
    std::string store;
    std::string productId;
    std::string transactionId;
    /// The receipt's time of purchase and the store's signature of it, by which a promotional offer paid inside its
    /// window is honoured when the receipt arrives after it. A receipt without them counts from its arrival.
    int64_t purchaseTime = 0;
    std::string receiptSignature;
};
DECLARE_JSON(RedeemStorePurchaseRequest);

struct RedeemStorePurchaseResult : BackendCommonFunctionResult {
    std::vector<InventoryItem> grantedItems;
};
DECLARE_JSON(RedeemStorePurchaseResult);

/// The catalogue ids that were bought.
class InventoryPurchaseSuccessEvent : public ScriptableEvent<std::vector<std::string>> {};

namespace Events {
/// Buys the store good with this catalogue id, for keys.
inline constexpr AssetKey<StringScriptableEvent> ProductPurchaseRequest{"ProductPurchaseRequest"};
/// Why the purchase was refused.
inline constexpr AssetKey<StringScriptableEvent> InventoryPurchaseFailed{"InventoryPurchaseFailed"};
inline constexpr AssetKey<SimpleScriptableEvent> StoreDataInitialized{"StoreDataInitialized"};
}  // namespace Events

}  // namespace NORV::Velkor
