// The table buttons over a real restaurant file: what a button shows of its row, the press by
// command (layout pick, opening the order under the station and pay locks, the picks, change of
// table, split and restore) and the host's commands over the picks.
#include <gtest/gtest.h>

#include "core/globals.h"
#include "core/handover.h"
#include "ordering/restaurant_data.h"
#include "ordering/table_button.h"
#include "support/tempdir.h"
#include "table_fixture.h"

using namespace hd;
using namespace hd::ordering;
using hdtest::OrderSite;
using hdtest::PlanHost;
using hdtest::said;

namespace {

struct Plan : ::testing::Test {
    OrderSite site;
    PlanHost host{site.db()};
    void SetUp() override {
        // A1 free, A2 dining, A3 paid, A4 kept, A5 and A6 free; each 100 wide.
        site.exec(
            "INSERT INTO RNTABLE (areano, pkno, line_no, tableno, tablename, nowcond, tbtype, tbwidth, "
            "tbHeight, "
            "tbleft, tbtop, usetime) VALUES "
            "('A', 1, 1, 'A1', '窗邊', '', 20, 100, 70, 10, 10, 60), "
            "('A', 2, 2, 'A2', '', '用餐中', 0, 100, 70, 120, 10, 60), "
            "('A', 3, 3, 'A3', '', '已結帳', 0, 100, 70, 230, 10, 60), "
            "('A', 4, 4, 'A4', '', '保留中', 0, 100, 70, 340, 10, 60), "
            "('A', 5, 5, 'A5', '', '', 0, 100, 70, 10, 100, 60), "
            "('A', 6, 6, 'A6', '', '', 0, 100, 70, 120, 100, 60)");
        site.exec("INSERT INTO RNAREA (areano, imaxno) VALUES ('A', 6)");
        site.exec("INSERT INTO JVUSERMARK (logno, salesno) VALUES ('U01', 'S07')");
        site.flag("8", 369, "1");  // the staff number of the signed-in login, no keypad
        host.load();
    }
    std::string row(const char* table, const char* fields) {
        return site.text(std::string("SELECT ") + fields + " FROM RNTABLE WHERE _del = 0 AND tableno = ?",
                         {table});
    }
    bool press(long long k) { return tablePress(host, k); }
};

}  // namespace

TEST_F(Plan, WhatAButtonShowsOfItsRow) {
    // Fill colour by state: a free table's own colour when it has one.
    struct {
        const char* state;
        int tbcolor, fill;
    } colours[] = {{"", 0, 1},       {"", 99, 99},     {"用餐中", 99, 2},
                   {"待結帳", 0, 2}, {"已結帳", 0, 3}, {"保留中", 0, 4}};
    for (const auto& c : colours) EXPECT_EQ(fillColour(c.state, c.tbcolor, host.col), c.fill) << c.state;

    // Guests and amount: the amount only with 7/340 '1' and not 0; the service charge of 7/258-262
    // unless the table is paid.
    struct {
        const char* show;
        const char* charge;
        int amount;
        const char* state;
        const char* text;
    } guests[] = {{"0", "", 450, "用餐中", "3人"},
                  {"1", "", 450, "用餐中", "3人$450"},
                  {"1", "10", 450, "用餐中", "3人$495"},
                  {"1", "10", 450, "已結帳", "3人$450"},
                  {"1", "10", 0, "用餐中", "3人"}};
    for (const auto& g : guests) {
        site.flag("7", 340, g.show);
        site.flag("7", 258, g.charge, 5);
        EXPECT_EQ(guestsText(3, g.amount, g.state, 0), g.text) << g.show << g.charge << g.state;
    }

    // The bar over 100 points of width and 60 allowed minutes, and the two warnings.
    struct {
        const char* intime;
        int now;  // minutes of the day
        const char* first;
        const char* second;
        int bar;
        bool light1, light2;
    } bars[] = {
        {"12:00", 12 * 60 + 45, "00", "00", 75, false, false},  // 75 %: below the 80 % default
        {"12:00", 12 * 60 + 50, "00", "00", 83, true, false},   // past 80 %
        {"12:00", 12 * 60 + 50, "90", "50", 83, false, true},   // thresholds of 8/358 and 8/360
        {"12:00", 14 * 60, "00", "00", 200, true, false},       // past the time: past the width
        {"13:00", 12 * 60 + 30, "00", "00", 50, false, false},  // an entry later than now counts too
    };
    for (const auto& c : bars) {
        site.flag("8", 358, c.first);
        site.flag("8", 360, c.second);
        TableFullRow r = readTableRow(site.db(), "A", 2);
        r.intime = c.intime;
        TableButtonState b = host.at(2);
        drawFromRow(b, r, host.col, c.now * 60, 0);
        EXPECT_EQ(b.barWidth, c.bar) << c.intime << " " << c.now;
        EXPECT_EQ(b.notelight, c.light1) << c.now;
        EXPECT_EQ(b.notelight2, c.light2) << c.now;
    }
    // Without an allowed time the bar keeps what it showed; the printed light follows prncond.
    TableFullRow r = readTableRow(site.db(), "A", 2);
    r.intime = "12:00";
    r.usetime = 0;
    r.prncond = 1;
    TableButtonState b = host.at(2);
    b.barWidth = 7;
    EXPECT_EQ(drawFromRow(b, r, host.col, 13 * 3600, 0), 0);
    EXPECT_EQ(b.barWidth, 7);
    EXPECT_TRUE(b.prnlight);
    EXPECT_EQ(b.tbnowcond, "用餐中");
}

TEST_F(Plan, APaidTableRefusesEveryPressButAClearPick) {
    host.at(3).prunmode = 1;  // in layout editing too
    EXPECT_FALSE(press(3));
    EXPECT_EQ(site.lastText(), said("S  請先清桌後,再行點餐!"));
    host.cmd.pcmdtype = kClear;
    EXPECT_TRUE(press(3));
    EXPECT_EQ(host.at(3).outline, Outline::LayoutPick);
    host.at(3).prunmode = 0;
    EXPECT_TRUE(press(3));
    EXPECT_EQ(host.cmd.ppklist, ",3");
    EXPECT_TRUE(press(3));
    EXPECT_EQ(host.cmd.ppklist, ",3");
    EXPECT_EQ(site.lastText(), said("W本桌已選入,不必重覆選取"));
}

TEST_F(Plan, LayoutPickShowsTheFieldsAndMovesTheOutline) {
    for (auto& [k, b] : host.buttons) b.prunmode = 1;
    press(1);
    EXPECT_EQ(host.fields, "20|100|70|A1|1|10|10");
    EXPECT_EQ(host.at(1).outline, Outline::LayoutPick);
    press(2);
    EXPECT_EQ(host.at(1).outline, Outline::None);
    EXPECT_EQ(host.at(2).outline, Outline::LayoutPick);
    EXPECT_EQ(host.cmd.pprepkno, 2);
    // While the host moves or resizes, a press picks nothing.
    host.cmd.ptablemove = true;
    press(5);
    EXPECT_EQ(host.at(5).outline, Outline::None);
    EXPECT_EQ(host.cmd.pprepkno, 2);
    EXPECT_TRUE(host.forms.empty());
}

TEST_F(Plan, OpeningTheOrderHoldsTheStationLockAndDrawsTheTableAgain) {
    const std::string me = lockOwner();
    std::string during;
    host.duringForm = [&] {
        during = row("A1", "opmark || '|' || opuser");
        // The ordering form seats the guests.
        site.exec(
            "UPDATE RNTABLE SET nowcond = '用餐中', intime = '11:30', inpeople = 2, tamount = 300 "
            "WHERE tableno = 'A1'");
    };
    host.cmd.paddmode = true;
    host.cmd.poldpkno = 9;
    host.timerRunning = false;
    EXPECT_TRUE(press(1));
    ASSERT_EQ(host.forms.size(), 1u);
    EXPECT_EQ(hdtest::formValues(host.forms[0]), "5|1|A1|12:00|A|S07|true");
    EXPECT_EQ(during, "1|" + me);
    EXPECT_EQ(row("A1", "opmark || '|' || opuser"), "0|");
    EXPECT_FALSE(host.cmd.paddmode);
    EXPECT_EQ(host.cmd.poldpkno, 0);
    EXPECT_TRUE(host.timerRunning);
    EXPECT_EQ(host.at(1).tbnowcond, "用餐中");
    EXPECT_EQ(host.at(1).tbintime, "11:30");
    EXPECT_EQ(host.at(1).barWidth, 50);  // 30 of 60 minutes at noon

    // Another station holds A2: told who, no form, drawn again, the timer runs.
    site.holdTable("A", "A2", "ST2");
    EXPECT_TRUE(press(2));
    EXPECT_EQ(site.lastText(), said("S 目前此桌ST2已在點餐中"));
    EXPECT_EQ(host.forms.size(), 1u);
    // This station's own lock: the order opens and the lock stays for whoever took it.
    site.exec("UPDATE RNTABLE SET opuser = ? WHERE tableno = 'A2'", {me});
    press(2);
    EXPECT_EQ(host.forms.size(), 2u);
    EXPECT_EQ(row("A2", "opmark"), "1");

    // A kept table: refused, the timer stays stopped.
    press(4);
    EXPECT_EQ(site.lastText(), said("W本桌保留中,無法執行點餐作業!"));
    EXPECT_FALSE(host.timerRunning);
    // No staff number for the signed-in login: refused, drawn again.
    site.g()._xnowuser = "U99";
    press(5);
    EXPECT_EQ(site.lastText(), said("S 請輸入正確的資訊"));
    EXPECT_EQ(host.forms.size(), 2u);
    EXPECT_TRUE(host.timerRunning);
    EXPECT_EQ(row("A5", "opmark"), "0");
    // A table removed at another station since it was drawn opens nothing.
    site.g()._xnowuser = "U01";
    site.exec("UPDATE RNTABLE SET _del = 1 WHERE tableno = 'A6'");
    press(6);
    EXPECT_EQ(site.lastText(), said("W本桌已撤桌無法執行點餐作業,請重新選擇"));
    EXPECT_EQ(host.forms.size(), 2u);
}

TEST_F(Plan, TheShiftKeypadGivesTheStaffAndTheShift) {
    site.flag("8", 369, "0");
    site.flag("7", 323, "0");
    host.keypad = {"S09", "晚班"};
    press(1);
    site.flag("7", 323, "1");
    host.keypad = {"", ""};  // cancelled
    press(5);
    EXPECT_EQ(host.keypads, (std::vector<bool>{false, true}));
    ASSERT_EQ(host.forms.size(), 1u);
    EXPECT_EQ(hdtest::formValues(host.forms[0]), "5|1|A1|12:00|A|S09|false");
    EXPECT_EQ(site.g()._xschno, "晚班");
    EXPECT_EQ(site.lastText(), said("S 請輸入正確的資訊"));
}

TEST_F(Plan, ThePayLockInServerMode) {
    site.exec("UPDATE RNTABLE SET paylock = 1 WHERE tableno = 'A2'");
    // Locally there is no pay lock.
    press(2);
    EXPECT_EQ(host.forms.size(), 1u);
    host.cmd.psqlquery = true;
    host.cmd.paddlock = true;
    press(2);
    EXPECT_EQ(site.lastText(), said("S A2目前此桌用餐結帳鎖定,無法加點餐!"));
    EXPECT_FALSE(host.cmd.paddlock);
    EXPECT_EQ(host.forms.size(), 1u);
    // Lock handling lifts it, and the order opens in the same press.
    host.cmd.stextbox1 = kLockHandling;
    press(2);
    EXPECT_EQ(host.forms.size(), 2u);
    EXPECT_EQ(row("A2", "paylock"), "0");
    EXPECT_EQ(host.cmd.stextbox1, "");
    EXPECT_EQ(site.drawer.asked.back().text, said("S A2用餐結帳鎖定已解鎖,目前可再加點餐!"));
    // Lock handling sets it (even without a staff number), and the order does not open.
    site.g()._xnowuser = "U99";
    host.cmd.stextbox1 = kLockHandling;
    press(2);
    EXPECT_EQ(row("A2", "paylock"), "1");
    EXPECT_EQ(site.lastText(), said("S A2用餐結帳鎖定,目前無法再加點餐!"));
    EXPECT_EQ(host.forms.size(), 2u);
}

TEST_F(Plan, AnOpenedMainTableCopiesItsStateToItsMergedTables) {
    site.exec("UPDATE RNTABLE SET tablebind = 1 WHERE tableno IN ('A1', 'A5', 'A6')");
    site.exec("UPDATE RNTABLE SET btableno = 'A1' WHERE tableno IN ('A5', 'A6')");
    host.load();
    host.duringForm = [&] {
        site.exec(
            "UPDATE RNTABLE SET nowcond = '待結帳', intime = '11:00', inpeople = 6, tamount = 900, prncond = "
            "1 "
            "WHERE tableno = 'A1'");
    };
    press(1);
    EXPECT_EQ(row("A6", "nowcond || '|' || intime || '|' || inpeople || '|' || tamount || '|' || prncond"),
              "待結帳|11:00|6|900.0|1");
    const TableButtonState& a5 = host.at(5);
    EXPECT_EQ(a5.tbnowcond, "待結帳");
    EXPECT_EQ(a5.tbinpno, "6人");
    EXPECT_EQ(a5.fill, 2);
    EXPECT_EQ(a5.barWidth, 100);  // the main table's bar: 60 of 60 minutes
    EXPECT_TRUE(a5.notelight);
    EXPECT_TRUE(a5.prnlight);
    EXPECT_EQ(row("A2", "nowcond"), "用餐中");  // not in the group
}

TEST_F(Plan, PicksOfClearKeepAndMerge) {
    // A clear pick of a merged table takes its whole group once.
    site.exec("UPDATE RNTABLE SET tablebind = 1 WHERE tableno IN ('A1', 'A5')");
    site.exec("UPDATE RNTABLE SET btableno = 'A1' WHERE tableno = 'A5'");
    host.load();
    host.cmd.pcmdtype = kClear;
    press(1);
    EXPECT_EQ(host.cmd.ppklist, ",1,5");
    EXPECT_EQ(host.at(5).outline, Outline::Picked);
    EXPECT_FALSE(host.timerRunning);
    // Keep: listed as often as pressed.
    host.cmd = {};
    host.cmd.pnowareano = "A";
    host.cmd.pcmdtype = kKeep;
    press(6);
    press(6);
    EXPECT_EQ(host.cmd.ppklist, ",6,6");

    // Merge: the main table first; a kept one is refused and the timer runs again.
    host.cmd = {};
    host.cmd.pnowareano = "A";
    host.cmd.pcmdtype = kMerge;
    host.timerRunning = false;
    press(4);
    EXPECT_EQ(site.lastText(), said("W本桌保留中無法執行併桌作業,請重新選擇"));
    EXPECT_TRUE(host.timerRunning);
    press(2);  // a dining main table is allowed
    EXPECT_EQ(host.cmd.paddtableno, "A2");
    EXPECT_EQ(host.at(2).outline, Outline::Picked);
    press(1);  // merged already
    EXPECT_EQ(site.lastText(), said("W本桌已併桌,無法再執行併桌作業,請重新選擇"));
    press(6);
    press(6);
    EXPECT_EQ(host.at(6).outline, Outline::Partner);
    EXPECT_EQ(host.cmd.ppklist, ",6,6");
    // A dining partner: refused for a merge, taken for a merged checkout.
    host.cmd.paddtableno = "A6";
    host.cmd.ppklist.clear();
    press(2);
    EXPECT_EQ(site.lastText(), said("W本桌用餐中無法執行併桌作業,請重新選擇"));
    host.cmd.pcmdtype = kMergedCheckout;
    press(2);
    EXPECT_EQ(host.cmd.ppklist, ",2");
}

TEST_F(Plan, ChangeOfTableByTwoPresses) {
    site.exec(
        "UPDATE RNTABLE SET intime = '11:40', inpeople = 3, tamount = 450, prncond = 1 WHERE tableno = 'A2'");
    site.exec("INSERT INTO TOUTP (deskno, tradeno) VALUES ('A2', 'T001'), ('A2', 'T001')");
    host.load();
    host.cmd.pcmdtype = kChangeTable;
    press(1);  // a free table has no order to move
    EXPECT_EQ(site.lastText(), said("W本桌無點餐資料,不須執行換桌作業!"));
    EXPECT_EQ(host.cmd.pcmdtype, kOpenOrder);
    host.cmd.pcmdtype = kChangeTable;
    press(2);
    EXPECT_EQ(host.cmd.poldpkno, 2);
    EXPECT_EQ(host.cmd.poldtradeno, "T001");
    EXPECT_FALSE(host.timerRunning);
    press(4);  // a kept target: refused, the source stays picked
    EXPECT_EQ(site.lastText(), said("W本桌不是空桌,無法執行換桌作業,請重新點選"));
    EXPECT_EQ(host.cmd.poldpkno, 2);
    host.cmd.pcmdtype = kChangeTable;
    site.drawer.answers = {core::kYes};
    press(1);
    EXPECT_EQ(site.drawer.asked[site.drawer.asked.size() - 2].text, said("Y確定換桌至A1?"));
    EXPECT_EQ(site.lastText(), said("S換桌完成!"));
    EXPECT_EQ(site.number("SELECT COUNT(*) FROM TOUTP WHERE _del = 0 AND deskno = 'A1'"), 2);
    EXPECT_EQ(row("A1", "nowcond || '|' || intime || '|' || inpeople || '|' || prncond"), "用餐中|11:40|3|1");
    EXPECT_EQ(row("A2", "nowcond || '|' || intime || '|' || inpeople"), "||0");
    EXPECT_EQ(host.at(2).outline, Outline::None);
    EXPECT_EQ(host.at(2).barWidth, 0);
    EXPECT_EQ(host.cmd.poldpkno, 0);
    EXPECT_EQ(host.cmd.pcmdtype, kOpenOrder);
    EXPECT_TRUE(host.timerRunning);
}

// A host that shows what the presses say itself: every box of a press goes through it, in order,
// and its answer decides; the message box is never called past it.
TEST_F(Plan, APressSaysAndAsksThroughItsHost) {
    struct Telling : PlanHost {
        using PlanHost::PlanHost;
        std::vector<std::string> told;
        int answer = core::kNo;
        int tell(const core::Outcome& o) override {
            if (!o) return 0;
            told.push_back(o.boxText());
            return answer;
        }
    } h{site.db()};
    h.load();
    site.exec("INSERT INTO TOUTP (deskno, tradeno) VALUES ('A2', 'T001')");
    EXPECT_FALSE(tablePress(h, 3));  // paid
    for (int answer : {core::kNo, core::kYes}) {
        h.answer = answer;
        h.cmd.pcmdtype = kChangeTable;
        tablePress(h, 2);
        tablePress(h, 1);
    }
    EXPECT_EQ(h.told, (std::vector<std::string>{"S請先清桌後,再行點餐!", "Y確定換桌至A1?", "Y確定換桌至A1?",
                                                "S換桌完成!"}));
    EXPECT_EQ(site.number("SELECT COUNT(*) FROM TOUTP WHERE _del = 0 AND deskno = 'A1'"), 1);
    EXPECT_TRUE(site.drawer.asked.empty());
}

TEST_F(Plan, ATargetBeingSeatedAtAnotherStationIsNotFree) {
    site.exec("INSERT INTO TOUTP (deskno, tradeno) VALUES ('A2', 'T001')");
    site.holdTable("A", "A1", "ST2");
    EXPECT_EQ(changeTable(site.db(), "A2", "T001", "A1").result, MoveResult::Refused);
    // Nor does an order move away from the station that has it open.
    site.releaseTable("A", "A1");
    site.holdTable("A", "A2", "ST2");
    const TableMove held = changeTable(site.db(), "A2", "T001", "A1");
    EXPECT_EQ(held.result, MoveResult::Refused);
    EXPECT_EQ(held.said.boxText(), "S目前此桌ST2已在點餐中");
    EXPECT_EQ(site.number("SELECT COUNT(*) FROM TOUTP WHERE _del = 0 AND deskno = 'A2'"), 1);
}

TEST_F(Plan, TheHostsMergeMergedCheckoutClearAndKeep) {
    // A merge refused for one partner changes nothing.
    site.holdTable("A", "A6", "ST2");
    const core::Reply refused = mergeTables(site.db(), "A", 1, ",5,6");
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.said.boxText(), "S目前此桌ST2已在點餐中");
    EXPECT_FALSE(mergeTables(site.db(), "A", 1, ",2"));  // a dining partner
    EXPECT_EQ(site.number("SELECT COUNT(*) FROM RNTABLE WHERE tablebind = 1"), 0);
    site.releaseTable("A", "A6");
    site.exec("UPDATE RNTABLE SET nowcond = '用餐中', intime = '11:00', inpeople = 2 WHERE tableno = 'A1'");
    const core::Reply merged = mergeTables(site.db(), "A", 1, ",5,1,6");
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged.said.boxText(), "S併桌完成!");
    EXPECT_EQ(row("A6", "tablebind || '|' || btableno || '|' || nowcond || '|' || inpeople"),
              "1|A1|用餐中|2");
    EXPECT_EQ(row("A1", "tablebind || '|' || btableno"), "1|");
    EXPECT_FALSE(mergeTables(site.db(), "A", 2, ",5"));  // A5 is merged already

    // Merged checkout: A2's order joins A1's, guests and amounts add up.
    site.exec(
        "UPDATE RNTABLE SET tablebind = 0, btableno = '', nowcond = '', intime = '', inpeople = 0 WHERE "
        "tableno IN ('A1', 'A5', 'A6')");
    site.exec(
        "UPDATE RNTABLE SET nowcond = '用餐中', intime = '11:10', inpeople = 2, tamount = 200 WHERE tableno "
        "= 'A1'");
    site.exec("UPDATE RNTABLE SET intime = '10:50', inpeople = 3, tamount = 350 WHERE tableno = 'A2'");
    site.exec("INSERT INTO TOUTP (deskno, tradeno) VALUES ('A1', 'T1'), ('A2', 'T2'), ('A2', 'T2')");
    EXPECT_EQ(mergedCheckout(site.db(), "A", 1, ",4").said.boxText(),  // a kept partner
              "W桌位A4保留中無法執行併桌作業,請重新選擇");
    const auto order = mergedCheckout(site.db(), "A", 1, ",2").order;
    ASSERT_TRUE(order);
    EXPECT_EQ(*order, "T1");
    EXPECT_EQ(site.number("SELECT COUNT(*) FROM TOUTP WHERE _del = 0 AND deskno = 'A1' AND tradeno = 'T1'"),
              3);
    EXPECT_EQ(row("A1", "inpeople || '|' || tamount || '|' || intime || '|' || tablebind"),
              "5|550.0|10:50|1");
    EXPECT_EQ(row("A2", "btableno || '|' || inpeople || '|' || nowcond"), "A1|5|用餐中");

    // Clear: refused while an order is not paid; once paid the group is free and its order gone.
    const core::Reply unpaid = clearTables(site.db(), "A", ",1,2");
    EXPECT_FALSE(unpaid);
    EXPECT_EQ(unpaid.said.boxText(), "W桌位A1尚有未結帳點餐,無法清桌!");
    site.exec("UPDATE RNTABLE SET nowcond = '已結帳' WHERE tableno IN ('A1', 'A2')");
    ASSERT_TRUE(clearTables(site.db(), "A", ",1,2"));
    EXPECT_EQ(row("A2", "nowcond || '|' || tablebind || '|' || btableno || '|' || inpeople"), "|0||0");
    EXPECT_EQ(site.number("SELECT COUNT(*) FROM TOUTP WHERE _del = 0"), 0);

    // Keep: free tables are kept and kept ones freed; others are left and named.
    site.exec("UPDATE RNTABLE SET nowcond = '用餐中' WHERE tableno = 'A2'");
    const core::Reply kept = keepTables(site.db(), "A", ",4,5,2,5");
    ASSERT_TRUE(kept);
    EXPECT_EQ(row("A4", "nowcond"), "");
    EXPECT_EQ(row("A5", "nowcond || '|' || savemark"), "保留中|1");
    EXPECT_EQ(kept.said.boxText(), "W桌位A2使用中,無法保留");
    EXPECT_TRUE(site.drawer.asked.empty());  // the window shows what they say
}

TEST_F(Plan, SplitAndRestoreByPress) {
    host.cmd.pcmdtype = kSplit;
    host.split = std::nullopt;  // abandoned
    press(1);
    EXPECT_EQ(site.lastText(), said("W放棄拆桌作業"));
    EXPECT_EQ(host.cmd.pcmdtype, kOpenOrder);

    host.cmd.pcmdtype = kSplit;
    host.split = std::vector<SplitPart>{{"A1", 10, 10, 45, 70, 2}, {"A1-1", 10, 60, 45, 70, 2}};
    press(1);
    EXPECT_EQ(site.lastText(), said("WA1拆桌作業完成!"));
    ASSERT_TRUE(host.button(7));
    EXPECT_EQ(host.at(7).pnowtableno, "A1-1");
    EXPECT_EQ(host.at(7).left, 60);
    EXPECT_EQ(host.at(7).ptablebind, 2);
    EXPECT_EQ(host.at(1).width, 45);  // the table itself stands at its place as a part
    EXPECT_TRUE(host.timerRunning);

    // A part pressed for a restore asks for the table itself; the command stays.
    host.cmd.pcmdtype = kSplit;
    host.timerRunning = false;
    press(7);
    EXPECT_EQ(site.lastText(), said("W還原拆桌請點選主桌,請重新選擇"));
    EXPECT_EQ(host.cmd.pcmdtype, kSplit);
    EXPECT_FALSE(host.timerRunning);
    // No to the question: nothing restored.
    site.drawer.answers = {core::kNo};
    press(1);
    EXPECT_EQ(host.cmd.pcmdtype, kOpenOrder);
    ASSERT_TRUE(host.button(7));
    host.cmd.pcmdtype = kSplit;
    site.drawer.answers = {core::kYes};
    press(1);
    EXPECT_EQ(site.lastText(), said("S桌位併桌已取消完成!"));
    EXPECT_FALSE(host.button(7));
    EXPECT_EQ(host.at(1).width, 100);
    EXPECT_EQ(host.at(1).tbinpno, "0人");
    EXPECT_EQ(host.cmd.pcmdtype, kSplit);
    EXPECT_EQ(site.number("SELECT imaxno FROM RNAREA WHERE areano = 'A'"), 7);
}

TEST_F(Plan, LayoutPlacesAreSavedTogether) {
    ASSERT_TRUE(saveTablePlaces(site.db(), "A", {{1, 200, 300, 120, 90}, {2, 5, 6, 70, 50}}));
    EXPECT_EQ(row("A1", "tbtop || '|' || tbleft || '|' || tbwidth || '|' || tbHeight"), "200|300|120|90");
    // A split table's place while split goes into its act fields; its own place stays.
    site.exec(
        "UPDATE RNTABLE SET zdmark = 1, tablebind = 2, mpkno = 2, acttop = 5, actleft = 6, actWidth = 70, "
        "actheight = 50 WHERE tableno = 'A2'");
    ASSERT_TRUE(saveTablePlaces(site.db(), "A", {{2, 40, 50, 60, 30}}));
    EXPECT_EQ(row("A2", "tbtop || '|' || acttop || '|' || actleft || '|' || actWidth"), "5|40|50|60");
    host.load();
    EXPECT_EQ(host.at(2).top, 40);
    EXPECT_EQ(host.at(1).left, 300);
}

TEST_F(Plan, AnOrderStartsTheRestaurantDisplayWhenItIsNotRunning) {
    db::Database& free = *site.g().free;
    ASSERT_TRUE(core::makeHandoverTables(free, -1));
    // The goods buttons' font size of 20 in string 3 is no display switch.
    site.flag("3", 91, "20");
    press(1);
    EXPECT_EQ(host.displays, 0);
    site.flag("5", 178, "1");
    site.flag("5", 179, "0");
    press(1);
    EXPECT_EQ(host.displays, 1);
    EXPECT_EQ(core::readDisplayFlag(free), 1);
    press(1);  // running now: not started again
    EXPECT_EQ(host.displays, 1);
    // A refused order starts nothing.
    ASSERT_TRUE(core::blankHandoverRow(free, -1));
    site.g()._xnowuser = "U99";
    press(1);
    EXPECT_EQ(host.displays, 1);
}

TEST(RestaurantFile, ATableOfAnEarlierLayoutIsBroughtToTheCurrentOne) {
    hdtest::TempDir dir;
    const std::string file = (dir.path() / "restaurant.db").string();
    {
        using namespace hd::db;
        Catalogue old;
        old.addTable({"RNTABLE",
                      Dbc::Free,
                      {{"areano", C(10)}, {"pkno", I()}, {"tableno", C(10)}, {"nowcond", I()}},
                      {}});
        auto d = Database::open(file, old);
        d->createFreeTable("RNTABLE");
        d->execute(hdtest::sql(
            "INSERT INTO RNTABLE (areano, pkno, tableno, nowcond) VALUES ('A', 3, 'A3', '用餐中')"));
    }
    auto d = openRestaurantData(file);
    EXPECT_TRUE(d->tableMatches("RNTABLE"));
    const TableFullRow r = readTableRow(*d, "A", 3);
    EXPECT_EQ(r.tableno, "A3");
    EXPECT_EQ(r.nowcond, "用餐中");
}
