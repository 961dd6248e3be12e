#pragma once

// The challenge values of a player's car on the game server: whether its owner runs a challenge, in which slot, and
// for drift points the owner's points, so that both sides show each other's. Written and read only at the high and
// medium precisions; a car farther away than that says nothing of its challenge.

#include "online/car/car_network_view.h"

namespace NORV::Velkor {

class ChallengeMode;
class ChallengeModeData;

class GameServerChallengeModeNetworkDataSync : public CarNetworkObserver {
public:
    /// Set by the car's owner while a challenge runs.
    Ref<ChallengeMode> currentRunningChallenge;

    void SerializeView(RealtimeMultiplayer::DataStreamWriter& writer,
                       RealtimeMultiplayer::NetworkPrecision level) override;
    void DeSerializeView(RealtimeMultiplayer::DataStreamReader& reader,
                         RealtimeMultiplayer::NetworkPrecision level) override;
};

}  // namespace NORV::Velkor
