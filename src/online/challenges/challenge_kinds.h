#pragma once

// The four kinds of challenge. Three are races to an end target: whoever first comes within `meterToMeasure` of it
// wins, and when time runs out first, whoever is closer. The fourth is a drift-points contest: whoever gains more
// points before time runs out wins. Only the challenger decides by time; a tie goes to the challenger.
//
// The race standings are each car's progress from the challenger's own starting distance D0 to the reach distance,
// clamped to 0..1, so that driving away reads as 0 rather than as a negative progress.

#include "online/challenges/challenge_mode_base.h"

namespace NORV::Velkor {

/// Progress of a car at `distance` from the target, for a race whose own car started at `startDistance`.
float ChallengeProgress(float distance, float startDistance, float meterToMeasure);

/// The standings best first; equal values keep their order.
void SortChallengeStats(std::vector<CurrentChallengeStats>& stats);

/// The end target's marker shows the way in a race.
class TargetChallengeMode : public ChallengeModeBase {
public:
    void StartChallenge() override;
    void OnChallengeTimeOver() override;
    void CleanChallenge() override;
    void UpdateData() override;

    Ref<SceneObject> endTarget;
    /// Within this many metres of the target counts as reached.
    float meterToMeasure = 10;
    float ownDistanceCovered = 0;
    float opponentDistanceCovered = 0;

protected:
    /// Straight, unless the kind measures only across the ground.
    virtual float DistanceBetween(Vector3 car, Vector3 target) const { return Distance(car, target); }
    /// Read once at the start, or every frame.
    virtual bool FixesTargetAtStart() const { return false; }

    RoutineHandle m_PlayerObserver;
    float m_MyDistanceFromTarget = 0;

private:
    Routine ObservePlayer();
    /// Of a car to the target; none without the car.
    std::optional<float> DistanceOf(const Ref<CarProperties>& car, Vector3 target) const;
};

class StreetRaceChallenge : public TargetChallengeMode {
public:
    ChallengeModeType GetChallengeModeType() const override { return ChallengeModeType::StreetRace; }
};

/// A race uphill, to a target high above the start.
class ClimbingChallenge : public TargetChallengeMode {
public:
    ChallengeModeType GetChallengeModeType() const override { return ChallengeModeType::ClimbingChallenge; }
};

/// A race to one of several candidate points, drawn anew each time the slot is taken. Both sides draw the same point
/// from the record's shared seed, or from its start time where no seed travels.
class RandomPoint : public TargetChallengeMode {
public:
    ChallengeModeType GetChallengeModeType() const override { return ChallengeModeType::RandomPoint; }
    void OnSlotOccupiedStateChange(bool isOccupied) override;
    void SetTargetPosition();

    std::vector<Vector3> endTargetPositions;

protected:
    float DistanceBetween(Vector3 car, Vector3 target) const override;
    bool FixesTargetAtStart() const override { return true; }
};

class DriftPointChallenge : public ChallengeModeBase {
public:
    ChallengeModeType GetChallengeModeType() const override { return ChallengeModeType::DriftPoint; }
    void StartChallenge() override;
    void OnChallengeTimeOver() override;
    void CleanChallenge() override;
    void UpdateData() override;
    void SerializeView(RealtimeMultiplayer::DataStreamWriter& writer) override;
    void DeSerializeView(RealtimeMultiplayer::DataStreamReader& reader) override;
    void WriteToStream(RoomStream& stream, const RoomMessageInfo& info) override;
    void ReadFromStream(RoomStream& stream, const RoomMessageInfo& info) override;

    int myDriftPoints = 0;
    int opponentDriftPoints = 0;

private:
    Routine ObservePlayer();

    RoutineHandle m_PlayerObserver;
    int m_DriftPointsWhenStarted = 0;
};

}  // namespace NORV::Velkor
