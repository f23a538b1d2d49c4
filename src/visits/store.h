#pragma once
// The few reads and writes visit metering makes straight on its tables, with values fitted to the
// catalogue's fields and always bound. Visit metering uses them, and the cashier's sale save, which
// writes the entries and tickets a sale sells in the same way.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/sql.h"

namespace hd::visits::store {

using Row = std::vector<db::Value>;

// Rows of `table` (live rows only), the listed fields in order ("_recno" too); `tail` is the rest of the
// statement after "WHERE _del = 0", a literal of the caller ("AND goodno = ? ORDER BY _recno").
std::vector<Row> select(db::Database& db, const char* table, const std::vector<const char*>& fields,
                        db::SqlLiteral tail, const db::SqlParams& params);
// The first such row, if any.
std::optional<Row> first(db::Database& db, const char* table, const std::vector<const char*>& fields,
                         db::SqlLiteral tail, const db::SqlParams& params);
// Whether any live row satisfies `tail`.
bool exists(db::Database& db, const char* table, db::SqlLiteral tail, const db::SqlParams& params);

// A value as the engine binds it into `table`.`field`: fitted to the field (text cut, numbers
// rounded).
db::SqlValue bind(db::Database& db, const char* table, const char* field, const db::Value& v);
// A text bound for comparison: trailing blanks dropped, as the tables store it.
db::SqlValue key(std::string_view text);

// Runs `work` in one write transaction: committed when it answers true, rolled back when it answers
// false (a refusal of its own). Failed: the lock was refused or the work or its commit threw, and
// nothing stands.
enum class Write { Committed, Refused, Failed };
Write inWrite(db::Database& db, const std::function<bool()>& work);

// Appends one row; fields left out take their empty values.
void insert(db::Database& db, const char* table,
            const std::vector<std::pair<const char*, db::Value>>& values);

}  // namespace hd::visits::store
