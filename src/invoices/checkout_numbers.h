#pragma once
// The invoice numbers of a sale at checkout, by the invoice device of the station: the triplicate
// printer's print button (`prnbtn`), one number per form of the serial invoice, one number for an
// e-invoice. Each works on the open sale, the current row of the cashier's OUTP_V, and writes
// `recpno` and `rem` there; numbers are taken at once, outside the save, and stay taken when the
// sale is not saved in the end. Refusals are handed back, and what is said on the way is told, for
// the checkout's window to show.
#include <functional>
#include <string>
#include <vector>

#include "core/outcome.h"
#include "invoices/serial_invoice.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"

namespace hd::invoices {

// What the print button reads of the cashier window.
struct PrnbtnInput {
    int lines = 0;           // lines the sale holds now (cancelled ones do not count)
    std::string taxKindBox;  // "三聯", "二聯" or "零稅"; any other text counts as "零稅"
    Decimal totalBox;        // the total shown
    Date saleDate;           // the date box
};

// The triplicate printer's numbers (4/16 '1', 4/1 '0'): stamps moneypay, taxmark, curtype and
// exrate, then takes one number per page of 4/59 lines from track 1 (tax kind 1 or a shared
// track), or one number from track 2 (tax kind 2). Yes when the sale may be saved, no with the
// refusal. A lines-per-page setting below 1 is refused, naming 4/59, before any number.
core::Reply prnbtn(db::Database& db, db::Cursor& outp_v, const PrnbtnInput& in);

// The cashier's invoice-change action (right "發票更換", 5/1 or 6/1 on, the invoice management
// menu). False when it was refused: checkout then stops without saving.
using InvoiceChange = std::function<bool()>;

// Path C, the serial invoice printer (4/1 '1'): checks the allocation in use; when printing, takes
// one number per form along `rows` (the sale's serial invoice): before each row of a form still to
// be numbered, a test that the track has a number left; at each form end, the take. An empty or
// used-up track is told through `tell` (as is a refused allocation the change put in use), then
// runs `change` and goes on with the allocation in use then. No: the sale is not to be saved, with
// the refusal of the allocation when there is one. `printing`: the cashier chose to print.
core::Reply serialCheckoutNumbers(db::Database& db, db::Cursor& outp_v, const std::vector<SerialRow>& rows,
                                  bool printing, const InvoiceChange& change, const core::Tell& tell);

// Path D, the e-invoice (6/1 and 6/2 '1'): when printing, checks the allocation in use (both tracks)
// and takes one number from track 2. Not printing: no check and no number. No: not to be saved.
core::Reply einvoiceCheckoutNumber(db::Database& db, db::Cursor& outp_v, bool printing);
// The take of that number alone, for a caller inside its save's write transaction (the number goes
// back with it when the save rolls back): the refusal, nothing with `number` set when taken.
core::Outcome takeEinvoiceNumber(db::Database& db, const std::string& machno, const Date& saleDate,
                                 std::string& number);

}  // namespace hd::invoices
