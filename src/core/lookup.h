#pragma once
// Names beside codes: one field of the row that has a given key, from a table the caller has open.
#include <string>
#include <vector>

#include "core/outcome.h"
#include "platform/db/session.h"

namespace hd::core {

// The result field of the first row (in the alias's current order) whose key field equals the value,
// or the empty value of the result field's type. The looked-up cursor stays on the row found, or at
// its end; the alias that was selected before is selected again (when none was, the looked-up alias
// stays selected). Nothing is opened: an alias that is not open gives the empty text. The value is
// compared as it stands, never fitted to the key field: one the field cannot hold finds no row.
db::Value getfldname(db::DataSession& s, const db::Value& value, const std::string& alias,
                     const std::string& keyField, const std::string& resultField);
db::Value get2fldname(db::DataSession& s, const db::Value& v1, const db::Value& v2, const std::string& alias,
                      const std::string& key1, const std::string& key2, const std::string& resultField);
db::Value get3fldname(db::DataSession& s, const db::Value& v1, const db::Value& v2, const db::Value& v3,
                      const std::string& alias, const std::string& key1, const std::string& key2,
                      const std::string& key3, const std::string& resultField);
// As getfldname; afterwards selects `thenSelect`, or the alias selected before when it is empty.
db::Value getname(db::DataSession& s, const db::Value& value, const std::string& table, const std::string& keyField,
                  const std::string& resultField, const std::string& thenSelect = "");

// Values of several rows as one list: the rows of `table` whose key begins with the key value
// (trimmed; a blank or shorter key never matches), at most `rowCount` of them, read through a
// cursor of its own so that the caller's cursor of the table keeps its row and its edits.
// Type 'D': dates in the shown form; 'N': the number of the last row taken; otherwise the values
// of the result fields joined ("a+b"). With a row count above 1 every value is followed by a
// comma. An empty key gives an empty text.
db::Value getbfldname(db::DataSession& s, const std::string& keyValue, const std::string& table,
                      const std::string& keyField, const std::string& resultFields, char resultType, int rowCount);

// Whether the query answers a row (it reads no more than the first).
bool anyRow(db::Database& db, const db::Sql& sql, const db::SqlParams& params = {});
inline bool anyRow(db::Database& db, db::SqlLiteral sql, const db::SqlParams& params = {}) {
    return anyRow(db, db::Sql(sql), params);
}

// The list of a code picker: the distinct values of `field` that the live rows of `table` carry,
// blank ones left out, in ascending order, into a cursor of the session under `alias` (closed
// first when open). When the table has no live row at all, "查無資料" and no cursor.
Outcome distinctValues(db::DataSession& s, const std::string& table, const std::string& field,
                       const std::string& alias);

// The text trimmed, with its line breaks taken out.
std::string getmemotrim(const std::string& text);

}  // namespace hd::core
