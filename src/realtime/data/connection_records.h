#pragma once

// Records of the connection itself: approval, players, streams, view calls and the carriers of long payloads.

#include "platform/base/log.h"
#include "platform/base/math.h"
#include "realtime/data/network_player.h"

namespace NORV::RealtimeMultiplayer {

/// The shuffled ConnectionRequest.
struct ConnectionApprovalRpc {
    FixedList4096Bytes approvalData;
};

/// Whole entries, back to back: an actor id and its NetworkPlayerData.
struct NetworkPlayerDetailsRpc {
    FixedList<uint8_t, 1146> entries;
};

/// Comes before the approval.
struct InitialConnectionDataRpc {
    uint8_t actorId = 0;
    FixedString32Bytes gameMode;
    FixedString32Bytes environment;
    uint8_t playerCount = 0;
};

/// Why the server is about to close the connection; see ServerCode.
struct DisConnectedCauseRpc {
    FixedString64Bytes disConnectionCause;
};

struct OnNetworkPlayerConnectedRpc {
    uint8_t actorId = 0;
    NetworkPlayerData networkPlayerData;
};

struct OnNetworkPlayerDisConnectedRpc {
    uint8_t actorId = 0;
};

/// Starts or stops the snapshots, which centre on this position until the camera is reported.
struct MakeClientReadyForStreamingRpc {
    bool isReady = false;
    Vector3 worldPosition;
};

struct MiniMapRequestRpc {
    bool startMiniMapSync = false;
};

/// The client has made an object of that template.
struct GameObjectInstantiateRpc {
    uint8_t networkObjectId = 0;
    uint8_t actorId = 0;
    uint8_t localAssignedViewId = 0;
};

/// Asks for a view's buffered calls.
struct RequestForBufferRpcUpdate {
    uint8_t actorId = 0;
    uint16_t viewId = 0;
};

struct ServerShutdownNotificationRpc {
    FixedString128Bytes message;
    uint32_t secondsRemaining = 0;
};

/// Who runs a view call. With All and AllBuffered the caller runs its own copy without waiting for the server.
enum class RpcTarget : uint8_t {
    All,
    Others,
    MasterClient,
    AllBuffered,
    OthersBuffered,
    AllViaServer,
    AllBufferedViaServer,
    Player,
};

template <class ViewId>
struct ViewCall {
    RpcTarget rpcTarget = RpcTarget::All;
    /// Travels only with RpcTarget::Player: the receiver on the way up, the sender on the way down.
    uint8_t targetPlayerId = 0;
    /// The view's owner.
    uint8_t actorId = 0;
    ViewId viewId = 0;
    uint8_t methodId = 0;
    FixedList1280Bytes rpcData;
};

using CustomNetworkObjectRpc = ViewCall<uint16_t>;
/// How the master server delivers a call inside a room.
using CustomRoomRpc = ViewCall<uint8_t>;

/// All four travel reliably.
enum class RpcType : uint8_t { Reliable, Unreliable, FragmentReliable, FragmentUnreliable };

struct RpcFragmentInfo {
    /// From 1; both are 0 in a whole message.
    uint8_t fragmentIndex = 0;
    uint16_t totalFragments = 0;
};

/// A typed payload, or a fragment of one.
struct RpcMessage {
    RpcType Type = RpcType::Reliable;
    uint16_t MessageId = 0;
    RpcFragmentInfo FragmentInfo;
    FixedList4096Bytes Payload;
};

/// A piece of a listing.
struct LargePayloadFragmentRpc {
    int32_t messageId = 0;
    int32_t totalFragments = 0;
    /// From 0.
    int32_t currentFragment = 0;
    uint8_t payloadType = 0;
    FixedList1280Bytes rpcData;
};

}  // namespace NORV::RealtimeMultiplayer
