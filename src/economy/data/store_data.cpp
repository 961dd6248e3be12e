#include "economy/data/store_data.h"

#include "platform/base/json_record.h"

namespace NORV::Velkor {

DEFINE_JSON(RedeemStorePurchaseRequest, (), (store, productId, transactionId));
DEFINE_JSON(RedeemStorePurchaseResult, (BackendCommonFunctionResult), (grantedItems));

const CatalogItem* StoreData::GetItemFromStore(const std::string& itemId) const {
    for (const auto& [type, goods] : Value().store) {
        if (const CatalogItem* good = goods.Find(itemId)) return good;
    }
    return nullptr;
}

std::vector<CatalogItem> StoreData::Goods(StoreType type) const {
    const auto* goods = Value().store.Find(type);
    return goods ? goods->Values() : std::vector<CatalogItem>();
}

std::optional<int> KeyPriceOf(const CatalogItem& item) {
    for (const CatalogPrice& option : item.PriceOptions) {
        for (const PriceAmount& amount : option.Amounts) {
            if (amount.ItemId == Constant::KeyItemId) return amount.Amount;
        }
    }
    return std::nullopt;
}

std::optional<double> StorePriceOf(const CatalogItem& item) {
    const Json& properties = item.DisplayProperties;
    if (!properties.is_object() || !properties.contains("storePrice")) return std::nullopt;
    const Json& price = properties.at("storePrice");
    if (!price.is_number() || !(price.get<double>() > 0)) return std::nullopt;
    return price.get<double>();
}

}  // namespace NORV::Velkor
