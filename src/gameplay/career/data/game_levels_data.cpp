/*
 * Registers the JSON members of a level, its experience and rewards.
 */
#include "gameplay/career/data/game_levels_data.h"

#include "platform/base/json_record.h"

namespace NORV::Velkor {

DEFINE_JSON(GameLevelData, (), (xp, rewards));

}  // namespace NORV::Velkor
