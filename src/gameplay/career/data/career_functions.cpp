/*
 * Lists the members that each cloud function record carries in JSON, next to the base record it
 * extends, and maps a career to its rank field in the player tag. A member added to one of these
 * structs must be added to its list here too, or it stays out of the JSON.
 */
#include "gameplay/career/data/career_functions.h"

#include "platform/base/json_record.h"

namespace NORV::Velkor {

DEFINE_JSON(CareerPathSelectionRequest, (), (selectedCareer));
DEFINE_JSON(CareerPathSelectionResult, (BackendCommonFunctionResult), (careerItems, defaultAbilities, updatedTagData));
DEFINE_JSON(UpdatePlayerTagDataCareerRankResult, (BackendCommonFunctionResult), (updatedTagData));
DEFINE_JSON(UpdateCareerOnBoardingRewardRequest, (), (claimNoRandomReward, isClaimAction, progressActionType));
DEFINE_JSON(UpdateCareerOnBoardingRewardResult, (BackendCommonFunctionResult), (type, claimedRewards));
DEFINE_JSON(ResetCareerResult, (BackendCommonFunctionResult), ());
DEFINE_JSON(RequestToCareerRankUpRequest, (), (selectedCareer, currentRank));
DEFINE_JSON(RequestToCareerRankUpResult, (BackendCommonFunctionResult), (promotionCompleteTicks));
DEFINE_JSON(UpgradePromotionOrReduceTimeRequest, (), (selectedCareer, isTimeReduce, isPromotion, currentRank));
// Extends the currency result rather than the common one, as paying to shorten the wait also
// touches a balance.
DEFINE_JSON(UpgradePromotionOrReduceTimeResult, (UpdatedCurrencyResult),
            (isRankedUp, currentRank, currentXp, updatedTicks, abilities));
DEFINE_JSON(UpdatedCareerData, (), (updatedXp, updatedLevel));
DEFINE_JSON(ExecuteCareerActivityXpRequest, (), (titleId, backendId, careerType, activityType));
DEFINE_JSON(ExecuteCareerActivityXpResult, (BackendCommonFunctionResult),
            (resolvedCareer, resolvedActivity, updatedData));
DEFINE_JSON(WitnessedCareerActivity, (), (careerType, activityType, witnessId));
DEFINE_JSON(PacedCareerActivity, (), (activityType, partnerId, atTicks));
DEFINE_JSON(WitnessedCareerActivities, (), (activities, paced));
DEFINE_JSON(UpdateSpeedCameraXpRequest, (), (careerType));
DEFINE_JSON(UpdateSpeedCameraXpResult, (BackendCommonFunctionResult), (updatedXp, speedCameraCooldown));

// Points into `tag` itself, so the caller can read or change the rank in place, but only while the
// tag lives. Writing 3 through the pointer for `Police` sets `policeRank` and leaves `drifterRank`
// as it was.
int* TagRankOf(PlayerTagData& tag, CareerType career) {
    if (career == CareerType::Police) return &tag.policeRank;
    return career == CareerType::Drifter ? &tag.drifterRank : nullptr;
}

}  // namespace NORV::Velkor
