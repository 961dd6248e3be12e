#pragma once

// Builds models from shapes. The builder has a pen (colour, material slot, placement, bone) that applies to whatever
// is added next. Any thread may use one.
//
//     MeshBuilder post;
//     post.SetColor(steel).Tube(path, 0.08f, 8);
//     post.SetSlot(1).At({0, 9, 2}).Box({}, {0.3f, 0.1f, 0.8f}, 0.04f);
//     renderer->SetMesh(post.Build("LampPost"));

#include <functional>
#include <span>

#include "platform/render/mesh.h"

namespace NORV {

struct LoftOptions {
    bool closedSections = true;  ///< the last point of a section joins its first
    bool capStart = false;
    bool capEnd = false;
    bool flip = false;        ///< face the other way
    float creaseAngle = 180;  ///< degrees; edges sharper than this stay hard
};

class MeshBuilder {
public:
    MeshBuilder& SetColor(Color color);
    /// The sub-mesh, and so the renderer's material slot.
    MeshBuilder& SetSlot(int slot);
    MeshBuilder& SetPlacement(const Matrix4& placement);
    /// Sets the placement from a position, Euler angles in degrees and a scale. With no arguments it resets it.
    MeshBuilder& At(Vector3 position = {}, Vector3 eulerAngles = {}, Vector3 scale = Vector3(1));
    /// Binds what follows to one bone. Blend joints afterwards through Data().boneWeights.
    MeshBuilder& SetBone(int bone);

    uint32_t AddVertex(Vector3 position, Vector3 normal = {0, 1, 0}, Vector2 uv = {});
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);

    /// Flat faces; corners run clockwise as seen from the front. A quad's start at the bottom left of its picture.
    MeshBuilder& Triangle(Vector3 a, Vector3 b, Vector3 c);
    MeshBuilder& Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Rect uv = {0, 0, 1, 1});
    /// A flat face of any outline that does not cross itself.
    MeshBuilder& Polygon(std::span<const Vector3> corners);

    /// With a bevel, the edges are rounded by that radius.
    MeshBuilder& Box(Vector3 center, Vector3 size, float bevel = 0);
    MeshBuilder& Ellipsoid(Vector3 center, Vector3 radii, int segments = 16);
    /// A capped cylinder, or a cone when the radii differ.
    MeshBuilder& Cylinder(Vector3 from, Vector3 to, float fromRadius, float toRadius, int segments = 12);
    /// A pipe along a path, capped. The second form takes a radius for each point.
    MeshBuilder& Tube(std::span<const Vector3> path, float radius, int segments = 8);
    MeshBuilder& Tube(std::span<const Vector3> path, std::span<const float> radii, int segments = 8);
    /// Turns a profile of (radius, height) points about the y axis. Listed from the bottom up, it faces outwards.
    MeshBuilder& Lathe(std::span<const Vector2> profile, int segments = 24, float creaseAngle = 40);
    /// Pushes an outline in the xy plane, of either direction, from z = -depth / 2 to depth / 2.
    MeshBuilder& Extrude(std::span<const Vector2> outline, float depth, float bevel = 0, float creaseAngle = 40);
    /// A skin through cross-sections of equally many points. It faces outwards when a section runs anticlockwise
    /// for someone looking along the loft (+x, +y, -x, -y for sections in rising z). u runs around, v along.
    MeshBuilder& Loft(const std::vector<std::vector<Vector3>>& sections, LoftOptions options = {});
    /// A smooth sheet over u and v in 0..1. It faces someone who sees u run right and v up.
    MeshBuilder& Patch(int columns, int rows, const std::function<Vector3(float u, float v)>& point);

    /// Adds a whole mesh at the pen's placement, tinted by the pen's colour; its slots follow on from the pen's.
    MeshBuilder& Merge(const MeshData& other);
    /// Adds the mirror image, across x = 0, of everything so far.
    MeshBuilder& MirrorX();
    /// Works out all normals anew, across vertices that share a position; sharper edges than this stay hard.
    MeshBuilder& SmoothNormals(float creaseAngle = 180);

    uint32_t VertexCount() const { return static_cast<uint32_t>(m_Data.positions.size()); }
    bool IsEmpty() const { return m_Data.positions.empty(); }
    MeshData& Data() { return m_Data; }
    /// Hands the data over and leaves the builder empty.
    MeshPtr Build(std::string name = {});

private:
    void AddRoundedBox(Vector3 center, Vector3 size, float bevel);

    MeshData m_Data;
    Color32 m_Color{255, 255, 255, 255};
    int m_Slot = 0;
    int m_Bone = -1;
    Matrix4 m_Placement{1};
    glm::mat3 m_NormalPlacement{1};
    bool m_IsMirrored = false;
};

/// Triangles that fill an outline which does not cross itself, as indices into it, running the way the outline does.
std::vector<uint32_t> Triangulate(std::span<const Vector2> outline);

/// A curve through all the points, with `steps` pieces between each two.
std::vector<Vector3> SmoothPath(std::span<const Vector3> points, int steps, bool closed = false);

}  // namespace NORV
