/*
 * Lists the fields that the JSON of each wanted-chase record carries; the two results also name
 * the base record they extend.
 */
#include "online/data/wanted_functions.h"

#include "platform/base/json_record.h"

namespace NORV::Velkor {

DEFINE_JSON(WantedArrestRequest, (), (skipXpProcessing, removePenalty));
DEFINE_JSON(ArrestDrifterRequest, (),
            (hasToPay, drifterTitleId, drifterBackendId, policeBackendId, wantedArrestRequest));
DEFINE_JSON(ArrestDrifterResult, (UpdatedCurrencyResult), (arrestRecord, policeRank, policeXp, drifterRank, drifterXp));
DEFINE_JSON(ClaimBustedRewardsRequest, (), (isPlayerBusted));
DEFINE_JSON(ClaimBustedRewardsResult, (BackendCommonFunctionResult), (claimedItems, heldItems, updatedXp));
DEFINE_JSON(WantedDisconnectedState, (), (stars, at));
DEFINE_JSON(BustedRewardsOwed, (), (count));
// A zero `sentOffAtTicks` is left out of the text, so a drifter never sent off has only `atTicks`
// stored.
DEFINE_JSON(ChasePaid, (), (atTicks, sentOffAtTicks), .OmitDefault(&R::sentOffAtTicks));

}  // namespace NORV::Velkor
