#pragma once
// The cashier's devices as checkout and the payment window drive them: the raw printer the drawer
// pulse goes through (CUPS at the station; a file sink in tests), the serial invoice printer on the
// window's port object, and the drawer at each of its places.
#include <string>

#include "invoices/serial_invoice.h"
#include "platform/device/drawer.h"
#include "platform/device/raw_printer.h"
#include "platform/device/serial_port.h"

namespace hd::cashier {

class SaleDesk;

// The station's serial ports (`_xcomports`; a broken entry is logged) and its device settings, as
// every window with a port object of its own reads them.
device::PortMap stationPorts();
device::DeviceSettings stationDevices();

// The raw printer of the station: a CUPS raw job unless one was set (nullptr: back to CUPS).
device::RawPrinter& rawPrinter();
void setRawPrinter(device::RawPrinter* p);

// The serial invoice printer (4/1) through a port object: its port, its model, its flow control.
class PortInvoicePrinter : public invoices::SerialInvoicePrinter {
public:
    PortInvoicePrinter(device::SerialPort& zdmscom, int port, device::InvoiceModel model)
        : zdmscom_(zdmscom), port_(port), model_(model) {}
    bool send(const std::vector<invoices::SerialRow>& rows, const std::optional<invoices::StoreBlock>& store,
              std::string& error) override;

private:
    device::SerialPort& zdmscom_;
    int port_;
    device::InvoiceModel model_;
};

// The drawer pulse from a place of the cashier, by the station's settings; a failure is logged once
// for the window and never stops the sale.
device::DrawerResult openDrawerAt(SaleDesk& desk, device::DrawerPlace place);

}  // namespace hd::cashier
