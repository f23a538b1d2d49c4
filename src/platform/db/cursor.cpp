#include "platform/db/cursor.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "platform/db/count_aside.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "platform/text/cp950.h"

namespace hd::db {

namespace {

constexpr size_t kScreen = 10;  // rows of the first fetch at a new place: a picker's screen
// Rows a cursor reads when it opens, mostly for a grid: a screen of 20, and one more, so that the
// step past the screen's last row knows without another fetch whether rows follow. Read again
// (a picker at each key typed) it reads a picker's screen.
constexpr size_t kOpenRows = 21;
constexpr size_t kMaxPage = 200;           // rows of one fetch at most
constexpr size_t kPageBytes = 1u << 20;    // ... and about this many bytes
constexpr size_t kWindowBytes = 4u << 20;  // the window lets rows go beyond this
constexpr size_t kMaxHidden = 500;         // hidden rows a jump leaves out in its query

const char* opSql(ViewCond::Op op) {
    switch (op) {
        case ViewCond::Op::Eq:
            return " = ";
        case ViewCond::Op::Ne:
            return " <> ";
        case ViewCond::Op::Ge:
            return " >= ";
        case ViewCond::Op::Gt:
            return " > ";
        case ViewCond::Op::Le:
            return " <= ";
        case ViewCond::Op::Lt:
            return " < ";
    }
    return " = ";
}

// The STR() form of a number: right-aligned in `w` places with `d` decimals.
std::string strForm(const Value& v, int w, int d) {
    std::string s = v.number().toString(d);
    if (static_cast<int>(s.size()) > w) return std::string(static_cast<size_t>(w), '*');
    return std::string(static_cast<size_t>(w) - s.size(), ' ') + s;
}

// Two stored values of one column as the engine orders them: numbers before texts, texts in code
// page 950 order for C fields (their collation) and in byte order otherwise.
int compareStored(const SqlValue& a, const SqlValue& b, bool cp950Text) {
    auto rank = [](const SqlValue& v) { return v.index() == 0 ? 0 : v.index() == 3 ? 2 : 1; };
    if (rank(a) != rank(b)) return rank(a) < rank(b) ? -1 : 1;
    if (rank(a) == 0) return 0;
    if (rank(a) == 2) {
        const auto& x = std::get<std::string>(a);
        const auto& y = std::get<std::string>(b);
        if (cp950Text) return cp950::compare(x, y);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (a.index() == 1 && b.index() == 1) {
        auto x = std::get<int64_t>(a), y = std::get<int64_t>(b);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    auto num = [](const SqlValue& v) {
        return v.index() == 1 ? static_cast<double>(std::get<int64_t>(v)) : std::get<double>(v);
    };
    double x = num(a), y = num(b);
    return x < y ? -1 : (y < x ? 1 : 0);
}

// Whether a value is what a new row holds without it being written (the field's default).
bool storedEmpty(const Value& v, FieldType t) {
    switch (t) {
        case FieldType::C:
        case FieldType::M:
            return v.isText() ? v.isEmptyText() : v.text().empty();
        case FieldType::N:
            return v.number().isZero();
        case FieldType::I:
            return v.integer() == 0;
        case FieldType::D:
            return v.date().isEmpty();
    }
    return false;
}

std::string marks(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += i ? ", ?" : "?";
    return s;
}

struct ConflictError {
    std::string what;
};

}  // namespace

Cursor::Cursor(Database& db, Kind k, const TableDef* def, const ViewDef* v, std::string alias,
               ParamSource* params)
    : db_(db), kind_(k), def_(def), view_(v), alias_(std::move(alias)), params_(params) {
    for (const auto& f : def_->fields) empty_.push_back(Value::empty(f.type()));
}

Cursor::~Cursor() {
    if (aside_) aside_->count->cancel();
    if (!claimed_.empty()) db_.uses().releaseShared(claimed_);
}

std::shared_ptr<Cursor> Cursor::openTable(Database& db, const std::string& table, const std::string& alias,
                                          const std::string& tag) {
    const TableDef* def = db.tableDef(table);
    if (!def) throw DbError(DbError::Kind::Generic, "no table " + table);
    if (!tag.empty() && !def->tag(tag)) throw DbError(DbError::Kind::Generic, def->name + " has no tag " + tag);
    Kind k = db.isWorkTable(table) ? Kind::Work : Kind::Table;
    std::shared_ptr<Cursor> c(new Cursor(db, k, def, nullptr, alias.empty() ? def->name : alias, nullptr));
    if (k == Kind::Work) c->defHold_ = db.workTableDef(table);
    if (!tag.empty()) c->tag_ = def->tag(tag)->name;
    if (k == Kind::Table) {
        if (auto h = db.uses().acquireShared(def->name, true))
            throw DbError(DbError::Kind::Busy, def->name + " is in exclusive use by " + h->describe());
        c->claimed_ = def->name;
    }
    c->load(true);  // its first read carries the claim (and fails when the claim is refused)
    db.uses().confirm();
    return c;
}

std::shared_ptr<Cursor> Cursor::openView(Database& db, const ViewDef& v, const std::string& alias,
                                         ParamSource* params) {
    const TableDef* def = db.catalogue().table(v.baseTable);
    if (!def) throw DbError(DbError::Kind::Generic, "no base table for view " + v.name);
    std::shared_ptr<Cursor> c(new Cursor(db, Kind::View, def, &v, alias.empty() ? v.name : alias, params));
    if (auto h = db.uses().acquireShared(def->name, true))
        throw DbError(DbError::Kind::Busy, def->name + " is in exclusive use by " + h->describe());
    c->claimed_ = def->name;
    c->load(true);
    db.uses().confirm();
    return c;
}

// ---------------------------------------------------------------- the rows held

Cursor::Row* Cursor::rowAt(size_t i) {
    if (i >= combined()) return nullptr;
    auto it = rows_.find(idAt(i));
    return it == rows_.end() ? nullptr : it->second.get();
}

int64_t Cursor::currentId() const {
    return pos_ < combined() ? idAt(pos_) : 0;
}

Cursor::Row* Cursor::current() {
    return eof() ? nullptr : rowAt(pos_);
}

bool Cursor::hidden(const Row& r) const {
    return r.gone || r.state == RowState::Deleted || r.state == RowState::AddedDeleted;
}

bool Cursor::passes(size_t i) {
    if (!filter_) return true;
    const size_t keep = pos_;
    const bool keepBof = bof_;
    pos_ = i;
    bof_ = false;
    bool ok = false;
    try {
        ok = filter_(*this);
    } catch (...) {
        pos_ = keep;
        bof_ = keepBof;
        throw;
    }
    pos_ = keep;
    bof_ = keepBof;
    return ok;
}

bool Cursor::visible(size_t i) {
    Row* r = rowAt(i);
    return r && !hidden(*r) && passes(i);
}

size_t Cursor::cachedBytes() const {
    size_t n = 0;
    for (const auto& [id, r] : rows_) n += r->bytes;
    return n;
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

bool Cursor::uniqueOrder() const {
    if (order_.empty()) return false;
    // The order's fields, in its order, are those of a candidate tag (a view's order too).
    for (const TagDef& t : def_->tags) {
        if (!t.candidate || t.parts.size() != order_.size()) continue;
        bool same = true;
        for (size_t i = 0; same && i < order_.size(); ++i)
            same = def_->fieldIndex(t.parts[i].field) == order_[i];
        if (same) return true;
    }
    return false;
}

std::string Cursor::orderBy(bool desc) const {
    const char* dir = desc ? " DESC" : "";
    std::string s;
    for (int i : order_) s += Database::quote(def_->fields[static_cast<size_t>(i)].name) + dir + ", ";
    if (uniqueOrder()) return s.substr(0, s.size() - 2);  // the index's own order, nothing to sort
    return s + R"("_recno")" + dir;
}

void Cursor::buildWhere() {
    where_.clear();
    whereFields_.clear();
    whereParams_.clear();
    never_ = false;
    if (view_) {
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
            const bool text = f.type() == FieldType::C || f.type() == FieldType::M;
            std::string raw = text ? v.text() : std::string();
            // Compared over the shorter side: a value wider than the field counts to its width.
            if (f.type() == FieldType::C) raw = cp950::cut(raw, f.width());
            const std::string t(cp950::rtrim(raw));
            // A blank start key (a picker opened from its first row) holds every row: no condition,
            // so the view is counted and its last rows placed as the whole table's are.
            if (text && c.op == ViewCond::Op::Ge && t.empty()) continue;
            if (!where_.empty()) where_ += " AND ";
            whereFields_.push_back(f.name);
            const std::string col = Database::quote(f.name);
            if (text) {
                // A literal narrower than the field compares over its own length only. Parameters
                // come from fields (a master's key, a station number) and compare exactly, so a blank
                // one finds the blank rows and "M1" does not find "M10".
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
    if (columns_.empty()) {
        columns_ = R"(SELECT "_recno")";
        for (const auto& f : def_->fields) columns_ += ", " + Database::quote(f.name);
    }
    head_ = columns_ + " FROM " + Database::quote(def_->name) + R"( WHERE "_del" = 0)";
    if (!where_.empty()) head_ += " AND " + where_;
}

std::unique_ptr<Cursor::Row> Cursor::readRow(const RowReader& r) const {
    auto row = std::make_unique<Row>();
    row->id = r.int64(0);
    row->key.reserve(order_.size() + 1);
    for (int i : order_) row->key.push_back(r.value(i + 1));
    row->key.emplace_back(row->id);
    const size_t n = def_->fields.size();
    size_t bytes = sizeof(Row) + n * sizeof(Value) + row->key.size() * sizeof(SqlValue);
    if (auto kept = r.kept()) {
        // Read from the kept result as the values are asked for.
        row->vals.resize(n);
        row->unread.assign(n, true);
        row->left = n;
        row->srcRow = r.keptRow();
        bytes += kept->longTextBytes(row->srcRow, 1, static_cast<int>(n) + 1);
        row->src = std::move(kept);
        row->bytes = bytes;
        return row;
    }
    row->vals.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        SqlValue v = r.value(static_cast<int>(i + 1));
        if (auto s = std::get_if<std::string>(&v); s && s->size() > 15) bytes += s->size() + 1;
        row->vals.push_back(Database::fromSql(std::move(v), def_->fields[i]));
    }
    row->bytes = bytes;
    return row;
}

const Value& Cursor::cell(const Row& r, size_t i) const {
    if (r.src && r.unread[i]) {
        r.vals[i] = Database::fromSql(r.src->value(r.srcRow, static_cast<int>(i) + 1), def_->fields[i]);
        r.unread[i] = false;
        if (--r.left == 0) {
            r.src.reset();
            r.unread.clear();
        }
    }
    return r.vals[i];
}

std::vector<Value>& Cursor::values(const Row& r) const {
    if (r.src)
        for (size_t i = 0; i < r.vals.size() && r.src; ++i) cell(r, i);
    return r.vals;
}

void Cursor::setValues(Row& r, std::vector<Value> v) {
    r.src.reset();
    r.unread.clear();
    r.left = 0;
    r.vals = std::move(v);
}

Cursor::Row* Cursor::take(const RowReader& r) {
    const int64_t id = r.int64(0);
    auto it = rows_.find(id);
    if (it != rows_.end() && (pending_.count(id) || id == currentId() || it->second->gone)) {
        // Edits in the buffer and the current row stay as they are; only their place is new.
        it->second->key.clear();
        for (int i : order_) it->second->key.push_back(r.value(i + 1));
        it->second->key.emplace_back(id);
        return it->second.get();
    }
    auto row = readRow(r);
    Row* p = row.get();
    if (it != rows_.end())
        it->second = std::move(row);
    else
        rows_.emplace(id, std::move(row));
    return p;
}

std::vector<SqlValue> Cursor::keyOf(const std::vector<Value>& values, int64_t id) const {
    std::vector<SqlValue> k;
    for (int i : order_)
        k.push_back(
            Database::toSql(values[static_cast<size_t>(i)], def_->fields[static_cast<size_t>(i)].type()));
    k.emplace_back(id);
    return k;
}

int Cursor::compareKeys(const std::vector<SqlValue>& a, const std::vector<SqlValue>& b) const {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const bool text =
            i < order_.size() && def_->fields[static_cast<size_t>(order_[i])].type() == FieldType::C;
        if (int c = compareStored(a[i], b[i], text)) return c;
    }
    return 0;
}

namespace {
// "(a, b) = (?, ?)" or "a = ?" over the order fields.
std::string tuple(const std::vector<std::string>& cols) {
    if (cols.size() == 1) return cols[0];
    std::string s = "(";
    for (size_t i = 0; i < cols.size(); ++i) s += (i ? ", " : "") + cols[i];
    return s + ")";
}
}  // namespace

std::vector<int64_t> Cursor::fetch(const std::string& extra, SqlParams params, bool desc, size_t limit,
                                   size_t offset, const std::string& also,
                                   std::optional<int64_t>* alsoValue) {
    if (never_ || limit == 0) return {};
    SqlParams p;
    const std::string rows = rowsWhere(extra, params, p);
    std::string sql = (also.empty() ? columns_ : columns_ + ", " + also) + rows;
    if (offset) {
        // The rows skipped are counted over the order's key alone (an index of it answers without
        // reading the rows), then the page is read from the key found: the same rows as OFFSET, in
        // the same order, for the key is unique and compares as the order sorts.
        std::vector<std::string> cols;
        for (int i : order_) cols.push_back(Database::quote(def_->fields[static_cast<size_t>(i)].name));
        if (!uniqueOrder()) cols.emplace_back(R"("_recno")");
        std::string list;
        for (const auto& c : cols) list += (list.empty() ? "" : ", ") + c;
        const std::string inner = "SELECT " + list + rowsWhere(extra, params, p);
        sql += " AND " + tuple(cols) + (desc ? " <= (" : " >= (") + inner + " ORDER BY " + orderBy(desc) +
               " LIMIT 1 OFFSET ?)";
        p.emplace_back(static_cast<int64_t>(offset));
    }
    // The page's size is written into the statement, not bound: a plan kept for a bound limit
    // cannot know it is small, and may sort the whole table rather than walk the index. Pages come
    // in a few sizes only, so a few statements are kept.
    sql += " ORDER BY " + orderBy(desc) + " LIMIT " + std::to_string(limit);
    std::vector<int64_t> ids;
    ids.reserve(limit);
    const int alsoAt = static_cast<int>(def_->fields.size()) + 1;
    db_.engine().query(sql, p, [&](const RowReader& r) {
        if (alsoValue && !also.empty() && ids.empty()) *alsoValue = r.int64(alsoAt);
        ids.push_back(take(r)->id);
        return true;
    });
    return ids;
}

// Where the rows past a key in the order are. An engine that walks an index only for a bound on its
// own columns has them in two stretches: the same key with later (earlier) record numbers, then the
// greater (smaller) keys. With record order alone the first is all, and so it is where the engine
// walks a bound on the key and the record number together (Engine::walksRowBound).
Cursor::Beyond Cursor::beyond(const std::vector<SqlValue>& bound, bool after, const std::string& also,
                              const SqlParams& alsoParams) const {
    const char* rel = after ? " > " : " < ";
    Beyond b;
    auto with = [&](std::string cond, SqlParams& p) {
        if (also.empty()) return cond;
        p.insert(p.end(), alsoParams.begin(), alsoParams.end());
        return cond + " AND " + also;
    };
    if (order_.empty()) {
        b.tieParams = {bound.back()};
        b.tie = with(std::string(R"("_recno")") + rel + "?", b.tieParams);
        return b;
    }
    std::vector<std::string> cols;
    for (size_t i = 0; i < order_.size(); ++i) {
        cols.push_back(Database::quote(def_->fields[static_cast<size_t>(order_[i])].name));
        b.restParams.push_back(bound[i]);
    }
    const std::string t = tuple(cols), m = cols.size() == 1 ? "?" : "(" + marks(cols.size()) + ")";
    if (uniqueOrder()) {
        b.tieParams = std::move(b.restParams);
        b.restParams.clear();
        b.tie = with(t + rel + m, b.tieParams);
        return b;
    }
    b.tieParams = b.restParams;
    b.tieParams.push_back(bound.back());
    if (db_.engine().walksRowBound()) {
        cols.emplace_back(R"("_recno")");
        b.restParams.clear();
        b.tie = with(tuple(cols) + rel + "(" + marks(cols.size()) + ")", b.tieParams);
        return b;
    }
    b.tie = with(t + " = " + m + R"( AND "_recno")" + rel + "?", b.tieParams);
    b.rest = with(t + rel + m, b.restParams);
    return b;
}

std::vector<int64_t> Cursor::fetchBeyond(const std::vector<SqlValue>& bound, bool after, size_t limit,
                                         size_t offset, const std::string& also,
                                         const SqlParams& alsoParams) {
    const Beyond b = beyond(bound, after, also, alsoParams);
    std::vector<int64_t> ids;
    if (offset && !b.rest.empty()) {
        const int64_t ties = count(b.tie, b.tieParams, static_cast<int64_t>(offset) + 1);
        if (ties <= static_cast<int64_t>(offset))
            return fetch(b.rest, b.restParams, !after, limit, offset - static_cast<size_t>(ties));
    }
    ids = fetch(b.tie, b.tieParams, !after, limit, offset);
    if (ids.size() < limit && !b.rest.empty()) {
        auto more = fetch(b.rest, b.restParams, !after, limit - ids.size());
        ids.insert(ids.end(), more.begin(), more.end());
    }
    return ids;
}

std::string Cursor::rowsWhere(const std::string& extra, const SqlParams& params, SqlParams& p) const {
    // The further condition (a key's bound, a record number) comes before the view's own: the engine
    // walks an index from the first bound it is given on a column, and a view's start key
    // (tradeno >= ?) bounds the same column as the key past which a page is read.
    std::string sql = " FROM " + Database::quote(def_->name) + R"( WHERE "_del" = 0)";
    if (!extra.empty()) sql += " AND " + extra;
    if (!where_.empty()) sql += " AND " + where_;
    p.insert(p.end(), params.begin(), params.end());
    p.insert(p.end(), whereParams_.begin(), whereParams_.end());
    return sql;
}

int64_t Cursor::count(const std::string& extra, const SqlParams& params, int64_t atMost) {
    if (never_) return 0;
    SqlParams p;
    std::string inner = "SELECT 1" + rowsWhere(extra, params, p);
    std::string sql;
    if (atMost >= 0) {
        sql = "SELECT COUNT(*) FROM (" + inner + R"( LIMIT ?) AS "_c")";
        p.emplace_back(atMost);
    } else {
        sql = "SELECT COUNT(*)" + inner.substr(std::string("SELECT 1").size());
    }
    int64_t n = 0;
    db_.engine().query(sql, p, [&](const RowReader& r) {
        n = r.int64(0);
        return false;
    });
    return n;
}

int64_t Cursor::countBeyond(const std::vector<SqlValue>& bound, bool after, int64_t atMost,
                            const std::string& also, const SqlParams& alsoParams) {
    const Beyond b = beyond(bound, after, also, alsoParams);
    const int64_t ties = count(b.tie, b.tieParams, atMost);
    if (b.rest.empty() || (atMost >= 0 && ties >= atMost)) return ties;
    return ties + count(b.rest, b.restParams, atMost >= 0 ? atMost - ties : -1);
}

size_t Cursor::pageRows(bool grow, bool on) {
    grow_ = grow ? std::min<size_t>(grow_ + 1, 6) : 0;
    const size_t rowBytes = sizeof(Row) + def_->fields.size() * sizeof(Value) + 64;
    const size_t cap = std::max<size_t>(kScreen, kPageBytes / rowBytes);
    return std::min({std::max(kScreen << grow_, on ? ahead_ : 0), kMaxPage, cap});
}

void Cursor::forget(int64_t id) {
    if (pending_.count(id) || inWin_.count(id)) return;
    if (std::find(news_.begin(), news_.end(), id) != news_.end()) return;
    rows_.erase(id);
}

void Cursor::resetWindow(const std::vector<int64_t>& ids, bool first, bool last) {
    rekey_ = 0;
    std::vector<int64_t> old(win_.begin(), win_.end());
    win_.clear();
    inWin_.clear();
    winBytes_ = 0;
    for (int64_t id : ids) {
        if (!inWin_.insert(id).second) continue;
        win_.push_back(id);
        winBytes_ += rows_.at(id)->bytes;
    }
    for (int64_t id : old) forget(id);
    winFirst_ = first;
    winLast_ = last;
    winOrd_ = first ? std::optional<long long>(0) : std::nullopt;
    headKey_ = win_.empty() ? std::vector<SqlValue>{} : rows_.at(win_.front())->key;
    tailKey_ = win_.empty() ? std::vector<SqlValue>{} : rows_.at(win_.back())->key;
    pos_ = 0;
}

void Cursor::toEnd() {
    if (!winLast_) resetWindow({}, false, true);
    pos_ = combined();
    bof_ = false;
}

void Cursor::trimFront(size_t& anchor) {
    // Rows far behind a forward walk go; the walk keeps a screen behind it.
    while (winBytes_ > kWindowBytes && !win_.empty() && anchor > kScreen) {
        const int64_t id = win_.front();
        win_.pop_front();
        inWin_.erase(id);
        winBytes_ -= rows_.at(id)->bytes;
        winFirst_ = false;
        if (winOrd_) ++*winOrd_;
        forget(id);
        --anchor;
        if (pos_ > 0) --pos_;
    }
    if (!win_.empty()) headKey_ = rows_.at(win_.front())->key;
}

void Cursor::trimBack(size_t anchor) {
    if (pos_ >= win_.size() && !eof()) return;  // on a new row: the window must reach the end
    while (winBytes_ > kWindowBytes && win_.size() > anchor + kScreen && pos_ < win_.size()) {
        const int64_t id = win_.back();
        win_.pop_back();
        inWin_.erase(id);
        winBytes_ -= rows_.at(id)->bytes;
        winLast_ = false;
        forget(id);
    }
    if (!win_.empty()) tailKey_ = rows_.at(win_.back())->key;
}

size_t Cursor::extendBack(size_t anchor) {
    if (winLast_) return 0;
    settleKey();
    const size_t n = pageRows(true);
    std::vector<int64_t> ids =
        win_.empty() && tailKey_.empty() ? fetch("", {}, false, n) : fetchBeyond(tailKey_, true, n);
    for (int64_t id : ids) {
        if (!inWin_.insert(id).second) continue;
        win_.push_back(id);
        winBytes_ += rows_.at(id)->bytes;
    }
    if (!ids.empty()) tailKey_ = rows_.at(ids.back())->key;
    if (ids.size() < n) winLast_ = true;
    const size_t before = anchor;
    trimFront(anchor);
    return before - anchor;
}

size_t Cursor::extendFront(size_t anchor) {
    if (winFirst_) return 0;
    settleKey();
    const size_t n = pageRows(true, false);
    std::vector<int64_t> ids =
        win_.empty() && headKey_.empty() ? fetch("", {}, true, n) : fetchBeyond(headKey_, false, n);
    size_t added = 0;
    for (int64_t id : ids) {
        if (!inWin_.insert(id).second) continue;
        win_.push_front(id);
        winBytes_ += rows_.at(id)->bytes;
        ++added;
    }
    if (!ids.empty()) {
        headKey_ = rows_.at(ids.back())->key;
        if (tailKey_.empty()) tailKey_ = rows_.at(ids.front())->key;
    }
    if (winOrd_) *winOrd_ -= static_cast<long long>(added);
    if (ids.size() < n) {
        winFirst_ = true;
        winOrd_ = 0;
    }
    pos_ += added;
    trimBack(anchor + added);
    return added;
}

void Cursor::load(bool opening) {
    forgetPlaces();
    rows_.clear();
    win_.clear();
    inWin_.clear();
    winBytes_ = 0;
    news_.clear();
    pending_.clear();
    headKey_.clear();
    tailKey_.clear();
    bof_ = false;
    buildWhere();
    order_ = orderFields();
    const size_t n = opening ? std::max(pageRows(false), kOpenRows) : pageRows(false);
    std::vector<int64_t> ids = fetch("", {}, false, n);
    resetWindow(ids, true, ids.size() < n);
    firstVisible();
}

// ---------------------------------------------------------------- moving

bool Cursor::leaveRow() {
    if (buffering_ != Buffering::Row || eof()) return true;
    if (!pending_.count(currentId())) return true;
    CommitResult r = commit(false, false);
    if (!r.ok) lastError_ = r.error;
    return r.ok;
}

bool Cursor::firstVisible() {
    bof_ = false;
    pos_ = 0;
    if (combined() == 0 && winLast_) {
        bof_ = true;  // no rows: both ends at once
        return false;
    }
    if (visible(0)) return true;
    if (forward(0, 1)) return true;
    bof_ = true;
    return false;
}

bool Cursor::forward(size_t from, long long steps) {
    size_t i = from;
    while (steps > 0) {
        size_t next = i + 1;
        while (next >= combined() && !winLast_) next -= extendBack(next);
        if (next >= combined()) {
            toEnd();
            return false;
        }
        i = next;
        if (visible(i)) --steps;
    }
    pos_ = i;
    bof_ = false;
    return true;
}

bool Cursor::backward(size_t from, long long steps) {
    size_t i = from;
    while (steps > 0) {
        while (i == 0 && !winFirst_) i += extendFront(i);
        if (i == 0) {
            // Before the first row: the beginning, on the first visible row.
            if (firstVisible()) bof_ = true;
            return false;
        }
        --i;
        if (visible(i)) --steps;
    }
    pos_ = i;
    bof_ = false;
    return true;
}

std::string Cursor::hiddenIds(SqlParams& p, bool& fits) const {
    std::vector<int64_t> ids;
    for (int64_t id : pending_) {
        auto it = rows_.find(id);
        if (id > 0 && it != rows_.end() && it->second->state == RowState::Deleted) ids.push_back(id);
    }
    fits = ids.size() <= kMaxHidden;
    if (ids.empty() || !fits) return {};
    for (int64_t id : ids) p.emplace_back(id);
    return R"("_recno" NOT IN ()" + marks(ids.size()) + ")";
}

bool Cursor::jump(long long steps, bool ahead) {
    // Through the rows held first.
    size_t i = eof() ? combined() : pos_;
    while (steps > 0) {
        if (ahead ? i + 1 >= combined() : i == 0) break;
        i = ahead ? i + 1 : i - 1;
        if (visible(i)) --steps;
    }
    if (steps == 0) {
        pos_ = i;
        bof_ = false;
        return true;
    }
    if (ahead ? winLast_ : winFirst_) {
        if (ahead)
            toEnd();
        else if (firstVisible())
            bof_ = true;
        return true;
    }
    // Beyond them the engine counts: the target is `steps` stored rows past the window's edge,
    // leaving out the rows this cursor hides.
    settleKey();
    SqlParams hp;
    bool fits = true;
    const std::string notIn = hiddenIds(hp, fits);
    if (!fits) return ahead ? (forward(i, steps), true) : (backward(i, steps), true);
    const size_t n = pageRows(false, ahead);
    const std::vector<SqlValue> edge = ahead ? tailKey_ : headKey_;
    // A view's position stays known when the jump counted every row from a row of known place.
    std::optional<long long> edgeOrd;
    if (hp.empty() && !win_.empty() && (ahead ? winLast_ == false : winFirst_ == false)) {
        const int64_t at = ahead ? win_.back() : win_.front();
        if (auto ord = winOrd_; ord && compareKeys(edge, rows_.at(at)->key) == 0)
            edgeOrd = *ord + (ahead ? static_cast<long long>(win_.size()) - 1 : 0);
    }
    std::vector<int64_t> ids = fetchBeyond(edge, ahead, n, static_cast<size_t>(steps - 1), notIn, hp);
    if (!ids.empty()) {
        if (ahead) {
            resetWindow(ids, false, ids.size() < n);
            pos_ = 0;
            if (edgeOrd) winOrd_ = *edgeOrd + steps;
        } else {
            std::reverse(ids.begin(), ids.end());
            resetWindow(ids, ids.size() < n, false);
            pos_ = win_.size() - 1;
            if (edgeOrd && !winFirst_) winOrd_ = *edgeOrd - steps - static_cast<long long>(pos_);
        }
        bof_ = false;
        return true;
    }
    if (!ahead) {
        // Fewer rows before than steps: the beginning.
        const size_t n0 = pageRows(false);
        std::vector<int64_t> top = fetch("", {}, false, n0);
        resetWindow(top, true, top.size() < n0);
        if (firstVisible()) bof_ = true;
        return true;
    }
    // Fewer stored rows remain than steps: on into the new rows, or the end.
    long long left = steps - countBeyond(edge, true, steps, notIn, hp);
    resetWindow({}, false, true);
    for (size_t k = 0; k < news_.size(); ++k) {
        if (!visible(k)) continue;
        if (--left == 0) {
            pos_ = k;
            bof_ = false;
            return true;
        }
    }
    toEnd();
    return true;
}

bool Cursor::goTop() {
    if (!leaveRow()) return false;
    found_ = false;
    if (!winFirst_) {
        const size_t n = pageRows(false);
        std::vector<int64_t> ids = fetch("", {}, false, n);
        resetWindow(ids, true, ids.size() < n);
    }
    firstVisible();
    return true;
}

bool Cursor::goBottom() {
    if (!leaveRow()) return false;
    found_ = false;
    bof_ = false;
    if (!winLast_) {
        const size_t n = pageRows(false, false);
        // The last rows' place comes from the live-row count: read in the same statement when the
        // count is known to be kept, else after it.
        const bool counted = kind_ != Kind::View || where_.empty();
        const std::string live = counted ? db_.engine().liveRowsSql(def_->name, kind_ == Kind::Work) : "";
        std::optional<int64_t> rows;
        std::vector<int64_t> ids = fetch("", {}, true, n, 0, live, &rows);
        std::reverse(ids.begin(), ids.end());
        resetWindow(ids, ids.size() < n, true);
        if (!winFirst_ && counted && !rows) rows = db_.engine().liveRows(def_->name, kind_ == Kind::Work);
        if (!winFirst_ && rows) winOrd_ = *rows - static_cast<long long>(win_.size());
    }
    if (!backward(combined(), 1)) {
        // Every row hidden: past the end.
        const bool none = bof_ || eof();
        toEnd();
        bof_ = none;
    }
    return true;
}

bool Cursor::goEof() {
    if (!leaveRow()) return false;
    found_ = false;
    toEnd();
    return true;
}

bool Cursor::skip(long long n) {
    if (!leaveRow()) return false;
    found_ = false;
    if (n == 0) return true;
    if (n > 0) {
        if (eof()) return true;
        long long steps = n;
        if (bof_) {  // at the beginning: a step forward lands on the first row
            bof_ = false;
            if (--steps == 0) return true;
        }
        if (filter_ || steps == 1)
            forward(pos_, steps);
        else
            jump(steps, true);
        return true;
    }
    if (bof_) return true;
    const long long steps = -n;
    if (filter_ || steps == 1)
        backward(eof() ? combined() : pos_, steps);
    else
        jump(steps, false);
    return true;
}

std::optional<long long> Cursor::windowOrdinal() {
    if (winFirst_) return 0;
    if (winOrd_) return winOrd_;
    if (win_.empty()) return std::nullopt;
    settleKey();
    winOrd_ = countBeyond(rows_.at(win_.front())->key, false, -1);
    return winOrd_;
}

int64_t Cursor::storedCount() {
    if (never_) return 0;
    if (kind_ != Kind::View || where_.empty())
        if (auto n = db_.engine().liveRows(def_->name, kind_ == Kind::Work)) return *n;
    return count("", {}, -1);
}

// ---------------------------------------------------------------- places of a long list

std::optional<long long> Cursor::countBelow(long long most) {
    if (const std::optional<long long> n = knownCount()) return n;
    // Without rows of the buffer's own the cursor's rows are the stored ones.
    if (!placesUsable()) return recCount();
    const long long n = count("", {}, most);
    if (n < most) return n;
    return std::nullopt;
}

bool Cursor::placesUsable() const {
    if (filter_ || never_ || !news_.empty()) return false;
    for (int64_t id : pending_)
        if (id > 0 && rows_.at(id)->state == RowState::Deleted) return false;
    return true;
}

void Cursor::forgetPlaces() {
    places_.clear();
    whole_.clear();
    placesEnd_.reset();
    gone_.reset();
    countsAll_.reset();
    sample_.clear();
    sampleNext_ = -1;
    if (aside_) aside_->count->cancel();
    aside_.reset();
    asideFailed_ = false;
}

std::optional<long long> Cursor::storedKnown() {
    if (never_) return 0;
    if (kind_ != Kind::View || where_.empty())
        if (auto n = db_.engine().liveRows(def_->name, kind_ == Kind::Work)) return *n;
    return placesEnd_;
}

std::optional<int64_t> Cursor::denseFrom() {
    // In record order, rows numbered without a gap from the lowest number held to the highest,
    // every one live: row o is record lowest + o.
    if (!order_.empty() || (kind_ == Kind::View && !where_.empty())) return std::nullopt;
    const std::optional<long long> n = storedKnown();
    if (!n || *n == 0) return std::nullopt;
    const int64_t low = lowRecno();
    if (topRecno() - low + 1 != *n) return std::nullopt;
    return low;
}

std::string Cursor::placeField() const {
    return order_.empty() ? std::string(R"("_recno")")
                          : Database::quote(def_->fields[static_cast<size_t>(order_[0])].name);
}

bool Cursor::countsAll() {
    if (countsAll_) return *countsAll_;
    // Every row, deleted ones too, is counted over an index that holds them all and begins with the
    // order's first field (the table itself in record order), and the deleted ones are taken off:
    // the count reads the index alone. That needs such an index, the index of the deleted rows, and
    // few of those; otherwise the live rows are counted, their mark read from the table.
    // The view's conditions are answered by that index too, or the count would read the table.
    bool all = order_.empty() && whereFields_.empty();
    if (!order_.empty()) {
        for (const TagDef& t : def_->tags) {
            if (t.forNotDeleted || t.parts.empty() || def_->fieldIndex(t.parts[0].field) != order_[0]) continue;
            bool holds = true;
            for (const std::string& f : whereFields_)
                holds = holds && std::any_of(t.parts.begin(), t.parts.end(), [&](const TagPart& p) {
                            return def_->fieldIndex(p.field) == def_->fieldIndex(f);
                        });
            all = all || holds;
        }
    }
    if (all) {
        // Names without regard to case: a server keeps them in lower case.
        auto upper = [](std::string t) {
            for (char& c : t)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            return t;
        };
        const std::string gone = upper(def_->name + "__gone");
        bool indexed = kind_ == Kind::Work;  // made by this connection, with the index
        for (const std::string& n : db_.engine().indexNames(def_->name)) indexed = indexed || upper(n) == gone;
        all = indexed;
    }
    if (all) {
        constexpr size_t kMostGone = 100000;
        std::vector<SqlValue> gone;
        SqlParams p = whereParams_;
        const std::string sql = "SELECT " + placeField() + " FROM " + Database::quote(def_->name) +
                                R"( WHERE "_del" <> 0)" + (where_.empty() ? "" : " AND " + where_) + " LIMIT " +
                                std::to_string(kMostGone + 1);
        db_.engine().query(sql, p, [&](const RowReader& r) {
            gone.push_back(r.value(0));
            return true;
        });
        if (gone.size() > kMostGone) {
            all = false;
        } else {
            const bool text = placeText();
            std::sort(gone.begin(), gone.end(),
                      [&](const SqlValue& a, const SqlValue& b) { return compareStored(a, b, text) < 0; });
            gone_ = std::move(gone);
        }
    }
    countsAll_ = all;
    return all;
}

bool Cursor::placeText() const {
    return !order_.empty() && def_->fields[static_cast<size_t>(order_[0])].type() == FieldType::C;
}

long long Cursor::goneIn(const SqlValue* from, const SqlValue* below) const {
    if (!gone_ || gone_->empty()) return 0;
    const bool text = placeText();
    auto less = [&](const SqlValue& a, const SqlValue& b) { return compareStored(a, b, text) < 0; };
    auto lo = from ? std::lower_bound(gone_->begin(), gone_->end(), *from, less) : gone_->begin();
    auto hi = below ? std::lower_bound(gone_->begin(), gone_->end(), *below, less) : gone_->end();
    return hi > lo ? hi - lo : 0;
}

std::optional<SqlValue> Cursor::placeValue(const SqlValue* bound, bool after, bool strict, long long offset) {
    // The first field of the row `offset` rows past the bound, in that field's order alone: the
    // offset written into the statement, as a page's size is, so that the engine walks the index.
    std::string cond;
    SqlParams p;
    if (bound) {
        cond = placeField() + (after ? (strict ? " > ?" : " >= ?") : (strict ? " < ?" : " <= ?"));
        p.push_back(*bound);
    }
    const std::string sql = "SELECT " + placeField() + placeRows(cond, p) + " ORDER BY " + placeField() +
                            (after ? "" : " DESC") + " LIMIT 1 OFFSET " + std::to_string(offset);
    std::optional<SqlValue> v;
    db_.engine().query(sql, p, [&](const RowReader& r) {
        v = r.value(0);
        return false;
    });
    return v;
}

std::string Cursor::placeCountSql(const SqlValue* from, const SqlValue* below, SqlParams& p) {
    std::string cond;
    if (from) {
        cond = placeField() + " >= ?";
        p.push_back(*from);
    }
    if (below) {
        cond += (cond.empty() ? "" : " AND ") + placeField() + " < ?";
        p.push_back(*below);
    }
    return "SELECT COUNT(*)" + placeRows(cond, p);
}

long long Cursor::placeCount(const SqlValue* from, const SqlValue* below) {
    SqlParams p;
    const std::string sql = placeCountSql(from, below, p);
    long long n = 0;
    db_.engine().query(sql, p, [&](const RowReader& r) {
        n = r.int64(0);
        return false;
    });
    // The rows marked deleted among them are not the cursor's.
    return n - (countsAll() ? goneIn(from, below) : 0);
}

bool Cursor::countAside(const SqlValue* bound, bool back, long long origin, long long rows) {
    // Work tables live in this connection alone.
    if (asideFailed_ || kind_ == Kind::Work || db_.isWorkTable(def_->name)) return false;
    const std::optional<SqlValue> w = sampled(bound, back, rows);
    if (!w) {
        // Toward the end of rows not counted yet (a view with a condition): the rest in one count,
        // where the sample says the table holds many past the place.
        if (back || storedKnown()) return false;
        const bool text = placeText();
        const auto past = bound ? std::upper_bound(sample_.begin(), sample_.end(), *bound,
                                                   [&](const SqlValue& x, const SqlValue& y) {
                                                       return compareStored(x, y, text) < 0;
                                                   })
                                : sample_.begin();
        if (static_cast<double>(sample_.end() - past) * sampleRows_ <= static_cast<double>(kJumpRows)) return false;
    }
    const std::optional<SqlValue> held = bound ? std::optional<SqlValue>(*bound) : std::nullopt;
    Aside a{nullptr, origin, back, back ? w : held, back ? held : w};
    countsAll();  // the deleted rows known before the count starts, as they are for one made here
    SqlParams p;
    const std::string sql = placeCountSql(a.from ? &*a.from : nullptr, a.below ? &*a.below : nullptr, p);
    a.count = db_.countAside(sql, p);
    if (!a.count) return false;
    aside_ = std::move(a);
    return true;
}

bool Cursor::takeAside(int ms) {
    if (!aside_->count->wait(std::max(ms, 0))) return false;
    const Aside a = std::move(*aside_);
    aside_.reset();
    const std::optional<int64_t> n = a.count->result();
    if (!n) {
        // Counted here from now on, where a failure of the data is told as any read's.
        asideFailed_ = true;
        return true;
    }
    const SqlValue* from = a.from ? &*a.from : nullptr;
    const SqlValue* below = a.below ? &*a.below : nullptr;
    const long long rows = *n - (countsAll() ? goneIn(from, below) : 0);
    if (!a.back && !below) {
        placesEnd_ = a.origin + rows;  // counted to the end
        return true;
    }
    const long long at = a.back ? a.origin - rows : a.origin + rows;
    const std::optional<long long> stored = storedKnown();
    // A count that does not fall between the place and the end it counted toward (the rows changed
    // under it) gives no place.
    if (rows > 0 && at > 0 && (!stored || at < *stored) && !places_.count(at))
        places_[at] = a.back ? *a.from : *a.below;
    return true;
}

std::string Cursor::placeRows(const std::string& cond, SqlParams& p) {
    // The further condition first, as rowsWhere puts it; the live mark only when the live rows are
    // counted.
    std::string where = countsAll() ? std::string() : std::string(R"("_del" = 0)");
    if (!cond.empty()) where += (where.empty() ? "" : " AND ") + cond;
    if (!where_.empty()) {
        where += (where.empty() ? "" : " AND ") + where_;
        p.insert(p.end(), whereParams_.begin(), whereParams_.end());
    }
    return " FROM " + Database::quote(def_->name) + (where.empty() ? "" : " WHERE " + where);
}

long long Cursor::distanceTo(long long ord) {
    if (!placesUsable() || ord < 0) return -1;
    long long best = ord;  // from the first row
    auto after = places_.upper_bound(ord);
    if (after != places_.begin()) best = std::min(best, ord - std::prev(after)->first);
    if (after != places_.end()) best = std::min(best, after->first - 1 - ord);  // backward from it
    // Within one value's rows no place comes nearer: the rows are read on from its first.
    if (whole_.count(after == places_.begin() ? -1 : std::prev(after)->first)) best = std::min(best, kPlaceRows);
    // The last row and a record order without gaps need the row count, a round trip on a server:
    // asked only when no place above is the row itself.
    if (best == 0 || denseFrom()) return 0;
    if (auto n = storedKnown()) best = std::min(best, std::max(0LL, *n - 1 - ord));
    return best;
}

bool Cursor::wholeRun(long long place) {
    whole_.insert(place);
    return true;
}

bool Cursor::goOrdinal(long long ord) {
    if (!leaveRow()) return false;
    found_ = false;
    bof_ = false;
    if (ord < 0) return false;
    settleKey();
    if (const std::optional<int64_t> low = denseFrom()) {
        if (!goRowId(*low + ord)) {
            toEnd();
            return false;
        }
        winOrd_ = ord;
        return true;
    }
    const size_t n = pageRows(false);
    enum { Top, Bottom, After, Before } from = Top;
    long long best = ord;
    const std::optional<long long> stored = storedKnown();
    if (stored && ord >= *stored) {
        toEnd();
        return false;
    }
    if (stored && *stored - 1 - ord < best) {
        best = *stored - 1 - ord;
        from = Bottom;
    }
    auto later = places_.upper_bound(ord);
    auto earlier = later == places_.begin() ? places_.end() : std::prev(later);
    if (earlier != places_.end() && ord - earlier->first < best) {
        best = ord - earlier->first;
        from = After;
    }
    if (later != places_.end() && later->first - 1 - ord < best) {
        best = later->first - 1 - ord;
        from = Before;
    }
    const std::string field = placeField();
    std::vector<int64_t> ids;
    switch (from) {
        case Top:
            ids = fetch("", {}, false, n, static_cast<size_t>(ord));
            resetWindow(ids, ord == 0, ids.size() < n);
            winOrd_ = ord;
            break;
        case After:
            ids = fetch(field + " >= ?", {earlier->second}, false, n, static_cast<size_t>(ord - earlier->first));
            resetWindow(ids, false, ids.size() < n);
            winOrd_ = ord;
            break;
        case Bottom:
        case Before: {
            // The rows before the place, the sought one first: the window ends on it.
            const size_t back = pageRows(false, false);
            ids = from == Bottom ? fetch("", {}, true, back, static_cast<size_t>(*stored - 1 - ord))
                                 : fetch(field + " < ?", {later->second}, true, back,
                                         static_cast<size_t>(later->first - 1 - ord));
            std::reverse(ids.begin(), ids.end());
            resetWindow(ids, ids.size() < back, from == Bottom && ord == *stored - 1);
            pos_ = win_.empty() ? 0 : win_.size() - 1;
            if (!winFirst_) winOrd_ = ord - static_cast<long long>(pos_);
            break;
        }
    }
    if (win_.empty()) {
        toEnd();
        return false;
    }
    return true;
}

bool Cursor::sample() {
    constexpr long long kSampled = 64, kAtOnce = 8;
    if (sampleNext_ < 0) {
        sample_.clear();
        sampleRows_ = 0;
        sampleLow_ = lowRecno();
        sampleSpan_ = topRecno() - sampleLow_ + 1;
        sampleNext_ = sampleLow_ <= 0 || sampleSpan_ < kSampled ? kSampled : 0;
    }
    if (sampleNext_ >= kSampled) return true;
    std::string ids;
    for (const long long end = std::min(kSampled, sampleNext_ + kAtOnce); sampleNext_ < end; ++sampleNext_)
        ids += (ids.empty() ? "" : ", ") + std::to_string(sampleLow_ + sampleSpan_ * sampleNext_ / kSampled);
    db_.engine().query("SELECT " + placeField() + " FROM " + Database::quote(def_->name) + R"( WHERE "_recno" IN ()" +
                           ids + ")",
                       {}, [&](const RowReader& r) {
                           if (!r.isNull(0)) sample_.push_back(r.value(0));
                           return true;
                       });
    if (sampleNext_ < kSampled) return false;
    const bool text = placeText();
    std::sort(sample_.begin(), sample_.end(),
              [&](const SqlValue& a, const SqlValue& b) { return compareStored(a, b, text) < 0; });
    sampleRows_ = static_cast<double>(sampleSpan_) / static_cast<double>(kSampled);
    return true;
}

std::optional<SqlValue> Cursor::sampled(const SqlValue* bound, bool back, long long rows) {
    const std::vector<SqlValue>& s = sample_;
    const long long steps = sampleRows_ > 0 ? static_cast<long long>(static_cast<double>(rows) / sampleRows_) : 0;
    if (steps < 1) return std::nullopt;
    const bool text = placeText();
    auto less = [&](const SqlValue& a, const SqlValue& b) { return compareStored(a, b, text) < 0; };
    // The sampled values from the bound on (or up to it), the first one past it taken `steps` on.
    if (!back) {
        const auto from = bound ? std::upper_bound(s.begin(), s.end(), *bound, less) : s.begin();
        if (s.end() - from < steps) return std::nullopt;
        return *(from + (steps - 1));
    }
    const auto below = bound ? std::lower_bound(s.begin(), s.end(), *bound, less) : s.end();
    if (below - s.begin() <= steps) return std::nullopt;
    return *(below - steps);
}

bool Cursor::countToward(long long ord, int budgetMs) {
    if (!placesUsable()) return true;
    settleKey();
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const long long d = distanceTo(ord);
        if (d <= kPlaceRows || (placesEnd_ && ord >= *placesEnd_)) return true;
        const auto spent = std::chrono::steady_clock::now() - start;
        if (spent >= std::chrono::milliseconds(budgetMs)) return false;
        if (aside_) {
            // A count aside under way gives its place first.
            if (!takeAside(budgetMs - static_cast<int>(
                                          std::chrono::duration_cast<std::chrono::milliseconds>(spent).count())))
                return false;
            continue;
        }
        // From the nearer side: the place before (the first row at the least), or the place after
        // (the last row, when the rows are counted).
        auto later = places_.upper_bound(ord);
        const bool fromTop = later == places_.begin();
        const long long p = fromTop ? 0 : std::prev(later)->first;
        const std::optional<long long> stored = storedKnown();
        const long long q = later != places_.end() ? later->first : stored.value_or(-1);
        if (q >= 0 && q - ord < ord - p) {
            const SqlValue* below = later != places_.end() ? &later->second : nullptr;
            // Far from the row: a step to a sampled value, its rows counted.
            if (q - ord > kJumpRows + 2 * kPlaceRows) {
                if (!sample()) continue;
                // Counted all the way to the row on a connection of its own, or here a step at a time.
                if (countAside(below, true, q, q - ord)) continue;
                if (const std::optional<SqlValue> w = sampled(below, true, kJumpRows)) {
                    const long long at = q - placeCount(&*w, below);
                    if (at < q && !places_.count(at)) {
                        places_[at] = *w;
                        continue;
                    }
                }
            }
            // Back: the first field of the row a stretch before the place (or the end); the rows from
            // that value on to the place are counted.
            const std::optional<SqlValue> v = placeValue(below, false, true, kPlaceRows - 1);
            if (!v) return true;  // the first row is near
            const long long at = q - placeCount(&*v, below);
            if (places_.count(at)) return wholeRun(fromTop ? -1 : p);
            places_[at] = *v;
        } else {
            const SqlValue* from = fromTop ? nullptr : &places_.at(p);
            if (ord - p > kJumpRows + 2 * kPlaceRows) {
                if (!sample()) continue;
                if (countAside(from, false, p, ord - p)) continue;
                if (const std::optional<SqlValue> w = sampled(from, false, kJumpRows)) {
                    const long long at = p + placeCount(from, &*w);
                    if (at > p && !places_.count(at)) {
                        places_[at] = *w;
                        continue;
                    }
                }
            }
            // On: the first field of the row a stretch after the place (or the first row). Rows of
            // one value stay together: where one value fills the stretch, the place is the next value.
            std::optional<SqlValue> v = placeValue(from, true, false, kPlaceRows - 1);
            if (v && from && compareStored(*v, *from, placeText()) == 0) v = placeValue(from, true, true, 0);
            if (!v) {
                placesEnd_ = p + placeCount(from, nullptr);
                return true;
            }
            const long long at = p + placeCount(from, &*v);
            if (places_.count(at)) return wholeRun(fromTop ? -1 : p);
            places_[at] = *v;
        }
    }
}

long long Cursor::recno() {
    const bool atEnd = eof();
    if (kind_ == Kind::View) {
        if (atEnd) {
            long long stored = winFirst_ && winLast_ ? static_cast<long long>(win_.size()) : storedCount();
            return stored + static_cast<long long>(news_.size()) + 1;
        }
        if (pos_ >= win_.size()) return idAt(pos_);  // a new row
        auto ord = windowOrdinal();
        return ord.value_or(0) + static_cast<long long>(pos_) + 1;
    }
    // Past the end: one past the highest record number the table holds, marked deleted or not.
    if (atEnd) return topRecno() + 1;
    return idAt(pos_);
}

int64_t Cursor::topRecno() {
    return recnoBound("MAX");
}

int64_t Cursor::lowRecno() {
    return recnoBound("MIN");
}

int64_t Cursor::recnoBound(const std::string& fn) {
    int64_t n = 0;
    db_.statement(def_->name + "|" + fn,
                  [&] { return "SELECT " + fn + R"(("_recno") FROM )" + Database::quote(def_->name); })
        .each({}, [&](const RowReader& r) {
            n = r.int64(0);
            return false;
        });
    return n;
}

void Cursor::reposition(int64_t id) {
    if (id != 0) {
        for (size_t i = 0; i < win_.size(); ++i)
            if (win_[i] == id) {
                pos_ = i;
                return;
            }
        auto it = std::find(news_.begin(), news_.end(), id);
        if (it != news_.end()) {
            if (!winLast_) resetWindow({}, false, true);
            pos_ = win_.size() + static_cast<size_t>(it - news_.begin());
            return;
        }
    }
    toEnd();
}

bool Cursor::goRecord(long long n) {
    if (!leaveRow()) return false;
    if (kind_ == Kind::View && n > 0) {
        // A position: inside the window, else counted by the engine from the top.
        auto ord = windowOrdinal();
        if (ord && n - 1 >= *ord && n - 1 < *ord + static_cast<long long>(win_.size())) {
            pos_ = static_cast<size_t>(n - 1 - *ord);
            bof_ = false;
            return true;
        }
        const long long stored = winFirst_ && winLast_ ? static_cast<long long>(win_.size()) : storedCount();
        const long long all = stored + static_cast<long long>(news_.size());
        if (n > all + 1) return false;
        bof_ = false;
        if (n == all + 1) {
            toEnd();
            return true;
        }
        if (n > stored) {
            toEnd();
            pos_ = win_.size() + static_cast<size_t>(n - 1 - stored);
            return true;
        }
        const size_t page = pageRows(false);
        std::vector<int64_t> ids = fetch("", {}, false, page, static_cast<size_t>(n - 1));
        if (ids.empty()) return false;
        resetWindow(ids, n == 1, ids.size() < page);
        winOrd_ = n - 1;
        return true;
    }
    if (goRowId(n)) return true;
    if (n <= 0 || n != topRecno() + 1) return false;
    toEnd();
    return true;
}

bool Cursor::goRowId(int64_t id) {
    if (!leaveRow()) return false;
    if (id == 0) return false;
    if (id < 0) {
        if (std::find(news_.begin(), news_.end(), id) == news_.end()) return false;
        bof_ = false;
        reposition(id);
        return true;
    }
    if (inWin_.count(id)) {
        bof_ = false;
        reposition(id);
        return true;
    }
    std::vector<int64_t> ids = fetch(R"("_recno" = ?)", {id}, false, 1);
    if (ids.empty() && pending_.count(id)) ids.push_back(id);  // deleted in the buffer: still its row
    if (ids.empty()) return false;
    resetWindow(ids, false, false);
    bof_ = false;
    return true;
}

std::optional<long long> Cursor::ordinal() {
    if (eof() || pos_ >= win_.size() || filter_) return std::nullopt;
    for (int64_t id : pending_)
        if (id > 0 && rows_.at(id)->state == RowState::Deleted) return std::nullopt;
    const std::optional<long long> before = windowOrdinal();
    if (!before) return std::nullopt;
    long long n = *before;
    for (size_t i = 0; i < pos_; ++i)
        if (!rows_.at(win_[i])->gone) ++n;
    return n;
}

long long Cursor::recCount() {
    long long n = 0;
    for (int64_t id : news_)
        if (!hidden(*rows_.at(id))) ++n;
    if (never_) return n;
    if (winFirst_ && winLast_) {
        for (int64_t id : win_)
            if (!hidden(*rows_.at(id))) ++n;
        return n;
    }
    n += storedCount();
    // Rows deleted in the buffer are still in the table.
    std::vector<int64_t> dead;
    for (int64_t id : pending_)
        if (id > 0 && rows_.at(id)->state == RowState::Deleted) dead.push_back(id);
    for (size_t at = 0; at < dead.size(); at += kMaxHidden) {
        SqlParams p;
        const size_t end = std::min(dead.size(), at + kMaxHidden);
        for (size_t k = at; k < end; ++k) p.emplace_back(dead[k]);
        n -= count(R"("_recno" IN ()" + marks(end - at) + ")", p, -1);
    }
    return n;
}

std::optional<long long> Cursor::knownCount() {
    if (never_ || (winFirst_ && winLast_)) return recCount();
    for (int64_t id : pending_)
        if (id > 0 && rows_.at(id)->state == RowState::Deleted) return std::nullopt;
    if (kind_ == Kind::View && !where_.empty()) return std::nullopt;
    auto n = db_.engine().liveRows(def_->name, kind_ == Kind::Work);
    if (!n) return std::nullopt;
    long long news = 0;
    for (int64_t id : news_)
        if (!hidden(*rows_.at(id))) ++news;
    return *n + news;
}

bool Cursor::scan(const std::function<bool(Cursor&)>& visit, bool fromCurrent) {
    if (!fromCurrent && !goTop()) return false;
    while (!eof()) {
        if (!visit(*this)) return true;
        if (!skip(1)) return false;
    }
    return true;
}

bool Cursor::next() {
    const bool ok = walking_ ? skip(1) : goTop();
    walking_ = true;
    walkFailed_ = !ok;
    return ok && !eof();
}

void Cursor::setOrder(const std::string& tag) {
    if (!tag.empty() && !def_->tag(tag))
        throw DbError(DbError::Kind::Generic, def_->name + " has no tag " + tag);
    const std::string want = tag.empty() ? std::string() : def_->tag(tag)->name;
    const int64_t cur = currentId();
    const bool onStored = !eof() && pos_ < win_.size();
    tag_ = want;
    order_ = orderFields();
    forgetPlaces();
    bof_ = false;
    grow_ = 0;
    // The rows held are placed by the old order: keep the current row alone, keyed anew from what
    // it holds until the key the table holds is read (settleKey).
    if (onStored) {
        Row& r = *rows_.at(cur);
        r.key = keyOf(r.old.empty() ? values(r) : r.old, cur);
        resetWindow({cur}, false, false);
        rekey_ = cur;
        return;
    }
    resetWindow({}, false, true);
    reposition(cur);
}

// The key of the row kept at a change of order, as the table holds it, read when a move first goes
// on from that row; a move that reads a new window (a seek, either end) needs none.
void Cursor::settleKey() {
    if (!rekey_) return;
    const int64_t id = rekey_;
    rekey_ = 0;
    auto it = rows_.find(id);
    if (it == rows_.end()) return;
    std::vector<SqlValue> key;
    std::string cols;
    for (int i : order_) cols += Database::quote(def_->fields[static_cast<size_t>(i)].name) + ", ";
    db_.engine().query(
        "SELECT " + cols + R"("_recno" FROM )" + Database::quote(def_->name) + R"( WHERE "_recno" = ?)", {id},
        [&](const RowReader& rd) {
            for (size_t k = 0; k < order_.size() + 1; ++k) key.push_back(rd.value(static_cast<int>(k)));
            return false;
        });
    if (key.empty()) return;
    it->second->key = key;
    if (!win_.empty() && win_.front() == id) headKey_ = key;
    if (!win_.empty() && win_.back() == id) tailKey_ = key;
}

bool Cursor::seek(const std::string& key, bool exact) {
    if (tag_.empty()) throw DbError(DbError::Kind::Generic, "seek on " + alias_ + " without an order");
    if (!leaveRow()) return false;
    const TagDef& tag = *def_->tag(tag_);
    // Split the key into the tag's parts by their widths in code page 950 places.
    SqlParams p;
    std::vector<std::string> cols;
    int start = 1;
    const int keyWidth = cp950::width(key);
    for (const auto& part : tag.parts) {
        const FieldDef& f = *def_->field(part.field);
        int w = part.form == TagPart::Form::Str    ? part.strWidth
                : part.form == TagPart::Form::Dtos ? 8
                                                   : f.width();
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
        cols.push_back(Database::quote(f.name));
        p.push_back(v);
        start += w;
        if (partial) break;
    }
    found_ = false;
    bof_ = false;
    const size_t n = pageRows(false);
    std::vector<int64_t> ids;
    if (cols.empty())
        ids = fetch("", {}, false, n);
    else
        ids = fetch(tuple(cols) + " >= " + (cols.size() == 1 ? "?" : "(" + marks(cols.size()) + ")"), p,
                    false, n);
    resetWindow(ids, cols.empty(), ids.size() < n);
    // A row deleted in this cursor (or hidden by its filter) is not found: the next visible one is.
    if (eof() || (!visible(0) && !forward(0, 1))) {
        toEnd();
        return false;
    }
    // Compare the row's key as the tag writes it with the sought key.
    std::string rowKey;
    for (const auto& part : tag.parts) {
        const Value& v = value(part.field);
        const FieldDef& f = *def_->field(part.field);
        if (part.form == TagPart::Form::Str)
            rowKey += strForm(v, part.strWidth, part.strDecimals);
        else if (part.form == TagPart::Form::Dtos)
            rowKey += v.date().dtos();
        else if (f.type() == FieldType::C)
            rowKey += cp950::pad(v.text(), f.width());
        else
            rowKey += v.text();
    }
    std::string_view k = cp950::rtrim(key);
    found_ =
        exact ? cp950::equalExact(rowKey, key) : cp950::compare(cp950::left(rowKey, cp950::width(k)), k) == 0;
    if (!found_) toEnd();
    return found_;
}

bool Cursor::locate(const std::function<bool(Cursor&)>& pred, bool fromCurrent) {
    if (!leaveRow()) return false;
    found_ = false;
    bool on;
    if (fromCurrent)
        on = !eof() && forward(pos_, 1);
    else {
        goTop();
        on = !eof();
    }
    while (on) {
        if (pred(*this)) {
            found_ = true;
            return true;
        }
        on = forward(pos_, 1);
    }
    toEnd();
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
    std::string cond;
    SqlParams p;
    for (const auto& [i, v] : k) {
        const FieldDef& f = def_->fields[static_cast<size_t>(i)];
        cond += (cond.empty() ? "" : " AND ") + Database::quote(f.name) + " = ?";
        p.push_back(Database::toSql(v, f.type()));
    }
    std::vector<int64_t> ids = fetch(cond, p, false, 1);
    found_ = false;
    bof_ = false;
    if (ids.empty()) {
        toEnd();
        return false;
    }
    resetWindow(ids, false, false);
    found_ = matches(*this);
    // A row whose stored number reads differently from the value sought: read the rows.
    if (!found_) return locate(matches);
    return true;
}

void Cursor::setFilter(std::function<bool(Cursor&)> pred) {
    filter_ = std::move(pred);
}

// ---------------------------------------------------------------- values

const Value& Cursor::value(int i) {
    if (i < 0 || i >= fieldCount())
        throw DbError(DbError::Kind::Generic, alias_ + ": no field number " + std::to_string(i));
    Row* r = current();
    if (!r) return empty_[static_cast<size_t>(i)];
    return cell(*r, static_cast<size_t>(i));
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

void Cursor::markPending(int64_t id) {
    pending_.insert(id);
}

bool Cursor::markGone(Row& r) {
    r.gone = true;
    lastError_ = "deleted";
    return false;
}

bool Cursor::replace(std::string_view field, const Value& v) {
    int i = fieldIndex(field);
    if (i < 0) throw DbError(DbError::Kind::Generic, alias_ + " has no field " + std::string(field));
    return replace(i, v);
}

bool Cursor::replace(int i, const Value& v) {
    Row* r = current();  // at the beginning: the first row
    if (!r || hidden(*r)) {
        if (r && r->gone) lastError_ = "deleted";
        return false;
    }
    const FieldDef& f = def_->fields[static_cast<size_t>(i)];
    Value fit;
    try {
        fit = v.fitted(f);
    } catch (FieldOverflow& e) {
        e.table = view_ ? view_->baseTable : def_->name;
        throw;
    }
    const int64_t id = r->id;
    if (buffering_ == Buffering::None && kind_ != Kind::View) {
        Statement& st = db_.statement(def_->name + "|set|" + f.name, [&] {
            return "UPDATE " + Database::quote(def_->name) + " SET " + Database::quote(f.name) +
                   R"( = ? WHERE "_recno" = ? AND "_del" = 0)";
        });
        if (st.run({Database::toSql(fit, f.type()), id}) != 1) return markGone(*r);
        values(*r)[static_cast<size_t>(i)] = fit;
        forgetPlaces();
        return true;
    }
    if (r->state == RowState::Clean) {
        r->old = values(*r);
        r->state = RowState::Modified;
        markPending(id);
    }
    values(*r)[static_cast<size_t>(i)] = std::move(fit);
    return true;
}

bool Cursor::appendBlank() {
    if (!leaveRow()) return false;
    found_ = false;
    bof_ = false;
    if (buffering_ == Buffering::None && kind_ != Kind::View) {
        // Written at once; the row stands where its blank key puts it, and the moves go on from there.
        Statement& st = db_.statement(def_->name + "|blank", [&] {
            return "INSERT INTO " + Database::quote(def_->name) + " DEFAULT VALUES";
        });
        const int64_t id = st.insert({});
        forgetPlaces();
        auto row = std::make_unique<Row>();
        row->id = id;
        row->vals = empty_;
        row->key = keyOf(empty_, id);
        row->bytes = sizeof(Row) + empty_.size() * sizeof(Value);
        rows_[id] = std::move(row);
        resetWindow({id}, false, false);
        return true;
    }
    const int64_t id = nextNew_--;
    auto row = std::make_unique<Row>();
    row->id = id;
    row->vals = empty_;
    row->state = RowState::Added;
    row->bytes = sizeof(Row) + empty_.size() * sizeof(Value);
    rows_[id] = std::move(row);
    news_.push_back(id);
    markPending(id);
    if (!winLast_) resetWindow({}, false, true);
    pos_ = combined() - 1;
    return true;
}

bool Cursor::deleteRow() {
    Row* r = current();  // at the beginning: the first row
    if (!r) return false;
    if (r->gone) return markGone(*r);
    const int64_t id = r->id;
    if (buffering_ == Buffering::None && kind_ != Kind::View) {
        if (r->state == RowState::Deleted) return true;
        Statement& st = db_.statement(def_->name + "|del", [&] {
            return "UPDATE " + Database::quote(def_->name) +
                   R"( SET "_del" = 1 WHERE "_recno" = ? AND "_del" = 0)";
        });
        if (st.run({id}) != 1) return markGone(*r);
        r->state = RowState::Deleted;
        forgetPlaces();
        return true;
    }
    if (r->state == RowState::Added)
        r->state = RowState::AddedDeleted;
    else if (r->state == RowState::Clean || r->state == RowState::Modified) {
        if (r->old.empty()) r->old = values(*r);
        r->state = RowState::Deleted;
    }
    markPending(id);
    return true;
}

bool Cursor::isDeleted() {
    Row* r = current();
    return r && hidden(*r);
}

// ---------------------------------------------------------------- buffering

void Cursor::setBuffering(Buffering b) {
    if (b == Buffering::None && hasChanges())
        throw DbError(DbError::Kind::Generic, alias_ + ": buffering cannot end while changes are pending");
    buffering_ = b;
}

RowState Cursor::rowState() {
    Row* r = current();
    return r ? r->state : RowState::Clean;
}

bool Cursor::fieldChanged(int i) {
    Row* r = current();
    if (!r) return false;
    if (r->state == RowState::Added)
        return !(cell(*r, static_cast<size_t>(i)) == empty_[static_cast<size_t>(i)]);
    return !r->old.empty() && !(r->old[static_cast<size_t>(i)] == cell(*r, static_cast<size_t>(i)));
}

const Value& Cursor::oldValue(int i) {
    Row* r = current();
    if (!r) return empty_[static_cast<size_t>(i)];
    return r->old.empty() ? cell(*r, static_cast<size_t>(i)) : r->old[static_cast<size_t>(i)];
}

// Checks a row before it is written: a view's key fields, and unless forced every changed field,
// must hold what was read. Numbers compare as read, rounded to the field, so a value that SQL
// arithmetic left a hair off its decimals is the value that was read.
bool Cursor::verify(int64_t id, const Row& r, bool force) {
    std::string shape(def_->fields.size(), '0');
    bool any = false;
    if (view_)
        for (const auto& k : view_->keyFields) {
            shape[static_cast<size_t>(def_->fieldIndex(k))] = '1';
            any = true;
        }
    const std::vector<Value>& now = values(r);
    if (!force)
        for (size_t i = 0; i < def_->fields.size(); ++i)
            if (!(r.old[i] == now[i])) {
                shape[i] = '1';
                any = true;
            }
    if (!any) return true;
    std::vector<size_t> cols;
    for (size_t i = 0; i < shape.size(); ++i)
        if (shape[i] == '1') cols.push_back(i);
    Statement& st = db_.statement(def_->name + "|chk|" + shape, [&] {
        std::string s = "SELECT ";
        for (size_t k = 0; k < cols.size(); ++k)
            s += (k ? ", " : "") + Database::quote(def_->fields[cols[k]].name);
        return s + " FROM " + Database::quote(def_->name) + R"( WHERE "_recno" = ? AND "_del" = 0)";
    });
    bool match = false;
    st.each({id}, [&](const RowReader& rd) {
        match = true;
        for (size_t k = 0; k < cols.size() && match; ++k)
            if (!(Database::fromSql(rd.value(static_cast<int>(k)), def_->fields[cols[k]]) == r.old[cols[k]]))
                match = false;
        return false;
    });
    return match;
}

void Cursor::writeRow(int64_t id, Row& r, bool force, Staged& out) {
    const std::string table = Database::quote(def_->name);
    const size_t n = def_->fields.size();
    switch (r.state) {
        case RowState::Clean:
        case RowState::AddedDeleted:
            return;
        case RowState::Added: {
            // Only what differs from a new row's defaults is sent; one statement per shape.
            std::string shape(n, '0');
            SqlParams p;
            const std::vector<Value>& now = values(r);
            for (size_t i = 0; i < n; ++i) {
                if (storedEmpty(now[i], def_->fields[i].type())) continue;
                shape[i] = '1';
                p.push_back(Database::toSql(now[i], def_->fields[i].type()));
            }
            Statement& st = db_.statement(def_->name + "|ins|" + shape, [&] {
                std::string cols;
                for (size_t i = 0; i < n; ++i)
                    if (shape[i] == '1')
                        cols += (cols.empty() ? "" : ", ") + Database::quote(def_->fields[i].name);
                if (cols.empty()) return "INSERT INTO " + table + " DEFAULT VALUES";
                return "INSERT INTO " + table + " (" + cols + ") VALUES (" + marks(p.size()) + ")";
            });
            out.renames.emplace_back(id, st.insert(p));
            return;
        }
        case RowState::Modified: {
            std::string shape(n, '0');
            SqlParams p;
            const std::vector<Value>& now = values(r);
            for (size_t i = 0; i < n; ++i) {
                if (r.old[i] == now[i]) continue;
                shape[i] = '1';
                p.push_back(Database::toSql(now[i], def_->fields[i].type()));
            }
            if (p.empty()) return;
            if (!verify(id, r, force)) throw ConflictError{"conflict"};
            p.emplace_back(id);
            Statement& st = db_.statement(def_->name + "|upd|" + shape, [&] {
                std::string s = "UPDATE " + table + " SET ";
                bool first = true;
                for (size_t i = 0; i < n; ++i) {
                    if (shape[i] != '1') continue;
                    s += (first ? "" : ", ") + Database::quote(def_->fields[i].name) + " = ?";
                    first = false;
                }
                return s + R"( WHERE "_recno" = ? AND "_del" = 0)";
            });
            if (st.run(p) != 1) throw ConflictError{"conflict"};
            return;
        }
        case RowState::Deleted: {
            if (!verify(id, r, force)) throw ConflictError{"conflict"};
            Statement& st = db_.statement(def_->name + "|del", [&] {
                return "UPDATE " + table + R"( SET "_del" = 1 WHERE "_recno" = ? AND "_del" = 0)";
            });
            if (st.run({id}) != 1) throw ConflictError{"conflict"};
            return;
        }
    }
}

std::vector<int64_t> Cursor::pendingIds(bool allRows) const {
    std::vector<int64_t> ids;
    if (allRows) {
        ids.assign(pending_.begin(), pending_.end());
        // Write in record order, new rows last in the order they were added.
        std::sort(ids.begin(), ids.end(), [](int64_t a, int64_t b) {
            if ((a < 0) != (b < 0)) return a > 0;
            return a < 0 ? a > b : a < b;
        });
    } else if (!eof() && pending_.count(currentId())) {
        ids.push_back(currentId());
    }
    return ids;
}

CommitResult Cursor::commit(bool allRows, bool force) {
    std::vector<int64_t> ids = pendingIds(allRows);
    if (ids.empty()) return {};
    return commitIds(ids, force);
}

CommitResult Cursor::write(const std::vector<int64_t>& ids, bool force, Staged& out) {
    out.ids = ids;
    try {
        for (int64_t id : ids) writeRow(id, *rows_.at(id), force, out);
    } catch (const ConflictError& e) {
        lastError_ = e.what;
        return {false, e.what};
    } catch (const DbError& e) {
        lastError_ = e.kind == DbError::Kind::Constraint ? "duplicate key" : e.what();
        return {false, lastError_, true, std::current_exception()};
    } catch (const std::exception& e) {
        lastError_ = e.what();
        return {false, lastError_, true, std::current_exception()};
    }
    return {};
}

CommitResult Cursor::commitIds(const std::vector<int64_t>& ids, bool force) {
    settleKey();  // a row written may move in the order from where the table holds it
    Staged staged;
    if (readOnly()) {
        // Nothing is sent: the buffer simply takes the edits as its rows.
        staged.ids = ids;
        settle(staged);
        return {};
    }
    // Inside a caller's transaction a savepoint: a refusal undoes this commit alone.
    WriteTransaction tx(db_);
    if (!tx.begin()) {
        lastError_ = "locked";
        return {false, "locked"};
    }
    CommitResult r = write(ids, force, staged);
    if (!r.ok) return r;
    if (db_.depth() > 1) {
        // Inside a caller's transaction the buffer must come back if that transaction rolls back.
        struct Saved {
            std::vector<std::pair<int64_t, Row>> rows;
            std::vector<std::pair<int64_t, int64_t>> renames;
            std::vector<int64_t> news;
        };
        auto saved = std::make_shared<Saved>();
        for (int64_t id : ids) saved->rows.emplace_back(id, *rows_.at(id));
        saved->renames = staged.renames;
        saved->news = news_;
        std::weak_ptr<Cursor> self = weak_from_this();
        db_.onRollback([self, saved] {
            auto c = self.lock();
            if (!c) return;
            int64_t cur = c->currentId();
            const bool atEnd = c->eof();
            // What was typed after this commit stays: only the states go back.
            std::unordered_map<int64_t, std::vector<Value>> latest;
            for (auto& [from, to] : saved->renames) {
                if (auto r = c->rows_.find(to); r != c->rows_.end()) latest[from] = c->values(*r->second);
                c->unplace(to);
                c->rows_.erase(to);
                c->pending_.erase(to);
                if (cur == to) cur = from;
            }
            for (auto& [id, row] : saved->rows) {
                auto restored = std::make_unique<Row>(row);
                if (auto l = latest.find(id); l != latest.end())
                    c->setValues(*restored, l->second);
                else if (auto r = c->rows_.find(id); r != c->rows_.end())
                    c->setValues(*restored, c->values(*r->second));
                c->pending_.insert(id);
                if (id > 0 && c->inWin_.count(id)) {
                    // Back to the place of the key the table holds again.
                    c->unplace(id);
                    c->rows_[id] = std::move(restored);
                    c->place(id, c->rows_[id]->key, id == cur);
                } else {
                    c->rows_[id] = std::move(restored);
                }
            }
            std::vector<int64_t> news = saved->news;
            for (int64_t id : c->news_)
                if (std::find(news.begin(), news.end(), id) == news.end()) news.push_back(id);
            c->news_.clear();
            for (int64_t id : news)
                if (c->rows_.count(id)) c->news_.push_back(id);
            if (atEnd)
                c->toEnd();
            else
                c->reposition(cur);
        });
    }
    try {
        tx.commit();
    } catch (const std::exception& e) {
        tx.rollback();
        lastError_ = e.what();
        return {false, lastError_};
    }
    settle(staged);
    return {};
}

void Cursor::unplace(int64_t id) {
    if (!inWin_.erase(id)) return;
    auto it = std::find(win_.begin(), win_.end(), id);
    const size_t at = static_cast<size_t>(it - win_.begin());
    win_.erase(it);
    winBytes_ -= rows_.at(id)->bytes;
    if (pos_ > at && pos_ > 0) --pos_;
    if (win_.empty()) {
        headKey_.clear();
        tailKey_.clear();
    }
}

// Puts a stored row where its key belongs, when the window holds that stretch of the order; the
// current row gets a window of its own otherwise. Other rows go, to be read where they are.
void Cursor::place(int64_t id, const std::vector<SqlValue>& key, bool isCurrent) {
    Row& r = *rows_.at(id);
    r.key = key;
    const bool afterHead = winFirst_ || (!win_.empty() && compareKeys(key, headKey_) > 0);
    const bool beforeTail = winLast_ || (!win_.empty() && compareKeys(key, tailKey_) < 0);
    if (afterHead && beforeTail) {
        size_t at = 0;
        while (at < win_.size() && compareKeys(rows_.at(win_[at])->key, key) < 0) ++at;
        win_.insert(win_.begin() + static_cast<long>(at), id);
        inWin_.insert(id);
        winBytes_ += r.bytes;
        if (pos_ >= at) ++pos_;
        headKey_ = rows_.at(win_.front())->key;
        tailKey_ = rows_.at(win_.back())->key;
        return;
    }
    if (isCurrent) {
        resetWindow({id}, false, false);
        return;
    }
    forget(id);
}

// The buffer after its rows were written and the transaction committed: it matches the table.
void Cursor::settle(const Staged& s) {
    // Rows written may have come, gone or moved in the order: the places are counted again.
    if (!s.ids.empty() && !readOnly()) forgetPlaces();
    int64_t cur = currentId();
    const bool atEnd = eof();
    std::unordered_map<int64_t, int64_t> renamed(s.renames.begin(), s.renames.end());
    for (int64_t id : s.ids) {
        Row& r = *rows_.at(id);
        const bool keyMayMove = r.state == RowState::Modified && !r.old.empty();
        std::vector<SqlValue> before = r.key;
        if (r.state == RowState::Deleted || r.state == RowState::AddedDeleted) {
            r.state = RowState::Deleted;  // stays hidden
        } else {
            r.state = RowState::Clean;
            r.old.clear();
        }
        pending_.erase(id);
        auto rn = renamed.find(id);
        if (rn != renamed.end()) {
            // A new row has its record number: it leaves the new rows for its place in the order.
            auto row = std::move(rows_.at(id));
            rows_.erase(id);
            if (auto at = std::find(news_.begin(), news_.end(), id); at != news_.end()) news_.erase(at);
            row->id = rn->second;
            rows_[rn->second] = std::move(row);
            if (cur == id) cur = rn->second;
            place(rn->second, keyOf(values(*rows_.at(rn->second)), rn->second), cur == rn->second);
        } else if (keyMayMove && id > 0 && !readOnly()) {
            std::vector<SqlValue> now = keyOf(values(r), id);
            if (compareKeys(now, before) != 0 && inWin_.count(id)) {
                unplace(id);
                place(id, now, cur == id);
            } else {
                r.key = now;
            }
        }
    }
    if (atEnd)
        toEnd();
    else
        reposition(cur);
}

void Cursor::revert(bool allRows) {
    std::vector<int64_t> ids = pendingIds(allRows);
    int64_t cur = currentId();
    const bool atEnd = eof();
    const size_t keep = pos_;
    bool lost = false;
    for (int64_t id : ids) {
        Row& r = *rows_.at(id);
        pending_.erase(id);
        if (r.state == RowState::Added || r.state == RowState::AddedDeleted) {
            if (auto at = std::find(news_.begin(), news_.end(), id); at != news_.end()) news_.erase(at);
            rows_.erase(id);
            if (id == cur) lost = true;
        } else {
            if (!r.old.empty()) setValues(r, r.old);
            r.old.clear();
            r.state = RowState::Clean;
        }
    }
    if (atEnd)
        toEnd();
    else if (!lost)
        reposition(cur);
    else
        pos_ = std::min(keep, combined());  // a reverted new row: what followed it, or the end
    if (!winLast_ && pos_ >= win_.size()) toEnd();
}

bool Cursor::requery() {
    if (!readOnly() && hasChanges()) {
        lastError_ = "pending changes";
        return false;
    }
    if (kind_ == Kind::Work && !db_.isWorkTable(def_->name))
        throw DbError(DbError::Kind::Generic, def_->name + " is gone");
    lastError_.clear();
    load();
    return true;
}

void Cursor::refreshRow() {
    if (eof()) return;
    const int64_t id = currentId();
    if (id < 0 || pending_.count(id)) return;
    Row& r = *rows_.at(id);
    bool seen = false;
    db_.engine().query(
        head_ + R"( AND "_recno" = ?)",
        [&] {
            SqlParams p = whereParams_;
            p.emplace_back(id);
            return p;
        }(),
        [&](const RowReader& rd) {
            auto fresh = readRow(rd);
            setValues(r, std::move(values(*fresh)));
            r.bytes = fresh->bytes;
            seen = true;
            return false;
        });
    if (!seen) r.gone = true;
}

// ---------------------------------------------------------------- streaming

Cursor::Stream::Stream(const Cursor& c, std::unique_ptr<RowStream> s, std::vector<int> column)
    : c_(c),
      s_(std::move(s)),
      column_(std::move(column)),
      values_(c.def_->fields.size()),
      seen_(c.def_->fields.size(), 0) {}

Cursor::Stream::~Stream() = default;

bool Cursor::Stream::next() {
    ++row_;
    return s_->next();
}

const Value& Cursor::Stream::value(int i) const {
    const size_t k = static_cast<size_t>(i);
    if (column_[k] < 0) return c_.empty_[k];
    if (seen_[k] != row_) {
        values_[k] = Database::fromSql(SqlValue(s_->row().value(column_[k])), c_.def_->fields[k]);
        seen_[k] = row_;
    }
    return values_[k];
}

std::unique_ptr<Cursor::Stream> Cursor::stream() const {
    std::vector<int> all(def_->fields.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    return stream(all);
}

std::unique_ptr<Cursor::Stream> Cursor::stream(const std::vector<int>& fields) const {
    std::vector<int> column(def_->fields.size(), -1);
    std::string cols = R"("_recno")";
    int n = 1;
    for (int f : fields) {
        if (f < 0 || f >= fieldCount() || column[static_cast<size_t>(f)] >= 0) continue;
        column[static_cast<size_t>(f)] = n++;
        cols += ", " + Database::quote(def_->fields[static_cast<size_t>(f)].name);
    }
    std::string sql = "SELECT " + cols + head_.substr(head_.find(" FROM ")) + (never_ ? " AND 1 = 0" : "") +
                      " ORDER BY " + orderBy(false);
    return std::unique_ptr<Stream>(
        new Stream(*this, db_.engine().stream(sql, whereParams_), std::move(column)));
}

}  // namespace hd::db
