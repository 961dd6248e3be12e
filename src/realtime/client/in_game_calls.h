#pragma once

#include "realtime/client/network_calls.h"

namespace NORV::RealtimeMultiplayer {

/// The running game: its properties, its players and its challenges. Players are named by their back-end ids.
class InGameCalls final : public NetworkCallsFor<IInGameCallBacks> {
public:
    using NetworkCallsFor::NetworkCallsFor;

    void GetCurrentGameProperties();
    /// At most three keys can be removed at once.
    void UpdateGameProperties(const TextMap& properties, const std::vector<std::string>& keysToRemove = {});
    void KickPlayer(std::string_view playerId);
    void BanPlayer(std::string_view playerId, uint32_t durationInSeconds);
    void UnBanPlayer(std::string_view playerId);
    /// The server takes a free one of the slots, and tells everybody.
    void ChallengeModeApproval(const std::vector<std::string>& participants, uint8_t challengeType,
                               const std::vector<uint8_t>& challengeSlots, uint16_t maxDurationInSeconds);
    void CompleteChallenge(uint8_t slotId, const std::vector<std::string>& winnerIds);

private:
    void Receive() override;
};

/// Challenges that leave the slot and the time limit to the server.
class ChallengeModeCalls final : public NetworkCallsFor<IChallengeModeCalls> {
public:
    using NetworkCallsFor::NetworkCallsFor;

    bool ChallengePlayer(std::string_view targetPlayerId, uint8_t challengeType, bool autoStartChallenge);
    /// The requested slot does not travel.
    bool AcceptChallenge(const std::vector<std::string>& participantIds, uint8_t challengeType,
                         uint8_t requestedSlotId);
};

}  // namespace NORV::RealtimeMultiplayer
