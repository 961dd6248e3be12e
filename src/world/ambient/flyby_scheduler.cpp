/*
 * Sends planes past the camera at random intervals and steers each along a curve. The scheduler
 * waits for m_NextFlightTime, tries one launch, and draws the next time whether or not a plane
 * took off. A launch picks an idle plane by weight, builds a path around the camera's position and
 * hands both path and speed to the plane's FlybyMover. From then on the mover runs by itself each
 * frame, and its IsFlying flag keeps the plane out of further draws until the path ends.
 */
#include "world/ambient/flyby_scheduler.h"

#include "platform/audio/audio_source.h"
#include "platform/base/random.h"
#include "platform/render/camera.h"

namespace NORV::Velkor {
namespace {

// A share of the path's parameter, not seconds or metres.
constexpr float LookAhead = 0.01f;
constexpr float RollPerDegreeOfTurn = -50;
constexpr float SteepestBank = 60;
constexpr float RollRate = 3;

// Subtracts weights from a random draw until it is used up. With weights 10 and 30, a draw of 25
// leaves 15 after the first and falls below zero at the second, which is chosen. The list must not
// be empty, and the result refers into it.
const PlaneEntry& GetWeightedRandomPlane(const std::vector<PlaneEntry>& candidates) {
    float total = 0;
    for (const PlaneEntry& plane : candidates) total += plane.weight;
    float left = Random::Range(0.f, total);
    for (const PlaneEntry& plane : candidates) {
        if ((left -= plane.weight) <= 0) return plane;
    }
    return candidates.front();
}

float RandomSide() {
    return Random::Value() > 0.5f ? 1 : -1;
}

}  // namespace

// At t = 0.5 the point is a quarter start, half control and a quarter end, so the curve is pulled
// towards control without reaching it.
Vector3 FlightPath::GetPoint(float t) const {
    return Lerp(Lerp(start, control, t), Lerp(control, end, t), t);
}

void FlybyMover::BeginFlight(const FlightPath& path, float speed, float bankStrength) {
    m_Path = path;
    m_BankStrength = bankStrength;
    m_Timer = 0;
    // The polygon is never shorter than the curve, so the average speed is at most the given one.
    // A straight flight of 3000 at speed 150 takes 20 seconds. The speed must not be zero.
    m_Duration = (Distance(path.start, path.control) + Distance(path.control, path.end)) / speed;
    // The pose is set before activation, so the plane does not appear where its last flight ended.
    Object().SetPosition(path.start);
    Object().LookAt(path.GetPoint(LookAhead));
    Object().SetActive(true);
    m_IsFlying = true;
    if (const Ref<AudioSource> engines = GetComponent<AudioSource>()) engines->Play();
}

void FlybyMover::EndFlight() {
    m_IsFlying = false;
    Object().SetActive(false);
}

void FlybyMover::OnFrame() {
    if (!m_IsFlying) return;
    m_Timer += Time::Delta();
    const float t = m_Timer / m_Duration;
    if (t >= 1) return EndFlight();

    Object().SetPosition(m_Path.GetPoint(t));
    const Vector3 direction = Normalized(m_Path.GetPoint(t + LookAhead) - Object().Position());
    // Without a direction there is nothing to face, so the last rotation stays.
    if (direction == Vector3(0)) return;
    // Forward still holds the previous heading here, so this has to be measured before the new
    // angles are set.
    const float turn = SignedAngle(Object().Forward(), direction, Axis::Up);
    const float targetRoll = Clamp(m_BankStrength * turn * RollPerDegreeOfTurn, -SteepestBank, SteepestBank);
    Vector3 angles = ToEuler(LookRotation(direction));
    // LookRotation carries no bank, so the roll is eased from its current value instead of
    // snapping.
    angles.z = LerpAngle(Object().EulerAngles().z, targetRoll, Time::Delta() * RollRate);
    Object().SetEulerAngles(angles);
}

void FlybyScheduler::ScheduleNextFlight() {
    m_NextFlightTime = Time::Now() + Random::Range(spawnIntervalRange.x, spawnIntervalRange.y);
}

void FlybyScheduler::OnFrame() {
    if (Time::Now() < m_NextFlightTime) return;
    AttemptLaunch();
    ScheduleNextFlight();
}

void FlybyScheduler::AttemptLaunch() {
    if (!playerCamera && Camera::Main()) playerCamera = Camera::Main()->ObjectRef();
    // A copy, so that filtering leaves planeList whole.
    std::vector<PlaneEntry> idle = planeList;
    std::erase_if(idle, [](const PlaneEntry& plane) { return plane.planeScript->IsFlying(); });
    if (idle.empty() || !playerCamera) return;
    const PlaneEntry& plane = GetWeightedRandomPlane(idle);
    plane.planeScript->BeginFlight(GeneratePath(playerCamera->Position()), plane.speed, plane.bankStrength);
}

FlightPath FlybyScheduler::GeneratePath(Vector3 center) const {
    constexpr int MostDrift = 20;
    constexpr float CurveReach = 0.3f, UTurnReach = 0.5f;
    constexpr int NarrowestUTurn = 400, WidestUTurn = 800;

    // With the default chances, 39 gives a straight flight, 79 a curve and 80 a U-turn.
    const int kind = Random::Range(0, 100);
    const Vector3 outwards = Euler(0, Random::Range(0.f, 360.f), 0) * Axis::Forward * spawnDistance;
    // Replaces the camera's height before any point is derived, so altitudeRange is absolute and
    // the path stays level.
    center.y = Random::Range(altitudeRange.x, altitudeRange.y);
    const Vector3 start = center + outwards;
    if (kind < chanceStraight) {
        const Vector3 end = center - Euler(0, Random::Range(-MostDrift, MostDrift), 0) * outwards;
        return {start, (start + end) / 2.f, end};
    }
    if (kind < chanceStraight + chanceCurve)
        return {start, center + outwards * CurveReach, center - Euler(0, 90 * RandomSide(), 0) * outwards};
    const float width = Random::Range(NarrowestUTurn, WidestUTurn);
    // The plane comes back beside its start. At the default distance of 1500 the control point
    // lies 750 beyond the centre, yet the curve turns round 375 short of it.
    return {start, center - outwards * UTurnReach,
            start + Cross(Axis::Up, Normalized(outwards)) * width * RandomSide()};
}

}  // namespace NORV::Velkor
