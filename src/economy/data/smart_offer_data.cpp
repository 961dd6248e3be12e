/*
 * Reads smart offer rules and player offers from JSON, and keeps the queue of popups still to be
 * shown. The queue in memory is the working copy: adding or removing a popup rewrites the copy in
 * the preferences, and InitializePendingSmartOfferPopups loads it back. Pictures of the services
 * pass through StoredPictureAddress on the way out and CurrentPictureAddress on the way in, so
 * both need the services' address to be known by then.
 */
#include "economy/data/smart_offer_data.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/data/variables.h"
#include "platform/backend_client/backend_client.h"
#include "platform/base/json_record.h"
#include "platform/base/preferences.h"
#include "platform/base/text.h"
#include "platform/base/url.h"

namespace NORV::Velkor {
namespace {

constexpr const char* SmartOfferPopups = "RemainingSmartOfferPopups";
/// Where the services serve pictures from.
constexpr std::array<std::string_view, 3> ServicesPictureFolders = {"/pictures/", "/item-pictures/", "/files/"};

/// The services may listen on another port at their next start, so a picture of theirs is kept as its path alone.
std::string StoredPictureAddress(const std::string& address) {
    // The slash belongs to the compared prefix: without it, services on port 80 would also match
    // an address on port 8080. The cut leaves the slash in place, so the kept path starts with
    // one.
    const std::string& services = BackendClient::Instance().Address();
    if (services.empty() || !address.starts_with(services + "/")) return address;
    return address.substr(services.size());
}

/// A kept path is joined to the services that the game talks to now. So is a whole address of a picture of theirs
/// from before paths were kept, which names the port that they listened on then; another host's stays as it is.
std::string CurrentPictureAddress(const std::string& stored) {
    const std::string& services = BackendClient::Instance().Address();
    if (services.empty()) return stored;
    // Two leading slashes start an address that names its own host, so it is not a path of the
    // services.
    if (stored.starts_with('/') && !stored.starts_with("//")) return services + stored;
    const std::optional<Url> old = Url::Parse(stored);
    const std::optional<Url> now = Url::Parse(services);
    // The port is left out of the comparison because it is the part that may have changed. The
    // folder check below then keeps other pages of the same host as they are.
    if (!old || !now || old->scheme != now->scheme || old->host != now->host) return stored;
    if (std::ranges::none_of(ServicesPictureFolders,
                             [&](std::string_view folder) { return old->path.starts_with(folder); }))
        return stored;
    // The parsed path holds neither query nor fragment, so both are put back with their marks.
    std::string address = services + old->path;
    if (!old->query.empty()) address += "?" + old->query;
    if (!old->fragment.empty()) address += "#" + old->fragment;
    return address;
}

// Runs after an offer is read from JSON, so one with a missing or foreign type fails the read
// instead of passing for a car offer.
void RequireKnownType(PlayerCarInterestConfig& offer) {
    if (offer.type.empty()) throw JsonError({}, "Missing type discriminator.");
    if (offer.type != EnumName(SmartOfferTriggerType::CarInterest))
        throw JsonError({}, "Unknown SmartOfferInstanceType: " + offer.type);
}

}  // namespace

DEFINE_JSON(SmartOfferBaseConfig, (),
            (segmentBundleMap, offerDurationInHours, cooldownDurationInHours, offerPopupRenderUrl, mainScreenRenderUrl,
             offerRenderURlEn, offerRenderURlAr, gameEnvironment));
DEFINE_JSON(CarInterestConfig, (SmartOfferBaseConfig),
            (carId, viewThresholdInSeconds, notEnoughCurrencyTrigger, carDragAngleTrigger));
DEFINE_JSON(PlayerSmartOfferConfig, (),
            (guid, bundleId, expireTime, coolDownTime, tryingToPurchase, type, mainScreenRenderUrl, offerRenderURlEn,
             offerRenderURlAr));
DEFINE_JSON(PlayerCarInterestConfig, (PlayerSmartOfferConfig), (carId), .AfterLoad<&RequireKnownType>());
DEFINE_JSON(SmartOfferPopupData, (), (cachedBundleId, cachedGuid, popupRenderUrl));
DEFINE_JSON(CreateSmartOfferRequest, (), (carId, triggerType));
DEFINE_JSON(CreateSmartOfferResult, (BackendCommonFunctionResult),
            (createdOffer, availableOffers, smartOfferTriggerCounter));
DEFINE_JSON(GrantSmartOfferRewardsRequest, (), (guidToGrant, availableOffers));
DEFINE_JSON(GrantSmartOfferRewardsResult, (BackendCommonFunctionResult), (inventoryItems, updatedOffers));

OrderedMap<SmartOfferTriggerType, std::vector<CarInterestConfig>> ReadSmartOfferRules(const Json& config) {
    OrderedMap<SmartOfferTriggerType, std::vector<CarInterestConfig>> rules;
    if (!config.is_object()) return rules;
    for (const auto& [name, list] : config.items()) {
        const std::optional<SmartOfferTriggerType> type = ParseEnum<SmartOfferTriggerType>(name);
        // A list that does not fit the records throws to the caller; only unknown names are passed
        // over.
        if (type) rules[*type] = FromJsonTree<std::vector<CarInterestConfig>>(list);
    }
    return rules;
}

// Returns a copy, which is empty for a type without rules.
std::vector<CarInterestConfig> SmartOfferConfigData::GetOffersByType(SmartOfferTriggerType type) const {
    return Value().smartOffers.ValueOr(type, {});
}

OrderedMap<std::string, std::string> SmartOfferConfigData::GetAvailableSmartOfferCarousels() const {
    const int64_t now = Asset<DateTimeVariable>()->Value().Ticks();
    OrderedMap<std::string, std::string> pictures;
    for (const PlayerSmartOfferConfig& offer : Value().availableOffers) {
        // An offer whose expiry equals the present tick has already ended, and one without a main
        // screen picture has nothing to show in the carousel.
        if (!IsBlank(offer.mainScreenRenderUrl) && offer.expireTime > now)
            pictures[offer.guid] = offer.mainScreenRenderUrl;
    }
    return pictures;
}

// Call this before the first AddSmartOfferPopup: adding writes the queue in memory over the stored
// one, and a successful load replaces what is in memory. If nothing readable is stored, the queue
// stays as it was.
void SmartOfferConfigData::InitializePendingSmartOfferPopups() {
    if (auto stored = TryFromJson<std::vector<SmartOfferPopupData>>(Preferences::GetString(SmartOfferPopups))) {
        for (SmartOfferPopupData& popup : *stored) popup.popupRenderUrl = CurrentPictureAddress(popup.popupRenderUrl);
        Value().pendingSmartOfferPopupsToShow = std::move(*stored);
    }
}

// This is the live queue, not a copy, so adding or removing a popup invalidates iterators and
// references into it.
const std::vector<SmartOfferPopupData>& SmartOfferConfigData::GetPendingSmartOfferPopups() const {
    return Value().pendingSmartOfferPopupsToShow;
}

// Duplicates are not checked: a guid added twice is queued twice, and RemoveSmartOfferPopup takes
// out only the first.
void SmartOfferConfigData::AddSmartOfferPopup(std::string bundleId, std::string guid, std::string popupRenderUrl) {
    Value().pendingSmartOfferPopupsToShow.push_back({std::move(bundleId), std::move(guid), std::move(popupRenderUrl)});
    StorePendingPopups();
}

void SmartOfferConfigData::RemoveSmartOfferPopup(const std::string& guid) {
    std::vector<SmartOfferPopupData>& popups = Value().pendingSmartOfferPopupsToShow;
    const auto found = std::ranges::find(popups, guid, &SmartOfferPopupData::cachedGuid);
    if (found == popups.end()) return;
    popups.erase(found);
    StorePendingPopups();
}

void SmartOfferConfigData::StorePendingPopups() const {
    // An empty queue removes the key rather than storing an empty list.
    if (GetPendingSmartOfferPopups().empty()) return Preferences::DeleteKey(SmartOfferPopups);
    // Shortened on a copy, so that the queue in memory keeps addresses that can be loaded.
    std::vector<SmartOfferPopupData> stored = GetPendingSmartOfferPopups();
    for (SmartOfferPopupData& popup : stored) popup.popupRenderUrl = StoredPictureAddress(popup.popupRenderUrl);
    Preferences::SetString(SmartOfferPopups, ToJson(stored));
}

}  // namespace NORV::Velkor
