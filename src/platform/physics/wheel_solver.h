#pragma once

// Suspension and tyre forces of all the wheels of one body over one physics step. Plain data in and out: the
// WheelCollider components fill it from the scene and hand the result to the body.

#include <span>

#include "platform/base/math.h"

namespace NORV {

/// Grip against slip: rises to the extremum, falls to the asymptote and stays there. Values are friction coefficients.
struct FrictionCurve {
    float extremumSlip = 0.14f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.6f;
    float asymptoteValue = 0.85f;
    float stiffness = 1.0f;  ///< Scales the whole curve.

    float Evaluate(float slip) const;
    float Peak() const { return extremumValue * stiffness; }
};

struct SuspensionSpring {
    float stiffness = 40000;      ///< N/m
    float damper = 3500;          ///< N·s/m
    float targetPosition = 0.5f;  ///< Share of the travel that the weight of the standing body takes up.
};

struct ChassisState {
    float mass = 1;
    glm::mat3 inverseInertia{1};  ///< World space.
    Vector3 centreOfMass;         ///< World space.
    Vector3 velocity;
    Vector3 angularVelocity;
    Vector3 gravity;
};

struct WheelState {
    // Set-up
    float radius = 0.33f;
    float inertia = 1.5f;  ///< kg·m², with whatever the drivetrain adds.
    float travel = 0.2f;
    float restingLoad = 0;  ///< N carried by the standing body on level ground.
    SuspensionSpring spring;
    FrictionCurve forwardFriction;
    FrictionCurve sidewaysFriction;

    // Controls
    float motorTorque = 0;
    float motorSpinLimit = 1e6f;  ///< rad/s that the motor cannot drive the wheel beyond.
    float brakeTorque = 0;
    float extraLoad = 0;  ///< N from an anti-roll bar.

    // Ground, in world space
    bool isGrounded = false;
    float compression = 0;  ///< Metres above full droop; beyond `travel` the wheel is on its bump stop.
    Vector3 point;
    Vector3 normal;
    Vector3 forward;
    Vector3 right;

    // Carried from step to step
    float spin = 0;  ///< rad/s
    Vector2 twist;   ///< Metres that a standing tyre has given way (right, forward); it keeps a parked car in place.

    // Results
    float load = 0;
    float forwardSlip = 0;   ///< Positive when spinning, -1 when locked.
    float sidewaysSlip = 0;  ///< Tangent of the slip angle, positive when sliding to the right.
    Vector3 tyreForce;
};

/// Adds what the wheels do in `stepTime` to the chassis's velocities. Gravity is allowed for but not added.
void SolveWheels(ChassisState& chassis, std::span<WheelState* const> wheels, float stepTime);

}  // namespace NORV
