/*
 * Turns the driver's inputs into motor and brake torques on the wheels and into forces on the
 * body. Each frame settles the direction of travel and the applied pedals; each physics step then
 * measures the body once into m_Motion, and the engine, steering, grip, drive and brake stages
 * read that same snapshot. The order of the stages matters, since the wheel torques depend on the
 * engine state and grip set just before them. Contacts arrive separately and damp the crash, throw
 * sparks and loosen parts.
 */
#include "platform/vehicle/vehicle_controller.h"

#include "platform/vehicle/skid_marks.h"

#include "platform/base/speed.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/detachable_part.h"
#include "platform/vehicle/vehicle_scene.h"
#include "platform/vehicle/vehicle_settings.h"

namespace NORV {
namespace {

constexpr int DefaultGearCount = 6;
constexpr float DrivelineEfficiency = 0.92f;
/// Share of the engine's torque that holds the car back off throttle, at maximum rpm.
constexpr float EngineBraking = 0.16f;
constexpr float GentleLaunchTorque = 0.7f;
constexpr float LaunchSpeed = 15;  // km/h
/// How far the differential sends torque to the wheel that carries more.
constexpr float DifferentialLock = 0.7f;

constexpr float DirectionChangeSpeed = 1.0f;  // m/s
constexpr float HoldSpeed = 0.4f;             // m/s
constexpr float ParkingTorque = 1500;
constexpr float HandbrakeTorque = 4500;
// The two shares add up to 2, so moving some from one axle to the other leaves the car's total
// braking as it is. With 2000 N·m a front wheel gets 2500 and a rear one 1500.
constexpr float FrontBrakeShare = 1.25f;
constexpr float RearBrakeShare = 0.75f;
constexpr float StabilityAngle = 5 * DegToRad;

/// At top speed the air takes this share of what the last gear gives, so that any engine gets there.
constexpr float AirDragShare = 0.35f;
constexpr float MaxAirDrag = 0.9f;  // m/s²

/// Under throttle the car is spared this share of a climb, or two driven wheels would leave it stuck on every dune.
constexpr float ClimbingHelp = 0.7f;
constexpr float SteepestHelpedClimb = 0.55f;  // the sine of the slope

constexpr float MinSlipSpeed = 2;  // m/s
// In the unit of DriftAngle(), a share of 90 degrees, so about 11 degrees.
constexpr float DriftingAngle = 0.12f;

/// The upward part of a normal, at most, for it to be a wall's.
constexpr float WallSteepness = 0.5f;
constexpr float TumbleShare = 0.15f;
constexpr float MaxCrashSpin = 3.5f;  // rad/s
constexpr float MaxCrashLift = 0.3f;  // m/s

constexpr float SparkSpeed = 5;  // m/s
constexpr float OwnDamageReach = 0.5f;
constexpr float ImpulsePerDamage = 10000;

/// The torque that a tyre can still take beside what it spends on cornering.
float TorqueWithinGrip(const WheelCollider& wheel, float corneringPriority) {
    const auto& hit = wheel.GroundHit();
    // A wheel in the air has no grip to exceed; with no limit, the aids leave its torque alone.
    if (!hit) return Infinity;
    const float cornering = Clamp01(std::abs(hit->sidewaysSlip) / wheel.sidewaysFriction.extremumSlip);
    // Cornering uses up grip that torque could have. At the peak of sideways slip a priority of
    // 0.35 leaves 0.6 of the grip, and one of 0.8 leaves 0.15.
    const float share = 0.95f - corneringPriority * cornering;
    return hit->force * wheel.forwardFriction.Peak() * wheel.radius * share;
}

}  // namespace

float VehicleController::DriftAngle() const {
    // asin(sin()) folds the angle at 90 degrees, so that rolling straight backwards, at 180, gives
    // 0 and does not count as a drift. A slip of 120 degrees reads as 60, or 0.67.
    return std::asin(std::sin(m_Motion.slipAngle)) / (Pi / 2);
}

bool VehicleController::IsDrifting() const {
    return IsGrounded() && std::abs(DriftAngle()) > DriftingAngle;
}

float VehicleController::Clutch() const {
    return gearbox.IsChangingGear() ? 1 : Clamp01(std::max(clutchInput, applied.handbrake));
}

float VehicleController::EngineThrottle() const {
    return engine.isRunning && !engine.isFuelCut && !gearbox.IsChangingGear() ? Clamp01(applied.throttle) : 0;
}

bool VehicleController::IsPlayerVehicle() const {
    return m_Scene->PlayerVehicle().Get() == this;
}

void VehicleController::ShiftUp() {
    // In reverse this only changes the direction, and only below 1 m/s.
    if (gearbox.direction > 0) return gearbox.ShiftTo(gearbox.gear + 1);
    if (m_Motion.speed < DirectionChangeSpeed) gearbox.SetDirection(1);
}

void VehicleController::ShiftDown() {
    if (gearbox.gear > 0) return gearbox.ShiftTo(gearbox.gear - 1);
    if (m_Motion.speed < DirectionChangeSpeed) gearbox.SetDirection(-1);
}

void VehicleController::OnCreate() {
    m_Body = GetComponent<RigidBody>();
    if (centerOfMass) m_Body->SetCenterOfMass(Object().InverseTransformPoint(centerOfMass->Position()));
    // The default gears are made from maxSpeed as it stands at creation.
    if (gearbox.gears.empty()) gearbox.UseDefaultGears(DefaultGearCount, maxSpeed);
    for (size_t index = 0; index < 2; ++index) wheels.at(index)->canSteer = true;
    // Measured along the nose, so that the sideways distance between a left and a right wheel
    // drops out.
    m_WheelBase =
        std::abs(Dot(wheels.front()->Object().Position() - wheels.back()->Object().Position(), Object().Forward()));
}

void VehicleController::OnStart() {
    // Made before the first skid rather than at it, so that the loading screen readies their drawing.
    SkidMarks::Get();
}

void VehicleController::OnDisable() {
    for (const Ref<VehicleWheel>& wheel : wheels) {
        if (!wheel || !wheel->collider) continue;
        // No physics step of this car will overwrite the last torques once it is disabled, so they
        // are cleared here.
        wheel->collider->motorTorque = wheel->collider->brakeTorque = wheel->collider->antiRollForce = 0;
    }
}

void VehicleController::OnFrame() {
    const bool isPlayerDriving = IsPlayerVehicle() && !isExternallyControlled;
    if (isPlayerDriving) {
        // Taken and emptied in each frame that the player drives, even with the on-screen controls
        // off. A control that is still held has to write its input again.
        const VehicleInputs onScreen = std::exchange(m_Settings->mobileInputs, {});
        inputs = m_Controls.Read(m_Settings->useMobileControls ? onScreen : VehicleInputs(), Time::Delta());
    }
    if (!canControl) inputs = {};
    if (isPlayerDriving && canControl && !m_Settings->automaticGearbox) {
        if (DriverControls::ShiftRequest() > 0) ShiftUp();
        if (DriverControls::ShiftRequest() < 0) ShiftDown();
    }
    // Comes before the swap, so that the pedals are exchanged for the new direction in the same
    // frame.
    ChooseDirection();
    applied = inputs;
    if (gearbox.direction < 0) std::swap(applied.throttle, applied.brake);
    clutchInput = 0;
}

void VehicleController::ChooseDirection() {
    if (gearbox.direction > 0) {
        const bool hasStopped = m_Motion.speed < DirectionChangeSpeed;
        // Looks at the raw pedals, not the applied ones: the brake held at a standstill selects
        // reverse, and from then on that same pedal is the throttle.
        if (hasStopped && inputs.brake > 0.9f && inputs.throttle < 0.1f) gearbox.SetDirection(-1);
    } else if (m_Motion.localVelocity.z > -DirectionChangeSpeed && inputs.throttle > 0.1f) {
        gearbox.SetDirection(1);
    }
}

void VehicleController::OnPhysicsStep() {
    const float stepTime = Time::Delta();
    ApplySelectedPreset();
    MeasureMotion();
    RunEngine(stepTime);
    Steer(stepTime);
    SetGrip();
    DriveWheels();
    BrakeWheels();
    ApplyAntiRoll();
    // The wheels have their torques by now; a body at rest or moved by other means gets no further
    // push.
    if (m_Body->IsKinematic() || m_Body->IsSleeping()) return;
    AssistSteering(stepTime);
    ApplyBodyForces();
}

void VehicleController::ApplySelectedPreset() {
    // Does the work only when the selection count has moved since the last step. The count stored
    // at first is -1, so the first step applies the settings too.
    if (std::exchange(m_AppliedSelection, m_Settings->SelectionCount()) == m_Settings->SelectionCount()) return;
    const HandlingPreset* preset = m_Settings->SelectedPreset();
    m_Handling = preset ? preset->ApplyTo(ownHandling) : ownHandling;
    if (!preset) return;
    gearbox.shiftDelay = std::min(gearbox.shiftDelay, preset->maxShiftDelay);
    m_Body->angularDamping = preset->angularDrag;
    for (const Ref<VehicleWheel>& wheel : wheels) {
        if (wheel->keepsOwnFriction) continue;
        wheel->collider->forwardFriction = preset->forwardFriction;
        wheel->collider->sidewaysFriction = preset->sidewaysFriction;
    }
}

void VehicleController::MeasureMotion() {
    Motion& motion = m_Motion;
    motion.rotation = m_Body->Rotation();
    motion.up = motion.rotation * Axis::Up;
    motion.velocity = m_Body->Velocity();
    motion.localVelocity = Inverse(motion.rotation) * motion.velocity;
    motion.speed = Length(motion.velocity);
    motion.yawRate = Dot(m_Body->AngularVelocity(), motion.up);
    motion.groundedWheels = std::ranges::count_if(wheels, [](const auto& wheel) { return wheel->IsGrounded(); });
    // At the rear axle, because a car that turns tightly on gripping tyres has no slip there.
    const Vector2 rear(motion.localVelocity.x - motion.yawRate * m_WheelBase / 2, motion.localVelocity.z);
    // At walking pace the direction of travel is mostly noise, so it counts as no slip. Travelling
    // 3 m/s to the right and 10 m/s ahead gives about 17 degrees.
    motion.slipAngle = Length(rear) > MinSlipSpeed ? std::atan2(rear.x, rear.y) : 0;
}

bool VehicleController::IsDriven(size_t wheel) const {
    if (!wheels[wheel]->Object().IsActive()) return false;
    // Wheels 0 and 1 are the front ones. With rear drive both sides of the comparison are false
    // for wheel 2, which makes it driven.
    return driveLayout == DriveLayout::AllWheel || (wheel < 2) == (driveLayout == DriveLayout::FrontWheel);
}

void VehicleController::RunEngine(float stepTime) {
    gearbox.Step(stepTime);
    const bool shiftsItself = m_Settings->automaticGearbox || isExternallyControlled;
    if (shiftsItself && IsGrounded()) gearbox.ShiftAutomatically(Speed(), maxSpeed, engine);

    // The fastest driven wheel sets the revs. Spin against the chosen direction is negative and
    // loses to this 0.
    float wheelSpeed = 0;
    for (size_t index = 0; index < wheels.size(); ++index) {
        const WheelCollider& wheel = *wheels[index]->collider;
        if (IsDriven(index))
            wheelSpeed = std::max(wheelSpeed, MetresPerSecondToKmh(wheel.Spin() * gearbox.direction * wheel.radius));
    }
    const float throttle = gearbox.IsChangingGear() ? 0 : Clamp01(applied.throttle);
    // Unlike Clutch(), this leaves gear changes out; for those the throttle above is zero instead.
    const float openClutch = Clamp01(std::max(clutchInput, applied.handbrake));
    // Revs follow from the share of the gear's top speed: 55 km/h in a gear that reaches 110 at
    // maximum rpm asks for half of maxRpm.
    engine.Step(engine.maxRpm * wheelSpeed / gearbox.SpeedAtMaxRpm(maxSpeed), throttle, openClutch, stepTime);
    nitrous.Step(applied.boost > 0.5f && applied.throttle > 0.5f && gearbox.direction > 0, stepTime);
}

void VehicleController::DriveWheels() {
    // An open clutch makes this 0, which takes away both the drive and the engine's inertia at the
    // wheels.
    const float ratio = gearbox.Current().ratio * gearbox.finalDrive * (1 - Clutch());
    // With launch at 0 the car pulls away on 0.7 of the torque, has 0.85 at 7.5 km/h and all of it
    // at 15.
    const float bite = Lerp(GentleLaunchTorque, 1, std::max(launch, Speed() / LaunchSpeed));
    const float torque = engine.TorqueAt(engine.rawRpm) * EngineThrottle() * ratio * bite * DrivelineEfficiency;
    const auto loadOn = [this](size_t index) {
        const auto& hit = wheels[index]->collider->GroundHit();
        // The added 1 keeps the total load above zero when all driven wheels are in the air, as it
        // is divided by below.
        return 1 + (hit ? hit->force : 0);
    };
    float drivenCount = 0;
    float drivenLoad = 0;
    for (size_t index = 0; index < wheels.size(); ++index) {
        if (!IsDriven(index)) continue;
        ++drivenCount;
        drivenLoad += loadOn(index);
    }

    aidActivity.tractionControl = false;
    for (size_t index = 0; index < wheels.size(); ++index) {
        WheelCollider& wheel = *wheels[index]->collider;
        // Reset for undriven wheels as well, so that no old torque stays and the inertia added
        // below does not pile up from step to step.
        wheel.motorTorque = 0;
        wheel.inertia = WheelCollider::OwnInertia;
        if (!IsDriven(index)) continue;
        // Blends an equal split with one by load. For two wheels carrying 3000 and 5000 N the
        // shares are about 0.41 and 0.59 instead of 0.5 each.
        float share = torque * Lerp(1 / drivenCount, loadOn(index) / drivenLoad, DifferentialLock);
        const float limit = TorqueWithinGrip(wheel, 0.5f);
        // Stands back during a controlled drift, which needs the driven wheels to spin.
        if (m_Handling.aids.tractionControl && m_Drift.Engagement() == 0 && share > limit) {
            share = limit;
            aidActivity.tractionControl = true;
        }
        wheel.motorTorque = share * gearbox.direction;
        wheel.motorSpinLimit = KmhToMetresPerSecond(gearbox.SpeedAtMaxRpm(maxSpeed) * Engine::Overrev) / wheel.radius;
        wheel.inertia += engine.inertia * ratio * 2 / drivenCount;
    }
}

void VehicleController::BrakeWheels() {
    // Without control the car is caught at 1.2 m/s rather than 0.4.
    const bool isHeld = m_Motion.speed < (canControl ? HoldSpeed : 3 * HoldSpeed) && applied.throttle < 0.05f;
    const float engineDrag = engine.maxTorque * EngineBraking * engine.rawRpm / engine.maxRpm * gearbox.finalDrive *
                             gearbox.Current().ratio * (1 - Clamp01(applied.throttle)) * (1 - Clutch()) / 2;
    // Cleared before the loop, because StabilityBrake() sets its flag from inside it.
    aidActivity.antiLockBrakes = aidActivity.stabilityControl = false;
    for (size_t index = 0; index < wheels.size(); ++index) {
        WheelCollider& wheel = *wheels[index]->collider;
        const bool isFront = index < 2;
        float torque = brakeTorque * Clamp01(applied.brake) * (isFront ? FrontBrakeShare : RearBrakeShare);
        torque += StabilityBrake(index) + (IsDriven(index) ? engineDrag : 0);
        const float limit = TorqueWithinGrip(wheel, isFront ? 0.35f : 0.8f);
        // Lets go below 1 m/s, so that the wheels can take the full torque for the last bit to a
        // stop.
        if (m_Handling.aids.antiLockBrakes && torque > limit && m_Motion.speed > DirectionChangeSpeed) {
            torque = limit;
            aidActivity.antiLockBrakes = true;
        }
        // Added after the anti-lock limit, so that the handbrake can lock the rear wheels.
        if (!isFront) torque += HandbrakeTorque * Clamp01(applied.handbrake);
        wheel.brakeTorque = torque + (isHeld ? ParkingTorque : 0);
    }
}

/// Brakes the front wheel on the side that the car is sliding towards, which turns the nose back.
float VehicleController::StabilityBrake(size_t wheel) {
    if (!m_Handling.aids.stabilityControl || aidActivity.isStabilityControlBroken) return 0;
    if (applied.handbrake > 0.5f || m_Drift.Engagement() > 0 || m_Motion.localVelocity.z < MinSlipSpeed) return 0;
    const float excess = std::abs(m_Motion.slipAngle) - StabilityAngle;
    // Wheel 1 is front right, the side of a positive slip angle.
    if (excess <= 0 || wheel != (m_Motion.slipAngle > 0 ? 1 : 0)) return 0;
    aidActivity.stabilityControl = true;
    // With 2000 N·m, a slip of 12.5 degrees is 7.5 over the threshold and brakes with 400. From 20
    // degrees on it is the full 800.
    return brakeTorque * 0.4f * Clamp01(excess / (3 * StabilityAngle));
}

void VehicleController::ApplyBodyForces() {
    const float mass = m_Body->Mass();
    const float lastGearPull = engine.TorqueAt(engine.maxRpm) * gearbox.gears.back().ratio * gearbox.finalDrive /
                               wheels.back()->collider->radius / mass;
    // Air drag grows with the square of speed: at half of maxSpeed it is a quarter of its full
    // value.
    float resistance = std::min(lastGearPull * AirDragShare, MaxAirDrag) * std::pow(Speed() / maxSpeed, 2.0f);
    for (const Ref<VehicleWheel>& wheel : wheels) {
        if (!wheel->IsGrounded()) continue;
        // Each wheel on the ground adds its part of the whole. Below 1 m/s the resistance fades
        // with the speed, so that it cannot push a standing car to and fro.
        resistance += wheel->Ground().rollingResistance * -Physics::Gravity.y * Clamp01(m_Motion.speed) / wheels.size();
    }
    Vector3 acceleration =
        -Normalized(m_Motion.velocity) * resistance - m_Motion.up * (downForce * m_Motion.speed / mass);
    const Vector3 heading = m_Motion.rotation * Axis::Forward * float(gearbox.direction);
    if (m_Motion.groundedWheels >= 2 && heading.y > 0) {
        // Points along the chosen direction, so reversing uphill is helped as well. At a sine of
        // 0.2 and full throttle the help is 0.7 * 0.2, or 14 % of gravity.
        const float climb = std::min(heading.y, SteepestHelpedClimb) * -Physics::Gravity.y;
        acceleration += heading * (climb * ClimbingHelp * EngineThrottle() * (1 - Clutch()));
    }
    if (nitrous.isBoosting && IsGrounded() && Speed() < maxSpeed) {
        acceleration += m_Motion.rotation * Axis::Forward * nitrous.acceleration;
    }
    m_Body->AddForce(acceleration, ForceMode::Acceleration);
}

void VehicleController::OnContactBegin(const Contact& contact) {
    StayUpright(contact);
    ThrowSparks(contact, 24);
    if (useOwnDamage && !contact.points.empty() && Layers::Contains(damageFilter, contact.collider->Layer())) {
        for (const Ref<DetachablePart>& part : GetComponentsInChildren<DetachablePart>()) {
            if (part->DistanceTo(contact.points.front().position) > OwnDamageReach) continue;
            // An impulse of 5000 N·s counts as 0.5.
            part->TakeImpulse(Length(contact.impulse) / ImpulsePerDamage);
        }
    }
    if (IsPlayerVehicle()) m_Scene->playerCollided(*this, contact);
}

void VehicleController::OnContactStay(const Contact& contact) {
    StayUpright(contact);
    ThrowSparks(contact, 2);
}

/// A rigid box trips over a rail where a real body would crumple, so a blow from the side mostly just turns the car.
void VehicleController::StayUpright(const Contact& contact) {
    // Ground and ramps have normals that point further up and are left out, or landing from a jump
    // would be damped as a crash.
    if (contact.points.empty() || std::abs(contact.points.front().normal.y) > WallSteepness) return;
    const Vector3 spin = m_Body->AngularVelocity();
    // Pitch and roll drop to 15 % with each contact call, while the turn about the vertical is
    // only capped.
    m_Body->SetAngularVelocity(
        {spin.x * TumbleShare, Clamp(spin.y, -MaxCrashSpin, MaxCrashSpin), spin.z * TumbleShare});
    const Vector3 velocity = m_Body->Velocity();
    // m_Motion still holds the velocity from the start of the step, so the limit is on the lift
    // that the blow itself adds.
    m_Body->SetVelocity({velocity.x, std::min(velocity.y, m_Motion.velocity.y + MaxCrashLift), velocity.z});
}

void VehicleController::ThrowSparks(const Contact& contact, int count) {
    if (!useCollisionParticles || contact.points.empty() || Length(contact.relativeVelocity) < SparkSpeed) return;
    // Made on the first hard contact and kept. Its own rate is 0, so sparks come only from the
    // Emit() call below.
    if (!m_Sparks) {
        m_Sparks = Object().CreateChild("Sparks")->AddComponent<ParticleSystem>();
        m_Sparks->settings = {.lifetime = {0.2f, 0.55f},
                              .speed = {2, 7},
                              .size = {0.03f, 0.06f},
                              .color = {3, 1.7f, 0.5f, 1},
                              .rateOverTime = 0,
                              .shape = EmitterShape::Sphere,
                              .gravity = 1,
                              .inheritVelocity = 0.7f,
                              .fadeIn = 0,
                              .stretch = 0.02f};
        m_Sparks->SetMaterial(ParticleMaterial(Textures::SoftSpot(), BlendMode::Additive));
    }
    m_Sparks->Emit(count, contact.points.front().position);
}

}  // namespace NORV
