/*
 * Measures the running challenge each frame and decides it when time is up. StartChallenge resets
 * the values and starts ObservePlayer on the own networked player's component; the routine
 * refreshes the values, and UpdateData copies them into the standings by player id and sorts them
 * again. Races measure both cars locally, while the opponent's drift points arrive through the
 * stream. At time over the routine is stopped first, and then only the decider compares the two
 * sides and calls Complete.
 */
#include "online/challenges/challenge_kinds.h"

#include "car/car_properties.h"
#include "car/data/drift_data.h"
#include "online/challenges/challenge_mode_game_manager.h"
#include "online/room_service/room_stream.h"
#include "platform/base/random.h"
#include "realtime/data/data_stream.h"

namespace NORV::Velkor {

float ChallengeProgress(float distance, float startDistance, float meterToMeasure) {
    // Equal distances would divide by zero below.
    if (startDistance == meterToMeasure) return 0;
    // Starting at 210 with a reach of 10, a car at 110 gets (110 - 210) / (10 - 210) = 0.5, and
    // one that has backed off to 260 gets -0.25, which is clamped to 0.
    return Clamp((distance - startDistance) / (meterToMeasure - startDistance), 0.f, 1.f);
}

void SortChallengeStats(std::vector<CurrentChallengeStats>& stats) {
    const auto value = [](const CurrentChallengeStats& entry) {
        // FreshStats gives both entries the same flag, so progress is not compared with points.
        return entry.showProgress ? entry.distanceCovered : static_cast<float>(entry.driftPoints);
    };
    std::ranges::stable_sort(stats, [&](const auto& left, const auto& right) { return value(left) > value(right); });
}

namespace {

/// The own entry first, then the opponent's.
std::vector<CurrentChallengeStats> FreshStats(const ChallengeMode& challenge, bool showProgress) {
    // Without participant data the names stay empty. Without an opponent the second entry has an
    // empty id, which AssignById skips.
    const std::optional<ChallengeParticipantsData>& participants = challenge.challengeParticipantsData;
    return {{.playerId = challenge.myId,
             .playerName = participants ? participants->ownUserModel.playerName : "",
             .showProgress = showProgress},
            {.playerId = challenge.GetOpponentId(challenge.myId).value_or(""),
             .playerName = participants ? participants->opponentUserModel.playerName : "",
             .showProgress = showProgress}};
}

/// Writes each entry's value by its player's id: two guests without a name, or two players who chose the same one,
/// keep their own values.
template <class Write>
void AssignById(ChallengeMode& challenge, Write write) {
    const std::optional<std::string> opponentId = challenge.GetOpponentId(challenge.myId);
    // Entries are matched by id and not by position, because the sort at the end may have put the
    // opponent first in an earlier frame.
    for (CurrentChallengeStats& entry : challenge.challengeStats) {
        if (entry.playerId.empty()) continue;
        if (entry.playerId == challenge.myId) {
            write(entry, true);
        } else if (entry.playerId == opponentId) {
            write(entry, false);
        }
    }
    SortChallengeStats(challenge.challengeStats);
}

// Meant for the decider, who is the first participant, so the second id is the opponent's. With a
// single participant the win falls back to the own id. IsDecider has already checked that the
// record exists.
std::string OtherParticipant(const ChallengeMode& challenge) {
    const auto& ids = challenge.challengeModeNetworkData->participantId;
    return ids.size() > 1 ? ids[1] : challenge.myId;
}

}  // namespace

// Races to a target

void TargetChallengeMode::StartChallenge() {
    ChallengeModeBase::StartChallenge();
    // Cleared before the routine starts, so that a rematch does not show the last race's progress.
    ownDistanceCovered = opponentDistanceCovered = 0;
    challengeStats = FreshStats(*this, true);
    if (m_gamePlayNetworkPlayer) m_PlayerObserver = m_gamePlayNetworkPlayer->Behaviour()->StartRoutine(ObservePlayer());
    onCountDownOverAndDataInitialized();
}

std::optional<float> TargetChallengeMode::DistanceOf(const Ref<CarProperties>& car, Vector3 target) const {
    if (!car) return std::nullopt;
    return DistanceBetween(car->Object().Position(), target);
}

Routine TargetChallengeMode::ObservePlayer() {
    if (!endTarget) co_return;
    const Vector3 fixedTarget = endTarget->Position();
    // A kind that fixes its target keeps the position read at the start. The others follow the
    // marker, and fall back to that first position if it goes away.
    const auto target = [&] { return FixesTargetAtStart() || !endTarget ? fixedTarget : endTarget->Position(); };
    // The own car's start distance is the scale for both cars: with a start of 210 and a reach of
    // 10, an opponent 60 away shows 0.75.
    const std::optional<float> start = DistanceOf(OwnCar(), target());
    if (!start) co_return;
    co_await NextFrame();
    while (true) {
        const std::optional<float> own = DistanceOf(OwnCar(), target());
        // Without the own car the observation ends, whereas a missing opponent only keeps its last
        // progress.
        if (!own) co_return;
        ownDistanceCovered = ChallengeProgress(*own, *start, meterToMeasure);
        if (const std::optional<float> opponent = DistanceOf(OpponentCar(), target())) {
            opponentDistanceCovered = ChallengeProgress(*opponent, *start, meterToMeasure);
        }
        // Comes before the arrival test, so that the standings already hold the final progress
        // when the arrival is reported. The routine then ends, which keeps it to one report per
        // start.
        UpdateData();
        if (*own <= meterToMeasure) {
            OnPlayReachedTarget();
            co_return;
        }
        co_await NextFrame();
    }
}

void TargetChallengeMode::UpdateData() {
    AssignById(*this, [this](CurrentChallengeStats& entry, bool isOwn) {
        entry.distanceCovered = isOwn ? ownDistanceCovered : opponentDistanceCovered;
    });
}

void TargetChallengeMode::OnChallengeTimeOver() {
    ChallengeModeBase::OnChallengeTimeOver();
    // Stopped before the decision, so that no arrival is reported after time has run out.
    m_PlayerObserver.Stop();
    if (!IsDecider() || !endTarget) return;
    const Vector3 target = endTarget->Position();
    m_MyDistanceFromTarget = DistanceOf(OwnCar(), target).value_or(std::numeric_limits<float>::max());
    // An opponent whose car is gone is as far as can be.
    const float opponent = DistanceOf(OpponentCar(), target).value_or(std::numeric_limits<float>::max());
    // The own side wins unless it is strictly farther: 40 against 35 gives the win to the
    // opponent, 35 against 35 to the decider. The same holds when both cars are gone, as both
    // distances are then the maximum.
    Complete(m_MyDistanceFromTarget > opponent ? OtherParticipant(*this) : myId, "");
}

void TargetChallengeMode::CleanChallenge() {
    m_PlayerObserver.Stop();
    challengeStats.clear();
    ChallengeModeBase::CleanChallenge();
}

// A random point

float RandomPoint::DistanceBetween(Vector3 car, Vector3 target) const {
    // Height is left out: a car at (0, 50, 0) is 5 from a target at (3, 0, 4).
    return Distance(Vector2(car.x, car.z), Vector2(target.x, target.z));
}

void RandomPoint::OnSlotOccupiedStateChange(bool isOccupied) {
    TargetChallengeMode::OnSlotOccupiedStateChange(isOccupied);
    Log::Info("IS Occupied: {0}", isOccupied);
    if (isOccupied) return SetTargetPosition();
    if (endTarget) endTarget->SetActive(false);
}

void RandomPoint::SetTargetPosition() {
    if (!endTarget) return;
    endTarget->SetActive(true);
    // Without a record or candidate points the marker is shown where it already stands.
    if (!challengeModeNetworkData || endTargetPositions.empty()) return;
    // The game server's seed is the same on both sides; each side's start time is not.
    const int seed = challengeModeNetworkData->networkSeed != 0 ? challengeModeNetworkData->networkSeed
                                                                : static_cast<int>(challengeModeNetworkData->startTime);
    RandomGenerator draw(static_cast<uint32_t>(seed));
    endTarget->SetPosition(endTargetPositions[draw.Range(0, static_cast<int>(endTargetPositions.size()))]);
}

// Drift points

void DriftPointChallenge::StartChallenge() {
    ChallengeModeBase::StartChallenge();
    myDriftPoints = opponentDriftPoints = 0;
    challengeStats = FreshStats(*this, false);
    if (m_gamePlayNetworkPlayer) m_PlayerObserver = m_gamePlayNetworkPlayer->Behaviour()->StartRoutine(ObservePlayer());
    onCountDownOverAndDataInitialized();
}

Routine DriftPointChallenge::ObservePlayer() {
    // Has no end of its own: it runs until OnChallengeTimeOver or CleanChallenge stops it.
    const Asset<DriftDataVariable> drift;
    m_DriftPointsWhenStarted = static_cast<int>(drift->Value().driftPoints);
    co_await NextFrame();
    while (true) {
        // A cancelled drift takes its points back; the career banking them all sets the total to 0, which is no loss.
        const int kept = static_cast<int>(drift->Value().driftPoints);
        const bool isBanked = kept == 0 && m_DriftPointsWhenStarted > 0;
        // Adds the change since the last frame. From a baseline of 100, a total of 250 adds 150; a
        // drop to 180 takes 70 back and leaves 80; a total of 0 then changes nothing, and the next
        // gain counts from 0.
        if (!isBanked) myDriftPoints = std::max(0, myDriftPoints + kept - m_DriftPointsWhenStarted);
        // The baseline moves on every frame, so it holds the start value only at first.
        m_DriftPointsWhenStarted = kept;
        UpdateData();
        co_await NextFrame();
    }
}

void DriftPointChallenge::UpdateData() {
    AssignById(*this, [this](CurrentChallengeStats& entry, bool isOwn) {
        entry.driftPoints = isOwn ? myDriftPoints : opponentDriftPoints;
    });
}

void DriftPointChallenge::OnChallengeTimeOver() {
    ChallengeModeBase::OnChallengeTimeOver();
    m_PlayerObserver.Stop();
    if (!IsDecider()) return;
    // Compares the own points with the last value received from the opponent; a tie keeps the
    // decider as winner.
    Complete(myDriftPoints < opponentDriftPoints ? OtherParticipant(*this) : myId, "");
}

void DriftPointChallenge::CleanChallenge() {
    m_PlayerObserver.Stop();
    challengeStats.clear();
    ChallengeModeBase::CleanChallenge();
}

void DriftPointChallenge::SerializeView(RealtimeMultiplayer::DataStreamWriter& writer) {
    // The base writes the slot id first, so the points follow it in the stream.
    ChallengeModeBase::SerializeView(writer);
    writer.Write<int32_t>(myDriftPoints);
}

void DriftPointChallenge::DeSerializeView(RealtimeMultiplayer::DataStreamReader& reader) {
    // Takes only the points, so the slot id in front of them must have been read before this call.
    opponentDriftPoints = reader.Read<int32_t>();
}

void DriftPointChallenge::WriteToStream(RoomStream& stream, const RoomMessageInfo& info) {
    ChallengeModeBase::WriteToStream(stream, info);
    stream.SendNext(static_cast<int32_t>(myDriftPoints));
}

void DriftPointChallenge::ReadFromStream(RoomStream& stream, const RoomMessageInfo& info) {
    // As in DeSerializeView, the slot id sent first must already have been taken from the stream.
    opponentDriftPoints = stream.ReceiveInt();
}

}  // namespace NORV::Velkor
