#pragma once
// The invoice list (the window chkrecp): the sales and, with the prepayment module, the prepaid
// top-ups of a date range, in force or void, with their invoice numbers and amounts, in a work
// table the layout rpchkrecp prints.
#include <functional>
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

// The export run's list (erecpupt): tradedate, schno, tradeno, recpno, taxamount, ttype ("銷貨" or
// "預收"), transmk, btransmk, selmk (the tick), prtmark. Made empty; its alias is returned.
std::string createExportList(db::DataSession& s);
// The invoiced documents (a blank recpno left out) by the criteria, a shift agreeing with the
// stored one over the shorter of the two; top-ups after sales, their marks shown as 0; none ticked.
long long loadExportList(db::DataSession& s, const std::string& alias, const InvoiceListCriteria& c);

struct ExportResult {
    int written = 0, skipped = 0;
};
// The ticked rows in list order: the issue (or, with `voided`, the cancel) file of each sale through
// recptranxml, and its transmk (btransmk) set once written. Top-ups have no message of their own
// and are skipped: their receipt number is not a sale's. `progress` gets the note of each row.
struct Decimals;
struct XmlFolders;
ExportResult transferInvoices(db::DataSession& s, const std::string& alias, bool voided, const Decimals& d,
                              const XmlFolders& folders, const std::string& workDir,
                              const std::function<void(const std::string&)>& progress = {});

}  // namespace hd::invoices
