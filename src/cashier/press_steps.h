#pragma once
// The steps a goods press takes on any sale screen (the goods tiles, the ordering screen's goods
// button and the picture menu's item), in this order:
//
//   check    the sale takes a change (SaleDesk::changeRefused), the goods is on sale
//   choose   the goods and what the cashier picks for it: pack, size and flavours, tastes, quantity
//   weigh    weighed goods read on the scale; nothing read ends the press (kNoWeight)
//   price    the line's price and cost by the press's own rules
//   add      a mark of the sale's counters, a batch, the goods line (pressLine), the lines that
//            follow it (promotions, components, set items)
//   recount  the totals; a press the sale cannot hold is taken back to its mark (dropPressLines)
//            and says why (cannotHold)
//   show     the current line, the totals boxes and both displays
//
// Each press reads as that list of its own step functions; the steps below are those every press
// takes alike, so that a line, a batch, a taken-back press and their messages are one thing.
#include <cstdint>
#include <exception>
#include <optional>

#include "core/outcome.h"
#include "documents/sale_document.h"

namespace hd::cashier {

class SaleDesk;

// Said when the scale gave no weight, or none above the tare: nothing is added or raised.
inline const core::Outcome kNoWeight = core::Outcome::info("讀取重量為0,請重試!");

// The sale's line and batch counters before a press: what a press the sale cannot hold is taken
// back to.
struct PressMark {
    int64_t keys = 0;     // the header's `imaxno`
    int64_t batches = 0;  // the header's `bmaxno`
};
PressMark markPress(SaleDesk& d);
// Takes back what a press added since its mark: the lines keyed after it go, and the line and batch
// counters stand where they stood.
void dropPressLines(SaleDesk& d, const PressMark& mark);

// A new batch for the press's lines (the header's `bmaxno` raised by one): its number.
long long takeBatch(SaleDesk& d);

// A new blank line at the end of the sale, current, with the next key and line number; the press
// fills its fields. Nullopt when the sale takes no change (a paid sale waits for its save: said by
// the desk) or has no key left (lineKeysFull(), said through `tell`).
std::optional<LineKey> pressLine(SaleDesk& d, const core::Tell& tell);

// What a press says of a number the sale cannot hold, inside the catch of the error: the field and
// its limit for a field the data layer refused, else that the amount cannot be worked out.
core::Outcome cannotHold(std::exception_ptr e);

}  // namespace hd::cashier
