/*
 * Lists the JSON fields of the wheel's daily tally and its spin result.
 */
#include "economy/data/spin_wheel_functions.h"

#include "platform/base/json_record.h"

namespace NORV::Velkor {

DEFINE_JSON(SpinWheelDayTally, (), (Spin, Date));
DEFINE_JSON(SpinWheelResult, (UpdatedCurrencyResult), (RewardItemId, grantedItems));

}  // namespace NORV::Velkor
