#pragma once

// One walk over all canvases lists what is showing, for drawing, hit testing and inspection alike.

#include <vector>

#include "platform/canvas/rect_transform.h"

namespace NORV {

/// What a rectangle inherits from those above it.
struct PaintState {
    Affine2 toScreen;
    /// In its own space.
    Rect rect;
    /// In screen pixels.
    Rect clip;
    float clipRadius = 0;
    float alpha = 1;
    float brightness = 1;
    float saturation = 1;
    int sortingOrder = 0;
    bool isMirrored = false;
    bool blocksRaycasts = true;

    bool ClipContains(Vector2 screenPoint) const;
    bool operator==(const PaintState&) const = default;
};

struct PlacedGraphic {
    /// Valid until the tree changes.
    Graphic* graphic = nullptr;
    PaintState state;

    Rect ScreenRect() const { return state.toScreen.Around(state.rect); }
    bool IsHitAt(Vector2 screenPoint) const;
    bool operator==(const PlacedGraphic&) const = default;
};

class CanvasWalk {
public:
    /// Lays everything out, and lists the enabled graphics of the active objects, back to front.
    static void Collect(std::vector<PlacedGraphic>& graphics);

private:
    static void Visit(RectTransform& rectangle, const PaintState& parent, std::vector<PlacedGraphic>& graphics);
};

}  // namespace NORV
