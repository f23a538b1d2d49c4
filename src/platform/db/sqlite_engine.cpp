// SQLite behind the Engine interface.
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <list>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "platform/db/count_keeping.h"
#include "platform/db/engine.h"
#include "platform/db/statement_trace.h"
#include "platform/files/capped_file.h"
#include "platform/files/private_files.h"
#include "platform/text/cp950.h"

namespace hd::db {

namespace {

DbError::Kind kindOf(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return DbError::Kind::Busy;
        case SQLITE_CONSTRAINT:
            return DbError::Kind::Constraint;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return DbError::Kind::Corrupt;
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_CANTOPEN:
            return DbError::Kind::Io;
        case SQLITE_READONLY:
            return DbError::Kind::ReadOnly;
        default:
            return DbError::Kind::Generic;
    }
}

// A name ("ident") or a text literal ('text') with its quote character doubled inside.
std::string enclosed(const std::string& s, char q) {
    std::string r(1, q);
    for (char c : s) {
        if (c == q) r += q;
        r += c;
    }
    return r + q;
}
std::string quoted(const std::string& ident) {
    return enclosed(ident, '"');
}
std::string literal(const std::string& text) {
    return enclosed(text, '\'');
}

const char* columnType(FieldType t) {
    switch (t) {
        case FieldType::C:
            return "TEXT NOT NULL DEFAULT '' COLLATE CP950";
        case FieldType::M:
            return "TEXT NOT NULL DEFAULT ''";
        case FieldType::N:
            return "REAL NOT NULL DEFAULT 0";
        case FieldType::I:
            return "INTEGER NOT NULL DEFAULT 0";
        case FieldType::D:
            return "TEXT NOT NULL DEFAULT ''";
    }
    return "TEXT";
}

// Binds parameters that outlive the step (every caller keeps them until the statement is reset).
void bindAll(sqlite3_stmt* st, const SqlParams& params, const std::string& sql) {
    if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(st))
        throw DbError(DbError::Kind::Generic, "parameter count mismatch in: " + sql.substr(0, 200));
    for (size_t i = 0; i < params.size(); ++i) {
        int idx = static_cast<int>(i + 1);
        const SqlValue& p = params[i];
        if (auto v = std::get_if<int64_t>(&p))
            sqlite3_bind_int64(st, idx, *v);
        else if (auto d = std::get_if<double>(&p))
            sqlite3_bind_double(st, idx, *d);
        else if (auto s = std::get_if<std::string>(&p))
            sqlite3_bind_text(st, idx, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
        else
            sqlite3_bind_null(st, idx);
    }
}

// A double-quoted name that is no column must be an error, never the text of its name: a missing
// field would otherwise read as a constant in every row.
void strictQuotes(sqlite3* db) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, static_cast<int*>(nullptr));
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, static_cast<int*>(nullptr));
}

int collateCp950(void*, int n1, const void* p1, int n2, const void* p2) {
    return hd::cp950::compare(std::string_view(static_cast<const char*>(p1), static_cast<size_t>(n1)),
                              std::string_view(static_cast<const char*>(p2), static_cast<size_t>(n2)));
}

class Reader final : public RowReader {
public:
    explicit Reader(sqlite3_stmt* s) : s_(s) {}
    int columnCount() const override { return sqlite3_column_count(s_); }
    std::string columnName(int i) const override {
        const char* n = sqlite3_column_name(s_, i);
        return n ? n : "";
    }
    bool isNull(int i) const override { return sqlite3_column_type(s_, i) == SQLITE_NULL; }
    int64_t int64(int i) const override { return sqlite3_column_int64(s_, i); }
    double real(int i) const override { return sqlite3_column_double(s_, i); }
    std::string text(int i) const override {
        const unsigned char* t = sqlite3_column_text(s_, i);
        return t ? std::string(reinterpret_cast<const char*>(t),
                               static_cast<size_t>(sqlite3_column_bytes(s_, i)))
                 : std::string();
    }
    SqlValue value(int i) const override {
        switch (sqlite3_column_type(s_, i)) {
            case SQLITE_INTEGER:
                return int64(i);
            case SQLITE_FLOAT:
                return real(i);
            case SQLITE_NULL:
                return std::monostate{};
            default:
                return text(i);
        }
    }
    std::string originTable(int i) const override {
        const char* n = sqlite3_column_table_name(s_, i);
        return n ? n : "";
    }
    std::string originColumn(int i) const override {
        const char* n = sqlite3_column_origin_name(s_, i);
        return n ? n : "";
    }

private:
    sqlite3_stmt* s_;
};

[[noreturn]] void failOn(sqlite3* db, int rc, const std::string& sql) {
    throw DbError(kindOf(rc), std::string(sqlite3_errmsg(db)) + " [" + sql.substr(0, 200) + "]");
}

std::atomic<bool> g_tracing{false};
std::mutex g_traceMutex;
std::function<void(const std::string&)> g_trace;

sqlite3_stmt* prepareOn(sqlite3* db, const std::string& sql, unsigned flags = 0) {
    if (g_tracing) {
        std::lock_guard<std::mutex> l(g_traceMutex);
        if (g_trace) g_trace(sql);
    }
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), flags, &st, nullptr);
    if (rc != SQLITE_OK) failOn(db, rc, sql);
    return st;
}

// Steps a statement to its end; resets it whatever happens.
void stepAll(sqlite3* db, sqlite3_stmt* st, const std::string& sql,
             const std::function<bool(const RowReader&)>* onRow) {
    Reader r(st);
    int rc;
    try {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            if (onRow && !(*onRow)(r)) {
                rc = SQLITE_DONE;
                break;
            }
        }
    } catch (...) {
        sqlite3_reset(st);
        throw;
    }
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) failOn(db, rc, sql);
}

class SqliteStatement final : public Statement {
public:
    SqliteStatement(sqlite3* db, std::string sql)
        : db_(db), sql_(std::move(sql)), st_(prepareOn(db_, sql_, SQLITE_PREPARE_PERSISTENT)) {}
    ~SqliteStatement() override { sqlite3_finalize(st_); }
    int64_t run(const SqlParams& params) override {
        bindAll(st_, params, sql_);
        stepAll(db_, st_, sql_, nullptr);
        return sqlite3_changes64(db_);
    }
    int64_t insert(const SqlParams& params) override {
        run(params);
        return sqlite3_last_insert_rowid(db_);
    }
    void each(const SqlParams& params, const std::function<bool(const RowReader&)>& onRow) override {
        bindAll(st_, params, sql_);
        stepAll(db_, st_, sql_, &onRow);
    }

private:
    sqlite3* db_;
    std::string sql_;
    sqlite3_stmt* st_;
};

class SqliteStream final : public RowStream {
public:
    SqliteStream(sqlite3* db, const std::string& sql, SqlParams params)
        : db_(db), sql_(sql), params_(std::move(params)), st_(prepareOn(db, sql)), reader_(st_) {
        try {
            bindAll(st_, params_, sql_);
        } catch (...) {
            sqlite3_finalize(st_);
            throw;
        }
    }
    ~SqliteStream() override { sqlite3_finalize(st_); }
    bool next() override {
        if (done_) return false;
        int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) return true;
        done_ = true;
        sqlite3_reset(st_);
        if (rc != SQLITE_DONE) failOn(db_, rc, sql_);
        return false;
    }
    const RowReader& row() const override { return reader_; }

private:
    sqlite3* db_;
    std::string sql_;
    SqlParams params_;
    sqlite3_stmt* st_;
    Reader reader_;
    bool done_ = false;
};

// A database file this layer makes is private from its first byte (mode 0600); the engine gives its
// -wal and -shm files the mode of the database file. True when the file was made here.
bool makePrivateFile(const std::string& path) {
    if (path.empty() || path.front() == ':' || path.rfind("file:", 0) == 0) return false;
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return false;
    std::string why;
    if (!files::preparePrivateFile(path, &why)) throw DbError(DbError::Kind::Io, why);
    return true;
}

// The engine reads the file, its log and the log's index by name and would wait on a pipe named so,
// or take a device for a file: such a one is refused before the engine opens anything.
void refuseOddFiles(const std::string& path) {
    if (path.empty() || path.front() == ':' || path.rfind("file:", 0) == 0) return;
    for (const std::string& f : {path, path + "-wal", path + "-shm"})
        if (const auto odd = files::notRegular(f))
            throw DbError(DbError::Kind::Io, f + " " + files::unreadText(*odd, true));
}

void removeMadeFile(const std::string& path, bool made) {
    std::error_code ec;
    if (made && std::filesystem::file_size(path, ec) == 0 && !ec) std::filesystem::remove(path, ec);
}

// What a connection needs before its first statement: full result codes, names that must be
// names, the CP950 collation and how long a lock is waited for.
void configureConnection(sqlite3* db, int busyMs) {
    sqlite3_extended_result_codes(db, 1);
    strictQuotes(db);
    sqlite3_create_collation(db, "CP950", SQLITE_UTF8, nullptr, collateCp950);
    sqlite3_busy_timeout(db, busyMs);
}

constexpr int kDefaultBusyMs = 2000;

// Which file a path names now: its device and inode, or nothing when it is missing or empty.
struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator==(const FileId&) const = default;
};
std::optional<FileId> fileIdOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

// A connection opened, and its schema read, on a thread of its own ahead of the program's first open
// of the file (readAheadSqlite). It is taken over only by an open of the same path while that path
// still names the file it was opened on; otherwise it is closed.
class ReadAhead {
public:
    ~ReadAhead() { drop(); }

    void start(const std::string& path) {
        std::lock_guard lock(m_);
        dropLocked();
        const std::optional<FileId> before = fileIdOf(path);
        if (!before) return;  // nothing to read ahead, and nothing is made here
        path_ = path;
        worker_ = std::thread([this, path, id = *before] { db_ = openAhead(path, id); });
    }

    // The connection read ahead for `path`, or nullptr: then the caller opens the file itself.
    sqlite3* take(const std::string& path) {
        std::lock_guard lock(m_);
        if (path_.empty() || path != path_) return nullptr;
        if (worker_.joinable()) worker_.join();
        sqlite3* db = db_;
        const std::optional<FileId> opened = opened_;
        db_ = nullptr;
        opened_.reset();
        path_.clear();
        if (db && fileIdOf(path) != opened) {
            sqlite3_close_v2(db);  // the file was replaced since: open the one there now
            db = nullptr;
        }
        return db;
    }

    void drop() {
        std::lock_guard lock(m_);
        dropLocked();
    }

private:
    // Opens without creating and reads the schema, which the first statement would otherwise do. A
    // file replaced while it was opened is given up, as is any failure: the program's own open then
    // meets it and says it.
    sqlite3* openAhead(const std::string& path, FileId before) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK) {
            sqlite3_close_v2(db);
            return nullptr;
        }
        configureConnection(db, kDefaultBusyMs);
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master LIMIT 1", -1, &st, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if ((rc != SQLITE_ROW && rc != SQLITE_DONE) || fileIdOf(path) != before) {
            sqlite3_close_v2(db);
            return nullptr;
        }
        opened_ = before;
        return db;
    }

    void dropLocked() {
        if (worker_.joinable()) worker_.join();
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
        opened_.reset();
        path_.clear();
    }

    std::mutex m_;
    std::string path_;
    std::thread worker_;
    sqlite3* db_ = nullptr;         // written by the worker, read once it is joined
    std::optional<FileId> opened_;  // likewise
};

ReadAhead& readAhead() {
    static ReadAhead r;
    return r;
}

class SqliteEngine final : public Engine, private CountKeeping {
public:
    EngineKind kind() const override { return EngineKind::Sqlite; }
    explicit SqliteEngine(const std::string& path) : path_(path) {
        refuseOddFiles(path);
        db_ = readAhead().take(path);
        if (!db_) {
            const bool made = makePrivateFile(path);
            int rc =
                sqlite3_open_v2(path.c_str(), &db_,
                                SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
            if (rc != SQLITE_OK) {
                std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
                sqlite3_close(db_);
                db_ = nullptr;
                removeMadeFile(path, made);
                throw DbError(kindOf(rc), "cannot open " + path + ": " + msg);
            }
            configureConnection(db_, busyMs_);
        }
        setBusyTimeoutMs(busyMs_);
        try {
            exec("PRAGMA journal_mode=WAL");
            // FULL in WAL mode syncs the log at every commit: a committed sale survives power loss.
            exec("PRAGMA synchronous=FULL");
            exec("PRAGMA foreign_keys=OFF");
            // LIKE keeps letter case, as PostgreSQL's does: one pattern means the same on both.
            exec("PRAGMA case_sensitive_like=ON");
            // Work tables go to a file of their own beyond a small cache: a query of a million rows
            // into a work table must not live in memory.
            exec("PRAGMA temp_store=FILE");
        } catch (...) {
            // A file that is no database (damaged, or another kind) leaves no connection holding it.
            closeConnection();
            throw;
        }
    }
    ~SqliteEngine() override { closeConnection(); }
    void closeConnection() {
        cache_.clear();
        lru_.clear();
        for (auto& [sql, st] : stmts_) sqlite3_finalize(st);
        stmts_.clear();
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }

    int64_t exec(const std::string& sql, const SqlParams& params = {}) override {
        sqlite3_stmt* st = cached(sql);
        if (sqlite3_stmt_busy(st)) {
            SqliteStatement own(db_, sql);
            return own.run(params);
        }
        bindAll(st, params, sql);
        stepAll(db_, st, sql, nullptr);
        return sqlite3_changes64(db_);
    }

    void query(const std::string& sql, const SqlParams& params,
               const std::function<bool(const RowReader&)>& onRow) override {
        sqlite3_stmt* st = cached(sql);
        // The same statement already stepping (a query run again from inside its own callback)
        // gets a statement of its own, so the outer walk is not reset under it.
        if (sqlite3_stmt_busy(st)) {
            SqliteStatement own(db_, sql);
            own.each(params, onRow);
            return;
        }
        bindAll(st, params, sql);
        stepAll(db_, st, sql, &onRow);
    }

    std::unique_ptr<Statement> prepare(const std::string& sql) override {
        return std::make_unique<SqliteStatement>(db_, sql);
    }

    std::unique_ptr<RowStream> stream(const std::string& sql, const SqlParams& params) override {
        return std::make_unique<SqliteStream>(db_, sql, params);
    }

    std::vector<Column> columns(const std::string& sql) override {
        sqlite3_stmt* st = prepareOn(db_, sql);
        std::vector<Column> out;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            auto txt = [](const char* p) { return p ? std::string(p) : std::string(); };
            out.push_back({txt(sqlite3_column_name(st, i)), txt(sqlite3_column_table_name(st, i)),
                           txt(sqlite3_column_origin_name(st, i))});
        }
        sqlite3_finalize(st);
        return out;
    }

    void beginWrite() override { exec("BEGIN IMMEDIATE"); }
    // A deferred transaction reads one snapshot of the log; writes to TEMP tables take no lock on
    // the data file.
    void beginRead() override { exec("BEGIN"); }
    void commit() override { exec("COMMIT"); }
    void rollback() override {
        if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK");
    }
    void savepoint(const std::string& name) override { exec("SAVEPOINT " + name); }
    void release(const std::string& name) override { exec("RELEASE " + name); }
    void rollbackTo(const std::string& name) override {
        exec("ROLLBACK TO " + name);
        exec("RELEASE " + name);
    }
    void setBusyTimeoutMs(int ms) override {
        busyMs_ = ms;
        sqlite3_busy_timeout(db_, ms);
    }
    int busyTimeoutMs() const override { return busyMs_; }
    void setQueryOnly() override { exec("PRAGMA query_only = 1"); }
    void interrupt() override { sqlite3_interrupt(db_); }

    // ---------------------------------------------------------------- tables of the layer

    void createTable(const TableDef& t, bool work, bool counted) override {
        const std::string q = quoted(t.name);
        const std::string schema = work ? "temp." : "";
        dropCounting(t.name, work);
        exec("DROP TABLE IF EXISTS " + schema + q);
        std::string sql = std::string("CREATE ") + (work ? "TEMP " : "") + "TABLE " + q +
                          R"( ("_recno" INTEGER PRIMARY KEY, "_del" INTEGER NOT NULL DEFAULT 0)";
        for (const auto& f : t.fields) sql += ", " + quoted(f.name) + " " + columnType(f.type());
        exec(sql + ")");
        for (const auto& g : t.tags) exec(indexSql(t, g, work));
        indexDeleted(t.name, work);
        if (!work && !t.searched.empty()) keepParts(t);
        for (size_t k = 0; k < t.uniqueKeys.size(); ++k) {
            std::string cols;
            for (const auto& f : t.uniqueKeys[k]) cols += (cols.empty() ? "" : ", ") + quoted(f);
            exec("CREATE UNIQUE INDEX " + schema + quoted(t.name + "__uk" + std::to_string(k + 1)) + " ON " +
                 q + " (" + cols + R"() WHERE "_del" = 0)");
        }
        if (counted) startCounting(t.name, work);
    }

    static std::string indexSql(const TableDef& t, const TagDef& g, bool work) {
        std::string cols;
        for (const auto& p : g.parts) cols += (cols.empty() ? "" : ", ") + quoted(p.field);
        std::string idx = "CREATE " + std::string(g.candidate ? "UNIQUE " : "") + "INDEX " +
                          (work ? "temp." : "") + quoted(t.name + "__" + g.name) + " ON " + quoted(t.name) +
                          " (" + cols + ")";
        if (g.forNotDeleted) idx += R"( WHERE "_del" = 0)";
        return idx;
    }
    void createIndex(const TableDef& t, const TagDef& g) override { exec(indexSql(t, g, false)); }
    void indexDeleted(const std::string& table, bool work) override {
        exec("CREATE INDEX IF NOT EXISTS " + std::string(work ? "temp." : "") + quoted(table + "__gone") + " ON " +
             quoted(table) + R"( ("_del") WHERE "_del" <> 0)");
    }

    // The searched fields' parts: a table of (field, part, record) and three triggers that keep it
    // as the rows are written, by this layer or by any other writer of the file.
    static std::vector<std::string> partsTriggers(const std::string& table) {
        return {table + "__hd_parts_ins", table + "__hd_parts_del", table + "__hd_parts_upd"};
    }
    void keepParts(const TableDef& t) override {
        const std::string parts = quoted(t.name + "__parts");
        for (const auto& n : partsTriggers(t.name)) exec("DROP TRIGGER IF EXISTS " + quoted(n));
        exec("DROP TABLE IF EXISTS " + parts);
        if (t.searched.empty()) return;
        if (!hasTable("_hd_positions", false)) {
            exec(R"(CREATE TABLE "_hd_positions" ("n" INTEGER PRIMARY KEY))");
            exec(R"(INSERT INTO "_hd_positions" WITH RECURSIVE p(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM p
                            WHERE n < 254)
                    SELECT n
                    FROM p)");
        }
        exec("CREATE TABLE " + parts +
             R"( ("field" INTEGER NOT NULL, "part" TEXT NOT NULL, "recno" INTEGER NOT NULL,
                        PRIMARY KEY ("field", "part", "recno")) WITHOUT ROWID)");
        exec("CREATE INDEX " + quoted(t.name + "__parts_recno") + " ON " + parts + R"( ("recno"))");
        // Each character and each pair of characters of a value, once per row.
        auto inserts = [&](const std::string& row, const std::string& from) {
            std::vector<std::string> sql;
            for (size_t k = 0; k < t.searched.size(); ++k) {
                const std::string f = row + "." + quoted(t.searched[k]);
                for (int len : {1, 2})
                    sql.push_back("INSERT OR IGNORE INTO " + parts + R"( ("field", "part", "recno") SELECT )" +
                                  std::to_string(k + 1) + ", substr(" + f + R"(, p."n", )" + std::to_string(len) +
                                  "), " + row + R"(."_recno" FROM )" + from + R"("_hd_positions" p WHERE )" + row +
                                  R"(."_del" = 0 AND p."n" )" + (len == 1 ? "<=" : "<") + " length(" + f + ")");
            }
            return sql;
        };
        auto adds = [&](const std::string& row, const std::string& from) {
            std::string body;
            for (const std::string& one : inserts(row, from)) body += one + "; ";
            return body;
        };
        const std::string q = quoted(t.name);
        const auto names = partsTriggers(t.name);
        exec("CREATE TRIGGER " + quoted(names[0]) + " AFTER INSERT ON " + q + " BEGIN " + adds("NEW", "") + " END");
        exec("CREATE TRIGGER " + quoted(names[1]) + " AFTER DELETE ON " + q + " BEGIN DELETE FROM " + parts +
             R"( WHERE "recno" = OLD."_recno"; END)");
        std::string cols;
        for (const auto& f : t.searched) cols += quoted(f) + ", ";
        exec("CREATE TRIGGER " + quoted(names[2]) + " AFTER UPDATE OF " + cols + R"("_del", "_recno" ON )" + q +
             " BEGIN DELETE FROM " + parts + R"( WHERE "recno" = OLD."_recno"; )" + adds("NEW", "") + " END");
        // The rows already there.
        for (const std::string& one : inserts("r", q + " r, ")) exec(one);
    }
    bool keepsParts(const std::string& table) override { return hasTable(table + "__parts", false); }
    void dropIndex(const std::string& name) override { exec("DROP INDEX IF EXISTS " + quoted(name)); }
    std::optional<int64_t> structureVersion() override {
        std::optional<int64_t> v;
        query("PRAGMA schema_version", {}, [&](const RowReader& r) {
            v = r.int64(0);
            return false;
        });
        return v;
    }

    void dropTable(const std::string& name, bool work) override {
        notCounting(name, work);  // its count triggers go with it
        if (!work) exec("DROP TABLE IF EXISTS " + quoted(name + "__parts"));
        exec(std::string("DROP TABLE IF EXISTS ") + (work ? "temp." : "") + quoted(name));
        forgetNaming(name);
    }

    std::optional<int64_t> liveRows(const std::string& table, bool work) override {
        return keptCount(table, work);
    }
    std::string liveRowsSql(const std::string& table, bool work) override {
        return keptCountSql(table, work);
    }

    std::string plusRounded(const std::string& quotedColumn, int decimals) const override {
        return "round(" + quotedColumn + " + ?, " + std::to_string(decimals) + ")";
    }
    void keepCount(const std::string& table, bool work, bool on) override {
        if (on)
            startCounting(table, work);
        else
            dropCounting(table, work);
    }
    // An INTEGER PRIMARY KEY goes on from the highest number the table holds.
    void recnosWritten(const std::string&, bool) override {}
    std::unique_ptr<UseLocks> useLocks() override { return nullptr; }

    bool hasTable(const std::string& name, bool temp) override {
        bool found = false;
        query(temp ? "SELECT 1 FROM sqlite_temp_master WHERE type='table' AND name=?"
                   : "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?",
              {name}, [&](const RowReader&) {
                  found = true;
                  return false;
              });
        return found;
    }
    std::vector<std::string> tableColumns(const std::string& name) override {
        return textColumn(*this, "SELECT name FROM pragma_table_info(?)", {name});
    }
    std::vector<std::string> indexNames(const std::string& table) override {
        return textColumn(
            *this,
            "SELECT name FROM sqlite_master WHERE type='index' AND tbl_name=? AND sql IS NOT NULL ORDER BY "
            "name",
            {table});
    }

    void vacuum() override { exec("VACUUM"); }
    void reindex() override { exec("REINDEX"); }
    std::string integrityCheck() override {
        std::string out;
        query("PRAGMA integrity_check", {}, [&](const RowReader& r) {
            if (!out.empty()) out += "\n";
            out += r.text(0);
            return true;
        });
        return out;
    }
    void backupTo(const std::string& target, const CopyProgress& progress) override {
        sqlite3* dst = nullptr;
        const bool made = makePrivateFile(target);
        int rc = sqlite3_open(target.c_str(), &dst);
        if (rc != SQLITE_OK) {
            sqlite3_close(dst);
            removeMadeFile(target, made);
            throw DbError(kindOf(rc), "cannot create " + target);
        }
        sqlite3_backup* b = sqlite3_backup_init(dst, "main", db_, "main");
        if (!b) {
            std::string msg = sqlite3_errmsg(dst);
            sqlite3_close(dst);
            throw DbError(DbError::Kind::Generic, "backup failed: " + msg);
        }
        // One read transaction held over every step: one consistent snapshot while other stations go
        // on writing (WAL), so their commits never start the copy over. In steps, so that the copy
        // says how far it is and can be stopped.
        const bool own = sqlite3_get_autocommit(db_) != 0;
        auto end = [&] {
            if (own && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        };
        if (own) {
            exec("BEGIN");
            query("SELECT 1 FROM sqlite_master LIMIT 1", {}, [](const RowReader&) { return false; });
        }
        // The copy's pages go to the disk as they come, so that the commit's sync at the end has
        // little left to wait for (else the writeback of the whole copy, seconds on a large file,
        // stood at the bar's end).
        const int out = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
        struct CloseOut {
            int fd;
            ~CloseOut() {
                if (fd >= 0) ::close(fd);
            }
        } closeOut{out};
        bool stopped = false;
        for (;;) {
            rc = sqlite3_backup_step(b, 1024);
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            if (rc != SQLITE_OK) break;
            if (out >= 0) {
                // What was written more than a stretch ago is waited for here, a step at a time and
                // counted, so that the backlog the commit's sync waits for stays a stretch at most
                // however far the disk falls behind the copy.
                constexpr off_t kBacklog = 64 << 20;
                struct stat st {};
                if (::fstat(out, &st) == 0 && st.st_size > kBacklog)
                    ::sync_file_range(out, 0, st.st_size - kBacklog,
                                      SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
                ::sync_file_range(out, 0, 0, SYNC_FILE_RANGE_WRITE);
            }
            const int total = sqlite3_backup_pagecount(b);
            if (progress && !progress(total - sqlite3_backup_remaining(b), total)) {
                stopped = true;
                break;
            }
        }
        if (rc == SQLITE_DONE && progress) {
            const int total = sqlite3_backup_pagecount(b);
            progress(total, total);
        }
        sqlite3_backup_finish(b);
        sqlite3_close(dst);
        end();
        if (stopped) throw DbError(DbError::Kind::Generic, "backup stopped");
        if (rc != SQLITE_DONE) throw DbError(kindOf(rc), "backup failed");
    }
    std::string path() const override { return path_; }
    bool readOnly() override { return sqlite3_db_readonly(db_, "main") == 1; }

private:
    // Live-row counts: one row per table in _hd_count (work tables: in TEMP), kept by three
    // triggers, so every writer (this layer, another process, plain SQL) keeps it right.
    static std::string countTable(bool work) { return work ? R"(temp."_hd_wcount")" : R"("_hd_count")"; }
    static std::vector<std::string> triggerNames(const std::string& table) {
        return {table + "__hd_ins", table + "__hd_del", table + "__hd_mark"};
    }

    void dropCounting(const std::string& table, bool work) {
        notCounting(table, work);
        for (const auto& n : triggerNames(table))
            exec(std::string("DROP TRIGGER IF EXISTS ") + (work ? "temp." : "") + quoted(n));
    }

    bool isCounting(const std::string& table, bool work) override {
        int triggers = 0;
        query(std::string("SELECT COUNT(*) FROM ") + (work ? "sqlite_temp_master" : "sqlite_master") +
                  " WHERE type = 'trigger' AND tbl_name = ? AND name IN (?, ?, ?)",
              {table, triggerNames(table)[0], triggerNames(table)[1], triggerNames(table)[2]},
              [&](const RowReader& r) {
                  triggers = static_cast<int>(r.int64(0));
                  return false;
              });
        if (triggers != 3) return false;
        bool row = false;
        try {
            query("SELECT 1 FROM " + countTable(work) + R"( WHERE "name" = ?)", {table},
                  [&](const RowReader&) {
                      row = true;
                      return false;
                  });
        } catch (const DbError&) {
            return false;  // no count table yet
        }
        return row;
    }

    // Counts the table's live rows and keeps the count from now on, in the caller's transaction.
    void startCounting(const std::string& table, bool work) override {
        const std::string ct = countTable(work);
        const std::string tmp = work ? "TEMP " : "";
        const std::string q = quoted(table), lit = literal(table);
        exec("CREATE " + tmp + "TABLE IF NOT EXISTS " + ct +
             R"( ("name" TEXT PRIMARY KEY, "n" INTEGER NOT NULL) WITHOUT ROWID)");
        dropCounting(table, work);
        const std::string bump =
            "UPDATE " + std::string(work ? R"("_hd_wcount")" : R"("_hd_count")") + R"( SET "n" = "n" + )";
        const auto names = triggerNames(table);
        exec("CREATE " + tmp + "TRIGGER " + quoted(names[0]) + " AFTER INSERT ON " + q +
             R"( WHEN new."_del" = 0 BEGIN )" + bump + R"(1 WHERE "name" = )" + lit + "; END");
        exec("CREATE " + tmp + "TRIGGER " + quoted(names[1]) + " AFTER DELETE ON " + q +
             R"( WHEN old."_del" = 0 BEGIN )" + bump + R"(-1 WHERE "name" = )" + lit + "; END");
        exec("CREATE " + tmp + "TRIGGER " + quoted(names[2]) + R"( AFTER UPDATE OF "_del" ON )" + q +
             R"( WHEN (old."_del" = 0) <> (new."_del" = 0) BEGIN )" + bump +
             R"((CASE WHEN new."_del" = 0 THEN 1 ELSE -1 END) WHERE "name" = )" + lit + "; END");
        exec("INSERT OR REPLACE INTO " + ct + R"( ("name", "n") SELECT )" + lit + ", COUNT(*) FROM " +
             (work ? "temp." : "") + q + R"( WHERE "_del" = 0)");
        counting(table, work);
    }

    std::string countSql(const std::string& table, bool work) const override {
        return R"((SELECT "n" FROM )" + countTable(work) + R"( WHERE "name" = )" + literal(table) + ")";
    }
    std::optional<int64_t> countRow(const std::string& table, bool work) override {
        std::optional<int64_t> n;
        query(std::string(R"(SELECT "n" FROM )") + countTable(work) + R"( WHERE "name" = ?)", {table},
              [&](const RowReader& r) {
                  n = r.int64(0);
                  return false;
              });
        return n;
    }
    bool inTransaction() const override { return sqlite3_get_autocommit(db_) == 0; }
    bool beginWriteNow() override {
        sqlite3_busy_timeout(db_, 0);
        try {
            exec("BEGIN IMMEDIATE");
        } catch (const DbError&) {
            sqlite3_busy_timeout(db_, busyMs_);
            return false;
        }
        sqlite3_busy_timeout(db_, busyMs_);
        return true;
    }
    // A write in a deferred read transaction takes the lock or fails; the savepoint undoes it.
    bool mayWriteInTransaction() const override { return true; }
    Engine& engine() override { return *this; }

    sqlite3_stmt* cached(const std::string& sql) {
        auto it = stmts_.find(sql);
        if (it != stmts_.end()) {
            cache_.splice(cache_.begin(), cache_, lru_[sql]);
            return it->second;
        }
        sqlite3_stmt* st = prepareOn(db_, sql, SQLITE_PREPARE_PERSISTENT);
        stmts_[sql] = st;
        cache_.push_front(sql);
        lru_[sql] = cache_.begin();
        if (cache_.size() > kCacheSize) {
            const std::string& old = cache_.back();
            // A statement still stepping (an outer query) stays until it is done.
            if (!sqlite3_stmt_busy(stmts_[old])) {
                sqlite3_finalize(stmts_[old]);
                stmts_.erase(old);
                lru_.erase(old);
                cache_.pop_back();
            }
        }
        return st;
    }

    // The statements kept that name a table gone: a work table's name is used once (a receipt's,
    // a report's), and its statements would stay until others push them out, each holding its
    // program for every column.
    void forgetNaming(const std::string& table) {
        const std::string name = quoted(table);
        for (auto it = cache_.begin(); it != cache_.end();) {
            sqlite3_stmt*& st = stmts_[*it];
            if (it->find(name) == std::string::npos || sqlite3_stmt_busy(st)) {
                ++it;
                continue;
            }
            sqlite3_finalize(st);
            stmts_.erase(*it);
            lru_.erase(*it);
            it = cache_.erase(it);
        }
    }

    static constexpr size_t kCacheSize = 256;
    std::string path_;
    sqlite3* db_ = nullptr;
    int busyMs_ = kDefaultBusyMs;
    std::unordered_map<std::string, sqlite3_stmt*> stmts_;
    std::list<std::string> cache_;
    std::unordered_map<std::string, std::list<std::string>::iterator> lru_;
};

}  // namespace

std::unique_ptr<Engine> openSqlite(const std::string& path) {
    return std::make_unique<SqliteEngine>(path);
}

void readAheadSqlite(const std::string& path) {
    readAhead().start(path);
}

void dropReadAhead() {
    readAhead().drop();
}

namespace {

// The check's own count of the pages it reads: a VFS over the default one whose files count each
// read into the watch of the thread that reads (the check's connection is used on one thread
// only). PRAGMA integrity_check walks every b-tree inside one step of its program, where SQLite
// calls no progress handler, and counts each index inside another: the reads are what moves then.
struct CheckWatch {
    virtual void onRead(bool mainFile, long long offset) = 0;
};
thread_local CheckWatch* t_checkWatch = nullptr;

struct CountingFile {
    sqlite3_file base;  // first: SQLite sees this
    sqlite3_file* real;
    bool mainFile;  // the data file itself (not its log)
};

sqlite3_file* realOf(sqlite3_file* f) {
    return reinterpret_cast<CountingFile*>(f)->real;
}

const sqlite3_io_methods* countingMethods(int version) {
    static const sqlite3_io_methods m = [] {
        sqlite3_io_methods k{};
        k.iVersion = 3;
        k.xClose = [](sqlite3_file* f) {
            sqlite3_file* r = realOf(f);
            const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
            sqlite3_free(r);
            return rc;
        };
        k.xRead = [](sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
            sqlite3_file* r = realOf(f);
            const int rc = r->pMethods->xRead(r, buf, n, at);
            if (t_checkWatch) t_checkWatch->onRead(reinterpret_cast<CountingFile*>(f)->mainFile, at);
            return rc;
        };
        k.xWrite = [](sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
            return realOf(f)->pMethods->xWrite(realOf(f), buf, n, at);
        };
        k.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) {
            return realOf(f)->pMethods->xTruncate(realOf(f), n);
        };
        k.xSync = [](sqlite3_file* f, int flags) { return realOf(f)->pMethods->xSync(realOf(f), flags); };
        k.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) {
            return realOf(f)->pMethods->xFileSize(realOf(f), n);
        };
        k.xLock = [](sqlite3_file* f, int l) { return realOf(f)->pMethods->xLock(realOf(f), l); };
        k.xUnlock = [](sqlite3_file* f, int l) { return realOf(f)->pMethods->xUnlock(realOf(f), l); };
        k.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
        };
        k.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
        };
        k.xSectorSize = [](sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); };
        k.xDeviceCharacteristics = [](sqlite3_file* f) {
            return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
        };
        k.xShmMap = [](sqlite3_file* f, int pg, int sz, int ext, void volatile** out) {
            return realOf(f)->pMethods->xShmMap(realOf(f), pg, sz, ext, out);
        };
        k.xShmLock = [](sqlite3_file* f, int off, int n, int flags) {
            return realOf(f)->pMethods->xShmLock(realOf(f), off, n, flags);
        };
        k.xShmBarrier = [](sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); };
        k.xShmUnmap = [](sqlite3_file* f, int del) { return realOf(f)->pMethods->xShmUnmap(realOf(f), del); };
        // No memory-mapped reads: each page goes through xRead (the check turns mmap off as well).
        k.xFetch = [](sqlite3_file*, sqlite3_int64, int, void** out) {
            *out = nullptr;
            return SQLITE_OK;
        };
        k.xUnfetch = [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; };
        return k;
    }();
    static const sqlite3_io_methods v1 = [] {
        sqlite3_io_methods k = m;
        k.iVersion = 1;
        return k;
    }();
    static const sqlite3_io_methods v2 = [] {
        sqlite3_io_methods k = m;
        k.iVersion = 2;
        return k;
    }();
    return version >= 3 ? &m : version == 2 ? &v2 : &v1;
}

constexpr const char* kCountingVfs = "hd-counting";

void registerCountingVfs() {
    static std::once_flag once;
    std::call_once(once, [] {
        static sqlite3_vfs v = *sqlite3_vfs_find(nullptr);
        static sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
        v.pNext = nullptr;
        v.zName = kCountingVfs;
        v.szOsFile = sizeof(CountingFile);
        v.xOpen = [](sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
            auto* c = reinterpret_cast<CountingFile*>(f);
            c->base.pMethods = nullptr;
            c->mainFile = (flags & SQLITE_OPEN_MAIN_DB) != 0;
            c->real = static_cast<sqlite3_file*>(sqlite3_malloc(real->szOsFile));
            if (!c->real) return SQLITE_NOMEM;
            std::memset(c->real, 0, size_t(real->szOsFile));
            const int rc = real->xOpen(real, name, c->real, flags, outFlags);
            if (c->real->pMethods) {
                c->base.pMethods = countingMethods(c->real->pMethods->iVersion);
            } else {
                sqlite3_free(c->real);
                c->real = nullptr;
            }
            return rc;
        };
        v.xDelete = [](sqlite3_vfs*, const char* n, int sync) { return real->xDelete(real, n, sync); };
        v.xAccess = [](sqlite3_vfs*, const char* n, int flags, int* out) {
            return real->xAccess(real, n, flags, out);
        };
        v.xFullPathname = [](sqlite3_vfs*, const char* n, int size, char* out) {
            return real->xFullPathname(real, n, size, out);
        };
        v.pAppData = nullptr;
        sqlite3_vfs_register(&v, 0);
    });
}

// How far the full check is. PRAGMA integrity_check first walks every b-tree, reading each page in
// use once, inside one step of its program; then for each table it reads the rows, looks each one
// up in the table's indexes (a step of the program's row loop after another), and counts each index
// through, again inside one step. The bar gives the walk its pages in use, and the rest the
// row loop's steps (estimated up front from the check's own program and each table's span of row
// numbers) plus the index pages the counts read (the walk tells how many). Steps are set beside
// page reads at kStepsPerRead. Reads while the program's steps stand (more than a row loop makes
// between two calls of the progress handler) are the counts'.
class CheckCount final : public CheckWatch {
public:
    static constexpr long long kStepsPerRead = 128;  // steps of the row loop about as long as a page read
    static constexpr int kStepsPerCall = 1000;       // the progress handler's period
    static constexpr int kReadsPerReport = 64;
    static constexpr long long kLoopReadsPerCall = 256;  // a row loop reads fewer between two calls
    static constexpr double kKnee = 0.97;

    CheckCount(sqlite3* db, const CheckProgress& progress, const std::atomic<bool>* cancel)
        : db_(db), progress_(progress), cancel_(cancel) {
        if (progress_) estimate(db);
        // The walk is told from the pages it reads: nothing held from the estimate's reads.
        sqlite3_db_release_memory(db);
    }

    void onRead(bool mainFile, long long offset) override {
        ++reads_;
        if (mainFile && walking() && pageSize_ > 0) {
            const long long page = offset / pageSize_ + 1;
            if (auto r = roots_.find(page); r != roots_.end()) inIndex_ = r->second;
            if (inIndex_) ++indexPages_;
        }
        if (!walking() && reads_ - readsAtSteps_ > kLoopReadsPerCall) ++countReads_;
        if (reads_ % kReadsPerReport != 0) return;
        // The walk calls no progress handler: a cancel is heard here.
        if (cancel_ && cancel_->load()) sqlite3_interrupt(db_);
        report();
    }
    void onSteps() {
        steps_ += kStepsPerCall;
        readsAtSteps_ = reads_;
        report();
    }
    void finish() {
        if (progress_ && total_ > 0) progress_(total_, total_);
    }

private:
    bool walking() const { return steps_ == 0; }

    void estimate(sqlite3* db) {
        auto one = [&](const std::string& sql) {
            sqlite3_stmt* st = nullptr;
            long long v = 0;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW)
                v = sqlite3_column_int64(st, 0);
            sqlite3_finalize(st);
            return v;
        };
        pageSize_ = one("PRAGMA page_size");
        walkTotal_ = std::max<long long>(one("PRAGMA page_count") - one("PRAGMA freelist_count"), 1);
        // Each table's span of row numbers (its first and last row: two short reads, each min or max
        // alone in its query; both in one would scan the table), by root page.
        std::unordered_map<long long, long long> rows;
        {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT rootpage, type, name FROM sqlite_schema WHERE rootpage > 0",
                                   -1, &st, nullptr) == SQLITE_OK)
                while (sqlite3_step(st) == SQLITE_ROW) {
                    const long long root = sqlite3_column_int64(st, 0);
                    const bool index =
                        std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))) == "index";
                    roots_[root] = index;
                    if (index) continue;
                    std::string q;
                    for (const char* c = reinterpret_cast<const char*>(sqlite3_column_text(st, 2)); *c; ++c)
                        q += *c == '"' ? std::string("\"\"") : std::string(1, *c);
                    rows[root] = std::max<long long>(one("SELECT (SELECT max(rowid) FROM \"" + q +
                                                         "\") - (SELECT min(rowid) FROM \"" + q + "\") + 1"),
                                                     0);
                }
            sqlite3_finalize(st);
        }
        roots_[1] = false;
        // The row loops of the check's program: a table's cursor opened on its root page, and the
        // step that goes back for the next row. A sound row goes through the loop past every
        // report of a fault: a jump over steps that give a row of the answer is taken, any other
        // goes on to the next step.
        {
            struct Op {
                std::string name;
                long long p1, p2;
            };
            std::vector<Op> prog;
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "EXPLAIN PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK)
                while (sqlite3_step(st) == SQLITE_ROW)
                    prog.push_back({reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                                    sqlite3_column_int64(st, 2), sqlite3_column_int64(st, 3)});
            sqlite3_finalize(st);
            static const std::unordered_set<std::string> jumps = {
                "Goto",   "If",       "IfNot",      "IfPos",     "IfNotZero", "IsNull", "NotNull",
                "IsType", "Eq",       "Ne",         "Lt",        "Le",        "Gt",     "Ge",
                "Found",  "NotFound", "NoConflict", "NotExists", "IdxGT",     "IdxGE",  "IdxLT",
                "IdxLE",  "Once",     "IsTrue",     "ElseEq",    "Jump"};
            std::unordered_map<long long, long long> rootOf;  // cursor -> root page
            const long long n = static_cast<long long>(prog.size());
            for (long long at = 0; at < n; ++at) {
                const Op& op = prog[size_t(at)];
                if (op.name == "OpenRead") rootOf[op.p1] = op.p2;
                if (op.name != "Next" || op.p2 >= at || op.p2 < 0) continue;
                auto r = rootOf.find(op.p1);
                if (r == rootOf.end()) continue;
                auto rowsOf = rows.find(r->second);
                if (rowsOf == rows.end()) continue;
                long long taken = 0;
                for (long long pc = op.p2; pc >= op.p2 && pc < at && taken <= at - op.p2;) {
                    ++taken;
                    const Op& o = prog[size_t(pc)];
                    if (o.name == "Goto" && o.p2 > pc) {
                        pc = o.p2;
                        continue;
                    }
                    if (jumps.count(o.name) && o.p2 > pc && o.p2 <= at) {
                        // Does the way on, short of the jump's target, give a row of the answer?
                        bool reports = false;
                        for (long long k = pc + 1, left = at - op.p2;
                             k != o.p2 && k > op.p2 && k < at && !reports && left-- > 0;) {
                            const Op& w = prog[size_t(k)];
                            reports = w.name == "ResultRow";
                            k = w.name == "Goto" ? w.p2 : k + 1;
                        }
                        pc = reports ? o.p2 : pc + 1;
                        continue;
                    }
                    ++pc;
                }
                stepsTotal_ += rowsOf->second * (taken + 1);
            }
        }
        stepsTotal_ = std::max<long long>(stepsTotal_, 1);
        // The share of the rest: the steps, and the index pages guessed at half the pages in use
        // (the walk counts them; the share is not moved, only what fills it).
        total_ = walkTotal_ + stepsTotal_ / kStepsPerRead + walkTotal_ / 2;
    }

    void report() {
        if (!progress_ || total_ <= 0) return;
        double shown;
        if (walking()) {
            shown = double(std::min(reads_, walkTotal_ - 1));
        } else {
            // The rest by what is known of it now: the loop's steps and the counts' reads.
            const double steps = double(stepsTotal_) / kStepsPerRead,
                         counts = double(std::max(indexPages_, 1LL));
            const double done = double(steps_) / kStepsPerRead + double(countReads_), all = steps + counts;
            double part = done / all;
            // Near its end the rest goes on by ever shorter steps, short of the end until the
            // check ends.
            if (part > kKnee) part = kKnee + (1 - kKnee) * (1.0 - std::exp(-(part - kKnee) / (1 - kKnee)));
            shown = double(walkTotal_) + part * double(total_ - walkTotal_);
        }
        const long long at = std::clamp(static_cast<long long>(shown), last_, total_ - 1);
        last_ = at;
        progress_(at, total_);
    }

    sqlite3* db_;
    const CheckProgress& progress_;
    const std::atomic<bool>* cancel_;
    std::unordered_map<long long, bool> roots_;  // root page -> an index's
    long long pageSize_ = 0, walkTotal_ = 1, stepsTotal_ = 1, total_ = 0, last_ = 0;
    long long reads_ = 0, steps_ = 0, readsAtSteps_ = 0, indexPages_ = 0, countReads_ = 0;
    bool inIndex_ = false;
};

// A check of a data file on a connection of its own: PRAGMA quick_check or integrity_check. A
// full check with a progress to tell counts its work (CheckCount); a cancel interrupts it ("" answered).
std::string checkSqlite(const std::string& path, bool full, const std::atomic<bool>* cancel,
                        const CheckProgress& progress) {
    const bool watched = cancel || progress;
    if (watched) registerCountingVfs();
    // The full check is opened to write, so that on a copy (a backup's, a restore's source) the last
    // connection takes its log files away as it closes; on the live file it writes nothing. The quick
    // check only reads.
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db,
                             (full ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX,
                             watched ? kCountingVfs : nullptr);
    struct Close {
        sqlite3* d;
        ~Close() { sqlite3_close_v2(d); }
    } close{db};
    if (rc != SQLITE_OK)
        throw DbError(kindOf(rc), "cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
    strictQuotes(db);
    sqlite3_create_collation(db, "CP950", SQLITE_UTF8, nullptr, collateCp950);
    sqlite3_busy_timeout(db, 5000);
    // Every page is read once or twice: a small cache serves it, and the check of a large file
    // beside a cashier's work keeps little memory. Pages are read, not mapped, so each is counted.
    sqlite3_exec(db, "PRAGMA cache_size = -256", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA mmap_size = 0", nullptr, nullptr, nullptr);
    std::optional<CheckCount> count;
    if (watched) count.emplace(db, progress, cancel);
    struct Watch {
        const std::atomic<bool>* cancel;
        CheckCount* count;
    } watch{cancel, watched ? &*count : nullptr};
    struct Scope {
        Scope(CheckWatch* w) { t_checkWatch = w; }
        ~Scope() { t_checkWatch = nullptr; }
    } scope{watch.count};
    if (watched)
        sqlite3_progress_handler(
            db, CheckCount::kStepsPerCall,
            [](void* p) {
                auto* w = static_cast<Watch*>(p);
                if (w->cancel && w->cancel->load()) return 1;
                w->count->onSteps();
                return 0;
            },
            &watch);
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, full ? "PRAGMA integrity_check" : "PRAGMA quick_check", -1, &st, nullptr);
    std::string out;
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            if (!out.empty()) out += "\n";
            out += t ? reinterpret_cast<const char*>(t) : "";
        }
    const std::string err = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    if (rc == SQLITE_INTERRUPT) return {};
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED || rc == SQLITE_NOMEM || rc == SQLITE_CANTOPEN)
        throw DbError(kindOf(rc), "cannot check " + path + ": " + err);
    // A file too damaged to walk says so through the error of the check itself.
    if (rc != SQLITE_DONE) return out.empty() ? err : out + "\n" + err;
    if (count) count->finish();
    return out;
}

}  // namespace

std::string quickCheckSqlite(const std::string& path, const std::atomic<bool>* cancel) {
    return checkSqlite(path, false, cancel, {});
}

std::string fullCheckSqlite(const std::string& path, const std::atomic<bool>* cancel, const CheckProgress& progress) {
    return checkSqlite(path, true, cancel, progress);
}

void setStatementTrace(std::function<void(const std::string& sql)> watch) {
    std::lock_guard<std::mutex> l(g_traceMutex);
    g_trace = std::move(watch);
    g_tracing = static_cast<bool>(g_trace);
}

}  // namespace hd::db
