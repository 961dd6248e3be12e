/*
 * Turns game events such as a new vehicle, driving, the drone, a hangout or a cut sequence into
 * one active camera system and one view within it. SwitchCameraSystem picks the system and hands
 * over to ChangeCamera, which picks the view, remembers its index for that system and announces
 * the change. Coming back to a system therefore brings back the view last used there. Entities
 * must be initialised with camera properties before they can follow a car, so a vehicle change
 * does that before it selects a view. m_DoUpdateCamera holds back both the switch key and the
 * per-frame update while a challenge start or a cut sequence is in charge.
 */
#include "camera_character/camera/camera_controller.h"

#include "camera_character/abilities/character_locomotion_controller.h"
#include "camera_character/data/emote_configuration.h"
#include "car/car_properties.h"
#include "car/garage/data/car_telemetry.h"
#include "core/data/player_actor_data.h"
#include "gameplay/missions/data/challenge_events.h"
#include "platform/base/random.h"
#include "platform/character/character_events.h"
#include "platform/character/character_input.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/tween/tween.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene.h"

namespace NORV::Velkor {
namespace {

// Positions in the CharacterHangout list. ChangeCamera clamps them, so a list with a single view
// shows that view for both.
constexpr int HangoutOutsideView = 0;
constexpr int HangoutSeatView = 1;

// Stores the car's settings in the shared telemetry and returns a reference to that stored value,
// which the next car published overwrites. A caller that needs the settings for longer has to copy
// them.
const CarCameraProperties& PublishCameraProperties(SceneObject& car) {
    return Asset<CarTelemetryData>()->Value().carCameraSettings =
               car.GetComponent<CarProperties>()->Settings().cameraProperties;
}

}  // namespace

void CameraController::OnCreate() {
    using Self = CameraController;
    Asset<GamePlayChallengeStartEvent>()->AddListener(this, &Self::OnGameChallengeStarted);
    Asset(Events::CharacterSpawnComplete)->AddListener(this, &Self::OnCharacterSpawnComplete);
    Asset(Events::DriveStatusChanged)->AddListener(this, &Self::OnDriveStatusChanged);
    Asset(Events::DroneStatusChanged)->AddListener(this, &Self::OnDroneStatusChanged);
    Asset<CharacterHangoutStatusChangedEvent>()->AddListener(this, &Self::OnHangoutStatusChanged);
    Asset(Events::ChangeGameplayCameraUI)->AddListener(this, &Self::OnChangeCamera);
    Asset<VehicleScene>()->playerVehicleChanged.Add(this, &Self::OnVehicleChanged);
    Asset<ChangeHangoutCarEvent>()->AddListener(this, &Self::OnCarHangoutChanged);
    Asset(Events::PlayCharacterEmote)->AddListener(this, &Self::OnPlayCharacterEmoteEvent);
    Asset(Events::CutSequenceMessage)->AddListener(this, &Self::OnCutSequenceMessageEvent);
}

// The key raises the event instead of calling OnChangeCamera, so other listeners to it hear a key
// press too; the view changes through this class's own listener.
void CameraController::OnFrame() {
    const bool isAsked = Input::WasPressed(Key::C) || Input::WasPressed(PadButton::RightStickPress);
    if (isAsked && m_Car && m_DoUpdateCamera) Asset(Events::ChangeGameplayCameraUI)->Raise();
}

// Runs in the late frame, after OnFrame may have changed the view, and updates just the active
// entity.
void CameraController::OnLateFrame() {
    if (m_Car && m_ActiveCamera && m_DoUpdateCamera) m_ActiveCamera->DoUpdate();
}

// A system that has not shown a view yet has no entry and starts at 0. The Car system is seeded
// with the chase view in the header.
int CameraController::ActiveCameraIndex() const {
    const auto found = m_CameraSystemLastIndex.find(m_ActiveCameraSystemType);
    return found == m_CameraSystemLastIndex.end() ? 0 : found->second;
}

// Properties may be null here, and an entry without an entity is skipped.
void CameraController::InitializeSystem(CameraSystemType type, const CarCameraProperties* properties) {
    for (const auto& [entity, cameraObject] : cameraEntities[type]) {
        if (entity) entity->Initialize(cameraObject, properties);
    }
}

// Without a vehicle, m_Car is left empty, which also stops the switch key and the late update.
// With one, the properties are copied into the member because the entities and a later character
// spawn are given a pointer to that copy. ChangeCamera comes last, so that views are switched on
// only after they have been set up for the new car.
void CameraController::OnVehicleChanged() {
    m_Car = Asset<VehicleScene>()->PlayerVehicle();
    if (!m_Car) return;
    m_CarCameraProperties = PublishCameraProperties(m_Car->Object());
    InitializeSystem(CameraSystemType::Car, &*m_CarCameraProperties);
    if (editorInspectCamera.cameraEntity)
        editorInspectCamera.cameraEntity->Initialize(editorInspectCamera.cameraData, &*m_CarCameraProperties);
    ChangeCamera(ActiveCameraIndex());
}

void CameraController::OnCharacterSpawnComplete() {
    // Car views are left to OnVehicleChanged, which has the properties they need. The other
    // systems are set up here even when there is no car yet, and then receive null.
    for (const auto& [type, views] : cameraEntities) {
        if (type != CameraSystemType::Car)
            InitializeSystem(type, m_CarCameraProperties ? &*m_CarCameraProperties : nullptr);
    }
    // One spawn is enough; later ones must not set the views up again.
    Asset(Events::CharacterSpawnComplete)->RemoveListener(this, &CameraController::OnCharacterSpawnComplete);
}

void CameraController::SwitchOffActiveSystem() {
    for (const CustomCameraData& view : cameraEntities[m_ActiveCameraSystemType]) {
        if (view.cameraEntity) view.cameraEntity->ToggleCamera(false);
    }
}

// Shows one view of the active system. An index outside the list is clamped: with three views, 5
// gives 2 and -1 gives 0. An empty list returns before the index is stored or the event raised.
void CameraController::ChangeCamera(int index) {
    const std::vector<CustomCameraData>& views = cameraEntities[m_ActiveCameraSystemType];
    if (views.empty()) return;
    index = Clamp(index, 0, static_cast<int>(views.size()) - 1);
    m_CameraSystemLastIndex[m_ActiveCameraSystemType] = index;
    if (m_ActiveCameraSystemType == CameraSystemType::Car) ResetVehicleCameras();
    // The whole list goes off before the chosen view goes on, so choosing the current view again
    // sends it off and then on. Modules that take something over when switched on rely on getting
    // the off call first.
    SwitchOffActiveSystem();
    m_ActiveCamera = views[index].cameraEntity;
    if (m_ActiveCamera) m_ActiveCamera->ToggleCamera(true);
    Asset<ChangeGameplayCameraEvent>()->Raise({m_ActiveCameraSystemType, index});
}

// Moves the three vehicle cameras to one shared random spot beside the main camera, 5 to 10 away
// on x and z and 3 to 6 above it. The spot is worked out before the main camera's local pose is
// cleared, since clearing it can move the camera.
void CameraController::ResetVehicleCameras() {
    const Vector3 aside{Random::Range(5, 10), Random::Range(3, 6), Random::Range(5, 10)};
    const Vector3 place = mainCamera->Object().Position() + aside;
    const VehicleScene& scene = *Asset<VehicleScene>();
    for (const Ref<Component>& camera :
         std::array<Ref<Component>, 3>{scene.playerCamera, scene.fixedCamera, scene.cinematicCamera}) {
        if (camera) camera->Object().SetPosition(place);
    }
    mainCamera->Object().SetLocalPose({}, {});
}

void CameraController::SwitchCameraSystem(CameraSystemType type) {
    // Without this return, a repeated request would store the active system as the last one, and
    // the way back would be lost.
    if (type == m_ActiveCameraSystemType) return;
    // Has to come before the exchange, because it switches off whichever system is active at that
    // moment. Going from Car to Drone leaves Drone active and Car as the last one; switching to
    // the last one then swaps the two.
    SwitchOffActiveSystem();
    m_LastActiveCameraSystemType = std::exchange(m_ActiveCameraSystemType, type);
    ChangeCamera(ActiveCameraIndex());
}

void CameraController::OnChangeCamera() {
    // Steps on and wraps round: in a list of three, 2 leads to 3, which is not below the size, so
    // 0 is shown.
    const int next = ActiveCameraIndex() + 1;
    ChangeCamera(next < std::ssize(cameraEntities[m_ActiveCameraSystemType]) ? next : 0);
}

void CameraController::OnDriveStatusChanged(bool isDriving) {
    SwitchCameraSystem(isDriving ? CameraSystemType::Car : CameraSystemType::Character);
}

void CameraController::OnDroneStatusChanged(bool isFlying) {
    // Ignores a status that changes nothing, so a second take-off cannot record the already held
    // character as its normal state.
    if (isFlying == (m_ActiveCameraSystemType == CameraSystemType::Drone)) return;
    // HoldCharacter looks at the active system, so it is called before the switch to the drone and
    // after the switch back. In both cases it sees the system on the ground and not Drone.
    if (isFlying) HoldCharacter(true);
    SwitchCameraSystem(isFlying ? CameraSystemType::Drone : m_LastActiveCameraSystemType);
    if (!isFlying) HoldCharacter(false);
}

void CameraController::HoldCharacter(bool isHeld) {
    const Ref<CharacterLocomotion> character = Asset<PlayerActorData>()->Value().gameplayCharacter;
    if (!character) return;
    // The keys that fly the drone would otherwise also walk the character.
    const Ref<LocomotionInputHandler> input = character->GetComponent<LocomotionInputHandler>();
    // Remembered on take-off and used again on landing. If input was already off, no event is sent
    // either way, so landing does not enable input that something else had disabled.
    if (isHeld) m_CharacterHadInput = input && input->IsGameplayInputEnabled();
    if (m_CharacterHadInput)
        CharacterEvents::Of(character->Object()).Execute(CharacterEvent::EnableGameplayInput, {.state = !isHeld});

    // Movement is exchanged for NullMovement only in the Character system; in a car or a hangout
    // it is left alone.
    if (m_ActiveCameraSystemType != CameraSystemType::Character) return;
    if (isHeld) m_LastCharacterMovementType = character->ActiveMovementType();
    character->SetMovementType(isHeld ? TypeId::Of<NullMovement>() : m_LastCharacterMovementType);
}

void CameraController::OnHangoutStatusChanged(const CharacterHangoutStatusChangedEventArgs& status) {
    switch (status.hangoutState) {
        case HangoutState::Enter:
            return SwitchCameraSystem(CameraSystemType::CharacterHangout);
        case HangoutState::OnWindow:
        case HangoutState::OutOfWindow:
            return ChangeCamera(HangoutOutsideView);
        case HangoutState::ExitComplete:
            // While the drone is up the view must stay with it, so only the system to return to is
            // changed, with its first view. Landing then shows the character on foot.
            if (m_ActiveCameraSystemType != CameraSystemType::Drone)
                return SwitchCameraSystem(CameraSystemType::Character);
            m_LastActiveCameraSystemType = CameraSystemType::Character;
            m_CameraSystemLastIndex[CameraSystemType::Character] = 0;
            return;
        case HangoutState::Hangout:
        case HangoutState::Exit:
            return;
    }
}

// Uses the settings of the car being hung out in, and leaves the copy kept for the player's own
// vehicle unchanged.
void CameraController::OnCarHangoutChanged(const ChangeHangoutCarEventEventArgs& change) {
    InitializeSystem(CameraSystemType::CharacterHangout, &change.carProperties->Settings().cameraProperties);
}

void CameraController::OnPlayCharacterEmoteEvent(const std::string& emoteId) {
    if (m_ActiveCameraSystemType != CameraSystemType::CharacterHangout) return;
    const EmoteConfiguration* emote = Asset<CharacterEmoteConfiguration>()->GetEmoteConfiguration(emoteId);
    // An unknown emote or one of another category keeps the present view.
    if (emote && emote->category == EmoteCategory::HangoutIdle) ChangeCamera(HangoutSeatView);
}

void CameraController::OnGameChallengeStarted(Ref<ChallengeMode> challenge) {
    ChangeCamera(CarCameraIndex::Chase);
    m_DoUpdateCamera = false;
    if (challenge) challenge->onCountDownStart.Add(this, &CameraController::ChallengeCountDownStartedCallback);
}

// The hold set at the challenge start lasts until CountDownSeconds after the countdown begins, so
// the key cannot interrupt the opening camera move.
void CameraController::ChallengeCountDownStartedCallback() {
    Tweens::DelayedCall(ChallengeMode::CountDownSeconds, {this, [this] { m_DoUpdateCamera = true; }});
}

void CameraController::OnCutSequenceMessageEvent(const std::string& message) {
    if (message == CutSequenceMessages::CameraStarted) OnCutSceneSequenceToggle(true);
    if (message == CutSequenceMessages::CameraEnded) OnCutSceneSequenceToggle(false);
}

// Starting a sequence stores the system it interrupts as the last one, and ending it switches back
// there: Car, CutScene, Car, if nothing else switches in between.
void CameraController::OnCutSceneSequenceToggle(bool isPlaying) {
    m_DoUpdateCamera = !isPlaying;
    SwitchCameraSystem(isPlaying ? CameraSystemType::CutScene : m_LastActiveCameraSystemType);
}

void VelkorCameraHelper::SetCameraTarget(SceneObject& car) {
    PublishCameraProperties(car);
}

// If there is no player vehicle, the settings published earlier stay in place.
void VelkorCameraHelper::OnVehicleChanged() {
    if (const Ref<VehicleController> car = Asset<VehicleScene>()->PlayerVehicle()) SetCameraTarget(car->Object());
}

}  // namespace NORV::Velkor
