#pragma once

/// Small text helpers. All text in the game is UTF-8 in `std::string`; nothing here depends on the device's locale.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace NORV {

/// Without leading and trailing white space, in Unicode's sense.
std::string Trim(std::string_view text);
/// Empty or only white space.
bool IsBlank(std::string_view text);

std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool Contains(std::string_view text, std::string_view part);
bool ContainsIgnoreCase(std::string_view text, std::string_view part);

enum class EmptyParts { Keep, Drop };
std::vector<std::string> Split(std::string_view text, char separator, EmptyParts emptyParts = EmptyParts::Keep);
std::string Join(std::span<const std::string> parts, std::string_view separator);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

/// The whole text must be the value; white space around it is allowed.
std::optional<int> ParseInt(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
/// "true" or "false", in any letter case.
std::optional<bool> ParseBool(std::string_view text);

/// Malformed input, such as a lone surrogate from a peer, becomes U+FFFD.
std::u16string ToUtf16(std::string_view text);
std::u32string ToUtf32(std::string_view text);
std::string ToUtf8(std::u16string_view text);
std::string ToUtf8(std::u32string_view text);

/// Length in UTF-16 code units, which is how name and message limits count.
int Utf16Length(std::string_view text);
/// The longest start of at most `maxLength` UTF-16 code units that splits no character.
std::string TruncateUtf16(std::string_view text, int maxLength);

}  // namespace NORV
