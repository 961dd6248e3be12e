/*
 * Shapes and wraps a text, sizes a bitmap to hold it with a margin all round, then adds the
 * coverage of each glyph, line by line, and an underline where the span asks for one. The layout
 * counts in ems and is scaled to pixels here. Heights grow upwards from row 0, and pixels that
 * fall outside the bitmap are dropped one by one, so the drawing steps need no bounds of their
 * own.
 */
#include "platform/canvas/text/text_raster.h"

#include <algorithm>
#include <cmath>

namespace NORV {
namespace {

/// Room for marks and tails that reach out of their line, in ems.
constexpr float Margin = 0.12f;

void Cover(TextBitmap& bitmap, int x, int y, float coverage) {
    if (x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height) return;
    uint8_t& pixel = bitmap.coverage[y * bitmap.width + x];
    // Overlapping shapes add up and stop at full: 200 + 100 gives 255 instead of wrapping round to
    // 44. The 0.5 rounds to the nearest step.
    pixel = static_cast<uint8_t>(std::min(255.0f, pixel + coverage + 0.5f));
}

void DrawGlyph(TextBitmap& bitmap, const GlyphBitmap& glyph, Vector2 pen, float slant) {
    for (int row = 0; row < glyph.height; ++row) {
        const int height = glyph.top - 1 - row;
        const float left = pen.x + static_cast<float>(glyph.left) + slant * static_cast<float>(height);
        // The fraction of a pixel is shared between two neighbours: at left = 4.3, 70% of the
        // coverage goes to pixel 4 and 30% to pixel 5.
        const float spill = left - std::floor(left);
        const int y = static_cast<int>(std::round(pen.y)) + height;
        for (int column = 0; column < glyph.width; ++column) {
            const float coverage = glyph.coverage[row * glyph.width + column];
            const int x = static_cast<int>(std::floor(left)) + column;
            Cover(bitmap, x, y, coverage * (1 - spill));
            Cover(bitmap, x + 1, y, coverage * spill);
        }
    }
}

void DrawUnderline(TextBitmap& bitmap, Vector2 start, float length, float size) {
    const int bottom = static_cast<int>(start.y - UnderlineDepth * size);
    // The bound is inclusive, so even small text gets one row. At 20 pixels per em, 1.2 is cut to
    // 1 and two rows are drawn.
    for (int y = bottom; y <= bottom + static_cast<int>(UnderlineThickness * size); ++y) {
        for (int x = static_cast<int>(start.x); x <= static_cast<int>(start.x + length); ++x) Cover(bitmap, x, y, 255);
    }
}

}  // namespace

TextBitmap RasterizeText(std::string_view utf8, const TextStyle& style) {
    const ShapedText shaped(utf8, style);
    const TextLines text = shaped.Wrap();
    const Vector2 size = (text.size + 2 * Margin) * style.size;
    TextBitmap bitmap{static_cast<int>(std::ceil(size.x)), static_cast<int>(std::ceil(size.y))};
    bitmap.coverage.resize(static_cast<size_t>(bitmap.width) * bitmap.height);

    for (const TextLine& line : text.lines) {
        const Vector2 origin{(size.x - line.width * style.size) / 2, size.y - (Margin + line.baseline) * style.size};
        for (const PlacedGlyph& glyph : line.glyphs) {
            const TextSpan& span = shaped.SpanAt(glyph.character);
            const float pixelsPerEm = style.size * span.scale;
            DrawGlyph(bitmap, FontLibrary::Shared().Rasterize(glyph.face, glyph.glyph, pixelsPerEm),
                      origin + glyph.offset * style.size, span.italic ? ItalicSlant : 0);
            if (!span.underline) continue;
            DrawUnderline(bitmap, origin + Vector2(glyph.left * style.size, 0), glyph.advance * style.size,
                          pixelsPerEm);
        }
    }
    return bitmap;
}

}  // namespace NORV
