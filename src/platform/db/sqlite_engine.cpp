// SQLite behind the Engine interface.
#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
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
        bool stopped = false;
        for (;;) {
            rc = sqlite3_backup_step(b, 1024);
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            if (rc != SQLITE_OK) break;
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

// A check of a data file on a connection of its own: PRAGMA quick_check or integrity_check. The
// pages read so far against the pages of the file give the progress (every page is read once or
// more); a cancel interrupts it ("" answered).
std::string checkSqlite(const std::string& path, bool full, const std::atomic<bool>* cancel,
                        const CheckProgress& progress) {
    // The full check is opened to write, so that on a copy (a backup's, a restore's source) the last
    // connection takes its log files away as it closes; on the live file it writes nothing. The quick
    // check only reads.
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, (full ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX,
                             nullptr);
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
    // beside a cashier's work keeps little memory.
    sqlite3_exec(db, "PRAGMA cache_size = -256", nullptr, nullptr, nullptr);
    struct Watch {
        sqlite3* db;
        const std::atomic<bool>* cancel;
        const CheckProgress* progress;
        long long pages = 0;
    } watch{db, cancel, &progress};
    if (progress) {
        sqlite3_stmt* pc = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &pc, nullptr) == SQLITE_OK && sqlite3_step(pc) == SQLITE_ROW)
            watch.pages = sqlite3_column_int64(pc, 0);
        sqlite3_finalize(pc);
    }
    if (cancel || progress)
        sqlite3_progress_handler(
            db, 10000,
            [](void* p) {
                auto* w = static_cast<Watch*>(p);
                if (w->cancel && w->cancel->load()) return 1;
                if (*w->progress && w->pages > 0) {
                    int cur = 0, hi = 0;
                    sqlite3_db_status(w->db, SQLITE_DBSTATUS_CACHE_MISS, &cur, &hi, 0);
                    (*w->progress)(std::min<long long>(cur, w->pages - 1), w->pages);
                }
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
    if (progress && watch.pages > 0) progress(watch.pages, watch.pages);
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
