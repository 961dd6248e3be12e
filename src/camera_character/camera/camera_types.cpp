/*
 * Connects each kind of view to the object that produces its picture. Initialize looks up that
 * object or points a rig at the car's cameraTarget and passes the car's properties on to the
 * tuning modules, Update lets those modules work, and ToggleCamera switches the view. The kinds
 * derived from the brain type also switch the CameraBrain of the screen's camera. The on-foot and
 * drone views take their objects from the shared PlayerActorData asset instead of the car's
 * properties.
 */
#include "camera_character/camera/camera_types.h"

#include "car/driving/game_play_car_controller.h"
#include "core/data/player_actor_data.h"
#include "platform/camera_rig/camera_brain.h"
#include "platform/camera_rig/free_look_camera.h"
#include "platform/character/character_camera.h"
#include "platform/render/camera.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"

namespace NORV::Velkor {
namespace {

// Follow and lookAt get the same object, so the rig moves with the very point it aims at.
void PointAtCar(VirtualCameraBase& camera, const CarCameraProperties& properties) {
    camera.follow = camera.lookAt = properties.cameraTarget;
}

const ActorData& Player() {
    return Asset<PlayerActorData>()->Value();
}

// Needs gameplayCharacterCamera to be set in the player's data, since it is dereferenced without a
// check.
Ref<CharacterCameraController> OnFootCamera() {
    return Player().gameplayCharacterCamera->GetComponent<CharacterCameraController>();
}

}  // namespace

void TimelineSequenceCameraModule::Initialize(Ref<SceneObject> cameraObject, const CarCameraProperties*) {
    if (cameraObject) m_Brain = cameraObject->GetComponent<CameraBrain>();
}

// Does nothing until Initialize has been given a camera object that has a brain.
void TimelineSequenceCameraModule::ToggleCamera(bool state) {
    if (m_Brain) m_Brain->SetEnabled(state);
}

void CameraRigFreeLookCameraComponent::Initialize(Ref<SceneObject> cameraObject,
                                                  const CarCameraProperties* properties) {
    // The base comes before the null check: it needs no properties, so the brain is found and can
    // be switched even when there is no car to point at.
    BrainCameraType::Initialize(cameraObject, properties);
    if (!cameraObject || !properties) return;
    for (const auto& [rig, modules] : freeLookCameraModuleData) {
        PointAtCar(*rig, *properties);
        modules.Initialize(*rig, *properties);
    }
}

void CameraRigFreeLookCameraComponent::Update() {
    for (const auto& [rig, modules] : freeLookCameraModuleData) modules.Update();
}

// The brain is switched first, then each rig's modules, and the rig's object last, so the modules
// have already been toggled when the rig becomes active.
void CameraRigFreeLookCameraComponent::ToggleCamera(bool state) {
    BrainCameraType::ToggleCamera(state);
    for (const auto& [rig, modules] : freeLookCameraModuleData) {
        modules.Toggle(state);
        rig->Object().SetActive(state);
    }
}

void CopyCameraRigFreeLookCameraComponent::Initialize(Ref<SceneObject>, const CarCameraProperties* properties) {
    if (properties) PointAtCar(*freeLookCamera, *properties);
}

// Copied at every update, so whatever tunes the reference rig shows here too. Only lens and orbits
// are taken; axes, noise and targets stay this rig's own.
void CopyCameraRigFreeLookCameraComponent::Update() {
    freeLookCamera->lens = freeLookCameraReference->lens;
    freeLookCamera->orbits = freeLookCameraReference->orbits;
}

void CopyCameraRigFreeLookCameraComponent::ToggleCamera(bool state) {
    freeLookCamera->Object().SetActive(state);
}

void CameraRigVirtualCameraModule::Initialize(Ref<SceneObject> cameraObject, const CarCameraProperties* properties) {
    BrainCameraType::Initialize(cameraObject, properties);
    if (!cameraObject || !properties) return;
    PointAtCar(*virtualCamera, *properties);
    cameraComponents.Initialize(*virtualCamera, *properties);
}

void CameraRigVirtualCameraModule::ToggleCamera(bool state) {
    cameraComponents.Toggle(state);
    // The pose must be taken before the brain is enabled and the virtual camera activated below,
    // while the brain's object still stands where the last picture was taken from.
    if (state && hardLockToCameraWhenEnabled && m_Brain)
        virtualCamera->Object().SetPose(m_Brain->Object().Position(), m_Brain->Object().Rotation());
    BrainCameraType::ToggleCamera(state);
    virtualCamera->Object().SetActive(state);
}

void CameraRigMixingCameraComponent::Initialize(Ref<SceneObject>, const CarCameraProperties* properties) {
    // The conditional yields a temporary in both cases, a copy of the car's properties or a
    // default set. It dies at the end of this statement, so modules must not keep a reference to
    // it.
    cameraComponent.Initialize(*mixingCamera, properties ? *properties : CarCameraProperties());
}

void CameraRigMixingCameraComponent::Update() {
    cameraComponent.Update();
    // Clamped after the modules have run, so a weight they push to 1.3 ends up as 1 and one of
    // -0.2 as 0.
    for (float& weight : mixingCamera->weights) weight = Clamp01(weight);
}

void CameraRigMixingCameraComponent::ToggleCamera(bool state) {
    mixingCamera->Object().SetActive(state);
}

void VehicleTpsOverrideCameraComponent::Initialize(Ref<SceneObject> cameraObject,
                                                   const CarCameraProperties* properties) {
    if (!cameraObject || !properties) return;
    m_Camera = cameraObject->GetComponent<VehicleCamera>();
    m_CarTarget = properties->cameraTarget;
    if (!m_Camera) return;
    const VehicleTpsCameraConfig& config = properties->vehicleTpsCameraConfig;
    m_Camera->distance = config.cameraDistance;
    m_Camera->height = config.cameraHeight;
    m_Camera->pitch = config.cameraPitchAngle;
    m_Camera->offset = config.cameraOffset;
    cameraComponents.Initialize(*m_Camera, *properties);
}

// Only switching on has an effect: the vehicle camera jumps to the car and its actual camera loses
// any local pose left from before. Switching off leaves both where they are.
void VehicleTpsOverrideCameraComponent::ToggleCamera(bool state) {
    if (!state || !m_Camera || !m_CarTarget) return;
    m_Camera->Object().SetPosition(m_CarTarget->Position());
    m_Camera->actualCamera->Object().SetLocalPose({}, {});
}

void CharacterOnFootCameraModule::Initialize(Ref<SceneObject>, const CarCameraProperties*) {
    OnFootCamera()->SetCharacter(Player().gameplayCharacter->ObjectRef());
    OnFootCamera()->SetEnabled(false);
}

void CharacterOnFootCameraModule::ToggleCamera(bool state) {
    OnFootCamera()->SetEnabled(state);
    // The car camera goes back to perspective here, in case another view left it orthographic.
    if (state && Player().gameplayCarCamera) Player().gameplayCarCamera->actualCamera->orthographic = false;
}

void DroneCameraModule::ToggleCamera(bool state) {
    constexpr float Above = 3, Behind = 5;
    // Switched ahead of the checks, so the brain follows the state even when the drone is not
    // assigned.
    BrainCameraType::ToggleCamera(state);
    if (!drone) return Log::Error("Drone Camera Object is not assigned.");
    if (state && !Player().gameplayCharacter) return Log::Error("Player Actor Data is not assigned.");

    // Emptied as it is read, so each stopped car is enabled once. When the view is switched on
    // twice in a row, the car is given back before its canControl is read again below.
    if (const auto car = std::exchange(m_StoppedCar, {})) car->EnableVehicle();
    if (state) {
        const SceneObject& character = Player().gameplayCharacter->Object();
        // Forward is flattened onto the ground before it is normalized, so a leaning character
        // doesn't change the distance: the drone stands 3 above and 5 behind.
        drone->SetPosition(character.Position() + Axis::Up * Above -
                           Normalized(ProjectOnPlane(character.Forward(), Axis::Up)) * Behind);
        drone->LookAt(character.Position());
        if (const auto car =
                Player().gameplayCar ? Player().gameplayCar->GetComponent<GamePlayCarController>() : nullptr) {
            // Has to be read before DisableVehicle. A car that the player did not control is
            // disabled but not remembered, so leaving the drone doesn't hand him control of it.
            if (car->Hub().carController->canControl) m_StoppedCar = car;
            car->DisableVehicle();
        }
    }
    drone->SetActive(state);
}

}  // namespace NORV::Velkor
