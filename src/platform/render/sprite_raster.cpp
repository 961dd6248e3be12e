/*
 * Draws a picture into a bitmap by walking the target's pixels and asking, through the inverse
 * transform, which point of the picture lies under each. The corners of the area first give a box
 * of pixels, cut to the clip and the target, so that the loops never leave the bitmap. Each pixel
 * in the area then gets a filtered sample, tinted and blended over what is there, with straight
 * alpha on both sides.
 */
#include "platform/render/sprite_raster.h"

#include <algorithm>
#include <cmath>

#include <glm/matrix.hpp>

namespace NORV {
namespace {

struct Sample {
    float r, g, b, a;
};

/// Bilinear, with `u` and `v` in source pixels; the edges clamp.
Sample Fetch(const Bitmap& picture, float u, float v) {
    // Pixel centres lie at halves, so the shift makes whole numbers fall on centres. In a picture
    // 4 wide, a `u` of 2.25 becomes 1.75, which mixes a quarter of pixel 1 with three quarters of
    // pixel 2.
    u = std::clamp(u - 0.5f, 0.f, static_cast<float>(picture.width - 1));
    v = std::clamp(v - 0.5f, 0.f, static_cast<float>(picture.height - 1));
    const int x0 = static_cast<int>(u), y0 = static_cast<int>(v);
    const int x1 = std::min(x0 + 1, picture.width - 1), y1 = std::min(y0 + 1, picture.height - 1);
    const float fx = u - x0, fy = v - y0;
    const Color32 c00 = picture.At(x0, y0), c10 = picture.At(x1, y0), c01 = picture.At(x0, y1),
                  c11 = picture.At(x1, y1);
    // Weighted by alpha, so that the clear pixels round a shape do not darken its edge.
    const float w00 = (1 - fx) * (1 - fy) * c00.a, w10 = fx * (1 - fy) * c10.a, w01 = (1 - fx) * fy * c01.a,
                w11 = fx * fy * c11.a;
    const float alpha = w00 + w10 + w01 + w11;
    // Also keeps the division below from dividing by zero.
    if (alpha <= 0) return {0, 0, 0, 0};
    const auto channel = [&](auto member) {
        return (w00 * (c00.*member) + w10 * (c10.*member) + w01 * (c01.*member) + w11 * (c11.*member)) / (alpha * 255);
    };
    return {channel(&Color32::r), channel(&Color32::g), channel(&Color32::b), alpha / 255};
}

// Rounding down wraps negative values as well: with a length of 1, 2.5 gives 0.5 and -0.25 gives
// 0.75.
float RepeatUnits(float value, float length) {
    return value - std::floor(value / length) * length;
}

}  // namespace

void DrawSpriteInto(Bitmap& target, const SpriteRasterItem& item) {
    if (!item.picture || item.picture->IsEmpty() || target.IsEmpty()) return;
    if (item.area.x <= 0 || item.area.y <= 0 || item.tile.x <= 0 || item.tile.y <= 0 || item.tint.a <= 0) return;
    // A transform that flattens the plane to a line or a point covers no pixels and has no
    // inverse.
    if (std::abs(glm::determinant(item.toTarget)) < 1e-12f) return;

    // The pixels that the area's corners span, within the clip and the target.
    const Vector2 half = item.area / 2.f;
    Vector2 low{Infinity}, high{-Infinity};
    for (const Vector2& corner :
         {Vector2{-half.x, -half.y}, Vector2{half.x, -half.y}, Vector2{-half.x, half.y}, Vector2{half.x, half.y}}) {
        const Vector2 point = Vector2(item.toTarget * Vector3(corner, 1));
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    low = glm::max(low, item.clip.Min());
    high = glm::min(high, Vector2(item.clip.x + item.clip.width, item.clip.y + item.clip.height));
    // Rounded outwards, so that pixels partly under the area are looked at; x1 and y1 are
    // themselves left out.
    const int x0 = std::max(0, static_cast<int>(std::floor(low.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(low.y)));
    const int x1 = std::min(target.width, static_cast<int>(std::ceil(high.x)));
    const int y1 = std::min(target.height, static_cast<int>(std::ceil(high.y)));
    if (x0 >= x1 || y0 >= y1) return;

    const glm::mat3 toPlane = glm::inverse(item.toTarget);
    // One pixel to the right is the same step in the plane everywhere, so a row needs just one
    // matrix product. Each row starts afresh, which keeps rounding errors from adding up down the
    // picture.
    const Vector2 stepX = Vector2(toPlane[0]);
    const Bitmap& picture = *item.picture;
    const Vector2 pixelsPerUnit = Vector2(picture.width, picture.height) / item.tile;
    // A picture drawn once must not wrap, or a point on its far edge would be sampled from the
    // opposite side. The margin lets nearly equal sizes count as equal.
    const bool repeats = item.tile.x < item.area.x - 1e-4f || item.tile.y < item.area.y - 1e-4f;

    for (int y = y0; y < y1; ++y) {
        Vector2 local = Vector2(toPlane * Vector3(x0 + 0.5f, y + 0.5f, 1));
        for (int x = x0; x < x1; ++x, local += stepX) {
            // The box round a turned area also holds pixels outside the area.
            if (std::abs(local.x) > half.x || std::abs(local.y) > half.y) continue;
            Vector2 inTile = local + half;
            if (repeats) inTile = {RepeatUnits(inTile.x, item.tile.x), RepeatUnits(inTile.y, item.tile.y)};
            const Sample source = Fetch(picture, inTile.x * pixelsPerUnit.x, inTile.y * pixelsPerUnit.y);
            const float alpha = source.a * item.tint.a;
            if (alpha <= 0) continue;

            Color32& pixel = target.At(x, y);
            // What still shows of the pixel below. At an alpha of 0.5 over an opaque pixel, both
            // count half and the result is opaque; over a clear one, the source colour stays whole
            // and the alpha becomes 0.5.
            const float below = pixel.a / 255.f * (1 - alpha);
            const float out = alpha + below;
            const auto blend = [&](float over, uint8_t under) {
                return static_cast<uint8_t>(std::clamp((over * alpha + under / 255.f * below) / out, 0.f, 1.f) * 255 +
                                            0.5f);
            };
            pixel = {blend(source.r * item.tint.r, pixel.r), blend(source.g * item.tint.g, pixel.g),
                     blend(source.b * item.tint.b, pixel.b), static_cast<uint8_t>(out * 255 + 0.5f)};
        }
    }
}

}  // namespace NORV
