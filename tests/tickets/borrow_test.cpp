// The rental pickers, the loan search and the rental record window offscreen on a real data file.
#include "tickets/borrow.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QPushButton>

#include "ticket_site.h"
#include "tickets/rental_pickers.h"
#include "ui/controls/controls.h"
#include "ui/controls/keyfields.h"
#include "ui/grids/showgrid.h"

using namespace hd;
using namespace hd::tickets;

namespace {

// Fixture for the two search tests: three rental items, one of them stopped, four members and four
// loans. The session is a member, so it is built after the base site whose db() it takes.
struct LoanSite : hdtest::TicketSite {
    db::DataSession s{db()};
    LoanSite() {
        // Flag 159 at "0" selects serial loan numbers, and flag 160 holds their head, "R"; at "1"
        // flag 159 lets the number be typed.
        core::globals().flags.setNmark("5", 159, 1, "0");
        core::globals().flags.setNmark("5", 160, 1, "R");
        exec(
            "INSERT INTO GOODS (goodno, goodname, rentmk, stopmark, unit) VALUES ('B01', '羽球拍', 1, 0, "
            "'支'), "
            "('B02', '桌球拍', 1, 1, '支'), ('B03', '網球拍', 1, 0, '')");
        // A1, A100 and A15 share the prefix A1 and B1 does not, so a test can tell a prefix match
        // from an exact one.
        exec(
            "INSERT INTO CTM (ctmno, ctmname) VALUES ('A1', '甲'), ('A100', '乙'), ('A15', '丙'), ('B1', "
            "'丁')");
        loan("R00001", "2024-05-06", "A1", "B01");
        loan("R00002", "2024-05-06", "A100", "B02");
        loan("R00003", "2024-05-05", "A15", "B01");
        loan("R00004", "2024-05-06", "B1", "B03");
        s.use("BORROW", "borrow");
        s.use("GOODS", "goods").setOrder("goodn");
        s.use("CTM", "ctm").setOrder("ctmn");
    }
    // Runs before the session and then the base site are destroyed, so the cursors are closed
    // while the database still exists.
    ~LoanSite() { s.closeAll(); }
    void loan(const char* no, const char* date, const char* ctmno, const char* goodno) {
        exec("INSERT INTO BORROW (tradeno, tradedate, ctmno, goodno) VALUES (?, ?, ?, ?)",
             {std::string(no), std::string(date), std::string(ctmno), std::string(goodno)});
    }
    // Collects the loan numbers in cursor order, then closes the alias so that a search leaves no
    // cursor behind for the next one. Returning true keeps the scan going.
    QStringList keys(const std::string& alias) {
        QStringList out;
        s.at(alias).scan([&](db::Cursor& c) {
            out << QString::fromStdString(c.str("tradeno"));
            return true;
        });
        s.close(alias);
        return out;
    }
};

QStringList firstColumn(ui::PickerForm& p) {
    QStringList out;
    auto* m = p.showGrid()->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->data(m->index(r, 0), Qt::DisplayRole).toString().trimmed();
    return out;
}

TEST(RentalSearch, LoansByDateMemberAndItem) {
    LoanSite site;
    const Date d6 = *Date::fromYmd(2024, 5, 6), d5 = *Date::fromYmd(2024, 5, 5);
    struct Case {
        Date from, to;
        const char *ctmno, *goodno;
        QStringList found;
    };
    // Member and item both match by prefix, and blanks around the member are ignored: " A1 " with
    // B01 finds R00001 (A1) and R00003 (A15), but not R00002, whose item is B02. An empty string
    // sets no condition, both end dates count, and a range that runs backwards finds nothing.
    for (const Case& c : {Case{d6, d6, "", "", {"R00001", "R00002", "R00004"}},    // today to today
                          Case{d5, d6, "A1", "", {"R00001", "R00002", "R00003"}},  // A1 finds A100 and A15
                          Case{d5, d6, " A1 ", "B01", {"R00001", "R00003"}},
                          Case{d5, d5, "", "B0", {"R00003"}}, Case{d6, d5, "", "", {}}})
        EXPECT_EQ(site.keys(selectLoans(site.s, c.from, c.to, c.ctmno, c.goodno)), c.found)
            << c.ctmno << "/" << c.goodno;
}

TEST(RentalSearch, PickersAndTheSearchDialog) {
    LoanSite site;
    // The item picker lists every rental item, stopped ones too, whatever it is given.
    QStringList seen;
    // The handler has to be set before seekgoodr is called, because that call does not return
    // until the dialog is closed. Quitting gives an empty answer, even though B03 was passed in
    // and exists.
    hdtest::onModal<ui::PickerForm>([&](ui::PickerForm& p) {
        seen = firstColumn(p);
        EXPECT_EQ(p.windowTitle(), "品項資料選擇視窗");
        hdtest::screenshot(p, "tickets-seekgoodr.png");
        p.sideButton("quitbtn")->click();
    });
    EXPECT_EQ(seekgoodr(site.s, "B03"), "");
    EXPECT_EQ(seen, (QStringList{"B01", "B02", "B03"}));
    // The record picker starts at the number given.
    hdtest::onModal<ui::PickerForm>([&](ui::PickerForm& p) {
        seen = firstColumn(p);
        p.sideButton("okbtn")->click();
    });
    EXPECT_EQ(seekborrow(site.s, "R00003").trimmed(), "R00003");
    EXPECT_EQ(seen, (QStringList{"R00003", "R00004"}));

    // With no number given, only loans dated today count. A1 matches R00001 and R00002 (member
    // A100), while A15's single loan is a day older. In the first case R00002 belongs to A100, not
    // B1, which shows that the member is ignored once a number is typed.
    struct {
        const char *number, *member;
        bool list;
        const char* answer;
    } cases[] = {{"R00002", "B1", false, "R00002"},  // a number wins
                 {"", "B1", false, "R00004"},        // one hit
                 {"", "A1", true, "R00002"},         // two of today: the list
                 {"", "A15", false, ""}};            // none today
    for (const auto& k : cases) {
        SCOPED_TRACE(k.member);
        ui::CallerVar v{"cTradeno", QString()};
        // Set only inside the list's handler, so it also proves that no list opens for a single
        // hit or for none.
        bool listed = false;
        hdtest::onModal<Borrowsfmt>([&](Borrowsfmt& d) {
            EXPECT_EQ(d.pcondflag, 3);
            d.tradeno->text1->typeText(k.number);
            d.ctmno->text1->typeText(k.member);
            if (k.list) {
                hdtest::screenshot(d, "tickets-borrowsfmt.png");
                // Nested handler, set before OK is clicked because that click opens the list on
                // top of the search dialog.
                hdtest::onModal<ui::PickerForm>([&](ui::PickerForm& p) {
                    listed = true;
                    EXPECT_EQ(firstColumn(p), (QStringList{"R00001", "R00002"}));
                    // Rows count from 0, so row 1 is R00002. Picking the second row shows that the
                    // answer follows the selection and not just the first hit.
                    p.showGrid()->setCurrentRow(1);
                    p.sideButton("okbtn")->click();
                });
            }
            d.findChild<QPushButton*>("okbtn")->click();
        });
        Borrowsfmt w(site.s, v);
        w.run();
        EXPECT_EQ(listed, k.list);
        EXPECT_EQ(v.value.toString().trimmed(), k.answer);
    }
}

TEST(RentalRecords, TheWindowKeepsBorrowAlone) {
    hdtest::TicketSite site;
    core::globals().flags.setNmark("5", 159, 1, "0");
    core::globals().flags.setNmark("5", 160, 1, "R");
    site.exec("INSERT INTO GOODS (goodno, goodname, rentmk) VALUES ('B01', '羽球拍', 1), ('G9', '飲料', 0)");
    Borrow w;
    w.show();
    w.activateWindow();
    // Boxes get focus events only in an active window, and the checks further down depend on
    // entering and leaving boxes.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    // Edit on an empty table.
    w.touch("ieditbtn");
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_NE(site.lastText().find("無資料可修改"), std::string::npos);
    // New peeks at the counter; undo takes nothing.
    w.touch("inewbtn");
    // The counter table is still empty, so the first number is the head followed by 1 padded to
    // five digits.
    EXPECT_EQ(w.tradeno->text(), "R00001");
    EXPECT_FALSE(w.tradeno->text1->accepts());
    EXPECT_EQ(w.borrow().date("tradedate"), core::globals()._xtoday);
    w.touch("iabortbtn");
    EXPECT_EQ(site.text("SELECT rentseqno FROM SEQNO"), "");
    // Save takes the number; a non-rental item is accepted; GOODS is not touched.
    w.touch("inewbtn");
    w.goodno->text1->setFocus();
    w.goodno->text1->typeText("G9");
    // The member box must be left, not just filled, for the name beside it to be looked up.
    hdtest::typeAndLeave(w.ctmno, "M1");
    EXPECT_EQ(w.ctmname->text(), "王小明");
    hdtest::screenshot(w, "tickets-borrow.png");
    w.touch("isavebtn");
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_EQ(site.text("SELECT rentseqno FROM SEQNO"), "R00001");
    EXPECT_EQ(
        site.count("SELECT COUNT(*) FROM BORROW WHERE tradeno = 'R00001' AND goodno = 'G9' AND ctmno = 'M1'"),
        1);
    // Unlike lend(), which marks the item as out, saving in this window writes the loan row alone.
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM GOODS WHERE btradeno <> '' OR ctmno <> ''"), 0);
    // Typed numbering: a number on file is refused when the box is left.
    core::globals().flags.setNmark("5", 159, 1, "1");
    // The flag changed while the window was open, so this also shows that the numbering mode is
    // read at each new record.
    w.touch("inewbtn");
    EXPECT_TRUE(w.tradeno->text1->accepts());
    hdtest::typeAndLeave(w.tradeno, "R00001");
    EXPECT_NE(site.lastText().find("此編號已存在檔內"), std::string::npos);
    w.touch("iabortbtn");
    EXPECT_EQ(w.pcondflag, 2);
    // A search whose number no row has goes to the last row.
    site.exec("INSERT INTO BORROW (tradeno) VALUES ('Z1')");
    // Stands in for the search dialog, so no modal window opens and the answer is fixed.
    w.searchDialog = [](ui::CallerVar& v) { v.value = QString("NONE"); };
    w.touch("iseabtn");
    EXPECT_EQ(w.borrow().str("tradeno"), "Z1");
    // The window now stands on Z1, so landing on R00001 proves that a hit really moves the record.
    w.searchDialog = [](ui::CallerVar& v) { v.value = QString("R00001"); };
    w.touch("iseabtn");
    EXPECT_EQ(w.borrow().str("tradeno"), "R00001");
}

}  // namespace
