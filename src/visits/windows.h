#pragma once

namespace hd::visits {

// Puts the visit windows into the window table: the check-out form `custout`, the holiday calendar
// `holiday`, the timed price list `tpricelist`; the pickers `lookctmin` and `seekhold`; the adjust
// window `scr_holiday`; the check-in windows of checkin_form.h and custin.h.
void registerWindows();

}  // namespace hd::visits
