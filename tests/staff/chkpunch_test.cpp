// The attendance query: its selection, the window's read and clear, and the report read back.
#include "staff/chkpunch.h"

#include <QFileInfo>
#include <QPrinter>

#include "../platform/report/report_fixture.h"
#include "core/tables.h"
#include "staff_site.h"
#include "ui/controls/controls.h"
#include "ui/controls/range_selectors.h"
#include "ui/forms/show_outcome.h"
#include "ui/grids/listgrid.h"
#include "ui/reports/printer.h"
#include "ui/reports/report_dispatch.h"

using namespace hd;
using namespace hd::staff;
using hdtest::day;

namespace {

// Writes one attendance row through a session of its own, apart from the one the tests read with.
// The hours are stored as given and not worked out from the times: 22:00 to 06:30 goes in as 8.
// ovhours has to be valid number text, because the parse result is dereferenced directly.
void log(db::Database& d, const char* no, const Date& in, const char* mtime, const char* mltime, int hours,
         const char* ovmtime = "", const char* ovmltime = "", const char* ovhours = "0") {
    db::DataSession s(d);
    db::Cursor& c = s.use("RNCLASSLOG");
    c.appendBlank();
    c.replace("salesno", db::Value(no));
    c.replace("datadate", db::Value(in));
    c.replace("mtime", db::Value(mtime));
    c.replace("mltime", db::Value(mltime));
    c.replace("ovmtime", db::Value(ovmtime));
    c.replace("ovmltime", db::Value(ovmltime));
    c.replace("mhour", db::Value(Decimal(hours)));
    c.replace("ovmhour", db::Value(*Decimal::parse(ovhours)));
}

// The rows go in out of date order while the expected lists run by datadate, so a read that kept
// the insertion order would fail. Z9 shows that a row without a staff record is still listed, with
// a blank name.
struct Attendance : hdtest::StaffSite {
    Attendance() {
        staff("A1", "甲一");
        staff("A10", "甲十");
        staff("B1", "乙一");
        log(db(), "A10", day(5, 3), "22:00", "06:30", 8);
        log(db(), "A1", day(5, 2), "09:00", "18:00", 9, "18:30", "19:45", "1.3");
        log(db(), "B1", day(5, 4), "09:00", "", 0);
        log(db(), "Z9", day(5, 5), "10:00", "12:00", 2);  // no staff row
        log(db(), "A1", day(4, 30), "09:00", "17:00", 8);
    }
};

// Flattens the work table to one string per row, so a whole result compares at once. It moves the
// alias's own cursor and leaves it at the end. Overtime is written with one decimal, so a stored 0
// reads 0.0.
std::vector<std::string> workRows(db::DataSession& s, const std::string& alias) {
    std::vector<std::string> out;
    db::Cursor& c = s.at(alias);
    for (c.goTop(); !c.eof(); c.skip())
        out.push_back(c.str("salesno") + "|" + c.str("salesname") + "|" + c.date("datadate").toIso() + "|" +
                      c.str("mltime") + "|" + std::to_string(c.num("mhour").toInt()) + "|" +
                      c.num("ovmhour").toString(1));
    return out;
}

TEST(Attendance, SelectsByClockInDatesAndAStaffPrefix) {
    Attendance site;
    db::DataSession& s = site.session();
    // A day of staff numbers that begin one another, and a row with no staff number.
    log(site.db(), "A1", day(5, 7), "08:00", "09:00", 1);
    log(site.db(), "A10", day(5, 7), "08:00", "10:00", 2);
    log(site.db(), "A100", day(5, 7), "08:00", "11:00", 3);
    // Only the case with an empty staff box on 5/7 expects this row.
    log(site.db(), "", day(5, 7), "08:00", "12:00", 4);
    const std::string path = core::tempfile('F');
    // Read after tempfile and copied, so every case names the same work table even if the global
    // changes later.
    const std::string work = core::globals()._xalias;
    core::createdbf(s, path, attendanceFields(), &hd::ui::showOutcome);
    struct Case {
        const char* staff;
        Date from, to;
        std::vector<std::string> rows;  // none: nothing found, the table as it was
    };
    // An empty first date leaves the range open at the start, so " A1 " up to 5/6 reaches back to
    // 4/30; an empty last date finds nothing. The blanks around A1 are ignored.
    const Case cases[] = {
        {"",
         day(5, 1),
         day(5, 6),
         {"A1|甲一|2024-05-02|18:00|9|1.3", "A10|甲十|2024-05-03|06:30|8|0.0", "B1|乙一|2024-05-04||0|0.0",
          "Z9||2024-05-05|12:00|2|0.0"}},
        {" A1 ",
         Date(),
         day(5, 6),
         {"A1|甲一|2024-04-30|17:00|8|0.0", "A1|甲一|2024-05-02|18:00|9|1.3",
          "A10|甲十|2024-05-03|06:30|8|0.0"}},
        {"B", day(5, 4), day(5, 4), {"B1|乙一|2024-05-04||0|0.0"}},
        {"", day(5, 1), Date(), {}},
        {"C", Date(), day(5, 6), {}},
        // The staff box keeps the numbers that begin with it: never a shorter one, never a blank one.
        {"A1",
         day(5, 7),
         day(5, 7),
         {"A1|甲一|2024-05-07|09:00|1|0.0", "A10|甲十|2024-05-07|10:00|2|0.0",
          "A100||2024-05-07|11:00|3|0.0"}},
        {"A10", day(5, 7), day(5, 7), {"A10|甲十|2024-05-07|10:00|2|0.0", "A100||2024-05-07|11:00|3|0.0"}},
        {"A100", day(5, 7), day(5, 7), {"A100||2024-05-07|11:00|3|0.0"}},
        {"",
         day(5, 7),
         day(5, 7),
         {"A1|甲一|2024-05-07|09:00|1|0.0", "A10|甲十|2024-05-07|10:00|2|0.0", "A100||2024-05-07|11:00|3|0.0",
          "||2024-05-07|12:00|4|0.0"}},
    };
    std::vector<std::string> last;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.staff) + " " + c.from.toIso() + " " + c.to.toIso());
        const long long n = readAttendance(s, work, QString::fromUtf8(c.staff), c.from, c.to);
        EXPECT_EQ(n, static_cast<long long>(c.rows.size()));
        // The order of the cases matters: the two that find nothing expect the table still to hold
        // the B1 row of the case before them.
        if (!c.rows.empty()) last = c.rows;
        EXPECT_EQ(workRows(s, work), last);
    }
    core::erasetemp(s, work);
}

TEST(Attendance, TheWindowReadsClearsAndPrints) {
    Attendance site;
    ui::ReportUi& rui = ui::reportUi();
    // The report settings are shared, so they are reset here to keep another test's choices out of
    // this one.
    rui = {};
    const QString pdf = QString::fromStdString((site.dir.path() / "printed.pdf").string());
    // A reference to the shared printer: the window's own print then goes to this PDF, which the
    // test reads back.
    QPrinter& p = ui::currentPrinter();
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(pdf);

    Chkpunch w;
    w.show();
    EXPECT_EQ(w.dates->xendno->text(), "2024/05/06");
    EXPECT_TRUE(w.dates->xbeginno->text().trimmed().isEmpty());
    auto press = [&](const char* name) { w.findChild<QPushButton*>(name)->click(); };
    // Nothing has been read yet, so the print has to stop at its message and create no file.
    press("iprint");
    EXPECT_EQ(site.lastText(), "明細無資料");
    EXPECT_FALSE(QFileInfo::exists(pdf));

    w.dates->xendno->typeText("");
    press("iread");
    EXPECT_EQ(site.lastText(), "查無資料");
    EXPECT_EQ(w.grid->rowCount(), 0);

    // Stands in for the staff picker. Its answer comes padded with blanks, and the box must show
    // it trimmed.
    w.pickStaff = [] { return QString("A1        "); };
    w.findChild<QPushButton*>("staffseek")->click();
    EXPECT_EQ(w.staff->text(), "A1");
    w.pickDate = [](const Date&) { return hdtest::day(5, 6); };
    w.findChild<QPushButton*>("calto")->click();
    EXPECT_EQ(w.dates->xendno->text(), "2024/05/06");
    press("iread");
    // Two rows of A1 and one of A10, found by the prefix. The assert stops the test here if row 2,
    // read next, is not there.
    ASSERT_EQ(w.grid->rowCount(), 3);
    EXPECT_EQ(w.grid->cellText(2, 0).trimmed(), "A10");
    hdtest::screenshot(w, "staff-chkpunch.png");

    // Another range without a read prints the list last read.
    w.dates->xbeginno->typeText("2024/05/04");
    // All three listed rows lie before 5/4, so a print that read again with the new range would
    // have nothing to show. The total proves the old list: 8 + 9 + 8 = 25 hours and 1.3 overtime.
    press("iprint");
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString text = hdtest::squeeze(hdtest::pdfText(pdf));
    for (const char* want : {"出勤明細表", "A1 甲一 2024/04/30 09:00 17:00 8",
                             "A1 甲一 2024/05/02 09:00 18:00 18:30 19:45 9 1.3",
                             "A10 甲十 2024/05/03 22:00 06:30 8", "總計 3 筆 25 1.3"})
        EXPECT_TRUE(text.contains(hdtest::squeeze(QString::fromUtf8(want)))) << want << "\n"
                                                                             << text.toStdString();

    press("iclear");
    EXPECT_EQ(w.grid->rowCount(), 0);
    // The earlier PDF is still on disk, so this time the message alone shows that the print was
    // refused.
    press("iprint");
    EXPECT_EQ(site.lastText(), "明細無資料");
}

}  // namespace
