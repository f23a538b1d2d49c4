#pragma once
// The seam between the data layer and the SQL engine. Everything above speaks in SQL that both
// SQLite and PostgreSQL accept, with bound parameters only; what is SQLite's own lives behind this
// interface (sqlite_engine.cpp).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace hd::db {

// A bound parameter or a column as the engine holds it.
using SqlValue = std::variant<std::monostate, int64_t, double, std::string>;
using SqlParams = std::vector<SqlValue>;

struct DbError : std::runtime_error {
    enum class Kind { Generic, Busy, Constraint, Corrupt, Io };
    Kind kind;
    DbError(Kind k, const std::string& what) : std::runtime_error(what), kind(k) {}
};

// One row while a query steps; valid only during the callback.
class RowReader {
public:
    virtual ~RowReader() = default;
    virtual int columnCount() const = 0;
    virtual std::string columnName(int i) const = 0;
    virtual bool isNull(int i) const = 0;
    virtual int64_t int64(int i) const = 0;
    virtual double real(int i) const = 0;
    virtual std::string text(int i) const = 0;
    virtual SqlValue value(int i) const = 0;
    // The table and field a column comes from, when it is a plain column ("" otherwise).
    virtual std::string originTable(int i) const = 0;
    virtual std::string originColumn(int i) const = 0;
};

class Engine {
public:
    virtual ~Engine() = default;
    // Runs one statement; returns the rows changed. Throws DbError.
    virtual int64_t exec(const std::string& sql, const SqlParams& params = {}) = 0;
    // Runs a query; the callback returns false to stop early.
    virtual void query(const std::string& sql, const SqlParams& params,
                       const std::function<bool(const RowReader&)>& onRow) = 0;
    virtual int64_t lastInsertId() = 0;
    struct Column {
        std::string name, originTable, originColumn;
    };
    // The result columns of a statement, prepared but not run.
    virtual std::vector<Column> columns(const std::string& sql) = 0;

    // Transactions. beginWrite takes the write lock at once, waiting up to the busy timeout; it
    // throws DbError::Busy when another process keeps it longer.
    virtual void beginWrite() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual void savepoint(const std::string& name) = 0;
    virtual void release(const std::string& name) = 0;
    virtual void rollbackTo(const std::string& name) = 0;
    virtual void setBusyTimeoutMs(int ms) = 0;
    virtual int busyTimeoutMs() const = 0;
    // From now on every write of this connection is refused (a damaged file is left as it is).
    virtual void setQueryOnly() = 0;

    // Structure.
    virtual bool hasTable(const std::string& name, bool temp = false) = 0;
    virtual std::vector<std::string> tableColumns(const std::string& name) = 0;
    virtual std::vector<std::string> indexNames(const std::string& table) = 0;

    // Maintenance.
    virtual void vacuum() = 0;
    virtual void reindex() = 0;
    virtual std::string integrityCheck() = 0;  // "ok" when sound
    virtual void backupTo(const std::string& path) = 0;  // consistent copy while others work
    virtual std::string path() const = 0;
};

// Opens (creating when missing) the database file in WAL mode with durable commits and the
// code page 950 collation "CP950" registered.
std::unique_ptr<Engine> openSqlite(const std::string& path);

// A quick check of the file's structure on a read-only connection of its own (so another thread
// may run it while the program works): "ok" when sound, else the problems found, one per line.
// Returns "" when `cancel` became true before the end.
std::string quickCheckFile(const std::string& path, const std::atomic<bool>* cancel = nullptr);

}  // namespace hd::db
