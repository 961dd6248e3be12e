/*
 * Decides which offers the player may see now and which of them pop up as offer walls.
 * ValidateRuntimeOffer holds the rules on environment, dates, platform, segment and ownership; the
 * carousel list and the walls both apply it together with canShowOffer. Walls also obey an
 * interval and a limit, with their history kept in the local preferences. Time comes from
 * DateTimeVariable. Returned offer pointers lead into the stored list and hold only while it is
 * unchanged.
 */
#include "economy/data/runtime_offer_data.h"

#include <algorithm>

#include "backend/data/backend_player.h"
#include "core/base/localization_util.h"
#include "core/data/player_config.h"
#include "core/data/variables.h"
#include "economy/data/game_inventory_data.h"
#include "platform/base/json_record.h"
#include "platform/base/log.h"
#include "platform/base/preferences.h"
#include "platform/base/text.h"

namespace NORV::Velkor {
namespace {

constexpr const char* OfferWallPreference = "OfferWallCachedData";

// Remembers the guids of walls already chosen, which are never chosen again while this record
// lasts, and the time of the last choice in ticks.
struct OfferWallCachedData {
    std::vector<std::string> alreadyShownWalls;
    int64_t lastShownTimestamp = 0;
};
DEFINE_JSON(OfferWallCachedData, (), (alreadyShownWalls, lastShownTimestamp));

bool Lists(const std::vector<std::string>& guids, const std::string& guid) {
    return std::ranges::find(guids, guid) != guids.end();
}

// Ownership counts only for rewards limited to one instance; others may be granted again.
bool IsUniqueAndOwned(const RuntimeRewardItem& reward) {
    return reward.allowOnlyOneInstance &&
           Asset<BackendPlayerInventoryData>()->CheckIfInventoryItemExists(reward.rewardId);
}

}  // namespace

DEFINE_JSON(RuntimeRewardItem, (), (rewardId, amount, allowOnlyOneInstance, rewardCollectionId));
DEFINE_JSON(RuntimeOfferConfig, (),
            (guid, offerId, gameEnvironment, canShowOffer, offerRenderURlEn, offerRenderURlAr, mainScreenRenderUrl,
             popupRenderUrl, rewardItems, shouldUseDateTime, startDateTime, expireDateTime, segmentId, availableForiOS,
             availableForAndroid, canRePurchasable));
DEFINE_JSON(GameRuntimeOfferConfig, (), (offerWallDisplayLimit, offerWallDisplayIntervalHours, availableRuntimeOffers));
DEFINE_JSON(PlayerRuntimeOfferConfig, (), (purchasedRuntimeOfferGuids, tryingToPurchaseRuntimeOfferConfigs));
DEFINE_JSON(PurchaseRuntimeOfferRequest, (), (guid, store, transactionId, purchaseTime, receiptSignature));
DEFINE_JSON(PurchaseRuntimeOfferResult, (UpdatedCurrencyResult), (grantedItems, playerRuntimeOfferConfig));

const RuntimeOfferConfig* RuntimeOfferData::GetRuntimeOfferConfig(const std::string& guid) const {
    const auto found = std::ranges::find(Offers(), guid, &RuntimeOfferConfig::guid);
    return found == Offers().end() ? nullptr : &*found;
}

const RuntimeOfferConfig* RuntimeOfferData::GetRuntimeOfferConfigByInventoryId(const std::string& itemId) const {
    for (const RuntimeOfferConfig& offer : Offers()) {
        // Only an offer with this single reward matches, so an item inside a larger pack isn't
        // found. The first match in list order wins.
        if (offer.rewardItems.size() == 1 && offer.rewardItems.front().rewardId == itemId) return &offer;
    }
    return nullptr;
}

bool RuntimeOfferData::ValidateRuntimeOffer(const RuntimeOfferConfig& offer) const {
    const DateTime now = Asset<DateTimeVariable>()->Value();
    // Anything but production content is for developers only.
    if (offer.gameEnvironment != GameEnvironment::production && !Asset<PlayerConfigScriptableData>()->IsDeveloper())
        return false;
    // Both ends are exclusive: an offer is not yet valid at the very tick of its start, and no
    // longer valid at that of its expiry. Without shouldUseDateTime the dates are ignored.
    if (offer.shouldUseDateTime && !(offer.startDateTime < now && now < offer.expireDateTime)) return false;
    if (!OfferAvailableForThisPlatform(offer)) return false;
    if (!Asset<BackendPlayerScriptableData>()->Value().IsInSegment(offer.segmentId)) return false;
    // A past purchase rules the offer out only if it can't be bought again.
    if (!offer.canRePurchasable && Lists(Value().playerRuntimeOfferConfig.purchasedRuntimeOfferGuids, offer.guid))
        return false;
    // A sole reward that is unique and already owned would leave nothing to gain. Offers with
    // several rewards stay valid, and GetExistingUniqueRewardItemNames lists what the player
    // already has.
    return offer.rewardItems.size() != 1 || !IsUniqueAndOwned(offer.rewardItems.front());
}

bool RuntimeOfferData::OfferAvailableForThisPlatform(const RuntimeOfferConfig& offer) const {
    return offer.availableForAndroid;
}

std::vector<RuntimeOfferConfig> RuntimeOfferData::GetAvailableRuntimeOffers() const {
    std::vector<RuntimeOfferConfig> available;
    for (const RuntimeOfferConfig& offer : Offers()) {
        if (offer.canShowOffer && ValidateRuntimeOffer(offer)) {
            available.push_back(offer);
        } else {
            // Also reached when validation refuses the offer, so the log may say true for an offer
            // that is left out.
            Log::Info("Runtime Offer: {0} has canShowOffer set to {1}.", offer.guid, offer.canShowOffer);
        }
    }
    return available;
}

OrderedMap<std::string, std::string> RuntimeOfferData::GetRuntimeOfferCarousels() const {
    OrderedMap<std::string, std::string> pictures;
    for (const RuntimeOfferConfig& offer : GetAvailableRuntimeOffers()) {
        // Offers without a main screen picture are still available but get no carousel entry.
        if (!IsBlank(offer.mainScreenRenderUrl)) pictures[offer.guid] = offer.mainScreenRenderUrl;
    }
    return pictures;
}

// More than a query: returning true records the chosen walls as shown and restarts the interval,
// so a caller that then shows nothing uses them up.
bool RuntimeOfferData::CanShowOfferWalls(std::vector<RuntimeOfferConfig>& walls) const {
    walls.clear();
    const GameRuntimeOfferConfig& config = Value().gameRuntimeOfferConfig;
    const DateTime now = Asset<DateTimeVariable>()->Value();

    auto shown = TryFromJson<OfferWallCachedData>(Preferences::GetString(OfferWallPreference));
    if (!shown) {
        Log::Info("Offer wall can be shown because there is no cached data.");
        // Without a readable record, start from an empty one and skip the interval test.
        shown.emplace();
    } else if (now <= DateTime(shown->lastShownTimestamp).AddHours(config.offerWallDisplayIntervalHours)) {
        Log::Info("Offer wall can't be shown because the display interval time has not passed since last shown time.");
        return false;
    } else {
        Log::Info("Offer wall can be shown because the display interval time has passed since last shown time.");
    }

    for (const RuntimeOfferConfig& offer : Offers()) {
        if (offer.popupRenderUrl.empty() || Lists(shown->alreadyShownWalls, offer.guid)) continue;
        if (!offer.canShowOffer || !ValidateRuntimeOffer(offer)) continue;
        walls.push_back(offer);
        shown->alreadyShownWalls.push_back(offer.guid);
        // Tested after adding, so a limit of 2 stops at the second wall. Later offers stay
        // unrecorded and can appear after the next interval.
        if (std::ssize(walls) >= config.offerWallDisplayLimit) break;
    }
    // Nothing is saved when no wall qualifies, so the interval doesn't restart and a new offer can
    // appear on the next call.
    if (walls.empty()) return false;

    shown->lastShownTimestamp = now.Ticks();
    Preferences::SetString(OfferWallPreference, ToJson(*shown));
    return true;
}

std::vector<std::string> RuntimeOfferData::GetExistingUniqueRewardItemNames(const RuntimeOfferConfig& offer) const {
    std::vector<std::string> names;
    // A sole owned unique reward already makes the offer invalid, so names are collected for
    // larger packs only.
    if (offer.rewardItems.size() <= 1) return names;
    for (const RuntimeRewardItem& reward : offer.rewardItems) {
        if (!IsUniqueAndOwned(reward)) continue;
        const CatalogItem& item = Asset<BackendCatalogItemsData>()->GetCatalogItemById(reward.rewardId);
        // Titles follow the current game language, with the fallbacks of CatalogTitle.
        names.push_back(CatalogTitle(item.Title, LocalizationUtil::GetLanguageCode()));
    }
    return names;
}

}  // namespace NORV::Velkor
