// The part of VehicleController that decides where the car points: steering, grip and the helpers.

#include "platform/physics/physics.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"

namespace NORV {
namespace {

constexpr float SteerRate = 9;  // of the full range, per second, at sensitivity 1
/// What the front tyres need beyond the geometry of the turn to reach their peak.
constexpr float UnderSteerAllowance = 2.6f * DegToRad;
/// Counter-steering may take the wheels this far past the full lock.
constexpr float ExtraLock = 10;

// Shares of the grip that are left in a full slide.
constexpr float SlidingFrontGrip = 0.62f;
constexpr float SlidingRearGrip = 0.5f;
constexpr float SlidingRearTraction = 0.75f;
constexpr float FullSlideAngle = 13 * DegToRad;
/// At highway speed a powered slide keeps only this share of those, so that it runs along the road rather than off
/// it. Lifting off brings the grip back, and tightens the line.
constexpr float HighwaySlideGrip = 0.45f;
/// Swinging to the other side bites harder, which brings the car back to its course like a pendulum.
constexpr float RecoveringSlideGrip = 1.3f;
constexpr float CorneringSpeed = 45;  // km/h
constexpr float HighwaySpeed = 100;   // km/h
/// Above this speed (m/s) the linear helper pulls no harder.
constexpr float FullBendSpeed = 14;
/// A stronger car's tyres pull harder, or every engine above the ordinary would only spin them, and be no quicker.
constexpr float OrdinaryTorquePerMass = 0.27f;
constexpr float MaxPowerTraction = 1.7f;
constexpr float HandbrakeRearGrip = 0.8f;
/// Under full throttle this share of the speed that sliding tyres scrub off is given back.
constexpr float SlideMomentum = 0.55f;

/// The widest slide, in degrees, is this much plus a share of the high-speed lock.
constexpr float BaseSlideAngle = 21;
constexpr float SlideAnglePerLock = 0.36f;

constexpr float SteerHelperRate = 8;         // 1/s at full strength
constexpr float StraighteningRate = 2;       // 1/s
constexpr float SteeringTorque = 0.5f;       // rad/s²
constexpr float HelperMinSpeed = 3;          // m/s
constexpr float FullAngularDragSpeed = 200;  // km/h

float GripAcceleration(const WheelCollider& wheel) {
    return wheel.sidewaysFriction.extremumValue * -Physics::Gravity.y;
}

}  // namespace

float VehicleController::SteeringLock() const {
    float lock = steerAngle;
    if (m_Handling.steering.type == SteeringType::Curve) lock = m_Handling.steering.curve.Evaluate(Speed());
    if (m_Handling.steering.type == SteeringType::Linear) {
        lock = Lerp(steerAngle, m_Handling.highSpeedSteerAngle, Speed() / m_Handling.highSpeedSteerAngleAtSpeed);
    }
    if (!m_Handling.aids.steeringLimit) return std::min(lock, steerAngle);
    const float tightestTurn = GripAcceleration(*wheels.front()->collider) / (m_Motion.speed * m_Motion.speed + 1);
    return std::min({lock, steerAngle, (std::atan(m_WheelBase * tightestTurn) + UnderSteerAllowance) * RadToDeg});
}

void VehicleController::Steer(float stepTime) {
    const float asked = Clamp(applied.steer, -1, 1);
    const float step = SteerRate * m_Handling.steeringSensitivity * stepTime;
    m_Steer = m_Handling.aids.steeringSensitivity ? MoveTowards(m_Steer, asked, step) : asked;

    float angle = m_Steer * SteeringLock() + counterSteerInput * steerAngle;
    const bool isRollingForward = m_Motion.localVelocity.z > 0;
    if (m_Handling.aids.counterSteering && isRollingForward) {
        angle += m_Motion.slipAngle * RadToDeg * m_Handling.counterSteer;
    }
    const float limit = steerAngle + ExtraLock;
    for (const Ref<VehicleWheel>& wheel : wheels) {
        if (wheel->canSteer) wheel->collider->steerAngle = Clamp(angle + wheel->additionalSteerAngle, -limit, limit);
    }
}

void VehicleController::SetGrip() {
    const float slide = m_Drift.Engagement() * Clamp01(std::abs(m_Motion.slipAngle) / FullSlideAngle);
    const float pace = InverseLerp(CorneringSpeed, HighwaySpeed, Speed()) * Clamp01(applied.throttle);
    const float glide = Lerp(Lerp(1, HighwaySlideGrip, pace), RecoveringSlideGrip, m_Drift.Recovery());
    float front = Lerp(1, SlidingFrontGrip * glide, slide);
    if (m_Handling.aids.tractionHelper) front *= 1 - Clamp01(m_Handling.tractionHelper * std::abs(m_Motion.yawRate));
    const float rear = Lerp(1, SlidingRearGrip * glide, slide) * Lerp(1, HandbrakeRearGrip, applied.handbrake);
    const float power = Clamp(engine.maxTorque / m_Body->Mass() / OrdinaryTorquePerMass, 1, MaxPowerTraction);
    const float pull = Lerp(1, power, applied.throttle);
    const float rearTraction = Lerp(pull, SlidingRearTraction * glide, slide);
    for (size_t index = 0; index < wheels.size(); ++index) {
        wheels[index]->SetGrip(index < 2 ? pull : rearTraction, index < 2 ? front : rear);
    }
}

void VehicleController::ApplyAntiRoll() {
    for (size_t index = 0; index + 1 < wheels.size(); index += 2) {
        WheelCollider& left = *wheels[index]->collider;
        WheelCollider& right = *wheels[index + 1]->collider;
        const float stiffness = index == 0 ? m_Handling.antiRollFront : m_Handling.antiRollRear;
        const bool isLinked = left.IsGrounded() && right.IsGrounded();
        left.antiRollForce = isLinked ? (left.Compression() - right.Compression()) * stiffness : 0;
        right.antiRollForce = -left.antiRollForce;
    }
}

void VehicleController::AssistSteering(float stepTime) {
    const Motion& motion = m_Motion;
    const bool hasRoad = motion.groundedWheels >= 2;
    Vector3 tyreAcceleration;
    for (const Ref<VehicleWheel>& wheel : wheels) tyreAcceleration += wheel->collider->TyreForce() / m_Body->Mass();
    const Vector3 help = hasRoad ? SlideAcceleration(tyreAcceleration) : Vector3();
    m_Body->AddForce(help, ForceMode::Acceleration);

    const float pathRate =
        Dot(Cross(motion.velocity, tyreAcceleration + help), motion.up) / (motion.speed * motion.speed + 1);
    float yaw =
        m_Drift.Step({.speed = motion.speed,
                      .noseAngle = -motion.slipAngle,
                      .yawRate = motion.yawRate,
                      .pathRate = pathRate,
                      .steer = m_Steer,
                      .throttle = Clamp01(applied.throttle),
                      .handbrake = applied.handbrake,
                      .maxAngle = (BaseSlideAngle + SlideAnglePerLock * m_Handling.highSpeedSteerAngle) * DegToRad,
                      .isAllowed = m_Handling.slide.slidingFriction && gearbox.direction > 0,
                      .needsHandbrake = m_Handling.aids.stabilityControl},
                     stepTime);
    yaw += GripYawAcceleration() * (1 - m_Drift.Engagement());
    Vector3 angularAcceleration = hasRoad ? motion.up * yaw : Vector3();
    if (m_Handling.aids.angularDragHelper) {
        const float drag = m_Handling.angularDragHelper * Clamp01(Speed() / FullAngularDragSpeed) * SteerHelperRate;
        angularAcceleration -= m_Body->AngularVelocity() * drag;
    }
    m_Body->AddTorque(angularAcceleration, ForceMode::Acceleration);
}

/// Holds the rate of turn to what the steering asks for and the tyres can give.
float VehicleController::GripYawAcceleration() const {
    const float forwardSpeed = m_Motion.localVelocity.z;  // m/s
    if (forwardSpeed < HelperMinSpeed) return 0;
    const float turnIn = m_Handling.slide.steeringTorque ? m_Steer * Clamp01(applied.throttle) * SteeringTorque : 0;
    if (!m_Handling.aids.steeringHelper || applied.handbrake > 0.5f) return turnIn;

    const VehicleWheel& front = *wheels.front();
    const float limit = GripAcceleration(*front.collider) * front.Ground().sidewaysStiffness / m_Motion.speed;
    const float fullRate = std::min(forwardSpeed * std::tan(SteeringLock() * DegToRad) / m_WheelBase, limit);
    const float wanted = m_Steer * fullRate + m_Motion.slipAngle * StraighteningRate;
    return turnIn + (wanted - m_Motion.yawRate) * m_Handling.steerHelperAngular * SteerHelperRate;
}

/// Bends the car's path towards its nose without costing speed, and keeps a powered slide from dying.
Vector3 VehicleController::SlideAcceleration(Vector3 tyreAcceleration) const {
    const Vector3 along = Normalized(ProjectOnPlane(m_Motion.velocity, m_Motion.up));
    const Vector3 right = m_Motion.rotation * Axis::Right;
    const float scrub = std::max(-Dot(tyreAcceleration, right) * Dot(right, along), 0.0f);
    const float push = Speed() < maxSpeed ? SlideMomentum * Clamp01(applied.throttle) * (1 - Clutch()) : 0;
    Vector3 acceleration = along * (scrub * push * m_Drift.Engagement());
    if (m_Handling.aids.steeringHelper && m_Motion.localVelocity.z > HelperMinSpeed) {
        const float bend = -std::sin(2 * m_Motion.slipAngle) / 2 * m_Handling.steerHelperLinear;
        acceleration += Cross(m_Motion.up, along) * (bend * std::min(m_Motion.speed, FullBendSpeed));
    }
    return acceleration;
}

}  // namespace NORV
