/*
 * Tracks whether a part is owned, builds the choices that need no purchase, and finds and orders
 * the rims.
 */
#include "car/garage/data/visual_parts.h"

#include "platform/base/text.h"

namespace NORV::Velkor {

void VisualPartUpgradeConfig::SetPurchaseItem(const std::string& itemId) {
    isPartPurchased = itemId == partItemId;
    if (isPartPurchased) Log::Info("Purchased successfully");
}

// The delegated constructor has already marked the part as owned. The item id is kept just for
// "-1", so a stock part has a blank one.
ApplicableVisualPartConfig::ApplicableVisualPartConfig(LodAssetSet assets, const std::string& itemId)
    : ApplicableVisualPartConfig(itemId) {
    isDefaultPart = true;
    partLodAssetReference = std::move(assets);
}

ApplicableVisualPartConfig::ApplicableVisualPartConfig(const std::string& itemId)
    : isRemoveVisualPart(itemId == RemovedPartId) {
    isPartPurchased = true;
    if (isRemoveVisualPart) partItemId = itemId;
}

VisualPartPtr CarRimContainer::GetRimByItemId(const std::string& itemId) const {
    const CarRimPtr rim = GetCarRimByItemId(itemId);
    return rim ? rim->rimConfig : nullptr;
}

// Gives the first match, and needs a rimConfig in each entry.
CarRimPtr CarRimContainer::GetCarRimByItemId(const std::string& itemId) const {
    for (const CarRimPtr& rim : carRimCollection) {
        if (rim->rimConfig->partItemId == itemId) return rim;
    }
    return nullptr;
}

// The key is a pair, and false sorts before true: "S2" gives {false, 2}, "Rim9" {true, 9} and
// "Rim10" {true, 10}, in that order. All digits of a name are joined, so "R1_20" counts as 120.
// Equal keys keep their order.
void CarRimContainer::SortRims() {
    std::ranges::stable_sort(carRimCollection, {}, [](const CarRimPtr& rim) {
        std::string digits = rim->name;
        std::erase_if(digits, [](char letter) { return letter < '0' || letter > '9'; });
        return std::pair{!Contains(rim->name, "S"), ParseInt(digits).value_or(0)};
    });
}

}  // namespace NORV::Velkor
