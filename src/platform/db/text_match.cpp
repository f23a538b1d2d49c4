#include "platform/db/text_match.h"

#include <stdexcept>

#include "platform/db/catalogue.h"
#include "platform/db/database.h"
#include "platform/text/cp950.h"

namespace hd::db {

Sql Sql::fieldName(const TableDef& table, std::string_view field) {
    const FieldDef* f = table.field(field);
    if (!f) throw std::invalid_argument(table.name + " has no field " + std::string(field));
    return trusted(Database::quote(f->name));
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

bool textOverShorter(std::string_view stored, std::string_view value) {
    const std::string_view a = cp950::rtrim(stored), b = cp950::rtrim(value);
    const size_t n = std::min(a.size(), b.size());
    return a.substr(0, n) == b.substr(0, n);
}

}  // namespace hd::db
