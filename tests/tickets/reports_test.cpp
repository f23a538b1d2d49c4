// The ticket labels, the ticket detail list and the rental detail list: their selections against a
// real data file, and each window printed to a PDF that is read back.
#include "tickets/reports.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>

#include "../platform/report/report_fixture.h"
#include "members/balance_pickers.h"
#include "ticket_site.h"
#include "ui/controls/controls.h"
#include "ui/controls/range_selectors.h"
#include "ui/reports/printer.h"
#include "ui/reports/report_dispatch.h"
#include "ui/reports/zdpreview.h"

using namespace hd;
using namespace hd::tickets;

namespace {

// Days fall in May 2024. The site's today is 6 May, so day(6) is today and day(7) or day(9) lies
// in the future.
Date day(int d) {
    return *Date::fromYmd(2024, 5, d);
}

// Sends whatever the report windows print to one PDF in the site's own folder. The session closes
// its cursors in the destructor, while the base's database still exists.
struct ReportSite : hdtest::TicketSite {
    db::DataSession s{db()};
    QString pdf;
    ReportSite() {
        core::globals().flags.setNmark("", 61, 1, "1");  // as every start sets it: ranges preset by a query
        pdf = QString::fromStdString((dir.path() / "printed.pdf").string());
        // The printer is shared by the report windows, so its format and file name must be set
        // before a test presses print.
        QPrinter& p = ui::currentPrinter();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    }
    ~ReportSite() { s.closeAll(); }
    // Gathers one field in row order and closes the cursor, so a selection's alias can be read
    // only once.
    QStringList column(const std::string& alias, const char* field) {
        QStringList out;
        s.at(alias).scan([&](db::Cursor& c) {
            out << QString::fromStdString(c.str(field));
            return true;
        });
        s.close(alias);
        return out;
    }
    // Reads the last print and deletes the file. A later test for the file's existence therefore
    // speaks for the latest press of the button, not an earlier one.
    QString printed() {
        EXPECT_TRUE(QFileInfo::exists(pdf));
        const QString t = hdtest::squeeze(hdtest::pdfText(pdf));
        QFile::remove(pdf);
        return t;
    }
};

TEST(RentalDetail, Selection) {
    ReportSite site;
    site.exec(
        "INSERT INTO GOODS (goodno, goodname, rentmk) VALUES ('R1', '拍', 1), ('ABCDEFGHIJ1', '甲', 1), "
        "('ABCDEFGHIJ2', '乙', 1), ('N1', '非租用', 0)");
    site.exec("INSERT INTO CTM (ctmno, ctmname) VALUES ('M9', '丙')");
    // An empty back date means the item is still out.
    auto loan = [&](const char* no, int d, const char* item, const char* ctm, const char* back) {
        site.exec("INSERT INTO BORROW (tradeno, tradedate, goodno, ctmno, rretdate) VALUES (?, ?, ?, ?, ?)",
                  {std::string(no), day(d).toIso(), std::string(item), std::string(ctm), std::string(back)});
    };
    loan("L2", 3, "R1", "M1", "2024-05-04");
    loan("L1", 3, "R1", "GONE", "2024-05-05");       // a member deleted since
    loan("L3", 2, "ABCDEFGHIJ1", "", "2024-05-05");  // no member
    loan("L4", 5, "ABCDEFGHIJ2", "M2", "");          // still out
    loan("L5", 5, "N1", "M1", "2024-05-06");         // not a rental item
    loan("L6", 9, "R1", "M1", "2024-05-10");         // after today
    const Date none;
    // An emptied to-box is a bound at blank, not an open end: no loan has a blank item, so nothing
    // is found, while L3 has a blank member and stays. ABCDEFGHIJ1 and ABCDEFGHIJ2 agree in their
    // first ten characters, so both meet the bound ABCDEFGHIJ. M1 to M2 drops L3 (blank) and L1
    // (GONE).
    struct Case {
        const char* what;
        Date from;
        const char *gf, *gt, *cf, *ct;
        KeepState keep;
        const char* found;
    } cases[] = {
        {"the defaults", none, "", "ZZZZ", "", "ZZZZ", KeepState::Done, "L3,L1,L2"},
        {"open loans", none, "", "ZZZZ", "", "ZZZZ", KeepState::Open, "L4"},
        {"all", day(3), "", "ZZZZ", "", "ZZZZ", KeepState::All, "L1,L2,L4"},
        {"an emptied item to-box", none, "", "", "", "ZZZZ", KeepState::All, ""},
        {"an emptied member to-box", none, "", "ZZZZ", "", "", KeepState::All, "L3"},
        {"ten places decide", none, "ABCDEFGHIJ", "ABCDEFGHIJ", "", "ZZZZ", KeepState::All, "L3,L4"},
        {"a member range", none, "", "ZZZZ", "M1", "M2", KeepState::All, "L2,L4"},
    };
    // The to date stays at 6 May, which keeps L6 out of every case; L5 stays out because its item
    // has rentmk 0. The expected L3,L1,L2 runs by date, then by number, although L2 was stored
    // before L1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(
            site.column(selectRentalDetail(site.s, c.from, day(6), c.gf, c.gt, c.cf, c.ct, c.keep), "tradeno")
                .join(","),
            c.found);
    }
    const std::string rows =
        selectRentalDetail(site.s, none, day(6), "", "ZZZZ", "", "ZZZZ", KeepState::Done);
    // The rows are L3, L1, L2: a loan without a member and one whose member is gone keep their row
    // with an empty name.
    EXPECT_EQ(site.column(rows, "ctmname").join(","), ",,王小明");
}

TEST(RentalDetail, TheWindowPrints) {
    ReportSite site;
    site.exec("INSERT INTO GOODS (goodno, goodname, rentmk) VALUES ('R1', '羽球拍', 1)");
    site.exec(
        "INSERT INTO BORROW (tradeno, tradedate, goodno, ctmno, rretdate, rem1) VALUES ('L1', '2024-05-03', "
        "'R1', 'M1', '2024-05-04', '完好'), ('L2', '2024-05-05', 'R1', 'M2', '', '')");
    PDaybor w(site.s);
    w.show();
    EXPECT_EQ(w.windowTitle(), "租用明細表");
    EXPECT_EQ(w.range->xendno->text(), "TS");  // every item counts, rental or not
    EXPECT_EQ(w.members->xendno->text(), "M2");
    hdtest::screenshot(w, "tickets-pdaybor.png");
    // Printed with the state as the window opens it: L1 is back and appears, L2 is still out and
    // does not.
    w.findChild<QAbstractButton*>("prtbtn")->click();
    QString t = site.printed();
    EXPECT_TRUE(t.contains(hdtest::squeeze("L1 2024/05/03 R1 羽球拍 M1 王小明"))) << t.toStdString();
    EXPECT_FALSE(t.contains("L2"));
    // State 2 brings in the loans still out, here L2 with its empty return date.
    w.state->setValue(2);
    w.findChild<QAbstractButton*>("prtbtn")->click();
    t = site.printed();
    EXPECT_TRUE(t.contains(hdtest::squeeze("L2 2024/05/05 R1 羽球拍 M2 李大華"))) << t.toStdString();
    EXPECT_TRUE(t.contains("未還"));
}

TEST(TicketDetail, SelectionAndTheWindow) {
    ReportSite site;
    // Day 0 stores an empty sale date, which stands for a ticket never sold.
    auto sold = [&](const char* no, const char* ctm, int d, const char* used, int remains) {
        site.exec(
            "INSERT INTO TICKET (ticketno, goodno, ctmno, tradedate, usedate, remains) VALUES (?, 'TG', ?, "
            "?, ?, ?)",
            {std::string(no), std::string(ctm), d ? day(d).toIso() : std::string(), std::string(used),
             int64_t{remains}});
    };
    sold("T1", "M1", 3, "2024-05-04", 4);  // used once, uses left: used
    sold("T2", "", 4, "", 10);             // no member
    sold("T3", "M2", 0, "", 10);           // never sold
    sold("T4", "M1", 7, "", 10);           // sold after today
    const Date none;
    // Used or not goes by usedate, not by the entries left: T1 still has 4 but counts as used.
    // Without a from date the unsold T3 is listed; a from date of 1 May drops it, as its empty
    // date lies below the bound. T4, sold on the 7th, is past the to date throughout.
    struct Case {
        const char* what;
        Date from;
        const char *cf, *ct, *tf, *tt;
        KeepState keep;
        const char* found;
    } cases[] = {
        {"the starting values, all", none, "", "M2", "", "T4", KeepState::All, "T1,T2,T3"},
        {"used", none, "", "M2", "", "T4", KeepState::Done, "T1"},
        {"never used", none, "", "M2", "", "T4", KeepState::Open, "T2,T3"},
        {"a from date leaves the unsold out", day(1), "", "M2", "", "T4", KeepState::All, "T1,T2"},
        {"a member from bound leaves the memberless out", none, "M1", "M2", "", "T4", KeepState::All,
         "T1,T3"},
        {"an emptied member to-box", none, "", "", "", "T4", KeepState::All, "T2"},
        {"an emptied ticket to-box", none, "", "M2", "", "", KeepState::All, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(site.column(selectTicketDetail(site.s, c.from, day(6), c.cf, c.ct, c.tf, c.tt, c.keep),
                              "ticketno")
                      .join(","),
                  c.found);
    }
    PDticket w(site.s);
    w.show();
    EXPECT_EQ(w.range->xendno->text(), "M2");
    // The highest number on file, even though T4 was sold after today and is not listed.
    EXPECT_EQ(w.tickets->xendno->text(), "T4");
    hdtest::screenshot(w, "tickets-pdticket.png");
    w.findChild<QAbstractButton*>("prtbtn")->click();
    const QString t = site.printed();
    EXPECT_TRUE(t.contains(hdtest::squeeze("T1 TG 十次票 M1 王小明 2024/05/03"))) << t.toStdString();
    EXPECT_FALSE(t.contains("T2"));
    // Nothing left: said, nothing printed.
    w.range->xbeginno->typeText("M2");
    // M2 to M2 leaves only T3, which was never used, and the window's starting state takes used
    // tickets.
    w.findChild<QAbstractButton*>("prtbtn")->click();
    EXPECT_NE(site.lastText().find("查無資料"), std::string::npos);
    EXPECT_FALSE(QFileInfo::exists(site.pdf));
}

// TX0000000011 and TX0000000012 share their first ten characters, so bounds cut to ten places
// could not tell them apart.
TEST(TicketDetail, TicketNumbersLongerThanTenPlacesAreBoundsWhole) {
    ReportSite site;
    for (const char* no : {"T00001", "TX0000000011", "TX0000000012"})
        site.exec(
            "INSERT INTO TICKET (ticketno, goodno, ctmno, tradedate, usedate) VALUES (?, 'TG', 'M1', "
            "'2024-05-03', '2024-05-04')",
            {std::string(no)});
    PDticket w(site.s);
    w.show();
    // The highest number whole in the to box, and a picked one whole in the from box.
    EXPECT_EQ(w.tickets->xendno->text(), "TX0000000012");
    // Stands in for the picker window, so the click fills the box without a modal list.
    w.pickTicket = [] { return QString("TX0000000011"); };
    w.ticketFromPic->click();
    EXPECT_EQ(w.tickets->xbeginno->text(), "TX0000000011");
    w.findChild<QAbstractButton*>("prtbtn")->click();
    QString t = site.printed();
    EXPECT_TRUE(t.contains("TX0000000011") && t.contains("TX0000000012")) << t.toStdString();
    EXPECT_FALSE(t.contains("T00001")) << t.toStdString();
    // With the from box empty T00001 comes in too, which makes three tickets.
    w.tickets->xbeginno->setText("");
    w.findChild<QAbstractButton*>("prtbtn")->click();
    t = site.printed();
    EXPECT_TRUE(t.contains("共3張")) << t.toStdString();
}

TEST(TicketLabels, RangeAndLabel) {
    ReportSite site;
    site.ticket("T9", "TG", "", "2024-06-01");
    site.ticket("T10", "TG");
    site.ticket("T2", "NONE");
    site.ticket("", "TG");
    // Texts padded with blanks: T10 sorts before T2 and T9.
    EXPECT_EQ(ticketRange(site.db(), "", "T9"), (std::vector<std::string>{"T10", "T2", "T9"}));
    EXPECT_EQ(ticketRange(site.db(), "T2", "T2"), std::vector<std::string>{"T2"});
    // Reversed bounds give an empty range; they are not swapped.
    EXPECT_TRUE(ticketRange(site.db(), "T9", "T2").empty());
    // T2's item NONE is not on file: the label values come back with an empty name and a zero
    // quantity instead of failing.
    const report::Values v = ticketLabelValues(site.db(), "T2", "NONE", Date());
    EXPECT_EQ(v.value("cGoodname").toString(), "");
    EXPECT_EQ(v.value("nTunitqty").value<Decimal>(), Decimal());

    PTicktot w(site.s);
    w.show();
    EXPECT_EQ(w.range->xbeginno->text().trimmed(), "");  // the ticket left without a number is the lowest
    EXPECT_EQ(w.range->xendno->text(), "T9");
    hdtest::screenshot(w, "tickets-pticktot.png");
    w.range->xbeginno->typeText("T9");
    w.findChild<QAbstractButton*>("prtbtn")->click();
    const QString t = site.printed();
    EXPECT_TRUE(t.contains(hdtest::squeeze("票號: T9"))) << t.toStdString();
    EXPECT_TRUE(t.contains(hdtest::squeeze("TG 十次票"))) << t.toStdString();
    EXPECT_TRUE(t.contains("2024/06/01")) << t.toStdString();
    // A from bound above the to bound prints nothing.
    w.range->xendno->typeText("T2");
    w.findChild<QAbstractButton*>("prtbtn")->click();
    EXPECT_FALSE(QFileInfo::exists(site.pdf));
}

// A range of ten labels is one preview of ten pages, each its own ticket, in number order.
TEST(TicketLabels, PreviewShowsTheRangeInOnePreview) {
    ReportSite site;
    for (int i = 0; i < 10; ++i) site.ticket("P" + std::to_string(i), "TS");
    int previews = 0;
    std::vector<bool> found;
    ui::ReportUi& rui = ui::reportUi();
    // The hooks are shared by the whole process, so they are cleared before this test sets its
    // own.
    rui = {};
    rui.showPreview = [&](ui::ZdPreview& p) {
        ++previews;
        // Rendering must be complete before the pages are counted and searched.
        p.finishRendering();
        EXPECT_EQ(p.pageCount(), 10);
        for (int i = 0; i < 10; ++i) {
            // Each search starts from page 10, so for P0 to P8 landing on page i + 1 is the work
            // of find and not a page left over from the previous search. One-digit numbers keep
            // any of them from being part of another, as P1 would be of P10.
            p.goPage(10);
            found.push_back(p.find("P" + QString::number(i)) && p.currentPage() == i + 1);
        }
    };
    PTicktot w(site.s);
    w.show();
    w.findChild<QAbstractButton*>("prvbtn")->click();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(found, std::vector<bool>(10, true));
    // Convert and export make nothing here.
    w.findChild<QAbstractButton*>("trsbtn")->click();
    EXPECT_EQ(previews, 1);
    // The hook holds references to this test's local variables and must not outlive them.
    rui = {};
}

}  // namespace
