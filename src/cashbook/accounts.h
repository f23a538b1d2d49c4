#pragma once
// The cash book's accounts (COSTI) and their quick keys (COSTI3) without a window: the layout of
// the quick keys, three accounts to a row in code order, the row numbers of the accounts, and the
// save of the account window, which writes the accounts and lays the quick keys out again from
// COSTI as it then stands, in one transaction.
#include <array>
#include <string>
#include <vector>

#include "core/outcome.h"
#include "platform/db/session.h"

namespace hd::cashbook {

inline constexpr const char* kAccounts = "costi_v";
inline constexpr const char* kQuickKeys = "costi3_v";

struct QuickKey {
    std::string itemno, itemname, ctmno;
};
using QuickRow = std::array<QuickKey, 3>;

// Account k (from 1, in the order given) goes into row ceil(k / 3), slot ((k − 1) mod 3) + 1; the
// slots after the last account stay blank; no accounts, no rows.
std::vector<QuickRow> quickKeyRows(const std::vector<QuickKey>& accountsInOrder);
// The quick keys as COSTI3 holds them, in row-number order.
std::vector<QuickRow> storedQuickKeys(db::Cursor& costi3);

// What the account window opens: costi_v and costi3_v buffered as whole tables, ctm in number
// order; costi_v is selected, on its first row.
void openAccountTables(db::DataSession& s);
// The highest row number of COSTI (0 when it has none): where the window starts handing out.
int64_t highestAccountKey(db::Database& db);

// The save: rows whose code is blank go; rows without a number take the next ones above the
// highest in the buffer; then, in one write transaction, the accounts are written (forced: the
// last station to save wins over a row both changed), rows of this save whose number another
// station stored meanwhile take numbers above every stored one, and COSTI3 is laid out again from
// the accounts as stored. `pimaxno` is kept at or above every number given. A refused save keeps the
// typed rows in the buffer; the quick keys' buffer is put back. Says "存檔完畢!", or the warning
// "存檔不成功請重存!" when the save is refused.
core::Reply saveAccounts(db::DataSession& s, int64_t& pimaxno);

}  // namespace hd::cashbook
