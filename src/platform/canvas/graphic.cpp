/*
 * Keeps one counter for the look of all graphics, which grows when a graphic is enabled or a
 * setter changes a field, so a reader can compare two values to detect a change. It also evaluates
 * gradients and paints PolyLine.
 */
#include "platform/canvas/graphic.h"

#include "platform/canvas/canvas_painter.h"

namespace NORV {
namespace {

uint64_t g_LookVersion = 1;

}  // namespace

Color LinearGradient::At(float position) const {
    if (stops.empty()) return Colors::White;
    // Finds the first stop beyond the position; where two stops share a position, the later one
    // wins there, giving a hard edge.
    const auto after = std::ranges::upper_bound(stops, position, {}, &ColorStop::position);
    if (after == stops.begin()) return stops.front().color;
    if (after == stops.end()) return stops.back().color;
    const ColorStop& before = *std::prev(after);
    return Lerp(before.color, after->color, InverseLerp(before.position, after->position, position));
}

uint64_t Graphic::LookVersion() {
    return g_LookVersion;
}

void Graphic::MarkLookChanged() {
    ++g_LookVersion;
}

void Graphic::OnEnable() {
    Rectangle().MarkLayoutChanged();
    MarkLookChanged();
}

void PolyLine::Paint(CanvasPainter& painter, const Rect&) {
    const auto draw = [&](Vector2 shift, Color color, float softness) {
        // Separate strokes use the pairs 0-1 and 2-3; otherwise each point is joined to the next.
        // Fewer than two points draw nothing.
        for (size_t index = 1; index < m_Points.size(); index += m_SeparateStrokes ? 2 : 1) {
            painter.Stroke(m_Points[index - 1] + shift, m_Points[index] + shift, m_Thickness + softness, color,
                           softness);
        }
    };
    if (Shadow().color.a > 0) draw(Shadow().offset, Shadow().color, Shadow().blur);
    draw({}, GetColor(), 0);
}

}  // namespace NORV
