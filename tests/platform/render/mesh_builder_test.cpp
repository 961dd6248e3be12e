/*
 * Builds solids, smoothed boxes and a patch, then judges them by measured volume and normals
 * instead of by vertex lists. A helper sums a signed volume over all triangles, which goes wrong
 * when a face is flipped or missing, and the first test compares that sum with the volume known
 * from geometry. The remaining tests read normals and index counts directly.
 */
#include "platform/render/mesh_builder.h"

namespace NORV {
namespace {

/// Negative when the faces point inwards, and wrong when one is missing.
float Volume(const Mesh& mesh) {
    const std::vector<uint32_t> indices = mesh.AllIndices();
    float sum = 0;
    for (size_t i = 0; i < indices.size(); i += 3) {
        const Vector3 a = mesh.positions[indices[i]], b = mesh.positions[indices[i + 1]],
                      c = mesh.positions[indices[i + 2]];
        EXPECT_GE(Dot(Cross(b - a, c - a), mesh.normals[indices[i]]), -1e-6f) << mesh.name;
        // Signed volume of the tetrahedron between the origin and the triangle. On a closed
        // surface the parts outside the solid cancel out, so it may stand anywhere.
        sum += Dot(a, Cross(b, c)) / 6;
    }
    return sum;
}

TEST(MeshBuilderTest, SolidsAreClosedAndFaceOutwards) {
    // An L of area 2 * 2 - 1 = 3; extruded by 2 it has volume 6.
    const std::vector<Vector2> elbow = {{1, 1}, {1, 3}, {2, 3}, {2, 2}, {3, 2}, {3, 1}};
    const std::vector<Vector2> can = {{0, 1}, {1, 1}, {1, 3}, {0, 3}};
    const std::pair<MeshPtr, float> solids[] = {
        {MeshBuilder().Box({5, 1, 2}, {1, 2, 3}).Build("box"), 6},
        {MeshBuilder().Box({5, 1, 2}, {1, 2, 3}, 0.05f).Build("rounded box"), 6},
        {MeshBuilder().Ellipsoid({1, 1, 1}, {1, 2, 3}, 48).Build("ellipsoid"), 8 * Pi},
        {MeshBuilder().Cylinder({1, 1, 1}, {1, 4, 1}, 1, 0, 48).Build("cone"), Pi},
        {MeshBuilder().Lathe(can, 48).Build("lathe"), 2 * Pi},
        {MeshBuilder().Extrude(elbow, 2, 0.02f).Build("concave extrusion"), 6},
        {MeshBuilder().At({3, 0, 0}, {10, 20, 30}, {2, 1, 1}).Merge(*Mesh::Cube()).MirrorX().Build("mirrored"), 4},
    };
    for (const auto& [mesh, volume] : solids) EXPECT_NEAR(Volume(*mesh), volume, volume * 0.02f) << mesh->name;
}

TEST(MeshBuilderTest, SmoothingKeepsEdgesSharperThanTheCreaseAngle) {
    const MeshPtr hard = MeshBuilder().Box({}, Vector3(1)).SmoothNormals(60).Build();
    // Box faces meet at 90 degrees, above the crease of 60, so each normal stays on one axis. A
    // blended (1, 1, 1) / √3 would give 1.73.
    for (const Vector3& normal : hard->normals) EXPECT_NEAR(std::abs(normal.x + normal.y + normal.z), 1, 1e-5f);
    const MeshPtr soft = MeshBuilder().Box({}, Vector3(1)).SmoothNormals().Build();
    for (size_t i = 0; i < soft->normals.size(); ++i) EXPECT_LT(Angle(soft->normals[i], soft->positions[i]), 0.1f);
}

TEST(MeshBuilderTest, APatchFacesWhoeverSeesURunRightAndVUp) {
    const MeshPtr sheet =
        MeshBuilder().SetSlot(1).Patch(2, 2, [](float u, float v) { return Vector3(u, v, 0); }).Build();
    EXPECT_EQ(sheet->normals.front(), Axis::Back);
    // 2 * 2 cells of two triangles make 24 indices.
    EXPECT_EQ(sheet->subMeshes.at(1).size(), 24u);
}

}  // namespace
}  // namespace NORV
