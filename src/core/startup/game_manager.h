#pragma once

#include "core/base/manager.h"
#include "core/data/game_state.h"

namespace NORV::Velkor {

/// The entry point of the running game: it loads the garage, initialises the game once the player's data is ready,
/// and starts solo play on request.
class GameManager : public VelkorManager {
protected:
    void OnManagerCreate() override;
    void OnStart() override;
    void AddListeners() override;

private:
    void OnGameDataInitialize();
    void OnPlayGame();
    void OnGameStateChanged(GameState state);
};

}  // namespace NORV::Velkor
