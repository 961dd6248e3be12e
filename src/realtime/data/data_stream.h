#pragma once

// Little-endian numbers, texts and raw bits over a bounded buffer. Neither side throws: a write that does not fit is
// dropped whole, a read past the end yields zeros, and both leave a mark. Bits go least significant first, and
// whatever follows them starts on the next byte.

#include <cstring>

#include "realtime/data/fixed_containers.h"

namespace NORV::RealtimeMultiplayer {

/// Not bool, which has a different form in each place.
template <class T>
concept WireNumber = (std::is_arithmetic_v<T> || std::is_enum_v<T>) && !std::is_same_v<T, bool>;

class DataStreamWriter {
public:
    explicit DataStreamWriter(size_t capacity) : m_Capacity(capacity) {}

    template <WireNumber T>
    void Write(T value) {
        WriteBytes({reinterpret_cast<const char*>(&value), sizeof(value)});
    }
    void WriteBytes(std::string_view bytes) {
        m_FreeBits = 0;
        if (HasRoomFor(bytes.size())) m_Bytes += bytes;
    }
    /// A 16-bit length, then the bytes.
    void WriteSized(std::string_view bytes);
    void WriteRawBits(uint32_t value, int bitCount);

    const std::string& Bytes() const { return m_Bytes; }
    size_t Length() const { return m_Bytes.size(); }
    bool HasFailedWrites() const { return m_HasFailed; }
    /// Starts again in the same memory.
    void Clear();

private:
    bool HasRoomFor(size_t count) {
        const bool fits = count <= m_Capacity - m_Bytes.size();
        m_HasFailed |= !fits;
        return fits;
    }

    size_t m_Capacity;
    std::string m_Bytes;
    /// Unused high bits of the last byte.
    int m_FreeBits = 0;
    bool m_HasFailed = false;
};

/// The bytes must outlive it.
class DataStreamReader {
public:
    explicit DataStreamReader(std::string_view bytes) : m_Rest(bytes) {}

    template <WireNumber T>
    T Read() {
        T value{};
        const std::string_view bytes = ReadBytes(sizeof(value));
        if (!bytes.empty()) std::memcpy(&value, bytes.data(), sizeof(value));
        return value;
    }
    /// Empty when fewer are left.
    std::string_view ReadBytes(size_t count) {
        m_BitCount = 0;
        if (count > m_Rest.size()) {
            Fail();
            return {};
        }
        const std::string_view bytes = m_Rest.substr(0, count);
        m_Rest.remove_prefix(count);
        return bytes;
    }
    /// A length above `maxBytes` reads as empty, leaves the bytes unread and fails the reader.
    std::string_view ReadSized(size_t maxBytes = UINT16_MAX);
    uint32_t ReadRawBits(int bitCount);

    std::string_view Rest() const { return m_Rest; }
    bool HasFailedReads() const { return m_HasFailed; }
    void Fail() { m_HasFailed = true; }

private:
    std::string_view m_Rest;
    /// What is left of a partly read byte.
    uint8_t m_Bits = 0;
    int m_BitCount = 0;
    bool m_HasFailed = false;
};

}  // namespace NORV::RealtimeMultiplayer
