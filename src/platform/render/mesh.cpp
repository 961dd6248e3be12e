/*
 * Holds triangle data in ordinary memory and brings the graphics card's copy up to date when Gpu
 * is called. A version number links the two: changes raise it, and Gpu uploads only when its own
 * differs.
 */
#include "platform/render/mesh.h"

#include "platform/render/internal/gpu_mesh.h"
#include "platform/render/mesh_builder.h"

namespace NORV {

MeshPtr Mesh::Create(MeshData data) {
    auto mesh = std::make_shared<Mesh>(std::move(data));
    mesh->RecalculateBounds();
    return mesh;
}

const MeshPtr& Mesh::Quad() {
    static const MeshPtr quad =
        MeshBuilder().Quad({-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}).Build("Quad");
    return quad;
}

const MeshPtr& Mesh::Cube() {
    static const MeshPtr cube = MeshBuilder().Box({}, Vector3(1)).Build("Cube");
    return cube;
}

const MeshPtr& Mesh::Sphere() {
    static const MeshPtr sphere = MeshBuilder().Ellipsoid({}, Vector3(0.5f), 32).Build("Sphere");
    return sphere;
}

Mesh::Mesh(MeshData data) : MeshData(std::move(data)) {}

// Defined here because unique_ptr needs the complete GpuMesh to delete it.
Mesh::~Mesh() = default;

MeshPtr Mesh::Copy() const {
    // Only the MeshData part is copied, bounds included; the copy starts at version 1 with no
    // buffers of its own yet.
    return std::make_shared<Mesh>(static_cast<const MeshData&>(*this));
}

void Mesh::Replace(MeshData data) {
    static_cast<MeshData&>(*this) = std::move(data);
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    // Starting from a real vertex keeps the origin out of the box unless the mesh reaches it.
    Vector3 min = positions.empty() ? Vector3(0) : positions.front();
    Vector3 max = min;
    for (const Vector3& position : positions) {
        min = glm::min(min, position);
        max = glm::max(max, position);
    }
    bounds = Bounds::FromCorners(min, max);
}

size_t Mesh::TriangleCount() const {
    size_t count = 0;
    for (const auto& indices : subMeshes) count += indices.size() / 3;
    return count;
}

std::vector<uint32_t> Mesh::AllIndices() const {
    std::vector<uint32_t> all;
    // All sub-meshes index the same vertex lists, so they join without an offset.
    for (const auto& indices : subMeshes) all.insert(all.end(), indices.begin(), indices.end());
    return all;
}

GpuMesh& Mesh::Gpu() {
    if (!m_Gpu) m_Gpu = std::make_unique<GpuMesh>();
    // A line's mesh is created at version 1 and replaced at once, so it arrives here as 2 and the
    // flag is already true for its first upload.
    if (m_Gpu->version != m_Version) {
        // One that was changed before it was first drawn, such as a particle system's, is rebuilt as it is drawn.
        m_Gpu->Upload(*this, m_Gpu->version != 0 || m_Version != 1);
        m_Gpu->version = m_Version;
    }
    return *m_Gpu;
}

}  // namespace NORV
