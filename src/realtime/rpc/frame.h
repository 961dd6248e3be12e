#pragma once

// What client and servers put into one message of the transport. docs/protocols.md gives the bytes.

#include "realtime/rpc/record_codec.h"

namespace NORV::RealtimeMultiplayer {

inline constexpr uint16_t ProtocolVersion = 1;
inline constexpr size_t MaxFrameBytes = 1 << 16;

enum class FrameKind : uint8_t {
    /// The server's first word: its protocol version.
    Hello,
    Approved,
    Record,
    /// A command on the way up, a snapshot on the way down. It may be lost.
    Stream,
    /// The server's clock, for a client that gets no snapshots. It may be lost.
    Clock,
};

struct Frame {
    /// Nothing for a malformed frame, or a record type that does not exist.
    static std::optional<Frame> Parse(std::string_view bytes);
    std::string ToBytes() const;

    FrameKind kind = FrameKind::Clock;
    /// The server's clock in milliseconds; a client sends 0.
    uint32_t time = 0;
    /// Of a record only.
    RecordId recordId = 0;
    /// Points into the bytes that were parsed.
    std::string_view body;
};

template <class Record>
std::string FrameOf(const Record& record, uint32_t time = 0) {
    return Frame{FrameKind::Record, time, TypeOfRecord<Record>().id, Encode(record)}.ToBytes();
}

std::string HelloFrame(uint32_t time);

}  // namespace NORV::RealtimeMultiplayer
