#include "platform/db/cursor.h"

#include <algorithm>
#include <unordered_set>
#include <stdexcept>

#include "platform/db/database.h"
#include "platform/text/cp950.h"

namespace hd::db {

namespace {

constexpr size_t kFirstPage = 100;  // rows fetched when a cursor opens
constexpr size_t kBatch = 200;      // rows fetched at a time afterwards
constexpr size_t kKeepRows = 20000; // rows held before unchanged ones far from the current row go

const char* opSql(ViewCond::Op op) {
    switch (op) {
        case ViewCond::Op::Eq: return " = ";
        case ViewCond::Op::Ne: return " <> ";
        case ViewCond::Op::Ge: return " >= ";
        case ViewCond::Op::Gt: return " > ";
        case ViewCond::Op::Le: return " <= ";
        case ViewCond::Op::Lt: return " < ";
    }
    return " = ";
}

// The STR() form of a number: right-aligned in `w` places with `d` decimals.
std::string strForm(const Value& v, int w, int d) {
    std::string s = v.number().toString(d);
    if (static_cast<int>(s.size()) > w) return std::string(static_cast<size_t>(w), '*');
    return std::string(static_cast<size_t>(w) - s.size(), ' ') + s;
}

}  // namespace

Cursor::Cursor(Database& db, Kind k, const TableDef* def, const ViewDef* v, std::string alias, ParamSource* params)
    : db_(db), kind_(k), def_(def), view_(v), alias_(std::move(alias)), params_(params) {
    for (const auto& f : def_->fields) empty_.push_back(Value::empty(f.type()));
}

Cursor::~Cursor() {
    if (!claimed_.empty()) db_.uses().releaseShared(claimed_);
}

std::shared_ptr<Cursor> Cursor::openTable(Database& db, const std::string& table, const std::string& alias) {
    const TableDef* def = db.tableDef(table);
    if (!def) throw DbError(DbError::Kind::Generic, "no table " + table);
    Kind k = db.isWorkTable(table) ? Kind::Work : Kind::Table;
    std::shared_ptr<Cursor> c(new Cursor(db, k, def, nullptr, alias.empty() ? def->name : alias, nullptr));
    if (k == Kind::Work) c->defHold_ = db.workTableDef(table);
    if (k == Kind::Table) {
        if (auto h = db.uses().acquireShared(def->name))
            throw DbError(DbError::Kind::Busy, def->name + " is in exclusive use by " + h->describe());
        c->claimed_ = def->name;
    }
    c->load();
    return c;
}

std::shared_ptr<Cursor> Cursor::openView(Database& db, const ViewDef& v, const std::string& alias,
                                         ParamSource* params) {
    const TableDef* def = db.catalogue().table(v.baseTable);
    if (!def) throw DbError(DbError::Kind::Generic, "no base table for view " + v.name);
    std::shared_ptr<Cursor> c(new Cursor(db, Kind::View, def, &v, alias.empty() ? v.name : alias, params));
    if (auto h = db.uses().acquireShared(def->name))
        throw DbError(DbError::Kind::Busy, def->name + " is in exclusive use by " + h->describe());
    c->claimed_ = def->name;
    c->load();
    return c;
}

// ---------------------------------------------------------------- loading

std::vector<int> Cursor::orderFields() const {
    std::vector<int> out;
    if (!tag_.empty()) {
        for (const auto& p : def_->tag(tag_)->parts) out.push_back(def_->fieldIndex(p.field));
    } else if (view_) {
        for (const auto& f : view_->order) out.push_back(def_->fieldIndex(f));
    }
    return out;
}

std::string Cursor::orderBy() const {
    std::string s;
    for (int i : orderFields()) s += Database::quote(def_->fields[static_cast<size_t>(i)].name) + ", ";
    return s + "\"_recno\"";
}

void Cursor::buildWhere() {
    where_.clear();
    whereParams_.clear();
    never_ = false;
    if (!view_) return;
    for (const auto& c : view_->conditions) {
        if (c.rhs == ViewCond::Rhs::Never) {
            never_ = true;
            continue;
        }
        const FieldDef& f = *def_->field(c.field);
        Value v;
        if (c.rhs == ViewCond::Rhs::Param) {
            std::optional<Value> p = params_ ? params_->param(c.param) : std::nullopt;
            if (!p) {
                // Without its parameter a view lists nothing rather than everything.
                lastError_ = "parameter ?" + c.param + " of " + view_->name + " is not available";
                never_ = true;
                continue;
            }
            v = *p;
        } else if (c.rhs == ViewCond::Rhs::Number) {
            v = Value(Decimal::parse(c.text).value_or(Decimal()));
        } else {
            v = Value(c.text);
        }
        if (!where_.empty()) where_ += " AND ";
        const std::string col = Database::quote(f.name);
        if (f.type() == FieldType::C || f.type() == FieldType::M) {
            std::string raw = v.text();
            // Compared over the shorter side: a value wider than the field counts to its width.
            if (f.type() == FieldType::C) raw = cp950::cut(raw, f.width());
            std::string t(cp950::rtrim(raw));
            // A literal narrower than the field compares over its own length only. Parameters come
            // from fields (a master's key, a station number) and compare exactly, so a blank one
            // finds the blank rows and "M1" does not find "M10".
            if (c.op == ViewCond::Op::Eq || c.op == ViewCond::Op::Ne) {
                if (c.rhs == ViewCond::Rhs::Param || cp950::width(raw) >= f.width()) {
                    where_ += col + opSql(c.op) + "?";
                    whereParams_.push_back(t);
                } else {
                    where_ += std::string(c.op == ViewCond::Op::Ne ? "NOT " : "") + "(substr(" + col +
                              ", 1, length(?)) = ?)";
                    whereParams_.push_back(t);
                    whereParams_.push_back(t);
                }
            } else {
                where_ += col + opSql(c.op) + "?";
                whereParams_.push_back(t);
            }
        } else {
            where_ += col + opSql(c.op) + "?";
            whereParams_.push_back(Database::toSql(v, f.type()));
        }
    }
}

std::string Cursor::baseSql(const std::string& columns) const {
    std::string s = "SELECT " + columns + " FROM " + Database::quote(def_->name) + " WHERE \"_del\" = 0";
    if (!where_.empty()) s += " AND " + where_;
    return s + " ORDER BY " + orderBy();
}

static std::string allColumns(const TableDef& d) {
    std::string s = "\"_recno\"";
    for (const auto& f : d.fields) s += ", " + Database::quote(f.name);
    return s;
}

void Cursor::load() {
    ids_.clear();
    rows_.clear();
    pending_.clear();
    complete_ = true;
    pos_ = 0;
    buildWhere();
    if (never_) return;
    SqlParams p = whereParams_;
    p.push_back(static_cast<int64_t>(kFirstPage));
    size_t n = 0;
    db_.engine().query(baseSql(allColumns(*def_)) + " LIMIT ?", p, [&](const RowReader& r) {
        int64_t id = r.int64(0);
        Row row;
        row.cur.reserve(def_->fields.size());
        for (size_t i = 0; i < def_->fields.size(); ++i)
            row.cur.push_back(Database::fromSql(r.value(static_cast<int>(i + 1)), def_->fields[i]));
        rows_.emplace(id, std::move(row));
        ids_.push_back(id);
        ++n;
        return true;
    });
    complete_ = n < kFirstPage;
    if (filter_) moveTo(0, 1);
}

void Cursor::ensureAll() {
    if (complete_ || never_) {
        complete_ = true;
        return;
    }
    int64_t current = (pos_ >= 0 && static_cast<size_t>(pos_) < ids_.size()) ? ids_[static_cast<size_t>(pos_)] : 0;
    std::vector<int64_t> all;
    all.reserve(ids_.size() * 4);
    db_.engine().query(baseSql("\"_recno\""), whereParams_, [&](const RowReader& r) {
        all.push_back(r.int64(0));
        return true;
    });
    for (int64_t id : ids_)
        if (id < 0) all.push_back(id);  // new rows stay at the end
    ids_ = std::move(all);
    complete_ = true;
    if (current != 0) {
        auto it = std::find(ids_.begin(), ids_.end(), current);
        if (it != ids_.end()) pos_ = it - ids_.begin();
    }
}

void Cursor::fetchBatch(size_t pos) {
    std::vector<int64_t> want;
    size_t start = pos >= kBatch / 4 ? pos - kBatch / 4 : 0;
    for (size_t i = start; i < ids_.size() && want.size() < kBatch; ++i) {
        int64_t id = ids_[i];
        if (id > 0 && !rows_.count(id)) want.push_back(id);
    }
    if (want.empty()) return;
    std::string marks;
    SqlParams p;
    for (int64_t id : want) {
        marks += marks.empty() ? "?" : ", ?";
        p.push_back(id);
    }
    db_.engine().query("SELECT " + allColumns(*def_) + " FROM " + Database::quote(def_->name) +
                           " WHERE \"_del\" = 0 AND \"_recno\" IN (" + marks + ")",
                       p, [&](const RowReader& r) {
                           Row row;
                           for (size_t i = 0; i < def_->fields.size(); ++i)
                               row.cur.push_back(Database::fromSql(r.value(static_cast<int>(i + 1)), def_->fields[i]));
                           rows_.emplace(r.int64(0), std::move(row));
                           return true;
                       });
    // Rows deleted by another station since the keys were read are gone from this cursor.
    for (int64_t id : want)
        if (!rows_.count(id)) rows_.emplace(id, Row{empty_, {}, RowState::Deleted});
    // A long walk (a report over a big table) must not hold every row: unchanged rows away from
    // this batch are let go and read again if they are visited again.
    if (rows_.size() > kKeepRows) {
        std::unordered_set<int64_t> near(want.begin(), want.end());
        for (size_t i = start; i < ids_.size() && i < start + 2 * kBatch; ++i) near.insert(ids_[i]);
        if (pos_ >= 0 && static_cast<size_t>(pos_) < ids_.size()) near.insert(ids_[static_cast<size_t>(pos_)]);
        for (auto it = rows_.begin(); it != rows_.end();) {
            if (it->second.state == RowState::Clean && !pending_.count(it->first) && !near.count(it->first))
                it = rows_.erase(it);
            else
                ++it;
        }
    }
}

Cursor::Row* Cursor::rowAt(size_t pos) {
    if (pos >= ids_.size()) return nullptr;
    int64_t id = ids_[pos];
    auto it = rows_.find(id);
    if (it == rows_.end()) {
        fetchBatch(pos);
        it = rows_.find(id);
        if (it == rows_.end()) return nullptr;
    }
    return &it->second;
}

bool Cursor::passes(size_t pos) {
    Row* r = rowAt(pos);
    if (!r || r->state == RowState::Deleted || r->state == RowState::AddedDeleted) return false;
    if (!filter_) return true;
    long long keep = pos_;
    pos_ = static_cast<long long>(pos);
    bool ok = filter_(*this);
    pos_ = keep;
    return ok;
}

// ---------------------------------------------------------------- moving

bool Cursor::leaveRow() {
    if (buffering_ != Buffering::Row || eof() || pos_ < 0) return true;
    int64_t id = ids_[static_cast<size_t>(pos_)];
    if (!pending_.count(id)) return true;
    CommitResult r = commit(false, false);
    if (!r.ok) lastError_ = r.error;
    return r.ok;
}

bool Cursor::moveTo(long long target, int dir) {
    found_ = false;
    if (target < 0) target = 0;
    if (static_cast<size_t>(target) >= ids_.size() && dir > 0) ensureAll();
    long long p = target;
    while (p >= 0 && static_cast<size_t>(p) < ids_.size()) {
        if (passes(static_cast<size_t>(p))) {
            pos_ = p;
            return true;
        }
        p += dir;
        if (dir > 0 && static_cast<size_t>(p) >= ids_.size()) ensureAll();
    }
    if (dir > 0) {
        pos_ = static_cast<long long>(ids_.size());
    } else {
        // Before the first row: stay on the first visible row, flagged as the beginning.
        long long first = 0;
        while (static_cast<size_t>(first) < ids_.size() && !passes(static_cast<size_t>(first))) ++first;
        pos_ = static_cast<size_t>(first) < ids_.size() ? -1 - first : static_cast<long long>(ids_.size());
    }
    return false;
}

bool Cursor::eof() { return pos_ >= static_cast<long long>(ids_.size()); }

bool Cursor::goTop() {
    if (!leaveRow()) return false;
    moveTo(0, 1);
    return true;
}

bool Cursor::goBottom() {
    if (!leaveRow()) return false;
    ensureAll();
    if (!moveTo(static_cast<long long>(ids_.size()) - 1, -1)) pos_ = static_cast<long long>(ids_.size());
    return true;
}

bool Cursor::skip(long long n) {
    if (!leaveRow()) return false;
    if (n == 0) return true;
    int dir = n > 0 ? 1 : -1;
    long long steps = n > 0 ? n : -n;
    if (pos_ < 0) {  // at the beginning: a step forward lands on the first row
        if (dir < 0) return true;
        moveTo(-1 - pos_, 1);
        --steps;
    }
    long long p = pos_;
    if (eof() && dir < 0) {
        ensureAll();
        p = static_cast<long long>(ids_.size());
    }
    // Without a filter or rows deleted in the buffer, every key in between is a row: jump.
    bool deletedInBuffer = false;  // any hidden row (deleted here, written or not, or elsewhere)
    for (const auto& [id, r] : rows_)
        if (r.state == RowState::Deleted || r.state == RowState::AddedDeleted) {
            deletedInBuffer = true;
            break;
        }
    if (!filter_ && !deletedInBuffer && steps > 1) {
        long long target = p + dir * steps;
        if (target < 0) {
            moveTo(0, 1);
            if (!eof()) pos_ = -1 - pos_;
            return true;
        }
        moveTo(target, dir);
        return true;
    }
    while (steps-- > 0) {
        long long next = p + dir;
        if (next < 0) {
            // Before the first row: the beginning, on the first visible row.
            moveTo(p, 1);
            if (!eof()) pos_ = -1 - pos_;
            return true;
        }
        if (!moveTo(next, dir)) return true;  // ran off an end
        p = pos_;
    }
    return true;
}

long long Cursor::recno() {
    if (eof()) {
        if (kind_ == Kind::View) return static_cast<long long>(ids_.size()) + 1;
        return recCount() + 1;
    }
    long long p = pos_ < 0 ? -1 - pos_ : pos_;
    int64_t id = ids_[static_cast<size_t>(p)];
    if (id < 0 || kind_ != Kind::View) return id;
    return p + 1;
}

bool Cursor::goRecord(long long n) {
    if (!leaveRow()) return false;
    ensureAll();
    if (kind_ == Kind::View && n > 0) {
        if (static_cast<size_t>(n) > ids_.size()) return false;
        pos_ = n - 1;
        return true;
    }
    auto it = std::find(ids_.begin(), ids_.end(), static_cast<int64_t>(n));
    if (it == ids_.end()) return false;
    pos_ = it - ids_.begin();
    return true;
}

long long Cursor::recCount() {
    ensureAll();
    long long n = 0;
    for (int64_t id : ids_) {
        auto it = rows_.find(id);
        if (it != rows_.end() &&
            (it->second.state == RowState::Deleted || it->second.state == RowState::AddedDeleted))
            continue;
        ++n;
    }
    return n;
}

void Cursor::setOrder(const std::string& tag) {
    if (!tag.empty() && !def_->tag(tag)) throw DbError(DbError::Kind::Generic, def_->name + " has no tag " + tag);
    int64_t current = (!eof() && pos_ >= 0) ? ids_[static_cast<size_t>(pos_)] : 0;
    tag_ = tag.empty() ? std::string() : def_->tag(tag)->name;
    // Reorder the record keys, keeping rows fetched and edits made.
    std::vector<int64_t> news;
    for (int64_t id : ids_)
        if (id < 0) news.push_back(id);
    std::vector<int64_t> all;
    if (!never_)
        db_.engine().query(baseSql("\"_recno\""), whereParams_, [&](const RowReader& r) {
            all.push_back(r.int64(0));
            return true;
        });
    all.insert(all.end(), news.begin(), news.end());
    ids_ = std::move(all);
    complete_ = true;
    auto it = std::find(ids_.begin(), ids_.end(), current);
    pos_ = it == ids_.end() ? 0 : it - ids_.begin();
}

bool Cursor::seek(const std::string& key, bool exact) {
    if (tag_.empty()) throw DbError(DbError::Kind::Generic, "seek on " + alias_ + " without an order");
    if (!leaveRow()) return false;
    const TagDef& tag = *def_->tag(tag_);
    // Split the key into the tag's parts by their widths in code page 950 places.
    std::string where;
    SqlParams p = whereParams_;
    std::string cols, marks;
    int start = 1;
    const int keyWidth = cp950::width(key);
    for (const auto& part : tag.parts) {
        const FieldDef& f = *def_->field(part.field);
        int w = part.form == TagPart::Form::Str ? part.strWidth : part.form == TagPart::Form::Dtos ? 8 : f.width();
        if (f.type() != FieldType::C && part.form == TagPart::Form::Field) w = 0;
        if (start > keyWidth) break;
        std::string piece = cp950::substr(key, start, w > 0 ? w : -1);
        bool partial = w <= 0 || cp950::width(piece) < w;
        SqlValue v;
        if (part.form == TagPart::Form::Str) {
            if (partial) break;
            v = Decimal::parse(cp950::trim(piece)).value_or(Decimal()).toDouble();
        } else if (part.form == TagPart::Form::Dtos) {
            if (partial) break;
            auto d = Date::fromDtos(piece);
            v = d ? d->toIso() : std::string();
        } else if (f.type() == FieldType::C) {
            v = std::string(cp950::rtrim(piece));
        } else {
            Value val(std::string(cp950::trim(piece)));
            v = Database::toSql(val, f.type());
        }
        cols += (cols.empty() ? "" : ", ") + Database::quote(f.name);
        marks += marks.empty() ? "?" : ", ?";
        p.push_back(v);
        start += w;
        if (partial) break;
    }
    int64_t hit = 0;
    if (!cols.empty() && !never_) {
        std::string s = "SELECT \"_recno\" FROM " + Database::quote(def_->name) + " WHERE \"_del\" = 0";
        if (!where_.empty()) s += " AND " + where_;
        s += " AND (" + cols + ") >= (" + marks + ") ORDER BY " + orderBy() + " LIMIT 1";
        db_.engine().query(s, p, [&](const RowReader& r) {
            hit = r.int64(0);
            return false;
        });
    } else if (!never_) {
        hit = ids_.empty() ? 0 : ids_.front();
    }
    ensureAll();
    auto it = hit ? std::find(ids_.begin(), ids_.end(), hit) : ids_.end();
    if (it == ids_.end()) {
        pos_ = static_cast<long long>(ids_.size());
        found_ = false;
        return false;
    }
    pos_ = it - ids_.begin();
    // A row deleted in this cursor (or hidden by its filter) is not found: the next visible one is.
    if (!passes(static_cast<size_t>(pos_)) && !moveTo(pos_, 1)) {
        found_ = false;
        return false;
    }
    // Compare the row's key as the tag writes it with the sought key.
    std::string rowKey;
    for (const auto& part : tag.parts) {
        const Value& v = value(part.field);
        const FieldDef& f = *def_->field(part.field);
        if (part.form == TagPart::Form::Str) rowKey += strForm(v, part.strWidth, part.strDecimals);
        else if (part.form == TagPart::Form::Dtos) rowKey += v.date().dtos();
        else if (f.type() == FieldType::C) rowKey += cp950::pad(v.text(), f.width());
        else rowKey += v.text();
    }
    std::string_view k = cp950::rtrim(key);
    found_ = exact ? cp950::equalExact(rowKey, key) : cp950::compare(cp950::left(rowKey, cp950::width(k)), k) == 0;
    if (!found_) pos_ = static_cast<long long>(ids_.size());
    return found_;
}

bool Cursor::locate(const std::function<bool(Cursor&)>& pred, bool fromCurrent) {
    if (!leaveRow()) return false;
    long long p = fromCurrent ? (pos_ < 0 ? -pos_ : pos_ + 1) : 0;
    for (;; ++p) {
        if (static_cast<size_t>(p) >= ids_.size()) {
            ensureAll();
            if (static_cast<size_t>(p) >= ids_.size()) break;
        }
        if (!passes(static_cast<size_t>(p))) continue;
        pos_ = p;
        if (pred(*this)) {
            found_ = true;
            return true;
        }
    }
    pos_ = static_cast<long long>(ids_.size());
    found_ = false;
    return false;
}

bool Cursor::locateEqual(const std::vector<std::pair<std::string, Value>>& keys) {
    std::vector<std::pair<int, Value>> k;
    for (const auto& [f, v] : keys) {
        int i = fieldIndex(f);
        if (i < 0) throw DbError(DbError::Kind::Generic, alias_ + " has no field " + f);
        k.emplace_back(i, v.fitted(def_->fields[static_cast<size_t>(i)]));
    }
    auto matches = [&](Cursor& c) {
        for (const auto& [i, v] : k)
            if (!(c.value(i) == v)) return false;
        return true;
    };
    // Edits in the buffer or a filter are seen only by reading the rows; otherwise the table is asked.
    if (filter_ || !pending_.empty() || never_) return locate(matches);
    if (!leaveRow()) return false;
    std::string s = "SELECT \"_recno\" FROM " + Database::quote(def_->name) + " WHERE \"_del\" = 0";
    if (!where_.empty()) s += " AND " + where_;
    SqlParams p = whereParams_;
    for (const auto& [i, v] : k) {
        const FieldDef& f = def_->fields[static_cast<size_t>(i)];
        s += " AND " + Database::quote(f.name) + " = ?";
        p.push_back(Database::toSql(v, f.type()));
    }
    s += " ORDER BY " + orderBy() + " LIMIT 1";
    int64_t hit = 0;
    db_.engine().query(s, p, [&](const RowReader& r) {
        hit = r.int64(0);
        return false;
    });
    ensureAll();
    auto it = hit ? std::find(ids_.begin(), ids_.end(), hit) : ids_.end();
    // A row the snapshot holds with other values than the table now has: fall back to reading.
    if (it == ids_.end() && hit) return locate(matches);
    if (it == ids_.end()) {
        pos_ = static_cast<long long>(ids_.size());
        found_ = false;
        return false;
    }
    pos_ = it - ids_.begin();
    found_ = matches(*this);
    if (!found_) return locate(matches);
    return true;
}

void Cursor::setFilter(std::function<bool(Cursor&)> pred) { filter_ = std::move(pred); }

// ---------------------------------------------------------------- values

const Value& Cursor::value(int i) {
    if (i < 0 || i >= fieldCount()) throw DbError(DbError::Kind::Generic, alias_ + ": no field number " + std::to_string(i));
    if (eof()) return empty_[static_cast<size_t>(i)];
    long long p = pos_ < 0 ? -1 - pos_ : pos_;
    Row* r = rowAt(static_cast<size_t>(p));
    if (!r) return empty_[static_cast<size_t>(i)];
    return r->cur[static_cast<size_t>(i)];
}

const Value& Cursor::value(std::string_view field) {
    int i = fieldIndex(field);
    if (i < 0) throw DbError(DbError::Kind::Generic, alias_ + " has no field " + std::string(field));
    return value(i);
}

std::string Cursor::padded(std::string_view field) {
    const FieldDef* f = def_->field(field);
    if (!f) throw DbError(DbError::Kind::Generic, alias_ + " has no field " + std::string(field));
    const Value& v = value(field);
    return f->type() == FieldType::C ? cp950::pad(v.text(), f->width()) : v.text();
}

std::vector<Value> Cursor::row() {
    std::vector<Value> out;
    for (int i = 0; i < fieldCount(); ++i) out.push_back(value(i));
    return out;
}

// ---------------------------------------------------------------- changes

void Cursor::markPending(int64_t id) { pending_.insert(id); }

bool Cursor::replace(std::string_view field, const Value& v) {
    int i = fieldIndex(field);
    if (i < 0) throw DbError(DbError::Kind::Generic, alias_ + " has no field " + std::string(field));
    return replace(i, v);
}

bool Cursor::replace(int i, const Value& v) {
    if (eof() || pos_ < 0) return false;
    Row* r = rowAt(static_cast<size_t>(pos_));
    if (!r || r->state == RowState::Deleted || r->state == RowState::AddedDeleted) return false;
    const FieldDef& f = def_->fields[static_cast<size_t>(i)];
    Value fit = v.fitted(f);
    int64_t id = ids_[static_cast<size_t>(pos_)];
    if (buffering_ == Buffering::None && kind_ != Kind::View) {
        db_.engine().exec("UPDATE " + Database::quote(def_->name) + " SET " + Database::quote(f.name) +
                              " = ? WHERE \"_recno\" = ? AND \"_del\" = 0",
                          {Database::toSql(fit, f.type()), id});
        r->cur[static_cast<size_t>(i)] = fit;
        return true;
    }
    if (r->state == RowState::Clean) {
        r->old = r->cur;
        r->state = RowState::Modified;
    }
    r->cur[static_cast<size_t>(i)] = fit;
    markPending(id);
    return true;
}

bool Cursor::appendBlank() {
    if (!leaveRow()) return false;
    ensureAll();
    if (buffering_ == Buffering::None && kind_ != Kind::View) {
        db_.engine().exec("INSERT INTO " + Database::quote(def_->name) + " DEFAULT VALUES");
        int64_t id = db_.engine().lastInsertId();
        rows_.emplace(id, Row{empty_, {}, RowState::Clean});
        ids_.push_back(id);
    } else {
        int64_t id = nextNew_--;
        rows_.emplace(id, Row{empty_, {}, RowState::Added});
        ids_.push_back(id);
        markPending(id);
    }
    pos_ = static_cast<long long>(ids_.size()) - 1;
    return true;
}

bool Cursor::deleteRow() {
    if (eof() || pos_ < 0) return false;
    Row* r = rowAt(static_cast<size_t>(pos_));
    if (!r) return false;
    int64_t id = ids_[static_cast<size_t>(pos_)];
    if (buffering_ == Buffering::None && kind_ != Kind::View) {
        db_.engine().exec("UPDATE " + Database::quote(def_->name) + " SET \"_del\" = 1 WHERE \"_recno\" = ? AND \"_del\" = 0",
                          {id});
        r->state = RowState::Deleted;
        return true;
    }
    if (r->state == RowState::Added) r->state = RowState::AddedDeleted;
    else if (r->state == RowState::Clean || r->state == RowState::Modified) {
        if (r->old.empty()) r->old = r->cur;
        r->state = RowState::Deleted;
    }
    markPending(id);
    return true;
}

bool Cursor::isDeleted() {
    if (eof() || pos_ < 0) return false;
    Row* r = rowAt(static_cast<size_t>(pos_));
    return !r || r->state == RowState::Deleted || r->state == RowState::AddedDeleted;
}

// ---------------------------------------------------------------- buffering

void Cursor::setBuffering(Buffering b) {
    if (b == Buffering::None && hasChanges())
        throw DbError(DbError::Kind::Generic, alias_ + ": buffering cannot end while changes are pending");
    buffering_ = b;
}

RowState Cursor::rowState() {
    if (eof() || pos_ < 0) return RowState::Clean;
    Row* r = rowAt(static_cast<size_t>(pos_));
    return r ? r->state : RowState::Clean;
}

bool Cursor::fieldChanged(int i) {
    if (eof() || pos_ < 0) return false;
    Row* r = rowAt(static_cast<size_t>(pos_));
    if (!r) return false;
    if (r->state == RowState::Added) return !(r->cur[static_cast<size_t>(i)] == empty_[static_cast<size_t>(i)]);
    return !r->old.empty() && !(r->old[static_cast<size_t>(i)] == r->cur[static_cast<size_t>(i)]);
}

const Value& Cursor::oldValue(int i) {
    if (eof() || pos_ < 0) return empty_[static_cast<size_t>(i)];
    Row* r = rowAt(static_cast<size_t>(pos_));
    if (!r) return empty_[static_cast<size_t>(i)];
    return r->old.empty() ? r->cur[static_cast<size_t>(i)] : r->old[static_cast<size_t>(i)];
}

namespace {
struct ConflictError {
    std::string what;
};
}  // namespace

void Cursor::writeRow(int64_t id, Row& r, bool force) {
    const std::string table = Database::quote(def_->name);
    auto match = [&](std::string& sql, SqlParams& p, bool changedToo) {
        sql += " WHERE \"_recno\" = ? AND \"_del\" = 0";
        p.push_back(id);
        if (view_) {
            for (const auto& k : view_->keyFields) {
                int i = def_->fieldIndex(k);
                sql += " AND " + Database::quote(k) + " = ?";
                p.push_back(Database::toSql(r.old[static_cast<size_t>(i)], def_->fields[static_cast<size_t>(i)].type()));
            }
        }
        if (changedToo) {
            for (size_t i = 0; i < def_->fields.size(); ++i) {
                if (r.old[i] == r.cur[i]) continue;
                sql += " AND " + Database::quote(def_->fields[i].name) + " = ?";
                p.push_back(Database::toSql(r.old[i], def_->fields[i].type()));
            }
        }
    };
    switch (r.state) {
        case RowState::Clean:
        case RowState::AddedDeleted: return;
        case RowState::Added: {
            std::string cols, marks;
            SqlParams p;
            for (size_t i = 0; i < def_->fields.size(); ++i) {
                cols += (i ? ", " : "") + Database::quote(def_->fields[i].name);
                marks += i ? ", ?" : "?";
                p.push_back(Database::toSql(r.cur[i], def_->fields[i].type()));
            }
            db_.engine().exec("INSERT INTO " + table + " (" + cols + ") VALUES (" + marks + ")", p);
            return;
        }
        case RowState::Modified: {
            std::string sql = "UPDATE " + table + " SET ";
            SqlParams p;
            bool any = false;
            for (size_t i = 0; i < def_->fields.size(); ++i) {
                if (r.old[i] == r.cur[i]) continue;
                sql += std::string(any ? ", " : "") + Database::quote(def_->fields[i].name) + " = ?";
                p.push_back(Database::toSql(r.cur[i], def_->fields[i].type()));
                any = true;
            }
            if (!any) return;
            match(sql, p, !force);
            if (db_.engine().exec(sql, p) != 1) throw ConflictError{"conflict"};
            return;
        }
        case RowState::Deleted: {
            std::string sql = "UPDATE " + table + " SET \"_del\" = 1";
            SqlParams p;
            match(sql, p, !force);
            if (db_.engine().exec(sql, p) != 1) throw ConflictError{"conflict"};
            return;
        }
    }
}

CommitResult Cursor::commit(bool allRows, bool force) {
    std::vector<int64_t> ids;
    if (allRows) {
        ids.assign(pending_.begin(), pending_.end());
        // Write in cursor order, new rows last in the order they were added.
        std::sort(ids.begin(), ids.end(), [](int64_t a, int64_t b) {
            if ((a < 0) != (b < 0)) return a > 0;
            return a < 0 ? a > b : a < b;
        });
    } else if (!eof() && pos_ >= 0 && pending_.count(ids_[static_cast<size_t>(pos_)])) {
        ids.push_back(ids_[static_cast<size_t>(pos_)]);
    }
    if (ids.empty()) return {};
    return commitIds(ids, force);
}

CommitResult Cursor::commitIds(const std::vector<int64_t>& ids, bool force) {
    std::vector<std::pair<int64_t, int64_t>> renames;  // new row -> record number given
    const bool writes = kind_ != Kind::View || view_->sendUpdates;
    if (writes) {
        if (!db_.begin()) return {false, "locked"};
        try {
            for (int64_t id : ids) {
                Row& r = rows_.at(id);
                writeRow(id, r, force);
                if (r.state == RowState::Added) renames.emplace_back(id, db_.engine().lastInsertId());
            }
        } catch (const ConflictError& e) {
            db_.rollback();
            lastError_ = e.what;
            return {false, e.what};
        } catch (const DbError& e) {
            db_.rollback();
            lastError_ = e.kind == DbError::Kind::Constraint ? "duplicate key" : e.what();
            return {false, lastError_};
        } catch (const std::exception& e) {
            db_.rollback();  // never leave a transaction open behind a failed commit
            lastError_ = e.what();
            return {false, lastError_};
        }
        // Inside a caller's transaction the buffer must come back if that transaction rolls back.
        if (db_.depth() > 1) {
            struct Saved {
                std::vector<std::pair<int64_t, Row>> rows;
                std::vector<std::pair<int64_t, int64_t>> renames;
            };
            auto saved = std::make_shared<Saved>();
            for (int64_t id : ids) saved->rows.emplace_back(id, rows_.at(id));
            saved->renames = renames;
            std::weak_ptr<Cursor> self = weak_from_this();
            db_.onRollback([self, saved] {
                auto c = self.lock();
                if (!c) return;
                // What was typed after this commit stays: only the states go back.
                std::unordered_map<int64_t, std::vector<Value>> latest;
                for (auto& [from, to] : saved->renames) {
                    auto it = std::find(c->ids_.begin(), c->ids_.end(), to);
                    if (it != c->ids_.end()) *it = from;
                    if (auto r = c->rows_.find(to); r != c->rows_.end()) {
                        latest[from] = r->second.cur;
                        c->rows_.erase(r);
                    }
                    c->pending_.erase(to);
                }
                for (auto& [id, row] : saved->rows) {
                    Row restored = row;
                    if (auto l = latest.find(id); l != latest.end()) restored.cur = l->second;
                    else if (auto r = c->rows_.find(id); r != c->rows_.end()) restored.cur = r->second.cur;
                    c->rows_[id] = std::move(restored);
                    c->pending_.insert(id);
                }
            });
        }
        try {
            db_.commit();
        } catch (const std::exception& e) {
            db_.rollback();
            lastError_ = e.what();
            return {false, lastError_};
        }
    }
    // The buffer now matches the table.
    for (int64_t id : ids) {
        Row& r = rows_.at(id);
        if (r.state == RowState::Deleted || r.state == RowState::AddedDeleted) {
            r.state = RowState::Deleted;  // stays hidden
        } else {
            r.state = RowState::Clean;
            r.old.clear();
        }
        pending_.erase(id);
    }
    for (auto& [from, to] : renames) {
        auto it = std::find(ids_.begin(), ids_.end(), from);
        if (it != ids_.end()) *it = to;
        rows_[to] = std::move(rows_[from]);
        rows_.erase(from);
    }
    return {};
}

void Cursor::revert(bool allRows) {
    std::vector<int64_t> ids;
    if (allRows) ids.assign(pending_.begin(), pending_.end());
    else if (!eof() && pos_ >= 0 && pending_.count(ids_[static_cast<size_t>(pos_)]))
        ids.push_back(ids_[static_cast<size_t>(pos_)]);
    for (int64_t id : ids) {
        Row& r = rows_.at(id);
        if (r.state == RowState::Added || r.state == RowState::AddedDeleted) {
            auto it = std::find(ids_.begin(), ids_.end(), id);
            if (it != ids_.end()) {
                long long at = it - ids_.begin();
                ids_.erase(it);
                if (pos_ > at) --pos_;
            }
            rows_.erase(id);
        } else {
            if (!r.old.empty()) r.cur = r.old;
            r.old.clear();
            r.state = RowState::Clean;
        }
        pending_.erase(id);
    }
    if (pos_ > static_cast<long long>(ids_.size())) pos_ = static_cast<long long>(ids_.size());
}

bool Cursor::requery() {
    if (!readOnly() && hasChanges()) {
        lastError_ = "pending changes";
        return false;
    }
    lastError_.clear();
    load();
    moveTo(0, 1);
    return true;
}

void Cursor::refreshRow() {
    if (eof() || pos_ < 0) return;
    int64_t id = ids_[static_cast<size_t>(pos_)];
    if (id < 0 || pending_.count(id)) return;
    rows_.erase(id);
    fetchBatch(static_cast<size_t>(pos_));
}

}  // namespace hd::db
