/*
 * Shapes end in AddVertex and AddTriangle, which bake the pen's colour, slot, placement and bone
 * into m_Data at once, so a later change of pen leaves earlier geometry alone. Cylinder, Tube,
 * Extrude and Patch only work out cross-sections and pass them to Loft, which builds a skin in a
 * builder of its own, smooths it and merges it through the caller's pen. SmoothNormals groups
 * triangle corners by place and splits vertices where an edge must stay hard. The shapes wind
 * their triangles clockwise as seen from the front.
 */
#include "platform/render/mesh_builder.h"

namespace NORV {
namespace {

constexpr float FullTurn = 2 * std::numbers::pi_v<float>;
/// Vertices nearer than this, in metres, count as one place when normals are smoothed.
constexpr float WeldDistance = 1e-4f;

// Callers that sum directions pass a zero fallback, so that a missing one adds nothing; the
// default keeps a stored normal at unit length even when the input has none.
Vector3 UnitOr(Vector3 vector, Vector3 fallback = {0, 1, 0}) {
    const float length = glm::length(vector);
    return length > 1e-12f ? vector / length : fallback;
}

float Cross2(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

/// Positive for an outline that runs anticlockwise.
float SignedArea(std::span<const Vector2> outline) {
    float doubled = 0;
    for (size_t i = 0; i < outline.size(); ++i) doubled += Cross2(outline[i], outline[(i + 1) % outline.size()]);
    return doubled / 2;
}

// Expects a unit direction. Within about 26 degrees of the y axis it crosses with x instead, since
// the product with a nearly parallel axis would be almost zero.
Vector3 AnyPerpendicular(Vector3 direction) {
    return glm::normalize(glm::cross(std::abs(direction.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0), direction));
}

/// Appends one optional per-vertex list to another, padding whichever is absent.
template <class T>
void AppendList(std::vector<T>& to, size_t countBefore, const std::vector<T>& from, size_t countAdded) {
    if (to.empty() && from.empty()) return;
    // Pads a list that lagged behind, and also cuts off what lies past countBefore, which Merge
    // needs for bone weights. With 4 vertices before, 3 added and an empty `from`, the list ends
    // with 7 entries, the last 3 defaults.
    to.resize(countBefore);
    to.insert(to.end(), from.begin(), from.end());
    to.resize(countBefore + countAdded);
}

uint32_t DuplicateVertex(MeshData& mesh, uint32_t index) {
    const size_t count = mesh.positions.size();
    auto duplicate = [&](auto& list) {
        if (list.empty()) return;
        // Lists filled on demand, such as uv2, can be shorter than positions. Without the padding
        // the copy would land below `count` and belong to another vertex.
        list.resize(count);
        list.push_back(list[index]);
    };
    duplicate(mesh.normals);
    duplicate(mesh.colors);
    duplicate(mesh.uv);
    duplicate(mesh.uv2);
    duplicate(mesh.uv3);
    duplicate(mesh.boneWeights);
    for (BlendShape& shape : mesh.blendShapes) {
        duplicate(shape.offsets);
        duplicate(shape.normalOffsets);
    }
    duplicate(mesh.positions);
    return static_cast<uint32_t>(count);
}

/// For each vertex, the first vertex at the same place.
std::vector<uint32_t> FindPlaces(const std::vector<Vector3>& positions) {
    using Key = std::array<int64_t, 3>;
    std::vector<std::pair<Key, uint32_t>> sorted;
    sorted.reserve(positions.size());
    for (const Vector3& position : positions) {
        const Vector3 cell = glm::round(position / WeldDistance);
        sorted.emplace_back(Key{int64_t(cell.x), int64_t(cell.y), int64_t(cell.z)}, sorted.size());
    }
    // Pairs sort by cell and then by index, so a run of equal cells starts with its lowest vertex,
    // and the loop below hands that one on from entry to entry.
    std::sort(sorted.begin(), sorted.end());
    std::vector<uint32_t> places(positions.size());
    for (size_t i = 0; i < sorted.size(); ++i) {
        const bool isRepeat = i > 0 && sorted[i].first == sorted[i - 1].first;
        places[sorted[i].second] = isRepeat ? places[sorted[i - 1].second] : sorted[i].second;
    }
    return places;
}

struct Corner {
    // Points into a sub-mesh's index list, so that SmoothPlace can move this one corner to another
    // vertex. Those lists must not grow while corners exist; a split lengthens only the per-vertex
    // lists.
    uint32_t* index;
    uint32_t place;
    Vector3 faceNormal;
    // Weighs the face in the smoothed normal, so that the way a flat face is cut does not matter:
    // two 45 degree corners of a split square count as much as one of 90.
    float angle;
};

/// The corners of all triangles, those at one place next to each other.
std::vector<Corner> CornersByPlace(MeshData& mesh) {
    const std::vector<uint32_t> places = FindPlaces(mesh.positions);
    std::vector<Corner> corners;
    for (auto& indices : mesh.subMeshes) {
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            const Vector3 points[] = {mesh.positions[indices[i]], mesh.positions[indices[i + 1]],
                                      mesh.positions[indices[i + 2]]};
            // A triangle without area gets a zero normal and so adds nothing to the sums in
            // SmoothPlace.
            const Vector3 normal = UnitOr(glm::cross(points[1] - points[0], points[2] - points[0]), Vector3(0));
            for (int k = 0; k < 3; ++k) {
                const float cosine =
                    glm::dot(UnitOr(points[(k + 1) % 3] - points[k]), UnitOr(points[(k + 2) % 3] - points[k]));
                // Rounding can push the cosine just past 1, where acos gives NaN; hence the clamp.
                corners.push_back(
                    {&indices[i + k], places[indices[i + k]], normal, std::acos(std::clamp(cosine, -1.f, 1.f))});
            }
        }
    }
    std::stable_sort(corners.begin(), corners.end(),
                     [](const Corner& a, const Corner& b) { return a.place < b.place; });
    return corners;
}

/// Gives the corners at one place their normals, splitting a vertex whose corners disagree.
void SmoothPlace(MeshData& mesh, std::span<Corner> corners, float creaseCosine) {
    std::vector<std::pair<uint32_t, uint32_t>> settled;  // the vertex that a corner had, and the one it got
    for (Corner& corner : corners) {
        // Each corner sums the faces within the crease angle of its own face, not of its
        // neighbours', so two corners of one vertex can end with different normals.
        Vector3 sum(0);
        for (const Corner& other : corners) {
            if (glm::dot(corner.faceNormal, other.faceNormal) >= creaseCosine) sum += other.faceNormal * other.angle;
        }
        const Vector3 normal = UnitOr(sum);
        const uint32_t original = *corner.index;
        // Corners that shared a vertex and agree to within about 0.8 degrees go on sharing it.
        // Vertices that were already separate, as along a uv seam, stay so but can get equal
        // normals.
        const auto same = std::ranges::find_if(settled, [&](const auto& entry) {
            return entry.first == original && glm::dot(mesh.normals[entry.second], normal) > 0.9999f;
        });
        if (same != settled.end()) {
            *corner.index = same->second;
            continue;
        }
        const bool isTaken = std::ranges::any_of(settled, [&](const auto& entry) { return entry.first == original; });
        // The first corner to settle keeps the original vertex; a later one that disagrees gets a
        // copy, or it would overwrite the normal already given out.
        if (isTaken) *corner.index = DuplicateVertex(mesh, original);
        mesh.normals[*corner.index] = normal;
        settled.emplace_back(original, *corner.index);
    }
}

/// Moves each corner of an anticlockwise outline inwards.
std::vector<Vector2> Inset(const std::vector<Vector2>& outline, float distance) {
    auto inwards = [&](size_t edge) {
        const Vector2 along = outline[(edge + 1) % outline.size()] - outline[edge];
        return Vector2(UnitOr({-along.y, along.x, 0}, Vector3(0)));
    };
    std::vector<Vector2> inset;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vector2 before = inwards((i + outline.size() - 1) % outline.size());
        const Vector2 after = inwards(i);
        // Dividing by 1 + dot moves both edges by the full distance: at a right angle the dot is 0
        // and the corner moves by (1, 1) * distance, on a straight run by the distance itself. The
        // floor of 0.3 keeps a sharp corner from moving more than about 2.6 times the distance.
        inset.push_back(outline[i] + (before + after) * distance / std::max(1 + glm::dot(before, after), 0.3f));
    }
    return inset;
}

bool IsEar(std::span<const Vector2> outline, const std::vector<uint32_t>& left, size_t at, float direction) {
    const Vector2 a = outline[left[(at + left.size() - 1) % left.size()]];
    const Vector2 b = outline[left[at]];
    const Vector2 c = outline[left[(at + 1) % left.size()]];
    // A corner that bends inwards or lies on a straight line is no ear; `direction` makes the test
    // hold for clockwise outlines too.
    if (Cross2(b - a, c - b) * direction <= 0) return false;
    return std::ranges::none_of(left, [&](uint32_t index) {
        const Vector2 point = outline[index];
        // Points are compared by position, so a repeat of one of the ear's own corners does not
        // block it, while a point on its border does.
        return point != a && point != b && point != c && Cross2(b - a, point - a) * direction >= 0 &&
               Cross2(c - b, point - b) * direction >= 0 && Cross2(a - c, point - c) * direction >= 0;
    });
}

}  // namespace

MeshBuilder& MeshBuilder::SetColor(Color color) {
    m_Color = ToColor32(color);
    return *this;
}

MeshBuilder& MeshBuilder::SetSlot(int slot) {
    m_Slot = slot;
    return *this;
}

MeshBuilder& MeshBuilder::SetPlacement(const Matrix4& placement) {
    m_Placement = placement;
    // The inverse transpose keeps normals at right angles to unevenly scaled surfaces. With scale
    // (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0), still square to the slope (1, -1, 0),
    // now (2, -1, 0). It needs a placement that flattens no axis.
    m_NormalPlacement = glm::transpose(glm::inverse(glm::mat3(placement)));
    m_IsMirrored = glm::determinant(glm::mat3(placement)) < 0;
    return *this;
}

MeshBuilder& MeshBuilder::At(Vector3 position, Vector3 eulerAngles, Vector3 scale) {
    return SetPlacement(ComposeMatrix(position, Euler(eulerAngles), scale));
}

MeshBuilder& MeshBuilder::SetBone(int bone) {
    m_Bone = bone;
    return *this;
}

uint32_t MeshBuilder::AddVertex(Vector3 position, Vector3 normal, Vector2 uv) {
    const uint32_t index = VertexCount();
    m_Data.positions.emplace_back(m_Placement * Vector4(position, 1));
    m_Data.normals.push_back(UnitOr(m_NormalPlacement * normal));
    m_Data.colors.push_back(m_Color);
    m_Data.uv.push_back(uv);
    // Weights exist only once a bone is set; the resize gives earlier vertices default entries.
    // The bone is stored in a byte, so it must not exceed 255.
    if (m_Bone >= 0) {
        m_Data.boneWeights.resize(index + 1);
        m_Data.boneWeights.back().bones[0] = static_cast<uint8_t>(m_Bone);
    }
    return index;
}

void MeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    // Slots passed over become empty sub-meshes: slot 2 in an empty builder makes three.
    if (m_Data.subMeshes.size() <= m_Slot) m_Data.subMeshes.resize(m_Slot + 1);
    // Mirroring reverses the winding as seen from the front; the swap turns it back.
    if (m_IsMirrored) std::swap(b, c);
    for (const uint32_t index : {a, b, c}) m_Data.subMeshes[m_Slot].push_back(index);
}

void MeshBuilder::AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

MeshBuilder& MeshBuilder::Triangle(Vector3 a, Vector3 b, Vector3 c) {
    const Vector3 normal = glm::cross(b - a, c - a);
    const uint32_t first = AddVertex(a, normal, {0, 0});
    AddVertex(b, normal, {0, 1});
    AddVertex(c, normal, {1, 1});
    AddTriangle(first, first + 1, first + 2);
    return *this;
}

MeshBuilder& MeshBuilder::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Rect uv) {
    // The product of the diagonals still gives a normal when two neighbouring corners coincide,
    // and a mean one when the four are not in a plane.
    const Vector3 normal = glm::cross(c - a, d - b);
    const uint32_t first = AddVertex(a, normal, {uv.x, uv.y});
    AddVertex(b, normal, {uv.x, uv.y + uv.height});
    AddVertex(c, normal, {uv.x + uv.width, uv.y + uv.height});
    AddVertex(d, normal, {uv.x + uv.width, uv.y});
    AddQuad(first, first + 1, first + 2, first + 3);
    return *this;
}

MeshBuilder& MeshBuilder::Polygon(std::span<const Vector3> corners) {
    Vector3 area(0);
    // The fan's cross products add up to the outline's area vector. Triangles outside a hollow
    // outline count negatively and cancel out, so the normal is right for those too.
    for (size_t i = 2; i < corners.size(); ++i)
        area += glm::cross(corners[i - 1] - corners[0], corners[i] - corners[0]);
    const Vector3 normal = UnitOr(area, Vector3(0));
    // Nothing is added for fewer than three corners or an outline without area, such as the end of
    // a cone; Loft's caps rely on this.
    if (normal == Vector3(0)) return *this;
    const Vector3 across = -AnyPerpendicular(normal);
    const Vector3 up = glm::cross(across, normal);

    const uint32_t first = VertexCount();
    std::vector<Vector2> flat;
    for (const Vector3& corner : corners) {
        // The uv is a distance along the face before placement, not a 0 to 1 range. For a face
        // towards -z, across is +x and up is +y, so the uv is the corner's own x and y.
        flat.emplace_back(glm::dot(corner, across), glm::dot(corner, up));
        AddVertex(corner, normal, flat.back());
    }
    const std::vector<uint32_t> indices = Triangulate(flat);
    for (size_t i = 0; i < indices.size(); i += 3) {
        AddTriangle(first + indices[i], first + indices[i + 1], first + indices[i + 2]);
    }
    return *this;
}

namespace {

struct BoxFace {
    Vector3 normal, right, up;
};

// In each row right x up is the opposite of the normal. A row that broke this would give quads
// that face into the box.
constexpr BoxFace BoxFaces[] = {
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
};

}  // namespace

MeshBuilder& MeshBuilder::Box(Vector3 center, Vector3 size, float bevel) {
    if (bevel > 0) {
        AddRoundedBox(center, size, bevel);
        return *this;
    }
    for (const BoxFace& face : BoxFaces) {
        auto corner = [&](float x, float y) {
            return center + (face.normal + face.right * x + face.up * y) * size / 2.f;
        };
        Quad(corner(-1, -1), corner(-1, 1), corner(1, 1), corner(1, -1));
    }
    return *this;
}

/// Each face is 3 x 3 patches whose rim is pulled onto a rounded edge around a smaller box.
void MeshBuilder::AddRoundedBox(Vector3 center, Vector3 size, float bevel) {
    // More than half the shortest side would turn the core inside out: size (0.3, 0.1, 0.8) limits
    // the bevel to 0.05.
    bevel = std::min({bevel, size.x / 2, size.y / 2, size.z / 2});
    const Vector3 core = size / 2.f - bevel;
    // Side picks the corner of the core and Lean the tilt of the normal. Columns 0 and 1 share a
    // core corner but differ in tilt, so the outer patches form the bevel and the middle one stays
    // flat. The rim, tilted halfway, meets the next face's rim at the same points and normals.
    constexpr float Side[] = {-1, -1, 1, 1};
    constexpr float Lean[] = {-1, 0, 0, 1};
    for (const BoxFace& face : BoxFaces) {
        const uint32_t first = VertexCount();
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                const Vector3 normal = glm::normalize(face.normal + face.right * Lean[x] + face.up * Lean[y]);
                const Vector3 point = (face.normal + face.right * Side[x] + face.up * Side[y]) * core + normal * bevel;
                const Vector3 share = point / size;
                AddVertex(center + point, normal,
                          Vector2(glm::dot(share, face.right), glm::dot(share, face.up)) + 0.5f);
                const uint32_t at = first + y * 4 + x;
                // Rows are 4 long, so at - 5 is one down and one left: the quad runs bottom left,
                // top left, top right, bottom right.
                if (x > 0 && y > 0) AddQuad(at - 5, at - 1, at, at - 4);
            }
        }
    }
}

MeshBuilder& MeshBuilder::Ellipsoid(Vector3 center, Vector3 radii, int segments) {
    const int rings = std::max(segments / 2, 2);
    // The first column is repeated at the end with u = 1, or the last strip would run the texture
    // backwards.
    const uint32_t row = segments + 1;
    for (int ring = 0; ring <= rings; ++ring) {
        const float latitude = (float(ring) / rings - 0.5f) * FullTurn / 2;
        for (int step = 0; step <= segments; ++step) {
            const float turn = FullTurn * step / segments;
            const Vector3 direction(std::cos(turn) * std::cos(latitude), std::sin(latitude),
                                    std::sin(turn) * std::cos(latitude));
            // Dividing by the radii gives the true normal of a stretched sphere; the floor allows
            // a radius of 0.
            const uint32_t at = AddVertex(center + direction * radii, direction / glm::max(radii, 1e-6f),
                                          {float(step) / segments, float(ring) / rings});
            if (step == 0 || ring == 0) continue;
            // At the poles a whole ring is one point, so one triangle of each pair would have no
            // area. With 16 segments there are 8 rings and 16 * 14 = 224 triangles.
            if (ring < rings) AddTriangle(at - row - 1, at - 1, at);
            if (ring > 1) AddTriangle(at - row - 1, at, at - row);
        }
    }
    return *this;
}

// A radius of 0 makes a tip: Loft drops the collapsed triangles and Polygon the cap.
MeshBuilder& MeshBuilder::Cylinder(Vector3 from, Vector3 to, float fromRadius, float toRadius, int segments) {
    return Tube(std::array{from, to}, std::array{fromRadius, toRadius}, segments);
}

MeshBuilder& MeshBuilder::Tube(std::span<const Vector3> path, float radius, int segments) {
    return Tube(path, std::vector<float>(path.size(), radius), segments);
}

// `radii` needs an entry for every path point. A path of one point adds nothing.
MeshBuilder& MeshBuilder::Tube(std::span<const Vector3> path, std::span<const float> radii, int segments) {
    if (path.size() < 2) return *this;
    std::vector<std::vector<Vector3>> sections;
    Vector3 right = AnyPerpendicular(UnitOr(path[1] - path[0]));
    for (size_t i = 0; i < path.size(); ++i) {
        // The mean direction of the pieces before and after the point. At either end the clamped
        // index gives a zero vector, so the only piece decides.
        const Vector3 along = UnitOr(UnitOr(path[std::min(i + 1, path.size() - 1)] - path[i], Vector3(0)) +
                                     UnitOr(path[i] - path[i > 0 ? i - 1 : 0], Vector3(0)));
        // Carrying the frame along, rather than making it anew, keeps the pipe from twisting.
        right = UnitOr(right - along * glm::dot(right, along), AnyPerpendicular(along));
        // With along = +z and right = +x, up is +y, so the ring runs the way Loft needs to face
        // outwards.
        const Vector3 up = glm::cross(along, right);
        auto& section = sections.emplace_back();
        for (int step = 0; step < segments; ++step) {
            const float turn = FullTurn * step / segments;
            section.push_back(path[i] + (right * std::cos(turn) + up * std::sin(turn)) * radii[i]);
        }
    }
    return Loft(sections, {.capStart = true, .capEnd = true});
}

MeshBuilder& MeshBuilder::Lathe(std::span<const Vector2> profile, int segments, float creaseAngle) {
    auto outwards = [&](size_t edge) {
        const Vector2 along = profile[edge + 1] - profile[edge];
        return Vector2(UnitOr({along.y, -along.x, 0}, Vector3(0)));
    };
    // Each edge gets two rings of its own, so a hard bend can have two normals at one point. At a
    // bend within the crease angle both edges add the same two normals and shade as one: by
    // default 30 degrees is smooth, 90 is hard.
    auto addRing = [&](size_t point, size_t edge, size_t neighbour) {
        Vector2 normal = outwards(edge);
        // An index past the last edge means no neighbour; the loop below passes one at both ends
        // of the profile.
        if (neighbour < profile.size() - 1 &&
            glm::dot(normal, outwards(neighbour)) >= std::cos(glm::radians(creaseAngle))) {
            normal += outwards(neighbour);
        }
        const uint32_t first = VertexCount();
        for (int step = 0; step <= segments; ++step) {
            const Vector3 radial(std::cos(FullTurn * step / segments), 0, std::sin(FullTurn * step / segments));
            AddVertex(radial * profile[point].x + Vector3(0, profile[point].y, 0),
                      radial * normal.x + Vector3(0, normal.y, 0),
                      {float(step) / segments, float(point) / (profile.size() - 1)});
        }
        return first;
    };
    for (size_t edge = 0; edge + 1 < profile.size(); ++edge) {
        const uint32_t low = addRing(edge, edge, edge > 0 ? edge - 1 : profile.size());
        const uint32_t high = addRing(edge + 1, edge, edge + 1);
        for (int step = 0; step < segments; ++step) {
            // A point on the axis makes its whole ring one place, so the triangle with two corners
            // there is left out. The profile (1, 0), (0, 2) gives one triangle per segment.
            if (profile[edge + 1].x != 0) AddTriangle(low + step, high + step, high + step + 1);
            if (profile[edge].x != 0) AddTriangle(low + step, high + step + 1, low + step + 1);
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::Extrude(std::span<const Vector2> outline, float depth, float bevel, float creaseAngle) {
    std::vector<Vector2> full(outline.begin(), outline.end());
    // Inset and Loft both count on an anticlockwise outline.
    if (SignedArea(full) < 0) std::ranges::reverse(full);
    std::vector<std::vector<Vector3>> sections;
    auto addSection = [&](const std::vector<Vector2>& points, float z) {
        auto& section = sections.emplace_back();
        for (const Vector2& point : points) section.emplace_back(point, z);
    };
    // Keeps the two full sections apart: depth 1 with bevel 0.8 uses 0.49, with sections at z =
    // -0.5, -0.01, 0.01 and 0.5.
    bevel = std::min(bevel, depth * 0.49f);
    if (bevel > 0) addSection(Inset(full, bevel), -depth / 2);
    addSection(full, bevel - depth / 2);
    addSection(full, depth / 2 - bevel);
    if (bevel > 0) addSection(Inset(full, bevel), depth / 2);
    return Loft(sections, {.capStart = true, .capEnd = true, .creaseAngle = creaseAngle});
}

MeshBuilder& MeshBuilder::Loft(const std::vector<std::vector<Vector3>>& sections, LoftOptions options) {
    if (sections.size() < 2 || sections.front().size() < 2) return *this;
    const size_t points = sections.front().size();
    const uint32_t row = points + (options.closedSections ? 1 : 0);

    // A separate builder has a plain pen, so the caller's placement and tint are applied once, in
    // Merge, and smoothing leaves the caller's earlier shapes alone. It also means that the throw
    // below adds nothing to this builder.
    MeshBuilder skin;
    auto addFace = [&](uint32_t a, uint32_t b, uint32_t c) {
        const auto& positions = skin.m_Data.positions;
        if (positions[a] == positions[b] || positions[b] == positions[c] || positions[c] == positions[a]) return;
        options.flip ? skin.AddTriangle(a, c, b) : skin.AddTriangle(a, b, c);
    };
    for (size_t v = 0; v < sections.size(); ++v) {
        if (sections[v].size() != points) throw std::invalid_argument("The sections of a loft differ in size");
        for (uint32_t u = 0; u < row; ++u) {
            const uint32_t at =
                skin.AddVertex(sections[v][u % points], {}, {float(u) / (row - 1), float(v) / (sections.size() - 1)});
            if (u == 0 || v == 0) continue;
            addFace(at - row - 1, at - row, at);
            addFace(at - row - 1, at, at - 1);
        }
    }
    // Must come before the caps: they share the skin's end positions, and smoothing them together
    // would round off the rim.
    skin.SmoothNormals(options.creaseAngle);

    auto addCap = [&](std::vector<Vector3> corners, bool reversed) {
        if (reversed) std::ranges::reverse(corners);
        skin.Polygon(corners);
    };
    // Polygon wants clockwise corners. A section runs anticlockwise for someone looking along the
    // loft, who sees the start cap, so that one is reversed; the end cap is seen from the other
    // side.
    if (options.capStart) addCap(sections.front(), !options.flip);
    if (options.capEnd) addCap(sections.back(), options.flip);
    return Merge(skin.m_Data);
}

MeshBuilder& MeshBuilder::Patch(int columns, int rows, const std::function<Vector3(float, float)>& point) {
    std::vector<std::vector<Vector3>> sections(rows + 1);
    for (int v = 0; v <= rows; ++v) {
        for (int u = 0; u <= columns; ++u) sections[v].push_back(point(float(u) / columns, float(v) / rows));
    }
    // With u along +x and v along +y an unflipped loft would face +z; the flip turns it to -z.
    return Loft(sections, {.closedSections = false, .flip = true});
}

// `other` must not be this builder's own data, which grows while it is read; MirrorX works on a
// copy for that reason.
MeshBuilder& MeshBuilder::Merge(const MeshData& other) {
    const uint32_t first = VertexCount();
    const size_t count = other.positions.size();
    const Color32 pen = m_Color;
    for (size_t i = 0; i < count; ++i) {
        if (!other.colors.empty()) {
            const Color32 own = other.colors[i];
            // AddVertex takes its colour from the pen, so the pen holds the product for a moment:
            // 128 under a pen of 128 gives 64.
            m_Color = {uint8_t(own.r * pen.r / 255), uint8_t(own.g * pen.g / 255), uint8_t(own.b * pen.b / 255),
                       uint8_t(own.a * pen.a / 255)};
        }
        AddVertex(other.positions[i], other.normals.empty() ? Vector3(0, 1, 0) : other.normals[i],
                  other.uv.empty() ? Vector2(0) : other.uv[i]);
    }
    m_Color = pen;
    AppendList(m_Data.uv2, first, other.uv2, count);
    AppendList(m_Data.uv3, first, other.uv3, count);
    // The mesh's own weights replace those AddVertex wrote for the pen's bone. Without the check,
    // a mesh that has none would lose the pen's bone.
    if (!other.boneWeights.empty()) AppendList(m_Data.boneWeights, first, other.boneWeights, count);

    const int penSlot = m_Slot;
    for (const auto& indices : other.subMeshes) {
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            AddTriangle(first + indices[i], first + indices[i + 1], first + indices[i + 2]);
        }
        // Empty sub-meshes advance the slot too, so the numbering holds: from pen slot 1, two
        // sub-meshes go to 1 and 2.
        ++m_Slot;
    }
    m_Slot = penSlot;
    return *this;
}

MeshBuilder& MeshBuilder::MirrorX() {
    MeshBuilder both;
    both.m_Data = m_Data;
    // The negative scale makes AddTriangle swap corners, so the copy faces outwards as well. This
    // builder's pen is untouched.
    both.At({}, {}, {-1, 1, 1}).Merge(m_Data);
    m_Data = std::move(both.m_Data);
    return *this;
}

MeshBuilder& MeshBuilder::SmoothNormals(float creaseAngle) {
    m_Data.normals.resize(m_Data.positions.size());
    std::vector<Corner> corners = CornersByPlace(m_Data);
    // At 180 degrees, -2 lets every pair through even if rounding takes a dot product below -1.
    // Otherwise the small margin counts edges exactly at the angle as smooth.
    const float creaseCosine = creaseAngle >= 180 ? -2 : std::cos(glm::radians(creaseAngle)) - 1e-4f;
    for (auto start = corners.begin(); start != corners.end();) {
        const auto end =
            std::find_if(start, corners.end(), [&](const Corner& corner) { return corner.place != start->place; });
        SmoothPlace(m_Data, {start, end}, creaseCosine);
        start = end;
    }
    return *this;
}

// Vertices added after the last value of an optional list have no entry yet, so the lists are
// padded to full length. The pen survives and applies to the next model.
MeshPtr MeshBuilder::Build(std::string name) {
    auto pad = [&](auto& list) {
        if (!list.empty()) list.resize(VertexCount());
    };
    pad(m_Data.uv2);
    pad(m_Data.uv3);
    pad(m_Data.boneWeights);
    m_Data.name = std::move(name);
    return Mesh::Create(std::exchange(m_Data, {}));
}

// Cuts off one ear at a time, so n points give at most n - 2 triangles. An anticlockwise square
// gives 3, 0, 1 and then 3, 1, 2. The work can grow with the cube of the point count.
std::vector<uint32_t> Triangulate(std::span<const Vector2> outline) {
    const float direction = SignedArea(outline) < 0 ? -1 : 1;
    std::vector<uint32_t> left(outline.size());
    std::iota(left.begin(), left.end(), 0);
    std::vector<uint32_t> triangles;
    while (left.size() >= 3) {
        size_t ear = 0;
        while (ear < left.size() && !IsEar(outline, left, ear, direction)) ++ear;
        if (ear == left.size()) break;  // only points in a line are left
        triangles.insert(triangles.end(),
                         {left[(ear + left.size() - 1) % left.size()], left[ear], left[(ear + 1) % left.size()]});
        left.erase(left.begin() + ear);
    }
    return triangles;
}

// A Catmull-Rom curve: the slope at a point is half the step between its neighbours, so pieces
// join smoothly. Fewer than three points come back as they are, even when closed.
std::vector<Vector3> SmoothPath(std::span<const Vector3> points, int steps, bool closed) {
    const int count = static_cast<int>(points.size());
    if (count < 3) return {points.begin(), points.end()};
    // Reaches from -1 to count + 1: a closed path wraps round, an open one repeats its end points.
    auto at = [&](int i) { return points[closed ? (i + count) % count : std::clamp(i, 0, count - 1)]; };
    std::vector<Vector3> path;
    for (int i = 0; i < (closed ? count : count - 1); ++i) {
        const Vector3 a = at(i - 1), b = at(i), c = at(i + 1), d = at(i + 2);
        // Each piece leaves out its end, which the next one starts with. Four points at 5 steps
        // give 16 open, with the last point added below, or 20 closed.
        for (int step = 0; step < steps; ++step) {
            const float t = float(step) / steps;
            path.push_back(b +
                           0.5f * t * (c - a + t * (2.f * a - 5.f * b + 4.f * c - d + t * (3.f * (b - c) + d - a))));
        }
    }
    if (!closed) path.push_back(points.back());
    return path;
}

}  // namespace NORV
