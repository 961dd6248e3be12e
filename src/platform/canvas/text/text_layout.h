#pragma once

// Turns a string into placed glyphs: shaped, ordered for mixed directions and broken into lines.
// Every distance is in ems, so one shaping serves any font size.
//
//     const ShapedText shaped("المستوى 12", {});
//     const TextLines lines = shaped.Wrap(boxWidth / fontSize);

#include <limits>
#include <string_view>
#include <vector>

#include "platform/canvas/text/font_library.h"
#include "platform/canvas/text/markup.h"

namespace NORV {

struct TextStyle {
    FontFamily family = FontFamily::Body;
    float size = 30;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool richText = true;
    /// A factor on the line height.
    float lineSpacing = 1;
    /// In ems. Not applied to Arabic, whose letters join.
    float characterSpacing = 0;
    /// Settles the direction of a paragraph that mixes Arabic and Latin words.
    bool prefersRightToLeft = false;

    bool operator==(const TextStyle&) const = default;
};

struct PlacedGlyph {
    FaceId face = 0;
    uint32_t glyph = 0;
    /// The first character that it stands for.
    uint32_t character = 0;
    /// From the start of the baseline of its line, y up.
    Vector2 offset;
    /// The stretch of the line that it takes up.
    float left = 0;
    float advance = 0;
    bool rightToLeft = false;
};

struct TextLine {
    /// The characters on it, without the line feed.
    size_t start = 0, end = 0;
    /// Left to right.
    std::vector<PlacedGlyph> glyphs;
    float width = 0;
    /// Measured down from the top of the text.
    float top = 0, height = 0, baseline = 0;
    bool rightToLeft = false;

    /// Where a caret in front of that character stands.
    float CaretX(size_t character) const;
};

struct TextLines {
    std::vector<TextLine> lines;
    Vector2 size;
    /// Some word was wider than a line, and had to be split.
    bool splitsWord = false;
    bool isTruncated = false;
};

class ShapedText {
public:
    static constexpr float Unlimited = std::numeric_limits<float>::infinity();
    static constexpr float LineHeight = 1.32f;

    ShapedText() : ShapedText("", {}) {}
    ShapedText(std::string_view utf8, const TextStyle& style);

    /// Without markup.
    const std::u32string& Characters() const { return m_Text.characters; }
    const TextSpan& SpanAt(size_t character) const;

    /// The width of the longest paragraph.
    float NaturalWidth() const { return m_NaturalWidth; }

    /// What does not fit into `maxLines` is replaced by an ellipsis. There is always at least one line.
    TextLines Wrap(float maxWidth = Unlimited, size_t maxLines = std::numeric_limits<size_t>::max()) const;

private:
    struct Paragraph {
        size_t start, end;
        bool rightToLeft;
    };

    void ShapeParagraph(size_t start, size_t end);
    void ShapeRun(size_t start, size_t end, FaceId face);
    float WidthOf(size_t start, size_t end) const { return m_WidthBefore[end] - m_WidthBefore[start]; }
    size_t LastFitting(size_t start, size_t end, float maxWidth) const;
    size_t BreakAfter(size_t start, size_t end, float maxWidth, bool& splitsWord) const;
    TextLine MakeLine(size_t start, size_t end, bool rightToLeft) const;
    TextLine MakeTruncatedLine(size_t start, const Paragraph& paragraph, float maxWidth) const;

    TextStyle m_Style;
    StyledText m_Text;
    std::vector<Paragraph> m_Paragraphs;
    /// For each character, how deeply it is nested in changes of direction; odd is right to left.
    std::vector<int8_t> m_Levels;
    /// In the order of the characters.
    std::vector<PlacedGlyph> m_Glyphs;
    std::vector<float> m_WidthBefore;
    float m_NaturalWidth = 0;
    mutable std::vector<bool> m_Breaks;
};

}  // namespace NORV
