#pragma once

// The play side of a room-service game, in the room-service controller scene. As play begins it lets the room
// service's held messages through, has the decal textures uploaded, makes the local player's networked player and
// shows the multiplayer screen. It hands other players' cars to the visibility controller, the screens' markers and
// the minimap, and one second
// after the local car exists ends the loading screen; in a challenge room it waits for the challenge instead, and goes
// back to the garage when none has started 30 seconds later. Going back to the garage leaves the room.

#include "core/base/manager.h"
#include "core/data/game_state.h"

namespace NORV::Velkor {

class CarProperties;
class GamePlayNetworkPlayer;
class MiniMapItem;
class NetworkCarVisibilityController;
class VehicleNetworkCarSync;

class MultiplayerGameManager : public VelkorManager {
public:
    /// Seconds a challenge room waits for its challenge to start.
    static constexpr double ChallengeWaitSeconds = 30;

    /// Beside this manager in the scene; decides how much of each other player's car is shown.
    Ref<NetworkCarVisibilityController> networkCarVisibilityController;

    void GenerateNetworkPlayer();
    /// Two cars on one point would start inside each other: each player of a room takes the point of its own actor.
    void TakeOwnSpawnPoint() const;
    void AddNetworkCar(const Ref<CarProperties>& car, const std::string& playerId,
                       const Ref<VehicleNetworkCarSync>& sync);
    void RemoveNetworkCar(const Ref<CarProperties>& car, const std::string& playerId);
    /// Another player's tag follows its car, or its character, as it drives, rides or walks.
    void UpdateCarUiBasedOnVisibility(const std::string& playerId, const Ref<CarProperties>& car);
    void UpdateCharacterUiBasedOnVisibility(const Ref<SceneObject>& character, const std::string& playerId);
    void SetMinimapItemData(const std::string& playerId, std::shared_ptr<MiniMapItem> item);
    /// On the master client: the cars spawned in this challenge room so far.
    int IncreaseSpawnedCarCounter() { return ++m_SpawnedCarCounter; }
    void StartChallenge();
    /// Gives the challenge of this challenge room 30 seconds from now to begin; after that the player goes home.
    void AwaitChallenge();
    void CheckForChallengeRoomCompletion();
    Ref<GamePlayNetworkPlayer> CurrentNetworkPlayer() const { return m_CurrentNetworkPlayer; }

protected:
    void AddListeners() override;
    void RemoveListeners() override;
    void OnFrame() override;

private:
    void OnGameStateChanged(GameState state);
    void OnReturnToGarageEvent();
    Routine WaitForSpawnPlayerCar(Ref<GamePlayNetworkPlayer> player);
    Routine WaitBeforeExplicitDisconnect();
    bool IsChallengeRoom() const;

    Ref<GamePlayNetworkPlayer> m_CurrentNetworkPlayer;
    int m_SpawnedCarCounter = 0;
};

}  // namespace NORV::Velkor
