#pragma once

// What every kind of challenge does on the local player's side: load the slot's scene while it is occupied; place
// and hold the car, count down from the record's start time and run the clock; and turn the four ways a challenge
// ends (the car reached the target, the other car did, the opponent left, time ran out) into calls of the manager's
// CompleteChallenge.
//
//     notice + 1 s   car frozen and moved to its spawn point, freed once it stands on ground
//     S              onCountDownStart, once the car is placed; control back with brake and clutch held
//     S + 4 s        StartChallenge: clock and the kind's observation run
//     S + max time   time over, unless the target or a departure ended it first
//
// S is the record's `startTime`, seven seconds after the start notice, or the placing if a long frame kept it back
// until then. The routines run on the own networked player's component, and end with it.

#include "gameplay/missions/data/challenge_mode.h"
#include "platform/scene/catalogue.h"

namespace NORV::Velkor {

/// A networked player, read as null once its component has gone.
class NetworkPlayerRef {
public:
    NetworkPlayerRef() = default;
    explicit NetworkPlayerRef(IChallengeModeNetworkPlayer* player)
        : m_Host(player ? player->Behaviour() : Ref<Component>()), m_Player(player) {}

    IChallengeModeNetworkPlayer* Get() const { return m_Host ? m_Player : nullptr; }
    IChallengeModeNetworkPlayer* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    Ref<Component> m_Host;
    IChallengeModeNetworkPlayer* m_Player = nullptr;
};

class ChallengeModeBase : public ChallengeMode {
public:
    /// How long the player who reached the target waits for the other side to agree, in seconds.
    static constexpr double OpponentResponseSeconds = 3;

    void PrepareChallenge(const std::string& playerId) override;
    void CleanChallenge() override;
    void OnOpponentLeftRoom() override;
    void OnOtherPlayerReachedTarget(const std::string& playerId) override;
    void StartChallenge() override;
    void OnPlayReachedTarget() override;
    void OnChallengeTimeOver() override;
    void OnSlotOccupiedStateChange(bool isOccupied) override;
    void SerializeView(RealtimeMultiplayer::DataStreamWriter& writer) override;
    void WriteToStream(RoomStream& stream, const RoomMessageInfo& info) override;

    /// Finds the opponent's networked player again.
    void SetOpponentPlayer();
    bool HasOpponentPlayer() const { return static_cast<bool>(m_OpponentNetworkPlayer); }
    /// Whether the local car has come within reach of the target; it then answers a report of the other's with the
    /// challenger as winner, as a tie is decided.
    bool HasReachedTarget() const { return m_HasReachedTarget; }

protected:
    IChallengeModeNetwork* Network() const;
    /// Null when either is missing.
    Ref<CarProperties> OwnCar() const;
    Ref<CarProperties> OpponentCar() const;
    bool IsDecider() const;
    void Complete(const std::string& winnerId, const std::string& winCause);

    Ref<ChallengeModeGameManager> m_ChallengeModeGameManager;
    NetworkPlayerRef m_gamePlayNetworkPlayer;
    NetworkPlayerRef m_OpponentNetworkPlayer;
    RoutineHandle m_ChallengeTimer, m_OpponentResponseWait, m_RelocatePlayerCoroutine, m_PlayerStartCountdownCoroutine;
    SceneHandle m_AsyncOperationLoadingHandle;
    bool m_HasReachedTarget = false;
    /// The car stands on its spawn point, on the ground, no longer kinematic: the countdown may begin.
    bool m_IsPlaced = false;

private:
    void LoadChallengeScene();
    void UnloadChallengeScene();
    void DisablePlayerControlAndReallocatePosition();
    Routine WaitAndRelocatePlayer();
    Routine HoldPlayerAndStartCountDown();
    Routine ChallengeTimer();
    Routine WaitForOpponentResponse();
};

}  // namespace NORV::Velkor
