/*
 * Binds the role functions' records to JSON by field name. The result records that derive from a
 * base list it as well, while the requests list just their own fields, so a field missing here
 * stays out of the JSON.
 */
#include "gameplay/career/data/role_functions.h"

#include "platform/base/json_record.h"

namespace NORV::Velkor {

DEFINE_JSON(UpdateCareerAbilityDataRequest, (), (selectedCareer, itemId, udpatedData));
DEFINE_JSON(SubtractCurrentRequest, (), (itemId, amount, placement));
DEFINE_JSON(BribePoliceRequest, (), (itemId, amount));
DEFINE_JSON(BribePoliceResult, (UpdatedCurrencyResult), (drifterXp));
DEFINE_JSON(BribesPaid, (), (count));
DEFINE_JSON(FakeIdsSpent, (), (count));
DEFINE_JSON(UpdateStatisticsV2Request, (), (statisticName, scores));
DEFINE_JSON(StatisticScores, (), (Scores));
DEFINE_JSON(UpdateStatisticsV2Result, (BackendCommonFunctionResult), (statistics));

}  // namespace NORV::Velkor
