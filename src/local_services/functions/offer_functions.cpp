// Offers that the title data defines: the server checks that the player may see the offer now, charges it in keys or
// takes the phone store's receipt for it, grants its rewards and records it as bought.

#include <algorithm>

#include "economy/data/runtime_offer_data.h"
#include "economy/data/smart_offer_data.h"
#include "economy/data/store_data.h"
#include "local_services/functions/register_functions.h"
#include "platform/backend_client/operations.h"
#include "platform/base/crypto.h"
#include "platform/base/json_record.h"

namespace NORV::LocalServices {
namespace {

using namespace Velkor;

/// The only store whose receipts this back-end knows: the one of a computer, which charges nothing.
constexpr const char* ComputerStore = "desktop";
constexpr size_t TransactionIdLength = 32;
/// The store transactions that have paid for an offer, so that a receipt sent again pays nothing.
constexpr const char* RedeemedOfferReceipts = "RedeemedOfferReceipts";

bool IsTransactionId(const std::string& id) {
    return id.size() == TransactionIdLength &&
           std::ranges::all_of(id, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool InSegment(const FunctionCall& call, const std::string& segmentId) {
    if (segmentId.empty()) return false;
    return std::ranges::any_of(call.player.Segments(), [&](const PlayerSegment& s) { return s.Id == segmentId; });
}

bool Lists(const std::vector<std::string>& guids, const std::string& guid) {
    return std::ranges::find(guids, guid) != guids.end();
}

/// An offer's window holds the time it was bought; one that arrived before its time is not on sale now.
void RequireBoughtInWindow(DateTime start, DateTime end, DateTime boughtAt, DateTime now) {
    Require(start < boughtAt && boughtAt < end,
            boughtAt < now ? "That offer was not on sale when it was bought" : "That offer is not on sale now");
}

/// When the offer was bought: for a price in money, by the store's receipt; else now.
DateTime PurchaseTime(const FunctionCall& call, const CatalogItem& item, const PurchaseRuntimeOfferRequest& request) {
    if (!StorePriceOf(item)) return call.now;
    const std::optional<DateTime> bought =
        ReceiptPurchaseTime(call, item.Id, request.transactionId, request.purchaseTime, request.receiptSignature);
    Require(bought.has_value(), "That receipt is not one of the store's");
    return *bought;
}

/// The same rules as the game's, decided here on the server's clock and inventory, with the window taken at the time
/// of purchase.
void RequireOnSale(const FunctionCall& call, const RuntimeOfferConfig& offer, const PlayerRuntimeOfferConfig& bought,
                   DateTime boughtAt) {
    Require(offer.canShowOffer, "That offer is not on sale");
    Require(offer.gameEnvironment == GameEnvironment::production || call.IsDeveloper(), "That offer is not on sale");
    if (offer.shouldUseDateTime) RequireBoughtInWindow(offer.startDateTime, offer.expireDateTime, boughtAt, call.now);
    Require(InSegment(call, offer.segmentId), "That offer is not for this player");
    if (!offer.canRePurchasable && Lists(bought.purchasedRuntimeOfferGuids, offer.guid))
        Fail(NorvFunctionErrorCode::DuplicateApiRequest, "That offer has been bought already");
    Require(!offer.rewardItems.empty(), "That offer has no rewards");
    if (offer.rewardItems.size() == 1) {
        const RuntimeRewardItem& only = offer.rewardItems.front();
        Require(!only.allowOnlyOneInstance || !call.player.Owns(only.rewardId), "That reward is owned already");
    }
}

/// Keys are taken here; a price in money needs a receipt of the store that has not paid for anything yet.
void Charge(FunctionCall& call, const CatalogItem& item, const PurchaseRuntimeOfferRequest& request) {
    if (StorePriceOf(item)) {
        Require(request.store == ComputerStore, "That store is not known here");
        Require(IsTransactionId(request.transactionId), "That receipt is not one of the store's");
        auto redeemed = call.player.Read<std::vector<std::string>>(DataKind::Server, RedeemedOfferReceipts);
        if (Lists(redeemed, request.transactionId))
            Fail(NorvFunctionErrorCode::DuplicateApiRequest, "That purchase has been received already");
        redeemed.push_back(request.transactionId);
        call.player.Write(DataKind::Server, RedeemedOfferReceipts, redeemed);
        return;
    }
    const std::optional<int> keys = KeyPriceOf(item);
    Require(keys && *keys >= 0, "That offer has no price");
    if (*keys > 0) call.player.Take(Constant::KeyItemId, *keys);
}

PurchaseRuntimeOfferResult PurchaseRuntimeOffer(FunctionCall& call, const PurchaseRuntimeOfferRequest& request) {
    const auto config = call.title.Read<GameRuntimeOfferConfig>(Constant::TitleRuntimeOfferConfig);
    const auto offer = std::ranges::find(config.availableRuntimeOffers, request.guid, &RuntimeOfferConfig::guid);
    Require(offer != config.availableRuntimeOffers.end(), "That offer is not known");
    const CatalogItem* item = call.title.FindItem(offer->offerId);
    Require(item != nullptr, "That offer is not in the catalogue");

    auto bought =
        call.player.Read<PlayerRuntimeOfferConfig>(DataKind::ReadOnly, Constant::UserDataPlayerRuntimeOfferConfig);
    RequireOnSale(call, *offer, bought, PurchaseTime(call, *item, request));
    Charge(call, *item, request);

    PurchaseRuntimeOfferResult result;
    for (const RuntimeRewardItem& reward : offer->rewardItems) {
        // A one-of-a-kind reward that the player holds is not given twice; the game warned before the purchase.
        if (reward.amount < 1 || (reward.allowOnlyOneInstance && call.player.Owns(reward.rewardId))) continue;
        const std::string collection =
            reward.rewardCollectionId.empty() ? DefaultCollection : reward.rewardCollectionId;
        std::vector<InventoryItem> granted = call.player.Grant(reward.rewardId, reward.amount, collection);
        std::vector<InventoryItem>& into = result.grantedItems[collection];
        into.insert(into.end(), granted.begin(), granted.end());
    }
    if (!Lists(bought.purchasedRuntimeOfferGuids, offer->guid))
        bought.purchasedRuntimeOfferGuids.push_back(offer->guid);
    call.player.Write(DataKind::ReadOnly, Constant::UserDataPlayerRuntimeOfferConfig, bought);
    result.playerRuntimeOfferConfig = bought;
    result.updatedCurrency = call.Balances();
    return result;
}

/// The promotional offers that the player has bought, as the game reads them at sign-in.
constexpr const char* PurchasedOfferIds = "PurchasedOfferIds";

const CatalogItem* PromotionalOfferStore(const TitleContent& title) {
    const Json& stores = title.Data("Stores");
    const std::string name = EnumName(StoreType::PromoOffer);
    if (!stores.is_object() || !stores.contains(name) || !stores.at(name).is_string()) return nullptr;
    return title.FindItem(stores.at(name).get<std::string>());
}

const CatalogItem* SmartOfferStore(const TitleContent& title) {
    const Json& stores = title.Data("Stores");
    const std::string name = EnumName(StoreType::SmartOffer);
    if (!stores.is_object() || !stores.contains(name) || !stores.at(name).is_string()) return nullptr;
    return title.FindItem(stores.at(name).get<std::string>());
}

/// The player's offers, as the server made them; a list that cannot be read holds none.
std::vector<PlayerCarInterestConfig> StoredSmartOffers(const Player& player) {
    const std::optional<std::string> text = player.Data(DataKind::ReadOnly, Constant::UserDataAvailableSmartOffers);
    if (!text) return {};
    return TryFromJson<std::vector<PlayerCarInterestConfig>>(*text).value_or(std::vector<PlayerCarInterestConfig>());
}

void StoreSmartOffers(Player& player, const std::vector<PlayerCarInterestConfig>& offers) {
    player.Write(DataKind::ReadOnly, Constant::UserDataAvailableSmartOffers, offers);
}

using SmartOfferRules = OrderedMap<SmartOfferTriggerType, std::vector<CarInterestConfig>>;

/// The title's rule for offers on the car: the last one, as in the game.
const CarInterestConfig* RuleFor(const SmartOfferRules& rules, const std::string& carId) {
    const CarInterestConfig* rule = nullptr;
    if (const auto carRules = rules.find(SmartOfferTriggerType::CarInterest); carRules != rules.end()) {
        for (const CarInterestConfig& candidate : carRules->second) {
            if (candidate.carId == carId) rule = &candidate;
        }
    }
    return rule;
}

/// An offer's sale and its cool-down never end later than their own lengths from now: an offer made on a clock ahead
/// of time (the services once started on a wrong clock) is taken as made now, so that back on the right clock it
/// neither stays on sale nor keeps its car's next offer away for a year. An offer whose car has no rule any more is
/// left as it is: nothing sells it, and no new offer for that car is made. Whether an offer changed.
bool HoldToNow(const TitleContent& title, std::vector<PlayerCarInterestConfig>& offers, DateTime now) {
    const SmartOfferRules rules = ReadSmartOfferRules(title.Data(Constant::TitleSmartOffersConfig));
    bool hasChanged = false;
    const auto holdTo = [&](int64_t& end, int hours) {
        const int64_t latest = now.AddHours(hours).Ticks();
        if (end <= latest) return;
        end = latest;
        hasChanged = true;
    };
    for (PlayerCarInterestConfig& offer : offers) {
        const CarInterestConfig* rule = RuleFor(rules, offer.carId);
        if (!rule) continue;
        holdTo(offer.expireTime, rule->offerDurationInHours);
        holdTo(offer.coolDownTime, rule->cooldownDurationInHours);
    }
    return hasChanged;
}

/// The player's offers as the server made them, held to now.
std::vector<PlayerCarInterestConfig> HeldSmartOffers(const Realm& realm, const Player& player) {
    std::vector<PlayerCarInterestConfig> offers = StoredSmartOffers(player);
    HoldToNow(realm.title, offers, realm.now);
    return offers;
}

/// The offers made on one day of the server's clock.
struct SmartOfferTally {
    int64_t day = 0;
    int count = 0;
};
DEFINE_JSON(SmartOfferTally, (), (day, count));

constexpr const char* SmartOfferTallyKey = "SmartOfferTally";

int64_t DayOf(DateTime time) {
    return time.Ticks() / TimeSpan::FromDays(1).Ticks();
}

SmartOfferTally TodaysSmartOffers(const Player& player, DateTime now) {
    const auto tally = player.Read<SmartOfferTally>(DataKind::Server, SmartOfferTallyKey);
    return tally.day == DayOf(now) ? tally : SmartOfferTally{.day = DayOf(now)};
}

/// Makes an offer on a car that the player does not own, by the title's rule for the car: the last one, as in the
/// game. The bundle is that of the player's first segment in the rule; times are counted on the server's clock.
CreateSmartOfferResult CreateSmartOffer(FunctionCall& call, const CreateSmartOfferRequest& request) {
    const SmartOfferRules rules = ReadSmartOfferRules(call.title.Data(Constant::TitleSmartOffersConfig));
    const CarInterestConfig* rule = RuleFor(rules, request.carId);
    Require(rule && (rule->gameEnvironment == GameEnvironment::production || call.IsDeveloper()),
            "There is no offer for that car");
    const CatalogItem* car = call.title.FindItem(request.carId);
    Require(car && car->ContentType == "Car", "There is no such car");
    Require(!call.player.Owns(car->Id), "The player owns that car already");

    // Offers past their cool-down leave the list, and no longer keep another offer for the same car away.
    std::vector<PlayerCarInterestConfig> offers = HeldSmartOffers(call.realm, call.player);
    std::erase_if(offers, [&](const auto& offer) { return DateTime(offer.coolDownTime) < call.now; });
    if (std::ranges::count(offers, request.carId, &PlayerCarInterestConfig::carId) > 0)
        Fail(NorvFunctionErrorCode::DuplicateApiRequest, "The player has an offer for that car already");
    SmartOfferTally tally = TodaysSmartOffers(call.player, call.now);
    const Json& limit = call.title.GameSetting("smartOfferTriggerLimit");
    Require(limit.is_number_integer() && tally.count < limit.get<int>(), "The player has had the day's offers");
    const auto segment = std::ranges::find_if(rule->segmentBundleMap, [&](const auto& entry) {
        return InSegment(call, entry.first) && !entry.second.empty();
    });
    Require(segment != rule->segmentBundleMap.end(), "No offer for that car is for this player");
    Require(!SmartOfferProof(call.title, segment->second).empty(), "That offer's bundle is not sold");

    PlayerCarInterestConfig offer;
    offer.guid = Crypto::NewGuid();
    offer.bundleId = segment->second;
    offer.expireTime = call.now.AddHours(rule->offerDurationInHours).Ticks();
    offer.coolDownTime = call.now.AddHours(rule->cooldownDurationInHours).Ticks();
    offer.type = EnumName(SmartOfferTriggerType::CarInterest);
    offer.mainScreenRenderUrl = rule->mainScreenRenderUrl;
    offer.offerRenderURlEn = rule->offerRenderURlEn;
    offer.offerRenderURlAr = rule->offerRenderURlAr;
    offer.carId = rule->carId;
    offers.push_back(offer);
    StoreSmartOffers(call.player, offers);
    ++tally.count;
    call.player.Write(DataKind::Server, SmartOfferTallyKey, tally);
    call.player.SetData(DataKind::ReadOnly, Constant::UserDataSmartOfferTriggerCounter, std::to_string(tally.count));
    return {.createdOffer = offer, .availableOffers = offers, .smartOfferTriggerCounter = tally.count};
}

/// Whether a rule of the title's smart offers gives the bundle to one of the player's segments.
bool IsBundleForPlayer(const FunctionCall& call, const std::string& bundleId) {
    const auto rules = ReadSmartOfferRules(call.title.Data(Constant::TitleSmartOffersConfig));
    for (const auto& [type, list] : rules) {
        for (const CarInterestConfig& rule : list) {
            for (const auto& [segment, bundle] : rule.segmentBundleMap) {
                if (bundle == bundleId && InSegment(call, segment)) return true;
            }
        }
    }
    return false;
}

/// Grants a bought personal offer's bundle, once: the proof of its purchase is taken back, the other items are given,
/// and the offer leaves the player's list.
GrantSmartOfferRewardsResult GrantSmartOfferRewards(FunctionCall& call, const GrantSmartOfferRewardsRequest& request) {
    // The list as the server holds it, not as the game sent it.
    std::vector<PlayerCarInterestConfig> offers = StoredSmartOffers(call.player);
    const auto offer = std::ranges::find(offers, request.guidToGrant, &PlayerCarInterestConfig::guid);
    Require(offer != offers.end(), "That offer is not the player's");
    const std::string proof = SmartOfferProof(call.title, offer->bundleId);
    Require(!proof.empty(), "That offer holds nothing");
    if (call.player.Amount(proof) < 1)
        Fail(NorvFunctionErrorCode::DuplicateApiRequest, "That offer has not been bought");
    call.player.Take(proof, 1);

    GrantSmartOfferRewardsResult result;
    std::vector<InventoryItem> granted;
    const std::vector<ItemReference>& contents = call.title.Item(offer->bundleId).ItemReferences;
    for (size_t index = 0; index + 1 < contents.size(); ++index) {
        std::vector<InventoryItem> stacks = call.player.Grant(contents[index].Id, contents[index].Amount.value_or(1));
        granted.insert(granted.end(), stacks.begin(), stacks.end());
    }
    offers.erase(offer);
    StoreSmartOffers(call.player, offers);
    result.inventoryItems = granted;
    result.updatedOffers = offers;
    result.errorMessage = "Granted the smart offer " + request.guidToGrant;
    return result;
}

}  // namespace

std::string SmartOfferProof(const TitleContent& title, const std::string& itemId) {
    const CatalogItem* store = SmartOfferStore(title);
    if (!store || std::ranges::count(store->ItemReferences, itemId, &ItemReference::Id) == 0) return {};
    const CatalogItem* bundle = title.FindItem(itemId);
    return bundle && !bundle->ItemReferences.empty() ? bundle->ItemReferences.back().Id : std::string();
}

void SellSmartOffer(const Realm& realm, Player player, const std::string& itemId) {
    const FunctionCall call{.realm = realm, .player = player};
    std::vector<PlayerCarInterestConfig> offers = HeldSmartOffers(realm, player);
    const int64_t now = call.now.Ticks();
    const auto offer = std::ranges::find_if(
        offers, [&](const auto& offer) { return offer.bundleId == itemId && offer.expireTime > now; });
    Require(offer != offers.end(), "That offer is not the player's, or has ended");
    Require(IsBundleForPlayer(call, itemId), "That offer is not for this player");
    Require(player.Amount(SmartOfferProof(realm.title, itemId)) < 1, "That offer has been bought already");
    // Bought, and waiting for its grant: a game that stops now grants it at its next start.
    offer->tryingToPurchase = true;
    StoreSmartOffers(player, offers);
}

std::string ServerSmartOfferData(const Realm& realm, const Player& player, const std::string& key,
                                 const std::string& written) {
    if (key == Constant::UserDataSmartOfferTriggerCounter)
        return std::to_string(TodaysSmartOffers(player, realm.now).count);
    const auto kept = TryFromJson<std::vector<PlayerCarInterestConfig>>(written);
    Require(kept.has_value(), "That is not a list of offers");
    std::vector<PlayerCarInterestConfig> offers = HeldSmartOffers(realm, player);
    std::erase_if(offers, [&](const auto& offer) {
        return std::ranges::count(*kept, offer.guid, &PlayerCarInterestConfig::guid) == 0;
    });
    return ToJson(offers);
}

void HoldSmartOffersToNow(const Realm& realm, Player& player) {
    std::vector<PlayerCarInterestConfig> offers = StoredSmartOffers(player);
    if (HoldToNow(realm.title, offers, realm.now)) StoreSmartOffers(player, offers);
}

bool IsPromotionalOffer(const TitleContent& title, const std::string& itemId) {
    const CatalogItem* store = PromotionalOfferStore(title);
    return store && std::ranges::count(store->ItemReferences, itemId, &ItemReference::Id) > 0;
}

std::optional<DateTime> ReceiptPurchaseTime(const FunctionCall& call, const std::string& productId,
                                            const std::string& transactionId, int64_t purchaseTime,
                                            const std::string& signature) {
    if (signature.empty()) return call.now;
    if (call.storeReceiptKey.empty() ||
        !Crypto::SecretsEqual(signature,
                              StoreReceiptSignature(call.storeReceiptKey, productId, transactionId, purchaseTime)))
        return std::nullopt;
    const DateTime bought(purchaseTime);
    return bought < call.now ? bought : call.now;
}

void SellPromotionalOffer(const Realm& realm, Player player, const std::string& itemId, DateTime boughtAt) {
    if (!IsPromotionalOffer(realm.title, itemId)) return;
    const FunctionCall call{.realm = realm, .player = player};
    const CatalogItem& item = realm.title.Item(itemId);
    const std::optional<OfferItemDisplayProperties> offer = OfferPropertiesOf(item);
    Require(offer.has_value() && !offer->offerId.empty(), "That offer is not on sale");
    // The same rules as the game's, on the server's clock and the player's own segments and purchases.
    Require(offer->availableForAndroid, "That offer is not on sale");
    Require(offer->gameEnvironment == GameEnvironment::production || call.IsDeveloper(), "That offer is not on sale");
    const bool hasWindow = offer->expireDateTime != DateTime();
    if (hasWindow) RequireBoughtInWindow(offer->startDateTime, offer->expireDateTime, boughtAt, call.now);
    Require(InSegment(call, offer->segmentId), "That offer is not for this player");
    auto bought = player.Read<std::vector<std::string>>(DataKind::ReadOnly, PurchasedOfferIds);
    const bool isBought = Lists(bought, offer->offerId);
    Require(offer->canRePurchasable || !isBought, "That offer has been bought already");
    if (isBought) return;
    bought.push_back(offer->offerId);
    player.Write(DataKind::ReadOnly, PurchasedOfferIds, bought);
}

void RegisterOfferFunctions(CloudFunctions& functions) {
    functions.AddWrapped(Constant::FunctionPurchaseRuntimeOffer, PurchaseRuntimeOffer);
    functions.AddPlain(Constant::FunctionGrantSmartOfferRewards, GrantSmartOfferRewards);
    functions.AddPlain(Constant::FunctionCreateSmartOffer, CreateSmartOffer);
}

}  // namespace NORV::LocalServices
