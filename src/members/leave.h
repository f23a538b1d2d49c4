#pragma once
// Member leave (SREST) without windows: the numbers, the day count, the push of the member's
// validity end date, the quick entry's save, the search and the report's rows.
//
// A leave of n days pushes CTM.enddate n days later; an edit takes the stored days back and pushes
// the new ones; a delete takes its days back. An empty end date is never changed. Each push is one
// keyed relative update of the date inside the leave's save, so a change another station makes to
// the same member meanwhile is never written over.
#include <string>
#include <string_view>

#include "core/counters.h"
#include "core/outcome.h"
#include "platform/db/session.h"
#include "platform/text/dates.h"
#include "platform/text/decimal.h"

namespace hd::members {

// Serial numbers (5/318 '0'): the head of 5/319 and five digits from SEQNO.srestseqno; else typed.
bool leaveSerial();
core::Counted previewLeaveNumber();
// Inside the save's write transaction: the next number no stored leave holds; none when full (said).
core::Counted takeLeaveNumber(db::Database& db);

// End minus start plus 1 once both are set; `last` (the count as it stood) while either is empty.
Decimal leaveDays(const Date& bdate, const Date& edate, const Decimal& last);

// Moves the member's end date by `days` (negative: back) when the member is on file and its end
// date is set. Inside a write transaction.
void pushEndDate(db::Database& db, std::string_view ctmno, const Decimal& days);
// The leave window's save, before the row is written: the stored leave `recno` (0 for a new one)
// takes its days back from its stored member, then `member` is pushed by `days`.
void moveForLeaveSave(db::Database& db, long long recno, std::string_view member, const Decimal& days);
void moveForLeaveDelete(db::Database& db, long long recno);

// The quick leave entry's save: the number (serial: taken now, replacing the preview), one new
// SREST row and the push, in one transaction. The refusals and the outcome come back for the window
// to show; yes when it saved. `srno` is the number shown (the preview or "") and becomes the saved one.
struct QuickLeave {
    std::string srno, ctmno, rem;
    Date bdate, edate;
    Decimal days;
};
core::Reply saveQuickLeave(db::DataSession& s, const std::string& alias, QuickLeave& q);

// srestsfmt's hits (no leave number typed): SREST with the member's ctmname, the member number
// beginning with `ctmno`, tel1 containing `tel`, ctmname containing `name`, bdate equal to `bdate`
// (each only when given). Into the cursor `alias`; returns its rows.
long long selectLeaves(db::DataSession& s, std::string_view ctmno, std::string_view tel,
                       std::string_view name, const Date& bdate, const std::string& alias);

// psrest's rows: every SREST field and the member's ctmname (null without a member), member number
// from…to, filing date d1…d2, both ends included. Returns the rows.
long long leaveReportRows(db::DataSession& s, std::string_view from, std::string_view to, const Date& d1,
                          const Date& d2, const std::string& alias);

}  // namespace hd::members
