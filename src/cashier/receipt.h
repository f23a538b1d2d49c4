#pragma once
// The receipts of a sale on the station's four receipt printers and its goods labels.
//
// A receipt printer is a named printer (a layout rpoutfmtg, rpoutfmtg2 … of the report folder, or its
// small form rpoutfmtgs …) or a printer on a serial port, which the site's script rptset1 … rptset4
// of the program folder drives itself. Each may have a print group (goods kinds): it then gets only
// the lines of those kinds. The signed-in user's printer (_xprtno 1 to 4) is the only one in use.
//
// The cashier's receipt prints the open sale (the time of printing stamped on it first, print groups
// and the goods' no-label mark applied); the sales lookup's reprint prints a saved sale as stored,
// every line on every printer and every line on the labels. Neither writes the database beyond the
// open sale's time. What the printing says on its way (a printer at work, one that failed, after
// which the others still print) goes to the core::Tell the window hands in.
#include <QString>
#include <array>
#include <functional>
#include <string>

#include "core/outcome.h"
#include "platform/db/session.h"
#include "platform/device/serial_port.h"
#include "platform/report/renderer.h"

namespace hd::cashier {

struct ReceiptPrinter {
    int number = 0;  // 1 … 4
    bool inUse = false;
    std::string printer;  // the named printer
    int port = 0;         // a serial port, 0 none
    int copies = 0;
    bool small = false;  // the small layout
    std::string group;   // the print group as stored (60 places of string 3)
};

struct ReceiptSettings {
    std::array<ReceiptPrinter, 4> printers;
    bool labelInUse = false;
    std::string labelPrinter;
    // The settings in force, with the signed-in user's printer applied.
    static ReceiptSettings inForce();
};

// Whether a line of goods kind `kindno` goes to a printer of `group`: a blank group takes every
// line; otherwise the trimmed kind must occur in the group text (so A goes with a group "A1,B2,"),
// and a line without a kind goes only to printers without a group.
bool inPrintGroup(const std::string& group, const std::string& kindno);

// The receipt table: the lines merged by goods, remark and unit price (rem3), their quantities and
// minutes summed, in the order of that key and numbered 1, 2, 3, with goodname (and kindno when
// `withKind`). Each line's tunitqty is its minutes (quantity × unit minutes, whole minutes);
// `totalMinutes` gets their sum. A work table of the session, gone with core::erasetemp.
std::string buildReceiptTable(db::DataSession& s, db::Cursor& lines, bool withKind, Decimal* totalMinutes);
// The label table: one row per unit of each line with a positive quantity (rounded up), lotno
// "i/n", goodname and the goods' labelmk, in line order.
std::string buildLabelTable(db::DataSession& s, db::Cursor& lines);

enum class ReceiptKind {
    Sale,     // the open sale: print groups, labels without the goods marked to get none
    Reprint,  // a saved sale: every line on every printer and label
};

// What a serial printer's script is handed and does: the program runs the site script.
struct SerialReceipt {
    int printer = 0;  // 1 … 4
    int port = 0;
    int copy = 0;  // 1 … copies
    std::string listAlias;
    report::Values values;
};
using SerialReceiptRunner = std::function<void(db::DataSession&, device::SerialPort&, const SerialReceipt&)>;
// The program's runner: rptset<n> of the program folder, over the printer's list as its rows, with
// the values, cTaliasx, nPortno, nCount and nCopynum, and the serial port as oMscomm1 (commPort,
// portOpen, output(text) as code page 950 bytes). What to say of a missing or failing script;
// nothing when it ran.
core::Outcome runReceiptScript(db::DataSession& s, device::SerialPort& port, const SerialReceipt& job);
// Tests replace the runner (nullptr: back to the program's).
void setSerialReceiptRunner(SerialReceiptRunner runner);

// Prints the receipts of `lines` with the layouts' values `values` (the header's, see
// saleReceiptValues). A printer that cannot be reached is said (a named one), shown in the preview
// (a named one this station does not have, invoices/invoice_print.h) or skipped silently (a serial
// port that does not open); the others still print. The receipt printers in use, with rows to print.
int printReceipts(db::DataSession& s, db::Cursor& lines, report::Values values, ReceiptKind kind,
                  device::SerialPort& port, const core::Tell& tell);

// The layouts' values of a sale header (OUTP_V's current row or a stored OUTP row): cCtmno …
// nOthpay, the member's name and balances as they stand, the store's telephone, the date and time.
report::Values saleReceiptValues(db::Database& db, db::Cursor& header);

// The receipt button's work on the open sale (right "單據送單" checked by the caller): the sale's
// time stamped, then the receipts. `taxKind` is the tax-kind box's text.
void printSaleReceipt(db::DataSession& s, db::Cursor& header, db::Cursor& lines, const std::string& taxKind,
                      const std::string& time, device::SerialPort& port, const core::Tell& tell);
// The reprint of a stored sale (查單's 重印): its e-invoice proof when it has one to print (to its
// printer, or without one to the preview), marked 補印 when one already went to paper, then its
// receipts. Whether the invoice is an e-invoice is what the sale carries (SaleHeader::einvoice),
// not the station's settings now. No sale picked or none found is said; when nothing comes out at
// all, so is why: the sale has no invoice, it is voided, kept on a carrier or donated, or a paper
// one (its form carries its number, so a second print would take another form), and no receipt
// printer is in use (naming the setting). A proof that fails says so.
void reprintSale(db::DataSession& s, const std::string& tradeno, device::SerialPort& port,
                 const core::Tell& tell);

}  // namespace hd::cashier
