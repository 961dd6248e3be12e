#pragma once
/// The steps that are done once the game stands in a state, however the player got there: a press on play, the way
/// back to the garage, or a load.

#include "core/data/game_state.h"
#include "gameplay/tutorial/tutorial_step_base.h"

namespace NORV::Velkor {

/// Done at the first change into the awaited state, or at an update of the step; a skip or the step's end stops the
/// wait.
class GameStateStep : public VelkorTutorialStep {
public:
    void UpdateTutorialStep(const TutorialStep& progress) override;
    void ExecuteSkipStepAction(Action<> skippedResponse) override;

protected:
    /// Listens for the game's changes of state until `state` comes.
    void AwaitGameState(GameState state);

private:
    void OnGameStateChanged(GameState state);

    GameState m_AwaitedState = GameState::Garage;
};

}  // namespace NORV::Velkor
