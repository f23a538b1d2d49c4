#pragma once
// The front desk's work over saved sales and tickets without a window: the order history of 查單,
// the returns work table of 退貨 and the reopening of a returned sale's lines, and the check of a
// ticket number handed over with the open sale (票號明細).
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "cashier/reads.h"
#include "cashier/sale_desk.h"
#include "core/outcome.h"
#include "platform/db/session.h"

namespace hd::cashier {

// The history list of 查單 as a cursor of `s` over the sale lines themselves (its alias, at its first
// row; gone with core::erasetemp), by sale number and line number: it reads the rows it shows, so
// it opens alike on a hundred lines and on ten million. With `allSales` every line of every sale,
// else the lines whose member is `ctmno` (blank: the lines sold without a member). Void sales and
// returns are in it; there is no date limit. The names beside the lines come from HistoryNames.
std::string historyList(db::DataSession& s, const std::string& ctmno, bool allSales);

// The names the history shows beside a line: the goods' current name by its number, the member's
// by the member number; blank when there is none. Each is read once, when first shown.
class HistoryNames {
public:
    explicit HistoryNames(db::Database& db);
    const std::string& goods(const std::string& goodno);
    const std::string& member(const std::string& ctmno);

private:
    const std::string& of(std::unordered_map<std::string, std::string>& names, const std::string& key,
                          db::SqlLiteral sql);
    db::Database& db_;
    std::unordered_map<std::string, std::string> goods_, members_;
};

// The returns window's work table, empty: every column of OPITEM, goodname, tradeqty2, chomark, the
// header's deptno, salesno, schno and discount, bdiscount, the header's tamount and taxmark, and
// recpno2. Its alias; gone with core::erasetemp.
std::string returnsWorkTable(db::DataSession& s, const core::Tell& tell);

// After a return-and-reopen: the open sale's lines become copies of the stored lines of `tradeno`
// (every column as stored), its imaxno that sale's (0 when it is not found), so lines added later get
// keys above the copied ones; then the totals. The open sale takes over at its save what the return
// withdrew (SaleDesk::reopened); with tickets handed over by hand, the tickets it stopped are listed.
void reopenSaleLines(SaleDesk& d, const std::string& tradeno);

// A ticket number scanned or typed for the open sale's ticket list OPITEMT_V, checked against TICKET
// as of `today`. The first 20 places are the number.
struct TicketEntry {
    enum class Outcome {
        Blank,    // nothing typed: the box is cleared
        Unknown,  // no such ticket: said, the box cleared
        Refused,  // stopped, expired or sold: said, the box keeps the number
        Listed,   // in this sale's list already: said, nothing added, the box cleared
        Added,    // appended to the list, the box cleared
    };
    Outcome outcome = Outcome::Blank;
    core::Outcome said;  // what the window says, when there is something
};
TicketEntry enterTicket(db::DataSession& s, const std::string& typed, const Date& today);
// The rule a pre-printed ticket passes to be sold, as of `today`: not stopped, not past its last
// valid day, not sold yet. The list checks it when a number is entered and the save again under its
// lock, so a ticket two open sales listed is sold once. Nothing when it passes, else the refusal.
core::Outcome ticketSaleRefusal(const Record& ticket, const Date& today);

// The pre-printed tickets handed over with a sale against its ticket units, goods by goods: a ticket
// whose goods (as TICKET holds them) the sale does not sell is refused naming the ticket and its
// goods; so are more tickets of a goods than its units, and with `exact` any other count. `units` are
// the ticket units sold by goods number (trimmed); numbers not on file are passed over. Checkout
// asks it exactly (unless the sale is an overtime sale), the save again under its lock.
core::Outcome ticketGoodsRefusal(db::Database& db, const std::map<std::string, Decimal>& units,
                                 const std::vector<std::string>& listed, bool exact);
// The same over the open sale: its lines of ticket goods and its ticket list.
core::Outcome ticketGoodsRefusal(SaleDesk& d, bool exact);

}  // namespace hd::cashier
