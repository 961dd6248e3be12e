/*
 * Logs the requested play state, then writes it through the value reference, so `OnValueAssigned`
 * does not run.
 */
#include "core/data/game_state.h"

#include "platform/base/log.h"

namespace NORV {

void GameStateScriptableData::SetGamePlayState(GamePlayState state) {
    Log::Info("Game Play Mode :: {}", state);
    Value().gamePlayState = state;
}

}  // namespace NORV
