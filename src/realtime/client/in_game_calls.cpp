/*
 * Sends the requests of a running game to the server, each as one record through SendRpc, and does
 * not wait for a reply. The replies, and the notices that the server sends by itself, come later
 * through Receive, which pairs each type with a listener method and, where there is one, a log
 * line. Challenges without a slot or a time limit have a class of their own.
 */
#include "realtime/client/in_game_calls.h"

namespace NORV::RealtimeMultiplayer {

void InGameCalls::GetCurrentGameProperties() {
    SendRpc(RealtimeMultiplayer::GetCurrentGameProperties{});
}

void InGameCalls::UpdateGameProperties(const TextMap& properties, const std::vector<std::string>& keysToRemove) {
    UpdateCurrentGamePropertiesRpc request{.propertiesToChange = PropertyDictionary::From(properties)};
    Fill(request.keysToRemove, keysToRemove);
    SendRpc(request);
}

void InGameCalls::KickPlayer(std::string_view playerId) {
    // The record has a game id too, which stays at its default here; MatchMakingCalls fills it to
    // name a game.
    SendRpc(KickPlayerFromGameRpc{.playerId = playerId});
}

void InGameCalls::BanPlayer(std::string_view playerId, uint32_t durationInSeconds) {
    SendRpc(BanPlayerInGameRpc{.banPlayerId = playerId, .banDurationInSeconds = durationInSeconds});
}

void InGameCalls::UnBanPlayer(std::string_view playerId) {
    SendRpc(UnBanPlayerInGameRpc{.banPlayerId = playerId});
}

void InGameCalls::ChallengeModeApproval(const std::vector<std::string>& participants, uint8_t challengeType,
                                        const std::vector<uint8_t>& challengeSlots, uint16_t maxDurationInSeconds) {
    ChallengeApprovalRpc request{.challengeType = challengeType, .challengeMaxDurationInSeconds = maxDurationInSeconds};
    Fill(request.participantIds, participants);
    Fill(request.challengeSlots, challengeSlots);
    SendRpc(request);
}

void InGameCalls::CompleteChallenge(uint8_t slotId, const std::vector<std::string>& winnerIds) {
    CompleteChallengeRpc request{slotId};
    Fill(request.winnersIds, winnerIds);
    SendRpc(request);
}

// A record goes to whoever takes its type first in a tick, so a type relayed here must not be
// taken earlier by another class. The types are handled in the order of these calls, whatever
// order they arrived in.
void InGameCalls::Receive() {
    using Listener = IInGameCallBacks;
    // Elsewhere than on a game server, MatchMakingCalls has taken the kick and ban answers.
    Relay(&Listener::OnKickPlayerFromGameResponse, LogKick);
    Relay(&Listener::OnGamePropertiesResponse);
    Relay(&Listener::OnServerShutdownNotificationResponse, [](const auto& notice) {
        Log::Warning("Server shutting down in {0}s. Message: {1}", notice.secondsRemaining, notice.message);
    });
    Relay(&Listener::OnBanPlayerInGameResponseRpc, LogBan);
    Relay(&Listener::OnUnBanPlayerInGameResponseRpc);
    Relay(&Listener::OnGamePropertiesChanged, [](const auto& changes) {
        Log::Info("Game properties changed broadcast received. Changed{0} properties, Removed {1} keys.",
                  changes.changedProperties.Count(), changes.removedKeys.Count());
    });
    Relay(&Listener::OnChallengeModeStartNotification, [](const auto& notice) {
        Log::Error("Challenge Mode Starting Notification received for SlotId: {0}, ChallengeType: {1}", notice.slotId,
                   notice.challengeData.challengeModeType);
    });
    Relay(&Listener::OnUpdateAllocatedSlotsRpc, [](const auto& slots) {
        Log::Info("Update Allocated Slots RPC received. Allocated Slots Count: {0}", slots.allocatedSlots.Count());
    });
    // The log names the first winner alone: with winners A and B it shows A, and with none it
    // shows an empty name.
    Relay(&Listener::OnChallengeResult, [](const auto& result) {
        Log::Info("The game server ended challenge slot {0}; winner: {1}", result.slotId,
                  result.winnersIds.IsEmpty() ? std::string() : result.winnersIds[0].ToString());
    });
}

bool ChallengeModeCalls::ChallengePlayer(std::string_view targetPlayerId, uint8_t challengeType,
                                         bool autoStartChallenge) {
    // The values fill the record by position, so their order here must stay that of its fields.
    return SendRpc(ChallengeModeRequestRpc{targetPlayerId, challengeType, autoStartChallenge});
}

bool ChallengeModeCalls::AcceptChallenge(const std::vector<std::string>& participantIds, uint8_t challengeType,
                                         uint8_t requestedSlotId) {
    // This is the record that ChallengeModeApproval sends, with the slots and the time limit left
    // at their defaults.
    ChallengeApprovalRpc request{.challengeType = challengeType};
    Fill(request.participantIds, participantIds);
    return SendRpc(request);
}

}  // namespace NORV::RealtimeMultiplayer
