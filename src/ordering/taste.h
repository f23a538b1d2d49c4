#pragma once
// The two taste buttons. On the taste-set window (35 buttons) a press chooses or drops one taste
// within the set's fewest and most, and writes the chosen codes, names and added price into the
// window's form set. On the taste panel a press puts its taste on the order line under the cursor,
// or takes it off, and reprices that line (or its set meal's goods line).
#include <vector>

#include "ordering/host.h"
#include "ordering/picture_menu.h"

namespace hd::ordering {

inline constexpr int kTasteSetButtons = 35;

// The taste-set window's press on button `n` (0-based) of its 35 `buttons`; `fs` holds pmemo,
// prem, paddprice and the set in view pnowthno. False when the tastes cannot be read: the buttons
// then show the new choice and the form set keeps what it had.
bool tasteSetPress(db::Database& rn, FormSet& fs, std::vector<ButtonSlot>& buttons, int n);

// The taste panel's press on mbtn<n+1> of menuctn, over the current line of the host's sale. False
// when there is no current line or the data cannot be read.
bool tasteOptionPress(PictureHost& host, int n);

// The taste codes of the current line (`lcGnow_omemo`), which the panel marks its tastes from
// when the cursor moves.
std::string currentTasteCodes(cashier::SaleDesk& desk);

}  // namespace hd::ordering
