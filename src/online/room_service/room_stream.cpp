/*
 * Packs values into bytes and unpacks them, with vectors and quaternions as runs of four-byte
 * floats, so each Receive call must match the type of the SendNext call that wrote the value.
 */
#include "online/room_service/room_stream.h"

#include <bit>

namespace NORV::Velkor {
namespace {

/// Room for every component of a view.
constexpr size_t MostUpdateBytes = 4096;

}  // namespace

RoomStream::RoomStream() : m_IsWriting(true), m_Writer(MostUpdateBytes), m_Reader({}) {}

RoomStream::RoomStream(std::string_view bytes) : m_IsWriting(false), m_Writer(0), m_Reader(bytes) {}

void RoomStream::SendFloat(float value) {
    m_Writer.Write(std::bit_cast<uint32_t>(value));
}

float RoomStream::ReceiveFloat() {
    return std::bit_cast<float>(m_Reader.Read<uint32_t>());
}

void RoomStream::SendNext(std::string_view value) {
    // The length goes ahead as 16 bits, so 65535 bytes is the longest text; a longer one throws
    // before any of it is written.
    if (value.size() > UINT16_MAX) throw BufferError("A text too long for the stream");
    m_Writer.Write(static_cast<uint16_t>(value.size()));
    m_Writer.WriteBytes(value);
}

void RoomStream::SendNext(const Vector3& value) {
    SendFloat(value.x);
    SendFloat(value.y);
    SendFloat(value.z);
}

void RoomStream::SendNext(const Quaternion& value) {
    SendFloat(value.x);
    SendFloat(value.y);
    SendFloat(value.z);
    SendFloat(value.w);
}

std::string RoomStream::ReceiveText() {
    return std::string(m_Reader.ReadBytes(m_Reader.Read<uint16_t>()));
}

Vector3 RoomStream::ReceiveVector() {
    const float x = ReceiveFloat(), y = ReceiveFloat(), z = ReceiveFloat();
    return {x, y, z};
}

Quaternion RoomStream::ReceiveQuaternion() {
    // Named values fix the order of the reads, which differs from the constructor's: w arrives
    // last but is passed first.
    const float x = ReceiveFloat(), y = ReceiveFloat(), z = ReceiveFloat(), w = ReceiveFloat();
    return Quaternion(w, x, y, z);
}

}  // namespace NORV::Velkor
