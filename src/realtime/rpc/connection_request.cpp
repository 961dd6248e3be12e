/*
 * Writes a connection request as length-prefixed fields and reads it back, with the bytes
 * reordered by a key on the way. SerializeToFixedList writes the fields and then shuffles them;
 * Deserialize undoes the shuffle and then parses. Both directions compute the same order from the
 * key and the length alone. The hash, the generator and the sort are thus part of the format, and
 * a change to one of them must reach both ends together.
 */
#include "realtime/rpc/connection_request.h"

#include <numeric>

#include "platform/base/text.h"

namespace NORV::RealtimeMultiplayer {
namespace {

int32_t TextHash(std::string_view text) {
    uint32_t halves[2] = {5381, 5381};
    size_t position = 0;
    for (const char16_t unit : ToUtf16(text)) {
        if (unit == 0) break;
        // UTF-16 units go to the two halves in turn: for "abc", a and c to the first, b to the
        // second. The multiplication binds before the xor, so "a" turns 5381 into 177573 ^ 97 =
        // 177604. Unsigned arithmetic lets overflow wrap.
        uint32_t& half = halves[position++ % 2];
        half = half * 33 ^ unit;
    }
    return halves[0] + halves[1] * 1566083941u;
}

/// Knuth's subtractive generator. Both ends must draw exactly the same numbers, overflows included.
class SubtractiveGenerator {
public:
    explicit SubtractiveGenerator(int32_t seed) {
        // INT32_MIN has no positive counterpart, so std::abs would overflow on it.
        int32_t earlier = 161803398 - (seed == INT32_MIN ? INT32_MAX : std::abs(seed));
        int32_t later = 1;
        m_State[Size] = earlier;
        for (int index = 1; index < Size; ++index) {
            // 21 and 55 share no factor, so the steps 21, 42, 8 and so on fill slots 1 to 54 once
            // each. Slot 55 was set above.
            m_State[Lag * index % Size] = later;
            earlier = std::exchange(later, Subtract(earlier, later));
        }
        for (int pass = 0; pass < 4; ++pass) {
            for (int index = 1; index <= Size; ++index) {
                // The partner lies 31 slots ahead and wraps within 1 to 55: slot 1 uses 32, slot
                // 25 uses 1. Changes are made in place, so the loop order affects the result.
                m_State[index] = Subtract(m_State[index], m_State[1 + (index + 30) % Size]);
            }
        }
    }

    int32_t Next() {
        // Both indexes run from 1 to 55 and then return to 1. The first draw takes slot 22 from
        // slot 1.
        m_Index = m_Index % Size + 1;
        m_LaggedIndex = m_LaggedIndex % Size + 1;
        const int32_t value = Subtract(m_State[m_Index], m_State[m_LaggedIndex]);
        return m_State[m_Index] = value == INT32_MAX ? value - 1 : value;
    }

private:
    static constexpr int Size = 55;
    static constexpr int Lag = 21;

    // Unsigned parameters make the subtraction wrap, where signed overflow would be undefined. A
    // negative result is raised by INT32_MAX: 3 - 5 gives 2147483645.
    static int32_t Subtract(uint32_t from, uint32_t amount) {
        const int32_t difference = from - amount;
        return difference < 0 ? difference + INT32_MAX : difference;
    }

    /// Counted from 1.
    int32_t m_State[Size + 1] = {};
    int m_Index = 0;
    int m_LaggedIndex = Lag;
};

/// For each shuffled byte, where it came from.
std::vector<size_t> ShuffledOrder(size_t length, std::string_view key) {
    SubtractiveGenerator generator(TextHash(key));
    std::vector<int32_t> ranks(length);
    std::ranges::generate(ranks, [&] { return generator.Next(); });
    std::vector<size_t> order(length);
    std::iota(order.begin(), order.end(), 0);
    // Positions are sorted by their drawn numbers: ranks 50, 10, 30 give the order 1, 2, 0, which
    // shuffles "abc" into "bca". The sort is stable so that equal ranks fall the same way on both
    // ends.
    std::ranges::stable_sort(order, {}, [&](size_t position) { return ranks[position]; });
    return order;
}

}  // namespace

std::string ConnectionRequest::SerializeToBytes() const {
    DataStreamWriter writer(FixedList4096Bytes::Capacity);
    const std::string player = user.SerializeToBytes();
    WritePrefixedText(writer, secretKey);
    WritePrefixedText(writer, serverVersion);
    writer.Write<int32_t>(player.size());
    writer.WriteBytes(player);
    WritePrefixedText(writer, sessionTicket);
    // One check after the last field covers all the writes above.
    if (writer.HasFailedWrites()) throw std::length_error("The connection request is too long");
    return writer.Bytes();
}

FixedList4096Bytes ConnectionRequest::SerializeToFixedList() const {
    if (secretKey.empty()) throw std::invalid_argument("The connection request has no secret key");
    FixedList4096Bytes list;
    list.Append(ShuffleBytes(SerializeToBytes(), secretKey));
    return list;
}

std::optional<ConnectionRequest> ConnectionRequest::DeserializeFromBytes(std::string_view bytes) {
    DataStreamReader reader(bytes);
    // Braced initializers are evaluated from left to right, so the key is read before the version,
    // as it was written.
    ConnectionRequest request{.secretKey = ReadPrefixedText(reader), .serverVersion = ReadPrefixedText(reader)};
    // A negative count reads as one far beyond the end.
    std::optional<NetworkPlayer> user = NetworkPlayer::DeserializeFromBytes(reader.ReadBytes(reader.Read<uint32_t>()));
    request.sessionTicket = ReadPrefixedText(reader);
    if (!user || reader.HasFailedReads()) return std::nullopt;
    request.user = std::move(*user);
    return request;
}

std::optional<ConnectionRequest> ConnectionRequest::Deserialize(std::string_view shuffled, std::string_view key) {
    return DeserializeFromBytes(UnShuffleBytes(shuffled, key));
}

std::string ConnectionRequest::ShuffleBytes(std::string_view bytes, std::string_view key) {
    std::string shuffled;
    for (const size_t position : ShuffledOrder(bytes.size(), key)) shuffled += bytes[position];
    return shuffled;
}

std::string ConnectionRequest::UnShuffleBytes(std::string_view bytes, std::string_view key) {
    std::string restored(bytes.size(), '\0');
    size_t next = 0;
    // The inverse of ShuffleBytes: with the order 1, 2, 0, "bca" puts b at 1, c at 2 and a at 0.
    for (const size_t position : ShuffledOrder(bytes.size(), key)) restored[position] = bytes[next++];
    return restored;
}

}  // namespace NORV::RealtimeMultiplayer
