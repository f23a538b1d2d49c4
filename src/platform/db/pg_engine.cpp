// PostgreSQL behind the Engine interface, on libpq: the engine of several stations on a network.
//
// What it does so that the layer above, and the program's SQL, work as on a SQLite file:
// - Text order. The database is UTF8, every text column has the "C" collation (code point order),
//   and text travels in the ordered form of cp950.h: a character code page 950 holds is one
//   private-use character whose code point follows its CP950 code. ORDER BY, comparisons, indexes,
//   MIN and MAX then give CP950 byte order, as SQLite's CP950 collation does, while length(),
//   substr() and LIKE count characters as SQLite's do. SQL text, bound values, results, column names
//   and messages all pass through the form.
// - Names. Quoted names are folded to lower case, as the server folds bare ones, so "GOODS", GOODS
//   and goods are one table as in SQLite. Marks '?' become $1, $2 …; values go as text without a
//   type, so the server types each by where it stands.
// - The write lock. A write transaction takes one advisory lock of the database, waiting at most the
//   busy timeout, so writers take turns as on a SQLite file and what a transaction read under it
//   stays true until it commits; a write outside a transaction takes it for that one statement.
//   Reads take no lock and never wait (a read transaction is one snapshot).
// - Claims of table use are session advisory locks, so they end with the station's connection; the
//   holder is named by the application name every station connects with.
// - An error inside a transaction ends it in PostgreSQL: the layer rolls it back (a COMMIT the
//   server turned into a ROLLBACK is an error, never a success).
#include <libpq-fe.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <list>
#include <map>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "platform/db/count_keeping.h"
#include "platform/db/engine.h"
#include "platform/db/server.h"
#include "platform/db/table_use.h"
#include "platform/text/cp950.h"

namespace hd::db {

namespace {

// Type numbers of the server's built-in types the reader tells apart.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOidType = 26, kFloat4 = 700, kFloat8 = 701,
              kNumeric = 1700;
// The database's write lock (one key of pg_advisory_xact_lock) and the class of table-use claims.
constexpr long long kWriteLock = 0x68645F6C6F636BLL;  // "hd_lock"
constexpr int kUseClass = 0x6864;
constexpr size_t kCacheSize = 256;
// How long the read that carries a claim of use waits on other stations' locks (withClaim).
constexpr int kClaimReadMs = 100;
constexpr int kFetchRows = 500;
// A result of at most this many rows is kept for the rows' holders (PgRows).
constexpr int kKeptRows = 64;

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}
std::string qident(const std::string& ident) {
    std::string r = "\"";
    for (char c : lower(ident)) {
        if (c == '"') r += '"';
        r += c;
    }
    return r + "\"";
}
std::string literal(const std::string& text) {
    std::string r = "'";
    for (char c : text) {
        if (c == '\'') r += '\'';
        r += c;
    }
    return r + "'";
}
bool startsWith(const std::string& s, const char* head) {
    return s.rfind(head, 0) == 0;
}

struct Result {
    PGresult* r = nullptr;
    Result() = default;
    explicit Result(PGresult* p) : r(p) {}
    Result(Result&& o) noexcept : r(o.r) { o.r = nullptr; }
    Result& operator=(Result&& o) noexcept {
        if (this != &o) {
            if (r) PQclear(r);
            r = o.r;
            o.r = nullptr;
        }
        return *this;
    }
    Result(const Result&) = delete;
    ~Result() {
        if (r) PQclear(r);
    }
};

// The SQL the server reads: marks numbered, quoted names in lower case, text in the ordered form.
struct Translated {
    std::string sql;
    int params = 0;
};
Translated translate(const std::string& in) {
    std::string out;
    out.reserve(in.size() + 16);
    int n = 0;
    const size_t len = in.size();
    for (size_t i = 0; i < len;) {
        const char c = in[i];
        if (c == '\'' || c == '"') {
            size_t j = i + 1;
            for (; j < len; ++j) {
                if (in[j] != c) continue;
                if (j + 1 < len && in[j + 1] == c) {
                    ++j;
                    continue;
                }
                break;
            }
            const size_t end = j < len ? j + 1 : len;
            out.append(c == '"' ? lower(in.substr(i, end - i)) : in.substr(i, end - i));
            i = end;
        } else if (c == '?') {
            out += '$';
            out += std::to_string(++n);
            ++i;
        } else if (c == '-' && i + 1 < len && in[i + 1] == '-') {
            const size_t eol = in.find('\n', i);
            const size_t end = eol == std::string::npos ? len : eol;
            out.append(in, i, end - i);
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    return {cp950::toOrdered(out), n};
}

// What a statement writes, read from its first words: a table of the database (which takes the
// write lock outside a transaction), a work table (which does not), or the structure.
struct Shape {
    bool write = false;
    bool ddl = false;
    std::string target;  // upper case, "" when not known
    bool temp = false;   // CREATE TEMP …
};
std::string word(const std::string& s, size_t& i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\t' || s[i] == '\r' || s[i] == '(')) ++i;
    std::string w;
    if (i < s.size() && s[i] == '"') {
        for (++i; i < s.size() && s[i] != '"'; ++i) w += s[i];
        ++i;
        return w;
    }
    while (i < s.size() && s[i] != ' ' && s[i] != '\n' && s[i] != '\t' && s[i] != '(' && s[i] != ';')
        w += s[i++];
    return w;
}
Shape shapeOf(const std::string& sql) {
    Shape sh;
    size_t i = 0;
    const std::string first = upper(word(sql, i));
    if (first == "INSERT" || first == "DELETE") {
        word(sql, i);  // INTO / FROM
        sh.write = true;
        sh.target = upper(word(sql, i));
    } else if (first == "UPDATE") {
        sh.write = true;
        sh.target = upper(word(sql, i));
    } else if (first == "CREATE" || first == "DROP" || first == "ALTER" || first == "TRUNCATE" ||
               first == "REINDEX") {
        sh.write = sh.ddl = true;
        size_t k = i;
        const std::string next = upper(word(sql, k));
        sh.temp = next == "TEMP" || next == "TEMPORARY";
    }
    if (!sh.target.empty() && sh.target.rfind("PG_TEMP.", 0) == 0) sh.temp = true;
    return sh;
}

// Parameters as the server takes them: text, in the ordered form.
struct Bound {
    std::vector<std::string> text;
    std::vector<const char*> values;
};
Bound bind(const SqlParams& params) {
    Bound b;
    b.text.resize(params.size());
    b.values.resize(params.size());
    for (size_t i = 0; i < params.size(); ++i) {
        const SqlValue& p = params[i];
        if (auto v = std::get_if<int64_t>(&p)) {
            b.text[i] = std::to_string(*v);
        } else if (auto d = std::get_if<double>(&p)) {
            if (std::isnan(*d)) {
                b.text[i] = "NaN";
            } else if (std::isinf(*d)) {
                b.text[i] = *d > 0 ? "Infinity" : "-Infinity";
            } else {
                char buf[40];
                auto r = std::to_chars(buf, buf + sizeof buf, *d);  // the shortest form that reads back
                b.text[i].assign(buf, r.ptr);
            }
        } else if (auto s = std::get_if<std::string>(&p)) {
            b.text[i] = cp950::toOrdered(*s);
        } else {
            b.values[i] = nullptr;
            continue;
        }
    }
    for (size_t i = 0; i < params.size(); ++i)
        if (params[i].index() != 0) b.values[i] = b.text[i].c_str();
    return b;
}

std::string trimEnd(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

DbError errorOf(PGconn* conn, const PGresult* r, const std::string& sql) {
    const char* code = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    const std::string state = code ? code : "";
    DbError::Kind kind = DbError::Kind::Generic;
    if (PQstatus(conn) == CONNECTION_BAD || startsWith(state, "08") || startsWith(state, "53") ||
        startsWith(state, "58"))
        kind = DbError::Kind::Io;
    else if (startsWith(state, "23"))
        kind = DbError::Kind::Constraint;
    else if (state == "40P01" || state == "40001" || state == "55P03" || state == "57014")
        kind = DbError::Kind::Busy;
    else if (state == "XX001" || state == "XX002")
        kind = DbError::Kind::Corrupt;
    else if (state == "25006")  // a server that takes no writes (a standby, or set so)
        kind = DbError::Kind::ReadOnly;
    std::string msg;
    const char* primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    msg = primary ? primary : trimEnd(PQerrorMessage(conn));
    if (state == "23505") {
        // As SQLite says it: "UNIQUE constraint failed: INP.tradeno", from "Key (tradeno)=(…)".
        const char* table = PQresultErrorField(r, PG_DIAG_TABLE_NAME);
        const char* detail = PQresultErrorField(r, PG_DIAG_MESSAGE_DETAIL);
        std::string cols;
        if (detail) {
            const std::string d = detail;
            const size_t open = d.find("Key ("), close = d.find(")=");
            if (open != std::string::npos && close != std::string::npos && close > open + 5)
                cols = d.substr(open + 5, close - open - 5);
        }
        if (table && !cols.empty()) {
            const std::string t = upper(cp950::fromOrdered(table));
            std::string list;
            size_t at = 0;
            while (at <= cols.size()) {
                size_t comma = cols.find(", ", at);
                if (comma == std::string::npos) comma = cols.size();
                list += (list.empty() ? "" : ", ") + t + "." + cols.substr(at, comma - at);
                at = comma + 2;
            }
            msg = "UNIQUE constraint failed: " + list;
        }
    }
    if (msg.empty()) msg = "the database server failed";
    return DbError(kind, cp950::fromOrdered(msg) + " [" + sql.substr(0, 200) + "]");
}

std::string processName() {
    std::ifstream comm("/proc/self/comm");
    std::string name;
    std::getline(comm, name);
    return name.empty() ? std::string("hourdesk") : name;
}

std::string hostName() {
    char buf[256] = {};
    if (::gethostname(buf, sizeof buf - 1) != 0) return "station";
    return buf;
}

class PgEngine;

// A column's value as the layer holds it, from the text the server sent.
SqlValue pgValue(const PGresult* r, int row, int i, Oid type) {
    const int len = PQgetlength(r, row, i);
    if (len == 0 && PQgetisnull(r, row, i)) return std::monostate{};
    const char* v = PQgetvalue(r, row, i);
    switch (type) {
        case kBool:
            return int64_t{v[0] == 't' ? 1 : 0};
        case kInt2:
        case kInt4:
        case kInt8:
        case kOidType:
            return static_cast<int64_t>(std::strtoll(v, nullptr, 10));
        case kFloat4:
        case kFloat8:
        case kNumeric:
            if (len == 1 && v[0] == '0') return 0.0;  // most stored numbers
            return std::strtod(v, nullptr);
        default:
            return cp950::fromOrdered(std::string_view(v, static_cast<size_t>(len)));
    }
}

// The column types of a result, read once.
std::vector<Oid> typesOf(const PGresult* r) {
    std::vector<Oid> t(static_cast<size_t>(PQnfields(r)));
    for (size_t k = 0; k < t.size(); ++k) t[k] = PQftype(r, static_cast<int>(k));
    return t;
}

// A query's result kept for the rows a cursor holds (read as they are asked for).
class PgRows final : public KeptRows {
public:
    explicit PgRows(Result r) : r_(std::move(r)), types_(typesOf(r_.r)) {}
    const PGresult* result() const { return r_.r; }
    SqlValue value(int row, int i) const override {
        return pgValue(r_.r, row, i,
                       static_cast<size_t>(i) < types_.size() ? types_[static_cast<size_t>(i)] : 0);
    }
    size_t longTextBytes(int row, int from, int to) const override {
        size_t n = 0;
        for (int i = from; i < to; ++i)
            if (const int len = PQgetlength(r_.r, row, i); len > 15) n += static_cast<size_t>(len) + 1;
        return n;
    }

private:
    Result r_;
    std::vector<Oid> types_;
};

class PgReader final : public RowReader {
public:
    PgReader(PgEngine& e, const PGresult* r, int row) : e_(e), r_(r), row_(row) {}
    // A reader over a kept result.
    PgReader(PgEngine& e, std::shared_ptr<const PgRows> rows)
        : e_(e), r_(rows->result()), row_(0), rows_(std::move(rows)) {}
    void at(const PGresult* r, int row) {
        if (r != r_) {
            types_.clear();
            rows_.reset();
        }
        r_ = r;
        row_ = row;
    }
    std::shared_ptr<const KeptRows> kept() const override { return rows_; }
    int keptRow() const override { return rows_ ? row_ : -1; }
    int columnCount() const override { return PQnfields(r_); }
    std::string columnName(int i) const override { return cp950::fromOrdered(PQfname(r_, i)); }
    bool isNull(int i) const override { return PQgetisnull(r_, row_, i) != 0; }
    int64_t int64(int i) const override {
        const char* v = PQgetvalue(r_, row_, i);
        switch (PQftype(r_, i)) {
            case kBool:
                return v[0] == 't' ? 1 : 0;
            case kFloat4:
            case kFloat8:
            case kNumeric:
                return static_cast<int64_t>(std::strtod(v, nullptr));
            default:
                return std::strtoll(v, nullptr, 10);
        }
    }
    double real(int i) const override {
        const char* v = PQgetvalue(r_, row_, i);
        if (PQftype(r_, i) == kBool) return v[0] == 't' ? 1.0 : 0.0;
        return std::strtod(v, nullptr);
    }
    std::string text(int i) const override {
        if (PQftype(r_, i) == kBool) return PQgetvalue(r_, row_, i)[0] == 't' ? "1" : "0";
        return cp950::fromOrdered(
            std::string_view(PQgetvalue(r_, row_, i), static_cast<size_t>(PQgetlength(r_, row_, i))));
    }
    // Every column of every row of a cursor's fetch that is read now comes through here: the
    // column types are read once a result, and a value is looked at once.
    SqlValue value(int i) const override { return pgValue(r_, row_, i, typeOf(i)); }
    std::string originTable(int i) const override;
    std::string originColumn(int i) const override;

private:
    Oid typeOf(int i) const {
        if (types_.empty()) types_ = typesOf(r_);
        return static_cast<size_t>(i) < types_.size() ? types_[static_cast<size_t>(i)] : PQftype(r_, i);
    }
    PgEngine& e_;
    const PGresult* r_;
    int row_;
    std::shared_ptr<const PgRows> rows_;  // r_ kept for the rows' holders
    mutable std::vector<Oid> types_;      // of r_'s columns, read at the first value
};

class PgStatement;
class PgStream;

class PgEngine final : public Engine, private CountKeeping {
    struct Cached;  // a statement kept (below)

public:
    explicit PgEngine(const std::string& location) : location_(location) {
        const ServerValues values = serverValues(location);
        std::vector<std::string> keys, vals;
        bool timeout = false;
        for (const auto& [k, v] : values) {
            keys.push_back(k);
            vals.push_back(v);
            timeout = timeout || k == "connect_timeout";
        }
        if (!timeout) {
            keys.push_back("connect_timeout");
            vals.push_back("10");
        }
        // A server gone from the network (power, cable) fails the statement within about half a
        // minute rather than when the system gives up on TCP, so a counter never hangs for long.
        for (const auto& [k, v] : {std::pair<const char*, const char*>{"keepalives", "1"},
                                   {"keepalives_idle", "15"},
                                   {"keepalives_interval", "5"},
                                   {"keepalives_count", "3"},
                                   {"tcp_user_timeout", "30000"}}) {
            keys.push_back(k);
            vals.push_back(v);
        }
        // The station as other stations see it when it holds a table: program@machine:process.
        std::string app = processName() + "@" + hostName() + ":" + std::to_string(::getpid());
        if (app.size() > 63) app = app.substr(app.size() - 63);
        keys.push_back("application_name");
        vals.push_back(app);
        keys.push_back("client_encoding");
        vals.push_back("UTF8");
        // A station that went away without closing (power, network) is noticed within half a
        // minute, so its locks do not hold the others.
        keys.push_back("options");
        vals.push_back(
            "-c DateStyle=ISO -c extra_float_digits=3 -c client_min_messages=warning -c "
            "tcp_keepalives_idle=15 -c tcp_keepalives_interval=5 "
            "-c tcp_keepalives_count=3");
        std::vector<const char*> kp, vp;
        for (size_t i = 0; i < keys.size(); ++i) {
            kp.push_back(keys[i].c_str());
            vp.push_back(vals[i].c_str());
        }
        kp.push_back(nullptr);
        vp.push_back(nullptr);
        conn_ = PQconnectdbParams(kp.data(), vp.data(), 0);
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
            const std::string why = conn_ ? trimEnd(PQerrorMessage(conn_)) : "out of memory";
            if (conn_) PQfinish(conn_);
            conn_ = nullptr;
            throw DbError(DbError::Kind::Io, "cannot connect to " + location + ": " + why);
        }
        const char* enc = PQparameterStatus(conn_, "server_encoding");
        if (!enc || std::string(enc) != "UTF8") {
            PQfinish(conn_);
            conn_ = nullptr;
            throw DbError(DbError::Kind::Generic,
                          "the database of " + location + " is not UTF8 (create it with -E UTF8)");
        }
        Result r = raw("SELECT current_schema(), to_regclass('_hd_count') IS NOT NULL");
        if (PQntuples(r.r) != 1 || PQgetisnull(r.r, 0, 0)) {
            PQfinish(conn_);
            conn_ = nullptr;
            throw DbError(DbError::Kind::Generic,
                          "the database of " + location + " has no schema to work in");
        }
        schema_ = PQgetvalue(r.r, 0, 0);
        counts_ = PQgetvalue(r.r, 0, 1)[0] == 't';
        keepCancel();
    }

    ~PgEngine() override {
        {
            std::lock_guard<std::mutex> l(cancelMutex_);
            if (cancel_) PQfreeCancel(cancel_);
            cancel_ = nullptr;
        }
        if (conn_) PQfinish(conn_);
    }

    EngineKind kind() const override { return EngineKind::Postgres; }
    bool walksRowBound() const override { return true; }

    // ------------------------------------------------------------------ running SQL

    // Runs SQL of the engine's own as it stands (several statements, function bodies).
    Result raw(const std::string& sql) {
        ensureConnected();
        Result r(PQexec(conn_, sql.c_str()));
        const ExecStatusType st = PQresultStatus(r.r);
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) throw errorOf(conn_, r.r, sql);
        return r;
    }

    // A connection the server or the network ended (a restart, a station's network gone for a
    // while) is made again before the next statement, outside a transaction: a statement that met
    // the end (inside a transaction, or sent before the end could be read) failed, and the
    // transaction it was in was rolled back, so nothing is redone. What
    // lived in the old session goes with it: its prepared statements are prepared again, its work
    // tables and streams are gone; the station's claims of table use are taken again, and when
    // another station has taken a table meanwhile, the station stays refused until it is started
    // again (it must not go on as if it held the table).
    void ensureConnected() {
        if (lost_)
            throw DbError(DbError::Kind::Io,
                          "the connection to the database server was lost and another station has taken a "
                          "table this one has open: start the program again");
        if (!conn_ || tx_ != Tx::None) return;
        // A server that went away between two statements (a restart) has closed the connection
        // already: that is read here, without waiting, so the statement goes to a connection made
        // again instead of failing on the old one. Its farewell (a FATAL message) comes before the
        // end of the stream: a second read finds the end.
        for (int reads = 0; reads < 2 && PQstatus(conn_) == CONNECTION_OK && !PQisBusy(conn_); ++reads)
            if (PQconsumeInput(conn_) == 0) break;
        if (PQstatus(conn_) != CONNECTION_BAD) return;
        PQreset(conn_);
        if (PQstatus(conn_) != CONNECTION_OK)
            throw DbError(DbError::Kind::Io, "cannot reach the database server " + location_ + ": " +
                                                 trimEnd(PQerrorMessage(conn_)));
        ++session_;
        keepCancel();
        for (auto& [sql, c] : cache_) c.name.clear();
        claimName_.clear();
        pending_.clear();
        temps_.clear();
        for (const auto& [obj, held] : claims_) {
            bool ok = true;
            for (int i = 0; i < held.first && ok; ++i) ok = tryClaim(obj, false);
            for (int i = 0; i < held.second && ok; ++i) ok = tryClaim(obj, true);
            if (!ok) {
                lost_ = true;
                PQfinish(conn_);
                conn_ = nullptr;
                ensureConnected();  // says so
            }
        }
    }
    bool tryClaim(int64_t obj, bool exclusive) {
        const std::string sql = std::string("SELECT ") +
                                (exclusive ? "pg_try_advisory_lock" : "pg_try_advisory_lock_shared") + "(" +
                                std::to_string(kUseClass) + ", " + std::to_string(obj) + ")";
        Result r(PQexec(conn_, sql.c_str()));
        return PQresultStatus(r.r) == PGRES_TUPLES_OK && PQntuples(r.r) == 1 &&
               PQgetvalue(r.r, 0, 0)[0] == 't';
    }
    // The claims held, as counts of shared and exclusive locks of each table's number.
    void claimed(int64_t obj, bool exclusive, int by) {
        auto& held = claims_[obj];
        (exclusive ? held.second : held.first) += by;
        if (held.first <= 0 && held.second <= 0) claims_.erase(obj);
    }
    uint64_t session() const { return session_; }

    // One statement of the layer's SQL with its values; prepared from its second run on. A read
    // outside a transaction carries a claim of use waiting for the next statement along.
    Result run(const std::string& sql, const SqlParams& params, bool cacheable = true, bool read = false) {
        ensureConnected();
        const bool carry = read && next_ && tx_ == Tx::None;
        if (carry)
            flushPending();
        else
            beforeStatement();
        Bound b = bind(params);
        const int n = static_cast<int>(params.size());
        auto it = cacheable ? cache_.find(sql) : cache_.end();
        const std::string* text = nullptr;
        std::string once;
        Cached* c = nullptr;
        if (it == cache_.end()) {
            Translated t = translate(sql);
            if (t.params != n)
                throw DbError(DbError::Kind::Generic, "parameter count mismatch in: " + sql.substr(0, 200));
            if (cacheable) {
                lru_.push_front(sql);
                cache_[sql] = Cached{std::move(t.sql), "", lru_.begin()};
                evict();
                text = &cache_[sql].pg;
            } else {
                once = std::move(t.sql);
                text = &once;
            }
        } else {
            c = &it->second;
            lru_.splice(lru_.begin(), lru_, c->at);
            text = &c->pg;
        }
        if (carry)
            if (std::optional<Result> r = withClaim(*text, c, n, b.values.data(), sql)) return std::move(*r);
        if (!c)
            return check(PQexecParams(conn_, text->c_str(), n, nullptr, b.values.data(), nullptr, nullptr, 0),
                         sql);
        if (c->name.empty()) {
            const std::string name = "hdq" + std::to_string(++names_);
            check(PQprepare(conn_, name.c_str(), c->pg.c_str(), n, nullptr), sql);
            c->name = name;
        }
        return check(PQexecPrepared(conn_, c->name.c_str(), n, b.values.data(), nullptr, nullptr, 0), sql);
    }

    // A shared claim of use and the read after it in one round trip (pipeline mode): the claim
    // first, then the read, in one implicit transaction whose lock timeout is short, so that a read
    // of a table in another station's maintenance (whose locks would hold it) gives up at once.
    // Refused, the read's rows go unread and the read fails as the claim would have, naming the
    // holder. Nothing (the read to run as usual) when the read timed out on locks of a station
    // without a claim, or when the connection takes no pipeline.
    std::optional<Result> withClaim(const std::string& text, Cached* c, int n, const char* const* values,
                                    const std::string& sql) {
        const auto [obj, table] = *next_;
        next_.reset();
        if (PQenterPipelineMode(conn_) != 1) {
            if (!tryClaim(obj, false)) throw refused(obj, table);
            claimed(obj, false, 1);
            return std::nullopt;
        }
        // What is sent, each giving one result: the claim's statement prepared (once a session),
        // the claim, the read prepared (at its second run), the read.
        const std::string claimAs = claimName_.empty() ? nextName("hdclaim") : claimName_;
        std::string name;
        if (c && c->name.empty()) name = "hdq" + std::to_string(++names_);
        const std::string cls = std::to_string(kUseClass), id = std::to_string(obj),
                          wait = std::to_string(kClaimReadMs);
        const char* claimValues[] = {cls.c_str(), id.c_str(), wait.c_str()};
        int results = 0, prepareClaimAt = -1, claimAt = -1, prepareAt = -1;
        bool sent = true;
        if (claimName_.empty()) {
            sent = PQsendPrepare(
                       conn_, claimAs.c_str(),
                       "SELECT pg_try_advisory_lock_shared($1::int, $2::int), set_config('lock_timeout', "
                       "$3, true)",
                       3, nullptr) == 1;
            prepareClaimAt = results++;
        }
        sent = sent && PQsendQueryPrepared(conn_, claimAs.c_str(), 3, claimValues, nullptr, nullptr, 0) == 1;
        claimAt = results++;
        if (sent && !name.empty()) {
            sent = PQsendPrepare(conn_, name.c_str(), text.c_str(), n, nullptr) == 1;
            prepareAt = results++;
        }
        const char* prepared = !name.empty() ? name.c_str() : c ? c->name.c_str() : nullptr;
        if (sent)
            sent = (prepared ? PQsendQueryPrepared(conn_, prepared, n, values, nullptr, nullptr, 0)
                             : PQsendQueryParams(conn_, text.c_str(), n, nullptr, values, nullptr, nullptr,
                                                 0)) == 1;
        const int readAt = results++;
        if (sent) sent = PQpipelineSync(conn_) == 1;
        // Each statement's result, each followed by a null, then the sync.
        std::vector<Result> got;
        bool synced = false;
        for (int nulls = 0; sent && nulls < 2 && PQstatus(conn_) == CONNECTION_OK;) {
            Result r(PQgetResult(conn_));
            if (!r.r) {
                ++nulls;
                continue;
            }
            nulls = 0;
            synced = PQresultStatus(r.r) == PGRES_PIPELINE_SYNC;
            if (synced) break;
            got.push_back(std::move(r));
        }
        PQexitPipelineMode(conn_);
        if (!sent || !synced || static_cast<int>(got.size()) != results)
            throw errorOf(conn_, got.empty() ? nullptr : got.back().r, sql);
        auto ok = [&](int at) {
            const ExecStatusType st = PQresultStatus(got[static_cast<size_t>(at)].r);
            return st == PGRES_TUPLES_OK || st == PGRES_COMMAND_OK;
        };
        auto fail = [&](int at) { return errorOf(conn_, got[static_cast<size_t>(at)].r, sql); };
        if (prepareClaimAt >= 0 && !ok(prepareClaimAt)) throw fail(prepareClaimAt);
        claimName_ = claimAs;
        if (!ok(claimAt)) throw fail(claimAt);
        if (prepareAt >= 0 && ok(prepareAt)) c->name = name;
        if (PQgetvalue(got[static_cast<size_t>(claimAt)].r, 0, 0)[0] != 't') throw refused(obj, table);
        claimed(obj, false, 1);
        if (ok(readAt)) return std::move(got[static_cast<size_t>(readAt)]);
        if (prepareAt >= 0 && !ok(prepareAt)) throw fail(prepareAt);
        const char* state = PQresultErrorField(got[static_cast<size_t>(readAt)].r, PG_DIAG_SQLSTATE);
        if (state && std::strcmp(state, "55P03") == 0) return std::nullopt;
        throw fail(readAt);
    }

    Result check(PGresult* p, const std::string& sql) {
        Result r(p);
        const ExecStatusType st = PQresultStatus(r.r);
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) throw errorOf(conn_, r.r, sql);
        return r;
    }

    // The engine's own statements on its tables: no write lock of their own (a work table's need
    // none; the database's are made inside the caller's write transaction).
    int64_t plain(const std::string& sql) { return changed(run(sql, {}, false)); }

    static int64_t changed(const Result& r) {
        const char* n = PQcmdTuples(r.r);
        return n && *n ? std::strtoll(n, nullptr, 10) : 0;
    }

    // A write outside a transaction takes the write lock for itself, as SQLite's statement does.
    bool needsLock(const Shape& sh) const {
        if (!sh.write || tx_ != Tx::None) return false;
        if (sh.temp) return false;
        if (!sh.target.empty() && temps_.count(sh.target)) return false;
        return true;
    }
    template <class F>
    auto locked(const Shape& sh, F&& work) -> decltype(work()) {
        if (!needsLock(sh)) return work();
        beginWrite();
        try {
            auto out = work();
            commit();
            return out;
        } catch (...) {
            rollback();
            throw;
        }
    }

    int64_t exec(const std::string& sql, const SqlParams& params) override {
        const Shape sh = shapeOf(sql);
        if (sh.ddl) forgetCache();
        return locked(sh, [&] { return changed(run(sql, params, !sh.ddl)); });
    }

    void query(const std::string& sql, const SqlParams& params,
               const std::function<bool(const RowReader&)>& onRow) override {
        const Shape sh = shapeOf(sql);
        Result r = locked(sh, [&] { return run(sql, params, !sh.ddl, !sh.write); });
        const int rows = PQntuples(r.r);
        // A screen's rows are kept for their holders to read as they show them; a larger result
        // is read now (one row kept would keep it all).
        if (rows > 0 && rows <= kKeptRows) {
            auto kept = std::make_shared<const PgRows>(std::move(r));
            PgReader reader(*this, kept);
            for (int i = 0; i < rows; ++i) {
                reader.at(kept->result(), i);
                if (!onRow(reader)) break;
            }
            return;
        }
        PgReader reader(*this, r.r, 0);
        for (int i = 0; i < rows; ++i) {
            reader.at(r.r, i);
            if (!onRow(reader)) break;
        }
    }

    std::unique_ptr<Statement> prepare(const std::string& sql) override;
    std::unique_ptr<RowStream> stream(const std::string& sql, const SqlParams& params) override;

    std::vector<Column> columns(const std::string& sql) override {
        beforeStatement();
        Translated t = translate(sql);
        check(PQprepare(conn_, "", t.sql.c_str(), t.params, nullptr), sql);
        Result d = check(PQdescribePrepared(conn_, ""), sql);
        std::vector<Column> out;
        for (int i = 0; i < PQnfields(d.r); ++i)
            out.push_back({cp950::fromOrdered(PQfname(d.r, i)), tableOf(PQftable(d.r, i)),
                           columnOf(PQftable(d.r, i), PQftablecol(d.r, i))});
        return out;
    }

    // The catalogue name of a table the server numbers, and of its column.
    std::string tableOf(Oid oid) {
        if (oid == InvalidOid) return {};
        auto it = tableNames_.find(oid);
        if (it != tableNames_.end()) return it->second;
        std::string name;
        const std::string id = std::to_string(oid);
        const char* v[] = {id.c_str()};
        Result r = check(PQexecParams(conn_, "SELECT relname FROM pg_class WHERE oid = $1", 1, nullptr, v,
                                      nullptr, nullptr, 0),
                         "pg_class");
        if (PQntuples(r.r) == 1) name = upper(cp950::fromOrdered(PQgetvalue(r.r, 0, 0)));
        return tableNames_[oid] = name;
    }
    std::string columnOf(Oid table, int col) {
        if (table == InvalidOid || col <= 0) return {};
        const std::string key = std::to_string(table) + "/" + std::to_string(col);
        auto it = columnNames_.find(key);
        if (it != columnNames_.end()) return it->second;
        const std::string t = std::to_string(table), c = std::to_string(col);
        const char* v[] = {t.c_str(), c.c_str()};
        Result r =
            check(PQexecParams(conn_, "SELECT attname FROM pg_attribute WHERE attrelid = $1 AND attnum = $2",
                               2, nullptr, v, nullptr, nullptr, 0),
                  "pg_attribute");
        std::string name = PQntuples(r.r) == 1 ? cp950::fromOrdered(PQgetvalue(r.r, 0, 0)) : std::string();
        return columnNames_[key] = name;
    }

    // ------------------------------------------------------------------ transactions

    void beginWrite() override {
        if (tx_ != Tx::None) throw DbError(DbError::Kind::Generic, "a transaction is already open");
        beforeStatement();
        const std::string lock =
            busyMs_ > 0 ? "SET LOCAL lock_timeout = " + std::to_string(busyMs_) +
                              "; SELECT pg_advisory_xact_lock(" + std::to_string(kWriteLock) + ")"
                        : "SELECT pg_try_advisory_xact_lock(" + std::to_string(kWriteLock) + ")";
        try {
            ++serial_;
            // hd.fold: the count triggers keep this transaction's changes for the fold at COMMIT
            // (without counts yet, a count made in the transaction is updated row by row).
            folding_ = counts_;
            Result r = raw(std::string("BEGIN ISOLATION LEVEL READ COMMITTED; ") +
                           (folding_ ? "SET LOCAL hd.fold = 'on'; " : "") + lock);
            if (busyMs_ <= 0 && PQgetvalue(r.r, 0, 0)[0] != 't')
                throw DbError(DbError::Kind::Busy, "the database is locked by another station");
        } catch (...) {
            PQclear(PQexec(conn_, "ROLLBACK"));
            throw;
        }
        tx_ = Tx::Write;
    }
    void beginRead() override {
        if (tx_ != Tx::None) throw DbError(DbError::Kind::Generic, "a transaction is already open");
        beforeStatement();
        ++serial_;
        raw("BEGIN ISOLATION LEVEL REPEATABLE READ");
        tx_ = Tx::Read;
    }
    void commit() override {
        // A write transaction folds the count changes its rows made into the counts, in the same
        // round trip as its COMMIT.
        const bool fold = tx_ == Tx::Write && folding_ && PQtransactionStatus(conn_) == PQTRANS_INTRANS;
        tx_ = Tx::None;
        folding_ = countsMade_ = false;
        Result r(PQexec(conn_, fold ? (foldCounts(false) + "; COMMIT").c_str() : "COMMIT"));
        const ExecStatusType st = PQresultStatus(r.r);
        if (st != PGRES_COMMAND_OK) {
            DbError e = errorOf(conn_, r.r, "COMMIT");
            if (PQtransactionStatus(conn_) != PQTRANS_IDLE) PQclear(PQexec(conn_, "ROLLBACK"));
            throw e;
        }
        // The server answers ROLLBACK to the COMMIT of a transaction a failed statement ended.
        if (std::strcmp(PQcmdStatus(r.r), "COMMIT") != 0)
            throw DbError(DbError::Kind::Generic,
                          "the transaction was rolled back: a statement in it failed");
    }
    void rollback() override {
        tx_ = Tx::None;
        if (countsMade_) counts_ = false;  // the count table went with the transaction
        folding_ = countsMade_ = false;
        if (PQtransactionStatus(conn_) != PQTRANS_IDLE) PQclear(PQexec(conn_, "ROLLBACK"));
    }
    void savepoint(const std::string& name) override { raw("SAVEPOINT " + name); }
    void release(const std::string& name) override { raw("RELEASE SAVEPOINT " + name); }
    void rollbackTo(const std::string& name) override {
        raw("ROLLBACK TO SAVEPOINT " + name);
        if (countsMade_ && !hasTable("_hd_count", false)) counts_ = countsMade_ = false;
        raw("RELEASE SAVEPOINT " + name);
    }
    void setBusyTimeoutMs(int ms) override { busyMs_ = ms; }
    int busyTimeoutMs() const override { return busyMs_; }
    void setQueryOnly() override {
        raw("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY");
        if (tx_ != Tx::None) PQclear(PQexec(conn_, "SET TRANSACTION READ ONLY"));
    }
    bool inTransaction() const override { return tx_ != Tx::None; }
    void interrupt() override {
        std::lock_guard<std::mutex> l(cancelMutex_);
        if (!cancel_) return;
        char why[256];
        PQcancel(cancel_, why, sizeof why);
    }
    // The server's cancel of this connection, made again with the connection.
    void keepCancel() {
        std::lock_guard<std::mutex> l(cancelMutex_);
        if (cancel_) PQfreeCancel(cancel_);
        cancel_ = conn_ ? PQgetCancel(conn_) : nullptr;
    }

    // ------------------------------------------------------------------ tables of the layer

    std::string qualified(const std::string& table, bool work) const {
        return (work ? std::string("pg_temp") : qident(schema_)) + "." + qident(table);
    }
    std::string regclass(const std::string& table, bool work) const {
        return literal(qualified(table, work));
    }

    void createTable(const TableDef& t, bool work, bool counted) override {
        forgetCache();
        const std::string q = qualified(t.name, work);
        notCounting(t.name, work);
        plain("DROP TABLE IF EXISTS " + q);
        std::string sql =
            std::string("CREATE ") + (work ? "TEMP " : "") + "TABLE " + qident(t.name) +
            R"( ("_recno" bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, "_del" integer NOT )"
            "NULL DEFAULT 0";
        for (const auto& f : t.fields) sql += ", " + qident(f.name) + " " + columnType(f.type());
        plain(sql + ")");
        if (work)
            temps_.insert(upper(t.name));
        else
            temps_.erase(upper(t.name));
        for (const auto& g : t.tags) plain(indexSql(t, g, work));
        indexDeleted(t.name, work);
        for (size_t k = 0; k < t.uniqueKeys.size(); ++k) {
            std::string cols;
            for (const auto& f : t.uniqueKeys[k]) cols += (cols.empty() ? "" : ", ") + qident(f);
            plain("CREATE UNIQUE INDEX " + qident(t.name + "__uk" + std::to_string(k + 1)) + " ON " + q +
                  " (" + cols + R"() WHERE "_del" = 0)");
        }
        if (counted) startCounting(t.name, work);
    }

    std::string indexSql(const TableDef& t, const TagDef& g, bool work) const {
        std::string cols;
        for (const auto& p : g.parts) cols += (cols.empty() ? "" : ", ") + qident(p.field);
        std::string idx = "CREATE " + std::string(g.candidate ? "UNIQUE " : "") + "INDEX " +
                          qident(t.name + "__" + g.name) + " ON " + qualified(t.name, work) + " (" + cols + ")";
        if (g.forNotDeleted) idx += R"( WHERE "_del" = 0)";
        return idx;
    }
    void createIndex(const TableDef& t, const TagDef& g) override {
        forgetCache();
        plain(indexSql(t, g, false));
    }
    void indexDeleted(const std::string& table, bool work) override {
        forgetCache();
        plain("CREATE INDEX IF NOT EXISTS " + qident(table + "__gone") + " ON " + qualified(table, work) +
              R"( ("_del") WHERE "_del" <> 0)");
    }
    void dropIndex(const std::string& name) override {
        forgetCache();
        plain("DROP INDEX IF EXISTS " + qident(schema_) + "." + qident(name));
    }
    std::optional<int64_t> structureVersion() override { return std::nullopt; }
    // A server keeps no index of parts: a search for a text inside a field reads the rows.
    void keepParts(const TableDef&) override {}
    bool keepsParts(const std::string&) override { return false; }

    void dropTable(const std::string& name, bool work) override {
        forgetCache();
        notCounting(name, work);
        plain("DROP TABLE IF EXISTS " + qualified(name, work));
        if (work) temps_.erase(upper(name));
    }

    std::optional<int64_t> liveRows(const std::string& table, bool work) override {
        return keptCount(table, work);
    }
    std::string liveRowsSql(const std::string& table, bool work) override {
        return keptCountSql(table, work);
    }

    // Row by row, a count updated in one transaction grows a chain of versions of its row that every
    // later update walks: a restore counts once at the end instead.
    void keepCount(const std::string& table, bool work, bool on) override {
        if (on) {
            startCounting(table, work);
            return;
        }
        notCounting(table, work);
        for (const auto& n : triggerNames(table))
            plain("DROP TRIGGER IF EXISTS " + qident(n) + " ON " + qualified(table, work));
    }

    std::string plusRounded(const std::string& quotedColumn, int decimals) const override {
        return "round(" + quotedColumn + " + ?, " + std::to_string(decimals) + ")";
    }

    void recnosWritten(const std::string& table, bool work) override {
        const std::string q = qualified(table, work);
        exec("SELECT setval(pg_get_serial_sequence(" + literal(q) +
                 R"(, '_recno'), COALESCE((SELECT MAX("_recno") FROM )" + q + "), 0) + 1, false)",
             {});
    }

    std::unique_ptr<UseLocks> useLocks() override;

    bool hasTable(const std::string& name, bool temp) override {
        bool found = false;
        query(std::string("SELECT 1 FROM pg_class c WHERE c.relname = ? AND c.relkind IN ('r', 'p') AND "
                          "c.relnamespace = ") +
                  (temp ? "pg_my_temp_schema()"
                        : "(SELECT oid FROM pg_namespace WHERE nspname = current_schema())"),
              {lower(name)}, [&](const RowReader&) {
                  found = true;
                  return false;
              });
        return found;
    }
    std::vector<std::string> tableColumns(const std::string& name) override {
        return textColumn(
            *this,
            "SELECT attname FROM pg_attribute WHERE attrelid = to_regclass(?) AND attnum > 0 AND NOT "
            "attisdropped ORDER BY attnum",
            {qident(name)});
    }
    std::vector<std::string> indexNames(const std::string& table) override {
        return textColumn(
            *this,
            "SELECT i.relname FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid WHERE x.indrelid = "
            "to_regclass(?) AND NOT x.indisprimary ORDER BY i.relname",
            {qident(table)});
    }

    // ------------------------------------------------------------------ maintenance

    // The tables of the layer in this database (those with a record number), in name order.
    std::vector<std::string> layerTables() {
        return textColumn(
            *this,
            "SELECT c.relname FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid AND a.attname = "
            "'_recno' WHERE c.relkind = 'r' AND c.relnamespace = (SELECT oid FROM pg_namespace WHERE nspname "
            "= current_schema()) ORDER BY c.relname",
            {});
    }

    // Space of deleted rows is taken back for new ones while the others work; VACUUM cannot run in
    // a transaction, where statistics are refreshed only.
    void vacuum() override {
        if (tx_ != Tx::None)
            raw("ANALYZE");
        else
            raw("VACUUM (ANALYZE)");
    }
    void reindex() override {
        for (const std::string& t : layerTables()) exec("REINDEX TABLE " + qualified(t, false), {});
    }

    // Every page of every table read (a page the server cannot read, or whose checksum is wrong,
    // is named), each live-row count compared with the rows, and the indexes checked by amcheck
    // when the database has it. Inside a snapshot of its own.
    std::string checkData(const std::atomic<bool>* cancel) {
        std::vector<std::string> problems;
        const bool own = tx_ == Tx::None;
        if (own) beginRead();
        try {
            bool amcheck = false;
            query("SELECT 1 FROM pg_extension WHERE extname = 'amcheck'", {}, [&](const RowReader&) {
                amcheck = true;
                return false;
            });
            for (const std::string& t : layerTables()) {
                if (cancel && cancel->load()) {
                    if (own) rollback();
                    return {};
                }
                raw("SAVEPOINT hd_check");
                try {
                    int64_t live = 0;
                    query("SELECT COUNT(*) FROM " + qualified(t, false) + R"( WHERE "_del" = 0)", {},
                          [&](const RowReader& r) {
                              live = r.int64(0);
                              return false;
                          });
                    std::optional<int64_t> kept = countRow(t, false);
                    if (kept && *kept != live && isCounting(t, false))
                        problems.push_back(upper(t) + ": the live-row count says " + std::to_string(*kept) +
                                           ", the table has " + std::to_string(live));
                    if (amcheck)
                        query(
                            "SELECT bt_index_check(x.indexrelid) FROM pg_index x WHERE x.indrelid = "
                            "to_regclass(?)",
                            {qident(t)}, [](const RowReader&) { return true; });
                    raw("RELEASE SAVEPOINT hd_check");
                } catch (const DbError& e) {
                    raw("ROLLBACK TO SAVEPOINT hd_check");
                    problems.push_back(upper(t) + ": " + e.what());
                }
            }
            if (own) commit();
        } catch (...) {
            if (own) rollback();
            throw;
        }
        if (problems.empty()) return "ok";
        std::string out;
        for (const auto& p : problems) out += (out.empty() ? "" : "\n") + p;
        return out;
    }
    std::string integrityCheck() override { return checkData(nullptr); }

    void backupTo(const std::string&, const CopyProgress&) override {
        throw DbError(DbError::Kind::Generic,
                      "a server's data is copied through the layer (Database::backupTo)");
    }
    std::string path() const override { return location_; }
    bool readOnly() override {
        const std::vector<std::string> on = textColumn(*this, "SHOW transaction_read_only");
        return !on.empty() && on.front() == "on";
    }

    // ------------------------------------------------------------------ for the statements, streams, claims

    std::string nextName(const char* head) { return head + std::to_string(++names_); }
    // Server objects let go of: a statement (DEALLOCATE name) or a cursor (CLOSE name). Inside a
    // failed transaction nothing runs, so they wait for the next statement.
    void letGo(std::string command) {
        pending_.push_back(std::move(command));
        flushPending();
    }
    // A stream's cursor: `certain` when it is sure to be there still (declared outside a
    // transaction, or in the one still open), else closed in a way that cannot fail.
    void closeCursor(const std::string& name, bool certain) {
        if (certain && PQtransactionStatus(conn_) == PQTRANS_INTRANS)
            PQclear(PQexec(conn_, ("CLOSE " + name).c_str()));
        else
            letGo("CLOSE " + name);
    }
    uint64_t serial() const { return serial_; }
    void flushPending() {
        if (pending_.empty() || PQstatus(conn_) != CONNECTION_OK ||
            PQtransactionStatus(conn_) == PQTRANS_INERROR)
            return;
        std::vector<std::string> now;
        now.swap(pending_);
        const bool inTx = PQtransactionStatus(conn_) != PQTRANS_IDLE;
        for (const std::string& c : now) {
            if (inTx && startsWith(c, "CLOSE ")) {
                // A cursor its transaction took with it is no fault, and must not end the caller's
                // transaction.
                PQclear(PQexec(conn_, ("DO $hd$ BEGIN EXECUTE '" + c +
                                       "'; EXCEPTION WHEN invalid_cursor_name THEN NULL; END $hd$")
                                          .c_str()));
            } else {
                PQclear(PQexec(conn_, c.c_str()));
            }
        }
    }
    PGconn* conn() { return conn_; }
    Result checked(PGresult* p, const std::string& sql) { return check(p, sql); }

    // What goes before a statement: server objects let go of, and a claim waiting for it.
    void beforeStatement() {
        flushPending();
        takeNextClaim();
    }
    // A shared claim of table use (`obj`, the table's number) taken with the next read, in its
    // round trip (withClaim); only outside a transaction, where a refused read ends nothing else.
    bool claimWithNext(int64_t obj, const std::string& table) {
        if (tx_ != Tx::None || next_) return false;
        next_.emplace(obj, table);
        return true;
    }
    // The claim waiting for a statement, taken now.
    void takeNextClaim() {
        if (!next_) return;
        const auto [obj, table] = *next_;
        next_.reset();
        bool ok = false;
        query("SELECT pg_try_advisory_lock_shared(?, ?)", {int64_t{kUseClass}, obj}, [&](const RowReader& r) {
            ok = r.int64(0) != 0;
            return false;
        });
        if (!ok) throw refused(obj, table);
        claimed(obj, false, 1);
    }
    // The waiting claim let go of before any statement took it: true when it was that one.
    bool forgetNextClaim(int64_t obj) {
        if (!next_ || next_->first != obj) return false;
        next_.reset();
        return true;
    }
    bool holds(int64_t obj, bool exclusive) const {
        auto it = claims_.find(obj);
        return it != claims_.end() && (exclusive ? it->second.second : it->second.first) > 0;
    }
    DbError refused(int64_t obj, const std::string& table) {
        return DbError(DbError::Kind::Busy, table + " is in exclusive use by " + holderOf(obj).describe());
    }
    // The station holding a claim, by the application name it connected with.
    Holder holderOf(int64_t obj) {
        Holder h;
        query(
            "SELECT a.application_name, a.pid FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid WHERE "
            "l.locktype = 'advisory' AND l.database = (SELECT oid FROM pg_database WHERE datname = "
            "current_database()) AND l.classid = ? AND l.objid = ? AND l.objsubid = 2 AND l.granted AND "
            "l.pid <> "
            "pg_backend_pid() LIMIT 1",
            {int64_t{kUseClass}, obj}, [&](const RowReader& r) {
                const std::string app = r.text(0);
                h.pid = static_cast<int>(r.int64(1));
                h.program = app;
                const size_t colon = app.rfind(':');
                if (colon != std::string::npos && colon + 1 < app.size() &&
                    app.find_first_not_of("0123456789", colon + 1) == std::string::npos) {
                    h.program = app.substr(0, colon);
                    h.pid = std::atoi(app.c_str() + colon + 1);
                }
                return false;
            });
        if (h.program.empty()) h.program = "another station";
        return h;
    }

private:
    enum class Tx { None, Read, Write };
    struct Cached {
        std::string pg;    // as the server reads it
        std::string name;  // prepared under this name from its second run; "" before
        std::list<std::string>::iterator at;
    };

    static const char* columnType(FieldType t) {
        switch (t) {
            case FieldType::C:
            case FieldType::M:
            case FieldType::D:
                return "text COLLATE ucs_basic NOT NULL DEFAULT ''";
            case FieldType::N:
                return "numeric NOT NULL DEFAULT 0";
            case FieldType::I:
                return "bigint NOT NULL DEFAULT 0";
        }
        return "text";
    }

    void evict() {
        while (cache_.size() > kCacheSize) {
            const std::string old = lru_.back();
            lru_.pop_back();
            auto it = cache_.find(old);
            if (it != cache_.end()) {
                if (!it->second.name.empty()) letGo("DEALLOCATE " + it->second.name);
                cache_.erase(it);
            }
        }
    }
    // After a change of structure a kept plan may no longer fit its table.
    void forgetCache() {
        for (auto& [sql, c] : cache_)
            if (!c.name.empty()) letGo("DEALLOCATE " + c.name);
        cache_.clear();
        lru_.clear();
    }

    // Live-row counts: one row per table in _hd_count (work tables: in a temporary _hd_wcount),
    // kept by three row triggers, so every writer keeps it right.
    // - Tables of the database: inside the layer's write transaction (which sets hd.fold) a trigger
    //   adds its change to a setting of the transaction, one per table (pendingOf): a count row
    //   updated row by row grows a chain of versions that every later update walks (a transaction of
    //   n rows would take n² steps), and a queue of change rows leaves dead rows that every count
    //   read walks until the table is vacuumed. The settings are folded into the counts in the round
    //   trip of the COMMIT, so outside its transaction a count is its row alone; a savepoint rolled
    //   back takes its settings with it. Any other writer (a session of another program) updates the
    //   count row at once.
    // - Work tables (this session's alone, often written outside a transaction): the triggers add a
    //   row of change to _hd_wcountd, folded when the table's count is read.
    std::string countTable(bool work) const {
        return work ? R"(pg_temp."_hd_wcount")" : qident(schema_) + R"(."_hd_count")";
    }
    static std::string changeTable() { return R"(pg_temp."_hd_wcountd")"; }
    // The name of the transaction's setting that holds the changes of the count row named by
    // `name` (SQL): the name in hex, so that any table name makes a valid setting name.
    static std::string settingOf(const std::string& name) {
        return "'hd.c_' || encode(convert_to(" + name + ", 'UTF8'), 'hex')";
    }
    // The change not folded yet of the count row named by `name` (SQL), in this transaction.
    static std::string pendingOf(const std::string& name) {
        return "COALESCE(NULLIF(current_setting(" + settingOf(name) + ", true), ''), '0')::bigint";
    }
    // The statement that folds the changes into the counts: the database's (at COMMIT), or one work
    // table's (its name bound).
    std::string foldCounts(bool work) const {
        if (!work)
            return "UPDATE " + countTable(false) + R"( SET "n" = "n" + )" + pendingOf(R"("name")") +
                   " WHERE " + pendingOf(R"("name")") + " <> 0";
        return "WITH gone AS (DELETE FROM " + changeTable() +
               R"( WHERE "name" = ? RETURNING "name", "d"), s AS (SELECT "name", SUM("d") AS "d" )"
               "FROM "
               R"(gone GROUP BY "name") UPDATE )" +
               countTable(true) + R"( c SET "n" = c."n" + s."d" FROM s WHERE c."name" = s."name")";
    }
    static std::vector<std::string> triggerNames(const std::string& table) {
        const std::string t = lower(table);
        return {t + "__hd_ins", t + "__hd_del", t + "__hd_mark"};
    }

    // The count table and its trigger function, made when missing (the database's under the write
    // lock of the transaction that makes a table; a work table's in this session).
    void countSupport(bool work) {
        const std::string fn = work ? std::string("pg_temp.hd_wcount") : qident(schema_) + ".hd_count";
        bool have = false;
        query("SELECT to_regproc(?) IS NOT NULL AND to_regclass(?) IS NOT NULL" +
                  std::string(work ? " AND to_regclass('pg_temp._hd_wcountd') IS NOT NULL" : ""),
              {fn, work ? std::string("pg_temp._hd_wcount") : qident(schema_) + "._hd_count"},
              [&](const RowReader& r) {
                  have = r.int64(0) != 0;
                  return false;
              });
        if (!have) {
            const std::string create =
                work ? "CREATE TEMP TABLE IF NOT EXISTS " : "CREATE TABLE IF NOT EXISTS ";
            plain(create + countTable(work) +
                  R"( ("name" text COLLATE ucs_basic PRIMARY KEY, "n" bigint NOT NULL))");
            if (!work && inTransaction()) countsMade_ = true;
            // TG_ARGV: the table's name, and +1 / -1 (insert, delete) or 0 (the mark changed).
            const std::string change =
                R"(CASE WHEN TG_ARGV[1]::int <> 0 THEN TG_ARGV[1]::int WHEN NEW."_del" = 0 THEN 1 ELSE -1 )"
                "END";
            if (work) {
                plain(create + changeTable() +
                      R"( ("name" text COLLATE ucs_basic NOT NULL, "d" bigint NOT NULL))");
                plain(R"(CREATE INDEX IF NOT EXISTS "_hd_wcountd_name" ON )" + changeTable() + R"( ("name"))");
                raw("CREATE OR REPLACE FUNCTION " + fn +
                    "() RETURNS trigger LANGUAGE plpgsql AS $hd$ BEGIN INSERT INTO " + changeTable() +
                    R"( ("name", "d") VALUES (TG_ARGV[0], )" + change + "); RETURN NULL; END $hd$");
            } else {
                raw("CREATE OR REPLACE FUNCTION " + fn +
                    "() RETURNS trigger LANGUAGE plpgsql AS $hd$ DECLARE d bigint := " + change +
                    "; k text; BEGIN IF current_setting('hd.fold', true) = 'on' THEN k := " +
                    settingOf("TG_ARGV[0]") +
                    "; PERFORM set_config(k, "
                    "(COALESCE(NULLIF(current_setting(k, true), ''), '0')::bigint + d)::text, true); ELSE "
                    "UPDATE " +
                    countTable(false) +
                    R"( SET "n" = "n" + d WHERE "name" = TG_ARGV[0]; END IF; RETURN NULL; END $hd$)");
            }
        }
        if (!work) counts_ = true;
    }

    bool isCounting(const std::string& table, bool work) override {
        const auto names = triggerNames(table);
        int64_t triggers = 0;
        query("SELECT COUNT(*) FROM pg_trigger WHERE tgrelid = to_regclass(?) AND tgname IN (?, ?, ?)",
              {qualified(table, work), names[0], names[1], names[2]}, [&](const RowReader& r) {
                  triggers = r.int64(0);
                  return false;
              });
        if (triggers != 3) return false;
        bool row = false;
        bool table_ = false;
        query("SELECT to_regclass(?) IS NOT NULL" +
                  std::string(work ? " AND to_regclass('pg_temp._hd_wcountd') IS NOT NULL" : ""),
              {work ? std::string("pg_temp._hd_wcount") : qident(schema_) + "._hd_count"},
              [&](const RowReader& r) {
                  table_ = r.int64(0) != 0;
                  return false;
              });
        if (!table_) return false;
        if (!work) counts_ = true;
        query("SELECT 1 FROM " + countTable(work) + R"( WHERE "name" = ?)", {upper(table)},
              [&](const RowReader&) {
                  row = true;
                  return false;
              });
        return row;
    }

    // Counts the table's live rows and keeps the count from now on, in the caller's transaction.
    void startCounting(const std::string& table, bool work) override {
        countSupport(work);
        const std::string q = qualified(table, work);
        const std::string fn = work ? std::string("pg_temp.hd_wcount") : qident(schema_) + ".hd_count";
        const std::string lit = literal(upper(table));
        const auto names = triggerNames(table);
        for (const auto& n : names) plain("DROP TRIGGER IF EXISTS " + qident(n) + " ON " + q);
        plain("CREATE TRIGGER " + qident(names[0]) + " AFTER INSERT ON " + q +
              R"( FOR EACH ROW WHEN (NEW."_del" = 0) EXECUTE FUNCTION )" + fn + "(" + lit + ", '1')");
        plain("CREATE TRIGGER " + qident(names[1]) + " AFTER DELETE ON " + q +
              R"( FOR EACH ROW WHEN (OLD."_del" = 0) EXECUTE FUNCTION )" + fn + "(" + lit + ", '-1')");
        plain(
            "CREATE TRIGGER " + qident(names[2]) + R"( AFTER UPDATE OF "_del" ON )" + q +
            R"( FOR EACH ROW WHEN ((OLD."_del" = 0) IS DISTINCT FROM (NEW."_del" = 0)) EXECUTE FUNCTION )" +
            fn + "(" + lit + ", '0')");
        // The changes this transaction made before are in the count taken now.
        if (work)
            plain("DELETE FROM " + changeTable() + R"( WHERE "name" = )" + lit);
        else if (folding_)
            plain("SELECT set_config(" + settingOf(lit) + ", '0', true)");
        plain("INSERT INTO " + countTable(work) + R"( ("name", "n") SELECT )" + lit + ", COUNT(*) FROM " +
              q + R"( WHERE "_del" = 0 ON CONFLICT ("name") DO UPDATE SET "n" = EXCLUDED."n")");
        counting(table, work);
    }

    // The count as it stands for this session: a work table's changes are folded now (it is this
    // session's alone); inside a write transaction its own changes not folded yet are added.
    std::optional<int64_t> countRow(const std::string& table, bool work) override {
        std::optional<int64_t> n;
        if (work) exec(foldCounts(true), {upper(table)});
        query("SELECT " + countOf(work, "?"), {upper(table)}, [&](const RowReader& r) {
            n = r.int64(0);
            return false;
        });
        return n;
    }
    std::string countSql(const std::string& table, bool work) const override {
        return "(SELECT " + countOf(work, literal(upper(table))) + ")";
    }
    // The count row of the table named by `name` (SQL) and the changes not folded yet.
    std::string countOf(bool work, const std::string& name) const {
        std::string n = R"(c."n")";
        if (work)
            n += R"( + COALESCE((SELECT SUM(d."d") FROM )" + changeTable() +
                 R"( d WHERE d."name" = c."name"), 0))";
        else if (folding_)
            n += " + " + pendingOf(R"(c."name")");
        return n + " FROM " + countTable(work) + R"( c WHERE c."name" = )" + name;
    }
    bool beginWriteNow() override {
        const int keep = busyMs_;
        busyMs_ = 0;
        try {
            beginWrite();
        } catch (const DbError&) {
            busyMs_ = keep;
            return false;
        }
        busyMs_ = keep;
        return true;
    }
    // A read transaction is a snapshot without the write lock: the count waits for a writer.
    bool mayWriteInTransaction() const override { return tx_ == Tx::Write; }
    Engine& engine() override { return *this; }

    std::string location_;
    PGconn* conn_ = nullptr;
    std::mutex cancelMutex_;
    PGcancel* cancel_ = nullptr;
    std::string schema_;
    int busyMs_ = 2000;
    Tx tx_ = Tx::None;
    uint64_t session_ = 1;  // the connection made again: one more
    bool lost_ = false;     // made again without the claims it held: refused from now on
    std::map<int64_t, std::pair<int, int>> claims_;        // table number: shared, exclusive claims held
    std::optional<std::pair<int64_t, std::string>> next_;  // a claim waiting for the next read
    std::string claimName_;                                // the claim's statement, prepared in this session
    bool counts_ = false;                                  // the database keeps counts
    bool folding_ = false;     // the write transaction open keeps its count changes for the fold at COMMIT
    bool countsMade_ = false;  // the count table was made in this transaction
    long long names_ = 0;
    uint64_t serial_ = 0;  // transactions begun
    std::unordered_map<std::string, Cached> cache_;
    std::list<std::string> lru_;
    std::vector<std::string> pending_;
    std::unordered_set<std::string> temps_;  // work tables of this session, upper case
    std::unordered_map<Oid, std::string> tableNames_;
    std::unordered_map<std::string, std::string> columnNames_;
};

std::string PgReader::originTable(int i) const {
    return e_.tableOf(PQftable(r_, i));
}
std::string PgReader::originColumn(int i) const {
    return e_.columnOf(PQftable(r_, i), PQftablecol(r_, i));
}

// A statement prepared on the server at its first run; an INSERT's record number comes back
// through a second form with RETURNING.
class PgStatement final : public Statement {
public:
    PgStatement(PgEngine& e, std::string sql) : e_(e), sql_(std::move(sql)), shape_(shapeOf(sql_)) {
        Translated t = translate(sql_);
        pg_ = std::move(t.sql);
        params_ = t.params;
    }
    ~PgStatement() override {
        if (session_ != e_.session()) return;  // prepared in a session that has ended
        if (!name_.empty()) e_.letGo("DEALLOCATE " + name_);
        if (!returning_.empty()) e_.letGo("DEALLOCATE " + returning_);
    }
    int64_t run(const SqlParams& params) override {
        return e_.locked(shape_, [&] { return PgEngine::changed(go(name_, pg_, params)); });
    }
    int64_t insert(const SqlParams& params) override {
        return e_.locked(shape_, [&] {
            Result r = go(returning_, pg_ + R"( RETURNING "_recno")", params);
            return PQntuples(r.r) == 1 ? std::strtoll(PQgetvalue(r.r, 0, 0), nullptr, 10) : int64_t{0};
        });
    }
    void each(const SqlParams& params, const std::function<bool(const RowReader&)>& onRow) override {
        Result r = e_.locked(shape_, [&] { return go(name_, pg_, params); });
        PgReader reader(e_, r.r, 0);
        for (int i = 0; i < PQntuples(r.r); ++i) {
            reader.at(r.r, i);
            if (!onRow(reader)) break;
        }
    }

private:
    Result go(std::string& name, const std::string& pg, const SqlParams& params) {
        if (static_cast<int>(params.size()) != params_)
            throw DbError(DbError::Kind::Generic, "parameter count mismatch in: " + sql_.substr(0, 200));
        e_.ensureConnected();
        e_.beforeStatement();
        if (session_ != e_.session()) {
            name_.clear();
            returning_.clear();
            session_ = e_.session();
        }
        if (name.empty()) {
            const std::string n = e_.nextName("hds");
            e_.checked(PQprepare(e_.conn(), n.c_str(), pg.c_str(), params_, nullptr), sql_);
            name = n;
        }
        Bound b = bind(params);
        return e_.checked(
            PQexecPrepared(e_.conn(), name.c_str(), params_, b.values.data(), nullptr, nullptr, 0), sql_);
    }

    PgEngine& e_;
    std::string sql_, pg_;
    Shape shape_;
    int params_ = 0;
    std::string name_, returning_;
    uint64_t session_ = 1;  // the connection's session the names were prepared in
};

// The rows of one query through a cursor on the server, a batch at a time: memory stays that of a
// batch however many rows come, and other statements run between the batches. WITH HOLD keeps the
// cursor past the end of a transaction (outside one, the server keeps the rows itself).
class PgStream final : public RowStream {
public:
    PgStream(PgEngine& e, const std::string& sql, const SqlParams& params)
        : e_(e), name_(e.nextName("hdc")), reader_(e, nullptr, 0) {
        Translated t = translate(sql);
        if (static_cast<int>(params.size()) != t.params)
            throw DbError(DbError::Kind::Generic, "parameter count mismatch in: " + sql.substr(0, 200));
        e_.ensureConnected();
        e_.beforeStatement();
        session_ = e_.session();
        Bound b = bind(params);
        const std::string declare = "DECLARE " + name_ + " NO SCROLL CURSOR WITH HOLD FOR " + t.sql;
        e_.checked(
            PQexecParams(e_.conn(), declare.c_str(), t.params, nullptr, b.values.data(), nullptr, nullptr, 0),
            sql);
        open_ = true;
        outside_ = !e_.inTransaction();
        serial_ = e_.serial();
        sql_ = sql.substr(0, 200);
    }
    ~PgStream() override { close(); }
    bool next() override {
        if (++row_ < rows_) {
            reader_.at(batch_.r, row_);
            return true;
        }
        if (last_ || !open_) {
            close();
            return false;
        }
        batch_ = e_.checked(
            PQexec(e_.conn(), ("FETCH FORWARD " + std::to_string(kFetchRows) + " FROM " + name_).c_str()),
            sql_);
        rows_ = PQntuples(batch_.r);
        row_ = 0;
        last_ = rows_ < kFetchRows;
        if (rows_ == 0) {
            close();
            return false;
        }
        reader_.at(batch_.r, 0);
        return true;
    }
    const RowReader& row() const override { return reader_; }

private:
    void close() {
        if (!open_) return;
        open_ = false;
        batch_ = Result();
        if (session_ != e_.session()) return;  // the cursor went with its session
        e_.closeCursor(name_, outside_ || (e_.inTransaction() && e_.serial() == serial_));
    }
    PgEngine& e_;
    std::string name_, sql_;
    Result batch_;
    PgReader reader_;
    int rows_ = 0, row_ = -1;
    bool last_ = false, open_ = false, outside_ = false;
    uint64_t serial_ = 0, session_ = 1;
};

std::unique_ptr<Statement> PgEngine::prepare(const std::string& sql) {
    return std::make_unique<PgStatement>(*this, sql);
}
std::unique_ptr<RowStream> PgEngine::stream(const std::string& sql, const SqlParams& params) {
    return std::make_unique<PgStream>(*this, sql, params);
}

// Claims of table use as session advisory locks (classid kUseClass, objid the table's number): they
// end with the connection, however the station ends.
class PgUseLocks final : public UseLocks {
public:
    explicit PgUseLocks(PgEngine& e) : e_(e) {}
    bool change(const std::string& key, Mode from, Mode to, Holder* holder) override {
        if (from == to) return true;
        const int64_t obj = objectOf(key);
        auto call = [&](const char* fn) {
            bool ok = false;
            e_.query(std::string("SELECT ") + fn + "(?, ?)", {int64_t{kUseClass}, obj},
                     [&](const RowReader& r) {
                         ok = r.int64(0) != 0;
                         return false;
                     });
            return ok;
        };
        // Each claim is also kept in the engine, to be taken again should the connection be made again.
        // A claim let go never fails (a cursor closes in destructors): when the connection is gone,
        // its locks went with it.
        // A claim that waited for a statement and was let go of first, or that its statement
        // found refused, holds nothing.
        auto drop = [&](Mode m) {
            if (m == Mode::None) return;
            const bool exclusive = m == Mode::Exclusive;
            if (!exclusive && e_.forgetNextClaim(obj)) return;
            if (!e_.holds(obj, exclusive)) return;
            try {
                call(exclusive ? "pg_advisory_unlock" : "pg_advisory_unlock_shared");
            } catch (const DbError&) {
            }
            e_.claimed(obj, exclusive, -1);
        };
        if (to != Mode::None) {
            const bool exclusive = to == Mode::Exclusive;
            if (!call(exclusive ? "pg_try_advisory_lock" : "pg_try_advisory_lock_shared")) {
                if (holder) *holder = e_.holderOf(obj);
                return false;
            }
            e_.claimed(obj, exclusive, 1);
        }
        drop(from);
        return true;
    }

    bool shareWithNext(const std::string& key) override { return e_.claimWithNext(objectOf(key), key); }
    void confirm() override { e_.takeNextClaim(); }

private:
    static int64_t objectOf(const std::string& key) {
        if (key.empty()) return 0;
        uint32_t h = 2166136261u;
        for (char c : upper(key)) {
            h ^= static_cast<unsigned char>(c);
            h *= 16777619u;
        }
        return 1 + static_cast<int64_t>(h % 0x7FFFFFFEu);
    }
    PgEngine& e_;
};

std::unique_ptr<UseLocks> PgEngine::useLocks() {
    return std::make_unique<PgUseLocks>(*this);
}

}  // namespace

std::unique_ptr<Engine> openPostgres(const std::string& location) {
    return std::make_unique<PgEngine>(location);
}

std::unique_ptr<Engine> openEngine(const std::string& location) {
    if (isServerLocation(location)) return openPostgres(location);
    return openSqlite(location);
}

std::string quickCheckPostgres(const std::string& location, const std::atomic<bool>* cancel) {
    PgEngine e(location);
    return e.checkData(cancel);
}

std::string quickCheckFile(const std::string& location, const std::atomic<bool>* cancel) {
    if (isServerLocation(location)) return quickCheckPostgres(location, cancel);
    return quickCheckSqlite(location, cancel);
}

std::string fullCheckFile(const std::string& location, const std::atomic<bool>* cancel) {
    if (isServerLocation(location)) return quickCheckPostgres(location, cancel);
    return fullCheckSqlite(location, cancel);
}

}  // namespace hd::db
