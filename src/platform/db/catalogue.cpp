/*
 * Holds the declared tables and views and checks each declaration as it is added, throwing
 * std::invalid_argument on the first mistake. Tag expressions and view SQL pass through one
 * tokenizer; small recursive-descent readers then turn them into tag parts and into conditions,
 * order and base table. Tables must be added before the views that read them, since a view is
 * checked against its base table's fields. Table and view names are kept in upper case, field and
 * tag names in lower case, and lookups ignore case.
 */
#include "platform/db/catalogue.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace hd::db {

namespace {

std::string lower(std::string_view s) {
    std::string r(s);
    // The cast matters: std::tolower is undefined for a negative char, which bytes above 127
    // become where char is signed.
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}
std::string upper(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}
bool iequal(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Being noreturn, it can end a function that returns a value, as in viewOperator, and callers need
// no return after it.
[[noreturn]] void fail(std::string_view where, std::string_view what) {
    throw std::invalid_argument(std::string(where) + ": " + std::string(what));
}

// A small tokenizer for tag expressions and view SQL: identifiers (with '.' and '!' inside),
// numbers, quoted texts, '?'-parameters and operator symbols.
struct Tok {
    enum Kind { Ident, Number, Text, Param, Sym, End } kind = End;
    std::string text;
};

std::vector<Tok> tokenize(std::string_view s, std::string_view where) {
    std::vector<Tok> out;
    size_t i = 0;
    auto isIdent = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    while (i < s.size()) {
        char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '\'' || c == '"') {
            // The text ends at the next quote of the same kind and there is no escape: 'a''b'
            // reads as two texts, a and b.
            size_t j = s.find(c, i + 1);
            if (j == std::string_view::npos) fail(where, "unterminated text");
            out.push_back({Tok::Text, std::string(s.substr(i + 1, j - i - 1))});
            i = j + 1;
        } else if (c == '?') {
            size_t j = i + 1;
            while (j < s.size() && (isIdent(s[j]) || s[j] == '.')) ++j;
            if (j == i + 1) fail(where, "empty parameter");
            // The name is kept without its '?' and in lower case, dots included:
            // ?thisformset.pKeyValue becomes thisformset.pkeyvalue.
            out.push_back({Tok::Param, lower(s.substr(i + 1, j - i - 1))});
            i = j;
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '-' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])) &&
                    (out.empty() || out.back().kind == Tok::Sym))) {
            // A minus sign belongs to the number only at the start or after a symbol. "= -1" gives
            // the number -1, while "a -1" gives a, the symbol - and the number 1.
            size_t j = i + 1;
            while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == '.')) ++j;
            out.push_back({Tok::Number, std::string(s.substr(i, j - i))});
            i = j;
        } else if (isIdent(c)) {
            // Dots, '!' and '*' are taken in only after the first character, so LQ!cash and Cash.*
            // are one token each, while a lone * stays a symbol.
            size_t j = i;
            while (j < s.size() && (isIdent(s[j]) || s[j] == '.' || s[j] == '!' || s[j] == '*')) ++j;
            out.push_back({Tok::Ident, std::string(s.substr(i, j - i))});
            i = j;
        } else {
            // Tried before the single characters, or ">=" would fall apart into ">" and "=".
            static const char* two[] = {"<>", "!=", ">=", "<=", "=="};
            bool matched = false;
            for (const char* t : two) {
                if (s.substr(i, 2) == t) {
                    out.push_back({Tok::Sym, t});
                    i += 2;
                    matched = true;
                    break;
                }
            }
            if (!matched) {
                out.push_back({Tok::Sym, std::string(1, c)});
                ++i;
            }
        }
    }
    // The End token shows the readers that the text has run out: parseTag leaves its loop on it,
    // and parseView accepts nothing else after the last clause.
    out.push_back({Tok::End, ""});
    return out;
}

// "Cash.tradeno" -> "tradeno"; the qualifier must name the base table when present.
std::string unqualify(const std::string& ident, const std::string& table, std::string_view where) {
    auto dot = ident.find('.');
    if (dot == std::string::npos) return lower(ident);
    if (!iequal(ident.substr(0, dot), table)) fail(where, "field " + ident + " is not of " + table);
    return lower(ident.substr(dot + 1));
}

}  // namespace

std::string_view dbcName(Dbc d) {
    switch (d) {
        case Dbc::LQ: return "LQ";
        case Dbc::YF: return "YF";
        case Dbc::HK: return "HK";
        case Dbc::OI: return "OI";
        case Dbc::Free: return "";
    }
    return "";
}

std::optional<Dbc> dbcFromName(std::string_view name) {
    // Free is left out because its name is empty, so an empty name gives nullopt and not Free.
    for (Dbc d : {Dbc::LQ, Dbc::YF, Dbc::HK, Dbc::OI})
        if (iequal(name, dbcName(d))) return d;
    return std::nullopt;
}

std::string FieldDef::typeText() const {
    switch (kind.type) {
        case FieldType::C: return "C(" + std::to_string(kind.width) + ")";
        // Decimals are written only when there are some: width 8 gives N(8,2) with two decimals
        // and N(8) with none.
        case FieldType::N:
            return kind.decimals ? "N(" + std::to_string(kind.width) + "," + std::to_string(kind.decimals) + ")"
                                 : "N(" + std::to_string(kind.width) + ")";
        case FieldType::I: return "I";
        case FieldType::D: return "D";
        case FieldType::M: return "M";
    }
    return "?";
}

// The expression is only stored here. It is parsed in Catalogue::addTable, where the fields it
// names are known.
TagDef Tag(std::string name, std::string expression) {
    TagDef t;
    t.name = lower(name);
    t.expression = std::move(expression);
    return t;
}
TagDef CandidateTag(std::string name, std::string expression) {
    TagDef t = Tag(std::move(name), std::move(expression));
    t.candidate = t.forNotDeleted = true;
    return t;
}
TagDef FilteredTag(std::string name, std::string expression) {
    TagDef t = Tag(std::move(name), std::move(expression));
    t.forNotDeleted = true;
    return t;
}

// Only the letter case is settled here; the SQL is read and the key fields are checked when the
// view is added to a catalogue.
ViewDef View(std::string name, std::string sql, bool sendUpdates, std::vector<std::string> keyFields,
             bool updatable) {
    ViewDef v;
    v.name = upper(name);
    v.sql = std::move(sql);
    v.sendUpdates = sendUpdates;
    for (auto& k : keyFields) v.keyFields.push_back(lower(k));
    v.updatable = updatable;
    return v;
}

const FieldDef* TableDef::field(std::string_view n) const {
    int i = fieldIndex(n);
    return i < 0 ? nullptr : &fields[static_cast<size_t>(i)];
}
int TableDef::fieldIndex(std::string_view n) const {
    // The index is built on first use and again when it holds more names than there are fields.
    // Fields appended later leave it short, and the scan at the end finds those.
    if (!byName_ || byName_->size() > fields.size()) {
        auto m = std::make_shared<std::unordered_map<std::string, int>>();
        for (size_t i = 0; i < fields.size(); ++i) m->emplace(lower(fields[i].name), static_cast<int>(i));
        byName_ = std::move(m);
    }
    const std::string key(n);
    // The name is tried as given first, which spares a lower-case copy for callers that already
    // use lower case.
    auto it = byName_->find(key);
    if (it == byName_->end()) it = byName_->find(lower(n));
    // A hit counts only if its position still exists and the name there has the length asked for;
    // otherwise the scan decides.
    if (it != byName_->end() && it->second < static_cast<int>(fields.size()) &&
        fields[static_cast<size_t>(it->second)].name.size() == n.size())
        return it->second;
    for (size_t i = 0; i < fields.size(); ++i)
        if (iequal(fields[i].name, n)) return static_cast<int>(i);
    return -1;
}
const TagDef* TableDef::tag(std::string_view n) const {
    for (const auto& t : tags)
        if (iequal(t.name, n)) return &t;
    return nullptr;
}

namespace {

// Reads parts joined by '+'. For example, STR(qty,8,2)+code gives a Str part of width 8 with 2
// decimals, then a plain field part. Each field must exist in the table, so the table's field
// names have to be settled before this runs.
std::vector<TagPart> parseTag(const TableDef& t, const TagDef& tag) {
    const std::string where = t.name + " tag " + tag.name;
    auto toks = tokenize(tag.expression, where);
    std::vector<TagPart> parts;
    size_t i = 0;
    // Checks the current token and steps past it. An empty `text` accepts any token of the kind.
    auto need = [&](Tok::Kind k, std::string_view text = {}) {
        if (toks[i].kind != k || (!text.empty() && toks[i].text != text))
            fail(where, "unexpected '" + toks[i].text + "' in " + tag.expression);
        return toks[i++].text;
    };
    auto fieldOf = [&](const std::string& name) -> const FieldDef& {
        const FieldDef* f = t.field(name);
        if (!f) fail(where, "no field " + name);
        return *f;
    };
    for (;;) {
        std::string id = need(Tok::Ident);
        TagPart p;
        // STR and DTOS count as functions only with a bracket behind them; without one the word is
        // taken as a field name.
        if (iequal(id, "STR") && toks[i].text == "(") {
            ++i;
            p.form = TagPart::Form::Str;
            p.field = lower(need(Tok::Ident));
            need(Tok::Sym, ",");
            p.strWidth = std::stoi(need(Tok::Number));
            if (toks[i].text == ",") {
                ++i;
                p.strDecimals = std::stoi(need(Tok::Number));
            }
            need(Tok::Sym, ")");
            auto ft = fieldOf(p.field).type();
            if (ft != FieldType::N && ft != FieldType::I) fail(where, "STR of a non-number field");
        } else if (iequal(id, "DTOS") && toks[i].text == "(") {
            ++i;
            p.form = TagPart::Form::Dtos;
            p.field = lower(need(Tok::Ident));
            need(Tok::Sym, ")");
            if (fieldOf(p.field).type() != FieldType::D) fail(where, "DTOS of a non-date field");
        } else {
            p.field = lower(id);
            fieldOf(p.field);
        }
        parts.push_back(p);
        // Leaving is possible only after a complete part, so a trailing '+' fails on the missing
        // identifier.
        if (toks[i].kind == Tok::End) break;
        need(Tok::Sym, "+");
    }
    // A tag of one part may be a bare field of another type. The rule starts with the second part,
    // where the values have to join as text.
    if (parts.size() > 1) {
        for (const auto& p : parts)
            if (p.form == TagPart::Form::Field && fieldOf(p.field).type() != FieldType::C)
                fail(where, "only text fields join without STR or DTOS");
    }
    return parts;
}

// The tokens of a view's SQL, read in turn.
struct ViewTokens {
    // Refers to the view's own name, so the ViewDef must outlive the tokens and keep its name
    // while they are read.
    const std::string& where;
    std::vector<Tok> toks;
    size_t i = 0;

    // Takes the keyword `w` when it comes next.
    bool kw(std::string_view w) {
        // The kind is checked as well, so a quoted 'from' is not taken for the keyword. On a
        // mismatch the position stays put, which lets parseView probe for optional clauses.
        if (toks[i].kind != Tok::Ident || !iequal(toks[i].text, w)) return false;
        ++i;
        return true;
    }
};

// Field list: '*', 'Table.*', or every field named one by one.
struct ViewFields {
    std::vector<std::string> listed;
    bool star = false;
};

ViewFields readViewFields(ViewTokens& t) {
    ViewFields f;
    for (;;) {
        if (t.toks[t.i].kind == Tok::Sym && t.toks[t.i].text == "*") {
            f.star = true;
            ++t.i;
        } else if (t.toks[t.i].kind == Tok::Ident && !iequal(t.toks[t.i].text, "FROM")) {
            const std::string& id = t.toks[t.i++].text;
            if (id.size() > 2 && id.substr(id.size() - 2) == ".*")
                f.star = true;
            else
                f.listed.push_back(id);
        } else {
            fail(t.where, "bad field list");
        }
        if (t.toks[t.i].text != ",") break;
        ++t.i;
    }
    return f;
}

// "FROM db!table": the view's database and base table.
const TableDef& readViewBase(ViewTokens& t, const Catalogue& cat, ViewDef& v) {
    if (!t.kw("FROM")) fail(t.where, "FROM expected");
    if (t.toks[t.i].kind != Tok::Ident) fail(t.where, "table expected");
    std::string from = t.toks[t.i++].text;
    // The tokenizer left the name in one piece: LQ!cash splits into database LQ and table CASH.
    auto bang = from.find('!');
    if (bang == std::string::npos) fail(t.where, "table must be written as db!table");
    auto dbc = dbcFromName(from.substr(0, bang));
    if (!dbc) fail(t.where, "unknown database in " + from);
    v.dbc = *dbc;
    v.baseTable = upper(from.substr(bang + 1));
    const TableDef* base = cat.table(v.baseTable);
    if (!base) fail(t.where, "no table " + v.baseTable);
    // The database written in the SQL must agree with the one the table was declared under.
    if (base->dbc != v.dbc) fail(t.where, v.baseTable + " is not in " + std::string(dbcName(v.dbc)));
    return *base;
}

void checkViewFields(const ViewFields& f, const TableDef& base, const std::string& where) {
    // With a star the names listed beside it are not compared.
    if (f.star) return;
    // Equal length plus equal names at each position means that an accepted list is the same as a
    // star. Both sides are in lower case, as addTable stores field names that way.
    if (f.listed.size() != base.fields.size()) fail(where, "the field list must name every field");
    for (size_t k = 0; k < f.listed.size(); ++k)
        if (unqualify(f.listed[k], base.name, where) != base.fields[k].name)
            fail(where, "field list out of stored order at " + f.listed[k]);
}

void checkViewField(const TableDef& base, const std::string& f, const std::string& where) {
    if (!base.field(f)) fail(where, "no field " + f + " in " + base.name);
}

ViewCond::Op viewOperator(const std::string& op, const std::string& where) {
    if (op == "=" || op == "==") return ViewCond::Op::Eq;
    if (op == "<>" || op == "!=" || op == "#") return ViewCond::Op::Ne;
    if (op == ">=") return ViewCond::Op::Ge;
    if (op == ">") return ViewCond::Op::Gt;
    if (op == "<=") return ViewCond::Op::Le;
    if (op == "<") return ViewCond::Op::Lt;
    fail(where, "operator expected, found " + op);
}

// One condition of the WHERE clause: a field (or recno()), an operator and a value.
ViewCond readViewCondition(ViewTokens& t, const TableDef& base) {
    const std::string& where = t.where;
    ViewCond c;
    if (t.toks[t.i].kind != Tok::Ident) fail(where, "condition expected");
    std::string lhs = t.toks[t.i++].text;
    bool recno = false;
    if (iequal(lhs, "recno") && t.toks[t.i].text == "(") {
        // Steps over both brackets at once, then looks back at the second one; anything between
        // them fails.
        t.i += 2;  // "(" ")"
        if (t.toks[t.i - 1].text != ")") fail(where, "recno() expected");
        recno = true;
    } else {
        c.field = unqualify(lhs, base.name, where);
        checkViewField(base, c.field, where);
    }
    const std::string op = t.toks[t.i++].text;
    c.op = viewOperator(op, where);
    // A value may stand in brackets: "field >= ( ?thisformset.pkeyvalue )".
    bool bracket = t.toks[t.i].kind == Tok::Sym && t.toks[t.i].text == "(";
    if (bracket) ++t.i;
    // The value is taken before the closing bracket is checked, but its kind is judged only
    // afterwards.
    const Tok& r = t.toks[t.i++];
    if (bracket) {
        if (t.toks[t.i].text != ")") fail(where, "')' expected");
        ++t.i;
    }
    if (r.kind == Tok::Param) {
        c.rhs = ViewCond::Rhs::Param;
        c.param = r.text;
    } else if (r.kind == Tok::Number) {
        c.rhs = ViewCond::Rhs::Number;
        c.text = r.text;
    } else if (r.kind == Tok::Text) {
        c.rhs = ViewCond::Rhs::Text;
        c.text = r.text;
    } else {
        fail(where, "value expected after " + op);
    }
    // "recno() = -1" passes and becomes Never, a condition without a field; "recno() = 1" and
    // "recno() < 0" are refused. Code that uses the conditions has to look at Never before it
    // looks at the field.
    if (recno) {
        // Record numbers start at 1: a comparison with a number below 1 never holds.
        if (c.rhs != ViewCond::Rhs::Number || c.op != ViewCond::Op::Eq || std::stol(c.text) >= 1)
            fail(where, "only recno() = <number below 1> is understood");
        c.rhs = ViewCond::Rhs::Never;
    }
    return c;
}

void readViewOrder(ViewTokens& t, const TableDef& base, ViewDef& v) {
    if (!t.kw("BY")) fail(t.where, "BY expected");
    for (;;) {
        if (t.toks[t.i].kind != Tok::Ident) fail(t.where, "order field expected");
        std::string f = unqualify(t.toks[t.i++].text, base.name, t.where);
        checkViewField(base, f, t.where);
        v.order.push_back(f);
        // There is no word for a direction: in "ORDER BY a DESC" the loop ends at DESC, and
        // parseView then rejects it as unexpected.
        if (t.toks[t.i].text != ",") break;
        ++t.i;
    }
}

// A view that writes back names its key fields; a read-only one has none.
void checkViewKeys(const TableDef& base, ViewDef& v) {
    const std::string& where = v.name;
    for (const auto& k : v.keyFields) checkViewField(base, k, where);
    if (v.sendUpdates && v.keyFields.empty()) fail(where, "a view that writes back needs a key field");
    if (!v.sendUpdates && !v.keyFields.empty()) fail(where, "a read-only view has no key field");
    // Writing back implies updatable, whatever was passed to View; a read-only view keeps the
    // value it was given.
    if (v.sendUpdates) v.updatable = true;
}

// The clauses are read in fixed order, WHERE and ORDER BY being optional. Conditions join by AND
// alone, so an OR is left over and fails the End check. Conditions and order are appended to `v`,
// which should therefore arrive with both empty.
void parseView(const Catalogue& cat, ViewDef& v) {
    ViewTokens t{v.name, tokenize(v.sql, v.name)};
    if (!t.kw("SELECT")) fail(t.where, "view SQL must start with SELECT");
    const ViewFields fields = readViewFields(t);
    const TableDef& base = readViewBase(t, cat, v);
    checkViewFields(fields, base, t.where);
    if (t.kw("WHERE")) {
        do {
            v.conditions.push_back(readViewCondition(t, base));
        } while (t.kw("AND"));
    }
    if (t.kw("ORDER")) readViewOrder(t, base, v);
    if (t.toks[t.i].kind != Tok::End) fail(t.where, "unexpected '" + t.toks[t.i].text + "'");
    checkViewKeys(base, v);
}

}  // namespace

void Catalogue::addTable(TableDef t) {
    t.name = upper(t.name);
    // Tables and views share one set of names, so neither may reuse a name of the other.
    if (table(t.name) || view(t.name)) fail(t.name, "declared twice");
    if (t.fields.empty()) fail(t.name, "no fields");
    for (size_t i = 0; i < t.fields.size(); ++i) {
        auto& f = t.fields[i];
        f.name = lower(f.name);
        // The leading '_' is kept out of declared names; the taste-set query, for one, reads
        // columns spelled _del and _recno.
        if (f.name.empty() || f.name[0] == '_') fail(t.name, "field names may not be empty or start with '_'");
        for (size_t j = 0; j < i; ++j)
            if (t.fields[j].name == f.name) fail(t.name, "field " + f.name + " declared twice");
        if (f.type() == FieldType::C && (f.width() < 1 || f.width() > 254)) fail(t.name, "bad width of " + f.name);
        // Decimals must leave two places of the width for the point and a digit before it: N(5,3)
        // passes, N(5,4) fails because 4 > 5 - 2.
        if (f.type() == FieldType::N && (f.width() < 1 || f.width() > 20 || f.decimals() < 0 ||
                                         (f.decimals() > 0 && f.decimals() > f.width() - 2)))
            fail(t.name, "bad size of " + f.name);
    }
    for (auto& tag : t.tags) {
        // tag() returns the first match, so getting back another tag than this one means an
        // earlier tag has the same name.
        if (t.tag(tag.name) != &tag) fail(t.name, "tag " + tag.name + " declared twice");
        tag.parts = parseTag(t, tag);
    }
    for (auto& f : t.searched) {
        f = lower(f);
        const FieldDef* d = t.field(f);
        if (!d || d->type() != FieldType::C) fail(t.name, "searched field " + f + " is no text field");
    }
    for (auto& key : t.uniqueKeys) {
        if (key.empty()) fail(t.name, "empty unique key");
        for (auto& f : key) {
            f = lower(f);
            if (!t.field(f)) fail(t.name, "unique key on missing field " + f);
        }
    }
    // Reached only when each check has passed, so a refused table leaves the catalogue as it was.
    // Growing the vector can move its elements: pointers from table() and tables() should not be
    // kept across a later addTable.
    tables_.push_back(std::move(t));
}

void Catalogue::addView(ViewDef v) {
    v.name = upper(v.name);
    if (table(v.name) || view(v.name)) fail(v.name, "declared twice");
    // Works on the by-value copy, so a view that fails to parse is never stored.
    parseView(*this, v);
    views_.push_back(std::move(v));
}

namespace {
template <class T>
const T* byName(const std::vector<T>& all, std::unordered_map<std::string, size_t>& at, std::string_view name) {
    // The index is rebuilt when its size differs from the list's, which happens after each
    // addition. It relies on unique names, as a duplicate would keep the sizes unequal and force a
    // rebuild at each lookup. Positions are stored instead of pointers, so the vector may move its
    // elements.
    if (at.size() != all.size()) {
        at.clear();
        for (size_t i = 0; i < all.size(); ++i) at.emplace(upper(all[i].name), i);
    }
    auto it = at.find(upper(name));
    return it == at.end() ? nullptr : &all[it->second];
}
}  // namespace

const TableDef* Catalogue::table(std::string_view name) const { return byName(tables_, tableAt_, name); }

const ViewDef* Catalogue::view(std::string_view name) const { return byName(views_, viewAt_, name); }

std::vector<const TableDef*> Catalogue::tables(Dbc d) const {
    std::vector<const TableDef*> r;
    // Declaration order is kept. The result points into the catalogue and owns nothing.
    for (const auto& t : tables_)
        if (t.dbc == d) r.push_back(&t);
    return r;
}

std::vector<const ViewDef*> Catalogue::views(Dbc d) const {
    std::vector<const ViewDef*> r;
    for (const auto& v : views_)
        if (v.dbc == d) r.push_back(&v);
    return r;
}

}  // namespace hd::db
