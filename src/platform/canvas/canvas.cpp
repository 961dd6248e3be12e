/*
 * Runs the canvas system in the frame loop and defines how canvases, groups and masks change the
 * paint state. In the input phase it reads input, then dispatches pointer events. When the overlay
 * is drawn, it rebuilds the polygons if the look has changed, uploads new glyph rows and draws the
 * list. Each Affect override edits the PaintState handed to it. Enabled root canvases and blur
 * sources register themselves in two global lists.
 */
#include "platform/canvas/canvas.h"

#include "platform/canvas/canvas_batch.h"
#include "platform/canvas/canvas_painter.h"
#include "platform/canvas/pointer_events.h"
#include "platform/canvas/text/glyph_atlas.h"
#include "platform/input/input.h"
#include "platform/localization/localization.h"
#include "platform/render/graphics.h"
#include "platform/render/window.h"
#include "platform/scene/application.h"
#include "platform/scene/data_asset.h"

namespace NORV {
namespace {

std::vector<Canvas*> g_Roots;
std::vector<const BlurImageSource*> g_BlurSources;

Rect ScreenRect() {
    return Rect::FromCorners({}, Vector2(Screen::Width(), Screen::Height()));
}

class CanvasSystem final : public DataAsset {
    void OnLoad() override {
        Application::AddSystem(FramePhase::Input, {this, [] {
                                                       Input::BeginFrame();
                                                       Pointers::Dispatch();
                                                   }});
        Graphics::OverlayDrawing().Add(this, &CanvasSystem::Draw);
    }

    void OnUnload() override {
        Input::Reset();
        Pointers::Reset();
    }

    void Draw() {
        if (BlurImageSource::IsAnyEnabled()) m_Blur.Capture();
        // Painting may add glyphs to the atlas, so the changed rows are taken after Update and
        // uploaded before Draw.
        m_Batch.Update();
        GlyphAtlas& atlas = GlyphAtlas::Shared();
        const auto [firstRow, endRow] = atlas.TakeChangedRows();
        m_Batch.List().UploadGlyphs(atlas.Pixels(), GlyphAtlas::Size, firstRow, endRow);
        m_Batch.List().Draw(m_Blur.Picture());
    }

    CanvasBatch m_Batch;
    BlurSource m_Blur;
};

}  // namespace

void InstallCanvas() {
    DataAssets::Get<CanvasSystem>();
}

void CanvasBatch::Update() {
    CanvasWalk::Collect(m_Showing);
    // Returning here leaves m_List untouched, so the last polygons are drawn again.
    if (m_LookVersion == Graphic::LookVersion() && m_Showing == m_Painted) return;

    // If the glyph atlas starts afresh midway, the glyphs before that point are void, so paint once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int generation = GlyphAtlas::Shared().Generation();
        m_List.Clear();
        CanvasPainter painter(m_List);
        for (const PlacedGraphic& placed : m_Showing) painter.Paint(placed);
        if (generation == GlyphAtlas::Shared().Generation()) break;
    }
    m_Painted.swap(m_Showing);
    // Read after painting, so that a change marked during Paint doesn't force another rebuild next
    // frame.
    m_LookVersion = Graphic::LookVersion();
}

// The smaller ratio wins, so both sides hold at least the reference size: 2560 by 1080 pixels
// gives min(1.33, 1) = 1. The floor keeps ScreenSize from dividing by zero when the window has no
// area.
float Canvas::ScaleFactor() {
    const Vector2 ratio = ScreenRect().Size() / ReferenceSize;
    return std::max(std::min(ratio.x, ratio.y), 0.01f);
}

Vector2 Canvas::ScreenSize() {
    return ScreenRect().Size() / ScaleFactor();
}

bool Canvas::IsRightToLeft() {
    return Localization::IsRightToLeft();
}

const std::vector<Canvas*>& Canvas::Roots() {
    return g_Roots;
}

void Canvas::OnEnable() {
    InstallCanvas();
    if (Rectangle().Parent()) return;
    Rectangle().Stretch();
    g_Roots.push_back(this);
}

void Canvas::OnDisable() {
    std::erase(g_Roots, this);
}

// Replaces the clip instead of narrowing it, which frees the subtree from outer masks. Alpha is
// left alone, so outer groups still fade it.
void Canvas::Affect(PaintState& state) const {
    state.sortingOrder = m_SortingOrder;
    state.clip = ScreenRect();
    state.clipRadius = 0;
}

// Nested groups combine: two at 0.5 give 0.25, and an inner group can't turn raycasts back on.
void CanvasGroup::Affect(PaintState& state) const {
    state.alpha *= m_Alpha;
    state.blocksRaycasts &= m_BlocksRaycasts;
}

void RectMask::Affect(PaintState& state) const {
    const Vector2 start{state.isMirrored ? inset.right : inset.left, inset.bottom};
    const Vector2 size = glm::max(state.rect.Size() - inset.Total(), Vector2(0));
    const Vector2 centre = state.toScreen.Point(state.rect.Min() + start + size / 2.0f);
    const Vector2 scale{glm::length(state.toScreen.xAxis), glm::length(state.toScreen.yAxis)};
    const Vector2 reach = size * scale / 2.0f;

    const Vector2 min = glm::max(centre - reach, state.clip.Min());
    // Holding max at or above min gives a mask outside the current clip zero size, never a
    // negative one.
    const Vector2 max = glm::max(glm::min(centre + reach, state.clip.Max()), min);
    state.clip = Rect::FromCorners(min, max);
    // The tiny floor keeps an infinite radius times a zero scale from becoming NaN.
    state.clipRadius = std::min({cornerRadius * std::max(scale.x, 1e-6f), state.clip.width / 2, state.clip.height / 2});
}

bool BlurImageSource::IsAnyEnabled() {
    return !g_BlurSources.empty();
}

void BlurImageSource::OnEnable() {
    g_BlurSources.push_back(this);
}

void BlurImageSource::OnDisable() {
    std::erase(g_BlurSources, this);
}

}  // namespace NORV
