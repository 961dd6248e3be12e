#pragma once
/// The challenge slots of the current world and who holds them, shared by the challenge manager, both challenge
/// networks and the screens that list players.

#include <string_view>

#include "gameplay/missions/data/challenge_mode.h"

namespace NORV::Velkor {

/// The value mirrors the occupied slots' records, by slot id: whoever changes a slot calls `SyncOccupancy` and then
/// `challengeDataUpdated`.
class ChallengeModeData : public BaseScriptableData<OrderedMap<int, ChallengeModeNetworkData>> {
public:
    /// By slot id; set by the world's `ChallengeModeMapConfig`, the same table on every client.
    const OrderedMap<int, Ref<ChallengeMode>>& ChallengeModesMap() const { return m_ChallengeModesMap; }
    void SetChallengeModesMap(OrderedMap<int, Ref<ChallengeMode>> slots) {
        m_ChallengeModesMap = std::move(slots);
        SyncOccupancy();
    }
    /// The slot of that id, or null.
    Ref<ChallengeMode> Slot(int slotId) const {
        const auto found = m_ChallengeModesMap.find(slotId);
        return found == m_ChallengeModesMap.end() ? Ref<ChallengeMode>() : found->second;
    }

    /// False while the player takes part in an occupied slot.
    bool CanChallengeOtherPlayer(std::string_view playerId) const {
        for (const auto& [slot, challenge] : Value()) {
            for (const std::string& participant : challenge.participantId) {
                if (participant == playerId) return false;
            }
        }
        return true;
    }
    /// False while the local player, by back-end id, takes part in an occupied slot.
    bool CanAcceptChallenge(std::string_view ownId) const { return CanChallengeOtherPlayer(ownId); }

    /// Frees every occupied slot and ends its challenge here.
    void CleanAllChallenges() {
        for (const auto& [id, slot] : m_ChallengeModesMap) {
            if (!slot || !slot->IsOccupied()) continue;
            slot->SetIsOccupied(false);
            slot->CleanChallenge();
        }
        SyncOccupancy();
    }

    /// Rebuilds the value from the slots' flags and records.
    void SyncOccupancy() {
        Value().clear();
        for (const auto& [id, slot] : m_ChallengeModesMap) {
            if (slot && slot->IsOccupied() && slot->challengeModeNetworkData)
                Value()[id] = *slot->challengeModeNetworkData;
        }
    }

    /// Back-end id → the network time until which that player's challenges are dropped.
    OrderedMap<std::string, double> ignoreRequests;
    Multicast<> challengeDataUpdated;

private:
    OrderedMap<int, Ref<ChallengeMode>> m_ChallengeModesMap;
};

}  // namespace NORV::Velkor
