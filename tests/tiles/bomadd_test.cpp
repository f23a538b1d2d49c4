// The kit window: pressed from the people-count tile on a real data file, the kit's lines read back,
// raised afterwards by their per-kit quantities, and cancelled; screenshot at 1024x768.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableWidget>

#include "tile_site.h"
#include "tiles/bomadd_window.h"
#include "tiles/goods_press.h"
#include "tiles/group_tile.h"
#include "tiles/windows.h"

using namespace hd;
using namespace hd::tiles;
using hdtest::Site;

namespace {

// A kit B1 of two P1 and three P2, handed to the kit window by 1/399.
struct KitSite : Site {
    KitSite() {
        flag("", 399, "!");
        goods("B1", "早餐組合", 99, {{"stax", 2}, {"cost", 40.0}});
        goods("P1", "吐司", 20, {{"cost", 8.0}});
        goods("P2", "奶茶", 30, {{"cost", 12.0}});
        tileRow("GOODSX", {{"goodno", std::string("B1")}, {"bommark", 1}});
        tileRow("BOM", {{"prodno", std::string("B1")}});
        tileRow(
            "BITEM",
            {{"prodno", std::string("B1")}, {"line_no", 2}, {"goodno", std::string("P2")}, {"bomqty", 3}});
        tileRow(
            "BITEM",
            {{"prodno", std::string("B1")}, {"line_no", 1}, {"goodno", std::string("P1")}, {"bomqty", 2}});
        registerWindows();
    }
    // "okind prodno gnote15 cost" of the line with key `pk` (whole quantities in this shop).
    std::string part(long long pk) {
        return field(pk, "okind") + "|" + field(pk, "prodno") + "|" + field(pk, "gnote15") + "|" +
               field(pk, "cost");
    }
    void pressKit(const char* button, const char* shot = nullptr) {
        hdtest::onModal<KitWindow>([button, shot](KitWindow& w) {
            if (shot) hdtest::screenshot(w, shot);
            w.findChild<QPushButton*>(button)->click();
        });
        pressGoods(*host, "B1", kPeopleTile);
    }
};

TEST(KitWindow, AddsTheKitUnderTheTakenKeyWithItsComponents) {
    KitSite s;
    pressGoods(*s.host, "G1", kPeopleTile);
    QTableWidget* shown = nullptr;
    int rows = 0;
    hdtest::onModal<KitWindow>([&](KitWindow& w) {
        shown = w.components();
        rows = shown->rowCount();
        EXPECT_EQ(shown->item(0, 0)->text(), "P1");  // in line order
        EXPECT_EQ(shown->item(1, 2)->text(), "3");
        hdtest::screenshot(w, "tiles_bomadd.png");
        w.findChild<QPushButton*>("okbtn")->click();
    });
    pressGoods(*s.host, "B1", kPeopleTile);
    EXPECT_EQ(rows, 2);
    // The goods line under key 2 at the press's price; its components at no price, numbered by key.
    EXPECT_EQ(s.lines(),
              (std::vector<std::string>{"1 1 G1 1 30", "2 2 B1 1 99", "3 3 P1 2 0", "4 4 P2 3 0"}));
    EXPECT_EQ(s.field(2, "stax"), "2");
    EXPECT_EQ(s.field(2, "cost"), "40");
    EXPECT_EQ(s.part(3), "附|B1|            2|8");
    EXPECT_EQ(s.part(4), "附|B1|            3|12");
    EXPECT_EQ(s.desk->outp().integer("imaxno"), 4);
    EXPECT_EQ(s.desk->currentPkno(), 2);  // the press ends on the kit's goods line
    EXPECT_EQ(s.desk->boxes.lineName, "早餐組合");
    EXPECT_EQ(s.num("amount"), Decimal(129));
    EXPECT_EQ(s.shownLines(), (std::vector<std::string>{"1 1 30", "2 1 99", "3 2 0", "4 3 0"}));

    // Raised on its own line afterwards (6/34), the components follow their per-kit quantities and
    // the window does not open again.
    s.flag("6", 338, "1");
    pressGoods(*s.host, "B1", kPeopleTile);
    EXPECT_EQ(s.lines(),
              (std::vector<std::string>{"1 1 G1 1 30", "2 2 B1 2 99", "3 3 P1 4 0", "4 4 P2 6 0"}));
    EXPECT_EQ(s.num("amount"), Decimal(228));
}

// The plain and goods-group tiles hand kits to the kit window as the people-count tile does.
TEST(KitWindow, PlainAndGroupTilesHandKitsOver) {
    const std::vector<std::pair<const char*, std::function<void(TileHost&)>>> tiles = {
        {"plain", [](TileHost& h) { pressGoods(h, "B1", kPlainTile); }},
        {"group", [](TileHost& h) { pressGroupTile(h, "B1"); }},
    };
    for (const auto& [name, press] : tiles) {
        SCOPED_TRACE(name);
        KitSite s;
        bool opened = false;
        hdtest::onModal<KitWindow>([&](KitWindow& w) {
            opened = true;
            w.findChild<QPushButton*>("okbtn")->click();
        });
        press(*s.host);
        EXPECT_TRUE(opened);
        EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 B1 1 99", "2 2 P1 2 0", "3 3 P2 3 0"}));
        EXPECT_EQ(s.desk->currentPkno(), 1);
    }
}

TEST(KitWindow, CancelAndRefusalsAddNothingAndKeepTheKey) {
    KitSite s;
    s.pressKit("cancelbtn");
    EXPECT_TRUE(s.lines().empty());
    EXPECT_EQ(s.desk->outp().integer("imaxno"), 1);  // the key the tile took stays taken
    EXPECT_EQ(s.num("amount"), Decimal(0));

    // A stopped kit is refused by the desk; nothing is added and the key stays taken.
    s.exec("UPDATE GOODS SET stopmark = 1 WHERE goodno = 'B1'");
    s.pressKit("okbtn");
    EXPECT_TRUE(s.said("停用"));
    EXPECT_TRUE(s.lines().empty());
    EXPECT_EQ(s.desk->outp().integer("imaxno"), 2);

    // Amounts the sale cannot hold: the kit's lines go again, what was there stays.
    s.exec("UPDATE GOODS SET stopmark = 0 WHERE goodno = 'B1'");
    const auto kit = [&](const char* qty) {
        return addKit(*s.host,
                      kitPressOf({{"goodno", "B1"}, {"price", "600000000"}, {"qty", qty}, {"pkno", 0}}));
    };
    EXPECT_FALSE(kit("2"));  // the line's own amount
    EXPECT_TRUE(s.lines().empty());
    EXPECT_TRUE(kit("1"));
    EXPECT_FALSE(kit("1"));  // the sale's total
    EXPECT_TRUE(s.said("金額超出範圍"));
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 4 B1 1 600000000", "5 5 P1 2 0", "6 6 P2 3 0"}));
    EXPECT_EQ(s.num("amount"), Decimal(600000000));

    // Opened where no sale screen stands, the window says so and adds nothing.
    EXPECT_EQ(
        ui::openWindow("bomadd", nullptr, {QVariantMap{{"goodno", "B1"}}}).toMap().value("lnRet_ok").toInt(),
        0);
    EXPECT_TRUE(s.said("銷售畫面"));
}

}  // namespace
