/*
 * Trims, compares, splits, parses and converts UTF-8 text. Work on characters goes through
 * NextCharacter, which decodes one and moves the position on, and AppendUtf8, which encodes one,
 * so malformed input comes out as U+FFFD wherever text is re-encoded. Searching, splitting and
 * joining work on bytes, which suits UTF-8, since no character's bytes occur inside another's. The
 * functions share no state; only the internal TrimView returns a view into its argument.
 */
#include "platform/base/text.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <charconv>

namespace NORV {
namespace {

// `at` must lie before the end. It moves on by at least one byte even on malformed input, so the
// loops that call this come to an end.
UChar32 NextCharacter(std::string_view text, size_t& at) {
    UChar32 character = 0;
    U8_NEXT_OR_FFFD(reinterpret_cast<const uint8_t*>(text.data()), at, text.size(), character);
    return character;
}

void AppendUtf8(std::string& text, UChar32 character) {
    // U8_APPEND_UNSAFE checks nothing, so what is no character is replaced first. UChar32 is
    // signed: a char32_t above 0x7FFFFFFF arrives here negative.
    if (U_IS_SURROGATE(character) || character < 0 || character > UCHAR_MAX_VALUE) character = 0xFFFD;
    char bytes[U8_MAX_LENGTH];
    size_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, character);
    text.append(bytes, length);
}

// Maps one character to one, so a letter whose upper case is two letters, such as the German sharp
// s, stays as it is. The length in bytes may still change.
std::string MapCharacters(std::string_view text, UChar32 (*map)(UChar32)) {
    std::string result;
    for (size_t at = 0; at < text.size();) AppendUtf8(result, map(NextCharacter(text, at)));
    return result;
}

std::string_view TrimView(std::string_view text) {
    // Both start at the end, so a text of nothing but white space gives an empty view.
    size_t begin = text.size();
    size_t end = text.size();
    for (size_t at = 0; at < text.size();) {
        const size_t start = at;
        if (u_isUWhiteSpace(NextCharacter(text, at))) continue;
        begin = std::min(begin, start);
        end = at;
    }
    return text.substr(begin, end - begin);
}

template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
    text = TrimView(text);
    // from_chars takes no plus sign, so one is dropped here; "+-5" keeps its plus and fails.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A value out of the type's range fails, and so does a rest: "12a" stops at the 'a', short of
    // the end.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string Trim(std::string_view text) {
    return std::string(TrimView(text));
}
bool IsBlank(std::string_view text) {
    return TrimView(text).empty();
}
std::string ToLower(std::string_view text) {
    return MapCharacters(text, u_tolower);
}
std::string ToUpper(std::string_view text) {
    return MapCharacters(text, u_toupper);
}

// Compares decoded characters, not bytes, since the two cases of a letter may differ in length.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    size_t inA = 0;
    size_t inB = 0;
    while (inA < a.size() && inB < b.size()) {
        if (u_tolower(NextCharacter(a, inA)) != u_tolower(NextCharacter(b, inB))) return false;
    }
    // Without this, "car" would equal "cart".
    return inA == a.size() && inB == b.size();
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool ContainsIgnoreCase(std::string_view text, std::string_view part) {
    return Contains(ToLower(text), ToLower(part));
}

std::vector<std::string> Split(std::string_view text, char separator, EmptyParts emptyParts) {
    std::vector<std::string> parts;
    // `<=` lets a part start at the very end: "a," gives "a" and "", and an empty text gives one
    // empty part, unless empty parts are dropped.
    for (size_t begin = 0; begin <= text.size();) {
        const size_t end = std::min(text.find(separator, begin), text.size());
        if (end > begin || emptyParts == EmptyParts::Keep) parts.emplace_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return parts;
}

std::string Join(std::span<const std::string> parts, std::string_view separator) {
    std::string text;
    for (size_t index = 0; index < parts.size(); ++index) text.append(index > 0 ? separator : "").append(parts[index]);
    return text;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // An empty `from` would be found again and again without end, so it leaves the text unchanged.
    // The search goes on behind each match, so what `to` puts in is not replaced in turn.
    for (size_t found; !from.empty() && (found = text.find(from)) != std::string_view::npos;) {
        result.append(text.substr(0, found)).append(to);
        text.remove_prefix(found + from.size());
    }
    return result.append(text);
}

std::optional<int> ParseInt(std::string_view text) {
    return ParseNumber<int>(text);
}
std::optional<int64_t> ParseInt64(std::string_view text) {
    return ParseNumber<int64_t>(text);
}
std::optional<double> ParseDouble(std::string_view text) {
    return ParseNumber<double>(text);
}

std::optional<bool> ParseBool(std::string_view text) {
    if (EqualsIgnoreCase(TrimView(text), "true")) return true;
    if (EqualsIgnoreCase(TrimView(text), "false")) return false;
    return std::nullopt;
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string result;
    for (const char32_t character : ToUtf32(text)) {
        if (U_IS_BMP(character)) {
            result += static_cast<char16_t>(character);
        } else {
            // Beyond U+FFFF a character takes a pair of units: U+1F600 becomes D83D DE00.
            result += {U16_LEAD(character), U16_TRAIL(character)};
        }
    }
    return result;
}

std::u32string ToUtf32(std::string_view text) {
    std::u32string result;
    for (size_t at = 0; at < text.size();) result += static_cast<char32_t>(NextCharacter(text, at));
    return result;
}

std::string ToUtf8(std::u16string_view text) {
    std::string result;
    for (size_t at = 0; at < text.size();) {
        UChar32 character = 0;
        // A lone surrogate comes through unchanged here; AppendUtf8 replaces it.
        U16_NEXT(text.data(), at, text.size(), character);
        AppendUtf8(result, character);
    }
    return result;
}

std::string ToUtf8(std::u32string_view text) {
    std::string result;
    for (const char32_t character : text) AppendUtf8(result, static_cast<UChar32>(character));
    return result;
}

int Utf16Length(std::string_view text) {
    return static_cast<int>(ToUtf16(text).size());
}

std::string TruncateUtf16(std::string_view text, int maxLength) {
    size_t end = 0;
    // `end` follows only after a character that fitted, since the break skips that step. With a
    // limit of 2, an "a" and an emoji of two units give "a": the emoji would bring the limit to
    // -1.
    for (size_t at = 0; at < text.size(); end = at) {
        const UChar32 character = NextCharacter(text, at);
        maxLength -= U16_LENGTH(character);
        if (maxLength < 0) break;
    }
    return std::string(text.substr(0, end));
}

}  // namespace NORV
