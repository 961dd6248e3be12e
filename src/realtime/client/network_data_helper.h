#pragma once

#include "realtime/data/callbacks.h"
#include "realtime/data/data_stream.h"

namespace NORV::RealtimeMultiplayer {

/// The players of the current game, the local one included.
class NetworkDataHelper {
public:
    /// Null for an actor that is not here.
    const NetworkPlayer* FindPlayer(uint8_t actorId) const;
    bool IsPlayerInRoom(uint8_t actorId) const { return networkPlayers.contains(actorId); }
    /// "NA" for an unknown actor.
    std::string GetPlayerName(uint8_t actorId) const;
    /// Empty for an unknown actor.
    std::string GetBackendIdFromActorId(uint8_t actorId) const;
    /// 0 for an unknown player.
    uint8_t GetActorIdFromBackendId(std::string_view playerId) const;

    /// Adds and replaces. It stops at an entry that is cut short.
    void ReadAndUpdateNetworkPlayers(std::string_view entries);
    void OnNetworkPlayerConnected(const OnNetworkPlayerConnectedRpc& record);
    void OnNetworkPlayerDisConnected(uint8_t actorId);
    /// Reads a snapshot's mini-map block.
    void OnNetworkSnapshot(DataStreamReader& reader);
    /// Tells nobody.
    void Reset();

    /// The game keeps these two current, and the server chooses by them what this client sees.
    Vector3 playerViewCameraPosition;
    float lookAngleY = 0;

    NetworkPlayers networkPlayers;
    /// (x, z) of every player, while the mini-map is asked for.
    std::map<uint8_t, Vector2> networkPositions;

    Multicast<const NetworkPlayer&> onPlayerJoined, onPlayerLeft;
    /// For each player that was there when this client came, and for itself.
    Multicast<const NetworkPlayer&> onExistingPlayerReceived;
};

}  // namespace NORV::RealtimeMultiplayer
