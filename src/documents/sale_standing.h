#pragma once
// What a stored sale still holds in force: its goods less what returns in force took back, nothing
// of a void sale. A sale taken off the books (voided, or its goods returned) must not leave in force
// what it sold: in the same write transaction as the void or the return, its tickets beyond what is
// left of their goods stop admitting, and its visits still inside for goods nothing is left of count
// as unpaid, so the exit bills their time. The invoice void, the returns, the ticket check-in and the
// check-in by a paid sale go by it.
//
//   db.begin();                                           // the void's transaction
//   ... mark the sale void, restock ...
//   const cashier::Withdrawn w = cashier::withdrawSold(db, tradeno);
//   db.commit();
//   say("作廢成功!" + ("\n" + w.notice()));
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/database.h"
#include "platform/text/decimal.h"

namespace hd::cashier {

struct SaleStanding {
    bool found = false;                   // the header is on file
    bool voided = false;                  // `outmark` 1
    bool isReturn = false;                // a return document (`mtradeno` set)
    std::string tradeno;                  // trimmed
    std::map<std::string, Decimal> sold;  // quantity by goods number (trimmed)
    std::map<std::string, Decimal> left;  // sold less what returns in force took back; 0 when void
    Decimal leftOf(const std::string& goodno) const;
    // Why what the sale sold of `goodno` beyond what is left no longer stands: "銷售單<no>已作廢",
    // "銷售單<no>已退貨", or "" when all of it stands.
    std::string withdrawnWhy(const std::string& goodno) const;
};
SaleStanding saleStanding(db::Database& db, const std::string& tradeno);

// What a sale taken off the books stopped.
struct Withdrawn {
    std::vector<std::string> unused;                  // tickets stopped before any entry
    std::vector<std::pair<std::string, int>> partly;  // tickets that had spent entries: number, entries spent
    std::vector<std::string> visits;                  // batches inside whose time is owed now
    // What the void or the return says of it, a line each; "" when nothing was stopped.
    std::string notice() const;
};
// Inside the caller's write transaction: the sale's tickets of each goods beyond what is left of it
// stop (`stopmk` 1; those with the most entries left first), and its visits still inside for goods
// nothing is left of lose their sale (`tradeno` blank: unpaid). A ticket with entries spent keeps
// the visits it paid. Throws std::logic_error outside a write transaction.
Withdrawn withdrawSold(db::Database& db, const std::string& tradeno);

}  // namespace hd::cashier
