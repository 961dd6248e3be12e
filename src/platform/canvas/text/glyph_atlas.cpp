/*
 * Turns glyph bitmaps into signed distance fields and packs them in rows, called shelves, into one
 * square picture. A lookup that misses has the glyph drawn at twice the stored size, measures each
 * pixel's distance to the outline, finds a free cell and writes the averaged result there. Written
 * rows add up until they are fetched. When the picture is full, all entries are dropped and the
 * generation goes up, so glyphs found earlier must be looked up again.
 */
#include "platform/canvas/text/glyph_atlas.h"

#include <algorithm>
#include <cmath>

namespace NORV {
namespace {

/// Glyphs are drawn this many times larger than they are stored, which keeps their curves smooth at large sizes.
constexpr int Oversampling = 2;
// Stands for infinity but stays finite: the difference of two such values is 0, where real
// infinities would give NaN.
constexpr float Far = 1e12f;

/// The lower envelope of parabolas along one row or column: squared distances in, squared distances out.
void TransformLine(float* line, int count, int stride) {
    // The buffers outlive the call to spare allocations, so two calls must not overlap.
    static std::vector<float> values, bounds;
    static std::vector<int> roots;
    values.resize(count);
    roots.assign(count, 0);
    bounds.assign(count + 1, Far);
    for (int index = 0; index < count; ++index) values[index] = line[index * stride];

    bounds[0] = -Far;
    for (int index = 1, last = 0; index < count; ++index) {
        float crossing = 0;
        // The new parabola is the lower one from `crossing` on. If the last root's stretch starts
        // there or later, that root is hidden and dropped. With value 4 at 0 and value 0 at 2, the
        // crossing is (0 - 4 + 4) / 4 = 0.
        do {
            const int root = roots[last];
            crossing = (values[index] - values[root] + static_cast<float>(index * index - root * root)) /
                       static_cast<float>(2 * (index - root));
        } while (crossing <= bounds[last] && --last >= 0);
        roots[++last] = index;
        bounds[last] = crossing;
        bounds[last + 1] = Far;
    }
    for (int index = 0, current = 0; index < count; ++index) {
        while (bounds[current + 1] < static_cast<float>(index)) ++current;
        const int gap = index - roots[current];
        line[index * stride] = values[roots[current]] + static_cast<float>(gap * gap);
    }
}

// Squared distances add up by direction, so two passes suffice: an edge pixel 4 rows and 3 columns
// away gives 16 after the columns and 16 + 9 = 25 after the rows.
void TransformGrid(std::vector<float>& grid, int width, int height) {
    for (int x = 0; x < width; ++x) TransformLine(&grid[x], height, width);
    for (int y = 0; y < height; ++y) TransformLine(&grid[y * width], width, 1);
}

/// Distance to the edge for each pixel of a `width` by `height` picture with the bitmap at `margin`; positive inside.
std::vector<float> SignedDistances(const GlyphBitmap& bitmap, int margin, int width, int height) {
    std::vector<float> outside(width * height, Far), inside(width * height, 0);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            const uint8_t coverage = bitmap.coverage[y * bitmap.width + x];
            if (coverage == 0) continue;
            const int index = (y + margin) * width + x + margin;
            // Partial coverage puts the edge inside the pixel: 51 of 255 is 0.2, which counts as
            // 0.3 outside, and 204 counts as 0.3 inside.
            const float toEdge = 0.5f - coverage / 255.0f;
            outside[index] = toEdge > 0 ? toEdge * toEdge : 0;
            inside[index] = coverage == 255 ? Far : toEdge < 0 ? toEdge * toEdge : 0;
        }
    }
    TransformGrid(outside, width, height);
    TransformGrid(inside, width, height);
    for (size_t index = 0; index < inside.size(); ++index) {
        inside[index] = std::sqrt(inside[index]) - std::sqrt(outside[index]);
    }
    return inside;
}

}  // namespace

GlyphAtlas& GlyphAtlas::Shared() {
    static GlyphAtlas atlas;
    return atlas;
}

AtlasGlyph GlyphAtlas::Find(FaceId face, uint32_t glyph) {
    // The face takes the top eight bits, so glyph numbers must stay below 2^24.
    const uint32_t key = uint32_t{face} << 24 | glyph;
    if (const auto found = m_Glyphs.find(key); found != m_Glyphs.end()) return found->second;
    const AtlasGlyph entry = Add(FontLibrary::Shared().Rasterize(face, glyph, PixelsPerEm * Oversampling));
    // Stored only after `Add`, which may empty the map to make room. Blank glyphs are kept as
    // well.
    m_Glyphs[key] = entry;
    return entry;
}

std::pair<int, int> GlyphAtlas::TakeChangedRows() {
    // A first row above the last means no change, and `MakeRoom` can widen it with plain min and
    // max.
    return std::exchange(m_ChangedRows, {Size, 0});
}

// Leaves the shelf position at the corner of the new cell; `Add` moves it on once the cell is
// filled.
void GlyphAtlas::MakeRoom(int width, int height) {
    if (m_ShelfX + width > Size) {
        m_ShelfY += m_ShelfHeight;
        m_ShelfX = m_ShelfHeight = 0;
    }
    // Old pixels may stay, since each new cell is overwritten whole.
    if (m_ShelfY + height > Size) {
        m_Glyphs.clear();
        m_ShelfX = m_ShelfY = m_ShelfHeight = 0;
        ++m_Generation;
    }
    m_ShelfHeight = std::max(m_ShelfHeight, height);
    m_ChangedRows = {std::min(m_ChangedRows.first, m_ShelfY), std::max(m_ChangedRows.second, m_ShelfY + height)};
}

AtlasGlyph GlyphAtlas::Add(const GlyphBitmap& bitmap) {
    if (bitmap.coverage.empty()) return {};
    constexpr int Margin = SpreadPixels * Oversampling;
    // Rounded up so that no fine column is lost: a bitmap 41 wide needs 41 + 28 = 69, hence 35
    // texels or 70 fine pixels.
    const int width = (bitmap.width + 2 * Margin + Oversampling - 1) / Oversampling;
    const int height = (bitmap.height + 2 * Margin + Oversampling - 1) / Oversampling;
    const int fineWidth = width * Oversampling;
    const std::vector<float> distances = SignedDistances(bitmap, Margin, fineWidth, height * Oversampling);

    MakeRoom(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float* block = &distances[(y * fineWidth + x) * Oversampling];
            const float distance = (block[0] + block[1] + block[fineWidth] + block[fineWidth + 1]) / 4;
            // Distances of 14 fine pixels reach 0 and 1; 7 inside gives 0.75, stored as 191.
            const float value = std::clamp(0.5f + distance / (2 * Margin), 0.0f, 1.0f);
            m_Pixels[(m_ShelfY + y) * Size + m_ShelfX + x] = static_cast<uint8_t>(std::lround(value * 255));
        }
    }

    // The box stops half a texel short of the cell, so that filtering never reads a neighbour.
    const auto ems = [](float texels) { return texels / PixelsPerEm; };
    const auto coordinate = [](int texel, float inset) { return (static_cast<float>(texel) + inset) / Size; };
    const float left = static_cast<float>(bitmap.left - Margin) / Oversampling + 0.5f;
    const float top = static_cast<float>(bitmap.top + Margin) / Oversampling - 0.5f;
    const AtlasGlyph entry{.left = ems(left),
                           .bottom = ems(top - static_cast<float>(height - 1)),
                           .right = ems(left + static_cast<float>(width - 1)),
                           .top = ems(top),
                           .uLeft = coordinate(m_ShelfX, 0.5f),
                           .vBottom = coordinate(m_ShelfY + height, -0.5f),
                           .uRight = coordinate(m_ShelfX + width, -0.5f),
                           .vTop = coordinate(m_ShelfY, 0.5f)};
    m_ShelfX += width;
    return entry;
}

}  // namespace NORV
