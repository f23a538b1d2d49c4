#pragma once
// The member's purchase history that the member card opens: the member's sale lines of sales that
// were not voided, oldest sale first (then by sale number and line key), every field of the line
// with the sale header's shift, delivery, total, time, void mark and invoice number and the goods'
// current name, and three columns of text. Only the first line of a sale keeps the sale's header
// values, so each sale reads as one block.
#include <map>
#include <string>
#include <vector>

#include "core/dateform.h"
#include "platform/db/session.h"

namespace hd::menu {

// One row of the history table, by column name.
using HistoryRow = std::map<std::string, db::Value>;

// The rows as the history shows them, from the rows as read (in their order): `amount` is quantity
// times unit price rounded to `amountDecimals`, `tradedate2` the line's date in `dates`, `tamount2`
// the sale total with the amount decimals, `goodname2` the goods' current name (the line's own when
// the goods item has none or is gone), `recpno` the header's invoice number; on every line of a
// sale after its first the header's values are emptied.
std::vector<HistoryRow> historyRows(std::vector<HistoryRow> rows, int amountDecimals,
                                    const core::DateForm& dates);

// The history table of member `ctmno` as a work table of `s` under `alias` (from tempfile('F')),
// read with one query, at its first row and selected. The caller shows it and erases it.
db::Cursor& historyTable(db::DataSession& s, const std::string& alias, const std::string& ctmno,
                         int amountDecimals, const core::DateForm& dates);

}  // namespace hd::menu
