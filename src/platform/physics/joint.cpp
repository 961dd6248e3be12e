/*
 * Swings a part as a damped pendulum about one axis. Each physics step turns gravity, drag and the
 * jolt at the hinge into a turning rate, then into an angle, which Place writes as the local pose.
 * Unlocking records the rest pose that all this is measured from, and locking returns the part to
 * it.
 */
#include "platform/physics/joint.h"

#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"

namespace NORV {
namespace {

constexpr float Damping = 1.5f;  // 1/s
constexpr float LimitBounce = 0.35f;
constexpr float AirDrag = 0.004f;  // 1/m
/// The bent catch no longer lets the part lie flush: it pushes it towards this share of its range.
constexpr float AjarShare = 0.35f;
constexpr float CatchStiffness = 60;  // 1/s²
/// The square of the part's own radius of gyration, in m².
constexpr float OwnSpread = 0.15f;
constexpr float MaxJolt = 60;  // m/s²

}  // namespace

void Joint::SetLocked(bool isLocked) {
    if (isLocked == m_IsLocked) return;
    if (m_IsLocked) m_RestPose = {Object().LocalPosition(), Object().LocalRotation()};
    m_IsLocked = isLocked;
    m_Angle = m_Rate = 0;
    m_LastVelocity = connectedBody ? connectedBody->Velocity() : Vector3();
    Place();
}

void Joint::OnPhysicsStep() {
    if (m_IsLocked || !connectedBody) return;
    const float stepTime = Time::Delta();
    const Vector3 velocity = connectedBody->VelocityAt(Object().TransformPoint(anchor));
    const Vector3 jolt = ClampLength((velocity - m_LastVelocity) / stepTime, MaxJolt);
    m_LastVelocity = velocity;

    // The part feels the body's acceleration the opposite way. Drag grows with the square of the
    // speed: 1.6 m/s² at 20 m/s.
    const Vector3 felt = Physics::Gravity - jolt - velocity * (Length(velocity) * AirDrag);
    const Vector3 arm = ProjectOnPlane(centerOfMass - anchor, axis);
    const float torque = Dot(Cross(arm, Object().InverseTransformDirection(felt)), Normalized(axis));
    // The wider side of the range wins: limits of -20 and 20 give 7 degrees.
    const float ajar = AjarShare * (highLimit >= -lowLimit ? highLimit : lowLimit);
    m_Rate += (torque / (SquaredLength(arm) + OwnSpread) * RadToDeg + (ajar - m_Angle) * CatchStiffness) * stepTime;
    // Dividing slows the rate without ever reversing it, however long the step.
    m_Rate /= 1 + Damping * stepTime;
    m_Angle += m_Rate * stepTime;
    // Must precede the clamp, which hides that a limit was passed.
    if (m_Angle < lowLimit || m_Angle > highLimit) m_Rate *= -LimitBounce;
    m_Angle = Clamp(m_Angle, lowLimit, highLimit);
    Place();
}

void Joint::Place() {
    const Quaternion rotation = m_RestPose.rotation * AngleAxis(m_Angle, axis);
    // Shifts the part so that the anchor stays where it was at rest.
    Object().SetLocalPose(m_RestPose.position + m_RestPose.rotation * anchor - rotation * anchor, rotation);
}

}  // namespace NORV
