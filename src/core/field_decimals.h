#pragma once
// Which of the site's decimals a stored number is shown with, read from its field: quantities
// (N(·,3) named …qty or quantity) take the quantity decimals, unit prices and costs (N(·,4) named
// …price, …pri, …cost) the price decimals, other money (N(·,4)) the amount decimals; rates, weights,
// points, days and line numbers keep their field's own. A box, a message's limit and a check all
// read it here, so "20.0000" is never shown on a site of whole amounts.
#include <string_view>

#include "core/flags.h"
#include "core/named/entry.h"

namespace hd::core {

enum class NumberKind { Quantity, Price, Amount, Own };
NumberKind numberKind(std::string_view field, int width, int decimals);

// The places a number of the field is shown with: its kind's decimals of the settings, never more
// than the field holds; the field's own for the other kinds.
int siteDecimals(std::string_view field, int width, int decimals,
                 const Flags& flags = settings::flagsInForce());

}  // namespace hd::core
