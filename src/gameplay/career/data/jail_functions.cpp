/*
 * Lists the members that the JSON of each jail record carries. Requests and results name their
 * base record in the second argument; the notes that the server keeps have none there.
 */
#include "gameplay/career/data/jail_functions.h"

#include "platform/base/json_record.h"

namespace NORV::Velkor {

DEFINE_JSON(DrifterMiniGameCompletedRequest, (BackendCommonFunctionRequest), (functionName, tapSeconds));
DEFINE_JSON(DrifterMiniGameCompletedResult, (BackendCommonFunctionResult), (drifterXp));
DEFINE_JSON(OwedJailing, (), (drifterId, isRealIdShown, riskPoints, lapsesAtTicks));
DEFINE_JSON(JailingsOwed, (), (jailings, drifterIds));
DEFINE_JSON(WantedArrestsOwed, (), (count, policeIds, lastAtTicks));
DEFINE_JSON(MiniGameTries, (), (releaseAtTicks, paid, open, openPaidAtTicks));
DEFINE_JSON(MiniGameTryResult, (UpdatedCurrencyResult), (miniGameTry));

}  // namespace NORV::Velkor
