#include "local_services/storage/database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <utility>

namespace NORV::LocalServices {
namespace {

constexpr int BusyTimeoutMilliseconds = 5000;

void Check(int status, sqlite3_stmt* statement) {
    if (status != SQLITE_OK) throw DatabaseError(sqlite3_errmsg(sqlite3_db_handle(statement)));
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

Database::Database(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    // SQLite gives its log files the permissions of the main file.
    if (const int created = open(file.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600); created >= 0)
        close(created);

    if (sqlite3_open_v2(file.c_str(), &m_Connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        const std::string reason = sqlite3_errmsg(m_Connection);
        sqlite3_close(m_Connection);
        throw DatabaseError("Cannot open " + file.string() + ": " + reason);
    }
    sqlite3_busy_timeout(m_Connection, BusyTimeoutMilliseconds);
    try {
        // A commit has reached the log before the answer leaves, so a killed process loses nothing it acknowledged.
        RunScript("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON;");
    } catch (const DatabaseError& error) {
        sqlite3_close(m_Connection);
        throw DatabaseError("Cannot use " + file.string() + ": " + error.what());
    }
}

Database::~Database() {
    for (const auto& [sql, statement] : m_Statements) sqlite3_finalize(statement);
    sqlite3_close(m_Connection);
}

void Database::Transact(const std::function<void()>& work) {
    const std::lock_guard lock(m_Mutex);
    Run("SAVEPOINT work");
    try {
        work();
        Run("RELEASE work");
    } catch (...) {
        // After some failures, such as a full disk, SQLite has already rolled back by itself.
        if (!sqlite3_get_autocommit(m_Connection)) RunScript("ROLLBACK TO work; RELEASE work");
        throw;
    }
}

void Database::RunScript(const char* sql) {
    if (sqlite3_exec(m_Connection, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DatabaseError(sqlite3_errmsg(m_Connection));
}

sqlite3_stmt* Database::Prepare(const char* sql) {
    sqlite3_stmt*& statement = m_Statements[sql];
    if (!statement &&
        sqlite3_prepare_v3(m_Connection, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
        throw DatabaseError(std::string(sqlite3_errmsg(m_Connection)) + " in: " + sql);
    if (sqlite3_stmt_busy(statement)) throw DatabaseError(std::string("The statement is already running: ") + sql);
    return statement;
}

int Database::Changes() const {
    return sqlite3_changes(m_Connection);
}

}  // namespace NORV::LocalServices
