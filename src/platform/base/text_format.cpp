/*
 * Fills placeholders in a pattern and writes numbers by format. FormatTextWith finds each
 * placeholder, FillPlaceholder picks its argument and pads it, and TextArgument::ToString hands
 * numbers on to FormatDigits. Numbers are held as decimal text from construction on, so
 * ApplyPicture rounds, shifts and groups characters and does no floating-point arithmetic. Letter
 * formats other than "X" are turned into a NumberPicture too, so they share that one path.
 */
#include "platform/base/text_format.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/base/text.h"

namespace NORV {
namespace {

constexpr auto None = std::string_view::npos;
// Bounds both padding and the precision of a letter format, so a pattern can't ask for a huge
// text.
constexpr int MaxWidth = 99;

// How to write a number: '0' counts towards the least digits, while '#' among the decimals only
// raises the most. "#,##0.0#" gives one whole digit, one to two decimals, and grouping.
struct NumberPicture {
    std::string_view prefix;
    std::string_view suffix;
    size_t minWholeDigits = 1;
    size_t minDecimals = 0;
    size_t maxDecimals = 0;
    bool isGrouped = false;
};

// The format must hold a '0' or '#', which FormatDigits checks first. What stands before and after
// the picture is kept as prefix and suffix.
NumberPicture ParsePicture(std::string_view format) {
    const size_t begin = format.find_first_of("0#.");
    const size_t end = format.find_last_of("0#") + 1;
    const std::string_view body = format.substr(begin, end - begin);
    const std::string_view whole = body.substr(0, body.find('.'));
    const std::string_view decimals = body.substr(std::min(whole.size() + 1, body.size()));
    return {.prefix = format.substr(0, begin),
            .suffix = format.substr(end),
            .minWholeDigits = static_cast<size_t>(std::ranges::count(whole, '0')),
            .minDecimals = static_cast<size_t>(std::ranges::count(decimals, '0')),
            .maxDecimals = decimals.size(),
            .isGrouped = Contains(whole, ",")};
}

/// Adds one to the last digit.
void Increment(std::string& digits) {
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        if (*digit != '9') {
            ++*digit;
            return;
        }
        *digit = '0';
    }
    // All digits were nines: "999" has become "000" and now gets its leading 1.
    digits.insert(0, "1");
}

// Expects plain decimal notation without an exponent. 1234.5 with "N0" becomes "12345", keeps four
// digits, rounds up on the 5 and ends as "1,235".
std::string ApplyPicture(std::string_view number, const NumberPicture& picture) {
    const bool isNegative = number.starts_with('-');
    if (isNegative) number.remove_prefix(1);
    const size_t point = std::min(number.find('.'), number.size());
    // A per cent sign multiplies by 100 by moving the point two places: 0.5 with "P0" gives "50%".
    const size_t percentShift = Contains(picture.suffix, "%") ? 2 : 0;

    std::string digits = ReplaceAll(number, ".", "");
    // Cuts or fills to the digits wanted and one more, which alone decides the rounding.
    digits.resize(point + percentShift + picture.maxDecimals + 1, '0');
    const bool roundsUp = digits.back() >= '5';
    digits.pop_back();
    if (roundsUp) Increment(digits);
    // Checked after rounding, so that -0.4 with "0" gives "0" and not "-0".
    const bool isZero = digits.find_first_not_of('0') == None;

    // Counted from the end, because rounding may have added a digit: 9.99 with "F1" becomes "100",
    // so "10" and "0".
    std::string whole = digits.substr(0, digits.size() - picture.maxDecimals);
    std::string decimals = digits.substr(whole.size());
    // Zero loses all its whole digits here; the next line puts back what the picture asks for, so
    // 0.5 with "#.##" gives ".5".
    whole.erase(0, whole.find_first_not_of('0'));
    if (whole.size() < picture.minWholeDigits) whole.insert(0, picture.minWholeDigits - whole.size(), '0');
    while (decimals.size() > picture.minDecimals && decimals.back() == '0') decimals.pop_back();
    // Goes from right to left, so the places still to come don't shift; stopping at three digits
    // avoids a leading comma.
    for (size_t at = whole.size(); picture.isGrouped && at > 3;) whole.insert(at -= 3, ",");
    return fmt::format("{}{}{}{}{}{}", isNegative && !isZero ? "-" : "", picture.prefix, whole,
                       decimals.empty() ? "" : ".", decimals, picture.suffix);
}

std::string FormatDigits(const std::string& number, std::string_view format) {
    if (format.empty()) return number;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(format[0])));
    const auto precision = ParseInt(format.substr(1));
    // A letter followed by something other than a number is no letter format: "Days 0" goes on to
    // be read as a picture with the prefix "Days ".
    if (Contains("DFNPX", {&letter, 1}) && (format.size() == 1 || precision)) {
        const size_t count = std::clamp(precision.value_or(letter == 'D' || letter == 'X' ? 1 : 2), 0, MaxWidth);
        if (letter == 'D') return ApplyPicture(number, {"", "", std::max<size_t>(count, 1)});
        if (letter != 'X') return ApplyPicture(number, {"", letter == 'P' ? "%" : "", 1, count, count, letter != 'F'});
        const std::string hex = fmt::format("{:0{}x}", ParseInt64(number).value_or(0), count);
        return format[0] == 'X' ? ToUpper(hex) : hex;
    }
    return format.find_first_of("0#") == None ? number : ApplyPicture(number, ParsePicture(format));
}

template <class Real>
std::string ShortestDigits(Real value) {
    // Room for any double in fixed notation, which takes over 300 characters at either end of the
    // range.
    char buffer[400];
    return {buffer, std::to_chars(std::begin(buffer), std::end(buffer), value, std::chars_format::fixed).ptr};
}

std::string NonFiniteName(double value) {
    return std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity";
}

// Gives nothing when the index is no number or out of range. The format is all that follows the
// first colon, so it may hold colons itself.
std::optional<std::string> FillPlaceholder(std::string_view placeholder, std::span<const TextArgument> arguments) {
    const std::string_view head = placeholder.substr(0, placeholder.find(':'));
    const std::string_view indexText = head.substr(0, head.find(','));
    const auto index = ParseInt(indexText);
    if (!index || *index < 0 || *index >= std::ssize(arguments)) return std::nullopt;

    const std::string text =
        arguments[*index].ToString(placeholder.substr(std::min(head.size() + 1, placeholder.size())));
    if (indexText == head) return text;
    const int width = std::clamp(ParseInt(head.substr(indexText.size() + 1)).value_or(0), -MaxWidth, MaxWidth);
    const std::string padding(std::max(0, std::abs(width) - Utf16Length(text)), ' ');
    // A positive width aligns to the right and a negative one to the left; a width that can't be
    // read counts as 0 and adds nothing.
    return width > 0 ? padding + text : text + padding;
}

}  // namespace

TextArgument::TextArgument(const char* text) : m_Value(std::string(text)) {}
TextArgument::TextArgument(std::string_view text) : m_Value(std::string(text)) {}
TextArgument::TextArgument(const std::string& text) : m_Value(text) {}
TextArgument::TextArgument(bool value) : TextArgument(value ? "True" : "False") {}
TextArgument::TextArgument(char value) : m_Value(std::string(1, value)) {}
TextArgument::TextArgument(DateTime value) : m_Value(value) {}
TextArgument::TextArgument(TimeSpan value) : m_Value(value) {}
// The bits of a negative number were sign-extended on the way in, so casting back restores it: all
// ones gives "-1".
TextArgument::TextArgument(uint64_t bits, bool isSigned)
    : m_Value(Number{isSigned ? std::to_string(static_cast<int64_t>(bits)) : std::to_string(bits)}) {}
TextArgument::TextArgument(const TextArgument&) = default;
TextArgument& TextArgument::operator=(const TextArgument&) = default;
TextArgument::~TextArgument() = default;

// Keeps the float's own shortest digits: widened to double, 0.1f would show as
// 0.10000000149011612.
TextArgument::TextArgument(float value) : m_Value(Number{ShortestDigits(value)}) {
    // Stored as text, so a number format leaves it alone.
    if (!std::isfinite(value)) m_Value = NonFiniteName(value);
}

TextArgument::TextArgument(double value) : m_Value(Number{ShortestDigits(value)}) {
    if (!std::isfinite(value)) m_Value = NonFiniteName(value);
}

std::string TextArgument::ToString(std::string_view format) const {
    if (const auto* number = std::get_if<Number>(&m_Value)) return FormatDigits(number->digits, format);
    if (const auto* date = std::get_if<DateTime>(&m_Value)) return date->ToString(format);
    if (const auto* span = std::get_if<TimeSpan>(&m_Value)) return span->ToString(format);
    return std::get<std::string>(m_Value);
}

std::string FormatTextWith(std::string_view pattern, std::span<const TextArgument> arguments) {
    std::string text;
    while (!pattern.empty()) {
        if (pattern.starts_with("{{") || pattern.starts_with("}}")) {
            text += pattern[0];
            pattern.remove_prefix(2);
            continue;
        }
        const size_t close = pattern[0] == '{' ? pattern.find('}') : None;
        const auto filled = close == None ? std::nullopt : FillPlaceholder(pattern.substr(1, close - 1), arguments);
        text += filled ? *filled : pattern.substr(0, 1);
        // On failure only one character is copied and the search resumes right behind it, so "{x
        // {0}" still gets its {0} filled.
        pattern.remove_prefix(filled ? close + 1 : 1);
    }
    return text;
}

}  // namespace NORV
