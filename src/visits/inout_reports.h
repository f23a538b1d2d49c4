#pragma once
// The entry and exit reports without their windows: the work tables of `ptotinout` (per member:
// visits, minutes, hours) and `pdayinout` (every visit row with its time used), read from MINDATA
// with the names of CTM and GOODS. The time of a row runs from its entry to its exit, or to `now`
// while it is inside, and is counted afresh at every read.
#include <string>
#include <vector>

#include "platform/db/session.h"
#include "visits/visits.h"

namespace hd::visits {

// Minutes from `from` to `to`, to the nearest whole minute (a half minute up); hours to two
// decimals, from those minutes (`ptotinout`) or from the seconds (`pdayinout`). Never below 0.
long long roundedMinutes(const Instant& from, const Instant& to);
Decimal exactHours(const Instant& from, const Instant& to);

// The work tables' fields, for createdbf.
const std::vector<std::string>& totInOutFields();
const std::vector<std::string>& dayInOutFields();

struct InOutFilter {
    Date from, to;                   // entry dates, both ends included; an empty `to` selects none
    std::string fromCtmno, toCtmno;  // ptotinout: the member range, both ends included
    std::string ctmno;               // pdayinout: one member, blank for all
    std::string schno, goodno;       // blank for all; else equal after trimming
    bool overtimeOnly = false;       // pdayinout: rows that used more minutes than allowed
};

// Fills the work table under `alias` (its rows replaced) and answers the rows written; 0 (the
// table left as it was) when nothing is found.
long long readTotInOut(db::DataSession& s, const std::string& alias, const InOutFilter& f,
                       const Instant& now);
long long readDayInOut(db::DataSession& s, const std::string& alias, const InOutFilter& f,
                       const Instant& now);

}  // namespace hd::visits
