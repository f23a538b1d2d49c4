#pragma once
// The booking windows join the window table and the pick windows under the names the main menu,
// the cashier and their own windows open them by.
//
//   hktime, hktime1        the slot masters (venue, member)
//   rsalc, rsalc1          the booking forms
//   rsalcadd               the batch venue booking (answers the last number it made)
//   pdayrsalc, pdayrsalc1  the venue status grid, the member booking report
//   srsalce, rsalcgen      the 30-day overview, the weekly class generator
//   pick windows: lookhktime, lookhktime1, seekhktime1, seekrsalc, seekrsalc1, seekgoodp,
//   rsalcsfmt, rsalcsfmt1 (through cTradeno), lookrsalc, lookrsalc1 (the caller's list), lookweek
namespace hd::bookings {

void registerWindows();

}  // namespace hd::bookings
