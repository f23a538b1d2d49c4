// Report output from the windows' side, offscreen: the print bar and its page-range dialog, the
// dispatch to printer, preview window and export, the preview window's toolbar and export dialog,
// page set-up, PDF files and the spreadsheet list, over a real cursor of a small catalogue.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <filesystem>
#include <functional>

#include "../core/scripted_drawer.h"
#include "core/auditlog.h"
#include "core/free_tables.h"
#include "core/globals.h"
#include "platform/db/fixture.h"
#include "platform/report/desktop.h"
#include "platform/report/outputs.h"
#include "platform/report/pdf_protect.h"
#include "platform/report/report_fixture.h"
#include "platform/script/script_host.h"
#include "ui/forms/adjust.h"
#include "ui/controls/dialog_kit.h"
#include "ui/dialogs/message_drawer.h"
#include "ui/forms/stdforms.h"
#include "ui/reports/pagesetup.h"
#include "ui/reports/printer.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/mail_ui.h"
#include "ui/reports/report_dispatch.h"
#include "ui/reports/report_progress.h"
#include "ui/reports/zdpreview.h"

using namespace hd;
using namespace hd::ui;
using hdtest::pdfText;
using hdtest::qpath;
using hdtest::squeeze;

namespace {

// 20 rows at nine detail lines a page: pages of 9, 9 and 2 rows. The page header names the
// company, the footer prints the caller's page count.
const char* kLayout = R"([report]
title = 單據清單
paper = 100x80
margins = 5 5 5 5
size = 10

[pageheader]
height = 8
text x=0 y=1 w=90 h=6 bold "單號 金額 {_xtitle}"

[detail]
height = 6
field x=0 y=0 w=30 h=6 value=tradeno caption=單號
field x=30 y=0 w=30 h=6 value=amount format=#,##0.00 align=right caption=金額

[pagefooter]
height = 7
text x=0 y=1 w=90 h=5 "PAGE {page} OF {nTotpage}"
)";

// Pads the number to three digits, so 1 gives A001 and 20 gives A020. The fixed width makes text
// order equal number order, which the export program test relies on when it keeps the rows up to
// "A003".
QString tradeno(int i) {
    return QString("A%1").arg(i, 3, 10, QChar('0'));
}

// The surroundings of one test: a temporary folder with its database, a message drawer that
// answers from a script, fresh globals, a printer that writes a PDF and twenty rows in DOCH.
// Globals, hooks and printer are shared by the whole process, so two of these must not be alive at
// once: the destructor of one would take the globals away from the other.
struct Env {
    hdtest::DocDb d;
    hdtest::ScriptedDrawer drawer;
    std::unique_ptr<db::DataSession> session;
    struct Opened {
        QString path;
        report::OpenRequest request;
    };
    std::vector<Opened> opened;  // files handed to the desktop's programs
    QString printed;             // the PDF the current printer writes
    QStringList progress;        // the texts of the runs' progress

    Env() {
        core::resetGlobals();
        core::Globals& g = core::globals();
        // Layouts, export programs and exported files are all looked for below this folder, so a
        // test leaves nothing outside its temporary directory.
        g.workDir = d.dir.path();
        // The database moves into the globals, where the code under test looks for it. From here
        // its life ends with the reset in the destructor, not with d.
        g.data = std::move(d.db);
        g._xtitle = "示範遊樂館";
        g._xaddress = "台北市中山路1號";
        g._xtel = "02-1234567";
        g._xfax = "02-7654321";
        g._xtoday = *Date::fromYmd(2024, 5, 6);
        g._xtemppath = (d.dir / "temp").string() + "/";
        // Any dialog a test did not expect fails the test instead of waiting for a user.
        ReportUi& ui = reportUi();
        // Drops the hooks an earlier test may have left before the failing defaults are put in. A
        // test then replaces just the hooks it expects to be called, or sets one to null to get
        // the real window.
        ui = {};
        ui.showPreview = [](ZdPreview& w) {
            ADD_FAILURE() << "preview opened";
            (void)w;
        };
        // After the failure is noted, the answer is the one that prints nothing, so an unexpected
        // question does not lead to a print as well.
        ui.askPageScope = [](QWidget*, const QString&) {
            ADD_FAILURE() << "page range asked";
            return QString("NOPRT");
        };
        // An empty output file is how the export dialog reports a cancel, so the export ends here
        // without writing.
        ui.askExportOptions = [](CusOptions& o, const QString&) {
            ADD_FAILURE() << "export dialog opened";
            o.cOutputFile.clear();
        };
        ui.askReportFile = [](QWidget*) {
            ADD_FAILURE() << "file dialog opened";
            return QString();
        };
        ui.pageSetupDialog = [](QPrinter&) {
            ADD_FAILURE() << "page set-up opened";
            return false;
        };
        ui.printerDialog = [](QPrinter&) {
            ADD_FAILURE() << "printer dialog opened";
            return false;
        };
        ui.askPageNumbers = [](int, int&, int&) { ADD_FAILURE() << "page numbers asked"; };
        ui.progressStarted = [this](ReportProgress& p) { progress << p.text(); };
        // Files meant for a desktop program are only noted down. Returning true reports them as
        // opened, so the caller goes on as it would on a real desktop without a program being
        // started.
        report::setFileOpener([this](const QString& path, const report::OpenRequest& r) {
            opened.push_back({path, r});
            return true;
        });
        printTo("printed.pdf");
        QDir().mkpath(qpath(g.workDir / "rpt"));
        // The name "rptest" that the tests pass to the dispatch stands for this file in the rpt
        // folder.
        hdtest::writeFile(g.workDir / "rpt" / "rptest.rpl", QString::fromUtf8(kLayout));

        // Made only after the database has moved into the globals, because the session refers to
        // that object.
        session = std::make_unique<db::DataSession>(*g.data);
        db::Cursor& c = session->use("DOCH");
        // Row i holds A00i or A0ii, the i-th of May, customer i modulo 3 and an amount of i *
        // 10.5. So row 1 has 10.50, row 10 has 105.00 and row 20 has 210.00, the figures the tests
        // look for in pages and sheets.
        for (int i = 1; i <= 20; ++i) {
            c.appendBlank();
            c.replace("tradeno", db::Value(tradeno(i).toStdString()));
            c.replace("tradedate", db::Value(*Date::fromYmd(2024, 5, i)));
            c.replace("ctmno", db::Value(QString("C%1").arg(i % 3).toStdString()));
            c.replace("amount", db::Value(Decimal(i * 105) / Decimal(10)));
        }
        // Appending leaves the cursor on the last row. Tests start from the first one unless they
        // move it themselves.
        c.goTop();
    }
    // Hooks and the file opener go first because they hold references to this object or to a
    // test's local variables. Then each session is released before the database it was opened on,
    // which it must not outlive.
    ~Env() {
        reportUi() = {};
        report::setFileOpener({});
        session.reset();
        core::globals().freeSession.reset();
        core::globals().free.reset();
        core::globals().data.reset();
    }
    core::Globals& g() { return core::globals(); }
    db::Cursor& doch() { return session->at("doch"); }
    std::filesystem::path work() const { return core::globals().workDir; }
    // Points the shared current printer at a PDF in the test's folder. An earlier file of that
    // name is removed, so if the file exists afterwards, the step under test has printed it.
    void printTo(const char* file) {
        printed = qpath(d.dir / file);
        QFile::remove(printed);
        QPrinter& p = currentPrinter();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(printed);
    }
    // Sets one character of switch string 1, at the position that the tests quote in their
    // comments. It acts on the globals, so it lasts until the next Env resets them.
    void flag(int pos, const char* v) { g().flags.setNmark("", pos, 1, v); }
    // The same for string 0, whose position 97 set to "!" turns the captions to English in these
    // tests.
    void flag0(int pos, const char* v) { g().flags.setNmark("0", pos, 1, v); }
    // Opens the second database, the one whose SYSZDLOG table the audit test reads. The session
    // comes after the database it works on, and the destructor releases the two in the opposite
    // order.
    void freeTables() {
        g().free = db::Database::open((d.dir / "hdfree.db").string(), core::freeCatalogue());
        g().freeSession = std::make_unique<db::DataSession>(*g().free);
        core::Crtzdlog();
    }
    // Looks for a piece of text in the questions and notes, in the wait window texts and in the
    // progress texts, in that order. Nothing is forgotten between calls, so a test that expects a
    // message a second time has to clear the drawer's lists first.
    bool said(const std::string& part) const {
        for (const auto& r : drawer.asked)
            if (r.text.find(part) != std::string::npos) return true;
        for (const auto& t : drawer.texts)
            if (t.find(part) != std::string::npos) return true;
        for (const QString& t : progress)
            if (t.contains(QString::fromStdString(part))) return true;
        return false;
    }
    // A file written was told by its name alone, with its folder offered to open.
    bool toldWritten(const std::string& text, const QString& path) const {
        const QFileInfo f(path);
        // The text must match in full and the folder in the platform's own notation. The first
        // entry that matches both decides, and it fails if its text also spells out the folder,
        // since the user should read only the file name there.
        for (const auto& r : drawer.asked)
            if (r.text == text && r.folder == QDir::toNativeSeparators(f.absolutePath()).toStdString())
                return r.text.find(f.absolutePath().toStdString()) == std::string::npos;
        return false;
    }
    // Names of the files left in the temporary folder. Tests use it to show that counting pages or
    // a cancelled export leaves nothing behind.
    QStringList tempFiles() const { return QDir(qpath(core::globals().tempDir())).entryList(QDir::Files); }
};

// The text of every page of a PDF, squeezed, one entry per page.
QStringList pdfPagesText(const QString& pdf) {
    // Pages are separated by form feeds, and one after the last page would leave an empty piece at
    // the end. That piece is dropped so that the size of the list is the number of pages. Blank
    // pages further up stay in the list and keep their place.
    QStringList pages = pdfText(pdf).split('\f');
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
    for (QString& p : pages) p = squeeze(p);
    return pages;
}

// A file that cannot be opened reads as an empty text, the same as an empty file. Tests that need
// to know whether a file exists therefore ask QFileInfo.
QString readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// Acts on the modal window of type W once its event loop runs; one that never comes fails the
// test and whatever modal window is up is closed, so nothing hangs.
template <class W>
void onModal(std::function<void(W&)> act, int tries = 500) {
    // Must be called before the step that opens the window, because that step blocks in the
    // window's own event loop, and this timer fires inside it. The action has to close the window
    // itself, otherwise the blocked call does not return.
    QTimer::singleShot(0, [act, tries] {
        QWidget* m = QApplication::activeModalWidget();
        // With no modal window, or one of another type, the cast gives null and the look is
        // repeated from a new timer. With 500 tries that makes 501 looks before the test is
        // failed.
        if (auto* w = qobject_cast<W*>(m)) {
            act(*w);
            return;
        }
        if (tries > 0) return onModal<W>(act, tries - 1);
        ADD_FAILURE() << "the modal window did not open";
        if (auto* d = qobject_cast<QDialog*>(m)) d->done(0);
    });
}

// Pictures go next to the folder of the test program and not into the temporary folder, so they
// are still there to look at after the run.
QString shot(const char* file) {
    return qpath(hdtest::binDir().parent_path() / file);
}

// Every button on show is large enough for a finger.
void expectTouchSized(QWidget& w) {
    // Counts the buttons that were really measured. Without the check at the end, a window with no
    // visible button would pass without a single size being compared.
    int seen = 0;
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
        // Asks whether the button would be visible together with w, so hidden buttons are left out
        // even when w itself is not on screen.
        if (!b->isVisibleTo(&w)) continue;
        if (qobject_cast<QRadioButton*>(b)) continue;
        ++seen;
        EXPECT_GE(b->height(), 56) << b->objectName().toStdString();
        EXPECT_GE(b->width(), 56) << b->objectName().toStdString();
    }
    EXPECT_GT(seen, 0);
}

// A report window as the subsystems build them: the print bar on Form1, a hook that selects the
// report's data and calls the dispatch.
class ReportWindow : public StdForms {
public:
    // One call of the print bar's hook: its arguments and whether the busy picture was up at that
    // moment, which can only be seen from inside the hook.
    struct Call {
        int kind, first, last;
        QString prg;
        bool busyShown;
    };
    // Owned by Form1 through Qt's parent relation, like the label and the layout, so it goes with
    // the window and is not deleted here.
    PrtSeter* bar;
    std::vector<Call> calls;
    QString rights;  // puserright as the window's own initialisation sets it
    // The page count that the end-to-end test hands to the dispatch by reference, as a window of
    // the program keeps it between calls.
    int nTotpage = 0;
    // Left empty by the tests of the bar alone, which then only record the call. The end-to-end
    // test puts a real dispatch here.
    std::function<void(int, int, int, const QString&)> dispatch;

    explicit ReportWindow(const QString& name = "pctm") : StdForms(name) {
        setWindowTitle("單據清單");
        auto* lay = new QVBoxLayout(Form1());
        auto* heading = new QLabel(QString::fromUtf8("單據清單  (單號 A001 至 A020)"), Form1());
        QFont f = heading->font();
        f.setPixelSize(28);
        heading->setFont(f);
        lay->addWidget(heading);
        lay->addStretch(1);
        bar = new PrtSeter(Form1());
        lay->addWidget(bar);
        // Records first and dispatches second, so the call is on the list even if the dispatch
        // fails or opens a window of its own.
        bar->runbtn = [this](int k, int b, int e, const QString& prg) {
            calls.push_back({k, b, e, prg, bar->runboy()->isVisibleTo(bar)});
            if (dispatch) dispatch(k, b, e, prg);
        };
        resize(1024, 260);
    }

protected:
    // The tests set rights after the constructor has finished and before the window is shown, so
    // it is copied here and not in the constructor. An empty text leaves puserright as the base
    // class has it.
    void initFormSet() override {
        if (!rights.isEmpty()) puserright = rights;
    }
};

// Sends the context menu event straight to the widget and returns when it has been handled. Any
// dialog it opens has therefore been answered by then, and an onModal for that dialog has to be
// queued before this call.
void rightClick(QWidget* w) {
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), w->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(w, &e);
}

// ================================================================ the print bar

TEST(PrintBar, EachButtonCallsTheHookWithItsKindAndRange) {
    Env env;
    ReportWindow w;
    struct Case {
        const char* button;
        int kind, first, last;
        const char* prg;
    };
    // The kinds are those xReport2 takes: 1 prints, 2 and 3 preview, 6 exports. A left click asks
    // for no range, so both page numbers are 0. Only the export passes a program name, made of
    // "ex_" and the window's name pctm.
    const Case cases[] = {
        {"prtbtn", 1, 0, 0, ""},
        {"prvbtn", 2, 0, 0, ""},
        {"trsbtn", 3, 0, 0, ""},
        {"exportbtn", 6, 0, 0, "ex_pctm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The window is shared by the cases, so the list is emptied to let the size check count
        // this click alone.
        w.calls.clear();
        w.bar->button(c.button)->click();
        ASSERT_EQ(w.calls.size(), 1u);
        EXPECT_EQ(w.calls[0].kind, c.kind);
        EXPECT_EQ(w.calls[0].first, c.first);
        EXPECT_EQ(w.calls[0].last, c.last);
        EXPECT_EQ(w.calls[0].prg, c.prg);
        EXPECT_TRUE(w.calls[0].busyShown);  // the busy picture while the hook runs
        EXPECT_FALSE(w.bar->runboy()->isVisibleTo(w.bar));
    }
}

// The hook answers in place of the dialog, so this covers only how the bar turns the answer into a
// call. The text is split at the dash into two numbers, with 0 for a part that is empty or not a
// number: "5-" gives 5 and 0, "x-4" gives 0 and 4. The order is not corrected here.
TEST(PrintBar, RightClickOnPrintAsksForPagesAndPrintsThatRange) {
    Env env;
    ReportWindow w;
    struct Case {
        const char* answer;  // of the page-range dialog
        bool called;
        int first, last;
    };
    const Case cases[] = {
        {"ALL", true, 0, 0},    {"1-100", true, 1, 100},
        {"1-20", true, 1, 20},  {"5-", true, 5, 0},  // an empty end: the dispatch prints all pages
        {"9-3", true, 9, 3},                         // as typed; the dispatch puts it in order
        {"x-4", true, 0, 4},                         // not a number: 0
        {"NOPRT", false, 0, 0}, {"", false, 0, 0},   // a question closed without an answer prints nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        QString caption;
        reportUi().askPageScope = [&](QWidget*, const QString& cap) {
            caption = cap;
            return QString(c.answer);
        };
        w.calls.clear();
        rightClick(w.bar->button("prtbtn"));
        EXPECT_EQ(caption, QString::fromUtf8("列印頁數選擇視窗"));
        ASSERT_EQ(w.calls.size(), c.called ? 1u : 0u);
        // Where nothing was called the list is empty, so its first entry must not be read.
        if (!c.called) continue;
        EXPECT_EQ(w.calls[0].kind, 1);
        EXPECT_EQ(w.calls[0].first, c.first);
        EXPECT_EQ(w.calls[0].last, c.last);
        EXPECT_FALSE(w.calls[0].busyShown);  // not on this path
    }
}

TEST(PrintBar, SwitchesRightsAndEnglishCaptions) {
    struct Case {
        const char* what;
        int pos;  // string 1 position set to `value`, 0: none
        const char* value;
        const char* rights;  // the window's puserright ("" leaves it)
        QStringList hidden;
    };
    // In the rights string a 0 withholds a function. "1101111111" has it in third place and loses
    // the preview; "1011101111" has it in second and sixth place and loses print and export.
    // Position 40 turns the reading of the string on, so with "0" there even a string of zeros
    // hides nothing.
    const Case cases[] = {
        {"nothing set", 0, "", "", {}},
        {"adjust switched off", 111, "1", "", {"prgsetbtn"}},
        {"export switched off", 108, "!", "", {"exportbtn"}},
        {"rights on, preview withheld", 40, "1", "1101111111", {"prvbtn"}},
        {"rights on, print and export withheld", 40, "1", "1011101111", {"prtbtn", "exportbtn"}},
        {"rights off: the string is not read", 40, "0", "0000000000", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new Env for each case, because a switch set for one would still be in force in the
        // next. The switch is in place before the window and its bar are built.
        Env env;
        if (c.pos) env.flag(c.pos, c.value);
        ReportWindow w;
        // Has to come before show, as the window's initialisation copies it into puserright.
        w.rights = c.rights;
        w.show();
        QApplication::processEvents();
        for (const char* b :
             {"prtbtn", "prvbtn", "trsbtn", "exportbtn", "prtsetbtn", "prgsetbtn", "exitbtn"}) {
            const bool hidden = c.hidden.contains(b);
            EXPECT_EQ(w.bar->button(b)->isVisibleTo(&w), !hidden) << b;
            // Buttons taken away by rights or by position 111 must also be disabled. For the
            // export switch at position 108 only the hiding is checked.
            if (hidden && c.pos != 108) {
                EXPECT_FALSE(w.bar->button(b)->isEnabled()) << b;
            }
        }
        w.hide();
    }
    // Every caption fits its button in both languages: a tool button would cut it to "印表機...".
    auto fits = [](const PrtSeter& bar) {
        for (const char* b : {"prtbtn", "prvbtn", "trsbtn", "exportbtn", "prtsetbtn", "prgsetbtn", "exitbtn"})
            EXPECT_LE(bar.button(b)->sizeHint().width(), bar.button(b)->minimumWidth()) << b;
    };
    {
        // In a block of its own so that this Env is gone before the English one is made. If both
        // were alive, the destructor of one would pull the globals from under the other.
        Env chinese;
        fits(PrtSeter(nullptr));
    }
    Env env;
    // Set before the bar is built, so that the bar finds the language switch when it makes its
    // captions.
    env.flag0(97, "!");
    PrtSeter bar(nullptr);
    fits(bar);
    EXPECT_EQ(bar.button("exportbtn")->text(), "DataExprot(&E)");
    EXPECT_EQ(bar.button("prtsetbtn")->text(), "Print Set(&X)");
    EXPECT_TRUE(bar.button("prtbtn")->toolTip().startsWith("Press the left button"));
    // The bar does have a button of this name, but it stays hidden. The check for null comes first
    // because the next line uses the pointer.
    ASSERT_NE(bar.button("runbtn"), nullptr);
    EXPECT_FALSE(bar.button("runbtn")->isVisibleTo(&bar));
}

TEST(PrintBar, ExitWritesItsAuditRowAndClosesTheWindow) {
    Env env;
    env.freeTables();
    env.flag(104, "1");
    ReportWindow w;
    // Queued before run, which blocks until the window closes. The click is carried out by the
    // event loop that run starts, and it is also what ends that loop.
    QTimer::singleShot(0, [&] { w.bar->button("exitbtn")->click(); });
    w.run();
    EXPECT_FALSE(w.isVisible());
    db::Cursor& log = env.g().freeSession->use("SYSZDLOG");
    // Reads the log from end to end and does not count on the row's place, since opening the
    // window may log rows too. The row carries the action in tradeno, the button's name in cmdname
    // and the window title in sysname.
    bool found = false;
    for (log.goTop(); !log.eof(); log.skip())
        if (log.str("tradeno") == "離開列印" && log.str("cmdname") == "exitbtn" &&
            log.str("sysname") == "單據清單")
            found = true;
    EXPECT_TRUE(found);
}

TEST(PrintBar, PrinterSetUpAndAdjustButtons) {
    Env env;
    ReportWindow w;
    int setups = 0, choices = 0;
    // Compares addresses: the dialog has to change the shared printer itself, because a choice
    // made on a copy would be lost for the next print.
    reportUi().pageSetupDialog = [&](QPrinter& p) {
        EXPECT_EQ(&p, &currentPrinter());
        ++setups;
        return true;
    };
    // Returns false as for a cancelled choice. The test only counts whether the question came.
    reportUi().printerDialog = [&](QPrinter&) {
        ++choices;
        return false;
    };
    // Without string 1 position 85: the platform's page set-up only.
    w.bar->button("prtsetbtn")->click();
    EXPECT_EQ(setups, 1);
    EXPECT_FALSE(w.session().used("csResult"));
    // With it: the page set-up whose choice is listed in csResult.
    env.flag(85, "1");
    w.bar->button("prtsetbtn")->click();
    EXPECT_EQ(setups, 2);
    EXPECT_TRUE(w.session().used("csResult"));
    // The two mouse buttons lead to different dialogs: a left click opens the page set-up, a right
    // click the choice of printer.
    rightClick(w.bar->button("prtsetbtn"));
    EXPECT_EQ(choices, 1);

    // Adjust: the window's adjust window by pscrprg, else Scr_<name>, handed the form set's name;
    // a window without one gets the fallback on the report template.
    QString opened, reportWindow;
    // Notes which adjust window came up and what it was handed, then closes it, since the click on
    // the bar does not return while the window is open.
    auto look = [&](AdjustWindow& a) {
        opened = a.objectName();
        reportWindow = a.pfuture2.toString();
        EXPECT_EQ(a.kind(), AdjustWindow::Template::Report);
        a.closeClick();
    };
    // The same look is queued again before each click, as one call of onModal serves one window
    // only.
    onModal<AdjustWindow>(look);
    w.bar->button("prgsetbtn")->click();
    EXPECT_EQ(opened, "scr_stdadj");
    EXPECT_EQ(reportWindow, "pctm");
    registerAdjustWindow({"scr_pctm", AdjustWindow::Template::Report, "調整處理視窗", {{"一般", "rptest"}}});
    onModal<AdjustWindow>(look);
    w.bar->button("prgsetbtn")->click();
    EXPECT_EQ(opened, "scr_pctm");
    EXPECT_EQ(reportWindow, "pctm");
    // scr_pctm is still registered at this point. That scr_other opens all the same shows that
    // pscrprg is asked before the name built from the window.
    registerAdjustWindow({"scr_other", AdjustWindow::Template::Report, "調整處理視窗", {}});
    w.pscrprg = "scr_other";
    onModal<AdjustWindow>(look);
    w.bar->button("prgsetbtn")->click();
    EXPECT_EQ(opened, "scr_other");
    // The list of adjust windows is not part of Env, so entries left in it would be found by later
    // tests in the same process.
    unregisterAdjustWindow("scr_pctm");
    unregisterAdjustWindow("scr_other");
}

// ================================================================ the page-range dialog

TEST(PageRangeDialog, AnswersThroughLcPagescope) {
    Env env;
    reportUi().askPageScope = nullptr;  // the real window
    struct Case {
        const char* what;
        std::function<void(PageRangeWindow&)> act;
        const char* answer;
    };
    auto press = [](QPushButton* b) { b->click(); };
    // Each case acts on the real dialog and leaves it in its own way. The edit field pads the
    // numbers with blanks, which the answer no longer has: "    1-   20" is answered as "1-20".
    // Every way out without a confirmation gives "NOPRT", and the text is ignored when all pages
    // are chosen.
    const Case cases[] = {
        {"all pages, confirmed", [&](PageRangeWindow& w) { press(w.panel()->command1()); }, "ALL"},
        {"pages, the preset confirmed",
         [&](PageRangeWindow& w) {
             EXPECT_FALSE(w.panel()->text1()->isEnabled());
             w.panel()->pagesOption()->click();
             EXPECT_TRUE(w.panel()->text1()->isEnabled());
             EXPECT_EQ(w.panel()->text1()->displayText(), "    1-100  ");
             press(w.panel()->command1());
         },
         "1-100"},
        {"pages typed",
         [&](PageRangeWindow& w) {
             w.panel()->pagesOption()->click();
             w.panel()->text1()->setText("    1-   20");
             press(w.panel()->command1());
         },
         "1-20"},
        {"pages, then back to all: the text stays, all is answered",
         [&](PageRangeWindow& w) {
             w.panel()->pagesOption()->click();
             w.panel()->allOption()->click();
             EXPECT_FALSE(w.panel()->text1()->isEnabled());
             EXPECT_EQ(w.panel()->text1()->text(), "1-100");
             press(w.panel()->command1());
         },
         "ALL"},
        {"cancel", [&](PageRangeWindow& w) { press(w.panel()->command2()); }, "NOPRT"},
        {"escape",
         [&](PageRangeWindow& w) {
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&w, &esc);
         },
         "NOPRT"},
        {"closed from its title bar", [&](PageRangeWindow& w) { w.close(); }, "NOPRT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString caption;
        // Captures by reference, which works because getppage does not return until the dialog is
        // closed, so c and caption are still there when the action runs.
        onModal<PageRangeWindow>([&](PageRangeWindow& w) {
            caption = w.windowTitle();
            c.act(w);
            // An action that failed to close the dialog would leave getppage waiting for good. The
            // failure is noted and the dialog ended, so the remaining cases still run.
            if (w.isVisible()) {
                ADD_FAILURE() << "the window stayed open";
                w.done(0);
            }
        });
        EXPECT_EQ(getppage(nullptr, pageRangeCaption()), c.answer);
        EXPECT_EQ(caption, QString::fromUtf8("列印頁數選擇視窗"));
    }
}

// The bar and the real dialog together. Closing the dialog must not reach the hook at all, while
// the typed "2-3" arrives there as the numbers 2 and 3.
TEST(PageRangeDialog, PrintBarPrintsNothingWhenItIsClosed) {
    Env env;
    reportUi().askPageScope = nullptr;
    ReportWindow w;
    onModal<PageRangeWindow>([](PageRangeWindow& d) { d.close(); });
    rightClick(w.bar->button("prtbtn"));
    EXPECT_TRUE(w.calls.empty());
    onModal<PageRangeWindow>([](PageRangeWindow& d) {
        d.panel()->pagesOption()->click();
        d.panel()->text1()->setText("2-3");
        d.panel()->command1()->click();
    });
    rightClick(w.bar->button("prtbtn"));
    ASSERT_EQ(w.calls.size(), 1u);
    EXPECT_EQ(w.calls[0].first, 2);
    EXPECT_EQ(w.calls[0].last, 3);
}

// ================================================================ xReport2

TEST(Dispatch, PrintsToTheCurrentPrinterWholeOrARange) {
    struct Case {
        int first, last;
        std::vector<int> pages;  // the report's pages that come out
    };
    // Twenty rows at nine a page make three pages. A 0 at either end means the whole report, so 3
    // and 0 print all three pages and not just the last. A reversed range is put in order: 3 and 2
    // print pages 2 and 3.
    const Case cases[] = {
        {0, 0, {1, 2, 3}}, {3, 0, {1, 2, 3}}, {0, 2, {1, 2, 3}}, {2, 3, {2, 3}}, {2, 2, {2}}, {3, 2, {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << "-" << c.last);
        Env env;
        // The cursor is moved off the first row on purpose. The report must still begin with A001,
        // and the cursor must end on row 1, not back on row 5.
        env.doch().goRecord(5);
        // A caller passes -1 to have the pages counted. The count covers the whole report, so it
        // is 3 even when a single page is printed.
        int nTotpage = -1;
        const ReportResult r = xReport2(*env.session, 1, "rptest", c.first, c.last, "", nTotpage);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(nTotpage, 3);
        const QStringList pages = pdfPagesText(env.printed);
        ASSERT_EQ(pages.size(), static_cast<qsizetype>(c.pages.size()));
        for (size_t i = 0; i < c.pages.size(); ++i) {
            const int n = c.pages[i];
            EXPECT_TRUE(pages[static_cast<qsizetype>(i)].contains(QString("PAGE %1 OF 3").arg(n)));
            // Page n begins with row (n - 1) * 9 + 1, so pages 1, 2 and 3 begin with A001, A010
            // and A019.
            EXPECT_TRUE(pages[static_cast<qsizetype>(i)].contains(tradeno((n - 1) * 9 + 1)));
        }
        EXPECT_TRUE(pages[0].contains(QString::fromUtf8("示範遊樂館")));
        // The first page that came out need not be page 1. For the range 2 to 3 it begins with row
        // 10, whose amount is printed as 105.00.
        const int firstRow = (c.pages[0] - 1) * 9 + 1;
        EXPECT_TRUE(pages[0].contains(QString::number(firstRow * 10.5, 'f', 2)));  // amounts as formatted
        EXPECT_TRUE(env.said("報表資料整理中,請稍後!"));
        EXPECT_TRUE(env.drawer.asked.empty());  // no dialog, no question
        EXPECT_EQ(env.doch().recno(), 1);       // back on the first row
    }
}

// A report printed where no printer is in force goes to the preview, as every document does, said
// once for its reason; a print that fails is said in the user's words with where to choose another.
TEST(Dispatch, WithoutAPrinterAReportGoesToThePreviewAndAFailedPrintIsSaidInTheUsersWords) {
    Env env;
    // A printer notice is given only once, and an earlier test in this process may have used it
    // up. Without this the count of notices below could be 0.
    forgetPrinterNotices();
    setStationPrinters(StationPrinters{});  // a station with no printer at all
    QPrinter& p = currentPrinter();
    // Env has set the printer to write a PDF, which would count as a printer in force. Without a
    // file name and back in its native format, there is nothing left to print on.
    p.setOutputFileName(QString());
    p.setOutputFormat(QPrinter::NativeFormat);
    QStringList titles;
    // Collects the title, which names the reason, and tries to print from the preview. The failing
    // askPageScope of Env is still in place, so a question about pages would fail the test.
    reportUi().showPreview = [&](ZdPreview& w) {
        w.finishRendering();
        titles << w.windowTitle();
        w.printWithRange();  // nothing asked: no printer to print the pages on
    };
    // Run twice, because the notice is due once for the reason while the preview is due each time.
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(xReport2(*env.session, 1, "rptest").ok);
    EXPECT_TRUE(env.said("無法列印:本機沒有任何印表機。\n可按「轉PDF」存成PDF檔"));
    ASSERT_EQ(titles.size(), 2);
    EXPECT_TRUE(titles[0].endsWith(QString::fromUtf8("(本機沒有任何印表機)"))) << titles[0].toStdString();
    EXPECT_EQ(std::count_if(env.drawer.asked.begin(), env.drawer.asked.end(),
                            [](const auto& a) {
                                return a.text.find("改在預覽視窗顯示:本機沒有任何印表機") != std::string::npos;
                            }),
              1);
    EXPECT_FALSE(QFileInfo::exists(env.printed));
    // A printer that cannot be started: in Chinese, with the print bar's printer set-up.
    reportUi().showPreview = [](ZdPreview&) { ADD_FAILURE() << "preview opened"; };
    p.setOutputFormat(QPrinter::PdfFormat);
    // The folder does not exist, so the PDF cannot be created and the print fails as it starts.
    // This is a different case from having no printer, so no preview may open.
    p.setOutputFileName(qpath(env.work() / "nosuchfolder" / "out.pdf"));
    const ReportResult r = xReport2(*env.session, 1, "rptest");
    EXPECT_FALSE(r.ok);
    ASSERT_FALSE(env.drawer.asked.empty());
    const std::string said = env.drawer.asked.back().text;
    EXPECT_NE(said.find("列印失敗:檔案「"), std::string::npos) << said;
    EXPECT_NE(said.find("「印表機設定」"), std::string::npos) << said;
    // The word would come from an English technical message, which must not reach the user's text.
    EXPECT_EQ(said.find("cannot"), std::string::npos) << said;
    // Takes back the empty list of printers, which would otherwise stay in force for later tests.
    setStationPrinters(std::nullopt);
}

TEST(Dispatch, CountsPagesIntoNTotpageByTheCallerOrTheSwitch) {
    // Both ways of counting are a run without output: no print file is written, none is left.
    struct Case {
        const char* pos112;
        int given;
        int after;
        const char* footer;
    };
    // With position 112 blank the values 0, -1 and -2 ask for a count, while others such as 12 and
    // -3 are taken as given and printed in the footer. "2" counts whatever was passed, so 12 turns
    // into 3. The expected footer shows that the layout prints the same number the caller gets
    // back.
    const Case cases[] = {
        {" ", -1, 3, "PAGE 1 OF 3"},   {" ", 0, 3, "PAGE 1 OF 3"},    {" ", -2, 3, "PAGE 1 OF 3"},
        {" ", 12, 12, "PAGE 1 OF 12"}, {" ", -3, -3, "PAGE 1 OF -3"}, {"0", 12, 12, "PAGE 1 OF 12"},
        {"2", -3, 3, "PAGE 1 OF 3"},   {"2", 12, 3, "PAGE 1 OF 3"},   {"1", -1, 3, "PAGE 1 OF 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "position 112 '" << c.pos112 << "', nTotpage " << c.given);
        Env env;
        env.flag(112, c.pos112);
        // Emptied before the run so that the check afterwards shows that counting and printing
        // leave _xalias alone.
        env.g()._xalias.clear();
        int nTotpage = c.given;
        ASSERT_TRUE(xReport2(*env.session, 1, "rptest", 0, 0, "", nTotpage).ok);
        EXPECT_EQ(nTotpage, c.after);
        const QStringList pages = pdfPagesText(env.printed);
        ASSERT_FALSE(pages.isEmpty());
        EXPECT_TRUE(pages[0].contains(c.footer)) << pages[0].toStdString();
        EXPECT_TRUE(env.g()._xalias.empty());
        EXPECT_TRUE(env.tempFiles().isEmpty()) << env.tempFiles().join(",").toStdString();
    }
    // A caller without nTotpage: counted by a run without output, the layout sees the count.
    Env env;
    ASSERT_TRUE(xReport2(*env.session, 1, "rptest").ok);
    EXPECT_TRUE(pdfPagesText(env.printed).value(0).contains("PAGE 1 OF 3"));
}

TEST(Dispatch, OtherKindsAndMissingLayouts) {
    Env env;
    // Kinds the dispatch does not handle are accepted and do nothing. The -1 left in n shows it: a
    // print would have replaced it with the page count.
    for (int kind : {0, 4, 5, 7}) {
        int n = -1;
        EXPECT_TRUE(xReport2(*env.session, kind, "rptest", 0, 0, "", n).ok);
        EXPECT_EQ(n, -1);
    }
    EXPECT_FALSE(QFileInfo::exists(env.printed));
    EXPECT_TRUE(env.drawer.asked.empty());
    const ReportResult r = xReport2(*env.session, 1, "nosuch");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(env.said("報表格式檔不存在:nosuch"));
    // The shipped layouts are put into a report folder that lacks them.
    EXPECT_TRUE(QFileInfo::exists(qpath(env.work() / "rpt" / "rpdayinout.rpl")));
}

// ================================================================ the preview window

TEST(Preview, OpensPagesZoomsPrintsAndExports) {
    Env env;
    bool shown = false;
    // Called in place of the modal window, so the whole test below runs inside the xReport2 call
    // near its end. The flag shown is checked after that call, because a hook that was not called
    // would leave all these checks out.
    reportUi().showPreview = [&](ZdPreview& w) {
        shown = true;
        // Lays out the pages here and now. Printing and exports are available only once the laying
        // out has ended.
        w.finishRendering();
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8("報表預覽器 V1.0"));
        EXPECT_EQ(w.toolbar()->windowTitle(), QString::fromUtf8("報表預覽器 V1.0"));
        EXPECT_EQ(w.preportname, "rptest");
        EXPECT_EQ(w.pworkalias, "doch");
        ASSERT_EQ(w.pageCount(), 3);
        EXPECT_TRUE(w.renderError().isEmpty());
        w.resize(1024, 768);
        w.show();
        QApplication::processEvents();
        expectTouchSized(w);
        EXPECT_TRUE(w.statusLabel()->text().contains(QString::fromUtf8("第 1 頁 / 共 3 頁")));

        // Paging and zoom through the toolbar.
        w.toolbar()->button("nextbtn")->click();
        EXPECT_EQ(w.currentPage(), 2);
        // A step past either end is ignored: next on page 3 stays there, and so does previous on
        // page 1.
        w.toolbar()->button("lastbtn")->click();
        w.toolbar()->button("nextbtn")->click();
        EXPECT_EQ(w.currentPage(), 3);
        w.toolbar()->button("firstbtn")->click();
        w.toolbar()->button("prevbtn")->click();
        EXPECT_EQ(w.currentPage(), 1);
        // The preview opens fitted to the width, so this is the zoom the fit button has to bring
        // back. One step in multiplies it by 1.25 and turns the fitting off.
        const double fit = w.zoom();
        w.toolbar()->button("zoominbtn")->click();
        EXPECT_NEAR(w.zoom(), fit * 1.25, 1e-6);
        EXPECT_FALSE(w.fitWidth());
        w.toolbar()->button("fitbtn")->click();
        EXPECT_NEAR(w.zoom(), fit, 1e-6);
        // Row 15 is on page 2, which holds rows 10 to 18, so a hit also turns to the page. A text
        // that is not in the report gives false.
        w.toolbar()->findBox()->setText("A015");
        w.toolbar()->button("findbtn")->click();
        EXPECT_EQ(w.currentPage(), 2);
        EXPECT_FALSE(w.find("Z999"));
        w.firstPage();
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(shot("report-preview.png")));

        // Print with a page range: straight to the current printer.
        struct PrintCase {
            const char* scope;
            int pdfPages;  // 0: nothing printed
            int firstShown;
        };
        // Here a 0 at the end stands for a single page: "0-0" prints page 1 and "2-0" page 2 only,
        // unlike the dispatch, where a 0 means the whole report. A reversed range is swapped in
        // both. The footer still says "OF 3", because the pages come from the finished report.
        const PrintCase prints[] = {{"ALL", 3, 1}, {"2-3", 2, 2}, {"3-2", 2, 2},
                                    {"0-0", 1, 1}, {"2-0", 1, 2}, {"NOPRT", 0, 0}};
        for (const PrintCase& p : prints) {
            SCOPED_TRACE(p.scope);
            // Renewed for each case, which also removes the PDF of the one before. Otherwise
            // "NOPRT" would find the older file.
            env.printTo("preview-print.pdf");
            QString caption;
            reportUi().askPageScope = [&](QWidget*, const QString& cap) {
                caption = cap;
                return QString(p.scope);
            };
            env.session->use("DOCL");  // whatever is selected comes back
            w.toolbar()->button("printbtn")->click();
            EXPECT_EQ(env.session->selected(), "docl");
            EXPECT_EQ(caption, QString::fromUtf8("列印頁數選擇視窗"));
            if (p.pdfPages == 0) {
                EXPECT_FALSE(QFileInfo::exists(env.printed));
                continue;
            }
            const QStringList pages = pdfPagesText(env.printed);
            ASSERT_EQ(pages.size(), p.pdfPages);
            EXPECT_TRUE(pages[0].contains(QString("PAGE %1 OF 3").arg(p.firstShown)));
        }

        // Exports through the export dialog.
        std::vector<std::pair<QString, QString>> asked;  // target, hint
        // The answer the dialog hook gives next. The hook reads it by reference, so each export
        // below sets it first.
        CusOptions answer;
        reportUi().askExportOptions = [&](CusOptions& o, const QString& hint) {
            asked.push_back({o.cTarget, hint});
            EXPECT_EQ(o.cOutputFile, "output");
            // Puts in the chosen range and file name but keeps the target, which was fixed by the
            // toolbar button pressed.
            o = {answer.cPagescope, o.cTarget, answer.cOutputFile};
        };
        answer = {"", "", "whole.PDF"};
        env.drawer.texts.clear();
        w.toolbar()->button("Command3")->click();
        const QString pdf = qpath(env.work() / "whole.PDF");
        EXPECT_EQ(hdtest::pdfPages(pdf), 3);
        EXPECT_TRUE(squeeze(pdfText(pdf)).contains("A020"));
        EXPECT_TRUE(env.drawer.texts.empty());  // no range: no wait window
        EXPECT_TRUE(env.toldWritten("檔案已產生:whole.PDF", pdf));  // where it went

        answer = {"2-3", "", "part.xlsx"};
        w.toolbar()->button("Command5")->click();
        EXPECT_TRUE(env.said("2-3"));  // the range shown first
        const auto sheet = hdtest::readXlsx(qpath(env.work() / "part.xlsx"));
        EXPECT_EQ(sheet.text("A1"), QString::fromUtf8("單號"));
        EXPECT_EQ(sheet.text("A2"), "A010");  // page 2 starts at the tenth row
        EXPECT_EQ(sheet.text("A12"), "A020");
        EXPECT_DOUBLE_EQ(sheet.number("B12"), 210.0);
        EXPECT_EQ(sheet.rowCount(), 12);

        // An export to pictures makes one file per page and puts the page number before the
        // extension: pics.JPG becomes pics1.JPG to pics3.JPG.
        answer = {"", "", "pics.JPG"};
        w.toolbar()->button("Command6")->click();
        for (int n = 1; n <= 3; ++n)
            EXPECT_TRUE(QFileInfo::exists(qpath(env.work() / ("pics" + std::to_string(n) + ".JPG"))));
        EXPECT_FALSE(QFileInfo::exists(qpath(env.work() / "pics4.JPG")));
        EXPECT_TRUE(env.toldWritten("轉檔完成,共轉    3張,主檔名為:pics1.JPG....", qpath(env.work() / "pics1.JPG")));

        answer = {"", "", "doc.XFF"};
        w.toolbar()->button("Xffbtn")->click();
        // An empty file name is a cancelled dialog, so exportAs answers false. The dialog was
        // still asked, which is why five questions are expected below for four files.
        answer = {"", "", ""};  // cancelled
        EXPECT_FALSE(w.exportAs("TXT"));
        ASSERT_EQ(asked.size(), 5u);
        EXPECT_EQ(asked[0].first, "PDF");
        EXPECT_EQ(asked[1].first, "XLS");
        EXPECT_TRUE(asked[1].second.startsWith("Excel轉檔會因資料"));
        EXPECT_EQ(asked[2].first, "JPG");
        EXPECT_EQ(asked[3].first, "XFF");

        // Open a stored report document: it replaces what is shown.
        reportUi().askReportFile = [&](QWidget*) { return qpath(env.work() / "doc.XFF"); };
        // Reads back the report written by the XFF export above, so that step has to come first.
        w.toolbar()->button("Command1")->click();
        ASSERT_TRUE(w.oreport);
        EXPECT_EQ(w.pageCount(), 3);
        reportUi().askReportFile = [&](QWidget*) { return qpath(env.work() / "part.xlsx"); };  // not a report
        w.toolbar()->button("Command1")->click();
        EXPECT_EQ(w.pageCount(), 3);  // the preview stays as it was

        // The mail client is not there: said.
        w.toolbar()->button("zdmailbtn")->click();
        EXPECT_TRUE(env.said("電子郵件服務程式未安裝完整"));
        // The desktop's mail program as the program wires it, on a desktop without one: said, and the
        // working folder stays.
        useDesktopMail();
        // An empty search path makes sure no mail starter is found, whatever is installed on the
        // machine running the test. The old value goes back right after the click, because later
        // tests start programs such as pdftotext by name.
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", "/nonexistent");
        // The earlier note about mail has the same beginning. Cleared so that only the new one,
        // with its reason, can satisfy the check.
        env.drawer.asked.clear();
        const QString folder = QDir::currentPath();
        w.toolbar()->button("zdmailbtn")->click();
        qputenv("PATH", path);
        // useDesktopMail has filled this hook. It is emptied again so that the real mail path does
        // not stay wired.
        reportUi().sendMail = {};
        // The Part's words, then what is missing on this desktop.
        EXPECT_TRUE(env.said(
            "電子郵件服務程式未安裝完整,請洽硬體資訊人員\n原因:本機沒有郵件程式的啟動程式 xdg-email"));
        EXPECT_EQ(QDir::currentPath(), folder);
        w.toolbar()->button("quitbtn")->click();
        EXPECT_FALSE(w.isVisible());
        env.session->select("doch");
    };
    int nTotpage = -1;
    // The dispatch reports on the cursor that is selected, so it is named here rather than left to
    // what came before. The same one has to be selected when the preview is gone.
    env.session->select("doch");
    ASSERT_TRUE(xReport2(*env.session, 3, "rptest", 0, 0, "", nTotpage).ok);
    EXPECT_TRUE(shown);
    EXPECT_EQ(env.session->selected(), "doch");
}

TEST(Preview, KindTwoIsThePlainPreview) {
    Env env;
    bool shown = false;
    reportUi().showPreview = [&](ZdPreview& w) {
        shown = true;
        w.finishRendering();
        EXPECT_EQ(w.pageCount(), 3);
        // Looks a button up by name and expects null for those the plain preview does not have. It
        // can page, zoom, search, print and close, but not export, open a stored report or send
        // mail.
        for (const char* b : {"printbtn", "nextbtn", "zoominbtn", "findbtn", "quitbtn"})
            EXPECT_NE(w.toolbar()->button(b), nullptr) << b;
        for (const char* b :
             {"Command1", "Command5", "Command2", "Command3", "Command6", "txtbtn", "zdmailbtn"})
            EXPECT_EQ(w.toolbar()->button(b), nullptr) << b;
    };
    ASSERT_TRUE(xReport2(*env.session, 2, "rptest").ok);
    EXPECT_TRUE(shown);
    // In English.
    env.flag0(97, "!");
    reportUi().showPreview = [&](ZdPreview& w) { EXPECT_EQ(w.windowTitle(), "Report Preview V1.0"); };
    ASSERT_TRUE(xReport2(*env.session, 3, "rptest").ok);
}

TEST(Preview, HtmlPerPageAndTheWindowsExportCommand) {
    Env env;
    env.session->select("doch");
    // Built directly and not through the dispatch, so the page count for the footer has to be
    // given by hand: 3 is what a count of this report would find.
    ZdPreview w("rptest", *env.session, reportValues({}, 3));
    w.finishRendering();
    ASSERT_EQ(w.pageCount(), 3);
    CusOptions answer;
    reportUi().askExportOptions = [&](CusOptions& o, const QString&) {
        o.cPagescope = answer.cPagescope;
        o.cOutputFile = answer.cOutputFile;
    };
    // HTML: a file per page, and no wait window even for a range.
    answer = {"2-3", "", "pages.HTML"};
    env.drawer.texts.clear();
    ASSERT_TRUE(w.exportAs("HTML"));
    EXPECT_TRUE(env.drawer.texts.empty());
    // Files are numbered by the page in the report and not from 1, so the range 2 to 3 gives
    // pages2 and pages3 and no pages1.
    EXPECT_FALSE(QFileInfo::exists(qpath(env.work() / "pages1.HTML")));
    EXPECT_TRUE(readAll(qpath(env.work() / "pages2.HTML")).contains("A010"));
    EXPECT_TRUE(readAll(qpath(env.work() / "pages3.HTML")).contains("A020"));
    EXPECT_TRUE(env.toldWritten("已產生 2 個檔案,第一個為:pages2.HTML", qpath(env.work() / "pages2.HTML")));
    // The window's export command turns the document on show into a file, without a new run.
    answer = {"", "", "again.PDF"};
    w.cmdExport("PDF");
    EXPECT_EQ(hdtest::pdfPages(qpath(env.work() / "again.PDF")), 3);
    EXPECT_TRUE(env.toldWritten("檔案已產生:again.PDF", qpath(env.work() / "again.PDF")));
    answer = {"", "", "last.XML"};
    w.cmdExport("XML");
    QString err;
    auto doc = report::ReportDocument::open(qpath(env.work() / "last.XML"), &err);
    ASSERT_TRUE(doc) << err.toStdString();
    EXPECT_EQ(doc->pageCount(), 3);  // the XML form opens again
    // With the dialog cancelled nothing may be written, not even under the proposed name "output".
    answer = {"", "", ""};
    w.cmdExport("TXT");
    EXPECT_FALSE(QFileInfo::exists(qpath(env.work() / "output.TXT")));
}

// Acts once the preview has laid out all its pages, which it does once it is on show.
void afterRendering(ZdPreview& w, std::function<void()> act, int tries = 250) {
    // Looks every 20 milliseconds, about five seconds in all. The window is the timer's context
    // object, so if it is destroyed meanwhile the timer is dropped and does not touch it.
    QTimer::singleShot(20, &w, [&w, act, tries] {
        if (w.renderComplete()) return act();
        if (tries > 0) return afterRendering(w, act, tries - 1);
        ADD_FAILURE() << "the pages did not come";
        // Ends the window's own loop, so the test reports the failure and does not hang.
        w.quit();
    });
}

TEST(Preview, TheRangeWaitBoxGoesWithTheKeyThatEndsItsWait) {
    Env env;
    // The real drawer, since the subject here is the window it puts up. It is a local object, so
    // Env's drawer has to be installed again at the end of the test, before this one goes.
    QtMessageDrawer real;
    core::setMessageDrawer(&real);
    env.session->select("doch");
    ZdPreview w("rptest", *env.session, reportValues({}, 3));
    w.resize(1024, 768);
    w.show();
    w.finishRendering();
    reportUi().askExportOptions = [](CusOptions& o, const QString&) {
        o.cPagescope = "2-3";
        o.cOutputFile = "part.TXT";
    };
    // Finds the text window by its object name among the top-level windows, as the drawer hands
    // out no pointer. It gives null as long as none has been made.
    auto textWindow = [] {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->objectName() == "msgtextwindow") return t;
        return static_cast<QWidget*>(nullptr);
    };
    bool waited = false;
    // The range is on show and waits for a key (a moment after it is shown: its wait has begun).
    QTimer::singleShot(100, [&] {
        QWidget* t = textWindow();
        ASSERT_NE(t, nullptr);
        // Noted before the key is sent, because afterwards the window is gone and the check would
        // come too late.
        waited = t->isVisible() && static_cast<QLabel*>(t)->text() == "2-3";
        // After the run, the closing note ("the file is written") is a box of its own: answered.
        onModal<QMessageBox>([](QMessageBox& b) { b.done(0); });
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
        QApplication::sendEvent(t, &key);
    });
    ASSERT_TRUE(w.exportAs("TXT"));
    EXPECT_TRUE(waited);
    ASSERT_NE(textWindow(), nullptr);
    EXPECT_FALSE(textWindow()->isVisible());  // gone with the run, not left on screen
    EXPECT_TRUE(QFileInfo::exists(qpath(env.work() / "part.TXT")));
    core::setMessageDrawer(&env.drawer);
}

TEST(Preview, OpensModallyAndClosesFromItsToolbar) {
    Env env;
    reportUi().showPreview = nullptr;  // the real window
    bool seen = false;
    // Two waits in a row: first for the window to become modal, then for its pages, which are laid
    // out only once it is open. Quitting at the first moment would find fewer than three pages.
    onModal<ZdPreview>([&](ZdPreview& w) {
        afterRendering(w, [&] {
            seen = true;
            EXPECT_TRUE(w.isModal());
            EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
            EXPECT_EQ(w.pageCount(), 3);
            w.toolbar()->button("quitbtn")->click();
        });
    });
    // A 0 asks for the count just as -1 does, and the preview fills it in with 3.
    int nTotpage = 0;
    ASSERT_TRUE(xReport2(*env.session, 3, "rptest", 0, 0, "", nTotpage).ok);
    EXPECT_TRUE(seen);
    EXPECT_EQ(nTotpage, 3);
}

// The rows of rptest, without the page count in the footer.
const char* kListLayout = R"([report]
title = 單據清單
paper = 100x80
margins = 5 5 5 5

[detail]
height = 6
field x=0 y=0 w=30 h=6 value=tradeno
field x=30 y=0 w=30 h=6 value=amount format=#,##0.00 align=right

[pagefooter]
height = 7
text x=0 y=1 w=90 h=5 "PAGE {page}"
)";

TEST(Preview, TheFirstPageShowsBeforeTheOthersAndTheLayingOutCanBeStopped) {
    Env env;
    // Without the page header, 80 less margins of 10 and a footer of 7 leaves 63 for lines of 6.
    // That is ten rows a page, so the twenty rows make two pages.
    hdtest::writeFile(env.work() / "rpt" / "rplist.rpl", QString::fromUtf8(kListLayout));
    env.session->select("doch");
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped at the first page" : "to the end");
        ZdPreview w("rplist", *env.session, reportValues({}, 0));
        w.resize(1024, 768);
        w.show();
        int shown = 0;
        // The signal comes from within startRendering, while the second page is still to be laid
        // out. The window can only be seen half finished from here.
        QObject::connect(&w, &ZdPreview::firstPageShown, &w, [&] {
            ++shown;
            EXPECT_EQ(w.renderedPages(), 1);
            EXPECT_TRUE(w.rendering());
            EXPECT_EQ(w.currentPage(), 1);
            EXPECT_TRUE(w.statusLabel()->text().contains(QString::fromUtf8("已整理 1 頁")))
                << w.statusLabel()->text().toStdString();
            // Paging works meanwhile; printing and exports wait for the pages.
            EXPECT_TRUE(w.toolbar()->button("nextbtn")->isEnabled());
            for (const char* b : {"printbtn", "Command3", "Command5", "Command6", "Command1"})
                EXPECT_FALSE(w.toolbar()->button(b)->isEnabled()) << b;
            QPushButton* stopButton = w.findChild<QPushButton*>("stopbtn");
            ASSERT_TRUE(stopButton && stopButton->isVisible());
            EXPECT_TRUE(w.grab().save(shot("report-preview-rendering.png")));
            // The stop button is handled in the middle of the run, which then ends after the page
            // at hand.
            if (stop) stopButton->click();
        });
        // Returns when the laying out has finished or was stopped, so the checks that follow need
        // no waiting.
        w.startRendering();
        EXPECT_EQ(shown, 1);
        EXPECT_FALSE(w.rendering());
        EXPECT_EQ(w.renderComplete(), !stop);
        // A stopped preview keeps the page it has. That is not an error, and its exports become
        // available for the pages that are there.
        EXPECT_EQ(w.pageCount(), stop ? 1 : 2);
        EXPECT_TRUE(w.renderError().isEmpty());
        EXPECT_EQ(w.statusLabel()->text().contains(QString::fromUtf8("整理已停止")), stop);
        EXPECT_FALSE(w.findChild<QPushButton*>("stopbtn")->isVisible());
        EXPECT_TRUE(w.toolbar()->button("Command3")->isEnabled());
        EXPECT_EQ(env.doch().recno(), 1);
    }
}

TEST(Preview, ClosedWhileLayingOutLeavesTheCountOfThePagesLaidOut) {
    Env env;
    hdtest::writeFile(env.work() / "rpt" / "rplist.rpl", QString::fromUtf8(kListLayout));
    reportUi().showPreview = [](ZdPreview& w) {
        // Presses quit as soon as the first page is up, so the second one is not laid out. The
        // window's run then returns with the rendering incomplete, and the caller's count is the
        // single page that was finished.
        QObject::connect(&w, &ZdPreview::firstPageShown, &w,
                         [&w] { w.toolbar()->button("quitbtn")->click(); });
        w.run();
        EXPECT_FALSE(w.renderComplete());
    };
    int nTotpage = -1;
    ASSERT_TRUE(xReport2(*env.session, 3, "rplist", 0, 0, "", nTotpage).ok);
    EXPECT_EQ(nTotpage, 1);
    // Left to the end, the window's own run gives the count: no count is made before it.
    int counting = 0;
    // Adds 1 for each step that belongs to a counting run. The sum stays 0 when the preview's own
    // run supplies the count.
    reportUi().progressStep = [&](ReportProgress&, const report::RenderProgress& p) {
        counting += p.counting;
    };
    reportUi().showPreview = [](ZdPreview& w) { w.finishRendering(); };
    nTotpage = -1;
    ASSERT_TRUE(xReport2(*env.session, 3, "rplist", 0, 0, "", nTotpage).ok);
    EXPECT_EQ(nTotpage, 2);
    EXPECT_EQ(counting, 0);
}

TEST(Preview, ExportDialog) {
    Env env;
    struct Case {
        const char* target;
        const char* listText;
        const char* fileName;  // from "output"
    };
    // The proposed name takes the target as its extension in capitals, except for XLS, which
    // becomes output.xlsx. The list shows a readable name that can differ from the target, such as
    // Word for DOC.
    const Case cases[] = {
        {"XLS", "Excel", "output.xlsx"}, {"PDF", "PDF", "output.PDF"},      {"HTML", "HTML", "output.HTML"},
        {"DOC", "Word", "output.DOC"},   {"XFF", "XFF File", "output.XFF"}, {"TXT", "TXT", "output.TXT"},
        {"JPG", "JPG", "output.JPG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        CusOptions o{"", c.target, "output"};
        // The dialog is only built here, not opened, so its starting state can be read without an
        // event loop.
        FrmOptions d(o, "hint text");
        EXPECT_EQ(d.combo1()->currentText(), c.listText);
        // The target was already chosen by the button pressed, so the list shows it but cannot be
        // changed.
        EXPECT_FALSE(d.combo1()->isEnabled());
        EXPECT_EQ(d.text2()->text(), c.fileName);
        EXPECT_EQ(d.hintLabel()->text(), "hint text");
        EXPECT_TRUE(d.allOption()->isChecked());
        EXPECT_FALSE(d.text1()->isEnabled());
    }
    // A range, then generate.
    CusOptions o{"", "PDF", "output"};
    {
        FrmOptions d(o, "");
        d.rangeOption()->click();
        EXPECT_TRUE(d.text1()->isEnabled());
        d.text1()->setText("5-9");
        d.text2()->setText("sub/report.PDF");
        d.findChild<QPushButton*>("Command1")->click();
    }
    // The dialog writes its answers into the options it was given by reference. They are read here
    // after the dialog itself is gone.
    EXPECT_EQ(o.cPagescope, "5-9");
    EXPECT_EQ(o.cOutputFile, "sub/report.PDF");
    // A given range comes up chosen; the title bar does not close it, Escape cancels.
    reportUi().askExportOptions = nullptr;
    o = {"2-4", "XLS", "output"};
    onModal<FrmOptions>([](FrmOptions& d) {
        EXPECT_TRUE(d.rangeOption()->isChecked());
        EXPECT_EQ(d.text1()->text(), "2-4");
        // A close request is refused and the dialog stays visible. The Escape after it is what
        // lets the blocked call return.
        d.close();
        EXPECT_TRUE(d.isVisible());
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&d, &esc);
    });
    FrmOptions::ask(o, "");
    EXPECT_TRUE(o.cOutputFile.isEmpty());
}

// ================================================================ long runs: progress and cancel

// Presses the progress window's own Cancel button at the step `at` (1 the first) of the run.
void cancelAt(int at, int* steps = nullptr) {
    // The count lives in a shared pointer because the hook is kept and called long after this
    // function has returned. Calling cancelAt again installs a new hook that starts from zero.
    auto n = std::make_shared<int>(0);
    reportUi().progressStep = [n, at, steps](ReportProgress& p, const report::RenderProgress&) {
        if (steps) ++*steps;
        // Counts the steps of counting and printing alike and acts on exactly one of them. Later
        // steps pass through, so the button is pressed once.
        if (++*n != at) return;
        // Brings the window up at once and does not wait for the run to last long enough, so the
        // test does not depend on the speed of the machine.
        QDialog* w = p.showWindow();
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->isModal());
        auto* b = w->findChild<QPushButton*>("cancelbtn");
        ASSERT_NE(b, nullptr);
        EXPECT_GE(b->height(), kTouchKey);
        b->click();
    };
}

TEST(LongRuns, APrintIsCancelledFromItsProgressWindow) {
    struct Case {
        const char* what;
        int at;  // the step pressed: the count's first page, or the print's
    };
    // Counting the three pages takes steps 1 to 3, so step 4 is the first page of the print
    // itself.
    for (const Case c : {Case{"while counting", 1}, Case{"while printing", 4}}) {
        SCOPED_TRACE(c.what);
        Env env;
        cancelAt(c.at);
        int nTotpage = -1;
        const ReportResult r = xReport2(*env.session, 1, "rptest", 0, 0, "", nTotpage);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.cancelled);
        EXPECT_TRUE(env.drawer.asked.empty());         // nothing to say: the user asked for it
        EXPECT_FALSE(QFileInfo::exists(env.printed));  // the job is given up, not printed in part
        EXPECT_EQ(env.doch().recno(), 1);
        // A single text although the run had two parts: counting and printing share one progress.
        EXPECT_EQ(env.progress, QStringList{QString::fromUtf8("報表資料整理中,請稍後!....")});
    }
}

TEST(LongRuns, TheProgressWindowShowsRowsAndPages) {
    Env env;
    bool looked = false;
    reportUi().progressStep = [&](ReportProgress& p, const report::RenderProgress& step) {
        // Skips the counting run and waits for the second page of the print, then acts once only,
        // as the hook is called again for page three.
        if (step.counting || step.pages != 2 || looked) return;
        looked = true;
        // Gives the window the total, which it puts after the pages done: "2 頁 / 3".
        p.setTotalPages(3);
        QDialog* w = p.showWindow();
        p.update(step);  // brought up to date at once
        QApplication::processEvents();
        EXPECT_TRUE(w->findChild<QLabel*>("whatlabel")->text().contains(QString::fromUtf8("報表資料整理中")));
        EXPECT_TRUE(
            w->findChild<QLabel*>("countlabel")->text().contains(QString::fromUtf8("已整理 2 頁 / 3")))
            << w->findChild<QLabel*>("countlabel")->text().toStdString();
        EXPECT_TRUE(w->grab().save(shot("report-progress.png")));
    };
    int nTotpage = -1;
    ASSERT_TRUE(xReport2(*env.session, 1, "rptest", 0, 0, "", nTotpage).ok);
    EXPECT_TRUE(looked);
    EXPECT_EQ(hdtest::pdfPages(env.printed), 3);
}

TEST(LongRuns, ALayoutWithoutTheCountIsCountedByItsOwnRun) {
    Env env;
    hdtest::writeFile(env.work() / "rpt" / "rplist.rpl", QString::fromUtf8(kListLayout));
    int counting = 0, steps = 0;
    // Tells the two sorts of steps apart. This layout does not print the total, so no run is
    // needed ahead of the print to find it.
    reportUi().progressStep = [&](ReportProgress&, const report::RenderProgress& p) {
        ++steps;
        counting += p.counting;
    };
    int nTotpage = -1;
    ASSERT_TRUE(xReport2(*env.session, 1, "rplist", 2, 2, "", nTotpage).ok);
    EXPECT_EQ(counting, 0);  // one run: the print
    // Both pages are laid out although only page 2 is printed, and that is how the total of 2
    // comes out of the same run.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(nTotpage, 2);  // all pages counted, though only page 2 is printed
    const QStringList pages = pdfPagesText(env.printed);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains("PAGE 2"));
}

TEST(LongRuns, CancelledExportsLeaveNoFile) {
    Env env;
    db::Cursor& c = env.doch();
    for (int i = 21; i <= 700; ++i) {  // enough rows for the row-by-row exports to report progress
        c.appendBlank();
        c.replace("tradeno", db::Value(QString("B%1").arg(i, 4, 10, QChar('0')).toStdString()));
    }
    c.goTop();
    // The raw data of a window without an export program.
    env.drawer.answers = {core::kYes};
    cancelAt(1);
    ReportResult r = xReport2(*env.session, 6, "rptest", 0, 0, "ex_none");
    EXPECT_TRUE(r.cancelled);
    EXPECT_TRUE(env.tempFiles().isEmpty()) << env.tempFiles().join(",").toStdString();
    EXPECT_TRUE(env.opened.empty());
    // The spreadsheet list.
    cancelAt(1);
    const report::ListResult l = eprint(*env.session, listSpec());
    EXPECT_FALSE(l.ok);
    EXPECT_TRUE(env.tempFiles().isEmpty()) << env.tempFiles().join(",").toStdString();
    EXPECT_TRUE(env.opened.empty());
    // The preview's export, at its second page.
    env.session->select("doch");
    ZdPreview w("rptest", *env.session, reportValues({}, 3));
    reportUi().askExportOptions = [](CusOptions& o, const QString&) { o.cOutputFile = "cut.PDF"; };
    // Cancelled at the second page, when the first has already been done, so a partly written file
    // would be found by the check below.
    cancelAt(2);
    EXPECT_FALSE(w.exportAs("PDF"));
    EXPECT_FALSE(QFileInfo::exists(qpath(env.work() / "cut.PDF")));
    // The drawer has gathered messages since the beginning of the test. Once the one expected
    // question is taken out, nothing may be left: a cancelled run says nothing.
    env.drawer.asked.erase(env.drawer.asked.begin(),
                           env.drawer.asked.begin() + 1);  // the raw data's question
    EXPECT_TRUE(env.drawer.asked.empty());
}

// ================================================================ export kind 6

TEST(Dispatch, ExportProgramOrRawDataOrANewProgram) {
    struct Case {
        const char* what;
        bool program;  // prg/ex_pctm.prg exists
        bool runner;   // site scripts can be run
        bool templ;    // prg/stdrptexport.* exists
        std::deque<int> answers;
        const char* csvOrFiles;  // "csv": the raw data; "made": new program files; "": nothing
        bool ran;
    };
    // The first answer decides on the raw data, the second, asked only after a no, on making a new
    // program. A yes at the first question ends the matter, so that case has a single answer.
    const Case cases[] = {
        {"program, run", true, true, false, {}, "", true},
        {"a program that is no script", true, false, false, {}, "", false},
        {"no program, raw data", false, true, false, {core::kYes}, "csv", false},
        {"no program, generated", false, true, true, {core::kNo, core::kYes}, "made", false},
        {"no program, the built-in template", false, true, false, {core::kNo, core::kYes}, "builtin", false},
        {"no program, declined twice", false, true, true, {core::kNo, core::kNo}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Env env;
        const auto prg = env.work() / "prg";
        std::filesystem::create_directories(prg);
        if (c.program) hdtest::writeFile(prg / "ex_pctm.prg", "* export");
        if (c.templ) {
            hdtest::writeFile(prg / "stdrptexport.prg", "* template");
            hdtest::writeFile(prg / "stdrptexport.fxp", "compiled");
        }
        std::vector<ExportProgram> runs;
        // Left unset in the case without a runner, where the dispatch has to tell the user that
        // the program cannot be run.
        if (c.runner)
            reportUi().runExportProgram = [&](const ExportProgram& p) {
                runs.push_back(p);
                return true;
            };
        env.drawer.answers = c.answers;
        // Off the first row on purpose, so that finding row 1 afterwards shows that the program
        // was given the rows from the top.
        env.doch().goRecord(7);
        int nTotpage = -1;
        xReport2(*env.session, 6, "rptest", 0, 0, "ex_pctm", nTotpage);
        EXPECT_EQ(nTotpage, -1);  // no count for an export
        EXPECT_EQ(!runs.empty(), c.ran);
        if (c.ran) {
            EXPECT_EQ(runs[0].name, "ex_pctm");
            EXPECT_EQ(runs[0].layout, "rptest");
            EXPECT_EQ(runs[0].alias, "doch");
            EXPECT_EQ(runs[0].session, env.session.get());
            EXPECT_EQ(env.doch().recno(), 1);  // from the first row
            EXPECT_TRUE(env.drawer.asked.empty());
        }
        if (c.program && !c.runner) {
            EXPECT_TRUE(env.said("ex_pctm不是可執行的程式"));
        }
        if (!c.program) {
            EXPECT_TRUE(env.said("匯出格式檔未製作,檔名:ex_pctm  !以原始資料匯出EXCEL"));
        }
        const QString what = c.csvOrFiles;
        if (what == "csv") {
            ASSERT_EQ(env.opened.size(), 1u);
            EXPECT_EQ(env.opened[0].request.kind, report::OpenRequest::Kind::Spreadsheet);
            EXPECT_EQ(env.opened[0].request.gridMode, 1);
            EXPECT_TRUE(env.opened[0].path.endsWith(".csv"));
            EXPECT_TRUE(env.opened[0].path.startsWith(qpath(env.g().tempDir())));
            // Drops the byte order mark in front of the heading, which would otherwise break the
            // comparison of the first line. The heading and twenty rows make 21 lines.
            const QStringList lines =
                readAll(env.opened[0].path).remove(QChar(0xFEFF)).split("\r\n", Qt::SkipEmptyParts);
            ASSERT_EQ(lines.size(), 21);
            EXPECT_TRUE(lines[0].startsWith("tradeno,tradedate,ctmno,amount"));
            EXPECT_TRUE(lines[1].startsWith("A001,"));
            EXPECT_TRUE(lines[20].startsWith("A020,"));
        } else {
            EXPECT_TRUE(env.opened.empty());
        }
        if (what == "made") {
            // Every file of the template is copied under the new name with its own extension, the
            // compiled one included.
            EXPECT_EQ(readAll(qpath(prg / "ex_pctm.prg")), "* template");
            EXPECT_EQ(readAll(qpath(prg / "ex_pctm.fxp")), "compiled");
            EXPECT_TRUE(env.said("自生匯出格式檔:prg/ex_pctm.* 已完成"));
            // The next export runs it without asking.
            env.drawer.asked.clear();
            xReport2(*env.session, 6, "rptest", 0, 0, "ex_pctm");
            // One run in all: making the program did not start it, only this second export did.
            EXPECT_EQ(runs.size(), 1u);
            EXPECT_TRUE(env.drawer.asked.empty());
        } else if (what == "builtin") {
            // A folder without a template of its own gets the one the program carries.
            EXPECT_TRUE(readAll(qpath(prg / "ex_pctm.js")).contains("sheet(table)"));
            EXPECT_TRUE(env.said("自生匯出格式檔:prg/ex_pctm.* 已完成"));
            xReport2(*env.session, 6, "rptest", 0, 0, "ex_pctm");
            EXPECT_EQ(runs.size(), 1u);
        } else if (!c.program) {
            EXPECT_FALSE(QFileInfo::exists(qpath(prg / "ex_pctm.prg")));
        }
        // The hook refers to runs, which is destroyed before env at the end of the case, so the
        // hook must not outlive it.
        reportUi().runExportProgram = {};
    }
}

TEST(Dispatch, ExportProgramRunsOverTheReportRows) {
    Env env;
    const auto prg = env.work() / "prg";
    std::filesystem::create_directories(prg);
    // The program reads the rows and the values, and writes the one sheet it may write.
    hdtest::writeFile(prg / "EX_PCTM.js", R"(var t = [["單號", "金額", "版面"]];
rows.each(function (r) { if (r.tradeno <= "A003") t.push([r.tradeno, r.amount, values.layout]); });
sheet(t);)");
    // An export makes no page count, so this is only here because the calls pass a variable for
    // it.
    int nTotpage = -1;
    ReportResult r = xReport2(*env.session, 6, "rptest", 0, 0, "ex_pctm", nTotpage);
    EXPECT_TRUE(r.ok);
    ASSERT_EQ(env.opened.size(), 1u);
    const QStringList lines =
        readAll(env.opened[0].path).remove(QChar(0xFEFF)).split("\r\n", Qt::SkipEmptyParts);
    // The heading and the three rows up to A003. The file name is in capitals and the program is
    // asked for in small letters, so the lookup does not depend on case.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "單號,金額,版面");
    EXPECT_TRUE(lines[1].startsWith("A001,")) << lines[1].toStdString();
    EXPECT_TRUE(lines[3].endsWith(",rptest"));
    EXPECT_EQ(env.doch().recno(), 1);

    // A mistake is said with its line; a program that never ends is stopped.
    struct Case {
        const char* source;
        const char* said;
    };
    const Case cases[] = {{"var a = 1;\nvar b = ;", "第 2 行"}, {"while (true) {}", "執行超過時間,已中止"}};
    // Shortens the limit so that the endless loop is stopped after 0.3 seconds. The setting
    // belongs to the script host and not to Env, so it is put back after the loop.
    script::ScriptHost::setDefaultTimeoutMs(300);
    for (const Case& c : cases) {
        hdtest::writeFile(prg / "EX_PCTM.js", c.source);
        // Each case must produce its own message, and the one from the case before has the same
        // beginning.
        env.drawer.asked.clear();
        EXPECT_FALSE(xReport2(*env.session, 6, "rptest", 0, 0, "ex_pctm", nTotpage).ok);
        EXPECT_TRUE(env.said("匯出程式")) << c.source;
        EXPECT_TRUE(env.said(c.said)) << c.source;
    }
    script::ScriptHost::setDefaultTimeoutMs(3000);
}

// ================================================================ xReport, PDF files, lists

TEST(OlderDispatch, PrinterWithPagePromptAndTextConversion) {
    Env env;
    // String 1 position 78 '1': the page prompt first; a reversed range is said and swapped.
    env.flag(78, "1");
    int total = 0;
    // Checks the range offered, which runs from page 1 to the count the caller gave, and then
    // answers it the wrong way round. The dispatch has to swap 3 and 2 and tell the user.
    reportUi().askPageNumbers = [&](int t, int& first, int& last) {
        total = t;
        EXPECT_EQ(first, 1);
        EXPECT_EQ(last, t);
        first = 3;
        last = 2;
    };
    const int three = 3;
    ASSERT_TRUE(xReport(*env.session, 1, "rptest", 3, &three).ok);
    EXPECT_EQ(total, 3);
    EXPECT_TRUE(env.said("頁數起迄輸入錯誤,電腦自動調整為從    2 至     3"));
    EXPECT_EQ(pdfPagesText(env.printed).size(), 2);
    ASSERT_TRUE(xReport(*env.session, 1, "rptest", 3).ok);  // no count: pages 1 to 100 offered
    EXPECT_EQ(total, 100);
    const int minusOne = -1;
    // A count of -1 is no usable total, so the prompt falls back to offering 100 pages, just as
    // when no count is passed.
    ASSERT_TRUE(xReport(*env.session, 1, "rptest", 3, &minusOne).ok);
    EXPECT_EQ(total, 100);

    // Conversions: 0 takes string 1 position 58, and 3 when that is 0 too.
    struct Case {
        int conversion;
        const char* pos58;
        bool text;
    };
    // Conversion 3 writes a text file. With 0 the switch decides: blank leads to the text file
    // too, "3" names it directly and "2" leads to no file. An explicit 2 behaves like the last of
    // these.
    const Case cases[] = {{3, " ", true}, {0, " ", true}, {0, "3", true}, {0, "2", false}, {2, " ", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.conversion << " / '" << c.pos58 << "'");
        env.flag(58, c.pos58);
        // The same note is expected for several cases, so a leftover from an earlier one must not
        // pass for it.
        env.drawer.asked.clear();
        env.drawer.texts.clear();
        const ReportResult r = xReport(*env.session, 3, "rptest", c.conversion);
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.files.size(), c.text ? 1 : 0);
        if (!c.text) continue;
        const QString file = r.files[0];
        EXPECT_TRUE(file.startsWith(qpath(env.g().tempDir())));
        EXPECT_TRUE(file.endsWith(".txt"));
        EXPECT_TRUE(env.toldWritten("檔案名稱:" + QFileInfo(file).fileName().toStdString() + "  轉檔完成", file));
        const QString text = readAll(file);
        EXPECT_TRUE(text.contains("A001"));
        EXPECT_TRUE(text.contains("A020"));
        // Form feeds stand between the pages, so three pages have two of them.
        EXPECT_EQ(text.count('\f'), 2);  // three pages
    }
}

TEST(OlderDispatch, PageNumberPromptSwapsAReversedRange) {
    Env env;
    env.flag(78, "1");
    reportUi().askPageNumbers = nullptr;  // the real prompt
    // Fills in the prompt's own fields after checking that they start with 1 and the count of 3.
    // The function is queued first because the prompt blocks the dispatch until the button is
    // pressed.
    onModal<QDialog>([](QDialog& d) {
        auto* from = d.findChild<QLineEdit*>("lnbegpageno");
        auto* to = d.findChild<QLineEdit*>("lnendpageno");
        ASSERT_TRUE(from && to);
        EXPECT_EQ(from->text(), "1");
        EXPECT_EQ(to->text(), "3");
        from->setText("3");
        to->setText("2");
        d.findChild<QPushButton*>("okbtn")->click();
    });
    const int three = 3;
    ASSERT_TRUE(xReport(*env.session, 1, "rptest", 3, &three).ok);
    EXPECT_TRUE(env.said("頁數起迄輸入錯誤,電腦自動調整為從    2 至     3"));
    const QStringList pages = pdfPagesText(env.printed);
    ASSERT_EQ(pages.size(), 2);
    // The range typed as 3 to 2 comes out as pages 2 and 3, with page 2 first.
    EXPECT_TRUE(pages[0].contains("PAGE 2 OF 3"));
}

TEST(Pdf, WrittenProtectedOrRefused) {
    Env env;
    const QString out = qpath(env.work() / "out.pdf");
    ASSERT_TRUE(bz_rpt2pdf(*env.session, "BZ", "rptest", out).ok);
    EXPECT_EQ(hdtest::pdfPages(out), 3);
    EXPECT_TRUE(squeeze(pdfText(out)).contains("A020"));

    QString why;
    // Protection needs an outside program, so this part runs only on machines where it can be
    // done. The refusal below is tested everywhere.
    if (report::canProtectPdf(&why)) {
        const QString locked = qpath(env.work() / "locked.pdf");
        ASSERT_TRUE(bz_rpt2pdf(*env.session, "", "rptest", locked, "user1", "owner1").ok);
        int code = 0;
        // Without a password the text tool must fail, and with the user password it must find the
        // first row. The two together show that the file is locked and not damaged.
        hdtest::run("pdftotext", {locked, "-"}, &code);
        EXPECT_NE(code, 0);  // not readable without the password
        EXPECT_TRUE(squeeze(hdtest::run("pdftotext", {"-upw", "user1", locked, "-"})).contains("A001"));
    }
    // Protection that cannot be done: no file at all, and the user is told.
    const QString program = report::pdfProtectProgram();
    report::setPdfProtectProgram("/nonexistent/qpdf");
    const QString refused = qpath(env.work() / "refused.pdf");
    const ReportResult r = bz_rpt2pdf(*env.session, "BZ", "rptest", refused, "user1");
    report::setPdfProtectProgram(program);
    EXPECT_FALSE(r.ok);
    // A request for a protected file must not end with an unprotected one on disk, so nothing at
    // all may be left under this name.
    EXPECT_FALSE(QFileInfo::exists(refused));
    EXPECT_TRUE(env.said("PDF 檔案無法產生"));
}

TEST(SpreadsheetList, TitleBlockFromTheSettingsAndRowsFromTheCurrentRow) {
    Env env;
    report::ListSpec spec = listSpec();
    // The last two parts of a column are its heading and the field it shows: 單號 appears in A5 and
    // the values of tradeno below it.
    spec.columns = {"C,0,  12,21,12,00,單號,tradeno", "S,2,  14,21,12,00,金額,amount"};
    spec.midColumn = 2;
    spec.caption = QString::fromUtf8("單據金額清單");
    spec.endPrg = report::standardTotal();
    env.doch().goRecord(18);  // the list starts where the caller stands
    const report::ListResult l = eprint(*env.session, spec);
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    ASSERT_EQ(env.opened.size(), 1u);
    // The list is written first and then handed to the desktop, so the result and the opener must
    // name the same file.
    EXPECT_EQ(env.opened[0].path, l.path);
    EXPECT_EQ(env.opened[0].request.kind, report::OpenRequest::Kind::Spreadsheet);
    EXPECT_TRUE(l.path.startsWith(qpath(env.g().tempDir())));
    EXPECT_TRUE(env.said("MS.Excel資料轉檔中"));
    const auto x = hdtest::readXlsx(l.path);
    EXPECT_EQ(x.text("B1"), QString::fromUtf8("示範遊樂館"));
    EXPECT_EQ(x.text("B2"), QString::fromUtf8("台北市中山路1號     TEL:02-1234567     FAX:02-7654321"));
    EXPECT_EQ(x.text("A3"), QString::fromUtf8("列印日期:") +
                                QString::fromStdString(env.g().showDate(env.g()._xtoday)) +
                                QString::fromUtf8("/頁次:1"));
    EXPECT_EQ(x.text("B4"), QString::fromUtf8("單據金額清單"));
    EXPECT_EQ(x.text("A5"), QString::fromUtf8("單號"));
    EXPECT_EQ(x.text("A6"), "A018");
    EXPECT_EQ(x.text("A8"), "A020");
    EXPECT_TRUE(x.text("A9").contains(QString::fromUtf8("總計:共   3 筆")));
    EXPECT_DOUBLE_EQ(x.number("B9"), 189.0 + 199.5 + 210.0);

    // Through the older dispatch's conversion 1 the list runs from the first row.
    env.opened.clear();
    const ReportResult r = xReport(*env.session, 3, "rptest", 1, nullptr, {}, &spec);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(env.opened.size(), 1u);
    const auto all = hdtest::readXlsx(env.opened[0].path);
    EXPECT_EQ(all.text("A6"), "A001");
    EXPECT_EQ(all.text("A25"), "A020");
    EXPECT_TRUE(all.text("A26").contains(QString::fromUtf8("總計:共  20 筆")));

    // A malformed column stops it before anything is written.
    env.opened.clear();
    // The column ends after its third part, so it has neither heading nor field. The message
    // quotes the column as it was given, so the user can find it in the settings.
    spec.columns = {"S,2,12"};
    const auto bad = eprint(*env.session, spec);
    EXPECT_FALSE(bad.ok);
    EXPECT_TRUE(env.said("欄位設定格式錯誤!S,2,12"));
    ASSERT_FALSE(env.drawer.asked.empty());
    EXPECT_EQ(env.drawer.asked.back().kind, 'W');
    EXPECT_TRUE(env.opened.empty());
}

// The company data an older site stored in code page 950 prints as its characters, in a list and
// in every layout's values, as the company window shows it.
TEST(SpreadsheetList, CompanyDataStoredInCodePage950PrintsItsCharacters) {
    Env env;
    // Put in after Env has filled the globals with the UTF-8 name. The trailing blanks are those
    // of a stored field, which is why the comparisons trim.
    env.g()._xtitle = "\xA5\xDC\xBD\x64\xB9\x43\xBC\xD6\xC0]   ";
    report::ListSpec spec = listSpec();
    spec.columns = {"C,0,  12,21,12,00,單號,tradeno", "S,2,  14,21,12,00,金額,amount"};
    spec.midColumn = 2;  // the title block stands over the second column
    const report::ListResult l = eprint(*env.session, spec);
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    EXPECT_EQ(hdtest::readXlsx(l.path).text("B1").trimmed(), QString::fromUtf8("示範遊樂館"));
    EXPECT_EQ(reportValues({}, 0).value("_xtitle").toString().trimmed(), QString::fromUtf8("示範遊樂館"));
    // The conversion happens on the way out only. The global keeps its bytes, as other code may
    // write them back to the site's data.
    EXPECT_EQ(env.g()._xtitle.substr(0, 2), "\xA5\xDC");  // as stored
}

// ================================================================ page set-up

TEST(PageSetup, ListsTheChoiceInCsResult) {
    Env env;
    db::DataSession& s = *env.session;
    // A cancelled set-up must answer false and leave no cursor, so a caller can tell it from a
    // set-up with nothing to list.
    reportUi().pageSetupDialog = [](QPrinter&) { return false; };
    EXPECT_FALSE(setprinter(s));
    EXPECT_FALSE(s.used("csResult"));  // cancelled: no cursor

    reportUi().pageSetupDialog = [](QPrinter& p) {
        // The hook changes the printer as a user would in the dialog. The figures below come from
        // these: A4 upright, margins of 12, 15, 10 and 20 millimetres and two copies.
        p.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                    QMarginsF(12, 15, 10, 20), QPageLayout::Millimeter));
        p.setCopyCount(2);
        return true;
    };
    ASSERT_TRUE(setprinter(s));
    EXPECT_EQ(s.at("csResult").recCount(), 29);
    // Each set-up makes csResult afresh, so the cursor is looked up at every read.
    auto value = [&](const char* src, const char* name) {
        // Returned when no row matches, so a wrong name shows in the failure as "(none)". The scan
        // goes on while the function gives true and stops at the first match.
        std::string found = "(none)";
        s.at("csResult").scan([&](db::Cursor& row) {
            if (row.str("src") != src || row.str("name") != name) return true;
            found = row.str("value");
            return false;
        });
        return found;
    };
    EXPECT_EQ(value("PAGESETUPDLG", "紙張寬(Paper width)"), "2100.00");
    EXPECT_EQ(value("PAGESETUPDLG", "紙張高(Paper height)"), "2970.00");
    EXPECT_EQ(value("PAGESETUPDLG", "左邊界(Margin left)"), "1200.00");
    EXPECT_EQ(value("PAGESETUPDLG", "下編界(Margin bottom)"), "2000.00");
    EXPECT_EQ(value("DEVMODE", "紙張寬(Paper width)"), "210.00");
    EXPECT_EQ(value("DEVMODE", "紙張長(Paper length)"), "2970.00");
    EXPECT_EQ(value("DEVMODE", "頁號(Paper size)"), "9.00");
    EXPECT_EQ(value("DEVMODE", "方向性(Orientation)"), "1.00");
    EXPECT_EQ(value("DEVMODE", "列印份數(Copies)"), "2.00");
    EXPECT_EQ(value("DEVNAMES", "印表機名稱(Device name)"), "PDF");
    // The names of the rows follow the language switch, the values do not: the paper width is
    // 2100.00 under either name.
    env.flag0(97, "!");
    ASSERT_TRUE(setprinter(s));
    EXPECT_EQ(value("PAGESETUPDLG", "Paper width"), "2100.00");
    EXPECT_EQ(value("DEVMODE", "DEVMODE structure size"), "156.00");
}

TEST(PageSetup, PrinterPaperSourceAndCopiesIntoALayout) {
    Env env;
    const auto file = env.work() / "rpt" / "paper.rpl";
    // Indents, blanks around the values and a line without spaces are mixed on purpose, to show
    // which lines are written anew and which are left as they are.
    const QString text =
        "[report]\n  title = 測試  \npaper = A4\n  orientation = portrait\n copies = 1\nsource=0\n\n"
        "[detail]\n  height = 6\n";
    QPrinter& p = currentPrinter();
    p.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(), QPageLayout::Millimeter));
    p.setCopyCount(3);
    p.setPaperSource(QPrinter::Lower);
    // Read back from the printer, since it need not accept the tray asked for. The test compares
    // with what the printer really has.
    const int source = report::paperSourceCode(p.paperSource());  // as this printer keeps it
    env.flag(92, "0");
    hdtest::writeFile(file, text);
    // With the switch off the call still succeeds, and the file stays the same to the last blank.
    ASSERT_TRUE(set92pzno(qpath(file)));
    EXPECT_EQ(readAll(qpath(file)), text);  // switched off
    env.flag(92, "1");
    // The layout is put in place whole, never rewritten where it lies: a second name for the
    // old file keeps the old text.
    const auto before = env.work() / "rpt" / "paper-before.rpl";
    // Both names lead to the same file on disk. Writing into it would change both, while putting a
    // new file in place leaves the old text under the second name.
    std::filesystem::create_hard_link(file, before);
    ASSERT_TRUE(set92pzno(qpath(file)));
    // Paper, copies and source take the printer's values: A5, 3 and the code read above. The
    // orientation stays portrait although the printer is set to landscape. Lines of the report
    // section get even spacing, while the detail section keeps its indent.
    EXPECT_EQ(readAll(qpath(file)),
              QString("[report]\ntitle = 測試\npaper = A5\norientation = portrait\ncopies = 3\n"
                      "source = %1\n\n[detail]\n  height = 6\n")
                  .arg(source));
    EXPECT_EQ(readAll(qpath(before)), text);
    const auto parsed = report::loadLayout(qpath(file));
    ASSERT_TRUE(parsed.ok()) << parsed.errorText().toStdString();
    EXPECT_FALSE(parsed.layout->page.landscape);  // the orientation stays the layout's
    EXPECT_EQ(parsed.layout->page.copies, 3);
    EXPECT_EQ(parsed.layout->page.source, source);
    // A layout without those lines gets none.
    hdtest::writeFile(file, "[report]\ntitle = x\n");
    ASSERT_TRUE(set92pzno(qpath(file)));
    EXPECT_EQ(readAll(qpath(file)), "[report]\ntitle = x\n");
    // The current printer is shared by the whole process, so later prints would otherwise come out
    // three times.
    p.setCopyCount(1);
}

// A print takes the layout's copies and paper source and gives the printer its own back.
TEST(PageSetup, PrintUsesTheLayoutsCopiesAndSource) {
    QPrinter p(QPrinter::HighResolution);
    p.setCopyCount(1);
    p.setPaperSource(QPrinter::Auto);
    // Read back after setting, as the printer may keep another source than the one asked for. The
    // scope has to restore this one.
    const QPrinter::PaperSource own = p.paperSource();
    report::PageSetup page;
    page.copies = 2;
    page.source = report::paperSourceCode(QPrinter::Manual);
    {
        // Applies the layout's settings when it is made and undoes them when the block ends, so a
        // print that leaves early still gives the printer its own settings back.
        report::PrinterSetupScope scope(p, page);
        EXPECT_EQ(p.copyCount(), 2);
    }
    EXPECT_EQ(p.copyCount(), 1);
    EXPECT_EQ(p.paperSource(), own);
    // Back to a set-up that names neither copies nor source.
    page = {};
    {
        report::PrinterSetupScope scope(p, page);  // nothing set: the printer's own
        EXPECT_EQ(p.copyCount(), 1);
    }
    // Code to source and back has to give the same code. For codes without a source, such as 0 and
    // 12, the answer is empty and must not be dereferenced.
    for (int code : {1, 2, 7, 15}) EXPECT_EQ(report::paperSourceCode(*report::paperSourceOf(code)), code);
    EXPECT_FALSE(report::paperSourceOf(0).has_value());
    EXPECT_FALSE(report::paperSourceOf(12).has_value());
    // Zero copies and a negative source are both refused. Two errors are expected, so the parser
    // goes on after the first and reports them together.
    const auto bad = report::parseLayout("[report]\ncopies = 0\nsource = -1\n[detail]\nheight = 5\n");
    EXPECT_FALSE(bad.ok());
    EXPECT_EQ(bad.errors.size(), 2u);
}

// ================================================================ a report window end to end

TEST(ReportWindowFlow, HookSelectsDataAndDispatches) {
    Env env;
    ReportWindow w;
    // The window has a session of its own, separate from the one in Env, so the table has to be
    // opened and selected here before the dispatch can find its rows.
    w.session().use("DOCH");
    w.session().select("doch");
    // What a report window does in its hook: ask for a fresh count with -1, then pass on kind,
    // range and program as the bar gave them.
    w.dispatch = [&](int k, int b, int e, const QString& prg) {
        w.nTotpage = -1;
        xReport2(w.session(), k, "rptest", b, e, prg, w.nTotpage);
    };
    reportUi().askPageScope = [](QWidget*, const QString&) { return QString("2-3"); };
    rightClick(w.bar->button("prtbtn"));
    EXPECT_EQ(w.nTotpage, 3);
    const QStringList pages = pdfPagesText(env.printed);
    ASSERT_EQ(pages.size(), 2);
    // The range 2 to 3 went from the dialog's answer through the bar and the hook to the printer,
    // so the first sheet is the report's page 2 and begins with row 10.
    EXPECT_TRUE(pages[0].contains("A010"));

    w.show();
    QApplication::processEvents();
    expectTouchSized(w);
    // The window is only a strip, so it is drawn in the middle of a grey picture of 1024 by 768 to
    // be seen as on a full screen.
    QImage screen(1024, 768, QImage::Format_RGB32);
    screen.fill(QColor(70, 70, 70));
    QPainter p(&screen);
    p.drawPixmap(0, (768 - w.height()) / 2, w.grab());
    p.end();
    EXPECT_TRUE(screen.save(shot("report-printbar.png")));
    QString scope;
    // Opens the real dialog once to take its picture with the page field enabled, then cancels it,
    // which gives "NOPRT".
    onModal<PageRangeWindow>([&](PageRangeWindow& d) {
        d.panel()->pagesOption()->click();
        d.grab().save(shot("report-pagerange.png"));
        d.panel()->command2()->click();
    });
    // The comma makes the order certain: the hook is removed first, then the question is asked, so
    // the real dialog comes up and not the fixed answer "2-3".
    scope = (reportUi().askPageScope = nullptr, getppage(&w, pageRangeCaption()));
    EXPECT_EQ(scope, "NOPRT");
    w.hide();
}

}  // namespace

TEST(Preview, ClosesByTheWindowManagersCloseBox) {
    Env env;
    reportUi().showPreview = nullptr;  // the real window
    // Starts as true, so the test also fails if the window never came or its first page was never
    // drawn.
    bool open = true;
    // Closed while its first pages are drawn, as a user does who opened the wrong report.
    onModal<ZdPreview>([&](ZdPreview& w) {
        QObject::connect(&w, &ZdPreview::firstPageShown, &w, [&] {
            // The close is posted and not called from within the signal, so it arrives as an event
            // of its own while the preview is at work, as a click on the close box would.
            QTimer::singleShot(0, &w, [&] {
                w.close();
                open = w.isVisible();
            });
        });
    });
    int nTotpage = 0;
    // Closing the preview early is no failure of the report. The call has to return at all, which
    // it does only when the window's loop ends with the close.
    ASSERT_TRUE(xReport2(*env.session, 3, "rptest", 0, 0, "", nTotpage).ok);
    EXPECT_FALSE(open);
}
