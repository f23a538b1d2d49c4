#pragma once
// The eight-digit price display beside the till: ESC "Q" "A", the number, CR, then ESC "s" and the
// lamp digit ('1' unit price, '2' total). The port stays open with the window that drives it.
#include <string>
#include <string_view>

#include "platform/device/serial_port.h"

namespace hd::device {

std::string priceDisplayFrame(std::string_view number, char lamp);
// Writes the frame on the open port; false when the port is not open or did not take it.
bool showOnPriceDisplay(SerialPort& open, std::string_view number, char lamp);

}  // namespace hd::device
