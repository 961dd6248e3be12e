#pragma once

/// Makes skinned meshes for the shared body. Its parts are shapes that stand along y, and clothes are shells around
/// them.

#include "content/camera_character/human_body.h"
#include "platform/base/curve.h"
#include "platform/render/mesh_builder.h"

namespace NORV::Velkor {

/// A smooth solid, given by level cross-sections. Angles run clockwise from its front, seen from above.
class BodyShape {
public:
    struct Section {
        float y, halfWidth, front, back;
        /// Of the section's middle.
        float z = 0;
    };

    /// From the bottom up. A `squareness` of 2 gives ellipses.
    BodyShape(std::initializer_list<Section> sections, float squareness = 2);

    /// On its surface, or `lift` outside of it.
    Vector3 Point(float angle, float y, float lift = 0) const;
    const std::vector<float>& Heights() const { return m_Heights; }

private:
    Vector3 OnSurface(float angle, float y) const;

    std::vector<float> m_Heights;
    AnimationCurve m_HalfWidth, m_Front, m_Back, m_Middle;
    float m_Squareness;
};

/// A piece of a shape's surface.
struct Shell {
    /// Heights, by the angle from the front on either side, 0 to 180. Without one it reaches that end of the shape.
    AnimationCurve bottom{}, top{};
    Vector2 angles{0, 360};
    float lift = 0;
    /// The depth of folds that open towards its lower edge.
    float folds = 0;
    /// Around a whole turn, at the finest level of detail.
    int columns = 20;
    /// Without a number, rows follow the shape's sections.
    int rows = 0;
};

inline AnimationCurve At(float height) {
    return AnimationCurve::Constant(height);
}

/// The bones that carry a point of a shape.
using Skinning = std::function<BoneWeights(Vector3)>;
BoneWeights MixBones(std::initializer_list<std::pair<HumanBone, float>> shares);

class FigureMesher {
public:
    /// `detail` is 1 at the finest level, and less at the others.
    explicit FigureMesher(float detail) : m_Detail(detail) {}

    /// What follows is in that bone's space. Without a skinning it is carried by that bone alone.
    FigureMesher& On(HumanBone bone, Skinning skinning = {}, float scale = 1);
    /// What follows is in the space of the standing character.
    FigureMesher& OnBody(Skinning skinning);
    FigureMesher& Paint(Color color, int slot = 0);

    FigureMesher& Cover(const BodyShape& shape, const Shell& shell = {});
    FigureMesher& Blob(Vector3 center, Vector3 radii, Vector3 angles = {}, int segments = 10);
    FigureMesher& Block(Vector3 center, Vector3 size, Vector3 angles = {}, float bevel = 0);
    /// A tube through these points that swells from one radius to the other and back.
    FigureMesher& Cord(const std::vector<Vector3>& points, float endRadius, float middleRadius);
    FigureMesher& Digit(Vector3 from, Vector3 to, float fromRadius, float toRadius);
    /// Faces +z.
    FigureMesher& Card(Vector3 center, float size, Vector3 angles);

    /// Buttons, eyelids and the like are left out from afar.
    bool ShowsSmallParts() const { return m_Detail > 0.6f; }
    MeshPtr Build(std::string name);

private:
    int Segments(float finest) const;
    /// Places and skins what `add` draws.
    FigureMesher& Add(Vector3 position, Vector3 angles, const std::function<void()>& add);

    float m_Detail;
    MeshBuilder m_Builder;
    Matrix4 m_Space{1};
    Skinning m_Skinning;
};

}  // namespace NORV::Velkor
