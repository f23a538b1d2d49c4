#pragma once
// The cash book's vouchers without a window: the settings they follow, their numbers, the lines
// of the open voucher (keys, numbering, totals, the line panel's and the quick entry's writes,
// removing, inserting and copying lines), the save and its checks, and the voucher search.
//
// A voucher is a CASH row (number, date, income and expense totals, the last line key handed out)
// with its CASHI lines. The voucher window holds them in its session as `cash_v` (row-buffered)
// and `cashi_v` (table-buffered); every function here works on those two cursors, so the voucher
// window, its quick entry and its print work on the same buffers.
#include <optional>
#include <string>

#include "core/counters.h"
#include "core/outcome.h"
#include "platform/db/session.h"
#include "platform/text/decimal.h"

namespace hd::cashbook {

inline constexpr const char* kVouchers = "cash_v";
inline constexpr const char* kLines = "cashi_v";

// ---- settings (flag strings, read when asked)

// 5/24: '1' numbers are typed; anything else takes them from SEQNO.casseqno.
bool serialNumbering();
// 5/25: the head character of serial numbers.
std::string voucherHead();
// The amount decimals shown (settings::amountDecimals).
int amountDecimals();
// An amount with thousands separators and `decimals` places (getpiccomma(14, decimals) as shown).
std::string amountText(const Decimal& amount, int decimals);

// ---- tables of the voucher window

// Opens what the voucher window and the windows it opens read: cash_v (row-buffered, on its first
// voucher), cashi_v (table-buffered), costi in code order, costi3_sv, ctm in number order.
// cash_v is selected.
void openVoucherTables(db::DataSession& s);

// The account's name from the session's costi (blank when it is not there); the member's name
// from ctm.
std::string accountName(db::DataSession& s, const std::string& itemno);
std::string memberName(db::DataSession& s, const std::string& ctmno);
// Whether the code is an account of COSTI / a member of CTM (trailing blanks aside).
bool accountExists(db::Database& db, const std::string& itemno);
bool memberExists(db::Database& db, const std::string& ctmno);

// ---- numbers

// The number New shows: the counter's next number, without a lock.
core::Counted previewVoucherNumber();
// Takes the next number under the counter's lock. Called inside the save's write transaction, so
// a refused save gives it back; numbers CASH already holds (a counter set back by hand) are passed
// over. No number when the counter is full (said).
core::Counted takeVoucherNumber(db::Database& db);

// ---- lines of the open voucher

// The next line key: imaxno + 1 of the voucher, which is raised to it.
int64_t nextLineKey(db::Cursor& head);
// The voucher's totals become the sums of its lines.
void sumTotals(db::Cursor& head, db::Cursor& lines);
// Lines numbered 1 … n in their order; a line without a key takes the next one.
void renumberLines(db::Cursor& head, db::Cursor& lines);
// Entering the "項次" cell of the current line (`row` its place from 1): a line without a number
// takes its place, a line without a key the next key.
void enterLineNumber(db::Cursor& head, db::Cursor& lines, int row);

// What the line panel and the quick entry confirm. Key 0: a new line.
struct LineEntry {
    int64_t pkno = 0;
    std::string itemno, ctmno, rem;
    Decimal income, expense;
};
// The refusal of a confirm, or nothing (blank account: "科目代號不可為空白!", both amounts 0:
// "金額不可為空白!"), naming the field: "itemno" or "amount".
core::Outcome lineRefusal(const LineEntry& e);
// The quick entry's amounts for `e`: the chosen side (`income`, else expense) takes `amount`. The
// other side is 0, except on the line of key `e.pkno` when it carries both amounts (typed so in the
// voucher window): the quick entry shows only one side of such a line, and the other stays as the
// line holds it.
void quickAmounts(db::Cursor& lines, LineEntry& e, bool income, const Decimal& amount);
// Whether the voucher's totals can hold the lines with this entry written.
bool lineFits(db::Cursor& lines, const LineEntry& e);
// Writes the line: key 0 appends one with the next key, another key changes the line that has it
// (none: nothing written; nor when the totals could not hold it). Then the totals and the numbering, as a
// confirm does. Returns the record number of the line written, nullopt when none was; the cursor stands on
// it.
std::optional<long long> confirmLine(db::Cursor& head, db::Cursor& lines, const LineEntry& e);
// Removes the current line; numbers 1 … n again when string 1 position 26 is '0'; the totals
// follow. The line before it becomes current (the first when it was the first).
void removeLine(db::Cursor& head, db::Cursor& lines);
// A blank line after the current one (nothing at the end of the lines); every line numbered
// again; the new line, current, takes the next key. False when nothing was inserted.
bool insertLine(db::Cursor& head, db::Cursor& lines);
// The current line once more at the end, with the next key and the number after the last line's;
// current. The totals follow (they would count the copy anyway at the next confirm).
bool copyLine(db::Cursor& head, db::Cursor& lines);
// The place (from 1) of the current row among the rows of a cursor; 0 past the end.
int linePlace(db::Cursor& c);
// The current row becomes the one at `place` (from 1), or the first when there is none.
void goPlace(db::Cursor& c, int place);
// A blank row after the current one of a buffered cursor (nothing at its end), made by appending
// the rows again in their new order: the old rows become deletions and the new sequence
// insertions of the save, each keeping its values. The blank row is current. False when nothing
// was inserted.
bool insertBlankAfter(db::Cursor& c);

// ---- the save

// Before the save's transaction: the lines without a number or an account go, the totals are the
// sums of the lines that stay, every line has a key and imaxno is at least the highest. With typed
// numbers a blank number of a new voucher is refused ("收支單號不可為空白!"), and so are totals
// that do not fit (kTotalsTooLarge). Returns the refusal, or nothing.
inline const core::Outcome kTotalsTooLarge = core::Outcome::info("收支合計超出範圍,請分單輸入!");
core::Outcome prepareVoucherSave(db::Cursor& head, db::Cursor& lines, bool adding);
// The stored voucher as one text (header and lines by key): what an edit started from.
std::string storedVoucher(db::Database& db, const std::string& tradeno);
// Inside the save's write transaction: the number of a new serial voucher (taken now), the number
// and date on every line, and for an edit the check that nobody saved the voucher since `before`
// (storedVoucher as the edit began). Returns the refusal, or nothing; the caller shows it once the
// transaction is let go.
core::Outcome voucherInSave(db::Database& db, db::Cursor& head, db::Cursor& lines, bool adding,
                            const std::string& before);
inline const core::Outcome kChangedElsewhere =
    core::Outcome::warning("此收支單已被其他工作站修改,請按還原後重新修改!");
// The whole save as the voucher window makes it (prepare, one transaction, both cursors written by
// key), for callers without a window. Returns the refusal or failure, nothing when saved.
core::Outcome saveVoucher(db::DataSession& s, bool adding, const std::string& before = {});

// ---- the search dialog's rows

// Into the work cursor `alias`: one row per line of the vouchers dated from `from` to `to` (a
// voucher without lines once, with empty line fields), with the member's name, in number order.
// Returns the rows.
long long voucherSearchRows(db::DataSession& s, const Date& from, const Date& to, const std::string& alias);

}  // namespace hd::cashbook
