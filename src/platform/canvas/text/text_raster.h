#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/canvas/text/text_layout.h"

namespace NORV {

/// How much of each pixel a text covers, row 0 at the bottom.
struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
};

/// Draws shaped text for signs, plates and decals. `style.size` is in pixels, and lines are centred.
/// With `FontFamily::Icons` the text is an icon's name. Main thread only.
TextBitmap RasterizeText(std::string_view utf8, const TextStyle& style);

/// Italics lean this far to the right for each unit of height.
inline constexpr float ItalicSlant = 0.2f;
/// In ems.
inline constexpr float UnderlineDepth = 0.16f;
inline constexpr float UnderlineThickness = 0.06f;

}  // namespace NORV
