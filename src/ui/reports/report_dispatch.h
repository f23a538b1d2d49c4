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
// Every dialog and the preview window go through reportUi(): the program leaves it empty and gets
// the real windows; tests set functions that answer them, so nothing offscreen ever waits.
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

class QWidget;

namespace hd::ui {

class ReportProgress;
class ZdPreview;
struct CusOptions;

// Output kinds of the dispatch.
enum ReportOutput { kOutPrinter = 1, kOutEnginePreview = 2, kOutPreviewWindow = 3, kOutExport = 6 };

// A window's export program `ex_<form set>` as it is run: over the report's data (the selected
// alias of `session`), knowing the layout and the page range.
struct ExportProgram {
    QString name;       // "ex_pctm"
    QStringList files;  // its files in the program folder
    QString layout;
    int firstPage = 0, lastPage = 0;
    db::DataSession* session = nullptr;
    std::string alias;
};

// The steps that show a window or a dialog. Empty members: the real window, modally.
struct ReportUi {
    // The preview window, built; shows it and returns when it is closed. Its pages are rendered
    // once it is on show (ZdPreview::run), or by finishRendering().
    std::function<void(ZdPreview&)> showPreview;
    // A run's progress as it begins, and every step of it before its window is brought up to date
    // (tests read the text and cancel here).
    std::function<void(ReportProgress&)> progressStarted;
    std::function<void(ReportProgress&, const report::RenderProgress&)> progressStep;
    // The page-range window of the print bar and of the preview's print; answers lcPagescope.
    std::function<QString(QWidget* parent, const QString& caption)> askPageScope;
    // The export dialog over one options record; the answer is left in the record.
    std::function<void(CusOptions& options, const QString& hint)> askExportOptions;
    // The file of the preview's open command; empty: cancelled.
    std::function<QString(QWidget* parent)> askReportFile;
    // The page set-up and printer-choice dialogs over a printer; false: cancelled.
    std::function<bool(QPrinter&)> pageSetupDialog;
    std::function<bool(QPrinter&)> printerDialog;
    // The printer choice of a name box (choosePrinterName): the chosen name, nullopt: cancelled.
    std::function<std::optional<QString>(const QString& preset)> printerNameDialog;
    // The page-number prompt of xReport: the fields come preset and are read back.
    std::function<void(int total, int& first, int& last)> askPageNumbers;
    // Runs a window's export program. Empty: the script host runs it (export_program.h).
    std::function<bool(const ExportProgram&)> runExportProgram;
    // Hands a message to the mail client; false: the mail service failed, with the reason as the
    // user reads it in `why`. Empty: none installed.
    std::function<bool(const QString& to, const QString& subject, const QString& text,
                       const QString& attachment, QString* why)>
        sendMail;
};
ReportUi& reportUi();
// The message of a mail the mail client did not take: `said` as the window words it, with the
// client's reason on the line below ("原因:…") when it gave one.
QString mailFailure(const QString& said, const QString& why);

struct ReportResult {
    bool ok = true;          // false: something was said to the user and nothing (more) came out
    bool cancelled = false;  // the user cancelled the run: nothing was said, nothing is left
    QString error;
    int pages = 0;      // pages of the last run
    QStringList files;  // files written (PDF, text, exports)
};

// The report folder of the working folder; the shipped layouts are copied into it when missing.
QString reportFolder();
// The layout of that name; nullopt with the message text in `error` ("W…").
std::optional<report::Layout> loadReportLayout(const QString& name, QString* error);

// Rows as every output of the dispatch hands them on (prints, previews, PDF and text files, the raw
// data, export programs, spreadsheet lists): the fields the signed-in account's rights withhold
// (core::withheldFields) are left out (`Leave`, for the raw data and export programs) or empty
// (`Empty`, for layouts and lists, which still run), whatever the report and its layout.
std::unique_ptr<report::RowSource> withheldRows(std::unique_ptr<report::RowSource> rows,
                                                report::WithheldColumns::Mode how);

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

// Where no printer is in force for a print without a dialog, the one way every report and document
// goes: the preview window with its export tools over the session's selected cursor, titled
// "<caption>(<why>)", where it is printed (once a printer is there) or saved as PDF. `why` is the
// printer check's reason, `place` where the document's printer is named ("" where it prints to the
// station's own); the first time this program meets that reason and place, `tell` says so before the
// preview opens. A document keeps its page's own size (`ownSize`), a report the preview's fit. True
// when it was printed from the preview.
struct NoPrinter {
    std::string caption;  // what the user calls it: "電子發票證明聯", "日銷貨統計表"
    std::string why;      // PrinterCheck::why
    std::string place;    // the setting that names its printer; "" for the station's printers
    bool ownSize = true;
};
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

// A fresh temporary path (tempfile 'F') with `suffix` (".csv"), its folder made.
QString tempPath(const QString& suffix);

}  // namespace hd::ui
