#pragma once

#include "core/base/manager.h"
#include "core/data/game_state.h"
#include "online/data/online_player_data.h"

namespace NORV::RealtimeMultiplayer {
class NetworkPlayer;
}

namespace NORV::Velkor {

/// Keeps GamePlayNetworkPlayerData in step with the players of the online game, on the game server or the room service.
class NetworkPlayerManager : public VelkorManager {
protected:
    void AddListeners() override;
    void RemoveListeners() override;
    void Initialize() override;

private:
    void OnGameServerPlayerJoined(const RealtimeMultiplayer::NetworkPlayer& player);
    void OnGameServerPlayerLeft(const RealtimeMultiplayer::NetworkPlayer& player);
    /// The room service's members changed: the list becomes the room's members.
    void OnRelayPlayerAddAndRemove();
    void OnGameStateChanged(GameState state);

    Asset<GameStateScriptableEvent> m_GameStateChange;
    Asset<GamePlayNetworkPlayerData> m_Players;
    bool m_IsInitializeGarage = false;
};

}  // namespace NORV::Velkor
