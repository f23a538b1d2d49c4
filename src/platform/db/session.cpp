#include "platform/db/session.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "platform/db/transaction.h"
#include "platform/files/private_files.h"
#include "platform/text/cp950.h"
#include "platform/text/csv_cell.h"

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

DataSession::~DataSession() {
    try {
        closeAll();
    } catch (...) {
    }
}

std::string DataSession::key(const std::string& alias) {
    return lower(alias);
}

void DataSession::setVariable(const std::string& name, const Value& v) {
    vars_[lower(name)] = v;
}
void DataSession::clearVariable(const std::string& name) {
    vars_.erase(lower(name));
}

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
                return f->type() == FieldType::C ? Value(cp950::pad("", f->width()))
                                                 : Value::empty(f->type());
            return Value(m->padded(field));
        }
        return std::nullopt;
    }
    auto it = vars_.find(n);
    if (it != vars_.end()) return it->second;
    return std::nullopt;
}

Cursor& DataSession::put(const std::string& alias, std::shared_ptr<Cursor> c, std::string exclusive,
                         bool owns) {
    std::string k = key(alias);
    open_[k] = Entry{std::move(c), std::move(exclusive), owns};
    selected_ = k;
    return *open_[k].cursor;
}

Cursor& DataSession::use(const std::string& name, const std::string& alias, const std::string& order) {
    std::string a = alias.empty() ? name : alias;
    close(a);
    if (const ViewDef* v = db_.catalogue().view(name)) {
        Cursor& c = put(a, Cursor::openView(db_, *v, key(a), this));
        if (!order.empty()) {
            c.setOrder(order);
            c.goTop();
        }
        return c;
    }
    return put(a, Cursor::openTable(db_, name, key(a), order));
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
    // The rows are read in a read transaction: one state of the file, and no wait on a station
    // that is saving. Both passes (the fields' widths, the rows) see the same rows.
    std::string table;
    db_.inRead([&] {
        Database::QueryShape shape = db_.queryShape(sql, params, hints);
        const bool none = shape.fields.empty();
        std::vector<FieldDef> fields = shape.fields;
        if (none) fields.push_back(FieldDef{"exp_1", C(1)});
        // Filled in bulk: counted once, when first asked.
        const TableDef& def = db_.createWorkTable(alias, std::move(fields), false);
        table = def.name;
        if (none) return;
        std::string cols, marks;
        for (size_t k = 0; k < def.fields.size(); ++k) {
            cols += (k ? ", " : "") + Database::quote(def.fields[k].name);
            marks += k ? ", ?" : "?";
        }
        auto insert = db_.engine().prepare("INSERT INTO " + Database::quote(def.name) + " (" + cols + ") VALUES (" +
                                           marks + ")");
        db_.queryRows(sql, params, shape, 500, [&](std::vector<SqlParams>& rows) {
            for (const SqlParams& p : rows) insert->run(p);
            return true;
        });
    });
    return put(alias, Cursor::openTable(db_, table, key(alias)), {}, true);
}

DataSession::WorkFill::WorkFill(DataSession& s, const std::string& alias, std::vector<FieldDef> fields)
    : s_(s), alias_(alias) {
    s_.close(alias_);
    // Counted row by row as the batches come, so that the list it opens into knows its length at
    // once (a count of a million rows afterwards would hold up the window).
    const TableDef& def = s_.db_.createWorkTable(alias_, std::move(fields), true);
    table_ = def.name;
    std::string cols, marks;
    for (size_t k = 0; k < def.fields.size(); ++k) {
        cols += (k ? ", " : "") + Database::quote(def.fields[k].name);
        marks += k ? ", ?" : "?";
    }
    insert_ = s_.db_.engine().prepare("INSERT INTO " + Database::quote(def.name) + " (" + cols + ") VALUES (" +
                                      marks + ")");
}

DataSession::WorkFill::~WorkFill() {
    insert_.reset();
    if (opened_) return;
    try {
        s_.db_.dropWorkTable(table_);
    } catch (...) {
    }
}

void DataSession::WorkFill::add(const std::vector<SqlParams>& rows) {
    if (rows.empty()) return;
    // One transaction a batch; a work table takes no lock on the data.
    s_.db_.inRead([&] {
        for (const SqlParams& p : rows) insert_->run(p);
    });
    rows_ += static_cast<long long>(rows.size());
}

Cursor& DataSession::WorkFill::open(const std::string& as) {
    insert_.reset();
    const std::string alias = as.empty() ? alias_ : as;
    if (!as.empty()) s_.close(as);
    auto c = Cursor::openTable(s_.db_, table_, key(alias));
    opened_ = true;
    return s_.put(alias, std::move(c), {}, true);
}

int64_t DataSession::execute(const Sql& sql, const SqlParams& params) {
    return db_.execute(sql, params);
}

bool DataSession::used(const std::string& alias) const {
    return open_.count(key(alias)) > 0;
}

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
    // Typed changes are never dropped by closing: the caller saves or reverts them first.
    if (it->second.cursor->holdsUnsaved())
        throw DbError(DbError::Kind::Generic, alias + " holds changes that were not saved");
    drop(it);
}

void DataSession::drop(std::map<std::string, Entry>::iterator it) {
    const std::string k = it->first;
    std::string excl = it->second.exclusive;
    std::string table = it->second.cursor->tableName();
    bool queryResult = it->second.ownsTable;
    open_.erase(it);
    if (!excl.empty()) db_.uses().releaseExclusive(excl);
    // A query's cursor goes with its work table; work tables made by name stay until dropped.
    if (queryResult) db_.dropWorkTable(table);
    if (selected_ == k) selected_.clear();
}

std::vector<std::string> DataSession::closeAll() {
    // The session ends: every cursor goes. Changes no one saved are reverted, and named, so the
    // caller can tell that they were lost.
    std::vector<std::string> lost;
    while (!open_.empty()) {
        auto it = open_.begin();
        if (it->second.cursor->holdsUnsaved()) {
            lost.push_back(it->first);
            it->second.cursor->revert(true);
        }
        drop(it);
    }
    return lost;
}

void DataSession::select(const std::string& alias) {
    selected_ = key(alias);
}

std::vector<std::string> DataSession::aliases() const {
    std::vector<std::string> out;
    for (auto& [k, e] : open_) out.push_back(k);
    return out;
}

std::vector<CommitResult> DataSession::saveTogether(const std::vector<Cursor*>& cursors, bool force,
                                                    const std::vector<bool>& allRows,
                                                    const std::function<void()>& also) {
    std::vector<CommitResult> results(cursors.size());
    const bool nested = db_.depth() > 0;
    // Whatever way the save ends short of its commit, nothing of it stays and every buffer is as
    // it was (a connection that is gone took its transaction with it).
    WriteTransaction tx(db_);
    try {
        if (!tx.begin()) {
            for (auto& r : results) r = {false, "locked"};
            return results;
        }
    } catch (const DbError& e) {
        // The write lock could not be asked for (the server out of reach, a file that takes no
        // writes): refused like any other save, the buffers as they were.
        for (auto& r : results) r = {false, e.what(), true, std::current_exception()};
        return results;
    }
    // On its own the save is one transaction that stands or goes as a whole: the cursors write
    // their rows into it without savepoints of their own and take the result into their buffers
    // only once it is committed. Inside a caller's transaction each commit keeps its own undo.
    std::vector<Cursor::Staged> staged(cursors.size());
    bool ok = true;
    for (size_t i = 0; i < cursors.size() && ok; ++i) {
        bool all = i < allRows.size() ? allRows[i] : true;
        Cursor& c = *cursors[i];
        if (nested || c.readOnly()) {
            results[i] = c.commit(all, force);
        } else {
            std::vector<int64_t> ids = c.pendingIds(all);
            if (!ids.empty()) results[i] = c.write(ids, force, staged[i]);
        }
        if (!results[i].ok) {
            ok = false;
            for (size_t j = i + 1; j < cursors.size(); ++j) results[j].attempted = false;
        }
    }
    if (!ok) return results;
    try {
        if (also) also();
        tx.commit();
    } catch (const std::exception& e) {
        const std::exception_ptr cause = std::current_exception();
        for (auto& r : results) r = {false, e.what(), true, cause};
        return results;
    }
    if (!nested)
        for (size_t i = 0; i < cursors.size(); ++i)
            if (!cursors[i]->readOnly() && !staged[i].ids.empty()) cursors[i]->settle(staged[i]);
    return results;
}

Sql DataSession::ident(const std::string& table) const {
    const TableDef* t = db_.tableDef(table);
    if (!t) throw std::invalid_argument("no table " + table);
    return Sql::trusted(Database::quote(t->name));
}

long long DataSession::copyToCsv(const std::string& alias, const std::string& path, bool cp950Bytes) {
    Cursor& c = at(alias);
    // What it lists is the data itself: the file is its user's alone from the first byte.
    std::string why;
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (!files::preparePrivateFile(path, &why)) throw DbError(DbError::Kind::Io, why);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw DbError(DbError::Kind::Io, "cannot write " + path);
    auto enc = [&](const std::string& s) { return cp950Bytes ? cp950::toCp950(s) : s; };
    const TableDef& d = c.def();
    for (size_t i = 0; i < d.fields.size(); ++i) out << (i ? "," : "") << enc(csv::cell(d.fields[i].name));
    out << "\r\n";
    long long n = 0;
    const bool walked = c.scan([&](Cursor& row) {
        for (size_t i = 0; i < d.fields.size(); ++i) {
            const FieldDef& f = d.fields[i];
            const Value& v = row.value(static_cast<int>(i));
            const bool text = f.type() == FieldType::C || f.type() == FieldType::M;
            std::string s = f.type() == FieldType::N   ? v.number().toString(f.decimals())
                            : f.type() == FieldType::D ? v.date().toIso()
                                                       : std::string(cp950::rtrim(v.text()));
            out << (i ? "," : "") << enc(csv::cell(s, text));
        }
        out << "\r\n";
        ++n;
        return true;
    });
    if (!walked) throw DbError(DbError::Kind::Generic, alias + ": " + c.lastError());
    out.close();
    if (!out) throw DbError(DbError::Kind::Io, "cannot write " + path);
    return n;
}

}  // namespace hd::db
