#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/canvas/text/font_library.h"

namespace NORV {

/// Where a glyph lies in the atlas, and the box it covers around the pen, in ems with y up.
struct AtlasGlyph {
    float left = 0, bottom = 0, right = 0, top = 0;
    float uLeft = 0, vBottom = 0, uRight = 0, vTop = 0;

    bool IsBlank() const { return left == right; }
};

/// Distance fields of every glyph drawn so far, in one 8-bit picture, so that any size and outline costs one entry.
/// A value of one half is the glyph's edge; 0 and 1 lie `SpreadEms` outside and inside it.
class GlyphAtlas {
public:
    static constexpr int Size = 2048;
    static constexpr int PixelsPerEm = 56;
    static constexpr int SpreadPixels = 7;
    static constexpr float SpreadEms = static_cast<float>(SpreadPixels) / PixelsPerEm;

    static GlyphAtlas& Shared();

    /// Adds the glyph when it is new. A full atlas starts afresh, which raises `Generation`.
    AtlasGlyph Find(FaceId face, uint32_t glyph);

    /// Entries found under an earlier generation are void.
    int Generation() const { return m_Generation; }
    const uint8_t* Pixels() const { return m_Pixels.data(); }

    /// The rows written since the last call, as first and one past the last.
    std::pair<int, int> TakeChangedRows();

private:
    AtlasGlyph Add(const GlyphBitmap& bitmap);
    void MakeRoom(int width, int height);

    std::vector<uint8_t> m_Pixels = std::vector<uint8_t>(size_t{Size} * Size);
    std::unordered_map<uint32_t, AtlasGlyph> m_Glyphs;
    int m_ShelfX = 0;
    int m_ShelfY = 0;
    int m_ShelfHeight = 0;
    int m_Generation = 0;
    std::pair<int, int> m_ChangedRows{0, Size};
};

}  // namespace NORV
