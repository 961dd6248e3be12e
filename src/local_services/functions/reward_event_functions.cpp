// The reward events: the mystery box of a new account, drawn by the server once inside its window, and the falcon
// event's rewards, granted once to a player who reached its target in time.

#include <algorithm>

#include "economy/data/reward_event_data.h"
#include "local_services/functions/register_functions.h"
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
    return {.InventoryItems = call.player.Grant(reward.rewardID)};
}

GrantEventRewardsResult GrantMysteriousFalconRewards(FunctionCall& call) {
    Require(call.title.Data(Constant::KeyMysteriousFalconData).is_object(), "There is no falcon event");
    const auto config = call.title.Read<MysteriousFalconConfig>(Constant::KeyMysteriousFalconData);
    RequireReleased(call, config.gameEnvironment, "There is no falcon event");
    Require(DateTime(config.startDate) <= call.now && call.now <= DateTime(config.endDate),
            "The falcon event is not running");
    const auto record =
        call.player.Read<PlayerMysteriousFalconData>(DataKind::ReadOnly, Constant::KeyMysteriousFalconData);
    Require(record.canClaimReward && record.currentPoints >= config.targetPoints && record.completedOn > 0,
            "The falcon event's target has not been reached");
    Require(call.now <= DateTime(record.completedOn).AddHours(config.resetIntervalHours),
            "The time to claim the falcon's rewards has passed");
    // Once for each event, told apart by its start.
    const std::string event = std::to_string(config.startDate);
    if (call.player.Data(DataKind::Server, FalconRewardsGranted) == event)
        Fail(NorvFunctionErrorCode::DuplicateApiRequest, "The falcon's rewards have been granted already");
    call.player.SetData(DataKind::Server, FalconRewardsGranted, event);

    GrantEventRewardsResult result{.InventoryItems = std::vector<InventoryItem>()};
    for (const FalconRewardItem& reward : config.rewardList) {
        if (reward.amount < 1) continue;
        std::vector<InventoryItem> granted = call.player.Grant(reward.rewardID, reward.amount);
        result.InventoryItems->insert(result.InventoryItems->end(), granted.begin(), granted.end());
    }
    return result;
}

}  // namespace

void RegisterRewardEventFunctions(CloudFunctions& functions) {
    functions.AddPlain(Constant::FunctionGrantMysteryBoxRewards, GrantMysteryBoxRewards);
    functions.AddPlain(Constant::FunctionGrantMysteriousFalconRewards, GrantMysteriousFalconRewards);
}

}  // namespace NORV::LocalServices
