#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/base/jobs.h"
#include "platform/render/render_types.h"
#include "platform/scene/component.h"

namespace NORV {
class MeshRenderer;
}

namespace NORV::Velkor {

struct DeformationSettings {
    /// Degrees by which the push is tilted, so that a dent is not perfectly even.
    float randomizeVertices = 1;
    float damageRadius = 0.5f;
    /// An impulse of 1 pushes by a tenth of this, in metres.
    float damageMultiplier = 1;
    /// The furthest that a vertex moves; 0 is no limit.
    float maximumDamage = 0.5f;
    /// A lighter hit only scratches the paint.
    float minimumCollisionImpulse = 0.5f;
};

/// One hit on a mesh, in the mesh's space.
struct MeshDeformJob {
    void Execute(size_t first, size_t end) const;

    DeformationSettings settings;
    Vector3 contactPoint;
    /// Of a vertex at the contact itself.
    Vector3 push;
    std::span<const Vector3> originalVertices;
    std::span<Vector3> damagedVertices;
    /// Bent with the slope of the dent, or it would shine like whole paint. May be empty.
    std::span<Vector3> normals;
};

/// Gives a renderer its own copy of its mesh, and dents that on the worker threads.
class MeshJobDeformer : public Component {
public:
    MeshJobDeformer(MeshRenderer& target, const DeformationSettings& settings);
    ~MeshJobDeformer() override { m_Job.Wait(); }

    Ref<MeshRenderer> Target() const { return m_Target; }
    /// Pushes the mesh around the contact towards the car's position; the result shows at the end of the frame.
    /// On painted bodywork it returns where the hit lies on the damage map.
    std::optional<Vector2> DeformMesh(float impulse, Vector3 contact, Vector3 carPosition);
    void RepairMesh();
    bool IsJobCompleted() const { return !m_IsJobScheduled; }

private:
    void OnLateFrame() override { CompleteJob(); }
    void OnDisable() override { CompleteJob(); }
    void CompleteJob();
    void ShowVertices();
    std::optional<Vector2> DentCoordinate(size_t vertex) const;

    Ref<MeshRenderer> m_Target;
    DeformationSettings m_Settings;
    MeshPtr m_Original;
    /// Made at the first hit, since most meshes are never touched.
    MeshPtr m_Mesh;
    /// Both belong to the job while one is scheduled.
    std::vector<Vector3> m_DamageMeshVertices;
    std::vector<Vector3> m_DamageMeshNormals;
    Job m_Job;
    bool m_IsJobScheduled = false;
};

}  // namespace NORV::Velkor
