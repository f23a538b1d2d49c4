#pragma once
// The points windows of the cashier by name: the points entry `getwzpoint` (getwzpoint.h) and the
// redemption keypad `getusepoint` (getusepoint.h), over the open sale's buffered OUTP_V row in the
// caller's session. Neither saves anything; the cashier's save moves the member's balance.
namespace hd::cashier {

// getusepoint (its argument the member, cOut_ctmno) answers the discount; getwzpoint (cOut_ctmno,
// nOut_amt, nOut_qty) nothing.
void registerPointWindows();

}  // namespace hd::cashier
