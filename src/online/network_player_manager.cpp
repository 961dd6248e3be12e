/*
 * Mirrors the players of the current online game into one shared player list, fed from two
 * sources. The game server reports players one by one, and each report changes a single entry; the
 * room service only signals that its members changed, so the list is rebuilt from them. Both paths
 * end by raising the list's update callback. Initialize hooks up the sources, RemoveListeners lets
 * go of them, and a return to the garage empties the list.
 */
#include "online/network_player_manager.h"

#include "online/game_server/game_server_util.h"
#include "online/room_service/relay_network_service.h"
#include "online/room_service/relay_room_service.h"
#include "realtime/client/network_client_controller.h"

namespace NORV::Velkor {

using RealtimeMultiplayer::NetworkClientController;
using RealtimeMultiplayer::NetworkDataHelper;
using RealtimeMultiplayer::NetworkPlayer;

namespace {

RelayRoomService* Rooms() {
    return Asset<RelayNetworkService>()->GetRelayService<RelayRoomService>();
}

}  // namespace

void NetworkPlayerManager::AddListeners() {
    m_GameStateChange->AddListener(this, &NetworkPlayerManager::OnGameStateChanged);
}

void NetworkPlayerManager::RemoveListeners() {
    m_GameStateChange->RemoveListener(this, &NetworkPlayerManager::OnGameStateChanged);
    if (RelayRoomService* rooms = Rooms()) rooms->membersChanged.RemoveAll(this);
    const Ref<NetworkClientController> client = NetworkClientController::Instance();
    // The client may be gone by now, and its registry with it. The room service is unhooked above,
    // since this return would skip it.
    if (!client) return;
    NetworkDataHelper& registry = client->GetNetworkDataHelper();
    for (auto* event : {&registry.onPlayerJoined, &registry.onExistingPlayerReceived, &registry.onPlayerLeft}) {
        event->RemoveAll(this);
    }
}

void NetworkPlayerManager::Initialize() {
    // The client must already exist when this runs, because its registry is used at once.
    NetworkDataHelper& registry = NetworkClientController::Instance()->GetNetworkDataHelper();
    registry.onPlayerJoined.Add(this, &NetworkPlayerManager::OnGameServerPlayerJoined);
    // Existing and newly joined players share a handler, as both only add an entry.
    registry.onExistingPlayerReceived.Add(this, &NetworkPlayerManager::OnGameServerPlayerJoined);
    registry.onPlayerLeft.Add(this, &NetworkPlayerManager::OnGameServerPlayerLeft);
    if (RelayRoomService* rooms = Rooms())
        rooms->membersChanged.Add(this, &NetworkPlayerManager::OnRelayPlayerAddAndRemove);
}

void NetworkPlayerManager::OnGameServerPlayerJoined(const NetworkPlayer& player) {
    m_Players->AddOnlineUserModel(GameServerUtil::CreateOnlineUserModel(player));
    m_Players->onDictionaryUpdate();
}

void NetworkPlayerManager::OnGameServerPlayerLeft(const NetworkPlayer& player) {
    m_Players->RemoveOnlineUserModel(player.playerId);
    m_Players->onDictionaryUpdate();
}

void NetworkPlayerManager::OnRelayPlayerAddAndRemove() {
    const RelayRoomService* rooms = Rooms();
    if (!rooms) return;
    // Built aside and set in one go: a member who has left drops out by not being copied.
    OnlineUsers players;
    for (OnlineUserModel member : rooms->RoomMembers()) {
        // What this game marks on a listed player (muted by the player, speaking by the voice) stays with it.
        if (const OnlineUserModel* listed = m_Players->Value().Find(member.userId)) {
            member.isPlayerMuted = listed->isPlayerMuted;
            member.isPlayerSpeaking = listed->isPlayerSpeaking;
        }
        const std::string userId = member.userId;
        players[userId] = std::move(member);
    }
    m_Players->SetValue(std::move(players));
    m_Players->onDictionaryUpdate();
}

void NetworkPlayerManager::OnGameStateChanged(GameState state) {
    // The first arrival in the garage only sets the flag and keeps the list; each later one
    // empties it. In other states the first test fails, so the flag is not touched.
    if (state == GameState::Garage && std::exchange(m_IsInitializeGarage, true)) m_Players->SetValue({});
}

}  // namespace NORV::Velkor
