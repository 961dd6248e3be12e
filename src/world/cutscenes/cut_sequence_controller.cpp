/*
 * Connects a cutscene's timeline to the running game and releases it again. On start the
 * controller initialises its actions with the director, then listens on the cut-sequence channel;
 * "SequenceEnded" makes it dispose of them. The actions find the camera, the player's car or the
 * cutscene's players through shared assets, and keep what they need for Dispose. The trigger
 * components at the end raise such messages or start a timeline when a collider enters.
 */
#include "world/cutscenes/cut_sequence_controller.h"

#include "core/data/scriptable_event.h"
#include "platform/camera_rig/camera_brain.h"
#include "platform/camera_rig/virtual_camera.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/timeline/tracks.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene.h"
#include "world/map/gameplay_map_helper.h"

namespace NORV::Velkor {
namespace {

constexpr float CarRadius = 4;
constexpr float CharacterRadius = 2;

// Leaves the follower as it is when either side is missing, so a cutscene may omit targets or
// players.
void Point(const Ref<FollowTarget>& follower, const Ref<SceneObject>& target) {
    if (follower && target) follower->SetTarget(target);
}

}  // namespace

void AutoDisposeCutSceneAction::Initialize(PlayableDirector& director) {
    // Remembered now, because Dispose gets no director.
    m_CutScene = director.Object().Root();
}

void AutoDisposeCutSceneAction::Dispose() {
    if (m_CutScene) m_CutScene->Destroy();
}

void HoldPlayerCarAction::Initialize(PlayableDirector&) {
    Asset(Events::CutSequenceMessage)->AddListener(this, &HoldPlayerCarAction::OnMessage);
}

void HoldPlayerCarAction::Dispose() {
    // Gives control back only if this action took it.
    if (m_Held) m_Held->canControl = true;
}

void HoldPlayerCarAction::OnMessage(const std::string& message) {
    const Ref<VehicleController> car = Asset<VehicleScene>()->PlayerVehicle();
    // A car that already lacks control is not taken, so Dispose will not hand back what something
    // else withheld. This also makes a repeated "SequenceStarted" harmless to m_Held.
    if (message != CutSequenceMessages::SequenceStarted || !car || !car->canControl) return;
    m_Held = car;
    car->canControl = false;
    // Taking control away does not clear the speed the car already has.
    car->Body().SetVelocity({});
}

void CameraRigBrainAction::Initialize(PlayableDirector& director) {
    if (const Ref<Camera> camera = Camera::Main())
        director.BindAll<CameraRigTrack>(camera->GetComponent<CameraBrain>());
}

void CameraRigCameraTargetAction::Initialize(PlayableDirector&) {
    const GameplayCutSceneData& players = Asset<GameplayCutSceneScriptableData>()->Value();
    if (useGroupTarget) {
        for (const TargetPlayerData& player : players.extraTargetPlayers) {
            // Cars and characters weigh the same, but a car claims twice the radius in the frame.
            if (player.car) targetGroup->AddMember(player.car, 1, CarRadius);
            if (player.character) targetGroup->AddMember(player.character, 1, CharacterRadius);
        }
        return;
    }
    Point(mainCarFollowTarget, players.mainTargetPlayer.car);
    Point(mainCharacterFollowTarget, players.mainTargetPlayer.character);
    Point(opponentCarFollowTarget, players.opponentTargetPlayer.car);
    Point(opponentCharacterFollowTarget, players.opponentTargetPlayer.character);
}

void CameraRigVideoTrackAction::Initialize(PlayableDirector& director) {
    m_Camera = Camera::Main();
    director.BindAll<VideoTrack>(m_Camera);
    // Read at the start, so that Dispose restores this camera's own setting rather than assuming
    // it was on.
    m_PostProcessingEnabled = m_Camera && m_Camera->postProcessing;
}

void CameraRigVideoTrackAction::Dispose() {
    if (m_Camera) m_Camera->postProcessing = m_PostProcessingEnabled;
}

void CutSequenceController::OnStart() {
    // The actions are initialised before the controller listens, so "SequenceEnded" cannot dispose
    // of one that is not yet set up.
    for (const auto& action : sequenceActions) action->Initialize(*playableDirector);
    Asset(Events::CutSequenceMessage)->AddListener(this, [this](const std::string& message) {
        if (message == CutSequenceMessages::SequenceEnded) DisposeCutScene();
    });
}

void CutSequenceController::DisposeCutScene() {
    for (const auto& action : sequenceActions) action->Dispose();
}

void EventMessageOnColliderTrigger::OnTriggerEnter(Collider&) {
    // The exchange comes first and so records the entry even for a repeating trigger. If
    // triggerOneTime is turned on later, that earlier entry counts.
    if (std::exchange(m_IsTriggered, true) && triggerOneTime) return;
    Log::Info("Event Message Triggered: {}", triggerMessage);
    Asset(Events::CutSequenceMessage)->Raise(triggerMessage);
}

void TimelinePlayerHelper::OnTriggerEnter(Collider&) {
    // Nothing limits this to the first entry; each one calls Play again.
    playableDirector->Play();
}

}  // namespace NORV::Velkor
