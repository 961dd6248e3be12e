#pragma once

#include <boost/describe/enum.hpp>

#include "core/data/scriptable_data.h"
#include "core/data/scriptable_event.h"

namespace NORV {

BOOST_DEFINE_ENUM_CLASS(GameState, Garage, Gameplay)
BOOST_DEFINE_ENUM_CLASS(GamePlayState, Solo, Multiplayer)
BOOST_DEFINE_ENUM_CLASS(GamePlayMode, FreeRoam, CareerMode)

struct GameStateData {
    GameState gameState = GameState::Garage;
    GamePlayState gamePlayState = GamePlayState::Solo;
    GamePlayMode gamePlayMode = GamePlayMode::FreeRoam;
};

/// Where the player is and how play runs. The scene flow writes it; everything else reads it.
class GameStateScriptableData : public BaseScriptableData<GameStateData> {
public:
    void SetGameState(GameState state) { Value().gameState = state; }
    void SetGamePlayState(GamePlayState state);
    void SetGamePlayMode(GamePlayMode mode) { Value().gamePlayMode = mode; }
};

/// Raised once all the scenes of the garage, or of a play session, stand.
class GameStateScriptableEvent : public ScriptableEvent<GameState> {};

/// The parts of the player's data that must be ready before the game starts.
BOOST_DEFINE_ENUM_CLASS(DataInitializeState, Economy, CarData)
class DataInitializeStateScriptableEvent : public ScriptableEvent<DataInitializeState> {};

}  // namespace NORV
