#pragma once
// The seam between the data layer and the SQL engine. Everything above speaks in SQL that both
// SQLite and PostgreSQL accept, with bound parameters only; what is the engine's own lives behind
// this interface (sqlite_engine.cpp, pg_engine.cpp): how a table of the layer is made (its record
// number, the code page 950 order of its texts, its live-row count), work tables, statements kept
// prepared, the write lock, and how the claims of exclusive use are held.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/db/catalogue.h"

namespace hd::db {

// How far a copy or a check is: done of total (a copy's pages, a check's work). A copy's answers
// false to stop it.
using CopyProgress = std::function<bool(long long done, long long total)>;
using CheckProgress = std::function<void(long long done, long long total)>;

// A bound parameter or a column as the engine holds it.
using SqlValue = std::variant<std::monostate, int64_t, double, std::string>;
using SqlParams = std::vector<SqlValue>;

struct DbError : std::runtime_error {
    // ReadOnly: the data may be read but not written (the file, its folder or its disk refuse it;
    // a server that takes no writes).
    enum class Kind { Generic, Busy, Constraint, Corrupt, Io, ReadOnly };
    Kind kind;
    DbError(Kind k, const std::string& what) : std::runtime_error(what), kind(k) {}
};

// The rows of a result the engine can keep after the query, so that a value is read from them when
// it is first asked for: the values a screen never shows are never read.
class KeptRows {
public:
    virtual ~KeptRows() = default;
    virtual SqlValue value(int row, int column) const = 0;
    // About the bytes of a row's texts longer than a short string holds (what reading them takes).
    virtual size_t longTextBytes(int row, int from, int to) const = 0;
};

// One row while a query steps; valid only during the callback (or until the stream moves on).
class RowReader {
public:
    // The result this row is of, kept by whoever holds it, and the row's place in it; nullptr when
    // the engine cannot keep its rows (they are read during the callback).
    virtual std::shared_ptr<const KeptRows> kept() const { return nullptr; }
    virtual int keptRow() const { return -1; }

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

// A statement prepared once and run again with new parameters.
class Statement {
public:
    virtual ~Statement() = default;
    virtual int64_t run(const SqlParams& params) = 0;     // the rows changed
    virtual int64_t insert(const SqlParams& params) = 0;  // an INSERT: the new row's record number
    virtual void each(const SqlParams& params, const std::function<bool(const RowReader&)>& onRow) = 0;
};

// The rows of one query, read forward as they come (a report, a query into a work table).
class RowStream {
public:
    virtual ~RowStream() = default;
    virtual bool next() = 0;  // to the next row; false past the last
    virtual const RowReader& row() const = 0;
};

enum class EngineKind { Sqlite, Postgres };

// How the claims of table use (table_use.h) are held: byte-range locks on a file beside a SQLite
// data file, or session locks of the database server.
struct Holder;
class UseLocks {
public:
    enum class Mode { None, Shared, Exclusive };
    virtual ~UseLocks() = default;
    // Moves this process's claim on `key` ("" for the whole data) from one mode to another. False
    // when another process's claim refuses it; `holder` then names that process.
    virtual bool change(const std::string& key, Mode from, Mode to, Holder* holder) = 0;
    // A shared claim on `key` (from none) taken with the next statement, in its round trip, when
    // the engine can: that statement then fails when the claim is refused ("… is in exclusive use
    // by …"). False: change() it now.
    virtual bool shareWithNext(const std::string& key) {
        (void)key;
        return false;
    }
    // A claim still waiting for its statement is taken now.
    virtual void confirm() {}
};

class Engine {
public:
    virtual ~Engine() = default;
    virtual EngineKind kind() const = 0;
    // Runs one statement; returns the rows changed. Throws DbError.
    virtual int64_t exec(const std::string& sql, const SqlParams& params = {}) = 0;
    // Runs a query; the callback returns false to stop early.
    virtual void query(const std::string& sql, const SqlParams& params,
                       const std::function<bool(const RowReader&)>& onRow) = 0;
    virtual std::unique_ptr<Statement> prepare(const std::string& sql) = 0;
    virtual std::unique_ptr<RowStream> stream(const std::string& sql, const SqlParams& params) = 0;
    struct Column {
        std::string name, originTable, originColumn;
    };
    // The result columns of a statement, prepared but not run.
    virtual std::vector<Column> columns(const std::string& sql) = 0;
    // Whether a bound on a row of columns, (a, b, c) > (?, ?, ?), is walked over an index of its
    // leading columns, the last ones tested on the rows the walk reads: the rows past a key of a
    // cursor's order are then one statement. Each statement costs a round trip on a server.
    virtual bool walksRowBound() const { return false; }

    // Transactions. beginWrite takes the write lock at once, waiting up to the busy timeout; it
    // throws DbError::Busy when another process keeps it longer. beginRead reads one consistent
    // state of the file and writes work tables only; it never waits on a writer.
    virtual void beginWrite() = 0;
    virtual void beginRead() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual void savepoint(const std::string& name) = 0;
    virtual void release(const std::string& name) = 0;
    virtual void rollbackTo(const std::string& name) = 0;
    virtual void setBusyTimeoutMs(int ms) = 0;
    virtual int busyTimeoutMs() const = 0;
    // From now on every write of this connection is refused (a damaged file is left as it is).
    virtual void setQueryOnly() = 0;
    // Ends the statement this connection runs now with an error (a user's cancel); safe from any
    // thread while the connection stays open.
    virtual void interrupt() = 0;

    // Tables of the layer. Each has the record number "_recno", given by the engine when a row is
    // inserted and never given again while the row exists, and the mark "_del" (deleted) before its
    // fields; every field is NOT NULL with the empty value of its type, and text fields (C) sort and
    // compare in code page 950 byte order. Work tables live in this connection only.
    // Makes the table anew (rows and all), with an index for each tag and unique key. A counted
    // table keeps its live-row count with every write; a work table filled in bulk is made
    // uncounted and counted once it is full (liveRows does that).
    virtual void createTable(const TableDef& t, bool work, bool counted = true) = 0;
    virtual void dropTable(const std::string& name, bool work) = 0;
    // Rows not marked deleted, from the count kept in the same transaction as the table's writes.
    // A table made before counts were kept starts keeping them here; nullopt when that cannot be
    // done now (another process holds the write lock), so the caller counts the rows itself.
    virtual std::optional<int64_t> liveRows(const std::string& table, bool work) = 0;
    // The same count as SQL of one value (a subquery), to be read with other rows in one
    // statement; "" when the count is not known to be kept yet (liveRows then says).
    virtual std::string liveRowsSql(const std::string& table, bool work) = 0;
    // Many rows go into `table` in the caller's transaction (a restore): with `on` false its count
    // is no longer kept row by row; with `on` true the rows are counted once and kept from then on.
    virtual void keepCount(const std::string& table, bool work, bool on) = 0;
    // SQL for "the column plus a bound amount, rounded to `decimals`", for a keyed UPDATE.
    virtual std::string plusRounded(const std::string& quotedColumn, int decimals) const = 0;
    // Rows were inserted with record numbers of their own (a restore keeping them): the numbers
    // the engine gives from now on come after them.
    virtual void recnosWritten(const std::string& table, bool work) = 0;
    // The claims of table use, when the engine holds them itself (nullptr: a lock file beside the
    // data file holds them).
    virtual std::unique_ptr<UseLocks> useLocks() = 0;

    // Structure.
    // One index tag of a table of the layer made (as createTable makes it), or an index dropped.
    virtual void createIndex(const TableDef& t, const TagDef& tag) = 0;
    virtual void dropIndex(const std::string& name) = 0;
    // The index of a table's rows marked deleted ("<TABLE>__gone", over them alone: small while
    // few are), which createTable makes with the table: a count of the rows in an order over the
    // order's index alone, with these taken off, counts the live rows without reading the table.
    virtual void indexDeleted(const std::string& table, bool work) = 0;
    // The index of a table's searched fields (TableDef::searched): "<TABLE>__parts" with the
    // characters and pairs of characters of each live row's values, kept by triggers so every
    // writer keeps it right; made anew from the rows (none for a table without searched fields).
    // An engine that keeps none answers keepsParts false.
    virtual void keepParts(const TableDef& t) = 0;
    virtual bool keepsParts(const std::string& table) = 0;
    // A number that changes with every change of the file's structure by anyone (SQLite's schema
    // version); nullopt when the engine keeps none.
    virtual std::optional<int64_t> structureVersion() = 0;
    virtual bool hasTable(const std::string& name, bool temp = false) = 0;
    virtual std::vector<std::string> tableColumns(const std::string& name) = 0;
    virtual std::vector<std::string> indexNames(const std::string& table) = 0;

    // Maintenance.
    virtual void vacuum() = 0;
    virtual void reindex() = 0;
    virtual std::string integrityCheck() = 0;  // "ok" when sound
    // A consistent copy into a new SQLite file while others work (SQLite only: a server's data is
    // copied table by table through the layer, Database::backupTo). `progress` hears the pages
    // copied of all; answering false stops the copy (DbError; the target is then no copy).
    virtual void backupTo(const std::string& path, const CopyProgress& progress = {}) = 0;
    // The file, or the server's location (never a password).
    virtual std::string path() const = 0;
    // Whether the data opened for reading only (a file this user may not write, on a disk mounted
    // read-only; a server that takes no writes).
    virtual bool readOnly() = 0;
};

// The first column of a query's rows, as texts.
inline std::vector<std::string> textColumn(Engine& e, const std::string& sql, const SqlParams& params = {}) {
    std::vector<std::string> out;
    e.query(sql, params, [&](const RowReader& r) {
        out.push_back(r.text(0));
        return true;
    });
    return out;
}

// Opens (creating when missing) the database file in WAL mode with durable commits and the
// code page 950 collation "CP950" registered.
std::unique_ptr<Engine> openSqlite(const std::string& path);
// Opens the existing file `path` and reads its schema on a thread of its own, so that the first
// openSqlite of that path finds it done: a program starts this before its window system comes up.
// Nothing is made when the file is missing or empty. The connection is taken over only while the
// path still names the file it was opened on; else it is closed and the file opened as usual.
void readAheadSqlite(const std::string& path);
// Closes a connection read ahead and not taken over (before maintenance takes the file).
void dropReadAhead();
// Connects to the database server at `location` ("pg:host=… port=… dbname=… user=…", see
// server.h); the database must be UTF8.
std::unique_ptr<Engine> openPostgres(const std::string& location);
// Either, by the location: a server location or a file.
std::unique_ptr<Engine> openEngine(const std::string& location);

// The full check of a data file (every page, row and index entry) on a connection of its own:
// "ok" when sound, else the problems (PRAGMA integrity_check's answer as it stands); "" when
// `cancel` became true first. `progress`, on the calling thread, hears the check's work done of
// its total from its start to its end, never going back: the pages its walk over every b-tree
// reads (counted by a VFS of the check's own), then the steps of its row loop (the check's own
// program times each table's rows, worked out before it starts) and the pages its counts of the
// indexes read. The total is reached when the check has ended, not before.
std::string fullCheckSqlite(const std::string& path, const std::atomic<bool>* cancel = nullptr,
                            const CheckProgress& progress = {});

// A quick check of the data's structure on a connection of its own (so another thread may run it
// while the program works): "ok" when sound, else the problems found, one per line. Returns ""
// when `cancel` became true before the end. `location` is a file or a server location.
std::string quickCheckFile(const std::string& location, const std::atomic<bool>* cancel = nullptr);
// The full check: the quick one, and every index compared with its table (a row an index lost is
// found, which the quick check passes by). The server's check is the same for both.
std::string fullCheckFile(const std::string& location, const std::atomic<bool>* cancel = nullptr);
// The same of each engine.
std::string quickCheckSqlite(const std::string& path, const std::atomic<bool>* cancel);
std::string quickCheckPostgres(const std::string& location, const std::atomic<bool>* cancel);

}  // namespace hd::db
