/*
 * Draws into a bitmap on the processor by visiting the pixels near a shape and blending a colour
 * by how much of each is covered. Most shapes reduce to a signed distance that Shape turns into
 * coverage; ForEachPixel picks the pixels and Blend writes them. With wrapping on, ForEachPixel
 * hands out coordinates beyond the picture and Blend folds them back, so the two must agree on
 * m_Wraps. Calls paint over one another in order, until Finish takes the bitmap away.
 */
#include "platform/render/texture_painter.h"

#include "platform/base/plane_geometry.h"

namespace NORV {
namespace {

// Needs at least one point. A single point with margin 5 gives a square with sides of 10 centred
// on it.
Rect Around(std::span<const Vector2> points, float margin) {
    Vector2 min = points.front(), max = min;
    for (const Vector2& point : points) {
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    return {min.x - margin, min.y - margin, max.x - min.x + 2 * margin, max.y - min.y + 2 * margin};
}

// Weighting colour by alpha keeps the hidden colour of clear pixels out of the averages made from
// these values.
Vector4 Premultiplied(Color32 pixel) {
    return Vector4(Vector3(pixel.r, pixel.g, pixel.b) / 255.f, 1) * (pixel.a / 255.f);
}

/// Bilinear, at a point in pixels.
Vector4 SamplePremultiplied(const Bitmap& picture, Vector2 point) {
    // Pixel centres lie at halves, hence the shift: x = 2 falls midway between the centres 1.5 and
    // 2.5, giving cell 1 and share 0.5. Beyond the border the edge pixels repeat.
    const Vector2 cell = glm::floor(point - 0.5f);
    const Vector2 share = point - 0.5f - cell;
    auto at = [&](int dx, int dy) {
        return Premultiplied(picture.At(std::clamp(int(cell.x) + dx, 0, picture.width - 1),
                                        std::clamp(int(cell.y) + dy, 0, picture.height - 1)));
    };
    return glm::mix(glm::mix(at(0, 0), at(1, 0), share.x), glm::mix(at(0, 1), at(1, 1), share.x), share.y);
}

/// The dot product of a lattice point's pseudo-random direction with an offset from it.
float LatticeSlope(int x, int y, uint32_t seed, float dx, float dy) {
    // Unsigned arithmetic makes the overflow well defined, so a seed gives the same picture each
    // time. The low and high 16 bits then become the two parts of the direction, each from -1 to
    // about 1.
    uint32_t hash = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ (seed + 1) * 0xCB1AB31Fu;
    hash = (hash ^ (hash >> 15)) * 0x2C1B3C6Du;
    hash = (hash ^ (hash >> 12)) * 0x297A2D39u;
    hash ^= hash >> 15;
    return (float(hash & 0xFFFF) / 0x7FFF - 1) * dx + (float(hash >> 16) / 0x7FFF - 1) * dy;
}

float NoiseOctave(Vector2 uv, int cells, uint32_t seed) {
    const float floorX = std::floor(uv.x * cells), floorY = std::floor(uv.y * cells);
    const float dx = uv.x * cells - floorX, dy = uv.y * cells - floorY;
    // Wrapping the lattice points makes the noise tile. With 4 cells, u = 0.9 lies at 3.6, between
    // points 3 and 0, and point 0 is also where the next tile begins.
    const int x0 = Wrap(int(floorX), cells), y0 = Wrap(int(floorY), cells);
    const int x1 = (x0 + 1) % cells, y1 = (y0 + 1) % cells;
    // The easing has zero slope at both ends, so no crease shows along the cell borders.
    const float easeX = dx * dx * (3 - 2 * dx), easeY = dy * dy * (3 - 2 * dy);
    return glm::mix(glm::mix(LatticeSlope(x0, y0, seed, dx, dy), LatticeSlope(x1, y0, seed, dx - 1, dy), easeX),
                    glm::mix(LatticeSlope(x0, y1, seed, dx, dy - 1), LatticeSlope(x1, y1, seed, dx - 1, dy - 1), easeX),
                    easeY);
}

}  // namespace

// Each octave doubles the cells and halves the strength: 4 cells with 3 octaves adds lattices of
// 4, 8 and 16 at 0.8, 0.4 and 0.2. Whole multiples of the cell count keep the sum tiling. The
// noise swings around 0, so 0.5 centres it before the clamp.
float TilingNoise(Vector2 uv, int cells, int octaves, uint32_t seed) {
    float sum = 0;
    float strength = 0.8f;
    for (int octave = 0; octave < octaves; ++octave) {
        sum += NoiseOctave(uv, std::max(cells, 1) << octave, seed + octave * 101) * strength;
        strength *= 0.5f;
    }
    return std::clamp(sum + 0.5f, 0.f, 1.f);
}

TexturePainter::TexturePainter(int width, int height, Color background)
    : m_Bitmap(width, height, ToColor32(background)) {}

TexturePainter::TexturePainter(Bitmap start) : m_Bitmap(std::move(start)) {}

TexturePainter& TexturePainter::SetWrapping(bool wraps) {
    m_Wraps = wraps;
    return *this;
}

template <class Visit>
void TexturePainter::ForEachPixel(Rect area, float margin, Visit visit) {
    glm::ivec2 min(glm::floor(Vector2(area.x, area.y) - margin));
    glm::ivec2 max(glm::ceil(Vector2(area.x + area.width, area.y + area.height) + margin));
    // Clipping lets Blend index the bitmap directly. With wrapping, column -3 of a 64 pixel wide
    // picture passes through and lands on 61, while the visitor still gets the centre -2.5, so
    // distances hold across the seam.
    if (!m_Wraps) {
        min = glm::max(min, 0);
        max = glm::min(max, {m_Bitmap.width, m_Bitmap.height});
    }
    for (int y = min.y; y < max.y; ++y) {
        for (int x = min.x; x < max.x; ++x) visit(x, y, Vector2(x + 0.5f, y + 0.5f));
    }
}

void TexturePainter::Blend(int x, int y, Color color, float coverage) {
    Color32& pixel = m_Wraps ? m_Bitmap.At(Wrap(x, m_Bitmap.width), Wrap(y, m_Bitmap.height)) : m_Bitmap.At(x, y);
    const float top = color.a * std::clamp(coverage, 0.f, 1.f);
    // Clear pixels beside a shape take its colour, so that filtering draws no dark fringe.
    if (pixel.a == 0) {
        pixel = ToColor32({color.r, color.g, color.b, top});
        return;
    }
    // Comes after the case above, which has to run at zero coverage too.
    if (top <= 0) return;
    const Color under = ToColor(pixel);
    // Half-opaque paint over a half-opaque pixel gives alpha 0.75, and the new colour takes 0.5 /
    // 0.75, two thirds, of the mix.
    const float alpha = top + under.a * (1 - top);
    const float share = top / alpha;
    pixel = ToColor32({glm::mix(under.r, color.r, share), glm::mix(under.g, color.g, share),
                       glm::mix(under.b, color.b, share), alpha});
}

// Writes straight to the bitmap without Blend, so the result replaces the pixel, alpha included.
// The area is the whole picture without margin, which keeps the coordinates in range even when
// wrapping.
TexturePainter& TexturePainter::Shade(const std::function<Color(Vector2, Color)>& shade) {
    const Vector2 size(m_Bitmap.width, m_Bitmap.height);
    ForEachPixel({0, 0, size.x, size.y}, 0, [&](int x, int y, Vector2 point) {
        m_Bitmap.At(x, y) = ToColor32(shade(point / size, ToColor(m_Bitmap.At(x, y))));
    });
    return *this;
}

TexturePainter& TexturePainter::VerticalGradient(Rect area, Color bottom, Color top) {
    ForEachPixel(area, 0, [&](int x, int y, Vector2 point) {
        // Sampled at pixel centres: an area 4 high starting at 0 mixes at 0.125, 0.375, 0.625 and
        // 0.875, so neither end colour appears pure.
        Blend(x, y, Lerp(bottom, top, (point.y - area.y) / area.height), 1);
    });
    return *this;
}

TexturePainter& TexturePainter::Noise(Color color, int cells, int octaves, uint32_t seed) {
    const Vector2 size(m_Bitmap.width, m_Bitmap.height);
    ForEachPixel({0, 0, size.x, size.y}, 0, [&](int x, int y, Vector2 point) {
        // Noise below 0.2 leaves the picture as it is, above 0.8 the colour lies on in full, and
        // 0.5 covers half.
        Blend(x, y, color, glm::smoothstep(0.2f, 0.8f, TilingNoise(point / size, cells, octaves, seed)));
    });
    return *this;
}

TexturePainter& TexturePainter::Shape(Rect area, Color color, const std::function<float(Vector2)>& distance,
                                      float softness) {
    softness = std::max(softness, 1e-3f);
    // Coverage is a half on the edge and runs out softness / 2 beyond it, so the margin reaches
    // that far and one pixel more. With softness 4, a point 1 outside gets 0.25, which smoothstep
    // lowers to about 0.16.
    ForEachPixel(area, softness / 2 + 1, [&](int x, int y, Vector2 point) {
        const float coverage = 0.5f - distance(point) / softness;
        Blend(x, y, color, softness > 1 ? glm::smoothstep(0.f, 1.f, coverage) : coverage);
    });
    return *this;
}

TexturePainter& TexturePainter::Box(Rect area, Color color, float cornerRadius) {
    return Shape(area, color, [&](Vector2 point) { return DistanceToBox(point, area, cornerRadius); });
}

TexturePainter& TexturePainter::Frame(Rect area, float thickness, Color color, float cornerRadius) {
    return Shape(area, color, [&](Vector2 point) {
        // Folds the distance around the middle of the band. At thickness 4, distances 0 and -4
        // both become 0, the two edges, and -2 becomes -2, the deepest point.
        return std::abs(DistanceToBox(point, area, cornerRadius) + thickness / 2) - thickness / 2;
    });
}

TexturePainter& TexturePainter::Circle(Vector2 center, float radius, Color color, float softness) {
    // A line without length is a round dot, so DistanceToSegment has to accept equal ends.
    return Line(center, center, 2 * radius, color, softness);
}

TexturePainter& TexturePainter::Ring(Vector2 center, float radius, float thickness, Color color) {
    return Shape(Around({&center, 1}, radius + thickness / 2), color,
                 [&](Vector2 point) { return std::abs(glm::distance(point, center) - radius) - thickness / 2; });
}

TexturePainter& TexturePainter::Line(Vector2 from, Vector2 to, float thickness, Color color, float softness) {
    return Shape(
        Around(std::array{from, to}, thickness / 2), color,
        [&](Vector2 point) { return DistanceToSegment(point, from, to) - thickness / 2; }, softness);
}

TexturePainter& TexturePainter::Polyline(std::span<const Vector2> points, float thickness, Color color) {
    if (points.empty()) return *this;
    // Gathered first, so that a see-through line is no darker where its pieces meet.
    std::vector<float> coverage(m_Bitmap.pixels.size(), -1);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        ForEachPixel(Around(points.subspan(i, 2), thickness / 2), 1, [&](int x, int y, Vector2 point) {
            // Keeps the largest coverage of all pieces, which also joins a line to itself across a
            // wrapped edge. A single point has no piece and draws nothing.
            float& most = coverage[size_t(Wrap(y, m_Bitmap.height)) * m_Bitmap.width + Wrap(x, m_Bitmap.width)];
            most = std::max(most, 0.5f + thickness / 2 - DistanceToSegment(point, points[i], points[i + 1]));
        });
    }
    for (size_t i = 0; i < coverage.size(); ++i) {
        // Tests for -1, the mark of untouched pixels, and not for 0: clear pixels just outside the
        // line still have to reach Blend to take its colour.
        if (coverage[i] > -1) Blend(int(i % m_Bitmap.width), int(i / m_Bitmap.width), color, coverage[i]);
    }
    return *this;
}

TexturePainter& TexturePainter::Polygon(std::span<const Vector2> corners, Color color) {
    if (corners.size() < 3) return *this;
    return Shape(Around(corners, 0), color, [&](Vector2 point) {
        float nearest = std::numeric_limits<float>::max();
        bool isInside = false;
        for (size_t i = 0; i < corners.size(); ++i) {
            const Vector2 a = corners[i], b = corners[(i + 1) % corners.size()];
            nearest = std::min(nearest, DistanceToSegment(point, a, b));
            // Even-odd rule: each edge crossed to the right of the point flips the answer, so
            // overlapping parts of a self-crossing outline become holes. Level edges fail the
            // first test, so the division is never by zero.
            if ((a.y > point.y) != (b.y > point.y) && point.x < glm::mix(a.x, b.x, (point.y - a.y) / (b.y - a.y))) {
                isInside = !isInside;
            }
        }
        return isInside ? -nearest : nearest;
    });
}

TexturePainter& TexturePainter::Stamp(const Bitmap& picture, Rect area, Color tint) {
    if (picture.IsEmpty() || area.width <= 0 || area.height <= 0) return *this;
    const Vector2 scale(picture.width / area.width, picture.height / area.height);
    // Shrinking takes enough samples to miss no source pixel: 100 pixels over an area 40 wide is a
    // scale of 2.5, so 3 taps across. Enlarging needs just one.
    const glm::ivec2 taps(glm::ceil(scale));
    ForEachPixel(area, 0, [&](int x, int y, Vector2) {
        Vector4 sum(0);
        for (int tap = 0; tap < taps.x * taps.y; ++tap) {
            const Vector2 within = (Vector2(tap % taps.x, tap / taps.x) + 0.5f) / Vector2(taps);
            sum += SamplePremultiplied(picture, (Vector2(x - area.x, y - area.y) + within) * scale);
        }
        if (sum.a <= 0) return;
        // Dividing by the summed alpha undoes the premultiplying. The average alpha goes in as
        // coverage below, and the tint's alpha scales it.
        const Color color{sum.r / sum.a * tint.r, sum.g / sum.a * tint.g, sum.b / sum.a * tint.b, tint.a};
        Blend(x, y, color, sum.a / (taps.x * taps.y));
    });
    return *this;
}

TexturePainter& TexturePainter::StampFitted(const Bitmap& picture, Rect area, Color tint) {
    if (picture.IsEmpty()) return *this;
    // A 200 x 100 picture in a 64 x 64 area is scaled by 0.32 to 64 x 32 and moved up by 16.
    const Vector2 size =
        Vector2(picture.width, picture.height) * std::min(area.width / picture.width, area.height / picture.height);
    return Stamp(picture, {area.x + (area.width - size.x) / 2, area.y + (area.height - size.y) / 2, size.x, size.y},
                 tint);
}

Bitmap TexturePainter::Finish() {
    return std::exchange(m_Bitmap, {});
}

TexturePtr TexturePainter::ToTexture(TextureSettings settings) {
    return Texture::Create(Finish(), settings);
}

SpritePtr TexturePainter::ToSprite() {
    return Sprite::Create(ToTexture(TextureSettings::Mipmapped()));
}

}  // namespace NORV
