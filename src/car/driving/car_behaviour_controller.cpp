/*
 * Chooses a car's driving mode and runs it, along with the rules that hold in every mode. The
 * container builds the list of modes with their tuning and finds the stored choice, which a career
 * can override through the manager. Each car's controller makes its own mode object on creation,
 * initializes it on start, and then forwards frame and physics steps to it. Besides that it limits
 * speed and sets an overturned car upright. The helpers for counter-steer and hard braking are
 * shared by the modes.
 */
#include "car/driving/car_behaviour_controller.h"

#include "car/driving/arcade.h"
#include "car/driving/default_arab_drift.h"
#include "car/driving/game_play_car_controller.h"
#include "gameplay/career/data/career_data.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"

namespace NORV::Velkor {
namespace {

constexpr float CounterSteerRate = 5;
constexpr float HardBrakingInput = 0.9f;
// The brake torque that counts as full strength when damping is blended.
constexpr float StrongestBrakeTorque = 8000;
constexpr float ReverseSpeedLimit = 40;  // km/h
/// What is left of the velocity after a step above the limit.
constexpr float OverSpeedShare = 0.99f;
constexpr float UprightCheckInterval = 1.5f;
constexpr float UprightBelowSpeed = 5;

// Fills in the asset of one mode. The behaviour is a factory, so each car gets its own state,
// while the settings are loaded once here and shared by all cars in that mode.
template <class Mode, class Settings>
Ref<CarBehaviourType> DefineMode(AssetKey<CarBehaviourType> key, int id, std::string_view settingsFile) {
    CarBehaviourType& type = *Asset(key);
    type.behaviourId = id;
    type.behaviourName = key.name;
    type.carBehaviour = [] { return std::make_shared<Mode>(); };
    type.carBehaviourSharedSettings = std::make_shared<Settings>(LoadTuning<Settings>(settingsFile));
    return &type;
}

}  // namespace

void ICarBehaviour::Initialize(CarBehaviourController& controller, CarBehaviourType&) {
    m_Hub = &controller.Hub();
}

void ICarBehaviour::CounterSteer(float lock) {
    VehicleController& vehicle = Vehicle();
    // Helps only while the player does not steer; any steering input makes the added angle ease
    // back to 0. With a drift angle of 0.2 and a lock of 50 the target is 10, and a frame of 0.02
    // s covers a tenth of the way, so the first step from 0 adds 1.
    const float target = vehicle.inputs.steer == 0 ? vehicle.DriftAngle() * lock : 0;
    m_CounterSteer = Lerp(m_CounterSteer, target, CounterSteerRate * Time::Delta());
    // Needs at least two wheels; the first two get the same angle.
    vehicle.wheels[0]->additionalSteerAngle = vehicle.wheels[1]->additionalSteerAngle = m_CounterSteer;
}

// Raises the damping while a brake is pressed past 0.9. Returns true just once, on the first call
// after hard braking ends, so the caller knows when to restore its own damping.
bool ICarBehaviour::ApplyEffectiveBraking() {
    const VehicleController& vehicle = Vehicle();
    const float strength = vehicle.brakeTorque / StrongestBrakeTorque;
    if (vehicle.applied.brake > HardBrakingInput) {
        // A torque of 4000 is a strength of 0.5, which gives an angular damping of 2.75 and a
        // linear one of 0.25.
        Body().angularDamping = Lerp(1.5f, 4, strength);
        Body().linearDamping = Lerp(0.15f, 0.35f, strength);
    } else if (vehicle.applied.handbrake > HardBrakingInput) {
        // The handbrake leaves angular damping alone, so it does not hold back the car's rotation.
        // It is tested second, so the foot brake wins when both are pressed.
        Body().linearDamping = Lerp(0.075f, 0.175f, strength);
    } else {
        // Hands back the old flag and clears it in one step, which is what makes the result true
        // only once.
        return std::exchange(m_IsEffectiveBraking, false);
    }
    m_IsEffectiveBraking = true;
    return false;
}

void CarBehaviourContainer::OnLoad() {
    // The ids are compared with the stored choice, so changing one changes what a saved selection
    // means. The first entry is also the fallback.
    carBehaviours = {DefineMode<DefaultArabDrift, DefaultArabDriftSharedSettings>(CarBehaviourTypes::Drift, 0,
                                                                                  "tuning/drift_mode.json"),
                     DefineMode<Arcade, ArcadeSharedSettings>(CarBehaviourTypes::Arcade, 1, "tuning/arcade_mode.json")};
    fallbackCarBehaviour = carBehaviours.front();
    m_SelectedId->Initialize();
}

Ref<CarBehaviourType> CarBehaviourContainer::SelectedCarBehaviour() const {
    for (const Ref<CarBehaviourType>& type : carBehaviours) {
        if (type->behaviourId == m_SelectedId->Value()) return type;
    }
    // Reached when the stored id matches no mode.
    return fallbackCarBehaviour;
}

void CarBehaviourContainer::SetSelectedCarBehaviour(const CarBehaviourType& type) {
    m_SelectedId->SetValue(type.behaviourId);
}

Ref<CarBehaviourType> CarBehaviourManager::SelectedCarBehaviour() const {
    // The mode set by a career goes before the player's stored choice.
    return m_SelectedCarBehaviour ? m_SelectedCarBehaviour : m_Container->SelectedCarBehaviour();
}

void CarBehaviourManager::AddListeners() {
    Asset<CareerData>()->onPlayerCareerInitialized.Add(this, &CarBehaviourManager::OnCareerInitialized);
}

void CarBehaviourManager::OnCareerInitialized(CareerType career) {
    // Picks by position, not by id, so the order of the list matters here; `at` throws if the list
    // is too short.
    m_SelectedCarBehaviour = CarBehaviours().at(career == CareerType::Drifter ? 0 : 1);
}

void CarBehaviourController::OnCreate() {
    const Ref<CarBehaviourManager> manager = GetManager<CarBehaviourManager>();
    m_CarBehaviourType =
        manager ? manager->SelectedCarBehaviour() : Asset<CarBehaviourContainer>()->SelectedCarBehaviour();
    // Only built here; `OnStart` initializes it, so a mode changed in between is never initialized
    // for nothing.
    m_CarBehaviour = m_CarBehaviourType->carBehaviour();
}

void CarBehaviourController::ChangeCarBehaviour(const Ref<CarBehaviourType>& type) {
    if (!type || type == m_CarBehaviourType) return;
    // The old mode must let go of its listeners before it is replaced. Before `OnStart` there is
    // nothing to undo, and `OnStart` will initialize whichever mode is then current.
    if (m_IsInitialized) m_CarBehaviour->OnDisabled();
    m_CarBehaviourType = type;
    m_CarBehaviour = type->carBehaviour();
    if (m_IsInitialized) m_CarBehaviour->Initialize(*this, *m_CarBehaviourType);
}

void CarBehaviourController::OnStart() {
    m_CarBehaviour->Initialize(*this, *m_CarBehaviourType);
    m_IsInitialized = true;
    Hub().Part<GamePlayCarController>()->onVehicleEnableDisable.Add(this, &Component::SetEnabled);
}

void CarBehaviourController::OnEnable() {
    // Runs on real time, and the first check comes one full interval after enabling.
    m_UpsideDownCheck = CallRepeating(UprightCheckInterval, UprightCheckInterval,
                                      {this, &CarBehaviourController::AutoResetCar}, TimeKind::Real);
}

void CarBehaviourController::OnDisable() {
    // A mode gets its settings only in `Initialize`, so it must not be told to clean up before
    // that.
    if (m_IsInitialized) m_CarBehaviour->OnDisabled();
    m_UpsideDownCheck.Stop();
}

void CarBehaviourController::OnFrame() {
    m_CarBehaviour->FrameStep();
}

void CarBehaviourController::OnPhysicsStep() {
    LimitCarSpeed();
    m_CarBehaviour->PhysicsStep();
}

void CarBehaviourController::LimitCarSpeed() {
    static const Asset<VehicleSettings> settings;
    const VehicleController& vehicle = *Hub().carController;
    const bool isReversing = vehicle.gearbox.direction < 0;
    // Going forward with an automatic gearbox, the car is not limited here.
    if (settings->automaticGearbox && !isReversing) return;
    const float limit = isReversing ? ReverseSpeedLimit : vehicle.gearbox.SpeedAtMaxRpm(vehicle.maxSpeed);
    // Bleeds off speed step by step instead of cutting it: reversing at 45 gives 44.55 after one
    // step, and this repeats until the speed is within the limit. The direction of travel is
    // unchanged.
    if (vehicle.Speed() > limit) vehicle.Body().SetVelocity(vehicle.Body().Velocity() * OverSpeedShare);
}

void CarBehaviourController::AutoResetCar() {
    const VehicleController& vehicle = *Hub().carController;
    RigidBody& body = vehicle.Body();
    // Leaves a moving car alone, since it may still roll back onto its wheels, and a kinematic
    // body, which other code places.
    if (vehicle.Speed() >= UprightBelowSpeed || body.IsKinematic() || !Asset<VehicleSettings>()->autoReset) return;
    // A car that has come to rest on its side is as stuck as one on its roof.
    constexpr float OnItsSide = 0.2f;
    // The height of the up vector is 1 on level ground, 0 on a side and -1 on the roof, so 0.2
    // means a tilt of about 78 degrees.
    if (Object().Up().y >= OnItsSide) return;
    const Vector3 middle = body.WorldCenterOfMass();
    // Stands the car up about its centre of mass, so it stays where it lay, and keeps only its
    // heading. Taking the higher of the two heights avoids setting it lower than its origin was.
    body.SetPose({middle.x, std::max(middle.y, body.Position().y), middle.z}, Euler(0, Object().EulerAngles().y, 0));
}

}  // namespace NORV::Velkor
