// Loans of rental items: lend and return against a real data file (numbers, both tables in one
// save, refusals, a failed write, a second station's loan of the same item, two processes lending
// one item at once), the counter's pages, and the dialogs opened from the counter's tiles.
#include "tickets/loans.h"

#include <gtest/gtest.h>

#include "support/fit_check.h"
#include "ticket_site.h"
#include "tickets/brcontrol.h"
#include "tickets/loan_dialog.h"
#include "ui/controls/controls.h"
#include "ui/controls/keyfields.h"
#include "ui/controls/mgobj.h"

using namespace hd;
using namespace hd::tickets;

namespace {

struct RentalSite : hdtest::TicketSite {
    RentalSite() {
        numbering(true, "R");
        item("B01", "羽球拍");
        item("B02", "桌球拍");
    }
    void numbering(bool serial, const char* head) {
        core::globals().flags.setNmark("5", 159, 1, serial ? "0" : "1");
        core::globals().flags.setNmark("5", 160, 1, head);
    }
    void item(const std::string& no, const std::string& name, const std::string& kind = "") {
        exec("INSERT INTO GOODS (goodno, goodname, rentmk, kindno) VALUES (?, ?, 1, ?)", {no, name, kind});
    }
    void counter(const std::string& v) {
        if (count("SELECT COUNT(*) FROM SEQNO") == 0) exec("INSERT INTO SEQNO (rentseqno) VALUES ('')");
        exec("UPDATE SEQNO SET rentseqno = ?", {v});
    }
    std::string seq() { return text("SELECT rentseqno FROM SEQNO"); }
    std::string goods(const char* field, const std::string& no) {
        return text(std::string("SELECT ") + field + " FROM GOODS WHERE goodno = ?", {no});
    }
    bool said(const std::string& part) const {
        for (const auto& a : drawer.asked)
            if (a.text.find(part) != std::string::npos) return true;
        return false;
    }
    LendRequest lendOf(const std::string& goodno, const std::string& ctmno = "M1") {
        return {goodno, ctmno, "", *Date::fromYmd(2024, 5, 6), *Date::fromYmd(2024, 5, 9), "借給會員"};
    }
};

TEST(Loans, LendAndReturnWriteBothTablesAndTheCounter) {
    RentalSite site;
    site.counter("R00041");
    EXPECT_EQ(loanNumber('0').number, "R00042");
    db::DataSession s(site.db());
    const LoanResult lent = lend(s, site.lendOf("B01"));
    EXPECT_EQ(lent.outcome, LoanOutcome::Saved);
    EXPECT_FALSE(lent.free);
    EXPECT_EQ(lent.tradeno, "R00042");
    EXPECT_EQ(site.seq(), "R00042");
    EXPECT_EQ(site.goods("btradeno", "B01"), "R00042");
    EXPECT_EQ(site.goods("ctmno", "B01"), "M1");
    EXPECT_EQ(site.goods("bbdate", "B01"), "2024-05-06");
    EXPECT_EQ(site.goods("bedate", "B01"), "2024-05-09");
    EXPECT_EQ(
        site.count("SELECT COUNT(*) FROM BORROW WHERE tradeno = 'R00042' AND goodno = 'B01' AND ctmno = "
                   "'M1' AND tradedate = '2024-05-06' AND pretdate = '2024-05-09' AND rem1 = '借給會員' AND "
                   "rretdate = ''"),
        1);
    // A lend with no expected return date leaves both dates blank.
    LendRequest open = site.lendOf("B02", "M2");
    open.pretdate = Date();
    EXPECT_EQ(lend(s, open).tradeno, "R00043");
    EXPECT_EQ(site.goods("bedate", "B02"), "");
    EXPECT_EQ(site.text("SELECT pretdate FROM BORROW WHERE tradeno = 'R00043'"), "");

    // The return dates the loan row, replaces its remark (a blank one too) and frees the item.
    const LoanResult back = giveBack(s, {"B01", "R00042", *Date::fromYmd(2024, 5, 8), ""});
    EXPECT_EQ(back.outcome, LoanOutcome::Saved);
    EXPECT_TRUE(back.free);
    EXPECT_EQ(site.text("SELECT rretdate || '|' || rem1 FROM BORROW WHERE tradeno = 'R00042'"),
              "2024-05-08|");
    for (const char* f : {"btradeno", "ctmno", "bbdate", "bedate"}) EXPECT_EQ(site.goods(f, "B01"), "") << f;
    // No open cursor of the session is left behind.
    EXPECT_TRUE(s.aliases().empty());
}

TEST(Loans, RefusalsWriteNothing) {
    RentalSite site;
    site.counter("R00010");
    db::DataSession s(site.db());
    // A blank member stays in the dialog; no number is taken.
    const LoanResult noMember = lend(s, site.lendOf("B01", "  "));
    EXPECT_EQ(noMember.outcome, LoanOutcome::Stay);
    EXPECT_EQ(noMember.said, core::Outcome::info("會員代號未輸入,請檢查"));
    EXPECT_EQ(site.seq(), "R00010");
    // Typed numbering: a blank number and a number on file stay.
    site.numbering(false, "R");
    site.exec("INSERT INTO BORROW (tradeno, goodno) VALUES ('L1', 'B02')");
    const LoanResult noNumber = lend(s, site.lendOf("B01"));
    EXPECT_EQ(noNumber.outcome, LoanOutcome::Stay);
    EXPECT_EQ(noNumber.said, core::Outcome::info("借貨單號未輸入,請檢查"));
    LendRequest typed = site.lendOf("B01");
    typed.tradeno = "L1";
    const LoanResult onFile = lend(s, typed);
    EXPECT_EQ(onFile.outcome, LoanOutcome::Stay);
    EXPECT_EQ(onFile.said, core::Outcome::warning("此編號已存在檔內"));
    // A blank return date stays too.
    const LoanResult noDate = giveBack(s, {"B01", "L1", Date(), ""});
    EXPECT_EQ(noDate.outcome, LoanOutcome::Stay);
    EXPECT_EQ(noDate.said, core::Outcome::info("歸還日期未輸入,請檢查"));
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM BORROW"), 1);
    EXPECT_EQ(site.goods("btradeno", "B01"), "");
    // A typed number that is new is taken as typed.
    typed.tradeno = "L2";
    EXPECT_EQ(lend(s, typed).outcome, LoanOutcome::Saved);
    EXPECT_EQ(site.goods("btradeno", "B01"), "L2");
    EXPECT_EQ(site.seq(), "R00010");
}

TEST(Loans, FirstNumberOfTheSettingsAsCreated) {
    RentalSite site;
    site.numbering(true, "0");
    db::DataSession s(site.db());
    EXPECT_EQ(lend(s, site.lendOf("B01")).tradeno, "000001");
}

TEST(Loans, AFailedWriteChangesNeitherTableAndKeepsTheNumberUsed) {
    RentalSite site;
    site.counter("R00041");
    site.exec(
        "CREATE TRIGGER borrow_full BEFORE INSERT ON BORROW BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    db::DataSession s(site.db());
    const LoanResult r = lend(s, site.lendOf("B01"));
    EXPECT_EQ(r.outcome, LoanOutcome::Failed);
    EXPECT_TRUE(r.free);  // the tile keeps its state
    EXPECT_EQ(r.said, core::Outcome::info("存檔不成功,請重存!"));
    EXPECT_EQ(site.seq(), "R00042");
    EXPECT_EQ(site.goods("btradeno", "B01"), "");
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM BORROW"), 0);
    site.exec("DROP TRIGGER borrow_full");
    EXPECT_EQ(lend(s, site.lendOf("B01")).tradeno, "R00043");
}

TEST(Loans, AnotherStationsLoanOrReturnOfTheItemIsNotOverwritten) {
    RentalSite site;
    db::DataSession s(site.db());
    // The tile still shows B01 free; another station lent it meanwhile.
    site.exec("UPDATE GOODS SET btradeno = 'X1', ctmno = 'M2' WHERE goodno = 'B01'");
    const LoanResult r = lend(s, site.lendOf("B01"));
    EXPECT_EQ(r.outcome, LoanOutcome::Failed);
    EXPECT_FALSE(r.free);  // the tile shows it lent from now on
    EXPECT_EQ(site.goods("btradeno", "B01"), "X1");
    EXPECT_EQ(site.goods("ctmno", "B01"), "M2");
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM BORROW"), 0);
    // The tile shows B01 out on loan R9, which another station took back (and B02 lent again).
    for (const char* again : {"", "X2"}) {
        site.exec("UPDATE GOODS SET btradeno = ? WHERE goodno = 'B02'", {std::string(again)});
        site.exec("INSERT INTO BORROW (tradeno, goodno, ctmno) VALUES ('R9', 'B02', 'M1')");
        const LoanResult b = giveBack(s, {"B02", "R9", *Date::fromYmd(2024, 5, 7), "還"});
        EXPECT_EQ(b.outcome, LoanOutcome::Failed);
        EXPECT_EQ(b.free, *again == 0);
        EXPECT_EQ(site.goods("btradeno", "B02"), again);
        EXPECT_EQ(site.count("SELECT COUNT(*) FROM BORROW WHERE rretdate <> ''"), 0);
    }
}

TEST(Loans, AMissingItemRowOrLoanRow) {
    RentalSite site;
    db::DataSession s(site.db());
    // The item's row is gone: the loan row is still written.
    EXPECT_EQ(lend(s, site.lendOf("GONE")).outcome, LoanOutcome::Saved);
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM BORROW WHERE goodno = 'GONE'"), 1);
    // A loan number no row has: the item is freed all the same.
    site.exec("UPDATE GOODS SET btradeno = 'Q7', ctmno = 'M1' WHERE goodno = 'B02'");
    EXPECT_EQ(giveBack(s, {"B02", "Q7", *Date::fromYmd(2024, 5, 7), ""}).outcome, LoanOutcome::Saved);
    EXPECT_EQ(site.goods("btradeno", "B02"), "");
}

// Two stations tap the same free item at once: one loan stands, the other station is refused, and
// both numbers they took stay used.
TEST(Loans, TwoStationsLendingOneItemAtOnce) {
    RentalSite site;
    site.counter("R00100");
    db::Database& mine = site.db();
    ASSERT_TRUE(mine.begin());  // both stations wait for the write lock behind this one
    hdtest::ChildStation a("rentals_child", site.dir.path(), {"B01", "M1"});
    hdtest::ChildStation b("rentals_child", site.dir.path(), {"B01", "M2"});
    ASSERT_TRUE(a.waitFor("waiting"));
    ASSERT_TRUE(b.waitFor("waiting"));
    mine.commit();
    const std::string ra = a.result(), rb = b.result();
    const int saved = (ra.rfind("saved", 0) == 0) + (rb.rfind("saved", 0) == 0);
    EXPECT_EQ(saved, 1) << ra << " / " << rb;
    const std::string winner = ra.rfind("saved", 0) == 0 ? ra.substr(6) : rb.substr(6);
    EXPECT_EQ(site.goods("btradeno", "B01"), winner);
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM BORROW WHERE goodno = 'B01'"), 1);
    EXPECT_EQ(site.text("SELECT tradeno FROM BORROW"), winner);
    EXPECT_EQ(site.seq(), "R00102");
}

TEST(RentalBoard, PagesByGoodsNumber) {
    RentalSite site;  // B01, B02
    db::Database& db = site.db();
    for (int i = 1; i <= 110; ++i) {
        char no[8];
        std::snprintf(no, sizeof no, "C%03d", i);
        site.item(no, "球", i <= 57 ? "球類" : "");
    }
    site.exec("INSERT INTO GOODS (goodno, goodname, rentmk) VALUES ('D01', '非租用', 0)");
    struct Case {
        const char* kind;
        long long count, pages;
        const char* lastKey;
        size_t lastTiles;
    };
    for (const Case& c :
         {Case{"", 112, 2, "C055", 56}, Case{"球類", 57, 2, "C057", 1}, Case{"無", 0, 0, "", 0}}) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(rentalCount(db, c.kind), c.count);
        EXPECT_EQ(pageCount(c.count), c.pages);
        EXPECT_EQ(lastPageKey(db, c.kind), c.lastKey);
        EXPECT_EQ(rentalPage(db, c.kind, PageFrom::AtOrAfter, c.lastKey).size(), c.lastTiles);
    }
    const std::vector<BoardItem> first = rentalPage(db, "", PageFrom::First);
    ASSERT_EQ(first.size(), 56u);
    EXPECT_EQ(first.front().goodno, "B01");
    EXPECT_EQ(first.back().goodno, "C054");
    const std::vector<BoardItem> next = rentalPage(db, "", PageFrom::After, first.back().goodno);
    EXPECT_EQ(next.front().goodno, "C055");
    const std::vector<BoardItem> back = rentalPage(db, "", PageFrom::Before, next.front().goodno);
    EXPECT_EQ(back.front().goodno, "B01");
    EXPECT_EQ(back.back().goodno, "C054");
    EXPECT_EQ(rentalKinds(db), std::vector<std::string>{"球類"});
}

TEST(RentalBoard, TheCounterLendsAndTakesBackByItsTiles) {
    RentalSite site;
    site.counter("R00041");
    site.exec(
        "UPDATE GOODS SET btradeno = 'R00005', ctmno = 'M2', bedate = '2024-05-20' WHERE goodno = 'B02'");
    db::DataSession s(site.db());
    s.use("GOODS", "goods").setOrder("goodn");
    s.use("CTM", "ctm").setOrder("ctmn");
    Brcontrol w(s);
    w.show();
    EXPECT_EQ(w.pageLabel->text(), "目前頁數:1/1");
    EXPECT_TRUE(w.gobj[0]->pgstatus);
    EXPECT_FALSE(w.gobj[1]->pgstatus);
    EXPECT_EQ(w.gobj[1]->pctmname, "李大華");
    EXPECT_TRUE(w.gobj[2]->pshow);
    hdtest::screenshot(w, "tickets-brcontrol.png");
    for (const std::string& f : hdtest::fitFaults(w)) ADD_FAILURE() << f;  // the tiles' captions whole
    w.nextPic->click();
    EXPECT_TRUE(site.said("已為最後頁"));
    w.prevPic->click();
    EXPECT_TRUE(site.said("已為最前頁"));

    // A tap on the free tile: the lend dialog with the peeked number; cancel changes nothing.
    hdtest::onModal<Borrowadd>([&](Borrowadd& d) {
        EXPECT_EQ(d.tradeno->text(), "R00042");
        EXPECT_FALSE(d.tradeno->accepts());
        d.cancelBtn->click();
    });
    w.gobj[0]->click();
    EXPECT_TRUE(w.gobj[0]->pgstatus);
    EXPECT_EQ(site.seq(), "R00041");
    // Lend to M1: OK without a member stays, then the pick fills the box and the name.
    hdtest::onModal<Borrowadd>([&](Borrowadd& d) {
        d.okBtn->click();
        EXPECT_TRUE(d.isVisible());
        d.pickMember = [] { return QString("M1"); };
        d.memberPic->click();
        EXPECT_EQ(d.ctmname->text(), "王小明");
        d.pickDate = [](const Date&) { return *Date::fromYmd(2024, 5, 10); };
        d.retDatePic->click();
        hdtest::screenshot(d, "tickets-borrowadd.png");
        d.okBtn->click();
    });
    w.gobj[0]->click();
    EXPECT_FALSE(w.gobj[0]->pgstatus);
    EXPECT_EQ(w.gobj[0]->ptradeno, "R00042");
    EXPECT_EQ(w.gobj[0]->pctmname, "王小明");
    EXPECT_EQ(site.goods("bedate", "B01"), "2024-05-10");
    // Take B02 back.
    hdtest::onModal<Retboradd>([&](Retboradd& d) {
        hdtest::screenshot(d, "tickets-retboradd.png");
        d.okBtn->click();
    });
    w.gobj[1]->click();
    EXPECT_TRUE(w.gobj[1]->pgstatus);
    EXPECT_TRUE(w.gobj[1]->pctmno.isEmpty());
    EXPECT_EQ(site.goods("btradeno", "B02"), "");
    EXPECT_EQ(site.text("SELECT rretdate FROM BORROW WHERE tradeno = 'R00005'"), "");  // no such loan row
    // The kind picker: no kind among the items leaves an empty list; a pick narrows the board.
    site.exec("UPDATE GOODS SET kindno = '球拍' WHERE goodno = 'B02'");
    w.pickKind = [] { return QString("球拍"); };
    w.kindPic->click();
    EXPECT_EQ(w.gobj[0]->pgoodno, "B02");
    EXPECT_TRUE(w.gobj[1]->pshow);
    EXPECT_EQ(w.pageLabel->text(), "目前頁數:1/1");
}

TEST(RentalBoard, TheLendDialogWithTypedNumbers) {
    RentalSite site;
    site.numbering(false, "R");
    site.exec("INSERT INTO BORROW (tradeno, goodno) VALUES ('L1', 'B02')");
    db::DataSession s(site.db());
    s.use("CTM", "ctm").setOrder("ctmn");
    Borrowadd d(s, "B01", "");
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    EXPECT_TRUE(d.tradeno->accepts());
    EXPECT_TRUE(d.tradeno->text().isEmpty());
    auto typeAndLeave = [](QLineEdit* box, const QString& text) {
        box->setFocus();
        static_cast<ui::InputBox*>(box)->typeText(text);
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
    };
    // A number on file is refused when the box is left; the focus stays.
    typeAndLeave(d.tradeno, "L1");
    EXPECT_TRUE(site.said("此編號已存在檔內"));
    EXPECT_TRUE(d.tradeno->hasFocus());
    typeAndLeave(d.tradeno, "L9");
    typeAndLeave(d.ctmno->text1, "M2");
    EXPECT_EQ(d.ctmname->text(), "李大華");
    // A blank loan date box shows today again when it takes the focus.
    typeAndLeave(d.tradedate->text1, "");
    d.pretdate->text1->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(d.form().date("tradedate").isEmpty());
    d.tradedate->text1->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(d.tradedate->text(), QString::fromStdString(core::globals().showDate(core::globals()._xtoday)));
    d.okBtn->click();
    EXPECT_FALSE(d.lChkmark);
    EXPECT_EQ(site.goods("btradeno", "B01"), "L9");
    EXPECT_EQ(site.goods("ctmno", "B01"), "M2");
    EXPECT_EQ(site.text("SELECT tradedate FROM BORROW WHERE tradeno = 'L9'"),
              core::globals()._xtoday.toIso());
}

}  // namespace
