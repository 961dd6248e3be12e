/*
 * Lays out and draws a text in two cached stages: the string and style are shaped first, then the
 * result is wrapped, and where needed shrunk or cut, for one box size. Both stages are filled on
 * demand, so a setter only has to drop them, and drawing and hit-testing fit the text before they
 * read its lines. Shaped and fitted measures are in ems and become canvas units through the fitted
 * font size. Painting, links and carets take their places from the same line origins. An icon is
 * such a text too, its string being a name that the icon font turns into one picture.
 */
#include "platform/canvas/text.h"

#include <limits>

#include "platform/base/text.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_painter.h"
#include "platform/canvas/text/glyph_atlas.h"
#include "platform/canvas/text/text_raster.h"
#include "platform/canvas/text/unicode.h"

namespace NORV {
namespace {

// Each failed fit multiplies the size by this: 36 becomes 33.84, then about 31.8. A value nearer 1
// lands closer to the largest fitting size but wraps the text more often.
constexpr float ShrinkStep = 0.94f;
/// A line's box has this much air above and below its letters, in ems, which a tight rectangle may cut.
constexpr float SpareLeading = 0.24f;
// In canvas units, so that rounding does not wrap a text whose rectangle is exactly as wide as it
// prefers.
constexpr float WidthTolerance = 0.5f;

}  // namespace

// FitInto compares only the box, so any other input of the fit must come through here when it
// changes, or the old lines stay in use.
void Text::MarkTextChanged() {
    m_Shaped.reset();
    m_Fitted.reset();
    Rectangle().MarkLayoutChanged();
    MarkLookChanged();
}

void Text::SetText(std::string_view text) {
    if (text == m_Text) return;
    m_Text = text;
    MarkTextChanged();
}

void Text::SetPlainText(std::string_view text) {
    SetRichText(false);
    SetText(text);
}

std::string Text::ShownText() {
    return ToUtf8(Shaped().Characters());
}

void Text::SetStyle(const TextStyle& style) {
    if (std::exchange(m_Style, style) != style) MarkTextChanged();
}

void Text::SetFontSize(float size) {
    if (std::exchange(m_Style.size, size) != size) MarkTextChanged();
}

void Text::SetBold(bool bold) {
    if (std::exchange(m_Style.bold, bold) != bold) MarkTextChanged();
}

void Text::SetRichText(bool richText) {
    if (std::exchange(m_Style.richText, richText) != richText) MarkTextChanged();
}

// Alignment is applied in LineOrigin, after fitting, so the shaped and fitted text can stay as
// they are.
void Text::SetAlignment(Align horizontal, Align vertical) {
    ChangeLook(m_Horizontal, horizontal);
    ChangeLook(m_Vertical, vertical);
}

void Text::SetWrapping(bool wraps) {
    if (std::exchange(m_Wraps, wraps) != wraps) MarkTextChanged();
}

void Text::SetOverflow(TextOverflow overflow) {
    if (std::exchange(m_Overflow, overflow) != overflow) MarkTextChanged();
}

void Text::SetMaxLines(int lines) {
    if (std::exchange(m_MaxLines, lines) != lines) MarkTextChanged();
}

void Text::SetMinFontSize(float size) {
    if (std::exchange(m_MinFontSize, size) != size) MarkTextChanged();
}

void Text::SetMargin(Vector2 margin) {
    if (std::exchange(m_Margin, margin) != margin) MarkTextChanged();
}

void Text::SetOutline(float width, Color color) {
    ChangeLook(m_OutlineWidth, width);
    ChangeLook(m_OutlineColor, color);
}

const ShapedText& Text::Shaped() {
    // The canvas direction is compared at each use, so a switch of language direction takes effect
    // here without a setter being called. The fit goes as well, because its lines came from the
    // old shaping.
    if (!m_Shaped || m_Style.prefersRightToLeft != Canvas::IsRightToLeft()) {
        m_Style.prefersRightToLeft = Canvas::IsRightToLeft();
        m_Shaped.emplace(m_Text, m_Style);
        m_Fitted.reset();
    }
    return *m_Shaped;
}

// Measures at the full font size, without the shrinking that FitInto may do. With a width of 200,
// a margin of 10 and size 20, lines may be (200 - 20 + 0.5) / 20 = 9.025 ems long.
float Text::PreferredHeight(float width) {
    const float maxWidth = m_Wraps ? (width - 2 * m_Margin.x + WidthTolerance) / m_Style.size : ShapedText::Unlimited;
    return Shaped().Wrap(maxWidth, m_MaxLines > 0 ? m_MaxLines : SIZE_MAX).size.y * m_Style.size + 2 * m_Margin.y;
}

// Keeps the fit for one box only. The returned reference, and the lines in it, last until the text
// changes or another box is fitted.
const Text::Fitted& Text::FitInto(Vector2 size) {
    const Vector2 box = size - 2.0f * m_Margin;
    // Must come before the cache is looked at, since it drops the fit when the direction has
    // changed.
    const ShapedText& shaped = Shaped();
    if (m_Fitted && m_Fitted->box == box) return *m_Fitted;

    const size_t maxLines = m_MaxLines > 0 ? m_MaxLines : SIZE_MAX;
    const float smallest = m_MinFontSize > 0 ? std::min(m_MinFontSize, m_Style.size) : m_Style.size;
    Fitted fitted{.box = box, .fontSize = m_Style.size};
    // The room in ems at the size being tried, so it grows as the font shrinks. A box of 100 by 30
    // at size 20 gives 5.025 by 1.74 ems.
    const auto room = [&] { return (box + Vector2(WidthTolerance, 0)) / fitted.fontSize + Vector2(0, SpareLeading); };
    while (true) {
        fitted.text = shaped.Wrap(m_Wraps ? room().x : ShapedText::Unlimited, maxLines);
        // A split word or a line beyond the maximum counts as not fitting, even if the box has
        // room, so the text shrinks before it accepts either.
        fitted.overflows = fitted.text.splitsWord || fitted.text.isTruncated || fitted.text.size.x > room().x + 0.01f ||
                           fitted.text.size.y > room().y;
        // Without a minimum size, `smallest` is the style's own size and the loop ends after one
        // pass.
        if (!fitted.overflows || fitted.fontSize <= smallest) break;
        fitted.fontSize = std::max(fitted.fontSize * ShrinkStep, smallest);
    }
    if (fitted.overflows && m_Overflow == TextOverflow::Ellipsis) {
        // Cutting starts only after shrinking has failed, and so uses the smallest size. At least
        // one line is kept, however low the box; unwrapped text is cut to a single line.
        const int fitting = m_Wraps ? FloorToInt(room().y / (ShapedText::LineHeight * m_Style.lineSpacing)) : 1;
        fitted.text = shaped.Wrap(room().x, std::min<size_t>(std::max(fitting, 1), maxLines));
        // A cut text is reported by IsCut and no longer by Overflows.
        fitted.overflows = false;
        fitted.cut = true;
    }
    return m_Fitted.emplace(std::move(fitted));
}

bool Text::Overflows() {
    return CharacterCount() > 0 && FitInto(Rectangle().Size()).overflows;
}

bool Text::IsCut() {
    return CharacterCount() > 0 && FitInto(Rectangle().Size()).cut;
}

float Text::ShownFontSize() {
    return FitInto(Rectangle().Size()).fontSize;
}

Rect Text::InkRect() {
    const Rect rect = Rectangle().LocalRect();
    if (CharacterCount() == 0) return {};
    FitInto(rect.Size());
    Vector2 least(std::numeric_limits<float>::max()), most(std::numeric_limits<float>::lowest());
    for (const TextLine& line : m_Fitted->text.lines) {
        const Vector2 origin = LineOrigin(line, rect, false);
        for (const PlacedGlyph& glyph : line.glyphs) {
            // The default of -1 turns into the largest unsigned number here, so no glyph is
            // skipped.
            if (glyph.character >= static_cast<uint32_t>(m_MaxVisibleCharacters)) continue;
            const AtlasGlyph shape = GlyphAtlas::Shared().Find(glyph.face, glyph.glyph);
            if (shape.IsBlank()) continue;
            const float size = m_Fitted->fontSize * m_Shaped->SpanAt(glyph.character).scale;
            const Vector2 pen = origin + glyph.offset * m_Fitted->fontSize;
            // The atlas keeps a spread of distance field around each glyph's edge.
            const float spread = GlyphAtlas::SpreadEms;
            least = glm::min(least, pen + Vector2(shape.left + spread, shape.bottom + spread) * size);
            most = glm::max(most, pen + Vector2(shape.right - spread, shape.top - spread) * size);
        }
    }
    // With nothing but blank or hidden glyphs the corners never moved from their extremes, and the
    // result is empty.
    return least.x > most.x ? Rect() : Rect::FromCorners(least, most);
}

// Turns the free space around a line into an offset. Mirroring swaps Start and End across, but
// leaves the vertical alignment alone.
Vector2 Text::LineOrigin(const TextLine& line, const Rect& rect, bool mirrored) const {
    const auto share = [](Align align) { return align == Align::Start ? 0 : align == Align::End ? 1 : 0.5f; };
    float across = mirrored ? 1 - share(m_Horizontal) : share(m_Horizontal);
    // Each line goes by its own direction, whether mirrored or not; only a line without glyphs
    // follows the mirroring.
    if (m_Horizontal == Align::Stretch) across = line.glyphs.empty() ? mirrored : line.rightToLeft;
    const float size = m_Fitted->fontSize;
    // Text 40 high in a box of 100, centred, starts 60 * 0.5 = 30 below the top. If it is higher
    // than the box the free space is negative, and centred text spills evenly above and below.
    const float top = rect.Max().y - m_Margin.y - (m_Fitted->box.y - m_Fitted->text.size.y * size) * share(m_Vertical);
    return {rect.x + m_Margin.x + (m_Fitted->box.x - line.width * size) * across, top - line.baseline * size};
}

void Text::Paint(CanvasPainter& painter, const Rect& rect) {
    if (m_Text.empty() || Alpha() <= 0) return;
    FitInto(rect.Size());
    // Shadow, outline and letters are separate passes over the whole text, so no letter's outline
    // covers its neighbour. The shadow grows by the outline's width to match the outlined shape.
    if (Shadow().color.a > 0)
        PaintGlyphs(painter, rect, Shadow().offset, &Shadow().color, m_OutlineWidth, Shadow().blur);
    if (m_OutlineWidth > 0) PaintGlyphs(painter, rect, {}, &m_OutlineColor, m_OutlineWidth, 0);
    PaintGlyphs(painter, rect, {}, nullptr, 0, 0);
}

// A given `color` replaces the colours of the spans and leaves out gradient and underlines, as the
// shadow and outline need. Null paints the letters themselves.
void Text::PaintGlyphs(CanvasPainter& painter, const Rect& rect, Vector2 shift, const Color* color, float growth,
                       float blur) {
    const bool flips = painter.IsMirrored() && FlipsWhenMirrored();
    const LinearGradient* gradient = color || GetGradient().stops.empty() ? nullptr : &GetGradient();
    const float fontSize = m_Fitted->fontSize;
    for (const TextLine& line : m_Fitted->text.lines) {
        // The shift is added after snapping, so a shadow keeps its exact offset from the letters.
        const Vector2 origin = painter.SnappedToRow(LineOrigin(line, rect, painter.IsMirrored())) + shift;
        for (const PlacedGlyph& glyph : line.glyphs) {
            if (glyph.character >= static_cast<uint32_t>(m_MaxVisibleCharacters)) continue;
            const TextSpan& span = m_Shaped->SpanAt(glyph.character);
            const float size = fontSize * span.scale;
            // The text's own colour enters opaque, so that Alpha() alone fades it. A span's colour
            // keeps its alpha: 0.5 under an Alpha() of 0.5 is drawn at 0.25.
            const Color own = color ? *color : span.color.value_or(GetColor().WithAlpha(1));
            const Color faded = own.WithAlpha(own.a * Alpha());
            // Slanted Arabic reads as a mistake rather than as emphasis.
            const bool slants = span.italic && !span.isIcon && !glyph.rightToLeft;
            // A flipped glyph runs leftwards from its pen, so the pen moves one glyph size to the
            // right and the picture stays in the same square.
            GlyphPaint paint{origin + glyph.offset * fontSize + Vector2(flips ? size : 0, 0),
                             {flips ? -size : size, size},
                             slants ? ItalicSlant : 0,
                             faded,
                             faded,
                             growth,
                             blur};
            const AtlasGlyph shape = GlyphAtlas::Shared().Find(glyph.face, glyph.glyph);
            if (gradient) {
                const auto at = [&](float height) {
                    return faded * gradient->At(painter.GradientPosition(*gradient, rect,
                                                                         paint.pen + Vector2(0, height * size)));
                };
                paint.bottomColor = at(shape.bottom);
                paint.topColor = at(shape.top);
            }
            painter.Glyph(shape, paint);
            // The line is drawn piece by piece, one advance wide under each glyph.
            if (!span.underline || color) continue;
            painter.Box({.rect = {origin.x + glyph.left * fontSize, origin.y - UnderlineDepth * size,
                                  glyph.advance * fontSize, UnderlineThickness * size},
                         .color = faded,
                         .smoothsEdges = false});
        }
    }
}

// The line's measures run downwards from the top of the text, while y points up. With top 1.5,
// height 1.5 and baseline 2.6, the box begins 0.4 ems below the baseline. Needs the text fitted.
Rect Text::LineBox(const TextLine& line, float left, float width) {
    const Vector2 origin = LineOrigin(line, Rectangle().LocalRect(), Rectangle().IsMirrored());
    const float size = m_Fitted->fontSize;
    return {origin.x + left * size, origin.y - (line.top + line.height - line.baseline) * size, width * size,
            line.height * size};
}

// Finds the last line that starts at or before the character. With starts 0, 12 and 30, character
// 11 is in the first line and 12 in the second.
const TextLine& Text::LineOf(size_t character) {
    const std::vector<TextLine>& lines = FitInto(Rectangle().Size()).text.lines;
    return *std::prev(std::ranges::upper_bound(lines, character, {}, &TextLine::start));
}

std::string Text::LinkAt(Vector2 screenPoint) {
    const Vector2 point = Rectangle().ScreenToLocal(screenPoint);
    for (const TextLine& line : FitInto(Rectangle().Size()).text.lines) {
        for (const PlacedGlyph& glyph : line.glyphs) {
            if (LineBox(line, glyph.left, glyph.advance).Contains(point)) return m_Shaped->SpanAt(glyph.character).link;
        }
    }
    return {};
}

size_t Text::CaretNear(Vector2 point) {
    const std::vector<TextLine>& lines = FitInto(Rectangle().Size()).text.lines;
    // Takes the first line whose bottom is not above the point. The last line is left out of the
    // search, so it is the answer for points below the text.
    const auto line = std::find_if(lines.begin(), std::prev(lines.end()),
                                   [&](const TextLine& each) { return point.y >= LineBox(each, 0, 0).y; });
    const float x = (point.x - LineBox(*line, 0, 0).x) / m_Fitted->fontSize;
    const std::vector<bool> boundaries = Unicode::GraphemeBoundaries(m_Shaped->Characters());
    size_t nearest = line->start;
    for (size_t index = line->start; index <= line->end; ++index) {
        // Only grapheme boundaries qualify, so the caret never lands inside a combined character.
        // On a tie the earlier position stays.
        if (boundaries[index] && std::abs(line->CaretX(index) - x) < std::abs(line->CaretX(nearest) - x))
            nearest = index;
    }
    return nearest;
}

Rect Text::CaretRect(size_t character) {
    const TextLine& line = LineOf(character);
    return LineBox(line, line.CaretX(character), 0);
}

std::vector<Rect> Text::RangeRects(size_t start, size_t end) {
    std::vector<Rect> boxes;
    for (const TextLine& line : FitInto(Rectangle().Size()).text.lines) {
        for (const PlacedGlyph& glyph : line.glyphs) {
            if (glyph.character >= start && glyph.character < end)
                boxes.push_back(LineBox(line, glyph.left, glyph.advance));
        }
    }
    return boxes;
}

bool Text::IsRightToLeftAt(size_t character) {
    return LineOf(character).rightToLeft;
}

// The line spacing cancels the line height, making a line exactly one em high, like the icon's
// preferred height.
Icon::Icon()
    : Text({.family = FontFamily::Icons, .size = 36, .richText = false, .lineSpacing = 1 / ShapedText::LineHeight}) {}

// Setting the present name again returns at once, and so keeps an alignment chosen since. After an
// unknown name the text is empty, so asking for that name again reports it again.
void Icon::SetIcon(std::string_view name) {
    if (name == Name()) return;
    const bool exists = name.empty() || FontLibrary::Shared().HasIcon(name);
    if (!exists) Log::Missing("icon", name);
    SetText(exists ? name : "");
    SetWrapping(false);
    SetAlignment(Align::Centre);
}

// The entries are prefixes: "chevron_" covers "chevron_left" as well as "chevron_right".
bool Icon::FlipsWhenMirrored() const {
    static constexpr std::array<std::string_view, 13> Directional = {
        "arrow_back",   "arrow_forward", "chevron_",   "navigate_", "keyboard_double_arrow_",
        "double_arrow", "send",          "logout",     "login",     "reply",
        "undo",         "redo",          "exit_to_app"};
    return std::ranges::any_of(Directional, [this](std::string_view start) { return Name().starts_with(start); });
}

}  // namespace NORV
