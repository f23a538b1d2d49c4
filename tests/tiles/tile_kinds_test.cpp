// The tax, people-count, points-goods and goods-group tiles on a real data file, their windows, and
// a host placing every kind, screenshot at 1024x768.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <map>
#include <tuple>

#include "platform/device/text_forms.h"
#include "platform/text/cp950.h"
#include "support/test_access.h"
#include "tile_scale.h"
#include "tile_site.h"
#include "tiles/goods_press.h"
#include "tiles/group_tile.h"
#include "tiles/points_tile.h"
#include "tiles/sale_windows.h"
#include "tiles/tax_tile.h"

using namespace hd;
using namespace hd::tiles;
using hdtest::PtyScale;
using hdtest::Site;

namespace {

// ---------------------------------------------------------------- the tax tile

TEST(TaxTile, ForeignCurrencyAndTaxByReceiptType) {
    // Every case presses the same goods, local price 100 at tax rate 5, so amount stays 100
    // throughout. With 2/344 at "1" the foreign price is 100 / 30 = 3.33, and with "0" it is the
    // list price 100. A blank currency with rate 0 must not divide: it shows NTD$ and 100. Receipt
    // type 1 adds 5 for a total of 105, type 2 adds nothing.
    struct Case {
        const char* what;
        const char* curtype;
        double exrate;
        const char* convert;  // 2/344
        int recptype;
        const char* oprice;
        const char* shown;
        const char* tax;
    } cases[] = {
        {"blank currency, rate 0", "", 0, "1", 1, "100", "NTD$ 100.00", "5"},
        {"dollars converted", "USD", 30, "1", 1, "3.33", "USD$ 3.33", "5"},
        {"dollars at the list price", "USD", 30, "0", 2, "100", "USD$ 100.00", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Site s;
        s.flag("2", 340, "1");
        s.flag("2", 344, c.convert);
        s.goods("T1", "外幣品", 100);
        s.desk->outp().replace("curtype", std::string(c.curtype));
        s.desk->outp().replace("exrate", Decimal::fromDouble(c.exrate, 4));
        s.desk->outp().replace("taxrate", Decimal(5));
        s.host->kindOfTax = "應稅";
        s.host->receiptType = c.recptype;
        pressTaxTile(*s.host, "4710009");  // not a goods: said, nothing added
        EXPECT_TRUE(s.said("無此貨品"));
        EXPECT_TRUE(pressTaxTile(*s.host, "T1"));
        // lineExtras is keyed by the line's own key and not by its position. After a press that
        // adds a line, imaxno holds that newest key, so the refused press before it cannot throw
        // the lookup off.
        const long long k = s.desk->outp().integer("imaxno");
        EXPECT_EQ(s.host->lineExtras[k].oprice.toString(), c.oprice);
        EXPECT_EQ(s.host->lineExtras[k].amount, Decimal(100));
        EXPECT_EQ(s.host->tileBoxes.foreignText, c.shown);
        EXPECT_EQ(s.num("tax").toString(), c.tax);
        EXPECT_EQ(s.num("tamount"), Decimal(100) + s.num("tax"));
    }
}

// ---------------------------------------------------------------- the people-count tile

TEST(PeopleTile, PeopleCountInServerModeOnTheLineOfThePress) {
    Site s;
    s.flag("5", 419, "1");
    s.flag("6", 338, "1");
    s.flag("5", 416, "1");
    s.flag("5", 417, "1");
    s.goods("J1", "包廂", 500);
    // peoplemk is what makes the press ask for the number of people, while gdrate1 and gdrate2 are
    // the shares a line can carry. J2 further down has the same shares without the mark, so the
    // two effects are checked apart.
    s.tileRow("GOODSX", {{"goodno", std::string("J1")}, {"peoplemk", 1}, {"gdrate1", 10}, {"gdrate2", 5}});
    s.opened("peopleadd", [](const QVariantList&) { return QVariant(QVariantMap{{"lnPeopkeqty", 4}}); });
    // Local mode never asks.
    pressGoods(*s.host, "J1", kPeopleTile);
    EXPECT_EQ(s.calls("peopleadd"), 0u);
    // Server mode asks, also for the line raised when it is not the last one.
    s.host->server = true;
    pressGoods(*s.host, "G1", kPeopleTile);
    pressGoods(*s.host, "J1", kPeopleTile);
    ASSERT_EQ(s.calls("peopleadd"), 1u);
    EXPECT_EQ(s.call("peopleadd"), (QVariantList{0, 0, 0}));
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 J1 2 500", "2 2 G1 1 30"}));
    EXPECT_EQ(s.host->lineExtras[1].peopleqty, Decimal(4));
    // Shares only on a new line, by the server-mode switches.
    EXPECT_EQ(s.host->lineExtras[1].rate[0], Decimal(0));
    pressGoods(*s.host, "G2", kPeopleTile);
    s.goods("J2", "包廂二", 600);
    s.tileRow("GOODSX", {{"goodno", std::string("J2")}, {"gdrate1", 10}, {"gdrate2", 5}});
    pressGoods(*s.host, "J2", kPeopleTile);
    // J2 becomes a fresh line with key 4 after J1, G1 and G2, and it is created with server mode
    // already on, so its shares 10 and 5 are filled in. J1 keeps 0 because its line was made in
    // local mode and the later press merely raised it.
    const long long k = s.desk->outp().integer("imaxno");
    EXPECT_EQ(s.host->lineExtras[k].rate[0], Decimal(10));
    EXPECT_EQ(s.host->lineExtras[k].rate[1], Decimal(5));
    EXPECT_EQ(s.calls("peopleadd"), 1u);  // J2 is not flagged
}

// Each press weighs anew and adds the net weight to the same line: 1.5 - 0.2 = 1.3, and twice that
// is 2.6.
TEST(PeopleTile, WeighedGoodsTakeTheReadingLessTheTare) {
    Site s;
    PtyScale scale(s, "  1.500");
    s.flag("0", 183, "0");
    // With this switch at "1" a repeated press raises the existing line, as the pack test below
    // also relies on. Without it the expected text would need a second line with key 2.
    s.flag("6", 338, "1");
    PtyScale::weighedGoods(s, 0.2);
    pressGoods(*s.host, "W1", kPeopleTile);
    pressGoods(*s.host, "W1", kPeopleTile);  // raised by the weight
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 W1 2.6 200"}));
    // The remark tells the scale's reading for one press, before the tare and not summed up: 1.5
    // catties at 16 taels each is 1 catty 8 taels. The line's quantity, 2.6, is net and added up,
    // so the two are not meant to agree.
    EXPECT_EQ(s.field(1, "rem"), "1斤8兩");
    // The responder reads this member whenever a tile sends its request, so a new value counts
    // from the next press on without opening the port again.
    scale.reading = "  0.000";
    s.drawer.asked.clear();
    pressGoods(*s.host, "W1", kPeopleTile);
    EXPECT_TRUE(s.said("讀取重量為0,請重試!"));
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 W1 2.6 200"}));
    // With the host not weighing, the zero still standing on the scale no longer matters: the
    // press adds a plain 1, and 2.6 becomes 3.6.
    s.host->pnoweight = true;  // the host never weighs: 1
    pressGoods(*s.host, "W1", kPeopleTile);
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 W1 3.6 200"}));
}

TEST(GoodsTile, WeighedGoodsLessTheirTareOrNothingWhenTheScaleReadsZero) {
    Site s;
    PtyScale scale(s, "  1.500");
    s.flag("0", 184, "0");
    PtyScale::weighedGoods(s, 0.2);
    s.press(1, "W1");
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 W1 1.3 200"}));
    scale.reading = "  0.000";
    s.press(1, "W1");
    EXPECT_TRUE(s.said("讀取重量為0,請重試!"));
    EXPECT_EQ(s.lines().size(), 1u);
    s.press(1, "G1");  // not weighed: 1
    EXPECT_EQ(s.lines().size(), 2u);
    // The plain tile weighs the same way, unless 0/183 says not to.
    scale.reading = "  2.200";
    // Here each press makes a line of its own. The first weighs 2.2 - 0.2 = 2, and once 0/183 is
    // "1" the same goods on the same scale goes in as 1.
    pressGoods(*s.host, "W1", kPlainTile);
    s.flag("0", 183, "1");
    pressGoods(*s.host, "W1", kPlainTile);
    EXPECT_EQ(s.lines(),
              (std::vector<std::string>{"1 1 W1 1.3 200", "2 2 G1 1 30", "3 3 W1 2 200", "4 4 W1 1 200"}));
}

TEST(PeopleTile, KitGoesToTheKitWindowWithItsKey) {
    Site s;
    s.flag("", 399, "!");
    s.goods("B1", "組合", 99, {{"stax", 2}});
    s.tileRow("GOODSX", {{"goodno", std::string("B1")}, {"bommark", 1}});
    // The window gives back an empty answer, so the kit adds no line. What is checked is what the
    // press hands over: goods number, price, the tax kind from stax, and key and line number 2,
    // both following G1's line.
    s.opened("bomadd", [](const QVariantList&) { return QVariant(); });
    pressGoods(*s.host, "G1", kPeopleTile);
    pressGoods(*s.host, "B1", kPeopleTile);
    ASSERT_EQ(s.calls("bomadd"), 1u);
    const QVariantMap v = s.call("bomadd").value(0).toMap();
    EXPECT_EQ(v.value("goodno").toString(), "B1");
    EXPECT_EQ(v.value("price").toString(), "99");
    EXPECT_EQ(v.value("pkno").toInt(), 2);
    EXPECT_EQ(v.value("line_no").toString(), "2");
    EXPECT_EQ(s.desk->outp().integer("imaxno"), 2);  // the key is taken for the window
    EXPECT_EQ(s.lines().size(), 1u);
}

// ---------------------------------------------------------------- the points-goods tile

TEST(PointsTile, SignedPointsSwitchedOffAndBoughtToday) {
    Site s;
    s.goods("K3", "兌換品", 0, {{"pointtype", 3}, {"pointqty", 50}});
    s.goods("K2", "集點品", 20, {{"pointtype", 2}, {"pointqty", 20}, {"gbarcode", std::string("4719999")}});
    s.goods("K0", "停用", 10, {{"pointtype", 2}, {"pointqty", 5}, {"stopmark", 1}});
    s.tileRow("GOODSX", {{"goodno", std::string("K2")}, {"repeat", 1}});
    // The base goods in pgoodno ends up on the sale line as goodno2, which the check on line key 3
    // reads back.
    s.tileRow("GOODSW", {{"goodno", std::string("K2")}, {"pgoodno", std::string("G1")}});
    s.member("M1", "王小明");
    // This stored sale is the purchase the warning is about. It names the same member as the sale
    // being rung up, which is why ctmno is set on the open sale right after it.
    s.exec(
        "INSERT INTO OPITEM (tradeno, line_no, pkno, goodno, tradeqty, saleprice, ctmno, tradedate) VALUES "
        "('A000000001', 1, 1, 'K2', 1, 20, 'M1', '2025-03-07')");
    s.desk->outp().replace("ctmno", std::string("M1"));

    // The press returns true for a stopped goods although nothing is added and no key is taken.
    // The group tile answers false in the same situation, so a caller cannot read the result as "a
    // line was added" for both.
    EXPECT_TRUE(pressPointsTile(*s.host, "K0"));
    EXPECT_TRUE(s.said("此品項目前停用狀態"));
    EXPECT_EQ(s.desk->outp().integer("imaxno"), 0);
    s.drawer.asked.clear();
    pressPointsTile(*s.host, "4719999");  // a barcode is no goods number here
    EXPECT_TRUE(s.said("無此貨品"));
    EXPECT_TRUE(s.lines().empty());

    s.drawer.asked.clear();
    pressPointsTile(*s.host, "K3");
    pressPointsTile(*s.host, "K3");
    // K3 is pressed twice without a word, because it has no row with the repeat mark. The mark on
    // K2 is what brings up the warning.
    EXPECT_TRUE(s.drawer.asked.empty());
    pressPointsTile(*s.host, "K2");
    EXPECT_TRUE(s.said("此商品今日已購入過"));  // a warning: the line stays
    EXPECT_EQ(s.lines().size(), 3u);
    EXPECT_EQ(s.host->lineExtras[1].pointqty, Decimal(-50));
    // Goods of pointtype 3 use points up and those of type 2 earn them: two K3 at -50 and one K2
    // at +20 give -100 + 20 = -80.
    EXPECT_EQ(s.host->tileBoxes.points, Decimal(-80));
    EXPECT_EQ(s.field(3, "goodno2"), "G1");

    // In server mode the bought-today check never runs.
    s.host->server = true;
    s.drawer.asked.clear();
    pressPointsTile(*s.host, "K2");
    EXPECT_TRUE(s.drawer.asked.empty());
}

TEST(TileKinds, NoTileAddsToAPaidSaleWaitingForItsSave) {
    Site s;
    s.goods("T1", "外幣品", 100);
    s.goods("K2", "集點品", 20, {{"pointtype", 2}, {"pointqty", 20}});
    s.desk->savePending = true;  // paid and numbered, its save did not commit
    // Both presses run against the same sale, so a line let in by the first would also fail the
    // check in the second turn. The message list is emptied each time, or the first refusal would
    // answer for both.
    for (const auto& [name, press] : std::vector<std::pair<const char*, std::function<void()>>>{
             {"tax", [&] { pressTaxTile(*s.host, "T1"); }},
             {"points", [&] { pressPointsTile(*s.host, "K2"); }}}) {
        SCOPED_TRACE(name);
        s.drawer.asked.clear();
        press();
        EXPECT_TRUE(s.said("此單已付款但尚未存檔"));
        EXPECT_TRUE(s.lines().empty());
    }
}

TEST(PointsTile, TheEightDigitDisplayShowsTheLineAmountOrTheTotal) {
    hdtest::PtyPair pty;
    Site s;
    s.goods("K5", "集點品", 25, {{"pointtype", 2}, {"pointqty", 5}});
    device::PortMap map;
    map.set(1, {pty.nearPath(), {}});
    device::SerialPort eight(map);
    eight.setCommPort(1);
    ASSERT_TRUE(eight.open()) << eight.lastError();
    s.host->eightDigit = &eight;
    s.flag("4", 67, "1");
    s.flag("4", 70, "2");
    s.flag("4", 404, "0");
    pressPointsTile(*s.host, "K5");
    // With 4/404 at "0" the display gets the pressed line's amount, 25, closed by the code ending
    // in 1. With "1" it gets the sale's total, closed by the code ending in 2.
    EXPECT_EQ(pty.readFar(), "\x1bQA25\r\x1bs1");
    s.flag("4", 404, "1");
    pressPointsTile(*s.host, "K5");
    // The total is read from the sale after the press, so the expected text holds both lines and
    // whatever tax the sale adds, without a fixed number here.
    EXPECT_EQ(pty.readFar(), "\x1bQA" + s.num("tamount").toString(0) + "\r\x1bs2");
}

TEST(PointsTile, EmptyBoxesForZeroAndTheHoldersLabelSize) {
    Site s;
    s.flag("3", 91, "16");
    auto* label = new QLabel(s.host.get());
    label->setObjectName("slabel1");
    // The tile lives on the stack but has the host as its parent. It is declared after the site,
    // so it is destroyed first and takes itself off the host's children; in the other order the
    // host would try to delete it.
    PointsTile t(*s.host, "thobjkz1", s.host.get());
    t.pgoodno = "K1";
    t.pgoodname = "集點品";
    t.refresh();
    EXPECT_EQ(t.stextbox1()->text(), "");
    EXPECT_EQ(t.stextbox2()->text(), "");
    // This label belongs to the host and not to the tile. A tile's refresh looks it up by its
    // object name and sets its size from 3/91.
    EXPECT_EQ(label->font().pointSize(), 16);
    t.ppoint = Decimal(20);
    t.pprice = Decimal(35);
    t.refresh();
    EXPECT_EQ(t.stextbox1()->text(), "20");
    EXPECT_EQ(t.stextbox2()->text(), "35");
    // A child of a window that is not shown is never visible. Without this call the two checks
    // below would pass whatever refresh did with an empty goods number.
    s.host->show();
    t.pgoodno = "";
    t.refresh();
    EXPECT_FALSE(t.slabel1()->isVisible());
    EXPECT_FALSE(t.shape1()->isVisible());
}

// ---------------------------------------------------------------- the goods-group tile

TEST(GroupTile, StoppedNoDiscountStockAndHints) {
    Site s;
    // The stock figures are chosen so that one sale crosses the limit: 10 - 1 = 9, which is below
    // 9.5. The message prints 9.000 because the quantity places are set to 3 below.
    s.goods("N1", "不打折", 100, {{"gbarcode", std::string("4718888")}, {"quantity", 10}, {"safeqty", 9.5}});
    s.goods("X1", "停售", 50, {{"gbarcode", std::string("4717777")}, {"stopmark", 1}});
    s.tileRow("GOODSX", {{"goodno", std::string("N1")}, {"nodismk", 1}});
    s.tileRow("PROMO", {{"promono", std::string("PR1")},
                        {"goodno", std::string("N1")},
                        {"promtype", 1},
                        {"pbdate", std::string("2025-03-01")},
                        {"pedate", std::string("2025-03-31")},
                        {"pbtime", std::string("09:00")},
                        {"petime", std::string("18:00")},
                        {"promorem", std::string("滿千送百")}});
    s.flag("6", 336, "3");
    s.flag("7", 310, "1");
    s.flag("9", 131, "1");
    s.flag("f", 362, "1");
    s.flag("6", 337, "1");
    s.member("M1", "王小明", {{"discrate", 80}});
    s.desk->outp().replace("ctmno", std::string("M1"));
    s.desk->dec.qty = 3;
    s.opened("lookpromorem", [](const QVariantList&) { return QVariant(); });

    EXPECT_FALSE(pressGroupTile(*s.host, "4717777"));  // by barcode
    EXPECT_TRUE(s.said("此貨號已停售"));
    // A refused press still gives the focus back to the input box, but the host's action runs only
    // for the press that added a line. Hence focused ends at 2 and actions at 1.
    EXPECT_EQ(s.host->focused, 1);
    EXPECT_EQ(s.host->tileBoxes.inputMode, "新增項目");
    EXPECT_TRUE(s.lines().empty());

    s.drawer.asked.clear();
    EXPECT_TRUE(pressGroupTile(*s.host, "N1"));
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 N1 1 100"}));  // not the member's 80
    EXPECT_TRUE(s.said("注意!銷售後庫存量: 9.000 將小於安全庫存")) << s.last();
    ASSERT_EQ(s.calls("lookpromorem"), 1u);
    EXPECT_EQ(s.call("lookpromorem").value(0).toList().value(0).toMap().value("promorem").toString(),
              "滿千送百");
    EXPECT_EQ(s.host->actions, 1);
    EXPECT_EQ(s.host->focused, 2);
}

TEST(GroupTile, PackChoiceOffersThePacksStillSoldAndCountsBaseUnits) {
    Site s;
    s.flag("7", 229, "1");
    s.flag("6", 338, "1");
    s.goods("W1", "礦泉水", 20, {{"unit", std::string("瓶")}});
    s.goods("W12", "礦泉水箱", 220, {{"unit", std::string("箱")}});
    s.goods("W6", "礦泉水半箱", 115, {{"stopmark", 1}});
    s.goods("V1", "汽水", 25);
    s.goods("V6", "汽水半箱", 140, {{"stopmark", 1}});
    // pqty is how many base units a pack holds. W6 and V6 are stopped, so W1 keeps one pack to
    // choose while V1 keeps none.
    for (const auto& [pack, base, qty] : {std::tuple{"W12", "W1", 12}, {"W6", "W1", 6}, {"V6", "V1", 6}})
        s.tileRow("GOODSW", {{"goodno", std::string(pack)}, {"pgoodno", std::string(base)}, {"pqty", qty}});
    s.opened("lookpgood", [](const QVariantList&) { return QVariant(QVariantMap{{"goodno", "W12"}}); });
    pressGroupTile(*s.host, "W1");
    pressGroupTile(*s.host, "W1");
    ASSERT_EQ(s.calls("lookpgood"), 2u);
    const QVariantList offered = s.call("lookpgood").value(0).toList();
    ASSERT_EQ(offered.size(), 2);  // the stopped half box is not offered
    EXPECT_EQ(offered.value(1).toMap().value("goodno").toString(), "W12");
    EXPECT_EQ(offered.value(1).toMap().value("ounit").toString(), "瓶");
    // The line is sold as the chosen pack at the pack's price, and the second press raises it to
    // 2. wtradeqty counts the same sale in base units, 2 x 12 = 24, and goodno2 keeps the base
    // goods.
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 W12 2 220"}));
    EXPECT_EQ(s.field(1, "wtradeqty"), "24");
    EXPECT_EQ(s.field(1, "goodno2"), "W1");
    pressGroupTile(*s.host, "V1");  // only the goods itself left: no picker
    EXPECT_EQ(s.calls("lookpgood"), 2u);
}

TEST(GroupTile, WeighsInCattiesLessTheContainer) {
    Site s;
    PtyScale scale(s, "  3.000");
    for (const auto& [pos, v] : {std::pair{184, "1"}, {176, "1"}, {201, "0"}}) s.flag("0", pos, v);
    PtyScale::weighedGoods(s, 0.5, 1);
    pressGroupTile(*s.host, "W1");
    // The tare is taken off once, 3.0 - 0.5 = 2.5. Unlike the people tile's remark, this one tells
    // the net weight: 2 catties and 0.5 x 16 = 8 taels. The tare itself is kept in gnote1 with
    // four decimals.
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 W1 2.5 200"}));
    EXPECT_EQ(s.field(1, "rem"), "2斤8兩");
    EXPECT_EQ(s.field(1, "gnote1"), "0.5000");
    s.flag("0", 202, "1");
    s.flag("0", 201, "1");  // the tare chosen in its window
    s.opened("gettare", [](const QVariantList&) { return QVariant(QVariantMap{{"lnGw", "0.5"}}); });
    pressGroupTile(*s.host, "W1");
    EXPECT_EQ(s.calls("gettare"), 1u);
    // The window opens with the tare at 0, as the tare tile opens it.
    EXPECT_EQ(s.call("gettare").value(0).toMap().value("lnGw").toString(), "0");
    EXPECT_EQ(s.field(2, "rem"), "2斤8兩載具重:8兩");
    // A tare below 0 is none: it never makes the goods weigh more than the scale read.
    s.opened("gettare", [](const QVariantList&) { return QVariant(QVariantMap{{"lnGw", "-0.5"}}); });
    pressGroupTile(*s.host, "W1");
    EXPECT_EQ(s.field(3, "tradeqty"), "3");
    EXPECT_EQ(s.field(3, "rem"), "3斤0兩");
    scale.reading = "  0.000";
    s.drawer.asked.clear();
    pressGroupTile(*s.host, "W1");
    EXPECT_TRUE(s.said("讀取重量為0,請重試!"));
    EXPECT_EQ(s.lines().size(), 3u);
}

// The hand-over row as the display program reads it, through a connection of its own.
std::map<std::string, std::string> handedOver() {
    std::map<std::string, std::string> row;
    // Returns an empty map when there is no row, and asking that for a column gives an empty
    // string. A missing hand-over therefore shows up as a failed comparison and not as an error.
    auto e = db::openSqlite(core::globals().free->path());
    e->query("SELECT scr_line2, wqty1, wqty2, wqty3, wunit FROM SCR2_DATA WHERE _del = 0 LIMIT 1", {},
             [&](const db::RowReader& r) {
                 row["scr_line2"] = r.text(0);
                 // The loop index is both the column's place in the SELECT and the digit in its
                 // name, so the order of the selected columns must stay as it is.
                 for (int i = 1; i <= 3; ++i)
                     row["wqty" + std::to_string(i)] = Decimal::fromDouble(r.real(i), 4).toString();
                 row["wunit"] = r.text(4);
                 // False ends the reading after the first row.
                 return false;
             });
    return row;
}

TEST(GroupTile, TheCustomerDisplayGetsGrossTareAndNet) {
    Site s;
    PtyScale scale(s, "  3.000");
    for (const auto& [pos, v] : {std::pair{184, "1"}, {176, "1"}, {201, "0"}}) s.flag("0", pos, v);
    s.flag("6", 341, "1");
    s.flag("6", 342, "0");
    s.flag("", 250, "3");
    // The shared weighedGoods helper gives W1 no unit. This test needs one, because the unit is
    // handed over as wunit.
    s.goods("W1", "土雞", 200, {{"gw", 0.5}, {"unit", std::string("斤")}});
    s.tileRow("GOODSW", {{"goodno", std::string("W1")}, {"weightmk", 1}, {"taremk", 1}});
    pressGroupTile(*s.host, "W1");
    using Row = std::map<std::string, std::string>;
    // The three weights are gross, tare and net, so the first less the second gives the third: 3 -
    // 0.5 = 2.5. The text multiplies the net weight, 2.5 x 200 = 500.
    EXPECT_EQ(handedOver(), (Row{{"scr_line2", "2.500(2斤8兩) X 200=500"},
                                 {"wqty1", "3"},
                                 {"wqty2", "0.5"},
                                 {"wqty3", "2.5"},
                                 {"wunit", "斤"}}));
    // The tare note stays on the line's remark, not on the display's weight text.
    s.flag("0", 202, "1");
    pressGroupTile(*s.host, "W1");
    EXPECT_EQ(s.field(2, "rem"), "2斤8兩載具重:8兩");
    EXPECT_EQ(handedOver()["scr_line2"], "2.500(2斤8兩) X 200=500");
    // A counted goods hands over no weights, and the brackets stay empty.
    pressGroupTile(*s.host, "G1");
    EXPECT_EQ(handedOver(), (Row{{"scr_line2", "1.000() X 30=30"},
                                 {"wqty1", "0"},
                                 {"wqty2", "0"},
                                 {"wqty3", "0"},
                                 {"wunit", ""}}));
    // Any other write of the lines clears the weighing.
    pressGroupTile(*s.host, "W1");
    // This makes sure the weights are filled again before the plain press, so the 0 that follows
    // can only come from that press clearing them.
    EXPECT_EQ(handedOver()["wqty3"], "2.5");
    pressGoods(*s.host, "G1", kPlainTile);
    EXPECT_EQ(handedOver()["wqty1"], "0");
}

TEST(GroupTile, PoleTellsTheWeightAndServerModeUsesThePriceDisplaysPort) {
    hdtest::PtyPair pole, eightPty;
    Site s;
    PtyScale scale(s, "  3.000");
    for (const auto& [pos, v] : {std::pair{184, "1"}, {176, "1"}, {201, "0"}}) s.flag("0", pos, v);
    s.goods("W1", "土雞", 200, {{"gw", 0.5}});
    s.tileRow("GOODSW", {{"goodno", std::string("W1")}, {"weightmk", 1}, {"taremk", 1}});
    device::PortMap map;
    map.set(s.desk->pdispport, {pole.nearPath(), {}});
    s.desk->zdmscom.setPortMap(map);
    s.flag("", 114, "1");
    s.flag("", 387, "0");
    s.flag("0", 200, "!");
    // Builds the expected total row from the sale as it stands when called, so it must be called
    // after the press. The label takes 6 bytes and the 12 full-width places 24, which fills the 30
    // byte row. The padding needs a total of at most 12 characters.
    auto total = [&s] {
        const std::string t = s.num("tamount").round(s.desk->dec.amount).toString(s.desk->dec.amount);
        return "小計：" + device::fullWidth(std::string(12 - t.size(), ' ') + t);
    };
    // The name takes 4 bytes in CP950, so 26 blanks fill the first row of 30.
    const std::string name = "土雞" + std::string(26, ' ');
    pressGroupTile(*s.host, "W1");
    // The remark in full width, blanks to 16 bytes, the amount in 7 places.
    EXPECT_EQ(pole.readFar(), cp950::toCp950("\f" + name + "２斤８兩" + std::string("　　　　　　　　") +
                                             "５００" + total()));

    // A remark too long for the row keeps 14 bytes of it, so the amount still shows.
    s.flag("0", 202, "1");
    pressGroupTile(*s.host, "W1");
    // Seven full-width characters are 14 bytes. One blank brings them to 16, and four more pad the
    // amount 500 to its 7 places, so the row still measures 30 bytes.
    EXPECT_EQ(pole.readFar(), cp950::toCp950("\f" + name + "２斤８兩載具重" + std::string("　　　　　") +
                                             "５００" + total()));

    // Server mode: layout 0 on the eight-digit display's port, which the host keeps open.
    device::PortMap eightMap;
    eightMap.set(1, {eightPty.nearPath(), {}});
    device::SerialPort eight(eightMap);
    eight.setCommPort(1);
    ASSERT_TRUE(eight.open()) << eight.lastError();
    s.host->eightDigit = &eight;
    s.host->server = true;
    s.flag("0", 202, "0");
    s.flag("0", 200, "0");
    pressGroupTile(*s.host, "G1");
    EXPECT_EQ(eightPty.readFar(),
              cp950::toCp950("\f紅茶" + std::string(26, ' ') + "Ｘ１．０００　　　　　　　３０" + total()));
    // The earlier checks have already read what the pole display was sent, so an empty result
    // means the last press wrote nothing there.
    EXPECT_EQ(pole.readFar(), "");  // nothing on the pole display's own port
}

TEST(GroupTile, MatchingPromotionAddsTheSecondGoods) {
    struct Case {
        int promt2;
        std::vector<std::string> lines;
        const char* rem;
    } cases[] = {
        {1, {"1 1 M1 1 100", "2 2 M2 1 30"}, ""},
        {0, {"1 1 M1 1 100", "2 2 M2 1 40", "2.1 3 DIS 1 -5"}, "搭配促銷單品折讓(5元)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.promt2);
        Site s;
        s.flag("9", 131, "1");
        s.flag("6", 353, "DIS", 20);
        s.goods("M1", "主餐", 100);
        s.goods("M2", "甜點", 40, {{"cost", 15}});
        s.goods("DIS", "折讓", 0);
        s.tileRow("PROMO", {{"promono", std::string("PM1")},
                            {"goodno", std::string("M1")},
                            {"promtype", 2},
                            {"pbdate", std::string("2025-03-01")},
                            {"pedate", std::string("2025-03-31")},
                            {"pbtime", std::string("00:00")},
                            {"petime", std::string("23:59")},
                            {"goodno2", std::string("M2")},
                            {"promt2", c.promt2},
                            {"mprice", 30},
                            {"mdis", 5}});
        s.opened("getpromo", [](const QVariantList&) { return QVariant(QVariantMap{{"lcPromono", "PM1"}}); });
        pressGroupTile(*s.host, "M1");
        EXPECT_EQ(s.lines(), c.lines);
        EXPECT_EQ(s.field(2, "cost"), "15");
        if (c.promt2 == 0) {
            EXPECT_EQ(s.field(3, "rem"), c.rem);
            EXPECT_EQ(s.field(3, "okind"), "折");
        }
        // Nothing chosen: no further line.
        s.opened("getpromo", [](const QVariantList&) {
            // Ten blanks are what the promotion list answers when it is closed without a choice,
            // as the windows test below checks. The press must take that as no promotion and keep
            // just the first goods' line.
            return QVariant(QVariantMap{{"lcPromono", "          "}});
        });
        const size_t before = s.lines().size();
        pressGroupTile(*s.host, "M1");
        EXPECT_EQ(s.lines().size(), before + 1);
    }
}

TEST(GroupTile, GoodsGroupAddsAMemberLineForEachChosen) {
    Site s;
    s.goods("GRP", "飲料組", 0);
    s.goods("D1", "可樂", 25, {{"unit", std::string("瓶")}});
    s.goods("D2", "雪碧", 25);
    s.goods("D3", "果汁", 35);
    s.tileRow("GOODSX", {{"goodno", std::string("GRP")}, {"gpmark", 1}});
    // The members are stored out of order on purpose of the check: the window must be offered D1,
    // D2, D3.
    for (const char* g : {"D3", "D1", "D2"})
        s.tileRow("GOODSX", {{"goodno", std::string(g)}, {"gitemno", std::string("GRP")}});
    s.goods("EMPTY", "空組", 0);
    s.tileRow("GOODSX", {{"goodno", std::string("EMPTY")}, {"gpmark", 1}});
    s.opened("lookpgitemno", [](const QVariantList&) {
        return QVariant(QVariantMap{{"cShowmk", ""}, {"selected", QStringList{"D3", "D1"}}});
    });
    pressGoods(*s.host, "G1", kPlainTile);
    pressGroupTile(*s.host, "GRP");
    ASSERT_EQ(s.calls("lookpgitemno"), 1u);
    const QVariantList a = s.call("lookpgitemno");
    EXPECT_EQ(a.value(2).toString(), "GRP");
    EXPECT_EQ(a.value(3).toList().size(), 3);
    EXPECT_EQ(a.value(3).toList().value(0).toMap().value("goodno").toString(), "D1");  // in goods order
    // The answer names D3 before D1, yet the lines follow the order of the offered list. The group
    // goods itself never becomes a line, so the keys run on from G1 without a gap.
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 G1 1 30", "2 2 D1 1 25", "3 3 D3 1 35"}));
    EXPECT_EQ(s.field(2, "unit"), "瓶");
    EXPECT_EQ(s.field(2, "goodname2"), "可樂");
    EXPECT_EQ(s.desk->outp().integer("imaxno"), 3);  // the group took no key

    s.drawer.asked.clear();
    pressGroupTile(*s.host, "EMPTY");
    EXPECT_TRUE(s.said("此貨組尚未建立明細"));
    EXPECT_EQ(s.lines().size(), 3u);
    s.opened("lookpgitemno", [](const QVariantList&) {
        // The window's cancel answer carries no selected list at all; the mark alone has to stop
        // the press from adding lines.
        return QVariant(QVariantMap{{"cShowmk", "NOSHOW"}});
    });
    pressGroupTile(*s.host, "GRP");
    EXPECT_EQ(s.lines().size(), 3u);
}

TEST(GroupTile, PoleDisplayInTheThirtyByteLayout) {
    hdtest::PtyPair pty;
    Site s;
    device::PortMap map;
    map.set(s.desk->pdispport, {pty.nearPath(), {}});
    s.desk->zdmscom.setPortMap(map);
    s.flag("", 114, "1");
    s.flag("", 387, "0");
    pressGroupTile(*s.host, "G1");
    // The form feed comes first, then three parts of 30 bytes: the name, the quantity in 5 places
    // with the amount in 9, and the total in 12. The last part shows the sale's total, 32, not the
    // line's 30.
    EXPECT_EQ(pty.readFar(),
              cp950::toCp950("\f紅茶" + std::string(26, ' ') + "Ｘ　　　　１　　　　　　　３０" + "小計：" +
                             "　　　　　　　　　　３２"));
}

TEST(GroupTile, RefreshByItsOwnProperties) {
    Site s;
    // Prices are switched on at the host, so the price box hidden further down is due to the price
    // being 0 and not to this switch.
    s.host->prices = true;
    GroupTile t(*s.host, "thobjjvt1", s.host.get());
    s.host->show();
    t.show();
    t.pgoodno = "G1";
    t.pgoodname = "紅茶";
    t.pshowsize = "18";
    t.pshowcolor = 255;  // red
    t.refresh();
    EXPECT_TRUE(t.slabel1()->isVisible());
    EXPECT_FALSE(t.stextbox1()->isVisible());  // price 0
    EXPECT_FALSE(t.stextbox2()->isVisible());  // pictures off: no name box
    EXPECT_EQ(t.slabel1()->font().pointSize(), 18);
    // The colour is one number with red in its lowest byte, so 255 comes out as rgb(255, 0, 0).
    EXPECT_TRUE(t.shape1()->styleSheet().contains("rgb(255, 0, 0)"));
    t.pprice = Decimal(30);
    t.refresh();
    EXPECT_TRUE(t.stextbox1()->isVisible());
    t.pgoodno = "";
    t.refresh();
    EXPECT_FALSE(t.slabel1()->isVisible());
}

// ---------------------------------------------------------------- windows

TEST(TileWindows, AnswerWhatThePressReadsBack) {
    Site s;
    AddOnPick pick({{"lcMgoodname", "便當"},
                    {"lcRet_goodname", "飲料"},
                    {"lnRet_listprice", "30"},
                    {"lnMaxqty", "2"},
                    {"lnRet_gqty", "1"},
                    {"lnRet_ok", 0}});
    // The count starts from lnRet_gqty, 1, and stepping does not stop at the most allowed. The
    // limit is checked on confirm, which refuses 3 and leaves lnRet_ok at 0; one step back to 2 is
    // then accepted.
    pick.step(1);
    pick.step(1);
    pick.confirm();  // 3 is above the most
    EXPECT_TRUE(s.said("加購數量不可超過 2"));
    EXPECT_EQ(pick.answer().value("lnRet_ok").toInt(), 0);
    pick.step(-1);
    pick.confirm();
    EXPECT_EQ(pick.answer(), (QVariantMap{{"lnRet_gqty", "2"}, {"lnRet_ok", 1}}));

    PeopleCount people;
    people.step(1);
    people.step(1);
    people.confirm();
    EXPECT_EQ(people.answer().value("lnPeopkeqty").toInt(), 2);

    TileList group(TileList::Kind::GroupMembers, {QVariantMap{{"goodno", "D1"}, {"goodname", "可樂"}},
                                                  QVariantMap{{"goodno", "D2"}, {"goodname", "雪碧"}}});
    // Until it is confirmed, a list already holds its cancel answer: NOSHOW for group members, ten
    // blanks for promotions. Closing the window by any other way therefore counts as choosing
    // nothing.
    EXPECT_EQ(group.answer().value("cShowmk").toString(), "NOSHOW");
    group.list()->item(1)->setCheckState(Qt::Checked);
    group.confirm();
    EXPECT_EQ(group.answer().value("selected").toStringList(), QStringList{"D2"});

    TileList promo(TileList::Kind::Promotion, {QVariantMap{{"promono", "PM1"}, {"promorem", "配甜點"}}});
    EXPECT_EQ(promo.answer().value("lcPromono").toString(), QString(10, ' '));
    // No row is picked here, and confirming still answers the list's one promotion. Group members,
    // in contrast, are taken by their check marks.
    promo.confirm();
    EXPECT_EQ(promo.answer().value("lcPromono").toString(), "PM1");
    hdtest::screenshot(pick, "tiles_getitemg.png");
}

TEST(TileKinds, AShotOfAHostPlacingEveryKind) {
    Site s;
    s.host->prices = true;
    s.goods("K2", "集點品", 20, {{"pointtype", 2}, {"pointqty", 20}});
    const char* names[] = {"紅茶", "綠茶"};
    for (int i = 0; i < 2; ++i) s.host->tile(i + 1, i ? "G2" : "G1", names[i], i ? 40 : 30);
    auto* grid = qobject_cast<QGridLayout*>(s.host->layout());
    // The extra tiles are created with the host as parent, so the host deletes them. They go into
    // grid row 4, below its own three rows of tiles and the totals.
    auto* sql = new GoodsTile(*s.host, "thobjs1", s.host.get(), GoodsTile::Kind::Sql);
    auto* tax = new GoodsTile(*s.host, "thobjtax1", s.host.get(), GoodsTile::Kind::Tax);
    auto* points = new PointsTile(*s.host, "thobjkz1", s.host.get());
    auto* group = new GroupTile(*s.host, "thobjjvt1", s.host.get());
    for (QWidget* w : std::initializer_list<QWidget*>{sql, tax, points, group}) w->setFixedSize(150, 130);
    grid->addWidget(sql, 4, 0);
    grid->addWidget(tax, 4, 1);
    grid->addWidget(points, 4, 2);
    grid->addWidget(group, 4, 3);
    sql->pgoodno = "G1", sql->pgoodname = "紅茶(SQL)", sql->pprice = Decimal(30);
    tax->pgoodno = "G2", tax->pgoodname = "綠茶(稅)", tax->pprice = Decimal(40);
    points->pgoodno = "K2", points->pgoodname = "集點品", points->pprice = Decimal(20),
    points->ppoint = Decimal(20);
    group->pgoodno = "G2", group->pgoodname = "綠茶(組)", group->pprice = Decimal(40);
    sql->refresh(), tax->refresh(), points->refresh(), group->refresh();
    for (int i = 3; i <= 12; ++i) s.host->tile(i, "");
    s.host->resize(1000, 700);
    sql->shape3()->click();
    tax->shape3()->click();
    // The points tile takes its press on shape1, the other kinds on shape3.
    points->shape1()->click();
    group->shape3()->click();
    // G2 is pressed on both the tax tile and the group tile and still gives two lines, so the four
    // presses make four lines.
    EXPECT_EQ(s.lines().size(), 4u);
    hdtest::screenshot(*s.host, "tiles_kinds.png");
}

}  // namespace
