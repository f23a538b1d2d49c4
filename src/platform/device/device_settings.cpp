/*
 * Builds the device settings in one pass, asking the reader for each flag by string, position and
 * length. Most switches are on only at exactly '1', so a blank leaves them off; the few that test
 * for '0' are noted where they are read.
 */
#include "platform/device/device_settings.h"

#include "platform/text/cp950.h"
#include "platform/text/setting_text.h"

namespace hd::device {

// Skips leading blanks and reads digits up to the first other character: " 3" gives 3, "2A" gives
// 2, a blank gives 0. Stopping above 9999 keeps n from overflowing, so "123456" gives 12345.
int portNumber(std::string_view text) {
    text = cp950::ltrim(text);
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
        if (n > 9999) break;
    }
    return n;
}

DeviceSettings DeviceSettings::read(const MarkReader& getNmark) {
    const auto on = [&](std::string_view s, int p) { return getNmark(s, p, 1) == "1"; };
    const auto text = [&](std::string_view s, int p, int len) {
        return std::string(settingText(getNmark(s, p, len)));
    };
    DeviceSettings d;

    PoleSettings& pole = d.pole;
    pole.connected = on("4", 67);
    pole.port = portNumber(getNmark("4", 68, 2));
    const std::string model = getNmark("4", 70, 1);
    // A blank or any other character gives None, not a default model.
    pole.model = model == "0" ? PoleModel::WD304 : model == "1" ? PoleModel::WD2030 : PoleModel::None;
    pole.welcome = getNmark("4", 71, 30);  // its blanks place it on the display

    InvoicePrinterSettings& inv = d.invoice;
    inv.serial = on("4", 1);
    inv.port = portNumber(getNmark("4", 2, 2));
    inv.model = on("4", 4) ? InvoiceModel::WP520 : InvoiceModel::RPU420;
    inv.checkCode = portNumber(getNmark("4", 5, 2));
    if (inv.checkCode == 0) inv.checkCode = 22;
    inv.probeAtCheckout = on("4", 7);
    inv.storeBlock = on("4", 61);

    DrawerSettings& dr = d.drawer;
    dr.connected = on("4", 62);
    dr.port = portNumber(getNmark("4", 63, 2));
    dr.viaReceiptPrinter = on("4", 65);
    dr.afterEverySale = on("4", 66);
    dr.receiptPrinter1InUse = on("4", 101);
    dr.receiptPrinter1 = text("4", 102, 40);
    dr.einvoices = on("6", 1);
    dr.viaEinvoicePrinter = on("6", 94);
    // Tested against '0', so a blank selects the custom pulse.
    dr.einvoiceCustomPulse = getNmark("6", 95, 1) != "0";
    dr.einvoicePrinter = text("6", 53, 40);
    dr.oldKeyOn = on("", 297);
    // Here '0' means yes; a blank leads to the printer.
    dr.oldKeySerial = getNmark("", 397, 1) == "0";
    dr.oldKeyPrinterOn = on("", 303);
    dr.oldKeyPrinter = text("", 304, 40);
    return d;
}

}  // namespace hd::device
