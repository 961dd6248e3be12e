#pragma once

// A sprung wheel that carries the RigidBody above it over the fixed world. It works alone, as under a car on show, or
// driven by a vehicle controller. The wheel hangs from `center` along its object's down axis, by up to
// `suspensionDistance`; under the body's weight it rests half-way. Every field may be written at any time.

#include <optional>

#include "platform/physics/wheel_solver.h"
#include "platform/scene/component.h"

namespace NORV {

class Collider;
class RigidBody;

struct WheelHit {
    Vector3 point;
    Vector3 normal;
    Ref<Collider> collider;
    float force = 0;  ///< N
    float forwardSlip = 0;
    float sidewaysSlip = 0;
};

class WheelCollider : public Component {
public:
    static constexpr float OwnInertia = 1.5f;

    float radius = 0.33f;
    Vector3 center;
    float suspensionDistance = 0.2f;
    SuspensionSpring spring;
    FrictionCurve forwardFriction;
    FrictionCurve sidewaysFriction;

    float steerAngle = 0;  ///< Degrees, positive to the right.
    float motorTorque = 0;
    float motorSpinLimit = 1e6f;  ///< rad/s
    float brakeTorque = 0;
    float inertia = OwnInertia;  ///< kg·m²
    float antiRollForce = 0;     ///< N added to the spring.

    bool IsGrounded() const { return m_Hit.has_value(); }
    const std::optional<WheelHit>& GroundHit() const { return m_Hit; }
    /// rad/s
    float Spin() const { return m_State.spin; }
    float Rpm() const { return m_State.spin * 60 / (2 * Pi); }
    /// Metres above full droop.
    float Compression() const;
    /// What the tyre pushed the body with in the last step.
    Vector3 TyreForce() const { return m_State.tyreForce; }
    /// Of the wheel's middle, steered and rolled.
    Pose WorldPose() const;
    Bounds WorldBounds() const { return {WorldPose().position, Vector3(radius)}; }

    /// For code inside the physics layer: before and after the solver.
    WheelState& Prepare(const Pose& mount, float restingLoad);
    void Finish(float stepTime);
    /// Rolls along without force, under a body that something else moves.
    void Coast(Vector3 velocity);

protected:
    void OnEnable() override;
    void OnDisable() override;
    int ExecutionOrder() const override { return -2000; }

private:
    WheelState m_State{.compression = 0.1f};
    std::optional<WheelHit> m_Hit;
    float m_RollAngle = 0;
};

}  // namespace NORV
