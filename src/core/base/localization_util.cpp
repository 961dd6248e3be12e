/*
 * Looks texts up by key in a string table or by language code in a record that carries its own
 * translations, and tells whether a text holds Arabic. A key lookup goes through
 * Localization::Find and then formats the arguments in, while a Localize reads its own map. Both
 * Arabic tests share one scan and differ only in the ranges they pass.
 */
#include "core/base/localization_util.h"

#include "platform/base/json_record.h"
#include "platform/base/text.h"

namespace NORV {
namespace {

struct CharacterRange {
    char32_t first;
    char32_t last;
};

constexpr CharacterRange ArabicBlocks[] = {
    {0x0600, 0x06FF}, {0x0750, 0x077F}, {0x08A0, 0x08FF}, {0xFB50, 0xFDFF}, {0xFE70, 0xFEFF}};
// Both ends count. The digit U+0663 lies in the first block above but outside this range, so a
// text of digits alone passes the wide test and fails this one.
constexpr CharacterRange ArabicLetters[] = {{0x0621, 0x064A}};

bool HasCharacterIn(std::string_view text, std::span<const CharacterRange> ranges) {
    // The ranges are code points, so the text is decoded before it is compared.
    for (const char32_t character : ToUtf32(text)) {
        for (const CharacterRange& range : ranges) {
            if (character >= range.first && character <= range.last) return true;
        }
    }
    return false;
}

}  // namespace

DEFINE_JSON(Localize, (), (data));
DEFINE_JSON(ContentLocalize, (), (nameLocalize, descLocalize));

std::string LocalizationUtil::GetLocalizationValue(std::string_view key, std::string_view table,
                                                   const std::vector<TextArgument>& arguments) {
    bool isFound = false;
    return GetLocalizationValue(key, isFound, table, arguments);
}

std::string LocalizationUtil::GetLocalizationValue(std::string_view key, bool& isFound, std::string_view table,
                                                   const std::vector<TextArgument>& arguments) {
    const auto text = Localization::Find(key, table);
    isFound = text.has_value();
    // An unknown key comes back without the arguments; isFound tells it from a text that equals
    // its key.
    return text ? FormatTextWith(*text, arguments) : std::string(key);
}

bool LocalizationUtil::HasArabicCharacters(std::string_view text) {
    return HasCharacterIn(text, ArabicBlocks);
}

std::string Localize::GetLocalize(const Texts& texts) {
    return texts.ValueOr(Localization::LanguageCode(), {});
}

std::string Localize::GetLocalize(std::string_view code) const {
    return data.ValueOr(code, {});
}

void Localize::SetLocalize(std::string_view code, std::string text) {
    // Writes only over an entry that exists, so this call never adds a language.
    if (std::string* entry = data.Find(code)) *entry = std::move(text);
}

bool Localize::HasArabicCharacters(std::string_view text) {
    return HasCharacterIn(text, ArabicLetters);
}

}  // namespace NORV
