/*
 * Sends the owner's running challenge to the other clients as a flag followed by the challenge's
 * own values, which the receiver hands to the same slot in its table. Reads must follow the order
 * of the writes exactly.
 */
#include "online/challenges/challenge_mode_network_data_sync.h"

#include "gameplay/missions/data/challenge_mode_data.h"

namespace NORV::Velkor {

void ChallengeModeNetworkDataSync::WriteToStream(RoomStream& stream, const RoomMessageInfo& info) {
    const Ref<ChallengeMode> challenge = currentRunningChallenge;
    stream.SendNext(static_cast<bool>(challenge));
    // The reader takes a slot id byte right after the flag, so the challenge's own stream has to
    // begin with it.
    if (challenge) challenge->WriteToStream(stream, info);
}

void ChallengeModeNetworkDataSync::ReadFromStream(RoomStream& stream, const RoomMessageInfo& info) {
    if (!stream.ReceiveBool()) return;
    const uint8_t slotId = stream.ReceiveByte();
    // Every client holds the same slot table, so the slot says what follows.
    if (const Ref<ChallengeMode> slot = Asset<ChallengeModeData>()->Slot(slotId)) slot->ReadFromStream(stream, info);
}

void ChallengeModeSync::OnCreate() {
    canReadFromStream = canWriteToStream = true;
    if (const Ref<RoomNetworkView> view = View()) {
        view->AddRpc(this, "ChallengeRpc", [](const RoomRpcArgs&, const RoomMessageInfo&) { Log::Info("Here"); });
    }
}

void ChallengeModeSync::SendRpc() {
    if (const Ref<RoomNetworkView> view = View()) view->RPC("ChallengeRpc", RoomRpcTarget::AllBuffered, {});
}

}  // namespace NORV::Velkor
