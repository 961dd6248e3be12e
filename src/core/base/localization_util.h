#pragma once

/// Texts by key and by language. For a key that must exist, `Localized` of platform/localization is shorter and reports
/// a missing one. Arabic needs no preparing: the canvas shapes and orders all text itself.

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/json.h"
#include "platform/base/ordered_map.h"
#include "platform/localization/localization.h"

namespace NORV {

namespace LocalizationUtil {

/// For keys that come from data, such as an item's name or a server's message: an unknown key is its own text.
std::string GetLocalizationValue(std::string_view key, std::string_view table = StringTable::Ui,
                                 const std::vector<TextArgument>& arguments = {});
std::string GetLocalizationValue(std::string_view key, bool& isFound, std::string_view table = StringTable::Ui,
                                 const std::vector<TextArgument>& arguments = {});

/// Any character of the Arabic blocks, presentation forms included.
bool HasArabicCharacters(std::string_view text);

using Localization::SetLanguage;
inline const std::string& GetLanguageCode() {
    return Localization::LanguageCode();
}

}  // namespace LocalizationUtil

/// A text that carries its own translations, by language code.
struct Localize {
    using Texts = OrderedMap<std::string, std::string>;

    /// Empty where the language has no entry.
    static std::string GetLocalize(const Texts& texts);
    std::string GetLocalize() const { return GetLocalize(data); }
    std::string GetLocalize(std::string_view code) const;
    /// Other languages than the two it has are ignored.
    void SetLocalize(std::string_view code, std::string text);
    /// Arabic letters only, not digits or marks.
    static bool HasArabicCharacters(std::string_view text);

    Texts data = {{Localization::English, ""}, {Localization::Arabic, ""}};
};
DECLARE_JSON(Localize);

struct ContentLocalize {
    std::string GetNameLocalize() const { return nameLocalize.GetLocalize(); }
    std::string GetDescLocalize() const { return descLocalize.GetLocalize(); }
    std::string GetNameLocalize(std::string_view code) const { return nameLocalize.GetLocalize(code); }
    std::string GetDescLocalize(std::string_view code) const { return descLocalize.GetLocalize(code); }
    void SetNameLocalize(std::string_view code, std::string text) { nameLocalize.SetLocalize(code, std::move(text)); }
    void SetDescLocalize(std::string_view code, std::string text) { descLocalize.SetLocalize(code, std::move(text)); }

    Localize nameLocalize;
    Localize descLocalize;
};
DECLARE_JSON(ContentLocalize);

}  // namespace NORV
