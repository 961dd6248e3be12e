#pragma once

// Paints pictures from shapes and noise, with smooth edges. Coordinates are pixels from the bottom left. Any thread
// may use one.
//
//     TexturePainter sign(256, 128, blue);
//     sign.Frame({4, 4, 248, 120}, 4, white, 12).Circle({40, 64}, 20, white);
//     TexturePtr texture = sign.ToTexture(TextureSettings::Mipmapped());

#include <functional>
#include <span>

#include "platform/render/texture.h"

namespace NORV {

class TexturePainter {
public:
    TexturePainter(int width, int height, Color background = {0, 0, 0, 0});
    explicit TexturePainter(Bitmap start);

    /// Shapes that cross an edge come back in on the other side, for pictures that tile.
    TexturePainter& SetWrapping(bool wraps);

    /// Replaces each pixel by a function of its centre in 0..1 and its present colour.
    TexturePainter& Shade(const std::function<Color(Vector2 uv, Color present)>& shade);
    TexturePainter& VerticalGradient(Rect area, Color bottom, Color top);
    /// Lays tiling noise of this colour over the picture; `cells` is how many blotches span it.
    TexturePainter& Noise(Color color, int cells, int octaves = 4, uint32_t seed = 0);

    TexturePainter& Box(Rect area, Color color, float cornerRadius = 0);
    /// The outline of a box, drawn inwards.
    TexturePainter& Frame(Rect area, float thickness, Color color, float cornerRadius = 0);
    /// The edge fades over `softness` pixels.
    TexturePainter& Circle(Vector2 center, float radius, Color color, float softness = 1);
    TexturePainter& Ring(Vector2 center, float radius, float thickness, Color color);
    TexturePainter& Line(Vector2 from, Vector2 to, float thickness, Color color, float softness = 1);
    TexturePainter& Polyline(std::span<const Vector2> points, float thickness, Color color);
    TexturePainter& Polygon(std::span<const Vector2> corners, Color color);
    /// Any shape inside `area`, given by the distance in pixels to its edge, negative inside.
    TexturePainter& Shape(Rect area, Color color, const std::function<float(Vector2)>& distance, float softness = 1);

    /// Draws a picture, such as rasterised text, stretched over an area and tinted.
    TexturePainter& Stamp(const Bitmap& picture, Rect area, Color tint = {1, 1, 1, 1});
    /// The same, centred and as large as fits without stretching.
    TexturePainter& StampFitted(const Bitmap& picture, Rect area, Color tint = {1, 1, 1, 1});

    Bitmap& Pixels() { return m_Bitmap; }
    /// These hand the pixels over and leave the painter empty.
    Bitmap Finish();
    TexturePtr ToTexture(TextureSettings settings = {});
    SpritePtr ToSprite();

private:
    void Blend(int x, int y, Color color, float coverage);
    template <class Visit>
    void ForEachPixel(Rect area, float margin, Visit visit);

    Bitmap m_Bitmap;
    bool m_Wraps = false;
};

/// Smooth noise in 0..1 that repeats when u or v grows by 1; `cells` is how many blotches fit in between.
float TilingNoise(Vector2 uv, int cells, int octaves = 1, uint32_t seed = 0);

}  // namespace NORV
