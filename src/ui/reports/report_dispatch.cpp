/*
 * Turns a report request into output: a printer run, a preview window, a PDF, a text file, a
 * spreadsheet list or a run of the window's export program. The two main entries load the layout
 * by name, settle the page total and the values the layout reads, then hand the selected cursor's
 * rows to the report library and return a ReportResult. The cursor is shared state: a run moves
 * it, so the layout runs put it on its first row before and after. Failures are told to the user
 * where they arise and also returned, so callers need not repeat them, while a cancelled run stays
 * silent. PreviewRun gathers several renders in one document and shows them together, and the
 * printer path falls back to a preview when no printer is in force.
 */
#include "ui/reports/report_dispatch.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <set>

#include "core/accounts.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/basic.h"
#include "core/sitefiles.h"
#include "core/tables.h"
#include "platform/report/cursor_source.h"
#include "platform/report/default_layouts.h"
#include "platform/report/desktop.h"
#include "platform/report/document.h"
#include "platform/report/outputs.h"
#include "ui/controls/dialog_kit.h"
#include "ui/dialogs/file_written.h"
#include "ui/forms/show_outcome.h"
#include "ui/reports/export_program.h"
#include "ui/reports/pagesetup.h"
#include "ui/reports/printer.h"
#include "ui/reports/report_progress.h"
#include "ui/reports/zdpreview.h"

namespace hd::ui {

namespace {

// The first character of the text is a kind letter, not part of the sentence: W, S, C and Y are
// used here, and Y goes with `nchoice`, which receives the answer.
int say(const QString& text, int* nchoice = nullptr) {
    return core::msgbox(text.toStdString(), nchoice);
}

// Without a selected cursor this does nothing, so callers need no test of their own.
void toTop(db::DataSession& s) {
    if (db::Cursor* c = s.current()) c->goTop();
}

using Withheld = report::WithheldColumns::Mode;

// The selected cursor's rows from its first row, without what the account may not see (`how`); no
// cursor selected: no rows.
std::unique_ptr<report::RowSource> rowsOf(db::DataSession& s, Withheld how = Withheld::Empty) {
    if (db::Cursor* c = s.current()) return withheldRows(std::make_unique<report::CursorRowSource>(*c), how);
    return std::make_unique<report::MemoryRowSource>(std::vector<report::Column>{},
                                                     std::vector<std::vector<QVariant>>{});
}

// The rows of a cursor from its current row on (the list export starts where the caller stands).
class CursorFromCurrent : public report::RowSource {
public:
    // The column list is taken once, through a temporary source used for nothing else. The cursor
    // itself is held by reference and must outlive this object.
    explicit CursorFromCurrent(db::Cursor& c) : c_(c), cols_(report::CursorRowSource(c).columns()) {}
    std::vector<report::Column> columns() const override { return cols_; }
    // The first call does not move: a cursor standing on row 5 gives rows 5, 6, 7 and so on. A
    // cursor already at its end gives no rows.
    bool next() override {
        // A refused move ends the rows rather than giving the same row again.
        if (started_ && !c_.skip()) return false;
        started_ = true;
        return !c_.eof();
    }
    QVariant value(int i) const override { return report::CursorRowSource::toVariant(c_.value(i)); }

private:
    db::Cursor& c_;
    std::vector<report::Column> cols_;
    // False until the first next(), which is how that call knows to keep the caller's row.
    bool started_ = false;
};

// Only builds the path below the work folder; nothing is created or checked.
QString workFolder(const char* sub) {
    return QString::fromStdString((core::globals().workDir / sub).string());
}

// Files of the folder named `stem`, with or without an extension, in any case.
QStringList filesNamed(const QString& folder, const QString& stem) {
    QStringList out;
    // An empty stem would otherwise match names that begin with a dot.
    if (stem.isEmpty()) return out;
    const QDir dir(folder);
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files)) {
        // For the stem "stdrptexport" this takes "stdrptexport", "STDRPTEXPORT.PRG" and
        // "stdrptexport.prg.bak", but not "stdrptexport2.prg". The size test comes first so that
        // at() stays within the name.
        const QString n = fi.fileName();
        if (n.compare(stem, Qt::CaseInsensitive) == 0 ||
            (n.size() > stem.size() && n.at(stem.size()) == '.' &&
             n.left(stem.size()).compare(stem, Qt::CaseInsensitive) == 0))
            out << fi.absoluteFilePath();
    }
    return out;
}

// Shows the message and returns it as the error without its kind letter: "WExport failed:" becomes
// "Export failed:". The message must therefore begin with such a letter, or its first real
// character is lost.
ReportResult failed(const QString& message) {
    say(message);
    ReportResult r;
    r.ok = false;
    r.error = message.mid(1);
    return r;
}

// Sets `cancelled` beside ok = false so that a caller can tell a user's stop from a fault; no
// message box appears.
ReportResult cancelledRun() {
    ReportResult r;
    r.ok = false;
    r.cancelled = true;
    r.error = "cancelled";
    return r;
}

// The report as the user calls it: the title of the window that prints it.
std::string reportCaption() {
    // There may be no active window, or one with a blank title; both end in the general word for a
    // report.
    const QWidget* w = QApplication::activeWindow();
    const QString title = w ? w->windowTitle().trimmed() : QString();
    return (title.isEmpty() ? tr2("報表", "The report") : title).toStdString();
}

// A layout that does not run, as the user is told: the report, its layout file and what the
// renderer found, for whoever mends the layout.
QString layoutFault(const std::string& caption, const QString& layoutName, const QString& error) {
    // The leading W is the kind letter that failed() strips. The renderer's error is added after
    // arg(), so a percent sign in it is left as it is.
    return QString::fromStdString("W" + caption) +
           tr2("無法產生:報表格式檔 %1 有誤,請修正:", " cannot be made: the report layout %1 is wrong: ")
               .arg(layoutName.trimmed()) +
           error;
}

// A run that laid the pages out (a count, a printout): what it gave, or why nothing came of it.
ReportResult fromRender(const report::RenderResult& r, const QString& layoutName = {}) {
    // Cancelling is tested before ok, otherwise a run stopped by the user would be reported as a
    // faulty layout.
    if (r.cancelled) return cancelledRun();
    if (!r.ok) return failed(layoutFault(reportCaption(), layoutName, r.error));
    ReportResult out;
    out.pages = r.pages;
    out.files = r.files;
    return out;
}

QString waitText() {
    return tr2("C報表資料整理中,請稍後!....", "CReport data compilation, please wait!....");
}

// `countAll` is for a run whose page count the caller takes as the report's total even though only
// a range is printed.
report::RenderOptions runOptions(const report::Values& values, const report::PageRange& range,
                                 ReportProgress& progress, bool countAll = false) {
    report::RenderOptions o;
    o.values = values;
    o.range = range;
    o.progress = progress.callback();
    o.countAll = countAll;
    return o;
}

report::PageRange printRange(int first, int last) {
    // A zero at either end means all pages, so 5 and 0 print everything. Ends given backwards are
    // swapped: 20 and 1 become 1 to 20.
    if (first == 0 || last == 0) return {};
    return {std::min(first, last), std::max(first, last)};
}

// Pages drawn for nothing: whether the layout itself runs.
class Discard : public report::PageSink {
public:
    // Returning true lets the run go on to the last page, so a fault on a late page is found too.
    bool page(const report::Page&) override { return true; }
};

void present(ZdPreview& w, db::DataSession& s);

// A report to the printer in force; without one, to the preview (previewForNoPrinter). A printer
// that fails, or a layout that cannot be drawn, is said in the user's words with where to mend it.
ReportResult toPrinter(const QString& layoutName, const report::Layout& layout, db::DataSession& s,
                       const report::RenderOptions& options) {
    // Taken before anything opens, because a preview or message box shown later could be the
    // active window and give its own title.
    const std::string caption = reportCaption();
    // The fallback needs a QApplication, since a preview is a widget; under a plain
    // QCoreApplication the run goes on to the printer.
    if (const PrinterCheck check = printerInForce();
        !check.ok && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        toTop(s);
        previewForNoPrinter(s, layout, options.values, {caption, check.why, "", false}, &showOutcome);
        toTop(s);
        return {};
    }
    // This is the shared printer, so settings left on it by an earlier dialog are still there.
    QPrinter& p = currentPrinter();
    p.setPrintRange(QPrinter::AllPages);  // the range is ours, not the last dialog's
    auto rows = rowsOf(s);
    const report::RenderResult r = report::printReport(layout, *rows, p, options);
    toTop(s);
    if (r.ok || r.cancelled) return fromRender(r);
    // The layout's own fault, or the printer's: every page drawn and thrown away tells them apart.
    rows = rowsOf(s);
    // The trial run keeps the same values and range, with a fresh row source because the first one
    // has been read. Its progress callback is cleared, so it neither moves the progress window nor
    // can be cancelled from it.
    Discard discard;
    report::RenderOptions dryRun = options;
    dryRun.progress = {};
    const report::RenderResult dry = report::render(layout, *rows, dryRun, &discard);
    toTop(s);
    if (!dry.ok) return failed(layoutFault(caption, layoutName, dry.error));
    // With the layout cleared, a printer set to write a PDF file points to the file; otherwise the
    // named printer is asked what is wrong.
    const QString trouble = p.outputFormat() == QPrinter::PdfFormat && !p.outputFileName().isEmpty()
                                ? tr2("檔案「%1」無法寫入", "the file %1 cannot be written").arg(p.outputFileName())
                                : printerTrouble(p.printerName());
    return failed(QString::fromStdString("W" + caption) + tr2("列印失敗:", " was not printed: ") + trouble +
                  tr2("\n請檢查印表機,或按「印表機設定」改選印表機", "\nCheck the printer, or choose another one with Printer setup"));
}

// The preview on show (or handed to the test's answer) until it is closed.
void present(ZdPreview& w, db::DataSession& s) {
    // The preview reads the same session, so the cursor can stand anywhere once it closes; hence
    // the toTop() after either branch.
    if (reportUi().showPreview)
        reportUi().showPreview(w);
    else
        w.run();
    toTop(s);
}

// The pages the preview laid out.
int showPreview(const QString& layout, db::DataSession& s, const report::Values& values, bool exportTools) {
    ZdPreview w(layout, s, values, exportTools, QApplication::activeWindow());
    present(w, s);
    // Read after the window has closed, so it covers what was laid out while it was open.
    return w.renderedPages();
}

}  // namespace

// Takes a layout already in hand instead of a name. The result tells the caller whether the user
// printed from this window, not whether it opened.
bool previewDocument(db::DataSession& s, report::Layout layout, const report::Values& values,
                     const QString& title) {
    ZdPreview w(std::move(layout), s, values, true, QApplication::activeWindow());
    w.setWindowTitle(title);
    w.setZoom(1.0);  // a slip or an invoice at its own size, not stretched over the screen
    present(w, s);
    return w.printedHere();
}

namespace {

// Pages that join those a document already holds.
class AppendingSink : public report::PageSink {
public:
    explicit AppendingSink(report::ReportDocument& d) : doc_(d) {}
    bool page(const report::Page& p) override {
        // A refused page sets the sink's error and returns false, which ends the run instead of
        // losing pages unnoticed.
        if (doc_.append(p)) return true;
        error = "the report document cannot be written to the temporary folder";
        return false;
    }

private:
    report::ReportDocument& doc_;
};

}  // namespace

PreviewRun::PreviewRun(db::DataSession& s) : session_(s), pages_(std::make_unique<report::ReportDocument>()) {}
// Defined here, where document.h makes ReportDocument a complete type, as the unique_ptr needs to
// delete it.
PreviewRun::~PreviewRun() = default;

// Appends one render to the pages gathered so far. A fault is only returned, not shown, so the
// caller must look at the result. Calls belong before show(), which gives the document away.
report::RenderResult PreviewRun::add(const report::Layout& layout, const report::Values& values) {
    toTop(session_);
    auto rows = rowsOf(session_);
    AppendingSink sink(*pages_);
    report::RenderOptions o;
    o.values = values;
    const report::RenderResult r = report::render(layout, *rows, o, &sink);
    toTop(session_);
    return r;
}

int PreviewRun::pageCount() const {
    // After show() has moved the document out, pages_ is null and the count is 0.
    return pages_ ? pages_->pageCount() : 0;
}

// Works once for a set of pages: the document moves into the window, so a second call finds no
// pages and returns false. The title must be set before that move.
bool PreviewRun::show(const QString& title) {
    if (pageCount() == 0) return false;
    pages_->title = title;
    ZdPreview w(std::move(pages_), session_, true, QApplication::activeWindow());
    w.setWindowTitle(title);
    w.setZoom(1.0);  // labels and slips at their own size, not stretched over the screen
    present(w, session_);
    return w.printedHere();
}

namespace {

// Reasons already told since the program started or since forgetPrinterNotices(), kept as
// "why|place".
std::set<std::string>& toldReasons() {
    static std::set<std::string> told;
    return told;
}

}  // namespace

QString NoPrinter::title() const {
    return QString::fromStdString(caption + "(" + why + ")");
}

void tellNoPrinter(const NoPrinter& n, const core::Tell& tell) {
    // `tell` is tested first, so a call without it does not mark the reason as told. The same
    // reason with another place counts as new and is told again.
    if (!tell || !toldReasons().insert(n.why + "|" + n.place).second) return;
    std::string text =
        n.caption + "改在預覽視窗顯示:" + n.why + "。\n可在預覽視窗列印或存成PDF;要直接印出,請在本機安裝印表機";
    // With a place named, the user is sent there to choose the printer; without one, the advice is
    // to make it the system's default.
    text += n.place.empty() ? "並設為預設印表機" : ",並至 " + n.place + " 指定";
    tell(core::Outcome::info(text));
}

bool previewForNoPrinter(db::DataSession& s, report::Layout layout, const report::Values& values,
                         const NoPrinter& n, const core::Tell& tell) {
    tellNoPrinter(n, tell);
    // A document with its own size goes through previewDocument, which sets the zoom to 1.0; the
    // others keep the window's own zoom.
    if (n.ownSize) return previewDocument(s, std::move(layout), values, n.title());
    ZdPreview w(std::move(layout), s, values, true, QApplication::activeWindow());
    w.setWindowTitle(n.title());
    present(w, s);
    return w.printedHere();
}

void forgetPrinterNotices() {
    toldReasons().clear();
}

namespace {

// Kind 6: the window's export program, or the raw data, or a new program from the template.
ReportResult exportProgram(db::DataSession& s, const QString& layout, int first, int last,
                           const QString& prg) {
    ReportResult res;
    const QString name = prg.trimmed();
    const QString folder = workFolder("prg");
    QStringList files;  // along the search path, the program folder among it
    for (const auto& f : core::findSiteFiles(name.toStdString())) files << QString::fromStdString(f.string());
    if (!files.isEmpty()) {
        // A program was found: it gets the rows from the top, the selected cursor's name and the
        // page range as the caller gave it, without the swap printRange() makes. Its answer alone
        // decides ok.
        toTop(s);
        ExportProgram call{name, files, layout, first, last, &s, s.selected()};
        res.ok = reportUi().runExportProgram ? reportUi().runExportProgram(call) : runExportProgram(call);
        return res;
    }
    // Any answer but yes falls through to the second question, which offers to make the program
    // file instead.
    int nchoice = 0;
    say(tr2("Y匯出格式檔未製作,檔名:", "YExport format file is not produced,filename:") + prg +
            tr2("  !以原始資料匯出EXCEL", "  !Export raw excel data"),
        &nchoice);
    if (nchoice == core::kYes) {
        // Every visible row, every field the account may see, with the field names first.
        const QString path = tempPath(".csv");
        // Withheld::Leave, unlike the default used for layouts, drops the withheld fields from the
        // file, so their names do not appear in its first line.
        toTop(s);
        auto rows = rowsOf(s, Withheld::Leave);
        ReportProgress progress(waitText());
        // update() returning false stops the rows. The file then merely looks short, which is why
        // cancelled() is asked before r.ok below.
        report::ProgressRows counted(*rows, [&](long long n) { return progress.update({false, n, 0}); });
        const report::RenderResult r = report::writeRowsCsv(counted, path);
        toTop(s);
        if (counted.cancelled()) {
            QFile::remove(path);
            return cancelledRun();
        }
        if (!r.ok) return failed(tr2("W匯出失敗:", "WExport failed:") + r.error);
        // Without a spreadsheet program the user is told where the file is.
        if (!report::excelopen(path, 1))
            tellFileWritten(tr2("S資料已匯出至:", "SThe data is exported to: "), path);
        res.files << path;
        return res;
    }
    nchoice = 0;
    say(tr2("Y自動產生匯出格式檔:", "YAutomatically generate the export format file:") + name, &nchoice);
    // Declining both offers is no failure: the result comes back without files and without an
    // error.
    if (nchoice != core::kYes) return res;
    const QString stem = "stdrptexport";
    // Must come before the lookup, which reads the same folder.
    installExportTemplate(folder);
    const QStringList templ = filesNamed(folder, stem);
    if (templ.isEmpty())
        return failed(tr2("W匯出格式範本 prg/stdrptexport 不存在,無法自動產生",
                          "WThe export template prg/stdrptexport is missing: nothing was generated"));
    for (const QString& t : templ) {
        // The template's extension is carried over: "stdrptexport.prg" leaves ".prg", so for the
        // name "ex_stock" the copy is "prg/ex_stock.prg".
        const QString rest = QFileInfo(t).fileName().mid(stem.size());  // "" or ".prg" …
        const QString target = folder + "/" + name + rest;
        // QFile::copy refuses to overwrite, so an older file of that name has to go first.
        QFile::remove(target);
        if (!QFile::copy(t, target))
            return failed(tr2("W檔案無法寫入:", "WThe file cannot be written:") + target);
        res.files << target;
    }
    say(tr2("S自生匯出格式檔:", "SAutomatically generate the export format file:") + "prg/" + name + ".*" +
        tr2(" 已完成,修改格式請至調整功能修改",
            " Completed, modify the format to adjust the function to modify"));
    return res;
}

}  // namespace

report::Values reportValues(const report::Values& vars, int nTotpage) {
    const core::Globals& g = core::globals();
    report::Values v = vars;
    // nTotpage replaces an entry of that name in `vars`, while the put() calls below only fill
    // gaps: a caller that passes its own _xtitle keeps it.
    v.insert("nTotpage", nTotpage);
    auto put = [&](const char* key, const QVariant& value) {
        if (!v.contains(key)) v.insert(key, value);
    };
    put("_xtitle", QString::fromStdString(g.textOf(&core::SettingsValues::_xtitle)));
    put("_xaddress", QString::fromStdString(g.textOf(&core::SettingsValues::_xaddress)));
    put("_xtel", QString::fromStdString(g.textOf(&core::SettingsValues::_xtel)));
    put("_xfax", QString::fromStdString(g.textOf(&core::SettingsValues::_xfax)));
    // An unset date goes in as a null value rather than as an invalid QDate.
    put("_xtoday", g._xtoday.isEmpty()
                       ? QVariant()
                       : QVariant(QDate(g._xtoday.year(), g._xtoday.month(), g._xtoday.day())));
    return v;
}

// A setting of 1 or 2 overrides the argument. Otherwise 0 and -2 give 1, -1 gives 2, and any other
// number, such as 12, gives 0: no counting, the caller's total stands. xReport2 only asks whether
// the result is zero.
int pageCountMethod(int nTotpage) {
    const int m = settings::choice(settings::named::pageCountMethod);
    if (m == 1) return 1;
    if (m == 2) return 2;
    if (nTotpage == 0 || nTotpage == -2) return 1;
    if (nTotpage == -1) return 2;
    return 0;
}

ReportResult xReport2(db::DataSession& s, int lnPrint, const QString& layoutName, int lnBpageno,
                      int lnEpageno, const QString& lcXr2exp_prg, int& nTotpage, const report::Values& vars) {
    // Comes before the layout is loaded, since the export program needs only its name.
    if (lnPrint == kOutExport) return exportProgram(s, layoutName, lnBpageno, lnEpageno, lcXr2exp_prg);
    if (lnPrint != kOutPrinter && lnPrint != kOutEnginePreview && lnPrint != kOutPreviewWindow) return {};

    QString err;
    const auto layout = loadReportLayout(layoutName, &err);
    if (!layout) return failed(err);

    // The wait text is the progress window's: it shows while the run lasts and goes with it.
    auto progress = std::make_unique<ReportProgress>(waitText());
    // Must be read before nTotpage is reset below, because the request to count is in its incoming
    // value.
    const bool counting = pageCountMethod(nTotpage) != 0;
    // A layout that prints the count needs it before its first page; for any other the output's
    // own run gives it.
    const bool countFirst =
        counting && (report::layoutReads(*layout, "nTotpage") || report::usesPageCount(*layout));
    // Clears a marker such as -1, which would otherwise reach the layout as the page total.
    if (counting) nTotpage = 0;
    if (countFirst) {
        toTop(s);
        auto rows = rowsOf(s);
        // No sink and no range: the whole report is laid out only to be counted. For a 12 page
        // report nTotpage becomes 12, and the real run then prints that total from its first page.
        const report::RenderResult r =
            report::render(*layout, *rows, runOptions(reportValues(vars, 0), {}, *progress), nullptr);
        toTop(s);
        if (!r.ok) return fromRender(r, layoutName);
        nTotpage = r.pages;
    }
    toTop(s);
    report::Values values = reportValues(vars, nTotpage);
    if (countFirst && !values.contains("pages")) values.insert("pages", nTotpage);  // no second count
    switch (lnPrint) {
        case kOutPrinter: {
            if (countFirst) progress->setTotalPages(nTotpage);
            // `counting` goes in as countAll because r.pages may become the total below, even when
            // only a range is printed.
            const ReportResult r = toPrinter(
                layoutName, *layout, s, runOptions(values, printRange(lnBpageno, lnEpageno), *progress, counting));
            // A failed or cancelled printout leaves nTotpage at 0 here, as its page count would be
            // no total.
            if (r.ok && counting && !countFirst) nTotpage = r.pages;
            return r;
        }
        case kOutEnginePreview:
        case kOutPreviewWindow: {
            progress.reset();  // the preview shows its own progress
            // The page range is not used for a preview. The two kinds differ only in the last
            // argument, the export tools.
            const int pages = showPreview(layoutName, s, values, lnPrint == kOutPreviewWindow);
            if (counting && !countFirst) nTotpage = pages;
            return {};
        }
    }
    return {};
}

ReportResult xReport2(db::DataSession& s, int lnPrint, const QString& layout, int lnBpageno, int lnEpageno,
                      const QString& lcXr2exp_prg, const report::Values& vars) {
    // Starting from 0 means the pages are counted whatever the setting; the total serves the
    // layout and is then dropped.
    int nTotpage = 0;
    return xReport2(s, lnPrint, layout, lnBpageno, lnEpageno, lcXr2exp_prg, nTotpage, vars);
}

ReportResult xReport(db::DataSession& s, int kind, const QString& layoutName, int conversion,
                     const int* nTotpage, const report::Values& vars, const report::ListSpec* list) {
    if (kind != kOutPrinter && kind != kOutEnginePreview && kind != 3) return {};
    // Unlike xReport2, the total is taken as given and a null pointer becomes 0; no counting pass
    // is made here.
    const report::Values values = reportValues(vars, nTotpage ? *nTotpage : 0);
    int type = conversion;
    if (kind == 3) {
        // The caller's choice comes first, then the setting, then 3. So conversion 0 with a
        // setting of 0 writes the text file; 1 makes the list, and 2 ends without output.
        if (type == 0) type = settings::digit(settings::named::reportConversion);
        if (type == 0) type = 3;
        if (type == 2) return {};
        if (type == 1) {
            if (!list)
                return failed(tr2("W清單格式未設定,無法轉出", "WThe list is not set up: nothing to convert"));
            // Needed because eprint starts at the cursor's current row, not at the first.
            toTop(s);
            report::ListResult l = eprint(s, *list);
            ReportResult r;
            r.ok = l.ok;
            // eprint has already told the user about a fault, so it is copied here without going
            // through failed(), which would show it twice.
            r.error = l.error;
            if (l.ok) r.files << l.path;
            return r;
        }
        if (type != 3) return {};
    }
    QString err;
    const auto layout = loadReportLayout(layoutName, &err);
    if (!layout) return failed(err);
    toTop(s);
    if (kind == kOutPrinter) {
        // Left as it is, the range means all pages. With the question switched on it starts as 1
        // to 1, and getpageno may change both ends.
        report::PageRange range;
        if (settings::on(settings::named::askPageRange)) {
            int lnbegpageno = 1, lnendpageno = 1;
            getpageno(nTotpage, lnbegpageno, lnendpageno);
            range = {lnbegpageno, lnendpageno};
        }
        ReportProgress progress(waitText());
        return toPrinter(layoutName, *layout, s, runOptions(values, range, progress));
    }
    if (kind == kOutEnginePreview) {
        showPreview(layoutName, s, values, false);
        return {};
    }
    // The text file.
    const QString name = tempPath(".txt");
    ReportProgress progress(tr2("C檔案名稱:", "CFilename:") + name);
    auto rows = rowsOf(s);
    const report::RenderResult r =
        report::writeText(*layout, *rows, name, {}, runOptions(values, {}, progress));
    toTop(s);
    if (!r.ok) return fromRender(r, layoutName);
    tellFileWritten(tr2("S檔案名稱:", "SFilename:"), name, tr2("  轉檔完成", "  Conversion to complete"));
    ReportResult out;
    out.pages = r.pages;
    out.files << name;
    return out;
}

ReportResult bz_rpt2pdf(db::DataSession& s, const QString& pdfPrinter, const QString& layoutName,
                        const QString& outputFile, const QString& userPassword, const QString& ownerPassword,
                        bool, bool, bool, bool, bool, bool, const report::Values& vars) {
    (void)pdfPrinter;  // every PDF printer name writes through the built-in PDF writer
    // The cursor selected on entry is selected again after the run, provided it is still open, and
    // before any return for a cancelled or failed run.
    const std::string before = s.selected();
    QString err;
    const auto layout = loadReportLayout(layoutName, &err);
    if (!layout) return failed(err);
    toTop(s);
    auto rows = rowsOf(s);
    const QString path = ZdPreview::outputPath(outputFile);
    ReportProgress progress(waitText());
    const report::RenderResult r = report::writePdf(
        *layout, *rows, path, runOptions(reportValues(vars, 0), {}, progress), {userPassword, ownerPassword});
    toTop(s);
    if (!before.empty() && s.used(before)) s.select(before);
    if (r.cancelled) return cancelledRun();
    if (!r.ok) return failed(tr2("WPDF 檔案無法產生:", "WThe PDF cannot be made:") + r.error);
    ReportResult out;
    out.pages = r.pages;
    out.files = r.files;
    return out;
}

// Fills only the heading, the date text and the language from the present settings; the rest of
// the list is the caller's to set.
report::ListSpec listSpec() {
    const core::Globals& g = core::globals();
    report::ListSpec spec;
    spec.company = QString::fromStdString(g.textOf(&core::SettingsValues::_xtitle));
    spec.address = QString::fromStdString(g.textOf(&core::SettingsValues::_xaddress));
    spec.tel = QString::fromStdString(g.textOf(&core::SettingsValues::_xtel));
    spec.fax = QString::fromStdString(g.textOf(&core::SettingsValues::_xfax));
    spec.dateText = QString::fromStdString(g.showDate(g._xtoday));
    spec.english = g.english();
    return spec;
}

report::Values decimalValues() {
    // The decimals go in as text, so 2 is passed as "2".
    return {{"cQtydec", QString::number(settings::quantityDecimals())},
            {"cPridec", QString::number(settings::priceDecimals())},
            {"cAmodec", QString::number(settings::amountDecimals())}};
}

report::ListResult eprint(db::DataSession& s, const report::ListSpec& spec, const QString& pathIn) {
    report::ListResult res;
    // Checked before a path is chosen or a row is read, so a faulty list leaves no file behind.
    // The reason goes into `message`, and `error` stays empty.
    if (const QString why = report::listColumnsFault(spec); !why.isEmpty()) {
        res.ok = false;
        res.message = why;
        showOutcome(core::Outcome::warning(why.toStdString()));
        return res;
    }
    const QString path = pathIn.isEmpty() ? tempPath(".xlsx") : pathIn;
    db::Cursor* c = s.current();
    std::unique_ptr<report::RowSource> rows;
    // Starts at the caller's row and does not return the cursor to the top afterwards. Without a
    // cursor the list gets no rows.
    if (c)
        rows = withheldRows(std::make_unique<CursorFromCurrent>(*c), Withheld::Empty);
    else
        rows = rowsOf(s);
    ReportProgress progress(spec.english ? "C MS.Excel please wait for data conversion...."
                                         : "C MS.Excel資料轉檔中,請稍待...........");
    report::ProgressRows counted(*rows, [&](long long n) { return progress.update({false, n, 0}); });
    res = report::eprint(counted, spec, path, false);
    if (counted.cancelled()) {  // a list cut short is neither kept nor opened as if it were whole
        QFile::remove(path);
        // Set by hand because the writer sees only rows that ended early. Returning here also
        // keeps "cancelled" from being shown as an error.
        res.ok = false;
        res.error = "cancelled";
        return res;
    }
    if (res.ok) report::excelopen(path, 2);
    // Warning and error are separate: a list that was written and opened can still carry a
    // message.
    if (!res.message.isEmpty()) showOutcome(core::Outcome::warning(res.message.toStdString()));
    if (!res.error.isEmpty()) say(tr2("W清單轉出失敗:", "WThe list cannot be written:") + res.error);
    return res;
}

}  // namespace hd::ui
