#pragma once
// The cash drawer pulse (ESC p) and the three ways it reaches the drawer: through the e-invoice
// printer, on the drawer's own serial port, or through receipt printer 1.
#include <string_view>

#include "platform/device/device_settings.h"
#include "platform/device/raw_printer.h"
#include "platform/device/serial_port.h"

namespace hd::device {

// ESC p '0' blank 50 250: the pulse of the serial drawer and the receipt printer.
inline constexpr std::string_view kDrawerPulse{"\x1b\x70\x30\x20\x32\xfa", 6};
// ESC p 0 50 250: the e-invoice printer's standard pulse.
inline constexpr std::string_view kDrawerPulseStandard{"\x1b\x70\x00\x32\xfa", 5};

// Where the pulse is run from; the places differ in whether receipt printer 1 must be in use.
enum class DrawerPlace {
    Checkout,       // checkout, after the payment
    DrawerButton,   // the cashier's drawer button, and after each saved sale with 4/66 '1'
    PaymentWindow,  // the payment window's drawer button
    PrepaidTopUp,   // after a confirmed prepaid top-up that prints an invoice
};

enum class DrawerRoute { None, EinvoicePrinter, SerialPort, ReceiptPrinter };

struct DrawerResult {
    DrawerRoute route = DrawerRoute::None;  // the route taken (None: the drawer is off)
    SendResult send;                        // NotSent where the route had no printer or port
};

// Runs the pulse by the settings: nothing unless 4/62 is '1'; then exactly one route. The serial
// route writes on `pboxport` with flow control none and opens the port first, so a port that will
// not open sends nothing; no route shows a message, the result says what happened.
DrawerResult openDrawer(DrawerPlace place, const DrawerSettings& settings, int pboxport, SerialPort& zdmscom,
                        RawPrinter& printers);

// The payment window's older drawer key (string 1): 1/297 '1' switches it on; 1/397 '0' pulses on
// `pboxport`, otherwise the printer 1/304 when it is named and 1/303 is '1'.
DrawerResult openDrawerOldKey(const DrawerSettings& settings, int pboxport, SerialPort& zdmscom,
                              RawPrinter& printers);

}  // namespace hd::device
