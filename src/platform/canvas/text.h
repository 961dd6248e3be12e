#pragma once

// A label. Give it text in reading order; Arabic is always shaped and ordered, so there is nothing to "fix".
// Markup (text/markup.h) is on unless switched off, which text from other players must be.

#include <string>
#include <string_view>

#include "platform/canvas/graphic.h"
#include "platform/canvas/text/text_layout.h"

namespace NORV {

enum class TextOverflow : uint8_t {
    Overflow,
    /// What does not fit is replaced by "…".
    Ellipsis,
};

class Text : public Graphic {
public:
    explicit Text(const TextStyle& style = {}) : m_Style(style) {}

    const std::string& GetText() const { return m_Text; }
    void SetText(std::string_view text);
    /// For names and messages: switches markup off, then sets the text.
    void SetPlainText(std::string_view text);
    /// What a reader sees, without markup.
    std::string ShownText();

    const TextStyle& Style() const { return m_Style; }
    void SetStyle(const TextStyle& style);
    float FontSize() const { return m_Style.size; }
    void SetFontSize(float size);
    void SetBold(bool bold);
    void SetRichText(bool richText);

    /// Stretch lets each paragraph start on the side of its own script.
    void SetAlignment(Align horizontal, Align vertical = Align::Centre);
    void SetWrapping(bool wraps);
    void SetOverflow(TextOverflow overflow);
    /// 0 for any number.
    void SetMaxLines(int lines);
    /// A text that does not fit shrinks, down to this size. 0 switches that off.
    void SetMinFontSize(float size);
    /// Kept free on both sides, and above and below.
    void SetMargin(Vector2 margin);
    /// In canvas units; at most about a tenth of the font size shows.
    void SetOutline(float width, Color color);
    /// For typing effects; letters keep the shapes and places of the whole text. Negative shows all.
    void SetMaxVisibleCharacters(int count) { ChangeLook(m_MaxVisibleCharacters, count); }
    int CharacterCount() { return static_cast<int>(Shaped().Characters().size()); }

    /// Without wrapping.
    float PreferredWidth() { return Shaped().NaturalWidth() * m_Style.size + 2 * m_Margin.x; }
    /// At the rectangle's present width, or at another.
    float PreferredHeight() { return PreferredHeight(Rectangle().Width()); }
    float PreferredHeight(float width);
    /// Whether it spills over its rectangle, or had to split a word, even at its smallest.
    bool Overflows();
    /// Whether "…" stands for some of it, with `TextOverflow::Ellipsis`.
    bool IsCut();
    /// The size that it is drawn at in its rectangle, below FontSize() where it had to shrink to fit.
    float ShownFontSize();
    /// What its letters' ink covers, in its rectangle's own space as drawn unmirrored; empty without letters.
    Rect InkRect();

    /// The id of the <link> under a point of the screen; empty when there is none.
    std::string LinkAt(Vector2 screenPoint);
    /// For editing, in its own space: the caret position nearest to a point, and the line-high box of a caret.
    size_t CaretNear(Vector2 point);
    Rect CaretRect(size_t character);
    /// The boxes that the characters from `start` up to `end` take up.
    std::vector<Rect> RangeRects(size_t start, size_t end);
    bool IsRightToLeftAt(size_t character);

    void Paint(CanvasPainter& painter, const Rect& rect) override;

protected:
    std::optional<float> ContentWidth() override { return PreferredWidth(); }
    std::optional<float> ContentHeight(float width) override { return PreferredHeight(width); }
    /// Whether the glyphs are drawn as their mirror images in a mirrored rectangle.
    virtual bool FlipsWhenMirrored() const { return false; }

private:
    struct Fitted {
        Vector2 box;
        float fontSize = 0;
        TextLines text;
        bool overflows = false;
        bool cut = false;
    };

    const ShapedText& Shaped();
    const Fitted& FitInto(Vector2 size);
    const TextLine& LineOf(size_t character);
    /// The start of a line's baseline; needs the text fitted.
    Vector2 LineOrigin(const TextLine& line, const Rect& rect, bool mirrored) const;
    Rect LineBox(const TextLine& line, float left, float width);
    void PaintGlyphs(CanvasPainter& painter, const Rect& rect, Vector2 shift, const Color* color, float growth,
                     float blur);
    void MarkTextChanged();

    std::string m_Text;
    TextStyle m_Style;
    Align m_Horizontal = Align::Start;
    Align m_Vertical = Align::Centre;
    TextOverflow m_Overflow = TextOverflow::Overflow;
    bool m_Wraps = true;
    int m_MaxLines = 0;
    float m_MinFontSize = 0;
    Vector2 m_Margin;
    float m_OutlineWidth = 0;
    Color m_OutlineColor;
    int m_MaxVisibleCharacters = -1;

    std::optional<ShapedText> m_Shaped;
    std::optional<Fitted> m_Fitted;
};

/// A picture of the icon font, by its name there: "settings", "arrow_back". Arrows turn round when mirrored.
class Icon final : public Text {
public:
    Icon();

    const std::string& Name() const { return GetText(); }
    /// An unknown name is reported as missing and shows nothing.
    void SetIcon(std::string_view name);

private:
    std::optional<float> ContentWidth() override { return FontSize(); }
    std::optional<float> ContentHeight(float) override { return FontSize(); }
    bool FlipsWhenMirrored() const override;
};

}  // namespace NORV
