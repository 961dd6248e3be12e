#include "online/data/wanted_functions.h"

#include "platform/base/json_record.h"

namespace NORV::Velkor {

DEFINE_JSON(ClaimBustedRewardsRequest, (), (isPlayerBusted));
DEFINE_JSON(ClaimBustedRewardsResult, (BackendCommonFunctionResult), (claimedItems, updatedXp));
DEFINE_JSON(WantedDisconnectedState, (), (stars, at));
DEFINE_JSON(BustedRewardsOwed, (), (count));

}  // namespace NORV::Velkor
