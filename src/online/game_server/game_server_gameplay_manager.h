#pragma once

// The local side of a game on a game server. It sits in the game-server controller scene, which the session manager
// loads once the client is on the game server. As play begins it has the car's decals uploaded, shows the multiplayer
// screen, asks the server to stream around the spawn point, makes the player's networked character and car and seats
// the character at the wheel; one second later the loading screen goes. Every frame it tells the server where the
// camera is, so that the server knows what this player sees. The return-to-garage event disconnects and goes home.
//
// The networked cars and characters find it with GetManager<GameServerGamePlayManager>().

#include <memory>

#include "core/base/manager.h"
#include "core/data/game_state.h"

namespace NORV::Velkor {

class GameServerBroadcaster;
struct GamePlayActivityBase;

class GameServerGamePlayManager : public VelkorManager {
public:
    /// One of the police spawn points, each as likely; null when the map has none.
    Ref<SceneObject> GetRandomPoliceTargetPoint() const;
    /// One of `points` for the local player. The players of one game are dealt different points while there are enough,
    /// in the order of their actor ids from a start that the game picks; null when there are none.
    Ref<SceneObject> SpawnPointOf(const std::vector<Ref<SceneObject>>& points) const;
    Ref<GameServerBroadcaster> Broadcaster() const { return m_GameServerBroadcaster; }

protected:
    void OnManagerCreate() override;
    void AddListeners() override;
    void RemoveListeners() override;
    void OnFrame() override;

private:
    void OnGameStateChanged(GameState state);
    Routine WaitForNetworkUpdateBeforeGeneratingObjects();
    void GenerateNetworkObjects();
    Routine LinkCarWithPlayer();
    void OnReturnToGarageEvent();
    void SendGamePlayActivity(const std::shared_ptr<const GamePlayActivityBase>& activity);
    void OnReceiveGamePlayActivity(const std::string& json, uint8_t senderActorId);
    Routine LoadGarageOnceDisconnected();

    Ref<SceneObject> m_CameraTransform;
    Ref<GameServerBroadcaster> m_GameServerBroadcaster;
    RoutineHandle m_Linking;
    bool m_IsLeaving = false;
};

}  // namespace NORV::Velkor
