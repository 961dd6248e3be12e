#pragma once

// The store's offers page, the home screen's carousel of offers and the popup that promotes offers, for those who
// only build or show them.

#include "economy/data/runtime_offer_data.h"
#include "ui/data/view_data.h"
#include "ui/framework/kit/kit.h"

namespace NORV::Velkor {

class FalconUnlockedView;
class MultiRewardInformationView;
class MysteriousFalconView;
class MysteryBoxView;
class OffersPromoView;
class ShopOffersView;
class ShopView;
class VelkorBaseView;

namespace ShopTab {
inline constexpr int Offers = 6;
}  // namespace ShopTab

struct OfferPromoViewData : ViewDataContext {
    /// The offers to promote, in order, when `isSmartOffer` is false.
    std::optional<std::vector<RuntimeOfferConfig>> runtimeOfferConfigs;
    /// Promote the smart offers' popups that wait instead.
    bool isSmartOffer = false;
    /// Promotional offers of the store that pop up as offer walls, their pictures fetched already.
    std::optional<std::vector<CatalogItem>> offerWalls;
};

/// The rewards to list, one row each, in order; each row shows the record's own amount.
struct MultiRewardInformationViewData : ViewDataContext {
    std::vector<InventoryItem> inventoryItems;
};

/// Builds the offers into a page of the store, which scrolls to the offer that the store was opened for.
Ref<VelkorBaseView> AddShopOffersPage(Kit::Box page, Ref<ShopView> shop);
/// The strip of offer pictures on the home screen; it hides itself while there is no offer.
void AddOfferCarousel(Kit::Box parent);

void RegisterOfferViews();
/// The mystery box, the falcon event and the multi-reward popup.
void RegisterRewardEventViews();

}  // namespace NORV::Velkor
