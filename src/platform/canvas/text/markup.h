#pragma once

// Rich text: <b>, <i>, <u>, <sub>, <sup>, <br>, <color=#RRGGBB[AA]> or <color=name>, <size=N> or <size=N%>,
// <link=id>, <icon=name> (a picture of the icon font) and <noparse>. Anything else between angle brackets is text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"

namespace NORV {

/// How a stretch of text differs from its label's own style.
struct TextSpan {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool isIcon = false;
    float scale = 1;
    /// In ems of the label's font.
    float rise = 0;
    std::optional<Color> color;
    std::string link;
};

struct StyledText {
    std::u32string characters;
    /// For each character, its place in `spans`.
    std::vector<uint32_t> spanOf;
    std::vector<TextSpan> spans;
};

/// `fontSize` is what an absolute <size> is measured against.
StyledText ParseMarkup(std::string_view utf8, const TextSpan& base, float fontSize);
StyledText PlainText(std::string_view utf8, const TextSpan& base);

/// Makes a player's name or message safe to put inside rich text.
std::string EscapeMarkup(std::string_view utf8);

}  // namespace NORV
