// SQLite behind the Engine interface.
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <list>
#include <thread>
#include <unordered_map>

#include "platform/db/engine.h"
#include "platform/text/cp950.h"

namespace hd::db {

namespace {

DbError::Kind kindOf(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return DbError::Kind::Busy;
        case SQLITE_CONSTRAINT: return DbError::Kind::Constraint;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return DbError::Kind::Corrupt;
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_CANTOPEN: return DbError::Kind::Io;
        default: return DbError::Kind::Generic;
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
        return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(s_, i)))
                 : std::string();
    }
    SqlValue value(int i) const override {
        switch (sqlite3_column_type(s_, i)) {
            case SQLITE_INTEGER: return int64(i);
            case SQLITE_FLOAT: return real(i);
            case SQLITE_NULL: return std::monostate{};
            default: return text(i);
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

class SqliteEngine final : public Engine {
public:
    explicit SqliteEngine(const std::string& path) : path_(path) {
        int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK) {
            std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw DbError(kindOf(rc), "cannot open " + path + ": " + msg);
        }
        sqlite3_extended_result_codes(db_, 1);
        strictQuotes(db_);
        sqlite3_create_collation(db_, "CP950", SQLITE_UTF8, nullptr, collateCp950);
        setBusyTimeoutMs(busyMs_);
        exec("PRAGMA journal_mode=WAL");
        // FULL in WAL mode syncs the log at every commit: a committed sale survives power loss.
        exec("PRAGMA synchronous=FULL");
        exec("PRAGMA foreign_keys=OFF");
        exec("PRAGMA temp_store=MEMORY");
    }
    ~SqliteEngine() override {
        cache_.clear();
        for (auto& [sql, st] : stmts_) sqlite3_finalize(st);
        sqlite3_close_v2(db_);
    }

    int64_t exec(const std::string& sql, const SqlParams& params = {}) override {
        sqlite3_stmt* st = prepare(sql);
        bind(st, params, sql);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        sqlite3_reset(st);
        if (rc != SQLITE_DONE) fail(rc, sql);
        return sqlite3_changes64(db_);
    }

    void query(const std::string& sql, const SqlParams& params,
               const std::function<bool(const RowReader&)>& onRow) override {
        sqlite3_stmt* st = prepare(sql);
        // The same statement already stepping (a query run again from inside its own callback)
        // gets a statement of its own, so the outer walk is not reset under it.
        sqlite3_stmt* own = nullptr;
        if (sqlite3_stmt_busy(st)) {
            int rc0 = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &own, nullptr);
            if (rc0 != SQLITE_OK) fail(rc0, sql);
            st = own;
        }
        struct Finalize {
            sqlite3_stmt* s;
            ~Finalize() {
                if (s) sqlite3_finalize(s);
            }
        } finalizeOwn{own};
        bind(st, params, sql);
        Reader r(st);
        int rc;
        try {
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                if (!onRow(r)) {
                    rc = SQLITE_DONE;
                    break;
                }
            }
        } catch (...) {
            sqlite3_reset(st);
            throw;
        }
        sqlite3_reset(st);
        if (rc != SQLITE_DONE) fail(rc, sql);
    }

    int64_t lastInsertId() override { return sqlite3_last_insert_rowid(db_); }

    std::vector<Column> columns(const std::string& sql) override {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr);
        if (rc != SQLITE_OK) fail(rc, sql);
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
        std::vector<std::string> cols;
        query("SELECT name FROM pragma_table_info(?)", {name}, [&](const RowReader& r) {
            cols.push_back(r.text(0));
            return true;
        });
        return cols;
    }
    std::vector<std::string> indexNames(const std::string& table) override {
        std::vector<std::string> out;
        query("SELECT name FROM sqlite_master WHERE type='index' AND tbl_name=? AND sql IS NOT NULL ORDER BY name",
              {table}, [&](const RowReader& r) {
                  out.push_back(r.text(0));
                  return true;
              });
        return out;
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
    void backupTo(const std::string& target) override {
        sqlite3* dst = nullptr;
        int rc = sqlite3_open(target.c_str(), &dst);
        if (rc != SQLITE_OK) {
            sqlite3_close(dst);
            throw DbError(kindOf(rc), "cannot create " + target);
        }
        sqlite3_backup* b = sqlite3_backup_init(dst, "main", db_, "main");
        if (!b) {
            std::string msg = sqlite3_errmsg(dst);
            sqlite3_close(dst);
            throw DbError(DbError::Kind::Generic, "backup failed: " + msg);
        }
        // All pages in one step: one read transaction, a consistent snapshot, while other stations go
        // on writing (WAL). In steps, each commit of another process would start the copy over, and a
        // station that keeps saving would keep it from ever ending.
        while ((rc = sqlite3_backup_step(b, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        sqlite3_backup_finish(b);
        int rc2 = sqlite3_errcode(dst);
        sqlite3_close(dst);
        if (rc != SQLITE_DONE) throw DbError(kindOf(rc), "backup failed");
        (void)rc2;
    }
    std::string path() const override { return path_; }

private:
    sqlite3_stmt* prepare(const std::string& sql) {
        auto it = stmts_.find(sql);
        if (it != stmts_.end()) {
            cache_.splice(cache_.begin(), cache_, lru_[sql]);
            return it->second;
        }
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &st,
                                    nullptr);
        if (rc != SQLITE_OK) fail(rc, sql);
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

    void bind(sqlite3_stmt* st, const SqlParams& params, const std::string& sql) {
        sqlite3_clear_bindings(st);
        if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(st))
            throw DbError(DbError::Kind::Generic, "parameter count mismatch in: " + sql);
        for (size_t i = 0; i < params.size(); ++i) {
            int idx = static_cast<int>(i + 1);
            const SqlValue& p = params[i];
            if (auto v = std::get_if<int64_t>(&p)) sqlite3_bind_int64(st, idx, *v);
            else if (auto d = std::get_if<double>(&p)) sqlite3_bind_double(st, idx, *d);
            else if (auto s = std::get_if<std::string>(&p))
                sqlite3_bind_text(st, idx, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
            else sqlite3_bind_null(st, idx);
        }
    }

    [[noreturn]] void fail(int rc, const std::string& sql) {
        throw DbError(kindOf(rc), std::string(sqlite3_errmsg(db_)) + " [" + sql.substr(0, 200) + "]");
    }

    static constexpr size_t kCacheSize = 256;
    std::string path_;
    sqlite3* db_ = nullptr;
    int busyMs_ = 2000;
    std::unordered_map<std::string, sqlite3_stmt*> stmts_;
    std::list<std::string> cache_;
    std::unordered_map<std::string, std::list<std::string>::iterator> lru_;
};

}  // namespace

std::unique_ptr<Engine> openSqlite(const std::string& path) { return std::make_unique<SqliteEngine>(path); }

std::string quickCheckFile(const std::string& path, const std::atomic<bool>* cancel) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    struct Close {
        sqlite3* d;
        ~Close() { sqlite3_close_v2(d); }
    } close{db};
    if (rc != SQLITE_OK) throw DbError(kindOf(rc), "cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
    strictQuotes(db);
    sqlite3_create_collation(db, "CP950", SQLITE_UTF8, nullptr, collateCp950);
    sqlite3_busy_timeout(db, 5000);
    if (cancel)
        sqlite3_progress_handler(
            db, 10000, [](void* c) { return static_cast<const std::atomic<bool>*>(c)->load() ? 1 : 0; },
            const_cast<std::atomic<bool>*>(cancel));
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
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
    return out;
}

}  // namespace hd::db
