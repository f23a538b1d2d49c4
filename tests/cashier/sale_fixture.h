#pragma once
// A station that sells and saves: the settings of a counter with points, prepayment, validity days,
// tickets and a discount code, a catalogue of goods of each kind, two members, the station's
// warehouse; and a sale built line by line, paid and saved. The child program of the save tests
// sets the same settings, so processes of one folder act alike.
#include <string>
#include <vector>

#include "cashier/sale_desk.h"
#include "cashier/sale_save.h"
#include "core/globals.h"
#include "platform/text/dates.h"

namespace hdtest {

// The settings every saving station of these tests shares.
inline void stationFlags() {
    hd::core::Globals& g = hd::core::globals();
    auto flag = [&](const char* s, int pos, const std::string& v, int len = 0) {
        g.flags.setNmark(s, pos, len > 0 ? len : static_cast<int>(v.size()), v);
    };
    g._xnowuser = "U01";
    g._xschno = "早班";
    g._xmachno = "M1";
    g._xtoday = *hd::Date::fromIso("2025-03-07");
    flag("4", 381, "5");  // the input box starts with goods
    flag("2", 201, "0");  // serial sale numbers: head and five digits
    flag("2", 202, "A", 1);
    flag("2", 205, "1");        // tax included
    flag("2", 245, "DIS", 20);  // the discount goods
    flag("2", 267, "0");        // moving average cost
    flag("5", 83, "1");         // points on
    flag("5", 84, "1");         // worked out at the save
    flag("5", 85, "0");         // by the standard formula
    flag("5", 86, "0");         // on the payments
    flag("5", 87, "100", 5);    // 100 dollars
    flag("5", 92, "1", 5);      // earn one point
    flag("5", 97, "1");         // redeemed at checkout
    flag("5", 108, "0");
    for (int p = 109; p <= 114; ++p) flag("5", p, "0");
    flag("5", 120, "1");  // prepayment written off as other payment 2
    flag("4", 380, "1");  // validity days
    flag("5", 1, "0");
    flag("6", 1, "0");
    flag("4", 62, "0");  // no drawer
    flag("4", 1, "0");
    flag("4", 16, "0");
    flag("6", 2, "0");
}

}  // namespace hdtest
