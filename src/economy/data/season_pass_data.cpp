/*
 * Maps the season pass records to JSON and adds up the tiers' spans of points. Fields left out of
 * the lists, such as isTierUnlocked, are not loaded, so UnlockTiers must run after a load and
 * whenever the points change.
 */
#include "economy/data/season_pass_data.h"

#include <algorithm>

#include "platform/base/json_record.h"
#include "platform/base/log.h"
#include "platform/input/clipboard.h"

namespace NORV::Velkor {

DEFINE_JSON(SeasonPassTierReward, (), (id, amount, stackId, type, isFreeReward, customData));
DEFINE_JSON(SeasonPassTierConfig, (), (maxTierPoints, tierRewards, tierPrice, isTierShowcase));
DEFINE_JSON(SeasonPassConfig, (), (seasonPassItemId, tierConfigs));
DEFINE_JSON(SeasonGameConfig, (),
            (startDate, endDate, gameEnvironment, seasonVersion, seasonPassConfig, pointFactorRate));

void SeasonPassData::SeasonJson() const {
    const std::string json = ToJson(Value().seasonGameConfig);
    Clipboard::Write(json);
    Log::Info("{}", json);
}

// Spans of 100, 200 and 300 give 300 for index 1; an index past the end gives 600, a negative one
// 0.
int CumulativeTierPoints(const SeasonPassConfig& pass, int tierIndex) {
    int sum = 0;
    for (int index = 0; index <= tierIndex && index < std::ssize(pass.tierConfigs); ++index) {
        sum += pass.tierConfigs[index].maxTierPoints;
    }
    return sum;
}

int MaxSeasonPoints(const SeasonPassConfig& pass) {
    return std::max(CumulativeTierPoints(pass, static_cast<int>(pass.tierConfigs.size()) - 1), 0);
}

void UnlockTiers(SeasonPassConfig& pass, int points) {
    int sum = 0;
    for (int index = 0; index < std::ssize(pass.tierConfigs); ++index) {
        SeasonPassTierConfig& tier = pass.tierConfigs[index];
        sum += tier.maxTierPoints;
        tier.tierIndex = index;
        // With spans of 100 and 200, 300 points unlock both tiers and 299 only the first; fewer
        // points lock a tier again.
        tier.isTierUnlocked = points >= sum;
        for (int reward = 0; reward < std::ssize(tier.tierRewards); ++reward)
            tier.tierRewards[reward].rewardIndex = reward;
    }
}

}  // namespace NORV::Velkor
