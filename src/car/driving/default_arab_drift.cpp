/*
 * Drives a car in a drift mode by rewriting its grip, drag, gearbox, engine and balance as it
 * moves. Initialize records the car's own figures in m_Original, and later steps work from these,
 * so changes do not pile up. FrameStep handles grip, road drag, tuning, gears and burnout and then
 * updates the preset blend; PhysicsStep handles the forces on the body. Both leave the drag alone
 * while m_IsEffectiveBraking is set. OnDisabled puts the asphalt's stiffness and the preset's
 * steering help back, because these are shared and outlive the mode.
 */
#include "car/driving/default_arab_drift.h"

#include "car/garage/data/car_configuration.h"
#include "platform/base/json_record.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene.h"
#include "platform/vehicle/vehicle_settings.h"

namespace NORV::Velkor {
namespace {

constexpr float CameraDampingAtStart = -4;
constexpr float CameraDamping = -2;
constexpr float DragAtFullSpeed = 0.001f;
/// With a stock engine, and with the best.
constexpr Vector2 DesertDragRange{0.075f, 0.035f};
constexpr float BestEngineLevel = 10;
constexpr float DesertAngularDamping = 3;
constexpr float BurnoutSpeed = 10;
constexpr float BurnoutShiftDelay = 0.05f;
constexpr float BurnoutShiftMargin = 200;
/// The centre of mass rises between these speeds.
constexpr Vector2 LeanSpeedRange{50, 120};
constexpr float DynamicGripLoss = 0.75f;

float Within(Vector2 range, float position) {
    return Lerp(range.x, range.y, position);
}

}  // namespace

DEFINE_JSON(DefaultArabDriftSharedSettings, (),
            (maxSpeed, burnoutActivateCurve, timeToActivateBurnout, forwardGripRange, steeringGripRange,
             steeringAngleRange, blendFromBehaviourName, blendDivisor, forwardStiffnessOnFullBlend));

const DriftTuningSettings& DefaultArabDrift::Tuning() const {
    return Hub().carConfiguration->customizedDriftTuningSettings;
}

HandlingPreset& DefaultArabDrift::Preset() const {
    return m_Vehicles->presets.at(m_PresetIndex);
}

// The gear direction tells a spun car from one that is simply reversing: both travel backwards,
// but only the spun one is in a forward gear.
bool DefaultArabDrift::IsSlidingBackwards() const {
    return Hub().state.carFaceAgainstVelocity < 0 && Vehicle().Speed() > BurnoutSpeed &&
           Vehicle().gearbox.direction > 0;
}

void DefaultArabDrift::Initialize(CarBehaviourController& controller, CarBehaviourType& type) {
    // Has to come first: m_Hub is private to the base class, and everything below reads the car
    // through it.
    ICarBehaviour::Initialize(controller, type);
    m_Shared = controller.SharedSettings<DefaultArabDriftSharedSettings>();
    const CarConfiguration& car = *Hub().carConfiguration;
    // A car without settings of this class keeps the defaults in m_CarSettings.
    if (const auto own = std::dynamic_pointer_cast<DefaultArabDriftSettings>(car.GetBehaviourSettings(&type))) {
        m_CarSettings = *own;
    }
    if (m_VehicleScene->playerCamera) m_VehicleScene->playerCamera->rotationDamping = CameraDampingAtStart;

    const VehicleController& vehicle = Vehicle();
    const GroundMaterial* asphalt = Hub().AsphaltMaterial();
    m_PresetIndex = m_Vehicles->PresetIndex(type.behaviourName);
    // Must be recorded before the first step, which already overwrites several of these values.
    m_Original = {.asphaltStiffness = asphalt ? asphalt->forwardStiffness : 1,
                  .torque = vehicle.engine.maxTorque,
                  .finalDrive = vehicle.gearbox.finalDrive,
                  .shiftDownRpm = vehicle.gearbox.shiftDownRpm,
                  .shiftDelay = std::min(vehicle.gearbox.shiftDelay, Preset().maxShiftDelay),
                  .linearDamping = Body().linearDamping,
                  .downForce = vehicle.downForce,
                  .steerHelperLinear = Preset().steerHelperLinear.maximum};
    // A better engine meets less drag in the desert: level 5 of 10 gives 0.055, halfway between
    // 0.075 and 0.035.
    m_DesertDrag = Within(DesertDragRange, car.currentEngineLevel / BestEngineLevel);
    m_Blender.Initialize(Hub(), m_Shared->blendFromBehaviourName, type.behaviourName, m_Shared->maxSpeed,
                         m_Shared->blendDivisor);
}

void DefaultArabDrift::OnDisabled() {
    if (GroundMaterial* asphalt = Hub().AsphaltMaterial()) asphalt->forwardStiffness = m_Original.asphaltStiffness;
    Preset().steerHelperLinear = {m_Original.steerHelperLinear, m_Original.steerHelperLinear};
    m_Blender.ResetBlend();
}

void DefaultArabDrift::FrameStep() {
    if (m_VehicleScene->playerCamera) m_VehicleScene->playerCamera->rotationDamping = CameraDamping;
    if (GroundMaterial* asphalt = Hub().AsphaltMaterial()) {
        asphalt->forwardStiffness =
            Lerp(m_Original.asphaltStiffness, m_Shared->forwardStiffnessOnFullBlend, m_Blender.Blend01());
    }
    // Braking adds its own drag, which this line would otherwise overwrite in the next frame.
    if (!m_IsEffectiveBraking) {
        const float roadDrag = Lerp(m_Original.linearDamping, DragAtFullSpeed, Vehicle().Speed() / m_Shared->maxSpeed);
        Body().linearDamping = Hub().IsInDesert() ? m_DesertDrag : roadDrag;
    }
    CounterSteer(Vehicle().steerAngle);
    ApplyTuning();
    UpdateGearBox();
    ApplyBurnout();
    m_Blender.Update();
}

void DefaultArabDrift::ApplyTuning() {
    const float forwardGrip = Within(m_Shared->forwardGripRange, Tuning().forwardGrip);
    const float steeringAngle = Within(m_Shared->steeringAngleRange, Tuning().steeringAngle);
    // This is the blender's second preset, not "Runtime", so a new value can reach "Runtime" only
    // when the blender next applies a step.
    Preset().steerHelperLinear = {forwardGrip, forwardGrip};
    Preset().highSpeedSteerAngle = {steeringAngle, steeringAngle};
}

void DefaultArabDrift::UpdateGearBox() {
    Gearbox& gearbox = Vehicle().gearbox;
    if (IsSlidingBackwards()) {
        // Raises the shift-down point to just below the limit: an engine with a maximum of 7000
        // gets 6800.
        gearbox.shiftDownRpm = Vehicle().engine.maxRpm - BurnoutShiftMargin;
        gearbox.shiftDelay = BurnoutShiftDelay;
        return;
    }
    // Takes back the raised value but keeps a lower one that was set elsewhere.
    gearbox.shiftDownRpm = std::min(gearbox.shiftDownRpm, m_Original.shiftDownRpm);
    // A delay this short marks the burnout's own value; a longer one is left alone.
    if (gearbox.shiftDelay <= BurnoutShiftDelay) gearbox.shiftDelay = m_Original.shiftDelay;
}

void DefaultArabDrift::ApplyBurnout() {
    // The flag lets the tween start once per spin. The burnout ends only when the car faces
    // forward again, so dropping below BurnoutSpeed does not stop it.
    if (!m_IsBurnout && IsSlidingBackwards()) {
        m_IsBurnout = true;
        m_Burnout = Tweens::Value(this, 0.0f, 1.0f, m_Shared->timeToActivateBurnout, [this](float amount) {
                        SetBurnout(amount);
                    }).SetEase([curve = m_Shared->burnoutActivateCurve](float time) { return curve.Evaluate(time); });
    } else if (m_IsBurnout && Hub().state.carFaceAgainstVelocity > 0) {
        m_IsBurnout = false;
        // The tween must be stopped before the reset, or its next step would raise the torque
        // again.
        m_Burnout.Kill();
        SetBurnout(0);
    }
}

void DefaultArabDrift::SetBurnout(float amount) {
    // Works from the recorded torque, so repeated calls do not compound: with 400 recorded, an
    // amount of 0.5 gives 600 and 1 gives 800. The clamp stops a curve that overshoots from going
    // past double.
    Vehicle().engine.maxTorque = m_Original.torque * (1 + Clamp01(amount));
    Vehicle().gearbox.finalDrive = m_Original.finalDrive * (1 + Clamp01(amount));
}

void DefaultArabDrift::PhysicsStep() {
    VehicleController& vehicle = Vehicle();
    vehicle.launch = 1;
    UpdateCenterOfMass();
    ApplySteeringTorque();
    const HandlingPreset* preset = m_Vehicles->SelectedPreset();
    if (!m_IsEffectiveBraking && preset) {
        Body().angularDamping = Hub().IsInDesert() ? DesertAngularDamping : preset->angularDrag;
    }
    // Down force would pull a jumping car out of the air, so it acts only on the ground.
    vehicle.downForce = vehicle.IsGrounded() ? m_Original.downForce : 0;
    ApplyEffectiveBraking();
}

void DefaultArabDrift::UpdateCenterOfMass() {
    const VehicleController& vehicle = Vehicle();
    // At 85, halfway between 50 and 120, the lean is 0.5.
    const float lean = InverseLerp(LeanSpeedRange.x, LeanSpeedRange.y, vehicle.Speed());
    const Vector3 shift(vehicle.DriftAngle() * m_CarSettings.horizontalComMultiplier,
                        lean * m_CarSettings.verticalComMultiplier, 0);
    // Starts from the fixed marker in each step, so the shift follows the present slide and does
    // not add up.
    Body().SetCenterOfMass(vehicle.centerOfMass->LocalPosition() + shift);
}

void DefaultArabDrift::ApplySteeringTorque() {
    const VehicleController& vehicle = Vehicle();
    if (!m_Vehicles->SelectedPreset() || !vehicle.IsGrounded()) return;
    float grip = Within(m_Shared->steeringGripRange, Tuning().steeringGrip);
    // With a drift angle of 0.4 the grip falls to 0.7 of its value, and at 1 to a quarter.
    if (Tuning().allowDynamicSteeringGrip) grip *= 1 - DynamicGripLoss * Clamp01(vehicle.DriftAngle());
    // A product, so without throttle or steering there is no torque, and a negative gear direction
    // turns it the other way.
    const float turn = vehicle.applied.steer * vehicle.applied.throttle * vehicle.gearbox.direction;
    // As an acceleration it turns heavy and light cars alike.
    Body().AddRelativeTorque(Axis::Up * (turn * grip), ForceMode::Acceleration);
}

}  // namespace NORV::Velkor
