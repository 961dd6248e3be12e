/*
 * Spawns a car and then a character, and starts the character's drive ability on that car. Begin
 * runs the steps in order and publishes the cameras, the car and the character through the shared
 * PlayerActorData asset. The order matters: SpawnCar leaves the drive source and SpawnCharacter
 * the character, and Begin needs both for the last step. A car that cannot be driven, a missing
 * seat or a missing character throws from the step that finds it.
 */
#include "debug/rigs/character_test.h"

#include "camera_character/abilities/character_locomotion_controller.h"
#include "camera_character/abilities/vehicle_drive.h"
#include "camera_character/character/car_character_drive_source.h"
#include "camera_character/character/character_visual_controller.h"
#include "camera_character/data/character_events.h"
#include "camera_character/data/lod_level.h"
#include "car/car_properties.h"
#include "car/car_utility.h"
#include "core/data/player_actor_data.h"
#include "platform/character/stock_abilities.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene.h"

namespace NORV::Velkor::SandboxTest {
namespace {

constexpr float GroundSearchLength = 100;  ///< m
const Vector3 MarkerOffset{-1.5f, -0.8f, 0};

}  // namespace

Pose CharacterTest::CarPose(const ObjectTemplate& car, const Pose& spawnPoint) {
    // The ray goes straight down from the spawn point, and the car's properties come from the
    // template's prototype, so the pose is known before anything is spawned. Without ground or
    // properties the spawn point is returned unchanged.
    const auto ground = Physics::Raycast(spawnPoint.position, Axis::Down, GroundSearchLength);
    const Ref<CarProperties> hub = car.Prototype().GetComponent<CarProperties>();
    if (!ground || !hub) return spawnPoint;
    Quaternion pitch;
    // This call also takes the pitch to fill in, so it must come before the rotation is composed.
    // Ground at y = 2 and a height of 0.5 put the car at y = 2.5.
    const float height = CarUtility::GetCarYPosition(*hub, pitch);
    return {ground->point + Axis::Up * height, spawnPoint.rotation * pitch};
}

void CharacterTest::OnStart() {
    StartRoutine(Begin());
}

Routine CharacterTest::Begin() {
    ActorData& actors = Asset<PlayerActorData>()->Value();
    actors.cameraRigBrain = cameraBrain;
    actors.gameplayCarCamera = carCameraController;
    actors.gameplayCharacterCamera = characterCameraController;
    co_await SpawnCar();
    co_await SpawnCharacter();
    co_await Seconds(1);

    const Ref<VehicleDrive> drive = m_Character->GetAbility<VehicleDrive>();
    // The flag and the drive source are set before the ability is started, so that it starts with
    // this car's seat.
    drive->teleportEnterExit = true;
    drive->SetDriveSource(m_DriveSource, false);
    m_Character->TryStartAbility(*drive, true, true);
    if (const Ref<Fall> fall = m_Character->GetAbility<Fall>()) fall->SetEnabled(true);
}

Routine CharacterTest::SpawnCar() {
    // The handle is a member, so it outlives this routine.
    m_CarLoad = Catalogue::LoadAsync<ObjectTemplate>(this, carTemplate);
    const TemplatePtr car = co_await m_CarLoad;
    const Pose spawn = carSpawnPoint ? carSpawnPoint->WorldPose() : Pose{};
    const Ref<VehicleController> vehicle = Asset<VehicleScene>()->Spawn(
        *car, CarPose(*car, spawn), {.isPlayer = true, .canControl = true, .isEngineRunning = true});
    if (!vehicle) throw std::runtime_error(car->Name() + " is not a drivable car.");
    m_Car = vehicle->GetComponent<CarProperties>();
    Asset<PlayerActorData>()->Value().gameplayCar = m_Car;
    m_DriveSource = vehicle->GetComponent<CarCharacterDriveSource>();
    if (!m_DriveSource) throw std::runtime_error(car->Name() + " has no driver's seat.");
    const Ref<SceneObject> marker = vehicle->Object().CreateChild("MoveTowardsMarker", false);
    marker->SetLocalPosition(MarkerOffset);
    marker->AddComponent<MoveTowardsLocation>();
    // Activated last, once the marker has its offset and its component.
    marker->SetActive(true);
}

Routine CharacterTest::SpawnCharacter() {
    co_await Seconds(1);
    const Vector3 at = characterSpawnPoint ? characterSpawnPoint->Position() : Vector3{};
    const Ref<SceneObject> object = co_await Catalogue::InstantiateAsync(this, characterTemplate, {at, Quaternion()});
    object->SetActive(true);
    m_Character = object->GetComponent<CharacterLocomotionController>();
    if (!m_Character) throw std::runtime_error(object->Name() + " is no character.");
    if (const auto looks = object->GetComponentInChildren<CharacterVisualController>())
        looks->LoadCharacterConfiguration(characterConfiguration, LodLevel::Main);
    Asset<PlayerActorData>()->Value().gameplayCharacter = m_Character;
    // Raised last, so that listeners find the character active and already in the actor data.
    Asset(Events::CharacterSpawnComplete)->Raise(object);
}

}  // namespace NORV::Velkor::SandboxTest
