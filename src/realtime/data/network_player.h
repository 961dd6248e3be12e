#pragma once

#include <span>

#include "platform/base/delegate.h"
#include "realtime/data/data_stream.h"

namespace NORV::RealtimeMultiplayer {

/// Texts in a byte list, each as one byte of length and its UTF-8. A map is key, value, key, value.
/// `List` is FixedList128Bytes or FixedList512Bytes; what does not fit throws std::length_error.
namespace FixedListSerializer {

std::string Pack(std::span<const std::string> texts, size_t limit);
std::string Pack(const TextMap& map, size_t limit);

template <class List>
List Serialize(const auto& textsOrMap) {
    List list;
    list.Append(Pack(textsOrMap, List::Capacity));
    return list;
}

/// Both stop at an entry that is cut short.
std::vector<std::string> DeserializeToStringArray(std::string_view bytes);
TextMap Deserialize(std::string_view bytes);

}  // namespace FixedListSerializer

/// A text after its length in groups of seven bits, lowest first.
void WritePrefixedText(DataStreamWriter& writer, std::string_view text);
std::string ReadPrefixedText(DataStreamReader& reader);

/// A player as the servers announce it.
struct NetworkPlayerData {
    FixedString32Bytes playerId;
    FixedString32Bytes nickName;
    /// The packed custom properties.
    FixedList512Bytes extraData;
};

/// All of a player's properties. The client leaves the id empty, and the server fills it in.
struct UpdatePlayerCustomPropertiesRpc {
    FixedString32Bytes playerId;
    FixedList512Bytes customPlayerPropertiesData;
};

/// One player of a server or a room, the local one included.
class NetworkPlayer {
public:
    static NetworkPlayer CreatePlayer(uint8_t actorId, const NetworkPlayerData& data);
    void UpdatePlayerData(const NetworkPlayerData& data);

    /// Makes this the local player, whose properties travel through `send`.
    void SetClientWorld(Action<const UpdatePlayerCustomPropertiesRpc&> send);
    /// Adds or replaces, and tells the server. Does nothing for any but the local player.
    void SetCustomProperties(const TextMap& properties);

    /// The form inside a connection request. Reading leaves the properties packed, in `customPropertiesData`.
    std::string SerializeToBytes() const;
    static std::optional<NetworkPlayer> DeserializeFromBytes(std::string_view bytes);

    /// A count, then prefixed texts.
    std::optional<std::string> GetCustomPropertiesAsBytes() const;
    void SetCustomPropertiesFromBytes(std::string_view bytes);

    uint8_t actorId = 0;
    /// The back-end's id.
    std::string playerId;
    std::string nickName;
    FixedList512Bytes customPropertiesData;
    TextMap customProperties;

private:
    Action<const UpdatePlayerCustomPropertiesRpc&> m_Send;
};

}  // namespace NORV::RealtimeMultiplayer
