#pragma once
/// A thin layer over one SQLite connection. Values reach SQL only as bound parameters.
///
///     database.Transact([&] {
///         database.Run("UPDATE players SET name = ? WHERE id = ?", name, id);
///         for (auto row = database.Query("SELECT id FROM players"); row.Next();)
///             ids.push_back(row.Text(0));
///     });

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace NORV::LocalServices {

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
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
    /// Opens the file, creating it readable by its owner only.
    explicit Database(const std::filesystem::path& file);
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    /// Runs `work` alone and as a whole: an exception undoes everything it wrote. Every other member is for use
    /// inside `work`. A nested call undoes only its own writes.
    void Transact(const std::function<void()>& work);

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

private:
    sqlite3_stmt* Prepare(const char* sql);
    int Changes() const;

    sqlite3* m_Connection = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> m_Statements;
    std::recursive_mutex m_Mutex;
};

}  // namespace NORV::LocalServices
