#pragma once
// The station's device settings (pole display, invoice printer, cash drawer) by their named readers,
// for the device code, which knows no flag strings. For the programs that drive devices: the
// includer links the device layer.
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "platform/device/device_settings.h"

namespace hd::settings {

inline device::DeviceSettings stationDevices(const core::Flags& f = flagsInForce()) {
    device::DeviceSettings d;
    device::PoleSettings& pole = d.pole;
    pole.connected = on(named::poleConnected, f);
    pole.port = number(named::polePort, f);
    const int model = choice(named::poleModel, f);
    pole.model = model == 0   ? device::PoleModel::WD304
                 : model == 1 ? device::PoleModel::WD2030
                              : device::PoleModel::None;
    pole.welcome = storedText(named::poleWelcome, f);  // its blanks place it on the display

    device::InvoicePrinterSettings& inv = d.invoice;
    inv.serial = on(named::serialInvoicePrinter, f);
    inv.port = number(named::serialInvoicePort, f);
    inv.model = choice(named::serialInvoiceModel, f) == 1 ? device::InvoiceModel::WP520
                                                          : device::InvoiceModel::RPU420;
    inv.checkCode = number(named::serialInvoiceCheckCode, f);
    if (inv.checkCode == 0) inv.checkCode = 22;
    inv.probeAtCheckout = on(named::serialInvoiceProbe, f);
    inv.storeBlock = on(named::invoiceStoreBlock, f);

    device::DrawerSettings& dr = d.drawer;
    dr.connected = on(named::drawerConnected, f);
    dr.port = number(named::drawerPort, f);
    dr.viaReceiptPrinter = on(named::drawerViaReceiptPrinter, f);
    dr.afterEverySale = on(named::drawerAfterReceipt, f);
    dr.receiptPrinter1InUse = on(named::receiptPrinter1InUse, f);
    dr.receiptPrinter1 = text(named::receiptPrinter1, f);
    dr.einvoices = on(named::einvoiceWizard, f);
    dr.viaEinvoicePrinter = on(named::drawerViaEinvoicePrinter, f);
    dr.einvoiceCustomPulse = on(named::einvoicePrinterCustom, f);
    dr.einvoicePrinter = text(named::einvoicePrinter, f);
    dr.oldKeyOn = on(named::oldDrawerKey, f);
    dr.oldKeySerial = on(named::oldDrawerKeySerial, f);
    dr.oldKeyPrinterOn = on(named::oldDrawerKeyPrinterOn, f);
    dr.oldKeyPrinter = text(named::oldDrawerKeyPrinter, f);
    return d;
}

}  // namespace hd::settings
