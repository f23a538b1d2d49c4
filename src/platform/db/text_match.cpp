#include "platform/db/text_match.h"

#include <stdexcept>
#include <vector>

#include "platform/db/catalogue.h"
#include "platform/db/database.h"
#include "platform/text/cp950.h"

namespace hd::db {

Sql Sql::fieldName(const TableDef& table, std::string_view field) {
    const FieldDef* f = table.field(field);
    if (!f) throw std::invalid_argument(table.name + " has no field " + std::string(field));
    return trusted(Database::quote(f->name));
}

Sql Sql::fieldList(const TableDef& table) {
    Sql out("");
    for (size_t i = 0; i < table.fields.size(); ++i) {
        if (i) out += ", ";
        out += trusted(Database::quote(table.fields[i].name));
    }
    return out;
}

namespace {

std::string bare(std::string_view v) {
    return std::string(cp950::rtrim(v));
}

TextCondition always() {
    return {Sql("1 = 1"), {}};
}
TextCondition never() {
    return {Sql("1 = 0"), {}};
}

TextCondition joined(const std::vector<TextCondition>& parts, SqlLiteral op, bool whenNone) {
    if (parts.empty()) return whenNone ? always() : never();
    TextCondition out{Sql(""), {}};
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out.sql += op;
        out.sql += "(";
        out.sql += parts[i].sql;
        out.sql += ")";
        out.params.insert(out.params.end(), parts[i].params.begin(), parts[i].params.end());
    }
    return out;
}

}  // namespace

// substr() and length() count characters in both engines, and a function's result compares
// byte for byte, whatever collation the column has.
TextCondition beginsWith(const Sql& column, std::string_view value) {
    const std::string v = bare(value);
    if (v.empty()) return always();
    return {Sql("substr(") + column + ", 1, length(?)) = ?", {v, v}};
}

TextCondition contains(const Sql& column, std::string_view value) {
    const std::string v = bare(value);
    if (v.empty()) return always();
    // Portable to both engines: the text loses something when every occurrence is taken out.
    return {Sql("length(replace(") + column + ", ?, '')) < length(" + column + ")", {v}};
}

TextCondition overShorter(const Sql& column, std::string_view value) {
    const std::string v = bare(value);
    if (v.empty()) return always();
    // `column || ''` drops the column's collation, so the comparison is byte for byte.
    return {Sql("substr(") + column + ", 1, length(?)) = ? OR substr(?, 1, length(" + column + ")) = (" +
                column + " || '')",
            {v, v, v}};
}

// LIKE, which keeps letter case in both engines (the SQLite connection sets case_sensitive_like):
// the typed wildcards are LIKE's own, and the escape character stands for itself.
TextCondition containsPattern(const Sql& column, std::string_view value) {
    const std::string v = bare(value);
    if (v.empty()) return always();
    std::string like = "%";
    for (char ch : v) {
        if (ch == '\\') like += '\\';
        like += ch;
    }
    like += '%';
    return {Sql("(") + column + " LIKE ? ESCAPE '\\')", {like}};
}

TextCondition allOf(const std::vector<TextCondition>& parts) {
    return joined(parts, " AND ", true);
}
TextCondition anyOf(const std::vector<TextCondition>& parts) {
    return joined(parts, " OR ", false);
}

bool textBeginsWith(std::string_view stored, std::string_view value) {
    const std::string_view v = cp950::rtrim(value);
    return stored.substr(0, v.size()) == v;
}

bool textContains(std::string_view stored, std::string_view value) {
    const std::string_view v = cp950::rtrim(value);
    return v.empty() || stored.find(v) != std::string_view::npos;
}

namespace {

// The characters of a UTF-8 text, each as its bytes (a malformed byte stands alone).
std::vector<std::string_view> characters(std::string_view s) {
    std::vector<std::string_view> out;
    for (size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        size_t n = lead < 0x80           ? 1
                   : (lead >> 5) == 0x6  ? 2
                   : (lead >> 4) == 0xE  ? 3
                   : (lead >> 3) == 0x1E ? 4
                                         : 1;
        if (i + n > s.size()) n = 1;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace

bool textContainsPattern(std::string_view stored, std::string_view value) {
    const std::string_view v = cp950::rtrim(value);
    if (v.empty()) return true;
    // The pattern with its two outer wildcards; then the usual matcher that backs up to the last '%'.
    std::vector<std::string_view> p = {"%"};
    for (std::string_view c : characters(v)) p.push_back(c);
    p.push_back("%");
    const std::vector<std::string_view> t = characters(stored);
    size_t ti = 0, pi = 0, star = std::string_view::npos, mark = 0;
    while (ti < t.size()) {
        if (pi < p.size() && p[pi] == "%") {
            star = pi++;
            mark = ti;
        } else if (pi < p.size() && (p[pi] == "_" || p[pi] == t[ti])) {
            ++pi;
            ++ti;
        } else if (star != std::string_view::npos) {
            pi = star + 1;
            ti = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == "%") ++pi;
    return pi == p.size();
}

bool textOverShorter(std::string_view stored, std::string_view value) {
    const std::string_view a = cp950::rtrim(stored), b = cp950::rtrim(value);
    const size_t n = std::min(a.size(), b.size());
    return a.substr(0, n) == b.substr(0, n);
}

}  // namespace hd::db
