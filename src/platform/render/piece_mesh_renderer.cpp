#include "platform/render/piece_mesh_renderer.h"

#include "platform/render/camera.h"
#include "platform/render/draw_item.h"
#include "platform/render/lighting.h"
#include "platform/render/mesh.h"

namespace NORV {
namespace {

/// Appends a piece's list of per-vertex values, or its default for each vertex when the piece has none.
template <class T>
void AppendValues(std::vector<T>& joined, const std::vector<T>& own, size_t vertices, T fallback) {
    if (own.empty()) {
        joined.resize(joined.size() + vertices, fallback);
    } else {
        joined.insert(joined.end(), own.begin(), own.end());
    }
}

}  // namespace

MeshPieces JoinPieces(std::span<const MeshPtr> pieces, std::string name) {
    std::vector<const Mesh*> kept;
    size_t slots = 0;
    for (const MeshPtr& piece : pieces) {
        if (!piece || piece->positions.empty() || piece->subMeshes.empty()) continue;
        kept.push_back(piece.get());
        slots = std::max(slots, piece->subMeshes.size());
    }
    MeshPieces joined;
    if (kept.empty()) return joined;

    auto has = [&](auto member) {
        return std::ranges::any_of(kept, [&](const Mesh* piece) { return !(piece->*member).empty(); });
    };
    const bool hasNormals = has(&MeshData::normals), hasColors = has(&MeshData::colors), hasUv = has(&MeshData::uv),
               hasUv2 = has(&MeshData::uv2), hasUv3 = has(&MeshData::uv3);
    MeshData data;
    data.name = std::move(name);
    data.subMeshes.resize(slots * kept.size());
    for (size_t index = 0; index < kept.size(); ++index) {
        const Mesh& piece = *kept[index];
        const auto first = static_cast<uint32_t>(data.positions.size());
        const size_t vertices = piece.positions.size();
        data.positions.insert(data.positions.end(), piece.positions.begin(), piece.positions.end());
        if (hasNormals) AppendValues(data.normals, piece.normals, vertices, Vector3(0, 1, 0));
        if (hasColors) AppendValues(data.colors, piece.colors, vertices, Color32{255, 255, 255, 255});
        if (hasUv) AppendValues(data.uv, piece.uv, vertices, Vector2(0));
        if (hasUv2) AppendValues(data.uv2, piece.uv2, vertices, Vector2(0));
        if (hasUv3) AppendValues(data.uv3, piece.uv3, vertices, Vector2(0));
        for (size_t slot = 0; slot < piece.subMeshes.size(); ++slot) {
            std::vector<uint32_t>& indices = data.subMeshes[slot * kept.size() + index];
            indices.reserve(piece.subMeshes[slot].size());
            for (const uint32_t vertex : piece.subMeshes[slot]) indices.push_back(first + vertex);
        }
        joined.bounds.push_back(piece.bounds);
    }
    joined.mesh = Mesh::Create(std::move(data));
    return joined;
}

void PieceMeshRenderer::SetPieces(MeshPieces pieces) {
    mesh = std::move(pieces.mesh);
    m_Pieces = std::move(pieces.bounds);
}

void PieceMeshRenderer::Submit(const Camera& camera, std::vector<DrawItem>& items) {
    const size_t count = m_Pieces.size();
    if (!mesh || count == 0 || mesh->subMeshes.size() < count) return;
    const Matrix4 toWorld = Object().LocalToWorld();
    const Vector3 eye = camera.Object().Position();
    // What the camera does not see may still show in a mirror, so the pieces are left out by their frustum only
    // where there is none. The camera leaves out a run that it does not see at all.
    const bool trims = joinsPieces && !shadowsOnly && !PlanarReflector::Active();
    const std::optional<Frustum> frustum = trims ? std::optional(camera.GetFrustum()) : std::nullopt;
    m_WorldPieces.resize(count);
    m_Drawn.resize(count);
    for (size_t piece = 0; piece < count; ++piece) {
        const Bounds& world = m_WorldPieces[piece] = m_Pieces[piece].Transformed(toWorld);
        m_Drawn[piece] =
            IsInRange(camera, Distance(world.ClosestPoint(eye), eye)) && (!frustum || frustum->Intersects(world));
    }

    const size_t slots = mesh->subMeshes.size() / count;
    // Items keep pointers into the list, so it must not grow while they are made.
    m_Runs.clear();
    m_Runs.reserve(count * materials.size());
    // Made at once, since making a slot's values may move those of the others.
    if (!materials.empty()) Properties(static_cast<int>(materials.size()) - 1);
    for (size_t slot = 0; slot < materials.size(); ++slot) {
        if (!materials[slot]) continue;
        // As for any renderer, further slots draw the last sub-mesh again.
        const size_t firstSubMesh = std::min(slot, slots - 1) * count;
        auto isEmpty = [&](size_t piece) { return mesh->subMeshes[firstSubMesh + piece].empty(); };
        const PropertyBlock& values = Properties(static_cast<int>(slot));
        for (size_t piece = 0; piece < count;) {
            if (!m_Drawn[piece] || isEmpty(piece)) {
                ++piece;
                continue;
            }
            // A piece with nothing in this slot adds nothing to the call, whether it is drawn or not.
            size_t end = piece + 1;
            Bounds& around = m_Runs.emplace_back(m_WorldPieces[piece]);
            while (joinsPieces && end < count && (m_Drawn[end] || isEmpty(end))) {
                if (!isEmpty(end)) around.Encapsulate(m_WorldPieces[end]);
                ++end;
            }
            DrawItem& item =
                items.emplace_back(DrawItem{mesh.get(), static_cast<int>(firstSubMesh + piece), materials[slot].get(),
                                            values.IsEmpty() ? nullptr : &values, toWorld});
            item.subMeshCount = static_cast<int>(end - piece);
            item.ownBounds = &around;
            piece = end;
        }
    }
}

}  // namespace NORV
