#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The few Unicode rules that text layout and editing need.
namespace NORV::Unicode {

/// Each invalid byte becomes U+FFFD, so any input can be drawn.
std::u32string Decode(std::string_view utf8);
std::string Encode(std::u32string_view text);

/// Length in UTF-16 units, which is how character limits are counted.
int Utf16Length(std::u32string_view text);

/// For each index from 0 to `text.size()`: whether a caret may stand there.
std::vector<bool> GraphemeBoundaries(std::u32string_view text);

/// For each index from 0 to `text.size()`: whether a new line may start there.
std::vector<bool> LineBreakOpportunities(std::u32string_view text);

bool IsArabic(char32_t character);

}  // namespace NORV::Unicode
