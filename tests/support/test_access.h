#pragma once
// What tests may do that the program may not: run SQL text they build themselves, and reach the
// engine under a data file. The program's SQL is made of literals and catalogue names only.
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/sql.h"

namespace hd::db {
struct TestAccess {
    static Sql sql(std::string s) { return Sql::trusted(std::move(s)); }
    static Engine& engine(Database& d) { return d.engine(); }
};
}  // namespace hd::db

namespace hdtest {
inline hd::db::Sql sql(std::string s) {
    return hd::db::TestAccess::sql(std::move(s));
}
inline hd::db::Engine& engine(hd::db::Database& d) {
    return hd::db::TestAccess::engine(d);
}
// The rows a statement reads, each as its columns joined by a space ("-" for a null).
inline std::vector<std::string> rows(hd::db::Database& db, const std::string& statement) {
    std::vector<std::string> out;
    db.query(sql(statement), {}, [&](const hd::db::RowReader& r) {
        std::string line;
        for (int i = 0; i < r.columnCount(); ++i) line += (i ? " " : "") + (r.isNull(i) ? "-" : r.text(i));
        out.push_back(line);
        return true;
    });
    return out;
}
}  // namespace hdtest
