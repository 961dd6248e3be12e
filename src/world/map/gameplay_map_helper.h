#pragma once

#include "core/data/game_state.h"
#include "world/map/world_focus.h"

namespace NORV {
class RigidBody;
}

namespace NORV::Velkor {

class CarProperties;
class CarSpawnPointController;

/// Each factor is 1 to copy that axis of the target, or 0 to hold it at zero.
struct FollowConfig {
    /// The object that follows.
    Ref<SceneObject> followTarget;
    Vector3 followAxis;
    Vector3 rotationAxis;
};

class FollowTarget : public Component {
public:
    void SetTarget(Ref<SceneObject> target) { m_Target = target; }

    std::vector<FollowConfig> followConfigs;

private:
    void OnLateFrame() override;

    Ref<SceneObject> m_Target;
};

/// Points a follower at the main camera when play starts.
class FollowVEHICLECar : public Component {
public:
    Ref<FollowTarget> followConfigs;

private:
    void OnCreate() override;
    void OnGameStateChanged(GameState state);
};

/// Picks the spawn point of a map, starts its moving things, and catches a car that falls through it.
/// It must be created before the map's streamer.
class GameplayMapHelper : public WorldFocusFollower {
public:
    void SetRandomSpawnTarget();
    Routine SnapToGroundAsync(Ref<RigidBody> body, Vector3 startPoint, float yOffset);

    /// A car in the air at or below this height has fallen.
    float lowestPointOfMap = 0;
    float highestPointOfMap = 0;
    Ref<CarSpawnPointController> carSpawnPointController;
    Ref<FollowTarget> cameraFollowTarget;
    /// A template that is instantiated when play starts; may be empty.
    std::string runTimeDynamicsPrefabPath;

protected:
    void OnFollowerCreate() override;
    void OnPlayStarted() override;

private:
    void OnFrame() override;

    Ref<CarProperties> m_PlayerCar;
    Ref<SceneObject> m_RuntimeDynamicObject;
};

}  // namespace NORV::Velkor
