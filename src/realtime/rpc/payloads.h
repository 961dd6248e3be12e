#pragma once

// Answers that are too long for one record. Rooms send typed payloads inside RpcMessage; the lobby sends its
// listings as large payloads inside LargePayloadFragmentRpc.

#include <map>
#include <variant>

#include "realtime/data/connection_records.h"
#include "realtime/data/lobby_records.h"
#include "realtime/data/room_records.h"
#include "realtime/rpc/record_codec.h"

namespace NORV::RealtimeMultiplayer {

/// A type's position here is its index on the wire.
using TypedPayload =
    std::variant<NetworkPlayerData, GameRoomBasicData, RoomComponent, RoomOptions, RoomProperty, RoomSearchQuery,
                 RoomQueryItem, RoomJoinSuccessRpc, RoomPlayerListRpc, RoomSearchResultRpc, RpcFragmentInfo>;

namespace DataSerializer {

inline constexpr size_t MaxFragmentedPackedDataSize = 16384;

/// Throws when it does not fit.
std::string Serialize(const TypedPayload& payload);
/// Nothing, and a log line, for an unknown index or short data.
std::optional<TypedPayload> DeSerialize(std::string_view bytes);

}  // namespace DataSerializer

inline constexpr size_t MaxPackageSize = 1350;

/// One whole message, or fragments of MaxPackageSize bytes.
std::vector<RpcMessage> SplitRpcMessage(uint16_t messageId, std::string_view serializedPayload);

class RpcMessageAssembler {
public:
    /// The payload, once this message completes one.
    std::optional<TypedPayload> Add(const RpcMessage& message);
    void Clear() { m_Fragments.clear(); }

private:
    std::optional<TypedPayload> AddFragment(const RpcMessage& fragment);

    /// By message id, then by fragment index.
    OrderedMap<uint16_t, std::map<uint8_t, std::string>> m_Fragments;
};

namespace CustomizedRpcConfig {
inline constexpr size_t MaxPayloadSize = 8192;
inline constexpr size_t MaxFragmentSize = 1150;
}  // namespace CustomizedRpcConfig

/// Nothing, and a log line, for more than MaxPayloadSize bytes.
std::vector<LargePayloadFragmentRpc> SplitLargePayload(int32_t messageId, uint8_t payloadType, std::string_view bytes);

struct LargePayload {
    uint8_t payloadType = 0;
    std::string bytes;
};

/// Fragments are joined in the order in which they come.
class LargePayloadAssembler {
public:
    /// The payload, once this fragment completes one. `now` is in seconds.
    std::optional<LargePayload> Add(const LargePayloadFragmentRpc& fragment, double now);
    void Clear() { m_Messages.clear(); }

private:
    struct RpcReassemblyData {
        int32_t totalFragments = 0;
        int32_t receivedFragments = 0;
        double timeReceived = 0;
        LargePayload payload;
    };

    std::optional<LargePayload> ProcessFragment(const LargePayloadFragmentRpc& fragment, double now);
    void DropOverdue(double now);

    OrderedMap<int32_t, RpcReassemblyData> m_Messages;
};

}  // namespace NORV::RealtimeMultiplayer
