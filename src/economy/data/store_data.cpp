/*
 * Decides which promo offers the player sees and reads prices from catalogue items. GetOffers
 * parses each item's display properties and passes it through the checks for wall, time window,
 * platform, segment, earlier purchase and environment. RecordOfferWallDisplay keeps the time of
 * each wall in the preferences, and CanDisplayOfferWall measures the pause from it, so a wall has
 * to be recorded when it is shown or it stays due.
 */
#include "economy/data/store_data.h"

#include <algorithm>

#include "backend/data/backend_player.h"
#include "core/data/player_config.h"
#include "core/data/variables.h"
#include "platform/base/json_record.h"
#include "platform/base/log.h"
#include "platform/base/preferences.h"
#include "platform/base/text.h"

namespace NORV::Velkor {
namespace {

// Missing or unreadable preferences count as no wall shown yet.
OfferWallDisplayTimes StoredDisplayTimes() {
    return TryFromJson<OfferWallDisplayTimes>(Preferences::GetString(Constant::PreferenceOfferPromoDisplayTime))
        .value_or(OfferWallDisplayTimes());
}

bool Lists(const std::vector<std::string>& ids, const std::string& id) {
    return std::ranges::find(ids, id) != ids.end();
}

}  // namespace

DEFINE_JSON(OfferItemDisplayProperties, (),
            (offerId, showAsOfferWall, offerWallReappearTimeInHours, canRePurchasable, imageUrlEn, imageUrlAr,
             offerCarouselImage, offerWallImageUrlEn, offerWallImageUrlAr, discountPercentage, startDateTime,
             expireDateTime, segmentId, availableForiOS, availableForAndroid, gameEnvironment, inventoryItem));

// The error is caught here so that one unreadable item drops out of the list without stopping the
// rest.
std::optional<OfferItemDisplayProperties> OfferPropertiesOf(const CatalogItem& item) {
    if (!item.DisplayProperties.is_object()) return std::nullopt;
    try {
        return FromJsonTree<OfferItemDisplayProperties>(item.DisplayProperties);
    } catch (const JsonError& error) {
        Log::Error("The offer {} has display properties that cannot be read: {}", item.Id, error.what());
        return std::nullopt;
    }
}

std::vector<CatalogItem> StoreData::GetOffers(bool wallsOnly) const {
    const DateTime now = Asset<DateTimeVariable>()->Value();
    const bool isDeveloper = Asset<PlayerConfigScriptableData>()->IsDeveloper();
    const BackendPlayer& player = Asset<BackendPlayerScriptableData>()->Value();
    // Read once before the loop, and only when walls are asked for.
    const OfferWallDisplayTimes displayTimes = wallsOnly ? StoredDisplayTimes() : OfferWallDisplayTimes();
    std::vector<CatalogItem> offers;
    for (const CatalogItem& item : Goods(StoreType::PromoOffer)) {
        const std::optional<OfferItemDisplayProperties> properties = OfferPropertiesOf(item);
        if (!properties) continue;
        if (wallsOnly && !(properties->showAsOfferWall &&
                           CanDisplayOfferWall(&item, properties->offerWallReappearTimeInHours, displayTimes, now)))
            continue;
        // A default expiry means no window, and then the start is not checked either. Within a
        // window both ends are exclusive.
        const bool hasWindow = properties->expireDateTime != DateTime();
        if (hasWindow && !(properties->startDateTime < now && now < properties->expireDateTime)) continue;
        if (!HasDisplayOffer(properties, player)) continue;
        // Offers of any environment but production are shown to developers only.
        if (properties->gameEnvironment != GameEnvironment::production && !isDeveloper) continue;
        offers.push_back(item);
    }
    return offers;
}

// A bought offer does not come back as a wall even if it can be bought again; GetOffers(false) may
// still list it. With 24 hours to reappear, a wall shown 23.5 hours ago is held back and one shown
// 24 hours ago is due. A null item passes.
bool StoreData::CanDisplayOfferWall(const CatalogItem* item, int reappearHours,
                                    const OfferWallDisplayTimes& displayTimes, DateTime now) const {
    if (!item) return true;
    const std::optional<OfferItemDisplayProperties> properties = OfferPropertiesOf(*item);
    if (properties && Lists(Value().purchasedOffer, properties->offerId)) return false;
    const DateTime* shown = displayTimes.Find(item->Id);
    return !shown || (now - *shown).TotalHours() >= reappearHours;
}

// Purchases are matched by the offerId in the properties, not by the catalogue id that keys the
// display times.
bool StoreData::HasDisplayOffer(const std::optional<OfferItemDisplayProperties>& properties,
                                const BackendPlayer& player) const {
    if (!properties || !OfferAvailableForThisPlatform(*properties)) return false;
    if (!player.IsInSegment(properties->segmentId)) return false;
    return properties->canRePurchasable || !Lists(Value().purchasedOffer, properties->offerId);
}

bool StoreData::OfferAvailableForThisPlatform(const OfferItemDisplayProperties& properties) const {
    // The game runs as an Android phone.
    return properties.availableForAndroid;
}

OrderedMap<std::string, std::string> StoreData::GetAvailableOfferCarousels() const {
    OrderedMap<std::string, std::string> pictures;
    for (const CatalogItem& item : GetOffers(false)) {
        const std::optional<OfferItemDisplayProperties> properties = OfferPropertiesOf(item);
        if (properties && !IsBlank(properties->offerCarouselImage)) pictures[item.Id] = properties->offerCarouselImage;
    }
    return pictures;
}

void StoreData::RecordOfferWallDisplay(const std::string& itemId, DateTime now) const {
    // Loads the stored times first, so that writing one item's time keeps those of the others.
    OfferWallDisplayTimes displayTimes = StoredDisplayTimes();
    displayTimes[itemId] = now;
    Preferences::SetString(Constant::PreferenceOfferPromoDisplayTime, ToJson(displayTimes));
}

DEFINE_JSON(RedeemStorePurchaseRequest, (), (store, productId, transactionId, purchaseTime, receiptSignature));
DEFINE_JSON(RedeemStorePurchaseResult, (BackendCommonFunctionResult), (grantedItems));

// The pointer refers into the store data, so do not keep it across a change of that data. An item
// listed under several store types is found in the first that holds it.
const CatalogItem* StoreData::GetItemFromStore(const std::string& itemId) const {
    for (const auto& [type, goods] : Value().store) {
        if (const CatalogItem* good = goods.Find(itemId)) return good;
    }
    return nullptr;
}

// Copies the goods; a store type that is not loaded gives an empty list.
std::vector<CatalogItem> StoreData::Goods(StoreType type) const {
    const auto* goods = Value().store.Find(type);
    return goods ? goods->Values() : std::vector<CatalogItem>();
}

// The first amount in keys wins: options of 500 coins and then 20 keys give 20. No value means
// that no option takes keys, which differs from a price of 0.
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
    // The negated test also turns away NaN. A price written as text, such as "4.99", is not a
    // number and counts as no price, as do 0 and negative values.
    if (!price.is_number() || !(price.get<double>() > 0)) return std::nullopt;
    return price.get<double>();
}

}  // namespace NORV::Velkor
