/*
 * Builds SELECT statements from the catalogue's field list and hands rows back as Record objects.
 * eachRow and readRows share scan(), and readFirst is readRows with a limit of one. No rows are
 * cached, so each call queries the database again.
 */
#include "cashier/reads.h"

#include <stdexcept>

#include "core/globals.h"
#include "platform/text/cp950.h"

namespace hd::cashier {

// Finds the value by position, which relies on values_ being in the field order of def_. An
// unknown name throws instead of passing for a blank value.
const db::Value& Record::value(std::string_view field) const {
    const int i = def_->fieldIndex(field);
    if (i < 0) throw std::logic_error(def_->name + " has no field " + std::string(field));
    return values_[static_cast<size_t>(i)];
}

namespace {

void scan(db::Database& db, const char* table, const db::Sql& where, const db::SqlParams& params,
          db::SqlLiteral orderBy, int limit, const std::function<bool(const Record&)>& onRow) {
    const db::Catalogue& cat = db.catalogue();
    const db::TableDef* def = cat.table(table);
    if (!def) throw std::logic_error(std::string("no table ") + table);
    db::Sql sql("SELECT ");
    // Naming the fields in catalogue order makes result column i match def->fields[i] below.
    for (size_t i = 0; i < def->fields.size(); ++i) {
        if (i) sql += ", ";
        sql += db::Sql::fieldName(*def, def->fields[i].name);
    }
    // The brackets keep an OR inside `where` from letting deleted rows through.
    sql += db::Sql(" FROM ") + db::Sql::tableName(cat, table) + R"( WHERE "_del" = 0 AND ()" + where + ")";
    sql += db::Sql(" ORDER BY ") + db::Sql(orderBy);
    db::SqlParams p = params;
    // The LIMIT mark comes last in the statement, so its value is appended after the caller's
    // parameters.
    if (limit > 0) {
        sql += " LIMIT ?";
        p.emplace_back(static_cast<int64_t>(limit));
    }
    db.query(sql, p, [&](const db::RowReader& r) {
        std::vector<db::Value> values;
        values.reserve(def->fields.size());
        for (size_t i = 0; i < def->fields.size(); ++i)
            values.push_back(db::Database::fromSql(r.value(static_cast<int>(i)), def->fields[i]));
        // The Record is a temporary; onRow has to copy it to keep it.
        return onRow(Record(def, std::move(values)));
    });
}

}  // namespace

void eachRow(db::Database& db, const char* table, const db::Sql& where, const db::SqlParams& params,
             db::SqlLiteral orderBy, const std::function<bool(const Record&)>& onRow) {
    scan(db, table, where, params, orderBy, 0, onRow);
}

// The records point to the table's definition in the catalogue, so they must not outlive it.
std::vector<Record> readRows(db::Database& db, const char* table, const db::Sql& where,
                             const db::SqlParams& params, db::SqlLiteral orderBy, int limit) {
    std::vector<Record> out;
    scan(db, table, where, params, orderBy, limit, [&](const Record& r) {
        out.push_back(r);
        return true;
    });
    return out;
}

std::optional<Record> readFirst(db::Database& db, const char* table, const db::Sql& where,
                                const db::SqlParams& params, db::SqlLiteral orderBy) {
    std::vector<Record> rows = readRows(db, table, where, params, orderBy, 1);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

db::SqlValue keyText(std::string_view text, int width) {
    // Trimming follows the cut because cutting can expose a blank: "AB CD" at width 3 becomes "AB
    // " and then "AB".
    return std::string(cp950::rtrim(cp950::cut(text, width)));
}

}  // namespace hd::cashier
