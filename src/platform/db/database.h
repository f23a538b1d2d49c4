#pragma once
// The data of the four databases, with the catalogue that describes it: one SQLite file, or a
// database on a server (PostgreSQL) that several stations share.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/db/catalogue.h"
#include "platform/db/engine.h"
#include "platform/db/sql.h"
#include "platform/db/table_use.h"
#include "platform/db/value.h"

namespace hd::db {

class CountAside;
class Cursor;
class DataSession;

// What a restore by field name did with the rows of one table.
struct RestoreResult {
    std::string table;
    int64_t restored = 0;
    // Rows a unique key refused (a number given twice): kept whole in `asideTable` of the same file
    // and listed here, each value as text in the catalogue's field order.
    std::string asideTable;
    struct Aside {
        int64_t recno;
        std::string reason;
        std::vector<std::string> values;
    };
    std::vector<Aside> aside;
    // Numbers too wide for their field as it now is: restored as 0.
    struct TooWide {
        int64_t recno;
        std::string field, value;
    };
    std::vector<TooWide> tooWide;
};

class Database {
public:
    // Opens (creating when missing) the data file, or connects to the server of a server location
    // (server.h). The catalogue must outlive the database.
    static std::unique_ptr<Database> open(const std::string& location, const Catalogue& catalogue);
    ~Database();

    const Catalogue& catalogue() const { return catalogue_; }
    // The file, or the server's location (which never holds a password).
    const std::string& path() const { return path_; }
    bool onServer() const;
    // Whether the data opened for reading only (db::Engine::readOnly): every write is refused.
    bool readOnly() { return engine_->readOnly(); }
    TableUse& uses() { return *uses_; }

    // Another connection to the same data, for work on a thread of its own (core/task.h) while
    // this one serves the windows: a report's query, a backup, a check, a rebuild. It reads and
    // writes the data as this one does (its own transactions, its own work tables), takes no claims
    // of table use of its own (this process holds them through this connection), and refuses writes
    // once this one does. Made when first asked for, on this connection's thread; one thread uses
    // it at a time. A companion has no companion.
    Database& companion();
    // Ends the statement this connection runs now with an error; safe from any thread.
    void interrupt() { engine_->interrupt(); }
    // A count of one statement of the program's own (the first column of its first row) on a
    // connection of its own, on a thread of its own, while this one goes on (count_aside.h).
    // nullptr where that connection would not see what this one sees: inside a transaction or a
    // read of this connection's, on a companion, or while two counts cancelled before still end.
    std::shared_ptr<CountAside> countAside(const std::string& sql, const SqlParams& params);

    // --- Statements of the program's own (SQL text from literals and catalogue names only).
    int64_t execute(const Sql& sql, const SqlParams& params = {});
    int64_t execute(SqlLiteral sql, const SqlParams& params = {}) { return execute(Sql(sql), params); }
    // Reads rows; the callback returns false to stop. Reads take no lock and never wait on writers.
    void query(const Sql& sql, const SqlParams& params, const std::function<bool(const RowReader&)>& onRow);
    void query(SqlLiteral sql, const SqlParams& params, const std::function<bool(const RowReader&)>& onRow) {
        query(Sql(sql), params, onRow);
    }
    bool hasTable(const std::string& name) { return engine_->hasTable(name); }
    // A read transaction of its own around `work`, one state of the data for every read in it
    // (outside a caller's transaction; inside one, the caller's). Work tables may be written in it.
    void inRead(const std::function<void()>& work);

    // --- A query into a work table in two halves, so that the reading may go on another
    // connection (a companion, on a worker thread) while the writing goes on the window's: the
    // fields its rows take (a field's own type, a hint by column name, or for a computed column
    // what its values are, which reads the rows once), then the rows converted to those fields, a
    // batch at a time (onBatch returns false to stop). DataSession::query does both at once.
    struct QueryShape {
        std::vector<FieldDef> fields;
        std::vector<bool> asStored;  // a field's own value, already as its type keeps it
    };
    QueryShape queryShape(const Sql& sql, const SqlParams& params, const std::vector<FieldDef>& hints = {});
    void queryRows(const Sql& sql, const SqlParams& params, const QueryShape& shape, size_t batch,
                   const std::function<bool(std::vector<SqlParams>& rows)>& onBatch);
    // Adds amounts to number fields of the live rows whose fields equal `match` (stock, points,
    // balances), in one keyed UPDATE inside the caller's transaction: each field becomes itself
    // plus the amount, rounded to its decimals, whatever other stations wrote before. Returns the
    // rows changed. Throws DbError for a table or field the catalogue does not have. A sum that
    // would not fit its field refuses the add: FieldOverflow naming the table and field, and nothing
    // of the add stays (the caller's transaction is to be rolled back; outside one the add is a
    // transaction of its own).
    int64_t addTo(const std::string& table, const std::vector<std::pair<std::string, Value>>& match,
                  const std::vector<std::pair<std::string, Decimal>>& amounts);
    // After totals were set by SQL of one's own (a rebuild): FieldOverflow when a live row of the
    // table holds a number its field cannot, so the caller rolls back before anything wider stays.
    void refuseWide(const std::string& table, const std::vector<std::string>& fields);

    // A value as field `field` of `table` stores it (Value::fitted: a text cut to its width in code
    // page 950, a number rounded), bound for a statement of the program's own, so that what a
    // keyed UPDATE writes is cut as a cursor's replace cuts it. Throws DbError for a table or field
    // the catalogue does not have.
    SqlValue fieldValue(const std::string& table, const std::string& field, const Value& v) const;

    // --- Transactions. Nested calls become savepoints. begin() waits for the write lock; while
    // another process keeps it, the lock-wait handler is asked whether to keep trying. begin()
    // returns false when it answers no (nothing was started).
    using LockWait = std::function<bool(const std::string& what)>;
    void setLockWait(LockWait w) { lockWait_ = std::move(w); }
    const LockWait& lockWait() const { return lockWait_; }
    // How long one attempt waits for the lock before the handler is asked.
    void setLockAttemptMs(int ms);
    int lockAttemptMs() const { return engine_->busyTimeoutMs(); }
    // begin() throws DbError (Corrupt, with `reason`) from now on, and every other write of this
    // connection is refused: a damaged file is left as it was found.
    void stopWrites(const std::string& reason);
    const std::string& writesStopped() const { return stopped_; }
    bool begin();
    void commit();
    void rollback();
    int depth() const { return depth_; }
    // Which opening of transaction level `level` (1 the outermost) is open now, so a holder can tell
    // its own level from a later one at the same depth (transaction.h); 0 when none is.
    uint64_t levelSerial(int level) const {
        return level > 0 && level <= static_cast<int>(serials_.size()) ? serials_[level - 1] : 0;
    }
    // Runs `undo` when the transaction it was registered in is rolled back, at any depth.
    void onRollback(std::function<void()> undo);

    // --- Schema. Objects are physical SQLite tables named as the catalogue names them, with two
    // columns of the layer's own: _recno (record number) and _del (marked deleted).
    // Creates a database from nothing, replacing what it had (rows too), in one transaction.
    void createDatabase(Dbc d, const std::function<void(const std::string&)>& progress = {});
    // Creates the tables and views that the file lacks, touching nothing it holds; returns the
    // databases where it made something.
    std::vector<Dbc> createMissing(const std::function<void(const std::string&)>& progress = {});
    // Tables the file holds in another layout than the catalogue's (fields, widths, tags): the
    // structure update brings them over with rebuildTable.
    std::vector<std::string> tablesToUpdate();
    // Differences between the file and the catalogue, one line each; empty when they agree.
    std::vector<std::string> compareStructure(std::optional<Dbc> only = std::nullopt);
    // Appends the live rows of `table` from another data file, matching fields by name and fitting
    // each value to the new field; rows a unique key refuses are set aside (see RestoreResult).
    RestoreResult appendFrom(const std::string& otherFile, const std::string& table);

    // Whether a table the structure update brings over (tablesToUpdate) differs from the catalogue
    // only in index tags that are not unique: then updateIndexes makes and drops those in place,
    // its rows and record numbers untouched; otherwise rebuildTable carries the rows over.
    bool onlyIndexesDiffer(const std::string& table);
    // Makes the index tags of `table` that the file lacks (or holds with another expression) and
    // drops the indexes the catalogue does not declare, in one write transaction (or the caller's);
    // `progress` hears each tag before it is made.
    void updateIndexes(const std::string& table, const std::function<void(const std::string& tag)>& progress = {});

    // The record numbers of the live rows of `table` whose searched `field` may hold `text` inside
    // it (every row that does is among them; the caller tests the rows it reads), from the index of
    // the field's parts; nullopt when there would be more than `atMost`, or the file keeps no such
    // index (a server's data): the caller then reads the rows themselves.
    std::optional<std::vector<int64_t>> containing(const std::string& table, const std::string& field,
                                                   const std::string& text, size_t atMost);

    // Whether the file is as the catalogue declares it and nobody has changed its structure since
    // that was last found (markStructureCurrent): one read, in place of comparing every table.
    // False where the engine cannot tell (a server), which then compares.
    bool structureCurrent();
    void markStructureCurrent();

    // Creates one catalogue table on its own (free tables, made when first needed), replacing it.
    void createFreeTable(const std::string& name);
    // Whether the file's table has the catalogue's fields in their order.
    bool tableMatches(const std::string& name);
    // Brings a table of an earlier layout to the catalogue's, keeping its rows and record numbers
    // (fields by name, as appendFrom).
    RestoreResult rebuildTable(const std::string& name);

    // Definition of a table: a catalogue table, or a work table made in this connection.
    const TableDef* tableDef(const std::string& name) const;
    // Work tables live in this connection only (SQLite TEMP) and go when dropped or closed.
    const TableDef& createWorkTable(const std::string& name, std::vector<FieldDef> fields) {
        return createWorkTable(name, std::move(fields), true);
    }
    bool dropWorkTable(const std::string& name);
    bool isWorkTable(const std::string& name) const;
    // The definition of a work table, shared: a cursor on it keeps it while the table is made anew.
    std::shared_ptr<const TableDef> workTableDef(const std::string& name) const;

    // --- Maintenance.
    // The whole file for this process alone (pack of everything, rebuild, restore): refused while
    // another process has the file open; the refusal names it. Released with releaseFile().
    std::optional<Holder> takeFile();
    void releaseFile();
    int64_t pack(const std::string& table);  // removes marked rows; returns how many
    void vacuum() { engine_->vacuum(); }
    void reindex() { engine_->reindex(); }
    std::string integrityCheck() { return engine_->integrityCheck(); }
    // The quick check on a connection of its own ("ok" when sound); see quickCheckFile.
    std::string quickCheck(const std::atomic<bool>* cancel = nullptr) {
        return quickCheckFile(path_, cancel);
    }
    // A consistent copy into a new SQLite file while other stations work: the file's pages, or a
    // server's tables (every catalogue table, record numbers kept) in one snapshot.
    // `progress` hears how far it is (pages, or tables of a server) and stops it by answering false.
    void backupTo(const std::string& target, const CopyProgress& progress = {});
    // Moving a venue: every catalogue table of the data at `source` (a file or a server location)
    // into this data, fields by name as a restore takes them and record numbers kept, in one
    // transaction. Tables and views this data lacks are made first. Refused (DbError) while any
    // table here holds a row, so nothing is mixed; `progress` hears each table's name.
    std::vector<RestoreResult> copyAllFrom(const std::string& source,
                                           const std::function<void(const std::string&)>& progress = {});

    // The columns a query would give, without running it: names and where each comes from.
    struct ColumnInfo {
        std::string name, originTable, originColumn;
    };
    std::vector<ColumnInfo> columnsOf(const std::string& sql);

    // Value conversions between the engine and field values.
    static SqlValue toSql(const Value& v, FieldType t);
    static Value fromSql(const SqlValue& v, const FieldDef& f);
    static Value fromSql(SqlValue&& v, const FieldDef& f);  // texts are moved, not copied
    static std::string quote(const std::string& ident);     // "ident", for names from the catalogue

private:
    friend class Cursor;
    friend class DataSession;
    friend struct TestAccess;  // tests look at the engine itself (tests/support/test_access.h)
    Database(std::string path, const Catalogue& c);
    Engine& engine() { return *engine_; }
    // A statement kept prepared under `key` (a table and the shape of the work), made by `sql`
    // the first time.
    Statement& statement(const std::string& key, const std::function<std::string()>& sql);
    void forgetStatements(const std::string& table);
    // A work table filled in bulk is made uncounted; its count starts when it is first asked.
    const TableDef& createWorkTable(const std::string& name, std::vector<FieldDef> fields, bool counted);
    void createTable(const TableDef& t);
    void recordTable(const TableDef& t, int64_t seq);  // what the file holds, as declared
    void inWrite(const std::function<void()>& work);   // one write transaction, rolled back on throw
    // The rows of `fromTable` into `t` (inside the caller's transaction), fields by name.
    RestoreResult copyRows(Engine& from, const std::string& fromTable, const TableDef& t, bool keepRecno);
    std::vector<RestoreResult> copyAllFrom(Engine& from,
                                           const std::function<void(const std::string&)>& progress);
    std::string tableSchemaText(const TableDef& t) const;
    std::string viewSchemaText(const ViewDef& v) const;

    std::string path_;
    const Catalogue& catalogue_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<TableUse> uses_;
    LockWait lockWait_;
    std::string stopped_;
    int depth_ = 0;
    std::vector<uint64_t> serials_;  // per open level, which opening it is
    uint64_t opened_ = 0;            // levels opened so far
    int reading_ = 0;  // inRead() calls under way
    struct Undo {
        int depth;
        std::function<void()> fn;
    };
    std::vector<Undo> undo_;
    struct AsideRun {
        std::shared_ptr<CountAside> count;
        std::thread thread;
    };
    std::vector<AsideRun> asides_;  // counts aside, until their thread has ended
    std::unique_ptr<Database> companion_;
    Database* owner_ = nullptr;           // of a companion: the connection it goes with
    std::atomic<bool> stoppedAny_{false};  // stopped_ set, for a companion's thread to read
    std::map<std::string, std::shared_ptr<const TableDef>> work_;             // upper-case name -> definition
    std::unordered_map<std::string, std::unique_ptr<Statement>> statements_;  // "TABLE|shape" -> statement
};

}  // namespace hd::db
