#pragma once

// Beside a VehicleController: chases the nearest of its targets, steers round what its feelers touch, and backs out
// when it is stuck. It drives through the same inputs as a player.

#include <vector>

#include "platform/scene/component.h"

namespace NORV {

class VehicleController;

class VehicleAiDriver : public Component {
public:
    std::vector<Ref<SceneObject>> targets;
    /// Targets further away than this are ignored.
    float chaseDistance = 200;
    /// It stops this far from a target that stands still.
    float stopDistance = 8;
    /// Of the feelers at a standstill; they grow with the speed.
    float obstacleRayLength = 5;
    /// Heads for the corners of the way over the enabled navigation meshes, rather than straight at the target,
    /// where a way is found.
    bool followNavigation = false;

protected:
    void OnEnable() override;
    void OnDisable() override;
    int ExecutionOrder() const override { return -1001; }

private:
    void OnFrame() override;
    Ref<SceneObject> NearestTarget() const;
    float Avoidance() const;
    /// Where to head for on the way to the target.
    Vector3 NextPointTowards(Vector3 target);

    Ref<VehicleController> m_Vehicle;
    /// The corners still ahead, and when they were last worked out.
    std::vector<Vector3> m_Corners;
    float m_SinceRoute = 0;
    float m_StuckTime = 0;
    float m_ReverseTimeLeft = 0;
};

}  // namespace NORV
