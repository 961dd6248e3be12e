/*
 * Opens a fixed set of installed fonts, each one twice: with FreeType for its pictures and with
 * HarfBuzz for shaping. A caller picks a face for a character, shapes a run with it and rasterises
 * the resulting glyphs; glyph numbers mean something only together with the face that produced
 * them. Shaping reports in ems, whatever units the font uses. The const methods still change
 * shared state, namely one HarfBuzz buffer and the size set on a FreeType face, so calls must not
 * overlap.
 */
#include "platform/canvas/text/font_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/base/text.h"
#include "platform/canvas/text/unicode.h"

namespace NORV {
namespace {

// These values index both FontFiles and the opened faces, so the order must match the paths below,
// with FaceCount last.
enum : FaceId { Sans, SansBold, Arabic, ArabicBold, Kufi, KufiBold, Icons, Emoji, Symbols, FaceCount };

constexpr std::string_view FontFolder = "/usr/share/fonts/truetype/";
constexpr std::array<std::string_view, FaceCount> FontFiles = {
    "noto/NotoSans-Regular.ttf",
    "noto/NotoSans-Bold.ttf",
    "noto/NotoSansArabicUI-Regular.ttf",
    "noto/NotoSansArabicUI-Bold.ttf",
    "noto/NotoKufiArabic-Regular.ttf",
    "noto/NotoKufiArabic-Bold.ttf",
    "material-design-icons-iconfont/MaterialIcons-Regular.ttf",
    "ancient-scripts/Symbola_hint.ttf",
    "noto/NotoSansSymbols2-Regular.ttf",
};

// A font that could not be opened leaves both pointers null; the checks for an installed face look
// at `shaper`.
struct Face {
    FT_Face outlines = nullptr;
    hb_font_t* shaper = nullptr;
    float emsPerUnit = 0;
};

Face OpenFace(FT_Library library, const std::string& path) {
    Face face;
    if (FT_New_Face(library, path.c_str(), 0, &face.outlines) != 0) return {};
    hb_blob_t* file = hb_blob_create_from_file(path.c_str());
    hb_face_t* tables = hb_face_create(file, 0);
    face.shaper = hb_font_create(tables);
    // HarfBuzz reports in font units unless given another scale. With 1000 units per em, an
    // advance of 600 becomes 0.6 ems.
    face.emsPerUnit = 1.0f / static_cast<float>(hb_face_get_upem(tables));
    // The font holds on to its tables and they to the file, so this only gives up the references
    // taken here.
    hb_face_destroy(tables);
    hb_blob_destroy(file);
    return face;
}

}  // namespace

struct FontLibrary::Faces {
    FT_Library library = nullptr;
    hb_buffer_t* buffer = hb_buffer_create();
    std::array<Face, FaceCount> all;

    // Closing the FreeType library also closes the faces opened from it.
    ~Faces() {
        for (const Face& face : all) hb_font_destroy(face.shaper);
        hb_buffer_destroy(buffer);
        FT_Done_FreeType(library);
    }
};

FontLibrary& FontLibrary::Shared() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() : m_Faces(std::make_unique<Faces>()) {
    FT_Init_FreeType(&m_Faces->library);
    const auto pathOf = [](FaceId face) { return std::string(FontFolder).append(FontFiles[face]); };
    for (FaceId face = 0; face < FaceCount; ++face) m_Faces->all[face] = OpenFace(m_Faces->library, pathOf(face));
    // Only Sans is required, because FaceFor falls back to it. The other faces may be absent.
    if (!m_Faces->all[Sans].shaper) throw std::runtime_error("The font " + pathOf(Sans) + " is not installed.");
}

// Defined here because the unique_ptr needs the complete Faces to destroy it.
FontLibrary::~FontLibrary() = default;

bool FontLibrary::Has(FaceId face, char32_t character) const {
    hb_font_t* shaper = m_Faces->all[face].shaper;
    hb_codepoint_t glyph = 0;
    return shaper && hb_font_get_nominal_glyph(shaper, character, &glyph);
}

// Tries the Latin face first, so characters that it shares with the others come from there. If no
// face has the character, the Latin one is returned anyway, which is sure to be installed.
FaceId FontLibrary::FaceFor(char32_t character, FontFamily family, bool bold) const {
    if (family == FontFamily::Icons && m_Faces->all[Icons].shaper) return Icons;

    const FaceId latin = bold && m_Faces->all[SansBold].shaper ? SansBold : Sans;
    if (family == FontFamily::Heading && Unicode::IsArabic(character)) {
        const FaceId heading = bold ? KufiBold : Kufi;
        if (Has(heading, character)) return heading;
    }
    for (const FaceId face : std::array<FaceId, 4>{latin, bold ? ArabicBold : Arabic, Emoji, Symbols}) {
        if (Has(face, character)) return face;
    }
    return latin;
}

std::vector<ShapedGlyph> FontLibrary::Shape(FaceId faceId, std::u32string_view text, size_t start, size_t length,
                                            bool rightToLeft) const {
    const Face& face = m_Faces->all[faceId];
    hb_buffer_t* buffer = m_Faces->buffer;
    hb_buffer_clear_contents(buffer);
    // The whole text goes in, with the run marked inside it, so that Arabic letters at the run's
    // edges join according to their neighbours. Clusters count from the start of the whole text: a
    // run starting at 5 yields clusters from 5 on.
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()),
                        static_cast<unsigned>(start), static_cast<int>(length));
    hb_buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    // Fills in script and language, but keeps the direction set above.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(face.shaper, buffer, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    const auto ems = [&face](hb_position_t units) { return static_cast<float>(units) * face.emsPerUnit; };
    std::vector<ShapedGlyph> glyphs(count);
    for (unsigned index = 0; index < count; ++index) {
        glyphs[index] = {infos[index].codepoint, infos[index].cluster, ems(positions[index].x_advance),
                         ems(positions[index].x_offset), ems(positions[index].y_offset)};
    }
    return glyphs;
}

GlyphBitmap FontLibrary::Rasterize(FaceId faceId, uint32_t glyph, float pixelsPerEm) const {
    constexpr float FixedPointOne = 64;
    FT_Face face = m_Faces->all[faceId].outlines;
    // FreeType counts in 64ths of a point, and at its default resolution a point is a pixel: 24.5
    // pixels become 1568.
    if (FT_Set_Char_Size(face, 0, std::lround(pixelsPerEm * FixedPointOne), 0, 0) != 0) return {};
    if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return {};

    const FT_Bitmap& source = face->glyph->bitmap;
    GlyphBitmap bitmap{static_cast<int>(source.width), static_cast<int>(source.rows), face->glyph->bitmap_left,
                       face->glyph->bitmap_top, std::vector<uint8_t>(size_t{source.width} * source.rows)};
    for (int row = 0; row < bitmap.height; ++row) {
        // Rows in the source may be padded, so they are copied one at a time into a tight bitmap.
        // The source belongs to the face and is overwritten by its next glyph.
        std::copy_n(source.buffer + row * source.pitch, bitmap.width, bitmap.coverage.begin() + row * bitmap.width);
    }
    return bitmap;
}

bool FontLibrary::HasIcon(std::string_view name) const {
    if (!m_Faces->all[Icons].shaper) return false;
    // The font turns a whole name into its picture through a ligature.
    const std::u32string letters = ToUtf32(name);
    // A single letter would give one glyph without any ligature, so it does not count as a name.
    return letters.size() > 1 && Shape(Icons, letters, 0, letters.size(), false).size() == 1;
}

}  // namespace NORV
