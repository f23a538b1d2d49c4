#pragma once
// What a saved sale moved besides its lines and its stock, and the one undo of it, for the whole
// sale or a part. The save keeps it in LQ `SALEMOVE`, one row beside the sale (recordMoves): what
// each payment kind kept once the change was paid out of the money brought in (a sale of 100 paid
// with 500 kept 100 of cash), whether other 2 wrote off the member's prepaid balance and other 3 was
// the points discount, the prepaid balance it wrote off, the points it earned and spent, and the
// validity days it added to the member's CTM.enddate, with the dates before and after. The tickets
// and stays it sold are rows of their own (TICKET, MINDATA) and go by its standing (sale_standing.h).
//
// Every route that takes a sale off the books goes through here, so none works out on its own what
// to give back:
// - its void (the invoice void, the sale adjustment's void box): undoMoves puts back what its row
//   moved, once;
// - a return (單筆退貨, 全單退貨, 退貨重開): takeBackOf is the part of what is left of the sale
//   (saleLeft: its row less its returns' in force) that goes back, in the sale's own mix and in
//   proportion to the part returned, all that is left for the last part. Money goes back as money of
//   its kind; other 2's write-off to the prepaid balance, the prepaid card to the card, what went on
//   account off the account; the allowances (the cash discount, the points discount) are taken back
//   and pay nothing; the points earned come off and those spent come back; the days come off the
//   end date. A whole return may split the money otherwise, never more of a kind than is left of it
//   (splitRefusal). The return document carries the part (its payments, `addpoint` and `usepoint`
//   negative), and applyTakeBack, under the return's lock, checks it against what is left then,
//   moves the member's balances and end date and keeps it as the return's own row;
// - the void of a return: undoMoves of the return's row puts back what it took, so its sale holds it
//   again.
// The end date goes back to what it was when nothing else moved it since, otherwise by the days
// alone, so the days of a later sale or of leave stay; days alone that leave nothing of the run of
// validity a sale began (the sale that started an expired member again was taken back first) give
// back the dates before that run. A part's days are those the sale added for the goods it returns,
// whatever the goods' days are now. What is left of a kind never goes below 0: a kind its returns
// gave back more of than the sale holds now (the adjustment moved the payments) is netted off the
// others. A document saved before SALEMOVE existed is
// read from its header as the settings say now (movesOf): the change out of the cash first, the
// write-off and points by 5/120 and 5/83, the days of its lines' goods by 4/380, the dates unknown.
//
//   db::WriteTransaction tx(db);              // the void's transaction
//   if (!tx.begin()) return core::Outcome::info("作廢不成功,請重存!");
//   cashier::undoMoves(db, tradeno);          // balances, points and days back, once
//   markVoid(db, tradeno);                    // its mark and its stock
//   cashier::withdrawSold(db, tradeno);       // its tickets and stays stop
//   tx.commit();
//   return core::Outcome::info("作廢成功!");
#include <set>
#include <string>

#include "core/outcome.h"
#include "documents/sale_document.h"
#include "platform/db/database.h"
#include "platform/text/dates.h"
#include "platform/text/decimal.h"

namespace hd::cashier {

// What one document moved: a sale what it took in, a return (negative) what it gave back.
struct SaleMoves {
    std::string tradeno;         // the document
    std::string sale;            // a return: the sale it took back from; blank for a sale
    std::string ctmno;           // the member whose balances moved; blank when none did
    Kinds kept{};                // what each payment kind kept once the change was paid
    bool prepayKind = false;     // other 2 wrote off the member's prepaid balance
    bool pointsKind = false;     // other 3 was the points discount
    Decimal prepay;              // written off CTM.prepay
    Decimal addpoint, usepoint;  // added to CTM.pointqty; taken off it
    Decimal days;                // added to CTM.enddate
    Date stdate, enddate;        // the member's validity before the move
    Date stdate2, enddate2;      // and after it
    Decimal tamount;             // the document's total
    Decimal amount, tax;         // its amount and tax (tamount = amount + tax)
    bool found = false;          // the document is on file
    bool recorded = false;       // read from its row (else worked out from the document)
    bool undone = false;         // its void put it back
    long long recno = 0;         // the row's place, for the order of the moves
};

// How a document saved before the record existed is read: the switches as they stand now.
struct LegacyRule {
    bool prepay = false;    // 5/120: other 2 wrote off the prepaid balance
    bool points = false;    // 5/83: the sale moved its points, other 3 was the points discount
    bool validity = false;  // 4/380: its lines' goods added their days
    static LegacyRule inForce();
};

// What document `tradeno` moved: its row, or for a document saved before the record existed what
// its header says (found false when it is not on file). A sale voided by an earlier version
// (`stmark` 1) counts as put back.
SaleMoves movesOf(db::Database& db, const std::string& tradeno,
                  const LegacyRule& legacy = LegacyRule::inForce());
// Keeps `m` as its document's row, inside the save's write transaction (std::logic_error outside one).
void recordMoves(db::Database& db, const SaleMoves& m);

// The kinds a whole return's refund split shares out: the money kinds, the prepaid card, and other 2
// (money, or the write-off going back to the balance); other 3 too unless it was the points
// discount. What went on account and the allowances go back as they are left.
bool refundKind(PayBox b, bool pointsKind);

// What is left of a sale to give back.
struct SaleLeft {
    bool found = false;                        // a sale on file, not a return and not void
    SaleMoves sale;                            // what the sale moved
    Kinds kept{};                              // left of each kind: the sale's less its returns' in force
    Decimal total;                             // left of its total
    Decimal amount, tax;                       // left of its amount and tax
    Decimal prepay, addpoint, usepoint, days;  // left of what it moved of the member's
    Decimal daysNow;                           // the days its lines give at their goods' days now
    Date lastEnd;                              // the end date its latest move left; empty when not known
    // What went back without money: the allowances and what went on account, as they are left.
    Decimal withoutMoney() const;
    // Takes a return's part (negative) off what is left.
    void take(const SaleMoves& back);
};
// What is left of sale `tradeno`, its returns in force counted but those numbered in `leaving` (the
// documents a save is writing).
SaleLeft saleLeft(db::Database& db, const std::string& tradeno, const std::set<std::string>& leaving = {},
                  const LegacyRule& legacy = LegacyRule::inForce());

// The part of what is left that a return takes back. Its days are those the sale added for the goods
// returned: their days now over the days all the sale's lines give now (the goods' days may have
// been changed since the sale), by its amount when the sale's goods give no days now.
struct TakeBack {
    Decimal amount;                // the return's total (positive): its share of what is left
    bool all = false;              // the return leaves nothing of the sale: all that is left goes back
    Decimal days;                  // the validity days of the goods it returns, at their goods' days now
    const Kinds* split = nullptr;  // a whole return's refund split of the refund kinds (refundKind)
};
// The return's part, negative, as its document carries it (tradeno and its totals its own to set).
// A part of `amount` at or above what is left of the sale's total takes all that is left
// (takesAll): the document's totals are then what is left of the sale's, never more.
SaleMoves takeBackOf(const SaleLeft& left, const TakeBack& t, const Decimals& dec);
bool takesAll(const SaleLeft& left, const TakeBack& t);
// A refund split that gives back more of a kind than is left of it, or less than nothing: the
// refusal naming the kind; nothing when it may stand.
core::Outcome splitRefusal(const SaleLeft& left, const Kinds& split, int amountDecimals);

// Inside the return's write transaction: `back` is checked against what is left of its sale now
// (`now`, read under the lock without the documents being written); a kind above what is left is
// refused, nothing moved. Otherwise the member's prepaid balance, points and end date move back
// (the end date to what it was before the sale when `all` takes the last of it and nothing else
// moved it since), `back` takes the dates, and it is kept as the return's row.
core::Outcome applyTakeBack(db::Database& db, SaleMoves& back, const SaleLeft& now, bool all);

// Inside the void's write transaction: what document `tradeno` moved goes back (a sale's balances,
// points and days to the member; a return's taken from the member again), once: a document put back
// before moves nothing. True when something was put back.
bool undoMoves(db::Database& db, const std::string& tradeno,
               const LegacyRule& legacy = LegacyRule::inForce());

// A prepaid receipt's renewal of the validity follows the same end-date rule. At the receipt's save,
// inside its write transaction, `renewDates` moves member `ctmno`'s end date to `end` unless it lies
// later already (a validity paid for stands), an empty start date to `from`, and keeps what it moved
// of the dates with receipt `cashino` as LQ `PREMOVE` when it moved the end date. At the receipt's
// void, `undoRenewal` puts the dates before back when the member's end date is still the one the
// receipt left, else takes off only the days it added, so the days of a later sale or receipt stay.
// A receipt saved before the record existed moves no dates back.
void renewDates(db::Database& db, const std::string& cashino, const std::string& ctmno, const Date& from,
                const Date& end);
void undoRenewal(db::Database& db, const std::string& cashino);

// After the sale adjustment rewrote a document's payments: its row keeps what each kind kept now.
void reviseKept(db::Database& db, const std::string& tradeno);

}  // namespace hd::cashier
