#pragma once

/// The placeholder and number formats of the string tables and of everything a player reads.
///
///     FormatText("{0:D2}:{1:00} {2}", 3, 7, "left")    // "03:07 left"
///     FormatNumber(1234.5, "N0")                       // "1,235"
///     ToText(true), ToText(Rarity::Rare), ToText(0.5f) // "True", "Rare", "0.5"
///
/// Number formats: "D2" (padded), "F2" (fixed), "N0" (grouped), "P0" (per cent), "X2" (hexadecimal), and pictures of
/// '0', '#', ',' and '.', such as "00", "0.##" or "#,##0". Halves round away from zero. Dates and spans take the
/// patterns of their own `ToString`.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/base/date_time.h"
#include "platform/base/enum_names.h"

namespace NORV {

/// One value for a placeholder.
class TextArgument {
public:
    TextArgument(const char* text);
    TextArgument(std::string_view text);
    TextArgument(const std::string& text);
    TextArgument(bool value);
    TextArgument(char value);
    TextArgument(float value);
    TextArgument(double value);
    TextArgument(DateTime value);
    TextArgument(TimeSpan value);
    template <std::integral T>
    TextArgument(T value) : TextArgument(static_cast<uint64_t>(value), std::is_signed_v<T>) {}
    template <Enumeration T>
    TextArgument(T value) : TextArgument(EnumName(value)) {}
    TextArgument(const TextArgument&);
    TextArgument& operator=(const TextArgument&);
    ~TextArgument();

    std::string ToString(std::string_view format = {}) const;

private:
    TextArgument(uint64_t bits, bool isSigned);

    /// In plain decimal notation, so that rounding sees the digits a person would.
    struct Number {
        std::string digits;
    };
    std::variant<std::string, Number, DateTime, TimeSpan> m_Value;
};

/// Fills "{index}", "{index:format}" and "{index,width}"; "{{" and "}}" are braces. A placeholder that has no
/// argument stays as it is, so a faulty translation shows instead of throwing.
std::string FormatTextWith(std::string_view pattern, std::span<const TextArgument> arguments);

template <class... Args>
std::string FormatText(std::string_view pattern, const Args&... arguments) {
    const std::initializer_list<TextArgument> list = {TextArgument(arguments)...};
    return FormatTextWith(pattern, {list.begin(), list.size()});
}

inline std::string FormatNumber(const TextArgument& number, std::string_view format) {
    return number.ToString(format);
}

inline std::string ToText(const TextArgument& value) {
    return value.ToString();
}

}  // namespace NORV
