#include "gameplay/missions/data/challenge_data.h"

#include "platform/base/json_record.h"

namespace NORV::Velkor {

DEFINE_JSON(ChallengeConfig, (), (enabled, dailyPlayLimit));
DEFINE_JSON(ChallengeRewards, (), (rewards, xp));

}  // namespace NORV::Velkor
