/*
 * Strength lost to impulses moves the part from locked to moving to broken, and SetState is the
 * one place that carries out the change. It calls BreakOff when the part enters Broken and
 * Reattach when it leaves that state, so the two alternate. Reattach relies on the parent and pose
 * that OnCreate recorded.
 */
#include "platform/vehicle/detachable_part.h"

#include "platform/base/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/renderer.h"

namespace NORV {
namespace {

constexpr float StrengthPerImpulse = 5;
constexpr float ThrowSpeed = 2.5f;  // m/s
constexpr float TumbleRate = 5;     // rad/s

}  // namespace

void DetachablePart::OnCreate() {
    if (!joint) joint = Object().GetOrAddComponent<Joint>();
    m_StartStrength = strength;
    m_Home = Object().Parent();
    m_HomePose = {Object().LocalPosition(), Object().LocalRotation()};
}

float DetachablePart::DistanceTo(Vector3 worldPoint) const {
    const Bounds bounds = partCollider ? partCollider->WorldBounds() : RendererBounds(Object());
    return Distance(bounds.ClosestPoint(worldPoint), worldPoint);
}

// At the defaults an impulse of 8 takes 40 and leaves 60, which loosens the part; one of 20 leaves
// 0 and breaks it. Breaking is tested first, so a hard hit skips the moving state.
void DetachablePart::TakeImpulse(float impulse) {
    if (m_State == DetachablePartState::Broken) return;
    strength = std::max(strength - StrengthPerImpulse * impulse, 0.0f);
    if (isBreakable && strength <= detachPoint) return SetState(DetachablePartState::Broken);
    if (strength <= loosePoint && m_State == DetachablePartState::Locked) SetState(DetachablePartState::Moving);
}

void DetachablePart::SetState(DetachablePartState state) {
    const bool wasBroken = std::exchange(m_State, state) == DetachablePartState::Broken;
    const bool isBroken = state == DetachablePartState::Broken;
    if (wasBroken && !isBroken) Reattach();
    joint->SetLocked(state != DetachablePartState::Moving);
    if (isBroken && !wasBroken) BreakOff();
    stateChanged(state);
}

void DetachablePart::OnRepair() {
    strength = m_StartStrength;
    SetState(DetachablePartState::Locked);
}

void DetachablePart::BreakOff() {
    // Looked up through the parents, so it must come before the part leaves them.
    const Ref<RigidBody> car = GetComponentInParent<RigidBody>();
    Object().SetParent({});
    m_Body = Object().AddComponent<RigidBody>(mass);
    m_Body->linearDamping = 0.4f;
    m_Body->SetVelocity((car ? car->Velocity() : Vector3()) + (Axis::Up + Random::InsideUnitSphere()) * ThrowSpeed);
    m_Body->SetAngularVelocity(Random::InsideUnitSphere() * TumbleRate);
    m_Hiding = CallAfter(hideAfterSeconds, {this, [this] { m_Home ? Object().SetActive(false) : Object().Destroy(); }});
}

void DetachablePart::Reattach() {
    // Otherwise the pending call would hide the repaired part.
    m_Hiding.Stop();
    if (m_Body) m_Body->DestroyNow();
    Object().SetParent(m_Home);
    Object().SetLocalPose(m_HomePose.position, m_HomePose.rotation);
    Object().SetActive(true);
}

}  // namespace NORV
