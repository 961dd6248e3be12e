/*
 * Draws a sprite as a flat mesh of quads about its pivot, one quad for each tile. The mesh is
 * rebuilt in Submit only when its measures change, while texture, colour, flips and facing are
 * applied each time through properties and the matrix. A mask goes the same way and then marks its
 * items.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/render/camera.h"
#include "platform/render/draw_item.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/texture.h"

namespace NORV {
namespace {

constexpr float MostTilesAcross = 64;
constexpr float MaskCutoff = 0.5f;

}  // namespace

void SpriteRenderer::OnCreate() {
    castShadows = receiveShadows = false;
    if (materials.empty()) SetMaterial(Materials::Flat());
}

// The pivot is a share of the size and lands on 0: with a pivot of 0.5, 0 and a size of 2 by 4, x
// runs from -1 to 1 and y from 0 to 4.
Rect SpriteRenderer::Area() const {
    if (!sprite) return {};
    const Vector2 whole = drawMode == SpriteDrawMode::Tiled ? size : sprite->Size();
    return Rect::FromCorners(-sprite->pivot * whole, (1.f - sprite->pivot) * whole);
}

Bounds SpriteRenderer::LocalBounds() const {
    const Vector2 flip(flipX ? -1 : 1, flipY ? -1 : 1);
    const Rect area = Area();
    // The sprite may turn any way about its position, so the box reaches as far as its farthest
    // corner can on each axis.
    if (facesCamera) return {{}, Vector3(Length(area.Center()) + Length(area.Size()) / 2)};
    return Bounds::FromSize({area.Center() * flip, 0}, {glm::abs(area.Size()), 0});
}

void SpriteRenderer::RebuildMesh() {
    const Rect area = Area();
    const Rect uv = sprite->UvRect();
    // Bounds the number of quads by enlarging the tiles: a sprite 1 wide over an area 128 wide
    // gets tiles 2 wide, 64 across.
    const Vector2 tile = glm::max(sprite->Size(), area.Size() / MostTilesAcross);
    const std::array shape = {area.x, area.y, area.width, area.height, uv.x, uv.y, uv.width, uv.height, tile.x, tile.y};
    if (m_Mesh && shape == m_BuiltFor) return;
    m_BuiltFor = shape;

    MeshBuilder builder;
    for (float y = 0; y < area.height; y += tile.y) {
        for (float x = 0; x < area.width; x += tile.x) {
            // The last tile of a row or column is cut off, and its texture area by the same share:
            // an area 2.5 tiles wide ends in half a quad with half the picture.
            const Vector2 piece = glm::min(tile, area.Size() - Vector2(x, y));
            const Vector2 min = area.Min() + Vector2(x, y);
            const Vector2 max = min + piece;
            builder.Quad({min, 0}, {min.x, max.y, 0}, {max, 0}, {max.x, min.y, 0},
                         Rect::FromCorners(uv.Min(), uv.Min() + uv.Size() * piece / tile));
        }
    }
    m_Mesh = builder.Build();
}

void SpriteRenderer::Submit(const Camera& camera, std::vector<DrawItem>& items) {
    static const PropertyId baseMap = "_BaseMap";
    static const PropertyId baseColor = "_BaseColor";
    if (!sprite) return;
    RebuildMesh();
    Properties().SetTexture(baseMap, sprite->texture);
    Properties().SetColor(baseColor, color);
    // The rotation comes from the camera being drawn, so each camera gets its own matrix.
    const Matrix4 toWorld = facesCamera
                                ? ComposeMatrix(Object().Position(), camera.Object().Rotation(), Object().WorldScale())
                                : Object().LocalToWorld();
    SubmitMesh(*m_Mesh, glm::scale(toWorld, {flipX ? -1 : 1, flipY ? -1 : 1, 1}), items);
}

void SpriteMask::Submit(const Camera& camera, std::vector<DrawItem>& items) {
    // Remembers where this mask's items start, so that those of other renderers are not marked.
    const size_t first = items.size();
    Properties().SetFloat("_Cutoff", MaskCutoff);
    SpriteRenderer::Submit(camera, items);
    for (DrawItem& item : std::span(items).subspan(first)) item.isMask = true;
}

}  // namespace NORV
