/*
 * Grants experience at the game's request while the caller is still learning the game, up to one
 * level's worth in all. A tally in the player's server data caps each request, the governor is
 * given the capped amount, and PayExperience supplies the level and rewards for the answer.
 */
#include "gameplay/tutorial/data/tutorial_functions.h"

#include <algorithm>

#include "gameplay/career/data/game_levels_data.h"
#include "gameplay/missions/data/mission.h"
#include "local_services/backend/earnings_governor.h"
#include "local_services/functions/engine_lesson_functions.h"
#include "local_services/functions/experience.h"
#include "local_services/functions/register_functions.h"

namespace NORV::LocalServices {
namespace {

using namespace Velkor;

/// How much experience the tutorial has granted so far.
constexpr const char* GrantedKey = "TutorialXpGranted";

/// The tutorial's experience, up to that of its level in all, whatever the game asks for.
UpdatePlayerXpResult UpdatePlayerXp(FunctionCall& call, const UpdatePlayerXpRequest& request) {
    Require(request.updateXp > 0, "The experience must be positive");
    Require(IsLearningTheGame(call), "The tutorials are over");

    const auto levels = FromJsonTree<GameLevels>(call.title.Data("LevelData"), MissionReadOptions());
    const GameLevelData* bound = levels.Find(Constant::TutorialExperienceLevel);
    const int granted = std::max(call.player.Read<int>(DataKind::Server, GrantedKey), 0);
    // If the level holds 500 and 450 is granted, a request for 100 gets 50 and the next gets 0;
    // without that level nothing is granted. The check for a positive request also keeps the
    // clamp's bounds in order.
    const int amount = std::clamp((bound ? bound->xp : 0) - granted, 0, request.updateXp);
    call.player.Write(DataKind::Server, GrantedKey, granted + amount);

    EarningsGovernor::Pay(call.realm, call.player, Earning::Tutorial, {{"XP", amount}});
    // Zero, since the amount has already gone to the governor; the call is needed for the level
    // result it returns.
    PaidExperience paid = PayExperience(call, 0);
    UpdatePlayerXpResult result;
    result.isLevelUpdate = paid.isLevelUpdate;
    result.currentLevel = paid.currentLevel;
    result.lastLevel = paid.lastLevel;
    result.currentXp = paid.currentXp;
    result.levelRewards = std::move(paid.levelRewards);
    return result;
}

}  // namespace

void RegisterTutorialFunctions(CloudFunctions& functions) {
    functions.AddWrapped(Constant::FunctionUpdatePlayerXp, UpdatePlayerXp);
}

}  // namespace NORV::LocalServices
