/*
 * Loads every string file into one library and answers lookups in the selected language. The
 * library is built on first use and holds both languages, so a switch only changes the code in
 * Selection and tells the listeners. Faults found while merging are collected for FindFaults and
 * do not stop the loading. Lookups go from Get through Find to the library, with fallbacks for a
 * wrong table, an empty Arabic text and an unknown key.
 */
#include "platform/localization/localization.h"

#include <set>

#include "platform/base/files.h"
#include "platform/base/json_record.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/scene/data_asset.h"

namespace NORV::Localization {
namespace {

struct Translations {
    std::string en;
    std::string ar;
};
DEFINE_JSON(Translations, (), (en, ar));

using Table = OrderedMap<std::string, Translations>;
using Tables = OrderedMap<std::string, Table>;

struct Selection : DataAsset {
    std::string code = English;
    Multicast<> changed;
};

Selection& Selected() {
    static Asset<Selection> selection;
    return *selection;
}

// Collects each placeholder from its brace up to the closing one, which is left out: "{0} of {1}"
// gives "{0" and "{1". Being a set, it ignores order and repeats, so languages may arrange them
// differently and have different numbers of noun forms.
std::set<std::string> PlaceholdersOf(std::string_view text) {
    std::set<std::string> placeholders;
    for (size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        placeholders.emplace(text.substr(open, text.find('}', open) - open));
    }
    return placeholders;
}

/// How each share of two figures ("{0} / {1}") joins them: a player who switches language reads the same figures.
std::vector<std::string_view> SlashesOf(std::string_view text) {
    // Only slashes and spaces may stand between the two figures: "{0} / {1}" gives " / " and
    // "{0}/{1}" gives "/", which count as different. The views point into the caller's text.
    std::vector<std::string_view> slashes;
    for (size_t close = text.find('}'); close != std::string_view::npos; close = text.find('}', close + 1)) {
        const size_t open = text.find('{', close);
        if (open == std::string_view::npos) break;
        const std::string_view between = text.substr(close + 1, open - close - 1);
        if (between.find('/') != std::string_view::npos && between.find_first_not_of("/ ") == std::string_view::npos)
            slashes.push_back(between);
    }
    return slashes;
}

/// The files, merged.
struct Library {
    // An error ends only the file it occurs in; it is logged and kept as a fault, and the next
    // file is read. Entries merged before the error stay.
    Library() {
        for (const auto& file : Files::List(Files::AssetsFolder() / "strings", ".json")) {
            const std::string name = file.filename();
            try {
                AddFile(name);
            } catch (const JsonError& error) {
                Log::Exception(error);
                faults.emplace_back(error.what());
            }
        }
    }

    void AddFile(const std::string& file) {
        for (const auto& [tableName, entries] : LoadTuning<Tables>("strings/" + file)) {
            Table* table = tables.Find(tableName);
            // Files may fill only the tables listed in `tables`, so a misspelled table name is
            // reported instead of making a new table.
            if (!table) throw JsonError(file, "There is no table \"" + tableName + "\".");
            for (const auto& [key, texts] : entries) {
                // The first file to hold a key wins. For a new key `kept` is the copy just
                // inserted, so the comparisons with an earlier file find no difference.
                const Translations& kept = table->try_emplace(key, texts).first->second;
                if (const char* fault = FaultOf(texts, kept)) faults.push_back(file + ": \"" + key + "\" " + fault);
            }
        }
    }

    // Reports only the first fault that applies, so missing texts are named before the comparisons
    // that would fail because of them.
    static const char* FaultOf(const Translations& texts, const Translations& kept) {
        if (IsBlank(texts.en)) return "lacks its English text";
        if (IsBlank(texts.ar)) return "lacks its Arabic text";
        if (PlaceholdersOf(texts.en) != PlaceholdersOf(texts.ar)) return "has different placeholders in each language";
        if (PlaceholdersOf(texts.en) != PlaceholdersOf(kept.en)) return "has other placeholders in an earlier file";
        // The earlier file's texts are the ones shown, so a screen that wrote its own would never show them.
        if (texts.en != kept.en || texts.ar != kept.ar) return "has other texts in an earlier file";
        if (SlashesOf(texts.en) != SlashesOf(texts.ar))
            return "writes a share of two figures otherwise in each language";
        return nullptr;
    }

    const Translations* Find(std::string_view key, std::string_view tableName) const {
        const Table* named = tables.Find(tableName);
        // The named table has precedence, but a key that lies in another table is still found; an
        // unknown table name goes straight to the search of all.
        if (named && named->contains(key)) return named->Find(key);
        for (const auto& [name, table] : tables) {
            if (const Translations* texts = table.Find(key)) return texts;
        }
        return nullptr;
    }

    // Set before the constructor's body runs, so AddFile finds these tables in place.
    Tables tables = {{StringTable::Ui, {}}, {StringTable::Dynamic, {}}, {StringTable::ErrorCodes, {}}};
    std::vector<std::string> faults;
};

const Library& TheLibrary() {
    static const Library library;
    return library;
}

}  // namespace

const std::string& LanguageCode() {
    return Selected().code;
}

void SetLanguage(std::string_view code) {
    // Stored settings name the languages in capitals.
    const std::string lower = ToLower(code);
    // Unknown codes are ignored, and choosing the current language again does not disturb the
    // listeners.
    if (lower == LanguageCode() || (lower != English && lower != Arabic)) return;
    // Stored before the listeners run, so the texts they fetch are already in the new language.
    Selected().code = lower;
    Selected().changed.Invoke();
}

bool IsRightToLeft() {
    return LanguageCode() == Arabic;
}

Multicast<>& LanguageChanged() {
    return Selected().changed;
}

std::optional<std::string> Find(std::string_view key, std::string_view table) {
    const Translations* texts = TheLibrary().Find(key, table);
    if (!texts) return std::nullopt;
    // An empty Arabic text falls back to the English one, so the screen does not stay blank.
    return LanguageCode() == Arabic && !texts->ar.empty() ? texts->ar : texts->en;
}

std::string Get(std::string_view key, std::string_view table, std::span<const TextArgument> arguments) {
    if (const auto text = Find(key, table)) return FormatTextWith(*text, arguments);
    // A missing string is reported and its key shown in its place; an empty key gives an empty
    // text without a report.
    if (!key.empty()) Log::Missing("string", key);
    return std::string(key);
}

// The first call loads the files if no lookup has done so yet.
std::vector<std::string> FindFaults() {
    return TheLibrary().faults;
}

}  // namespace NORV::Localization
