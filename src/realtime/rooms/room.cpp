/*
 * Keeps the client's copy of the joined room, which is built from the server's join answer. What
 * the server reports later goes in through AddPlayer, RemovePlayer and UpdateCustomRoomProperties.
 * Requests leave as records through the client world; only SetIsVisible and SetIsOpen change the
 * copy before they send.
 */
#include "realtime/rooms/room.h"

namespace NORV::RealtimeMultiplayer {

Room::Room(const RoomJoinSuccessRpc& answer, ClientWorld& world)
    : RoomId(answer.roomComponent.roomName.View()),
      MasterPlayerId(answer.roomComponent.masterPlayerId.View()),
      property(answer.roomComponent.roomProperty),
      options(answer.roomComponent.roomOptions),
      m_ClientWorld(&world) {
    for (const auto& [actorId, data] : answer.roomPlayers) AddPlayer(actorId, data);
}

NetworkPlayer* Room::FindPlayer(std::string_view playerId) {
    for (auto& [actorId, player] : Players) {
        // The map is keyed by actor id, so a player id needs a walk through it. The result points
        // into Players and is void once that entry is removed.
        if (player.playerId == playerId) return &player;
    }
    return nullptr;
}

void Room::SetIsVisible(bool isVisible) {
    // The exchange stores the new flag and yields the old one, so setting the same value twice
    // sends one record.
    if (std::exchange(options.isVisible, isVisible) != isVisible) SetRoomVisibility(isVisible);
}

void Room::SetIsOpen(bool isOpen) {
    if (std::exchange(options.isOpen, isOpen) != isOpen) SetRoomOpenStatus(isOpen);
}

void Room::SetRoomVisibility(bool isVisible) {
    m_ClientWorld->Send(SetRoomVisibilityRpc{isVisible});
}

void Room::SetRoomOpenStatus(bool isOpen) {
    m_ClientWorld->Send(SetRoomOpenStatusRpc{isOpen});
}

void Room::SetCustomRoomProperties(const PropertyDictionary& properties) {
    m_ClientWorld->Send(UpdateRoomCustomPropertiesRpc{properties});
}

NetworkPlayer& Room::AddPlayer(uint8_t actorId, const NetworkPlayerData& data) {
    return Players[actorId] = NetworkPlayer::CreatePlayer(actorId, data);
}

std::optional<NetworkPlayer> Room::RemovePlayer(std::string_view playerId) {
    const NetworkPlayer* player = FindPlayer(playerId);
    if (!player) return std::nullopt;
    // The actor id is read through a pointer into the map, so the pointer must not be used after
    // the extract.
    return Players.extract(player->actorId).mapped();
}

void Room::UpdateCustomRoomProperties(const PropertyDictionary& properties) {
    for (const auto& [key, value] : properties) property.customRoomProperty.TrySet(key, value);
}

}  // namespace NORV::RealtimeMultiplayer
