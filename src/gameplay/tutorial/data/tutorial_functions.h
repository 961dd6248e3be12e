#pragma once
/// The cloud function of the tutorial's experience: the server bounds what it grants, and answers with the levels and
/// the rewards of a level-up.

#include "backend/data/function_records.h"
#include "economy/data/inventory.h"

namespace NORV::Velkor {

namespace Constant {
inline constexpr const char* FunctionUpdatePlayerXp = "Update Player Xp";
/// The tutorial grants at most the experience of this level in all.
inline constexpr int TutorialExperienceLevel = 3;
}  // namespace Constant

struct UpdatePlayerXpRequest : BackendCommonFunctionRequest {
    int updateXp = 0;
};
DECLARE_JSON(UpdatePlayerXpRequest);

struct UpdatePlayerXpResult : BackendCommonFunctionResult {
    bool isLevelUpdate = false;
    int currentLevel = 0;
    int lastLevel = 0;
    /// The new total.
    int currentXp = 0;
    /// Granted by the server already; the game adds them to what it shows.
    std::vector<InventoryItem> levelRewards;
};
DECLARE_JSON(UpdatePlayerXpResult);

}  // namespace NORV::Velkor
