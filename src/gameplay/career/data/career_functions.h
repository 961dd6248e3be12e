#pragma once
/// The records of the cloud functions that choose and reset a career.

#include "backend/data/function_records.h"
#include "backend/data/player_tag_data.h"
#include "gameplay/career/data/career_type.h"

namespace NORV::Velkor {

namespace Constant {
inline constexpr const char* FunctionCareerPathSelection = "Career Path Selection";
inline constexpr const char* FunctionUpdatePlayerTagDataCareerRank = "Update Player Tag Data Career";
inline constexpr const char* FunctionResetCareer = "Reset Career";
inline constexpr const char* FunctionResetCareerTutorial = "Reset Career Tutorial";
inline constexpr const char* FunctionUpdateCareerOnBoardingReward = "Update Career OnBoarding Reward";
inline constexpr const char* FunctionRequestToCareerRankUp = "Request To Career Rank Up";
inline constexpr const char* FunctionUpgradePromotionOrReduceTime = "Upgrade Promotion Or ReduceTime";
inline constexpr const char* TitleCareerOnBoardingActions = "CareerOnBoardingActions";
inline constexpr const char* UserDataCareerOnBoardingProgress = "CareerOnBoardingProgress";
inline constexpr const char* FunctionExecuteCareerActivityXp = "Execute Career Activity Xp";
inline constexpr const char* FunctionUpdateSpeedCameraXp = "Update Speed Camera Xp";
/// Read-only data: by career name, the clock ticks of its last rewarded speed camera.
inline constexpr const char* ReadOnlySpeedCameraCooldown = "SpeedCameraCooldown";
/// Server data: the career activities that a game server saw the player do, not yet booked.
inline constexpr const char* ServerDataWitnessedCareerActivities = "WitnessedCareerActivities";
}  // namespace Constant

struct CareerPathSelectionRequest : BackendCommonFunctionRequest {
    CareerType selectedCareer = CareerType::None;
};
DECLARE_JSON(CareerPathSelectionRequest);

struct CareerPathSelectionResult : BackendCommonFunctionResult {
    /// Both careers' items; one of them is active.
    std::vector<InventoryItem> careerItems;
    /// Those that the player did not hold yet.
    std::vector<InventoryItem> defaultAbilities;
    std::optional<PlayerTagData> updatedTagData;
};
DECLARE_JSON(CareerPathSelectionResult);

struct UpdatePlayerTagDataCareerRankResult : BackendCommonFunctionResult {
    std::optional<PlayerTagData> updatedTagData;
};
DECLARE_JSON(UpdatePlayerTagDataCareerRankResult);

struct ResetCareerResult : BackendCommonFunctionResult {};
DECLARE_JSON(ResetCareerResult);

/// With neither flag it completes the step.
struct UpdateCareerOnBoardingRewardRequest : BackendCommonFunctionRequest {
    bool claimNoRandomReward = false;
    bool isClaimAction = false;
    std::string progressActionType;
};
DECLARE_JSON(UpdateCareerOnBoardingRewardRequest);

struct UpdateCareerOnBoardingRewardResult : BackendCommonFunctionResult {
    std::string type;
    std::vector<InventoryItem> claimedRewards;
};
DECLARE_JSON(UpdateCareerOnBoardingRewardResult);

struct RequestToCareerRankUpRequest : BackendCommonFunctionRequest {
    CareerType selectedCareer = CareerType::None;
    int currentRank = 0;
};
DECLARE_JSON(RequestToCareerRankUpRequest);

struct RequestToCareerRankUpResult : BackendCommonFunctionResult {
    /// Clock ticks at which the wait ends.
    int64_t promotionCompleteTicks = 0;
};
DECLARE_JSON(RequestToCareerRankUpResult);

/// Either flag: pay to shorten the wait, or complete a wait that has ended.
struct UpgradePromotionOrReduceTimeRequest : BackendCommonFunctionRequest {
    CareerType selectedCareer = CareerType::None;
    bool isTimeReduce = false;
    bool isPromotion = false;
    int currentRank = 0;
};
DECLARE_JSON(UpgradePromotionOrReduceTimeRequest);

struct UpgradePromotionOrReduceTimeResult : UpdatedCurrencyResult {
    bool isRankedUp = false;
    int currentRank = 0;
    int currentXp = 0;
    /// The new end of the wait.
    int64_t updatedTicks = 0;
    std::vector<InventoryItem> abilities;
};
DECLARE_JSON(UpgradePromotionOrReduceTimeResult);

struct UpdatedCareerData {
    int updatedXp = 0;
    int updatedLevel = 0;
};
DECLARE_JSON(UpdatedCareerData);

/// Something the career rewards or penalises. The server applies the experience of its own tables.
struct ExecuteCareerActivityXpRequest : BackendCommonFunctionRequest {
    /// The title account of the player whose experience changes.
    std::string titleId;
    std::string backendId;
    CareerType careerType = CareerType::None;
    /// The activity's name in that career's `xpMapping`.
    std::string activityType;
};
DECLARE_JSON(ExecuteCareerActivityXpRequest);

struct ExecuteCareerActivityXpResult : BackendCommonFunctionResult {
    CareerType resolvedCareer = CareerType::None;
    std::string resolvedActivity;
    std::optional<UpdatedCareerData> updatedData;
};
DECLARE_JSON(ExecuteCareerActivityXpResult);

/// One activity that a game server saw, which "Execute Career Activity Xp" or "Update Speed Camera Xp" books once.
struct WitnessedCareerActivity {
    CareerType careerType = CareerType::None;
    std::string activityType;
    /// The back-end id of the other player who alone may book it (the partner whom a leaver left), or empty when
    /// the player books it.
    std::string witnessId;
};
DECLARE_JSON(WitnessedCareerActivity);

/// One that a game server saw the player do with another player lately, in a stop between the two.
struct PacedCareerActivity {
    std::string activityType;
    /// The other player's back-end id.
    std::string partnerId;
    /// On the server's clock.
    int64_t atTicks = 0;
};
DECLARE_JSON(PacedCareerActivity);

struct WitnessedCareerActivities {
    /// Oldest first.
    std::vector<WitnessedCareerActivity> activities;
    /// Those of the last interaction cooldown, oldest first: the same activity with the same partner counts again
    /// only after it, as an honest stop of the same drifter by the same officer comes no sooner.
    std::vector<PacedCareerActivity> paced;
};
DECLARE_JSON(WitnessedCareerActivities);

using SpeedCameraCooldowns = OrderedMap<CareerType, int64_t>;

struct UpdateSpeedCameraXpRequest : BackendCommonFunctionRequest {
    CareerType careerType = CareerType::None;
};
DECLARE_JSON(UpdateSpeedCameraXpRequest);

struct UpdateSpeedCameraXpResult : BackendCommonFunctionResult {
    int updatedXp = 0;
    SpeedCameraCooldowns speedCameraCooldown;
};
DECLARE_JSON(UpdateSpeedCameraXpResult);

/// The tag's rank in that career; null for `None`.
int* TagRankOf(PlayerTagData& tag, CareerType career);

}  // namespace NORV::Velkor
