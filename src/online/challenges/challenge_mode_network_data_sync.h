#pragma once

// The challenge values of a room-service player's car: whether its owner runs a challenge, in which slot, and for
// drift points the owner's points. A sync part of the player's object, written and read with its other streams.

#include "online/room_service/network_car_sync_base.h"

namespace NORV::Velkor {

class ChallengeMode;

class ChallengeModeNetworkDataSync : public NetworkCarSyncBase {
public:
    /// Set by the owner while a challenge runs.
    Ref<ChallengeMode> currentRunningChallenge;

    void WriteToStream(RoomStream& stream, const RoomMessageInfo& info) override;
    void ReadFromStream(RoomStream& stream, const RoomMessageInfo& info) override;
};

/// Streams one byte each way and sends one kept call to all, which only logs on arrival.
class ChallengeModeSync : public NetworkCarSyncBase {
public:
    uint8_t data = 0;

    void SendRpc();
    void WriteToStream(RoomStream& stream, const RoomMessageInfo& info) override { stream.SendNext(data); }
    void ReadFromStream(RoomStream& stream, const RoomMessageInfo& info) override { data = stream.ReceiveByte(); }

protected:
    void OnCreate() override;
};

}  // namespace NORV::Velkor
