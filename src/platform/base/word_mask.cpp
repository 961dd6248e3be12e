/*
 * Stars the listed words in a lowered copy without spaces, then walks text and copy in step to
 * carry the stars over.
 */
#include "platform/base/word_mask.h"

#include "platform/base/text.h"

namespace NORV {
namespace {

/// Character by character, so that positions stay as they are.
std::u32string Lowered(std::u32string text) {
    for (char32_t& character : text) character = ToUtf32(ToLower(ToUtf8(std::u32string(1, character)))).front();
    return text;
}

}  // namespace

std::string MaskWords(std::string_view text, std::span<const std::vector<std::string>* const> lists) {
    std::u32string masked = ToUtf32(text);
    std::u32string letters = Lowered(masked);
    std::erase(letters, U' ');

    for (const std::vector<std::string>* list : lists) {
        for (const std::string& listed : *list) {
            const std::u32string word = Lowered(ToUtf32(listed));
            if (word.empty()) continue;
            for (size_t at = letters.find(word); at != std::u32string::npos;
                 at = letters.find(word, at + word.size())) {
                // The copy keeps its length, and starred letters are lost to later words: once
                // "bad" is found, "bado" is "***o" and "ado" no longer matches.
                letters.replace(at, word.size(), word.size(), U'*');
            }
        }
    }

    auto letter = letters.begin();
    for (char32_t& character : masked) {
        // The `&&` moves `letter` on only for characters other than spaces, which the copy lacks.
        if (character != U' ' && *letter++ == U'*') character = U'*';
    }
    return ToUtf8(masked);
}

}  // namespace NORV
