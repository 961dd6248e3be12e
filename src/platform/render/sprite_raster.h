#pragma once

// Flat pictures drawn into a picture on the processor, as an orthographic camera would draw sprites into a render
// texture: for a game without a window, for tests, and for pictures that must be read back at once.
//
//     Bitmap canvas(1024, 1024);
//     DrawSpriteInto(canvas, {.picture = &decal, .toTarget = placement, .area = {1.6f, 1.6f}, .tint = red});
//
// The target keeps its alpha: a picture drawn over a clear one stays as transparent as it was.

#include <glm/mat3x3.hpp>

#include "platform/render/image.h"

namespace NORV {

struct SpriteRasterItem {
    /// Straight alpha, rows from the bottom.
    const Bitmap* picture = nullptr;
    /// From the item's own plane, in units with its centre at 0, to target pixels. Mirrors and turns go in here.
    glm::mat3 toTarget{1};
    /// The part of its plane that is drawn, centred on 0.
    Vector2 area{1, 1};
    /// One copy of the picture spans this much of the plane. Equal to `area` for a picture drawn once; smaller, and
    /// the picture repeats from the area's lower left corner.
    Vector2 tile{1, 1};
    Color tint{1, 1, 1, 1};
    /// In target pixels: x, y, width, height. Nothing outside it is touched.
    Rect clip{0, 0, Infinity, Infinity};
};

/// Blends the picture over the target, sampling it with bilinear filtering.
void DrawSpriteInto(Bitmap& target, const SpriteRasterItem& item);

}  // namespace NORV
