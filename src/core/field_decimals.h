#pragma once
// Which of the site's decimals a stored number is shown with, read from its field: quantities
// (N(·,3) named …qty or quantity) take the quantity decimals, unit prices and costs (N(·,4) named
// …price, …pri, …cost) the price decimals, other money (N(·,4)) the amount decimals; rates, weights,
// points, days and line numbers keep their field's own (a line number shows its point only where it
// has a fraction). A box, a message's limit and a check all
// read it here, so "20.0000" is never shown on a site of whole amounts.
#include <string>
#include <string_view>

#include "core/flags.h"
#include "core/named/entry.h"
#include "platform/text/decimal.h"

namespace hd::core {

enum class NumberKind { Quantity, Price, Amount, Line, Own };
NumberKind numberKind(std::string_view field, int width, int decimals);

// The places a number of the field is shown with: its kind's decimals of the settings, never more
// than the field holds; the field's own for the other kinds.
int siteDecimals(std::string_view field, int width, int decimals,
                 const Flags& flags = settings::flagsInForce());

// `v` with `most` places, less the zeros past the first `least` ("20.5000" with least 0 is "20.5",
// "20.0000" is "20"): every place it holds, none it does not need.
std::string placesHeld(const Decimal& v, int most, int least);

// A number of the field as a list shows it: at siteDecimals places, but a line number ("項次",
// `line_no`), which counts lines, without its point while it is whole ("12", and "2.5" for a line
// put between two).
std::string shownNumber(const Decimal& v, std::string_view field, int width, int decimals,
                        const Flags& flags = settings::flagsInForce());
// The text typing into it starts from: as shown, with every place past those that the value holds,
// so that a number left as it was keeps its value.
std::string editedNumber(const Decimal& v, std::string_view field, int width, int decimals,
                         const Flags& flags = settings::flagsInForce());
// Whether the shown text of every value of the field is its edited text too.
bool shownWhole(std::string_view field, int width, int decimals,
                const Flags& flags = settings::flagsInForce());

}  // namespace hd::core
