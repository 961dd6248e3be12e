/*
 * Drives a VehicleController towards the nearest target by writing its inputs each frame. The way
 * to the next point gives a bearing for the steering, and its length and the steering give a
 * speed; feelers then bend the steering away from obstacles. A car that stays stuck under throttle
 * backs up for a while before it goes on. OnEnable must have found the controller before a frame
 * runs.
 */
#include "platform/vehicle/vehicle_ai_driver.h"

#include "platform/base/speed.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/vehicle_controller.h"

namespace NORV {
namespace {

constexpr float FullSteerAngle = 25;
constexpr float PlannedBraking = 5;  // m/s²
constexpr float TurningSpeed = 35;   // km/h
constexpr float FeelerAngle = 18;
constexpr float FeelerSeconds = 0.6f;
constexpr float StuckSpeed = 3;  // km/h
constexpr float StuckTime = 1.2f;
constexpr float ReverseTime = 2;
/// Seconds between two searches for the way.
constexpr float RouteSeconds = 0.5f;
/// A corner nearer than this counts as passed, in metres.
constexpr float CornerReach = 8;
/// How far off the navigation mesh the car and its target may be, in metres.
constexpr float MeshSearchRadius = 10;

}  // namespace

void VehicleAiDriver::OnEnable() {
    m_Vehicle = GetComponent<VehicleController>();
    m_Vehicle->isExternallyControlled = true;
}

void VehicleAiDriver::OnDisable() {
    if (!m_Vehicle) return;
    m_Vehicle->isExternallyControlled = false;
    m_Vehicle->inputs = {};
}

Ref<SceneObject> VehicleAiDriver::NearestTarget() const {
    Ref<SceneObject> nearest;
    // Shrinks with each find, so one test covers both the chase range and the nearest so far. An
    // empty entry counts as infinitely far.
    float reach = chaseDistance;
    for (const Ref<SceneObject>& target : targets) {
        const float distance = target ? Distance(target->Position(), Object().Position()) : Infinity;
        if (distance >= reach) continue;
        nearest = target;
        reach = distance;
    }
    return nearest;
}

/// Positive when something is in the way on the left.
float VehicleAiDriver::Avoidance() const {
    const float length = obstacleRayLength + KmhToMetresPerSecond(m_Vehicle->Speed()) * FeelerSeconds;
    float steer = 0;
    for (const float side : {-1.0f, 1.0f}) {
        const Vector3 direction = AngleAxis(side * FeelerAngle, Object().Up()) * Object().Forward();
        const auto hit =
            Physics::Raycast(m_Vehicle->Body().WorldCenterOfMass(), direction, length, {.fixedOnly = true});
        // A normal below 0.5 means steeper than 60°, so gentler ground is ignored. A wall on the
        // left at half the length gives +1; equal hits on both sides cancel out.
        if (hit && hit->normal.y < 0.5f) steer -= side * 2 * (1 - hit->distance / length);
    }
    return steer;
}

Vector3 VehicleAiDriver::NextPointTowards(Vector3 target) {
    if (!followNavigation) return target;
    m_SinceRoute += Time::Delta();
    // An empty list is searched again at once, so running out of corners does not wait for the
    // timer.
    if (m_SinceRoute >= RouteSeconds || m_Corners.empty()) {
        m_SinceRoute = 0;
        m_Corners = Navigation::FindPath(Object().Position(), target, MeshSearchRadius);
    }
    const Vector3 here = Object().Position();
    while (!m_Corners.empty() && Distance(ProjectOnPlane(m_Corners.front() - here, Axis::Up), Vector3()) < CornerReach)
        m_Corners.erase(m_Corners.begin());
    // The last corner is the point of the mesh nearest to the target, which itself may stand beside it.
    return m_Corners.size() > 1 ? m_Corners.front() : target;
}

void VehicleAiDriver::OnFrame() {
    VehicleController& vehicle = *m_Vehicle;
    const Ref<SceneObject> target = NearestTarget();
    const Vector3 heading = target ? NextPointTowards(target->Position()) : Vector3();
    const Vector3 way = target ? ProjectOnPlane(heading - Object().Position(), Axis::Up) : Vector3();
    const float bearing = SignedAngle(Object().Forward(), way, Axis::Up);
    const float steer = Clamp(bearing / FullSteerAngle, -1, 1);
    m_ReverseTimeLeft -= Time::Delta();
    if (m_ReverseTimeLeft > 0) {
        // Full brake selects reverse. The lock is turned over, so that backing up swings the nose
        // towards the target.
        vehicle.inputs = {.brake = 1, .steer = -Sign(steer)};
        return;
    }

    // From v² = 2as: 20 m short of stopDistance allows √200 = 14 m/s, about 51 km/h. With no
    // target the length is 0, so the car brakes to a halt.
    const float approachSpeed =
        MetresPerSecondToKmh(std::sqrt(2 * PlannedBraking * std::max(Length(way) - stopDistance, 0.0f)));
    const float wanted = std::min(approachSpeed, Lerp(vehicle.maxSpeed, TurningSpeed, std::abs(steer)));
    const float shortfall = (wanted - vehicle.Speed()) / 5;
    // Short of full, which would select reverse.
    constexpr float FirmBrake = 0.85f;
    vehicle.inputs = {.throttle = Clamp01(shortfall),
                      .brake = Clamp01(-shortfall) * FirmBrake,
                      .steer = Clamp(steer + Avoidance(), -1, 1)};
    const bool isStuck = vehicle.canControl && vehicle.inputs.throttle > 0.5f && vehicle.Speed() < StuckSpeed;
    m_StuckTime = isStuck ? m_StuckTime + Time::Delta() : 0;
    // Takes effect in the next frame, as the test for reversing stands above.
    if (m_StuckTime > StuckTime) m_ReverseTimeLeft = ReverseTime;
}

}  // namespace NORV
