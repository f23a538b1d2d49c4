#pragma once
// Report output of the report windows. A window selects the report's data in its data session and
// calls the dispatch with a layout name: `xReport2` (every print bar's hook), `xReport` (the
// receipt and proof prints), `bz_rpt2pdf` (a layout into a PDF file). Layouts are
// `rpt/<name>.rpl` of the working folder; the rows are the session's selected alias, read from its
// first row, and the cursor is left on its first row after each run.
//
//   int nTotpage = -1;                 // count the pages (string 1 position 112 may override)
//   session().select("_rows");         // the rows the window's query made
//   hd::ui::xReport2(session(), lnPrint, "rpdayinout", lnBpageno, lnEpageno, lcXr2exp_prg, nTotpage,
//                    {{"ldBdate", from}, {"ldEdate", to}});
//
// Every dialog and the preview window go through reportUi() (report_ui.h); the layouts and rows
// every output starts from are report_sources.h.
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/outcome.h"
#include "platform/db/session.h"
#include "platform/report/layout.h"
#include "platform/report/list_export.h"
#include "platform/report/renderer.h"
#include "platform/report/row_source.h"
#include "ui/reports/report_sources.h"
#include "ui/reports/report_ui.h"

namespace hd::report {
class ReportDocument;
}

class QWidget;

namespace hd::ui {

// Output kinds of the dispatch.
enum ReportOutput { kOutPrinter = 1, kOutEnginePreview = 2, kOutPreviewWindow = 3, kOutExport = 6 };

struct ReportResult {
    bool ok = true;          // false: something was said to the user and nothing (more) came out
    bool cancelled = false;  // the user cancelled the run: nothing was said, nothing is left
    QString error;
    int pages = 0;      // pages of the last run
    QStringList files;  // files written (PDF, text, exports)
};

// The values a layout reads beside the rows: the caller's variables, `nTotpage`, and the company
// data and business date (`_xtitle`, `_xaddress`, `_xtel`, `_xfax`, `_xtoday`) unless given.
report::Values reportValues(const report::Values& vars, int nTotpage);

// How xReport2 counts pages for the caller's `nTotpage`: 1 and 2 count (2 stood for a run into a
// temporary print file, which gives the same count: both are a run without output), 0 no count
// (the caller's number stands). String 1 position 112 '1' or '2' overrides the caller.
int pageCountMethod(int nTotpage);

// The dispatch of the report windows. Kinds 1, 2 and 3 count the pages into `nTotpage`: first,
// when the layout prints the count; otherwise the output's own run counts them (one run less, and
// a preview shows its first page at once). 1 prints to the current printer without a dialog
// (pages first to last; all when either is 0), 2 the plain preview, 3 the preview window with its
// export toolbar, 6 the window's export program `lcXr2exp_prg` (or, when there is none, the raw
// data or a new program from the template). Other kinds do nothing. Long runs show their progress
// and can be cancelled. A preview closed before all its pages were laid out leaves the count of
// those it laid out.
ReportResult xReport2(db::DataSession& session, int lnPrint, const QString& layout, int lnBpageno,
                      int lnEpageno, const QString& lcXr2exp_prg, int& nTotpage,
                      const report::Values& vars = {});
// A caller without nTotpage: a count of its own, starting at 0, that the caller does not see.
ReportResult xReport2(db::DataSession& session, int lnPrint, const QString& layout, int lnBpageno = 0,
                      int lnEpageno = 0, const QString& lcXr2exp_prg = {}, const report::Values& vars = {});

// A document that prints without a dialog (an invoice, a proof, a receipt, a slip) where this
// station has no printer for it: the preview window with its export tools over the session's
// selected cursor, under the title `title`, at the page's own size, where it is printed or saved
// as PDF as every report is. True when it was printed from there.
bool previewDocument(db::DataSession& session, report::Layout layout, const report::Values& values,
                     const QString& title);

// One preview for a run of documents drawn one after another (the tickets of a sale, a range of
// ticket labels): each add() lays its layout out at once over the session's selected cursor, from
// its first row, with its values, its pages after those before; show() then opens the one preview
// window (its export tools, the pages at their own size) over them all. Nothing opens for a run
// that added no page.
class PreviewRun {
public:
    explicit PreviewRun(db::DataSession& session);
    ~PreviewRun();
    PreviewRun(const PreviewRun&) = delete;
    PreviewRun& operator=(const PreviewRun&) = delete;

    // The layout's pages, after those already added; the renderer's result (a broken layout, a
    // spool that cannot be written).
    report::RenderResult add(const report::Layout& layout, const report::Values& values);
    int pageCount() const;
    // The preview under `title`; true when its print button printed the pages. The pages go with it.
    bool show(const QString& title);

private:
    db::DataSession& session_;
    std::unique_ptr<report::ReportDocument> pages_;
};

// Where no printer is in force for a print without a dialog, the one way every report and document
// goes: the preview window with its export tools over the session's selected cursor, titled
// "<caption>(<why>)", where it is printed (once a printer is there) or saved as PDF. `why` is the
// printer check's reason, `place` where the document's printer is named ("" where it prints to the
// station's own); the first time this program meets that reason and place, `tell` says so before the
// preview opens. A document keeps its page's own size (`ownSize`), a report the preview's fit. True
// when it was printed from the preview. A run of documents gathered into one preview (PreviewRun)
// tells the reason the same way (tellNoPrinter) and takes the title.
struct NoPrinter {
    std::string caption;  // what the user calls it: "電子發票證明聯", "日銷貨統計表"
    std::string why;      // PrinterCheck::why
    std::string place;    // the setting that names its printer; "" for the station's printers
    bool ownSize = true;
    QString title() const;  // "<caption>(<why>)"
};
void tellNoPrinter(const NoPrinter& n, const core::Tell& tell);
bool previewForNoPrinter(db::DataSession& session, report::Layout layout, const report::Values& values,
                         const NoPrinter& n, const core::Tell& tell);
// The reasons told so far are forgotten (tests of the telling).
void forgetPrinterNotices();

// The older dispatch: 1 the printer (with string 1 position 78 '1' a page range asked first, its
// total from `nTotpage`), 2 the plain preview, 3 a conversion: 0 string 1 position 58, 1 the
// spreadsheet list over `list`, 2 nothing, 3 a text file in the temporary folder.
ReportResult xReport(db::DataSession& session, int kind, const QString& layout, int conversion,
                     const int* nTotpage = nullptr, const report::Values& vars = {},
                     const report::ListSpec* list = nullptr);

// The layout into a PDF file. The printer name is kept for the callers ("" or "BZ": the built-in
// PDF writer; every name writes through it). With a password the file is encrypted, or not
// written at all when that cannot be done (said to the user). The display options are accepted
// and never show anything: no confirmation, no save-as, no settings, no progress.
ReportResult bz_rpt2pdf(db::DataSession& session, const QString& pdfPrinter, const QString& layout,
                        const QString& outputFile, const QString& userPassword = {},
                        const QString& ownerPassword = {}, bool confirmOverwrite = false,
                        bool showSaveAs = false, bool showSettings = false, bool showPdf = false,
                        bool showProgress = false, bool showProgressFinished = false,
                        const report::Values& vars = {});

// The list variables with the title block filled from the settings: company name, address,
// telephone and fax, the business date as shown, the English switch.
report::ListSpec listSpec();
// `eprint` over the session's selected cursor from its current row on, into `path` (empty: a
// temporary .xlsx), then the workbook for the user. A malformed column is said and stops it.
report::ListResult eprint(db::DataSession& session, const report::ListSpec& spec, const QString& path = {});

// The decimals of quantities, prices and amounts as they stand now, as layouts read them:
// cQtydec, cPridec, cAmodec.
report::Values decimalValues();

}  // namespace hd::ui
