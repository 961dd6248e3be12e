/*
 * Shapes a text once and then breaks it into lines for any width. The constructor reads the
 * markup, splits the text at line feeds, has FriBidi work out the nesting of directions, and cuts
 * each paragraph into runs of one level, span and face. Their glyphs are kept in character order
 * beside running widths. `Wrap` finds the line ends from those widths, copies each line's glyphs,
 * puts them into display order and sets them side by side. Characters, levels, spans and glyphs
 * are all tied together by the character's index in the whole text.
 */
#include "platform/canvas/text/text_layout.h"

#include <fribidi.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <numeric>
#include <span>

#include "platform/canvas/text/unicode.h"

namespace NORV {
namespace {

/// Half the height of a capital: the baseline lies this far below the middle of its line.
constexpr float BaselineBelowMiddle = 0.36f;
/// Icons stand on the baseline and are one em high; this centres them on the capitals.
constexpr float IconRise = BaselineBelowMiddle - 0.5f;
// In ems. Lets a text fit a box of exactly its own width in spite of rounding in the sums.
constexpr float Tolerance = 0.002f;
constexpr std::u32string_view Ellipsis = U"…";

/// A name in the other script must not turn a whole sentence round, so the first letter alone does not decide.
/// Text without letters ("3 / 5", "+20") always runs left to right.
bool RunsRightToLeft(std::span<const FriBidiCharType> types, bool preferred) {
    const auto rightToLeft = std::ranges::count_if(
        types, [](FriBidiCharType type) { return FRIBIDI_IS_LETTER(type) && FRIBIDI_IS_RTL(type); });
    // With 6 Arabic and 9 Latin letters, the paragraph runs right to left only if that is
    // preferred: 6 > 0, but not 6 > 9.
    return rightToLeft > (preferred ? 0 : std::ranges::count(types, FRIBIDI_TYPE_LTR));
}

/// Marks, joiners and spaces belong to the font of the letter before them.
bool FollowsPreviousFace(char32_t character) {
    return character == ' ' || (U_GET_GC_MASK(character) & (U_GC_M_MASK | U_GC_CF_MASK)) != 0;
}

// Reverses each stretch of a level or deeper, from the deepest level down to 1. For abCD12E with
// levels 0011221, level 2 gives abCD21E and level 1 gives abE12DC: the number is turned twice and
// reads forwards again.
void ReorderForDisplay(std::vector<PlacedGlyph>& glyphs, const std::vector<int8_t>& levels) {
    int deepest = 0;
    for (const PlacedGlyph& glyph : glyphs) deepest = std::max<int>(deepest, levels[glyph.character]);
    for (int level = deepest; level > 0; --level) {
        const auto isNested = [&](const PlacedGlyph& glyph) { return levels[glyph.character] >= level; };
        for (auto end = glyphs.begin(); end != glyphs.end();) {
            const auto start = std::find_if(end, glyphs.end(), isNested);
            end = std::find_if_not(start, glyphs.end(), isNested);
            std::reverse(start, end);
        }
    }
}

void PlaceSideBySide(TextLine& line) {
    line.width = 0;
    for (PlacedGlyph& glyph : line.glyphs) {
        // The old `left` is taken out before the new one goes in, so a line can be placed again
        // after a glyph is added.
        glyph.offset.x += line.width - glyph.left;
        glyph.left = line.width;
        line.width += glyph.advance;
    }
}

}  // namespace

// For a ligature of characters 4 to 6 that spans 2.0 to 3.5, the caret before character 5 stands a
// third of the way along: at 2.5 left to right, at 3.0 right to left. An index past the line gives
// the far edge of its last cluster, and a line without characters gives 0.
float TextLine::CaretX(size_t character) const {
    // The cluster around the character; a ligature is shared evenly among its letters.
    const size_t wanted = std::min(character, std::max(end, start + 1) - 1);
    size_t first = start, next = end;
    // Glyphs are in display order here, so the nearest cluster starts on both sides can only be
    // found by looking at all of them.
    for (const PlacedGlyph& glyph : glyphs) {
        if (glyph.character <= wanted) first = std::max<size_t>(first, glyph.character);
        if (glyph.character > wanted) next = std::min<size_t>(next, glyph.character);
    }
    float left = width, right = 0;
    bool reversed = rightToLeft;
    for (const PlacedGlyph& glyph : glyphs) {
        if (glyph.character != first) continue;
        left = std::min(left, glyph.left);
        right = std::max(right, glyph.left + glyph.advance);
        reversed = glyph.rightToLeft;
    }
    if (next <= first) return 0;
    const float fraction = static_cast<float>(std::clamp(character, first, next) - first) / (next - first);
    return reversed ? std::lerp(right, left, fraction) : std::lerp(left, right, fraction);
}

ShapedText::ShapedText(std::string_view utf8, const TextStyle& style) : m_Style(style) {
    const TextSpan base{style.bold, style.italic, style.underline, style.family == FontFamily::Icons};
    m_Text = style.richText ? ParseMarkup(utf8, base, style.size) : PlainText(utf8, base);
    std::u32string& characters = m_Text.characters;
    // Replaced one for one, so that `spanOf` still matches.
    std::ranges::replace_if(characters, [](char32_t character) { return character < ' ' && character != '\n'; }, ' ');
    m_Levels.resize(characters.size());
    m_WidthBefore.resize(characters.size() + 1);

    // The test includes the end itself, so an empty text has one empty paragraph and a closing
    // line feed starts another.
    for (size_t start = 0; start <= characters.size();) {
        const size_t end = std::min(characters.find('\n', start), characters.size());
        ShapeParagraph(start, end);
        start = end + 1;
    }
    // Until now each entry held only the advance of the character before it. Advances of 0.5 and
    // 0.6 turn from 0, 0.5, 0.6 into 0, 0.5, 1.1, and any width is then the difference of two
    // entries.
    std::partial_sum(m_WidthBefore.begin(), m_WidthBefore.end(), m_WidthBefore.begin());
    for (const Paragraph& each : m_Paragraphs) m_NaturalWidth = std::max(m_NaturalWidth, WidthOf(each.start, each.end));
}

const TextSpan& ShapedText::SpanAt(size_t character) const {
    // An index past the end, as in an empty text, gets the base span.
    return m_Text.spans[character < m_Text.spanOf.size() ? m_Text.spanOf[character] : 0];
}

void ShapedText::ShapeParagraph(size_t start, size_t end) {
    // Added before anything can return, so that a paragraph without glyphs still gets its line.
    m_Paragraphs.push_back({start, end, false});
    if (start == end) return;

    const auto length = static_cast<FriBidiStrIndex>(end - start);
    const auto* characters = reinterpret_cast<const FriBidiChar*>(&m_Text.characters[start]);
    std::vector<FriBidiCharType> types(length);
    std::vector<FriBidiBracketType> brackets(length);
    fribidi_get_bidi_types(characters, length, types.data());
    // The letters of an icon's name are not read as text. As neutrals they don't count towards the
    // direction and take on that of their surroundings. This has to come before the brackets and
    // levels are worked out.
    for (size_t index = start; index < end; ++index) {
        if (SpanAt(index).isIcon) types[index - start] = FRIBIDI_TYPE_ON;
    }
    fribidi_get_bracket_types(characters, length, types.data(), brackets.data());
    m_Paragraphs.back().rightToLeft = RunsRightToLeft(types, m_Style.prefersRightToLeft);
    FriBidiParType direction = m_Paragraphs.back().rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction, &m_Levels[start]))
        return;

    const FontLibrary& fonts = FontLibrary::Shared();
    size_t runStart = start;
    FaceId runFace = 0;
    for (size_t index = start; index < end; ++index) {
        const char32_t character = m_Text.characters[index];
        const TextSpan& span = SpanAt(index);
        const bool continues =
            index > start && m_Levels[index] == m_Levels[index - 1] && m_Text.spanOf[index] == m_Text.spanOf[index - 1];
        // Looking up a face for a mark could split it from its letter, and the two would then be
        // shaped apart.
        if (continues && FollowsPreviousFace(character)) continue;
        const FaceId face = fonts.FaceFor(character, span.isIcon ? FontFamily::Icons : m_Style.family, span.bold);
        if (continues && face == runFace) continue;
        if (index > start) ShapeRun(runStart, index, runFace);
        runStart = index;
        runFace = face;
    }
    ShapeRun(runStart, end, runFace);
}

void ShapedText::ShapeRun(size_t start, size_t end, FaceId face) {
    const TextSpan& span = SpanAt(start);
    const bool rightToLeft = m_Levels[start] % 2 == 1 && !span.isIcon;
    std::vector<ShapedGlyph> glyphs =
        FontLibrary::Shared().Shape(face, m_Text.characters, start, end - start, rightToLeft);
    // `Shape` returns glyphs from left to right. Turning them round restores character order,
    // which the binary search in `MakeLine` depends on.
    if (rightToLeft) std::ranges::reverse(glyphs);

    const float spacing = rightToLeft ? 0 : m_Style.characterSpacing;
    for (const ShapedGlyph& glyph : glyphs) {
        // Glyphs without an advance get no spacing either, so a mark does not push the next letter
        // away.
        const float advance = glyph.advance > 0 ? (glyph.advance + spacing) * span.scale : 0;
        // The shaper's offset grows with the span, while `span.rise` is already in ems of the
        // label.
        const float rise = (glyph.offsetY + (span.isIcon ? IconRise : 0)) * span.scale + span.rise;
        m_Glyphs.push_back(
            {face, glyph.glyph, glyph.cluster, {glyph.offsetX * span.scale, rise}, 0, advance, rightToLeft});
        // Several glyphs may share a cluster, hence the sum. The other characters of a ligature
        // add nothing, so they fit wherever its first one does.
        m_WidthBefore[glyph.cluster + 1] += advance;
    }
}

// Gives the end of the longest stretch that fits, or `start` if not even one character does. With
// widths 0, 0.5, 1.1, 1.6 and room for 1.2, the search stops at 1.6, index 3, and the result is 2.
size_t ShapedText::LastFitting(size_t start, size_t end, float maxWidth) const {
    const auto widths = m_WidthBefore.begin();
    return std::upper_bound(widths + start + 1, widths + end + 1, widths[start] + maxWidth + Tolerance) - widths - 1;
}

// Returns where the next line starts, which is `end` when the rest fits.
size_t ShapedText::BreakAfter(size_t start, size_t end, float maxWidth, bool& splitsWord) const {
    size_t fitting = LastFitting(start, end, maxWidth);
    while (fitting < end && m_Text.characters[fitting] == ' ') ++fitting;  // spaces may hang over the edge
    if (fitting == end) return end;

    // Worked out only once a line is too long, then kept for later calls.
    if (m_Breaks.empty()) m_Breaks = Unicode::LineBreakOpportunities(m_Text.characters);
    for (size_t index = fitting; index > start; --index) {
        if (m_Breaks[index]) return index;
    }
    splitsWord = true;
    // At least one character is taken, however narrow the line, or `Wrap` would never end.
    return std::max(fitting, start + 1);
}

TextLine ShapedText::MakeLine(size_t start, size_t end, bool rightToLeft) const {
    TextLine line{.start = start, .end = end, .rightToLeft = rightToLeft};
    line.glyphs.assign(std::ranges::lower_bound(m_Glyphs, start, {}, &PlacedGlyph::character),
                       std::ranges::lower_bound(m_Glyphs, end, {}, &PlacedGlyph::character));
    ReorderForDisplay(line.glyphs, m_Levels);
    PlaceSideBySide(line);

    // An empty line keeps the normal height; otherwise the largest span on the line decides, even
    // if it is below 1.
    float scale = line.glyphs.empty() ? 1 : 0;
    for (const PlacedGlyph& glyph : line.glyphs) scale = std::max(scale, SpanAt(glyph.character).scale);
    line.height = LineHeight * m_Style.lineSpacing * scale;
    // Extra line spacing is shared evenly above and below: at scale 1 the baseline lies at 0.66 +
    // 0.36 = 1.02, and with a spacing of 1.5 at 0.99 + 0.36 = 1.35.
    line.baseline = line.height / 2 + BaselineBelowMiddle * scale;
    return line;
}

TextLine ShapedText::MakeTruncatedLine(size_t start, const Paragraph& paragraph, float maxWidth) const {
    const FontLibrary& fonts = FontLibrary::Shared();
    const FaceId face = fonts.FaceFor(Ellipsis.front(), FontFamily::Body, m_Style.bold);
    const ShapedGlyph dots = fonts.Shape(face, Ellipsis, 0, Ellipsis.size(), false).front();

    // Cuts at any character, not just between words. If there is no room beside the ellipsis, it
    // stands alone.
    const size_t end = LastFitting(start, paragraph.end, maxWidth - dots.advance);
    TextLine line = MakeLine(start, end, paragraph.rightToLeft);
    const PlacedGlyph glyph{.face = face,
                            .glyph = dots.glyph,
                            .character = static_cast<uint32_t>(end),
                            .advance = dots.advance * SpanAt(end).scale};
    // The ellipsis goes where reading ends, which is the left edge for right to left.
    line.glyphs.insert(paragraph.rightToLeft ? line.glyphs.begin() : line.glyphs.end(), glyph);
    PlaceSideBySide(line);
    return line;
}

TextLines ShapedText::Wrap(float maxWidth, size_t maxLines) const {
    TextLines result;
    for (const Paragraph& paragraph : m_Paragraphs) {
        size_t start = paragraph.start;
        do {
            const size_t next = BreakAfter(start, paragraph.end, maxWidth, result.splitsWord);
            // Spaces are dropped only where a line was broken; those at the end of a paragraph
            // stay and count in its width.
            size_t end = next;
            while (next < paragraph.end && end > start && m_Text.characters[end - 1] == ' ') --end;
            // True on the last permitted line if any text is left, even in a later paragraph: "a",
            // a line feed and "b" on one line show "a" with an ellipsis.
            result.isTruncated = result.lines.size() + 1 >= maxLines && next < m_Text.characters.size();

            TextLine line = result.isTruncated ? MakeTruncatedLine(start, paragraph, maxWidth)
                                               : MakeLine(start, end, paragraph.rightToLeft);
            line.top = result.size.y;
            // Turns the distance from the line's own top into one from the top of the text.
            line.baseline += line.top;
            result.size = {std::max(result.size.x, line.width), line.top + line.height};
            result.lines.push_back(std::move(line));
            if (result.isTruncated) return result;
            start = next;
        } while (start < paragraph.end);
    }
    return result;
}

}  // namespace NORV
