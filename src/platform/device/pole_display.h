#pragma once
// The customer pole display: its texts, its frames (the bytes on the wire, code page 950) and the two
// operations that write it, `senddisp` and `senddisp2`.
//
// Two models: the WD-304 takes a form feed and three segments of 30 bytes; the WD-2030 a form feed
// and two lines of 20 bytes. Widths count code page 950 bytes, and no cut splits a character.
#include <string>
#include <string_view>

#include "platform/device/device_settings.h"
#include "platform/device/serial_port.h"
#include "platform/device/text_forms.h"

namespace hd::device {

namespace pole {

// The two texts a caller hands `senddisp`.
struct Texts {
    std::string first, second;
};

// WD-304. Item: the goods name full-width, cut or padded with full-width blanks to 30 bytes, then
// "Ｘ", the quantity (5), two blanks and the line amount (7), all full-width: 60 bytes; second text
// "小計：" and the total full-width, right-aligned in 12. Numbers come formatted by the caller.
Texts wd304Item(std::string_view name, std::string_view quantity, std::string_view amount,
                std::string_view total);
// Welcome: both texts blank, so the display shows its welcome text.
Texts wd304Welcome();

// WD-2030, lines of 20 bytes: "PRICE:"/"TOTAL:" with the amounts at the right end; the totals as
// "TOTAL:" and the total, then "CA:" paid in 10 bytes and "CH:" change in 10 bytes; welcome blank.
Texts wd2030Item(std::string_view amount, std::string_view total);
Texts wd2030Totals(std::string_view total, std::string_view paid, std::string_view change);
Texts wd2030Welcome();

// Frames. WD-304: FF, then the welcome text trimmed when the first text is blank, then the first
// text trimmed in two segments of 30 bytes (what lies beyond 60 bytes is dropped) and the second
// text trimmed in 30 bytes.
std::string wd304Frame(std::string_view first, std::string_view second, std::string_view welcome);
// WD-304 totals: FF and the lines "合計：", "收款：", "找零：" of 30 bytes, each amount full-width at the
// right end. An amount too long for its full-width form (over 12 characters) goes in single-byte
// digits, so the figure is never cut.
std::string wd304TotalsFrame(std::string_view total, std::string_view paid, std::string_view change);
// WD-2030: FF, line 1 and line 2 cut or padded to 20 bytes.
std::string wd2030Frame(std::string_view line1, std::string_view line2);

// The eight-digit price display: ESC Q A, the figure, CR, then ESC s and the lamp ('1' unit price,
// '2' total) that names what the figure is.
std::string priceDisplayFrame(std::string_view figure, char lamp);

}  // namespace pole

// Writes the display on `port` through `zdmscom` with flow control none for the transmission:
// nothing for port 0 or a display that is off; a WD-304 frame, or for a WD-2030 the two texts as its
// 20-byte lines.
SendResult senddisp(SerialPort& zdmscom, std::string_view text1, std::string_view text2, int port,
                    const PoleSettings& settings);
// The totals on a WD-304 (a WD-2030 takes its totals through senddisp).
SendResult senddisp2(SerialPort& zdmscom, std::string_view total, std::string_view paid,
                     std::string_view change, int port, const PoleSettings& settings);

// What a window shows on whichever model the station has, on the display's port (0 read as 1).
SendResult poleWelcome(SerialPort& zdmscom, const PoleSettings& settings);
SendResult poleItem(SerialPort& zdmscom, const PoleSettings& settings, std::string_view name,
                    std::string_view quantity, std::string_view amount, std::string_view total);
SendResult poleTotals(SerialPort& zdmscom, const PoleSettings& settings, std::string_view total,
                      std::string_view paid, std::string_view change);

}  // namespace hd::device
