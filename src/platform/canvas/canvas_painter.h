#pragma once

// Turns the shapes of graphics into the polygons of a draw list.

#include <span>

#include "platform/canvas/canvas_walk.h"
#include "platform/canvas/graphic.h"
#include "platform/render/draw_list.h"

namespace NORV {

struct AtlasGlyph;

/// A part of a circle, in degrees counter-clockwise from the right.
struct Wedge {
    float start = 0;
    float sweep = 360;
};

/// A box in the space of the graphic that paints it.
struct BoxPaint {
    Rect rect;
    Color color = Colors::White;
    float cornerRadius = 0;
    float ringWidth = 0;
    float softness = 0;
    TexturePtr picture;
    Rect uv{0, 0, 1, 1};
    bool showsBackdrop = false;
    /// Off for the slices of one picture, which must meet without a seam.
    bool smoothsEdges = true;
    /// Runs across `rect`.
    const LinearGradient* gradient = nullptr;
    /// Only what lies inside these is drawn.
    std::optional<Rect> window;
    std::optional<Wedge> wedge;
};

struct GlyphPaint {
    Vector2 pen;
    /// The em; a negative x mirrors the glyph.
    Vector2 size;
    float slant = 0;
    Color bottomColor, topColor;
    /// For outlines and shadows.
    float growth = 0;
    float blur = 0;
};

class CanvasPainter {
public:
    explicit CanvasPainter(DrawList& list) : m_List(list) {}

    /// Paints it, unless it is faded out.
    void Paint(const PlacedGraphic& placed);

    bool IsMirrored() const { return m_State.isMirrored; }
    void Box(const BoxPaint& box);
    /// A line with round ends.
    void Stroke(Vector2 from, Vector2 to, float thickness, Color color, float softness = 0);
    void Glyph(const AtlasGlyph& glyph, const GlyphPaint& paint);
    /// Moves a point to the nearest edge between two rows of pixels, which keeps baselines sharp.
    Vector2 SnappedToRow(Vector2 point) const;
    /// Where a point lies along a gradient that runs across `rect`.
    float GradientPosition(const LinearGradient& gradient, const Rect& rect, Vector2 point) const;

private:
    using Polygon = std::vector<Vector2>;

    void Frame(BoxPaint box, float band);
    void FillSplitByGradient(const BoxPaint& box, const DrawShape& shape, const Polygon& polygon);
    void Fill(const BoxPaint& box, const DrawShape& shape, std::span<const Vector2> whole);
    /// The part of a polygon in the graphic's space that lies within the clip.
    Polygon Clipped(std::span<const Vector2> polygon) const;
    Vector2 GradientStep(const LinearGradient& gradient, const Rect& rect) const;
    std::array<uint8_t, 4> Pack(Color color) const;

    DrawList& m_List;
    PaintState m_State;
    DrawShape m_Shape;
    /// Pixels for each unit of the graphic's space.
    float m_Scale = 1;
};

}  // namespace NORV
