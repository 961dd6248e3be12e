/*
 * Draws the paint canvas, meaning the stripe, the placed decals and the cursors, into the car's
 * decal texture, and turns text into sprites that are drawn like any other. `Render` collects and
 * sorts the renderers below `scene`, then lays them side by side through the transforms of
 * `DecalCanvas`. The placed decals are cached as one picture, guarded by a list of everything that
 * affects their look, and the cursors are laid over it each time. The work runs on the graphics
 * card when the target is a render texture there, otherwise in memory; each way has its own cache.
 */
#include "car/decals/paint_canvas.h"

#include <algorithm>
#include <unordered_map>

#include <glm/matrix.hpp>
#include "car/decals/data/decal_canvas.h"

#include "platform/canvas/text/text_raster.h"
#include "platform/render/graphics.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "platform/render/sprite_raster.h"

namespace NORV::Velkor {
namespace {

/// The pixel size at which text is drawn; its sprite is scaled to `DecalTextRenderer::LineHeight`.
constexpr float TextPixels = 96;

// `Top`, `Hood` and `Back` share a sorting layer, so sprites of that layer are laid in this order,
// once for each of the three.
constexpr DecalCameraMode Sides[] = {DecalCameraMode::Left, DecalCameraMode::Right, DecalCameraMode::Top,
                                     DecalCameraMode::Hood, DecalCameraMode::Back};

/// From a side's canvas to the pixels of a target of that size.
glm::mat3 CanvasToPixels(DecalCameraMode side, float size) {
    const glm::mat2 turn = DecalCanvas::CanvasToTextureTurn(side) * (size / DecalCanvas::UnitsAcross);
    const Vector2 centre = DecalCanvas::CanvasCentre(side);
    // Chosen so that the canvas centre lands on the region's centre. For `Left` at 1024 pixels the
    // turn scales by -128, so the origin is (512, 128) - (0, -256) = (512, 384), and the canvas
    // point (0, 2) goes to pixel (512, 128).
    const Vector2 origin = DecalCanvas::TextureRegion(side).Center() * size - turn * centre;
    return {Vector3(turn[0], 0), Vector3(turn[1], 0), Vector3(origin, 1)};
}

/// The sprite's plane to the canvas: its object's placement in x and y, its mirrors and its pivot.
glm::mat3 PlaneToCanvas(const SpriteRenderer& renderer, Vector2 area, const Matrix4& worldToCanvas) {
    const Matrix4 world = worldToCanvas * renderer.Object().LocalToWorld();
    const Vector2 flip(renderer.flipX ? -1 : 1, renderer.flipY ? -1 : 1);
    // The plane is centred on the sprite's middle, so a pivot elsewhere shifts it: an area of 2 by
    // 1 with its pivot at the lower left moves by (1, 0.5).
    const Vector2 pivotShift = (Vector2(0.5f) - renderer.sprite->pivot) * area;
    // Columns 0, 1 and 3 are the object's x axis, y axis and position; depth is dropped because
    // the canvas is flat.
    const glm::mat3 place{Vector3(world[0].x, world[0].y, 0), Vector3(world[1].x, world[1].y, 0),
                          Vector3(world[3].x, world[3].y, 1)};
    // The shift is flipped along with the axes, which makes the sprite mirror about its pivot
    // rather than its middle.
    const glm::mat3 mirror{Vector3(flip.x, 0, 0), Vector3(0, flip.y, 0), Vector3(pivotShift * flip, 1)};
    return place * mirror;
}

}  // namespace

// Text

void DecalTextRenderer::SetText(std::string text) {
    // Unchanged text is skipped only while a sprite exists; after an empty result it is tried
    // again.
    if (text == m_Text && sprite) return;
    m_Text = std::move(text);
    Rebuild();
}

void DecalTextRenderer::SetStyle(bool bold, bool italic, bool underline) {
    m_Bold = bold;
    m_Italic = italic;
    m_Underline = underline;
    Rebuild();
}

void DecalTextRenderer::SetSpacing(float lineSpacing, float characterSpacing) {
    m_LineSpacing = lineSpacing;
    m_CharacterSpacing = characterSpacing;
    Rebuild();
}

void DecalTextRenderer::SetHeadingFace(bool isHeading) {
    m_IsHeading = isHeading;
    Rebuild();
}

// Makes a new sprite on every call. `Render` compares sprites by address, so this is also what
// makes it notice changed text.
void DecalTextRenderer::Rebuild() {
    if (m_Text.empty()) {
        // `Render` leaves out renderers without a sprite, so empty text draws nothing.
        sprite = nullptr;
        return;
    }
    // Spacing counts from the face's own: 0 is the usual line and letter spacing.
    const TextStyle style{.family = m_IsHeading ? FontFamily::Heading : FontFamily::Body,
                          .size = TextPixels,
                          .bold = m_Bold,
                          .italic = m_Italic,
                          .underline = m_Underline,
                          .richText = false,
                          .lineSpacing = 1 + m_LineSpacing,
                          .characterSpacing = m_CharacterSpacing / 10};
    const TextBitmap text = RasterizeText(m_Text, style);
    if (text.width == 0 || text.height == 0) {
        sprite = nullptr;
        return;
    }
    Bitmap picture(text.width, text.height);
    // White with the coverage as alpha, so that the renderer's colour alone decides the colour of
    // the text.
    for (size_t i = 0; i < text.coverage.size(); ++i) picture.pixels[i] = {255, 255, 255, text.coverage[i]};
    sprite = Sprite::Create(Texture::Create(std::move(picture)), {0.5f, 0.5f}, TextPixels / LineHeight);
}

// Camera

int DecalTextureSize() {
    return GraphicsSettings().quality == RenderQuality::Low ? 512 : 1024;
}

// Without a scene, canvas and world coordinates are taken as the same. Depth is lost here, and
// `FromCanvas` returns points at depth 0.
Vector2 DecalCanvasCamera::ToCanvas(const SceneObject& object) const {
    return scene ? Vector2(scene->InverseTransformPoint(object.Position())) : Vector2(object.Position());
}

Vector3 DecalCanvasCamera::FromCanvas(Vector2 point) const {
    return scene ? scene->TransformPoint({point, 0}) : Vector3(point, 0);
}

void DecalCanvasCamera::OnLateFrame() {
    Render();
}

// Lasts only until the next `Render`, which replaces the whole target from its cache.
void DecalCanvasCamera::ClearTarget() {
    if (!targetTexture) return;
    if (const RenderTexturePtr card = OnCard()) return Graphics::Clear(card);
    targetTexture->SetPixels(Bitmap(targetTexture->Width(), targetTexture->Height()));
}

// Null sends the caller down the in-memory way, either because no graphics are available or
// because the target is an ordinary texture.
RenderTexturePtr DecalCanvasCamera::OnCard() const {
    if (!Graphics::IsAvailable()) return nullptr;
    return std::dynamic_pointer_cast<RenderTexture>(targetTexture);
}

void DecalCanvasCamera::Render() {
    if (!targetTexture) return;
    ++m_RenderCount;
    // The width stands for both sides, so the target must be square.
    const int size = targetTexture->Width();

    std::vector<Ref<SpriteRenderer>> renderers;
    if (scene) renderers = scene->GetComponentsInChildren<SpriteRenderer>();
    // A mask is a sprite renderer too, but must not be painted as a decal.
    std::erase_if(renderers, [](const Ref<SpriteRenderer>& renderer) {
        return !renderer->IsEnabled() || !renderer->sprite || !renderer->sprite->texture ||
               dynamic_cast<SpriteMask*>(renderer.Get());
    });
    // Stable, so decals with equal layer and order keep the order in which the scene lists them
    // and do not flicker between frames.
    std::ranges::stable_sort(renderers, [](const Ref<SpriteRenderer>& a, const Ref<SpriteRenderer>& b) {
        return std::pair(a->sortingLayer, a->sortingOrder) < std::pair(b->sortingLayer, b->sortingOrder);
    });
    // While a cursor moves, the placed decals under it stay as they are: they are drawn again only when one of them,
    // or the stripes, has changed since.
    const auto isCursor = [](const Ref<SpriteRenderer>& renderer) {
        return renderer->sortingOrder >= DecalCanvas::CursorOrder;
    };
    std::vector<Ref<SpriteRenderer>> placed, cursors;
    // Cursors are told apart by order alone, 999 and up, and a separate pass puts them above the
    // decals of every layer.
    for (const Ref<SpriteRenderer>& renderer : renderers) (isCursor(renderer) ? cursors : placed).push_back(renderer);

    const bool showsStripe = stripe && stripe->texture && stripe->Object().IsActive();
    // Everything that the cached picture depends on. The target size and the stripe come first,
    // then a group of values for each placed decal in drawing order, so adding, removing or
    // restacking one changes the list.
    std::vector<uintptr_t> look{static_cast<uintptr_t>(size),
                                showsStripe ? reinterpret_cast<uintptr_t>(stripe->texture.get()) : 0};
    for (const Ref<SpriteRenderer>& renderer : placed) {
        const SpriteRenderer& r = *renderer;
        // Whatever newly affects how a sprite is drawn must be added here, or the cached picture
        // stays stale. Flips and draw mode share one number: both flips with mode 1 give 1 + 2 + 4
        // = 7. So do layer and order: layer 101 with order 5 gives 101005, and orders below 999 do
        // not run into the next layer.
        look.insert(look.end(),
                    {reinterpret_cast<uintptr_t>(&r), r.Object().PlacementVersion(),
                     reinterpret_cast<uintptr_t>(r.sprite.get()), std::hash<std::string>()(r.color.ToHex(true)),
                     static_cast<uintptr_t>(r.flipX + 2 * r.flipY + 4 * int(r.drawMode)),
                     static_cast<uintptr_t>(r.sortingLayer * 1000 + r.sortingOrder),
                     std::hash<float>()(r.size.x) ^ std::hash<float>()(r.size.y) << 1});
    }

    // Every decal of a list, side by side, in the order in which they are laid.
    const Matrix4 toCanvas = scene ? scene->WorldToLocal() : Matrix4(1);
    const auto layersOf = [&](const std::vector<Ref<SpriteRenderer>>& list) {
        std::vector<CanvasLayer> layers;
        for (const DecalCameraMode side : Sides) {
            const int layer = DecalCanvas::SortingLayerOf(side);
            const glm::mat3 toPixels = CanvasToPixels(side, static_cast<float>(size));
            const Rect region = DecalCanvas::TextureRegion(side);
            // At 1024 pixels `Hood` is clipped to x 0 to 512 and y 768 to 1024. The clip keeps a
            // decal that hangs over the edge of its side out of the neighbouring regions, and
            // hides the copies of a shared layer that belong to another side.
            const Rect clip{region.x * size, region.y * size, region.width * size, region.height * size};
            for (const Ref<SpriteRenderer>& renderer : list) {
                if (renderer->sortingLayer != layer) continue;
                const Sprite& sprite = *renderer->sprite;
                const bool isTiled = renderer->drawMode == SpriteDrawMode::Tiled;
                // A tiled sprite fills the renderer's size with repeats of its own size; otherwise
                // area and tile are equal. The sign is dropped because an area must be positive to
                // be drawn.
                const Vector2 area = isTiled ? glm::abs(renderer->size) : sprite.Size();
                layers.push_back({sprite.texture,
                                  {.toTarget = toPixels * PlaneToCanvas(*renderer, area, toCanvas),
                                   .area = area,
                                   .tile = sprite.Size(),
                                   .tint = renderer->color,
                                   .clip = clip}});
            }
        }
        return layers;
    };
    const auto placedLayers = [&] {
        std::vector<CanvasLayer> layers;
        if (showsStripe) {
            // Laid first, so under every decal. The matrix stretches a centred unit square over
            // the whole target: at 1024 pixels, -0.5 goes to 0 and 0.5 to 1024.
            layers.push_back(
                {stripe->texture,
                 {.toTarget = {Vector3(size, 0, 0), Vector3(0, size, 0), Vector3(size / 2.f, size / 2.f, 1)}}});
        }
        std::ranges::move(layersOf(placed), std::back_inserter(layers));
        return layers;
    };

    if (const RenderTexturePtr card = OnCard()) {
        if (look != m_PlacedCardLook || !m_PlacedCard || m_PlacedCard->Width() != size) {
            m_PlacedCard = RenderTexture::Create(size, size);
            Graphics::Clear(m_PlacedCard);
            LayOnCard(m_PlacedCard, placedLayers());
            m_PlacedCardLook = std::move(look);
        }
        // The cached picture is only read here, so cursors do not leave marks in it. With no
        // cursor at all, `LayOnCard` simply copies it to the target.
        LayOnCard(card, layersOf(cursors), m_PlacedCard);
        return;
    }

    // Each texture's pixels are read at most once in a render, however many layers use it.
    std::unordered_map<const Texture*, Bitmap> pictures;
    const auto draw = [&](Bitmap& canvas, const std::vector<CanvasLayer>& layers) {
        for (const CanvasLayer& layer : layers) {
            auto [entry, isNew] = pictures.try_emplace(layer.texture.get());
            if (isNew) entry->second = layer.texture->ReadPixels();
            SpriteRasterItem item = layer.item;
            item.picture = &entry->second;
            DrawSpriteInto(canvas, item);
        }
    };
    if (look != m_PlacedLook || m_Placed.width != size) {
        m_Placed = Bitmap(size, size);
        draw(m_Placed, placedLayers());
        m_PlacedLook = std::move(look);
    }
    // A copy, so that the cursors are not drawn into the cache.
    Bitmap canvas = m_Placed;
    draw(canvas, layersOf(cursors));
    targetTexture->SetPixels(std::move(canvas));
}

// Lays the layers in turn over `under`, or over the canvas's present content if that is null, and
// leaves the result in `canvas`. A picture passed as `under` is not written to.
void DecalCanvasCamera::LayOnCard(const RenderTexturePtr& canvas, const std::vector<CanvasLayer>& layers,
                                  RenderTexturePtr under) {
    static const MaterialPtr blend = Material::Create("decal_layer");
    // Each layer reads the picture so far from one texture and writes it with the layer into the other.
    RenderTexturePtr spare;
    if (!under) under = canvas;
    for (const CanvasLayer& layer : layers) {
        const SpriteRasterItem& item = layer.item;
        // Left out as the processor leaves them out.
        if (item.area.x <= 0 || item.area.y <= 0 || item.tile.x <= 0 || item.tile.y <= 0 || item.tint.a <= 0) continue;
        // A decal scaled to nothing has no inverse, which the next step needs.
        if (std::abs(glm::determinant(item.toTarget)) < 1e-12f) continue;
        // The shader works backwards, from a target pixel to the point of the sprite that covers
        // it.
        const glm::mat3 toPlane = glm::inverse(item.toTarget);
        const Rect& clip = item.clip;
        const float big = static_cast<float>(std::numeric_limits<int>::max());
        blend->SetTexture("_Under", under);
        // glm stores columns, so these pick out the matrix's first and second rows, one for each
        // plane coordinate.
        blend->SetVector("_PlaneX", {toPlane[0][0], toPlane[1][0], toPlane[2][0], 0});
        blend->SetVector("_PlaneY", {toPlane[0][1], toPlane[1][1], toPlane[2][1], 0});
        blend->SetVector("_Area", {item.area / 2.f, item.tile});
        // Rounded outwards to whole pixels, so that a region's edge pixels are not lost.
        blend->SetVector("_Clip",
                         {std::floor(clip.x), std::floor(clip.y), std::min(big, std::ceil(clip.x + clip.width)),
                          std::min(big, std::ceil(clip.y + clip.height))});
        blend->SetVector("_Tint", item.tint.ToVector());
        // An area of 3 by 1 with a tile of 1 by 1 repeats; equal sizes do not, and the small
        // margin keeps rounding from looking like a repeat.
        blend->SetFloat("_Repeats", item.tile.x < item.area.x - 1e-4f || item.tile.y < item.area.y - 1e-4f ? 1.f : 0.f);
        if (!spare) spare = Graphics::Temporary(canvas->Width(), canvas->Height());
        // A texture cannot be read and written in the same pass, so the two take turns. Two
        // cursors over the cached picture go cache to canvas, then canvas to spare, and the copy
        // at the end brings the result back; a single cursor needs no copy.
        const RenderTexturePtr laid = under == canvas ? spare : canvas;
        Graphics::Blit(layer.texture, laid, blend);
        under = laid;
    }
    // The material is static and outlives this call, so it must not go on holding the last
    // texture.
    blend->SetTexture("_Under", nullptr);
    if (under != canvas) Graphics::Blit(under, canvas);
}

}  // namespace NORV::Velkor
