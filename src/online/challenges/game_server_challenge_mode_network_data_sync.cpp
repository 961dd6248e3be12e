#include "online/challenges/game_server_challenge_mode_network_data_sync.h"

#include "gameplay/missions/data/challenge_mode_data.h"
#include "realtime/data/data_stream.h"
#include "realtime/data/data_stream_utility.h"

namespace NORV::Velkor {

namespace Rt = RealtimeMultiplayer;

namespace {

bool CarriesChallenge(Rt::NetworkPrecision level) {
    return level == Rt::NetworkPrecision::High || level == Rt::NetworkPrecision::Medium;
}

}  // namespace

void GameServerChallengeModeNetworkDataSync::SerializeView(Rt::DataStreamWriter& writer, Rt::NetworkPrecision level) {
    if (!CarriesChallenge(level)) return;
    const Ref<ChallengeMode> challenge = currentRunningChallenge;
    writer.Write<uint8_t>(challenge ? 1 : 0);
    if (challenge) challenge->SerializeView(writer);
}

void GameServerChallengeModeNetworkDataSync::DeSerializeView(Rt::DataStreamReader& reader, Rt::NetworkPrecision level) {
    if (!CarriesChallenge(level) || reader.Read<uint8_t>() == 0) return;
    const uint8_t slotId = reader.Read<uint8_t>();
    // The server sends the owner its own car too; its values are the owner's already.
    const Ref<RealtimeMultiplayer::NorvNetworkView> view = GetNorvNetworkView();
    if (!view || view->IsMine()) return;
    // Every client holds the same slot table, so the slot says what follows; an unknown one ends the block here.
    if (const Ref<ChallengeMode> slot = Asset<ChallengeModeData>()->Slot(slotId)) slot->DeSerializeView(reader);
}

}  // namespace NORV::Velkor
