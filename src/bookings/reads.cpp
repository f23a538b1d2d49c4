/*
 * Resolves codes to a text field of a table, remembering the answers, and creates the temporary
 * tables that windows use as work space.
 */
#include "bookings/reads.h"

#include "core/globals.h"
#include "core/tables.h"
#include "platform/text/cp950.h"

namespace hd::bookings {

NameLookup::NameLookup(db::Database& db, const char* table, const char* key, const char* field)
    : db_(db), sql_("") {
    // The table must be known to the catalogue, as its definition is used at once.
    const db::TableDef& t = *db.tableDef(table);
    sql_ = db::Sql("SELECT ") + db::Sql::fieldName(t, field) + " FROM " +
           db::Sql::tableName(db.catalogue(), table) + R"( WHERE "_del" = 0 AND )" +
           db::Sql::fieldName(t, key) + R"( = ? ORDER BY "_recno" LIMIT 1)";
}

// The returned reference lives as long as this lookup. Misses are remembered too, and an empty key
// runs no query.
const std::string& NameLookup::operator()(const std::string& key) {
    static const std::string none;
    const std::string k(cp950::rtrim(key));
    auto it = seen_.find(k);
    if (it == seen_.end()) {
        std::optional<std::string> v;
        if (!k.empty())
            db_.query(sql_, {k}, [&](const db::RowReader& r) {
                v = r.text(0);
                return false;
            });
        it = seen_.emplace(k, v).first;
    }
    return it->second ? *it->second : none;
}

// Tells a missing row from one whose field is empty.
bool NameLookup::has(const std::string& key) {
    (*this)(key);
    return seen_[std::string(cp950::rtrim(key))].has_value();
}

db::Cursor* workTable(db::DataSession& s, const std::vector<std::string>& fields, std::string& alias,
                      const core::Tell& tell) {
    const std::string path = core::tempfile('F');
    alias = core::globals()._xalias;
    db::Cursor* c = core::createdbf(s, path, fields, tell);
    // An empty alias tells callers there is nothing to erase.
    if (!c) alias.clear();
    return c;
}

}  // namespace hd::bookings
