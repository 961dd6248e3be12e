// The reward events: the mystery box of a new account, drawn by the server once inside its window, and the falcon
// event's rewards, granted once to a player whose drift points, as the server kept them, reached its target in time.

#include <algorithm>
#include <limits>

#include "economy/data/reward_event_data.h"
#include "local_services/backend/earnings_governor.h"
#include "local_services/functions/register_functions.h"
#include "platform/base/json_record.h"
#include "platform/base/text.h"

namespace NORV::LocalServices {
namespace {

using namespace Velkor;

/// The server's own marks that an event's rewards were given, which the game cannot write.
constexpr const char* MysteryBoxOpened = "MysteryBoxOpened";
constexpr const char* FalconRewardsGranted = "MysteriousFalconRewardsGranted";

void RequireReleased(const FunctionCall& call, GameEnvironment environment, const char* message) {
    Require(environment == GameEnvironment::production || call.IsDeveloper(), message);
}

/// One reward, drawn by the weights of the configuration; a weight that is not a positive number counts as none.
const MysteryBoxReward& Draw(const FunctionCall& call, const std::vector<MysteryBoxReward>& rewards) {
    std::vector<double> weights;
    for (const MysteryBoxReward& reward : rewards) {
        const std::optional<double> weight = ParseDouble(reward.probability);
        weights.push_back(weight && *weight > 0 ? *weight : 0);
    }
    double total = 0;
    for (const double weight : weights) total += weight;
    Require(total > 0, "The mystery box holds nothing");
    double pick = call.RandomFraction() * total;
    for (size_t index = 0; index < rewards.size(); ++index) {
        if (pick < weights[index]) return rewards[index];
        pick -= weights[index];
    }
    return rewards.back();
}

GrantEventRewardsResult GrantMysteryBoxRewards(FunctionCall& call) {
    Require(call.title.Data(Constant::KeyMysteryBoxData).is_object(), "There is no mystery box");
    const auto config = call.title.Read<MysteryBoxConfig>(Constant::KeyMysteryBoxData);
    RequireReleased(call, config.gameEnvironment, "There is no mystery box");
    // The window is counted from the account's first sign-in, as the server knows it.
    const DateTime opens = call.player.Account().FirstLogin.AddHours(config.availableTimeInHour);
    const DateTime closes = opens.AddHours(config.expiryTimeInHour);
    Require(opens < call.now && call.now < closes, "The mystery box is not open now");
    if (call.player.Data(DataKind::Server, MysteryBoxOpened))
        Fail(NorvFunctionErrorCode::DuplicateApiRequest, "The mystery box has been opened already");
    call.player.SetData(DataKind::Server, MysteryBoxOpened, call.now.ToIso8601());

    const MysteryBoxReward& reward = Draw(call, config.rewardList);
    call.player.Write(DataKind::ReadOnly, Constant::KeyMysteryBoxData,
                      PlayerMysteryBoxData{.isRewardClaimed = true, .lostChance = false}, DataPermission::Public);
    return {.InventoryItems =
                EarningsGovernor::Pay(call.realm, call.player, Earning::RewardEvent, {{reward.rewardID, 1}}).granted};
}

/// The drift points of one falcon event, as the server kept them from the game's reports of its running total.
struct FalconTally {
    /// The start of the event counted, in ticks: another event counts from nothing.
    int64_t eventStart = 0;
    int points = 0;
    /// When the points reached the target, in ticks; 0 before. Points stop counting then.
    int64_t reachedAt = 0;
    /// The highest running total counted so far, so that a total that fell counts again only past it.
    int highestTotal = 0;
};
DEFINE_JSON(FalconTally, (), (eventStart, points, reachedAt, highestTotal));

constexpr const char* FalconTallyKey = "MysteriousFalconTally";

/// The falcon event that runs now for the caller, if any.
std::optional<MysteriousFalconConfig> RunningFalcon(const FunctionCall& call) {
    if (!call.title.Data(Constant::KeyMysteriousFalconData).is_object()) return std::nullopt;
    auto config = call.title.Read<MysteriousFalconConfig>(Constant::KeyMysteriousFalconData);
    if (config.gameEnvironment != GameEnvironment::production && !call.IsDeveloper()) return std::nullopt;
    if (call.now < DateTime(config.startDate) || DateTime(config.endDate) < call.now) return std::nullopt;
    return config;
}

FalconTally Tally(const Player& player, const MysteriousFalconConfig& config) {
    const auto tally = player.Read<FalconTally>(DataKind::Server, FalconTallyKey);
    return tally.eventStart == config.startDate ? tally : FalconTally{.eventStart = config.startDate};
}

bool IsFalconGranted(const Player& player, const MysteriousFalconConfig& config) {
    return player.Data(DataKind::Server, FalconRewardsGranted) == std::to_string(config.startDate);
}

/// Whether the time to claim a reached target has run out.
bool IsClaimTimeOver(const FunctionCall& call, const MysteriousFalconConfig& config, const FalconTally& tally) {
    return tally.reachedAt > 0 && DateTime(tally.reachedAt).AddHours(config.resetIntervalHours) < call.now;
}

PlayerMysteriousFalconData ServerRecord(const FunctionCall& call, DateTime lastReset) {
    PlayerMysteriousFalconData record{.lastReset = lastReset};
    const std::optional<MysteriousFalconConfig> config = RunningFalcon(call);
    if (!config) return record;
    const FalconTally tally = Tally(call.player, *config);
    record.isRewardClaimed = IsFalconGranted(call.player, *config);
    if (!record.isRewardClaimed && IsClaimTimeOver(call, *config, tally)) {
        // As the game shows it: the progress is gone until the next event.
        record.lostProgess = true;
        return record;
    }
    record.currentPoints = tally.points;
    record.completedOn = tally.reachedAt;
    record.canClaimReward = tally.reachedAt > 0 && !record.isRewardClaimed;
    return record;
}

/// Keeps the player's read-only record in step with the server's tally, once the game has written one.
void RefreshFalconRecord(FunctionCall& call) {
    const std::optional<std::string> written = call.player.Data(DataKind::ReadOnly, Constant::KeyMysteriousFalconData);
    if (!written) return;
    const auto record = TryFromJson<PlayerMysteriousFalconData>(*written);
    call.player.Write(DataKind::ReadOnly, Constant::KeyMysteriousFalconData,
                      ServerRecord(call, record ? record->lastReset : DateTime()), DataPermission::Public);
}

/// Grants the falcon's rewards once for each event, to a player whose drift points, as the server counted them,
/// reached the target inside the event and within the hours to claim that followed.
GrantEventRewardsResult GrantMysteriousFalconRewards(FunctionCall& call) {
    const std::optional<MysteriousFalconConfig> config = RunningFalcon(call);
    Require(config.has_value(), "The falcon event is not running");
    if (IsFalconGranted(call.player, *config))
        Fail(NorvFunctionErrorCode::DuplicateApiRequest, "The falcon's rewards have been granted already");
    const FalconTally tally = Tally(call.player, *config);
    Require(tally.reachedAt > 0, "The falcon event's target has not been reached");
    Require(!IsClaimTimeOver(call, *config, tally), "The time to claim the falcon's rewards has passed");
    call.player.SetData(DataKind::Server, FalconRewardsGranted, std::to_string(config->startDate));

    Payout payout;
    for (const FalconRewardItem& reward : config->rewardList) {
        if (reward.amount >= 1) payout[reward.rewardID] += reward.amount;
    }
    GrantEventRewardsResult result{
        .InventoryItems = EarningsGovernor::Pay(call.realm, call.player, Earning::RewardEvent, payout).granted};
    RefreshFalconRecord(call);
    return result;
}

}  // namespace

void CountFalconDriftPoints(const Realm& realm, Player player, int totalBefore, int totalAfter) {
    FunctionCall call{.realm = realm, .player = player};
    const std::optional<MysteriousFalconConfig> config = RunningFalcon(call);
    if (!config) return;
    FalconTally tally = Tally(player, *config);
    const int64_t gained = int64_t{totalAfter} - std::max(totalBefore, tally.highestTotal);
    tally.highestTotal = std::max(tally.highestTotal, totalAfter);
    if (gained > 0 && tally.reachedAt == 0 && !IsFalconGranted(player, *config)) {
        tally.points = static_cast<int>(std::min<int64_t>(tally.points + gained, std::numeric_limits<int>::max()));
        if (tally.points >= config->targetPoints) tally.reachedAt = call.now.Ticks();
    }
    player.Write(DataKind::Server, FalconTallyKey, tally);
    RefreshFalconRecord(call);
}

std::string ServerFalconRecord(const Realm& realm, const Player& player, const std::string& written) {
    const auto record = TryFromJson<PlayerMysteriousFalconData>(written);
    Require(record.has_value(), "That is not a falcon event's record");
    return ToJson(ServerRecord(FunctionCall{.realm = realm, .player = player}, record->lastReset));
}

void RegisterRewardEventFunctions(CloudFunctions& functions) {
    functions.AddPlain(Constant::FunctionGrantMysteryBoxRewards, GrantMysteryBoxRewards);
    functions.AddPlain(Constant::FunctionGrantMysteriousFalconRewards, GrantMysteriousFalconRewards);
}

}  // namespace NORV::LocalServices
