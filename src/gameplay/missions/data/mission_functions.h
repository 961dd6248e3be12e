#pragma once

#include "backend/data/function_records.h"
#include "economy/data/inventory.h"
#include "gameplay/career/data/career_type.h"
#include "gameplay/missions/data/mission.h"

namespace NORV::Velkor {

namespace Constant {
inline constexpr const char* FunctionClaimMission = "Claim Mission V2";
}

struct ClaimRewardedXpAction {
    std::string missionActionType;
    int actionExecutionsCount = 0;
    std::optional<std::vector<Inventory>> claimXpRewards;
};
DECLARE_JSON(ClaimRewardedXpAction);

/// The server reads which mission it is and how far it got; what that pays, it takes from its own catalogue.
struct ClaimMissionRequest : BackendCommonFunctionRequest {
    CareerType careerType = CareerType::None;
    /// The mission's category.
    std::string userDataKey;
    std::string missionType;
    MissionState missionStat;
    std::optional<std::vector<Inventory>> missionRewards;
    std::optional<std::vector<ClaimRewardedXpAction>> claimRewardedXpActions;
};
DECLARE_JSON(ClaimMissionRequest);

struct ClaimMissionResult : UpdatedCurrencyResult {
    bool isLevelUpdate = false;
    int currentLevel = 0;
    int lastLevel = 0;
    /// The new total; 0 for a career mission, which pays `currentCareerXp` instead.
    int currentXp = 0;
    int currentCareerXp = 0;
    MissionState missionStat;
    std::vector<InventoryItem> levelReward;
    /// Absent when nothing was granted.
    std::optional<std::vector<InventoryItem>> missionRewards;
};
DECLARE_JSON(ClaimMissionResult);

}  // namespace NORV::Velkor
