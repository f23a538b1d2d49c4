#pragma once
// Stock of goods: per warehouse in DGOODS (stno + goodno) and over all warehouses in
// GOODS.quantity. Documents move it incrementally as they save (purchases here; the cashier's
// sales, returns and voids through moveStock), and the stock rebuild recomputes both from the
// documents when the figures have drifted. The stock-per-warehouse report counts by the same rule
// up to a date without writing anything.
#include <optional>
#include <string>
#include <utility>

#include "platform/db/session.h"
#include "platform/text/dates.h"
#include "platform/text/decimal.h"

namespace hd::core {
class TaskControl;
}

namespace hd::inventory {

// Moves the stock of goods item `goodno` in warehouse `stno` by `qty` (negative takes goods out):
// GOODS.quantity and DGOODS.quantity each by one keyed add, inside the caller's write transaction
// (std::logic_error outside one), so stations saving at once never lose each other's moves. A
// warehouse the item has no DGOODS row in gets one, whichever way the goods go (a stored document
// backed out too, as the rebuild would count it), so the warehouses always add up to the item's
// stock; an item GOODS lacks moves its DGOODS row alone. `at`, when given, names the table being
// written, so a save that tells which of its steps failed can say it.
//
// The one stock move of documents: the purchase posting and its delete, the returns (goods back
// into the warehouse of the cashier's open sale) and the void call it per line.
enum class StockStep { Goods, Warehouse, Done };
void moveStock(db::Database& db, const std::string& stno, const std::string& goodno, const Decimal& qty,
               StockStep* at = nullptr);

// The DGOODS quantity of one pair, as stored; 0 when the pair has no row.
Decimal warehouseStock(db::Database& db, const std::string& stno, const std::string& goodno);

// What the counting rule counts: every purchase line into its document's warehouse, every sale
// line (negated) out of its document's warehouse unless the sale is void (outmark 1) or already
// restocked (stmark 1). Sale lines without a header never count; purchase lines without a header
// count under a blank warehouse for the rebuild only.
struct StockScope {
    using Bounds = std::pair<std::string, std::string>;  // both included
    std::optional<Bounds> goods = {};                    // none: every goods code
    std::optional<Bounds> stock = {};                    // none: every warehouse
    std::optional<Date> upTo = {};                       // documents dated on or before it
    bool headerlessPurchases = true;
};

// The counted quantity per warehouse and goods code, one row per pair (stno, goodno, quantity,
// and the goods item's goodname, kindno, unit, stopmark, listprice, and the warehouse's stname),
// ordered by goods code then warehouse code, into a fresh work cursor of the session, selected;
// its alias is returned.
std::string countStock(db::DataSession& s, const StockScope& scope);
// The same row shape over pairs a query gives (its columns stno, goodno and quantity).
std::string stockRows(db::DataSession& s, const db::Sql& pairs, const db::SqlParams& params);

// The stock rebuild: inside one write transaction (so a document another station saves meanwhile
// is either counted or posts after it, never lost) DGOODS is brought to one row per counted pair,
// in place: a pair's row takes its counted quantity, a new pair gets a row, and the rows of pairs
// no line counts (and any row marked deleted) go for good, so the table does not grow however often
// the rebuild runs. Every GOODS.quantity is set to its item's total (0 without counted lines).
struct RebuildResult {
    bool ok = false;
    std::string error;
    long long pairs = 0;
};
// `t`, when given, is told how far the count is (the dates of the sales) and its cancel ends the
// rebuild with nothing of it kept (core::TaskCancelled).
RebuildResult rebuildStock(db::Database& db, core::TaskControl* t = nullptr);
// The same on the data's companion connection in a task of its own (core/task.h): the window keeps
// painting and shows a Cancel button; a cancel rolls the whole rebuild back (nullopt).
std::optional<RebuildResult> rebuildStockInBackground(db::Database& db);

}  // namespace hd::inventory
