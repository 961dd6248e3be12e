#pragma once

// The one place where a one-on-one challenge is asked for, accepted, started, ended and paid. It never speaks to the
// network itself: the world scene gives it one challenge network (the game server's or the room service's), which it
// forwards requests to and which calls it back. It also counts the plays of each type in the user data
// "ChallengeCounters", has the winner's claim made by `ChallengeWinClaims`, and raises the events of
// challenge_events.h.
//
//     Asset<ChallengePlayerEvent>()->Raise({.playerId = id, .challengeModeType = ChallengeModeType::DriftPoint});
//     Asset<IncomingChallengeEvent>()->AddListener(this, &Popup::Show);   // then AcceptChallengeEvent or Ignore…
//
// At most one challenge runs for the local player.

#include <optional>

#include "core/base/manager.h"
#include "gameplay/missions/data/challenge_events.h"
#include "gameplay/missions/data/challenge_mode_data.h"

namespace NORV::Velkor {

class ChallengeModeGameManager : public VelkorManager {
public:
    /// An ignored challenger is refused for this long.
    static constexpr double IgnoreSeconds = 300;
    ChallengeModeData& GetChallengeModeData() const { return *m_ChallengeModeData; }
    /// The world scene's challenge network, a component; it is started at once when the manager has been created.
    void SetChallengeModeNetwork(Ref<Component> network);
    /// Null when the scene has none or it has gone.
    IChallengeModeNetwork* ChallengeModeNetwork() const;
    /// Null while the local player plays no challenge.
    Ref<ChallengeMode> CurrentRunningChallenge() const { return m_CurrentRunningChallenge; }

    /// Also called directly by a dedicated challenge room, with `autoStartChallenge` set.
    void Challenge(const ChallengePlayerArgs& args);
    void Accept();
    void OnIgnoreChallengeRequestEvent(const std::string& userId);
    /// From the network: a slot starts with the local player among its participants.
    void OnStartChallenge(uint8_t slotId);
    /// From the running challenge: the local car reached the end target.
    void OnPlayerReachedTarget(ChallengeMode& challenge, const std::string& playerId);
    /// From the running challenge: it ends with that winner. Refused for a slot that is not occupied.
    void CompleteChallenge(ChallengeMode& challenge, const std::string& myId, const std::string& winnerId,
                           const std::string& winCause);
    /// From the network, on every participant.
    void OnCompleteChallenge(uint8_t slotId, const std::string& winnerId, const std::string& winCause);
    /// From the network: the server's own end of one of the local player's challenges, with the winner that it saw,
    /// which may come more than once. A challenge still running ends on it; one that ended here on the game's own word
    /// with the other winner is put right: the claim follows the server's winner, and the result screens show him.
    void OnServerResult(uint8_t slotId, const std::string& winnerId);
    /// How the local player's last challenge ended here, while no server's word has settled it.
    struct SaidEnd {
        uint8_t slotId = 0;
        std::string winnerId;
        std::string winCause;
        std::vector<std::string> participantIds;
        /// The local car came within reach of the target.
        bool hasReachedTarget = false;
    };
    std::optional<SaidEnd> UnsettledEnd() const;
    /// The local player's last challenge was shown won here, and its win is still claimed of the back-end: the
    /// server's word on it is yet to be told.
    bool AwaitsServersWord() const;

    void IncreaseSpawnedCarCounter() { ++spawnedCarCounter; }
    int SpawnedCarCounter() const { return spawnedCarCounter; }
    void SubscribeGroup(uint32_t groupId, bool subscribe) {}

    /// The last challenge received, kept for `Accept`.
    std::optional<ChallengeModeRequestConfig> challengeModeRequestConfig;

    /// Counts a play of that type today and writes the counters.
    void UpdateUserChallengeData(ChallengeModeType type);

protected:
    void OnManagerCreate() override;
    void OnManagerDestroy() override;
    void AddListeners() override;

private:
    /// The local player's last challenge, as it ended here.
    struct EndedChallenge {
        uint8_t slotId = 0;
        Ref<ChallengeMode> challenge;
        std::vector<std::string> participantIds;
        std::optional<ChallengeParticipantsData> participants;
        std::string winnerId;
        std::string winCause;
        bool hasReachedTarget = false;
        bool wasShownWon = false;
        /// Ended on the server's word, or put right by it: nothing more changes it.
        bool isSettled = false;
    };

    void EndChallenge(uint8_t slotId, const std::string& winnerId, const std::string& winCause, bool isServersWord);
    void OnWinRefused(ChallengeModeType type);
    /// Puts the last challenge's result screens right.
    void ShowServersResult(bool isWinner);
    Routine WaitAndStartChallenge(std::string ownId);
    void FillParticipantsData(ChallengeMode& challenge, const std::string& ownId);
    void SendStartAnalytics();

    Asset<ChallengeModeData> m_ChallengeModeData;
    Ref<Component> challengeModeNetwork;
    bool m_IsCreated = false;
    Ref<ChallengeMode> m_CurrentRunningChallenge;
    std::optional<EndedChallenge> m_LastEnded;
    int spawnedCarCounter = 0;
};

}  // namespace NORV::Velkor
