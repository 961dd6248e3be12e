/*
 * Reads a client's command into views and writes or reads the entries of a snapshot, field by
 * field in a fixed order. Parsed blocks and entry data are views into the input bytes, which must
 * outlive them.
 */
#include "realtime/rpc/stream_forms.h"

namespace NORV::RealtimeMultiplayer {

std::optional<ClientUpdate> ClientUpdate::Parse(std::string_view command) {
    if (command.size() > MaxCommandBytes) return std::nullopt;
    DataStreamReader reader(command);
    // Braced initialisers run from left to right, so their order here is the order on the wire.
    ClientUpdate update{.cameraPosition = DataStreamUtility::ReadVector(reader), .lookAngleY = reader.Read<float>()};
    // A count larger than the data stops at the first failed read.
    for (int left = reader.Read<uint8_t>(); left > 0 && !reader.HasFailedReads(); --left) {
        ReportedView& view = update.views.emplace_back();
        view.viewId = reader.Read<uint16_t>();
        view.position = DataStreamUtility::ReadVector(reader);
        view.rotation = DataStreamUtility::ReadQuaternion(reader);
        for (int level = 0; level < NetworkPrecisionCount; ++level) {
            // Blocks must come in order, tagged 0, 1 and so on; any other tag spoils the whole
            // command.
            if (reader.Read<uint8_t>() != level) reader.Fail();
            view.blocks[level] = reader.ReadSized(MaxViewBlockBytes);
        }
    }
    if (reader.HasFailedReads()) return std::nullopt;
    return update;
}

void WriteShortVector(DataStreamWriter& writer, const ShortVector& vector) {
    for (const int16_t part : vector) writer.Write(part);
}

ShortVector ReadShortVector(DataStreamReader& reader) {
    return {reader.Read<int16_t>(), reader.Read<int16_t>(), reader.Read<int16_t>()};
}

// A field added here must also go into Read, at the same place, and into HeadBytes.
void SnapshotEntry::Write(DataStreamWriter& writer) const {
    writer.Write(actorId);
    writer.Write(templateId);
    writer.Write(viewId);
    writer.Write(cell);
    writer.Write(rank);
    WriteShortVector(writer, delta);
    writer.Write(precision);
    writer.WriteSized(data);
}

SnapshotEntry SnapshotEntry::Read(DataStreamReader& reader) {
    return {.actorId = reader.Read<uint8_t>(),
            .templateId = reader.Read<uint8_t>(),
            .viewId = reader.Read<uint16_t>(),
            .cell = reader.Read<uint8_t>(),
            .rank = reader.Read<uint8_t>(),
            .delta = ReadShortVector(reader),
            .precision = reader.Read<NetworkPrecision>(),
            .data = reader.ReadSized()};
}

}  // namespace NORV::RealtimeMultiplayer
