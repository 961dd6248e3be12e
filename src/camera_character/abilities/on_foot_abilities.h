#pragma once

/// Small abilities of the player's character that run beside whatever else it does.

#include "camera_character/character/car_character_drive_source.h"
#include "camera_character/data/character_events.h"
#include "platform/character/ability.h"

namespace NORV {
class Renderer;
}

namespace NORV::Velkor {

class CareerData;

/// Lets the character through a car that overlaps it, so that it is not shoved about, until the two have parted.
class IgnoreVehicleCollision : public Ability {
public:
    IgnoreVehicleCollision() { startType = AbilityStartType::Automatic; }

    void IgnoreCollision(Ref<IVehicleSource> source);
    void ClearAllVehicleCollisions();

    bool IsConcurrent() const override { return true; }

protected:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void AbilityStopped(bool force) override { ClearAllVehicleCollisions(); }
    void OnDestroy() override { ClearAllVehicleCollisions(); }

private:
    bool IsIgnoring(Ref<IVehicleSource> source) const;
    void Restore(const IVehicleSource& source) const;

    std::vector<Ref<IVehicleSource>> m_VehicleSources;
};

/// Holds a character on foot where it is while the camera is far away, and until there is ground under it again.
class KinematicFreeze : public Ability {
public:
    KinematicFreeze();

    bool IsFrozen() const { return m_FreezePosition.has_value(); }

    bool IsConcurrent() const override { return true; }
    bool CanStartAbility() override { return !IsInVehicle(); }
    bool CanStopAbility(bool force) override { return force || IsInVehicle(); }

protected:
    void AbilityStarted() override;
    void AbilityStopped(bool force) override;
    void Update() override;
    void UpdatePosition() override;

private:
    bool IsInVehicle() const;

    std::optional<Vector3> m_FreezePosition;
};

/// An arrow over the player that points along a route, red when far from its end and green when near.
class UpdateNavArrow : public Ability {
public:
    Ref<SceneObject> arrowTransform;
    Ref<Renderer> arrowRenderer;
    /// In the player's space.
    Vector3 characterOffset;
    Vector3 carOffSet;
    /// The marker that floats over the waypoint, and where it is kept in between.
    Ref<SceneObject> targetArrowTransform;
    Ref<SceneObject> itemsParentTransform;
    Vector3 targetArrowOffset;
    float floatAmplitude = 0;
    float floatSpeed = 0;
    float rotateSpeed = 0;  ///< degrees a second
    float waypointReachThreshold = 5;

    void UpdateNavigationWaypoints(Ref<SceneObject> player, const std::vector<Ref<SceneObject>>& waypoints,
                                   bool showTargetArrow);
    void StopNavigationArrow();

    bool IsConcurrent() const override { return true; }

protected:
    void OnStart() override { OnEnabledChanged(); }
    void OnEnabledChanged() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void OnDriveStatusChanged(bool isDriving) { m_IsPlayerInCar = isDriving; }
    void PointArrow(Vector3 target);

    Asset<CareerData> m_CareerData;
    Asset<BoolScriptableEvent> m_DriveStatusChangedEvent{Events::DriveStatusChanged};
    Ref<SceneObject> m_Player;
    std::vector<Ref<SceneObject>> m_Waypoints;
    size_t m_CurrentWaypointIndex = 0;
    float m_MaxDistance = 0;
    bool m_IsPlayerInCar = true;
};

}  // namespace NORV::Velkor
