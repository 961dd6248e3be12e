#include "economy/data/store_data.h"

namespace NORV::Velkor {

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

}  // namespace NORV::Velkor
