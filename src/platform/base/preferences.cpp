#include "platform/base/preferences.h"

#include <sqlite3.h>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <variant>

#include "platform/base/database_check.h"
#include "platform/base/files.h"
#include "platform/base/log.h"

namespace NORV::Preferences {
namespace {

using Value = std::variant<int64_t, double, std::string>;
using Database = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;
using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

constexpr int BusyTimeoutMs = 2000;

struct Store {
    std::recursive_mutex mutex;
    std::map<std::string, Value, std::less<>> values;
    Database database{nullptr, sqlite3_close};
    /// Whether the file was left as it is for a later start, so that changes are kept in memory only.
    bool isFileLeft = false;
    /// Keys whose value in memory the file lacks, since the file refused it (its disk full, say): each later write
    /// and each `Save` tries them again, so that nothing set in this run is lost once there is room.
    std::set<std::string, std::less<>> unsaved;
    /// The refusal of the first of them, said once in the log.
    bool isRefusing = false;
};

/// Never freed, because destructors still write while the program exits.
Store& TheStore() {
    static auto* const store = new Store;
    return *store;
}

Statement Prepare(sqlite3* database, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(database, sql, -1, &statement, nullptr);
    return {statement, sqlite3_finalize};
}

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

/// False, with a warning in the log at the first of a stretch of refusals, when the store refuses it. Without a file
/// there is nothing to refuse.
bool Execute(const char* sql, std::string_view key = {}, const Value* value = nullptr) {
    Store& store = TheStore();
    sqlite3* database = store.database.get();
    if (!database) return true;
    const Statement statement = Prepare(database, sql);
    if (sqlite3_bind_parameter_count(statement.get()) > 0) BindText(statement.get(), 1, key);
    if (const auto* number = std::get_if<int64_t>(value)) sqlite3_bind_int64(statement.get(), 2, *number);
    if (const auto* real = std::get_if<double>(value)) sqlite3_bind_double(statement.get(), 2, *real);
    if (const auto* text = std::get_if<std::string>(value)) BindText(statement.get(), 2, *text);
    if (statement && sqlite3_step(statement.get()) == SQLITE_DONE) return true;
    if (!std::exchange(store.isRefusing, true))
        Log::Warning(
            "Cannot save the preferences ({}): what is set holds until the game closes, and is saved as "
            "soon as the file takes it",
            sqlite3_errmsg(database));
    return false;
}

/// Writes the key as memory holds it: its value, or its absence.
bool WriteAsHeld(std::string_view key) {
    const auto& values = TheStore().values;
    const auto found = values.find(key);
    return found == values.end() ? Execute("DELETE FROM preferences WHERE key = ?", key)
                                 : Execute("INSERT OR REPLACE INTO preferences VALUES (?, ?)", key, &found->second);
}

/// Tries the keys that the file lacks again, all in one transaction.
void WriteUnsaved() {
    Store& store = TheStore();
    if (store.unsaved.empty() || !store.database) return;
    bool isWritten = Execute("BEGIN IMMEDIATE");
    for (auto key = store.unsaved.begin(); isWritten && key != store.unsaved.end(); ++key)
        isWritten = WriteAsHeld(*key);
    if (isWritten) isWritten = Execute("COMMIT");
    if (!isWritten) {
        if (!sqlite3_get_autocommit(store.database.get())) Execute("ROLLBACK");
        return;
    }
    Log::Info("The preferences that the file had refused are saved: {} of them.", store.unsaved.size());
    store.unsaved.clear();
    store.isRefusing = false;
}

/// After a write of `key` to the file, which `isWritten` says went.
void Written(std::string_view key, bool isWritten) {
    Store& store = TheStore();
    if (!isWritten) {
        store.unsaved.emplace(key);
        return;
    }
    if (const auto found = store.unsaved.find(key); found != store.unsaved.end()) store.unsaved.erase(found);
    if (store.unsaved.empty()) store.isRefusing = false;
    WriteUnsaved();
}

std::string ColumnText(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return text ? std::string(text, sqlite3_column_bytes(row, column)) : std::string();
}

Value ColumnValue(sqlite3_stmt* row, int column) {
    switch (sqlite3_column_type(row, column)) {
        case SQLITE_INTEGER:
            return static_cast<int64_t>(sqlite3_column_int64(row, column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(row, column);
        default:
            return ColumnText(row, column);
    }
}

/// Reads every value of the file into the store. Returns SQLite's result code.
int ReadValues(sqlite3* database) {
    const Statement rows = Prepare(database, "SELECT key, value FROM preferences");
    if (!rows) return SQLITE_CORRUPT;
    int result = SQLITE_OK;
    while ((result = sqlite3_step(rows.get())) == SQLITE_ROW) {
        TheStore().values[ColumnText(rows.get(), 0)] = ColumnValue(rows.get(), 1);
    }
    return result == SQLITE_DONE ? SQLITE_OK : result;
}

/// Returns SQLite's result code.
int Load(const std::filesystem::path& file) {
    Store& store = TheStore();
    sqlite3* database = nullptr;
    const int opened = sqlite3_open(file.c_str(), &database);
    store.database.reset(database);
    if (opened != SQLITE_OK) return opened;

    // The store holds the player's sign-in token.
    std::error_code ignored;
    permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ignored);
    sqlite3_busy_timeout(database, BusyTimeoutMs);
    // Every commit is flushed before it returns, a setting's too: a power cut then tears at most the last one, as
    // the check of the log at the next start takes it, and whatever else it finds broken is damage that the player is
    // told of. A setting is changed seldom in play (a few times a minute), so a flush each costs next to nothing.
    const int result =
        sqlite3_exec(database,
                     "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
                     "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY, value) WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
    return result == SQLITE_OK ? ReadValues(database) : result;
}

/// Reads what the file holds before its damage and leaves the file and its log as they are: from then on the store
/// keeps its changes in memory only, and `Apply` refuses them.
void LoadLeavingAsItIs(const std::filesystem::path& file) {
    Store& store = TheStore();
    store.isFileLeft = true;
    sqlite3* opened = nullptr;
    int result = sqlite3_open_v2(file.c_str(), &opened, SQLITE_OPEN_READONLY, nullptr);
    const Database database(opened, sqlite3_close);
    if (result == SQLITE_OK) {
        // The last connection to close would otherwise write the log back into the file, and remove it with what
        // came after its damage.
        sqlite3_db_config(opened, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(opened, BusyTimeoutMs);
        result = ReadValues(opened);
    }
    if (result != SQLITE_OK) {
        store.values.clear();
        Log::Error("Cannot read {} ({}). The game starts with default settings.", file.string(),
                   sqlite3_errstr(result));
    }
}

/// Whether the fault is for want of room on the disk.
bool IsForWantOfRoom(const std::exception& fault) {
    const auto* system = dynamic_cast<const std::system_error*>(&fault);
    return system && Files::IsForWantOfRoom(system->code());
}

void SetAside(const std::string& file) {
    const std::string keptAs = Files::DamagedName(file).string();
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::error_code missing;
        std::filesystem::rename(file + suffix, keptAs + suffix, missing);
    }
    Log::Error("The preferences file is damaged. It is kept as {}, and the game starts with default settings.", keptAs);
}

template <class Stored>
Stored Get(std::string_view key, Stored fallback) {
    Store& store = TheStore();
    const std::lock_guard lock(store.mutex);
    const auto found = store.values.find(key);
    const Stored* value = found == store.values.end() ? nullptr : std::get_if<Stored>(&found->second);
    return value ? *value : fallback;
}

template <class Integer>
Integer GetInteger(std::string_view key, Integer fallback) {
    const int64_t value = Get<int64_t>(key, fallback);
    return std::in_range<Integer>(value) ? static_cast<Integer>(value) : fallback;
}

void Set(std::string_view key, const Value& value) {
    Store& store = TheStore();
    const std::lock_guard lock(store.mutex);
    const auto [entry, isNew] = store.values.try_emplace(std::string(key), value);
    if (!isNew && std::exchange(entry->second, value) == value) return;
    Written(key, Execute("INSERT OR REPLACE INTO preferences VALUES (?, ?)", key, &value));
}

}  // namespace

std::optional<KeptLog> Open(const std::filesystem::path& file, Damaged damaged) {
    const std::lock_guard lock(TheStore().mutex);
    Close();
    if (damaged == Damaged::Refuse) {
        // Looked at before Load, which sets the file up and so writes to it.
        if (std::optional<std::string> refusal = DatabaseDamage(file)) throw std::runtime_error(std::move(*refusal));
        // What a server acknowledges is on the disk before it answers, so that a power cut loses none of it.
        if (const int result = Load(file); result != SQLITE_OK) {
            const int cause = TheStore().database ? sqlite3_system_errno(TheStore().database.get()) : 0;
            Close();
            const std::string refusal = fmt::format("Cannot open {} ({})", file.string(), sqlite3_errstr(result));
            // Told apart from a store that is damaged or unreadable: it opens as it is once there is room.
            if ((result & 0xff) == SQLITE_FULL)
                throw std::system_error(std::make_error_code(std::errc::no_space_on_device), refusal);
            if (cause != 0 && Files::IsForWantOfRoom(std::error_code(cause, std::generic_category())))
                throw std::system_error(cause, std::generic_category(), refusal);
            throw std::runtime_error(refusal);
        }
        return std::nullopt;
    }
    if (damaged == Damaged::LeaveForLater && DatabaseDamage(file)) {
        Log::Error(
            "The preferences in {} are damaged. They are left as they are for the next start, and until then no "
            "change of them is kept.",
            file.string());
        LoadLeavingAsItIs(file);
        return std::nullopt;
    }
    // The store would read a damaged log up to its damage and then write over the rest, so that the changes after it
    // were lost for good: the whole log is set aside first, and what came before the damage kept in its place.
    std::optional<KeptLog> kept;
    try {
        if (damaged == Damaged::SetAside) kept = KeepLogBeforeDamage(file);
    } catch (const std::exception& error) {
        // Opened as it is, the store would write over what came after the damage; and a start that set nothing aside
        // has nothing to tell: the next one sets it aside, and tells the player.
        Log::Error(
            "The log of {} is damaged and cannot be set aside ({}). It is left as it is for the next start, and "
            "until then no change of the preferences is kept.",
            file.string(), error.what());
        LoadLeavingAsItIs(file);
        if (IsForWantOfRoom(error)) throw;
        return std::nullopt;
    }
    if (kept)
        Log::Error(
            "The log of the preferences is damaged. It is kept whole as {}, and the game starts with the {} of its {} "
            "bytes saved before the damage.",
            kept->setAside.string(), kept->keptBytes, kept->wholeBytes);
    int result = Load(file);
    if (result == SQLITE_CORRUPT || result == SQLITE_NOTADB) {
        Close();
        SetAside(file);
        result = Load(file);
    }
    if (result == SQLITE_OK) return kept;
    Close();
    Log::Error("Cannot open {} ({}). Settings will not be kept.", file.string(), sqlite3_errstr(result));
    return kept;
}

void Close() {
    const std::lock_guard lock(TheStore().mutex);
    TheStore().database.reset();
    TheStore().values.clear();
    TheStore().isFileLeft = false;
    TheStore().unsaved.clear();
    TheStore().isRefusing = false;
}

std::string GetString(std::string_view key, std::string_view fallback) {
    return Get(key, std::string(fallback));
}
int GetInt(std::string_view key, int fallback) {
    return GetInteger(key, fallback);
}
uint32_t GetUInt(std::string_view key, uint32_t fallback) {
    return GetInteger(key, fallback);
}
int64_t GetInt64(std::string_view key, int64_t fallback) {
    return Get(key, fallback);
}
float GetFloat(std::string_view key, float fallback) {
    return static_cast<float>(Get<double>(key, fallback));
}
bool GetBool(std::string_view key, bool fallback) {
    return Get<int64_t>(key, fallback) != 0;
}

void SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}
void SetInt(std::string_view key, int value) {
    SetInt64(key, value);
}
void SetUInt(std::string_view key, uint32_t value) {
    SetInt64(key, value);
}
void SetInt64(std::string_view key, int64_t value) {
    Set(key, value);
}
void SetFloat(std::string_view key, float value) {
    Set(key, double{value});
}
void SetBool(std::string_view key, bool value) {
    SetInt64(key, value);
}

bool Apply(const std::vector<Change>& changes) {
    Store& store = TheStore();
    const std::lock_guard lock(store.mutex);
    // What is written together is of value, such as a record held on the phone to be sent again: it is not taken
    // where it would not be kept.
    if (store.isFileLeft) return false;
    if (store.database) {
        bool isWritten = Execute("BEGIN IMMEDIATE");
        for (const Change& change : changes) {
            if (!isWritten) break;
            const Value text = change.text.value_or("");
            isWritten = change.text ? Execute("INSERT OR REPLACE INTO preferences VALUES (?, ?)", change.key, &text)
                                    : Execute("DELETE FROM preferences WHERE key = ?", change.key);
        }
        if (isWritten) isWritten = Execute("COMMIT");
        if (!isWritten) {
            // A failed commit may have ended the transaction already.
            if (!sqlite3_get_autocommit(store.database.get())) Execute("ROLLBACK");
            return false;
        }
        for (const Change& change : changes) store.unsaved.erase(change.key);
    }
    for (const Change& change : changes) {
        if (change.text) {
            store.values.insert_or_assign(change.key, Value(*change.text));
        } else {
            store.values.erase(change.key);
        }
    }
    WriteUnsaved();
    return true;
}

bool HasKey(std::string_view key) {
    const std::lock_guard lock(TheStore().mutex);
    return TheStore().values.contains(key);
}

std::vector<std::string> KeysStartingWith(std::string_view prefix) {
    const std::lock_guard lock(TheStore().mutex);
    const auto& values = TheStore().values;
    std::vector<std::string> keys;
    for (auto at = values.lower_bound(prefix); at != values.end() && at->first.starts_with(prefix); ++at)
        keys.push_back(at->first);
    return keys;
}

void DeleteKey(std::string_view key) {
    const std::lock_guard lock(TheStore().mutex);
    if (TheStore().values.erase(std::string(key)) > 0)
        Written(key, Execute("DELETE FROM preferences WHERE key = ?", key));
}

void DeleteAll() {
    const std::lock_guard lock(TheStore().mutex);
    Store& store = TheStore();
    if (!Execute("DELETE FROM preferences")) {
        for (const auto& [key, value] : store.values) store.unsaved.insert(key);
    } else {
        store.unsaved.clear();
        store.isRefusing = false;
    }
    store.values.clear();
}

bool IsAllSaved() {
    const std::lock_guard lock(TheStore().mutex);
    return TheStore().unsaved.empty();
}

void Save() {
    const std::lock_guard lock(TheStore().mutex);
    WriteUnsaved();
    if (TheStore().database) sqlite3_wal_checkpoint(TheStore().database.get(), nullptr);
}

}  // namespace NORV::Preferences
