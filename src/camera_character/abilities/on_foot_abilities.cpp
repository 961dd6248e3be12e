/*
 * Lets a character pass through cars that overlap it, pins it in place while the camera is far
 * away, and points an arrow along a route. The first works from trigger events and a list of cars,
 * which it empties when the ability stops or is destroyed. The second stores a position and asks
 * for movement back to it until there is ground below. The third is started and stopped by events
 * of the career data, and between them LateUpdate moves the arrow and its marker.
 */
#include "camera_character/abilities/on_foot_abilities.h"

#include "camera_character/abilities/character_locomotion_controller.h"
#include "camera_character/abilities/vehicle_ability.h"
#include "car/data/car_layers.h"
#include "gameplay/career/data/career_data.h"
#include "platform/character/character_animation.h"
#include "platform/render/renderer.h"

namespace NORV::Velkor {
namespace {

/// The car that a body collider is a direct part of.
Ref<IVehicleSource> VehicleOf(const Collider& collider) {
    // A collider with no parent, on another layer or nested deeper in the car gives null, which
    // both trigger handlers take as no car.
    const Ref<SceneObject> parent = collider.Object().Parent();
    return parent && collider.Layer() == Layers::Named(CarLayers::Vehicle) ? parent->GetComponent<IVehicleSource>()
                                                                           : nullptr;
}

std::string Describe(Vector3 point) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", point.x, point.y, point.z);
}

}  // namespace

bool IgnoreVehicleCollision::IsIgnoring(Ref<IVehicleSource> source) const {
    return std::ranges::find(m_VehicleSources, source) != m_VehicleSources.end();
}

void IgnoreVehicleCollision::IgnoreCollision(Ref<IVehicleSource> source) {
    Log::Info("Ignoring Vehicle Collision {0}", source->GetSceneObject()->Name());
    // A car already listed is not added twice, but its collider pairs are set again.
    if (!IsIgnoring(source)) m_VehicleSources.push_back(source);
    IgnoreVehicleColliders(Locomotion(), source->Colliders(), true);
}

void IgnoreVehicleCollision::Restore(const IVehicleSource& source) const {
    // The car's colliders leave the ignored list first, because IgnoreVehicleColliders walks that
    // list as well and would pair the car with itself.
    Locomotion().RemoveIgnoredColliders(source.Colliders());
    IgnoreVehicleColliders(Locomotion(), source.Colliders(), false);
}

void IgnoreVehicleCollision::ClearAllVehicleCollisions() {
    // The list is emptied before the loop, so a stop followed by destruction restores each car
    // once. A car that no longer exists has nothing to restore.
    for (const Ref<IVehicleSource>& source : std::exchange(m_VehicleSources, {})) {
        if (source) Restore(*source);
    }
}

void IgnoreVehicleCollision::OnTriggerEnter(Collider& other) {
    const Ref<IVehicleSource> source = VehicleOf(other);
    if (source && !IsIgnoring(source)) IgnoreCollision(source);
}

void IgnoreVehicleCollision::OnTriggerExit(Collider& other) {
    const Ref<IVehicleSource> source = VehicleOf(other);
    // A passenger on the window leaves the body's shape without leaving the car.
    if (!source || !IsIgnoring(source) || Object().IsChildOf(source->GetSceneObject())) return;
    Log::Info("Restoring Ignored Vehicle Collider {0}", source->GetSceneObject()->Name());
    Restore(*source);
    std::erase(m_VehicleSources, source);
}

// With both types automatic, CanStartAbility and CanStopAbility decide: the ability may start on
// foot, and stops in a vehicle or by force.
KinematicFreeze::KinematicFreeze() {
    startType = AbilityStartType::Automatic;
    stopType = AbilityStopType::Automatic;
}

bool KinematicFreeze::IsInVehicle() const {
    return dynamic_cast<CharacterLocomotionController&>(Locomotion()).IsInVehicle();
}

void KinematicFreeze::AbilityStarted() {
    Monitor().GetComponent<CharacterIK>()->SetEnabled(false);
}

void KinematicFreeze::AbilityStopped(bool) {
    // Forgotten here, so that the next start does not pull the character back to an old place.
    m_FreezePosition.reset();
    // In a vehicle IK stays off, since the seat holds the pose.
    if (!IsInVehicle()) Monitor().GetComponent<CharacterIK>()->SetEnabled(true);
}

void KinematicFreeze::Update() {
    // The character stands on the ground, so the probe must start above it.
    constexpr float ProbeLift = 0.5f;
    const std::optional<float> distance = DistanceToCamera(Object());
    // Without a main camera the character stays as it is, frozen or free.
    if (!distance) return;
    if (*distance >= CharacterFreezeDistance) {
        // The position is stored once, so any drift while frozen does not move the anchor.
        if (IsFrozen()) return;
        m_FreezePosition = Object().Position();
        Log::Info("Freeze at position: {0}", Describe(*m_FreezePosition));
    } else if (IsFrozen()) {
        Log::Info("Start Unfreeze at position: {0}", Describe(*m_FreezePosition));
        // Looks below the stored position, not the current one, which may have drifted.
        const auto ground = FindGroundBelow(*m_FreezePosition + Axis::Up * ProbeLift);
        // Stays frozen and looks again at the next update.
        if (!ground) return;
        m_FreezePosition.reset();
        Log::Error(ground->collider->Object().Name());
    }
}

void KinematicFreeze::UpdatePosition() {
    // Replaces the wanted movement with the way back to the anchor: a character that has sunk by
    // 0.2 is asked to move up by 0.2.
    if (IsFrozen()) Locomotion().desiredMovement = *m_FreezePosition - Object().Position();
}

void UpdateNavArrow::OnEnabledChanged() {
    // Everything is removed before it is added, because OnStart calls this too and a second call
    // would otherwise subscribe twice. When disabled, the removal is all that happens.
    m_CareerData->updateNavigationArrow.RemoveAll(this);
    m_CareerData->stopNavigationArrow.RemoveAll(this);
    m_DriveStatusChangedEvent->RemoveListener(this, &UpdateNavArrow::OnDriveStatusChanged);
    if (!IsEnabled()) return;
    m_CareerData->updateNavigationArrow.Add(this, &UpdateNavArrow::UpdateNavigationWaypoints);
    m_CareerData->stopNavigationArrow.Add(this, &UpdateNavArrow::StopNavigationArrow);
    m_DriveStatusChangedEvent->AddListener(this, &UpdateNavArrow::OnDriveStatusChanged);
}

void UpdateNavArrow::OnDestroy() {
    // While a route is shown the marker may have no parent, so it would not go with the character.
    if (targetArrowTransform) targetArrowTransform->Destroy();
}

void UpdateNavArrow::UpdateNavigationWaypoints(Ref<SceneObject> player, const std::vector<Ref<SceneObject>>& waypoints,
                                               bool showTargetArrow) {
    // An empty route is refused before anything changes, so a route already shown goes on.
    if (waypoints.empty()) return Log::Error("No waypoints provided for navigation.");
    m_Player = player;
    m_Waypoints = waypoints;
    m_CurrentWaypointIndex = 0;
    // The straight distance to the last waypoint at the start is the full scale for the arrow's
    // colour.
    m_MaxDistance = Distance(player->Position(), waypoints.back()->Position());
    arrowTransform->SetActive(true);
    targetArrowTransform->SetActive(showTargetArrow);
    // Without a parent the marker stays at the waypoint instead of moving with its holder.
    if (showTargetArrow) targetArrowTransform->SetParent({});
    StartAbility();
    Log::Info("Started waypoint navigation with {0} points.", waypoints.size());
}

void UpdateNavArrow::StopNavigationArrow() {
    Log::Info("Stopped Nav Arrow");
    StopAbility();
    m_Waypoints.clear();
    m_Player = {};
    arrowTransform->SetActive(false);
    targetArrowTransform->SetActive(false);
    targetArrowTransform->SetParent(itemsParentTransform);
}

void UpdateNavArrow::LateUpdate() {
    // The empty test must come before the index, which StopNavigationArrow leaves at its old
    // value.
    if (!m_Player || m_Waypoints.empty() || !m_Waypoints[m_CurrentWaypointIndex]) return;
    const bool isReached =
        Distance(m_Player->Position(), m_Waypoints[m_CurrentWaypointIndex]->Position()) <= waypointReachThreshold;
    // Moves on by at most one waypoint a frame and stays on the last: with three waypoints, index
    // 2 is kept until the route is stopped.
    if (isReached && m_CurrentWaypointIndex + 1 < m_Waypoints.size()) ++m_CurrentWaypointIndex;
    const Ref<SceneObject> target = m_Waypoints[m_CurrentWaypointIndex];
    // Tested again, because the index may just have moved to a waypoint that no longer exists.
    if (!target) return;
    PointArrow(target->Position());

    if (!targetArrowTransform->IsActiveSelf()) return;
    const auto time = static_cast<float>(Time::Now());
    // The height swings by floatAmplitude to either side of the offset. Both motions come straight
    // from the clock, so no state is kept between frames.
    targetArrowTransform->SetPose(
        target->Position() + targetArrowOffset + Axis::Up * floatAmplitude * std::sin(time * floatSpeed),
        Euler(0, time * rotateSpeed, 0));
}

void UpdateNavArrow::PointArrow(Vector3 target) {
    arrowTransform->SetPosition(m_Player->TransformPoint(m_IsPlayerInCar ? carOffSet : characterOffset));
    // Flattened, so that the arrow stays level when the waypoint is higher or lower.
    const Vector3 way = ProjectOnPlane(target - arrowTransform->Position(), Axis::Up);
    // Within about 3 cm of the target there is no clear direction, and the arrow keeps its last
    // one.
    if (SquaredLength(way) > 0.001f) arrowTransform->SetRotation(LookRotation(way));

    if (!m_Waypoints.back()) return;
    // The share of the starting distance still to go. With 200 m at the start and 50 m left it is
    // 0.25, which gives a colour of (0.25, 0.75, 0).
    const float remaining =
        InverseLerp(0, m_MaxDistance, Distance(m_Player->Position(), m_Waypoints.back()->Position()));
    arrowRenderer->GetMaterial()->SetMainColor({remaining, 1 - remaining, 0, 1});
}

}  // namespace NORV::Velkor
