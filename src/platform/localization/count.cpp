/*
 * Picks the form of a noun that fits a count and puts the number into it. LocalizedCount splits
 * the text at its bars, and CountFormOf chooses the index by language.
 */
#include "platform/localization/count.h"

#include <vector>

#include "platform/localization/localization.h"

namespace NORV {
namespace {

constexpr char NoBreakSpace[] = "\u00A0";

}  // namespace

int CountFormOf(int64_t count, std::string_view languageCode) {
    // Negating as unsigned keeps the lowest int64_t from overflowing.
    const uint64_t n = count < 0 ? 0 - static_cast<uint64_t>(count) : static_cast<uint64_t>(count);
    if (languageCode != Localization::Arabic) return n == 1 ? 0 : 1;
    // Tests the whole number, not its last two digits: 102 falls through to form 0, while 103
    // gives 2 and 111 gives 3.
    if (n == 2) return 1;
    const uint64_t lastTwo = n % 100;
    if (lastTwo >= 3 && lastTwo <= 10) return 2;
    if (lastTwo >= 11) return 3;
    return 0;
}

std::string LocalizedCount(int64_t count, std::string_view key) {
    const std::optional<std::string> text = Localization::Find(key, StringTable::Dynamic);
    if (!text) return Localization::Format(key, StringTable::Dynamic, count);
    std::vector<std::string_view> forms;
    // The views point into `text`. Even an empty text yields one form, so front() below is valid.
    for (size_t start = 0;;) {
        const size_t bar = text->find('|', start);
        forms.push_back(std::string_view(*text).substr(start, bar == std::string::npos ? bar : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    const size_t form = static_cast<size_t>(CountFormOf(count, Localization::LanguageCode()));
    std::string pattern(form < forms.size() ? forms[form] : forms.front());
    // A line breaks nowhere between the number and its noun.
    if (const size_t after = pattern.find("} "); after != std::string::npos)
        pattern.replace(after + 1, 1, NoBreakSpace);
    return FormatText(pattern, count);
}

}  // namespace NORV
