/*
 * Lists the fields by which a claim and its result pass through JSON; the result also takes in its
 * base's fields. A member missing from a list does not travel.
 */
#include "gameplay/missions/data/mission_functions.h"

#include "platform/base/json_record.h"

namespace NORV::Velkor {

DEFINE_JSON(ClaimRewardedXpAction, (), (missionActionType, actionExecutionsCount, claimXpRewards));
DEFINE_JSON(ClaimMissionRequest, (),
            (careerType, userDataKey, missionType, missionStat, missionRewards, claimRewardedXpActions));
DEFINE_JSON(ClaimMissionResult, (UpdatedCurrencyResult),
            (isLevelUpdate, currentLevel, lastLevel, currentXp, currentCareerXp, missionStat, levelReward,
             missionRewards));

}  // namespace NORV::Velkor
