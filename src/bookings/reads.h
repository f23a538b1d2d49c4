#pragma once
// Small reading helpers of the booking logic: names beside codes and work tables named by tempfile.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/outcome.h"
#include "platform/db/session.h"

namespace hd::bookings {

// One field of the first stored row (record order) whose key equals a value, read once per key:
// the member names of CTM, the item names of GOODS. An unknown key gives "".
class NameLookup {
public:
    NameLookup(db::Database& db, const char* table, const char* key, const char* field);
    const std::string& operator()(const std::string& key);
    // Whether a row has that key.
    bool has(const std::string& key);

private:
    db::Database& db_;
    db::Sql sql_;
    std::map<std::string, std::optional<std::string>> seen_;
};

// A new work table of the session from column clauses (core::createdbf), its alias in `alias`.
db::Cursor* workTable(db::DataSession& s, const std::vector<std::string>& fields, std::string& alias,
                      const core::Tell& tell);

}  // namespace hd::bookings
