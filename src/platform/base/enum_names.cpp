/*
 * Looks names and values up in an enumeration's table by linear search, and falls back on plain
 * numbers in both directions.
 */
#include "platform/base/enum_names.h"

#include "platform/base/text.h"

namespace NORV::Detail {

std::string EnumName(EnumTable table, int64_t value) {
    for (const EnumEntry& entry : table) {
        if (entry.value == value) return std::string(entry.name);
    }
    return std::to_string(value);
}

std::optional<int64_t> ParseEnum(EnumTable table, std::string_view text, LetterCase letterCase) {
    for (const EnumEntry& entry : table) {
        if (entry.name == text) return entry.value;
    }
    // The exact pass comes first over the whole table, so between names that differ only in case
    // the exact spelling wins.
    if (letterCase == LetterCase::Ignore) {
        for (const EnumEntry& entry : table) {
            if (EqualsIgnoreCase(entry.name, text)) return entry.value;
        }
    }
    return ParseInt64(text);
}

}  // namespace NORV::Detail
