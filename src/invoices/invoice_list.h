#pragma once
// The invoice list (the window chkrecp): the sales and, with the prepayment module, the prepaid
// top-ups of a date range, in force or void, with their invoice numbers and amounts, in a work
// table the layout rpchkrecp prints.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/outcome.h"
#include "platform/db/session.h"
#include "platform/text/dates.h"

namespace hd::invoices {

// The work table: tradedate, schno, tradeno, recpno, taxamount. Made empty in the session; its
// alias is returned ("" when it could not be made).
std::string createInvoiceList(db::DataSession& s, const core::Tell& tell);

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
std::string createExportList(db::DataSession& s, const core::Tell& tell);
// The invoiced documents (a blank recpno left out) by the criteria, a shift agreeing with the
// stored one over the shorter of the two; top-ups after sales, each with its own marks; none ticked.
long long loadExportList(db::DataSession& s, const std::string& alias, const InvoiceListCriteria& c);

struct ExportResult {
    int ticked = 0, written = 0, skipped = 0;
    // Why the skipped were: folders that could not be written, a seller without a business number,
    // documents no longer there.
    std::vector<std::string> folders;
    bool noSellerId = false;
    int missing = 0;
};
// The ticked rows in list order: the issue (or, with `voided`, the cancel) file of each sale or
// top-up, the same message for both, and its transmk (btransmk) set in its own table once written.
// `progress` gets the note of each row.
struct Decimals;
struct XmlFolders;
ExportResult transferInvoices(db::DataSession& s, const std::string& alias, bool voided, const Decimals& d,
                              const XmlFolders& folders, const std::string& workDir,
                              const std::function<void(const std::string&)>& progress = {});
// What the run tells the user: the written and unwritten counts and why; a run that wrote nothing
// is a failure (a warning) naming the folders it could not write; nothing ticked says so.
core::Outcome exportMessage(const ExportResult& r);

}  // namespace hd::invoices
