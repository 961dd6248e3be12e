#include "local_services/storage/database.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include "local_services/caller_weight.h"
#include "platform/base/database_check.h"
#include "platform/base/files.h"

namespace NORV::LocalServices {
namespace {

constexpr int BusyTimeoutMilliseconds = 5000;

bool IsOutOfFiles(int status, sqlite3* handle) {
    const int cause = handle ? sqlite3_system_errno(handle) : 0;
    return (status & 0xff) == SQLITE_CANTOPEN && (cause == EMFILE || cause == ENFILE);
}

/// The library says "disk I/O error" where a full disk keeps it from growing its log or its shared memory.
bool IsDiskFull(int status, sqlite3* handle) {
    const int cause = handle ? sqlite3_system_errno(handle) : 0;
    return (status & 0xff) == SQLITE_FULL || ((status & 0xff) == SQLITE_IOERR && (cause == ENOSPC || cause == EDQUOT));
}

[[noreturn]] void Fail(int status, sqlite3* handle) {
    if (IsDiskFull(status, handle)) throw DiskFullError(sqlite3_errmsg(handle));
    if (IsOutOfFiles(status, handle)) {
        const char* file = sqlite3_db_filename(handle, "main");
        throw OutOfFilesError(fmt::format("Cannot open {}: {} ({})", file ? file : "the database",
                                          sqlite3_errmsg(handle), std::strerror(sqlite3_system_errno(handle))));
    }
    throw DatabaseError(sqlite3_errmsg(handle));
}

void Check(int status, sqlite3_stmt* statement) {
    if (status != SQLITE_OK) Fail(status, sqlite3_db_handle(statement));
}

}  // namespace

Rows::Rows(Rows&& other) noexcept : m_Statement(std::exchange(other.m_Statement, nullptr)) {}

Rows::~Rows() {
    sqlite3_reset(m_Statement);
}

bool Rows::Next() {
    const int status = sqlite3_step(m_Statement);
    if (status != SQLITE_ROW && status != SQLITE_DONE) Check(status, m_Statement);
    return status == SQLITE_ROW;
}

std::string Rows::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_Statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(m_Statement, column))) : "";
}

std::int64_t Rows::Integer(int column) const {
    return sqlite3_column_int64(m_Statement, column);
}

bool Rows::IsNull(int column) const {
    return sqlite3_column_type(m_Statement, column) == SQLITE_NULL;
}

void Rows::Bind(int index, std::string_view text) {
    const char* data = text.empty() ? "" : text.data();
    Check(sqlite3_bind_text64(m_Statement, index, data, text.size(), SQLITE_TRANSIENT, SQLITE_UTF8), m_Statement);
}

void Rows::Bind(int index, std::int64_t number) {
    Check(sqlite3_bind_int64(m_Statement, index, number), m_Statement);
}

void Rows::Bind(int index, std::nullopt_t) {
    Check(sqlite3_bind_null(m_Statement, index), m_Statement);
}

struct Database::Connection {
    sqlite3* handle = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> statements;
    bool isReader = false;

    ~Connection() {
        for (const auto& [sql, statement] : statements) sqlite3_finalize(statement);
        sqlite3_close(handle);
    }
};

namespace {

/// The connections that this thread uses now, each with its database: a reader while it reads, the writer while it
/// writes.
thread_local std::vector<std::pair<const Database*, Database::Connection*>> t_InUse;

Database::Connection* InUse(const Database* database) {
    const auto found = std::ranges::find(t_InUse, database, &std::pair<const Database*, Database::Connection*>::first);
    return found == t_InUse.end() ? nullptr : found->second;
}

/// Takes the connection out of this thread's use at the end of a scope.
struct Using {
    Using(const Database* database, Database::Connection* connection) { t_InUse.emplace_back(database, connection); }
    ~Using() { t_InUse.pop_back(); }
};

}  // namespace

Database::Database(const std::filesystem::path& file) : m_File(file) {
    Files::CreateFolders(file.parent_path());
    // SQLite gives its log files the permissions of the main file.
    if (const int created = open(file.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600); created >= 0)
        close(created);
    // Checked before the writer opens, which would set up the file and write back its log as it closes.
    if (const std::optional<std::string> refusal = DatabaseDamage(m_File)) throw DamagedDatabaseError(m_File, *refusal);
    m_Writer = Open(false);
}

Database::~Database() = default;

std::unique_ptr<Database::Connection> Database::Open(bool isReader) {
    auto connection = std::make_unique<Connection>();
    connection->isReader = isReader;
    if (const int opened =
            sqlite3_open_v2(m_File.c_str(), &connection->handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        opened != SQLITE_OK) {
        // The library's words for it, "unable to open database file", would send one looking at the file.
        const std::string refusal = "Cannot open " + m_File.string() + ": " + sqlite3_errmsg(connection->handle);
        if (IsOutOfFiles(opened, connection->handle))
            throw OutOfFilesError(refusal + " (" + std::strerror(sqlite3_system_errno(connection->handle)) + ")");
        throw DatabaseError(refusal);
    }
    sqlite3_busy_timeout(connection->handle, BusyTimeoutMilliseconds);
    // A commit is on the disk, its log flushed, before the answer leaves, so that neither a killed process nor a power
    // cut loses what was acknowledged: only the last commit, not yet answered, can then be torn in the log.
    // A reader reads the schema at once: the library opens its files only when they are first needed, and a reader
    // that could not have them is known here, before any work is given to it.
    const char* setup = isReader ? "PRAGMA query_only = ON; PRAGMA schema_version;"
                                 : "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON;";
    if (const int status = sqlite3_exec(connection->handle, setup, nullptr, nullptr, nullptr); status != SQLITE_OK) {
        if (IsOutOfFiles(status, connection->handle) || IsDiskFull(status, connection->handle))
            Fail(status, connection->handle);
        throw DatabaseError("Cannot use " + m_File.string() + ": " + sqlite3_errmsg(connection->handle));
    }
    return connection;
}

void Database::EnterWriting() {
    std::unique_lock lock(m_TurnsMutex);
    if (!m_IsWriting && m_WaitingWriters.empty()) {
        m_IsWriting = true;
        return;
    }
    const std::pair<double, std::uint64_t> turn{t_CallerWeight, m_Arrivals++};
    m_WaitingWriters.insert(turn);
    const auto start = std::chrono::steady_clock::now();
    m_TurnChanged.wait(lock, [&] { return !m_IsWriting && *m_WaitingWriters.begin() == turn; });
    t_WaitedSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m_WaitingWriters.erase(m_WaitingWriters.begin());
    m_IsWriting = true;
}

void Database::LeaveWriting() {
    {
        const std::lock_guard lock(m_TurnsMutex);
        m_IsWriting = false;
    }
    m_TurnChanged.notify_all();
}

void Database::Transact(const std::function<void()>& work) {
    const Connection* current = InUse(this);
    if (current && current->isReader) throw DatabaseError("A read cannot write");
    std::optional<Using> writing;
    if (!current) {
        EnterWriting();
        writing.emplace(this, m_Writer.get());
    }
    struct Leave {
        Database* database;
        bool isOutermost;
        ~Leave() {
            if (isOutermost) database->LeaveWriting();
        }
    } leave{this, !current};
    Run("SAVEPOINT work");
    try {
        work();
        Run("RELEASE work");
    } catch (...) {
        // After some failures, such as a full disk, SQLite has already rolled back by itself. The outermost work is
        // the whole transaction: releasing it would commit, which a full disk refuses again and leaves it open, so
        // that every later call wrote into it and none was ever committed. A rollback needs no room.
        if (!sqlite3_get_autocommit(m_Writer->handle))
            RunScript(current ? "ROLLBACK TO work; RELEASE work" : "ROLLBACK");
        throw;
    }
}

void Database::Read(const std::function<void()>& work) {
    if (InUse(this)) return work();
    std::unique_ptr<Connection> reader;
    {
        const std::lock_guard lock(m_ReadersMutex);
        if (!m_IdleReaders.empty()) {
            reader = std::move(m_IdleReaders.back());
            m_IdleReaders.pop_back();
        }
    }
    if (!reader) {
        try {
            reader = Open(true);
            const std::lock_guard lock(m_ReadersMutex);
            ++m_Readers;
        } catch (const OutOfFilesError&) {
            // Every file that the process may open is taken, for now: a reader that another call uses is free soon.
            std::unique_lock lock(m_ReadersMutex);
            if (m_Readers == 0) throw;
            m_ReaderIdle.wait(lock, [&] { return !m_IdleReaders.empty(); });
            reader = std::move(m_IdleReaders.back());
            m_IdleReaders.pop_back();
        }
    }
    // Given back whatever the work does, so that a call that waits for a reader never waits for one that is gone.
    struct GiveBack {
        Database* database;
        std::unique_ptr<Connection>& reader;
        ~GiveBack() {
            {
                const std::lock_guard lock(database->m_ReadersMutex);
                database->m_IdleReaders.push_back(std::move(reader));
            }
            database->m_ReaderIdle.notify_one();
        }
    } giveBack{this, reader};
    const Using reading(this, reader.get());
    try {
        RunScript("BEGIN");
        work();
        RunScript("COMMIT");
    } catch (...) {
        sqlite3_exec(reader->handle, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

Database::Connection& Database::Current() {
    Connection* current = InUse(this);
    return current ? *current : *m_Writer;
}

void Database::RunScript(const char* sql) {
    sqlite3* handle = Current().handle;
    if (const int status = sqlite3_exec(handle, sql, nullptr, nullptr, nullptr); status != SQLITE_OK)
        Fail(status, handle);
}

sqlite3_stmt* Database::Prepare(const char* sql) {
    Connection& connection = Current();
    sqlite3_stmt*& statement = connection.statements[sql];
    if (!statement) {
        if (const int status =
                sqlite3_prepare_v3(connection.handle, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
            status != SQLITE_OK) {
            if (IsOutOfFiles(status, connection.handle)) Fail(status, connection.handle);
            throw DatabaseError(std::string(sqlite3_errmsg(connection.handle)) + " in: " + sql);
        }
    }
    if (sqlite3_stmt_busy(statement)) throw DatabaseError(std::string("The statement is already running: ") + sql);
    return statement;
}

int Database::Changes() {
    return sqlite3_changes(Current().handle);
}

}  // namespace NORV::LocalServices
