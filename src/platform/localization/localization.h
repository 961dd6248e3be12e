#pragma once

/// The selected language and the string tables. Each feature keeps its texts in `assets/strings/<feature>.json`:
///
///     {
///       "UI Text Table":      { "Crate Open": { "en": "Open", "ar": "افتح" } },
///       "Dynamic Text Table": { "Time Left":  { "en": "{0} left", "ar": "باقي {0}" } }
///     }
///
///     label->SetText(Localized("Crate Open"));
///     label->SetText(LocalizedDynamic("Time Left", "3:00"));
///
/// A key that the named table lacks is looked for in the others, so a text that two tables share is written once.
/// Main thread only.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/delegate.h"
#include "platform/base/text_format.h"

namespace NORV {

namespace StringTable {
inline constexpr char Ui[] = "UI Text Table";
inline constexpr char Dynamic[] = "Dynamic Text Table";
inline constexpr char ErrorCodes[] = "Error Code Table";
}  // namespace StringTable

namespace Localization {

inline constexpr char English[] = "en";
inline constexpr char Arabic[] = "ar";

/// "en" or "ar".
const std::string& LanguageCode();
/// In any case: "AR" selects Arabic. Any other code changes nothing.
void SetLanguage(std::string_view code);
bool IsRightToLeft();
/// Invoked after the language has changed.
Multicast<>& LanguageChanged();

/// The text with its placeholders still in it; nothing, and no report, for an unknown key.
std::optional<std::string> Find(std::string_view key, std::string_view table = StringTable::Ui);
/// The text with its placeholders filled. An unknown key is reported as missing and shows as itself.
std::string Get(std::string_view key, std::string_view table, std::span<const TextArgument> arguments = {});

template <class... Args>
std::string Format(std::string_view key, std::string_view table, const Args&... arguments) {
    const std::initializer_list<TextArgument> list = {TextArgument(arguments)...};
    return Get(key, table, {list.begin(), list.size()});
}

/// What is wrong with the files: a missing language, or placeholders that differ between languages or files.
std::vector<std::string> FindFaults();

}  // namespace Localization

template <class... Args>
std::string Localized(std::string_view key, const Args&... arguments) {
    return Localization::Format(key, StringTable::Ui, arguments...);
}

template <class... Args>
std::string LocalizedDynamic(std::string_view key, const Args&... arguments) {
    return Localization::Format(key, StringTable::Dynamic, arguments...);
}

/// Names a text, to be resolved when it is shown.
struct LocalizedString {
    std::string key;
    std::string table = StringTable::Ui;

    template <class... Args>
    std::string Resolve(const Args&... arguments) const {
        return Localization::Format(key, table, arguments...);
    }
};

}  // namespace NORV
