#pragma once
// Where a document that prints without a dialog goes (an invoice, an e-invoice proof, a receipt,
// a slip, a label): a layout of the report folder (rpt/<name>.rpl of the working folder), drawn
// over a cursor of the session with named values, to the printer named for it or the station's
// default one. Where the station has no such printer the document is shown in the report preview,
// where it is printed or saved as PDF as every report is; the user is told so once. The output is a
// seam: the program prints; tests write pictures and PDFs and look at them.
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/named/entry.h"
#include "core/outcome.h"
#include "invoices/sale_data.h"
#include "platform/db/session.h"
#include "platform/report/layout.h"
#include "platform/report/renderer.h"
#include "ui/reports/printer.h"
#include "ui/reports/report_dispatch.h"

namespace hd::ui {
class PreviewRun;
}

namespace hd::invoices {

// Whether a printer is there to print to, and the rule (ui/reports/printer.h).
using ui::checkPrinter;
using ui::PrinterCheck;

class LayoutOutput {
public:
    virtual ~LayoutOutput() = default;
    // Whether `printer` ("" for the station's default) can be printed to. An output of a test stands
    // for a printer that is there.
    virtual PrinterCheck printerFor(const std::string& printer) {
        (void)printer;
        return {};
    }
    // `printer`: a printer's name, or "" for the printer in force.
    virtual report::RenderResult print(const report::Layout& layout, report::RowSource& rows,
                                       const report::RenderOptions& options, const std::string& printer) = 0;
};

// The printers of the system (QPrinter; the named one when the station has it, else the default).
// A failure says, in Chinese, the printer and the state it reports.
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

// A document that prints without a dialog.
struct Document {
    std::string caption;  // what the user calls it: "電子發票證明聯", "收據1", "入場單"
    QString layout;       // rpt/<layout>.rpl
    std::string printer;  // the printer named for it; "" for the station's default
    // The setting that names its printer, for the messages that send the user there; none when the
    // document always goes to the station's default printer.
    std::optional<settings::named::Entry> printerSetting;
    bool countPages = false;  // a first run without output gives the layout its page count (nTotpage)
};

// What came of a document's print.
struct DocumentPrint {
    bool printed = false;    // it went to a printer, directly or from the preview
    bool previewed = false;  // no printer for it: it was shown in the preview
    core::Outcome said;      // why it was not printed (kind W), in Chinese, with the setting to mend
    bool failed() const { return static_cast<bool>(said); }
};

// Prints `doc` over the rows of `alias` (from its first row) with `values`. Without its printer it
// is shown in the report preview as every report is (ui::previewForNoPrinter); the first time this
// program meets that reason (the printer and the setting naming it), `tell` is told so before the
// preview opens. A layout that is missing or broken, or a printer that fails, is what `said` tells.
DocumentPrint printDocument(db::DataSession& s, const std::string& alias, const Document& doc,
                            const report::Values& values, const core::Tell& tell);

// A run of documents printed one after another (the tickets of a sale): each goes to its printer
// as printDocument sends it; those this station has no printer for are laid out at once and
// gathered, and finish() (or the run's end) shows them all in one preview (ui::PreviewRun), their
// pages in the order they were printed, under the first one's caption and reason. The reason is
// told as printDocument tells it.
class DocumentRun {
public:
    DocumentRun(db::DataSession& s, core::Tell tell);
    ~DocumentRun();
    DocumentRun(const DocumentRun&) = delete;
    DocumentRun& operator=(const DocumentRun&) = delete;

    // `previewed` when it was gathered for the preview; `printed` only when it went to a printer.
    DocumentPrint print(const std::string& alias, const Document& doc, const report::Values& values);
    // The one preview of what was gathered (nothing when nothing was); true when it was printed
    // from there.
    bool finish();

private:
    db::DataSession& s_;
    core::Tell tell_;
    std::unique_ptr<ui::PreviewRun> gathered_;
    QString title_;
};

// The reasons told so far are forgotten (tests of the telling).
using ui::forgetPrinterNotices;

// The second line of a message that sends the user to a setting: "請至 <window → page → item> 設定".
std::string settingLine(const settings::named::Entry& e);

}  // namespace hd::invoices
