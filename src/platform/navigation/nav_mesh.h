#pragma once

// Where walkers and drivers can go. A NavMesh is baked from a level's triangles, on any thread, and counts while a
// NavMeshSurface holds it.
//
//     floor.AddComponent<NavMeshSurface>(NavMesh::Build(mesh->positions, mesh->AllIndices()));
//     agent->SetDestination(spot);

#include <memory>
#include <optional>
#include <span>

#include "platform/scene/component.h"

namespace NORV {

/// Metres and degrees. Baking takes time and memory by the number of cells, so a large map needs large ones.
struct NavMeshSettings {
    float cellSize = 0.15f;
    float cellHeight = 0.05f;
    float agentRadius = 0.3f;
    float agentHeight = 1.8f;
    float maxClimb = 0.3f;
    float maxSlope = 45;
};

class NavMesh {
public:
    /// World-space triangles; those that face up can be walked on. Null, with an error logged, when none can.
    static std::shared_ptr<NavMesh> Build(std::span<const Vector3> positions, std::span<const uint32_t> indices,
                                          const NavMeshSettings& settings = {});
    ~NavMesh();

    /// The nearest point of the mesh, if it is within the radius.
    std::optional<Vector3> SamplePosition(Vector3 point, float radius) const;
    /// The corners of the way between the points of the mesh nearest to the two, both included; towards a goal that
    /// cannot be reached it ends as near as it gets. Empty when either is further than `radius` from the mesh.
    std::vector<Vector3> FindPath(Vector3 from, Vector3 to, float radius = 2) const;

private:
    struct Data;
    NavMesh();

    std::unique_ptr<Data> m_Data;
};
using NavMeshPtr = std::shared_ptr<NavMesh>;

class NavMeshSurface : public Component {
public:
    explicit NavMeshSurface(NavMeshPtr mesh = {}) : mesh(std::move(mesh)) {}

    NavMeshPtr mesh;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// The same questions, put to the enabled surfaces.
namespace Navigation {

std::optional<Vector3> SamplePosition(Vector3 point, float radius);
std::vector<Vector3> FindPath(Vector3 from, Vector3 to, float radius = 2);

}  // namespace Navigation

/// Walks its own position along a path, early in each frame.
class NavMeshAgent : public Component {
public:
    float speed = 1.4f;
    float angularSpeed = 300;  ///< degrees a second
    float radius = 0.3f;
    float stoppingDistance = 0.15f;
    /// Without it the object is left for its owner to move, which reads and writes `nextPosition`.
    bool updatePosition = true;
    bool updateRotation = true;
    bool isStopped = false;
    Vector3 nextPosition;

    /// Also ends a stop. False, and the agent stands, when there is no way.
    bool SetDestination(Vector3 destination);
    float RemainingDistance() const;

protected:
    void OnEnable() override;
    int ExecutionOrder() const override { return -100; }

private:
    void OnFrame() override;

    /// The corners still ahead.
    std::vector<Vector3> m_Path;
};

}  // namespace NORV
