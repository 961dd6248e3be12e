/*
 * Steers a drifting car from the angle between its nose and its velocity. ArcadeDrift eases the
 * driver's steering towards its target in OnFrame. OnPhysicsStep then measures speed and angle,
 * adds counter-steer, and in a moderate forward slide lets ShapeYawRate bound the spin. The help
 * reaches the vehicle either as wheel angles set directly or as counterSteerInput. ClassicDrift is
 * a simpler proportional version, and PIDController is a separate helper that keeps its error
 * between calls.
 */
#include "car/driving/drift_assists.h"

#include "platform/canvas/text.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/vehicle_controller.h"

namespace NORV::Velkor {
namespace {

constexpr float HelpAngleMargin = 2;
constexpr float ExtraLock = 10;
constexpr float MaxAngularVelocity = 5;
constexpr float ReadoutSpeed = 10;  // m/s
constexpr float RightAngle = 90;

}  // namespace

// The body's weight in newtons: 1200 kg under a gravity of -9.81 gives 11772.
float AngularVelocityController::ForceFactor() const {
    return GetComponent<RigidBody>()->Mass() * -Physics::Gravity.y;
}

// The yaw rate at which a point at that radius feels one g outwards: with a radius of 1 m, about
// 3.1 rad/s.
float AngularVelocityController::AngularVelocityFactor() const {
    return std::sqrt(-Physics::Gravity.y / AverageRadius());
}

float AngularVelocityController::AverageRadius() const {
    if (!mainCollider) return 1;
    const Vector3 extents = mainCollider->WorldBounds().extents;
    return (extents.x + extents.z) / 2;
}

// Under 1 m/s the velocity angle is mostly noise, so the car counts as standing. Exactly 90
// degrees counts as backwards.
int ArcadeDrift::CarDirection() const {
    if (m_CurrentSpeed < 1) return 0;
    return std::abs(m_VelocityAngle) < RightAngle ? 1 : -1;
}

void ArcadeDrift::OnCreate() {
    m_CarController = GetComponent<VehicleController>();
    for (const Ref<VehicleWheel>& wheel : m_CarController->wheels) wheel->keepsOwnFriction = true;
}

void ArcadeDrift::OnStart() {
    m_CarController->Body().maxAngularVelocity = MaxAngularVelocity;
    // OnPhysicsStep writes the angle of these two wheels, so the vehicle must not steer them as
    // well. This relies on the front wheels being the first two.
    if (ControlSteerAngle) m_CarController->wheels[0]->canSteer = m_CarController->wheels[1]->canSteer = false;
}

void ArcadeDrift::OnFrame() {
    const VehicleController& car = *m_CarController;
    if (driftAngleText) {
        const float shown = m_CurrentSpeed > ReadoutSpeed ? std::abs(m_VelocityAngle) : 0;
        driftAngleText->SetText(std::to_string(static_cast<int>(shown)));
    }
    float target = car.applied.steer * car.steerAngle;
    if (EnableSteerAngleMultiplier) {
        // Steering narrows with speed: at 125 km/h of the default 250 half is left, and near 250
        // the floor of 0.05 keeps a little.
        target *=
            Clamp(1 - car.Speed() / MaxSpeedForMinAngleMultiplier, MinSteerAngleMultiplier, MaxSteerAngleMultiplier);
    }
    m_CurrentSteerAngle = MoveTowards(m_CurrentSteerAngle, target, Time::Delta() * SteerAngleChangeSpeed);
    m_SmoothSteeringInfluence = Lerp(m_SmoothSteeringInfluence, std::abs(car.applied.steer), Time::Delta() * 5);
}

void ArcadeDrift::OnPhysicsStep() {
    VehicleController& car = *m_CarController;
    const Vector3 velocity = car.Body().Velocity();
    const float helpLimit = MaxAngularVelocityHelpAngle + HelpAngleMargin;
    m_CurrentSpeed = Length(velocity);
    const bool isFast = car.Speed() > MinSpeedForSteerHelp;
    const bool isHelping = isFast && CarDirection() > 0 && std::abs(m_VelocityAngle) < helpLimit;
    m_VelocityAngle = SignedAngle(Object().Forward(), velocity, Axis::Up);

    float help = 0;
    if (isHelping) {
        // Steers towards the direction of travel: a 30 degree slide at a power of 0.8 gives 24
        // degrees.
        help = Clamp(HelpSteerPower * m_VelocityAngle, -car.steerAngle, car.steerAngle);
    } else if (isFast && CarDirection() > 0 && std::abs(m_VelocityAngle) > helpLimit) {
        help = m_VelocityAngle > 0 ? -car.steerAngle : car.steerAngle;
        Log::Info("Killed Angle : {0}", help);
    }
    const float lock = car.steerAngle + ExtraLock;
    if (ControlSteerAngle) {
        car.wheels[0]->collider->steerAngle = car.wheels[1]->collider->steerAngle =
            Clamp(help + m_CurrentSteerAngle, -lock, lock);
    } else {
        // As a share of the widened lock: 24 degrees with a steerAngle of 40 gives 24 / 50 = 0.48.
        car.counterSteerInput = help / lock;
    }
    if (isHelping) ShapeYawRate();
}

void ArcadeDrift::ShapeYawRate() {
    RigidBody& body = m_CarController->Body();
    const float share = MaxAngularVelocityHelpAngle > 0 ? std::abs(m_VelocityAngle) / MaxAngularVelocityHelpAngle : 1;
    // Equal signs mean that the wheels point into the slide.
    const bool isCounterSteering = m_VelocityAngle * m_CurrentSteerAngle > 0;
    const float power =
        isCounterSteering ? share * OppositeAngularVelocityHelpPower : (1 - share) * PositiveAngularVelocityHelpPower;
    // Tightens as the slide widens. With the defaults, half the help angle and no steering give
    // 1.75 rad/s, and steady full steering 2.
    const float limit =
        LerpUnclamped(AngularVelucityInMinAngle, AngularVelucityInMaxAngle + m_SmoothSteeringInfluence / 2, share);
    Vector3 spin = body.AngularVelocity();
    spin.y = Clamp(spin.y + power * m_CurrentSteerAngle * Time::Delta(), -limit, limit);
    body.SetAngularVelocity(spin);
}

void ClassicDrift::OnCreate() {
    m_CarController = GetComponent<VehicleController>();
}

void ClassicDrift::OnPhysicsStep() {
    const Vector3 flat = ProjectOnPlane(m_CarController->Body().Velocity(), Axis::Up);
    // Below roughly 0.3 m/s the direction means nothing, so no help is given.
    const float angle = SquaredLength(flat) > 0.1f ? SignedAngle(Object().Forward(), flat, Axis::Up) : 0;
    m_CarController->counterSteerInput = Clamp(angle / RightAngle, -1, 1);
}

float PIDController::Seek(float target, float current) {
    const float error = target - current;
    integral += error * Time::PhysicsStepLength;
    // The exchange stores this error for the next call. The first call compares with 0, so a large
    // first error gives a strong derivative kick.
    const float derivative = (error - std::exchange(lastProportional, error)) / Time::PhysicsStepLength;
    return Clamp(pCoeff * error + iCoeff * integral + dCoeff * derivative, minimum, maximum);
}

}  // namespace NORV::Velkor
