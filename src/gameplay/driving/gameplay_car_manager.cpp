/*
 * Puts the selected car and its driver into the scene when the game state turns to Gameplay, and
 * removes the car again on the way back to the garage. One routine, held in m_Spawning, loads the
 * car, spawns and announces it, applies the career settings, seats the character and then reports
 * the loading as complete. Its later steps use m_CurrentCarProperties, which the car's spawn
 * fills, so the order matters. An exception in the routine is logged and takes the same path as a
 * return to the garage.
 */
#include "gameplay/driving/gameplay_car_manager.h"

#include "backend/data/remote_settings.h"
#include "camera_character/abilities/character_locomotion_controller.h"
#include "camera_character/abilities/vehicle_drive.h"
#include "camera_character/character/car_character_drive_source.h"
#include "camera_character/character/character_visual_controller.h"
#include "camera_character/data/character_configuration.h"
#include "camera_character/data/character_events.h"
#include "car/car_utility.h"
#include "car/damage/car_damage_controller.h"
#include "car/data/drift_data.h"
#include "car/data/driving_events.h"
#include "car/garage/data/car_configuration.h"
#include "car/garage/data/car_data_assets.h"
#include "car/garage/presentation/car_lod.h"
#include "car/garage/presentation/police_car_controller.h"
#include "core/data/player_actor_data.h"
#include "core/data/player_config.h"
#include "core/data/scene_flow.h"
#include "core/scenes/game_scene_manager.h"
#include "gameplay/career/data/career_data.h"
#include "platform/character/stock_abilities.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene.h"
#include "services/data/analytics_log_event.h"
#include "world/data/car_spawn_target_data.h"

namespace NORV::Velkor {
namespace {

constexpr AssetKey<IntPreferenceData> TotalNumberOfGamePlay{"TotalNumberOfGamePlay"};
constexpr float GroundSearchLength = 100;
constexpr float CharacterSideOffset = 4;
constexpr float LoadingScreenDelay = 1;

// A car in PlayCarOverrideData wins over the player's own choice, which is looked up by its stored
// index. Both are read anew on each call.
Ref<CarConfiguration> SelectedCar() {
    if (const Ref<CarConfiguration> lent = Asset<PlayCarOverrideData>()->Value()) return lent;
    return Asset<CarContainer>()->GetCarByIndex(Asset(CarPreferences::SelectedCarIndex)->Value());
}

SceneObject& SpawnTarget() {
    return *Asset<GamePlayCarSpawnTargetData>()->playerSpawnTarget;
}

// The ray starts at the spawn target and goes 100 units down; the car is then lifted from the hit
// point by its own height. With ground at 2 and a car height of 0.5, it spawns at 2.5. If no
// ground is hit or the template has no CarProperties, the target's pose is used as it is.
Pose GetPlayerCarPosition(const ObjectTemplate& car) {
    const Pose target = SpawnTarget().WorldPose();
    const auto ground = Physics::Raycast(target.position, Axis::Down, GroundSearchLength);
    // Read from the template's prototype, because the pose is needed before the vehicle itself
    // exists.
    const Ref<CarProperties> hub = car.Prototype().GetComponent<CarProperties>();
    if (!ground || !hub) return target;
    Quaternion pitch;
    // Fills pitch as well as returning the height, so it must run before the pose is built.
    const float height = CarUtility::GetCarYPosition(*hub, pitch);
    return {ground->point + Axis::Up * height, target.rotation * pitch};
}

}  // namespace

void GameplayCarManager::AddListeners() {
    Asset<GameStateScriptableEvent>()->AddListener(this, &GameplayCarManager::OnGameStateChanged);
    Asset(Events::ReturnToGarage)->AddListener(this, &GameplayCarManager::OnReturnToGarage);
}

void GameplayCarManager::OnStart() {
    // Counted when the manager starts, whether or not a car spawns afterwards.
    const Asset total(TotalNumberOfGamePlay);
    total->Initialize();
    total->SetValue(total->Value() + 1);
}

void GameplayCarManager::OnManagerDestroy() {
    // Asks for the selection rather than m_CurrentCarProperties, since OnReturnToGarage may have
    // destroyed that car already.
    const Ref<CarConfiguration> car = SelectedCar();
    if (!car) return;
    const int seconds = Asset<PlayerConfigScriptableData>()->Value().timeSpendInGamePlay;
    Asset<AnalyticsLogEvent>()->Log("car_drive", {{"car_name", car->friendlyId}, {"car_drive_time", seconds}});
}

void GameplayCarManager::OnGameStateChanged(GameState state) {
    if (state != GameState::Gameplay) return;
    // The handle is kept so that OnReturnToGarage can stop a spawn that is still waiting for a
    // load.
    m_Spawning = StartRoutine([this]() -> Routine {
        // The catch sits inside the routine because an exception after a wait no longer reaches
        // this handler, which has returned by then.
        try {
            co_await SpawnSelectedCar();
        } catch (const std::exception& error) {
            Log::Error("The player's car could not be spawned: {}", error.what());
            OnReturnToGarage();
        }
    });
}

Routine GameplayCarManager::SpawnSelectedCar() {
    m_CurrentCarHandle = Catalogue::LoadAsync<ObjectTemplate>(this, SelectedCar()->gameCarAssetReferenceRef);
    const TemplatePtr car = co_await m_CurrentCarHandle;
    const Ref<VehicleController> vehicle = Asset<VehicleScene>()->Spawn(*car, GetPlayerCarPosition(*car));
    // Ends in the catch of OnGameStateChanged, so no step below runs without a vehicle.
    if (!vehicle) throw std::runtime_error(car->Name() + " is not a drivable car.");

    m_CurrentCarProperties = vehicle->GetComponent<CarProperties>();
    // Published before CarSpawnComplete is raised, so its listeners already find the car here.
    Asset<PlayerActorData>()->Value().gameplayCar = m_CurrentCarProperties;
    // Subscribed before the next wait. The switch may complete while the character is still
    // loading, and the flag remembers it for WaitAndCompleteSceneLoading.
    m_CurrentCarProperties->Part<CarLodController>()->lodSwitchCompleteEvent.Add(this,
                                                                                 [this] { m_CarLodSwitched = true; });
    Asset(Events::CarSpawnComplete)->Raise(vehicle->ObjectRef());
    co_await NextFrame();
    SetCareerSettingsForCar(*m_CurrentCarProperties);
    co_await SpawnCharacter();
    co_await WaitAndCompleteSceneLoading();
}

void GameplayCarManager::SetCareerSettingsForCar(CarProperties& car) {
    const CareerType career = Asset<CareerData>()->GetActiveCareerType();
    if (PoliceCarController::IsNeeded(*car.carConfiguration, career)) PoliceCarController::AddTo(car);
    const GameSettings& game = Asset<RemoteSettingsData>()->remoteSettings.gameSettings;
    const bool isDrifter = career == CareerType::Drifter;
    // Every career other than Drifter gets the police percentages.
    car.Part<CarDamageController>()->SetAdditionalStrengthPercentage(
        isDrifter ? game.drifterCarBodyExtraStrengthPercentage : game.policeCarBodyExtraStrengthPercentage,
        isDrifter ? game.drifterCarWheelBodyExtraStrengthPercentage : game.policeCarWheelExtraStrengthPercentage);
}

Routine GameplayCarManager::SpawnCharacter() {
    // Subtracting the right vector puts the character on the target's left: a target at x = 10
    // whose right is +x gives x = 6.
    const Vector3 beside = SpawnTarget().Position() - SpawnTarget().Right() * CharacterSideOffset;
    const Ref<SceneObject> object = co_await Catalogue::InstantiateAsync(
        this, Asset<CharacterContainer>()->gameplayCharacterAssetRef, {beside, Quaternion()});
    const Ref<CharacterVisualController> looks = object->GetComponentInChildren<CharacterVisualController>();
    // Turns the callback of LoadCharacterConfiguration into something the routine can await. The
    // lambda holds a copy, and setting that copy resumes the wait below.
    const Completion<bool> isDressed;
    looks->LoadCharacterConfiguration(Asset<SelectedCharacterData>()->Value().characterConfiguration, LodLevel::Main,
                                      {this, [isDressed] { isDressed.Set(); }});
    co_await isDressed;
    // Comes before CharacterSpawnComplete, so listeners find the character in PlayerActorData and
    // already tied to the car.
    SeatCharacter(*object->GetComponent<CharacterLocomotionController>());
    Asset(Events::CharacterSpawnComplete)->Raise(object);
    looks->ToggleCameraFade(true);
}

void GameplayCarManager::SeatCharacter(CharacterLocomotionController& character) {
    Asset<PlayerActorData>()->Value().gameplayCharacter = &character;
    const Ref<VehicleDrive> drive = character.GetAbility<VehicleDrive>();
    // Set before the drive source is handed over, so that it already applies to that call.
    drive->teleportEnterExit = true;
    drive->SetDriveSource(m_CurrentCarProperties->GetComponent<IVehicleSource>(), true);
    character.GetAbility<Fall>()->SetEnabled(true);
}

Routine GameplayCarManager::WaitAndCompleteSceneLoading() {
    // Passes at once if the switch completed during the character's loading.
    co_await Until([this] { return m_CarLodSwitched; });
    co_await RealSeconds(LoadingScreenDelay);
    Asset(Events::SceneLoadingComplete)->Raise();
}

void GameplayCarManager::OnReturnToGarage() {
    // Stopped first, so that a waiting spawn cannot go on to seat a character in a car that is
    // gone.
    m_Spawning.Stop();
    // There is no car yet if loading or spawning failed. The template's handle is released only
    // after the car made from it has been told to go.
    if (m_CurrentCarProperties) m_CurrentCarProperties->Object().Destroy();
    m_CurrentCarHandle.Release();
    GetManager<GameSceneManager>()->LoadBackToGarage();
}

}  // namespace NORV::Velkor
