#pragma once

// Records that have an id and a form, but that neither our client nor our servers send.

#include "realtime/data/fixed_containers.h"

namespace NORV::RealtimeMultiplayer {

enum class LeaveRoomStatus : uint8_t { Success, RoomNotFound, NotInRoom, Failed };

struct RegisterGameViewObjectRpc {
    uint8_t viewId = 0;
};

struct RpcAckMessage {
    uint16_t messageId = 0;
    uint16_t fragmentIndex = 0;
};

struct ClientMessageRpcCommand {
    FixedString64Bytes message;
};

struct ServerMessageRpcCommand {
    FixedString64Bytes message;
};

struct RpcTest {
    FixedList32Bytes test;
};

struct UpdateCurrentGamePropertiesResponseRpc {
    bool success = false;
    FixedString32Bytes errorMessage;
};

struct LeaveGameRpc {};

struct PlayerReachedTargetRpc {
    uint8_t slotId = 0;
    uint8_t participantActorId = 0;
};

struct LeaveRoomResponseRpc {
    FixedString64Bytes roomId;
    LeaveRoomStatus status{};
};

struct RoomRpc {
    /// Does not travel.
    uint8_t rpcType = 0;
};

}  // namespace NORV::RealtimeMultiplayer
