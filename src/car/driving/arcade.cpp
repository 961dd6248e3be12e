/*
 * Runs the arcade driving mode, which sets tyre friction, body damping and counter-steer from the
 * car's speed and brakes. Initializing subscribes to the shared settings and shapes the wheels'
 * curves once. After that each physics step blends the sideways curve and the angular damping by
 * speed, and leaves the damping to the shared braking code while the car brakes hard. The settings
 * object is shared, so the mode must unsubscribe when it is disabled.
 */
#include "car/driving/arcade.h"

#include "platform/base/json_record.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"

namespace NORV::Velkor {
namespace {

constexpr char FrictionStrengthKey[] = "FrictionStrength";
constexpr int DefaultFrictionStrength = 2;
constexpr float ExtraCounterSteerLock = 10;

/// The stiffness stays, since the vehicle sets it from the ground.
void Reshape(FrictionCurve& curve, FrictionCurve shape) {
    // `shape` is a copy, so the shared curve it came from is not changed.
    shape.stiffness = curve.stiffness;
    curve = shape;
}

}  // namespace

DEFINE_JSON(ArcadeSharedSettings, (),
            (angularDampingCurve, angularDampingRange, sidewaysFrictions, frictionSpeedCurve, wheelFrictionCurveFrom,
             wheelFrictionCurveTO, yawDamping));

int ArcadeSharedSettings::FrictionStrength() const {
    // The strength lives in the preferences, apart from the tuning file, and is 2 until one is
    // stored.
    return Preferences::GetInt(FrictionStrengthKey, DefaultFrictionStrength);
}

void ArcadeSharedSettings::SetFrictionStrength(int strength) {
    // Stored before the event is raised, since listeners read the value back through
    // `FrictionStrength`.
    Preferences::SetInt(FrictionStrengthKey, strength);
    onFrictionStrengthChanged();
}

void Arcade::Initialize(CarBehaviourController& controller, CarBehaviourType& type) {
    ICarBehaviour::Initialize(controller, type);
    m_Settings = controller.SharedSettings<ArcadeSharedSettings>();
    m_Settings->onFrictionStrengthChanged.Add(this, &Arcade::OnFrictionStrengthChanged);
    for (const Ref<VehicleWheel>& wheel : Vehicle().wheels) wheel->keepsOwnFriction = true;
    // The body's own damping, kept so that `PhysicsStep` can put it back after hard braking.
    m_LinearDamping = Body().linearDamping;

    const Asset<VehicleSettings> vehicles;
    const int preset = vehicles->PresetIndex(type.behaviourName);
    // Must be read before the call to `OnFrictionStrengthChanged` below, which writes it to the
    // wheels.
    m_ForwardFriction = vehicles->presets.at(preset).forwardFriction;
    vehicles->SelectPreset(preset);
    OnFrictionStrengthChanged();
}

void Arcade::OnFrictionStrengthChanged() {
    const int strength = m_Settings->FrictionStrength();
    Log::Info("Friction strength changed to {0}", strength);
    // A stored strength outside the list leaves the wheels' curves as they are. Testing for
    // negative values first keeps the comparison with the unsigned size right.
    if (strength < 0 || strength >= m_Settings->sidewaysFrictions.size()) return;
    for (const Ref<VehicleWheel>& wheel : Vehicle().wheels) {
        Reshape(wheel->collider->forwardFriction, m_ForwardFriction);
        Reshape(wheel->collider->sidewaysFriction, m_Settings->sidewaysFrictions[strength]);
    }
}

void Arcade::OnDisabled() {
    // The settings outlive this mode, so a listener left behind would be called on an object that
    // is gone.
    m_Settings->onFrictionStrengthChanged.RemoveAll(this);
    Log::Info("Unreges friction strength changed event. : {0}", !m_Settings->onFrictionStrengthChanged);
}

void Arcade::FrameStep() {
    CounterSteer(Vehicle().steerAngle + ExtraCounterSteerLock);
}

void Arcade::PhysicsStep() {
    VehicleController& vehicle = Vehicle();
    const ArcadeSharedSettings& settings = *m_Settings;
    // The speed curve's weight picks a point between the two tuned friction curves: 0 gives the
    // first, 1 the second.
    vehicle.launch = 1;
    const FrictionCurve sideways = Lerp(settings.wheelFrictionCurveFrom, settings.wheelFrictionCurveTO,
                                        settings.frictionSpeedCurve.Evaluate(vehicle.Speed()));
    for (const Ref<VehicleWheel>& wheel : vehicle.wheels) Reshape(wheel->collider->sidewaysFriction, sideways);
    // Hard braking sets its own angular damping, which this must not overwrite. Otherwise a weight
    // of 0.5 over the range (0, 2) gives a damping of 1.
    if (!m_IsEffectiveBraking) {
        Body().angularDamping = Lerp(settings.angularDampingRange.x, settings.angularDampingRange.y,
                                     settings.angularDampingCurve.Evaluate(vehicle.Speed()));
    }
    // True only on the step where hard braking ends. Angular damping needs no such restoring, as
    // the next step sets it from the speed again.
    if (ApplyEffectiveBraking()) Body().linearDamping = m_LinearDamping;
}

}  // namespace NORV::Velkor
