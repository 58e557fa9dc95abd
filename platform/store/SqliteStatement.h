#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace qvl {

// One prepared statement; every failure raises StoreFailure with the database's reason.
class SqliteStatement {
  public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& Bind(int index, int64_t value);
    SqliteStatement& Bind(int index, double value);
    SqliteStatement& Bind(int index, std::string_view value);
    SqliteStatement& Bind(int index, int value) { return Bind(index, static_cast<int64_t>(value)); }

    // True while there is a row to read.
    bool Step();
    void Run(); // steps to the end

    int64_t Integer(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;

  private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

// Raises StoreFailure for a result code of the database that is not a success.
void CheckSqlite(sqlite3* db, int code);

// Runs statements that return no rows.
void ExecuteSql(sqlite3* db, const char* sql);

} // namespace qvl
