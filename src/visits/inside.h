#pragma once
// The visitors inside, as the cashier's 進出狀況 lists them for `inoutlist`: every visit row of the
// entry dates that has not left, with its goods name, member name, the remark of its sale and the
// time inside so far.
#include <string>

#include "core/flags.h"
#include "platform/db/session.h"
#include "visits/exit_form.h"

namespace hd::visits {

// The entry dates listed. With 5/165 and 5/166 both '1' (business hours past midnight), by the
// time now against the cut-off 5/168(5): 5/167 '1' and now ≤ cut-off: yesterday and today; 5/167
// '0' and now ≥ cut-off: today and tomorrow; otherwise, or a cut-off that is no "HH:MM", today
// (the machine's date). Otherwise the business date, or with 4/398 '!' the machine's date less
// 4/396(2) days up to it.
DateSpan insideDates(const core::Flags& f, const Instant& now, const Date& businessDate);

// The list as a work cursor under `alias` (selected, on its first row): every MINDATA field, with
// `useqty` the whole minutes since entry (rounded, never below 0), `usehour` those in hours (two
// decimals), `qty` 1, `goodname`, `ctmname` and `remark`, in the order of the entry time of day,
// whatever the date. Answers the number of groups inside (distinct batch keys); the cursor stays
// open for the caller to close, also when it is empty.
struct InsideList {
    long long rows = 0;
    long long groups = 0;  // nTotqty
};
InsideList visitorsInside(db::DataSession& s, const DateSpan& dates, const Instant& now,
                          const std::string& alias);

}  // namespace hd::visits
