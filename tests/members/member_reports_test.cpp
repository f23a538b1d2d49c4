// The member list, member cards and mailing labels over a real data file: the selections as
// tables of cases, then each window printed to PDF and read back; a screenshot of each window.
#include "members/member_reports.h"

#include <gtest/gtest.h>

#include <QPrinter>
#include <QProcess>
#include <filesystem>
#include <fstream>

#include "core/globals.h"
#include "core/tables.h"
#include "member_site.h"
#include "members/labels.h"
#include "members/windows.h"
#include "platform/device/raw_printer.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/keyfields.h"
#include "ui/controls/range_selectors.h"
#include "ui/forms/adjust.h"
#include "ui/reports/printer.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/report_dispatch.h"

using namespace hd;
using hdtest::MemberSite;

namespace {

// Each test builds its own Site: two salespeople, three members, cleared report hooks and a
// printer that writes to a PDF file. The three members differ in just the fields the filters look
// at, so changing one of their values can shift the expected rows of several cases.
struct Site : MemberSite {
    QString printed;
    Site() {
        members::registerWindows();
        exec("INSERT INTO SALES (salesno, salesname) VALUES ('S01', '王經理'), ('S05', '李店員')");
        member({{"ctmno", "A1"},
                {"ctmname", "王一"},
                {"addressc", "台北市中山路1號"},
                {"areano", "10491"},
                {"ctmkname", "金卡"},
                {"salesno", "S01"},
                {"birthdate", "1990-03-04"},
                {"datadate", "2024-01-01"},
                {"password", "secret"},
                {"attention", "王太太"}});
        // B2 is the odd one out on several filters: its category only begins with 金卡, its
        // salesperson S09 lies above S05, and it has no birth date.
        member({{"ctmno", "B2"},
                {"ctmname", "陳二"},
                {"addressc", "高雄市中山路9號"},
                {"areano", "800"},
                {"ctmkname", "金卡 VIP"},
                {"salesno", "S09"},
                {"datadate", "2024-05-06"}});
        // C3 has a blank postal code and no salesperson, and was created one day after the date
        // the card cases use as today.
        member({{"ctmno", "C3"},
                {"ctmname", "林三"},
                {"addressc", "新北市板橋區"},
                {"areano", ""},
                {"ctmkname", "銀卡"},
                {"birthdate", "1985-03-30"},
                {"datadate", "2024-05-07"}});
        // The report hooks are global, so they are cleared here and again in the destructor;
        // nothing set by one test reaches the next.
        ui::reportUi() = {};
        printed = QString::fromStdString((core::globals().workDir / "printed.pdf").string());
        // The current printer is shared, so this redirection holds for the later prints of the
        // test. Every print goes to the same path, and pdfText() reads whatever the latest one
        // left there.
        QPrinter& p = ui::currentPrinter();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(printed);
    }
    ~Site() { ui::reportUi() = {}; }
    // Runs pdftotext on the printed file and takes its standard output. Blanks and line breaks are
    // removed because the layout mode pads columns, so expected strings have to be written without
    // spaces.
    QString pdfText() {
        QProcess p;
        p.start("pdftotext", {"-layout", printed, "-"});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput()).remove(' ').remove('\n');
    }
    // Runs a selection into a temporary alias of a new session and returns the member numbers in
    // row order. The comparisons therefore check the sorting as well as the choice of rows.
    template <class F>
    std::vector<std::string> numbers(F select) {
        db::DataSession s(db());
        const std::string alias = core::tempfile('C');
        select(s, alias);
        std::vector<std::string> out;
        s.at(alias).scan([&](db::Cursor& c) {
            out.push_back(c.str("ctmno"));
            return true;
        });
        return out;
    }
};

using V = std::vector<std::string>;

// Fixes the member range at A1 to C3, so a case names just the criterion it tries; an empty string
// leaves that criterion out.
members::MemberListFilter list(std::string address = "", std::string category = "", std::string salesno = "",
                               std::string month = "") {
    return {"A1", "C3", address, category, salesno, month};
}

}  // namespace

// A month that cannot match, such as 13 or x, gives no rows instead of being ignored. Month 3
// keeps A1 (1990-03-04) and C3 (1985-03-30).
TEST(MemberReports, MemberListSelection) {
    Site site;
    struct Case {
        const char* what;
        members::MemberListFilter f;
        V rows;
    } cases[] = {
        {"the whole range", list(), {"A1", "B2", "C3"}},
        {"address anywhere", list("中山路"), {"A1", "B2"}},
        {"the whole category only", list("", "金卡"), {"A1"}},
        {"salesperson", list("", "", "S09"), {"B2"}},
        {"birth month: no birth date drops", list("", "", "", "3"), {"A1", "C3"}},
        {"month 13 drops every member", list("", "", "", "13"), {}},
        {"month that is no number", list("", "", "", "x"), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(site.numbers(
                      [&](db::DataSession& s, const std::string& a) { members::memberListRows(s, a, c.f); }),
                  c.rows)
            << c.what;
    // The password never reaches the report; the salesperson's name does.
    db::DataSession s(site.db());
    // A range of A1 to A1 leaves a single row to read. A1 is stored with a password, and the
    // negative field index shows that the column itself is absent, not merely blank.
    members::memberListRows(s, "rows", {"A1", "A1", "", "", "", ""});
    EXPECT_LT(s.at("rows").fieldIndex("password"), 0);
    EXPECT_EQ(s.at("rows").str("salesname"), "王經理");
}

TEST(MemberReports, CardAndMailingSelections) {
    Site site;
    // A fixed date keeps the cases independent of the clock. It equals B2's creation date, so the
    // wide staff range also proves that the upper date bound is inclusive.
    const Date today = *Date::fromYmd(2024, 5, 6);
    struct Case {
        const char* what;
        members::MemberCardFilter f;
        V rows;
    } cards[] = {
        {"presets: up to the last staff number, created up to today",
         {"A1", "C3", "", "S05", Date(), today},
         {"A1"}},
        {"a wide staff range", {"A1", "C3", "", "S99", Date(), today}, {"A1", "B2"}},
        {"staff from S02", {"A1", "C3", "S02", "S99", Date(), *Date::fromYmd(2024, 12, 31)}, {"B2"}},
    };
    for (const auto& c : cards)
        EXPECT_EQ(site.numbers(
                      [&](db::DataSession& s, const std::string& a) { members::memberCardRows(s, a, c.f); }),
                  c.rows)
            << c.what;
    // The last number of the filter picks the sort order. Postal codes sort as text: blank, 10491,
    // 800. Names follow the Big5 order 王, 林, 陳; by Unicode code point 林 would come first. Bounds
    // compare as many characters as they have themselves: 10491 counts as 104 between 100 and 105,
    // and against a from bound of 5 it counts as 1 and drops out, while 800 counts as 8 and stays.
    struct Mail {
        const char* what;
        members::MailingFilter f;
        V rows;
    } mails[] = {
        {"by postal code, blank first", {"A1", "C3", "", "", "", 4}, {"C3", "A1", "B2"}},
        {"by name", {"A1", "C3", "", "", "", 2}, {"A1", "C3", "B2"}},
        {"postal bounds over their own length", {"A1", "C3", "", "100", "105", 1}, {"A1"}},
        {"only a to bound: members without a code too", {"A1", "C3", "", "", "105", 1}, {"A1", "C3"}},
        {"address and a from bound", {"A1", "C3", "中山路", "5", "", 1}, {"B2"}},
    };
    for (const auto& c : mails)
        EXPECT_EQ(
            site.numbers([&](db::DataSession& s, const std::string& a) { members::mailingRows(s, a, c.f); }),
            c.rows)
            << c.what;
}

TEST(MemberReports, WindowsPrint) {
    Site site;
    // The windows share the global session, and each lives in its own block so that it is
    // destroyed before the next one opens.
    db::DataSession& s = *core::globals().session;
    {
        members::Pctm w(s);
        w.show();
        EXPECT_EQ(w.range->xbeginno->text().trimmed(), "A1");  // presets: first and last member
        EXPECT_EQ(w.range->xendno->text().trimmed(), "C3");
        hdtest::screenshot(w, "pctm.png");
        w.printBar->button("prtbtn")->click();
        const QString pdf = site.pdfText();
        EXPECT_TRUE(pdf.contains("會員資料表")) << pdf.toStdString();
        EXPECT_TRUE(pdf.contains("類別:全部")) << pdf.toStdString();
        EXPECT_TRUE(pdf.indexOf("王一") < pdf.indexOf("陳二") && pdf.indexOf("陳二") < pdf.indexOf("林三"));
        EXPECT_TRUE(pdf.contains("王經理"));
        w.month->setText("13");
        w.printBar->button("prtbtn")->click();
        EXPECT_EQ(site.said().back(), "S 無資料");
    }
    {
        members::Pmebcard w(s);
        w.show();
        hdtest::screenshot(w, "pmebcard.png");
        w.paper->button(2)->setChecked(true);
        // Raising the end to S99 brings in B2, whose salesperson is S09.
        w.sales->xendno->setText("S99");
        w.printBar->button("prtbtn")->click();
        const QString pdf = site.pdfText();
        EXPECT_TRUE(pdf.contains("王一") && pdf.contains("陳二") && !pdf.contains("林三"))
            << pdf.toStdString();
    }
    {
        members::Plabelc w(s);
        w.show();
        hdtest::screenshot(w, "plabelc.png");
        w.paper->button(2)->setChecked(true);
        // The copies window: three labels for A1, none for B2, an edited address, a row typed in.
        w.copies = [&s] {
            // The hook stands in for the user and edits the session's current table. The credit
            // field holds the number of labels for a row; C3 is left untouched and prints one.
            db::Cursor& c = *s.current();
            c.goTop();
            c.replace("credit", db::Value(3));
            c.replace("addressc", db::Value(std::string("台北市新地址")));
            c.skip();
            c.replace("credit", db::Value(0));
            c.appendBlank();
            c.replace("ctmno", db::Value(std::string("X9")));
            c.replace("ctmname", db::Value(std::string("手填")));
            c.replace("credit", db::Value(1));
            return true;
        };
        w.printBar->button("prtbtn")->click();
        const QString pdf = site.pdfText();
        EXPECT_EQ(pdf.count("王一收"), 3) << pdf.toStdString();
        EXPECT_EQ(pdf.count("台北市新地址"), 3);
        EXPECT_FALSE(pdf.contains("陳二"));
        EXPECT_TRUE(pdf.contains("林三收") && pdf.contains("手填收"));
        // The address typed in the copies window changes the label table only; the member's record
        // keeps its own.
        EXPECT_EQ(site.text("SELECT addressc FROM CTM WHERE ctmno = 'A1'"), "台北市中山路1號");
        // Cancelled: nothing printed.
        QFile::remove(site.printed);
        // The editing hook is kept before it is replaced, because the label machine run below
        // makes the same edits again.
        auto copies = w.copies;
        w.copies = [] { return false; };
        w.printBar->button("prtbtn")->click();
        EXPECT_FALSE(QFile::exists(site.printed));

        // The label machine: the shipped program prints the final table as text on the label printer.
        device::FileRawPrinter sink(core::globals().workDir / "sink");
        members::setLabelPrinter(&sink);
        core::globals().flags.setNmark("3", 40, 50, "QL570");
        w.copies = copies;
        // Choice 6 sends the labels to the raw label printer instead of the PDF, and the site's
        // program below sees it as nPaperno.
        w.paper->button(6)->setChecked(true);
        w.printBar->button("prtbtn")->click();
        // Reads the job anew at each call and converts it from code page 950, so it can be
        // compared with the UTF-8 literals here. A missing file reads as an empty string.
        const auto job = [&] {
            std::ifstream in(sink.fileFor("QL570"), std::ios::binary);
            return cp950::fromCp950(
                std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
        };
        const QString labels = QString::fromStdString(job());
        EXPECT_EQ(labels.count("台啟"), 5) << labels.toStdString();  // A1 three times, C3, X9
        EXPECT_EQ(labels.count("台北市新地址"), 3);
        // Each label ends with a form feed, so their count equals the number of labels.
        EXPECT_EQ(labels.count("\f"), 5);
        EXPECT_FALSE(labels.contains("陳二"));
        // The program the adjust window edits wins when the site has it; it sees the run's values.
        std::ofstream(core::globals().workDir / "prg" / "plabelcset.js")
            << "var n = 0; rows.each(function () { n++; });\n"
               "oPrinter.output('cset|' + nPaperno + '|' + lnPrint + '|' + lnSort + '|' + n + '|' + "
               "xTitle.length);";
        // The previous job is removed first, so what is read next can only come from this run.
        std::filesystem::remove(sink.fileFor("QL570"));
        w.printBar->button("prtbtn")->click();
        // The program gets one row per label, not per member: 3 for A1, 0 for B2, 1 for C3 and 1
        // for X9 make the 5. Only the beginning is compared, which leaves the title's length open.
        EXPECT_EQ(job().rfind("cset|6|1|1|5|", 0), 0u) << job();
        // A program that fails says so and prints nothing.
        std::ofstream(core::globals().workDir / "prg" / "plabelcset.js", std::ios::trunc)
            << "oPrinter.output('half');\nnoSuchThing();";
        std::filesystem::remove(sink.fileFor("QL570"));
        // Reading the messages also empties them, so this call drops the earlier ones; for the
        // same reason the result below is kept in a variable.
        site.said();
        w.printBar->button("prtbtn")->click();
        const auto said = site.said();
        ASSERT_FALSE(said.empty());
        EXPECT_NE(said.back().find("執行錯誤,標籤未印出"), std::string::npos) << said.back();
        EXPECT_NE(said.back().find("第 2 行"), std::string::npos) << said.back();
        // The program had already output a text before its second line failed. That no file exists
        // shows that output is held back until the program has finished.
        EXPECT_FALSE(std::filesystem::exists(sink.fileFor("QL570")));
        // The sink is local to this block, so the global pointer to it must be cleared before the
        // block ends.
        members::setLabelPrinter(nullptr);
    }
}

TEST(MemberReports, CopiesWindowScreenshot) {
    Site site;
    db::DataSession s(site.db());
    members::mailingRows(s, "labels", {"A1", "C3", "", "", "", 1});
    // The copies window receives only the session, so the label table has to be the current one.
    s.select("labels");
    // The call to plabbroc blocks until its window closes, so the click is queued beforehand and
    // runs in the window's own event loop. The window and its button are found by object name.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "plabbroc" && w->isVisible()) {
                hdtest::screenshot(*w, "plabbroc.png");
                if (auto* ok = w->findChild<QPushButton*>("iok")) ok->click();
            }
    });
    EXPECT_TRUE(members::plabbroc(s, nullptr));
}

TEST(MemberReports, TheMailingLabelsAdjustWindowOffersTheLabelMachineProgram) {
    Site site;
    members::Plabelc w(*core::globals().session);  // registers scr_plabelc
    std::vector<QString> layouts;
    // The handler has to be in place before the modal window opens. It copies the layout names
    // out, marking printer programs with a star, and then closes the window so that
    // openAdjustWindow can return.
    hdtest::onModal<ui::AdjustWindow>([&](ui::AdjustWindow& a) {
        for (const auto& l : a.layouts()) layouts.push_back(l.name + (l.printerProgram ? "*" : ""));
        hdtest::screenshot(a, "scr_plabelc.png");
        a.closeClick();
    });
    EXPECT_TRUE(ui::openAdjustWindow("scr_plabelc", &w, "plabelc"));
    // The order of the layouts counts too, and only the label machine's program carries the star.
    EXPECT_EQ(layouts, (std::vector<QString>{"lplabelt", "lplabelc", "lplabelm", "lplabelm1", "rppost",
                                             "plabelcset*"}));
}
