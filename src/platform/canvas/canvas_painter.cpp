/*
 * Turns boxes, lines and glyphs into convex polygons in screen pixels, whose vertices carry the
 * shape data that the shader needs for edges, rings and clipping. Paint stores the state, scale
 * and shared shape of one graphic, then calls the graphic back, and the drawing methods read those
 * fields. A box may be split into a frame, into wedges and at gradient stops before Fill clips
 * each piece and adds it to the list. Stroke is a box in a turned space, while Glyph adds its quad
 * directly.
 */
#include "platform/canvas/canvas_painter.h"

#include "platform/canvas/text/glyph_atlas.h"

namespace NORV {
namespace {

// An alpha below this rounds to byte 0. It also serves as the smallest useful scale and as a floor
// for a divisor.
constexpr float Invisible = 1.0f / 512;

// Adding a half rounds to the nearest byte, so 0.5 gives 128. Clamping comes first because casting
// a float outside the byte's range is undefined.
uint8_t ToByte(float fraction) {
    return static_cast<uint8_t>(Clamp01(fraction) * 255 + 0.5f);
}

// The corners go round the rectangle in order, as Cut needs, since it treats neighbours in the
// list as edges.
std::array<Vector2, 4> CornersOf(const Rect& rect) {
    const Vector2 min = rect.Min(), max = rect.Max();
    return {min, {max.x, min.y}, max, {min.x, max.y}};
}

/// The part of a convex polygon where `normal · point >= limit`.
std::vector<Vector2> Cut(const std::vector<Vector2>& polygon, Vector2 normal, float limit) {
    // Walks the edges, keeping corners on the inner side and adding a point wherever an edge
    // crosses the line. An empty polygon stays empty.
    std::vector<Vector2> kept;
    for (size_t index = 0; index < polygon.size(); ++index) {
        const Vector2 from = polygon[index], to = polygon[(index + 1) % polygon.size()];
        const float fromSide = glm::dot(normal, from) - limit, toSide = glm::dot(normal, to) - limit;
        if (fromSide >= 0) kept.push_back(from);
        // With sides 3 and -1 the crossing lies at 3 / (3 + 1) = 0.75 of the edge. The signs
        // differ here, so the divisor can't be zero.
        if ((fromSide >= 0) != (toSide >= 0)) kept.push_back(glm::mix(from, to, fromSide / (fromSide - toSide)));
    }
    return kept;
}

/// For a sweep of at most half a turn.
std::vector<Vector2> CutWedge(const std::vector<Vector2>& polygon, Vector2 centre, float start, float sweep) {
    const auto leftOf = [](float degrees) {
        return Vector2(-std::sin(degrees * DegToRad), std::cos(degrees * DegToRad));
    };
    // Each normal points into the wedge from one of its two rays. A start of 0 and a sweep of 90
    // give (0, 1) and (1, 0), which keep the upper right quarter. Beyond half a turn the two
    // half-planes would no longer meet in the wanted shape.
    const Vector2 first = leftOf(start), second = -leftOf(start + sweep);
    return Cut(Cut(polygon, first, glm::dot(first, centre)), second, glm::dot(second, centre));
}

}  // namespace

void CanvasPainter::Paint(const PlacedGraphic& placed) {
    m_State = placed.state;
    // One scale serves both axes, and the larger is taken, so lengths under uneven scaling follow
    // the more stretched axis.
    m_Scale = std::max(glm::length(m_State.toScreen.xAxis), glm::length(m_State.toScreen.yAxis));
    // Written as a negation so that a NaN scale is turned away too.
    if (m_State.alpha < Invisible || !(m_Scale > Invisible) || m_State.clip.width <= 0 || m_State.clip.height <= 0)
        return;
    m_Shape = {.clipCentre = m_State.clip.Center(),
               .clipHalfSize = m_State.clip.Size() / 2.0f,
               .clipRadius = m_State.clipRadius,
               .saturation = ToByte(placed.graphic->IsGreyscale() ? 0 : m_State.saturation)};
    placed.graphic->Paint(*this, m_State.rect);
}

std::array<uint8_t, 4> CanvasPainter::Pack(Color color) const {
    const float brightness = m_State.brightness;
    return {ToByte(color.r * brightness), ToByte(color.g * brightness), ToByte(color.b * brightness),
            ToByte(color.a * m_State.alpha)};
}

Vector2 CanvasPainter::SnappedToRow(Vector2 point) const {
    // Moving along y can only align a row while the x axis stays level on the screen, and the
    // shift divides by yAxis.y. At row 10.3 with a scale of 2, the point moves by -0.3 / 2 = -0.15
    // units.
    if (m_State.toScreen.xAxis.y != 0 || m_State.toScreen.yAxis.y == 0) return point;
    const float row = m_State.toScreen.Point(point).y;
    return {point.x, point.y + (std::round(row) - row) / m_State.toScreen.yAxis.y};
}

Vector2 CanvasPainter::GradientStep(const LinearGradient& gradient, const Rect& rect) const {
    const float angle = gradient.angle * DegToRad;
    const Vector2 direction{std::cos(angle) * (IsMirrored() ? -1 : 1), std::sin(angle)};
    // Dividing by the rectangle's extent along the direction makes the position run from 0 to 1
    // across it. At angle 0 and a width of 200 the step is 1/200, so the right edge lies at 0.5 +
    // 100/200 = 1.
    return direction / std::max(glm::dot(glm::abs(direction), rect.Size()), Invisible);
}

float CanvasPainter::GradientPosition(const LinearGradient& gradient, const Rect& rect, Vector2 point) const {
    return 0.5f + glm::dot(GradientStep(gradient, rect), point - rect.Center()) - gradient.offset;
}

void CanvasPainter::Box(const BoxPaint& box) {
    // A backdrop box passes even with no alpha, because its alpha becomes the tint below.
    if (box.rect.width <= 0 || box.rect.height <= 0 || (box.color.a < Invisible && !box.showsBackdrop)) return;
    // The middle of a large frame is empty, and filling pixels is what a slow graphics card pays for.
    const float band = std::max(box.cornerRadius, box.ringWidth) + box.softness + 1;
    // Frame calls Box again with a window set, and the window test ends that recursion. A radius
    // of 8 with a ring of 2 gives a band of 9, so both sides must exceed 36. An infinite radius
    // never qualifies.
    if (box.ringWidth > 0 && !box.window && std::min(box.rect.width, box.rect.height) > 4 * band)
        return Frame(box, band);

    DrawShape shape = m_Shape;
    shape.softness = std::max(box.softness * m_Scale, 1.0f);
    // Half of the soft edge falls outside the rectangle, so the polygon grows by that much,
    // converted from pixels back to units.
    const float margin = box.smoothsEdges ? shape.softness / 2 / m_Scale : 0;
    Rect covered = Rect::FromCorners(box.rect.Min() - margin, box.rect.Max() + margin);
    if (box.window) {
        covered =
            Rect::FromCorners(glm::max(covered.Min(), box.window->Min()), glm::min(covered.Max(), box.window->Max()));
    }
    if (covered.width <= 0 || covered.height <= 0 || !m_State.toScreen.Around(covered).Overlaps(m_State.clip)) return;

    // Without smoothing, the shape is made a pixel larger on every side than the polygon, so that
    // its one-pixel fade falls outside and neighbouring slices meet at full strength.
    shape.halfSize = box.rect.Size() / 2.0f * m_Scale + (box.smoothsEdges ? 0.0f : 1.0f);
    // The cap at half the shorter side turns an infinite radius into a circle or a pill.
    shape.cornerRadius = std::min({box.cornerRadius * m_Scale, shape.halfSize.x, shape.halfSize.y});
    shape.ringWidth = box.ringWidth * m_Scale;
    if (box.picture) {
        shape.kind = DrawKind::Picture;
        m_List.UsePicture(box.picture);
    } else if (box.showsBackdrop) {
        shape.kind = DrawKind::Backdrop;
        shape.tint = ToByte(box.color.a);
    }

    const std::array<Vector2, 4> corners = CornersOf(covered);
    if (!box.wedge && !box.gradient) return Fill(box, shape, corners);
    const Polygon whole(corners.begin(), corners.end());
    if (!box.wedge) return FillSplitByGradient(box, shape, whole);
    // CutWedge handles half a turn at most, so a sweep of 270 is painted as 180 and then 90.
    for (float done = 0; done < box.wedge->sweep; done += 180) {
        const float sweep = std::min(box.wedge->sweep - done, 180.0f);
        FillSplitByGradient(box, shape, CutWedge(whole, box.rect.Center(), box.wedge->start + done, sweep));
    }
}

// The box is taken by value because each side sets its own window. The rectangle stays whole, so
// corners, picture and gradient line up across the sides. The sides don't overlap, or translucent
// colours would be laid on twice there.
void CanvasPainter::Frame(BoxPaint box, float band) {
    const Vector2 outerMin = box.rect.Min() - band, innerMin = box.rect.Min() + band;
    const Vector2 outerMax = box.rect.Max() + band, innerMax = box.rect.Max() - band;
    for (const Rect& side :
         {Rect::FromCorners(outerMin, {outerMax.x, innerMin.y}), Rect::FromCorners({outerMin.x, innerMax.y}, outerMax),
          Rect::FromCorners({outerMin.x, innerMin.y}, {innerMin.x, innerMax.y}),
          Rect::FromCorners({innerMax.x, innerMin.y}, {outerMax.x, innerMax.y})}) {
        box.window = side;
        Box(box);
    }
}

// Colours are blended between vertices, so a stop inside a polygon would be lost. Each stop cuts
// off the part before it, and the rest goes on to the next, which requires stops in rising order.
void CanvasPainter::FillSplitByGradient(const BoxPaint& box, const DrawShape& shape, const Polygon& polygon) {
    Polygon rest = polygon;
    if (box.gradient) {
        const Vector2 step = GradientStep(*box.gradient, box.rect);
        for (const ColorStop& stop : box.gradient->stops) {
            const float position = stop.position + box.gradient->offset;
            if (position <= 0 || position >= 1) continue;
            // This is GradientPosition solved for the dot product of step and point. A stop at 0.5
            // without offset cuts through the centre.
            const float limit = position - 0.5f + glm::dot(step, box.rect.Center());
            Fill(box, shape, Cut(rest, -step, -limit));
            rest = Cut(rest, step, limit);
        }
    }
    Fill(box, shape, rest);
}

CanvasPainter::Polygon CanvasPainter::Clipped(std::span<const Vector2> polygon) const {
    // The clip's edge fades over half a pixel; what lies further out is covered by nothing.
    constexpr float Margin = 1;
    const Affine2& toScreen = m_State.toScreen;
    const Vector2 min = m_State.clip.Min() - Margin, max = m_State.clip.Max() + Margin;
    Polygon kept(polygon.begin(), polygon.end());
    // A screen point is xAxis * x + yAxis * y + origin, so each edge of the clip can be rewritten
    // for unscreened points. With a scale of 2, an origin at 100 and a left edge at 300, the test
    // becomes 2x >= 200. The upper limits use negated normals, as Cut keeps only the larger side.
    for (const auto& [normal, limit] : {std::pair{Vector2(1, 0), min.x}, std::pair{Vector2(-1, 0), -max.x},
                                        std::pair{Vector2(0, 1), min.y}, std::pair{Vector2(0, -1), -max.y}}) {
        if (kept.size() < 3) break;
        // The screen's half-plane, in the graphic's own space.
        kept = Cut(kept, {glm::dot(normal, toScreen.xAxis), glm::dot(normal, toScreen.yAxis)},
                   limit - glm::dot(normal, toScreen.origin));
    }
    return kept;
}

void CanvasPainter::Fill(const BoxPaint& box, const DrawShape& shape, std::span<const Vector2> whole) {
    // The shader gives no colour beyond the clip, but every pixel under the polygon would still be shaded: a map seen
    // through a small round window would cost the whole map.
    const Polygon polygon = Clipped(whole);
    if (polygon.size() < 3) return;
    // The backdrop's strength already travels in the tint, so using the alpha here would apply it
    // twice.
    const Color base = shape.kind == DrawKind::Backdrop ? box.color.WithAlpha(1) : box.color;
    const std::span<DrawVertex> vertices = m_List.AddPolygon(polygon.size());
    for (size_t index = 0; index < polygon.size(); ++index) {
        const Vector2 point = polygon[index];
        const Color color =
            box.gradient ? base * box.gradient->At(GradientPosition(*box.gradient, box.rect, point)) : base;
        // Besides its place on the screen, a vertex holds its offset from the box's centre in
        // pixels, the unit of the shape's sizes. Box has turned away empty rectangles, so the
        // division by the size holds.
        vertices[index] = {m_State.toScreen.Point(point), (point - box.rect.Center()) * m_Scale,
                           box.uv.Min() + box.uv.Size() * (point - box.rect.Min()) / box.rect.Size(), Pack(color),
                           shape};
    }
}

void CanvasPainter::Stroke(Vector2 from, Vector2 to, float thickness, Color color, float softness) {
    const float length = glm::distance(from, to);
    // A line of no length gets an arbitrary direction and becomes a round dot, which the particles
    // rely on.
    const Vector2 along = length > 0 ? (to - from) / length : Vector2(1, 0);
    const Affine2 outer = m_State.toScreen;
    // The box is drawn in a space that starts at `from` with x along the line. A length of 10 and
    // a thickness of 4 then run from -2 to 12. The old transform must come back afterwards for the
    // graphic's next shapes.
    m_State.toScreen = outer * Affine2{along, {-along.y, along.x}, from};
    Box({.rect = {-thickness / 2, -thickness / 2, length + thickness, thickness},
         .color = color,
         .cornerRadius = Infinity,
         .softness = softness});
    m_State.toScreen = outer;
}

void CanvasPainter::Glyph(const AtlasGlyph& glyph, const GlyphPaint& paint) {
    if (glyph.IsBlank()) return;
    // Glyph bounds are in ems, and the slant moves x in proportion to height: 0.2 at a height of
    // 0.7 shifts it by 0.14 em.
    const auto corner = [&](float x, float y) {
        return m_State.toScreen.Point(paint.pen + Vector2(x + y * paint.slant, y) * paint.size);
    };
    const Vector2 bottomLeft = corner(glyph.left, glyph.bottom), topRight = corner(glyph.right, glyph.top);
    const Vector2 reach = m_Shape.clipHalfSize + glm::distance(bottomLeft, topRight);
    if (glm::any(glm::greaterThan(glm::abs(bottomLeft - m_Shape.clipCentre), reach))) return;

    // Growth and blur must stay inside the field, or the glyph's box would show.
    const float spread = GlyphAtlas::SpreadEms * paint.size.y * m_Scale;
    DrawShape shape = m_Shape;
    shape.kind = DrawKind::Glyph;
    shape.softness = Clamp(paint.blur * m_Scale, 1.0f, spread * 1.6f);
    // For glyphs, halfSize carries twice the spread and the growth instead of a box's size. With a
    // spread of 10 and a softness of 4, growth stops at 9 - 2 = 7.
    shape.halfSize = {2 * spread,
                      Clamp(paint.growth * m_Scale, 0.0f, std::max(spread * 0.9f - shape.softness / 2, 0.0f))};

    const auto bottom = Pack(paint.bottomColor), top = Pack(paint.topColor);
    const std::span<DrawVertex> vertices = m_List.AddPolygon(4);
    vertices[0] = {bottomLeft, {}, {glyph.uLeft, glyph.vBottom}, bottom, shape};
    vertices[1] = {corner(glyph.right, glyph.bottom), {}, {glyph.uRight, glyph.vBottom}, bottom, shape};
    vertices[2] = {topRight, {}, {glyph.uRight, glyph.vTop}, top, shape};
    vertices[3] = {corner(glyph.left, glyph.top), {}, {glyph.uLeft, glyph.vTop}, top, shape};
}

}  // namespace NORV
