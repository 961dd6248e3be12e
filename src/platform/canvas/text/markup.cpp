/*
 * Splits rich text into bare characters and a list of styles, with an index from each character to
 * its style. The reader alternates between tags and the text up to the next opening bracket. An
 * opening tag copies the current style, changes the copy and puts it on a stack; a closing tag
 * goes back to the style below. Styles are only ever appended, so the indices stay valid. Whatever
 * is not accepted as a tag is kept as text.
 */
#include "platform/canvas/text/markup.h"

#include <algorithm>
#include <charconv>

#include "platform/base/text.h"

namespace NORV {
namespace {

constexpr float ScriptScale = 0.6f;
constexpr float SubscriptRise = -0.08f;
constexpr float SuperscriptRise = 0.32f;
constexpr float SmallestScale = 0.1f;
constexpr float LargestScale = 8;
constexpr std::string_view NoParseEnd = "</noparse>";

// With a font size of 30, "24" gives 0.8 and "150%" gives 1.5. Zero, negative numbers, NaN and
// words give nothing.
std::optional<float> ReadScale(std::string_view value, float fontSize) {
    float number = 0;
    const auto [rest, error] = std::from_chars(value.begin(), value.end(), number);
    if (error != std::errc() || !(number > 0)) return std::nullopt;
    const bool isPercent = rest != value.end() && *rest == '%';
    return std::clamp(number / (isPercent ? 100 : fontSize), SmallestScale, LargestScale);
}

// Good for one text, because `Read` moves the result out. The open tags hold views into the
// source, which must live as long as the reader is used.
class MarkupReader {
public:
    MarkupReader(const TextSpan& base, float fontSize) : m_FontSize(fontSize) { m_Text.spans.push_back(base); }

    StyledText Read(std::string_view source) {
        while (!source.empty()) {
            const size_t tagLength = source.front() == '<' ? ReadTag(source) : 0;
            // The search starts at 1 so that a bracket which opens no tag becomes text itself and
            // the loop moves on.
            const size_t length = tagLength > 0 ? tagLength : std::min(source.find('<', 1), source.size());
            if (tagLength == 0) Append(source.substr(0, length));
            source.remove_prefix(length);
        }
        return std::move(m_Text);
    }

private:
    struct OpenTag {
        std::string_view name;
        uint32_t span;
    };

    uint32_t CurrentSpan() const { return m_Open.empty() ? 0 : m_Open.back().span; }

    void Append(std::string_view utf8) {
        m_Text.characters += ToUtf32(utf8);
        // Only the new characters get the current span; earlier ones keep theirs.
        m_Text.spanOf.resize(m_Text.characters.size(), CurrentSpan());
    }

    /// How much of `source` the tag at its start takes up; 0 when it is none.
    size_t ReadTag(std::string_view source) {
        const size_t close = source.find_first_of("<>", 1);
        if (close == std::string_view::npos || source[close] != '>') return 0;
        const std::string_view tag = source.substr(1, close - 1);
        if (tag == "noparse") {
            // Without an end tag, the rest of the text is taken literally.
            const size_t end = std::min(source.find(NoParseEnd), source.size());
            Append(source.substr(close + 1, end - close - 1));
            return std::min(end + NoParseEnd.size(), source.size());
        }
        return (tag.starts_with('/') ? Close(tag.substr(1)) : Open(tag)) ? close + 1 : 0;
    }

    bool Open(std::string_view tag) {
        const std::string_view name = tag.substr(0, tag.find('='));
        std::string_view value = tag.substr(std::min(name.size() + 1, tag.size()));
        if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);
        if (name == "br") {
            Append("\n");
            return true;
        }

        TextSpan span = m_Text.spans[CurrentSpan()];
        if (!Apply(name, value, span)) return false;
        // The index is taken before the span is appended, so it is the place that the span is
        // about to fill.
        m_Open.push_back({name, static_cast<uint32_t>(m_Text.spans.size())});
        m_Text.spans.push_back(std::move(span));
        // An icon has no closing tag: its name becomes the characters, and the style ends with
        // them.
        if (name == "icon") {
            Append(value);
            m_Open.pop_back();
        }
        return true;
    }

    // Returns whether the tag is accepted. A refused tag may leave `span` half changed, which has
    // no effect because `Open` then drops its copy.
    bool Apply(std::string_view name, std::string_view value, TextSpan& span) const {
        if (name == "b") return span.bold = true;
        if (name == "i") return span.italic = true;
        if (name == "u") return span.underline = true;
        if (name == "icon") return span.isIcon = true;
        if (name == "link") return !(span.link = value).empty();
        if (name == "color") return (span.color = Color::Parse(value)).has_value();
        if (name == "size") return (span.scale = ReadScale(value, m_FontSize).value_or(0)) > 0;
        if (name != "sub" && name != "sup") return false;
        // Taken before the scale shrinks: a superscript in text of scale 2 rises by 0.64 and gets
        // scale 1.2. A nested script replaces the rise instead of adding to it.
        span.rise = span.scale * (name == "sub" ? SubscriptRise : SuperscriptRise);
        span.scale *= ScriptScale;
        return true;
    }

    // Closes the innermost tag of that name along with those opened after it: with b and then i
    // open, closing b ends both, and a later closing i is text.
    bool Close(std::string_view name) {
        const auto open = std::ranges::find(m_Open.rbegin(), m_Open.rend(), name, &OpenTag::name);
        if (open == m_Open.rend()) return false;
        m_Open.erase(std::prev(open.base()), m_Open.end());
        return true;
    }

    float m_FontSize;
    StyledText m_Text;
    std::vector<OpenTag> m_Open;
};

}  // namespace

StyledText ParseMarkup(std::string_view utf8, const TextSpan& base, float fontSize) {
    return MarkupReader(base, fontSize).Read(utf8);
}

StyledText PlainText(std::string_view utf8, const TextSpan& base) {
    StyledText text{.characters = ToUtf32(utf8), .spans = {base}};
    // The new entries are 0, which is the base span.
    text.spanOf.resize(text.characters.size());
    return text;
}

std::string EscapeMarkup(std::string_view utf8) {
    std::string escaped;
    // Going byte by byte is enough, as UTF-8 never uses an ASCII byte inside a longer character.
    for (const char byte : utf8) {
        if (byte == '<') {
            escaped += "<noparse><</noparse>";
        } else {
            escaped += byte;
        }
    }
    return escaped;
}

}  // namespace NORV
