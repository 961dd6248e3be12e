/*
 * Flattens the rectangle tree of every root canvas into a list of graphics, each stored with the
 * transform, clip and tint in force at its place. Collect starts Visit at each root; Visit derives
 * a state from the parent's, records the graphics and recurses into active children. IsHitAt tests
 * one entry later.
 */
#include "platform/canvas/canvas_walk.h"

#include "platform/canvas/canvas.h"
#include "platform/canvas/graphic.h"

namespace NORV {

bool PaintState::ClipContains(Vector2 screenPoint) const {
    // Measures how far the point lies beyond the clip shrunk by its radius. In a 100 by 100 clip
    // of radius 20, a point 45 right of and 45 above the centre gives (15, 15); its length, 21.2,
    // exceeds 20, so the corner excludes it.
    const Vector2 beyondCore = glm::abs(screenPoint - clip.Center()) - clip.Size() / 2.0f + clipRadius;
    return clip.Contains(screenPoint) && Length(glm::max(beyondCore, Vector2(0))) <= clipRadius;
}

bool PlacedGraphic::IsHitAt(Vector2 screenPoint) const {
    if (!graphic->IsRaycastTarget() || !state.blocksRaycasts || !state.ClipContains(screenPoint)) return false;
    const auto toLocal = state.toScreen.Inverted();
    return toLocal && graphic->Covers(toLocal->Point(screenPoint), state.rect);
}

void CanvasWalk::Collect(std::vector<PlacedGraphic>& graphics) {
    graphics.clear();
    const float scale = Canvas::ScaleFactor();
    const PaintState screen{.toScreen = {{scale, 0}, {0, scale}},
                            .rect = Rect::FromCorners({}, Canvas::ScreenSize()),
                            .isMirrored = Canvas::IsRightToLeft()};
    for (const Canvas* canvas : Canvas::Roots()) {
        canvas->Rectangle().Resolve();
        Visit(canvas->Rectangle(), screen, graphics);
    }
    const auto order = [](const PlacedGraphic& placed) { return placed.state.sortingOrder; };
    // Stable, so graphics of equal sorting order keep their tree order.
    if (!std::ranges::is_sorted(graphics, {}, order)) std::ranges::stable_sort(graphics, {}, order);
}

void CanvasWalk::Visit(RectTransform& rectangle, const PaintState& parent, std::vector<PlacedGraphic>& graphics) {
    rectangle.PlaceChildren();
    PaintState state = parent;
    state.toScreen = parent.toScreen * rectangle.ToParent(parent.rect, parent.isMirrored);
    state.rect = rectangle.RectAroundPivot(parent.isMirrored);
    state.isMirrored = rectangle.Mirrors(parent.isMirrored);

    // A separate pass, so that a graphic is also affected by elements listed after it.
    for (const CanvasElement* element : rectangle.m_Elements) {
        if (element->IsEnabled()) element->Affect(state);
    }
    for (CanvasElement* element : rectangle.m_Elements) {
        Graphic* graphic = element->IsEnabled() ? element->AsGraphic() : nullptr;
        if (graphic) graphics.push_back({graphic, state});
    }
    for (RectTransform* child : rectangle.m_Children) {
        if (child->Object().IsActiveSelf()) Visit(*child, state, graphics);
    }
}

}  // namespace NORV
