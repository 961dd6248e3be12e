#pragma once

// One view's update on the room service: each observed component's values, one after another in authored order,
// with no tags between them. The owner writes; every other copy reads the same values back in the same order.
// A read past the end throws BufferError, and the rest of that update is dropped.

#include <string>
#include <string_view>

#include "platform/base/math.h"
#include "platform/net/buffer.h"

namespace NORV::Velkor {

class RoomStream {
public:
    /// For writing.
    RoomStream();
    /// For reading; the bytes must outlive it.
    explicit RoomStream(std::string_view bytes);

    bool IsWriting() const { return m_IsWriting; }
    bool IsReading() const { return !m_IsWriting; }

    void SendNext(uint8_t value) { m_Writer.Write(value); }
    void SendNext(bool value) { m_Writer.Write<uint8_t>(value ? 1 : 0); }
    void SendNext(int16_t value) { m_Writer.Write(value); }
    void SendNext(int32_t value) { m_Writer.Write(value); }
    void SendNext(std::string_view value);
    void SendNext(const Vector3& value);
    void SendNext(const Quaternion& value);

    uint8_t ReceiveByte() { return m_Reader.Read<uint8_t>(); }
    bool ReceiveBool() { return m_Reader.Read<uint8_t>() != 0; }
    int16_t ReceiveInt16() { return m_Reader.Read<int16_t>(); }
    int32_t ReceiveInt() { return m_Reader.Read<int32_t>(); }
    std::string ReceiveText();
    Vector3 ReceiveVector();
    Quaternion ReceiveQuaternion();

    const std::string& Bytes() const { return m_Writer.Bytes(); }
    bool IsAtEnd() const { return m_Reader.Rest().empty(); }

private:
    float ReceiveFloat();
    void SendFloat(float value);

    bool m_IsWriting;
    BufferWriter m_Writer;
    BufferReader m_Reader;
};

/// Who sent what a component reads, and when.
struct RoomMessageInfo {
    int senderActor = 0;
    /// On the shared clock, in seconds.
    double sentServerTime = 0;
};

/// A component that takes part in its view's stream.
class IRoomStreamObserver {
public:
    virtual ~IRoomStreamObserver() = default;
    virtual void OnRelaySerializeView(RoomStream& stream, const RoomMessageInfo& info) = 0;
};

}  // namespace NORV::Velkor
