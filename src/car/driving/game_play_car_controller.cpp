/*
 * Turns the vehicle's raw physics into the state that lights, telemetry and surface effects read,
 * and looks after a car without a driver. OnFrame handles boost, lamps, freezing and the highest
 * speed, while OnPhysicsStep feeds telemetry and looks up the ground under one wheel. A repeating
 * check then settles the car's surface from those wheel results. DisableVehicle starts a braking
 * routine and EnableVehicle cancels it; between them, a driverless car far from the camera is made
 * kinematic until it is near and has ground below. The damping saved in OnCreate is what braking
 * returns to.
 */
#include "car/driving/game_play_car_controller.h"

#include "car/data/car_layers.h"
#include "car/data/driving_events.h"
#include "car/driving/arcade.h"
#include "car/driving/terrain_material_manager.h"
#include "car/garage/data/car_telemetry.h"
#include "car/garage/presentation/car_light_controller.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene.h"
#include "platform/vehicle/vehicle_settings.h"
#include "world/data/road_finder_data.h"

namespace NORV::Velkor {
namespace {

constexpr float SurfaceCheckInterval = 0.25f;
constexpr int WheelsThatDecideTheSurface = 3;
constexpr float BoostEaseRate = 5;
constexpr float BrakeLightInput = 0.1f;
constexpr float FreezeDistance = 198;
constexpr float GroundRayLength = 50;
/// Metres above the ground at which a reset car is let go.
constexpr float ResetDropHeight = 2;
constexpr float MilesPerKilometre = 0.62f;
constexpr float DefaultYawDamping = 5;

// km/h gained and lost in a second that count as full
constexpr float MaxAcceleration = 15;
constexpr float MaxBraking = 25;
constexpr float AccelerationDeadZone = 0.05f;
constexpr float AccelerationSmoothTime = 0.1f;

constexpr float ParkingDamping = 5;
constexpr float ParkedSpeed = 1;  // m/s

}  // namespace

// Nitro raises maxSpeed during a boost, so the same speed then gives a smaller share: 200 of 250
// is 0.8, but 200 of 300 is 0.67.
float GamePlayCarController::NormalizedSpeed() const {
    return Vehicle().Speed() / Vehicle().maxSpeed;
}

float GamePlayCarController::NormalizedRpm() const {
    return Vehicle().engine.rpm / Vehicle().engine.maxRpm;
}

// Uses the simulator's rpm, which may differ from the vehicle's own in NormalizedRpm.
float GamePlayCarController::NormalizedRpmSimulated() const {
    return EngineRpm() / Vehicle().engine.maxRpm;
}

// Needs full boost input; a partly pressed boost does not count.
bool GamePlayCarController::GetNitroState() const {
    const VehicleController& vehicle = Vehicle();
    return vehicle.inputs.boost >= 1 && vehicle.nitrous.isEnabled && vehicle.nitrous.tank > Nitrous::EmptyTank;
}

void GamePlayCarController::OnCreate() {
    m_GroundLayerMask = Layers::Mask({CarLayers::Ground});
    // Saved before any braking can change it, since ResetBreaking writes this value back.
    m_OriginalLinearDamping = Hub().Body()->linearDamping;
}

void GamePlayCarController::OnStart() {
    // Swapped before Initialize, so that the simulator that will run is the one bound to this car.
    if (!Hub().IsMine()) carRpmSimulator = std::make_unique<NetworkCarRpmSimulator>();
    carRpmSimulator->Initialize(*this, Vehicle());
    m_TerrainMaterialManager = GetManager<TerrainMaterialManager>();
    CallRepeating(0, SurfaceCheckInterval, {this, &GamePlayCarController::CheckCarSurfaceType});
    // What follows concerns the local driver alone: another player's car must not jump to a road
    // when this player asks for a reset.
    if (!Hub().IsMine()) return;

    Asset(Events::ResetCar)->AddListener(this, &GamePlayCarController::OnResetCarEvent);
    const Ref<CarBehaviourController> mode = Hub().Part<CarBehaviourController>();
    const auto* arcade = mode ? mode->SharedSettings<ArcadeSharedSettings>() : nullptr;
    m_Telemetry->Value().yawDamping = arcade ? arcade->yawDamping : DefaultYawDamping;
}

// Replaces and destroys the current simulator. The returned reference stays owned by
// carRpmSimulator and dangles once that is replaced again.
RealisticCarRpmSimulator& GamePlayCarController::SetRealisticRpmSimulator() {
    auto simulator = std::make_unique<RealisticCarRpmSimulator>();
    RealisticCarRpmSimulator& realistic = *simulator;
    carRpmSimulator = std::move(simulator);
    realistic.Initialize(*this, Vehicle());
    return realistic;
}

void GamePlayCarController::OnFrame() {
    if (m_IsEngineSimulationOnly) return carRpmSimulator->FrameStep();
    CarProperties& hub = Hub();
    // Eases instead of switching: at 60 frames a second each frame closes a twelfth of the
    // remaining gap.
    hub.state.normalizedBoost = Lerp(hub.state.normalizedBoost, GetNitroState() ? 1 : 0, BoostEaseRate * Time::Delta());
    // 1 when travelling nose first, 0 when fully sideways, -1 when tail first.
    hub.state.carFaceAgainstVelocity = Dot(Normalized(hub.Body()->Velocity()), Object().Forward());
    ManageCarLightEvents();
    carRpmSimulator->FrameStep();
    CheckForFreezeAndUnFreezeCar();
    ManageHighestSpeed();
}

void GamePlayCarController::OnPhysicsStep() {
    carRpmSimulator->PhysicsStep();
    if (m_IsEngineSimulationOnly) return;
    const VehicleController& vehicle = Vehicle();
    if (Hub().IsMine() && vehicle.canControl && !vehicle.isExternallyControlled) SetCarTelemetryData();
    // One wheel a step spreads the cost of the ground lookup. With four wheels, each is refreshed
    // on every fourth step.
    m_WheelUpdateId = (m_WheelUpdateId + 1) % vehicle.wheels.size();
    SetGroundMaterialId(*vehicle.wheels[m_WheelUpdateId]);
}

void GamePlayCarController::ManageCarLightEvents() {
    const Ref<CarLightController> lights = Hub().Part<CarLightController>();
    if (!lights) return;
    const VehicleController& vehicle = Vehicle();
    const bool isReversing = vehicle.gearbox.direction < 0;
    // The two inputs are added, so light pressure on both can light the lamps: 0.06 + 0.06 passes
    // 0.1.
    const bool isBraking = vehicle.applied.brake + vehicle.applied.handbrake >= BrakeLightInput;
    // The exchange remembers the new state and calls the lamps on a change, not in each frame.
    if (std::exchange(m_IsReverseLightOn, isReversing) != isReversing) lights->SetReverseLightOn(isReversing);
    if (std::exchange(m_IsBrakeLightOn, isBraking) != isBraking) lights->SetBrakeLightOn(isBraking);
}

/// A parked car would fall through the world when the ground under it is unloaded.
void GamePlayCarController::CheckForFreezeAndUnFreezeCar() {
    if (!Vehicle().canControl && !m_StartUnfreeze) {
        const Ref<Camera> camera = Camera::Main();
        if (!camera) return;
        const bool isFar = Distance(Object().Position(), camera->Object().Position()) >= FreezeDistance;
        // The exchange makes the body kinematic once, on the first frame beyond the distance.
        if (isFar && !std::exchange(m_IsFreeze, true)) Hub().Body()->SetKinematic(true);
        m_StartUnfreeze = m_IsFreeze && !isFar;
    }
    // Once set, the request stays pending and the ray below is retried each frame, so the body is
    // not released before its ground is back.
    if (!m_StartUnfreeze) return;
    // From the middle of the body, since the car's origin may lie level with the road.
    if (!Physics::Raycast(Hub().Body()->WorldCenterOfMass(), Axis::Down, GroundRayLength, {m_GroundLayerMask})) return;
    m_IsFreeze = m_StartUnfreeze = false;
    Hub().Body()->SetKinematic(false);
}

void GamePlayCarController::ManageHighestSpeed() {
    // Reads the player's vehicle, whichever car this component sits on. 200 km/h is stored as 124
    // when the display is in mph.
    const Ref<VehicleController> player = m_VehicleScene->PlayerVehicle();
    if (!player) return;
    const float scale = m_VehicleSettings->units == SpeedUnits::Mph ? MilesPerKilometre : 1;
    SetHighestSpeed(static_cast<int>(player->Speed() * scale));
}

void GamePlayCarController::SetCarTelemetryData() {
    const VehicleController& vehicle = Vehicle();
    CarState& state = m_Telemetry->Value();
    state.carSpeed = vehicle.Speed();
    state.driftAngle = vehicle.DriftAngle();
    state.totalSleep = Hub().state.totalSlip / vehicle.wheels.size();
    state.carBoost = Hub().state.normalizedBoost;
    state.isGrounded = vehicle.IsGrounded();
    state.angularVelocity = Length(vehicle.Body().AngularVelocity());
    state.acceleration = GetAcceleration();
}

float GamePlayCarController::GetAcceleration() {
    float target = 0;
    if (Vehicle().IsGrounded()) {
        const float speed = Vehicle().Speed();
        const float gain = (speed - std::exchange(m_LastFrameSpeed, speed)) / Time::Delta();
        target = Clamp(gain / (gain > 0 ? MaxAcceleration : MaxBraking), -1, 1);
        if (std::abs(target) < AccelerationDeadZone) target = 0;
    }
    m_SmoothedAcceleration =
        SmoothDamp(m_SmoothedAcceleration, target, m_SmoothVelocity, AccelerationSmoothTime, Time::Delta());
    return m_SmoothedAcceleration;
}

void GamePlayCarController::SetGroundMaterialId(VehicleWheel& wheel) const {
    const auto& hit = wheel.collider->GroundHit();
    // A wheel that touches nothing gets index 0. A collider missing from the list gives a negative
    // index, and the terrain manager then decides by position; without that manager the wheel
    // keeps its previous index.
    const int index = hit && hit->collider ? m_Grounds->IndexOf(*hit->collider) : 0;
    if (index >= 0) {
        wheel.groundIndex = index;
    } else if (m_TerrainMaterialManager) {
        m_TerrainMaterialManager->SetGroundIdAtPosition(wheel);
    }
}

// Three wheels must agree. With two on one surface and two on another, no count reaches three and
// the last type stays, so it does not flicker along a road's edge.
void GamePlayCarController::CheckCarSurfaceType() {
    const auto& wheels = Vehicle().wheels;
    for (int surface = 0; surface < SurfaceTypeCount; ++surface) {
        const auto isOnIt = [surface](const Ref<VehicleWheel>& wheel) { return wheel->groundIndex == surface; };
        if (std::ranges::count_if(wheels, isOnIt) < WheelsThatDecideTheSurface) continue;
        Hub().state.currentSurfaceType = static_cast<SurfaceType>(surface);
        return;
    }
}

bool GamePlayCarController::IsGrounded(bool useRay) const {
    if (Vehicle().IsGrounded()) return true;
    const auto& wheels = Vehicle().wheels;
    // Without the ray, a car whose wheel colliders are all switched off also counts as grounded,
    // since such wheels could never report contact.
    if (!useRay) return std::ranges::none_of(wheels, [](const auto& wheel) { return wheel->collider->IsEnabled(); });

    const WheelCollider& wheel = *wheels.front()->collider;
    // Reaches just past a fully extended wheel: radius 0.35, suspension 0.2 and centre 0 give 0.7
    // m. The ray starts at wheel height under the middle of the car and follows the car's own
    // down.
    const float length = wheel.radius + wheel.suspensionDistance - wheel.center.y + 0.15f;
    const Vector3 origin(Object().Position().x, wheel.Object().Position().y, Object().Position().z);
    return Physics::Raycast(origin, -Object().Up(), length, {m_GroundLayerMask}).has_value();
}

/// A car that is asked to reset is stuck: against a wall, among palms, upside down. It goes back on the nearest road,
/// in the lane that runs the way it was facing; on a map without roads it is lifted where it stands.
void GamePlayCarController::OnResetCarEvent() {
    const Vector3 position = Object().Position();
    float heading = Object().EulerAngles().y;
    // Without a lane the car moves two metres towards the world's origin, to get clear of what
    // holds it: from (100, 0, 0) to (98, 0, 0).
    Vector3 target = position - Normalized(position) * 2.0f;
    const Asset<RoadFinderData> roads;
    // The lookup may be unset or find nothing; both keep the fallback target and the current
    // heading.
    if (const auto lane = roads->nearestLane ? roads->nearestLane(position, heading) : std::nullopt) {
        target = lane->position;
        heading = lane->heading;
    }
    // Starting ten metres up finds ground that lies higher than the target. The ray still reaches
    // 40 m below it, and on a miss the car is dropped from this height.
    const Vector3 above = target + Axis::Up * 10.0f;
    const auto ground = Physics::Raycast(above, Axis::Down, GroundRayLength, {m_GroundLayerMask});
    RigidBody& body = *Hub().Body();
    // Motion is cleared so that the car does not carry its crash speed into the new place. The
    // pose keeps the heading alone, which turns an overturned car upright.
    body.SetAngularVelocity({});
    body.SetVelocity({});
    body.SetPose(ground ? ground->point + Axis::Up * ResetDropHeight : above, Euler(0, heading, 0));
    Log::Info("The car was put back at ({:.1f}, {:.1f}) facing {:.0f}", target.x, target.z, heading);
}

void GamePlayCarController::EnableVehicle() {
    // The routine must stop before the reset, or its next frame would brake the car again under
    // the new driver.
    m_Braking.Stop();
    ResetBreaking();
    Vehicle().useCollisionParticles = Vehicle().canControl = true;
    onVehicleEnableDisable(true);
    // The body is not released here, because the ground may not be loaded yet.
    // CheckForFreezeAndUnFreezeCar does it once its ray hits.
    if (m_IsFreeze) m_StartUnfreeze = true;
}

void GamePlayCarController::DisableVehicle() {
    Vehicle().useCollisionParticles = Vehicle().canControl = false;
    // Stopping the earlier routine first keeps a second call from leaving two of them braking the
    // car.
    m_Braking.Stop();
    m_Braking = StartRoutine(ApplyBreakToStopCar());
    onVehicleEnableDisable(false);
}

// Holds brake and damping in each frame until the car is down to 1 m/s, then gives both back, so
// neither outlasts the stop.
Routine GamePlayCarController::ApplyBreakToStopCar() {
    while (Length(Hub().Body()->Velocity()) > ParkedSpeed) {
        Vehicle().applied.brake = 1;
        Hub().Body()->linearDamping = ParkingDamping;
        co_await NextFrame();
    }
    ResetBreaking();
}

void GamePlayCarController::ResetBreaking() {
    Vehicle().applied.brake = 0;
    Hub().Body()->linearDamping = m_OriginalLinearDamping;
}

}  // namespace NORV::Velkor
