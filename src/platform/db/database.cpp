#include "platform/db/database.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

#include "platform/db/claims.h"
#include "platform/db/count_aside.h"
#include "platform/db/transaction.h"
#include "platform/text/cp950.h"

namespace hd::db {

namespace {

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The layer's own bookkeeping: what each database holds, written as the catalogue declares it, so
// the structure comparison can see widths that SQLite does not keep.
constexpr const char* kSchemaTable = "_hd_schema";

// The claims of a companion: the process holds them through the connection it goes with.
class HeldByProcess final : public UseLocks {
public:
    bool change(const std::string&, Mode, Mode, Holder*) override { return true; }
};

}  // namespace

std::string Database::quote(const std::string& ident) {
    std::string r = "\"";
    for (char c : ident) {
        if (c == '"') r += '"';
        r += c;
    }
    return r + "\"";
}

SqlValue Database::toSql(const Value& v, FieldType t) {
    switch (t) {
        case FieldType::C:
        case FieldType::M:
            return v.text();
        case FieldType::N:
            return v.number().toDouble();
        case FieldType::I:
            return v.integer();
        case FieldType::D:
            return v.date().toIso();
    }
    return v.text();
}

Value Database::fromSql(const SqlValue& v, const FieldDef& f) {
    switch (f.type()) {
        case FieldType::C:
        case FieldType::M:
            if (auto s = std::get_if<std::string>(&v)) return Value(*s);
            if (auto i = std::get_if<int64_t>(&v)) return Value(std::to_string(*i));
            if (auto d = std::get_if<double>(&v)) return Value(Decimal::fromDouble(*d).toString());
            return Value(std::string());
        case FieldType::N:
            if (auto d = std::get_if<double>(&v)) {
                // Most stored numbers are whole (zero above all): no text round trip for those.
                if (*d == std::trunc(*d) && std::fabs(*d) < 9.0e15)
                    return Value(Decimal(static_cast<long long>(*d)));
                return Value(Decimal::fromDouble(*d, f.decimals()));
            }
            if (auto i = std::get_if<int64_t>(&v)) return Value(Decimal(static_cast<long long>(*i)));
            if (auto s = std::get_if<std::string>(&v)) {
                auto p = Decimal::parse(*s);
                return Value(p ? p->round(f.decimals()) : Decimal());
            }
            return Value(Decimal());
        case FieldType::I:
            if (auto i = std::get_if<int64_t>(&v)) return Value(*i);
            if (auto d = std::get_if<double>(&v)) return Value(static_cast<int64_t>(std::llround(*d)));
            return Value(int64_t{0});
        case FieldType::D:
            if (auto s = std::get_if<std::string>(&v)) {
                if (s->empty()) return Value(Date());
                auto d = Date::fromIso(*s);
                return Value(d ? *d : Date());
            }
            return Value(Date());
    }
    return Value();
}

Value Database::fromSql(SqlValue&& v, const FieldDef& f) {
    if (auto s = std::get_if<std::string>(&v); s && (f.type() == FieldType::C || f.type() == FieldType::M))
        return Value(std::move(*s));
    return fromSql(static_cast<const SqlValue&>(v), f);
}

Database::Database(std::string path, const Catalogue& c) : path_(std::move(path)), catalogue_(c) {}

Database::~Database() {
    for (AsideRun& a : asides_) {
        a.count->cancel();
        a.thread.join();
    }
    try {
        while (depth_ > 0) rollback();
    } catch (...) {
    }
    forgetClaims(this);
}

std::unique_ptr<Database> Database::open(const std::string& location, const Catalogue& catalogue) {
    std::unique_ptr<Database> db(new Database(location, catalogue));
    db->engine_ = openEngine(location);
    if (auto locks = db->engine_->useLocks())
        db->uses_ = std::make_unique<TableUse>(std::move(locks));
    else
        db->uses_ = std::make_unique<TableUse>(location);
    // Every open of the file is a shared claim on the whole of it, so maintenance can know it is alone.
    if (auto h = db->uses_->acquireShared(""))
        throw DbError(DbError::Kind::Busy, "the data file is in exclusive use by " + h->describe());
    if (!db->engine_->hasTable(kSchemaTable)) {
        // Under the write lock: two stations starting on a new server database make it once.
        db->engine_->beginWrite();
        try {
            db->engine_->exec(
                std::string("CREATE TABLE IF NOT EXISTS ") + kSchemaTable +
                " (kind TEXT NOT NULL, name TEXT NOT NULL, dbc TEXT NOT NULL, seq INTEGER NOT NULL,"
                " definition TEXT NOT NULL, PRIMARY KEY (kind, name))");
            db->engine_->commit();
        } catch (...) {
            db->engine_->rollback();
            throw;
        }
    }
    return db;
}

Database& Database::companion() {
    if (owner_) throw DbError(DbError::Kind::Generic, "a companion connection has no companion");
    if (!companion_) {
        std::unique_ptr<Database> c(new Database(path_, catalogue_));
        c->engine_ = openEngine(path_);
        c->uses_ = std::make_unique<TableUse>(std::make_unique<HeldByProcess>());
        c->owner_ = this;
        companion_ = std::move(c);
    }
    if (!stopped_.empty()) companion_->stopWrites(stopped_);
    return *companion_;
}

std::shared_ptr<CountAside> Database::countAside(const std::string& sql, const SqlParams& params) {
    // The counts that have ended give back their threads.
    for (auto it = asides_.begin(); it != asides_.end();) {
        if (!it->count->ended()) {
            ++it;
            continue;
        }
        it->thread.join();
        it = asides_.erase(it);
    }
    constexpr size_t kMostRunning = 2;
    if (owner_ || depth_ > 0 || reading_ > 0 || asides_.size() >= kMostRunning) return nullptr;
    auto count = std::make_shared<CountAside>(path_, sql, params);
    asides_.push_back({count, std::thread([count] { count->run(); })});
    return count;
}

bool Database::onServer() const {
    return engine_->kind() == EngineKind::Postgres;
}

void Database::setLockAttemptMs(int ms) {
    engine_->setBusyTimeoutMs(ms);
}

void Database::stopWrites(const std::string& reason) {
    if (!stopped_.empty()) return;
    stopped_ = reason.empty() ? std::string("writes stopped") : reason;
    // A transaction under way is left to its owner: its next write fails, as every later one does.
    engine_->setQueryOnly();
    // A companion at work on its thread is told at its next transaction (begin() below).
    stoppedAny_ = true;
}

bool Database::begin() {
    if (!stopped_.empty()) throw DbError(DbError::Kind::Corrupt, stopped_);
    if (owner_ && owner_->stoppedAny_) throw DbError(DbError::Kind::Corrupt, "writes stopped");
    if (depth_ == 0) {
        for (;;) {
            try {
                engine_->beginWrite();
                break;
            } catch (const DbError& e) {
                if (e.kind != DbError::Kind::Busy) throw;
                if (!lockWait_ || !lockWait_("file")) return false;
            }
        }
    } else {
        engine_->savepoint("hd_sp" + std::to_string(depth_));
    }
    ++depth_;
    serials_.push_back(++opened_);
    return true;
}

void Database::commit() {
    if (depth_ == 0) throw DbError(DbError::Kind::Generic, "commit without a transaction");
    if (depth_ == 1) {
        engine_->commit();
        undo_.clear();
    } else {
        engine_->release("hd_sp" + std::to_string(depth_ - 1));
        for (auto& u : undo_)
            if (u.depth == depth_) u.depth = depth_ - 1;
    }
    --depth_;
    serials_.pop_back();
}

void Database::rollback() {
    if (depth_ == 0) return;
    // A connection that went takes its transaction with it: the level is let go all the same, and
    // what it could not undo is said after.
    std::exception_ptr failed;
    try {
        if (depth_ == 1)
            engine_->rollback();
        else
            engine_->rollbackTo("hd_sp" + std::to_string(depth_ - 1));
    } catch (const DbError&) {
        failed = std::current_exception();
    }
    // Undo what the cursors recorded at this depth, newest first.
    std::vector<std::function<void()>> run;
    while (!undo_.empty() && undo_.back().depth >= depth_) {
        run.push_back(std::move(undo_.back().fn));
        undo_.pop_back();
    }
    --depth_;
    serials_.pop_back();
    for (auto& fn : run) fn();
    if (failed) std::rethrow_exception(failed);
}

void Database::onRollback(std::function<void()> undo) {
    if (depth_ > 0) undo_.push_back({depth_, std::move(undo)});
}

std::string Database::tableSchemaText(const TableDef& t) const {
    std::string s;
    for (const auto& f : t.fields) s += f.name + " " + f.typeText() + ";";
    for (const auto& g : t.tags)
        s += std::string(g.candidate       ? "candidate "
                         : g.forNotDeleted ? "filtered "
                                           : "tag ") +
             g.name + "=" + g.expression + ";";
    for (const auto& key : t.uniqueKeys) {
        s += "unique";
        for (const auto& f : key) s += " " + f;
        s += ";";
    }
    if (!t.searched.empty()) {
        s += "searched";
        for (const auto& f : t.searched) s += " " + f;
        s += ";";
    }
    // The index of the rows marked deleted (Engine::indexDeleted), which every table has.
    return s + "deleted indexed;";
}

std::string Database::viewSchemaText(const ViewDef& v) const {
    std::string s = v.sql + ";send=" + (v.sendUpdates ? "1" : "0") + ";keys=";
    for (const auto& k : v.keyFields) s += k + ",";
    return s + ";updatable=" + (v.updatable ? "1" : "0");
}

void Database::createTable(const TableDef& t) {
    forgetStatements(t.name);
    engine_->createTable(t, false);
}

void Database::createDatabase(Dbc d, const std::function<void(const std::string&)>& progress) {
    auto say = [&](const std::string& s) {
        if (progress) progress(s);
    };
    say("Creating database...");
    WriteTransaction tx(*this);
    tx.mustBegin();
    const std::string dbc(dbcName(d));
    // Replace what the database held: its tables (rows and all) and its views.
    std::vector<std::string> old;
    engine_->query(std::string("SELECT name FROM ") + kSchemaTable + " WHERE kind='table' AND dbc=?", {dbc},
                   [&](const RowReader& r) {
                       old.push_back(r.text(0));
                       return true;
                   });
    for (const auto& n : old) engine_->exec("DROP TABLE IF EXISTS " + quote(n));
    engine_->exec(std::string("DELETE FROM ") + kSchemaTable + " WHERE dbc=?", {dbc});
    int seq = 0;
    for (const TableDef* t : catalogue_.tables(d)) {
        say("Creating table " + t->name + "...");
        createTable(*t);
        recordTable(*t, ++seq);
    }
    for (const ViewDef* v : catalogue_.views(d)) {
        say("Creating view " + v->name + "...");
        engine_->exec(std::string("INSERT INTO ") + kSchemaTable + " VALUES ('view', ?, ?, ?, ?)",
                      {v->name, dbc, int64_t{++seq}, viewSchemaText(*v)});
    }
    tx.commit();
    say("Finished.");
}

void Database::inWrite(const std::function<void()>& work) {
    WriteTransaction tx(*this);
    tx.mustBegin();
    work();
    tx.commit();
}

void Database::recordTable(const TableDef& t, int64_t seq) {
    engine_->exec(std::string("DELETE FROM ") + kSchemaTable + " WHERE kind='table' AND name=?", {t.name});
    engine_->exec(std::string("INSERT INTO ") + kSchemaTable + " VALUES ('table', ?, ?, ?, ?)",
                  {t.name, std::string(dbcName(t.dbc)), seq, tableSchemaText(t)});
}

void Database::createFreeTable(const std::string& name) {
    const TableDef* t = catalogue_.table(name);
    if (!t) throw DbError(DbError::Kind::Generic, "no table " + name);
    inWrite([&] {
        createTable(*t);
        recordTable(*t, 0);
    });
}

bool Database::tableMatches(const std::string& name) {
    const TableDef* t = catalogue_.table(name);
    if (!t) return false;
    std::vector<std::string> want{"_recno", "_del"};
    for (const auto& f : t->fields) want.push_back(f.name);
    return engine_->tableColumns(t->name) == want;
}

RestoreResult Database::rebuildTable(const std::string& name) {
    const TableDef* t = catalogue_.table(name);
    if (!t) throw DbError(DbError::Kind::Generic, "no table " + name);
    const std::string old = t->name + "__old";
    RestoreResult res;
    inWrite([&] {
        engine_->exec("DROP TABLE IF EXISTS " + quote(old));
        engine_->exec("ALTER TABLE " + quote(t->name) + " RENAME TO " + quote(old));
        // The old table's indexes keep their names: drop them so the new ones can be made.
        for (const auto& idx : engine_->indexNames(old)) engine_->exec("DROP INDEX IF EXISTS " + quote(idx));
        createTable(*t);
        res = copyRows(*engine_, old, *t, true);
        engine_->exec("DROP TABLE " + quote(old));
        recordTable(*t, 0);
    });
    return res;
}

namespace {

// The entries of a table's definition as the file keeps it ("name C(10)", "tag name=expr" …).
std::vector<std::string> entriesOf(const std::string& definition) {
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t at; (at = definition.find(';', from)) != std::string::npos; from = at + 1)
        out.push_back(definition.substr(from, at - from));
    return out;
}

bool uniqueEntry(const std::string& e) {
    return e.rfind("candidate ", 0) == 0 || e.rfind("unique", 0) == 0;
}

// The tag of an entry "tag name=expr" (also "filtered", "candidate"): its name, or "".
std::string tagName(const std::string& e) {
    const size_t sp = e.find(' '), eq = e.find('=');
    if (sp == std::string::npos || eq == std::string::npos || eq < sp) return {};
    const std::string head = e.substr(0, sp);
    if (head != "tag" && head != "filtered" && head != "candidate") return {};
    return e.substr(sp + 1, eq - sp - 1);
}

}  // namespace

bool Database::onlyIndexesDiffer(const std::string& name) {
    const TableDef* t = catalogue_.table(name);
    if (!t || !engine_->hasTable(t->name) || !tableMatches(t->name)) return false;
    std::optional<std::string> stored;
    engine_->query(std::string("SELECT definition FROM ") + kSchemaTable + " WHERE kind='table' AND name=?",
                   {t->name}, [&](const RowReader& r) {
                       stored = r.text(0);
                       return false;
                   });
    if (!stored) return false;
    const std::vector<std::string> have = entriesOf(*stored), want = entriesOf(tableSchemaText(*t));
    const size_t n = t->fields.size();
    if (have.size() < n || !std::equal(want.begin(), want.begin() + static_cast<long>(n), have.begin()))
        return false;
    // A unique key made on rows already there may find a number given twice: the rebuild sets
    // those aside; in place it would fail.
    std::vector<std::string> uh, uw;
    for (size_t i = n; i < have.size(); ++i)
        if (uniqueEntry(have[i])) uh.push_back(have[i]);
    for (size_t i = n; i < want.size(); ++i)
        if (uniqueEntry(want[i])) uw.push_back(want[i]);
    std::sort(uh.begin(), uh.end());
    std::sort(uw.begin(), uw.end());
    if (uh != uw) return false;
    // Nor when a unique index the file should hold is not there.
    std::set<std::string> present;
    for (const std::string& n : engine_->indexNames(t->name)) present.insert(upper(n));
    for (const TagDef& g : t->tags)
        if (g.candidate && !present.count(upper(t->name + "__" + g.name))) return false;
    for (size_t k = 0; k < t->uniqueKeys.size(); ++k)
        if (!present.count(upper(t->name + "__uk" + std::to_string(k + 1)))) return false;
    return true;
}

void Database::updateIndexes(const std::string& name, const std::function<void(const std::string&)>& progress) {
    const TableDef* t = catalogue_.table(name);
    if (!t) throw DbError(DbError::Kind::Generic, "no table " + name);
    std::map<std::string, std::string> storedTags;  // tag name -> entry
    std::string stored;
    engine_->query(std::string("SELECT definition FROM ") + kSchemaTable + " WHERE kind='table' AND name=?",
                   {t->name}, [&](const RowReader& r) {
                       stored = r.text(0);
                       for (const std::string& e : entriesOf(stored))
                           if (const std::string n = tagName(e); !n.empty()) storedTags[upper(n)] = e;
                       return false;
                   });
    const std::vector<std::string> want = entriesOf(tableSchemaText(*t));
    inWrite([&] {
        std::map<std::string, std::string> have;  // upper-case index name -> as the file names it
        for (const std::string& n : engine_->indexNames(t->name)) have[upper(n)] = n;
        std::set<std::string> keep{upper(t->name + "__gone")};
        for (size_t k = 0; k < t->uniqueKeys.size(); ++k) keep.insert(upper(t->name + "__uk" + std::to_string(k + 1)));
        if (!have.count(upper(t->name + "__gone"))) {
            if (progress) progress("deleted");
            engine_->indexDeleted(t->name, false);
        }
        for (const TagDef& g : t->tags) {
            const std::string idx = upper(t->name + "__" + g.name);
            keep.insert(idx);
            std::string entry;
            for (const std::string& e : want)
                if (upper(tagName(e)) == upper(g.name)) entry = e;
            const auto there = have.find(idx);
            const auto was = storedTags.find(upper(g.name));
            if (there != have.end() && was != storedTags.end() && was->second == entry) continue;
            if (progress) progress(g.name);
            if (there != have.end()) engine_->dropIndex(there->second);
            engine_->createIndex(*t, g);
        }
        for (const auto& [idx, n] : have)
            if (!keep.count(idx)) engine_->dropIndex(n);
        // The index of the searched fields' parts, made anew from the rows there.
        std::string searched, was;
        for (const std::string& e : want)
            if (e.rfind("searched", 0) == 0) searched = e;
        if (!stored.empty())
            for (const std::string& e : entriesOf(stored))
                if (e.rfind("searched", 0) == 0) was = e;
        if (searched != was || (!t->searched.empty() && !engine_->keepsParts(t->name))) {
            if (progress && !t->searched.empty()) progress("searched");
            engine_->keepParts(*t);
        }
        forgetStatements(t->name);
        recordTable(*t, 0);
    });
}

std::optional<std::vector<int64_t>> Database::containing(const std::string& table, const std::string& field,
                                                         const std::string& text, size_t atMost) {
    const TableDef* t = catalogue_.table(table);
    if (!t) return std::nullopt;
    const auto at = std::find(t->searched.begin(), t->searched.end(), field);
    if (at == t->searched.end() || !engine_->keepsParts(t->name)) return std::nullopt;
    const int64_t fieldNo = at - t->searched.begin() + 1;
    // The characters of the text; a text of one character is looked up as itself, a longer one
    // by its pairs, of which the one with the fewest rows gives the candidates.
    std::vector<std::string> chars;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        if (i + n > text.size()) n = 1;
        chars.push_back(text.substr(i, n));
        i += n;
    }
    if (chars.empty()) return std::nullopt;
    std::vector<std::string> parts;
    if (chars.size() == 1)
        parts.push_back(chars[0]);
    else
        for (size_t i = 0; i + 1 < chars.size(); ++i) parts.push_back(chars[i] + chars[i + 1]);
    std::sort(parts.begin(), parts.end());
    parts.erase(std::unique(parts.begin(), parts.end()), parts.end());
    const std::string index = quote(t->name + "__parts");
    // A pair no row holds: no row holds the text (looked at first, one entry each).
    for (const std::string& p : parts) {
        bool any = false;
        engine_->query("SELECT 1 FROM " + index + R"( WHERE "field" = ? AND "part" = ? LIMIT 1)", {fieldNo, p},
                       [&](const RowReader&) {
                           any = true;
                           return false;
                       });
        if (!any) return std::vector<int64_t>{};
    }
    std::string fewest;
    int64_t least = -1;
    for (const std::string& p : parts) {
        int64_t n = 0;
        engine_->query("SELECT count(*) FROM (SELECT 1 FROM " + index + R"( WHERE "field" = ? AND "part" = ? LIMIT ?))",
                       {fieldNo, p, static_cast<int64_t>(atMost + 1)}, [&](const RowReader& r) {
                           n = r.int64(0);
                           return false;
                       });
        if (least < 0 || n < least) least = n, fewest = p;
    }
    if (least > static_cast<int64_t>(atMost)) return std::nullopt;
    std::vector<int64_t> out;
    if (least == 0) return out;
    engine_->query(R"(SELECT "recno" FROM )" + index + R"( WHERE "field" = ? AND "part" = ?)", {fieldNo, fewest},
                   [&](const RowReader& r) {
                       out.push_back(r.int64(0));
                       return true;
                   });
    return out;
}

namespace {

// The catalogue as the file would record it, in one number.
std::string fingerprint(const std::vector<std::string>& texts) {
    unsigned long long h = 1469598103934665603ull;
    for (const std::string& t : texts) {
        for (unsigned char c : t) {
            h ^= c;
            h *= 1099511628211ull;
        }
        h ^= 0xff;
        h *= 1099511628211ull;
    }
    char b[17];
    std::snprintf(b, sizeof b, "%016llx", h);
    return b;
}

}  // namespace

bool Database::structureCurrent() {
    const std::optional<int64_t> version = engine_->structureVersion();
    if (!version) return false;
    std::vector<std::string> texts;
    for (const TableDef& t : catalogue_.tables()) texts.push_back(t.name + "|" + tableSchemaText(t));
    for (const ViewDef& v : catalogue_.views()) texts.push_back(v.name + "|" + viewSchemaText(v));
    bool current = false;
    engine_->query(std::string("SELECT seq, definition FROM ") + kSchemaTable +
                       " WHERE kind='version' AND name='catalogue'",
                   {}, [&](const RowReader& r) {
                       current = r.int64(0) == *version && r.text(1) == fingerprint(texts);
                       return false;
                   });
    return current;
}

void Database::markStructureCurrent() {
    const std::optional<int64_t> version = engine_->structureVersion();
    if (!version) return;
    std::vector<std::string> texts;
    for (const TableDef& t : catalogue_.tables()) texts.push_back(t.name + "|" + tableSchemaText(t));
    for (const ViewDef& v : catalogue_.views()) texts.push_back(v.name + "|" + viewSchemaText(v));
    // Rows of the bookkeeping table change no structure: the version read stays what it is.
    inWrite([&] {
        engine_->exec(std::string("DELETE FROM ") + kSchemaTable + " WHERE kind='version' AND name='catalogue'");
        engine_->exec(std::string("INSERT INTO ") + kSchemaTable + " VALUES ('version', 'catalogue', '-', ?, ?)",
                      {*version, fingerprint(texts)});
    });
}

namespace {

// The columns rows are copied by: those the source shares with the table as it now is.
struct CopyColumns {
    bool hasRecno = false, hasDel = false;
    bool keepRecno = false;
    std::vector<const FieldDef*> common;
    std::string select;        // the source's columns, "_recno" and "_del" (or 0) first
    std::string names, marks;  // the INSERT's columns and its '?'s
    size_t perRow() const { return common.size() + (keepRecno ? 2 : 0); }
};

CopyColumns copyColumns(Engine& from, const std::string& fromTable, const TableDef& t, bool keepRecno) {
    CopyColumns c;
    c.keepRecno = keepRecno;
    auto cols = from.tableColumns(fromTable);
    auto has = [&](const char* n) { return std::find(cols.begin(), cols.end(), n) != cols.end(); };
    c.hasRecno = has("_recno");
    c.hasDel = has("_del");
    c.select = std::string(c.hasRecno ? R"("_recno")" : "0") + ", " + (c.hasDel ? R"("_del")" : "0");
    for (const auto& n : cols) {
        const FieldDef* f = t.field(n);
        if (!f || n.empty() || n[0] == '_') continue;
        c.common.push_back(f);
        c.select += ", " + Database::quote(n);
    }
    c.names = keepRecno ? R"("_recno", "_del")" : "";
    c.marks = keepRecno ? "?, ?" : "";
    for (const FieldDef* f : c.common) {
        c.names += (c.names.empty() ? "" : ", ") + Database::quote(f->name);
        c.marks += c.marks.empty() ? "?" : ", ?";
    }
    return c;
}

// A row read and fitted to the fields as they now are.
struct CopyRow {
    int64_t recno = 0, del = 0;
    SqlParams p;
    std::vector<Value> vals;
};

// A stored number as text, for the list of those too wide.
std::string shownNumber(const SqlValue& raw) {
    return std::holds_alternative<double>(raw)        ? Decimal::fromDouble(std::get<double>(raw)).toString()
           : std::holds_alternative<int64_t>(raw)     ? std::to_string(std::get<int64_t>(raw))
           : std::holds_alternative<std::string>(raw) ? std::get<std::string>(raw)
                                                      : std::string();
}

// `seen` numbers the rows of a source without "_recno".
CopyRow readCopyRow(const RowReader& r, const CopyColumns& c, int64_t& seen, RestoreResult& res) {
    CopyRow row;
    row.recno = c.hasRecno ? r.int64(0) : ++seen;
    row.del = c.hasDel ? r.int64(1) : 0;
    if (c.keepRecno) row.p = {row.recno, row.del};
    for (size_t i = 0; i < c.common.size(); ++i) {
        const SqlValue raw = r.value(static_cast<int>(i + 2));
        Value fit;
        try {
            fit = Database::fromSql(raw, *c.common[i]).fitted(*c.common[i]);
        } catch (const DecimalOverflow&) {
            // A number too wide for the field as it now is: 0, and said.
            fit = Value::empty(c.common[i]->type());
            res.tooWide.push_back({row.recno, c.common[i]->name, shownNumber(raw)});
        }
        row.p.push_back(Database::toSql(fit, c.common[i]->type()));
        row.vals.push_back(std::move(fit));
    }
    return row;
}

// "UNIQUE constraint failed: INP.tradeno [...]" says "repeated key: tradeno".
std::string repeatReason(const DbError& e, const std::string& table) {
    std::string reason = e.what();
    if (auto cut = reason.find(" ["); cut != std::string::npos) reason.resize(cut);
    if (auto at = reason.find("constraint failed: "); at != std::string::npos) {
        std::string keys = reason.substr(at + 19);
        for (size_t q; (q = keys.find(table + ".")) != std::string::npos;) keys.erase(q, table.size() + 1);
        reason = "repeated key: " + keys;
    }
    return reason;
}

// Writes the copied rows into the table; a row whose key is given twice is kept aside whole, and
// the rest goes on.
class RowWriter {
public:
    RowWriter(Engine& to, const TableDef& t, const CopyColumns& c, RestoreResult& res)
        : to_(to),
          t_(t),
          c_(c),
          res_(res),
          insert_("INSERT INTO " + Database::quote(t.name) + " (" + c.names + ") VALUES (" + c.marks + ")"),
          guarded_(to.kind() == EngineKind::Postgres),
          batch_(std::max<size_t>(1, std::min<size_t>(100, 30000 / std::max<size_t>(c.perRow(), 1)))) {}

    void add(CopyRow row) {
        if (!guarded_) {
            insertOne(row);
            return;
        }
        chunk_.push_back(std::move(row));
        if (chunk_.size() >= 10 * batch_) flush();
    }
    void finish() { flush(); }
    bool madeAside() const { return !asideInsert_.empty(); }

private:
    void insertOne(const CopyRow& row) {
        try {
            to_.exec(insert_, row.p);
            ++res_.restored;
        } catch (const DbError& e) {
            if (e.kind != DbError::Kind::Constraint) throw;
            setAside(row, e);
        }
    }

    // The table aside is made on the first repeated key, by the engine like any other (no tags).
    void makeAside() {
        res_.asideTable = t_.name + "__REPEAT";
        for (int n = 2; to_.hasTable(res_.asideTable); ++n)
            res_.asideTable = t_.name + "__REPEAT" + std::to_string(n);
        TableDef aside;
        aside.name = res_.asideTable;
        aside.dbc = t_.dbc;
        aside.fields.push_back({"_reason", M()});
        std::string an = R"("_recno", "_del", "_reason")", am = "?, ?, ?";
        for (const FieldDef* f : c_.common) {
            aside.fields.push_back(*f);
            an += ", " + Database::quote(f->name);
            am += ", ?";
        }
        to_.createTable(aside, false, false);
        asideInsert_ =
            "INSERT INTO " + Database::quote(res_.asideTable) + " (" + an + ") VALUES (" + am + ")";
    }

    void setAside(const CopyRow& row, const DbError& e) {
        if (asideInsert_.empty()) makeAside();
        const std::string reason = repeatReason(e, t_.name);
        SqlParams a{row.recno, row.del, reason};
        RestoreResult::Aside kept{row.recno, reason, {}};
        for (size_t i = 0; i < c_.common.size(); ++i) {
            a.push_back(row.p[i + (c_.keepRecno ? 2 : 0)]);
            kept.values.push_back(std::string(row.vals[i].text()));
        }
        to_.exec(asideInsert_, a);
        res_.aside.push_back(std::move(kept));
    }

    // A server ends the transaction at a refused statement: rows go in chunks, each under a
    // savepoint and several rows to a statement (each statement a round trip); a chunk that meets
    // a repeated key goes again row by row under savepoints.
    void insertRows(size_t from, size_t n) {
        std::string& sql = batched_[n];
        if (sql.empty()) {
            sql = "INSERT INTO " + Database::quote(t_.name) + " (" + c_.names + ") VALUES ";
            for (size_t k = 0; k < n; ++k) sql += (k ? ", (" : "(") + c_.marks + ")";
        }
        SqlParams all;
        all.reserve(n * c_.perRow());
        for (size_t k = from; k < from + n; ++k)
            all.insert(all.end(), chunk_[k].p.begin(), chunk_[k].p.end());
        to_.exec(sql, all);
        res_.restored += static_cast<int64_t>(n);
    }

    void flush() {
        if (chunk_.empty()) return;
        to_.savepoint("hd_copy");
        const int64_t before = res_.restored;
        try {
            for (size_t at = 0; at < chunk_.size(); at += batch_)
                insertRows(at, std::min(batch_, chunk_.size() - at));
            to_.release("hd_copy");
        } catch (const DbError& e) {
            to_.rollbackTo("hd_copy");
            if (e.kind != DbError::Kind::Constraint) throw;
            res_.restored = before;
            for (const CopyRow& row : chunk_) insertGuarded(row);
        }
        chunk_.clear();
    }

    void insertGuarded(const CopyRow& row) {
        to_.savepoint("hd_row");
        try {
            to_.exec(insert_, row.p);
            ++res_.restored;
            to_.release("hd_row");
        } catch (const DbError& e2) {
            to_.rollbackTo("hd_row");
            if (e2.kind != DbError::Kind::Constraint) throw;
            setAside(row, e2);
        }
    }

    Engine& to_;
    const TableDef& t_;
    const CopyColumns& c_;
    RestoreResult& res_;
    const std::string insert_;
    std::string asideInsert_;
    const bool guarded_;
    const size_t batch_;
    std::map<size_t, std::string> batched_;  // the INSERT of n rows
    std::vector<CopyRow> chunk_;
};

}  // namespace

RestoreResult Database::copyRows(Engine& from, const std::string& fromTable, const TableDef& t,
                                 bool keepRecno) {
    RestoreResult res;
    res.table = t.name;
    const CopyColumns cols = copyColumns(from, fromTable, t, keepRecno);
    if (cols.names.empty()) return res;
    RowWriter writer(*engine_, t, cols, res);
    // Counted once at the end, not row by row.
    engine_->keepCount(t.name, false, false);
    int64_t seen = 0;
    auto rows = from.stream("SELECT " + cols.select + " FROM " + quote(fromTable) +
                                (keepRecno || !cols.hasDel ? "" : R"( WHERE "_del" = 0)") +
                                (cols.hasRecno ? R"( ORDER BY "_recno")" : ""),
                            {});
    while (rows->next()) writer.add(readCopyRow(rows->row(), cols, seen, res));
    writer.finish();
    rows.reset();
    engine_->keepCount(t.name, false, true);
    if (keepRecno) engine_->recnosWritten(t.name, false);
    if (writer.madeAside()) engine_->recnosWritten(res.asideTable, false);
    return res;
}

std::vector<Dbc> Database::createMissing(const std::function<void(const std::string&)>& progress) {
    auto say = [&](const std::string& m) {
        if (progress) progress(m);
    };
    std::map<std::string, std::string> views;
    engine_->query(std::string("SELECT name, definition FROM ") + kSchemaTable + " WHERE kind='view'", {},
                   [&](const RowReader& r) {
                       views[r.text(0)] = r.text(1);
                       return true;
                   });
    std::vector<Dbc> made;
    for (Dbc d : {Dbc::YF, Dbc::LQ, Dbc::HK, Dbc::OI}) {
        auto tables = catalogue_.tables(d);
        if (tables.empty()) continue;
        std::vector<std::pair<const TableDef*, int64_t>> missing;
        int64_t seq = 0;
        for (const TableDef* t : tables) {
            ++seq;
            if (!engine_->hasTable(t->name)) missing.push_back({t, seq});
        }
        std::vector<std::pair<const ViewDef*, int64_t>> viewsDue;
        for (const ViewDef* v : catalogue_.views(d)) {
            ++seq;
            auto it = views.find(v->name);
            if (it == views.end() || it->second != viewSchemaText(*v)) viewsDue.push_back({v, seq});
        }
        if (missing.empty() && viewsDue.empty()) continue;
        // Only what is not there: a database that lacks one table keeps the rows of all the others.
        say("Creating database...");
        inWrite([&] {
            for (auto [t, n] : missing) {
                say("Creating table " + t->name + "...");
                createTable(*t);
                recordTable(*t, n);
            }
            for (auto [v, n] : viewsDue) {
                say("Creating view " + v->name + "...");
                engine_->exec(std::string("DELETE FROM ") + kSchemaTable + " WHERE kind='view' AND name=?",
                              {v->name});
                engine_->exec(std::string("INSERT INTO ") + kSchemaTable + " VALUES ('view', ?, ?, ?, ?)",
                              {v->name, std::string(dbcName(d)), n, viewSchemaText(*v)});
            }
        });
        say("Finished.");
        made.push_back(d);
    }
    return made;
}

std::vector<std::string> Database::tablesToUpdate() {
    std::vector<std::string> out;
    for (const std::string& line : compareStructure()) {
        // "table NAME: fields differ" and the like; a missing table is createMissing's.
        if (line.rfind("table ", 0) != 0 || line.find(" is missing") != std::string::npos) continue;
        std::string name = line.substr(6, line.find(':') - 6);
        if (out.empty() || out.back() != name) out.push_back(name);
    }
    return out;
}

std::vector<std::string> Database::compareStructure(std::optional<Dbc> only) {
    std::vector<std::string> diffs;
    std::map<std::string, std::string> stored;
    engine_->query(std::string("SELECT kind, name, definition FROM ") + kSchemaTable, {},
                   [&](const RowReader& r) {
                       stored[r.text(0) + ":" + r.text(1)] = r.text(2);
                       return true;
                   });
    for (const auto& t : catalogue_.tables()) {
        if (only && t.dbc != *only) continue;
        if (!engine_->hasTable(t.name)) {
            diffs.push_back("table " + t.name + " is missing");
            continue;
        }
        std::vector<std::string> want{"_recno", "_del"};
        for (const auto& f : t.fields) want.push_back(f.name);
        if (engine_->tableColumns(t.name) != want) diffs.push_back("table " + t.name + ": fields differ");
        auto it = stored.find("table:" + t.name);
        if (it == stored.end() || it->second != tableSchemaText(t))
            diffs.push_back("table " + t.name + ": definition differs");
        // Names without regard to case: a server keeps them in lower case.
        std::vector<std::string> idx{upper(t.name + "__gone")}, have;
        for (const auto& g : t.tags) idx.push_back(upper(t.name + "__" + g.name));
        for (size_t k = 0; k < t.uniqueKeys.size(); ++k)
            idx.push_back(upper(t.name + "__uk" + std::to_string(k + 1)));
        for (const auto& n : engine_->indexNames(t.name)) have.push_back(upper(n));
        std::sort(idx.begin(), idx.end());
        std::sort(have.begin(), have.end());
        if (have != idx) diffs.push_back("table " + t.name + ": index tags differ");
    }
    for (const auto& v : catalogue_.views()) {
        if (only && v.dbc != *only) continue;
        auto it = stored.find("view:" + v.name);
        if (it == stored.end())
            diffs.push_back("view " + v.name + " is missing");
        else if (it->second != viewSchemaText(v))
            diffs.push_back("view " + v.name + ": definition differs");
    }
    return diffs;
}

RestoreResult Database::appendFrom(const std::string& otherFile, const std::string& table) {
    const TableDef* t = catalogue_.table(table);
    if (!t) throw DbError(DbError::Kind::Generic, "no table " + table);
    auto other = openEngine(otherFile);
    RestoreResult res;
    res.table = t->name;
    if (!other->hasTable(t->name)) return res;
    inWrite([&] { res = copyRows(*other, t->name, *t, false); });
    return res;
}

const TableDef* Database::tableDef(const std::string& name) const {
    if (const TableDef* t = catalogue_.table(name)) return t;
    auto it = work_.find(upper(name));
    return it == work_.end() ? nullptr : it->second.get();
}

const TableDef& Database::createWorkTable(const std::string& name, std::vector<FieldDef> fields,
                                          bool counted) {
    TableDef t;
    t.name = upper(name);
    t.dbc = Dbc::Free;
    t.fields = std::move(fields);
    for (auto& f : t.fields) {
        std::string l;
        for (char c : f.name) l += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        f.name = l;
    }
    if (catalogue_.table(t.name))
        throw DbError(DbError::Kind::Generic, t.name + " is a table of the databases");
    std::set<std::string> seen;
    for (const auto& f : t.fields)
        if (f.name.empty() || !seen.insert(f.name).second)
            throw DbError(DbError::Kind::Generic, "bad or repeated column name in work table " + t.name);
    forgetStatements(t.name);
    engine_->createTable(t, true, counted);
    // A new definition: cursors still open on the old table keep theirs.
    auto def = std::make_shared<const TableDef>(std::move(t));
    work_[def->name] = def;
    if (depth_ > 0) {
        // Made inside a caller's transaction: a rollback takes the table away again.
        std::string n = def->name;
        onRollback([this, n] { work_.erase(n); });
    }
    return *def;
}

bool Database::dropWorkTable(const std::string& name) {
    auto it = work_.find(upper(name));
    if (it == work_.end()) return false;
    forgetStatements(it->first);
    engine_->dropTable(it->first, true);
    work_.erase(it);
    return true;
}

bool Database::isWorkTable(const std::string& name) const {
    return work_.count(upper(name)) > 0;
}

std::shared_ptr<const TableDef> Database::workTableDef(const std::string& name) const {
    auto it = work_.find(upper(name));
    return it == work_.end() ? nullptr : it->second;
}

std::vector<Database::ColumnInfo> Database::columnsOf(const std::string& sql) {
    std::vector<ColumnInfo> out;
    for (const auto& c : engine_->columns(sql)) out.push_back({c.name, c.originTable, c.originColumn});
    return out;
}

void Database::inRead(const std::function<void()>& work) {
    const bool own = depth_ == 0 && reading_ == 0;
    if (own) engine_->beginRead();
    ++reading_;
    try {
        work();
        --reading_;
        if (own) engine_->commit();
    } catch (...) {
        --reading_;
        if (own) engine_->rollback();
        throw;
    }
}

Database::QueryShape Database::queryShape(const Sql& sql, const SqlParams& params,
                                          const std::vector<FieldDef>& hints) {
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    QueryShape shape;
    std::vector<bool> typed;
    int i = 0;
    for (const auto& col : engine_->columns(sql.text())) {
        std::string name = lower(col.name);
        auto dot = name.rfind('.');
        if (dot != std::string::npos) name = name.substr(dot + 1);
        if (name.empty() || name[0] == '_') name = "exp_" + std::to_string(i + 1);
        for (auto& f : shape.fields)
            if (f.name == name) name += "_" + std::to_string(i + 1);
        FieldDef f{name, C(1)};
        bool known = false, stored = false;
        for (const auto& h : hints)
            if (lower(h.name) == name) f.kind = h.kind, known = true;
        if (!known)
            if (const TableDef* t = tableDef(col.originTable))
                if (const FieldDef* of = t->field(col.originColumn)) {
                    f.kind = of->kind;
                    known = true;
                    stored = true;
                }
        shape.fields.push_back(f);
        typed.push_back(known);
        shape.asStored.push_back(stored);
        ++i;
    }
    if (std::find(typed.begin(), typed.end(), false) == typed.end()) return shape;
    // A computed column without a hint takes its type from what its values are.
    std::vector<bool> real(shape.fields.size()), integer(shape.fields.size());
    std::vector<int> width(shape.fields.size(), 1);
    auto rows = engine_->stream(sql.text(), params);
    while (rows->next()) {
        const RowReader& r = rows->row();
        for (size_t k = 0; k < shape.fields.size(); ++k) {
            if (typed[k]) continue;
            SqlValue v = r.value(static_cast<int>(k));
            if (std::holds_alternative<double>(v))
                real[k] = true;
            else if (std::holds_alternative<int64_t>(v))
                integer[k] = true;
            else if (auto s = std::get_if<std::string>(&v))
                width[k] = std::max(width[k], cp950::width(*s));
        }
    }
    for (size_t k = 0; k < shape.fields.size(); ++k) {
        if (typed[k]) continue;
        if (real[k])
            shape.fields[k].kind = N(20, 5);
        else if (integer[k])
            shape.fields[k].kind = N(20, 0);
        else
            shape.fields[k].kind = width[k] > 254 ? M() : C(width[k]);
    }
    return shape;
}

void Database::queryRows(const Sql& sql, const SqlParams& params, const QueryShape& shape, size_t batch,
                         const std::function<bool(std::vector<SqlParams>& rows)>& onBatch) {
    const std::vector<FieldDef>& fields = shape.fields;
    std::vector<SqlParams> rows;
    rows.reserve(batch);
    auto stream = engine_->stream(sql.text(), params);
    while (stream->next()) {
        const RowReader& r = stream->row();
        SqlParams p(fields.size());
        for (size_t k = 0; k < fields.size(); ++k) {
            SqlValue v = r.value(static_cast<int>(k));
            p[k] = shape.asStored[k] && v.index() != 0 ? std::move(v)
                                                        : toSql(fromSql(v, fields[k]), fields[k].type());
        }
        rows.push_back(std::move(p));
        if (rows.size() >= batch) {
            if (!onBatch(rows)) return;
            rows.clear();
        }
    }
    if (!rows.empty()) onBatch(rows);
}

int64_t Database::execute(const Sql& sql, const SqlParams& params) {
    return engine_->exec(sql.text(), params);
}

void Database::query(const Sql& sql, const SqlParams& params,
                     const std::function<bool(const RowReader&)>& onRow) {
    engine_->query(sql.text(), params, onRow);
}

Statement& Database::statement(const std::string& key, const std::function<std::string()>& sql) {
    auto it = statements_.find(key);
    if (it != statements_.end()) return *it->second;
    return *statements_.emplace(key, engine_->prepare(sql())).first->second;
}

void Database::forgetStatements(const std::string& table) {
    const std::string head = upper(table) + "|";
    for (auto it = statements_.begin(); it != statements_.end();)
        it = it->first.compare(0, head.size(), head) == 0 ? statements_.erase(it) : std::next(it);
}

SqlValue Database::fieldValue(const std::string& table, const std::string& field, const Value& v) const {
    const TableDef* t = tableDef(table);
    if (!t) throw DbError(DbError::Kind::Generic, "no table " + table);
    const FieldDef* f = t->field(field);
    if (!f) throw DbError(DbError::Kind::Generic, t->name + " has no field " + field);
    return toSql(v.fitted(*f), f->type());
}

int64_t Database::addTo(const std::string& table, const std::vector<std::pair<std::string, Value>>& match,
                        const std::vector<std::pair<std::string, Decimal>>& amounts) {
    const TableDef* t = tableDef(table);
    if (!t) throw DbError(DbError::Kind::Generic, "no table " + table);
    if (amounts.empty()) return 0;
    std::string key = t->name + "|add";
    SqlParams p;
    std::vector<const FieldDef*> set, where;
    for (const auto& [name, amount] : amounts) {
        const FieldDef* f = t->field(name);
        if (!f || (f->type() != FieldType::N && f->type() != FieldType::I))
            throw DbError(DbError::Kind::Generic, t->name + " has no number field " + name);
        set.push_back(f);
        key += " " + f->name;
        p.push_back(f->type() == FieldType::I ? SqlValue(static_cast<int64_t>(amount.round(0).toInt()))
                                              : SqlValue(amount.round(f->decimals()).toDouble()));
    }
    key += " |";
    for (const auto& [name, v] : match) {
        const FieldDef* f = t->field(name);
        if (!f) throw DbError(DbError::Kind::Generic, t->name + " has no field " + name);
        where.push_back(f);
        key += " " + f->name;
        p.push_back(toSql(v.fitted(*f), f->type()));
    }
    Statement& st = statement(key, [&] {
        std::string sql = "UPDATE " + quote(t->name) + " SET ";
        for (size_t i = 0; i < set.size(); ++i) {
            const std::string col = quote(set[i]->name);
            sql += (i ? ", " : "") + col + " = " +
                   (set[i]->type() == FieldType::I ? col + " + ?"
                                                   : engine_->plusRounded(col, set[i]->decimals()));
        }
        sql += R"( WHERE "_del" = 0)";
        for (const FieldDef* f : where) sql += " AND " + quote(f->name) + " = ?";
        sql += " RETURNING ";
        for (size_t i = 0; i < set.size(); ++i) sql += (i ? ", " : "") + quote(set[i]->name);
        return sql;
    });
    // The sums as they now stand: one that its field cannot hold refuses the whole add, and the
    // transaction it is in with it, so no wider value is ever stored.
    auto run = [&] {
        int64_t rows = 0;
        st.each(p, [&](const RowReader& r) {
            ++rows;
            for (size_t i = 0; i < set.size(); ++i) {
                const FieldDef& f = *set[i];
                const int c = static_cast<int>(i);
                if (f.type() == FieldType::I) {
                    const int64_t v = r.int64(c);
                    if (v < INT32_MIN || v > INT32_MAX) throw FieldOverflow(t->name, f, std::to_string(v));
                } else if (const double v = r.real(c);
                           !std::isfinite(v) || std::fabs(v) >= 1e30 ||
                           !Decimal::fromDouble(v, f.decimals()).fits(f.width(), f.decimals())) {
                    throw FieldOverflow(t->name, f,
                                        std::isfinite(v) && std::fabs(v) < 1e30
                                            ? Decimal::fromDouble(v, f.decimals()).toString()
                                            : std::to_string(v));
                }
            }
            return true;
        });
        return rows;
    };
    if (depth_ > 0) return run();
    int64_t rows = 0;
    inWrite([&] { rows = run(); });
    return rows;
}

void Database::refuseWide(const std::string& table, const std::vector<std::string>& fields) {
    const TableDef* t = tableDef(table);
    if (!t) throw DbError(DbError::Kind::Generic, "no table " + table);
    for (const std::string& name : fields) {
        const FieldDef* f = t->field(name);
        if (!f || f->type() != FieldType::N)
            throw DbError(DbError::Kind::Generic, t->name + " has no number field " + name);
        const std::string col = quote(f->name);
        std::optional<double> wide;
        engine_->query("SELECT " + col + " FROM " + quote(t->name) + R"( WHERE "_del" = 0 AND ()" + col +
                           " > ? OR " + col + " < ?) LIMIT 1",
                       {Decimal::largest(f->width(), f->decimals()).toDouble(),
                        Decimal::smallest(f->width(), f->decimals()).toDouble()},
                       [&](const RowReader& r) {
                           wide = r.real(0);
                           return false;
                       });
        if (wide)
            throw FieldOverflow(t->name, *f,
                                std::isfinite(*wide) && std::fabs(*wide) < 1e30
                                    ? Decimal::fromDouble(*wide, f->decimals()).toString()
                                    : std::to_string(*wide));
    }
}

void Database::backupTo(const std::string& target, const CopyProgress& progress) {
    if (!onServer()) return engine_->backupTo(target, progress);
    // One snapshot of the server while the copy reads; the copy is a data file like any other.
    const bool own = depth_ == 0;
    if (own) engine_->beginRead();
    try {
        {
            auto copy = Database::open(target, catalogue_);
            const long long tables = static_cast<long long>(catalogue_.tables().size());
            long long done = 0;
            copy->copyAllFrom(*engine_, [&](const std::string&) {
                if (progress && !progress(done++, tables))
                    throw DbError(DbError::Kind::Generic, "backup stopped");
            });
        }
        if (own) engine_->commit();
    } catch (...) {
        if (own) engine_->rollback();
        throw;
    }
    std::error_code ec;
    std::filesystem::remove(target + "-use", ec);
}

std::vector<RestoreResult> Database::copyAllFrom(const std::string& source,
                                                 const std::function<void(const std::string&)>& progress) {
    if (source == path_) throw DbError(DbError::Kind::Generic, "the source is this data itself");
    auto from = openEngine(source);
    // The source read as one state of it.
    from->beginRead();
    try {
        auto out = copyAllFrom(*from, progress);
        from->commit();
        return out;
    } catch (...) {
        from->rollback();
        throw;
    }
}

std::vector<RestoreResult> Database::copyAllFrom(Engine& from,
                                                 const std::function<void(const std::string&)>& progress) {
    std::vector<RestoreResult> out;
    createMissing();
    inWrite([&] {
        for (const TableDef& t : catalogue_.tables()) {
            if (t.dbc == Dbc::Free || !engine_->hasTable(t.name)) continue;
            bool rows = false;
            engine_->query("SELECT 1 FROM " + quote(t.name) + " LIMIT 1", {}, [&](const RowReader&) {
                rows = true;
                return false;
            });
            if (rows)
                throw DbError(DbError::Kind::Generic, path_ + " is not empty: " + t.name + " holds rows");
        }
        for (const TableDef& t : catalogue_.tables()) {
            if (t.dbc == Dbc::Free || !from.hasTable(t.name)) continue;
            if (progress) progress(t.name);
            out.push_back(copyRows(from, t.name, t, true));
        }
    });
    return out;
}

std::optional<Holder> Database::takeFile() {
    return uses_->acquireExclusive("");
}
void Database::releaseFile() {
    uses_->releaseExclusive("");
}

int64_t Database::pack(const std::string& table) {
    const TableDef* t = tableDef(table);
    if (!t) throw DbError(DbError::Kind::Generic, "no table " + table);
    int64_t n = 0;
    inWrite([&] { n = engine_->exec("DELETE FROM " + quote(t->name) + R"( WHERE "_del" <> 0)"); });
    return n;
}

}  // namespace hd::db
