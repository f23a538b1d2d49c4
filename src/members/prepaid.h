#pragma once
// Prepaid balances without windows: the receipts (PREOUT) of the back office and of the front-desk
// top-up, the recheck of the balances from the documents, and the work tables of the prepaid slip
// and reports.
//
// A member's CTM.prepay holds the credited amounts (preamt) of the member's receipts that are not
// void minus the prepaid written off (othpay2) by the member's sales that are not void. Each writer
// moves it by a keyed add inside its own save (members/balances.h), so two stations topping up one
// member at once both count.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/counters.h"
#include "core/outcome.h"
#include "platform/db/session.h"
#include "platform/report/renderer.h"
#include "platform/text/dates.h"
#include "platform/text/decimal.h"

namespace hd::members {

// ---- receipt numbers (5/154: '0' serial, '1' typed, '2' short code)

char preoutNumbering();
// The number New shows ('0' the head of 5/155 and five digits, '2' the code of 5/156-157 and seven),
// read without taking it; "" for typed numbers.
core::Counted previewPreoutNumber();
// The number a save takes, under the counter lock of the caller's write transaction: a serial number
// is raised past the highest serial number of the same head already on file (and the counter with
// it); a short-code number passes over numbers on file. No number for typed numbering or a full
// counter; `said` tells the user why (a full counter, every serial number of the head on file).
using TakenNumber = core::Counted;
TakenNumber takePreoutNumber(db::Database& db);

// With 5/312 '!' and 5/313-315 a number N above 0, a new receipt renews its member's validity:
// an empty stdate becomes `from`, enddate becomes `from` + N days unless it lies later already (a
// validity paid for stands). What it moved is kept with receipt `cashino` (cashier::recordRenewal),
// so that its void gives back the dates before. Inside the save's transaction.
void renewValidity(db::Database& db, std::string_view ctmno, std::string_view cashino, const Date& from);

// The back-office receipt's save, inside its write transaction before the row is written: the stored
// receipt `recno` (0 for a new one) takes back its credit from its stored member, `member` gets
// `preamt`, and for a new receipt its validity is renewed from `docDate` (an edit renews nothing). Members
// not on file move nothing. A voided receipt (outmark 1, its void took the credit back) moves and renews
// nothing.
void moveForPreoutSave(db::Database& db, long long recno, std::string_view member, std::string_view cashino,
                       const Decimal& preamt, const Date& docDate);
// The delete: the stored receipt takes its credit back (a voided one has none left); the dates stay.
void moveForPreoutDelete(db::Database& db, long long recno);

// ---- the front-desk top-up

// The bonus when the paid box is left: with 5/148 '1' and the percentage of 5/149-153 not 0,
// paid × percentage %, rounded to the amount decimals; else the bonus as it stands.
Decimal topUpBonus(const Decimal& paid, const Decimal& bonusNow);

// The allocation checks before a top-up saves, with the invoice or e-invoice wizard on (5/1, 6/1):
// the first refusal, nothing when it may go on.
core::Outcome topUpAllocationRefusal(db::Database& db, std::string_view machno, const Date& today);

struct TopUp {
    std::string ctmno, machno, ctmidno, carryid, loveid;
    Decimal cashpay, subpay, preamt;
};
struct TopUpResult {
    bool saved = false;
    std::string cashino;  // the receipt number ("" when none could be taken)
    // Why it was not saved, in the order the window shows it once the lock is let go (why no
    // number could be taken, then the refusal).
    std::vector<core::Outcome> said;
};
// Takes the receipt number and writes the receipt, the member's balance and validity in one
// transaction (the e-invoice fields too while 6/1 is '1'). A refused save hands back "預收收款失敗".
// `alias`: the PREOUT cursor of the session the row is appended through.
TopUpResult saveTopUp(db::DataSession& s, const std::string& alias, const TopUp& t, const Date& today,
                      const std::string& hhmm);

// ---- the recheck (chkpreout)

// Sets prepay of every member numbered from…to (both included) to what its receipts and sales say,
// in one write transaction that holds the lock from the first read to the last write. False when it
// could not be written: every balance stays as it was.
bool recheckPrepay(db::Database& db, std::string_view from, std::string_view to);

// ---- report tables (each a work cursor of the session, selected; closed by the caller)

// ppreout: the receipt's rows and the slip's named values (the member looked up now).
std::string slipTable(db::DataSession& s, std::string_view cashino, report::Values& values);
// pdpreout: receipts not void, in the member and date range, with ctmname, tel1, mobtel and
// totcash, totsub, totamo; by date then member. "" when none (the window says "S無資料").
std::string periodTable(db::DataSession& s, std::string_view fromCtm, std::string_view toCtm,
                        const Date& from, const Date& to, report::Values& values);
// pctmprepay: every CTM field but password, by number; `skipZero` leaves out balances of exactly 0.
std::string prepayBalanceTable(db::DataSession& s, std::string_view from, std::string_view to, bool skipZero);
// ppreoutio: receipts and prepaid uses of one member in the period, after the balance brought
// forward (a row whenever a start date is given); by tradeno. "" when empty (the window says "S無資料").
std::string prepayMovementTable(db::DataSession& s, std::string_view member, const Date& from, const Date& to,
                                const core::Tell& tell);

}  // namespace hd::members
