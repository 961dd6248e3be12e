#pragma once

#include "core/data/scriptable_data.h"
#include "platform/base/json.h"

namespace NORV::Velkor {

struct BadWordsConfig {
    std::vector<std::string> englishBadWord;
    std::vector<std::string> arabicBadWord;
    std::vector<std::string> badEmojis;
};
DECLARE_JSON(BadWordsConfig);

/// The words that players may not show each other, from the title data "BadWordsData".
class BadWordData : public BaseScriptableData<BadWordsConfig> {
public:
    /// Masks each listed word with asterisks, whatever its letter case and however it is spaced out.
    std::string GetBadWordFilteredString(std::string_view text) const;
};

}  // namespace NORV::Velkor
