/*
 * Binds the JSON form of the experience request and its answer, each extending its common backend
 * record.
 */
#include "gameplay/tutorial/data/tutorial_functions.h"

#include "platform/base/json_record.h"

namespace NORV::Velkor {

DEFINE_JSON(UpdatePlayerXpRequest, (BackendCommonFunctionRequest), (updateXp));
DEFINE_JSON(UpdatePlayerXpResult, (BackendCommonFunctionResult),
            (isLevelUpdate, currentLevel, lastLevel, currentXp, levelRewards));

}  // namespace NORV::Velkor
