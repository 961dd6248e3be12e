/*
 * Checks a text against the title data's three word lists in a single MaskWords call, so a word
 * counts whichever list holds it.
 */
#include "social/data/bad_word_data.h"

#include "platform/base/json_record.h"
#include "platform/base/word_mask.h"

namespace NORV::Velkor {

DEFINE_JSON(BadWordsConfig, (), (englishBadWord, arabicBadWord, badEmojis));

std::string BadWordData::GetBadWordFilteredString(std::string_view text) const {
    const std::vector<std::string>* lists[] = {&Value().englishBadWord, &Value().arabicBadWord, &Value().badEmojis};
    return MaskWords(text, lists);
}

}  // namespace NORV::Velkor
