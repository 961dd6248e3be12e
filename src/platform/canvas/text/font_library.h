#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace NORV {

enum class FontFamily : uint8_t { Body, Heading, Icons };

/// One font file of the library.
using FaceId = uint8_t;

/// A glyph as the shaper placed it. Distances are in ems.
struct ShapedGlyph {
    uint32_t glyph = 0;
    /// Index of the first character that the glyph stands for.
    uint32_t cluster = 0;
    float advance = 0;
    float offsetX = 0;
    float offsetY = 0;
};

/// The coverage of one glyph, row 0 at the top. `left` and `top` lead from the pen to that corner, y up.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<uint8_t> coverage;
};

/// The game's fonts, opened on first use. Main thread only.
class FontLibrary {
public:
    /// Throws, naming the file, when the main text font is not installed.
    static FontLibrary& Shared();
    ~FontLibrary();

    /// The face that draws `character`. When none has it, the family's own, which draws an empty box.
    FaceId FaceFor(char32_t character, FontFamily family, bool bold) const;
    bool Has(FaceId face, char32_t character) const;

    /// Shapes `length` characters from `start`; their neighbours still decide how they join. Glyphs run left to right.
    std::vector<ShapedGlyph> Shape(FaceId face, std::u32string_view text, size_t start, size_t length,
                                   bool rightToLeft) const;

    GlyphBitmap Rasterize(FaceId face, uint32_t glyph, float pixelsPerEm) const;

    /// Whether the icon font has a picture of that name, such as "arrow_back".
    bool HasIcon(std::string_view name) const;

private:
    FontLibrary();

    struct Faces;
    std::unique_ptr<Faces> m_Faces;
};

}  // namespace NORV
