#pragma once
// What a stored sale still holds in force: its goods less what returns in force took back, nothing
// of a void sale. A sale taken off the books (voided, or its goods returned) must not leave in force
// what it sold: in the same write transaction as the void or the return, its tickets beyond what is
// left of their goods stop admitting, and its visits still inside lose the pay beyond what is left
// (the whole visit its sale, so the exit bills its time). Each thing withdrawn is kept in WITHDRAWN
// under the document that withdrew it, so the void of a return gives back exactly that, and the
// sale a 退貨重開 reopens takes it over at its save. The invoice void, the returns, the cashier's
// save, the ticket check-in, the check-in by a paid sale and the exit go by it.
//
//   db::WriteTransaction tx(db);                           // the void's transaction
//   if (!tx.begin()) return core::Outcome::info("作廢不成功,請重存!");
//   markVoid(db, tradeno);                                 // the void's own writes: its mark, the stock
//   const cashier::Withdrawn w = cashier::withdrawSold(db, tradeno);
//   tx.commit();
//   return core::Outcome::info(w.notice().empty() ? "作廢成功!" : "作廢成功!\n" + w.notice());
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/database.h"
#include "platform/text/dates.h"
#include "platform/text/decimal.h"

namespace hd::cashier {

struct SaleStanding {
    bool found = false;                   // the header is on file
    bool voided = false;                  // `outmark` 1
    bool isReturn = false;                // a return document (`mtradeno` set)
    std::string tradeno;                  // trimmed
    std::map<std::string, Decimal> sold;  // quantity by goods number (trimmed)
    std::map<std::string, Decimal> left;  // sold less what returns in force took back; 0 when void
    // The minutes the lines left pay for (quantity × their unit minutes), by goods: what the visits
    // the sale paid may keep of their allowance.
    std::map<std::string, Decimal> minutesLeft;
    Decimal leftOf(const std::string& goodno) const;
    // Why what the sale sold of `goodno` beyond what is left no longer stands: "銷售單<no>已作廢",
    // "銷售單<no>已退貨", or "" when all of it stands.
    std::string withdrawnWhy(const std::string& goodno) const;
};
// Overtime lines (remark "超時") pay for time a visit used: they hold nothing in force and are left
// out of what a sale sold.
SaleStanding saleStanding(db::Database& db, const std::string& tradeno);

// A line billing wrote for a stay, as the sale stores it: an overtime line.
bool overtimeLine(const std::string& rem);

// What is left of each stored line of sale `tradeno`, in the order they were stored (its line key
// `pkno` and quantity): what the returns in force of a goods took back (all but `besides`) comes off
// that goods' lines from the last one up. Overtime lines count as any other: money paid for them goes
// back with them.
std::vector<std::pair<long long, Decimal>> linesLeft(db::Database& db, const std::string& tradeno,
                                                     const std::string& besides = {});
// The latest return in force of sale `tradeno`; "" when none.
std::string latestReturn(db::Database& db, const std::string& tradeno);

// What a sale taken off the books stopped.
struct Withdrawn {
    std::vector<std::string> unused;                  // tickets stopped before any entry
    std::vector<std::pair<std::string, int>> partly;  // tickets that had spent entries: number, entries spent
    std::vector<std::string> visits;                  // batches inside whose time is owed now
    std::vector<std::pair<std::string, Decimal>> cut;  // batches inside that keep part: number, minutes kept
    std::vector<std::pair<std::string, Decimal>> part;  // and of goods without unit minutes: number, units paid
    // What the void or the return says of it, a line each; "" when nothing was stopped.
    std::string notice() const;
};
// The documents a withdrawal is kept under: a return document and what it returns of a goods, in
// units and in the minutes the units pay for.
struct WithdrawBy {
    std::string doc, goodno;
    Decimal qty, minutes;
};
// Inside the caller's write transaction: the sale's tickets of each goods beyond what is left of it
// stop (`stopmk` 1; those with the most entries left first), and its visits still inside lose the
// pay beyond the minutes left of their goods, the latest visit first (visits that left, then the
// earliest inside, keep theirs): one that keeps none loses its sale (`tradeno` blank: unpaid), one
// that keeps part keeps those minutes (`muqty`). Visits of goods without unit minutes go by units
// the same way (stayUnits): one the units left still pay in part keeps its sale, and its exit bills
// the units it is no longer paid. A ticket with entries spent keeps the visits it
// paid. Each is kept in WITHDRAWN under the document of `by` that returned its goods (dealt in their
// order), or under the sale itself when `by` is empty (its void). Throws std::logic_error outside a
// write transaction.
Withdrawn withdrawSold(db::Database& db, const std::string& tradeno, const std::vector<WithdrawBy>& by = {});

// What the void of a return gave back.
struct GivenBack {
    std::vector<std::pair<std::string, int>> tickets;  // tickets admitting again: number, entries left
    std::vector<std::string> visits;                   // batches inside paid by the sale again
    std::vector<std::string> kept;                     // batches that left or moved meanwhile: as they are
    std::string sale;                                  // the sale given back to
    std::string notice() const;
};
// Inside the write transaction of the void of return document `doc`: exactly what its save withdrew
// and nothing more. A ticket it stopped admits again with the entries it had, while its sale keeps
// a unit of its goods for it; a visit still inside whose pay it took (not billed, nor paid by
// another sale since) is paid by the sale again for the minutes taken. What a reopened sale took
// over comes back only once that sale is void (the void of the return is refused before, see
// takenOverBy). What was used or billed meanwhile stays as it is. Each record is given back once.
GivenBack giveBackWithdrawn(db::Database& db, const std::string& doc);
// The reopened sales in force that took over what return document `doc` withdrew, joined by ",";
// "" when none: while one stands, the return is not voided (its sale and the reopened sale would
// both be paid for one stay).
std::string takenOverBy(db::Database& db, const std::string& doc);

// What a reopened sale took over at its save.
struct TakenOver {
    std::string sale;                            // the reopened sale
    std::vector<std::string> tickets;            // tickets admitting again, sold by the new sale
    std::vector<std::string> visits;             // batches inside paid by the new sale
    std::map<std::string, Decimal> minutes;      // by goods: the minutes of the new sale spent on them
    std::map<std::string, long long> ticketsOf;  // by goods: tickets taken over
    std::string notice() const;
};
// A 退貨重開's new sale `sale` (member `ctmno`, dated `date`) at its save, inside its write
// transaction: it takes over what the returns in force of `reopened` withdrew that is still
// withdrawn, for the goods it sells, so each stay and each ticket is paid once. Visits still inside
// and unpaid, in the order they entered, get its number and its minutes of their goods (`minutes`,
// by goods it sells): each as many as its allowance had while they reach; the last all that are
// left unless the sale makes an entry of its own (`entering`), which takes what is left. Tickets
// still stopped are taken over up to `tickets` (by goods), or only those of `listed` when it is
// given (tickets handed over by hand): they admit again with the entries they had, sold by the new
// sale (TICKET, and an OPITEMT row unless `listed`, whose rows the sale writes).
TakenOver takeOverWithdrawn(db::Database& db, const std::string& reopened, const std::string& sale,
                            const std::string& ctmno, const Date& date,
                            const std::map<std::string, Decimal>& minutes,
                            const std::map<std::string, long long>& tickets, bool entering,
                            const std::vector<std::string>* listed = nullptr);
// The tickets the returns in force of `reopened` stopped and that are still stopped, in the order
// they were stopped: what its reopened sale hands over again.
std::vector<std::pair<std::string, std::string>> withdrawnTickets(db::Database& db,
                                                                  const std::string& reopened);

// Whether visits were taken from `tradeno` by a void or a return: the sale entered then.
bool visitsWithdrawn(db::Database& db, const std::string& tradeno);

// What a sale had sold a visit whose pay its void or return took (the visit row `mrecno` of batch
// `midkey`, unpaid and still withdrawn: not given back, not taken over): the sale, the minutes it sold the visit before
// anything was withdrawn, and the units of its goods those minutes are by the sale's own lines of
// the goods (their quantity over the minutes they paid), so that the stay's exit bills what the sale
// sold and never the visit row's whole-number quantity; when those lines paid no minutes (goods
// without unit minutes), the units the row holds (unitsOfStay). None when nothing withdrawn names
// the row.
struct SoldStay {
    std::string sale;
    Decimal minutes;
    std::optional<Decimal> units;
};
std::optional<SoldStay> soldStay(db::Database& db, const std::string& midkey, long long mrecno);

// Goods without unit minutes have no minutes to cut: a visit of them is paid in units. A visit row
// holds what the sale whose lines made it sold it, dealt over the rows that sale made of the goods in
// the order they entered, each up to its own whole-number quantity (a row of 2 holds 1.5 of a sale of
// 1.5); a row no sale made (a check-in by goods) holds its quantity. A row taken over by a reopened
// sale still holds what the returned sale sold it.
Decimal unitsOfStay(db::Database& db, long long mrecno);
// The visits sale `st` pays of goods `goodno` (`tradeno` its number), by visit row: the units each
// holds, and those the units left of the goods in force still pay, dealt as withdrawSold deals
// minutes: the visits that left first, then the earliest inside. The exit bills the rest.
struct StayUnits {
    Decimal units, paid;
};
std::map<long long, StayUnits> stayUnits(db::Database& db, const SaleStanding& st, const std::string& goodno);

// While a 退貨重開's new sale is open on some station, the returned sale is held (a claim of that
// station's connection, gone with it): the exit of a batch whose pay the new sale takes over waits
// for its save, so the stay is paid once. `holdReopened` answers false when another station holds
// it.
bool holdReopened(db::Database& db, const std::string& tradeno);
void dropReopened(db::Database& db, const std::string& tradeno);
// The sale whose reopened sale, open on some station, takes over the batch's rows; "" when none.
std::string reopenedHolding(db::Database& db, const std::string& midkey);

}  // namespace hd::cashier
