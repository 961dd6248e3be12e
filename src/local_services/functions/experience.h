#pragma once
/// Experience that a function pays: it may raise the player's level, which grants that level's rewards and stamps
/// the time of the level-up.

#include <vector>

#include "platform/backend_client/items.h"

namespace NORV::LocalServices {

struct FunctionCall;

struct PaidExperience {
    /// The new total.
    int currentXp = 0;
    int lastLevel = 0;
    int currentLevel = 0;
    bool isLevelUpdate = false;
    /// Granted here; name tags and chat bubbles are left for the game to ask for.
    std::vector<InventoryItem> levelRewards;
};

/// Adds `xp` (0 or more) to the player's experience, and raises the level as far as it reaches.
PaidExperience PayExperience(FunctionCall& call, int xp);

}  // namespace NORV::LocalServices
