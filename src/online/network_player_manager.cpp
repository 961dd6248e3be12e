#include "online/network_player_manager.h"

#include "online/game_server/game_server_util.h"
#include "realtime/client/network_client_controller.h"

namespace NORV::Velkor {

using RealtimeMultiplayer::NetworkClientController;
using RealtimeMultiplayer::NetworkDataHelper;
using RealtimeMultiplayer::NetworkPlayer;

void NetworkPlayerManager::AddListeners() {
    m_GameStateChange->AddListener(this, &NetworkPlayerManager::OnGameStateChanged);
}

void NetworkPlayerManager::RemoveListeners() {
    m_GameStateChange->RemoveListener(this, &NetworkPlayerManager::OnGameStateChanged);
    const Ref<NetworkClientController> client = NetworkClientController::Instance();
    if (!client) return;
    NetworkDataHelper& registry = client->GetNetworkDataHelper();
    for (auto* event : {&registry.onPlayerJoined, &registry.onExistingPlayerReceived, &registry.onPlayerLeft}) {
        event->RemoveAll(this);
    }
}

void NetworkPlayerManager::Initialize() {
    NetworkDataHelper& registry = NetworkClientController::Instance()->GetNetworkDataHelper();
    registry.onPlayerJoined.Add(this, &NetworkPlayerManager::OnGameServerPlayerJoined);
    registry.onExistingPlayerReceived.Add(this, &NetworkPlayerManager::OnGameServerPlayerJoined);
    registry.onPlayerLeft.Add(this, &NetworkPlayerManager::OnGameServerPlayerLeft);
}

void NetworkPlayerManager::OnGameServerPlayerJoined(const NetworkPlayer& player) {
    m_Players->AddOnlineUserModel(GameServerUtil::CreateOnlineUserModel(player));
    m_Players->onDictionaryUpdate();
}

void NetworkPlayerManager::OnGameServerPlayerLeft(const NetworkPlayer& player) {
    m_Players->RemoveOnlineUserModel(player.playerId);
    m_Players->onDictionaryUpdate();
}

void NetworkPlayerManager::OnGameStateChanged(GameState state) {
    if (state == GameState::Garage && std::exchange(m_IsInitializeGarage, true)) m_Players->SetValue({});
}

}  // namespace NORV::Velkor
