/*
 * Stages the opening scene of the police lessons and completes once a prisoner sits in a parked
 * car ahead of the player. Control runs as a chain: the step lends a car and uniform, starts play,
 * waits for the gameplay state, then for the spawn events, and the character's spawn starts the
 * coroutines that settle the police car, spawn the drifter's car and seat the prisoner. The car
 * must have spawned before the character, because the settling works on the rigid body that the
 * car's handler stores. Results go into the shared police tutorial object, where other steps can
 * reach the officer, the prisoner and its marker. The loading screen is held from the gameplay
 * state until the scene stands, a cut scene starts or the staging gives up.
 */
#include "gameplay/tutorial/steps/police_start_step.h"

#include <algorithm>

#include "camera_character/abilities/character_locomotion_controller.h"
#include "camera_character/abilities/on_foot_abilities.h"
#include "camera_character/abilities/vehicle_drive.h"
#include "camera_character/character/car_character_drive_source.h"
#include "camera_character/character/character_audio_controller.h"
#include "camera_character/character/character_visual_controller.h"
#include "camera_character/data/character_configuration.h"
#include "camera_character/data/character_events.h"
#include "car/car_properties.h"
#include "car/damage/car_damage_controller.h"
#include "car/data/driving_events.h"
#include "car/garage/data/car_configuration.h"
#include "car/garage/data/car_data_assets.h"
#include "core/data/scene_flow.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/tutorial/steps/play_support.h"
#include "gameplay/tutorial/steps/police_arrest_steps.h"
#include "online/data/selected_map_type_data.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/base/preferences.h"
#include "platform/character/character_events.h"
#include "platform/character/stock_abilities.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/layers.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene.h"
#include "world/data/cut_scene_data.h"

namespace NORV::Velkor {
namespace {

// Compared letter for letter with the cut scene's messages; a differing text leaves the loading
// screen up until the staging ends.
constexpr char CutSceneVideoStarted[] = "CutSceneVideoStarted";
/// Physics steps that the car stands on the loaded ground before it is let go.
constexpr int SettleSteps = 3;
/// The prisoner's marker stands this far along x from the drifter's car, on the ground plane.
constexpr float PrisonerTargetOffset = 2;

/// [x, y, z]; a missing key keeps the value.
void ReadVector(const Json& settings, const char* key, Vector3& value) {
    if (!settings.contains(key)) return;
    const auto numbers = FromJsonTree<std::vector<float>>(settings.at(key));
    // Thrown before the value is touched, so a list of two or four numbers leaves the default as
    // it was.
    if (numbers.size() != 3) throw JsonError("tutorials", std::string(key) + " needs three numbers");
    value = {numbers[0], numbers[1], numbers[2]};
}

/// Euler angles in degrees.
void ReadRotation(const Json& settings, const char* key, Quaternion& value) {
    // ReadVector would also accept the missing key, but the angles left unread would then replace
    // the default rotation, so the key is checked here first. With [0, 90, 0] the result is a
    // quarter turn about the y axis.
    if (!settings.contains(key)) return;
    Vector3 angles;
    ReadVector(settings, key, angles);
    value = Euler(angles.x, angles.y, angles.z);
}

}  // namespace

PoliceCareerProgression* PoliceProgression() {
    return Asset<CareerData>()->GetPlayerProgression<PoliceCareerProgression>();
}

// Clears two flags and nothing else, so calling it again, or for a player of another career, does
// no harm.
void ReleasePoliceRoleFromTutorial() {
    PoliceCareerProgression* police = PoliceProgression();
    if (!police) return;
    police->isTutorialRunning = false;
    police->disableAskForId = false;
}

void PoliceStartGameplayStep::Configure(const Json& settings) {
    ReadSetting(settings, "defaultCarConfiguration", defaultCarConfiguration);
    ReadSetting(settings, "drifterCarAssetReference", drifterCarAssetReference);
    ReadSetting(settings, "characterConfiguration", characterConfiguration);
    ReadSetting(settings, "prisonerConfiguration", prisonerConfiguration);
    // Read by hand because the reference is made from a plain string; without the key it stays
    // unset and StageOpponent places no marker.
    if (settings.contains("prisonerTargetObject"))
        prisonerTargetObject = settings.at("prisonerTargetObject").get<std::string>();
    ReadSetting(settings, "policeDialogueBank", policeDialogueBank);
    ReadVector(settings, "initialPolicePosition", initialPolicePosition);
    ReadVector(settings, "initialDrifterPosition", initialDrifterPosition);
    ReadRotation(settings, "initialPoliceRotation", initialPoliceRotation);
    ReadRotation(settings, "initialDrifterRotation", initialDrifterRotation);
    ReadSetting(settings, "playGame", playGame);
}

void PoliceStartGameplayStep::ExecuteTutorialStep() {
    // The result is kept so that OnDestroy unloads the bank only if this step loaded it.
    if (!policeDialogueBank.empty()) m_IsBankLoaded = Audio::LoadBank(policeDialogueBank);
    m_PoliceCareerTutorial = dynamic_cast<PoliceCareerTutorial*>(m_Tutorial.Get());
    if (!m_PoliceCareerTutorial)
        return Log::Error("PoliceStartGameplayStep must be used within a PoliceCareerTutorial.");

    // A game that closed while the lessons were over but play went on has nothing left to teach: the last step
    // finds its mark and ends them.
    if (Preferences::HasKey(WaitForSessionEndStep::WaitForSessionEnd)) {
        Log::Info("The police lessons were over when the game closed; they end now.");
        // Marks the steps ahead of the last one as complete without announcing each. This step is
        // left out because it completes in the ordinary way just below, and the loop stops at the
        // waiting step so that it can still run.
        for (const auto& step : m_Tutorial->TutorialSteps()) {
            if (dynamic_cast<WaitForSessionEndStep*>(step.get())) break;
            if (step.get() != this) step->CompleteWithoutNotify();
        }
        return CompleteTutorialStep();
    }

    Log::Info("Executing Police Start Gameplay Step.");
    // Raised before play starts, and lowered again by ReleasePoliceRoleFromTutorial.
    if (PoliceCareerProgression* police = PoliceProgression()) police->isTutorialRunning = true;
    Run(SwapCarAndCharacter());
}

void PoliceStartGameplayStep::StopForSkip() {
    VelkorTutorialStep::StopForSkip();
    // Whichever step of the lessons is skipped, the scene that this one staged goes with them.
    RemoveOpponent();
}

// Lends the car and uniform and starts listening before it asks for play, so that the spawn finds
// the lent choices and the gameplay state cannot pass unnoticed.
Routine PoliceStartGameplayStep::SwapCarAndCharacter() {
    co_await NextFrame();

    // The car and the uniform are lent for this play only: the stored choices stay the player's, whatever happens
    // before the car spawns, and a car that is not in the list stands in for nothing.
    m_Lent.Lend(
        TutorialPlay::FindCar(defaultCarConfiguration),
        Asset<CharacterContainer>()->GetPoliceCharacterConfiguration(characterConfiguration, CareerType::Police));

    Log::Info("Tutorial: {0} is starting gameplay.", GetType().Name());
    Listen(*Asset<GameStateScriptableEvent>(), [this](GameState state) { GameStateChange(state); });
    // The listener and the loan are already in place here, so a start of play made elsewhere is
    // followed in the same way.
    if (!playGame) co_return;
    Asset<GameStateScriptableData>()->SetGamePlayState(GamePlayState::Solo);
    Asset(Events::SceneLoadingStart)->Raise();
    Asset<SelectedMapTypeData>()->SetSelectedMap(GameplayMapType::CityMap);
    Asset(Events::PlayGame)->Raise();
}

// Lets other states pass and acts on the first gameplay state. The spawn listeners are added here,
// and the state listener is dropped at the end so that a later return to gameplay does not add
// them twice.
void PoliceStartGameplayStep::GameStateChange(GameState state) {
    if (state != GameState::Gameplay) return;
    FreezeLoading();
    Listen(*Asset(Events::CarSpawnComplete), [this](Ref<SceneObject> car) { OnCarSpawnComplete(car); });
    Listen(*Asset(Events::CharacterSpawnComplete),
           [this](Ref<SceneObject> character) { OnCharacterSpawnComplete(character); });
    Listen(*Asset(Events::CutSequenceMessage),
           [this](const std::string& message) { OnCutSequenceMessageEvent(message); });
    StopListening(&*Asset<GameStateScriptableEvent>());
}

void PoliceStartGameplayStep::OnCutSequenceMessageEvent(const std::string& message) {
    Log::Info("Tutorial: Cut Scene Msg. {0}.", message);
    if (message != CutSceneVideoStarted) return;
    StopListening(&*Asset(Events::CutSequenceMessage));
    // The cut scene has to be seen, so the loading screen goes now even though the drifter may not
    // be staged yet; the release at the end of the staging then finds it gone.
    ReleaseLoading(true);
}

// Takes the first car that spawns as the police car and stops listening, so a later spawn cannot
// replace it.
void PoliceStartGameplayStep::OnCarSpawnComplete(Ref<SceneObject> car) {
    StopListening(&*Asset(Events::CarSpawnComplete));
    if (!car) return;
    m_PoliceCareerTutorial->PoliceCar = car;
    if (const Ref<CarProperties> hub = car->GetComponent<CarProperties>()) {
        m_carRigidBody = hub->Body();
        // Holds the car still until WaitForGround has put it at its start; a free body could fall
        // or roll before the ground there is loaded.
        if (m_carRigidBody) m_carRigidBody->SetKinematic(true);
        // The lesson's car keeps its wheels, however hard the player drives.
        TutorialPlay::StripCar(*hub, false);
    }
    // The spawned car no longer needs the lent choice, so the player's own one is put back here
    // rather than at the end of the lesson.
    m_Lent.ReturnCar();
}

// Stores the officer for the later steps and starts the staging, which therefore waits for the
// character and not just for the car.
void PoliceStartGameplayStep::OnCharacterSpawnComplete(Ref<SceneObject> character) {
    StopListening(&*Asset(Events::CharacterSpawnComplete));
    if (character) m_PoliceCareerTutorial->PoliceCharacter = character->GetComponent<CharacterLocomotionController>();
    Run(WaitForGround());
    m_Lent.ReturnCharacter();
}

// Moves the frozen police car to its start, checks for ground below once per physics step, and
// frees the body after it has stood there for SettleSteps more steps. The opponent is staged only
// after that.
Routine PoliceStartGameplayStep::WaitForGround() {
    if (!m_carRigidBody) co_return Log::Error("The tutorial's police car has no body to stand at its start.");
    m_carRigidBody->SetKinematic(true);
    m_carRigidBody->SetPose(initialPolicePosition, initialPoliceRotation);
    while (!TutorialPlay::IsGroundBelow(initialPolicePosition)) co_await PhysicsStep();
    co_await PhysicsStep(SettleSteps);
    // Checked again because the car may have been destroyed during the waits above.
    if (m_carRigidBody) m_carRigidBody->SetKinematic(false);
    co_await StageOpponent();
}

// Places the marker and the drifter's car, then hands over to SeatPrisoner. A car that is not
// listed or cannot be driven ends the staging with the loading screen released and the step not
// completed.
Routine PoliceStartGameplayStep::StageOpponent() {
    if (prisonerTargetObject.IsSet()) {
        const Ref<SceneObject> target = Instantiate(prisonerTargetObject, {initialDrifterPosition, Quaternion()});
        if (target) {
            // With the drifter's car at (10, 5, 30) the marker goes to (12, 0, 30): the height is
            // dropped, and the offset follows the world's x axis whichever way the car faces.
            target->SetPosition({initialDrifterPosition.x + PrisonerTargetOffset, 0, initialDrifterPosition.z});
            // Puts the marker in the same scene as the police car; the drifter's car and the
            // prisoner are moved likewise further on.
            if (const SceneObject* police = m_PoliceCareerTutorial->PoliceCar.Get())
                target->MoveToScene(police->GetScene());
            target->SetActive(true);
        }
        m_PoliceCareerTutorial->PrisonerTarget = target;
    }

    const Ref<CarConfiguration> drifterCar = Asset<CarContainer>()->GetCar(drifterCarAssetReference);
    if (!drifterCar) {
        ReleaseLoading(true);
        co_return Log::Error("The tutorial's drifter car {0} is not in the car list.", drifterCarAssetReference);
    }
    // The handle is a member, not a local, so that RemoveOpponent can release the template when
    // the lessons are skipped.
    m_DrifterCarHandle = Catalogue::LoadAsync<ObjectTemplate>(this, drifterCar->gameCarAssetReferenceRef);
    const TemplatePtr model = co_await m_DrifterCarHandle;
    // The car runs its engine but is neither the player's nor controllable, so it stays parked.
    const Ref<VehicleController> vehicle =
        Asset<VehicleScene>()->Spawn(*model, {initialDrifterPosition, initialDrifterRotation},
                                     {.isPlayer = false, .canControl = false, .isEngineRunning = true});
    if (!vehicle) {
        ReleaseLoading(true);
        co_return Log::Error("The tutorial's drifter car {0} cannot be driven.", model->Name());
    }
    m_DrifterCar = vehicle->ObjectRef();
    if (const SceneObject* police = m_PoliceCareerTutorial->PoliceCar.Get())
        m_DrifterCar->MoveToScene(police->GetScene());
    co_await SeatPrisoner();
}

// Creates the prisoner, dresses it, takes its controls away and seats it. The order matters: the
// step completes last, when the tutorial already holds a prisoner in its seat.
Routine PoliceStartGameplayStep::SeatPrisoner() {
    co_await Until([this] { return bool(m_DrifterCar); });
    m_CharacterAddressableHandle = Catalogue::InstantiateAsync(
        this, Asset<CharacterContainer>()->gameplayCharacterAssetRef, {Vector3(), Quaternion()});
    const Ref<SceneObject> prisoner = co_await m_CharacterAddressableHandle;
    m_Prisoner = prisoner;
    if (m_DrifterCar) prisoner->MoveToScene(m_DrifterCar->GetScene());

    const Ref<CharacterConfiguration> looks =
        Asset<CharacterContainer>()->FindCharacterByCharacterId(prisonerConfiguration, CareerType::Drifter);
    // Turns the callback of the outfit loader into something the coroutine can await: the lambda
    // holds a copy of the completion and sets it when the outfit is on, and the routine goes on
    // from there.
    const Completion<bool> isDressed;
    prisoner->GetComponentInChildren<CharacterVisualController>()->LoadCharacterConfiguration(
        looks, LodLevel::Main, {this, [isDressed] { isDressed.Set(); }});
    co_await isDressed;

    Log::Info("Loaded Opponent Prisoner Character Configuration");
    prisoner->SetName("Opponent Prisoner");
    const Ref<CharacterLocomotionController> locomotion = prisoner->GetComponent<CharacterLocomotionController>();
    if (const Ref<CharacterAudioController> audio = prisoner->GetComponentInChildren<CharacterAudioController>())
        audio->Destroy();
    // Published for the later steps, and cleared again by RemoveOpponent.
    m_PoliceCareerTutorial->PrisonerCharacter = locomotion;
    // Movement, control and gameplay input are switched off one by one, so the player's input does
    // not drive the prisoner.
    locomotion->SetMovementType<NullMovement>();
    locomotion->isControllable = false;
    CharacterEvents::Of(*prisoner).Execute(CharacterEvent::EnableGameplayInput, {.state = false});
    // The arrows of the lessons are the player's; the prisoner shows none of its own.
    if (const Ref<UpdateNavArrow> arrow = locomotion->GetAbility<UpdateNavArrow>()) arrow->SetEnabled(false);

    const Ref<CarCharacterDriveSource> source =
        m_DrifterCar ? m_DrifterCar->GetComponent<CarCharacterDriveSource>() : nullptr;
    if (!source) {
        // Nothing can seat the prisoner: the player is let into the world and may skip the lessons.
        ReleaseLoading(true);
        co_return Log::Error("The tutorial's drifter car has no driver's seat.");
    }
    Log::Info("Found source {0}", source->Object().Name());
    const Ref<VehicleDrive> drive = locomotion->GetAbility<VehicleDrive>();
    // Puts the prisoner straight into the seat instead of playing the way in; it has to be set
    // before the ability starts.
    drive->teleportEnterExit = true;
    drive->SetDriveSource(source, false);
    locomotion->TryStartAbility(*drive, true, true);
    if (const Ref<Fall> fall = locomotion->GetAbility<Fall>()) fall->SetEnabled(true);
    // Repeats the setting from the spawn now that somebody is at the wheel, so the car still
    // cannot be driven off.
    if (const Ref<VehicleController> car = m_DrifterCar->GetComponent<VehicleController>()) car->canControl = false;

    const CareerData& career = *Asset<CareerData>();
    const Ref<CharacterLocomotionController> police = m_PoliceCareerTutorial->PoliceCharacter;
    // Skipped when nothing handles the arrow or the officer is gone; the lesson goes on without
    // it.
    if (career.updateNavigationArrow && police) {
        const Ref<Animator> animator = police->GetAnimator();
        // The arrow starts from the officer's head bone, or from the character object itself when
        // there is no animator or no such bone.
        const Ref<SceneObject> head = animator ? animator->GetBoneTransform(HumanBone::Head) : nullptr;
        career.updateNavigationArrow.Invoke(head ? head : police->ObjectRef(), {prisoner}, true);
    }
    // The scene is staged: the loading screen goes, unless a cut scene has already taken it away.
    ReleaseLoading(true);
    CompleteTutorialStep();
}

void PoliceStartGameplayStep::UpdateTutorialStep(const TutorialStep&) {
    Log::Info("Updating Step {0}.", GetType().Name());
    CompleteTutorialStep();
}

void PoliceStartGameplayStep::ExecuteSkipStepAction(Action<> skippedResponse) {
    // The routines, listeners, staged scene and the hold on the loading screen have ended already.
    m_Lent.ReturnAll();
    AnswerSkip(skippedResponse);
}

// Exchanging the flag keeps the bank from being unloaded twice. The police role is released here
// only when the tutorial ends unfinished, for instance when its objects are torn down in the
// middle of a lesson.
void PoliceStartGameplayStep::OnDestroy() {
    if (std::exchange(m_IsBankLoaded, false)) Audio::UnloadBank(policeDialogueBank);
    if (m_PoliceCareerTutorial && !m_PoliceCareerTutorial->IsTutorialCompleted()) ReleasePoliceRoleFromTutorial();
    VelkorTutorialStep::OnDestroy();
}

// May run at any stage of the staging, even before anything has spawned, so each object is checked
// first. The marker is destroyed before its reference is cleared, since this step keeps no other
// reference to it. The officer and the police car belong to the player's play and stay.
void PoliceStartGameplayStep::RemoveOpponent() {
    m_DrifterCarHandle.Release();
    m_CharacterAddressableHandle.Release();
    if (m_Prisoner) m_Prisoner->Destroy();
    if (m_DrifterCar) m_DrifterCar->Destroy();
    if (m_PoliceCareerTutorial) {
        if (m_PoliceCareerTutorial->PrisonerTarget) m_PoliceCareerTutorial->PrisonerTarget->Destroy();
        m_PoliceCareerTutorial->PrisonerCharacter = {};
        m_PoliceCareerTutorial->PrisonerTarget = {};
    }
}

}  // namespace NORV::Velkor
