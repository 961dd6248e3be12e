#pragma once

#include "backend/data/function_records.h"
#include "core/data/scriptable_data.h"
#include "core/data/scriptable_event.h"
#include "economy/data/inventory.h"

namespace NORV::Velkor {

enum class StoreType { Key = 0, PromoOffer = 1, KeysDonation = 2, EngineToken = 3, Nitro = 4 };
BOOST_DESCRIBE_ENUM(StoreType, Key, PromoOffer, KeysDonation, EngineToken, Nitro)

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

class StoreData : public BaseScriptableData<StoreDataWrapper> {
public:
    /// From the first store that sells it; null when none does.
    const CatalogItem* GetItemFromStore(const std::string& itemId) const;
    /// Empty for a store that the title data lacks.
    std::vector<CatalogItem> Goods(StoreType type) const;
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
