/*
 * Picks one route for the drawer pulse from the settings and sends it as a raw print job or over
 * the serial port. The first matching setting decides, and a route that cannot send is reported as
 * such without falling back to another.
 */
#include "platform/device/drawer.h"

#include "platform/text/cp950.h"

namespace hd::device {

namespace {

SendResult rawPulse(RawPrinter& printers, std::string_view printer, std::string_view pulse) {
    if (cp950::trim(printer).empty()) return SendResult::notSent();
    std::string error;
    if (!printers.print(printer, pulse, &error)) return SendResult::failure(error);
    return SendResult::sent();
}

SendResult serialPulse(SerialPort& zdmscom, int port) {
    // Port 0 is not turned into port 1 here; a caller that wants that applies windowPort() first.
    if (port == 0) return SendResult::notSent();
    return transmit(zdmscom, port, kDrawerPulse, FlowControl::None);
}

bool needsReceiptPrinterInUse(DrawerPlace place) {
    return place == DrawerPlace::DrawerButton || place == DrawerPlace::PrepaidTopUp;
}

}  // namespace

DrawerResult openDrawer(DrawerPlace place, const DrawerSettings& s, int pboxport, SerialPort& zdmscom,
                        RawPrinter& printers) {
    if (!s.connected) return {};
    // Tested first, so the e-invoice printer wins even when the receipt printer or the serial port
    // is also set up.
    if (s.einvoices && s.viaEinvoicePrinter) {
        // A blank name sends nothing and tries no other route.
        return {DrawerRoute::EinvoicePrinter,
                rawPulse(printers, s.einvoicePrinter,
                         s.einvoiceCustomPulse ? kDrawerPulse : kDrawerPulseStandard)};
    }
    if (!s.viaReceiptPrinter) return {DrawerRoute::SerialPort, serialPulse(zdmscom, pboxport)};
    // The route is still named although nothing is sent, which tells this case from a drawer that
    // is switched off (None).
    if (needsReceiptPrinterInUse(place) && !s.receiptPrinter1InUse) return {DrawerRoute::ReceiptPrinter, {}};
    return {DrawerRoute::ReceiptPrinter, rawPulse(printers, s.receiptPrinter1, kDrawerPulse)};
}

// Works from the old key's own settings and does not look at `connected`, so it can pulse while
// the newer drawer setting is off.
DrawerResult openDrawerOldKey(const DrawerSettings& s, int pboxport, SerialPort& zdmscom,
                              RawPrinter& printers) {
    if (!s.oldKeyOn) return {};
    if (s.oldKeySerial) return {DrawerRoute::SerialPort, serialPulse(zdmscom, pboxport)};
    if (!s.oldKeyPrinterOn) return {DrawerRoute::ReceiptPrinter, {}};
    return {DrawerRoute::ReceiptPrinter, rawPulse(printers, s.oldKeyPrinter, kDrawerPulse)};
}

}  // namespace hd::device
