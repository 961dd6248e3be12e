/*
 * Describes the challenge records for JSON, names the statistic of each challenge type, and turns
 * requests and slot lists into compact byte blobs and back. BlobWriter appends values to one
 * string and BlobReader takes them off the front in the same order, so a writing function and its
 * reading counterpart must change together. A failed read gives an empty optional, which the
 * callers pass on, so a blob that ends too early never yields a partial record.
 */
#include "gameplay/missions/data/challenge_data.h"

#include <bit>
#include <cstring>

#include "platform/base/json_record.h"

namespace NORV::Velkor {

DEFINE_JSON(ChallengeConfig, (), (enabled, dailyPlayLimit));
DEFINE_JSON(ChallengeRewards, (), (rewards, xp));
DEFINE_JSON(ChallengeModeRequestConfig, (), (challengeModeType, participantId));
DEFINE_JSON(GrantChallengeRewardsRequest, (), (challengeType, statisticName, inventoryItems, xp));
DEFINE_JSON(GrantChallengeRewardsResult, (BackendCommonFunctionResult), (InventoryItems, currentXp));
DEFINE_JSON(ChallengeWinsOwed, (), (wins));
DEFINE_JSON(ChallengePlays, (), (day, plays));

std::string_view ChallengeStatisticName(ChallengeModeType type) {
    switch (type) {
        case ChallengeModeType::StreetRace:
            return "StreetRace";
        // Not the type's name: the leaderboards were named first.
        case ChallengeModeType::ClimbingChallenge:
            return "ClimbingRace";
        case ChallengeModeType::DriftPoint:
            return "DriftPoint";
        case ChallengeModeType::RandomPoint:
            return "RandomPoint";
    }
    // Reached by numbers outside the enum, such as a 7 that TypeOf casts from a blob.
    return {};
}

namespace {

static_assert(std::endian::native == std::endian::little, "the challenge blobs are written as they lie in memory");

class BlobWriter {
public:
    template <class T>
    void Write(T value) {
        // Copies the value's raw bytes, so T must be a plain number. Callers name the width: an
        // int32_t of 1 becomes 01 00 00 00.
        m_Bytes.append(reinterpret_cast<const char*>(&value), sizeof(value));
    }
    /// UTF-8 bytes after their count, seven bits a byte, the lowest first.
    void WriteText(std::string_view text) {
        size_t count = text.size();
        // The high bit marks that another byte follows. A text of 300 bytes gets the prefix AC 02:
        // the low seven bits are 44, sent as 0xAC with the mark, and 300 >> 7 leaves 2.
        while (count >= 0x80) {
            m_Bytes.push_back(static_cast<char>(0x80 | (count & 0x7F)));
            count >>= 7;
        }
        m_Bytes.push_back(static_cast<char>(count));
        m_Bytes.append(text);
    }
    void WriteTexts(const std::vector<std::string>& texts) {
        Write<int32_t>(static_cast<int32_t>(texts.size()));
        for (const std::string& text : texts) WriteText(text);
    }
    // Moves the bytes out, so it is the last call on a writer.
    std::string Take() { return std::move(m_Bytes); }

private:
    std::string m_Bytes;
};

/// Every read checks what remains first, so that no count from the network sizes anything by itself.
class BlobReader {
public:
    explicit BlobReader(std::string_view bytes) : m_Rest(bytes) {}

    template <class T>
    std::optional<T> Read() {
        if (m_Rest.size() < sizeof(T)) return std::nullopt;
        T value;
        // Copied rather than read through a cast pointer, since a number may start at any offset
        // in the blob, aligned for T or not.
        std::memcpy(&value, m_Rest.data(), sizeof(T));
        m_Rest.remove_prefix(sizeof(T));
        return value;
    }
    std::optional<std::string> ReadText() {
        // Sixty-four bits wide, because five bytes of seven bits can carry 35.
        uint64_t count = 0;
        for (int shift = 0;; shift += 7) {
            // The fifth byte is read at shift 28; a prefix that asks for a sixth is refused, which
            // also ends the loop on endless marks.
            if (shift > 28 || m_Rest.empty()) return std::nullopt;
            const auto byte = static_cast<uint8_t>(m_Rest.front());
            m_Rest.remove_prefix(1);
            // For AC 02 the first byte gives 44 and the second adds 2 << 7, or 256, which makes
            // 300.
            count |= static_cast<uint64_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) break;
        }
        // Needed before substr, which would quietly return a shorter text instead of failing.
        if (count > m_Rest.size()) return std::nullopt;
        std::string text(m_Rest.substr(0, count));
        m_Rest.remove_prefix(count);
        return text;
    }
    /// A count that the remaining bytes cannot hold, at one byte a text at least, is refused.
    std::optional<std::vector<std::string>> ReadTexts() {
        const std::optional<int32_t> count = Read<int32_t>();
        if (!count || *count < 0 || static_cast<size_t>(*count) > m_Rest.size()) return std::nullopt;
        std::vector<std::string> texts;
        // Bounded by the check above: with 10 bytes left, a count of 11 never gets here.
        texts.reserve(*count);
        for (int32_t index = 0; index < *count; ++index) {
            std::optional<std::string> text = ReadText();
            if (!text) return std::nullopt;
            texts.push_back(std::move(*text));
        }
        return texts;
    }
    size_t Remaining() const { return m_Rest.size(); }

private:
    std::string_view m_Rest;
};

// Carries a failed read through the cast, so that callers test the type like the other values.
std::optional<ChallengeModeType> TypeOf(std::optional<int32_t> value) {
    if (!value) return std::nullopt;
    return static_cast<ChallengeModeType>(*value);
}

}  // namespace

std::string ChallengeModeRequestConfig::ToByteArray() const {
    BlobWriter writer;
    writer.Write<int32_t>(static_cast<int32_t>(challengeModeType));
    writer.WriteTexts(participantId);
    return writer.Take();
}

std::optional<ChallengeModeRequestConfig> ChallengeModeRequestConfig::FromByteArray(std::string_view bytes) {
    BlobReader reader(bytes);
    const std::optional<ChallengeModeType> type = TypeOf(reader.Read<int32_t>());
    if (!type) return std::nullopt;
    std::optional<std::vector<std::string>> ids = reader.ReadTexts();
    if (!ids) return std::nullopt;
    return ChallengeModeRequestConfig{*type, std::move(*ids)};
}

std::string ChallengeModeNetworkData::SerializeChallengeModeNetworkData(
    const OrderedMap<int, ChallengeModeNetworkData>& slots) {
    BlobWriter writer;
    writer.Write<int32_t>(static_cast<int32_t>(slots.size()));
    for (const auto& [key, record] : slots) {
        // The order here is the format: key, slot, start time, type, participants. It differs from
        // the order of the struct's fields.
        writer.Write<int32_t>(key);
        writer.Write<int32_t>(record.slotId);
        writer.Write<double>(record.startTime);
        writer.Write<int32_t>(static_cast<int32_t>(record.challengeModeType));
        writer.WriteTexts(record.participantId);
    }
    return writer.Take();
}

std::optional<OrderedMap<int, ChallengeModeNetworkData>> ChallengeModeNetworkData::DeserializeChallengeModeNetworkData(
    std::string_view bytes) {
    // An entry takes 24 bytes before its texts.
    constexpr size_t EntryBytes = 4 + 4 + 8 + 4 + 4;
    BlobReader reader(bytes);
    const std::optional<int32_t> count = reader.Read<int32_t>();
    // Dividing what remains avoids a product that could overflow. With 50 bytes left, 50 / 24
    // allows two entries, so a count of 3 is refused.
    if (!count || *count < 0 || static_cast<size_t>(*count) > reader.Remaining() / EntryBytes) return std::nullopt;
    OrderedMap<int, ChallengeModeNetworkData> slots;
    for (int32_t index = 0; index < *count; ++index) {
        const std::optional<int32_t> key = reader.Read<int32_t>();
        const std::optional<int32_t> slotId = reader.Read<int32_t>();
        const std::optional<double> startTime = reader.Read<double>();
        const std::optional<ChallengeModeType> type = TypeOf(reader.Read<int32_t>());
        // Each value needs its own test, as a later read can succeed after a failed one: with 5
        // bytes left the double fails, yet the 4-byte type still fits.
        if (!key || !slotId || !startTime || !type) return std::nullopt;
        std::optional<std::vector<std::string>> ids = reader.ReadTexts();
        if (!ids) return std::nullopt;
        // A key that occurs twice keeps its last entry, so the map can be smaller than the count.
        slots[*key] = {.slotId = *slotId,
                       .challengeModeType = *type,
                       .participantId = std::move(*ids),
                       .startTime = *startTime,
                       .networkSeed = 0};
    }
    return slots;
}

}  // namespace NORV::Velkor
