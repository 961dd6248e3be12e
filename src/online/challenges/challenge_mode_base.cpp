/*
 * Carries one player through a challenge with routines that run on the own networked player's
 * component. PrepareChallenge starts two of them side by side: one places the car and sets
 * m_IsPlaced, the other waits for that flag and the start time, counts down and calls
 * StartChallenge, which starts the clock. The endings go through Complete to the manager.
 * CleanChallenge stops the routines and drops the references, so PrepareChallenge has to run again
 * before the next challenge.
 */
#include "online/challenges/challenge_mode_base.h"

#include "car/car_properties.h"
#include "online/challenges/challenge_mode_game_manager.h"
#include "online/room_service/room_stream.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vehicle_controller.h"
#include "realtime/data/data_stream.h"

namespace NORV::Velkor {

IChallengeModeNetwork* ChallengeModeBase::Network() const {
    // The cached manager is set between PrepareChallenge and CleanChallenge; outside that span it
    // is looked up.
    const Ref<ChallengeModeGameManager> manager =
        m_ChallengeModeGameManager ? m_ChallengeModeGameManager : GetManager<ChallengeModeGameManager>();
    return manager ? manager->ChallengeModeNetwork() : nullptr;
}

Ref<CarProperties> ChallengeModeBase::OwnCar() const {
    return m_gamePlayNetworkPlayer ? m_gamePlayNetworkPlayer->GetCarProperties() : Ref<CarProperties>();
}

Ref<CarProperties> ChallengeModeBase::OpponentCar() const {
    return m_OpponentNetworkPlayer ? m_OpponentNetworkPlayer->GetCarProperties() : Ref<CarProperties>();
}

bool ChallengeModeBase::IsDecider() const {
    // The first participant is the challenger. Without a record or participants nobody decides.
    return challengeModeNetworkData && !challengeModeNetworkData->participantId.empty() &&
           challengeModeNetworkData->participantId.front() == myId;
}

void ChallengeModeBase::Complete(const std::string& winnerId, const std::string& winCause) {
    // Does nothing once CleanChallenge has dropped the manager, so a late ending is ignored.
    if (m_ChallengeModeGameManager) m_ChallengeModeGameManager->CompleteChallenge(*this, myId, winnerId, winCause);
}

// The slot's scene

void ChallengeModeBase::OnSlotOccupiedStateChange(bool isOccupied) {
    isOccupied ? LoadChallengeScene() : UnloadChallengeScene();
}

void ChallengeModeBase::LoadChallengeScene() {
    // A valid handle means that the scene is loading or loaded, so a repeated notice does not load
    // it twice.
    if (sceneRefrence.empty() || m_AsyncOperationLoadingHandle.IsValid()) return;
    m_AsyncOperationLoadingHandle = Catalogue::LoadSceneAsync(this, AssetReference(sceneRefrence));
}

void ChallengeModeBase::UnloadChallengeScene() {
    if (!m_AsyncOperationLoadingHandle.IsValid()) return;
    m_AsyncOperationLoadingHandle.Release();
    // An empty handle lets the next occupation load the scene again.
    m_AsyncOperationLoadingHandle = {};
}

// Taking part

void ChallengeModeBase::PrepareChallenge(const std::string& playerId) {
    myId = playerId;
    // Both flags are reset before the routines start: a leftover m_IsPlaced would let the
    // countdown begin before the car has been moved.
    m_HasReachedTarget = false;
    m_IsPlaced = false;
    m_ChallengeModeGameManager = GetManager<ChallengeModeGameManager>();
    IChallengeModeNetwork* network = Network();
    if (!network) return Log::Error("No challenge network; slot {0} is not played", slotId);
    m_gamePlayNetworkPlayer = NetworkPlayerRef(network->GetNetworkPlayer(playerId));
    SetOpponentPlayer();
    if (!m_gamePlayNetworkPlayer)
        return Log::Error("The own car is not on the network; slot {0} is not played", slotId);
    const Ref<Component> behaviour = m_gamePlayNetworkPlayer->Behaviour();
    // Both routines are kept as handles, so that CleanChallenge can stop a challenge that ends
    // before it has begun.
    m_RelocatePlayerCoroutine = behaviour->StartRoutine(WaitAndRelocatePlayer());
    m_PlayerStartCountdownCoroutine = behaviour->StartRoutine(HoldPlayerAndStartCountDown());
    m_gamePlayNetworkPlayer->SetCharacterInCar();
    m_gamePlayNetworkPlayer->SetCurrentChallengeMode(this);
}

void ChallengeModeBase::SetOpponentPlayer() {
    IChallengeModeNetwork* network = Network();
    const std::optional<std::string> opponentId = GetOpponentId(myId);
    // Stays null without a network or an opponent id; OpponentCar then gives null as well.
    m_OpponentNetworkPlayer =
        NetworkPlayerRef(network && opponentId ? network->GetNetworkPlayer(*opponentId) : nullptr);
}

Routine ChallengeModeBase::WaitAndRelocatePlayer() {
    co_await Seconds(1);
    DisablePlayerControlAndReallocatePosition();
    // Stands between the move and the ground check, because the move sets the body's pose while
    // the check casts its ray from the object's position.
    co_await PhysicsStep(2);
    // Also passes once the own player is gone, so the routine does not wait for ground that nobody
    // needs.
    co_await Until([this] { return !m_gamePlayNetworkPlayer || m_gamePlayNetworkPlayer->IsGroundLoaded(); });
    Log::Info("Groudn detected");
    // Freed only now, since a car released over ground that has not loaded would fall through.
    if (const Ref<CarProperties> car = OwnCar()) car->Body()->SetKinematic(false);
    m_IsPlaced = true;
}

void ChallengeModeBase::DisablePlayerControlAndReallocatePosition() {
    const Ref<CarProperties> car = OwnCar();
    if (!car || !challengeModeNetworkData) return;
    const std::vector<std::string>& participants = challengeModeNetworkData->participantId;
    const auto own = std::ranges::find(participants, myId);
    // The place in the participant list picks the spawn point: the challenger takes the first, the
    // opponent the second.
    const size_t index = own - participants.begin();
    if (index >= spawnPoints.size() || !spawnPoints[index]) {
        return Log::Error("Slot {0} has no spawn point for participant {1}", slotId, index);
    }
    car->carController->canControl = false;
    // Holds the car still after the move until WaitAndRelocatePlayer has found ground.
    car->Body()->SetKinematic(true);
    m_gamePlayNetworkPlayer->MoveCarToTarget(*spawnPoints[index]);
}

Routine ChallengeModeBase::HoldPlayerAndStartCountDown() {
    IChallengeModeNetwork* network = Network();
    if (!network || !challengeModeNetworkData) co_return;
    const double startTime = challengeModeNetworkData->startTime;
    // The placing counts game seconds and the start network time, which a long frame, such as the one that prepares
    // the slot's scene, moves on at once: a countdown begun first would have its control taken away by the placing.
    co_await Until([this, network, startTime] { return network->GetNetworkTime() >= startTime && m_IsPlaced; });
    onCountDownStart();
    if (const Ref<CarProperties> car = OwnCar()) car->carController->canControl = true;
    // Counts from the moment the wait ended and not from the start time, so a car placed late
    // still gets the whole countdown.
    const double held = network->GetNetworkTime();
    while (network->GetNetworkTime() < held + CountDownSeconds) {
        // After the controller has read this frame's inputs: the engine may rev, the car may not roll.
        if (const Ref<CarProperties> car = OwnCar()) {
            // Written every frame, because the controller's own input would otherwise replace
            // these values.
            car->carController->applied.brake = 1;
            car->carController->applied.throttle = 0;
            car->carController->clutchInput = 1;
        }
        co_await NextFrame();
    }
    StartChallenge();
}

void ChallengeModeBase::StartChallenge() {
    // Listeners are told before the clock starts.
    onChallengeStart();
    if (m_gamePlayNetworkPlayer)
        m_ChallengeTimer = m_gamePlayNetworkPlayer->Behaviour()->StartRoutine(ChallengeTimer());
}

Routine ChallengeModeBase::ChallengeTimer() {
    IChallengeModeNetwork* network = Network();
    if (!network || !challengeModeNetworkData) co_return;
    challengeStartTime = challengeModeNetworkData->startTime;
    // The end is tied to the record's start time, so the countdown and a late placing use up part
    // of it: with a start at 100 and a maximum of 60, a clock begun at 104 has 56 seconds left and
    // still ends at 160.
    const double end = challengeStartTime + challengeMaxTime;
    while (true) {
        const double now = network->GetNetworkTime();
        if (now >= end) {
            // Set to exactly 0, as a long frame may have passed the end.
            remainingTimeInChallenge = 0;
            Log::Info("time over");
            OnChallengeTimeOver();
            co_return;
        }
        remainingTimeInChallenge = end - now;
        co_await NextFrame();
    }
}

void ChallengeModeBase::OnChallengeTimeOver() {
    if (IChallengeModeNetwork* network = Network()) Log::Info("Challenge Time over {0}", network->GetNetworkTime());
}

// Ending

void ChallengeModeBase::OnPlayReachedTarget() {
    // Set before the manager is told, so that a report of the other's arrival is treated as a tie
    // from here on.
    m_HasReachedTarget = true;
    if (m_ChallengeModeGameManager) m_ChallengeModeGameManager->OnPlayerReachedTarget(*this, myId);
    if (m_gamePlayNetworkPlayer) {
        m_OpponentResponseWait = m_gamePlayNetworkPlayer->Behaviour()->StartRoutine(WaitForOpponentResponse());
    }
}

Routine ChallengeModeBase::WaitForOpponentResponse() {
    // If nothing has ended the challenge by then, the player who arrived takes the win without the
    // other side's answer.
    co_await Seconds(OpponentResponseSeconds);
    Complete(myId, "");
}

void ChallengeModeBase::OnOtherPlayerReachedTarget(const std::string& playerId) {
    // Both got there before either heard of the other: the tie goes to the challenger on both sides.
    if (m_HasReachedTarget && challengeModeNetworkData && !challengeModeNetworkData->participantId.empty()) {
        // Each side names the first participant whatever order the reports came in, so both reach
        // the same winner.
        return Complete(challengeModeNetworkData->participantId.front(), "");
    }
    Complete(playerId, "");
}

void ChallengeModeBase::OnOpponentLeftRoom() {
    Complete(myId, Constant::WinCauseOpponentDisconnect);
}

void ChallengeModeBase::CleanChallenge() {
    Log::Info("cleaning up challenge");
    // The routines are stopped first, so that none of them acts on the car or the references
    // released below.
    for (RoutineHandle* routine :
         {&m_ChallengeTimer, &m_OpponentResponseWait, &m_RelocatePlayerCoroutine, &m_PlayerStartCountdownCoroutine}) {
        routine->Stop();
        *routine = {};
    }
    if (m_gamePlayNetworkPlayer) {
        if (const Ref<CarProperties> car = OwnCar()) {
            // The challenge may end while the car is still frozen or held, so control and physics
            // are given back here. This needs the player reference, which is cleared afterwards.
            car->carController->canControl = true;
            if (car->Body()->IsKinematic()) car->Body()->SetKinematic(false);
        }
        m_gamePlayNetworkPlayer->SetCurrentChallengeMode({});
    }
    m_ChallengeModeGameManager = {};
    m_gamePlayNetworkPlayer = {};
    // Listeners are dropped with the challenge, so they have to subscribe again for the next one.
    onCountDownStart.Clear();
    onChallengeStart.Clear();
    m_HasReachedTarget = false;
    m_IsPlaced = false;
}

// Streams

void ChallengeModeBase::SerializeView(RealtimeMultiplayer::DataStreamWriter& writer) {
    // The slot id leads the data; a kind with values of its own writes them after calling this.
    writer.Write<uint8_t>(slotId);
}

void ChallengeModeBase::WriteToStream(RoomStream& stream, const RoomMessageInfo& info) {
    stream.SendNext(slotId);
}

}  // namespace NORV::Velkor
