/*
 * Places a car for a challenge with downward rays against a ground mask, and puts the local
 * character into it. The same ray length serves the loading check and the drop, so ground that one
 * finds is within reach of the other from a similar height.
 */
#include "online/challenges/challenge_car_placement.h"

#include "camera_character/abilities/character_locomotion_controller.h"
#include "camera_character/abilities/vehicle_drive.h"
#include "car/car_properties.h"
#include "car/car_utility.h"
#include "core/data/player_actor_data.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene.h"

namespace NORV::Velkor::ChallengeCarPlacement {
namespace {

constexpr float GroundRayLength = 100;
constexpr float ChallengeDropHeight = 2;

}  // namespace

bool IsGroundLoaded(const CarProperties& car, uint32_t groundMask) {
    return Physics::Raycast(car.Object().Position(), Axis::Down, GroundRayLength, {groundMask}).has_value();
}

void MoveCarToTarget(CarProperties& car, const SceneObject& spawnPoint, uint32_t groundMask) {
    const float length = car.Settings().cameraProperties.carDimensions.z;
    // Steps back from the spawn point by half the car's length: a car 4 long gets an origin 2
    // behind the point.
    const Vector3 origin = spawnPoint.Position() - spawnPoint.Forward() * (0.5f * length);
    // Stays the target when the ray finds no ground, so the car is then dropped from the origin's
    // own height.
    Vector3 target = origin;
    if (const auto ground = Physics::Raycast(origin, Axis::Down, GroundRayLength, {groundMask})) {
        Quaternion pitch;
        target = ground->point + Axis::Up * CarUtility::GetCarYPosition(car, pitch);
    }
    // With ground at height 10 and a car height of 0.5, the body is set at 12.5.
    car.Body()->SetPose(target + Axis::Up * ChallengeDropHeight, spawnPoint.Rotation());
}

void SetCharacterInCar(CarProperties& car) {
    const Ref<CharacterLocomotionController> character =
        Asset<PlayerActorData>()->Value().gameplayCharacter.As<CharacterLocomotionController>();
    const Ref<VehicleDrive> drive = character ? character->GetAbility<VehicleDrive>() : Ref<VehicleDrive>();
    if (!drive || drive->State() == DriveState::Drive) return;
    // Set before the source is handed over, so that it already applies to that entry.
    drive->teleportEnterExit = true;
    drive->SetDriveSource(car.GetComponent<IVehicleSource>(), true);
}

}  // namespace NORV::Velkor::ChallengeCarPlacement
