#pragma once
// Member points of a cashier sale: what the sale earns (`addpoint`) by the method of 5/85, what it
// redeems by goods points (`usepoint` with 5/97 '2'), the shortage check of 5/108, and the
// conversion of the redemption keypad `getusepoint` (P points are worth D of money). The points
// formula `set_point` of the site runs in the script host.
#include <optional>
#include <string>
#include <vector>

#include "core/outcome.h"
#include "documents/sale_document.h"
#include "platform/db/session.h"

namespace hd::cashier {

// The points settings of string 5.
struct PointSettings {
    bool on = false;        // 5/83 '1': the points switch
    bool computed = false;  // 5/84 '1': the save works the points out; '0' keeps what was typed
    char method = '0';      // 5/85: '0' standard formula, '1' goods points, '2' the formula script
    char base = '0';        // 5/86: '0' the payments, '1' the lines' amounts
    // 5/109 … 5/114: leave cash, vouchers, card, other 1, other 2, other 3 out of the base.
    bool leaveOut[6] = {false, false, false, false, false, false};
    Decimal dollars, points;  // 5/87(5) D and 5/92(5) P: Int(base / D) × P
    char redeem = '0';        // 5/97: '1' converted at checkout (getusepoint), '2' by goods points
    char shortage = '0';      // 5/108: '1' refuses the save, '2' warns, '0' no check
    Decimal redeemPoints, redeemDollars;  // 5/98(5) P and 5/103(5) D of the redemption keypad
    bool discountTyped = false;           // 5/115 not '0': the keypad's discount field takes typing
    bool prefill = false;                 // 5/117 '0': the keypad pre-fills the points
    static PointSettings inForce();
};

// The standard formula: the base is the payments (less those left out) or the lines' amounts,
// capped at the total; Int(base / D) × P, and 0 when the base, D or P is 0 (or the base below 0).
Decimal standardPoints(const PointSettings& s, const Payments& p, const Decimal& linesAmount,
                       const Decimal& tamount);

// A line as goods points read it: GOODS.pointtype (2 earns, 3 uses) and GOODS.pointqty.
struct PointLine {
    Decimal tradeqty;
    int pointtype = 0;
    Decimal pointqty;
};
// The sum over the lines of that point type of pointqty × tradeqty.
Decimal goodsPoints(const std::vector<PointLine>& lines, int pointtype);
// The sale's lines (the cursor walked) with their goods' point type and points.
std::vector<PointLine> pointLines(db::Database& db, db::Cursor& items);

// The formula script `set_point` of the program folder, run with the sale's header as `values`, its
// lines as `rows`, and the variables nOut_amt (the header's amount), nUse_point (its usepoint) and
// nNew_point (0), which the script sets to the points the sale earns.
struct ScriptPoints {
    std::optional<Decimal> points;  // nullopt: no script, or it failed (see `problem`)
    core::Outcome problem;          // what to tell the cashier (a warning)
};
ScriptPoints runSetPoint(db::Cursor& outp, db::Cursor& items);

// The shortage warning of 5/108, the numbers with one decimal: "剩餘點數:" B ",使用點數:" used "不足"
// (used − B), with "無法存檔" when the save stops.
core::Outcome shortage(const Decimal& balance, const Decimal& used, bool stops);

// The redemption keypad's conversion: the discount a number of points is worth, truncate(n ÷ P) × D
// (0 when P or D is 0), and the default points for a total T against the balance B: truncate(T ÷ D ×
// P), at most B and never below 0.
Decimal redemptionDiscount(const Decimal& points, const PointSettings& s);
Decimal defaultRedemption(const Decimal& tamount, const Decimal& balance, const PointSettings& s);

// The member's point balance (CTM.pointqty); 0 when there is no such member.
Decimal pointBalance(db::Database& db, std::string_view ctmno);

}  // namespace hd::cashier
