#pragma once

#include "realtime/data/network_player.h"

namespace NORV::RealtimeMultiplayer {

/// What a client shows before it is let in. The shuffle only keeps strangers' clients out; the ticket is the proof.
struct ConnectionRequest {
    std::string SerializeToBytes() const;
    /// Shuffled with the secret key. Throws without a key, and when it is too long for the approval record.
    FixedList4096Bytes SerializeToFixedList() const;

    /// Nothing for malformed bytes.
    static std::optional<ConnectionRequest> DeserializeFromBytes(std::string_view bytes);
    static std::optional<ConnectionRequest> Deserialize(std::string_view shuffled, std::string_view key);

    static std::string ShuffleBytes(std::string_view bytes, std::string_view key);
    static std::string UnShuffleBytes(std::string_view bytes, std::string_view key);

    /// For a game server, the game's id.
    std::string secretKey;
    std::string serverVersion;
    NetworkPlayer user;
    /// Empty when the servers hand the player on.
    std::string sessionTicket;
};

}  // namespace NORV::RealtimeMultiplayer
