/*
 * Plays the tutorial's cut sequences and directs the cars behind them. A cut step writes the
 * player's car and character into the shared GameplayCutSceneData, then has CutSequenceStep load
 * its prefab. From there it is driven by strings raised on CutSequenceMessage, which start
 * recorded drives, siren or voice; SequenceEnded ends the step through UpdateTutorialStep.
 * Recorders, spawned cars, loaded scenes and handles belong to the step that made them, and its
 * cleanup can run more than once, so references are cleared as they are given up. The last step
 * plays nothing and only waits for the garage.
 */
#include "gameplay/tutorial/steps/cut_sequence_steps.h"

#include "camera_character/data/camera_data.h"
#include "camera_character/data/character_events.h"
#include "car/audio/police_siren.h"
#include "car/car_properties.h"
#include "car/garage/data/car_configuration.h"
#include "car/garage/presentation/police_car_controller.h"
#include "core/data/player_actor_data.h"
#include "core/data/scene_flow.h"
#include "gameplay/tutorial/steps/play_support.h"
#include "gameplay/tutorial/tutorial_manager.h"
#include "platform/character/character_locomotion.h"
#include "platform/localization/localization.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_recorder.h"
#include "platform/vehicle/vehicle_scene.h"
#include "world/data/cut_scene_data.h"

namespace NORV::Velkor {
namespace {

using namespace TutorialCutMessages;

// Gives the shared asset's own record by reference, so a write here is seen by whatever reads the
// asset.
GameplayCutSceneData& CutSceneTargets() {
    return Asset<GameplayCutSceneScriptableData>()->Value();
}

/// A recorder on an object of its own, bound to the car; it holds the clip when there is one.
Ref<VehicleDriveRecorder> AddRecorder(const char* name, Ref<SceneObject>& holder, Ref<VehicleController> car,
                                      const std::optional<VehicleClip>& clip) {
    // The holder is handed back to the step, which must end it with StopRecorder. The car may be
    // null: the police recorder is made without one and gets it after the spawn.
    holder = SceneObject::Create(name);
    const Ref<VehicleDriveRecorder> recorder = holder->AddComponent<VehicleDriveRecorder>();
    recorder->vehicle = car;
    if (clip) recorder->clip = *clip;
    return recorder;
}

void StopRecorder(Ref<VehicleDriveRecorder>& recorder, Ref<SceneObject>& holder) {
    // The player's car outlives its recorder, so external control is switched off before the
    // recorder goes. Both references end null, so a repeated call, or one before anything was
    // made, does nothing.
    if (recorder) {
        if (recorder->vehicle) recorder->vehicle->isExternallyControlled = false;
        recorder->Stop();
    }
    recorder = nullptr;
    if (holder) std::exchange(holder, nullptr)->Destroy();
}

void PlaceAt(RigidBody& body, const std::optional<RecordedPose>& pose) {
    // Without a recorded pose the body stays where it is.
    if (pose) body.SetPose(pose->position, pose->rotation);
}

}  // namespace

// The base.

void CutSequenceStep::Configure(const Json& settings) {
    ReadSetting(settings, "cutSequencePrefabAsset", cutSequencePrefabAsset);
    ReadSetting(settings, "dialogues", dialogues);
}

// Returns before the instance exists; the callback keeps it and shows the overlay. Callers must
// therefore have their listeners and targets in place before they call.
void CutSequenceStep::PlayCutScene(const std::string& key) {
    if (key.empty()) return Log::Error("Tutorial: {0} has no cut sequence to play.", GetType().Name());
    m_CutSceneHandle = Catalogue::InstantiateAsync(this, key);
    m_CutSceneHandle.OnCompleted({this, [this, key](const InstanceHandle& load) {
                                      m_CutSceneInstance = load.Result();
                                      if (!m_CutSceneInstance)
                                          return Log::Error("Tutorial: the cut sequence {0} did not load.", key);
                                      // The step may have completed while the prefab was loading;
                                      // its overlay must not then come up over what follows.
                                      if (!IsStepCompleted()) ShowOverlay();
                                  }});
}

void CutSequenceStep::SkipCutScene() {
    if (!IsCutScenePlaying()) return;
    Log::Info("Tutorial: {0} cuts its sequence short.", GetType().Name());
    // Raises the message of a natural end, so the step finishes by its usual path and not by a
    // second one kept for cutting short.
    Asset(Events::CutSequenceMessage)->Raise(CutSequenceMessages::SequenceEnded);
}

void CutSequenceStep::ReleaseCutScene() {
    // The instance goes before the handle that loaded it. Clearing the reference lets a second
    // call pass over the destroy, as when StopForSkip and the film's own skip both come here.
    if (m_CutSceneInstance) std::exchange(m_CutSceneInstance, nullptr)->Destroy();
    m_CutSceneHandle.Release();
}

// Runs ahead of a skip even when the step is complete, so a sequence that outlived its step is
// also taken down.
void CutSequenceStep::StopForSkip() {
    VelkorTutorialStep::StopForSkip();
    ReleaseCutScene();
}

// The film.

void VideoCinematicPlayerStep::Configure(const Json& settings) {
    CutSequenceStep::Configure(settings);
    // Goes into the same field as the base's cutSequencePrefabAsset and is read after it, so this
    // key wins where the settings hold both.
    ReadSetting(settings, "cutscenePrefabAsset", cutSequencePrefabAsset);
    ReadSetting(settings, "moveCarBehindTheScene", moveCarBehindTheScene);
    ReadSetting(settings, "carTargetPosition", carTargetPosition);
    ReadSetting(settings, "carTargetRotation", carTargetRotation);
    ReadSetting(settings, "cutsceneAudioEvent", cutsceneAudioEvent);
}

void VideoCinematicPlayerStep::ExecuteTutorialStep() {
    Listen(*Asset(Events::CutSequenceMessage), &VideoCinematicPlayerStep::OnCutSequenceMessage);
    Asset(Events::ManageBusSound)->Raise(true);
    // The film's cameras look at the player's car.
    const ActorData& actors = Asset<PlayerActorData>()->Value();
    // A missing car or character is written as null, which also clears what an earlier step left
    // there.
    CutSceneTargets().mainTargetPlayer = {
        .car = actors.gameplayCar ? actors.gameplayCar->ObjectRef() : nullptr,
        .character = actors.gameplayCharacter ? actors.gameplayCharacter->ObjectRef() : nullptr};
    PlayCutScene(cutSequencePrefabAsset);
}

void VideoCinematicPlayerStep::OnCutSequenceMessage(const std::string& message) {
    // The step passes itself as the progress, which is ignored. A repeated message does nothing,
    // since UpdateTutorialStep returns when the step is complete.
    if (message == CutSequenceMessages::SequenceEnded) return UpdateTutorialStep(*this);
    if (message == MoveCarBehindTheVideo) return MoveCarBehindTheScene();
    if (message == AudioStarted) {
        StartAudio();
        return SetCarCameraEnabled(false);
    }
    if (message == AudioEnded) {
        StopAudio();
        SetCarCameraEnabled(true);
    }
}

void VideoCinematicPlayerStep::MoveCarBehindTheScene() {
    // Without the setting the message is passed over silently; with it but without a car, the lack
    // is logged and the film goes on.
    if (!moveCarBehindTheScene) return;
    const Ref<CarProperties> car = Asset<PlayerActorData>()->Value().gameplayCar;
    const Ref<VehicleController> vehicle = car ? car->carController : nullptr;
    if (!vehicle) return Log::Error("Tutorial: {0} has no car to move behind the film.", GetType().Name());
    vehicle->isExternallyControlled = true;
    vehicle->Body().SetPose(carTargetPosition, TutorialPlay::RotationOf(carTargetRotation));
}

void VideoCinematicPlayerStep::StartAudio() {
    if (cutsceneAudioEvent.empty()) return;
    // A repeated start message ends the earlier voice first; the assignment below would otherwise
    // lose the only handle to it.
    StopAudio();
    m_CutsceneAudio = Audio::CreateInstance(EventReference(cutsceneAudioEvent));
    if (m_TutorialManager) m_CutsceneAudio.SetPosition(m_TutorialManager->Object().Position());
    // Two values only: "en" gives 0, and any other language, such as "de", gives 1.
    m_CutsceneAudio.SetParameter("Language", Localization::LanguageCode() == "en" ? 0 : 1);
    m_CutsceneAudio.Start();
}

void VideoCinematicPlayerStep::StopAudio() {
    // Lets the end message, a new start and the cleanup all call this in any order: after the
    // first call the instance is empty and nothing more happens.
    if (!m_CutsceneAudio.IsValid()) return;
    m_CutsceneAudio.Stop(StopMode::Immediate);
    m_CutsceneAudio.Release();
    m_CutsceneAudio = {};
}

void VideoCinematicPlayerStep::SetCarCameraEnabled(bool isEnabled) {
    const Ref<VehicleCamera> camera = Asset<PlayerActorData>()->Value().gameplayCarCamera;
    // Remembered even when there is no camera at the moment. The cleanup reads it to decide
    // whether a camera has to be switched on again.
    m_IsCarCameraDisabled = !isEnabled;
    if (camera) camera->SetEnabled(isEnabled);
}

void VideoCinematicPlayerStep::UpdateTutorialStep(const TutorialStep&) {
    if (IsStepCompleted()) return;
    // Everything is put back before completion, because the next step starts inside
    // CompleteTutorialStep and should find the car's camera on and the voice gone.
    StopListening();
    CleanupCutscene();
    Asset(Events::ManageBusSound)->Raise(false);
    CompleteTutorialStep();
}

// Leaves the sequence's instance in place; the skip and the destroy release it themselves after
// this.
void VideoCinematicPlayerStep::CleanupCutscene() {
    StopAudio();
    StopListening();
    // A film cut off before its voice ended must not leave the player without the car's camera.
    if (m_IsCarCameraDisabled) SetCarCameraEnabled(true);
}

void VideoCinematicPlayerStep::ExecuteSkipStepAction(Action<> skippedResponse) {
    CleanupCutscene();
    ReleaseCutScene();
    // Comes last, since the answer may finish the whole tutorial inside this call.
    AnswerSkip(skippedResponse);
}

void VideoCinematicPlayerStep::OnDestroy() {
    CleanupCutscene();
    ReleaseCutScene();
    VelkorTutorialStep::OnDestroy();
}

// The safe house.

void DrifterSafeHouseCutSqeuenceStep::Configure(const Json& settings) {
    CutSequenceStep::Configure(settings);
    ReadSetting(settings, "policeCarAssetReference", policeCarAssetReference);
    ReadSetting(settings, "playerReplayFileName", playerReplayFileName);
    ReadSetting(settings, "policeReplayFileName", policeReplayFileName);
    ReadSetting(settings, "returnToGarage", returnToGarage);
}

void DrifterSafeHouseCutSqeuenceStep::ExecuteTutorialStep() {
    Log::Error("Execute safe house step");
    const ActorData& actors = Asset<PlayerActorData>()->Value();
    const Ref<CarProperties> player = actors.gameplayCar;
    const Ref<VehicleController> playerVehicle = player ? player->carController : nullptr;
    const std::optional<VehicleClip> playerClip = TutorialPlay::LoadRecordedDrive(playerReplayFileName);
    m_PlayerStart = TutorialPlay::StartPose(playerClip);
    m_PlayerRecorder = AddRecorder("Player Recorder", m_PlayerRecorderObject, playerVehicle, playerClip);

    const Ref<SceneObject> character = actors.gameplayCharacter ? actors.gameplayCharacter->ObjectRef() : nullptr;
    CutSceneTargets().mainTargetPlayer = {.car = player ? player->ObjectRef() : nullptr, .character = character};
    // Physics does not move a kinematic body, so the car stands still until StartPlayerReplay
    // frees it.
    if (playerVehicle) playerVehicle->Body().SetKinematic(true);

    // The police car loads beside the sequence, which does not wait for it. A police message that
    // comes too early finds no car and is passed over.
    Run(PreparePoliceCar());
    Listen(*Asset(Events::CutSequenceMessage), &DrifterSafeHouseCutSqeuenceStep::OnCutSequenceMessage);
    PlayCutScene(cutSequencePrefabAsset);
}

Routine DrifterSafeHouseCutSqeuenceStep::PreparePoliceCar() {
    const std::optional<VehicleClip> clip = TutorialPlay::LoadRecordedDrive(policeReplayFileName);
    m_PoliceStart = TutorialPlay::StartPose(clip);
    m_PoliceRecorder = AddRecorder("Police Recorder", m_PoliceRecorderObject, nullptr, clip);
    const Ref<CarConfiguration> car = TutorialPlay::FindCar(policeCarAssetReference);
    // Without a configured police car the sequence simply plays without one.
    if (!car) co_return;
    m_PoliceCarHandle = Catalogue::LoadAsync<ObjectTemplate>(this, car->gameCarAssetReferenceRef);
    const TemplatePtr model = co_await m_PoliceCarHandle;
    // Spawns the car where its recording begins, or at the default pose when there is no
    // recording.
    const Pose start = m_PoliceStart ? Pose{m_PoliceStart->position, m_PoliceStart->rotation} : Pose{};
    const Ref<VehicleController> vehicle =
        Asset<VehicleScene>()->Spawn(*model, start, {.isPlayer = false, .canControl = false, .isEngineRunning = true});
    if (!vehicle) co_return Log::Error("Tutorial: the police car {0} cannot be driven.", model->Name());
    m_PoliceCar = vehicle->ObjectRef();
    if (const Ref<CarProperties> police = vehicle->GetComponent<CarProperties>()) PoliceCarController::AddTo(*police);
    // Only from here on can PlayPoliceCar act, since it needs both the recorder and its vehicle.
    m_PoliceRecorder->vehicle = vehicle;
    const Ref<CharacterLocomotion> character = Asset<PlayerActorData>()->Value().gameplayCharacter;
    CutSceneTargets().opponentTargetPlayer = {.car = m_PoliceCar,
                                              .character = character ? character->ObjectRef() : nullptr};
}

void DrifterSafeHouseCutSqeuenceStep::OnCutSequenceMessage(const std::string& message) {
    if (message == StartPlayerReplay && m_PlayerRecorder && m_PlayerRecorder->vehicle) {
        RigidBody& body = m_PlayerRecorder->vehicle->Body();
        // Undoes the hold set in ExecuteTutorialStep. Without a recorded start the car is only
        // freed: it is neither placed nor driven.
        body.SetKinematic(false);
        PlaceAt(body, m_PlayerStart);
        if (m_PlayerStart) m_PlayerRecorder->Play();
    } else if (message == PlayPoliceCar && m_PoliceRecorder && m_PoliceRecorder->vehicle) {
        if (m_PoliceStart) m_PoliceRecorder->Play();
        RigidBody& body = m_PoliceRecorder->vehicle->Body();
        PlaceAt(body, m_PoliceStart);
        body.SetKinematic(false);
    } else if (message == StartPoliceSiren && m_PoliceCar) {
        if (const Ref<PoliceSiren> siren = m_PoliceCar->GetComponentInChildren<PoliceSiren>()) {
            siren->StartPoliceFlasher();
            siren->StartPoliceSiren();
        }
    } else if (message == CutSequenceMessages::SequenceEnded) {
        UpdateTutorialStep(*this);
    }
}

void DrifterSafeHouseCutSqeuenceStep::UpdateTutorialStep(const TutorialStep&) {
    if (IsStepCompleted()) return;
    StopListening();
    // Completion comes ahead of the cleanup, so the next step starts while the police car and the
    // sequence still exist. The return to the garage is asked for last, when they are gone.
    CompleteTutorialStep();
    Release();
    if (returnToGarage) Asset(Events::ReturnToGarage)->Raise();
}

void DrifterSafeHouseCutSqeuenceStep::Release() {
    if (m_PoliceCar) {
        if (const Ref<PoliceSiren> siren = m_PoliceCar->GetComponentInChildren<PoliceSiren>()) {
            siren->StopPoliceFlasher();
            siren->StopPoliceSiren();
        }
    }
    // The recorders stop while their vehicles still exist, because StopRecorder writes to the
    // vehicle; only then is the police car destroyed. The handle to its template is released after
    // the car made from it.
    StopRecorder(m_PlayerRecorder, m_PlayerRecorderObject);
    StopRecorder(m_PoliceRecorder, m_PoliceRecorderObject);
    if (m_PoliceCar) std::exchange(m_PoliceCar, nullptr)->Destroy();
    ReleaseCutScene();
    m_PoliceCarHandle.Release();
}

void DrifterSafeHouseCutSqeuenceStep::OnDestroy() {
    Release();
    VelkorTutorialStep::OnDestroy();
}

// The crowd's drift.

void DriftingCutSequenceStep::Configure(const Json& settings) {
    CutSequenceStep::Configure(settings);
    ReadSetting(settings, "crowdScene", crowdScene);
    ReadSetting(settings, "replayFileName", replayFileName);
}

void DriftingCutSequenceStep::ExecuteTutorialStep() {
    // Nothing plays yet: the overlay comes up at once, and the sequence waits until the player
    // drives.
    Listen(*Asset(Events::DriveStatusChanged), &DriftingCutSequenceStep::OnDriveStatusChanged);
    Listen(*Asset(Events::CutSequenceMessage), &DriftingCutSequenceStep::OnCutSequenceMessage);
    if (!crowdScene.empty()) {
        Catalogue::LoadSceneAsync(this, crowdScene).OnCompleted({this, [this](const SceneHandle& load) {
                                                                     m_Crowd = load.Result();
                                                                     // A scene that arrives after the step has completed
                                                                     // is unloaded at once: Release has already run and
                                                                     // found no crowd to unload.
                                                                     if (IsStepCompleted() && m_Crowd)
                                                                         Scenes::Unload(std::exchange(m_Crowd, {}));
                                                                 }});
    }
    ShowOverlay();
}

void DriftingCutSequenceStep::OnDriveStatusChanged(bool isDriving) {
    const ActorData& actors = Asset<PlayerActorData>()->Value();
    const Ref<CarProperties> car = actors.gameplayCar;
    const Ref<VehicleController> vehicle = car ? car->carController : nullptr;
    // Each change of the drive status builds the recorder anew for the current car, so the
    // previous one is taken down first. A change to false only prepares; a change to true also
    // starts the sequence.
    StopRecorder(m_Recorder, m_RecorderObject);
    m_Recorder =
        AddRecorder("Player Recorder", m_RecorderObject, vehicle, TutorialPlay::LoadRecordedDrive(replayFileName));
    CutSceneTargets().mainTargetPlayer = {
        .car = car ? car->ObjectRef() : nullptr,
        .character = actors.gameplayCharacter ? actors.gameplayCharacter->ObjectRef() : nullptr};
    if (!isDriving) return;
    // Drops this one listener, so that further changes cannot start the sequence again. The
    // message listener stays, for the replay and the end are still to come.
    StopListening(&*Asset(Events::DriveStatusChanged));
    PlayCutScene(cutSequencePrefabAsset);
}

void DriftingCutSequenceStep::OnCutSequenceMessage(const std::string& message) {
    // With an empty clip the car is left alone, and the sequence runs on to its end.
    if (message == PlayCarReplay && m_Recorder && !m_Recorder->clip.transforms.empty()) m_Recorder->Play();
    if (message == CutSequenceMessages::SequenceEnded) UpdateTutorialStep(*this);
}

void DriftingCutSequenceStep::UpdateTutorialStep(const TutorialStep&) {
    if (IsStepCompleted()) return;
    StopListening();
    // Must come before Release: the crowd's load callback unloads a late scene only when it finds
    // the step complete.
    CompleteTutorialStep();
    Release();
}

void DriftingCutSequenceStep::Release() {
    // Runs after completion and again on destroy; the second time the references are already
    // cleared.
    StopRecorder(m_Recorder, m_RecorderObject);
    if (m_Crowd) Scenes::Unload(std::exchange(m_Crowd, {}));
    ReleaseCutScene();
}

void DriftingCutSequenceStep::OnDestroy() {
    Release();
    VelkorTutorialStep::OnDestroy();
}

// The way home.

void ProgressionPathUnlock01Step::ExecuteTutorialStep() {
    // A player who is already in the garage has no way home to wait for, so the step completes
    // inside this call.
    if (Asset<GameStateScriptableData>()->Value().gameState == GameState::Garage) return CompleteTutorialStep();
    AwaitGameState(GameState::Garage);
}

}  // namespace NORV::Velkor
