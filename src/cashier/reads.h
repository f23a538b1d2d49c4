#pragma once
// The cashier's reads straight from its tables: whole rows of a catalogue table, read afresh each
// time (a goods row changed at another station counts from the next touch), values fitted to their
// fields and every value bound. The cashier's files and the tiles that sell through its desk read
// this way; nothing outside the counter does.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/sql.h"

namespace hd::cashier {

// One row of a table: its fields by name.
class Record {
public:
    Record(const db::TableDef* def, std::vector<db::Value> values) : def_(def), values_(std::move(values)) {}
    const db::Value& value(std::string_view field) const;
    std::string text(std::string_view field) const { return value(field).text(); }
    Decimal num(std::string_view field) const { return value(field).number(); }
    long long integer(std::string_view field) const { return value(field).integer(); }
    Date date(std::string_view field) const { return value(field).date(); }

private:
    const db::TableDef* def_;
    std::vector<db::Value> values_;
};

// The live rows of `table` that meet `where` (a condition made of literals and bound marks), in
// the order `orderBy` gives (field names of the table, e.g. "ctmno"), at most `limit` of them (0:
// all).
// Each such row in turn until `onRow` answers false.
void eachRow(db::Database& db, const char* table, const db::Sql& where, const db::SqlParams& params,
             db::SqlLiteral orderBy, const std::function<bool(const Record&)>& onRow);
std::vector<Record> readRows(db::Database& db, const char* table, const db::Sql& where,
                             const db::SqlParams& params, db::SqlLiteral orderBy, int limit = 0);
std::optional<Record> readFirst(db::Database& db, const char* table, const db::Sql& where,
                                const db::SqlParams& params, db::SqlLiteral orderBy);

// A text bound for an exact comparison with a field of width `width`: cut there (never splitting a
// character) and without trailing blanks, as the tables store texts.
db::SqlValue keyText(std::string_view text, int width);

}  // namespace hd::cashier
