#pragma once

/// A count with its noun, as each language says it; every screen that counts something says it through here.
///
///     LocalizedCount(5, "Count Coin")     // "5 coins", "5 عملات"
///     LocalizedCount(500, "Count Coin")   // "500 coins", "500 عملة"
///
/// The key's text in the string tables holds the noun's forms, split by '|', each with "{0}" where the number goes, or
/// without it where the form says the number itself, as the Arabic dual does:
///
///     English  one|other                                        "{0} coin|{0} coins"
///     Arabic   one|two|three to ten|eleven to ninety-nine       "{0} مفتاح|مفتاحان|{0} مفاتيح|{0} مفتاحًا"
///
/// Arabic goes by the last two digits: 3 to 10 take the plural and 11 to 99 the singular, which the fourth form may
/// write in the accusative; 1, 0 and whole hundreds and thousands take the singular, and 2 the dual. A form that the
/// text lacks is its first. The space after the number does not break. Main thread only, as the string tables are.

#include <cstdint>
#include <string>
#include <string_view>

namespace NORV {

/// Which of a text's forms a count takes in a language ("en", "ar"): 0 for the first.
int CountFormOf(int64_t count, std::string_view languageCode);

/// The count and its noun in the game's language; the key is looked up in the dynamic table first.
std::string LocalizedCount(int64_t count, std::string_view key);

}  // namespace NORV
