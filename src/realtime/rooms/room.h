#pragma once

#include "realtime/client/client_world.h"
#include "realtime/data/callbacks.h"

namespace NORV::RealtimeMultiplayer {

struct CreateRoomOptions {
    RoomOptions ToRoomOptions() const { return {isVisible, isOpen, maxPlayers, playerTtl, emptyRoomTtl}; }

    RoomProperty roomProperty;
    bool isVisible = true;
    bool isOpen = true;
    uint8_t maxPlayers = 8;
    uint16_t playerTtl = 0;
    uint16_t emptyRoomTtl = 0;
};

/// The client's mirror of the room that it is in.
class Room {
public:
    Room(const RoomJoinSuccessRpc& answer, ClientWorld& world);

    /// Null when absent.
    NetworkPlayer* FindPlayer(std::string_view playerId);
    NetworkPlayer* MasterPlayer() { return FindPlayer(MasterPlayerId); }
    uint8_t CurrentPlayerCount() const { return Players.size(); }

    bool IsVisible() const { return options.isVisible; }
    bool IsOpen() const { return options.isOpen; }
    /// These two tell the server when the value is new.
    void SetIsVisible(bool isVisible);
    void SetIsOpen(bool isOpen);
    /// These two tell the server in any case; the room's own flags change with the server's broadcast.
    void SetRoomVisibility(bool isVisible);
    void SetRoomOpenStatus(bool isOpen);
    void UpdateRoomOptions(const RoomOptions& roomOptions) { options = roomOptions; }
    /// The room's own copy changes when the server's broadcast comes.
    void SetCustomRoomProperties(const PropertyDictionary& properties);
    void SetCustomProps(const TextMap& properties) { SetCustomRoomProperties(PropertyDictionary::From(properties)); }

    // What the server reports.

    NetworkPlayer& AddPlayer(uint8_t actorId, const NetworkPlayerData& data);
    std::optional<NetworkPlayer> RemovePlayer(std::string_view playerId);
    void UpdateCustomRoomProperties(const PropertyDictionary& properties);

    std::string RoomId;
    std::string MasterPlayerId;
    /// The local player included.
    NetworkPlayers Players;
    RoomProperty property;
    RoomOptions options;

private:
    Ref<ClientWorld> m_ClientWorld;
};

}  // namespace NORV::RealtimeMultiplayer
