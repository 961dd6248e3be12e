#pragma once

// The pieces of the two streams: the client's command of each tick, and the server's snapshot.

#include "realtime/data/data_stream_utility.h"

namespace NORV::RealtimeMultiplayer {

inline constexpr size_t MaxCommandBytes = 5000;
/// What one view's observers may write at one precision.
inline constexpr size_t MaxViewBlockBytes = 500;
/// A snapshot counts positions in hundredths of a metre from its origin.
inline constexpr float DeltaPosScale = 100;
inline constexpr float InvDeltaPosScale = 0.01f;

/// One of the sender's own views. The blocks point into the command.
struct ReportedView {
    uint16_t viewId = 0;
    Vector3 position;
    Quaternion rotation;
    std::array<std::string_view, NetworkPrecisionCount> blocks;
};

struct ClientUpdate {
    /// Nothing for malformed bytes.
    static std::optional<ClientUpdate> Parse(std::string_view command);

    Vector3 cameraPosition;
    float lookAngleY = 0;
    std::vector<ReportedView> views;
};

using ShortVector = std::array<int16_t, 3>;

void WriteShortVector(DataStreamWriter& writer, const ShortVector& vector);
ShortVector ReadShortVector(DataStreamReader& reader);

inline Vector3 ToVector(const ShortVector& vector) {
    return {vector[0], vector[1], vector[2]};
}

/// One view as one receiver sees it.
struct SnapshotEntry {
    /// Without its data.
    static constexpr size_t HeadBytes = 15;

    void Write(DataStreamWriter& writer) const;
    static SnapshotEntry Read(DataStreamReader& reader);

    uint8_t actorId = 0;
    uint8_t templateId = 0;
    uint16_t viewId = 0;
    /// How many rings of cells lie between it and the receiver.
    uint8_t cell = 0;
    /// By distance, within that ring.
    uint8_t rank = 0;
    ShortVector delta{};
    NetworkPrecision precision = NetworkPrecision::High;
    /// Without data, the position means nothing.
    std::string_view data;
};

}  // namespace NORV::RealtimeMultiplayer
