/*
 * Feeds one wheel's settings and the ground below it to the wheel solver, and keeps what comes
 * back for display and queries. Enabling a wheel lists it with the RigidBody above it. In a step,
 * Prepare has to come first, since it finds the ground and its directions; then either the solver
 * or Coast sets spin and load, and Finish turns these into the roll angle and the ground hit.
 */
#include "platform/physics/wheel_collider.h"

#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"

namespace NORV {
namespace {

/// Anything steeper against the wheel is a wall, which is the body's business.
constexpr float MinGroundFacing = 0.4f;
constexpr float MinTravel = 0.02f;
/// However hard the spring is set, a wheel is damped at least this much of critically.
constexpr float MinDampingRatio = 0.3f;

}  // namespace

float WheelCollider::Compression() const {
    // The solver's compression can exceed the travel on the bump stop; the shown wheel stops at
    // the top.
    return Clamp(m_State.compression, 0, suspensionDistance);
}

Pose WheelCollider::WorldPose() const {
    const Vector3 hub = center + Axis::Down * (suspensionDistance - Compression());
    return {Object().Position() + Object().Rotation() * hub, Object().Rotation() * Euler(m_RollAngle, steerAngle, 0)};
}

WheelState& WheelCollider::Prepare(const Pose& mount, float restingLoad) {
    WheelState& state = m_State;
    state.radius = radius;
    state.inertia = inertia;
    state.travel = std::max(suspensionDistance, MinTravel);
    state.restingLoad = restingLoad;
    state.spring = spring;
    // The load divided by gravity is the carried mass. With 40000 N/m, 3924 N and gravity of
    // -9.81, that is 400 kg, critical damping is 8000 and the floor 2400, so a damper of 3500
    // stands.
    const float criticalDamping = 2 * std::sqrt(spring.stiffness * restingLoad / -Physics::Gravity.y);
    state.spring.damper = std::max(spring.damper, criticalDamping * MinDampingRatio);
    state.forwardFriction = forwardFriction;
    state.sidewaysFriction = sidewaysFriction;
    state.motorTorque = motorTorque;
    state.motorSpinLimit = motorSpinLimit;
    state.brakeTorque = brakeTorque;
    state.extraLoad = antiRollForce;

    // The ray starts above the top of the travel, so that a wheel pressed into the ground still finds it.
    const Vector3 up = mount.rotation * Axis::Up;
    const float reach = 2 * radius + state.travel;
    const auto ground =
        Physics::Raycast(mount.position + mount.rotation * center + up * radius, -up, reach,
                         {.layers = PhysicsWorld::Get().LayersTouchedBy(Object().Layer()), .fixedOnly = true});
    state.isGrounded = ground && Dot(ground->normal, up) > MinGroundFacing;
    if (!state.isGrounded) {
        state.compression = 0;
        m_Hit.reset();
        return state;
    }
    // With radius 0.33 and travel 0.2 the reach is 0.86, so ground at 0.76 gives 0.1. Ground
    // nearer than 0.66 exceeds the travel.
    state.compression = reach - ground->distance;
    state.point = ground->point;
    state.normal = ground->normal;
    // Crossing the steered axle with the normal lays both tyre directions in the ground plane, so
    // tyre forces follow slopes.
    const Vector3 axle = mount.rotation * (AngleAxis(steerAngle, Axis::Up) * Axis::Right);
    state.forward = Normalized(Cross(axle, state.normal));
    state.right = Cross(state.normal, state.forward);
    m_Hit = WheelHit{ground->point, ground->normal, ground->collider};
    return state;
}

void WheelCollider::Coast(Vector3 velocity) {
    m_State.load = m_State.restingLoad;
    m_State.forwardSlip = m_State.sidewaysSlip = 0;
    m_State.tyreForce = {};
    // In the air the spin stays as it was.
    if (m_Hit) m_State.spin = Dot(velocity, m_State.forward) / radius;
}

void WheelCollider::Finish(float stepTime) {
    m_RollAngle = Repeat(m_RollAngle + m_State.spin * RadToDeg * stepTime, 360);
    if (!m_Hit) return;
    m_Hit->force = m_State.load;
    m_Hit->forwardSlip = m_State.forwardSlip;
    m_Hit->sidewaysSlip = m_State.sidewaysSlip;
}

void WheelCollider::OnEnable() {
    // Until the first Prepare, the wheel stands at its resting height.
    m_State.compression = suspensionDistance * spring.targetPosition;
    if (const Ref<RigidBody> body = GetComponentInParent<RigidBody>()) body->State().wheels.push_back(this);
}

void WheelCollider::OnDisable() {
    m_Hit.reset();
    m_State.spin = 0;
    m_State.tyreForce = {};
    if (const Ref<RigidBody> body = GetComponentInParent<RigidBody>()) std::erase(body->State().wheels, Ref(this));
}

}  // namespace NORV
