/*
 * Wraps the SQLite C API so that one object owns a connection handle and another owns a statement
 * handle, each released in its destructor. Errors come back as SQLite's message text, not as
 * result codes. Open closes any handle it already held before opening. Prepare reads the handle of
 * the connection passed in, so a statement belongs to the connection that prepared it. Step
 * records whether its last call failed, so a caller that sees false can ask Failed() whether the
 * rows ran out or an error stopped them.
 */
#include "store/sqlite_statement.h"

#include <sqlite3.h>

namespace volt {

SqliteConnection::~SqliteConnection() {
    Close();
}

std::optional<std::string> SqliteConnection::Open(const std::filesystem::path& path, bool create) {
    Close();
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    // When the open fails, SQLite may still hand back a handle. The message is read from that
    // handle before Close frees it; a null handle means SQLite could not allocate one.
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        std::string error = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        Close();
        return error;
    }
    // SQLITE_ROW and SQLITE_DONE keep their values under extended result codes, so the tests in
    // Step are unaffected.
    sqlite3_extended_result_codes(db_, 1);
    return std::nullopt;
}

void SqliteConnection::Close() noexcept {
    if (db_ != nullptr) {
        // While statements are still unfinalised, close_v2 leaves the connection open and closes
        // it when the last one is finalised.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

std::optional<std::string> SqliteConnection::Exec(std::string_view sql) {
    char* message = nullptr;
    // Copied into a std::string for the terminating NUL that a string_view does not promise. Each
    // statement in the text runs in turn until one fails.
    if (sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &message) == SQLITE_OK) {
        return std::nullopt;
    }
    // The message is SQLite's own allocation: it is copied, then freed with sqlite3_free.
    std::string error = message != nullptr ? message : ErrorText();
    sqlite3_free(message);
    return error;
}

std::optional<std::string> SqliteConnection::QueryText(std::string_view sql) {
    SqliteStatement statement;
    // Prepare returns text only on failure. A failed prepare and a query with no row both give
    // nothing.
    if (statement.Prepare(*this, sql) || !statement.Step()) {
        return std::nullopt;
    }
    return statement.Text(0);
}

std::string SqliteConnection::ErrorText() const {
    return db_ != nullptr ? sqlite3_errmsg(db_) : "no database";
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

std::optional<std::string> SqliteStatement::Prepare(const SqliteConnection& connection,
                                                    std::string_view sql) {
    // Releases any earlier statement so that preparing again does not leak it. Finalising a null
    // pointer does nothing.
    sqlite3_finalize(statement_);
    statement_ = nullptr;
    if (sqlite3_prepare_v3(connection.Handle(), sql.data(), static_cast<int>(sql.size()),
                           SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) != SQLITE_OK) {
        return connection.ErrorText();
    }
    return std::nullopt;
}

void SqliteStatement::Finalize() noexcept {
    sqlite3_finalize(statement_);
    statement_ = nullptr;
    failed_ = false;
}

void SqliteStatement::Reset() noexcept {
    // Reset alone keeps the old bindings. Clearing them makes any parameter left unbound on the
    // next use NULL.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    failed_ = false;
}

void SqliteStatement::Bind(int index, std::int64_t value) noexcept {
    sqlite3_bind_int64(statement_, index, value);
}

void SqliteStatement::Bind(int index, double value) noexcept {
    sqlite3_bind_double(statement_, index, value);
}

void SqliteStatement::Bind(int index, std::string_view text) noexcept {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may end as soon as Bind returns.
    sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void SqliteStatement::BindNull(int index) noexcept {
    sqlite3_bind_null(statement_, index);
}

bool SqliteStatement::Step() noexcept {
    const int result = sqlite3_step(statement_);
    // Any other result, such as SQLITE_BUSY or a constraint error, marks the statement failed
    // until Reset or Finalize.
    failed_ = result != SQLITE_ROW && result != SQLITE_DONE;
    return result == SQLITE_ROW;
}

std::int64_t SqliteStatement::Int(int column) const noexcept {
    return sqlite3_column_int64(statement_, column);
}

double SqliteStatement::Real(int column) const noexcept {
    return sqlite3_column_double(statement_, column);
}

std::string SqliteStatement::Text(int column) const {
    // The text is fetched before the byte count, so the count is that of the text form. A NULL
    // column gives an empty string; IsNull tells it from a real empty value.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text != nullptr
               ? std::string(text,
                             static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
               : std::string{};
}

bool SqliteStatement::IsNull(int column) const noexcept {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

}  // namespace volt
