/*
 * Builds the price display's escape sequence around a figure and lamp digit, and writes it only to
 * a port already open.
 */
#include "platform/device/price_display.h"

namespace hd::device {

std::string priceDisplayFrame(std::string_view number, char lamp) {
    std::string f = "\x1bQA";
    f += number;
    f += '\r';
    f += "\x1bs";
    f += lamp;
    return f;
}

bool showOnPriceDisplay(SerialPort& open, std::string_view number, char lamp) {
    return open.isOpen() && open.write(priceDisplayFrame(number, lamp));
}

}  // namespace hd::device
