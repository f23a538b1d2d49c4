#pragma once
// For the tests and the benchmarks: the text of every statement a SQLite connection of this process
// prepares, handed to `watch` as it is prepared (on the preparing thread); empty stops it. The
// plans of the history's reads are looked at through it (EXPLAIN QUERY PLAN).
#include <functional>
#include <string>

namespace hd::db {

void setStatementTrace(std::function<void(const std::string& sql)> watch);

}  // namespace hd::db
