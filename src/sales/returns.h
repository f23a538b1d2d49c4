#pragma once
// Returns of saved sale lines, without a window: the returns work table and its three loads, the
// refund split a whole-ticket return starts from, and the save of return documents (negative
// sales whose `mtradeno` names the sale) with their stock, in one transaction.
#include <QDateTime>
#include <functional>
#include <string>
#include <vector>

#include "cashier/sale_number.h"
#include "core/outcome.h"
#include "platform/db/session.h"
#include "platform/text/dates.h"
#include "platform/text/decimal.h"

namespace hd::sales {

using Now = std::function<QDateTime()>;
QDateTime systemNow();

// The column clauses of the returns work table: every field of a sale line, then `tradeqty2`
// (the quantity to return), `chomark` (chosen), `salesno`, `schno` and `taxmark` of the sale.
std::vector<std::string> returnsWorkFields(db::Database& db);
// Makes an empty returns work table in `s` (tempfile 'F'); answers its alias.
std::string createReturnsWork(db::DataSession& s, const core::Tell& tell);

// The loads replace the work table's rows by the returnable lines found (remaining quantity
// above 0), newest line date first, then by sale number; they answer how many. A load that finds
// none leaves one empty row. Goods: every line of the goods on a sale not void. Date: lines dated
// `day` − `days` … `day` of sales neither void nor returns. Sale: every line of one sale, chosen.
long long loadGoodsLines(db::DataSession& s, const std::string& work, const std::string& goodno);
long long loadDateLines(db::DataSession& s, const std::string& work, const Date& day, int days);
long long loadSaleLines(db::DataSession& s, const std::string& work, const std::string& tradeno);

// The refund split of a whole-ticket return: what is left of the sale's total, and what goes back
// of each kind the split shares out (cashier::refundKind).
struct Refund {
    Decimal total, cash, card, bill, pcard, oth1, oth2, oth3;
};
struct SaleForReturn {
    bool found = false;
    std::string recpno;
    bool returnedBefore = false;  // an earlier return document in force (not void) names the sale
    // What the split opens with: what each kind kept of the sale once its change was paid (cash is
    // what was tendered less the change), less what its returns in force gave back of it.
    Refund refund;
    Decimal withoutMoney;         // the allowances and what went on account: back, but paid out as nothing
    bool pointsDiscount = false;  // other 3 was the points discount: an allowance, not in the split
    bool writeOff = false;        // other 2 wrote off the prepaid balance: it goes back there
};
SaleForReturn saleForReturn(db::Database& db, const std::string& tradeno);

struct ReturnRequest {
    std::string salesno;    // 處理人員
    Date businessDate;      // the date of the cashier's open sale
    std::string stno;       // the warehouse of the cashier's open sale
    std::string wholeSale;  // the sale of a whole-ticket return; empty: one document per line
    Refund refund;          // the whole-ticket refund split
    Now now = systemNow;
    // What the numbering says on its way (a full counter), before the save's own outcome; the
    // window passes ui::showOutcome.
    core::Tell tell;
};

struct ReturnOutcome {
    enum Kind { Refused, Saved, Failed } kind = Refused;
    core::Outcome said;                // what the window shows
    std::vector<std::string> numbers;  // the return documents saved
};

// Saves the chosen rows of the work table as return documents. Refusals (nothing taken, nothing
// written) come first: a chosen line with an invoice, nothing chosen, a quantity that is not above
// 0 or more than the line sold, a whole-ticket refund split that gives back more of a kind than is
// left of it (cashier::splitRefusal). Each document gives back its part of what the sale moved
// (cashier::takeBackOf): a line's part by the sale's own mix, in proportion to its amount; the
// whole ticket's all that is left, its money as split. Numbers are taken before the transaction;
// inside it the headers, lines and the stock of GOODS and DGOODS (inventory::moveStock: keyed adds,
// so another station's stock moves stand, the warehouse's row appended when it has none) are
// written, after checking again that no other station returned the same goods of the sale, voided
// it or gave it an invoice meanwhile, and each part is checked against what is left then and moves
// the member's prepaid balance, points and end date back (cashier::applyTakeBack). What a sale sold beyond what it keeps stops there too
// (cashier::withdrawSold: its tickets, its visits inside), and the saved outcome says so. A failure
// writes nothing.
ReturnOutcome saveReturns(db::DataSession& s, const std::string& work, const ReturnRequest& r);

// The `field` of the first live row of `table` whose `key` is `value` ("" when none): the names
// beside codes of the lists, read whatever the session has open.
std::string nameOf(db::Database& db, const char* table, const char* key, const char* field,
                   const std::string& value);

// The number of a return document of `businessDate`: a sale's number by the numbering mode 2/201
// (cashier::takeSaleNumber); in mode '1', whose numbers are typed at the cashier, the serial form
// of mode '0', past numbers a stored sale holds. An empty number: none was taken.
cashier::SaleNumber returnNumber(const Date& businessDate);

}  // namespace hd::sales
