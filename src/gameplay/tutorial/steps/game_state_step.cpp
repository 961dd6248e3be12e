/*
 * Completes a step when the awaited game state comes: AwaitGameState stores the state before it
 * listens, and both an update and a skip drop the listener before they complete the step or
 * answer.
 */
#include "gameplay/tutorial/steps/game_state_step.h"

namespace NORV::Velkor {

void GameStateStep::AwaitGameState(GameState state) {
    m_AwaitedState = state;
    Listen(*Asset<GameStateScriptableEvent>(), &GameStateStep::OnGameStateChanged);
}

void GameStateStep::OnGameStateChanged(GameState state) {
    if (state == m_AwaitedState) UpdateTutorialStep(*this);
}

void GameStateStep::UpdateTutorialStep(const TutorialStep&) {
    StopListening(&*Asset<GameStateScriptableEvent>());
    CompleteTutorialStep();
}

void GameStateStep::ExecuteSkipStepAction(Action<> skippedResponse) {
    StopListening(&*Asset<GameStateScriptableEvent>());
    AnswerSkip(skippedResponse);
}

}  // namespace NORV::Velkor
