#pragma once

#include "core/data/scriptable_data.h"
#include "economy/data/inventory.h"

namespace NORV::Velkor {

struct GameLevelData {
    /// The total experience at which the level is reached.
    int xp = 0;
    std::vector<Inventory> rewards;
};
DECLARE_JSON(GameLevelData);

using GameLevels = OrderedMap<int, GameLevelData>;

/// The player levels, from the title data "LevelData".
class GameLevelsScriptableData : public BaseScriptableData<GameLevels> {};

}  // namespace NORV::Velkor
