#include "platform/physics/wheel_solver.h"

#include <algorithm>
#include <cmath>

namespace NORV {
namespace {

constexpr int SubSteps = 4;
/// Slip is measured against at least this speed (m/s), so that it stays finite at a standstill.
constexpr float SlipReferenceSpeed = 2.0f;
/// Below this speed (m/s) the tyre also acts as a spring.
constexpr float StandingSpeed = 0.25f;
constexpr float TwistRate = 8.0f;  // 1/s
constexpr float MaxTwist = 0.02f;  // m
/// Tyre forces act this share of the way up to the centre of mass, as through a suspension's roll centre.
constexpr float RollCentreShare = 0.45f;
constexpr float ReboundDampingFactor = 1.4f;
constexpr float BumpStopRecoveryRate = 6.0f;  // 1/s
/// A landing does not glue the tyre to the road.
constexpr float MaxGripLoadFactor = 3.0f;

Vector3 VelocityAt(const ChassisState& chassis, Vector3 arm) {
    return chassis.velocity + glm::cross(chassis.angularVelocity, arm);
}

float InverseMassAlong(const ChassisState& chassis, Vector3 arm, Vector3 direction) {
    const Vector3 lever = glm::cross(arm, direction);
    return 1 / chassis.mass + glm::dot(lever, chassis.inverseInertia * lever);
}

void ApplyImpulse(ChassisState& chassis, Vector3 arm, Vector3 impulse) {
    chassis.velocity += impulse / chassis.mass;
    chassis.angularVelocity += chassis.inverseInertia * glm::cross(arm, impulse);
}

Vector3 TyreArm(const ChassisState& chassis, const WheelState& wheel) {
    const Vector3 arm = wheel.point - chassis.centreOfMass;
    return arm - wheel.normal * (glm::dot(arm, wheel.normal) * RollCentreShare);
}

float ClosingSpeed(const ChassisState& chassis, const WheelState& wheel) {
    return -glm::dot(VelocityAt(chassis, wheel.point - chassis.centreOfMass), wheel.normal);
}

float SpringLoad(const WheelState& wheel, float closingSpeed) {
    const SuspensionSpring& spring = wheel.spring;
    const float deflection = std::min(wheel.compression, wheel.travel) - spring.targetPosition * wheel.travel;
    const float damping = spring.damper * closingSpeed * (closingSpeed < 0 ? ReboundDampingFactor : 1);
    return std::max(0.0f, wheel.restingLoad + spring.stiffness * deflection + damping + wheel.extraLoad);
}

/// The stop is dead: it swallows the closing speed, so that a hard landing does not bounce.
void SolveBumpStop(ChassisState& chassis, const WheelState& wheel) {
    const float excess = wheel.compression - wheel.travel;
    if (excess <= 0) return;
    const float unwanted = ClosingSpeed(chassis, wheel) + excess * BumpStopRecoveryRate;
    if (unwanted <= 0) return;
    const Vector3 arm = wheel.point - chassis.centreOfMass;
    ApplyImpulse(chassis, arm, wheel.normal * (0.5f * unwanted / InverseMassAlong(chassis, arm, wheel.normal)));
}

float LimitedMotorTorque(const WheelState& wheel, float resistingTorque, float time) {
    const float direction = wheel.motorTorque < 0 ? -1.0f : 1.0f;
    const float headroom = (wheel.motorSpinLimit - wheel.spin * direction) * wheel.inertia / time;
    return direction * std::clamp(headroom + resistingTorque * direction, 0.0f, std::abs(wheel.motorTorque));
}

void SpinFreely(WheelState& wheel, float time) {
    wheel.spin += LimitedMotorTorque(wheel, 0, time) * time / wheel.inertia;
    const float braking = wheel.brakeTorque * time / wheel.inertia;
    wheel.spin -= std::clamp(wheel.spin, -braking, braking);
}

/// Both directions draw on one grip: each gets its curve's value at the combined slip, times its share of that slip.
/// The answer is force per unit of slip, for one newton of load.
Vector2 GripPerSlip(const WheelState& wheel) {
    const FrictionCurve& side = wheel.sidewaysFriction;
    const FrictionCurve& forward = wheel.forwardFriction;
    const float combined =
        std::max(std::hypot(wheel.sidewaysSlip / side.extremumSlip, wheel.forwardSlip / forward.extremumSlip), 1e-3f);
    const float sideSlip = combined * side.extremumSlip;
    const float forwardSlip = combined * forward.extremumSlip;
    return {side.Evaluate(sideSlip) / sideSlip, forward.Evaluate(forwardSlip) / forwardSlip};
}

/// The tyre is a damper whose strength comes from its curves. Solving that damper implicitly keeps it stable at any
/// speed and never lets it push harder than it takes to end the slip.
void SolveTyre(ChassisState& chassis, WheelState& wheel, float load, float time) {
    const Vector3 arm = TyreArm(chassis, wheel);
    const Vector3 velocity = VelocityAt(chassis, arm);
    const float sideSpeed = glm::dot(velocity, wheel.right) + wheel.twist.x * TwistRate;
    const float forwardSpeed = glm::dot(velocity, wheel.forward) + wheel.twist.y * TwistRate;
    const float reference = std::max(std::abs(forwardSpeed), SlipReferenceSpeed);
    wheel.sidewaysSlip = sideSpeed / reference;
    wheel.forwardSlip = (wheel.spin * wheel.radius - forwardSpeed) / reference;
    const Vector2 damping = GripPerSlip(wheel) * (load * time / reference);

    const float sideImpulse = -damping.x * sideSpeed / (1 + damping.x * InverseMassAlong(chassis, arm, wheel.right));

    const float inverseMass = InverseMassAlong(chassis, arm, wheel.forward);
    const float slidingTorque = damping.y * wheel.forwardSlip * reference * wheel.radius / time;
    const float spinMomentum = wheel.spin * wheel.inertia + LimitedMotorTorque(wheel, slidingTorque, time) * time;
    float forwardImpulse = -damping.y * forwardSpeed / (1 + damping.y * inverseMass);
    const float impulseToLock = spinMomentum - forwardImpulse * wheel.radius;
    if (std::abs(impulseToLock) <= wheel.brakeTorque * time) {
        wheel.spin = 0;
    } else {
        const float freeSpin = (spinMomentum - std::copysign(wheel.brakeTorque * time, impulseToLock)) / wheel.inertia;
        const float rollingInverseMass = inverseMass + wheel.radius * wheel.radius / wheel.inertia;
        forwardImpulse = damping.y * (freeSpin * wheel.radius - forwardSpeed) / (1 + damping.y * rollingInverseMass);
        wheel.spin = freeSpin - forwardImpulse * wheel.radius / wheel.inertia;
    }

    const Vector3 impulse = wheel.right * sideImpulse + wheel.forward * forwardImpulse;
    ApplyImpulse(chassis, arm, impulse);
    wheel.tyreForce += impulse / (time * SubSteps);
}

void UpdateTwist(const ChassisState& chassis, WheelState& wheel, float stepTime) {
    const Vector3 velocity = VelocityAt(chassis, TyreArm(chassis, wheel));
    if (!wheel.isGrounded || glm::length(velocity) > StandingSpeed) {
        wheel.twist = {};
        return;
    }
    wheel.twist.x += glm::dot(velocity, wheel.right) * stepTime;
    wheel.twist.y = wheel.spin == 0 ? wheel.twist.y + glm::dot(velocity, wheel.forward) * stepTime : 0;
    wheel.twist = glm::clamp(wheel.twist, -MaxTwist, MaxTwist);
}

void SolveSprings(ChassisState& chassis, std::span<WheelState* const> wheels, float time) {
    // Every spring reads the same state, so that the order of the wheels does not make the body lean.
    const ChassisState before = chassis;
    for (WheelState* wheel : wheels) {
        if (!wheel->isGrounded) continue;
        const float closingSpeed = ClosingSpeed(before, *wheel);
        wheel->compression += closingSpeed * time;
        wheel->load = wheel->compression > 0 ? SpringLoad(*wheel, closingSpeed) : 0;
        ApplyImpulse(chassis, wheel->point - chassis.centreOfMass, wheel->normal * (wheel->load * time));
    }
}

}  // namespace

float FrictionCurve::Evaluate(float slip) const {
    slip = std::abs(slip);
    if (slip < extremumSlip) {
        const float rise = slip / extremumSlip;
        return stiffness * extremumValue * rise * (2 - rise);
    }
    if (slip >= asymptoteSlip) return stiffness * asymptoteValue;
    return stiffness * glm::mix(extremumValue, asymptoteValue, glm::smoothstep(extremumSlip, asymptoteSlip, slip));
}

void SolveWheels(ChassisState& chassis, std::span<WheelState* const> wheels, float stepTime) {
    const float time = stepTime / SubSteps;
    for (WheelState* wheel : wheels) {
        wheel->tyreForce = {};
        wheel->load = wheel->forwardSlip = wheel->sidewaysSlip = 0;
    }
    for (int step = 0; step < SubSteps; ++step) {
        chassis.velocity += chassis.gravity * time;
        SolveSprings(chassis, wheels, time);
        for (size_t turn = 0; turn < wheels.size(); ++turn) {
            // Alternating the order keeps the car from pulling to one side.
            WheelState& wheel = *wheels[step % 2 == 0 ? turn : wheels.size() - 1 - turn];
            if (!wheel.isGrounded) {
                SpinFreely(wheel, time);
                continue;
            }
            SolveBumpStop(chassis, wheel);
            SolveTyre(chassis, wheel, std::min(wheel.load, wheel.restingLoad * MaxGripLoadFactor), time);
        }
    }
    for (WheelState* wheel : wheels) UpdateTwist(chassis, *wheel, stepTime);
    chassis.velocity -= chassis.gravity * stepTime;
}

}  // namespace NORV
