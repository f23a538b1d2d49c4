#pragma once
// The option buttons of the flavour and set-meal windows: a press chooses or drops one size,
// flavour or set-meal item under its group's rules and writes the choice strings, the chosen
// names and their added price into the host's form set.
#include <functional>

#include "core/outcome.h"
#include "ordering/host.h"

namespace hd::ordering {

// The quantity keypad of a set-meal item asking for one: the chosen whole quantity (at least 1).
using QuantityPad = std::function<int(int start)>;

// `c` is the container of the button (Menus for the sizes, Flavours, SetMealItems), `n` its index.
// No when the group's maximum refuses the choice or the data cannot be read, with what the window
// shows.
core::Reply optionPress(OrderingHost& host, Container c, int n, const QuantityPad& pad = {});

// What an option button shows: its price (a size: the currency sign, "$" and the price; a flavour
// or set-meal item: "+" and the added price; blank for 0) and its quantity ("X" and the quantity,
// blank for 0), with the price and quantity decimals.
std::string optionPriceText(const ButtonSlot& b, int priceDecimals);
std::string optionQuantityText(const ButtonSlot& b, int qtyDecimals);

}  // namespace hd::ordering
