/*
 * Connects the cashier to its printers, drawer and serial ports, turning station settings and
 * invoice rows into calls on the device layer.
 */
#include "cashier/devices.h"

#include "cashier/sale_desk.h"
#include "core/fatal.h"
#include "core/globals.h"
#include "core/named/devices.h"
#include "platform/device/invoice_printer.h"

namespace hd::cashier {

namespace {
// Not owned: whoever sets it keeps it alive until it is replaced or reset to null.
device::RawPrinter* g_raw = nullptr;
}

// A problem found while parsing is logged, and the map parsed is still returned.
device::PortMap stationPorts() {
    std::string problem;
    device::PortMap m = device::PortMap::parse(core::globals()._xcomports, &problem);
    if (!problem.empty()) core::logError("序列埠設定", problem);
    return m;
}

device::DeviceSettings stationDevices() {
    return settings::stationDevices();
}

// The CUPS printer is created on the first call and kept, so the returned reference stays valid
// between calls.
device::RawPrinter& rawPrinter() {
    static device::CupsRawPrinter cups;
    return g_raw ? *g_raw : cups;
}

void setRawPrinter(device::RawPrinter* p) {
    g_raw = p;
}

// Copies rows and store block into the device layer's own types; a row that ends neither a page
// nor an invoice goes as text.
bool PortInvoicePrinter::send(const std::vector<invoices::SerialRow>& rows,
                              const std::optional<invoices::StoreBlock>& store, std::string& error) {
    std::vector<device::InvoiceRow> out;
    out.reserve(rows.size());
    for (const invoices::SerialRow& r : rows)
        out.push_back(
            {r.text, r.kind == invoices::SerialRow::Kind::PageEnd      ? device::InvoiceRow::Kind::PageEnd
                     : r.kind == invoices::SerialRow::Kind::InvoiceEnd ? device::InvoiceRow::Kind::InvoiceEnd
                                                                       : device::InvoiceRow::Kind::Text});
    std::optional<device::StoreBlock> block;
    if (store) block = device::StoreBlock{store->name, store->taxId, store->address, store->tel};
    const device::SendResult r = device::sendSerialInvoice(zdmscom_, port_, out, model_, block);
    if (r.wasSent()) return true;
    // Neither sent nor failed is the third result, reported as a port not set up.
    error = r.failed() ? r.error : "發票機連接埠未設定";
    return false;
}

// A failure is noted on the desk and still returned, so the caller decides how to go on.
device::DrawerResult openDrawerAt(SaleDesk& desk, device::DrawerPlace place) {
    const device::DrawerResult r =
        device::openDrawer(place, desk.devices.drawer, desk.pboxport, desk.zdmscom, rawPrinter());
    if (r.send.failed()) desk.noteFailure("錢櫃", r.send.error);
    return r;
}

}  // namespace hd::cashier
