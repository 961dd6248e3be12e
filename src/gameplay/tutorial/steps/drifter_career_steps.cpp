/*
 * Takes the player from the home screen to a first drift in the city, step by step, mostly by
 * waiting for events. The first step is a chain: it waits for the home view, lends the tutorial
 * car and character, raises the load, and then places what the spawn events report. The
 * character's spawn starts the placing, which moves the car only if the car's own spawn has
 * already stored its body. The other steps wait for the player to drive, poll the shared drift
 * score, or start a recorded drive. Each step ends through its UpdateTutorialStep.
 */
#include "gameplay/tutorial/steps/drifter_career_steps.h"

#include "camera_character/abilities/character_locomotion_controller.h"
#include "camera_character/abilities/vehicle_drive.h"
#include "camera_character/data/camera_data.h"
#include "camera_character/data/character_events.h"
#include "car/car_properties.h"
#include "car/data/drift_data.h"
#include "car/data/driving_events.h"
#include "car/garage/data/car_paint.h"
#include "car/garage/presentation/car_material_controller.h"
#include "core/data/player_actor_data.h"
#include "core/data/scene_flow.h"
#include "gameplay/career/data/career_data.h"
#include "online/data/selected_map_type_data.h"
#include "platform/audio/audio.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/catalogue.h"
#include "platform/scene/time.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_recorder.h"
#include "world/data/cut_scene_data.h"

namespace NORV::Velkor {
namespace {

// Seconds between the car's spawn and the removal of its police controller; the paint waits for it
// too.
constexpr double SirenCheckSeconds = 1;
constexpr char VideoStarted[] = "CutSceneVideoStarted";

// Gives the first preset whose name matches exactly, or null. The pointer leads into the asset's
// own list, so use it at once and don't keep it.
const CarPaintPreset* FindPaint(const std::string& name) {
    for (const CarPaintPreset& paint : Asset<CarPaintPresetData>()->Value().carPaintPresets) {
        if (paint.presetName == name) return &paint;
    }
    return nullptr;
}

}  // namespace

// Into the city.

void StartDrifterCareerStep::Configure(const Json& settings) {
    ReadSetting(settings, "defaultCarConfiguration", defaultCarConfiguration);
    ReadSetting(settings, "characterConfiguration", characterConfiguration);
    ReadSetting(settings, "carPaintPreset", carPaintPreset);
    ReadSetting(settings, "carTargetPosition", carTargetPosition);
    ReadSetting(settings, "carTargetRotation", carTargetRotation);
    ReadSetting(settings, "playerTargetPosition", playerTargetPosition);
    ReadSetting(settings, "playerTargetRotation", playerTargetRotation);
    ReadSetting(settings, "drifterDialogueBank", drifterDialogueBank);
    ReadSetting(settings, "arrivalCutScene", arrivalCutScene);
}

void StartDrifterCareerStep::ExecuteTutorialStep() {
    Run(WaitForHomeView());
}

// Runs before anything is lent or loaded. The conditions capture the local assets by reference,
// which works because the routine's frame keeps them alive across the waits.
Routine StartDrifterCareerStep::WaitForHomeView() {
    const Asset<PlayerActorData> actors;
    const Asset<TutorialScreensState> screens;
    co_await Until([&] { return bool(actors->Value().garageCar); });
    co_await NextFrame();
    co_await NextFrame();
    co_await Until([&] { return screens->isHomeViewShown(); });
    // Heard from here on, long before the arrival's cut sequence is created, so its first message
    // can't be missed.
    Listen(*Asset(Events::CutSequenceMessage), &StartDrifterCareerStep::OnCutSequenceMessageEvent);
    // The flag pairs each successful load with one unload in OnDestroy; a failed load leaves it
    // false, and nothing is unloaded.
    if (!drifterDialogueBank.empty() && !m_IsBankLoaded) m_IsBankLoaded = Audio::LoadBank(drifterDialogueBank);
    // The garage car has been built: the player's own, which stays theirs.
    co_await NextFrame();
    Run(ChangeCarAndCharacter());
}

Routine StartDrifterCareerStep::ChangeCarAndCharacter() {
    co_await NextFrame();
    // Lent in memory only: a car that is not in the list is never written as -1 into the player's selection.
    m_Lent.Lend(TutorialPlay::FindCar(defaultCarConfiguration), TutorialPlay::FindCharacter(characterConfiguration));
    Log::Error("Tutorial: {0} is starting gameplay.", GetType().Name());
    // Must be listening before PlayGame is raised below, because the change to Gameplay is what
    // starts the next part of the chain.
    Listen(*Asset<GameStateScriptableEvent>(), &StartDrifterCareerStep::GameStateChange);
    // Held from the start of the load until the arrival's picture is up.
    FreezeLoading();
    // Mode and map are set before PlayGame is raised, so that whatever answers it already finds
    // both chosen.
    Asset<GameStateScriptableData>()->SetGamePlayState(GamePlayState::Solo);
    Asset(Events::SceneLoadingStart)->Raise();
    Asset<SelectedMapTypeData>()->SetSelectedMap(GameplayMapType::CityMap);
    Asset(Events::PlayGame)->Raise();
}

// Other states pass through on the way and are ignored. The spawn events are listened for only
// now, so an earlier spawn, such as that of the garage car, is not taken for the one in the city.
void StartDrifterCareerStep::GameStateChange(GameState state) {
    if (state != GameState::Gameplay) return;
    Listen(*Asset(Events::CarSpawnComplete), &StartDrifterCareerStep::OnCarSpawnComplete);
    Listen(*Asset(Events::CharacterSpawnComplete), &StartDrifterCareerStep::OnCharacterSpawnComplete);
}

// Handles one spawn only. The lent car is returned before the checks, so the player's own
// selection comes back even when the spawned object is null or has no CarProperties.
void StartDrifterCareerStep::OnCarSpawnComplete(const Ref<SceneObject>& car) {
    StopListening(&*Asset(Events::CarSpawnComplete));
    m_Lent.ReturnCar();
    const Ref<CarProperties> properties = car ? car->GetComponent<CarProperties>() : nullptr;
    if (!properties) return;
    // Kept for WaitForGroundForMovePosition, which the character's spawn starts.
    m_CarRigidBody = properties->Body();
    TutorialPlay::StripCar(*properties, true);
    Run(WaitAndSetPoliceSirenOff(car));
}

// Takes the car by value because the handler that started it has returned by the time the wait is
// over. The properties are fetched again after the wait, since the car may be gone by then.
Routine StartDrifterCareerStep::WaitAndSetPoliceSirenOff(Ref<SceneObject> car) {
    co_await Seconds(SirenCheckSeconds);
    const Ref<CarProperties> properties = car ? car->GetComponent<CarProperties>() : nullptr;
    if (!properties) co_return;
    TutorialPlay::RemovePoliceController(*properties);
    const CarPaintPreset* paint = FindPaint(carPaintPreset);
    // An empty name is no error and leaves the paint as it is; a name that isn't in the list is
    // logged and leaves it too.
    if (!carPaintPreset.empty() && !paint) Log::Error("There is no paint called {0}.", carPaintPreset);
    if (const Ref<CarMaterialController> materials = properties->Part<CarMaterialController>(); paint && materials)
        materials->SetMaterialColor(*paint);
}

// The counterpart of OnCarSpawnComplete, again for one spawn. A missing character does not stop
// the chain: the later routines check for it and go on to complete the step.
void StartDrifterCareerStep::OnCharacterSpawnComplete(const Ref<SceneObject>& character) {
    StopListening(&*Asset(Events::CharacterSpawnComplete));
    m_Lent.ReturnCharacter();
    m_CharacterLocomotion = character ? character->GetComponent<CharacterLocomotionController>() : nullptr;
    Run(WaitForGroundForMovePosition());
}

// Holds the car at its target while the ground there may still be loading. Without the kinematic
// hold, gravity would pull it through the empty place.
Routine StartDrifterCareerStep::WaitForGroundForMovePosition() {
    if (m_CarRigidBody) {
        m_CarRigidBody->SetKinematic(true);
        m_CarRigidBody->SetPose(carTargetPosition, TutorialPlay::RotationOf(carTargetRotation));
    }
    const Vector3 target = carTargetPosition;
    co_await Until([target] { return TutorialPlay::IsGroundBelow(target); });
    co_await PhysicsStep(3);
    // Released only once ground has been found below the target and physics has had time to take
    // it in.
    if (m_CarRigidBody) m_CarRigidBody->SetKinematic(false);
    Run(StopDriveCarAndCompleteCharacterSpawn());
}

// The character leaves the wheel first and is moved a frame later, so that it is not placed while
// still driving. Then the step ends, with or without a character.
Routine StartDrifterCareerStep::StopDriveCarAndCompleteCharacterSpawn() {
    co_await NextFrame();
    if (m_CharacterLocomotion) {
        if (const Ref<VehicleDrive> drive = m_CharacterLocomotion->GetAbility<VehicleDrive>())
            drive->StopVehicleDrive();
    }
    co_await NextFrame();
    if (m_CharacterLocomotion)
        m_CharacterLocomotion->SetPositionAndRotation(playerTargetPosition,
                                                      TutorialPlay::RotationOf(playerTargetRotation), true);
    UpdateTutorialStep(*this);
}

// Lets the loading screen go when the film reports its start. Other messages are only logged, and
// listening goes on.
void StartDrifterCareerStep::OnCutSequenceMessageEvent(const std::string& message) {
    Log::Error("Tutorial: {0} - Cut Scene Msg. {1}.", GetType().Name(), message);
    if (message != VideoStarted) return;
    StopListening(&*Asset(Events::CutSequenceMessage));
    ReleaseLoading(true);
}

void StartDrifterCareerStep::UpdateTutorialStep(const TutorialStep&) {
    if (IsStepCompleted()) return;
    // Only the game state is let go here. The message listener is still needed, as the arrival's
    // film reports its start after this step has completed.
    StopListening(&*Asset<GameStateScriptableEvent>());
    CompleteTutorialStep();
    if (arrivalCutScene.empty()) return ReleaseLoading(true);
    const ActorData& actors = Asset<PlayerActorData>()->Value();
    // Filled in before the cut sequence is created, so that it finds its car and character from
    // its first moment. Either may be null.
    Asset<GameplayCutSceneScriptableData>()->Value().mainTargetPlayer = {
        .car = actors.gameplayCar ? actors.gameplayCar->ObjectRef() : nullptr,
        .character = m_CharacterLocomotion ? m_CharacterLocomotion->ObjectRef() : nullptr};
    // Whatever becomes of the cut sequence, the player must not be left behind a frozen loading screen.
    Catalogue::InstantiateAsync(this, arrivalCutScene).OnCompleted({this, [this](const InstanceHandle& load) {
                                                                        m_ArrivalCutScene = load.Result();
                                                                        if (!m_ArrivalCutScene) ReleaseLoading(true);
                                                                    }});
}

// A skip can come between the loan and the spawns that end it, so whatever is still lent goes back
// here.
void StartDrifterCareerStep::StopForSkip() {
    VelkorTutorialStep::StopForSkip();
    m_Lent.ReturnAll();
}

void StartDrifterCareerStep::OnDestroy() {
    m_Lent.ReturnAll();
    // The exchange clears the flag as it reads it, so a second call unloads nothing.
    if (std::exchange(m_IsBankLoaded, false)) Audio::UnloadBank(drifterDialogueBank);
    VelkorTutorialStep::OnDestroy();
}

// To the car.

void DrifterCareerStep02::Configure(const Json& settings) {
    ReadSetting(settings, "stepTitle", stepTitle);
}

void DrifterCareerStep02::ExecuteTutorialStep() {
    ShowOverlay();
    Listen(*Asset(Events::DriveStatusChanged), &DrifterCareerStep02::OnDriverStatusChangedEvent);
    const Asset<CareerData> career;
    const Ref<CharacterLocomotionController> character = TutorialPlay::PlayerCharacter();
    const Ref<CarProperties> car = Asset<PlayerActorData>()->Value().gameplayCar;
    // The arrow is only a help: with no receiver, character or car it is left out, and the step
    // still ends once the player drives.
    if (career->updateNavigationArrow && character && car)
        career->updateNavigationArrow.Invoke(TutorialPlay::HeadOf(*character), {car->ObjectRef()}, true);
}

// Leaving a car is reported here too, as false, and is ignored.
void DrifterCareerStep02::OnDriverStatusChangedEvent(bool isDriving) {
    if (!isDriving) return;
    Asset<CareerData>()->stopNavigationArrow.Invoke();
    UpdateTutorialStep(*this);
}

void DrifterCareerStep02::UpdateTutorialStep(const TutorialStep&) {
    StopListening(&*Asset(Events::DriveStatusChanged));
    CompleteTutorialStep();
}

// A first score.

void PerformDriftingStep::Configure(const Json& settings) {
    ReadSetting(settings, "targetDriftPoints", targetDriftPoints);
    ReadSetting(settings, "stepTimeout", stepTimeout);
}

void PerformDriftingStep::ExecuteTutorialStep() {
    // The score is shared game data, so points from earlier drifts are cleared or they would count
    // towards the target.
    Asset<DriftDataVariable>()->Value().driftPoints = 0;
    m_StartTime = Time::Now();
    // The first look is at once, so that a target already met ends the step inside its start.
    if (IsDone()) return UpdateTutorialStep(*this);
    Run(MonitorDrift());
    ShowOverlay();
}

// Either condition is enough. With the default timeout of 120 and a start at game second 30, time
// is up from second 150 on; a target of 0 is met at once, as 0 >= 0.
bool PerformDriftingStep::IsDone() const {
    return Asset<DriftDataVariable>()->Value().driftPoints >= targetDriftPoints ||
           Time::Now() - m_StartTime >= stepTimeout;
}

// Since it looks only every CheckSeconds, the step can end up to about a quarter of a second after
// the condition is met.
Routine PerformDriftingStep::MonitorDrift() {
    while (!IsDone()) co_await Seconds(CheckSeconds);
    UpdateTutorialStep(*this);
}

void PerformDriftingStep::UpdateTutorialStep(const TutorialStep&) {
    CompleteTutorialStep();
}

void PerformDriftingStep::ExecuteSkipStepAction(Action<> skippedResponse) {
    AnswerSkip(skippedResponse);
    CancelMonitor();
}

void PerformDriftingStep::OnDestroy() {
    Log::Error("PerformDriftingStep OnDestroy called");
    CancelMonitor();
    VelkorTutorialStep::OnDestroy();
}

// MonitorDrift is the one routine this class starts, so stopping the step's routines is enough to
// end it.
void PerformDriftingStep::CancelMonitor() {
    StopRoutines();
}

// A recorded drive.

void PlayerTakesCarControlStep::Configure(const Json& settings) {
    ReadSetting(settings, "recordedClip", recordedClip);
}

// The step completes whether or not the drive could start, so a missing car or clip doesn't hold
// up the tutorial.
void PlayerTakesCarControlStep::ApplyCarControlToPlayer() {
    const Ref<CarProperties> car = Asset<PlayerActorData>()->Value().gameplayCar;
    const std::optional<VehicleClip> clip = TutorialPlay::LoadRecordedDrive(recordedClip);
    // The check for empty transforms guards the front() calls below, which need at least one pose.
    if (car && car->carController && clip && !clip->transforms.empty()) {
        VehicleController& vehicle = *car->carController;
        m_Recorder = vehicle.Object().AddComponent<VehicleDriveRecorder>();
        m_Recorder->vehicle = &vehicle;
        m_Recorder->clip = *clip;
        vehicle.isExternallyControlled = true;
        // The car is put on the first recorded pose before playing, so that the drive starts from
        // where it was recorded.
        vehicle.Body().SetPose(clip->transforms.front().position, clip->transforms.front().rotation);
        m_Recorder->Play();
    }
    UpdateTutorialStep(*this);
}

}  // namespace NORV::Velkor
