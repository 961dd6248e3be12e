/*
 * Stages a police chase in three steps that pass their objects on through the chase tutorial they
 * belong to: the player's car, the police car, its siren and the passengers. The first step runs
 * several preparations side by side behind the loading screen and completes when enough have
 * reported. The second sets the hidden police car down behind the camera, starts its siren and
 * plays a cut sequence. The third sets the police car on the player until the safe house is
 * reached, plays the last cut sequence, clears the shared objects away and asks for the garage.
 */
#include "gameplay/tutorial/steps/drifter_chase_steps.h"

#include "camera_character/abilities/character_locomotion_controller.h"
#include "camera_character/abilities/vehicle_hangout.h"
#include "camera_character/character/car_character_drive_source.h"
#include "camera_character/character/character_visual_controller.h"
#include "camera_character/character/hangout_pose_randomizer.h"
#include "camera_character/data/camera_data.h"
#include "camera_character/data/character_configuration.h"
#include "car/audio/police_siren.h"
#include "car/car_properties.h"
#include "car/car_utility.h"
#include "car/data/driving_events.h"
#include "car/garage/data/car_configuration.h"
#include "car/garage/presentation/police_car_controller.h"
#include "core/data/player_actor_data.h"
#include "core/data/scene_flow.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/tutorial/steps/play_support.h"
#include "platform/audio/audio.h"
#include "platform/character/character_events.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "platform/vehicle/vehicle_ai_driver.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene.h"
#include "world/data/cut_scene_data.h"
#include "world/data/streaming_config.h"

namespace NORV::Velkor {
namespace {

using namespace TutorialCutMessages;

constexpr float ObstacleRayLength = 5;
constexpr float ChaseDistance = 10000;
/// Metres behind the camera at which the police car comes in.
constexpr float BehindCameraDistance = 2;
// Seconds between the last passenger being dressed and the first being seated.
constexpr double HangoutDelaySeconds = 2;

// Gives null when the step has no tutorial or belongs to another kind, so each step checks its
// m_Chase before using it.
Ref<DrifterCareerPoliceChaseAiTutorial> ChaseOf(const Ref<Tutorial>& tutorial) {
    return dynamic_cast<DrifterCareerPoliceChaseAiTutorial*>(tutorial.Get());
}

// A reference into shared data: what is written through it is what the cut sequences find as their
// cars.
GameplayCutSceneData& CutSceneTargets() {
    return Asset<GameplayCutSceneScriptableData>()->Value();
}

// Looked up at each call and not kept, so callers get the car that is current; null when there is
// none.
Ref<VehicleController> PlayerVehicle() {
    const Ref<CarProperties> car = Asset<PlayerActorData>()->Value().gameplayCar;
    return car ? car->carController : nullptr;
}

}  // namespace

void DrifterCareerPoliceChaseAiTutorial::Configure(const Json& settings) {
    ReadSetting(settings, "policeCarAssetReference", policeCarAssetReference);
    ReadSetting(settings, "aiNavigationScene", aiNavigationScene);
    ReadSetting(settings, "characterPrefab", characterPrefab);
    ReadSetting(settings, "drifterDialogueBank", drifterDialogueBank);
}

namespace ChaseTutorial {

// Asks for the car after the wait, so one that has gone in the meantime is simply passed over.
// Both the preparation and the chase step use this to give the player control.
Routine SetCarFreeAfterfinishingNpcHangoutStateChanges() {
    co_await Seconds(1);
    if (const Ref<VehicleController> car = PlayerVehicle()) car->canControl = true;
}

// Sets a car on the ground facing the player's car. From ground (0, 0, 0) with the player at (3,
// 4, 0) and a height of 0.5, the direction is (0.6, 0.8, 0), the car looks along (0.6, 0, 0) and
// stands at (0, 0.5, 0).
Pose BehindTheCamera(Vector3 groundPoint, Vector3 playerCarPosition, float heightAboveGround, Quaternion pitch) {
    Vector3 direction = playerCarPosition - groundPoint;
    // Two points that practically coincide have no direction; dividing by their distance would
    // give unusable numbers.
    direction = Length(direction) > 0.00001f ? Normalized(direction) : Vector3();
    // The height is dropped so that a player higher or lower on a slope doesn't tilt the car.
    Quaternion rotation = LookRotation({direction.x, 0, direction.z}, Axis::Up);
    // This is a component of the quaternion and not an angle. A turn about the up axis alone has x
    // = 0, so the slope's share is put in here, while y and w keep the heading.
    rotation.x = pitch.x;
    return {groundPoint + Axis::Up * heightAboveGround, rotation};
}

}  // namespace ChaseTutorial

// The preparation.

void DrifterPerformDriftingWithNpc::Configure(const Json& settings) {
    ReadSetting(settings, "policeCarPosition", policeCarPosition);
    ReadSetting(settings, "policeCarRotation", policeCarRotation);
    ReadSetting(settings, "npcCharacterConfigurations", npcCharacterConfigurations);
    ReadSetting(settings, "carTargetPosition", carTargetPosition);
    ReadSetting(settings, "carTargetRotation", carTargetRotation);
}

void DrifterPerformDriftingWithNpc::ExecuteTutorialStep() {
    m_Chase = ChaseOf(m_Tutorial);
    // Counts from zero at each start, so reports from an earlier run don't complete this one too
    // soon.
    m_StepActionCount = 0;
    FreezeLoading();
    // Nothing is prepared until the game reports Gameplay; until then the step only keeps the
    // loading screen up.
    Listen(*Asset<GameStateScriptableEvent>(), &DrifterPerformDriftingWithNpc::GameStateChange);
    if (m_Chase && !m_Chase->drifterDialogueBank.empty() && !m_IsBankLoaded)
        m_IsBankLoaded = Audio::LoadBank(m_Chase->drifterDialogueBank);
    ShowOverlay();
}

// Starts the preparations, which finish in no fixed order. Four report through UpdateStepAction:
// the police car, the navigation scene, the placing of the player's car and the seating of the
// passengers. m_Chase is checked here once, and the routines started from here rely on it.
void DrifterPerformDriftingWithNpc::GameStateChange(GameState state) {
    if (state != GameState::Gameplay) return;
    if (!m_Chase) return GiveUp("it is not in a chase tutorial");
    Listen(*Asset(Events::CarSpawnComplete), &DrifterPerformDriftingWithNpc::OnCarSpawnComplete);
    Asset(Events::StreamingSystemToggled)->Raise(false);
    Run(PreparePoliceCar());
    LoadNavigationScene();
}

// Lets the player out of the loading screen but neither counts a report nor completes the step,
// which stays open.
void DrifterPerformDriftingWithNpc::GiveUp(std::string_view reason) {
    Log::Error("Tutorial: {0} cannot prepare the chase: {1}.", GetType().Name(), reason);
    ReleaseLoading(true);
}

// Each failure ends the routine through GiveUp, without a report.
Routine DrifterPerformDriftingWithNpc::PreparePoliceCar() {
    const Ref<CarConfiguration> car = TutorialPlay::FindCar(m_Chase->policeCarAssetReference);
    if (!car) co_return GiveUp("there is no police car");
    m_PoliceCarHandle = Catalogue::LoadAsync<ObjectTemplate>(this, car->gameCarAssetReferenceRef);
    co_await Until([this] { return m_PoliceCarHandle.IsDone(); });
    const TemplatePtr model = m_PoliceCarHandle.Result();
    if (!model) co_return GiveUp("the police car did not load");
    const Ref<VehicleController> vehicle =
        Asset<VehicleScene>()->Spawn(*model, {policeCarPosition, TutorialPlay::RotationOf(policeCarRotation)},
                                     {.isPlayer = false, .canControl = true, .isEngineRunning = true});
    const Ref<CarProperties> police = vehicle ? vehicle->GetComponent<CarProperties>() : nullptr;
    if (!police) co_return GiveUp("the police car cannot be driven");
    // A template that brings its own driver keeps that driver's ray length; only one added here
    // gets ObstacleRayLength.
    if (!vehicle->GetComponent<VehicleAiDriver>())
        vehicle->Object().AddComponent<VehicleAiDriver>()->obstacleRayLength = ObstacleRayLength;
    // From here the showcase and chase steps find the police car, and ReleaseAssets destroys it.
    m_Chase->copCar = police;
    PoliceCarController::AddTo(*police);
    TutorialPlay::StripCar(*police, false);
    // Held still and hidden until the showcase step wakes it, so that it neither falls nor is seen
    // during the preparation.
    vehicle->Body().SetKinematic(true);
    vehicle->Object().SetActive(false);
    CutSceneTargets().opponentTargetPlayer.car = vehicle->ObjectRef();
    UpdateStepAction();
}

void DrifterPerformDriftingWithNpc::LoadNavigationScene() {
    // Having nothing to load still counts as a report; otherwise the total would fall one short.
    if (m_Chase->aiNavigationScene.empty()) return UpdateStepAction();
    // Counted whatever the outcome: the police find their way without it too, only less well.
    Catalogue::LoadSceneAsync(this, m_Chase->aiNavigationScene).OnCompleted({this, [this](const SceneHandle&) {
                                                                                 UpdateStepAction();
                                                                             }});
}

void DrifterPerformDriftingWithNpc::OnCarSpawnComplete(const Ref<SceneObject>& car) {
    StopListening(&*Asset(Events::CarSpawnComplete));
    const Ref<CarProperties> player = car ? car->GetComponent<CarProperties>() : nullptr;
    if (!player) return GiveUp("the player's car has no hub");
    // Must be set before the two routines below are run, as both read the car from the chase and
    // not from this event.
    m_Chase->playerCar = player;
    TutorialPlay::StripCar(*player, true);
    Run(WaitForGroundForMovePosition());
    CutSceneTargets().mainTargetPlayer.car = player->ObjectRef();
    Run(SetCarNpcs());
}

// Puts the player's car down once there is ground to stand on. The car is read afresh after the
// waits, because it may be destroyed during them; if it is gone, the routine ends without a
// report.
Routine DrifterPerformDriftingWithNpc::WaitForGroundForMovePosition() {
    const Quaternion rotation = TutorialPlay::RotationOf(carTargetRotation);
    const auto body = [this] { return m_Chase->playerCar ? m_Chase->playerCar->Body() : nullptr; };
    if (body()) body()->SetPosition(carTargetPosition);
    co_await NextFrame();
    if (body()) body()->SetKinematic(true);
    co_await NextFrame();
    const Vector3 target = carTargetPosition;
    co_await Until([target] { return TutorialPlay::IsGroundBelow(target); });
    co_await NextFrame();
    co_await NextFrame();
    co_await NextFrame();
    if (!body()) co_return;
    // Object and body are both set to the same pose, a frame apart. In that frame the freed car
    // can already have moved, so the second placing also clears its velocity.
    m_Chase->playerCar->Object().SetPose(carTargetPosition, rotation);
    body()->SetKinematic(false);
    co_await NextFrame();
    if (!body()) co_return;
    body()->SetPose(carTargetPosition, rotation);
    body()->SetVelocity({});
    Run(WaitAndSetPoliceSirenOff());
}

// The wait before the removal gives the controller time to appear; the one after it delays the
// report, and with it perhaps the end of the loading screen.
Routine DrifterPerformDriftingWithNpc::WaitAndSetPoliceSirenOff() {
    co_await Seconds(1);
    if (m_Chase->playerCar) TutorialPlay::RemovePoliceController(*m_Chase->playerCar);
    co_await Seconds(1);
    UpdateStepAction();
}

// Creates the passengers one after another: each is loaded and dressed before the next begins. The
// list is emptied first, so that a repeated start doesn't seat earlier ones again.
Routine DrifterPerformDriftingWithNpc::SetCarNpcs() {
    m_Chase->npcCharacters.clear();
    m_NpcGeneratedCount = 0;
    // No passengers to seat counts as seated.
    if (npcCharacterConfigurations.empty()) co_return UpdateStepAction();
    // Without a template of its own, the tutorial uses the game's usual gameplay character.
    const AssetReference shell = m_Chase->characterPrefab.empty()
                                     ? Asset<CharacterContainer>()->gameplayCharacterAssetRef
                                     : m_Chase->characterPrefab;
    for (const std::string& configuration : npcCharacterConfigurations) {
        // Checked for each passenger, since the car may go while the one before is loading.
        if (!m_Chase->playerCar) co_return;
        const Ref<SceneObject> npc =
            co_await Catalogue::InstantiateAsync(this, shell, Placement(m_Chase->playerCar->ObjectRef()));
        const Ref<CharacterVisualController> looks = npc->GetComponentInChildren<CharacterVisualController>();
        const Ref<CharacterLocomotionController> locomotion = npc->GetComponent<CharacterLocomotionController>();
        if (!looks || !locomotion) co_return GiveUp("a passenger is not a character");
        npc->SetName("Tutorial Passenger");
        m_Chase->npcCharacters.push_back(locomotion);
        // Passengers are characters like the player's, so control and gameplay input are both
        // turned off, or they would follow the player's input.
        locomotion->isControllable = false;
        CharacterEvents::Of(*npc).Execute(CharacterEvent::EnableGameplayInput, {.state = false});
        // Turns the callback into something the routine can wait for: the callback's copy is set
        // once the looks are loaded, and the wait below goes on.
        const Completion<bool> isDressed;
        looks->LoadCharacterConfiguration(TutorialPlay::FindCharacter(configuration), LodLevel::Main,
                                          {this, [isDressed] { isDressed.Set(); }});
        co_await isDressed;
        // With three configurations, the counter reaches 3 after the third is dressed, and only
        // then does the seating start for them all.
        if (++m_NpcGeneratedCount == static_cast<int>(npcCharacterConfigurations.size())) Run(SetNpcAsHangoutState());
    }
}

// Seats the dressed passengers in the player's car and starts their changing poses. A passenger
// that has gone is passed over, but a car without a seat source gives up the preparation.
Routine DrifterPerformDriftingWithNpc::SetNpcAsHangoutState() {
    co_await Seconds(HangoutDelaySeconds);
    const Ref<CarProperties> car = m_Chase->playerCar;
    const Ref<CarCharacterDriveSource> source = car ? car->GetComponent<CarCharacterDriveSource>() : nullptr;
    if (!source) co_return GiveUp("the player's car has no seats");
    for (const Ref<CharacterLocomotionController>& npc : m_Chase->npcCharacters) {
        if (!npc) continue;
        if (const Ref<VehicleHangout> hangout = npc->GetAbility<VehicleHangout>())
            hangout->StartVehicleHangout(Ref<IVehicleSource>(source), false);
        const Ref<RandomizeCharacterHangoutPosesHelper> poses =
            npc->Object().AddComponent<RandomizeCharacterHangoutPosesHelper>();
        poses->Initialized(*npc);
        poses->StartRandomizing();
        // One passenger per frame, so that they are not all seated at the same moment.
        co_await NextFrame();
    }
    // Runs on its own, so the report below doesn't wait for the second that it takes.
    Run(ChaseTutorial::SetCarFreeAfterfinishingNpcHangoutStateChanges());
    UpdateStepAction();
}

// Reports past the needed number do no harm, because UpdateTutorialStep returns at once when the
// step is already completed.
void DrifterPerformDriftingWithNpc::UpdateStepAction() {
    if (++m_StepActionCount >= PreparationCount) UpdateTutorialStep(*this);
}

void DrifterPerformDriftingWithNpc::UpdateTutorialStep(const TutorialStep&) {
    if (IsStepCompleted()) return;
    // Only the game state is let go: the passengers' poses and the car's release go on into the showcase.
    StopListening(&*Asset<GameStateScriptableEvent>());
    CompleteTutorialStep();
    ReleaseLoading(true);
}

void DrifterPerformDriftingWithNpc::OnDestroy() {
    // The bank's name is read from the chase, so the unload needs m_Chase; the exchange makes sure
    // that it happens once.
    if (std::exchange(m_IsBankLoaded, false) && m_Chase) Audio::UnloadBank(m_Chase->drifterDialogueBank);
    VelkorTutorialStep::OnDestroy();
}

// The police car comes in.

void DrifterCopShowcaseStep::ExecuteTutorialStep() {
    m_Chase = ChaseOf(m_Tutorial);
    // Listening starts before the cut sequence is played at the end of
    // MovePoliceCarBehindTheScene, as its end message is what completes the step.
    Listen(*Asset(Events::CutSequenceMessage), &DrifterCopShowcaseStep::OnCutSceneMessage);
    if (m_Chase && m_Chase->copCar) m_Chase->copCar->Object().SetActive(true);
    Run(MovePoliceCarBehindTheScene());
    // Takes the car from the player for the showcase; the chase step gives it back about a second
    // after it begins.
    if (const Ref<VehicleController> car = PlayerVehicle()) car->canControl = false;
    ShowOverlay();
}

// Places the police car out of view, waits for its siren and only then plays the cut sequence. The
// order matters: the pose needs ground below it, and the siren needs its controller.
Routine DrifterCopShowcaseStep::MovePoliceCarBehindTheScene() {
    if (!m_Chase || !m_Chase->copCar) co_return Log::Error("Tutorial: there is no police car to bring in.");
    const Ref<CarProperties> police = m_Chase->copCar;
    police->Object().SetActive(true);
    const auto camera = [] { return Camera::Main(); };
    // The spot is worked out anew at each call, since the camera may move or be missing. A camera
    // at (0, 1.5, 10) looking along (0, 0, 1) gives (0, 1.5, 8); without a camera the police car's
    // own position is used.
    const auto behind = [&] {
        const Ref<Camera> eye = camera();
        return eye ? eye->Object().Position() - eye->Object().Forward() * BehindCameraDistance
                   : police->Object().Position();
    };
    police->Body()->SetPosition(behind());
    // Keeps the car from falling while the search below waits for ground.
    police->Body()->SetKinematic(true);
    co_await NextFrame();
    co_await NextFrame();

    // Searched anew each frame from where the camera is then, so the point fits the view of the
    // frame in which it is found.
    std::optional<RayHit> ground;
    while (!(ground = FindGroundBelow(behind()))) co_await NextFrame();
    // Either car may have been destroyed during the wait, and the pose needs them both.
    if (!m_Chase->copCar || !m_Chase->playerCar) co_return;
    police->Body()->SetKinematic(false);
    Quaternion pitch;
    // Passes pitch to be filled in; the next line uses it together with the height, so this call
    // must come first.
    const float height = CarUtility::GetCarYPosition(*police, pitch);
    const Pose pose =
        ChaseTutorial::BehindTheCamera(ground->point, m_Chase->playerCar->Object().Position(), height, pitch);
    police->Object().SetPose(pose.position, pose.rotation);
    co_await NextFrame();
    co_await NextFrame();
    co_await NextFrame();
    // The body gets the same pose again after a few frames, which undoes any movement that physics
    // gave the freed car in between.
    police->Body()->SetPose(pose.position, pose.rotation);
    co_await NextFrame();

    Log::Error("TUTORIAL : Police car positioned, waiting for siren reference");
    co_await Until([this] {
        return m_Chase->copCar && m_Chase->copCar->Part<PoliceCarController>() && m_Chase->copCar->GetPoliceSiren();
    });
    co_await EndOfFrame();
    Log::Error("TUTORIAL : Starting police siren");
    // Kept in the chase so that ReleaseAssets can turn it off when the chase is over.
    m_Chase->copSiren = m_Chase->copCar->GetPoliceSiren();
    m_Chase->copSiren->StartPoliceFlasher();
    m_Chase->copSiren->StartPoliceSiren();
    co_await NextFrame();
    co_await NextFrame();
    co_await NextFrame();
    PlayCutScene(cutSequencePrefabAsset);
}

void DrifterCopShowcaseStep::OnCutSceneMessage(const std::string& message) {
    if (message == CutSequenceMessages::SequenceEnded) UpdateTutorialStep(*this);
}

// The end message and other callers may both arrive here; the check lets only the first complete
// the step.
void DrifterCopShowcaseStep::UpdateTutorialStep(const TutorialStep&) {
    if (IsStepCompleted()) return;
    StopListening(&*Asset(Events::CutSequenceMessage));
    CompleteTutorialStep();
    ReleaseCutScene();
}

// The chase.

void DrifterCopChaseStep::Configure(const Json& settings) {
    CutSequenceStep::Configure(settings);
    ReadSetting(settings, "policeChaseObjectsReference", policeChaseObjectsReference);
}

// Puts the police car after the player at once, while the route's objects are still loading. The
// arrow appears when they arrive, and the chase doesn't depend on it.
void DrifterCopChaseStep::ExecuteTutorialStep() {
    m_Chase = ChaseOf(m_Tutorial);
    Listen(*Asset(Events::CutSequenceMessage), &DrifterCopChaseStep::OnCutSceneMessage);
    SetAiPoliceChasePlayer();
    SetNpcToInsideCar();
    Catalogue::InstantiateAsync(this, policeChaseObjectsReference)
        .OnCompleted({this, [this](const InstanceHandle& load) {
                          m_AiFollowObjectsInstance = load.Result();
                          // The load can finish after the step has ended, and then no arrow may be
                          // shown any more.
                          if (!m_AiFollowObjectsInstance || IsStepCompleted()) return;
                          const Asset<CareerData> career;
                          const Ref<CharacterLocomotionController> character = TutorialPlay::PlayerCharacter();
                          const auto& route = m_AiFollowObjectsInstance->Children();
                          // The arrow leads through the first two children of the loaded object,
                          // so their order in the template matters; with fewer than two there is
                          // no arrow.
                          if (!career->updateNavigationArrow || !character || route.size() < 2) return;
                          career->updateNavigationArrow.Invoke(TutorialPlay::HeadOf(*character), {route[0], route[1]},
                                                               true);
                      }});
    ShowOverlay();
}

// Without a driver on the police car or a car for the player, no target is set, and the step goes
// on all the same.
void DrifterCopChaseStep::SetAiPoliceChasePlayer() {
    Log::Error("Setting ai chase target.");
    if (!m_Chase || !m_Chase->copCar) return;
    const Ref<VehicleAiDriver> driver = m_Chase->copCar->GetComponent<VehicleAiDriver>();
    if (m_Chase->copCar->carController) m_Chase->copCar->carController->canControl = true;
    const Ref<CarProperties> player = Asset<PlayerActorData>()->Value().gameplayCar;
    if (!driver || !player) return;
    // With the chase's navigation loaded, the police keep to the streets on the way.
    driver->followNavigation = !Scenes::FindAll<NavMeshSurface>().empty();
    driver->chaseDistance = ChaseDistance;
    // Added to the driver's list, which ReleaseAssets empties again.
    driver->targets.push_back(player->ObjectRef());
}

// The passengers keep their seats and only stop changing poses. The player gets the car back after
// a second, even when there are no passengers.
void DrifterCopChaseStep::SetNpcToInsideCar() {
    if (m_Chase) {
        for (const Ref<CharacterLocomotionController>& npc : m_Chase->npcCharacters) {
            if (!npc) continue;
            if (const Ref<RandomizeCharacterHangoutPosesHelper> poses =
                    npc->GetComponent<RandomizeCharacterHangoutPosesHelper>())
                poses->StopRandomizing();
        }
    }
    Run(ChaseTutorial::SetCarFreeAfterfinishingNpcHangoutStateChanges());
}

// The same listener serves both halves of the step. SafeHouseReached counts only while no cut
// sequence is up, and starts the last one; SequenceEnded counts only while that one is up, so an
// end reported at any other time doesn't complete the chase.
void DrifterCopChaseStep::OnCutSceneMessage(const std::string& message) {
    if (message == CutSequenceMessages::SequenceEnded && IsCutScenePlaying()) return UpdateTutorialStep(*this);
    if (message != SafeHouseReached || IsCutScenePlaying()) return;
    Asset<CareerData>()->stopNavigationArrow.Invoke();
    PlayCutScene(cutSequencePrefabAsset);
}

// Listening stops first, so that no message arrives during the clearing up. The return to the
// garage is raised last, when the chase's objects and the cut sequence have been let go.
void DrifterCopChaseStep::UpdateTutorialStep(const TutorialStep&) {
    if (IsStepCompleted()) return;
    StopListening();
    CompleteTutorialStep();
    ReleaseAssets();
    // The member is emptied before the object is destroyed, so nothing reaches the old object
    // through it.
    if (m_AiFollowObjectsInstance) std::exchange(m_AiFollowObjectsInstance, nullptr)->Destroy();
    ReleaseCutScene();
    Asset(Events::ReturnToGarage)->Raise();
}

// The chase is cleared away before the skip is answered, so whatever follows the answer doesn't
// meet the police car or the passengers.
void DrifterCopChaseStep::ExecuteSkipStepAction(Action<> skippedResponse) {
    ReleaseAssets();
    AnswerSkip(skippedResponse);
}

void DrifterCopChaseStep::OnDestroy() {
    ReleaseAssets();
    VelkorTutorialStep::OnDestroy();
}

// Called on completion, on a skip and on destruction, so it must bear repeated calls. The police
// car serves as the mark: it is set to null near the end, and a later call returns at once.
void DrifterCopChaseStep::ReleaseAssets() {
    if (!m_Chase || !m_Chase->copCar) return;
    // The driver loses its targets before the cars and passengers go, so it has nothing left to
    // chase.
    if (const Ref<VehicleAiDriver> driver = m_Chase->copCar->GetComponent<VehicleAiDriver>()) driver->targets.clear();
    for (const Ref<CharacterLocomotionController>& npc : m_Chase->npcCharacters) {
        if (npc) npc->Object().Destroy();
    }
    m_Chase->npcCharacters.clear();
    if (m_Chase->copSiren) {
        m_Chase->copSiren->StopPoliceFlasher();
        m_Chase->copSiren->StopPoliceSiren();
        std::exchange(m_Chase->copSiren, nullptr)->Object().Destroy();
    }
    std::exchange(m_Chase->copCar, nullptr)->Object().Destroy();
    // The scene is looked up by its name and may not be loaded, for instance when the tutorial has
    // none; then there is nothing to unload.
    if (const Ref<Scene> navigation = Scenes::Find(m_Chase->aiNavigationScene)) Scenes::Unload(navigation);
}

}  // namespace NORV::Velkor
