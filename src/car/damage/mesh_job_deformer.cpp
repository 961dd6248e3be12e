/*
 * Bends one mesh around a point of impact on worker threads and finds the texture coordinate where
 * the paint should be marked. DeformMesh first finishes the previous job, then looks for the
 * nearest vertex, schedules a MeshDeformJob over the working arrays and returns the coordinate
 * without waiting. CompleteJob later waits for the job and copies the arrays into the mesh on
 * show. The original mesh is never changed: it supplies the first working copy, the limit for
 * dents and the shape that RepairMesh puts back.
 */
#include "car/damage/mesh_job_deformer.h"

#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace NORV::Velkor {
namespace {

constexpr size_t BatchSize = 1024;
// Fixed rather than random, so the same hit bends the mesh the same way when it is replayed.
constexpr Vector3 Tilt{-0.9998741f, -0.9685051f, 0.2328081f};

/// Its index and its squared distance. Written out in floats because it runs on the main thread.
std::pair<size_t, float> NearestVertex(const std::vector<Vector3>& vertices, Vector3 point) {
    // A mesh without vertices leaves the distance at infinity, which DeformMesh rejects as out of
    // reach.
    std::pair<size_t, float> nearest{0, Infinity};
    const Vector3* vertex = vertices.data();
    for (size_t index = 0, count = vertices.size(); index < count; ++index, ++vertex) {
        const float x = vertex->x - point.x, y = vertex->y - point.y, z = vertex->z - point.z;
        const float distance = x * x + y * y + z * z;
        if (distance < nearest.second) nearest = {index, distance};
    }
    return nearest;
}

}  // namespace

// Each batch writes only to the vertices from first up to but not including end, so batches can
// run side by side without locks.
void MeshDeformJob::Execute(size_t first, size_t end) const {
    for (size_t index = first; index < end; ++index) {
        Vector3& vertex = damagedVertices[index];
        const float distance = Distance(vertex, contactPoint);
        if (distance > settings.damageRadius) continue;
        // A mesh may come without normals; its vertices still move.
        if (index < normals.size()) {
            Vector3& normal = normals[index];
            const Vector3 outwards = Normalized(ProjectOnPlane(vertex - contactPoint, normal));
            // Uses the vertex before it moves. A push against the normal makes the dot product
            // negative, which leans the normal towards the contact, as on the wall of a dent.
            normal = Normalized(normal + outwards * (Dot(push, normal) / settings.damageRadius));
        }
        // Full push at the contact and none at the radius: at 0.1 of a radius of 0.5, 80 percent
        // is left.
        vertex += push * (1 - distance / settings.damageRadius);
        if (settings.maximumDamage <= 0) continue;
        // Measured from the original position, so repeated hits cannot add up beyond
        // maximumDamage. A limit of zero or less means none.
        vertex = originalVertices[index] + ClampLength(vertex - originalVertices[index], settings.maximumDamage);
    }
}

MeshJobDeformer::MeshJobDeformer(MeshRenderer& target, const DeformationSettings& settings)
    : m_Target(&target), m_Settings(settings), m_Original(target.mesh) {}

std::optional<Vector2> MeshJobDeformer::DeformMesh(float impulse, Vector3 contact, Vector3 carPosition) {
    if (!m_Target || !Object().IsActive()) return {};
    // The last job must be done before its arrays are used again, and its result shown before the
    // search below reads the mesh.
    CompleteJob();
    const Mesh& shown = m_Mesh ? *m_Mesh : *m_Original;
    const Vector3 localContact = Object().InverseTransformPoint(contact);
    // A cheap test against the bounds that spares distant meshes the walk over all their vertices.
    if (Distance(shown.bounds.ClosestPoint(localContact), localContact) > m_Settings.damageRadius) return {};
    const auto [vertex, squaredDistance] = NearestVertex(shown.positions, localContact);
    if (squaredDistance > m_Settings.damageRadius * m_Settings.damageRadius) return {};

    if (impulse > m_Settings.minimumCollisionImpulse) {
        // Filled only for the first dent after a start or a repair; later hits build on the
        // vertices already bent.
        if (m_DamageMeshVertices.empty()) {
            m_DamageMeshVertices = m_Original->positions;
            m_DamageMeshNormals = m_Original->normals;
        }
        const Vector3 inwards = Euler(Tilt * m_Settings.randomizeVertices) * Normalized(carPosition - contact);
        // Impulse 5 gives half of damageMultiplier, and 10 gives all of it.
        const Vector3 push = Object().InverseTransformDirection(inwards) * (impulse * m_Settings.damageMultiplier / 10);
        const MeshDeformJob job{m_Settings,           localContact,       push, m_Original->positions,
                                m_DamageMeshVertices, m_DamageMeshNormals};
        m_Job = Jobs::ParallelFor(m_DamageMeshVertices.size(), BatchSize,
                                  [job](size_t first, size_t end) { job.Execute(first, end); });
        m_IsJobScheduled = true;
    }
    // Reached by hits too weak to bend the mesh as well, so those can still mark the paint.
    return DentCoordinate(vertex);
}

std::optional<Vector2> MeshJobDeformer::DentCoordinate(size_t vertex) const {
    const auto isPaint = [](const MaterialPtr& material) {
        return material && material->name.find("Body_Mat") != std::string::npos;
    };
    if (std::ranges::none_of(m_Target->materials, isPaint)) return {};
    if (vertex < m_Original->uv3.size()) return m_Original->uv3[vertex];
    Log::Error("UV Channel 2 Not Available In {}", Object().Name());
    return {};
}

void MeshJobDeformer::CompleteJob() {
    // Clearing the flag here makes each job's result go to the mesh once.
    if (!std::exchange(m_IsJobScheduled, false)) return;
    m_Job.Wait();
    ShowVertices();
}

void MeshJobDeformer::ShowVertices() {
    if (!m_Target) return;
    if (!m_Mesh) {
        // Other renderers may share the original, so the first dent gives this one a mesh of its
        // own.
        m_Mesh = m_Original->Copy();
        m_Mesh->name += "_Instance";
        m_Target->mesh = m_Mesh;
    }
    m_Mesh->positions = m_DamageMeshVertices;
    m_Mesh->normals = m_DamageMeshNormals;
    // DeformMesh tests the next hit against these bounds, so they have to follow the bent shape.
    m_Mesh->RecalculateBounds();
    m_Mesh->MarkChanged();
}

void MeshJobDeformer::RepairMesh() {
    // The job may still be using the working arrays, so they must not be cleared before it ends.
    m_Job.Wait();
    m_IsJobScheduled = false;
    // Being empty is what tells the next DeformMesh to start again from the original positions and
    // normals.
    m_DamageMeshVertices.clear();
    m_Mesh = nullptr;
    if (m_Target) m_Target->mesh = m_Original;
}

}  // namespace NORV::Velkor
