// The simple table buttons over an area's row of 25 slots: what a slot shows, the order a press
// opens (a merged table's main table's), the operator check of the server copy, the change of
// table between slots and the host's clear.
#include "ordering/simple_table.h"

#include <gtest/gtest.h>

#include "table_fixture.h"

using namespace hd;
using namespace hd::ordering;
using hdtest::OrderSite;
using hdtest::PlanHost;
using hdtest::said;

namespace {

struct Slots : ::testing::Test {
    OrderSite site;
    PlanHost host{site.db(), "B"};
    void SetUp() override {
        // B1 free with its own colour, B2 dining, B3 merged into B2 and dining, B4 free.
        site.exec(
            "INSERT INTO ZDRNTABLE (areano, usetime, tabno1, tabcolor1, tabno2, ttime2, tmqty2, tamo2, "
            "tabno3, "
            "ttime3, tmqty3, btrem3, tabno4) VALUES ('B', 60, 'B1', 77, 'B2', '11:30', 3, 300, 'B3', "
            "'11:30', 2, "
            "'B2', 'B4')");
        load();
    }
    void load() {
        host.buttons.clear();
        const SlotRow row = readSlotRow(site.db(), "B");
        for (int n = 1; n <= 4; ++n) {
            TableButtonState& b = host.buttons[n];
            b.ppkno = n;
            b.width = 100;
            b.pnowtableno = row.cells[static_cast<size_t>(n - 1)].tabno;
            drawSlot(b, row, n, host.col, host.now, 0);
        }
    }
    std::string slot(const char* fields) {
        return site.text(std::string("SELECT ") + fields + " FROM ZDRNTABLE");
    }
};

}  // namespace

TEST_F(Slots, WhatASlotShows) {
    struct {
        int n;
        const char* state;
        const char* guests;
        int fill, bar;
    } cases[] = {{1, "", "0人", 77, 0},
                 {2, "用餐中", "3人$300", 2, 50},
                 {3, "用餐中", "2人", 5, 50},
                 {4, "", "0人", 1, 0}};
    for (const auto& c : cases) {
        const TableButtonState& b = host.at(c.n);
        EXPECT_EQ(b.tbnowcond, c.state) << c.n;
        EXPECT_EQ(b.tbinpno, c.guests) << c.n;
        EXPECT_EQ(b.fill, c.fill) << c.n;
        EXPECT_EQ(b.barWidth, c.bar) << c.n;
    }
    EXPECT_EQ(host.at(3).pbtableno, "B2");
    site.flag("0", 97, "!");
    load();
    EXPECT_EQ(host.at(2).tbnowcond, "Dine In");
}

TEST_F(Slots, AMergedTableOpensItsMainTablesOrder) {
    site.g()._xnowuser = "U01";
    simpleTablePress(host, 3);
    simpleTablePress(host, 1);
    ASSERT_EQ(host.forms.size(), 2u);
    EXPECT_EQ(hdtest::formValues(host.forms[0]), "5|1|B2|12:00|B|U01|false");
    EXPECT_EQ(hdtest::formValues(host.forms[1]), "5|1|B1|12:00|B|U01|false");
    EXPECT_EQ(host.at(3).fill, 5);  // drawn again from its slot in the main table's area: merged and dining
    EXPECT_TRUE(host.timerRunning);
    // Locally nobody is recorded as having a table open.
    EXPECT_EQ(slot("opuser1 || '|' || opuser3"), "|");
}

TEST_F(Slots, TheServerCopyKeepsWhoHasATableOpen) {
    host.cmd.psqlquery = true;
    site.exec("UPDATE ZDRNTABLE SET opuser1 = 'OTHER'");
    simpleTablePress(host, 1);
    EXPECT_EQ(site.lastText(), said("S 目前此桌OTHER已在點餐中"));
    EXPECT_TRUE(host.forms.empty());
    EXPECT_TRUE(host.timerRunning);
    // A free table is taken by this operator and stays so; the same operator passes again.
    simpleTablePress(host, 4);
    simpleTablePress(host, 4);
    EXPECT_EQ(host.forms.size(), 2u);
    EXPECT_EQ(slot("opuser4"), slotOperator());
    // 0/186 '!' turns the check off.
    site.flag("0", 186, "!");
    simpleTablePress(host, 1);
    EXPECT_EQ(host.forms.size(), 3u);
}

TEST_F(Slots, ChangeOfTableBetweenSlots) {
    site.exec("INSERT INTO TOUTP (deskno, tradeno) VALUES ('B2', 'T9')");
    host.cmd.pcmdtype = kChangeTable;
    simpleTablePress(host, 2);
    EXPECT_EQ(host.cmd.poldpkno, 2);
    EXPECT_EQ(host.at(2).outline, Outline::Picked);
    // The target was seated at another station since it was drawn: refused inside the move.
    site.exec("UPDATE ZDRNTABLE SET ttime1 = '11:55'");
    site.drawer.answers = {core::kYes};
    simpleTablePress(host, 1);
    EXPECT_EQ(site.lastText(), said("W本桌不是空桌,無法執行換桌作業,請重新點選"));
    EXPECT_EQ(site.text("SELECT deskno FROM TOUTP"), "B2");
    site.exec("UPDATE ZDRNTABLE SET ttime1 = ''");

    host.cmd.pcmdtype = kChangeTable;
    simpleTablePress(host, 2);
    site.drawer.answers = {core::kYes};
    simpleTablePress(host, 1);
    EXPECT_EQ(site.lastText(), said("S換桌完成!"));
    EXPECT_EQ(slot("ttime1 || '|' || tmqty1 || '|' || tamo1 || '|' || tabcolor1"), "11:30|3|300.0|77");
    EXPECT_EQ(slot("ttime2 || '|' || tmqty2 || '|' || tamo2"), "|0|0.0");
    EXPECT_EQ(site.text("SELECT deskno FROM TOUTP"), "B1");
    EXPECT_EQ(host.at(2).pnowcond, "");
    EXPECT_EQ(host.cmd.pcmdtype, kOpenOrder);
    EXPECT_EQ(host.cmd.poldpkno, 0);

    // A dining target is refused at the press; the source stays picked.
    host.cmd.pcmdtype = kChangeTable;
    load();
    simpleTablePress(host, 1);
    simpleTablePress(host, 3);
    EXPECT_EQ(site.lastText(), said("W本桌不是空桌,無法執行換桌作業,請重新點選"));
    EXPECT_EQ(host.cmd.poldpkno, 1);
}

TEST_F(Slots, ClearPicksAndTheHostsClear) {
    host.cmd.pcmdtype = kClear;
    simpleTablePress(host, 3);
    simpleTablePress(host, 3);
    EXPECT_EQ(site.lastText(), said("W本桌已選入,不必重覆選取"));
    EXPECT_FALSE(host.timerRunning);
    simpleTablePress(host, 2);
    EXPECT_EQ(host.cmd.ppklist, ",3,2");
    site.exec("INSERT INTO TOUTP (deskno, tradeno) VALUES ('B2', 'T9')");
    const core::Reply open = clearSlots(site.db(), "B", host.cmd.ppklist);
    EXPECT_FALSE(open);
    EXPECT_EQ(open.said.boxText(), "W桌位B2尚有未結帳點餐,無法清桌!");
    EXPECT_EQ(slot("ttime3"), "11:30");  // nothing cleared
    site.exec("UPDATE TOUTP SET _del = 1");
    ASSERT_TRUE(clearSlots(site.db(), "B", host.cmd.ppklist));
    EXPECT_EQ(slot("ttime2 || '|' || ttime3 || '|' || btrem3 || '|' || tmqty2"), "|||0");
}

TEST_F(Slots, LayoutPickMovesTheOutlineAndOpensNothing) {
    for (auto& [n, b] : host.buttons) b.prunmode = 1;
    simpleTablePress(host, 2);
    simpleTablePress(host, 4);
    EXPECT_EQ(host.at(2).outline, Outline::None);
    EXPECT_EQ(host.at(4).outline, Outline::LayoutPick);
    EXPECT_EQ(host.cmd.pprepkno, 4);
    host.cmd.ptablesize = true;
    simpleTablePress(host, 1);
    EXPECT_EQ(host.cmd.pprepkno, 4);
    EXPECT_TRUE(host.forms.empty());
}
