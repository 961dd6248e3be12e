/*
 * Builds one skinned mesh from simple solids and from shells laid over body shapes. On or OnBody
 * chooses the space and the skinning for the shapes that follow, so one of them must come before
 * the first shape. Each shape goes through Add, which places its vertices in the space of the
 * standing character and gives them bone weights. Build then adds the bind poses, taken in the
 * same modelling pose that placed the shapes.
 */
#include "content/camera_character/figure_mesher.h"

namespace NORV::Velkor {
namespace {

/// The step by which slopes are measured, in metres and in degrees.
constexpr float HeightStep = 0.001f, AngleStep = 1;

Matrix4 BoneMatrix(HumanBone bone) {
    const Pose pose = StandardAvatar()->BonePose(ModellingPose(), bone);
    return ComposeMatrix(pose.position, pose.rotation, Vector3(1));
}

/// Outwards, on a surface given by angle and height.
Vector3 NormalOf(const std::function<Vector3(float, float)>& surface, float angle, float y) {
    // Crosses the slopes along the angle and along the height: at the front they point to +x and
    // +y, which gives +z. The floor of 1e-9 avoids dividing by zero where a section shrinks to a
    // point.
    const Vector3 around = surface(angle + AngleStep, y) - surface(angle - AngleStep, y);
    const Vector3 upwards = surface(angle, y + HeightStep) - surface(angle, y - HeightStep);
    return Normalized(Cross(around / std::max(Length(around), 1e-9f), upwards / HeightStep));
}

/// As shares of the way from `bottom` to `top`: every section in between, and halfway between them when fine.
std::vector<float> RowsAtSections(const std::vector<float>& heights, float bottom, float top, bool isFine) {
    // Sections within 4 mm of an end get no row, as it would make a sliver beside the end's own
    // row.
    constexpr float Nearest = 0.004f;
    std::vector<float> rows{0};
    const auto add = [&](float row) {
        if (isFine) rows.push_back((rows.back() + row) / 2);
        rows.push_back(row);
    };
    for (const float height : heights) {
        if (height > bottom + Nearest && height < top - Nearest) add(InverseLerp(bottom, top, height));
    }
    add(1);
    return rows;
}

}  // namespace

BodyShape::BodyShape(std::initializer_list<Section> sections, float squareness) : m_Squareness(squareness) {
    const auto curveOf = [&](float Section::* measure) {
        std::vector<Vector2> points;
        for (const Section& section : sections) points.emplace_back(section.y, section.*measure);
        return AnimationCurve::Smooth(points);
    };
    for (const Section& section : sections) m_Heights.push_back(section.y);
    m_HalfWidth = curveOf(&Section::halfWidth);
    m_Front = curveOf(&Section::front);
    m_Back = curveOf(&Section::back);
    m_Middle = curveOf(&Section::z);
}

Vector3 BodyShape::OnSurface(float angle, float y) const {
    const float x = std::sin(angle * DegToRad), z = std::cos(angle * DegToRad);
    // With a squareness of 2 the swell is 1. With 4 it is about 1.19 at 45 degrees, which pushes
    // the corners out towards a rounded box.
    const float swell =
        std::pow(std::pow(std::abs(x), m_Squareness) + std::pow(std::abs(z), m_Squareness), -1 / m_Squareness);
    return {x * swell * m_HalfWidth.Evaluate(y), y,
            m_Middle.Evaluate(y) + z * swell * (z > 0 ? m_Front : m_Back).Evaluate(y)};
}

Vector3 BodyShape::Point(float angle, float y, float lift) const {
    if (lift == 0) return OnSurface(angle, y);
    // Moves along the normal, so where the surface slopes the lifted point does not stay at height
    // y.
    return OnSurface(angle, y) +
           NormalOf([this](float a, float height) { return OnSurface(a, height); }, angle, y) * lift;
}

BoneWeights MixBones(std::initializer_list<std::pair<HumanBone, float>> shares) {
    std::vector<std::pair<HumanBone, float>> strongest(shares);
    std::ranges::sort(strongest, std::greater(), &std::pair<HumanBone, float>::second);
    BoneWeights mix;
    // Keeps as many of the largest shares as a vertex holds, or fills up with zero shares.
    // Dividing by their sum, which must not be 0, turns 3 and 1 into 0.75 and 0.25.
    strongest.resize(mix.bones.size());
    float total = 0;
    for (const auto& [bone, share] : strongest) total += share;
    for (size_t index = 0; index < strongest.size(); ++index) {
        mix.bones[index] = static_cast<uint8_t>(strongest[index].first);
        mix.weights[index] = strongest[index].second / total;
    }
    return mix;
}

FigureMesher& FigureMesher::On(HumanBone bone, Skinning skinning, float scale) {
    m_Space = BoneMatrix(bone) * ComposeMatrix({}, {}, Vector3(scale));
    m_Skinning = skinning ? std::move(skinning) : [bone](Vector3) { return MixBones({{bone, 1}}); };
    return *this;
}

FigureMesher& FigureMesher::OnBody(Skinning skinning) {
    m_Space = Matrix4(1);
    // There is no bone to fall back on here, so an empty skinning would throw once Add calls it
    // for a vertex.
    m_Skinning = std::move(skinning);
    return *this;
}

FigureMesher& FigureMesher::Paint(Color color, int slot) {
    m_Builder.SetColor(color).SetSlot(slot);
    return *this;
}

int FigureMesher::Segments(float finest) const {
    return std::max(4, RoundToInt(finest * m_Detail));
}

FigureMesher& FigureMesher::Add(Vector3 position, Vector3 angles, const std::function<void()>& add) {
    const uint32_t first = m_Builder.VertexCount();
    m_Builder.SetBone(0).SetPlacement(m_Space * ComposeMatrix(position, Euler(angles), Vector3(1)));
    add();
    MeshData& mesh = m_Builder.Data();
    // The positions are in body space by now. Only m_Space is undone, not the shape's own place
    // and turn, so a skinning sees all shapes that follow one On in the same coordinates.
    const Matrix4 toSpace = glm::inverse(m_Space);
    for (uint32_t vertex = first; vertex < m_Builder.VertexCount(); ++vertex) {
        mesh.boneWeights[vertex] = m_Skinning(Vector3(toSpace * Vector4(mesh.positions[vertex], 1)));
    }
    return *this;
}

FigureMesher& FigureMesher::Cover(const BodyShape& shape, const Shell& shell) {
    constexpr float FoldsAround = 7;
    const auto edge = [&](const AnimationCurve& curve, float angle, float end) {
        // The two sides mirror each other: 90 and 270 degrees both read the curve at 90.
        return curve.IsEmpty() ? end : curve.Evaluate(std::abs(DeltaAngle(0, angle)));
    };
    const auto bottomAt = [&](float angle) { return edge(shell.bottom, angle, shape.Heights().front()); };
    const auto topAt = [&](float angle) { return edge(shell.top, angle, shape.Heights().back()); };
    const auto surface = [&](float angle, float y) {
        // Grows from nothing at the top edge to full depth at the bottom one. The number of folds
        // must be whole for the surface to meet itself after 360 degrees.
        const float fold = shell.folds * InverseLerp(topAt(angle), bottomAt(angle), y) *
                           (1 + std::cos(angle * FoldsAround * DegToRad)) / 2;
        const Vector3 point = shape.Point(angle, y, shell.lift);
        return point + Normalized(Vector3(point.x, 0, point.z)) * fold;
    };

    const float middle = (shell.angles.x + shell.angles.y) / 2;
    // Rows are shares, not heights, so that each column can stretch them between its own edges.
    // They match the sections exactly only where the edges are as high as at the middle angle.
    std::vector<float> rows = RowsAtSections(shape.Heights(), bottomAt(middle), topAt(middle), m_Detail >= 1);
    if (shell.rows > 0) {
        // 5 rows at a detail of 0.5 make 3 bands, hence 4 lines at 0, 1/3, 2/3 and 1.
        rows.resize(CeilToInt(static_cast<float>(shell.rows) * m_Detail) + 1);
        for (size_t row = 0; row < rows.size(); ++row)
            rows[row] = static_cast<float>(row) / static_cast<float>(rows.size() - 1);
    }
    const int columns = std::max(1, CeilToInt(static_cast<float>(Segments(static_cast<float>(shell.columns))) *
                                              (shell.angles.y - shell.angles.x) / 360));

    return Add({}, {}, [&] {
        const uint32_t first = m_Builder.VertexCount();
        for (const float row : rows) {
            // One vertex more than there are columns: in a full turn the last lies on the first,
            // but needs its own texture coordinate, 0.7 instead of 0.
            for (int column = 0; column <= columns; ++column) {
                const float angle =
                    Lerp(shell.angles.x, shell.angles.y, static_cast<float>(column) / static_cast<float>(columns));
                const float y = Lerp(bottomAt(angle), topAt(angle), row);
                // Texture coordinates are about metres: round a head, and up and over it.
                const Vector3 point = surface(angle, y);
                const Vector2 uv{angle / 360 * 0.7f, y - Length(Vector2(point.x, point.z)) * 0.8f};
                m_Builder.AddVertex(point, NormalOf(surface, angle, y), uv);
            }
        }
        const uint32_t stride = columns + 1;
        for (uint32_t corner = first; corner + stride < m_Builder.VertexCount(); ++corner) {
            // The last vertex of a row is skipped, since the next index already belongs to the
            // start of the row above.
            if ((corner - first + 1) % stride != 0)
                m_Builder.AddQuad(corner, corner + 1, corner + stride + 1, corner + stride);
        }
    });
}

FigureMesher& FigureMesher::Blob(Vector3 center, Vector3 radii, Vector3 angles, int segments) {
    return Add(center, angles, [&] { m_Builder.Ellipsoid({}, radii, Segments(static_cast<float>(segments))); });
}

FigureMesher& FigureMesher::Block(Vector3 center, Vector3 size, Vector3 angles, float bevel) {
    return Add(center, angles, [&] { m_Builder.Box({}, size, ShowsSmallParts() ? bevel : 0); });
}

FigureMesher& FigureMesher::Cord(const std::vector<Vector3>& points, float endRadius, float middleRadius) {
    std::vector<float> radii;
    for (size_t index = 0; index < points.size(); ++index) {
        // Needs at least two points. Five of them get 0, 0.71, 1, 0.71 and 0 of the way to the
        // middle radius.
        radii.push_back(Lerp(endRadius, middleRadius,
                             std::sin(Pi * static_cast<float>(index) / static_cast<float>(points.size() - 1))));
    }
    return Add({}, {}, [&] { m_Builder.Tube(points, radii, Segments(6)); });
}

FigureMesher& FigureMesher::Digit(Vector3 from, Vector3 to, float fromRadius, float toRadius) {
    const Vector3 way = Normalized(to - from);
    // Narrower rings round off both ends, so the tube reaches a full radius past `to`. The two
    // points must differ to give a direction.
    const std::array points{from - way * fromRadius * 0.8f, from, to, to + way * toRadius * 0.6f, to + way * toRadius};
    const std::array radii{fromRadius * 0.5f, fromRadius, toRadius, toRadius * 0.8f, toRadius * 0.25f};
    return Add({}, {}, [&] { m_Builder.Tube(points, radii, Segments(6)); });
}

FigureMesher& FigureMesher::Card(Vector3 center, float size, Vector3 angles) {
    const float half = size / 2;
    return Add(center, angles,
               [&] { m_Builder.Quad({half, -half, 0}, {half, half, 0}, {-half, half, 0}, {-half, -half, 0}); });
}

MeshPtr FigureMesher::Build(std::string name) {
    // In the order of HumanBone, because MixBones stores a bone's number as its index.
    for (int bone = 0; bone < HumanBoneCount; ++bone)
        m_Builder.Data().bindPoses.push_back(glm::inverse(BoneMatrix(static_cast<HumanBone>(bone))));
    return m_Builder.Build(std::move(name));
}

}  // namespace NORV::Velkor
