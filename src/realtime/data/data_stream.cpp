/*
 * Moves length-prefixed texts and single bits through a bounded buffer, filling and emptying each
 * byte from its low bit and carrying a partly used byte over to the next call for bits.
 */
#include "realtime/data/data_stream.h"

namespace NORV::RealtimeMultiplayer {

void DataStreamWriter::WriteSized(std::string_view bytes) {
    m_HasFailed |= bytes.size() > UINT16_MAX;
    // Length and bytes are checked together, so a length never goes out without its text.
    if (bytes.size() > UINT16_MAX || !HasRoomFor(sizeof(uint16_t) + bytes.size())) return;
    Write<uint16_t>(bytes.size());
    WriteBytes(bytes);
}

void DataStreamWriter::WriteRawBits(uint32_t value, int bitCount) {
    // Only new bytes need room: 12 bits with 3 free take (12 - 3 + 7) / 8 = 2.
    if (!HasRoomFor((bitCount - m_FreeBits + 7) / 8)) return;
    for (int bit = 0; bit < bitCount; ++bit) {
        if (m_FreeBits == 0) {
            m_Bytes += '\0';
            m_FreeBits = 8;
        }
        m_Bytes.back() |= (value >> bit & 1) << (8 - m_FreeBits--);
    }
}

void DataStreamWriter::Clear() {
    m_Bytes.clear();
    m_FreeBits = 0;
    m_HasFailed = false;
}

std::string_view DataStreamReader::ReadSized(size_t maxBytes) {
    const auto length = Read<uint16_t>();
    if (length <= maxBytes) return ReadBytes(length);
    Fail();
    return {};
}

uint32_t DataStreamReader::ReadRawBits(int bitCount) {
    uint32_t value = 0;
    for (int bit = 0; bit < bitCount; ++bit) {
        if (m_BitCount == 0) {
            m_Bits = Read<uint8_t>();
            // Must follow the read, which resets the count to 0.
            m_BitCount = 8;
        }
        value |= (m_Bits & 1u) << bit;
        m_Bits >>= 1;
        --m_BitCount;
    }
    return value;
}

}  // namespace NORV::RealtimeMultiplayer
