#pragma once
// Long reads of the history a date at a time: each date's rows found through the date's index, so
// that the work's bar counts dates done of the range and a year is read as a day is, 365 times.
//
//   core::DateTotals q{"OUTP", perDay, params, groups, 2, {false}};
//   const std::string work = core::totalByDates(db, q, from, to, &task);  // a work table of `db`
//   readTotals(db, work);                                                   // read it, then drop it
//   db.dropWorkTable(work);
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/text/dates.h"

namespace hd::core {

class TaskControl;

// The dates the table's rows hold from `from` to `to` (both included; an empty `from`: from the
// first), in order: the days from the lowest to the highest its date index finds, the empty date
// first where rows have it. Every day between counts, a day without rows too.
std::vector<std::string> datesOf(db::Database& db, const std::string& table, const Date& from, const Date& to);

// A grouped query summed over the dates of a range.
struct DateTotals {
    std::string table;  // whose dates the range walks ("OUTP", "OPITEM")
    // One date's groups: the date bound first, then `params`; the group's keys, then its totals.
    db::Sql perDay{""};
    db::SqlParams params;
    std::vector<db::FieldDef> groups;  // the work table's fields: the keys, then the totals
    size_t keys = 0;
    std::vector<bool> lowest;  // per total: the lowest of the dates' (MIN) rather than their sum
};

// The groups of every date of [from, to], totalled, into a new work table of `db`; its name. `t`,
// when given, is told each date (its bar counts them) and ends the walk when cancelled. `groups`,
// when given, receives how many groups the table holds.
std::string totalByDates(db::Database& db, const DateTotals& q, const Date& from, const Date& to,
                         TaskControl* t = nullptr, long long* groups = nullptr);

}  // namespace hd::core
