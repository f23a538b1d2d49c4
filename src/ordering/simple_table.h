#pragma once
// The simple table button, for a floor plan that keeps all tables of an area in one row of 25
// numbered slots (ZDRNTABLE): a slot with an entry time is dining. A press opens the table's order
// (a merged table its main table's), changes an order over to a free slot, picks the table for
// the host's clear, or picks it in layout editing. It knows no keep, split, merge or pay lock.
// Buttons are TableButtonState with `simple` set; `ppkno` is the slot number and `pbtableno` the
// main table's number when merged.
#include <array>
#include <string>

#include "ordering/table_button.h"

namespace hd::ordering {

inline constexpr int kSlots = 25;

struct SlotRow {
    bool found = false;
    std::string areano;
    int usetime = 0;
    struct Slot {
        std::string tabno, ttime, btrem, opuser;
        int tmqty = 0, tabcolor = 0;
        Decimal tamo, serqty;
    };
    std::array<Slot, kSlots> cells;  // slot n at n - 1
};
SlotRow readSlotRow(db::Database& d, const std::string& areano);

// "用餐中", or "Dine In" with English texts (0/97 '!').
std::string dineInText();

// Draws button `b` from slot n of its area's row: state, entry time, guests and amount, colour
// (merged and dining, dining, the slot's own or empty) and the bar; no warning lights.
void drawSlot(TableButtonState& b, const SlotRow& row, int n, const TableColours& c, int nowSeconds,
              int amountDecimals);

// The operator who opens a table's order: the session's user in a remote-desktop session (two
// users on one computer are two operators), else the computer's name.
std::string slotOperator();

// The press on a simple table button (slot `n` of the area shown). False after the paid-table
// refusal.
bool simpleTablePress(TableHost& h, long long n);

// The change of table between slots, in one write: the target slot is checked free inside it,
// the order's TOUTP rows move to the target's number and the entry time, guests and amount (and
// the kept quantity with `serqty`) move from slot `from` of the source area's row to slot `to`.
TableMove changeSlotTable(db::Database& d, const std::string& sourceArea, int from,
                          const std::string& targetArea, int to, const std::string& tradeno,
                          const std::string& targetNo, bool serqty);

// The host's clear over the picked slots, in one write: entry time, guests, amount, main table
// and operator emptied. Refused (nothing changed) for a table that still has an open order.
core::Reply clearSlots(db::Database& d, const std::string& areano, const std::string& ppklist);

}  // namespace hd::ordering
