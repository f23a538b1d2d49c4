#pragma once
// The invoice list (the window chkrecp): the sales and, with the prepayment module, the prepaid
// top-ups of a date range, in force or void, with their invoice numbers and amounts, in a work
// table the layout rpchkrecp prints.
#include <optional>
#include <string>

#include "platform/db/session.h"
#include "platform/text/dates.h"

namespace hd::invoices {

// The work table: tradedate, schno, tradeno, recpno, taxamount. Made empty in the session; its
// alias is returned ("" when it could not be made).
std::string createInvoiceList(db::DataSession& s);

struct InvoiceListCriteria {
    std::optional<Date> from;  // none: no lower bound
    Date to;
    std::string schno;    // blank: every shift; else the shifts whose name begins with it
    bool voided = false;  // outmark 1, else outmark 0
    bool prepay = false;  // the prepayment module (5/120): the top-ups after the sales
};
// Replaces the rows of the work table: the sales by date, then the top-ups by date. Returns the rows.
long long loadInvoiceList(db::DataSession& s, const std::string& alias, const InvoiceListCriteria& c);

}  // namespace hd::invoices
