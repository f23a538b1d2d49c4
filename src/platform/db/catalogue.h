#pragma once
// The schema catalogue: tables, fields, index tags and views, declared once in C++ (src/schema) and
// turned into SQLite objects by the data layer. Names compare without regard to case.
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hd::db {

// The four databases of the data folder, plus free and work tables that belong to none.
enum class Dbc { LQ, YF, HK, OI, Free };
std::string_view dbcName(Dbc d);  // "LQ", "YF", "HK", "OI", ""
std::optional<Dbc> dbcFromName(std::string_view name);

enum class FieldType { C, N, I, D, M };

struct FieldType2 {  // a field's type with its sizes, as written C(10), N(14,4), I, D, M
    FieldType type = FieldType::C;
    int width = 0;     // C: places in code page 950; N: places in all
    int decimals = 0;  // N only
};
inline constexpr FieldType2 C(int n) { return {FieldType::C, n, 0}; }
inline constexpr FieldType2 N(int w, int d = 0) { return {FieldType::N, w, d}; }
inline constexpr FieldType2 I() { return {FieldType::I, 4, 0}; }
inline constexpr FieldType2 D() { return {FieldType::D, 8, 0}; }
inline constexpr FieldType2 M() { return {FieldType::M, 4, 0}; }

struct FieldDef {
    std::string name;  // lower case as declared
    FieldType2 kind;
    FieldType type() const { return kind.type; }
    int width() const { return kind.width; }
    int decimals() const { return kind.decimals; }
    // "C(10)", "N(14,4)", "N(10)" when d is 0, "I", "D", "M"
    std::string typeText() const;
};

// One part of an index expression.
struct TagPart {
    enum class Form { Field, Str, Dtos };
    Form form = Form::Field;
    std::string field;
    int strWidth = 0, strDecimals = 0;  // Form::Str
};

struct TagDef {
    std::string name;
    std::string expression;  // as written: "tradeno + STR(pkno, 5, 0)", "DTOS(datadate) + ttime"
    bool candidate = false;  // unique among rows not marked deleted
    bool forNotDeleted = false;  // filter FOR NOT DELETED() (always true for candidates)
    std::vector<TagPart> parts;  // parsed from expression when the table is registered
};

// Tag declarations for table definitions.
TagDef Tag(std::string name, std::string expression);
TagDef CandidateTag(std::string name, std::string expression);  // FOR NOT DELETED(), unique
TagDef FilteredTag(std::string name, std::string expression);   // FOR NOT DELETED(), not unique

struct TableDef {
    std::string name;  // upper case: "SALES"
    Dbc dbc = Dbc::LQ;
    std::vector<FieldDef> fields;  // stored order
    std::vector<TagDef> tags;      // creation order
    // Keys the data file keeps unique among live rows beyond the candidate tags: document numbers
    // whose repetition would mix two documents' lines. Not index tags of the system.
    std::vector<std::vector<std::string>> uniqueKeys = {};
    // Text fields searched for any part of their text (the member quick search): the data file keeps
    // an index of the single characters and the pairs of characters of their values, so a search
    // for a text inside them reads its candidates from it (Database::containing). Not index tags
    // of the system either.
    std::vector<std::string> searched = {};

    const FieldDef* field(std::string_view name) const;
    int fieldIndex(std::string_view name) const;  // -1 when absent
    const TagDef* tag(std::string_view name) const;

    // Field numbers by lower-case name, made at the first look-up (the fields are final by then);
    // the layer's own.
    mutable std::shared_ptr<const std::unordered_map<std::string, int>> byName_ = {};
};

// A view: a stored query over one base table of its database. `sql` is kept as written, e.g.
//   SELECT Cashi.* FROM oi!cashi WHERE Cashi.tradeno = ?cash_v.tradeno ORDER BY Cashi.tradeno, Cashi.line_no
// and parsed when the view is registered: the base table, up to two conditions joined by AND, and up
// to two order fields. A condition compares a field with a parameter (?thisformset.pkeyvalue,
// ?thisformset.pdispkey, ?<masterview>.<field>, ?cMachno), a number or a quoted text; `recno() = -1`
// never holds.
struct ViewCond {
    enum class Op { Eq, Ne, Ge, Gt, Le, Lt };
    enum class Rhs { Param, Number, Text, Never };
    std::string field;  // lower case
    Op op = Op::Eq;
    Rhs rhs = Rhs::Param;
    std::string param;  // lower case: "thisformset.pkeyvalue", "outp_v.tradeno", "cmachno"
    std::string text;   // Rhs::Text / Rhs::Number literal
};

struct ViewDef {
    std::string name;  // upper case: "OUTP_V"
    Dbc dbc = Dbc::LQ;
    std::string sql;
    bool sendUpdates = false;
    std::vector<std::string> keyFields;  // lower case; empty when sendUpdates is false
    bool updatable = false;              // the Updatable flag every field shares
    int propertyFields = -1;  // fields that carry properties (-1: all); the rest keep defaults

    // Parsed from sql:
    std::string baseTable;  // upper case
    std::vector<ViewCond> conditions;
    std::vector<std::string> order;  // lower case field names
};

ViewDef View(std::string name, std::string sql, bool sendUpdates, std::vector<std::string> keyFields = {},
             bool updatable = false);

class Catalogue {
public:
    // Registering parses tag expressions and view SQL and checks them against the tables; a fault
    // throws std::invalid_argument naming the table or view, so a bad declaration fails at start.
    void addTable(TableDef t);
    void addView(ViewDef v);

    const TableDef* table(std::string_view name) const;
    const ViewDef* view(std::string_view name) const;
    const std::vector<TableDef>& tables() const { return tables_; }  // creation order
    const std::vector<ViewDef>& views() const { return views_; }     // creation order
    std::vector<const TableDef*> tables(Dbc d) const;
    std::vector<const ViewDef*> views(Dbc d) const;

private:
    std::vector<TableDef> tables_;
    std::vector<ViewDef> views_;
    // Positions by upper-case name, made again when a table or view was added since.
    mutable std::unordered_map<std::string, size_t> tableAt_, viewAt_;
};

}  // namespace hd::db
