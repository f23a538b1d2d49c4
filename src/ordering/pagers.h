#pragma once
// The pagers of the flavour window, the set-meal window and the taste panel: each turns one list a
// page back or on, by the mode the filler gave it, and fills the list's buttons from their rows.
// A press answers no, with kNoChannel for its window to show, when the rows cannot be read; the
// list is then left cleared and its page counter moved.
#include <string>
#include <vector>

#include "core/outcome.h"
#include "ordering/host.h"

namespace hd::ordering {

// One taste of the taste list.
struct TasteRow {
    std::string tasteno, taname, font;
    Decimal taprice;
    int color = 0, back = 0;
};
// The taste list in its order: with the program code QW_RNV80 the tastes on sale by sort key and
// code, leaving out the delivery platforms' tastes when 0/199 is '!'; otherwise every taste by code.
// `limit` < 0 reads to the end.
std::vector<TasteRow> tasteList(db::Database& rn, long long from = 0, long long limit = -1);
long long tasteCount(db::Database& rn);

// The flavour window's pager: mode 2 the flavour groups of the goods (or of its category, by
// `podatatype`) on menuctno, mode 3 the flavours of the group in view; modes 1 (sizes) and others
// only refresh.
core::Reply flavourPagerPress(OrderingHost& host, int ppmode, bool forward);
// The set-meal window's pager: mode 2 the set-meal groups of the goods on menuctnp, mode 3 the
// items of the group in view; other modes only refresh.
core::Reply setMealPagerPress(OrderingHost& host, int ppmode, bool forward);

// The taste panel's tastes on menuctn (mbtn<n>), marked from the codes of the order line under the
// cursor (`lcGnow_omemo`). The host's first page: page count, page 1. Then the taste pager.
core::Reply showTastes(OrderingHost& host);
core::Reply tastePagerPress(OrderingHost& host, bool forward);
// The taste buttons shown marked afresh from `lcGnow_omemo` (the cursor moved to another line).
void markTastes(OrderingHost& host);

}  // namespace hd::ordering
