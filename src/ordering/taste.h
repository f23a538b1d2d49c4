#pragma once
// The two taste buttons. On the taste-set window (35 buttons) a press chooses or drops one taste
// within the set's fewest and most, and writes the chosen codes, names and added price into the
// window's form set. On the taste panel a press puts its taste on the order line under the cursor,
// or takes it off, and reprices that line (or its set meal's goods line).
#include <vector>

#include "core/outcome.h"
#include "ordering/host.h"
#include "ordering/picture_menu.h"

namespace hd::ordering {

inline constexpr int kTasteSetButtons = 35;

// The taste-set window's press on button `n` (0-based) of its 35 `buttons`; `fs` holds pmemo,
// prem, paddprice and the set in view pnowthno. A choice past the set's most or fewest is told
// (`tell`) and undone. No when the tastes cannot be read: the buttons then show the new choice and
// the form set keeps what it had.
core::Reply tasteSetPress(db::Database& rn, FormSet& fs, std::vector<ButtonSlot>& buttons, int n,
                          const core::Tell& tell);

// The taste panel's press on mbtn<n+1> of menuctn, over the current line of the host's sale. No
// when there is no current line (nothing said), the data cannot be read or the sale cannot hold
// the new price (the line is left as it was), with what the window shows.
core::Reply tasteOptionPress(PictureHost& host, int n);

// The taste codes of the current line (`lcGnow_omemo`), which the panel marks its tastes from
// when the cursor moves.
std::string currentTasteCodes(cashier::SaleDesk& desk);

}  // namespace hd::ordering
