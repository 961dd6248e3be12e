#include "economy/data/season_pass_data.h"

#include "platform/base/json_record.h"

namespace NORV::Velkor {

DEFINE_JSON(SeasonPassTierReward, (), (id, amount, stackId, type, isFreeReward, customData));
DEFINE_JSON(SeasonPassTierConfig, (), (maxTierPoints, tierRewards, tierPrice, isTierShowcase));
DEFINE_JSON(SeasonPassConfig, (), (seasonPassItemId, tierConfigs));
DEFINE_JSON(SeasonGameConfig, (),
            (startDate, endDate, gameEnvironment, seasonVersion, seasonPassConfig, pointFactorRate));

}  // namespace NORV::Velkor
