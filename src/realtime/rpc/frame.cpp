/*
 * Turns frames into transport bytes and back. Each frame starts with its kind and time; a record
 * adds its id and a sized body, while other kinds take the rest as their body.
 */
#include "realtime/rpc/frame.h"

namespace NORV::RealtimeMultiplayer {

std::optional<Frame> Frame::Parse(std::string_view bytes) {
    DataStreamReader reader(bytes);
    // The initializers run in this order, which must match ToBytes. For a record, the body is
    // replaced below.
    Frame frame{.kind = reader.Read<FrameKind>(), .time = reader.Read<uint32_t>(), .body = reader.Rest()};
    if (frame.kind == FrameKind::Record) {
        frame.recordId = reader.Read<RecordId>();
        frame.body = reader.ReadSized(MaxRecordBytes);
        // Record ids count from 1, and bytes left over after the body make the frame malformed.
        if (frame.recordId < 1 || frame.recordId > AllRecordTypes().size() || !reader.Rest().empty()) reader.Fail();
    }
    if (reader.HasFailedReads() || frame.kind > FrameKind::Clock) return std::nullopt;
    return frame;
}

std::string Frame::ToBytes() const {
    DataStreamWriter writer(MaxFrameBytes);
    writer.Write(kind);
    writer.Write(time);
    if (kind == FrameKind::Record) {
        writer.Write(recordId);
        writer.WriteSized(body);
    } else {
        writer.WriteBytes(body);
    }
    return writer.Bytes();
}

std::string HelloFrame(uint32_t time) {
    DataStreamWriter version(sizeof(ProtocolVersion));
    version.Write(ProtocolVersion);
    return Frame{.kind = FrameKind::Hello, .time = time, .body = version.Bytes()}.ToBytes();
}

}  // namespace NORV::RealtimeMultiplayer
