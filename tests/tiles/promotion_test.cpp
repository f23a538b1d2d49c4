// Prices and promotions of the goods tile and the SQL-aware tile on a real data file: promotion
// windows by date, time and weekday, the preset price and the limit-price floor, the quantity
// promotion's add-on pick on the second unit, the SQL-aware tile's price modes, kits, tiers, tax and
// a failed read.
#include <gtest/gtest.h>

#include <array>

#include "platform/text/cp950.h"
#include "support/pty_pair.h"
#include "support/test_access.h"
#include "tile_site.h"
#include "tiles/goods_press.h"
#include "tiles/promotions.h"
#include "tiles/sql_tile.h"
#include "tiles/tile_pole.h"

using namespace hd;
using namespace hd::tiles;
using hdtest::Site;

namespace {

// The sale's line of a goods as "price kind", or "none".
std::string lineOf(Site& s, const std::string& goodno) {
    // A line without a kind still keeps the space after its price, so "100 " means sold at 100
    // with an empty okind.
    std::string out = "none";
    // The callback returns true even on a match, so the scan runs on and the last line of the
    // goods wins.
    s.desk->items().scan([&](db::Cursor& c) {
        if (c.str("goodno") == goodno)
            out = c.num("saleprice").toString() + " " + std::string(c.str("okind"));
        return true;
    });
    return out;
}

// Builds a row that is valid all day through March 2025, so a test names only the columns it is
// about. The same columns serve PROMOTION1 and PROMOTION2.
std::map<std::string, db::SqlValue> promotion(const std::string& goodno,
                                              std::map<std::string, db::SqlValue> more) {
    std::map<std::string, db::SqlValue> row{{"goodno", goodno},
                                            {"begdate", std::string("2025-03-01")},
                                            {"enddate", std::string("2025-03-31")},
                                            {"beghour", 0},
                                            {"begmin", 0},
                                            {"endhour", 23},
                                            {"endmin", 59}};
    // Assignment rather than insert, because insert would keep a default already in the row: a
    // case passing enddate 2025-03-06 must replace 2025-03-31.
    for (auto& [k, v] : more) row[k] = v;
    return row;
}

// The sale is on Friday 2025-03-07 at 10:00, for a member of dealer level 2 priced by 3/133 '1':
// goods with a `listprice2` carry a preset price.
TEST(GoodsTilePromotion, TimeLimitedByWindowWeekdayPresetAndFloor) {
    Site s;
    // With 3/354 '1' and a member whose `outside` is 2, the tile takes `listprice2` as the
    // member's price. 9/299 switches the time-limited promotion on, and a/241 '1' lets the lower
    // of the preset and promotion prices win.
    s.flag("3", 354, "1");
    s.flag("9", 299, "1");
    s.flag("a", 241, "1");
    s.member("M1", "王小明", {{"outside", 2}});
    s.desk->outp().replace("ctmno", std::string("M1"));
    // Worked results: a rate of 90 on list 100 gives 90. With dealer 80 the promotion's 90 loses,
    // and 80 stays unmarked. With dealer 100 and limit 95 the promotion's 90 is raised to 95 and
    // loses its mark. An end of 10:00 still covers a sale at 10:00, while an empty end date
    // matches no day. With no weekday set the promotion holds daily; day10 turns a weekday miss
    // from a sale at the normal price into a refusal.
    struct Case {
        const char* what;
        // A dealer or limit of 0 means the goods has none: list 100 with dealer 0 sells at 100.
        double list, dealer, limit;
        std::map<std::string, db::SqlValue> promo;  // empty: no promotion row
        const char* line;                           // "price kind" or "none"
    } cases[] = {
        {"rate without a preset price", 100, 0, 0, {{"promdis", 90}}, "90 促"},
        {"promotion above the member price", 100, 80, 0, {{"promprice", 90}}, "80 "},
        {"promotion below the limit", 120, 100, 95, {{"promprice", 90}}, "95 "},
        {"promotion below a preset price", 120, 100, 0, {{"promprice", 90}}, "90 促"},
        {"ended yesterday", 100, 0, 0, {{"promprice", 70}, {"enddate", std::string("2025-03-06")}}, "100 "},
        {"no end date", 100, 0, 0, {{"promprice", 70}, {"enddate", std::string()}}, "100 "},
        {"later hours", 100, 0, 0, {{"promprice", 70}, {"beghour", 11}, {"endhour", 12}}, "100 "},
        {"ends this minute",
         100,
         0,
         0,
         {{"promprice", 70}, {"beghour", 9}, {"endhour", 10}, {"endmin", 0}},
         "70 促"},
        {"on Fridays", 100, 0, 0, {{"promprice", 70}, {"day5", 1}}, "70 促"},
        {"on Mondays", 100, 0, 0, {{"promprice", 70}, {"day1", 1}}, "100 "},
        {"sold only on Mondays", 100, 0, 0, {{"promprice", 70}, {"day1", 1}, {"day10", 1}}, "none"},
        {"sold only on no weekday", 100, 0, 0, {{"promprice", 70}, {"day10", 1}}, "none"},
        {"no promotion, preset below the limit", 100, 80, 85, {}, "85 "},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new goods number per case lets all cases share one sale, since neither an earlier line
        // nor an earlier promotion row can match it.
        const std::string goodno = "P" + std::to_string(++n);
        s.goods(goodno, c.what, c.list, {{"listprice2", c.dealer}, {"limitprice", c.limit}});
        if (!c.promo.empty()) s.tileRow("PROMOTION1", promotion(goodno, c.promo));
        // Messages pile up over the presses, so they are cleared for the check below to see only
        // this one's.
        s.drawer.asked.clear();
        s.press(1, goodno);
        EXPECT_EQ(lineOf(s, goodno), c.line);
        // The refusal message belongs to the cases without a line; a promotion that merely does
        // not apply today must stay silent.
        EXPECT_EQ(s.said("此商品為限時促銷"), std::string(c.line) == "none");
    }
}

// The same goods is priced twice, with list 100, preset 80, limit 85 and promotion 60, so only the
// switches explain the different results.
TEST(GoodsTilePromotion, PresetPriceYieldsOrKeepsItsFloor) {
    Site s;
    s.flag("3", 354, "1");
    s.member("M1", "王小明", {{"outside", 2}});
    s.desk->outp().replace("ctmno", std::string("M1"));
    s.flag("a", 241, "1");
    s.goods("P1", "限價品", 100, {{"listprice2", 80}, {"limitprice", 85}});
    s.tileRow("PROMOTION1", promotion("P1", {{"promprice", 60}}));
    // Both promotions off: the preset price is held to the limit.
    s.flag("9", 299, "0");
    s.flag("9", 300, "0");
    s.press(1, "P1");
    EXPECT_EQ(lineOf(s, "P1"), "85 ");
    // a/241 '0': the promotion wins over the preset price.
    s.cancelAndStartAgain();
    // The member is a field of the open sale, so the new sale needs it again before the press.
    s.desk->outp().replace("ctmno", std::string("M1"));
    s.flag("9", 299, "1");
    s.flag("a", 241, "0");
    s.press(1, "P1");
    // The promotion's 60 stands although the limit is 85, so in this mode the limit does not raise
    // it.
    EXPECT_EQ(lineOf(s, "P1"), "60 促");
}

TEST(GoodsTilePromotion, ARaisedLineTakesItsRateFromThePriceBeforeThePromotion) {
    Site s;
    s.flag("9", 299, "1");
    // 9/393 '1' makes a repeated press raise the quantity of the existing line instead of adding
    // another one.
    s.flag("9", 393, "1");
    s.goods("R1", "九折品", 100);
    s.tileRow("PROMOTION1", promotion("R1", {{"promdis", 90}}));
    // Each press prices the line anew. The rate must start from 100 every time, as starting from
    // the line's current price would compound the discount.
    for (int i = 0; i < 3; ++i) s.press(1, "R1");
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 R1 3 90"}));  // not 81, then 72.9
}

// Here 9/393 is not set, so every press of Q1 adds its own line and the promotion has to count
// units over several lines.
TEST(GoodsTilePromotion, QuantityPromotionOffersTheAddOnOnTheSecondUnit) {
    Site s;
    s.flag("9", 300, "1");
    s.goods("Q1", "便當", 100);
    s.goods("A1", "飲料", 30, {{"cost", 12}});
    // Two units of Q1 earn one A1 at a rate of 50, so the drink listed at 30 sells for 15.
    s.tileRow(
        "PROMOTION2",
        promotion("Q1",
                  {{"goodno2", std::string("A1")}, {"tradeqty", 2}, {"tradeqty2", 1}, {"promdis", 50}}));
    int ok = 0;  // the cashier's answer: 0 declines
    // The handler plays the pick form: it takes the full quantity on offer and answers with `ok`.
    // That is captured by reference, so changing the variable later changes the next answer.
    s.opened("getitemg", [&](const QVariantList& a) {
        const QVariantMap v = a.value(0).toMap();
        return QVariant(QVariantMap{{"lnRet_gqty", v.value("lnMaxqty")}, {"lnRet_ok", ok}});
    });
    s.press(1, "Q1");
    EXPECT_EQ(s.calls("getitemg"), 0u);  // one bought: not yet
    s.press(1, "Q1");
    ASSERT_EQ(s.calls("getitemg"), 1u);
    QVariantMap v = s.call("getitemg").value(0).toMap();
    EXPECT_EQ(v.value("lcMgoodname").toString(), "便當");
    EXPECT_EQ(v.value("lcRet_goodno").toString(), "A1");
    EXPECT_EQ(v.value("lcRet_goodname").toString(), "飲料");
    EXPECT_EQ(v.value("lnRet_listprice").toString(), "30");
    EXPECT_EQ(v.value("lnMaxqty").toString(), "1");
    EXPECT_EQ(v.value("lnRet_gqty").toString(), "1");
    EXPECT_EQ(v.value("lnRet_ok").toInt(), 0);
    EXPECT_EQ(lineOf(s, "A1"), "none");  // declined

    // Declined, the three units still count: one whole set of two.
    ok = 1;
    // Three units hold one whole set of two, so the offer stays at one add-on and the odd unit
    // earns nothing.
    s.press(1, "Q1");
    ASSERT_EQ(s.calls("getitemg"), 2u);
    EXPECT_EQ(s.call("getitemg", 1).value(0).toMap().value("lnMaxqty").toString(), "1");
    EXPECT_EQ(lineOf(s, "A1"), "15 促");
    // The add-on was the last line added, so the sale's highest line number finds it.
    const long long addOn = s.desk->outp().integer("imaxno");
    EXPECT_EQ(s.field(addOn, "gnote15"), "Y");
    EXPECT_EQ(s.field(addOn, "cost"), "12");
    // All three lines are marked as used, the odd third unit included. Left unmarked, it would
    // pair with the fourth unit pressed below and bring another offer.
    EXPECT_EQ(s.field(1, "gnote15"), "Y");  // the goods' lines are used
    EXPECT_EQ(s.field(3, "gnote15"), "Y");
    s.press(1, "Q1");  // a fresh unit alone: no offer
    EXPECT_EQ(s.calls("getitemg"), 2u);
}

TEST(GoodsTile, AssembledProductAddsItsComponentsThatFollowItsQuantity) {
    Site s;
    s.flag("7", 230, "1");
    s.flag("9", 393, "1");
    s.goods("SET", "套餐", 120, {{"cobmk", 1}});
    s.goods("C1", "飯", 10, {{"cost", 3}});
    s.tileRow("BOM", {{"prodno", std::string("SET")}});
    s.tileRow("BITEM",
              {{"prodno", std::string("SET")}, {"line_no", 1}, {"goodno", std::string("C1")}, {"bomqty", 2}});
    // C9 has no goods record on purpose, to show that a component is added even when its cost
    // cannot be looked up.
    s.tileRow("BITEM",
              {{"prodno", std::string("SET")}, {"line_no", 2}, {"goodno", std::string("C9")}, {"bomqty", 1}});
    s.press(1, "SET");
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 SET 1 120"}));  // variant "000": none
    s.cancelAndStartAgain();
    s.host->variant = "001";
    s.press(1, "SET");
    s.press(1, "SET");  // raised: the components follow, no new key
    // Component quantity is bomqty times the set's quantity: two sets give 2 x 2 = 4 of C1 and 1 x
    // 2 = 2 of C9. Both are priced 0, so the amount stays 2 x 120 = 240.
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 SET 2 120", "2 2 C1 4 0", "3 3 C9 2 0"}));
    EXPECT_EQ(s.field(2, "okind"), "附");
    EXPECT_EQ(s.field(2, "prodno"), "SET");
    EXPECT_EQ(s.field(2, "cost"), "3");
    EXPECT_EQ(s.field(3, "cost"), "0");  // an unknown component costs nothing
    EXPECT_EQ(s.num("amount"), Decimal(240));
}

// Leftover units are dropped before multiplying: 5 counted with 2 needed makes 2 sets, and at 2
// per set that allows 4, not 5.
TEST(Promotions, AddOnMaximumCountsWholeSets) {
    struct Case {
        int counted, needed, perSet, max;
    } cases[] = {{0, 2, 1, 0}, {2, 2, 1, 1}, {3, 2, 1, 1}, {4, 2, 3, 6}, {5, 2, 2, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(addOnMaximum(Decimal(c.counted), Decimal(c.needed), Decimal(c.perSet)), Decimal(c.max))
            << c.counted << " of " << c.needed;
}

TEST(GoodsTilePromotion, SaleStopByDates) {
    Site s;
    s.goods("S1", "停賣中", 50);
    // The stop ends on the day of the sale itself, which shows that the last day still counts as
    // stopped.
    s.tileRow("ENDSALES", {{"goodno", std::string("S1")},
                           {"gmark", 0},
                           {"besdate", std::string("2025-03-01")},
                           {"eesdate", std::string("2025-03-07")}});
    s.goods("S2", "又開賣", 50);
    // The dates cover the sale too, but gmark is 1, and such a row does not block the goods.
    s.tileRow("ENDSALES", {{"goodno", std::string("S2")},
                           {"gmark", 1},
                           {"besdate", std::string("2025-03-01")},
                           {"eesdate", std::string("2025-03-31")}});
    s.press(1, "S1");
    EXPECT_TRUE(s.said("停賣狀態,請選擇其它商品")) << s.last();
    // The refusal comes before any line is made, so the sale stays empty.
    EXPECT_EQ(s.desk->outp().integer("imaxno"), 0);
    s.press(1, "S2");
    EXPECT_EQ(lineOf(s, "S2"), "50 ");
}

// ---------------------------------------------------------------- the SQL-aware tile

struct SqlSite : Site {
    GoodsTile tile;
    // The Site base is built before the members, so `host` already exists when the tile takes it.
    SqlSite() : tile(*host, "thobjs1", host.get(), GoodsTile::Kind::Sql) {}
    // Hides Site's two-argument press, so tests on this type go through the SQL-aware tile and can
    // check whether the press succeeded.
    bool press(const std::string& code) { return pressSqlTile(*host, code); }
};

TEST(SqlTile, PriceModesAndTheirPresetFlag) {
    SqlSite s;
    s.flag("a", 111, "1");
    s.flag("a", 113, "1");
    s.member("M6", "六級", {{"outside", 6}});
    s.member("M2", "二級", {{"outside", 2}});
    s.goods("G5", "高價", 100, {{"listprice2", 80}, {"limitprice", 90}});
    // The member's own price of 70 ran out the day before the sale. If its end date were ignored,
    // mode 4 would not fall back to 100.
    s.tileRow("CGITEM", {{"goodno", std::string("G5")},
                         {"ctmno", std::string("M2")},
                         {"saleprice", 70},
                         {"edate", std::string("2025-03-06")}});
    struct Case {
        const char* mode;
        const char* member;
        const char* line;  // no promotion row: a preset price is held to the limit 90
    } cases[] = {
        {"1", "M6", "100"},  // level 6: no dealer price here
        {"1", "M2", "90"},   // dealer 80, preset, raised to the limit
        {"4", "M2", "100"},  // the member's price expired yesterday: list price, no flag
        {"0", "M2", "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.member);
        s.cancelAndStartAgain();
        s.flag("4", 401, c.mode);
        s.desk->outp().replace("ctmno", std::string(c.member));
        EXPECT_TRUE(s.press("G5"));
        EXPECT_EQ(s.field(1, "saleprice"), c.line);
        EXPECT_EQ(s.field(1, "gamount"), c.line);
    }
}

TEST(SqlTile, KitTiersAndPromotionOnTheSalesDate) {
    SqlSite s;
    // One kit falls in the first tier, up to 5 units at 180. The promotion's 50 then halves that
    // to 90; halving the list price of 200 would give 100.
    s.goods("K1", "套餐", 200, {{"cobmk", 1}, {"maxqty1", 5}, {"mprice1", 180}});
    for (const char* part : {"C1", "C2", "C3"}) s.goods(part, part, 10, {{"cost", 4}});
    s.tileRow("BOM", {{"prodno", std::string("K1")}});
    for (int i = 1; i <= 3; ++i)
        s.tileRow("BITEM", {{"prodno", std::string("K1")},
                            {"line_no", i},
                            {"goodno", "C" + std::to_string(i)},
                            {"bomqty", 2}});
    s.flag("9", 338, "1");
    s.flag("a", 111, "1");
    // Yesterday's promotion only: the open sale is dated yesterday.
    s.tileRow("PROMOTION1", promotion("K1", {{"promdis", 50},
                                             {"begdate", std::string("2025-03-06")},
                                             {"enddate", std::string("2025-03-06")}}));
    // Must come before the press: with the sale left on 2025-03-07 the one-day promotion would not
    // match and the kit would not cost 90.
    s.desk->outp().replace("tradedate", hdtest::day("2025-03-06"));
    s.press("K1");
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 K1 1 90", "2 2 C1 2 0", "3 3 C2 2 0", "4 4 C3 2 0"}));
    EXPECT_EQ(s.field(1, "okind"), "促");
    // The promotion shows in the price and in okind only; the line's discount rate stays at 100.
    EXPECT_EQ(s.field(1, "discrate"), "100");
    EXPECT_EQ(s.field(2, "okind"), "附");
    EXPECT_EQ(s.field(2, "cost"), "4");
    EXPECT_EQ(s.num("amount"), Decimal(90));
}

TEST(SqlTile, ZeroRatedLineTaxAndAFailedRead) {
    SqlSite s;
    s.flag("3", 386, "!");
    s.goods("Z1", "免稅品", 100);
    s.tileRow("GOODSX", {{"goodno", std::string("Z1")}, {"zmark", 1}});
    s.desk->boxes.taxKind = "三聯";
    EXPECT_TRUE(s.press("Z1"));
    // The zmark row makes the line zero-rated, so its whole 100 lands in taxamount0 and the total
    // equals the price without tax.
    EXPECT_EQ(s.num("tax"), Decimal(0));
    EXPECT_EQ(s.num("taxamount0"), Decimal(100));
    EXPECT_EQ(s.num("tamount"), Decimal(100));

    // The kit table gone: the read fails, the press ends false and keeps its line.
    s.goods("K2", "套餐", 50, {{"cobmk", 1}});
    // K2 is marked as a kit by cobmk, so its press has to read this table, and it gets there only
    // after its own line is in the sale.
    s.tiles->execute(hdtest::sql("DROP TABLE BOM"), {});
    s.drawer.asked.clear();
    EXPECT_FALSE(s.press("K2"));
    EXPECT_TRUE(s.said("無法建立通道,請重新進入系統")) << s.last();
    // Z1 and K2: the failed press does not take its line back.
    EXPECT_EQ(s.lines().size(), 2u);
    // The quantity promotion's read names itself.
    s.flag("a", 112, "1");
    s.tiles->execute(hdtest::sql("DROP TABLE PROMOTION2"), {});
    s.drawer.asked.clear();
    // Z1 is no kit, so the BOM table dropped above does not stop it and the press reaches the
    // quantity promotion's read.
    EXPECT_FALSE(s.press("Z1"));
    EXPECT_TRUE(s.said("無法建立通道,請重新進入系統prom2")) << s.last();
}

}  // namespace

namespace {

// ---------------------------------------------------------------- the tiles' pole display

TEST(TilePole, LayoutsByTextKindAndWidth) {
    const std::string ff = "\f";
    // Widths count CP950 columns, two per Chinese character. At width 20 the name is cut to 6
    // columns, then X, 5 for the quantity and 8 for the price make 20. The second row is 5 + 13 +
    // 2 = 20. At width 30 the name gets a row of its own, and the figures follow in full-width
    // characters.
    struct Case {
        PoleLayout layout;
        const char* name;
        std::optional<std::string> frame;
    } cases[] = {
        {{'0', '0', 20}, "紅茶奶茶綠茶", ff + "紅茶奶X    1      30" + "小計:" + std::string(13, ' ') + "30"},
        {{'1', '0', 20},
         "紅茶",
         ff + "PRICE:" + std::string(12, ' ') + "30" + "TOTAL:" + std::string(12, ' ') + "30"},
        {{'3', '1', 20}, "紅茶", ff + "PRICE:" + std::string(12, ' ') + "30" + "TOTAL:  30"},
        {{'0', '1', 30},
         "紅茶",
         ff + "紅茶" + std::string(26, ' ') + "Ｘ　　　　１　　　　　　　３０" + "小計：" +
             "　　　　　　　　　　３０"},
        {{'0', '3', 30}, "紅茶", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.layout.text) + c.layout.kind + std::to_string(c.layout.width));
        // A layout the tile does not know yields no frame at all, which the case expecting nullopt
        // checks.
        EXPECT_EQ(poleFrame(c.layout, c.name, Decimal(1), Decimal(30), Decimal(30), 0, 0), c.frame);
    }
    // A number too wide for its field becomes asterisks rather than losing digits. Decimals give
    // way first: 12.345 in 5 columns is rounded to 12.35. Shorter numbers are padded on the left.
    EXPECT_EQ(poleNumber(Decimal(123456789), 7, 0), "*******");
    EXPECT_EQ(poleNumber(*Decimal::parse("12.345"), 5, 3), "12.35");
    EXPECT_EQ(poleNumber(Decimal(1), 5, 0), "    1");
}

// The tile's three layout settings (text, kind, width) and the pole display's port on a pty pair.
void poleOnPty(Site& s, hdtest::PtyPair& pty, std::array<std::pair<int, const char*>, 3> layout) {
    // Maps the display's port name to the near end of the pair, so what the tile writes can be
    // read at the far end.
    device::PortMap map;
    map.set(s.desk->pdispport, {pty.nearPath(), {}});
    s.desk->zdmscom.setPortMap(map);
    for (const auto& [pos, v] : layout) s.flag("6", pos, v);
    pty.nearOpened();
}

TEST(TilePole, TheSqlTileWritesItsLayoutOnThePoleDisplayPort) {
    hdtest::PtyPair pty;
    SqlSite s;
    poleOnPty(s, pty, {{{377, "0"}, {376, "0"}, {378, "20"}}});
    s.flag("4", 402, "0");
    s.press("G1");
    EXPECT_FALSE(pty.nearOpened());  // its switch off: nothing written
    s.flag("4", 402, "1");
    s.press("G1");
    // The item row shows the one unit just pressed at 30, while the subtotal row carries the whole
    // sale, including the first press that wrote nothing. The name is padded to 6 columns.
    EXPECT_EQ(pty.readFar(), cp950::toCp950("\f紅茶  X    1      30小計:" + std::string(13, ' ') + "63"));
}

}  // namespace
