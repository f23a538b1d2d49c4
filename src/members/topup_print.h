#pragma once
// What follows a saved front-desk top-up: the cash drawer and the invoice of the amount paid (an
// e-invoice proof, a two-part invoice on the serial invoice printer, or a triplicate invoice), then
// the top-up receipt `rppreout`. The top-up is saved already: a failure here is said and skips
// only that printout.
#include <string>
#include <vector>

#include "core/outcome.h"
#include "platform/db/session.h"
#include "platform/device/raw_printer.h"
#include "platform/device/serial_port.h"
#include "platform/text/decimal.h"

namespace hd::members {

// The devices the drawer and the serial invoice reach; tests hand their own.
struct TopUpDevices {
    device::SerialPort* port = nullptr;
    device::RawPrinter* printers = nullptr;
};
void setTopUpDevices(const TopUpDevices& d);

// The text rows of the two-part serial invoice of a top-up (24 places each).
struct TopUpInvoiceText {
    std::string date, time, idno, salesno, cashino, item;
    Decimal amount;
};
std::vector<std::string> topUpSerialRows(const TopUpInvoiceText& t);

// Prints what the top-up asks for; each failure is said through `tell` and skips its printout alone.
void printTopUp(db::DataSession& s, const std::string& cashino, const std::string& machno, bool invoice,
                bool receipt, const core::Tell& tell);

}  // namespace hd::members
