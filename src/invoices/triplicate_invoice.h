#pragma once
// The uniform invoice of the triplicate invoice printer: the sale's lines on forms of a fixed
// number of rows (2/11, 8 when 0), the last form filled with blank rows, printed by the layout
// rprecps when the printer is a system printer (4/57 '0'), or by the site script udf_recppr3 on a
// serial port (4/57 '1'). The numbers were taken before the save, one per form.
#include <string>

#include "core/outcome.h"
#include "invoices/invoice_print.h"
#include "invoices/sale_data.h"
#include "platform/db/session.h"
#include "platform/device/serial_port.h"
#include "platform/report/renderer.h"

namespace hd::invoices {

int triplicateRowsPerPage();

// A work table (selected; its alias returned) of the sale's lines with `goodname2` the goods name,
// followed by blank rows up to a whole page, the first of them "--- 以下空白 ---".
std::string triplicateLines(db::DataSession& s, db::Cursor& opitem_v, int rowsPerPage);

// The printed tax and untaxed amount: the sale's own, except a duplicate-kind sale with 4/58 '1',
// whose tax is worked out of its tax-included amount at the sale's tax rate.
struct PrintedTax {
    Decimal tax, untaxed;
};
PrintedTax printedTax(const SaleHeader& sale, bool taxOutOfAmount, int amountDecimals);

// The values rprecps and udf_recppr3 read beside the lines.
report::Values triplicateValues(db::Database& db, const SaleHeader& sale, const Decimals& decimals);

// Runs the site program udf_recppr3 over the line table `alias` (its rows), with `values` as its
// variables and the serial-port object `oMscomm1` set to `portNumber`: the triplicate printer on
// a serial port (4/57 '1'). The shipped program is put in place where the site has none. A missing
// program, or one that fails or runs past its time, is a no with what to say (kind W): nothing was
// printed, whatever the sale. What the program says on its way goes through `tell`.
core::Reply runTriplicateProgram(db::DataSession& s, const std::string& alias, report::Values values,
                                 device::SerialPort& port, int portNumber, const core::Tell& tell);

// The triplicate invoice as a document (invoice_print.h): rprecps to the station's default printer,
// its page count asked of the layout first.
Document triplicateDocument();

// Prints the saved sale (the current rows of OUTP_V and its lines); on a serial triplicate printer
// through `zdmscom` at port `pcomport`, its program saying through `tell`; otherwise as
// triplicateDocument(), to the preview where the station has no default printer (`tell` told so
// once). A failure is a no with what to say (kind W).
core::Reply printTriplicate(db::DataSession& s, db::Cursor& outp_v, db::Cursor& opitem_v,
                            device::SerialPort& zdmscom, int pcomport, const core::Tell& tell);

}  // namespace hd::invoices
