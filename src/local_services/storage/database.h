#pragma once
/// A thin layer over SQLite: one connection that writes, and connections beside it that only read, each of which sees
/// the data as the last write before it left them, so that a read never waits for a write. Values reach SQL only as
/// bound parameters.
///
///     database.Transact([&] {
///         database.Run("UPDATE players SET name = ? WHERE id = ?", name, id);
///     });
///     database.Read([&] {
///         for (auto row = database.Query("SELECT id FROM players"); row.Next();)
///             ids.push_back(row.Text(0));
///     });

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace NORV::LocalServices {

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The database's file is damaged, and was refused at the start as it is: nothing of it was read or changed.
class DamagedDatabaseError : public DatabaseError {
public:
    DamagedDatabaseError(std::filesystem::path file, const std::string& refusal)
        : DatabaseError(refusal), m_File(std::move(file)) {}
    const std::filesystem::path& File() const noexcept { return m_File; }

private:
    std::filesystem::path m_File;
};

/// The filesystem that holds the database has no room left for a write. What the write would have changed is undone.
class DiskFullError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

/// The process may open no more files just now (its limit of open files is reached, by calls that will end): the call
/// can be made again soon. Nothing of it was written.
class OutOfFilesError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

/// The rows of one running statement. The same SQL text cannot run again while its `Rows` lives.
class Rows {
public:
    explicit Rows(sqlite3_stmt* statement) : m_Statement(statement) {}
    Rows(Rows&& other) noexcept;
    Rows& operator=(Rows&&) = delete;
    ~Rows();

    /// Moves to the next row; false when there is none.
    bool Next();
    std::string Text(int column) const;
    std::int64_t Integer(int column) const;
    int Int(int column) const { return static_cast<int>(Integer(column)); }
    bool IsNull(int column) const;

private:
    friend class Database;
    void Bind(int index, std::string_view text);
    void Bind(int index, std::int64_t number);
    void Bind(int index, std::nullopt_t);
    template <class T>
    void Bind(int index, const std::optional<T>& value) {
        value ? Bind(index, *value) : Bind(index, std::nullopt);
    }

    sqlite3_stmt* m_Statement;
};

class Database {
public:
    /// Opens the file, creating it readable by its owner only. Throws, and leaves the file as it is, when it is not a
    /// database or a page of it is damaged.
    explicit Database(const std::filesystem::path& file);
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    /// Runs `work` alone and as a whole: an exception undoes everything it wrote. Every other member is for use
    /// inside `work`. A nested call undoes only its own writes. Writers take turns by `t_CallerWeight`, the lightest
    /// first, so that a player who has not called lately waits for no more than the write under way however many
    /// others queue theirs. Inside `Read` it throws.
    void Transact(const std::function<void()>& work);
    /// Runs `work`, which only reads, on a connection of its own beside the writer, as one snapshot of the data: it
    /// waits for no write. Inside `Transact` it reads what the transaction has written. When no file can be opened for
    /// a reader of its own, it waits for another's to be done.
    void Read(const std::function<void()>& work);

    /// Runs statements that take no parameter, such as a schema.
    void RunScript(const char* sql);

    /// `sql` must be a string literal: prepared statements are cached by its address.
    template <class... Values>
    Rows Query(const char* sql, const Values&... values) {
        Rows rows(Prepare(sql));
        int index = 0;
        (rows.Bind(++index, values), ...);
        return rows;
    }

    /// Returns the number of rows changed.
    template <class... Values>
    int Run(const char* sql, const Values&... values) {
        Query(sql, values...).Next();
        return Changes();
    }

    /// The first column of the first row.
    template <class... Values>
    std::optional<std::string> Text(const char* sql, const Values&... values) {
        Rows rows = Query(sql, values...);
        return rows.Next() && !rows.IsNull(0) ? std::optional(rows.Text(0)) : std::nullopt;
    }

    template <class... Values>
    std::optional<std::int64_t> Integer(const char* sql, const Values&... values) {
        Rows rows = Query(sql, values...);
        return rows.Next() && !rows.IsNull(0) ? std::optional(rows.Integer(0)) : std::nullopt;
    }

    struct Connection;

private:
    /// The writer, or this thread's reader while it reads.
    Connection& Current();
    sqlite3_stmt* Prepare(const char* sql);
    int Changes();
    std::unique_ptr<Connection> Open(bool isReader);
    void EnterWriting();
    void LeaveWriting();

    std::filesystem::path m_File;
    std::unique_ptr<Connection> m_Writer;
    std::mutex m_ReadersMutex;
    std::condition_variable m_ReaderIdle;
    std::vector<std::unique_ptr<Connection>> m_IdleReaders;
    /// Idle or in use.
    std::size_t m_Readers = 0;

    std::mutex m_TurnsMutex;
    std::condition_variable m_TurnChanged;
    bool m_IsWriting = false;
    /// The writers that wait, by weight and then by arrival.
    std::set<std::pair<double, std::uint64_t>> m_WaitingWriters;
    std::uint64_t m_Arrivals = 0;
};

}  // namespace NORV::LocalServices
