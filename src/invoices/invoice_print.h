#pragma once
// Where a printed invoice or e-invoice proof goes: a layout of the report folder (rpt/<name>.rpl
// of the working folder), drawn over a cursor of the session with named values. The output is a
// seam: the program prints; tests write pictures and look at them.
#include <QString>
#include <string>

#include "invoices/sale_data.h"
#include "platform/db/session.h"
#include "platform/report/layout.h"
#include "platform/report/renderer.h"

namespace hd::invoices {

class LayoutOutput {
public:
    virtual ~LayoutOutput() = default;
    // `printer`: a printer's name, or "" for the printer in force.
    virtual report::RenderResult print(const report::Layout& layout, report::RowSource& rows,
                                       const report::RenderOptions& options, const std::string& printer) = 0;
};

// The printers of the system (QPrinter; the named one when it is known, else the default).
LayoutOutput& systemPrinter();
// The output invoices print through; systemPrinter() unless a test set another (nullptr: back to it).
LayoutOutput& invoiceOutput();
void setInvoiceOutput(LayoutOutput* out);

// Values as layouts read them: texts, amounts (fixed point), dates (null when empty).
QVariant layoutText(const std::string& s);
QVariant layoutMoney(const Decimal& d);
QVariant layoutDate(const Date& d);
// The sale's payments under the names the invoice layouts read: lnCashpay, lnRetpay (the change),
// lnCrdpay, lnPrepay, lnCkpay, lnBillpay, lnPcardpay, lnDebtamt, lnOthpay1 to 3, lnDiscount,
// lnOthpay (all but cash), lnMuamt and lcCrdno.
void addPaymentValues(report::Values& v, const SaleHeader& sale);

// A work table of the session holding a copy of the line cursor's rows (every field, in the
// cursor's order), selected; returns its alias. Gone with core::erasetemp.
std::string copyLines(db::DataSession& s, db::Cursor& lines);

// Prints `layout` over the rows of `alias` (from its first row). "" when it printed, else what
// went wrong (a missing or broken layout, a printer that failed). `countPages`: a first run without
// output gives the layout its page count in `nTotpage`.
QString printLayout(db::DataSession& s, const std::string& alias, const QString& layout,
                    const report::Values& values, const std::string& printer, bool countPages = false);

}  // namespace hd::invoices
