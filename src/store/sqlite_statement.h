#pragma once
// Thin owners of an SQLite connection and of a prepared statement: closed and finalised when
// they go, errors as SQLite's own text.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace volt {

class SqliteConnection {
  public:
    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Opens read-write, making the file when `create`; the error text on failure.
    [[nodiscard]] std::optional<std::string> Open(const std::filesystem::path& path, bool create);
    void Close() noexcept;
    // Runs statements that return no rows; the error text on failure.
    [[nodiscard]] std::optional<std::string> Exec(std::string_view sql);
    // The first column of the first row of a query, as text; nothing on error or no row.
    [[nodiscard]] std::optional<std::string> QueryText(std::string_view sql);

    [[nodiscard]] sqlite3* Handle() const noexcept { return db_; }
    [[nodiscard]] std::string ErrorText() const;

  private:
    sqlite3* db_ = nullptr;
};

class SqliteStatement {
  public:
    SqliteStatement() = default;
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    [[nodiscard]] std::optional<std::string> Prepare(const SqliteConnection& connection,
                                                     std::string_view sql);
    // Released before its connection closes.
    void Finalize() noexcept;
    // Ready for new parameters: reset, bindings cleared.
    void Reset() noexcept;

    void Bind(int index, std::int64_t value) noexcept;
    void Bind(int index, double value) noexcept;
    void Bind(int index, std::string_view text) noexcept;  // copied by SQLite
    void BindNull(int index) noexcept;

    // true: a row is there; false: done or failed (Failed() tells which).
    [[nodiscard]] bool Step() noexcept;
    [[nodiscard]] bool Failed() const noexcept { return failed_; }

    [[nodiscard]] std::int64_t Int(int column) const noexcept;
    [[nodiscard]] double Real(int column) const noexcept;
    [[nodiscard]] std::string Text(int column) const;
    [[nodiscard]] bool IsNull(int column) const noexcept;

  private:
    sqlite3_stmt* statement_ = nullptr;
    bool failed_ = false;
};

}  // namespace volt
