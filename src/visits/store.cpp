/*
 * Builds SQL for the catalogue's tables from table and field names, with the values bound as
 * parameters. The reads share the filter "_del" = 0, and the caller's tail follows it directly.
 * fieldOf supplies the definition by which select converts what it reads and bind fits what is
 * written, and it throws on an unknown field before a statement runs. inWrite puts a caller's
 * reads and writes into one transaction and turns their exceptions into Write::Failed.
 */
#include "visits/store.h"

#include <stdexcept>

#include "platform/db/transaction.h"
#include "platform/text/cp950.h"

namespace hd::visits::store {

namespace {

const db::FieldDef& fieldOf(db::Database& db, const char* table, const char* field) {
    // The record number is no catalogue field, so it gets a definition here; static, because a
    // reference to it is returned.
    static const db::FieldDef recno{"_recno", db::I()};
    if (std::string_view(field) == "_recno") return recno;
    const db::TableDef* t = db.catalogue().table(table);
    const db::FieldDef* f = t ? t->field(field) : nullptr;
    if (!f) throw std::logic_error(std::string("no field ") + table + "." + field);
    return *f;
}

// A field as SQL text: the layer's own record number, or one of the catalogue's.
db::Sql fieldSql(db::Database& db, const char* table, const char* field) {
    if (std::string_view(field) == "_recno") return db::Sql(R"("_recno")");
    // It throws for an unknown table too, which is why the next line may dereference the lookup.
    fieldOf(db, table, field);  // only the catalogue's names
    return db::Sql::fieldName(*db.catalogue().table(table), field);
}

db::Sql selectSql(db::Database& db, const char* table, const std::vector<const char*>& fields,
                  db::SqlLiteral tail) {
    db::Sql sql("SELECT ");
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) sql += ", ";
        sql += fieldSql(db, table, fields[i]);
    }
    // The blank after 0 parts the filter from the tail, so a tail may start straight with AND or
    // ORDER BY.
    return sql + " FROM " + db::Sql::tableName(db.catalogue(), table) + R"( WHERE "_del" = 0 )" + tail;
}

}  // namespace

std::vector<Row> select(db::Database& db, const char* table, const std::vector<const char*>& fields,
                        db::SqlLiteral tail, const db::SqlParams& params) {
    std::vector<const db::FieldDef*> defs;
    // Gathered in the order of `fields`, so that result column i is converted by defs[i].
    for (const char* f : fields) defs.push_back(&fieldOf(db, table, f));
    std::vector<Row> out;
    db.query(selectSql(db, table, fields, tail), params, [&](const db::RowReader& r) {
        Row row;
        for (size_t i = 0; i < defs.size(); ++i)
            row.push_back(db::Database::fromSql(r.value(static_cast<int>(i)), *defs[i]));
        out.push_back(std::move(row));
        return true;
    });
    return out;
}

std::optional<Row> first(db::Database& db, const char* table, const std::vector<const char*>& fields,
                         db::SqlLiteral tail, const db::SqlParams& params) {
    // Reads every row the tail lets through and keeps one, so a tail should carry its own LIMIT 1,
    // and an ORDER BY where it matters which row comes first.
    auto rows = select(db, table, fields, tail, params);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

bool exists(db::Database& db, const char* table, db::SqlLiteral tail, const db::SqlParams& params) {
    bool any = false;
    db.query(
        db::Sql("SELECT 1 FROM ") + db::Sql::tableName(db.catalogue(), table) + R"( WHERE "_del" = 0 )" + tail,
        params, [&](const db::RowReader&) {
            any = true;
            // One row is proof enough: false ends the reading.
            return false;
        });
    return any;
}

db::SqlValue bind(db::Database& db, const char* table, const char* field, const db::Value& v) {
    const db::FieldDef& f = fieldOf(db, table, field);
    try {
        return db::Database::toSql(v.fitted(f), f.type());
    } catch (db::FieldOverflow& e) {
        // The overflow is raised without knowing the table; its name is added here and the same
        // exception goes on.
        e.table = db.tableDef(table) ? db.tableDef(table)->name : std::string(table);
        throw;
    }
}

db::SqlValue key(std::string_view text) {
    // Leading blanks stay and count in the comparison.
    return std::string(cp950::rtrim(text));
}

Write inWrite(db::Database& db, const std::function<bool()>& work) {
    db::WriteTransaction tx(db);
    try {
        if (!tx.begin()) return Write::Failed;
    } catch (const std::exception&) {
        return Write::Failed;  // a file that takes no writes
    }
    try {
        if (!work()) return Write::Refused;  // the destructor rolls back
        tx.commit();
        return Write::Committed;
    } catch (const std::exception&) {
        // The exception's text is dropped here, also that of a wrong field name. Work that has a
        // reason to give must leave it in a variable of the caller, as the kiosk's scan does.
        return Write::Failed;
    }
}

void insert(db::Database& db, const char* table,
            const std::vector<std::pair<const char*, db::Value>>& values) {
    db::Sql cols(""), marks("");
    db::SqlParams p;
    for (const auto& [field, v] : values) {
        // Names, marks and parameters grow together, so two fields give "(a, b) VALUES (?, ?)"
        // with two bound values. At least one value is needed.
        if (!p.empty()) {
            cols += ", ";
            marks += ", ";
        }
        cols += fieldSql(db, table, field);
        marks += "?";
        p.push_back(bind(db, table, field, v));
    }
    db.execute(db::Sql("INSERT INTO ") + db::Sql::tableName(db.catalogue(), table) + " (" + cols +
                   ") VALUES (" + marks + ")",
               p);
}

}  // namespace hd::visits::store
