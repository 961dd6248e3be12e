#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The few Unicode rules that text layout and editing need.
namespace NORV::Unicode {

/// For each index from 0 to `text.size()`: whether a caret may stand there.
std::vector<bool> GraphemeBoundaries(std::u32string_view text);

/// For each index from 0 to `text.size()`: whether a new line may start there.
std::vector<bool> LineBreakOpportunities(std::u32string_view text);

bool IsArabic(char32_t character);

}  // namespace NORV::Unicode
