/*
 * Turns a player's id, nickname and custom properties into bytes and back. Server records carry
 * the properties as a packed list with one-byte lengths, which `UpdatePlayerData` unpacks into the
 * map and `SetCustomProperties` packs again to send. The connection form puts two prefixed texts
 * before that same packed list, while the counted form prefixes each key and value. Readers
 * consume fields in the order they were written, so both sides of a layout must change together.
 */
#include "realtime/data/network_player.h"

#include "platform/base/log.h"
#include "platform/base/text.h"

namespace NORV::RealtimeMultiplayer {
namespace {

constexpr size_t MaxFormBytes = 1 << 20;
constexpr int MoreFollows = 0x80;

}  // namespace

std::string FixedListSerializer::Pack(std::span<const std::string> texts, size_t limit) {
    std::string bytes;
    for (const std::string& text : texts) {
        // The 1 is the length byte: a text of 3 bytes takes 4 of the limit, and an empty one still
        // takes 1.
        if (bytes.size() + 1 + text.size() > limit) {
            throw std::length_error(fmt::format("Data exceeds FixedList capacity of {0} bytes.", limit));
        }
        if (text.size() > UINT8_MAX) throw std::length_error("A packed text holds at most 255 bytes.");
        bytes += static_cast<char>(text.size());
        bytes += text;
    }
    return bytes;
}

std::string FixedListSerializer::Pack(const TextMap& map, size_t limit) {
    std::vector<std::string> texts;
    for (const auto& [key, value] : map) texts.insert(texts.end(), {key, value});
    return Pack(texts, limit);
}

std::vector<std::string> FixedListSerializer::DeserializeToStringArray(std::string_view bytes) {
    std::vector<std::string> texts;
    for (DataStreamReader reader(bytes); !reader.Rest().empty();) {
        const std::string_view text = reader.ReadBytes(reader.Read<uint8_t>());
        if (reader.HasFailedReads()) break;
        texts.push_back(ToUtf8(ToUtf32(text)));
    }
    return texts;
}

TextMap FixedListSerializer::Deserialize(std::string_view bytes) {
    const std::vector<std::string> texts = DeserializeToStringArray(bytes);
    TextMap map;
    // Testing `key + 1` drops a last key without a value and copes with an empty list: of 5 texts,
    // pairs 0-1 and 2-3 are kept. A repeated key keeps its last value.
    for (size_t key = 0; key + 1 < texts.size(); key += 2) map[texts[key]] = texts[key + 1];
    return map;
}

void WritePrefixedText(DataStreamWriter& writer, std::string_view text) {
    size_t length = text.size();
    // The narrowing to one byte drops the higher bits, which later rounds write. A length of 300
    // becomes 172 (its low seven bits, 44, plus the flag 128) and then 2.
    for (; length >= MoreFollows; length >>= 7) writer.Write<uint8_t>(length | MoreFollows);
    writer.Write<uint8_t>(length);
    writer.WriteBytes(text);
}

std::string ReadPrefixedText(DataStreamReader& reader) {
    size_t length = 0;
    // At most five groups are read, at shifts 0 to 28. The bytes 172 and 2 give 44 + (2 << 7) =
    // 300. A fifth group that still has its flag set fails the reader, which callers notice
    // through `HasFailedReads`.
    for (int shift = 0; shift < 32; shift += 7) {
        const size_t group = reader.Read<uint8_t>();
        length |= (group % MoreFollows) << shift;
        if (group < MoreFollows) return std::string(reader.ReadBytes(length));
    }
    reader.Fail();
    return {};
}

NetworkPlayer NetworkPlayer::CreatePlayer(uint8_t actorId, const NetworkPlayerData& data) {
    NetworkPlayer player;
    player.actorId = actorId;
    player.UpdatePlayerData(data);
    return player;
}

void NetworkPlayer::UpdatePlayerData(const NetworkPlayerData& data) {
    playerId = data.playerId.View();
    nickName = data.nickName.View();
    customProperties = FixedListSerializer::Deserialize(data.extraData.Bytes());
}

void NetworkPlayer::SetClientWorld(Action<const UpdatePlayerCustomPropertiesRpc&> send) {
    m_Send = std::move(send);
    actorId = 1;
}

void NetworkPlayer::SetCustomProperties(const TextMap& properties) {
    if (!m_Send) return;
    for (const auto& [key, value] : properties) customProperties[key] = value;
    // Sends the whole merged map, not just the entries passed in.
    m_Send({.customPlayerPropertiesData = FixedListSerializer::Serialize<FixedList512Bytes>(customProperties)});
}

std::string NetworkPlayer::SerializeToBytes() const {
    DataStreamWriter writer(MaxFormBytes);
    WritePrefixedText(writer, playerId);
    WritePrefixedText(writer, nickName);
    // The packed properties carry no length of their own: the reader takes all that remains, so
    // they must stay last. Packing to this capacity keeps them within what `DeserializeFromBytes`
    // accepts.
    writer.WriteBytes(FixedListSerializer::Pack(customProperties, FixedList512Bytes::Capacity));
    return writer.Bytes();
}

std::optional<NetworkPlayer> NetworkPlayer::DeserializeFromBytes(std::string_view bytes) {
    DataStreamReader reader(bytes);
    NetworkPlayer player;
    player.playerId = ReadPrefixedText(reader);
    player.nickName = ReadPrefixedText(reader);
    // The size is checked before the append, so a rest that is too long rejects the whole player.
    if (reader.HasFailedReads() || reader.Rest().size() > FixedList512Bytes::Capacity) return std::nullopt;
    player.customPropertiesData.Append(reader.Rest());
    return player;
}

std::optional<std::string> NetworkPlayer::GetCustomPropertiesAsBytes() const {
    DataStreamWriter writer(MaxFormBytes);
    writer.Write<uint8_t>(customProperties.size());
    for (const auto& [key, value] : customProperties) {
        WritePrefixedText(writer, key);
        WritePrefixedText(writer, value);
    }
    if (!writer.HasFailedWrites()) return writer.Bytes();
    Log::Info("Error serializing customProperties: they are too large");
    return std::nullopt;
}

void NetworkPlayer::SetCustomPropertiesFromBytes(std::string_view bytes) {
    DataStreamReader reader(bytes);
    const int count = reader.Read<uint8_t>();
    // The old properties go only once a count has been read, so empty input leaves them as they
    // were.
    if (!reader.HasFailedReads()) customProperties.clear();
    for (int index = 0; index < count && !reader.HasFailedReads(); ++index) {
        const std::string key = ReadPrefixedText(reader);
        const std::string value = ReadPrefixedText(reader);
        // A pair that is cut short is not stored, but the pairs before it stay.
        if (!reader.HasFailedReads()) customProperties[key] = value;
    }
    if (reader.HasFailedReads()) Log::Info("Error deserializing customProperties: the bytes end early");
}

}  // namespace NORV::RealtimeMultiplayer
