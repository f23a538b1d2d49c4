// The sales screen's hand-offs to the visit windows on a real data file, pressed offscreen: 出場
// through the check-out form into the open sale with its totals, displays and member, the overtime
// rule, 入場 coming back from the desk counter, and 進出狀況 with the visitors inside.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "../platform/device/device_test_support.h"
#include "../ui/window_env.h"
#include "cashier/output4.h"
#include "core/handover.h"
#include "fixture.h"
#include "platform/db/engine.h"
#include "ui/controls/controls.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"
#include "ui/grids/xbrowse.h"
#include "visits/custout.h"
#include "visits/inside.h"
#include "visits/windows.h"

using namespace hd;
using namespace hd::cashier;

namespace {

// Each test builds its own site: three goods, one member and the real visit windows. tunitqty is
// the minutes one unit buys, so G60 costs 120 for 60 minutes (2 a minute), G30 costs 50 for 30,
// and N1 is plain goods with no time. The expected amounts in the tests below rest on these
// prices.
struct HandOff : hdtest::CashierSite {
    HandOff() {
        goods("G60", "包廂一小時", 120, {{"tunitqty", int64_t{60}}});
        goods("G30", "半小時暢玩", 50, {{"tunitqty", int64_t{30}}});
        goods("N1", "飲料", 30);
        member("M1", "王小明", {{"vipno", std::string("CARD001")}, {"enddate", std::string("2026-12-31")}});
        flag("2", 201, "0");
        flag("2", 205, "1");  // tax included: the total is the amount
        visits::registerWindows();
    }
    ~HandOff() {
        // The window registry outlives the site, and tests put lambdas into it that capture their
        // own locals by reference. Taking both names out here keeps a later test from calling into
        // a finished one.
        ui::unregisterWindow("custin");
        ui::unregisterWindow("inoutlist");
    }
    // Puts in one visit row with mltime not given, which is how the tests tell a visitor still
    // inside (mltime = ''). muqty is the minutes already paid under tradeno; ctminmk 1 makes a
    // member visit, which closes without billing.
    void visit(const std::string& midkey, const std::string& ctmno, const std::string& indate,
               const std::string& mtime, const std::string& goodno, int tradeqty = 1,
               const std::string& tradeno = "", int muqty = 0, int ctminmk = 0) {
        exec(
            "INSERT INTO MINDATA (midkey, ctmno, indate, mtime, goodno, tradeqty, tradeno, muqty, ctminmk) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {midkey, ctmno, indate, mtime, goodno, static_cast<int64_t>(tradeqty), tradeno,
             static_cast<int64_t>(muqty), static_cast<int64_t>(ctminmk)});
    }
    // Opens the sales screen, acts on it once it is up, then leaves it (billed lines given up).
    void run(const std::function<void(Output4&)>& act) {
        // The clock is a lambda over the fixture's now, not a copied time, so a test can move
        // s.now while the screen is open and the next press sees the new time.
        Output4 w(nullptr, 1024, 768, [this] { return now; });
        // The hook is set before w.run() because run() blocks until the screen is closed; act runs
        // from inside that modal loop. A failed ASSERT within act returns from act alone, so the
        // steps after it still close the screen.
        hdtest::onModal<Output4>([&](Output4& o) {
            act(o);
            if (!o.isVisible()) return;
            // With 3/110 at "1" a sale holding a billed visit refuses to be left and w.run() would
            // not return. The rule is therefore switched off and a Yes queued for the question
            // that takes its place.
            flag("3", 110, "0");
            drawer.answers = {core::kYes};
            o.area("exitbtn")->click();
        });
        w.run();
    }
    // 出場 with the batch typed into the check-out form and the field left.
    void checkOut(Output4& w, const char* midkey) {
        // Must be set before the click at the end: the form is modal, so the click comes back only
        // after the form has gone. The form is closed by hand only if the batch number did not
        // already close it.
        hdtest::onModal<visits::Custout>([midkey](visits::Custout& f) {
            f.activateWindow();
            // Offscreen there is no window manager to hand out focus, so the form is made active
            // explicitly before the box takes the keyboard.
            QApplication::setActiveWindow(&f);
            f.batchBox->setFocus();
            QTest::keyClicks(f.batchBox, midkey);
            // Return is what ends the field and sets the check-out going; the typed digits alone
            // do not.
            QTest::keyClick(f.batchBox, Qt::Key_Return);
            if (f.isVisible()) f.closeBtn->click();
        });
        w.area("custout")->click();
    }
    static QString text(Output4& w, const char* box) { return w.box(box)->text(); }
    std::vector<std::string> shown(Output4& w) { return lines(&w.desk()); }
    // The customer display's row as the display program reads it.
    std::map<std::string, std::string> display() {
        std::map<std::string, std::string> row;
        // Reads through a connection of its own rather than the sales screen's, so it sees what
        // was really written to the file. The callback returns false to stop after the first row;
        // with no row the map stays empty.
        auto e = db::openSqlite(g().free->path());
        e->query("SELECT * FROM SCR2_DATA WHERE _del = 0 ORDER BY _recno LIMIT 1", {},
                 [&](const db::RowReader& r) {
                     for (int i = 0; i < r.columnCount(); ++i) row[r.columnName(i)] = r.text(i);
                     return false;
                 });
        return row;
    }
};

// Bills an overtime visit, then tries the ways out of the sale with 3/110 on and off. With the
// rule on, each is refused and the line stays; with it off, exit and cancel ask first while
// deleting the line goes straight through.
TEST(VisitHandOff, OvertimeBilledIntoTheSaleHoldsItUnderTheRule) {
    struct Case {
        const char* flag110;
        const char* act;  // "exit", "cancel", "checkout", "line"
        const char* refusal;
        bool linesStay;
    } cases[] = {
        {"1", "exit", "此單為出場超時單,請先結帳號才可退出", true},
        {"1", "cancel", "此單為出場超時單,請先結帳號才可退出", true},
        {"1", "checkout", "此單為出場超時單,請先結帳後再進行他筆出場!", true},
        {"1", "line", "此筆為出場超時單,無法刪除", true},
        // Without the rule the billed lines go only when the cashier says so (No first).
        {"0", "exit", "此單含出場計費明細尚未結帳,是否確定放棄?", true},
        {"0", "cancel", "此單含出場計費明細尚未結帳,是否確定放棄?", true},
        {"0", "line", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flag110) + " " + c.act);
        HandOff s;
        // In at 07:50 and out at 10:00 is 130 minutes; less the 60 paid leaves 70, the 1時10分 of
        // the message. At 120 for 60 minutes that bills 140, the price in the line expected below.
        s.visit("B1", "", "2025-03-07", "07:50:00", "G60", 1, "A0001", 60);  // paid 60, stayed 130
        // A second open visit, so that the "checkout" case has something it could bill; the single
        // line left at the end shows that it was not.
        s.visit("B2", "", "2025-03-07", "09:00:00", "G60");
        s.run([&](Output4& w) {
            s.checkOut(w, "B1");
            EXPECT_EQ(s.last(), "出場時間" + s.g().showDate(hdtest::day("2025-03-07")) +
                                    " 10:00:00,有超時(1時10分),請做結帳!");
            EXPECT_EQ(s.shown(w), (std::vector<std::string>{"1 1 G60 1 140"}));
            EXPECT_TRUE(w.desk().povermark);
            // Set only after the check-out, so the rule has to be read at the moment of the press
            // and not when the visit was billed.
            s.flag("3", 110, c.flag110);
            // The check-out has already spoken once. Counting from here shows that the press adds
            // exactly one message.
            const size_t said = s.drawer.asked.size();
            const std::string act = c.act;
            if (act == "exit") w.area("exitbtn")->click();
            if (act == "cancel") w.area("cancelsale")->click();
            if (act == "checkout") w.area("custout")->click();  // refused before the form opens
            if (act == "line") {
                w.lineGrid()->grid()->setCurrentIndex(w.lineGrid()->model()->index(0, 0));
                w.area("cancelline")->click();
            }
            EXPECT_TRUE(w.isVisible());
            // An empty refusal means that no message is checked, only what became of the lines.
            if (*c.refusal) {
                ASSERT_EQ(s.drawer.asked.size(), said + 1);
                EXPECT_EQ(s.last(), c.refusal);
            }
            EXPECT_EQ(s.shown(w).size(), c.linesStay ? 1u : 0u);
        });
    }
}

TEST(VisitHandOff, YesToTheQuestionDropsTheBilledSale) {
    HandOff s;
    s.visit("B1", "", "2025-03-07", "09:00:00", "G60");
    s.run([&](Output4& w) {
        s.checkOut(w, "B1");
        // Queued after the check-out so that the answer meets the question asked by the cancel.
        // Without a Yes the same press keeps the lines, as the test above shows.
        s.drawer.answers = {core::kYes};
        w.area("cancelsale")->click();
        EXPECT_TRUE(s.shown(w).empty());
        // The mark and the billed list have to go together with the lines, or the next sale would
        // begin held by a visit it does not contain.
        EXPECT_FALSE(w.desk().povermark);
        EXPECT_TRUE(w.desk().billed.empty());
        // The visit stays closed: what was billed is unpaid now.
        EXPECT_EQ(hdtest::scalar(s.data(), "SELECT COUNT(*) FROM MINDATA WHERE mltime = ''"), 0);
    });
}

// In at 09:40 and out at 10:00 is 20 minutes, inside the 3 x 30 = 90 bought, so no overtime is
// added and the three unpaid units are billed: 3 x 50 = 150, shown as 1.50 hours and 90 minutes.
TEST(VisitHandOff, TotalsDisplaysAndTheMemberAfterACheckOut) {
    HandOff s;
    s.flag("5", 178, "1");
    s.flag("5", 179, "0");
    s.visit("B1", "M1", "2025-03-07", "09:40:00", "G30", 3);  // three units of 30 minutes, unpaid
    s.run([&](Output4& w) {
        w.setSearchMode(SearchMode::Card);
        // N1 is a valid goods number, so taken in the ordinary mode it would add a line. In card
        // mode it finds no card, and the single G30 line below shows that it was not sold.
        QTest::keyClicks(w.inputBox(), "N1");  // typed, not yet taken: handled first, as a card
        s.checkOut(w, "B1");
        EXPECT_EQ(s.shown(w), (std::vector<std::string>{"1 1 G30 3 50"}));
        EXPECT_EQ(HandOff::text(w, "hours"), "(1.50)");
        EXPECT_EQ(HandOff::text(w, "minutes"), "90");
        EXPECT_EQ(HandOff::text(w, "amount"), "150");
        EXPECT_EQ(HandOff::text(w, "tamount"), "150");
        EXPECT_EQ(HandOff::text(w, "linename"), "半小時暢玩");
        EXPECT_EQ(HandOff::text(w, "searchmode"), "新增項目");  // back to 4/381
        // The member of the visit onto the sale and the display.
        EXPECT_EQ(w.desk().outp().str("ctmno"), "M1");
        EXPECT_EQ(HandOff::text(w, "ctmname"), "王小明");
        std::map<std::string, std::string> d = s.display();
        EXPECT_EQ(d["scr_line1"], "半小時暢玩");
        EXPECT_EQ(d["scr_line2"], "3 X 50=150");
        // Counts the lines of the sale and not the units: one line of three units gives 1.
        EXPECT_EQ(d["itemcount"], "1");
        EXPECT_EQ(d["ctmno"], "M1");
        EXPECT_EQ(d["ctmname"], "王小明");
        EXPECT_TRUE(w.inputBox()->isEnabled());
        // Offscreen the application may report no focus widget at all; the window's own record of
        // its focus then stands in.
        EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget() : w.focusWidget(), w.inputBox());
    });
    // Searches all that was said and not just the last message, because the check-out speaks after
    // the card search does.
    EXPECT_TRUE(s.said("無止卡號"));  // the pending text went to the card search first
}

// The visit belongs to M1 and is marked ctminmk 1, so it closes without billing. The line already
// typed must stay as it is, and M1 must not be put on the sale, unlike after the billed check-out
// above.
TEST(VisitHandOff, AMemberVisitLeavesTheSaleAlone) {
    HandOff s;
    s.visit("B1", "M1", "2025-03-07", "09:00:00", "G60", 1, "", 0, 1);
    s.run([&](Output4& w) {
        QTest::keyClicks(w.inputBox(), "N1");
        QTest::keyClick(w.inputBox(), Qt::Key_Return);
        // Taken before the check-out, as the measure for the comparison after it.
        const std::string member = w.desk().outp().str("ctmno");
        s.checkOut(w, "B1");
        EXPECT_EQ(s.last(), "出場完成,歡迎再次光臨!");
        EXPECT_EQ(s.shown(w), (std::vector<std::string>{"1 1 N1 1 30"}));
        EXPECT_FALSE(w.desk().povermark);
        EXPECT_EQ(w.desk().outp().str("ctmno"), member);
    });
}

// A press must check the right before it does anything else: no form opens, no list is shown and
// the visit stays open.
TEST(VisitHandOff, RightsComeFirst) {
    HandOff s;
    s.visit("B1", "", "2025-03-07", "09:00:00", "G60");
    s.flag("4", 398, "!");  // the days by the clock
    // Zero days back, so the span is today alone. B1 came in today, which gives the list something
    // to show once the right is there.
    s.flag("4", 396, "00");
    int lists = 0;
    // Replaces the real list with a counter that returns at once, so the presses below do not wait
    // on a modal window.
    ui::registerWindow("inoutlist", "", [&](QWidget*, const QVariantList&) {
        ++lists;
        return QVariant();
    });
    s.run([&](Output4& w) {
        // One character for each right, the right's number counting from 1, hence the - 1 in the
        // index below. '1' withholds the right and '0' grants it.
        s.g()._xfunchklist = std::string(33, '0');
        s.g()._xfunchklist[static_cast<size_t>(core::FunRight::CheckOut) - 1] = '1';
        s.g()._xfunchklist[static_cast<size_t>(core::FunRight::VisitsInside) - 1] = '1';
        w.area("custout")->click();
        EXPECT_EQ(s.last(), "目前帳號無使用此功能的權限,請洽系統管理員");
        w.area("inoutlist")->click();
        EXPECT_EQ(lists, 0);
        EXPECT_EQ(hdtest::scalar(s.data(), "SELECT COUNT(*) FROM MINDATA WHERE mltime = ''"), 1);
        // The same press with the right given back opens the list once, which shows that the zero
        // before came from the right and not from a lack of visitors.
        s.g()._xfunchklist = std::string(33, '0');
        w.area("inoutlist")->click();
        EXPECT_EQ(lists, 1);
    });
}

// ---------------------------------------------------------------- the displays without the window

struct Pole : HandOff {
    // A pseudo-terminal pair stands in for the serial port: the program writes to the near end and
    // the test reads the bytes at the far end.
    hdtest::PtyPair pty;
    Pole() {
        flag("4", 67, "1");
        flag("4", 68, " 1");
        flag("4", 70, "0");
        flag("4", 71, "歡迎光臨", 30);
        flag("5", 178, "1");
        flag("5", 179, "0");
        g()._xcomports = "1=" + pty.nearPath();
        // The result is dropped on purpose: asking clears what was noted so far, so a later
        // question covers only the openings after it.
        pty.nearOpened();
        core::ensureHandover();
    }
    // Goes the same way as the form without any window, and hides the base's checkOut. The order
    // matters: the desk hands out its variables, exitBatch bills into them, and afterCheckOut
    // takes them back, updating sale and displays.
    visits::DeskVars checkOut(SaleDesk& d, const char* midkey) {
        visits::DeskVars v = d.visitVars();
        visits::exitBatch(*session, midkey, v, &ui::showOutcome);
        d.afterCheckOut(v);
        return v;
    }
};

TEST(VisitHandOff, NoDisplayIsTouchedWithoutLines) {
    Pole s;
    SaleDesk& d = s.open();
    // Drains the welcome text first; otherwise it would stand before the check-out's bytes in the
    // exact comparison further down.
    s.pty.readFar(std::chrono::milliseconds(500));  // the welcome
    s.pty.nearOpened();
    // A copy of the whole row, so a change in any column by the member visit would show.
    const auto before = s.display();
    s.visit("B1", "M1", "2025-03-07", "09:00:00", "G60", 1, "", 0, 1);  // a member visit bills nothing
    s.checkOut(d, "B1");
    EXPECT_FALSE(s.pty.nearOpened());
    EXPECT_EQ(s.display(), before);
    // With a line the last one goes to both.
    s.visit("B2", "", "2025-03-07", "09:00:00", "G60");
    // In at 09:00 and out at 10:00 is one full unit, 120. The pole gets a form feed and three rows
    // of 15 full-width characters, 30 bytes each, with no line ends between them. They are
    // compared as hex so that a failure can be read.
    s.checkOut(d, "B2");
    EXPECT_EQ(hdtest::hex(s.pty.readFar(std::chrono::milliseconds(1000))),
              hdtest::hex("\x0c" + hdtest::big5("包廂一小時　　　　　　　　　　") +
                          hdtest::big5("Ｘ　　　　１　　　　　　１２０") +
                          hdtest::big5("小計：　　　　　　　　　１２０")));
    EXPECT_EQ(s.display()["scr_line1"], "包廂一小時");
    EXPECT_EQ(s.display()["ctmno"], "");  // no member billed: the block blank
}

// ---------------------------------------------------------------- 入場

TEST(VisitHandOff, ACheckInBackFromTheDeskCounter) {
    // With 4/383 at "1" the sale is cleared on the way back from 入場, unless the desk counter
    // billed a visit into it: then it stays and the cashier is told to settle first. With "0" it
    // stays without a word. 3/110 changes neither outcome.
    struct Case {
        const char* flag383;
        const char* flag110;
        bool deskCounter;  // the chooser's desk counter billed a visit
        bool saleKept;
        const char* said;
    } cases[] = {
        {"1", "1", true, true, "此單含出場計費明細,未清除,請先結帳!"},
        {"1", "0", true, true, "此單含出場計費明細,未清除,請先結帳!"},
        {"1", "0", false, false, ""},
        {"0", "1", true, true, ""},
        {"0", "0", false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flag383) + c.flag110 + (c.deskCounter ? " desk" : ""));
        HandOff s;
        s.flag("4", 383, c.flag383);
        s.flag("3", 110, c.flag110);
        // The unit covers 60 of the 90 minutes and the other 30 are overtime, so this one visit
        // bills two lines.
        s.visit("B1", "", "2025-03-07", "08:30:00", "G60");  // 90 minutes: overtime asked
        // Kept outside the lambda so that what the screen handed over can be checked after the
        // chooser has returned.
        QVariantList sent;
        // The chooser, as its desk counter answers: the visit billed into the open sale.
        ui::registerWindow("custin", "", [&](QWidget* parent, const QVariantList& args) {
            sent = args;
            visits::DeskVars v = visits::deskVars(args.value(0));
            if (!c.deskCounter) return visits::toVariant(v);
            // The session is found through the parent window, so the visit is billed into the
            // sales screen's own open sale and not into a copy of it.
            db::DataSession& session = ui::FrameworkControl::formSetOf(parent)->session();
            visits::exitBatch(session, "B1", v, &ui::showOutcome);
            v.lcFrontmk = "1";
            return visits::toVariant(v);
        });
        s.run([&](Output4& w) {
            QTest::keyClicks(w.inputBox(), "N1");
            QTest::keyClick(w.inputBox(), Qt::Key_Return);
            // Drops what was said while the line was typed, leaving only the messages of the
            // press.
            s.drawer.asked.clear();
            w.area("custin")->click();
            const visits::DeskVars handed = visits::deskVars(sent.value(0));
            // What the screen hands out must carry no mark yet; the chooser sets lcFrontmk to "1"
            // in what it returns, and the desk takes that over as pfrontmk.
            EXPECT_EQ(handed.lcFrontmk, "0");
            EXPECT_FALSE(handed.lOvermark);
            EXPECT_EQ(w.desk().pfrontmk, c.deskCounter ? 1 : 0);
            EXPECT_EQ(w.desk().povermark, c.deskCounter);
            EXPECT_EQ(!s.shown(w).empty(), c.saleKept);
            if (c.deskCounter) {
                EXPECT_EQ(s.shown(w).size(), 3u);  // the cashier's line, the unit and the overtime
            }
            if (*c.said) {
                EXPECT_EQ(s.last(), c.said);
            }
        });
    }
}

TEST(VisitHandOff, AChooserNotBuiltClearsNothing) {
    HandOff s;
    ui::unregisterWindow("custin");  // a program without the chooser
    // The setting that clears the sale after a chooser has run, as above. Here none ran, so the
    // typed line must survive.
    s.flag("4", 383, "1");
    s.run([&](Output4& w) {
        QTest::keyClicks(w.inputBox(), "N1");
        QTest::keyClick(w.inputBox(), Qt::Key_Return);
        bool said = false;
        // The notice is modal, so the hook has to be in place before the click and has to accept
        // the dialog for the click to return.
        hdtest::onModal<QDialog>([&](QDialog& d) {
            said = d.objectName() == "notbuiltdialog";
            d.accept();
        });
        w.area("custin")->click();
        EXPECT_TRUE(said);
        EXPECT_EQ(s.shown(w).size(), 1u);
    });
}

// ---------------------------------------------------------------- 進出狀況

TEST(VisitHandOff, VisitorsInsideDates) {
    // The first mark turns the cutoff on; without it the business date is used. The third picks
    // its side: "1" adds yesterday while the clock is not past the cutoff, "0" adds tomorrow once
    // it is past. Whole minutes count, so 02:00:59 still belongs to 02:00 and 02:01:00 does not.
    struct Case {
        const char* marks;  // 5/165, 5/166, 5/167
        const char* cutoff;
        const char* now;
        const char* from;
        const char* to;
    } cases[] = {
        {"111", "02:00", "00:30:00", "2025-03-06", "2025-03-07"},
        {"111", "02:00", "02:00:59", "2025-03-06", "2025-03-07"},
        {"111", "02:00", "02:01:00", "2025-03-07", "2025-03-07"},
        {"110", "22:00", "23:00:00", "2025-03-07", "2025-03-08"},
        {"110", "22:00", "21:59:00", "2025-03-07", "2025-03-07"},
        {"111", "2:00 ", "00:30:00", "2025-03-07", "2025-03-07"},  // no HH:MM: today
        {"011", "02:00", "00:30:00", "2025-03-01", "2025-03-01"},  // the business date
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.marks) + " " + c.cutoff + " " + c.now);
        core::Flags f;
        f.setNmark("5", 165, 3, c.marks);
        f.setNmark("5", 168, 5, c.cutoff);
        // The clock date 03-07 and the business date 03-01 lie far apart on purpose, so a result
        // shows which of the two it was built from.
        const visits::DateSpan d = visits::insideDates(
            f, *visits::Instant::at(hdtest::day("2025-03-07"), c.now), hdtest::day("2025-03-01"));
        EXPECT_EQ(d.from, hdtest::day(c.from));
        EXPECT_EQ(d.to, hdtest::day(c.to));
    }
    core::Flags f;
    f.setNmark("4", 398, 1, "!");
    // Blank-padded, and still read as 2: the span begins two days before the clock's 03-07, on
    // 03-05, and the business date plays no part.
    f.setNmark("4", 396, 2, " 2");
    const visits::DateSpan d = visits::insideDates(
        f, *visits::Instant::at(hdtest::day("2025-03-07"), "10:00:00"), hdtest::day("2025-03-01"));
    EXPECT_EQ(d.from, hdtest::day("2025-03-05"));
    EXPECT_EQ(d.to, hdtest::day("2025-03-07"));
}

TEST(VisitHandOff, VisitorsInsideListedForTheList) {
    HandOff s;
    // Before the 02:00 cutoff, so the span is 03-06 to 03-07. It takes in B0 and B1, leaves out B9
    // as too old, and BX is out because its mltime is filled.
    s.now = {hdtest::day("2025-03-07"), 30 * 60};  // 00:30
    s.flag("5", 165, "111");
    s.flag("5", 168, "02:00");
    s.exec("INSERT INTO OUTP (tradeno, remark) VALUES ('A0001', '生日包廂')");
    s.visit("B0", "M1", "2025-03-06", "23:00:00", "G60", 1, "A0001", 60);
    s.visit("B1", "", "2025-03-07", "00:10:00", "G30");
    s.visit("B1", "", "2025-03-07", "00:10:00", "N1");   // the same group
    s.visit("B9", "", "2025-03-05", "00:05:00", "G60");  // an older day
    s.exec(
        "INSERT INTO MINDATA (midkey, indate, mtime, outdate, mltime, goodno) VALUES "
        "('BX', '2025-03-07', '00:01:00', '2025-03-07', '00:20:00', 'G60')");
    std::vector<std::string> listed;
    long long groups = -1;
    std::string alias;
    // The list gets the name of a cursor and the number of groups. The rows are copied out during
    // the call because the cursor is gone once the window returns.
    ui::registerWindow("inoutlist", "", [&](QWidget* parent, const QVariantList& args) {
        db::DataSession& session = ui::FrameworkControl::formSetOf(parent)->session();
        alias = args.value(0).toString().toStdString();
        groups = args.value(1).toLongLong();
        db::Cursor& c = session.at(alias);
        for (bool more = c.goTop(); more && !c.eof(); more = c.skip())
            listed.push_back(c.str("midkey") + " " + c.str("mtime") + " " + c.num("useqty").toString() + " " +
                             c.num("usehour").toString(2) + " " + c.str("goodname") + " " + c.str("ctmname") +
                             " " + c.str("remark") + " " + c.num("qty").toString());
        return QVariant();
    });
    s.run([&](Output4& w) {
        w.area("inoutlist")->click();
        // Latest arrival first. B1 has been in for 20 minutes, 0.33 hours; B0 from 23:00 to 00:30
        // for 90 minutes, 1.50 hours. The name comes through the visit's member and the remark
        // through its tradeno.
        EXPECT_EQ(listed, (std::vector<std::string>{"B1 00:10:00 20 0.33 半小時暢玩   1",
                                                    "B1 00:10:00 20 0.33 飲料   1",
                                                    "B0 23:00:00 90 1.50 包廂一小時 王小明 生日包廂 1"}));
        // B1's two rows share one batch number and count once; with B0 that makes 2.
        EXPECT_EQ(groups, 2);
        EXPECT_FALSE(w.session().used(alias));  // erased after the list
        // At 02:01 only today's.
        listed.clear();
        // 2 x 3600 + 60 seconds is 02:01, one minute past the cutoff, so yesterday's B0 drops out
        // and B1's two rows remain.
        s.now = {hdtest::day("2025-03-07"), 2 * 3600 + 60};
        w.area("inoutlist")->click();
        EXPECT_EQ(listed.size(), 2u);
        EXPECT_EQ(groups, 1);
        // Nobody inside: said, and no list.
        s.exec("UPDATE MINDATA SET outdate = '2025-03-07', mltime = '02:01:00'");
        // Emptied first, so that finding it empty afterwards proves the list window was not
        // called.
        listed.clear();
        w.area("inoutlist")->click();
        EXPECT_EQ(s.last(), "查無資料!");
        EXPECT_TRUE(listed.empty());
    });
}

}  // namespace
