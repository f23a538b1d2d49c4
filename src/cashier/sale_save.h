#pragma once
// The save of a checked-out sale: one transaction over the one data file, so the sale document of
// LQ and the visits and tickets of HK are stored together or not at all.
//
// The steps before the transaction complete the buffered sale (its views OUTP_V, OPITEM_V and
// OPITEMT_V) and read nothing that another station may change meanwhile: the header's stamps, the
// spread of the discount lines into `disprice`, the points earned and redeemed, the lines left out
// (quantity 0, no goods), the line fields from the goods, and the e-invoice fields. Then one
// DataSession::saveTogether writes the header, the lines and the ticket rows, and inside the same
// transaction, under its write lock: the stock of GOODS and DGOODS as keyed relative updates (a
// missing warehouse row added), the visit rows through the visits service, the tickets (numbers from
// HKSEQNO.tickseqno, or the tickets handed over stamped), and the member's points, prepayment and
// validity, read and written there, with what the sale moved kept beside it for its void and its
// returns (documents/sale_moves.h). Every document save of the system follows this shape: complete
// the buffers, then one saveTogether whose `also` makes the relative updates.
//
// A failed commit leaves every buffer as it was before the transaction and the window adding: the
// cashier is told with the save code, and the sale can be saved again (under a new number only when
// another sale now holds its number).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cashier/sale_desk.h"

namespace hd::cashier {

// ---- the spread of the discount lines

struct SpreadLine {
    bool discount = false;  // a line of the discount goods 2/245
    Decimal amount;         // Round(saleprice × tradeqty, amount decimals)
    Decimal disprice;       // its share of the discount lines below it (set by the spread)
};
// Each discount line in order spreads its amount over the goods lines above it in proportion to
// their net amounts (amount − disprice, so discounts compound), in whole units; what the rounding
// leaves goes to the last of those lines. A discount line with nothing above it spreads nothing.
void spreadDiscounts(std::vector<SpreadLine>& lines);

// The discount goods 2/245(20), trimmed; "" when unset.
std::string discountGoods();

// ---- the save

struct SaveInput {
    visits::Instant at;        // the moment of the save: the batch key's stamp and the entry time
    bool pcustinmark = false;  // entry confirmed at the payment window: visit rows for timed goods
    // Numbers taken inside the save's write transaction, after the sale's rows are written, so
    // that they go back with a save that does not commit: the refusal (nothing to say when taken).
    std::function<core::Outcome(db::Database&)> inside = nullptr;
};

// The eight writes of the save, in order: OUTP_V, OPITEM_V, OPITEMT_V, GOODS, DGOODS, MINDATA, TICKET,
// CTM. The save code gives '1' for each that was written, '0' for the one that failed and those not
// reached.
inline constexpr int kSaveWrites = 8;

struct SaveResult {
    enum class Outcome {
        Saved,
        Stopped,  // refused before anything was written (a points shortage under 5/108 '1')
        Failed,   // the transaction did not commit: nothing of it is stored
    };
    Outcome outcome = Outcome::Failed;
    core::Outcome said;        // what the cashier was told
    std::string code;          // the save code
    std::string error;         // the failure's own text (the log has it)
    bool numberTaken = false;  // another sale holds the sale's number now: a retry needs a new one
    std::string tradeno;
    std::string midkey;                // the visit batch written ("" for none)
    std::vector<std::string> tickets;  // the tickets made at the save
    // A 退貨重開's sale: what it took over of what the return withdrew (cashier::TakenOver::notice),
    // said to the cashier once stored.
    std::string takenOver;
    bool saved() const { return outcome == Outcome::Saved; }
};

// Places inside the save a test may stop the process at: "written" (the sale's own rows), "stock",
// "visits", "tickets", "members", and "committed" after the commit.
using SaveProbe = std::function<void(std::string_view point)>;

// The points shortage of 5/108 '1' (the sale redeems more than the member holds): its refusal,
// nothing when the sale may be saved. The points of the sale are worked out first, as the save
// works them.
core::Outcome pointsShortage(SaleDesk& desk);

// Saves the open sale. The sale number and invoice numbers are on it already (checkout took them).
SaveResult saveSale(SaleDesk& desk, const SaveInput& in, const SaveProbe& probe = {});

}  // namespace hd::cashier
