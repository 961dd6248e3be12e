/*
 * Builds the camera rigs of the drive and of the garage from code, with the numbers that a
 * designer would change read from a tuning file. In the drive, GameplayCameraBuilder makes one
 * real camera and then a set of views, each an entity with modules, which it lists in the
 * CameraController by camera system. The rigs are virtual and describe shots, while the brain, the
 * vehicle camera or the on-foot camera moves the real one. The main camera must exist before the
 * first view, because each entry refers to it. The garage uses the same kind of main camera with a
 * single orbit.
 */
#include "content/camera_character/camera_sets.h"

#include "camera_character/camera/camera_controller.h"
#include "camera_character/camera/camera_helpers.h"
#include "camera_character/camera/camera_modules.h"
#include "camera_character/camera/camera_orbits.h"
#include "camera_character/camera/camera_types.h"
#include "camera_character/camera/free_look_modules.h"
#include "camera_character/data/character_parameters.h"
#include "car/data/car_layers.h"
#include "car/driving/velkor_vehicle_camera.h"
#include "car/garage/data/car_engine.h"
#include "core/data/player_actor_data.h"
#include "platform/audio/audio_source.h"
#include "platform/base/json_record.h"
#include "platform/character/character_camera.h"
#include "platform/render/camera.h"
#include "world/data/drone_data.h"

namespace NORV::Velkor {

// Read once from JSON. A field added here also has to be named in the DEFINE_JSON list below to
// take part in that.
struct CameraTuning {
    /// Of the chase camera. Pairs run from standing to `fullSpeed`, in km/h.
    float fullSpeed = 0;
    Vector2 fieldOfView;
    Vector2 shakeDegrees;
    /// In per cent of the car's own orbit, at full speed.
    float radiusChange = 0;
    float heightChange = 0;
    float boostFieldOfView = 0;
    float driftRoll = 0;
    Vector3 aimOffset;
    Orbit topOrbit, bottomOrbit;

    std::array<Orbit, FreeLookCamera::OrbitCount> garageOrbits;
    Vector3 garageFocus;
    std::array<float, FreeLookCamera::OrbitCount> sedanFieldOfView{}, suvFieldOfView{};
};

}  // namespace NORV::Velkor

namespace NORV {
DEFINE_JSON(Orbit, (), (height, radius));
}

namespace NORV::Velkor {

DEFINE_JSON(CameraTuning, (),
            (fullSpeed, fieldOfView, shakeDegrees, radiusChange, heightChange, boostFieldOfView, driftRoll, aimOffset,
             topOrbit, bottomOrbit, garageOrbits, garageFocus, sedanFieldOfView, suvFieldOfView));

namespace {

// Orbits are numbered from the top, so 1 is the one between `topOrbit` and `bottomOrbit`.
constexpr int MiddleRig = 1;
/// Every shot is composed for 16:9; a squarer screen sees the same width, with more above and below.
constexpr float ComposedAspect = 16.f / 9;

const CameraTuning& Tuning() {
    // Loaded at the first call and kept until the program ends, so references to it stay valid,
    // and a later change to the file is not picked up.
    static const auto tuning = LoadTuning<CameraTuning>("tuning/cameras.json");
    return tuning;
}

LayerMask CameraObstacles() {
    // Everything blocks the view except the layers named here. A new layer therefore counts as an
    // obstacle until it is added to this list.
    return ~Layers::Mask({CharacterLayers::Character, CharacterLayers::SubCharacter, CarLayers::Vehicle,
                          CarLayers::DetachablePart, "Props", "Invisible"});
}

Ref<Camera> AddMainCamera(SceneObject& parent) {
    SceneObject& object = *parent.CreateChild("Main Camera");
    const Ref<Camera> camera = object.AddComponent<Camera>();
    camera->isMain = true;
    object.AddComponent<AudioListener>();
    object.AddComponent<CameraStackingHelper>();
    const Ref<CameraBrain> brain = object.AddComponent<CameraBrain>();
    brain->narrowestAspect = ComposedAspect;
    // The drive and the garage both come through here and write to the same shared asset, so it
    // holds the brain of whichever main camera was made last.
    Asset<PlayerActorData>()->Value().cameraRigBrain = brain;
    return camera;
}

/// A module that overrides, following the speed between these two.
template <class Module>
Module& AddBySpeed(CustomCameraComponents& modules, Vector2 speeds, float smoothTime) {
    // Returns the module itself, so that the caller can fill in what is special to it. Callers
    // driven by something other than speed pass an empty range and set `effectiveProperty`.
    Module& module = modules.Add<Module>();
    module.blendingMode = BlendingMode::Override;
    module.minMaxSpeedRange = speeds;
    module.smoothTime = smoothTime;
    return module;
}

/// The car's own measures give a high view, so part of the change in height already holds at rest.
void AddOrbitModules(CustomCameraComponents& modules, float radiusChange, float heightChange) {
    const auto add = [&](FreeLookOrbitPropertyTypes property, float change, float fromSpeed) {
        auto& orbit = AddBySpeed<FreeLookOrbitComponent>(modules, {fromSpeed, Tuning().fullSpeed}, 0.9f);
        orbit.orbitIndex = MiddleRig;
        orbit.orbitPropertyType = property;
        orbit.targetOffset = change;
    };
    add(FreeLookOrbitPropertyTypes::Radius, radiusChange, 0);
    // The range starts far below zero, so a standing car is already two thirds of the way along
    // it: with a full speed of 150 it runs from -300 to 150, and 0 lies 300 / 450 from its start.
    add(FreeLookOrbitPropertyTypes::Height, heightChange, -2 * Tuning().fullSpeed);
}

CustomCameraComponents ChaseModules() {
    const CameraTuning& tuning = Tuning();
    const Vector2 allSpeeds{0, tuning.fullSpeed};
    CustomCameraComponents modules;
    for (int rig = 0; rig < FreeLookCamera::OrbitCount; ++rig) modules.Add<FreeLookAngleDampingModule>().rigIndex = rig;
    AddOrbitModules(modules, tuning.radiusChange, tuning.heightChange);
    AddBySpeed<FreeLookHeadingVelocityModule>(modules, allSpeeds, 1).targetVelocityRange = {3, 6};
    AddBySpeed<FreeLookLensFovModule>(modules, allSpeeds, 0.7f).targetFovRange = tuning.fieldOfView;

    // The range runs backwards, so that the view stays where the player left it while the car stands.
    auto& recenter = AddBySpeed<FreeLookHeadingRecenterModule>(modules, {30, 3}, 0.3f);
    // Because the speed range is reversed, the first values belong to 30 km/h and the second to 3:
    // a faster car waits 0.4 seconds and not 1.2 before the view swings back.
    recenter.waitTimeRange = {0.4f, 1.2f};
    recenter.recenterTimeRange = {0.7f, 2};

    // Added directly and not through AddBySpeed, so it keeps the module's own blending mode. Its
    // range begins at 0, which as an override would stand for the whole field of view and not for
    // a change to it.
    auto& boost = modules.Add<FreeLookLensFovModule>();
    boost.effectiveProperty = EffectiveProperties::Boost;
    boost.minMaxBoostRange = {0, 1};
    boost.smoothTime = 0.35f;
    boost.targetFovRange = {0, tuning.boostFieldOfView};

    auto& roll = AddBySpeed<FreeLookLensDutchModule>(modules, {}, 0.3f);
    roll.effectiveProperty = EffectiveProperties::DriftAngle;
    roll.minMaxDriftAngleRange = {-0.55f, 0.55f};
    // The signs are opposed, so the view rolls against the sign of the drift angle, and an angle
    // of 0 lies midway and leaves the horizon level.
    roll.minMaxDutch = {tuning.driftRoll, -tuning.driftRoll};

    auto& lookAhead = AddBySpeed<FreeLookLookAtOffsetModule>(modules, allSpeeds, 1);
    lookAhead.orbitIndex = MiddleRig;
    // Both ends are equal, so the aim is raised by the same 0.15 at any speed.
    lookAhead.minOffset = lookAhead.maxOffset = {0, 0.15f, 0};

    // Starts at half of full speed, so slow driving gets no more than the lower amplitude of the
    // pair.
    auto& shake = AddBySpeed<FreeLookNoiseModule>(modules, {tuning.fullSpeed / 2, tuning.fullSpeed}, 0.5f);
    shake.orbitIndex = MiddleRig;
    shake.minMaxAmplitude = tuning.shakeDegrees;
    shake.minMaxFrequency = {3, 9};
    return modules;
}

// Does all its work in the constructor and can be thrown away afterwards, since the objects it
// makes belong to the scene.
class GameplayCameraBuilder {
public:
    explicit GameplayCameraBuilder(SceneObject& root);

private:
    CameraEntity& AddView(CameraSystemType system, std::string name);
    Ref<FreeLookCamera> AddCarOrbit(SceneObject& parent, std::string name) const;
    Ref<VirtualCamera> AddFollower(SceneObject& parent, std::string name, Vector3 offset) const;
    void AddVehicleCameraViews();
    void AddChaseView();
    void AddActionView();
    void AddInspectView();
    void AddHangoutViews();
    void AddDroneView();

    SceneObject& m_Root;
    CameraController& m_Controller;
};

GameplayCameraBuilder::GameplayCameraBuilder(SceneObject& root)
    : m_Root(root), m_Controller(*root.AddComponent<CameraController>()) {
    // The vehicle camera moves the main camera's parent; the brain and the on-foot camera move the main camera itself.
    const auto vehicleCamera = root.CreateChild("Vehicle Camera")->AddComponent<VelkorVehicleCamera>();
    root.CreateChild("Fixed Camera")->AddComponent<VehicleFixedCamera>();
    root.CreateChild("Cinematic Camera")->AddComponent<VehicleCinematicCamera>();
    // Has to come before any AddView, which reads `mainCamera` for its entry. It is a child of the
    // vehicle camera, so that moving the parent carries it along.
    m_Controller.mainCamera = AddMainCamera(vehicleCamera->Object());
    vehicleCamera->narrowestAspect = ComposedAspect;

    SceneObject& main = m_Controller.mainCamera->Object();
    const auto onFoot = main.AddComponent<CharacterCameraController>();
    onFoot->narrowestAspect = ComposedAspect;
    onFoot->obstacleLayers = CameraObstacles();
    // Off at the start, because it moves the same object as the brain and the two would pull
    // against each other.
    onFoot->SetEnabled(false);
    const auto culling = main.AddComponent<CameraLayerCullingController>();
    culling->targetCamera = m_Controller.mainCamera;
    culling->layerCullingConfigs = {
        {CharacterLayers::Character, 250}, {CarLayers::DetachablePart, 400}, {"Props", 350}};

    ActorData& player = Asset<PlayerActorData>()->Value();
    player.gameplayCarCamera = vehicleCamera;
    player.gameplayCharacterCamera = &main;

    AddVehicleCameraViews();
    AddChaseView();
    AddActionView();
    AddInspectView();
    AddView(CameraSystemType::Character, "On Foot").Add<CharacterOnFootCameraModule>();
    AddHangoutViews();
    AddDroneView();
    AddView(CameraSystemType::CutScene, "Cut Scene").Add<TimelineSequenceCameraModule>();
}

CameraEntity& GameplayCameraBuilder::AddView(CameraSystemType system, std::string name) {
    const auto entity = m_Root.CreateChild(std::move(name) + " View")->AddComponent<CameraEntity>();
    // Views are kept in the order they are added, so moving a call changes the positions within
    // that system's list. The entry refers to the main camera's object unless the caller replaces
    // it.
    m_Controller.cameraEntities[system].push_back({entity, m_Controller.mainCamera->ObjectRef()});
    return *entity;
}

Ref<FreeLookCamera> GameplayCameraBuilder::AddCarOrbit(SceneObject& parent, std::string name) const {
    const auto rig = parent.CreateChild(std::move(name))->AddComponent<FreeLookCamera>();
    rig->heading = FreeLookCamera::Heading::Velocity;
    rig->heightLag = 0.12f;
    rig->obstacleLayers = CameraObstacles();
    rig->lens.fieldOfView = Tuning().fieldOfView.x;
    // Only the outer two orbits are set from the tuning. The middle one is left alone here, and it
    // is the one that AddOrbitModules changes with speed.
    rig->orbits.front() = Tuning().topOrbit;
    rig->orbits.back() = Tuning().bottomOrbit;
    rig->vertical.recentering = {true, 1.5f, 1.5f};
    rig->horizontal.inputAxisName = rig->vertical.inputAxisName = "";
    // Assigns the whole rig, so anything set on it earlier would be lost.
    for (OrbitRig& orbit : rig->rigs) orbit = {.yawDamping = 5, .composer = {Tuning().aimOffset}};
    return rig;
}

Ref<VirtualCamera> GameplayCameraBuilder::AddFollower(SceneObject& parent, std::string name, Vector3 offset) const {
    const auto camera = parent.CreateChild(std::move(name), false)->AddComponent<VirtualCamera>();
    camera->followStage = {.followOffset = offset, .turnLag = 0.45f};
    camera->composer = {Tuning().aimOffset / 2.0f};
    camera->obstacleLayers = CameraObstacles();
    return camera;
}

void GameplayCameraBuilder::AddVehicleCameraViews() {
    CustomCameraComponents& modules =
        AddView(CameraSystemType::Car, "Third Person").Add<VehicleTpsOverrideCameraComponent>().cameraComponents;
    // `back()` is the view added just above, so no other view may be added in between. It points
    // at the parent, since that is what the vehicle camera moves.
    m_Controller.cameraEntities[CameraSystemType::Car].back().cameraData = m_Controller.mainCamera->Object().Parent();
    auto& lens = AddBySpeed<VehicleTPSFovModule>(modules, {}, 0.35f);
    lens.effectiveProperty = EffectiveProperties::Boost;
    lens.minMaxBoostRange = {0, 1};
    // Each pair runs from no boost to full boost. A `boostFieldOfView` of 8 gives 52 to 60 here
    // and 66 to 74 below.
    lens.tpsMinFovRange = Vector2(52) + Vector2(0, Tuning().boostFieldOfView);
    lens.tpsMaxFovRange = Vector2(66) + Vector2(0, Tuning().boostFieldOfView);
    AddBySpeed<VehicleTPSNoiseModule>(modules, {Tuning().fullSpeed / 2, Tuning().fullSpeed}, 0.5f).amplitude = 0.008f;

    // These views have no rig of their own and only hold a place in the list of car views.
    for (const char* name : {"Interior", "Wheel", "Fixed", "Cinematic", "Top"})
        AddView(CameraSystemType::Car, name).Add<NullCameraModule>();
}

/// In the air it gives way to a twin that looks down on the landing.
void GameplayCameraBuilder::AddChaseView() {
    CameraEntity& view = AddView(CameraSystemType::Car, "Chase");
    const auto mix = view.Object().CreateChild("Chase Mix")->AddComponent<MixingCamera>();
    const Ref<FreeLookCamera> chase = AddCarOrbit(mix->Object(), "Chase Rig"),
                              airborne = AddCarOrbit(mix->Object(), "Airborne Rig");
    chase->Object().AddComponent<CameraRigFreeLookOrbitGameplay>();
    // Replaces the whole axis and not just its value, so the recentering from AddCarOrbit falls
    // back to the axis's defaults.
    airborne->vertical = {.value = 0.62f};
    view.Object().AddComponent<CutSceneCameraDataProvider>()->gameplayCamera = chase;

    view.Add<CameraRigFreeLookCameraComponent>().freeLookCameraModuleData = {{chase, ChaseModules()}};
    // The twin takes its settings from the chase rig through this module, so changes to
    // ChaseModules need not be repeated for it.
    auto& twin = view.Add<CopyCameraRigFreeLookCameraComponent>();
    twin.freeLookCameraReference = chase;
    twin.freeLookCamera = airborne;
    auto& mixing = view.Add<CameraRigMixingCameraComponent>();
    mixing.mixingCamera = mix;
    auto& grounded = AddBySpeed<MixingGroundedCameraModule>(mixing.cameraComponent, {}, 0);
    grounded.flyweightSmoothTime = 1.5f;
    grounded.groundedSmoothTime = 3;
}

/// Low beside the tail, rising to show the whole slide when the car spins.
void GameplayCameraBuilder::AddActionView() {
    CameraEntity& view = AddView(CameraSystemType::Car, "Action");
    const auto mix = view.Object().CreateChild("Action Mix", false)->AddComponent<MixingCamera>();
    // The high follower is made first and the low one second, so these weights start the view on
    // the low one.
    mix->weights = {0, 1};
    view.Add<CameraRigVirtualCameraModuleInline>().virtualCamera =
        AddFollower(mix->Object(), "High Follower", {0, 3.6f, -7});
    auto& low = view.Add<CameraRigVirtualCameraModule>();
    low.virtualCamera = AddFollower(mix->Object(), "Low Follower", {});
    // Replaces the empty offset given to the follower. At rest the speed is already 60 / 150, or
    // 40 per cent, along this range.
    AddBySpeed<VcFollowOffsetModule>(low.cameraComponents, {-60, 90}, 1).targetOffset = {-1.7f, 0.1f, -4.8f};

    auto& mixing = view.Add<CameraRigMixingCameraComponent>();
    mixing.mixingCamera = mix;
    auto& spin = AddBySpeed<MixingAngularVelocityCameraModule>(mixing.cameraComponent, {}, 0.8f);
    spin.effectiveProperty = EffectiveProperties::AngularVelocity;
    // Below 0.5 the spin does not count, and from 2 the mix has reached its other end.
    spin.minMaxAngularVelocityRange = {0.5f, 2};
}

void GameplayCameraBuilder::AddInspectView() {
    // Made without AddView, so it does not appear among the views of any camera system and is
    // reached only through `editorInspectCamera`.
    const auto entity = m_Root.CreateChild("Inspect View")->AddComponent<CameraEntity>();
    auto& inspect = entity->Add<CameraRigVirtualCameraModuleInline>();
    inspect.virtualCamera = AddFollower(entity->Object(), "Inspect Camera", {});
    // AddFollower always gives a follow stage. Dropping it leaves the camera without an offset to
    // hold behind a target.
    inspect.virtualCamera->followStage.reset();
    inspect.hardLockToCameraWhenEnabled = true;
    inspect.cameraComponents.Add<VcDisableCarInputModule>();
    m_Controller.editorInspectCamera = {entity, m_Controller.mainCamera->ObjectRef()};
}

void GameplayCameraBuilder::AddHangoutViews() {
    CameraEntity& outside = AddView(CameraSystemType::CharacterHangout, "Passenger Orbit");
    FreeLookCameraComponentData orbit{AddCarOrbit(outside.Object(), "Passenger Rig")};
    orbit.freeLookCamera->Object().AddComponent<CameraRigVirtualPovCameraBase>();
    orbit.freeLookCamera->Object().SetActive(false);
    // Uses the same two modules as the chase view but with no change, so speed does not alter the
    // passenger's orbit.
    AddOrbitModules(orbit.cameraComponent, 0, 0);
    // The braces copy `orbit`, so it is filled in completely before this line.
    outside.Add<CameraRigFreeLookCameraComponent>().freeLookCameraModuleData = {orbit};

    CameraEntity& inside = AddView(CameraSystemType::CharacterHangout, "Passenger Seat");
    auto& eyes = inside.Add<CameraRigVirtualCameraModule>();
    eyes.virtualCamera = inside.Object().CreateChild("Passenger Eyes", false)->AddComponent<VirtualCamera>();
    // Bound to the full pose of the target, so the eyes lean and turn with the head, a little
    // above and in front of it.
    eyes.virtualCamera->followStage = {{0, 0.1f, 0.13f}, FollowStage::Binding::TargetPose};
    eyes.virtualCamera->copiesTargetRotation = true;
    eyes.virtualCamera->lens = {.fieldOfView = 68, .nearPlane = 0.05f};
    // The two empty objects made below are the targets this module works with, and they live under
    // the view so that they go when it does.
    auto& head = eyes.cameraComponents.Add<VcOverrideFpsCameraTargetModule>();
    head.follow = inside.Object().CreateChild("Eyes Follow");
    head.lookAt = inside.Object().CreateChild("Eyes Look At");
}

void GameplayCameraBuilder::AddDroneView() {
    CameraEntity& view = AddView(CameraSystemType::Drone, "Drone");
    // Instantiated inactive and handed to the module, so the drone is in the scene from the start
    // but does nothing yet.
    const Ref<SceneObject> drone = InstantiateInactive(Asset<DroneData>()->Value().droneAssetReference, &m_Root);
    drone->SetName("Drone");
    view.Add<DroneCameraModule>().drone = drone;
}

}  // namespace

void AddGameplayCameras(Scene& scene) {
    GameplayCameraBuilder(*scene.CreateObject("Cameras"));
}

Ref<FreeLookCamera> AddShowroomOrbit(SceneObject& parent, std::string name, float angle, Vector2 screenOffset) {
    const CameraTuning& tuning = Tuning();
    const auto rig = parent.CreateChild(name)->AddComponent<FreeLookCamera>();
    // One object serves as both targets, so setting its position once moves the orbit's centre and
    // its aim together. `name` is copied above and not moved, because it is needed again here.
    rig->follow = rig->lookAt = parent.CreateChild(name + " Focus");
    rig->follow->SetPosition(tuning.garageFocus);
    // The angle is measured against the world, so it does not depend on how the car is turned.
    rig->heading = FreeLookCamera::Heading::World;
    rig->horizontal.value = angle;
    rig->orbits = tuning.garageOrbits;
    rig->usesRigLenses = true;
    for (int orbit = 0; orbit < FreeLookCamera::OrbitCount; ++orbit) {
        // Each orbit has its own field of view, which counts because `usesRigLenses` is set. The
        // sedan's values are the starting point, and the component below holds a set for each of
        // the two segments.
        rig->rigs[orbit] = {.composer = {.screenOffset = screenOffset}, .fieldOfView = tuning.sedanFieldOfView[orbit]};
    }
    rig->Object().AddComponent<CameraRigFreeLookOrbitGarage>()->cameraConfig = {
        {Asset(CarSegments::Sedan).Get(), tuning.sedanFieldOfView},
        {Asset(CarSegments::Suv).Get(), tuning.suvFieldOfView}};
    return rig;
}

void AddGarageCamera(Scene& scene) {
    SceneObject& root = *scene.CreateObject("Garage Cameras");
    AddMainCamera(root);
    // Any other view that is switched on leads over it.
    AddShowroomOrbit(root, "Home Orbit")->priority -= 1;
}

}  // namespace NORV::Velkor
