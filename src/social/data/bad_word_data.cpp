#include "social/data/bad_word_data.h"

#include "platform/base/json_record.h"
#include "platform/base/text.h"

namespace NORV::Velkor {
namespace {

/// Character by character, so that positions stay as they are.
std::u32string Lowered(std::u32string text) {
    for (char32_t& character : text) character = ToUtf32(ToLower(ToUtf8(std::u32string(1, character)))).front();
    return text;
}

}  // namespace

DEFINE_JSON(BadWordsConfig, (), (englishBadWord, arabicBadWord, badEmojis));

std::string BadWordData::GetBadWordFilteredString(std::string_view text) const {
    std::u32string filtered = ToUtf32(text);
    std::u32string letters = Lowered(filtered);
    std::erase(letters, U' ');

    for (const auto* list : {&Value().englishBadWord, &Value().arabicBadWord, &Value().badEmojis}) {
        for (const std::string& listed : *list) {
            const std::u32string word = Lowered(ToUtf32(listed));
            if (word.empty()) continue;
            for (size_t at = letters.find(word); at != std::u32string::npos;
                 at = letters.find(word, at + word.size())) {
                letters.replace(at, word.size(), word.size(), U'*');
            }
        }
    }

    auto letter = letters.begin();
    for (char32_t& character : filtered) {
        if (character != U' ' && *letter++ == U'*') character = U'*';
    }
    return ToUtf8(filtered);
}

}  // namespace NORV::Velkor
