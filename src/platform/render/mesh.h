#pragma once

// Triangles. The data is plain and stays readable; it goes to the graphics card when first drawn, so a worker thread
// may build a mesh. Shapes are easiest made with MeshBuilder. To change one that is in use:
//
//     MeshPtr dented = mesh->Copy();
//     dented->positions[i] += push;
//     dented->MarkChanged();
//
// A triangle faces the side from which its corners run clockwise, which is where cross(b - a, c - a) points.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/render/image.h"
#include "platform/render/render_types.h"

namespace NORV {

struct GpuMesh;

inline constexpr int MaxBones = 64;

struct BoneWeights {
    std::array<uint8_t, 4> bones{};
    std::array<float, 4> weights{1, 0, 0, 0};  ///< add up to 1
};

struct BlendShape {
    std::string name;
    std::vector<Vector3> offsets;        ///< of each vertex at weight 100
    std::vector<Vector3> normalOffsets;  ///< may be empty
};

/// Every per-vertex list is either empty or as long as `positions`.
struct MeshData {
    std::string name;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Color32> colors;  ///< multiply the material's colour; white when absent
    std::vector<Vector2> uv;
    std::vector<Vector2> uv2;
    std::vector<Vector2> uv3;
    std::vector<BoneWeights> boneWeights;
    std::vector<Matrix4> bindPoses;  ///< from the mesh's space into each bone's
    std::vector<BlendShape> blendShapes;
    std::vector<std::vector<uint32_t>> subMeshes;  ///< three indices a triangle; one list for each material slot
    Bounds bounds;
};

class Mesh : public MeshData {
public:
    /// Works out the bounds.
    static MeshPtr Create(MeshData data = {});
    /// One unit wide and high, centred, seen from -z.
    static const MeshPtr& Quad();
    /// One unit each way, centred.
    static const MeshPtr& Cube();
    /// One unit across.
    static const MeshPtr& Sphere();

    explicit Mesh(MeshData data);
    ~Mesh();

    MeshPtr Copy() const;

    /// Call after writing to the data of a mesh that may have been drawn.
    void MarkChanged() { ++m_Version; }
    /// Takes over new data, bounds included.
    void Replace(MeshData data);
    uint32_t Version() const { return m_Version; }
    void RecalculateBounds();

    size_t TriangleCount() const;
    /// The indices of all sub-meshes in one list, as a collider wants them.
    std::vector<uint32_t> AllIndices() const;

    /// For code inside the renderer: the buffers, brought up to date.
    GpuMesh& Gpu();

private:
    std::unique_ptr<GpuMesh> m_Gpu;
    uint32_t m_Version = 1;
};

}  // namespace NORV
