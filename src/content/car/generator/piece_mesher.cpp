/*
 * Turns panels of loose convex facets into indexed meshes, one per group name, with a sub-mesh for
 * each surface in use. As a panel is added, its facets are fanned into triangles, mirrored, wound
 * by their normals, mapped into one of five livery views and welded at shared corners. The results
 * gather in `m_Groups` in car space until `Build` takes them into the space of their group's
 * pivot. A pivot may therefore be set before or after its group's panels. `Build` moves the
 * gathered data out, so it comes last and once.
 */
#include "content/car/generator/piece_mesher.h"

#include <unordered_map>

#include "car/decals/data/decal_canvas.h"

namespace NORV::Velkor {
namespace {

/// A corner, rounded so that the copies which neighbouring facets hold of it compare equal.
struct CornerKey {
    // Three values for position, three for normal, two for texture coordinate and one for alpha.
    // Corners that differ in one of them stay apart, which keeps hard edges and the seams between
    // views.
    std::array<int32_t, 9> values;

    CornerKey(Vector3 position, Vector3 normal, Vector2 uv, uint8_t shade) {
        const Vector3Int place{position * 20000.f};
        const Vector3Int facing{normal * 100.f};
        const Vector2Int texel{uv * 512.f};
        values = {place.x, place.y, place.z, facing.x, facing.y, facing.z, texel.x, texel.y, shade};
    }
    bool operator==(const CornerKey&) const = default;
};

struct CornerHash {
    size_t operator()(const CornerKey& key) const {
        size_t hash = 0;
        for (const int32_t value : key.values) hash = hash * 1000003 + static_cast<uint32_t>(value);
        return hash;
    }
};

using Triangle = std::array<SurfacePoint, 3>;

std::vector<Triangle> Triangles(const Panel& panel) {
    std::vector<Triangle> triangles;
    for (const Facet& facet : panel) {
        // A fan about the first point, valid because facets are convex: five points give three
        // triangles, fewer than three give none.
        for (size_t i = 2; i < facet.size(); ++i) triangles.push_back({facet[0], facet[i - 1], facet[i]});
    }
    return triangles;
}

Vector2 InRegion(DecalCameraMode side, Vector2 point) {
    const Rect region = CarCanvasRegion(side);
    // The clamp keeps points half a per cent inside the border, so that bodywork outside the frame
    // does not spill into a neighbouring view.
    return region.Min() + glm::clamp(point, 0.005f, 0.995f) * region.Size();
}

}  // namespace

size_t CarPieceModel::TriangleCount() const {
    size_t count = 0;
    for (const CarMesh& part : meshes) count += part.mesh->TriangleCount();
    return count;
}

Rect CarCanvasRegion(DecalCameraMode side) {
    return DecalCanvas::TextureRegion(side);
}

// Takes the facing of a whole triangle, so that its three corners land in the same view. The sides
// are tested first: 0.65 lies below the 0.707 of a 45° slant, which thus goes to a side rather
// than the back. What is left, even if it faces forward or down, goes to the top view.
Vector2 PieceMesher::CanvasPoint(Vector3 position, Vector3 facing) const {
    constexpr float FacesThatWay = 0.65f;
    const Vector3 unit = (position - m_Frame.bounds.Min()) / m_Frame.bounds.Size();
    if (facing.x < -FacesThatWay) return InRegion(DecalCameraMode::Left, {1 - unit.z, unit.y});
    if (facing.x > FacesThatWay) return InRegion(DecalCameraMode::Right, {unit.z, unit.y});
    if (facing.z < -FacesThatWay) return InRegion(DecalCameraMode::Back, {unit.x, unit.y});
    return InRegion(DecalCameraMode::Top, {unit.z, 1 - unit.x});
}

void PieceMesher::AddPair(const Panel& panel, const CarFinish& finish, const std::string& group) {
    const bool isIndicator = group == "EMIS_Indicator";
    Add(panel, finish, isIndicator ? "EMIS_Rightindicatorlight" : group, 1);
    Add(panel, finish, isIndicator ? "EMIS_Leftindicatorlight" : group, -1);
}

void PieceMesher::Add(const Panel& panel, const CarFinish& finish, const std::string& groupName, float sideSign) {
    if (panel.empty()) return;

    Group& group = m_Groups[groupName];
    MeshData& data = group.data;
    std::vector<uint32_t>& indices = group.indices[static_cast<size_t>(finish.surface)];
    const Vector3 mirror{sideSign, 1, 1};
    const Color32 color = ToColor32(finish.color);
    // The paint finds its shut lines in the colour's alpha: 255 away from them, 0 on them.
    const auto alphaAt = [&](const SurfacePoint& point) {
        if (finish.surface != CarSurface::Paint) return color.a;
        // Alpha 255 with a groove of 0.25 gives 191.
        return static_cast<uint8_t>(std::lround(color.a * (1 - Clamp01(point.groove))));
    };
    // Lives for one call, so corners are welded within a panel but not across panels of the same
    // group.
    std::unordered_map<CornerKey, uint32_t, CornerHash> corners;
    corners.reserve(panel.size());

    for (const Triangle& facet : Triangles(panel)) {
        const Vector3 facing = Normalized(facet[0].normal + facet[1].normal + facet[2].normal) * mirror;
        const Vector3 first = facet[0].Position() * mirror;
        const Vector3 area = glm::cross(facet[1].Position() * mirror - first, facet[2].Position() * mirror - first);
        // The cross product is twice the triangle's area, so this drops slivers below about 0.005
        // mm², whose winding would be unreliable.
        if (glm::dot(area, area) < 1e-16f) continue;

        // Compared after mirroring, which reverses the winding; both sides of the car thus come
        // out right without a separate flip. When the two vectors disagree, the corners are taken
        // as 0, 2, 1.
        const bool isClockwise = glm::dot(area, facing) > 0;
        const bool isOnBonnet = first.z > m_Frame.cowl && std::abs(facing.x) <= 0.65f;
        for (const int i : {0, isClockwise ? 1 : 2, isClockwise ? 2 : 1}) {
            const Vector3 position = facet[i].Position() * mirror;
            const Vector3 normal = Normalized(facet[i].normal) * mirror;
            const Vector2 uv = isOnBonnet ? BonnetPoint(position) : CanvasPoint(position, facing);
            const uint8_t alpha = alphaAt(facet[i]);
            // The size before the push is the new corner's index, so the four arrays below must
            // grow together.
            const auto [corner, isNew] = corners.try_emplace({position, normal, uv, alpha}, data.positions.size());
            if (isNew) {
                data.positions.push_back(position);
                data.normals.push_back(normal);
                data.colors.push_back({color.r, color.g, color.b, alpha});
                data.uv.push_back(uv);
            }
            indices.push_back(corner->second);
        }
    }
}

Vector2 PieceMesher::BonnetPoint(Vector3 position) const {
    // The nose is folded up level with the bonnet.
    const float reach = position.z - m_Frame.cowl + std::max(m_Frame.noseHeight - position.y, 0.f);
    // With the cowl at 0.8, nose height 0.7 and the box ending at 2.1, the full reach is 2.0. A
    // point at z 2.0 and y 0.5 has reach 1.2 + 0.2 = 1.4 and lands at 0.3 of the view's height.
    const float fullReach = m_Frame.bounds.Max().z - m_Frame.cowl + m_Frame.noseHeight;
    return InRegion(DecalCameraMode::Hood, {0.5f - position.x / m_Frame.bounds.Size().x, 1 - reach / fullReach});
}

void PieceMesher::SetPivot(const std::string& group, const Pose& pose) {
    std::optional<Pose>& pivot = m_Groups[group].pivot;
    if (!pivot) pivot = pose;
}

CarPieceModel PieceMesher::Build() {
    CarPieceModel model{.exhausts = std::move(m_Exhausts)};
    for (auto& [name, group] : m_Groups) {
        MeshData& data = group.data;
        if (data.positions.empty()) continue;

        CarMesh part{.name = name, .pose = group.pivot.value_or(Pose{})};
        if (group.pivot) {
            // Undoes the pose, so that drawing the mesh at `part.pose` puts it back where it was
            // modelled.
            const Quaternion intoPivot = Inverse(part.pose.rotation);
            for (Vector3& position : data.positions) position = intoPivot * (position - part.pose.position);
            for (Vector3& normal : data.normals) normal = intoPivot * normal;
        }
        for (int surface = 0; surface < CarSurfaceCount; ++surface) {
            // Unused surfaces get no sub-mesh; pushing to both lists together keeps sub-mesh i
            // matched to `surfaces[i]`.
            if (group.indices[surface].empty()) continue;
            data.subMeshes.push_back(std::move(group.indices[surface]));
            part.surfaces.push_back(static_cast<CarSurface>(surface));
        }
        // Livery, decals and dents share one layout.
        data.uv2 = data.uv3 = data.uv;
        data.name = name;
        part.mesh = Mesh::Create(std::move(data));
        model.meshes.push_back(std::move(part));
    }
    return model;
}

}  // namespace NORV::Velkor
