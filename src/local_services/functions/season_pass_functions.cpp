// The season pass: season points from drifting, tiers bought with keys, the premium pass, and the claims of the
// tiers' rewards. Everything is checked against the season that the title data holds now; the points are a statistic
// that starts again at 0 with each season version.

#include <algorithm>
#include <cmath>

#include "economy/data/season_pass_functions.h"
#include "local_services/backend/earnings_governor.h"
#include "local_services/backend/play_bounds.h"
#include "local_services/backend/play_sessions.h"
#include "local_services/functions/register_functions.h"
#include "platform/base/json_record.h"

namespace NORV::LocalServices {
namespace {

using namespace Velkor;

/// Server data: which season the points statistic counts, and when drift points were last turned into season points.
constexpr const char* PointsLedgerKey = "SeasonPointsLedger";

struct SeasonPointsLedger {
    int seasonVersion = 0;
    int64_t reportedAt = 0;
};
DEFINE_JSON(SeasonPointsLedger, (), (seasonVersion, reportedAt));

/// Server data: a pass that the game gave back while its season looked over or not yet begun, and that season. The
/// services' clock can be wrong (started a year ahead, or set back): once that season runs again, the pass is the
/// buyer's again, as he paid for it. A season that is over for good never runs again, so its pass stays given back.
constexpr const char* PassGivenBackKey = "SeasonPassGivenBack";

struct PassGivenBack {
    int seasonVersion = 0;
    std::string itemId;
};
DEFINE_JSON(PassGivenBack, (), (seasonVersion, itemId));

SeasonGameConfig Season(const Realm& realm) {
    SeasonGameConfig season;
    if (const Json& data = realm.title.Data(Constant::TitleNewSeasonGameConfig); !data.is_null()) {
        season = FromJsonTree<SeasonGameConfig>(data);
    }
    season.maxSeasonPoints = MaxSeasonPoints(season.seasonPassConfig);
    season.isSeasonStarted = DateTime(season.startDate) <= realm.now && realm.now <= DateTime(season.endDate);
    return season;
}

SeasonGameConfig Season(const FunctionCall& call) {
    return Season(call.realm);
}

/// Gives the buyer back a pass of the running season that his game gave back while the season did not seem to run.
void ReturnPassGivenBack(Player& player, const SeasonGameConfig& season) {
    const std::optional<std::string> kept = player.Data(DataKind::Server, PassGivenBackKey);
    if (!kept || !season.isSeasonStarted) return;
    const auto givenBack = player.Read<PassGivenBack>(DataKind::Server, PassGivenBackKey);
    if (givenBack.seasonVersion != season.seasonVersion) return;
    if (givenBack.itemId == season.seasonPassConfig.seasonPassItemId && !player.Owns(givenBack.itemId))
        player.Grant(givenBack.itemId);
    player.RemoveData(DataKind::Server, PassGivenBackKey);
}

/// The running season that the request names; anything else is refused before it changes a thing.
SeasonGameConfig RunningSeason(FunctionCall& call, int seasonVersion) {
    SeasonGameConfig season = Season(call);
    Require(season.isSeasonStarted && season.seasonVersion == seasonVersion, "Season is not started");
    ReturnPassGivenBack(call.player, season);
    return season;
}

/// The ledger of the season, which starts the points again at 0 when it is new.
SeasonPointsLedger Ledger(Player& player, const SeasonGameConfig& season, DateTime now) {
    auto ledger = player.Read<SeasonPointsLedger>(DataKind::Server, PointsLedgerKey);
    if (ledger.seasonVersion == season.seasonVersion) return ledger;
    player.SetStatistic(Constant::StatisticSeasonPoints, 0);
    ledger = {.seasonVersion = season.seasonVersion, .reportedAt = now.Ticks()};
    player.Write(DataKind::Server, PointsLedgerKey, ledger);
    return ledger;
}

SeasonPointsLedger Ledger(FunctionCall& call, const SeasonGameConfig& season) {
    return Ledger(call.player, season, call.now);
}

int Points(FunctionCall& call, const SeasonGameConfig& season) {
    Ledger(call, season);
    return call.player.Statistic(Constant::StatisticSeasonPoints);
}

void SetPoints(FunctionCall& call, SeasonPointsLedger ledger, int points) {
    call.player.SetStatistic(Constant::StatisticSeasonPoints, points);
    call.player.Write(DataKind::Server, PointsLedgerKey, ledger);
}

/// Drift points become season points at the season's rate, no more of them than honest play can have made in the
/// time that the player was seen at play since the last report, and never past the last tier.
UpdateSeasonPassPointResult UpdateSeasonPassPoint(FunctionCall& call, const UpdateSeasonPassPointRequest& request) {
    const SeasonGameConfig season = RunningSeason(call, request.seasonVersion);
    Require(std::isfinite(request.earnedPoints) && request.earnedPoints > 0, "The points must be positive");

    SeasonPointsLedger ledger = Ledger(call, season);
    const DateTime since =
        std::max({DateTime(ledger.reportedAt), call.player.Account().Created, DateTime(season.startDate)});
    const TimeSpan played =
        PlaySessions::Played(call.realm, call.player.Id(), PlaySessions::From(call.realm, call.player.Id(), since));
    const double driftPoints = std::min<double>(request.earnedPoints, PlayBounds::Game().DriftPoints(played));
    const double rate = season.pointFactorRate > 0 ? season.pointFactorRate : 1;
    const int earned = static_cast<int>(std::floor(std::max(driftPoints, 0.0) * rate));

    const int total = std::min(call.player.Statistic(Constant::StatisticSeasonPoints) + earned, season.maxSeasonPoints);
    ledger.reportedAt = call.now.Ticks();
    SetPoints(call, ledger, total);
    return {.totalSeasonPoints = total};
}

/// Buys every tier that is still locked, up to the chosen one, at the sum of their key prices; the points then reach
/// the end of the chosen tier.
PurchaseSeasonPassTierResult PurchaseSeasonPassTier(FunctionCall& call, const PurchaseSeasonPassTierRequest& request) {
    const SeasonGameConfig season = RunningSeason(call, request.seasonVersion);
    const std::vector<SeasonPassTierConfig>& tiers = season.seasonPassConfig.tierConfigs;
    Require(request.lastSelectedIndex >= 0 && request.lastSelectedIndex < std::ssize(tiers), "There is no such tier");

    const int points = Points(call, season);
    const int target = CumulativeTierPoints(season.seasonPassConfig, request.lastSelectedIndex);
    Require(points < target, "That tier is unlocked already");

    OrderedMap<std::string, int> price;
    for (int index = 0; index <= request.lastSelectedIndex; ++index) {
        if (points >= CumulativeTierPoints(season.seasonPassConfig, index)) continue;
        const InventoryItem& tierPrice = tiers[index].tierPrice;
        Require(tierPrice.Amount.value_or(0) >= 0, "A tier has a negative price");
        if (tierPrice.Amount.value_or(0) > 0) price[tierPrice.Id] += *tierPrice.Amount;
    }
    for (const auto& [itemId, amount] : price) {
        const CatalogItem* currency = call.title.FindItemOrCurrency(itemId);
        Require(currency && currency->Id == Constant::KeyItemId, "Tiers are sold for keys only");
        call.player.Take(currency->Id, amount);
    }

    SetPoints(call, Ledger(call, season), target);
    PurchaseSeasonPassTierResult result;
    result.totalSeasonPoints = target;
    result.updatedCurrency = call.Balances();
    return result;
}

PurchaseSeasonPassResult PurchaseSeasonPass(FunctionCall& call, const PurchaseSeasonPassRequest& request) {
    const SeasonGameConfig season = RunningSeason(call, request.seasonVersion);
    const std::string& passId = season.seasonPassConfig.seasonPassItemId;
    Require(request.seasonPassItemId == passId, "That is not this season's pass");
    if (call.player.Owns(passId)) Fail(NorvFunctionErrorCode::DuplicateApiRequest, "The pass is owned already");

    const CatalogItem& pass = call.title.Item(passId);
    Require(!pass.PriceOptions.empty(), "The pass has no price");
    for (const PriceAmount& amount : pass.PriceOptions.front().Amounts) {
        Require(amount.ItemId == Constant::KeyItemId, "The pass is sold for keys only");
        call.player.Take(amount.ItemId, amount.Amount);
    }
    const std::vector<InventoryItem> granted = call.player.Grant(passId);
    Require(!granted.empty(), "The pass could not be granted");

    PurchaseSeasonPassResult result;
    result.seasonPassItem = granted.front();
    result.updatedCurrency = call.Balances();
    return result;
}

/// Grants the asked rewards that are not claimed yet. Asking for a locked tier, or for a premium reward without the
/// pass, refuses the whole claim.
ClaimSeasonPassTierResult ClaimTierRewards(FunctionCall& call, const ClaimSeasonPassTierRequest& request) {
    const SeasonGameConfig season = RunningSeason(call, request.seasonVersion);
    const SeasonPassConfig& pass = season.seasonPassConfig;
    Require(!request.tierIndexs.empty(), "No rewards to claim");

    const int points = Points(call, season);
    const bool ownsPass = call.player.Owns(pass.seasonPassItemId);
    auto claimed = call.player.Read<ClaimedSeasonTiers>(DataKind::ReadOnly, Constant::UserDataSeasonProgress);
    TierRewardIndices& ofSeason = claimed[std::to_string(season.seasonVersion)];

    ClaimSeasonPassTierResult result;
    Payout payout;
    for (const auto& [tierIndex, rewardIndices] : request.tierIndexs) {
        Require(tierIndex >= 0 && tierIndex < std::ssize(pass.tierConfigs), "There is no such tier");
        Require(points >= CumulativeTierPoints(pass, tierIndex), "That tier is locked");
        const SeasonPassTierConfig& tier = pass.tierConfigs[tierIndex];
        std::vector<int>& done = ofSeason[tierIndex];
        for (const int rewardIndex : rewardIndices) {
            Require(rewardIndex >= 0 && rewardIndex < std::ssize(tier.tierRewards), "There is no such reward");
            const SeasonPassTierReward& reward = tier.tierRewards[rewardIndex];
            Require(reward.isFreeReward || ownsPass, "The reward needs the pass");
            if (std::ranges::find(done, rewardIndex) != done.end()) continue;
            done.push_back(rewardIndex);
            payout[reward.id] += std::max(reward.amount, 1);
        }
    }
    result.tierRewards = EarningsGovernor::Pay(call.realm, call.player, Earning::SeasonPass, payout).granted;
    call.player.Write(DataKind::ReadOnly, Constant::UserDataSeasonProgress, claimed);
    result.claimedData = std::move(claimed);
    return result;
}

/// Takes back a pass whose season is over, or has not begun.
ResetSeasonPassItemResult ResetSeasonPassItem(FunctionCall& call, const ResetSeasonPassItemRequest& request) {
    const SeasonGameConfig season = Season(call);
    Require(!season.isSeasonStarted, "The season is running");
    Require(request.itemId == season.seasonPassConfig.seasonPassItemId, "That is not the season's pass");
    const std::vector<InventoryItem> stacks = call.player.Stacks(request.itemId);
    Require(!stacks.empty(), "The player does not hold the pass");
    for (const InventoryItem& stack : stacks) call.player.RemoveItem(stack);
    call.player.Write(DataKind::Server, PassGivenBackKey,
                      PassGivenBack{.seasonVersion = season.seasonVersion, .itemId = request.itemId});
    return {.deletedItem = stacks.front()};
}

}  // namespace

void StartSeasonPoints(const Realm& realm, Player player) {
    const SeasonGameConfig season = Season(realm);
    if (!season.isSeasonStarted) return;
    Ledger(player, season, realm.now);
    ReturnPassGivenBack(player, season);
}

void RegisterSeasonPassFunctions(CloudFunctions& functions) {
    functions.AddWrapped(Constant::FunctionUpdateSeasonPassPoint, UpdateSeasonPassPoint);
    functions.AddWrapped(Constant::FunctionPurchaseSeasonPassTier, PurchaseSeasonPassTier);
    functions.AddWrapped(Constant::FunctionPurchaseSeasonPass, PurchaseSeasonPass);
    functions.AddWrapped(Constant::FunctionClaimTierRewards, ClaimTierRewards);
    functions.AddWrapped(Constant::FunctionResetSeasonPassItem, ResetSeasonPassItem);
}

}  // namespace NORV::LocalServices
