#pragma once
/// The one-on-one challenges running in the current online game, by slot, for the screens that list players.

#include <string_view>

#include "gameplay/missions/data/challenge_data.h"

namespace NORV::Velkor {

/// By slot id; a slot without participants is free. Whoever changes the slots calls `challengeDataUpdated`.
class ChallengeModeData : public BaseScriptableData<OrderedMap<int, ChallengeModeNetworkData>> {
public:
    /// False while the player takes part in an occupied slot.
    bool CanChallengeOtherPlayer(std::string_view playerId) const {
        for (const auto& [slot, challenge] : Value()) {
            for (const std::string& participant : challenge.participantId) {
                if (participant == playerId) return false;
            }
        }
        return true;
    }

    Multicast<> challengeDataUpdated;
};

}  // namespace NORV::Velkor
