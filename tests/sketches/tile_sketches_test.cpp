// The usage examples of the sale tiles' headers, run on a started site with the tiles' own data file:
// a press weighed on a pseudo-terminal scale, and a price with its time-limited promotion.
#include <gtest/gtest.h>

#include "../tiles/tile_scale.h"
#include "../tiles/tile_site.h"
#include "cashier/reads.h"
#include "tiles/bom_tile.h"
#include "tiles/bomadd_window.h"
#include "tiles/goods_press.h"
#include "tiles/promotions.h"
#include "tiles/weighing.h"

namespace hd::tiles {
namespace {

using hdtest::PtyScale;
using hdtest::Site;

struct Line {
    Decimal quantity;
    std::string remark;
};

cashier::Record goodsRow(db::Database& shop, const std::string& goodno) {
    return *cashier::readFirst(shop, "GOODS", db::Sql(R"("goodno" = ?)"), {goodno}, "goodno");
}

// ---------------------------------------------------------------- a press without its widget

TEST(Sketches, AGoodsPressPutsTheGoodsOfItsBarcodeIntoTheOpenSale) {
    Site s;
    TileHost& host = *s.host;
    // clang-format off
    // sketch: src/tiles/goods_press.h
    pressGoods(host, "4710001");   // goods number, barcode or combined barcode
    // end sketch
    // clang-format on
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 G1 1 30"}));
}

// ---------------------------------------------------------------- a weighed press

int weighPress(TileHost& host, const cashier::Record& goods, const TileRules& rules, Line& line) {
    // clang-format off
    // sketch: src/tiles/weighing.h
    if (auto w = weighGoods(host, goods, rules)) {
        if (w->quantity.sign() <= 0) return host.tell(kNoWeight);  // nothing read, or no more than the tare
        line.quantity = w->quantity;  // the weight less the tare
        line.remark = w->text;        // the catty-tael text, or three blanks
    }
    // end sketch
    // clang-format on
    return 0;
}

TEST(Sketches, AWeighedPressTakesTheReadingLessTheTareAndRefusesNoWeight) {
    Site s;
    PtyScale scale(s, "  1.500");
    PtyScale::weighedGoods(s, 0.2);
    Line line;
    weighPress(*s.host, goodsRow(s.data(), "W1"), kGoodsTile, line);
    EXPECT_EQ(line.quantity, Decimal::parse("1.3"));
    EXPECT_EQ(line.remark, "   ");

    // Goods that are not weighed leave the line as it was, and nothing is said.
    Line plain;
    weighPress(*s.host, goodsRow(s.data(), "G1"), kGoodsTile, plain);
    EXPECT_TRUE(plain.quantity.isZero());
    EXPECT_TRUE(s.drawer.asked.empty());

    scale.reading = "  0.100";  // less than the tare
    Line none;
    weighPress(*s.host, goodsRow(s.data(), "W1"), kGoodsTile, none);
    EXPECT_TRUE(none.quantity.isZero());
    EXPECT_TRUE(s.said("讀取重量為0,請重試!"));
}

// ---------------------------------------------------------------- a price and its promotion

PromoOutcome promoted(db::Database& shop, db::Database& tiles, const cashier::Record& goods,
                      const Date& today) {
    // clang-format off
    // sketch: src/tiles/promotions.h
    PriceChoice p = choosePrice(shop, tiles, kPlainTilePrice, goods, "M1", today, 0);
    PromoOutcome o = timeLimited(promotionRow(tiles, "PROMOTION1", "G1", today, "10:00"), p.price,
                                 goods.num("limitprice"), p.preset, weekdayIndex(today), 0, true);
    // end sketch
    // clang-format on
    return o;
}

TEST(Sketches, APriceTakesItsPromotionOnTheDaysAndHoursItRuns) {
    Site s;
    s.tileRow("PROMOTION1", {{"goodno", std::string("G1")},
                             {"promprice", 20},
                             {"begdate", std::string("2025-03-01")},
                             {"enddate", std::string("2025-03-31")},
                             {"beghour", 9},
                             {"begmin", 0},
                             {"endhour", 11},
                             {"endmin", 0}});
    const cashier::Record g1 = goodsRow(s.data(), "G1");
    const PromoOutcome in = promoted(s.data(), *s.tiles, g1, hdtest::day("2025-03-07"));
    ASSERT_TRUE(in.price.has_value());
    EXPECT_EQ(*in.price, Decimal(20));  // G1's list price 30 is no preset price: the promotion wins
    EXPECT_TRUE(in.promoted);

    // A day outside the promotion's dates keeps the list price.
    const PromoOutcome out = promoted(s.data(), *s.tiles, g1, hdtest::day("2025-04-01"));
    EXPECT_FALSE(out.price.has_value());
    EXPECT_FALSE(out.promoted);
}

// ---------------------------------------------------------------- a kit and a process product

bool addKitOf(TileHost& host, const QVariantMap& vars) {
    // clang-format off
    // sketch: src/tiles/bomadd_window.h
    KitPress p = kitPressOf(vars);      // the press's values as the tile hands them over
    addKit(host, p);                    // what 確定 does, without the window
    // end sketch
    // clang-format on
    return p.goodno == "B1";
}

TEST(Sketches, AKitAddsItsGoodsLineAndItsComponentLines) {
    Site s;
    s.goods("B1", "早餐組合", 99, {});
    s.goods("P1", "吐司", 20, {});
    s.tileRow("GOODSX", {{"goodno", std::string("B1")}, {"bommark", 1}});
    s.tileRow("BOM", {{"prodno", std::string("B1")}});
    s.tileRow("BITEM",
              {{"prodno", std::string("B1")}, {"line_no", 1}, {"goodno", std::string("P1")}, {"bomqty", 2}});
    EXPECT_TRUE(addKitOf(*s.host, {{"goodno", "B1"}, {"price", "99"}, {"qty", "1"}, {"pkno", 0}}));
    const std::vector<std::string> lines = s.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("B1"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("P1 2"), std::string::npos) << lines[1];
}

// Only compiled: a process product opens its form modally over the host.
[[maybe_unused]] void pressProduct(ProcessHost& host) {
    // clang-format off
    // sketch: src/tiles/bom_tile.h
    pressProcessTile(host, "P100");
    // end sketch
    // clang-format on
}

}  // namespace
}  // namespace hd::tiles
