// The check-out form over the cashier's open sale on a real data file, pressed offscreen: the batch
// number and the card, the picker of open visits, the desk refusal, member visits, and the lines
// billed into the sale.
#include "visits/custout.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "../cashier/fixture.h"
#include "../ui/window_env.h"
#include "ui/controls/controls.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/window_table.h"
#include "ui/grids/showgrid.h"
#include "visits/windows.h"

using namespace hd;
using namespace hd::visits;

namespace {

// Bench the tests share: a cashier's site with an open sale, one hourly article, one drink and two
// members. visit() seeds rows, run() drives the form modally, and exitOf() with the inherited
// lines() and last() show what the check-out left behind.
struct Exit : hdtest::CashierSite {
    Exit() {
        // G60 has a unit of 60 minutes at 120, so the expected bills count in steps of 120; N1 is
        // a plain article without a time unit.
        goods("G60", "包廂一小時", 120, {{"tunitqty", int64_t{60}}});
        goods("N1", "飲料", 30);
        member("M1", "王小明", {{"vipno", std::string("CARD001")}, {"enddate", std::string("2026-12-31")}});
        member("M2", "李大華", {{"vipno", std::string("CARD002")}, {"enddate", std::string("2026-12-31")}});
        registerWindows();
        open();
    }
    // A visit row still inside unless an exit time is given.
    void visit(const std::string& midkey, const std::string& ctmno, const std::string& indate,
               const std::string& mtime, const std::string& goodno, int ctminmk = 0,
               const std::string& mltime = "", int useqty = 0) {
        // The exit date is derived from the exit time: an empty mltime leaves outdate empty too,
        // any other takes the entry date, so a seeded closed visit starts and ends on one day.
        exec(
            "INSERT INTO MINDATA (midkey, ctmno, indate, mtime, goodno, tradeqty, ctminmk, mltime, outdate, "
            "useqty) "
            "VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?)",
            {midkey, ctmno, indate, mtime, goodno, static_cast<int64_t>(ctminmk), mltime,
             mltime.empty() ? std::string() : indate, static_cast<int64_t>(useqty)});
    }
    // Opens the form over the open sale as the cashier's 出場 does, acts on it, and answers what the
    // cashier reads back.
    DeskVars run(const std::function<void(Custout&)>& act) {
        Custout w(*session, desk->visitVars());
        bool acted = false;
        // The action has to be armed before w.run(), which holds the caller until the form closes.
        // Anything the test does to the form therefore happens inside this callback.
        hdtest::onModal<Custout>([&](Custout& f) {
            acted = true;
            f.activateWindow();
            QApplication::setActiveWindow(&f);
            QApplication::processEvents();
            act(f);
            // A check-out that succeeds closes the form itself. After a refusal it is still up,
            // and without this click run() would not return.
            if (f.isVisible()) f.closeBtn->click();
        });
        w.run();
        // Guards against a form that never came up, where the expectations inside act would be
        // skipped silently.
        EXPECT_TRUE(acted);
        return w.vars();
    }
    // Replaces what the box holds, since the selected text is overwritten by the first key. The
    // field is not left, so whatever leaving it triggers waits for Enter or a button.
    static void type(ui::STextBox* box, const QString& text) {
        QApplication::setActiveWindow(box->window());  // again after a picker or a box went
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    // Typed, then left with Enter.
    static void enter(ui::STextBox* box, const QString& text) {
        type(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Gives exit time and minutes used for each row of the batch in record order, joined by
    // commas. A visit still open reads "/0", one closed after an hour "10:00:00/60".
    std::string exitOf(const std::string& midkey) {
        std::string out;
        data().query(hdtest::sql("SELECT mltime, useqty FROM MINDATA WHERE midkey = ? ORDER BY _recno"),
                     {midkey}, [&](const db::RowReader& r) {
                         out += (out.empty() ? "" : ",") + r.text(0) + "/" + std::to_string(r.int64(1));
                         return true;
                     });
        return out;
    }
};

const char* kBatch = "20250307090000";

TEST(Custout, ABatchNumberLeftWithTheCardEmptyChecksOutAtOnce) {
    Exit s;
    s.visit(kBatch, "M1", "2025-03-07", "09:00:00", "G60");
    bool shot = false;
    const DeskVars v = s.run([&](Custout& f) {
        EXPECT_EQ(f.windowTitle(), "出場處理");
        EXPECT_EQ(f.exitDate->text(), QString::fromStdString(s.g().showDate(hdtest::day("2025-03-07"))));
        EXPECT_EQ(f.focusWidget(), f.batchBox);  // 4/382 blank: the batch field first
        Exit::type(f.batchBox, kBatch);
        hdtest::screenshot(f, "visits_custout.png");
        shot = true;
        // Enter leaves the batch field while the card is empty, which is enough to check out: the
        // form is gone without OK being pressed.
        QTest::keyClick(f.batchBox, Qt::Key_Return);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_TRUE(shot);
    // In at 09:00 and out at the bench's 10:00 makes 60 minutes, exactly one unit of G60, hence
    // the single line of 120 below.
    EXPECT_EQ(s.exitOf(kBatch), "10:00:00/60");
    // An unpaid row within its unit: the unit owed, checkout asked.
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 G60 1 120"}));
    EXPECT_EQ(s.last(), "出場未結帳,請做結帳!");
    EXPECT_TRUE(v.lOvermark);
    EXPECT_EQ(v.lcNowctm, "M1");
    // billed maps a batch number to the keys of the sale lines it produced; here the sale was
    // empty, so the batch owns key 1.
    EXPECT_EQ(v.billed.at(kBatch), (std::vector<long long>{1}));
}

TEST(Custout, ABatchWithoutAnOpenRowAndNothingTyped) {
    Exit s;
    // Seeded with an exit time and 30 minutes used, so the batch exists but has no open row.
    s.visit(kBatch, "", "2025-03-07", "09:00:00", "G60", 0, "09:30:00", 30);
    s.run([&](Custout& f) {
        f.okBtn->click();
        EXPECT_EQ(s.last(), "批次序號或會員卡號未輸入,請檢查");
        Exit::enter(f.batchBox, kBatch);  // left before: closed already
        EXPECT_EQ(s.last(), "此批次序號已出場!");
        EXPECT_EQ(f.batchBox->text(), "");
        // An unknown number gets the same answer as a closed one; the form stays open for another
        // try.
        Exit::enter(f.batchBox, "NOSUCHBATCH");
        EXPECT_EQ(s.last(), "此批次序號已出場!");
        EXPECT_TRUE(f.isVisible());
    });
    EXPECT_TRUE(s.lines().empty());
}

TEST(Custout, TwoVisitsOfACardOpenThePicker) {
    Exit s;
    s.visit("20250307080000", "M1", "2025-03-07", "08:00:00", "G60");
    s.visit("20250307090000", "M1", "2025-03-07", "09:00:00", "G60");
    s.visit("20250307093000", "M2", "2025-03-07", "09:30:00", "G60");
    s.run([&](Custout& f) {
        hdtest::onModal<ui::LookPicker>([](ui::LookPicker& p) {
            EXPECT_EQ(p.windowTitle(), "會員入場資料選擇視窗");
            ui::CursorModel* m = p.showGrid()->model();
            // Only the two visits of M1 are offered; the visit of M2 seeded above must not appear.
            ASSERT_EQ(m->rowCount(), 2);
            QStringList heads;
            for (int c = 0; c < m->columnCount(); ++c)
                heads << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            EXPECT_EQ(heads, (QStringList{"會員代號", "入場日期", "會員名稱", "會員卡號", "批次序號"}));
            EXPECT_EQ(m->data(m->index(1, 2), Qt::DisplayRole).toString(), "王小明");
            EXPECT_EQ(m->data(m->index(1, 3), Qt::DisplayRole).toString(), "CARD001");
            p.sideButton("quitbtn")->click();
        });
        Exit::enter(f.cardBox, "CARD001");
        // Leaving the picker without a choice ends like a search that found nothing: the same
        // message, and both fields empty.
        EXPECT_EQ(s.last(), "此會員今天已出場!");
        EXPECT_EQ(f.cardBox->text(), "");
        EXPECT_EQ(f.batchBox->text(), "");
        // The second chosen: into the batch field; the card holds text, so OK waits.
        hdtest::onModal<ui::LookPicker>([](ui::LookPicker& p) {
            // Rows count from zero, so row 1 is the 09:00 visit, and the 08:00 one has to stay
            // open at the end.
            p.showGrid()->setCurrentRow(1);
            p.sideButton("okbtn")->click();
        });
        Exit::enter(f.cardBox, "M1");
        EXPECT_EQ(f.batchBox->text(), "20250307090000");
        EXPECT_TRUE(f.isVisible());
        f.okBtn->click();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(s.exitOf("20250307090000"), "10:00:00/60");
    EXPECT_EQ(s.exitOf("20250307080000"), "/0");
}

// The visit lies two days before the business day. With 4/398 set, a range of "03" reaches it and
// "01" does not; with 4/398 blank it is not found. Part of a card or member number never matches.
TEST(Custout, TheCardSearchesWholeTextsWithinItsDays) {
    Exit s;
    s.visit("20250305090000", "M1", "2025-03-05", "09:00:00", "G60");  // an earlier business day
    struct Case {
        const char* mark398;
        const char* days;
        const char* card;
        bool found;
    } cases[] = {
        {" ", "  ", "CARD001", false}, {"!", "03", "CARD001", true}, {"!", "01", "CARD001", false},
        {"!", "03", "CARD00", false},  {"!", "03", "M", false},      {"!", "03", "M1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mark398) + c.days + " " + c.card);
        s.flag("4", 398, c.mark398);
        s.flag("4", 396, c.days);
        s.run([&](Custout& f) {
            Exit::enter(f.cardBox, c.card);
            // A single match goes straight into the batch field without a picker. Because the card
            // holds text nothing is checked out yet, so the same open visit serves all the cases.
            EXPECT_EQ(f.batchBox->text(), c.found ? "20250305090000" : "");
            if (!c.found) {
                EXPECT_EQ(s.last(), "此會員今天已出場!");
            }
        });
    }
    // Found by its batch number whatever the day.
    s.flag("4", 398, " ");
    s.run([&](Custout& f) { Exit::enter(f.batchBox, "20250305090000"); });
    // Two full days and one hour: 2 × 1440 + 60 = 2940 minutes.
    EXPECT_EQ(s.exitOf("20250305090000"), "10:00:00/2940");
}

TEST(Custout, AMemberVisitLeavesFreeAndTheSaleAsItWas) {
    Exit s;
    s.desk->touchTile("N1");
    // The last argument sets ctminmk to 1, which makes this a member visit. Entry is 07:00
    // although the batch number reads 09:00; the 180 minutes expected below come from mtime.
    s.visit(kBatch, "M1", "2025-03-07", "07:00:00", "G60", 1);
    const DeskVars v = s.run([&](Custout& f) { Exit::enter(f.batchBox, kBatch); });
    EXPECT_EQ(s.exitOf(kBatch), "10:00:00/180");
    EXPECT_EQ(s.last(), "出場完成,歡迎再次光臨!");
    // Only the drink touched beforehand is in the sale: a member visit adds no line, asks for no
    // payment and leaves billed empty.
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 N1 1 30"}));
    EXPECT_FALSE(v.lOvermark);
    EXPECT_EQ(v.lcNowctm, "");
    EXPECT_TRUE(v.billed.empty());
}

TEST(Custout, ASeatedVisitLeavesAtTheDeskCounterOnlyWithTheDeskModule) {
    Exit s;
    s.visit(kBatch, "M1", "2025-03-07", "09:00:00", "G60");
    // The seat line carries the batch number, and that ties the visit to desk D1.
    s.exec("INSERT INTO HKITEM (deskno, locatno, ctmno, midkey, pkno) VALUES ('D1', '01', 'M1', ?, 1)",
           {kBatch});
    s.flag("5", 378, "1");
    s.run([&](Custout& f) {
        Exit::type(f.batchBox, kBatch);
        f.okBtn->click();
        EXPECT_EQ(s.last(), "此入場單為桌況入場，請改桌況做出場");
        EXPECT_TRUE(f.isVisible());
    });
    // The refusal comes before any write, so the visit is still open and can leave in the second
    // run once 5/378 is "0".
    EXPECT_EQ(s.exitOf(kBatch), "/0");
    s.flag("5", 378, "0");
    s.run([&](Custout& f) { Exit::enter(f.batchBox, kBatch); });
    EXPECT_EQ(s.exitOf(kBatch), "10:00:00/60");
}

TEST(Custout, ClearKeepsTheCardAndTheFocusFollowsTheSetting) {
    Exit s;
    s.flag("4", 382, "1");
    s.run([&](Custout& f) {
        EXPECT_EQ(f.focusWidget(), f.cardBox);
        f.cardBox->setText("CARD009");
        f.batchBox->setText("123");
        f.clearBtn->click();
        EXPECT_EQ(f.batchBox->text(), "");
        EXPECT_EQ(f.cardBox->text(), "CARD009");
        EXPECT_EQ(f.focusWidget(), f.cardBox);
        // The keyboard writes into the field that had the focus last.
        ui::setKeyboardRunner(
            [](const ui::KeyboardCall&) { return std::optional<db::Value>(std::string("CARD002")); });
        f.keyBtn->click();
        // The runner is shared by the whole program, so it is reset here to keep the canned answer
        // out of later tests.
        ui::setKeyboardRunner({});
        EXPECT_EQ(f.cardBox->text(), "CARD002");
    });
}

TEST(Custout, LaterBillingsOfABatchReplaceOnlyTheirOwnLines) {
    Exit s;
    s.desk->touchTile("N1");  // the cashier's line, key 1
    s.visit("B1", "", "2025-03-07", "09:00:00", "G60");
    s.visit("B2", "M2", "2025-03-07", "09:00:00", "G60");
    DeskVars v = s.run([&](Custout& f) { Exit::enter(f.batchBox, "B1"); });
    // Hands the result back to the desk as its record of which keys belong to which batch; the
    // later billing of B1 relies on it to replace its own line.
    s.desk->billed = v.billed;
    v = s.run([&](Custout& f) { Exit::enter(f.batchBox, "B2"); });
    s.desk->billed = v.billed;
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 N1 1 30", "2 2 G60 1 120", "3 3 G60 1 120"}));
    // A row that joined B1 later leaves it again: B1's earlier line goes, its new ones follow with new keys.
    s.visit("B1", "", "2025-03-07", "09:40:00", "G60");
    v = s.run([&](Custout& f) { Exit::enter(f.batchBox, "B1"); });
    EXPECT_EQ(s.lines(),
              (std::vector<std::string>{"1 1 N1 1 30", "3 3 G60 1 120", "4 4 G60 1 120", "5 5 G60 1 120"}));
    EXPECT_EQ(v.billed.at("B1"), (std::vector<long long>{4, 5}));
    EXPECT_EQ(v.billed.at("B2"), (std::vector<long long>{3}));
    // The key counter only moves on: key 2 went with its line and is not given out again.
    EXPECT_EQ(s.desk->outp().integer("imaxno"), 5);
}

TEST(Custout, RegisteredByName) {
    Exit s;
    for (const char* n : {"custout", "holiday", "tpricelist"}) EXPECT_TRUE(ui::windowRegistered(n)) << n;
    // Pick windows are looked up in a table of their own, apart from the windows opened by name.
    for (const char* n : {"lookctmin", "seekhold"}) EXPECT_TRUE(ui::pickWindow(n)) << n;
    // Opened without the cashier's open sale it says so and changes nothing.
    EXPECT_FALSE(ui::openWindow("custout", nullptr, {}).isValid());
    EXPECT_EQ(s.last(), "出場處理須由前台收銀開啟");
}

}  // namespace
