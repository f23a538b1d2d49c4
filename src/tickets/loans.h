#pragma once
// Loans of rental items, without a window. A loan lives in two places: its BORROW row (open while
// `rretdate` is empty) and the item's loan fields on GOODS (`btradeno` not blank = lent, with
// `ctmno`, `bbdate`, `bedate`). Only lend and giveBack change the GOODS side, and each writes both
// tables in one transaction through the caller's data session.
//
// Two stations may tap the same item at once. The item's loan fields are read again just before
// the write and the write is checked against that read, so the second lend of one item (or a
// return of a loan another station already closed) is refused instead of overwriting the first.
#include <optional>
#include <string>
#include <vector>

#include "core/counters.h"
#include "core/outcome.h"
#include "platform/text/dates.h"

namespace hd::db {
class Database;
class DataSession;
}  // namespace hd::db

namespace hd::tickets {

// Serial loan numbers (5/159 '0', head 5/160) from SEQNO.rentseqno: type '0' a peek, '1' taken
// under the counter's lock (none when the counter is full, said).
bool serialLoanNumbers();
core::Counted loanNumber(char type);
// Whether a live BORROW row has this number (trailing blanks aside).
bool loanNumberExists(db::Database& db, const std::string& tradeno);

enum class LoanOutcome {
    Stay,   // refused before anything was written (why in `said`); the dialog stays open
    Saved,  // both tables written
    Failed  // nothing written (why in `said`); the dialog closes
};

struct LoanResult {
    LoanOutcome outcome = LoanOutcome::Stay;
    bool free = true;     // the item's free flag afterwards (the tile's lChkmark)
    std::string tradeno;  // the loan number used
    core::Outcome said;   // why it stays or failed, for the dialog to show
};

struct LendRequest {
    std::string goodno, ctmno;
    std::string tradeno;  // typed numbering: as typed; serial numbering: ignored, taken at OK
    Date tradedate, pretdate;
    std::string rem1;
};
// The lend dialog's OK. A blank member, a blank or existing typed number stay. A serial number is
// taken from the counter first and stays used whatever follows. An item another station lent
// meanwhile fails with the item's real state. A missing GOODS row still saves the BORROW row.
LoanResult lend(db::DataSession& s, const LendRequest& r);

struct ReturnRequest {
    std::string goodno, tradeno;
    Date rretdate;
    std::string rem1;  // replaces the loan's remark, blank too
};
// The return dialog's OK. A blank return date stays. The first BORROW row of the loan number gets
// the date and the remark; the item is freed. An item no longer out on this loan (returned or lent
// again at another station) fails with its real state.
LoanResult giveBack(db::DataSession& s, const ReturnRequest& r);

// ---- the rental counter's board: the rental items (GOODS.rentmk 1) in goods-number order, under a
// kind filter (blank: every kind; otherwise kindno equal to the kind padded to its width).

constexpr int kBoardTiles = 56;

struct BoardItem {
    std::string goodno, goodname, ctmno, ctmname, btradeno;
    Date bedate;
    bool free() const;
};

long long rentalCount(db::Database& db, const std::string& kind);
long long pageCount(long long items);  // 56 to a page, a remainder one more
enum class PageFrom { First, After, Before, AtOrAfter };
// At most 56 items: the first, those after `key`, the 56 highest below it (in ascending order), or
// those from `key` on; member names from CTM.
std::vector<BoardItem> rentalPage(db::Database& db, const std::string& kind, PageFrom from,
                                  const std::string& key = "");
// The start key of the last page: the lowest of the last page's items ("" when there is none).
std::string lastPageKey(db::Database& db, const std::string& kind);
// The distinct non-blank kinds of every rental item, ascending.
std::vector<std::string> rentalKinds(db::Database& db);

}  // namespace hd::tickets
