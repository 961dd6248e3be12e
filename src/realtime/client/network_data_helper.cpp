/*
 * Keeps two tables keyed by actor id: the players and their mini-map positions. Player lists and
 * connect records store an entry before raising its event, and a disconnect removes the entry
 * before raising its own, so listeners find the table already changed. The lookups read that same
 * table and return a fallback value for an unknown player.
 */
#include "realtime/client/network_data_helper.h"

#include "realtime/rpc/record_codec.h"

namespace NORV::RealtimeMultiplayer {

const NetworkPlayer* NetworkDataHelper::FindPlayer(uint8_t actorId) const {
    const auto found = networkPlayers.find(actorId);
    return found == networkPlayers.end() ? nullptr : &found->second;
}

std::string NetworkDataHelper::GetPlayerName(uint8_t actorId) const {
    const NetworkPlayer* player = FindPlayer(actorId);
    return player ? player->nickName : "NA";
}

std::string NetworkDataHelper::GetBackendIdFromActorId(uint8_t actorId) const {
    const NetworkPlayer* player = FindPlayer(actorId);
    return player ? player->playerId : "";
}

uint8_t NetworkDataHelper::GetActorIdFromBackendId(std::string_view playerId) const {
    for (const auto& [actorId, player] : networkPlayers) {
        if (player.playerId == playerId) return actorId;
    }
    return 0;
}

void NetworkDataHelper::ReadAndUpdateNetworkPlayers(std::string_view entries) {
    Log::Info("Processed ReadAndUpdateNetworkPlayers || ");
    for (DataStreamReader reader(entries); !reader.Rest().empty();) {
        const auto actorId = reader.Read<uint8_t>();
        NetworkPlayerData data;
        Wire<NetworkPlayerData>::Read(reader, data);
        // Checked after both reads and before the store, so a truncated entry does not enter the
        // table. Whole entries ahead of it stay and have already been announced.
        if (reader.HasFailedReads()) return;
        const NetworkPlayer player = networkPlayers[actorId] = NetworkPlayer::CreatePlayer(actorId, data);
        onExistingPlayerReceived(player);
    }
}

void NetworkDataHelper::OnNetworkPlayerConnected(const OnNetworkPlayerConnectedRpc& record) {
    const NetworkPlayer player = NetworkPlayer::CreatePlayer(record.actorId, record.networkPlayerData);
    networkPlayers[record.actorId] = player;
    onPlayerJoined(player);
}

void NetworkDataHelper::OnNetworkPlayerDisConnected(uint8_t actorId) {
    Log::Info("Player disconnected: {0}", actorId);
    // The extracted node owns the player until the listeners have run. For an unknown actor the
    // node is empty and no event is raised.
    if (const auto removed = networkPlayers.extract(actorId)) onPlayerLeft(removed.mapped());
}

void NetworkDataHelper::OnNetworkSnapshot(DataStreamReader& reader) {
    // Each block replaces the last one, so a player missing from it loses its position.
    networkPositions.clear();
    for (int left = reader.Read<uint8_t>(); left > 0; --left) {
        const auto actorId = reader.Read<uint8_t>();
        // Braces evaluate their items from left to right, so x is read before z; function
        // arguments in parentheses would not guarantee that order.
        const Vector2 position{reader.Read<int16_t>(), reader.Read<int16_t>()};
        if (reader.HasFailedReads()) return;
        networkPositions[actorId] = position;
    }
}

void NetworkDataHelper::Reset() {
    networkPlayers.clear();
    networkPositions.clear();
}

}  // namespace NORV::RealtimeMultiplayer
