#pragma once
// The back-office correction of a saved sale's header, without a window: the fields the
// adjustment shows, read by number, and their write after the payment checks.
#include <optional>
#include <string>

#include "core/outcome.h"
#include "platform/db/database.h"
#include "platform/text/dates.h"
#include "platform/text/decimal.h"
#include "sales/returns.h"

namespace hd::sales {

struct SaleAdjustment {
    std::string tradeno, tradetime, recpno, idno, crdno, rem;
    Date tradedate;
    Decimal tamount, cashpay, billpay, crdpay, othpay1, othpay2, othpay3, retcash, moneypay;
    int outmark = 0;
    // The change stamp as read: the write is refused when another station changed the sale since.
    Date editdate;
    std::string edittime;
};

// The sale whose number is `tradeno` (trimmed, at most 10 characters); any document, returns too.
std::optional<SaleAdjustment> loadAdjustment(db::Database& db, const std::string& tradeno);

// Checks the boxes and writes them over the loaded sale in one statement, stamping the change
// date and time; the sale's record of what each payment kind kept follows (cashier::reviseKept).
// After the payment checks, a changed date, invoice number or invoice remark is refused when the
// date falls outside the period of an invoice the sale would carry (invoices::invoiceDateRefusal).
// The void box runs the invoice void: ticked on a document in force, it is voided in the same
// transaction as invoices::voidDocument voids it (its stock, balances, points, days, tickets and
// stays, or what a return withdrew, given back), and refused as that refuses (a sale with returns in
// force, a return a reopened sale took over); cleared on a void document whose void gave something
// back, refused. `loaded` is the sale as it was read (nullopt: none is loaded). Yes when the row
// was written; what the window says either way.
core::Reply confirmAdjustment(db::Database& db, const std::optional<SaleAdjustment>& loaded,
                              const SaleAdjustment& boxes, const Now& now = systemNow);

}  // namespace hd::sales
