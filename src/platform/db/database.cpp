#include "platform/db/database.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

namespace hd::db {

namespace {

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The layer's own bookkeeping: what each database holds, written as the catalogue declares it, so
// the structure comparison can see widths that SQLite does not keep.
constexpr const char* kSchemaTable = "_hd_schema";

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
        case FieldType::M: return v.text();
        case FieldType::N: return v.number().toDouble();
        case FieldType::I: return v.integer();
        case FieldType::D: return v.date().toIso();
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
    try {
        while (depth_ > 0) rollback();
    } catch (...) {
    }
}

std::unique_ptr<Database> Database::open(const std::string& path, const Catalogue& catalogue) {
    std::unique_ptr<Database> db(new Database(path, catalogue));
    db->engine_ = openSqlite(path);
    db->uses_ = std::make_unique<TableUse>(path);
    // Every open of the file is a shared claim on the whole of it, so maintenance can know it is alone.
    if (auto h = db->uses_->acquireShared(""))
        throw DbError(DbError::Kind::Busy, "the data file is in exclusive use by " + h->describe());
    db->engine_->exec(std::string("CREATE TABLE IF NOT EXISTS ") + kSchemaTable +
                      " (kind TEXT NOT NULL, name TEXT NOT NULL, dbc TEXT NOT NULL, seq INTEGER NOT NULL,"
                      " definition TEXT NOT NULL, PRIMARY KEY (kind, name))");
    return db;
}

void Database::setLockAttemptMs(int ms) { engine_->setBusyTimeoutMs(ms); }

bool Database::begin() {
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
}

void Database::rollback() {
    if (depth_ == 0) return;
    if (depth_ == 1) engine_->rollback();
    else engine_->rollbackTo("hd_sp" + std::to_string(depth_ - 1));
    // Undo what the cursors recorded at this depth, newest first.
    std::vector<std::function<void()>> run;
    while (!undo_.empty() && undo_.back().depth >= depth_) {
        run.push_back(std::move(undo_.back().fn));
        undo_.pop_back();
    }
    --depth_;
    for (auto& fn : run) fn();
}

void Database::onRollback(std::function<void()> undo) {
    if (depth_ > 0) undo_.push_back({depth_, std::move(undo)});
}

std::string Database::tableSchemaText(const TableDef& t) const {
    std::string s;
    for (const auto& f : t.fields) s += f.name + " " + f.typeText() + ";";
    for (const auto& g : t.tags)
        s += std::string(g.candidate ? "candidate " : g.forNotDeleted ? "filtered " : "tag ") + g.name + "=" +
             g.expression + ";";
    for (const auto& key : t.uniqueKeys) {
        s += "unique";
        for (const auto& f : key) s += " " + f;
        s += ";";
    }
    return s;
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
    if (!begin()) throw DbError(DbError::Kind::Busy, "the data file is locked");
    try {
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
        commit();
    } catch (...) {
        rollback();
        throw;
    }
    say("Finished.");
}

void Database::inWrite(const std::function<void()>& work) {
    if (!begin()) throw DbError(DbError::Kind::Busy, "the data file is locked");
    try {
        work();
        commit();
    } catch (...) {
        rollback();
        throw;
    }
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

void Database::rebuildTable(const std::string& name) {
    const TableDef* t = catalogue_.table(name);
    if (!t) throw DbError(DbError::Kind::Generic, "no table " + name);
    const std::string old = t->name + "__old";
    inWrite([&] {
        engine_->exec("DROP TABLE IF EXISTS " + quote(old));
        engine_->exec("ALTER TABLE " + quote(t->name) + " RENAME TO " + quote(old));
        // The old table's indexes keep their names: drop them so the new ones can be made.
        for (const auto& idx : engine_->indexNames(old)) engine_->exec("DROP INDEX IF EXISTS " + quote(idx));
        createTable(*t);
        // Rows keep their record numbers and marks; each value is fitted to its field as it now is.
        auto cols = engine_->tableColumns(old);
        std::vector<const FieldDef*> common;
        std::string select = "\"_recno\", " + std::string(std::find(cols.begin(), cols.end(), "_del") != cols.end() ? "\"_del\"" : "0");
        std::string insert = "INSERT INTO " + quote(t->name) + " (\"_recno\", \"_del\"";
        std::string marks = "?, ?";
        for (const auto& c : cols) {
            const FieldDef* f = t->field(c);
            if (!f || c.empty() || c[0] == '_') continue;
            common.push_back(f);
            select += ", " + quote(c);
            insert += ", " + quote(f->name);
            marks += ", ?";
        }
        insert += ") VALUES (" + marks + ")";
        engine_->query("SELECT " + select + " FROM " + quote(old) + " ORDER BY \"_recno\"", {}, [&](const RowReader& r) {
            SqlParams p{r.int64(0), r.int64(1)};
            for (size_t i = 0; i < common.size(); ++i) {
                Value fit;
                try {
                    fit = fromSql(r.value(static_cast<int>(i + 2)), *common[i]).fitted(*common[i]);
                } catch (const DecimalOverflow&) {
                    fit = Value::empty(common[i]->type());  // a number too wide for the field as it now is
                }
                p.push_back(toSql(fit, common[i]->type()));
            }
            engine_->exec(insert, p);
            return true;
        });
        engine_->exec("DROP TABLE " + quote(old));
        recordTable(*t, 0);
    });
}

std::vector<Dbc> Database::createMissing(const std::function<void(const std::string&)>& progress) {
    std::vector<Dbc> made;
    for (Dbc d : {Dbc::YF, Dbc::LQ, Dbc::HK, Dbc::OI}) {
        auto tables = catalogue_.tables(d);
        if (tables.empty()) continue;
        bool missing = false;
        for (const TableDef* t : tables)
            if (!engine_->hasTable(t->name)) missing = true;
        if (missing) {
            createDatabase(d, progress);
            made.push_back(d);
        }
    }
    return made;
}

std::vector<std::string> Database::compareStructure(std::optional<Dbc> only) {
    std::vector<std::string> diffs;
    std::map<std::string, std::string> stored;
    engine_->query(std::string("SELECT kind, name, definition FROM ") + kSchemaTable, {}, [&](const RowReader& r) {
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
        std::vector<std::string> idx;
        for (const auto& g : t.tags) idx.push_back(t.name + "__" + g.name);
        for (size_t k = 0; k < t.uniqueKeys.size(); ++k) idx.push_back(t.name + "__uk" + std::to_string(k + 1));
        std::sort(idx.begin(), idx.end());
        if (engine_->indexNames(t.name) != idx) diffs.push_back("table " + t.name + ": index tags differ");
    }
    for (const auto& v : catalogue_.views()) {
        if (only && v.dbc != *only) continue;
        auto it = stored.find("view:" + v.name);
        if (it == stored.end()) diffs.push_back("view " + v.name + " is missing");
        else if (it->second != viewSchemaText(v)) diffs.push_back("view " + v.name + ": definition differs");
    }
    return diffs;
}

int64_t Database::appendFrom(const std::string& otherFile, const std::string& table) {
    const TableDef* t = catalogue_.table(table);
    if (!t) throw DbError(DbError::Kind::Generic, "no table " + table);
    auto other = openSqlite(otherFile);
    if (!other->hasTable(t->name)) return 0;
    auto cols = other->tableColumns(t->name);
    bool hasDel = std::find(cols.begin(), cols.end(), "_del") != cols.end();
    std::vector<const FieldDef*> common;
    std::string select;
    for (const auto& c : cols) {
        const FieldDef* f = t->field(c);
        if (!f || c.empty() || c[0] == '_') continue;
        common.push_back(f);
        select += (select.empty() ? "" : ", ") + quote(c);
    }
    if (common.empty()) return 0;
    std::string insert = "INSERT INTO " + quote(t->name) + " (";
    std::string marks;
    for (size_t i = 0; i < common.size(); ++i) {
        insert += (i ? ", " : "") + quote(common[i]->name);
        marks += i ? ", ?" : "?";
    }
    insert += ") VALUES (" + marks + ")";
    int64_t n = 0;
    if (!begin()) throw DbError(DbError::Kind::Busy, "the data file is locked");
    try {
        other->query("SELECT " + select + " FROM " + quote(t->name) + (hasDel ? " WHERE \"_del\" = 0" : "") +
                         (hasDel ? " ORDER BY \"_recno\"" : ""),
                     {}, [&](const RowReader& r) {
                         SqlParams p;
                         for (size_t i = 0; i < common.size(); ++i) {
                             Value v = fromSql(r.value(static_cast<int>(i)), *common[i]);
                             Value fit;
                             try {
                                 fit = v.fitted(*common[i]);
                             } catch (const DecimalOverflow&) {
                                 fit = Value::empty(common[i]->type());  // a number too wide for the new field
                             }
                             p.push_back(toSql(fit, common[i]->type()));
                         }
                         engine_->exec(insert, p);
                         ++n;
                         return true;
                     });
        commit();
    } catch (...) {
        rollback();
        throw;
    }
    return n;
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

bool Database::isWorkTable(const std::string& name) const { return work_.count(upper(name)) > 0; }

std::shared_ptr<const TableDef> Database::workTableDef(const std::string& name) const {
    auto it = work_.find(upper(name));
    return it == work_.end() ? nullptr : it->second;
}

std::vector<Database::ColumnInfo> Database::columnsOf(const std::string& sql) {
    std::vector<ColumnInfo> out;
    for (const auto& c : engine_->columns(sql)) out.push_back({c.name, c.originTable, c.originColumn});
    return out;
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
        sql += " WHERE \"_del\" = 0";
        for (const FieldDef* f : where) sql += " AND " + quote(f->name) + " = ?";
        return sql;
    });
    return st.run(p);
}

std::optional<Holder> Database::takeFile() { return uses_->acquireExclusive(""); }
void Database::releaseFile() { uses_->releaseExclusive(""); }

int64_t Database::pack(const std::string& table) {
    const TableDef* t = tableDef(table);
    if (!t) throw DbError(DbError::Kind::Generic, "no table " + table);
    int64_t n = 0;
    inWrite([&] { n = engine_->exec("DELETE FROM " + quote(t->name) + " WHERE \"_del\" <> 0"); });
    return n;
}

}  // namespace hd::db
