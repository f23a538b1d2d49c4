#include "platform/db/session.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <stdexcept>

#include "platform/text/cp950.h"

namespace hd::db {

Sql Sql::tableName(const Catalogue& c, std::string_view table) {
    const TableDef* t = c.table(table);
    if (!t) throw std::invalid_argument("no table " + std::string(table));
    Sql q("");
    q += Sql::trusted(Database::quote(t->name));
    return q;
}

namespace {
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

DataSession::DataSession(Database& db) : db_(db) {}

DataSession::~DataSession() { closeAll(); }

std::string DataSession::key(const std::string& alias) { return lower(alias); }

void DataSession::setVariable(const std::string& name, const Value& v) { vars_[lower(name)] = v; }
void DataSession::clearVariable(const std::string& name) { vars_.erase(lower(name)); }

std::optional<Value> DataSession::param(const std::string& name) {
    std::string n = lower(name);
    auto dot = n.find('.');
    if (dot != std::string::npos) {
        std::string head = n.substr(0, dot), field = n.substr(dot + 1);
        if (head == "thisformset" || head == "thisform") return props_ ? props_(field) : std::nullopt;
        // A field of a master cursor's current row; a master at its end or on a new row gives
        // the field's empty value, which selects the lines with a blank parent key.
        if (Cursor* m = cursor(head)) {
            const FieldDef* f = m->def().field(field);
            if (!f) return std::nullopt;
            RowState st = m->rowState();
            if (m->eof() || st == RowState::Added || st == RowState::AddedDeleted)
                return f->type() == FieldType::C ? Value(cp950::pad("", f->width())) : Value::empty(f->type());
            return Value(m->padded(field));
        }
        return std::nullopt;
    }
    auto it = vars_.find(n);
    if (it != vars_.end()) return it->second;
    return std::nullopt;
}

Cursor& DataSession::put(const std::string& alias, std::shared_ptr<Cursor> c, std::string exclusive, bool owns) {
    std::string k = key(alias);
    open_[k] = Entry{std::move(c), std::move(exclusive), owns};
    selected_ = k;
    return *open_[k].cursor;
}

Cursor& DataSession::use(const std::string& name, const std::string& alias) {
    std::string a = alias.empty() ? name : alias;
    close(a);
    if (const ViewDef* v = db_.catalogue().view(name)) return put(a, Cursor::openView(db_, *v, key(a), this));
    return put(a, Cursor::openTable(db_, name, key(a)));
}

Cursor& DataSession::useExclusive(const std::string& table, const std::string& alias) {
    std::string a = alias.empty() ? table : alias;
    close(a);
    const TableDef* t = db_.tableDef(table);
    if (!t) throw DbError(DbError::Kind::Generic, "no table " + table);
    if (db_.isWorkTable(table)) return put(a, Cursor::openTable(db_, table, key(a)));
    if (auto h = db_.uses().acquireExclusive(t->name))
        throw DbError(DbError::Kind::Busy, t->name + " is in use by " + h->describe());
    try {
        return put(a, Cursor::openTable(db_, table, key(a)), t->name);
    } catch (...) {
        db_.uses().releaseExclusive(t->name);
        throw;
    }
}

Cursor& DataSession::query(const Sql& sql, const SqlParams& params, const std::string& alias,
                           const std::vector<FieldDef>& hints) {
    close(alias);
    // Read the result first: its columns decide the work table's fields.
    std::vector<FieldDef> fields;
    std::vector<std::vector<SqlValue>> rows;
    std::vector<bool> typed;
    db_.engine().query(sql.text(), params, [&](const RowReader& r) {
        if (fields.empty()) {
            for (int i = 0; i < r.columnCount(); ++i) {
                std::string name = lower(r.columnName(i));
                auto dot = name.rfind('.');
                if (dot != std::string::npos) name = name.substr(dot + 1);
                if (name.empty() || name[0] == '_') name = "exp_" + std::to_string(i + 1);
                for (auto& f : fields)
                    if (f.name == name) name += "_" + std::to_string(i + 1);
                FieldDef f{name, C(1)};
                bool known = false;
                for (const auto& h : hints)
                    if (lower(h.name) == name) {
                        f.kind = h.kind;
                        known = true;
                    }
                if (!known) {
                    if (const TableDef* t = db_.tableDef(r.originTable(i)))
                        if (const FieldDef* of = t->field(r.originColumn(i))) {
                            f.kind = of->kind;
                            known = true;
                        }
                }
                fields.push_back(f);
                typed.push_back(known);
            }
        }
        std::vector<SqlValue> row;
        for (int i = 0; i < r.columnCount(); ++i) row.push_back(r.value(i));
        rows.push_back(std::move(row));
        return true;
    });
    if (fields.empty()) {
        // No rows: the columns still come from the statement.
        int i = 0;
        for (const auto& col : db_.columnsOf(sql.text())) {
            std::string name = lower(col.name);
            auto dot = name.rfind('.');
            if (dot != std::string::npos) name = name.substr(dot + 1);
            if (name.empty() || name[0] == '_') name = "exp_" + std::to_string(i + 1);
            FieldDef f{name, C(1)};
            bool known = false;
            for (const auto& h : hints)
                if (lower(h.name) == name) f.kind = h.kind, known = true;
            if (!known)
                if (const TableDef* t = db_.tableDef(col.originTable))
                    if (const FieldDef* of = t->field(col.originColumn)) f.kind = of->kind, known = true;
            fields.push_back(f);
            typed.push_back(known);
            ++i;
        }
    }
    // Computed columns: type from the values seen.
    for (size_t i = 0; i < fields.size(); ++i) {
        if (typed[i]) continue;
        bool real = false, integer = false;
        int width = 1;
        for (const auto& row : rows) {
            if (std::holds_alternative<double>(row[i])) real = true;
            else if (std::holds_alternative<int64_t>(row[i])) integer = true;
            else if (auto s = std::get_if<std::string>(&row[i])) width = std::max(width, cp950::width(*s));
        }
        if (real) fields[i].kind = N(20, 5);
        else if (integer) fields[i].kind = N(20, 0);
        else fields[i].kind = width > 254 ? M() : C(width);
    }
    if (fields.empty()) fields.push_back(FieldDef{"exp_1", C(1)});
    const TableDef& def = db_.createWorkTable(alias, fields);
    std::string cols, marks;
    for (size_t i = 0; i < def.fields.size(); ++i) {
        cols += (i ? ", " : "") + Database::quote(def.fields[i].name);
        marks += i ? ", ?" : "?";
    }
    const std::string insert = "INSERT INTO temp." + Database::quote(def.name) + " (" + cols + ") VALUES (" + marks + ")";
    bool own = db_.depth() == 0;
    if (own && !db_.begin()) throw DbError(DbError::Kind::Busy, "the data file is locked");
    try {
        for (const auto& row : rows) {
            SqlParams p;
            for (size_t i = 0; i < def.fields.size(); ++i) {
                Value v = Database::fromSql(row[i], def.fields[i]);
                p.push_back(Database::toSql(v, def.fields[i].type()));
            }
            db_.engine().exec(insert, p);
        }
        if (own) db_.commit();
    } catch (...) {
        if (own) db_.rollback();
        throw;
    }
    return put(alias, Cursor::openTable(db_, def.name, key(alias)), {}, true);
}

int64_t DataSession::execute(const Sql& sql, const SqlParams& params) { return db_.engine().exec(sql.text(), params); }

bool DataSession::used(const std::string& alias) const { return open_.count(key(alias)) > 0; }

Cursor* DataSession::cursor(const std::string& alias) {
    auto it = open_.find(key(alias));
    return it == open_.end() ? nullptr : it->second.cursor.get();
}

Cursor& DataSession::at(const std::string& alias) {
    if (Cursor* c = cursor(alias)) return *c;
    throw DbError(DbError::Kind::Generic, "alias " + alias + " is not open");
}

void DataSession::close(const std::string& alias) {
    auto it = open_.find(key(alias));
    if (it == open_.end()) return;
    std::string excl = it->second.exclusive;
    std::string table = it->second.cursor->tableName();
    bool queryResult = it->second.ownsTable;
    open_.erase(it);
    if (!excl.empty()) db_.uses().releaseExclusive(excl);
    // A query's cursor goes with its work table; work tables made by name stay until dropped.
    if (queryResult) db_.dropWorkTable(table);
    if (selected_ == key(alias)) selected_.clear();
}

void DataSession::closeAll() {
    std::vector<std::string> names;
    for (auto& [k, e] : open_) names.push_back(k);
    for (auto& n : names) close(n);
}

void DataSession::select(const std::string& alias) { selected_ = key(alias); }

std::vector<std::string> DataSession::aliases() const {
    std::vector<std::string> out;
    for (auto& [k, e] : open_) out.push_back(k);
    return out;
}

std::vector<CommitResult> DataSession::saveTogether(const std::vector<Cursor*>& cursors, bool force,
                                                    const std::vector<bool>& allRows) {
    std::vector<CommitResult> results(cursors.size());
    if (!db_.begin()) {
        for (auto& r : results) r = {false, "locked"};
        return results;
    }
    bool ok = true;
    for (size_t i = 0; i < cursors.size(); ++i) {
        bool all = i < allRows.size() ? allRows[i] : true;
        results[i] = cursors[i]->commit(all, force);
        if (!results[i].ok) {
            ok = false;
            for (size_t j = i + 1; j < cursors.size(); ++j) results[j].attempted = false;
            break;
        }
    }
    if (ok) {
        try {
            db_.commit();
        } catch (const DbError& e) {
            db_.rollback();
            for (auto& r : results) r = {false, e.what()};
        }
    } else {
        db_.rollback();  // the cursors' own undo puts their buffers back
    }
    return results;
}

Sql DataSession::ident(const std::string& table) const {
    const TableDef* t = db_.tableDef(table);
    if (!t) throw std::invalid_argument("no table " + table);
    return Sql::trusted(Database::quote(t->name));
}

long long DataSession::copyToCsv(const std::string& alias, const std::string& path, bool cp950Bytes) {
    Cursor& c = at(alias);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw DbError(DbError::Kind::Io, "cannot write " + path);
    auto enc = [&](const std::string& s) { return cp950Bytes ? cp950::toCp950(s) : s; };
    auto field = [](std::string s) {
        if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
        std::string q = "\"";
        for (char ch : s) {
            if (ch == '"') q += '"';
            q += ch;
        }
        return q + "\"";
    };
    const TableDef& d = c.def();
    for (size_t i = 0; i < d.fields.size(); ++i) out << (i ? "," : "") << enc(field(d.fields[i].name));
    out << "\r\n";
    long long n = 0;
    c.goTop();
    while (!c.eof()) {
        for (size_t i = 0; i < d.fields.size(); ++i) {
            const FieldDef& f = d.fields[i];
            const Value& v = c.value(static_cast<int>(i));
            std::string s = f.type() == FieldType::N ? v.number().toString(f.decimals())
                            : f.type() == FieldType::D ? v.date().toIso()
                                                       : std::string(cp950::rtrim(v.text()));
            out << (i ? "," : "") << enc(field(s));
        }
        out << "\r\n";
        ++n;
        c.skip(1);
    }
    out.close();
    if (!out) throw DbError(DbError::Kind::Io, "cannot write " + path);
    return n;
}

}  // namespace hd::db
