#pragma once

// Masks listed words in a line that people wrote, each letter with an asterisk:
//
//     MaskWords("you B a d boy", {"bad"})    // "you * * * boy"
//
// A word is found whatever its letter case and however it is spaced out, since blanks are taken out before looking
// and put back afterwards at their places. The length never changes, so the blanks return where they stood.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace NORV {

/// The lists are looked through in order, each in its own order.
std::string MaskWords(std::string_view text, std::span<const std::vector<std::string>* const> lists);

}  // namespace NORV
