// The touch catalogue pages: cells to fields, the goods a cell takes, pages that share a blank or a
// new number, the search window and picker, and the tab order the sales screen shares.
#include <gtest/gtest.h>

#include "fixture.h"
#include "inventory/masters.h"
#include "inventory/pickers.h"
#include "inventory/posgset.h"
#include "inventory/search_dialogs.h"
#include "platform/text/cp950.h"
#include "ui/controls/keyfields.h"

using namespace hd;
using namespace hd::inventory;
using hdtest::InventorySite;

namespace {

struct CatalogueSite : InventorySite {
    void page(const std::string& thno, const std::string& thname, const std::string& tindex,
              const std::string& goodno1 = "") {
        exec("INSERT INTO POSGSET (thno, thname, tindex, goodno1) VALUES (?, ?, ?, ?)",
             {thno, thname, tindex, goodno1});
    }
};

TEST(Catalogue, EachCellEditsItsGoodsFieldAndOnlyTheFirstTwenty) {
    CatalogueSite site;
    for (int n = 1; n <= 20; ++n) site.goods("G" + std::to_string(n), "item");
    Posgset w;
    w.show();
    w.touch("inewbtn");
    ASSERT_EQ(w.pcondflag, 1);
    w.thno->text1->typeText("P1");
    EXPECT_EQ(w.cell(3, 2)->caption(), "[3-2]");
    w.cell(3, 2)->text1->typeText("G10");
    w.touch("isavebtn");
    ASSERT_EQ(w.pcondflag, 2);
    EXPECT_EQ(site.text("SELECT goodno10 FROM POSGSET WHERE thno = 'P1'"), "G10");
    std::string others = "SELECT COUNT(*) FROM POSGSET WHERE thno = 'P1'";
    for (int n = 1; n <= 30; ++n)
        if (n != 10) others += " AND goodno" + std::to_string(n) + " = ''";
    EXPECT_EQ(site.count(others), 1);
    // Every cell of the grid: row r, column c is goodno 4(r-1)+c.
    w.touch("ieditbtn");
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 4; ++c) w.cell(r, c)->text1->typeText(QString("G%1").arg(cellField(r, c)));
    w.touch("isavebtn");
    for (int n = 1; n <= 20; ++n)
        EXPECT_EQ(site.text("SELECT goodno" + std::to_string(n) + " FROM POSGSET"), "G" + std::to_string(n));
    EXPECT_EQ(site.text("SELECT goodno21 || goodno30 FROM POSGSET"), "");
    // The sales screen's tiles of the page: a blank cell is hidden, a number no item has has no name.
    site.exec("UPDATE POSGSET SET goodno2 = '', goodno3 = 'GONE'");
    const auto tiles = catalogueTiles(site.db(), "P1");
    EXPECT_EQ(tiles[0].goodname, "item");
    EXPECT_EQ(tiles[1].goodno, "");
    EXPECT_EQ(tiles[2].goodno, "GONE");
    EXPECT_EQ(tiles[2].goodname, "");
}

TEST(Catalogue, ACellTakesAStoppedItemTypedOrFromItsSearchButNotFromThePicker) {
    CatalogueSite site;
    site.goods("A1", "a");
    site.goods("S1", "stopped", {{"stopmark", int64_t{1}}});
    site.page("P1", "page", "1");
    Posgset w;
    w.show();
    w.touch("ieditbtn");
    ui::FGetKey* cell = w.cell(1, 2);
    // Typed: a stopped item passes the test; a number no item has is emptied.
    cell->text1->typeText("S1");
    EXPECT_TRUE(cell->check());
    cell->text1->typeText("NOSUCH");
    EXPECT_FALSE(cell->check());
    EXPECT_EQ(site.drawer.asked.back().text, "此資料不在檔內");
    EXPECT_EQ(cell->text(), "");
    // The search beside the cell lists every item, stopped ones too.
    hdtest::onModal<ui::PickerForm>([](ui::PickerForm& l) {
        EXPECT_EQ(l.objectName(), "lookgood");
        ASSERT_EQ(l.showGrid()->model()->rowCount(), 2);
        l.showGrid()->setCurrentRow(1);
        l.choose();
    });
    w.cellPics[1]->click();
    EXPECT_EQ(cell->text(), "S1");
    // The double-click picker offers items that are not stopped.
    hdtest::onModal<ui::SeekPicker>([](ui::SeekPicker& p) {
        EXPECT_EQ(p.showGrid()->model()->rowCount(), 1);
        p.choose();
    });
    w.cell(1, 3)->lookup();
    EXPECT_EQ(w.cell(1, 3)->text(), "A1");
    w.touch("isavebtn");
    EXPECT_EQ(site.text("SELECT goodno2 || '|' || goodno3 FROM POSGSET"), "S1|A1");
    // The search with an empty GOODS says so and leaves the cell.
    site.exec("DELETE FROM GOODS");
    w.touch("ieditbtn");
    w.cellPics[1]->click();
    EXPECT_EQ(site.lastMessage(), "S 查無資料");
    EXPECT_EQ(cell->text(), "S1");
    w.touch("iabortbtn");
}

TEST(Catalogue, ANumberTakenMeanwhileAndASecondBlankPageAreRefusedAtTheSave) {
    CatalogueSite site;
    site.page("", "blank", "");
    Posgset w;
    w.show();
    w.touch("inewbtn");
    w.thname->text1->typeText("second blank");
    w.touch("isavebtn");
    EXPECT_EQ(site.lastMessage(), "S 此編號已存在檔內");
    EXPECT_EQ(w.pcondflag, 1);
    EXPECT_EQ(w.thname->text(), "second blank");
    w.thno->text1->typeText("P2");
    // The page number typed is free when left, then another station saves it first.
    EXPECT_TRUE(w.thno->check());
    site.page("P2", "other station", "");
    w.touch("isavebtn");
    EXPECT_EQ(site.lastMessage(), "S 此編號已存在檔內");
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM POSGSET"), 2);
    // Leaving the box with a number on file is refused there.
    EXPECT_FALSE(w.thno->check());
    EXPECT_EQ(site.drawer.asked.back().text, "此編號已存在檔內");
    w.thno->text1->typeText("P3");
    w.touch("isavebtn");
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_EQ(site.text("SELECT thname FROM POSGSET WHERE thno = 'P3'"), "second blank");
}

TEST(Catalogue, SearchAnswersTheNumberUntestedAndTheWindowFallsBackOnTheFirstPage) {
    CatalogueSite site;
    for (const char* p : {"P1", "P3", "P5"}) site.page(p, p, "");
    db::DataSession s(site.db());
    {
        ui::CallerVar v{"cThno", QString(10, ' ')};
        PageSearch d(s, v);
        d.key->text1->typeText("ZZ");
        d.ok();
        EXPECT_EQ(v.value.toString(), "ZZ");  // handed back without a test
    }
    {
        ui::CallerVar v{"cThno", QString(10, ' ')};
        PageSearch d(s, v);
        d.ok();
        EXPECT_EQ(v.value.toString(), QString(10, ' '));
    }
    // The picker from a number between two pages lists from the next one; above the last, nothing.
    hdtest::onModal<ui::SeekPicker>([](ui::SeekPicker& p) {
        EXPECT_EQ(p.windowTitle(), "商品目錄選擇視窗");
        EXPECT_EQ(p.showGrid()->model()->rowCount(), 2);
        p.choose();
    });
    EXPECT_EQ(seekposgset(s, "P2"), QString("P3").leftJustified(10));
    hdtest::onModal<ui::SeekPicker>([](ui::SeekPicker& p) {
        EXPECT_EQ(p.showGrid()->model()->rowCount(), 0);
        p.choose();
    });
    EXPECT_EQ(seekposgset(s, "P9").trimmed(), "");

    Posgset w;
    w.show();
    w.touch("iendbtn");
    w.searchDialog = [](ui::CallerVar& v) { v.value = QString("P3"); };
    w.touch("iseabtn");
    EXPECT_EQ(w.pages().str("thno"), "P3");
    w.searchDialog = [](ui::CallerVar& v) { v.value = QString("ZZ"); };
    w.touch("iseabtn");
    EXPECT_EQ(w.pages().str("thno"), "P1");
    w.touch("iendbtn");
    w.searchDialog = [](ui::CallerVar&) {};
    w.touch("iseabtn");
    EXPECT_EQ(w.pages().str("thno"), "P1");
}

TEST(Catalogue, TabsRunByTheSortKeyThenTheNumberSixAtATime) {
    CatalogueSite site;
    site.page("P1", "二", "2");
    site.page("P2", "十", "10");
    site.page("P3", "空", "");
    site.page("P0", "十之前", "10");
    std::vector<std::string> order;
    for (const CatalogueTab& t : catalogueTabs(site.db())) order.push_back(t.thname);
    EXPECT_EQ(order, (std::vector<std::string>{"空", "十之前", "十", "二"}));
    EXPECT_EQ(tabOrderKey("10", "P2"), "10  P2        ");
    for (int n = 10; n < 20; ++n) site.page("Q" + std::to_string(n), "q", "9");
    const auto first = tabsAfter(site.db(), "");
    ASSERT_EQ(first.size(), 6u);
    EXPECT_EQ(first.front().thname, "空");
    const auto next = tabsAfter(site.db(), first.back().key);
    ASSERT_EQ(next.size(), 6u);
    const auto back = tabsBefore(site.db(), next.front().key);
    ASSERT_EQ(back.size(), 6u);
    EXPECT_EQ(back.front().key, first.front().key);
    EXPECT_TRUE(tabsBefore(site.db(), first.front().key).empty());
}

TEST(Screens, Catalogue) {
    CatalogueSite site;
    for (int n = 1; n <= 6; ++n) site.goods("D00" + std::to_string(n), "飲料");
    site.exec(
        "INSERT INTO POSGSET (thno, thname, tindex, goodno1, goodno2, goodno5, goodno10) VALUES ('01', "
        "'飲料', '1', "
        "'D001', 'D002', 'D003', 'D004')");
    Posgset w;
    hdtest::screenshot(w, "inventory-posgset.png");
}

}  // namespace
