/*
 * Lists, for each season pass request and result, the base record and the fields of its own that
 * go into JSON. The two purchase results build on UpdatedCurrencyResult, the other results on
 * BackendCommonFunctionResult directly. A member added to one of these records must be listed here
 * too, or it takes no part in JSON.
 */
#include "economy/data/season_pass_functions.h"

#include "platform/base/json_record.h"

namespace NORV::Velkor {

DEFINE_JSON(ClaimSeasonPassTierRequest, (BackendCommonFunctionRequest), (tierIndexs, seasonVersion));
DEFINE_JSON(ClaimSeasonPassTierResult, (BackendCommonFunctionResult), (tierRewards, claimedData));
DEFINE_JSON(UpdateSeasonPassPointRequest, (BackendCommonFunctionRequest), (earnedPoints, seasonVersion));
DEFINE_JSON(UpdateSeasonPassPointResult, (BackendCommonFunctionResult), (totalSeasonPoints));
DEFINE_JSON(PurchaseSeasonPassTierRequest, (BackendCommonFunctionRequest), (lastSelectedIndex, seasonVersion));
DEFINE_JSON(PurchaseSeasonPassTierResult, (UpdatedCurrencyResult), (totalSeasonPoints));
DEFINE_JSON(PurchaseSeasonPassRequest, (BackendCommonFunctionRequest), (seasonPassItemId, seasonVersion));
DEFINE_JSON(PurchaseSeasonPassResult, (UpdatedCurrencyResult), (seasonPassItem));
DEFINE_JSON(ResetSeasonPassItemRequest, (BackendCommonFunctionRequest), (itemId));
DEFINE_JSON(ResetSeasonPassItemResult, (BackendCommonFunctionResult), (deletedItem));

}  // namespace NORV::Velkor
