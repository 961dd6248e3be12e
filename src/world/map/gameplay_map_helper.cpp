/*
 * Prepares a map for the player and watches over the car during play. On creation the helper
 * publishes the spawn points and picks one, which other followers read from the shared spawn data
 * in their own creation. Once play starts, it hands its target to the camera's follower and
 * instantiates the map's dynamic objects. From then on each frame checks the car's height, and a
 * car that has dropped out of the map is put back on the ground below the map's top.
 */
#include "world/map/gameplay_map_helper.h"

#include "car/car_properties.h"
#include "core/data/car_spawn_point_controller.h"
#include "core/data/player_actor_data.h"
#include "gameplay/career/data/career_data.h"
#include "platform/base/random.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/scene/catalogue.h"
#include "platform/vehicle/vehicle_controller.h"

namespace NORV::Velkor {
namespace {

constexpr float SearchStartAboveMap = 0.5f;
constexpr float SearchLengthMargin = 10;
constexpr float DropHeight = 1;

}  // namespace

void FollowTarget::OnLateFrame() {
    if (!m_Target) return;
    for (const FollowConfig& config : followConfigs) {
        // The factors are applied axis by axis: with followAxis (1, 0, 1), a target at (12, 7, -3)
        // puts the follower at (12, 0, -3).
        config.followTarget->SetPose(m_Target->Position() * config.followAxis,
                                     Euler(m_Target->EulerAngles() * config.rotationAxis));
    }
}

void GameplayMapHelper::OnFollowerCreate() {
    m_SpawnTargetData->policeCarTransforms = carSpawnPointController->policeCarTransforms;
    m_SpawnTargetData->carSpawnTransforms = carSpawnPointController->opponentCarTransforms;
    // A police career starts at one of the police cars' points, any other at one of the
    // opponents'.
    if (Asset<CareerData>()->GetActiveCareerType() == CareerType::Police) {
        m_SpawnTargetData->playerSpawnTarget = Random::Shared().Pick(m_SpawnTargetData->policeCarTransforms);
    } else {
        SetRandomSpawnTarget();
    }
    if (cameraFollowTarget) cameraFollowTarget->SetTarget(m_Target);
}

void GameplayMapHelper::SetRandomSpawnTarget() {
    m_SpawnTargetData->playerSpawnTarget = Random::Shared().Pick(carSpawnPointController->opponentCarTransforms);
}

void GameplayMapHelper::OnPlayStarted() {
    if (cameraFollowTarget) cameraFollowTarget->SetTarget(m_Target);
    // Play can be entered more than once, so an instance that exists already is kept.
    if (m_RuntimeDynamicObject || !Catalogue::HasTemplate(runTimeDynamicsPrefabPath)) return;
    m_RuntimeDynamicObject = Instantiate(runTimeDynamicsPrefabPath, {Vector3(0), Quaternion()});
}

void GameplayMapHelper::OnFrame() {
    // The car may not exist yet, so it is looked up on each frame until it does.
    if (!m_PlayerCar) {
        m_PlayerCar = Asset<PlayerActorData>()->Value().gameplayCar;
        return;
    }
    const Vector3 position = m_PlayerCar->Object().Position();
    // Height alone is not enough: a car standing on ground at the lowest point has not fallen.
    if (position.y > lowestPointOfMap || m_PlayerCar->GetComponent<VehicleController>()->IsGrounded()) return;
    StartTask(this, SnapToGroundAsync(m_PlayerCar->GetComponent<RigidBody>(),
                                      {position.x, highestPointOfMap + SearchStartAboveMap, position.z}, DropHeight));
}

Routine GameplayMapHelper::SnapToGroundAsync(Ref<RigidBody> body, Vector3 startPoint, float yOffset) {
    if (!body) co_return Log::Error("No Rigidbody found on this object!");
    // With a highest point of 40 and a lowest of 0, the ray starts at 40.5, is 50 long and ends at
    // -9.5, so it passes the whole height of the map.
    const float length = highestPointOfMap - lowestPointOfMap + SearchLengthMargin;
    const std::optional<RayHit> ground = Physics::Raycast(startPoint, Axis::Down, length, {Layers::Mask({"Ground"})});
    if (!ground) co_return Log::Warning("Raycast did not hit any geometry below the start point.");

    // The speed of the fall is cleared so that the car does not resume it, and the body stays
    // kinematic for a frame so that physics does not move it from its new place.
    body->SetAngularVelocity({});
    body->SetVelocity({});
    body->SetKinematic(true);
    body->SetPosition(ground->point + Axis::Up * yOffset);
    co_await NextFrame();
    // The car may have been destroyed during the wait.
    if (!body) co_return;
    body->SetKinematic(false);
    Log::Info("Car Freefall detected and car repositioned on surface.");
}

void FollowVEHICLECar::OnCreate() {
    Asset<GameStateScriptableEvent>()->AddListener(this, &FollowVEHICLECar::OnGameStateChanged);
}

void FollowVEHICLECar::OnGameStateChanged(GameState state) {
    // Without a main camera the follower keeps the target it had.
    if (state == GameState::Gameplay && Camera::Main()) followConfigs->SetTarget(Camera::Main()->ObjectRef());
}

}  // namespace NORV::Velkor
