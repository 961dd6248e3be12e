/*
 * Starts a solo drive on the city map, starts a quick game in a new room, and grants experience
 * that may raise the player's level. The steps work by events: each listens first, then raises its
 * request, and moves on when a state change, a spawn or a server answer arrives. The solo start
 * holds the loading and lends a car and a character, which go back at their spawn, on a skip or on
 * destruction. The experience step keeps a flag in the preferences, so that a level-up cut short
 * by a restart is not asked for again.
 */
#include "gameplay/tutorial/steps/gameplay_start_steps.h"

#include "backend/data/cloud_function.h"
#include "camera_character/abilities/character_locomotion_controller.h"
#include "camera_character/abilities/vehicle_drive.h"
#include "camera_character/data/camera_data.h"
#include "camera_character/data/character_events.h"
#include "car/car_properties.h"
#include "car/data/driving_events.h"
#include "core/data/player_config.h"
#include "core/data/scene_flow.h"
#include "economy/data/economy_events.h"
#include "gameplay/career/data/game_levels_data.h"
#include "online/data/room_service_events.h"
#include "online/data/selected_map_type_data.h"
#include "platform/base/crypto.h"
#include "platform/base/preferences.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/catalogue.h"
#include "platform/scene/scene.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene.h"
#include "services/data/analytics_log_event.h"
#include "ui/data/ui_events.h"
#include "world/data/cut_scene_data.h"

namespace NORV::Velkor {
namespace {

/// How far the character steps out to the car's left, in metres.
constexpr float StepAsideDistance = 4;
constexpr char Location[] = "UpdatePlayerXpStep";

// Returns -1 for a level that the table lacks. GrantSkipXp takes that as nothing to grant, while
// the progression log passes it on as the next target.
int XpOfLevel(int level) {
    const GameLevelData* data = Asset<GameLevelsScriptableData>()->Value().Find(level);
    return data ? data->xp : -1;
}

}  // namespace

// Reports the time since the last level-up and starts the next span, so it must run once per
// level-up: a second call straight after would report about 0 seconds.
UserProgression LogUserProgression(int newLevel) {
    PlayerConfig& player = Asset<PlayerConfigScriptableData>()->Value();
    // Both ends in UTC: the stored time is UTC, and local time would add the time zone to the figure.
    const DateTime now = DateTime::UtcNow();
    const DateTime lastLevelUp = std::exchange(player.lastLevelUpdateDateTime, now);
    // Clamped before the cast: a clock set back would give a negative span, and a very old stored
    // date more seconds than an int holds, which is about 68 years.
    const double seconds = std::clamp<double>((now - lastLevelUp).TotalSeconds(), 0, std::numeric_limits<int>::max());
    const UserProgression progression{
        .timeTakenToLevelUp = static_cast<int>(seconds),
        .offlinePlaySinceLastLevel = static_cast<int>(PlayerConfig::TotalOfflinePlaySinceLastLevelUpdate()),
        .onlinePlaySinceLastLevel = static_cast<int>(PlayerConfig::TotalOnlinePlaySinceLastLevelUpdate()),
        .nextLevelTargetXp = XpOfLevel(newLevel + 1)};
    Asset<AnalyticsLogEvent>()->Log("user_progression",
                                    {{"time_taken_to_level_up", progression.timeTakenToLevelUp},
                                     {"offline_play_since_last_level", progression.offlinePlaySinceLastLevel},
                                     {"online_play_since_last_level", progression.onlinePlaySinceLastLevel},
                                     {"next_level_target_xp", progression.nextLevelTargetXp}});
    return progression;
}

// The gameplay start.

void StartGamePlayStep::Configure(const Json& settings) {
    ReadSetting(settings, "defaultCarConfiguration", defaultCarConfiguration);
    ReadSetting(settings, "characterConfiguration", characterConfiguration);
    ReadSetting(settings, "replayFileName", replayFileName);
    ReadSetting(settings, "crowdScene", crowdScene);
}

void StartGamePlayStep::ExecuteTutorialStep() {
    // Held through the spawns and the placement; UpdateTutorialStep releases it.
    FreezeLoading();
    m_InitialPlayerTransform = TutorialPlay::StartPose(TutorialPlay::LoadRecordedDrive(replayFileName));
    Run(StartPlay());
}

Routine StartGamePlayStep::StartPlay() {
    co_await NextFrame();
    // Lent before PlayGame is raised and returned as each one spawns, so the loan covers just the
    // start of play.
    m_Lent.Lend(TutorialPlay::FindCar(defaultCarConfiguration), TutorialPlay::FindCharacter(characterConfiguration));
    Log::Error("Tutorial: {0} is starting gameplay.", GetType().Name());
    Listen(*Asset<GameStateScriptableEvent>(), &StartGamePlayStep::GameStateChange);
    // Mode and map must stand before PlayGame is raised, for whatever reacts to it.
    Asset<GameStateScriptableData>()->SetGamePlayState(GamePlayState::Solo);
    Asset<SelectedMapTypeData>()->SetSelectedMap(GameplayMapType::CityMap);
    Asset(Events::PlayGame)->Raise();
}

void StartGamePlayStep::GameStateChange(GameState state) {
    // Other states on the way are ignored. The spawn listeners are added only from here, so an
    // earlier spawn does not reach this step.
    if (state != GameState::Gameplay) return;
    m_IsCrowdReady = crowdScene.empty();
    if (!crowdScene.empty()) {
        Catalogue::LoadSceneAsync(this, crowdScene).OnCompleted({this, [this](const SceneHandle& load) {
                                                                     m_Crowd = load.Result();
                                                                     m_IsCrowdReady = true;
                                                                 }});
    }
    Listen(*Asset(Events::CarSpawnComplete), &StartGamePlayStep::OnCarSpawnComplete);
    Listen(*Asset(Events::CharacterSpawnComplete), &StartGamePlayStep::OnCharacterSpawnComplete);
}

void StartGamePlayStep::OnCarSpawnComplete(const Ref<SceneObject>& car) {
    // One spawn is enough, so the listener goes first. The loan is returned before the tests
    // below, so it ends even when the spawn brings no usable car.
    StopListening(&*Asset(Events::CarSpawnComplete));
    m_Lent.ReturnCar();
    const Ref<CarProperties> properties = car ? car->GetComponent<CarProperties>() : nullptr;
    if (!properties) return;
    m_CarRigidBody = properties->Body();
    TutorialPlay::StripCar(*properties, false);
}

void StartGamePlayStep::OnCharacterSpawnComplete(const Ref<SceneObject>& character) {
    StopListening(&*Asset(Events::CharacterSpawnComplete));
    m_Lent.ReturnCharacter();
    m_CharacterLocomotion = character ? character->GetComponent<CharacterLocomotionController>() : nullptr;
    // The character's spawn, not the car's, sets the placement going. If no car body has been
    // stored by then, the placement is passed over and the step still goes on.
    Run(WaitForGroundAndPlace());
}

Routine StartGamePlayStep::WaitForGroundAndPlace() {
    // Without a recorded start the car stays where play has put it.
    if (m_InitialPlayerTransform && m_CarRigidBody) {
        const RecordedPose start = *m_InitialPlayerTransform;
        // Kinematic keeps the car from falling while there is no ground under the start yet.
        m_CarRigidBody->SetKinematic(true);
        m_CarRigidBody->SetPosition(start.position);
        co_await Until([start] { return TutorialPlay::IsGroundBelow(start.position); });
        m_CarRigidBody->SetKinematic(false);
        // The full pose, with its rotation, is set once physics is back on, and the velocity is
        // cleared so that the car begins at rest.
        m_CarRigidBody->SetPose(start.position, start.rotation);
        m_CarRigidBody->SetVelocity({});
    }
    Run(StopDriveAndStepAside());
}

// The character steps out for the step after this one, which waits for the player to get in. A restart that takes
// play up further on leaves him at the wheel, where the steps after that one found him.
bool StartGamePlayStep::IsPlayTakenUpFurtherOn() const {
    // Looks for the first step after this one that is not completed. With this as step 1, an open
    // step 2 gives false and the character gets out; if step 2 is completed and step 3 is open,
    // step 3's IsResumedAfterRestart decides. Without a tutorial, or with no open step left, the
    // answer is false.
    if (!m_Tutorial) return false;
    const auto& steps = m_Tutorial->TutorialSteps();
    const auto self = std::ranges::find(steps, this, &std::unique_ptr<TutorialStep>::get);
    if (self == steps.end()) return false;
    const auto next = std::find_if(self + 1, steps.end(), [](const auto& step) { return !step->IsStepCompleted(); });
    return next != steps.end() && next != self + 1 && (*next)->IsResumedAfterRestart();
}

Routine StartGamePlayStep::StopDriveAndStepAside() {
    co_await NextFrame();
    // Raised ahead of the early return, so it goes out even when the character stays in the car.
    Asset(Events::CutSequenceMessage)->Raise(CutSequenceMessages::StreamingDistanceChanged);
    if (!m_CharacterLocomotion || IsPlayTakenUpFurtherOn()) co_return UpdateTutorialStep(*this);
    // The drive is stopped first and given a frame before the character is moved.
    if (const Ref<VehicleDrive> drive = m_CharacterLocomotion->GetAbility<VehicleDrive>()) drive->StopVehicleDrive();
    co_await NextFrame();
    CharacterLocomotionController& character = *m_CharacterLocomotion;
    // Subtracting his own right vector moves him left: facing so that right is +x, he goes from x
    // = 10 to x = 6.
    character.SetPosition(character.Object().Position() - character.Object().Right() * StepAsideDistance, true);
    UpdateTutorialStep(*this);
}

void StartGamePlayStep::UpdateTutorialStep(const TutorialStep&) {
    // A second call must not report completion or release the loading again.
    if (IsStepCompleted()) return;
    StopListening();
    UnloadCrowd();
    CompleteTutorialStep();
    // The crowd has had the whole placement to load; the scene is as ready as it gets.
    ReleaseLoading(true);
}

void StartGamePlayStep::ExecuteSkipStepAction(Action<> skippedResponse) {
    AnswerSkip(skippedResponse);
}

void StartGamePlayStep::StopForSkip() {
    VelkorTutorialStep::StopForSkip();
    // The skip's own cleanup: ExecuteSkipStepAction does no more than answer, so the loan and the
    // crowd are given up here.
    m_Lent.ReturnAll();
    UnloadCrowd();
}

void StartGamePlayStep::OnDestroy() {
    // A step destroyed before the spawns still holds what it lent; it goes back before the base
    // class tears down.
    m_Lent.ReturnAll();
    VelkorTutorialStep::OnDestroy();
}

void StartGamePlayStep::UnloadCrowd() {
    // The handle is cleared as it is handed over, so a later call finds null and does nothing.
    if (m_Crowd) Scenes::Unload(std::exchange(m_Crowd, nullptr));
}

// The quick game.

std::string StartQuickGamePlayStep::NewRoomName() {
    // A GUID beginning 3F2A9C1E-77B0 becomes Velkor_3f2a9c1e. Eight hex digits make a clash
    // unlikely, not impossible.
    std::string guid = Crypto::NewGuid();
    std::erase(guid, '-');
    // tolower is undefined for negative values, so each character passes through unsigned char.
    std::ranges::transform(guid, guid.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return "Velkor_" + guid.substr(0, 8);
}

void StartQuickGamePlayStep::ExecuteTutorialStep() {
    // This listener stays on after a failed attempt, so a game that the player then starts from
    // the lobby also moves the step on.
    Listen(*Asset<GameStateScriptableEvent>(), &StartQuickGamePlayStep::GameStateChange);
    Run(CreateRoomOnceTheGarageStands());
}

// The room service is reached only once the player has signed in, which a restart that takes this step up in the
// garage is still doing: the room is asked for once the home screen stands.
Routine StartQuickGamePlayStep::CreateRoomOnceTheGarageStands() {
    const Asset<TutorialScreensState> screens;
    // The asset handle lives in the routine's frame, so the reference capture holds throughout the
    // wait.
    co_await Until([&] { return screens->isHomeViewShown(); });
    // Cleared again by GameStateChange on entering play, or by onFailed.
    Asset(Events::Processing)->Raise(true);
    // The step goes on waiting: the player may try again from the lobby, or skip.
    const auto onFailed = [this] {
        Log::Error("Tutorial: the quick game's room could not be created.");
        // A failure that arrives after the step is done must not clear an indicator that something
        // else may have raised since.
        if (!IsStepCompleted()) Asset(Events::Processing)->Raise(false);
    };
    Asset<CreateRelayRoomEvent>()->Raise({.name = NewRoomName(),
                                          .isGameStarted = true,
                                          .gameplayMapType = GameplayMapType::HighwayDefault,
                                          .onCreateFailed = {this, onFailed}});
}

void StartQuickGamePlayStep::GameStateChange(GameState state) {
    if (state != GameState::Gameplay) return;
    Asset(Events::Processing)->Raise(false);
    Run(WaitForPlayerVehicle());
}

Routine StartQuickGamePlayStep::WaitForPlayerVehicle() {
    const Asset<VehicleScene> vehicles;
    // The state can change before the vehicle exists, and the line below dereferences it. A
    // vehicle without CarProperties is left as it is, and the step completes all the same.
    co_await Until([&] { return bool(vehicles->PlayerVehicle()); });
    if (const Ref<CarProperties> car = vehicles->PlayerVehicle()->GetComponent<CarProperties>())
        TutorialPlay::StripCar(*car, false);
    UpdateTutorialStep(*this);
}

void StartQuickGamePlayStep::UpdateTutorialStep(const TutorialStep&) {
    // Off before completion, so a later entry into play does not start the vehicle wait again.
    StopListening();
    CompleteTutorialStep();
}

// The experience.

void UpdatePlayerXpStep::Configure(const Json& settings) {
    ReadSetting(settings, "updatePlayerXp", updatePlayerXp);
    ReadSetting(settings, "executeStepOnSkip", executeStepOnSkip);
}

std::string UpdatePlayerXpStep::LevelUpdateFlagKey() const {
    // Tutorial 7 gives 7_isLevelUpdate. The key names the tutorial and not the step, so experience
    // steps of one tutorial share it.
    return (m_Tutorial ? std::to_string(m_Tutorial->id) : std::string()) + "_isLevelUpdate";
}

void UpdatePlayerXpStep::DeleteLevelUpdateFlag() const {
    if (Preferences::HasKey(LevelUpdateFlagKey())) Preferences::DeleteKey(LevelUpdateFlagKey());
}

void UpdatePlayerXpStep::ExecuteTutorialStep() {
    // A flag still set means that an earlier run got its level but did not see the level-up
    // through. The step completes without a second request, and the flag goes only after that.
    if (Preferences::GetBool(LevelUpdateFlagKey())) {
        UpdateTutorialStep(*this);
        return DeleteLevelUpdateFlag();
    }
    // The level-up shows over the garage; a step that starts on the way out of play waits for it.
    if (Asset<GameStateScriptableData>()->Value().gameState == GameState::Garage) return RequestXp(updatePlayerXp);
    Listen(*Asset<GameStateScriptableEvent>(), [this](GameState state) {
        if (state != GameState::Garage) return;
        // One return to the garage is enough; a listener left on would ask for the experience
        // again at the next.
        StopListening(&*Asset<GameStateScriptableEvent>());
        RequestXp(updatePlayerXp);
    });
}

void UpdatePlayerXpStep::RequestXp(int amount) {
    // OnXpAnswer clears this at its end, after success and failure alike.
    Asset(Events::Processing)->Raise(true);
    CallWrapped<UpdatePlayerXpResult>(Constant::FunctionUpdatePlayerXp, UpdatePlayerXpRequest{.updateXp = amount},
                                      {this, &UpdatePlayerXpStep::OnXpAnswer});
}

void UpdatePlayerXpStep::OnXpAnswer(const FunctionAnswer<UpdatePlayerXpResult>& answer) {
    // A duplicate request counts as success and takes the same path as a first answer.
    const bool isSuccess = answer.Succeeded() || answer.Is(NorvFunctionErrorCode::DuplicateApiRequest);
    if (!isSuccess) Log::Error("Error on update xp function :: {0}", answer.Message());
    if (isSuccess) {
        const UpdatePlayerXpResult& result = answer.result;
        PlayerConfig& player = Asset<PlayerConfigScriptableData>()->Value();
        player.currentXp = result.currentXp;
        if (result.isLevelUpdate) {
            player.playerTagData.level = result.currentLevel;
            // Written before the rewards and the view: from here a restart completes the step
            // instead of asking the server again.
            Preferences::SetBool(LevelUpdateFlagKey(), true);
            // The inventory answers inside the call, but not to an empty list.
            if (result.levelRewards.empty()) {
                OnRewardsGranted(result, {});
            } else {
                // The callback carries its own copy of the result, as the answer is only a
                // reference that need not outlive this call.
                Asset<ExecuteGameInventoryOperationEvent>()->Add(
                    result.levelRewards, Location, {this, [this, result](const std::vector<Inventory>& granted) {
                                                        OnRewardsGranted(result, granted);
                                                    }});
            }
        } else if (!m_SkipResponseAction) {
            // Nothing to show: the server had no more experience to give, and the player must not wait for it.
            CompleteTutorialStep();
        }
        // Raised after the stored experience and the tag's level have taken their new values, so
        // listeners read current figures.
        Asset(Events::UpdatePlayerXp)->Raise(result.currentXp);
    }
    // Reached on failure too, so a skip gets its answer even when the server gives no experience.
    // Without a pending skip it does nothing.
    AnswerPendingSkip();
    Asset(Events::Processing)->Raise(false);
}

void UpdatePlayerXpStep::OnRewardsGranted(const UpdatePlayerXpResult& result, const std::vector<Inventory>& granted) {
    Asset<PlayerConfigScriptableData>()->Value().currentLevel = result.currentLevel;
    // Completion waits until the level-up view is hidden; until then the flag stays set, to cover
    // a restart with the view still open.
    const auto onHidden = [this] {
        UpdateTutorialStep(*this);
        DeleteLevelUpdateFlag();
    };
    Asset<LevelUpdateScriptableEvent>()->Raise({.oldLevel = std::to_string(result.lastLevel),
                                                .nextLevel = std::to_string(result.currentLevel),
                                                .updatedFromTutorial = true,
                                                .rewards = granted,
                                                .OnLevelViewHide = {this, onHidden}});
    // The one call for this level-up, since it also resets the stored time.
    LogUserProgression(result.currentLevel);
}

void UpdatePlayerXpStep::UpdateTutorialStep(const TutorialStep&) {
    CompleteTutorialStep();
}

void UpdatePlayerXpStep::ExecuteSkipStepAction(Action<> skippedResponse) {
    // Clears a flag left by an earlier level-up before the skip's own grant may set a new one.
    DeleteLevelUpdateFlag();
    if (!executeStepOnSkip) return AnswerSkip(skippedResponse);
    // Stored before the request, because OnXpAnswer reads it: with a skip pending and no new
    // level, it answers the skip and does not complete the step.
    m_SkipResponseAction = skippedResponse;
    if (Asset<GameStateScriptableData>()->Value().gameState == GameState::Garage) return GrantSkipXp();
    Listen(*Asset<GameStateScriptableEvent>(), [this](GameState state) {
        if (state != GameState::Garage) return;
        StopListening(&*Asset<GameStateScriptableEvent>());
        GrantSkipXp();
    });
}

void UpdatePlayerXpStep::GrantSkipXp() {
    const int levelXp = XpOfLevel(Constant::TutorialExperienceLevel);
    // The level is not in the table, so there is no amount to ask for and the skip is answered at
    // once.
    if (levelXp < 0) return AnswerPendingSkip();
    const int missing = levelXp - Asset<PlayerConfigScriptableData>()->Value().currentXp;
    // Asks for what is missing to the level: if it needs 500 and the player has 350, the request
    // is 150. A player already at 500 or above has less than 1 missing, and the request is then
    // the full 500.
    RequestXp(missing < 1 ? levelXp : missing);
}

void UpdatePlayerXpStep::AnswerPendingSkip() {
    // Emptied before it is called, so a response that leads back here is not run twice.
    if (const Action<> response = std::exchange(m_SkipResponseAction, {})) response();
}

void UpdatePlayerXpStep::OnDestroy() {
    // A flag still set here means that the level was granted but its view was not closed. The step
    // is completed now, ahead of the base class's teardown, and the flag is removed so that it
    // does not affect a later run.
    if (Preferences::GetBool(LevelUpdateFlagKey())) {
        UpdateTutorialStep(*this);
        DeleteLevelUpdateFlag();
    }
    VelkorTutorialStep::OnDestroy();
}

}  // namespace NORV::Velkor
