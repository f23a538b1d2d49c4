#pragma once
// SQL text that callers hand to the data layer. It can only be made from string literals and from
// names the catalogue knows, so no value typed by a user or read from a file can become SQL text:
// values travel as bound parameters ('?').
#include <string>
#include <string_view>

namespace hd::db {

class Catalogue;
struct TableDef;

struct SqlLiteral {
    consteval SqlLiteral(const char* s) : text(s) {}  // NOLINT: only literals convert
    const char* text;
};

class Sql {
public:
    Sql(SqlLiteral s) : text_(s.text) {}  // NOLINT
    Sql& operator+=(SqlLiteral s) {
        text_ += s.text;
        return *this;
    }
    Sql& operator+=(const Sql& s) {
        text_ += s.text_;
        return *this;
    }
    friend Sql operator+(Sql a, const Sql& b) { return a += b; }
    friend Sql operator+(Sql a, SqlLiteral b) { return a += b; }
    // A quoted table or field name, which must be one of the catalogue's (or a work table's, see
    // DataSession::ident). Throws std::invalid_argument otherwise.
    static Sql tableName(const Catalogue& c, std::string_view table);
    // A quoted field of `table`; throws std::invalid_argument when the table has no such field.
    static Sql fieldName(const TableDef& table, std::string_view field);
    // Every field of `table`, quoted, joined by ", ": a select list without the layer's own columns.
    static Sql fieldList(const TableDef& table);
    const std::string& text() const { return text_; }

private:
    friend class DataSession;
    friend struct TestAccess;  // tests write SQL text of their own (tests/support/test_access.h)
    static Sql trusted(std::string s) {
        Sql q("");
        q.text_ = std::move(s);
        return q;
    }
    std::string text_;
};

}  // namespace hd::db
