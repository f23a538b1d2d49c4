// Every sale tile prices and costs by its own settings, never by the cashier's; the customer display
// of the tiles that write one counts the sale's quantity; the plain goods tile's goods terms, pack
// choice, shares, head count, tax and displays.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>

#include "platform/text/cp950.h"
#include "support/pty_pair.h"
#include "tile_site.h"
#include "tiles/bom_tile.h"
#include "tiles/goods_press.h"
#include "tiles/group_tile.h"
#include "tiles/points_tile.h"
#include "tiles/sql_tile.h"
#include "tiles/tax_tile.h"

using namespace hd;
using namespace hd::tiles;
using hdtest::Site;

namespace {

// The process tile's host over the site's sale.
struct ProcessOver : QWidget, ProcessHost {
    Site& s;
    explicit ProcessOver(Site& site) : s(site) {}
    cashier::SaleDesk& desk() override { return *s.desk; }
    db::Database& tileData() override { return *s.tiles; }
};

// A press of each kind of sale tile.
void pressAs(Site& s, const std::string& tile, const std::string& code) {
    if (tile == "goods") pressGoods(*s.host, code, kGoodsTile);
    if (tile == "plain") pressGoods(*s.host, code, kPlainTile);
    if (tile == "people") pressGoods(*s.host, code, kPeopleTile);
    if (tile == "group") pressGroupTile(*s.host, code);
    if (tile == "sql") pressSqlTile(*s.host, code);
    if (tile == "points") pressPointsTile(*s.host, code);
    if (tile == "tax") pressTaxTile(*s.host, code);
    if (tile == "process") {
        ProcessOver p(s);
        pressProcessTile(p, code);
    }
}

struct Place {
    const char* suffix;
    int pos;
    const char* value;
};

// Every place the price table sets, blank before each case.
constexpr Place kPricePlaces[] = {{"3", 354, " "}, {"4", 385, " "}, {"", 274, " "},  {"", 115, " "},
                                  {"", 118, " "},  {"6", 336, " "}, {"6", 339, " "}, {"4", 401, " "},
                                  {"6", 352, " "}, {"2", 267, " "}};

TEST(TileSettings, EachTilePricesAndCostsByItsOwnSettings) {
    Site s;
    // A member of level 2 with a discount of 80 %; H1 at 30, its level-2 price 25, a price list row
    // of 22 for the member; its average cost 12 and standard cost 10.
    s.member("M2", "二級", {{"outside", 2}, {"discrate", 80}});
    s.goods("H1", "烏龍", 30, {{"listprice2", 25.0}, {"cost", 12.0}, {"scost", 10.0}});
    s.tileRow("CGITEM", {{"goodno", std::string("H1")}, {"ctmno", std::string("M2")}, {"saleprice", 22}});
    struct Case {
        const char* tile;
        std::vector<Place> set;
        const char* price;
        const char* cost;
    } cases[] = {
        {"goods", {{"3", 354, "1"}, {"4", 385, "0"}}, "25", "12"},
        {"goods", {{"3", 354, "4"}}, "22", "12"},
        {"goods", {{"3", 354, "0"}, {"4", 385, "1"}}, "30", "12"},
        {"goods", {{"3", 354, "1"}, {"", 274, "0"}}, "30", "12"},  // no dealer prices
        {"goods", {{"3", 354, "3"}, {"", 115, "0"}, {"2", 267, "0"}}, "20", "10"},
        {"plain", {{"6", 336, "1"}, {"4", 385, "0"}}, "25", "12"},
        {"plain", {{"6", 336, "0"}, {"4", 385, "1"}, {"6", 339, "1"}, {"2", 267, "0"}}, "30", "10"},
        {"plain", {{"6", 336, "4"}}, "30", "12"},  // a mode the plain tile does not know
        {"people", {{"6", 336, "1"}, {"6", 339, "0"}, {"2", 267, "1"}}, "25", "12"},
        {"group", {{"6", 336, "1"}, {"6", 339, "1"}}, "25", "10"},
        {"sql", {{"4", 401, "4"}, {"4", 385, "0"}}, "22", "12"},
        {"sql", {{"4", 401, "1"}, {"", 274, "0"}}, "30", "12"},
        {"process", {{"6", 352, "1"}, {"", 118, "1"}}, "25", "10"},
        {"process", {{"6", 352, "0"}, {"4", 385, "1"}}, "30", "12"},
        {"points", {{"4", 385, "1"}, {"2", 267, "1"}}, "30", "10"},
        {"tax", {{"4", 385, "1"}}, "30", "0"},
    };
    for (const Case& c : cases) {
        std::string what = c.tile;
        for (const Place& p : c.set)
            what += std::string(" ") + p.suffix + "/" + std::to_string(p.pos) + "=" + p.value;
        SCOPED_TRACE(what);
        for (const Place& p : kPricePlaces) s.flag(p.suffix, p.pos, p.value);
        for (const Place& p : c.set) s.flag(p.suffix, p.pos, p.value);
        s.cancelAndStartAgain();
        s.desk->outp().replace("ctmno", std::string("M2"));
        pressAs(s, c.tile, "H1");
        EXPECT_EQ(s.field(1, "saleprice"), c.price);
        EXPECT_EQ(s.field(1, "cost"), c.cost);
    }
}

TEST(TileSettings, TheCustomerDisplayCountsTheQuantityAndOnlyTilesThatWriteOneWriteIt) {
    Site s;
    s.flag("9", 393, "1");  // the goods tile raises the goods' line
    s.flag("6", 338, "1");  // and the plain tiles
    struct Case {
        const char* tile;
        std::vector<Place> set;
        int count;  // 77: not written
    } cases[] = {
        {"goods", {{"6", 334, "1"}, {"6", 335, "1"}}, 3},
        {"goods", {{"6", 334, "2"}}, 3},
        {"goods", {{"6", 334, "0"}}, 77},  // the pole display instead
        {"plain", {{"6", 341, "1"}, {"6", 342, "0"}}, 3},
        {"plain", {{"6", 341, "0"}, {"6", 342, "0"}}, 77},
        {"people", {{"6", 341, "1"}, {"6", 342, "0"}}, 3},
        {"group", {{"6", 341, "1"}, {"6", 342, "0"}}, 3},
        {"sql", {{"6", 341, "1"}, {"6", 342, "0"}, {"6", 334, "1"}}, 77},
        {"tax", {{"6", 341, "1"}, {"6", 342, "0"}, {"6", 334, "1"}}, 77},
        {"points", {{"6", 341, "1"}, {"6", 342, "0"}, {"6", 334, "1"}}, 77},
        {"process", {{"6", 341, "1"}, {"6", 342, "0"}, {"6", 334, "1"}}, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tile) + " " + std::to_string(c.count));
        for (const Place& p : c.set) s.flag(p.suffix, p.pos, p.value);
        s.cancelAndStartAgain();
        s.shownCount(77);
        for (const char* code : {"G1", "G1", "G2"}) pressAs(s, c.tile, code);
        EXPECT_EQ(s.shownCount(), c.count);
        for (const Place& p : c.set) s.flag(p.suffix, p.pos, " ");
    }
    // The goods tile lists the lines with 6/308 only.
    s.flag("6", 334, "1");
    s.flag("6", 335, "1");
    s.cancelAndStartAgain();
    for (const char* code : {"G1", "G1"}) pressAs(s, "goods", code);
    EXPECT_EQ(s.shownLines(), (std::vector<std::string>{"1 2 30"}));
    s.flag("6", 335, "0");
    pressAs(s, "goods", "G2");
    EXPECT_EQ(s.shownLines(), (std::vector<std::string>{"1 2 30"}));
    EXPECT_EQ(s.shownCount(), 3);
}

// The pole display's port of the site on a pty pair.
void poleOnPty(Site& s, hdtest::PtyPair& pty) {
    device::PortMap map;
    map.set(s.desk->pdispport, {pty.nearPath(), {}});
    s.desk->zdmscom.setPortMap(map);
    pty.nearOpened();
}

// ---------------------------------------------------------------- the plain goods tile

TEST(PlainTile, DatedPromotionPackChoiceAndTheBaseGoods) {
    Site s;
    s.goods("K6", "紅茶六入", 170, {{"unit", std::string("組")}});
    s.goods("K9", "紅茶停售組", 250, {{"stopmark", 1}});
    s.tileRow("GOODSW", {{"goodno", std::string("K6")}, {"pgoodno", std::string("G1")}, {"pqty", 6}});
    s.tileRow("GOODSW", {{"goodno", std::string("K9")}, {"pgoodno", std::string("G1")}, {"pqty", 9}});
    // The promotion of G1 runs to the sale's day (the clock's 2025-03-07), both days included.
    s.tileRow("GOODSX", {{"goodno", std::string("G1")},
                         {"bpdate", std::string("2025-03-01")},
                         {"epdate", std::string("2025-03-07")},
                         {"promprice", 20}});
    s.tileRow("GOODSX", {{"goodno", std::string("G2")},
                         {"bpdate", std::string("2025-03-08")},
                         {"epdate", std::string("2025-03-31")},
                         {"promprice", 20}});
    pressGoods(*s.host, "G1", kPlainTile);
    pressGoods(*s.host, "G2", kPlainTile);  // its promotion starts tomorrow
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 G1 1 20", "2 2 G2 1 40"}));

    // The pack choice offers the goods and its packs, stopped ones too (the goods-group tile leaves
    // those out); the line carries the base goods and the quantity in base units.
    s.flag("7", 229, "1");
    QVariantList offered;
    s.opened("lookpgood", [&](const QVariantList& a) {
        offered = a.value(0).toList();
        return QVariant(QVariantMap{{"goodno", "K6"}});
    });
    pressGoods(*s.host, "4710001", kPlainTile);  // by barcode
    ASSERT_EQ(offered.size(), 3);
    EXPECT_EQ(offered[1].toMap().value("goodno").toString(), "K6");
    EXPECT_EQ(s.field(3, "goodno"), "K6");
    EXPECT_EQ(s.field(3, "saleprice"), "170");
    EXPECT_EQ(s.field(3, "goodno2"), "G1");
    EXPECT_EQ(s.field(3, "wtradeqty"), "6");
    // A goods of no packs opens no picker.
    pressGoods(*s.host, "G2", kPlainTile);
    EXPECT_EQ(s.calls("lookpgood"), 1u);
    EXPECT_EQ(s.field(4, "wtradeqty"), "1");
}

TEST(PlainTile, SharesHeadCountTaxPoleAndCustomerDisplay) {
    hdtest::PtyPair pty;
    Site s;
    poleOnPty(s, pty);
    s.desk->devices.pole.connected = true;  // the cashier's own pole display: not the plain tile's
    s.goods("A1", "便當", 105, {{"unit", std::string("個")}});
    s.tileRow("GOODSX", {{"goodno", std::string("A1")}, {"gdrate1", 10}, {"gdrate2", 5}, {"peoplemk", 1}});
    s.flag("5", 414, "1");
    s.flag("5", 415, "1");
    s.flag("6", 338, "1");
    s.flag("6", 340, "0");
    s.flag("", 114, "0");
    s.flag("6", 341, "1");
    s.flag("6", 342, "0");
    s.host->kindOfTax = cashier::kTriplicate;
    pressGoods(*s.host, "A1", kPlainTile);
    // 5 % of 105 without amount decimals, the shares of the goods on its line.
    EXPECT_EQ(s.num("tax").toString(), "5");
    EXPECT_EQ(s.num("tamount").toString(), "110");
    EXPECT_EQ(s.host->lineExtras[1].rate[0].toString(), "10");
    EXPECT_EQ(s.host->lineExtras[1].rate[1].toString(), "5");
    EXPECT_FALSE(pty.nearOpened());  // its switch off: nothing on the pole display
    EXPECT_EQ(s.shownLines(), (std::vector<std::string>{"1 1 105"}));

    // The head count is asked in server mode only, and lands on the line the press raised.
    s.flag("5", 419, "1");
    s.opened("peopleadd", [](const QVariantList&) { return QVariant(QVariantMap{{"lnPeopkeqty", 4}}); });
    pressGoods(*s.host, "G1", kPlainTile);
    EXPECT_EQ(s.calls("peopleadd"), 0u);
    s.host->server = true;
    pressGoods(*s.host, "A1", kPlainTile);  // raises line 1, not the last line
    EXPECT_EQ(s.calls("peopleadd"), 1u);
    EXPECT_EQ(s.host->lineExtras[1].peopleqty.toString(), "4");
    EXPECT_TRUE(s.host->lineExtras[2].peopleqty.isZero());

    // The pole display by 1/300, type 1/387: the "PRICE:" and "TOTAL:" lines.
    s.host->server = false;
    s.flag("", 114, "1");
    s.flag("", 387, "1");
    pressGoods(*s.host, "G1", kPlainTile);  // raises G1's line to 2: its amount is 60
    const std::string total = s.num("tamount").toString();
    EXPECT_EQ(pty.readFar(), "\fPRICE:            60TOTAL:" + std::string(14 - total.size(), ' ') + total);
}

// ---------------------------------------------------------------- the goods tile

TEST(GoodsTile, ItsPoleDisplayFollowsTheCashiersOwnPoleSwitchAndItsFollowUpItsNumber) {
    hdtest::PtyPair pty;
    Site s;
    poleOnPty(s, pty);
    s.flag("6", 334, "0");
    s.flag("6", 381, "1");
    s.flag("6", 380, "0");
    s.flag("6", 382, "20");
    s.flag("3", 91, "12");  // the catalogue buttons' font size: no pole display switch
    s.desk->devices.pole.connected = false;
    s.press(1, "G1");
    EXPECT_FALSE(pty.nearOpened());
    s.desk->devices.pole.connected = true;
    s.press(1, "G2");
    EXPECT_EQ(pty.readFar(), "\fPRICE:            40TOTAL:            74");

    // The follow-up of `pgmark` goods runs for a tile holding the goods number, not its barcode.
    s.goods("P1", "追加品", 50, {{"pgmark", 1}, {"gbarcode", std::string("4719999")}});
    s.press(2, "4719999");
    EXPECT_TRUE(s.host->followedUp.empty());
    s.press(2, "P1");
    EXPECT_EQ(s.host->followedUp, (std::vector<long long>{4}));
}

}  // namespace
