#pragma once
// Member points outside the cashier, without windows: the point adjustment documents (ADPOINT),
// the rebuild of the balances from the documents, and the work tables of the two point reports.
//
// A member's balance CTM.pointqty holds addpoint − usepoint of the member's sales that are not void
// (OUTP.outmark other than 1) and the net change of the member's adjustments. An adjustment moves
// its member's balance in its own save; the rebuild sets a range of balances from the documents.
#include <string>
#include <string_view>

#include "core/counters.h"
#include "core/outcome.h"
#include "platform/db/session.h"
#include "platform/text/dates.h"
#include "platform/text/decimal.h"

namespace hd::members {

// ---- adjustment documents

// Serial numbers (5/118 '0'): the head of 5/119 and five digits from SEQNO.adpseqno; else typed.
bool adpointSerial();
// The number New shows: the counter read, neither locked nor advanced.
core::Counted previewAdpointNumber();
// The number a save takes, inside its write transaction: the next one no stored adjustment holds.
// None when the counter is full (said).
core::Counted takeAdpointNumber(db::Database& db);

// addpoint − usepoint, rounded to the quantity decimals (1/250).
Decimal netPointChange(const Decimal& addpoint, const Decimal& usepoint);

// Inside the save's write transaction, before the document is written: the stored document with
// record number `recno` (0 for a new one) gives back the change it moved, read as it stands in the
// table; then `member` gets `change`. Members that do not exist move nothing.
void moveForAdpointSave(db::Database& db, long long recno, std::string_view member, const Decimal& change);
// Inside the delete's write transaction: the stored document gives back its change.
void moveForAdpointDelete(db::Database& db, long long recno);

// adpsfmt's hits: ADPOINT with the member's name (ctmname), dated in the range and, with a member
// given, of exactly that member, by date; into the cursor `alias`. Returns the rows.
long long selectAdpoints(db::DataSession& s, const Date& from, const Date& to, std::string_view member,
                         const std::string& alias);

// ---- the rebuild (chkctmpoint)

// Sets pointqty of every member whose number lies in from…to (both included) to what its sales
// that are not void and its adjustments give (each counted with addpoint − usepoint), in one write
// transaction that holds the lock from the first read to the last write, so no station saves points
// of the range in between. False when it could not be written: every balance stays as it was.
bool recalcPoints(db::Database& db, std::string_view from, std::string_view to);

// ---- the reports

// pctmpoint: every CTM field but password, for the members in the number range and the birth date
// range (both included; the empty date before every date), by number, into a work table of the
// session (selected). Returns its alias and sets `rows`.
std::string pointBalanceTable(db::DataSession& s, std::string_view from, std::string_view to,
                              const Date& born1, const Date& born2, long long& rows);

// ppointio: every OUTP field and `pointstat`: "前期" (the balance before `from` in addpoint, when not
// 0), "銷貨單" (a sale of the member not void, dated in the period), "異動單" (an adjustment dated in
// the period, its shared columns filled). By date, the brought-forward row first and on one date the
// sales before the adjustments; rows whose addpoint, usepoint and addcash are all 0 are left out.
// nullopt when the period had no row and nothing was brought forward ("S查無資料").
std::optional<std::string> pointMovementTable(db::DataSession& s, std::string_view member, const Date& from,
                                              const Date& to, const core::Tell& tell);

}  // namespace hd::members
