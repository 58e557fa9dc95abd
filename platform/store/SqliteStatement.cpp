/*
 * Runs SQLite statements and turns failing result codes into StoreFailure exceptions, so callers
 * need no checks of their own. A statement is prepared in the constructor, given its values by
 * Bind, moved along by Step or Run, and finalized in the destructor. Columns are read only after a
 * Step that returned true and before the next one, since they belong to the current row.
 */
#include "SqliteStatement.h"

#include "StoreProblem.h"

#include <sqlite3.h>

namespace qvl {

void CheckSqlite(sqlite3* db, int code) {
    if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) {
        return;
    }
    const std::string detail = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    // The low byte holds the primary code, so extended codes fall into the same cases:
    // SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xFF is 5, SQLITE_BUSY.
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw StoreFailure(StoreProblem::Busy, detail);
    case SQLITE_FULL:
        throw StoreFailure(StoreProblem::Full, detail);
    case SQLITE_READONLY:
        throw StoreFailure(StoreProblem::ReadOnly, detail);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        throw StoreFailure(StoreProblem::Damaged, detail);
    case SQLITE_CANTOPEN:
        throw StoreFailure(StoreProblem::CannotOpen, detail);
    default:
        throw StoreFailure(StoreProblem::Failed, detail);
    }
}

void ExecuteSql(sqlite3* db, const char* sql) {
    CheckSqlite(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr));
}

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
    CheckSqlite(db_, sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()),
                                        &statement_, nullptr));
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

SqliteStatement& SqliteStatement::Bind(int index, int64_t value) {
    CheckSqlite(db_, sqlite3_bind_int64(statement_, index, value));
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, double value) {
    CheckSqlite(db_, sqlite3_bind_double(statement_, index, value));
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive this call.
    CheckSqlite(db_, sqlite3_bind_text(statement_, index, value.data(),
                                       static_cast<int>(value.size()), SQLITE_TRANSIENT));
    return *this;
}

bool SqliteStatement::Step() {
    const int code = sqlite3_step(statement_);
    CheckSqlite(db_, code);
    return code == SQLITE_ROW;
}

void SqliteStatement::Run() {
    while (Step()) {
    }
}

int64_t SqliteStatement::Integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double SqliteStatement::Real(int column) const { return sqlite3_column_double(statement_, column); }

std::string SqliteStatement::Text(int column) const {
    // The text is fetched before its byte count because fetching may convert the value, and the
    // count must match the converted form. An SQL NULL becomes an empty string.
    const auto* text = sqlite3_column_text(statement_, column);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text),
                                         static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                           : std::string();
}

} // namespace qvl
