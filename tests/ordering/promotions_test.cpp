// The promotions of the goods order button: the day rule, the time window and the price rule as
// tables of cases, then each promotion pressed over a real data file on a clock the test sets
// (2025-03-07, a Friday, 10:00 unless moved).
#include "ordering/promotions.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "ordering/order_button.h"

using namespace hd;
using namespace hd::ordering;
using hdtest::day;
using hdtest::OrderSite;

namespace {

PromotionRow daysOn(std::initializer_list<int> flags) {
    PromotionRow r;
    for (int f : flags) r.day[static_cast<size_t>(f - 1)] = 1;
    return r;
}

}  // namespace

TEST(PromotionRules, DayRule) {
    // 2025-03-07 is a Friday (day5), 2025-03-09 a Sunday (day7).
    struct Case {
        std::initializer_list<int> flags;
        Promotion kind;
        const char* date;
        bool holiday, applies;
    } cases[] = {
        {{}, Promotion::Quantity, "2025-03-07", true, true},  // no flag: every day, holidays too
        {{5}, Promotion::Quantity, "2025-03-07", false, true},
        {{5}, Promotion::Quantity, "2025-03-09", false, false},
        {{7}, Promotion::Threshold, "2025-03-09", false, true},
        {{5, 8}, Promotion::Combination, "2025-03-07", true, false},  // day8 overrides the weekday
        {{5, 8}, Promotion::Combination, "2025-03-07", false, true},
        {{8}, Promotion::Quantity, "2025-03-07", false, false},  // a flag set: only its days
        {{9}, Promotion::Timed, "2025-03-07", true, true},       // day9: on holidays
        {{9}, Promotion::Timed, "2025-03-07", false, false},
        {{9}, Promotion::Quantity, "2025-03-07", true, true},   // day9 is not examined here
        {{9, 8}, Promotion::Timed, "2025-03-07", true, false},  // day8 last
        {{10}, Promotion::Timed, "2025-03-07", false, false},
        {{1}, Promotion::Timed, "2025-03-10", false, true},  // Monday is day1
    };
    for (const Case& c : cases)
        EXPECT_EQ(dayRuleApplies(daysOn(c.flags), c.kind, day(c.date), c.holiday), c.applies)
            << c.date << " kind " << static_cast<int>(c.kind) << " holiday " << c.holiday;
}

TEST(PromotionRules, TimeWindowIsInclusive) {
    PromotionRow r;
    r.begdate = day("2025-03-01");
    r.enddate = day("2025-03-31");
    r.begin = timeOfDay(9, 5);
    r.end = timeOfDay(14, 0);
    EXPECT_EQ(r.begin, "09:05");
    struct Case {
        const char *date, *time;
        bool in;
    } cases[] = {{"2025-03-01", "09:05", true},  {"2025-03-31", "14:00", true},
                 {"2025-03-15", "09:04", false}, {"2025-03-15", "14:01", false},
                 {"2025-02-28", "10:00", false}, {"2025-04-01", "10:00", false}};
    for (const Case& c : cases) EXPECT_EQ(inWindow(r, day(c.date), c.time), c.in) << c.date << " " << c.time;
}

TEST(PromotionRules, PriceRuleAndSize) {
    struct Case {
        double base, price, dis;
        std::optional<double> result;
    } cases[] = {
        {150, 99, 0, 99}, {150, 99, 80, 99}, {150, 0, 85, 127.5}, {155, 0, 33, 51.2}, {150, 0, 0, {}}};
    for (const Case& c : cases) {
        const std::optional<Decimal> got =
            promotionBase(Decimal::fromDouble(c.base, 4), Decimal::fromDouble(c.price, 4),
                          Decimal::fromDouble(c.dis, 4), 1);
        ASSERT_EQ(got.has_value(), c.result.has_value()) << c.base << " " << c.price << " " << c.dis;
        if (got) {
            EXPECT_EQ(*got, Decimal::fromDouble(*c.result, 4)) << c.base << " " << c.dis;
        }
    }
    std::vector<PromotionRow> rows(2);
    rows[0].promprice = Decimal(90);
    rows[1].gsize = "大";
    rows[1].promprice = Decimal(120);
    EXPECT_EQ(sizedPrice(rows, "").first, Decimal(90));
    EXPECT_EQ(sizedPrice(rows, " 大 ").first, Decimal(120));
    EXPECT_EQ(sizedPrice(rows, "中").first, Decimal(0));  // no row of that size: no price
}

namespace {

struct Pickers : PromotionPickers {
    std::vector<AddOnOffer> offers;
    AddOnAnswer answer{Decimal(1), 1};
    std::vector<std::vector<Companion>> shown;
    std::vector<int> take;  // rows of the combination ticked
    AddOnAnswer addOn(const AddOnOffer& o) override {
        offers.push_back(o);
        return answer;
    }
    void companions(std::vector<Companion>& rows) override {
        shown.push_back(rows);
        for (int i : take) rows.at(static_cast<size_t>(i)).chkmark = true;
    }
};

struct Promotions : ::testing::Test {
    OrderSite site;
    Pickers pickers;
    PressHost host;
    void SetUp() override {
        site.menu("M1", "午餐");
        site.category("M1", 1, "主食");
        site.menuGoods("M1", 1, 11, "G1", "牛肉麵", 150);
        site.menuGoods("M1", 1, 12, "G2", "紅茶", 30);
        site.menuGoods("M1", 1, 13, "G3", "小菜", 40);
        site.goods("G1", "牛肉麵", 150);
        site.goods("G2", "紅茶", 30, {{"cost", 8.0}});
        site.goods("G3", "小菜", 40);
        site.open();
        host.pickers = &pickers;
    }
    // A promotion row of goods 11, March 2025, 09:00 to 14:00; more fields as pairs.
    void promo(const std::string& table, const std::map<std::string, db::SqlValue>& more = {},
               long long gpkno = 11) {
        std::string cols = "tsmno, gpkno, begdate, enddate, beghour, begmin, endhour, endmin",
                    marks = "?, ?, ?, ?, ?, ?, ?, ?";
        db::SqlParams p{"M1", gpkno, "2025-03-01", "2025-03-31", 9, 0, 14, 0};
        for (const auto& [f, v] : more) {
            cols += ", " + f;
            marks += ", ?";
            p.push_back(v);
        }
        site.exec("INSERT INTO " + table + " (" + cols + ") VALUES (" + marks + ")", p);
    }
    bool press(long long pk, const char* goodno, const char* name, const std::string& member = "") {
        return goodsPress(*site.desk, site.db(), {goodno, name, "M1", 1, pk, Decimal(0)}, host, member);
    }
    // "name|okind|qty|price|gnote15" of each line.
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        site.desk->items().scan([&](db::Cursor& r) {
            out.push_back(r.str("goodname2") + "|" + r.str("okind") + "|" + r.num("tradeqty").toString() +
                          "|" + r.num("saleprice").toString() + "|" + r.str("gnote15"));
            return true;
        });
        return out;
    }
};

}  // namespace

// What a press says goes to its host's tell, not to a box of its own: the goods no longer sold,
// and a refusal in the middle of the press, the timed sale, after which it goes on to the totals.
TEST_F(Promotions, APressSaysWhatItHasToSayThroughItsHost) {
    std::vector<core::Outcome> told;
    host.tell = [&](const core::Outcome& o) {
        told.push_back(o);
        return 0;
    };
    const size_t boxes = site.drawer.asked.size();
    site.exec("UPDATE RNMMG SET stopmark = 1 WHERE pkno = 12");
    EXPECT_FALSE(press(12, "G2", "紅茶"));
    site.flag("8", 362, "1");
    promo("PROMOTION3", {{"promdis", 80.0}});
    site.now.seconds = 15 * 3600;
    EXPECT_TRUE(press(11, "G1", "牛肉麵"));
    EXPECT_EQ(told, (std::vector<core::Outcome>{kStopped, kTimedSaleOnly}));
    EXPECT_EQ(site.drawer.asked.size(), boxes);
    EXPECT_TRUE(lines().empty());
}

TEST_F(Promotions, TimedSaleSellsOnlyInsideItsWindow) {
    site.flag("8", 362, "1");
    promo("PROMOTION3", {{"promdis", 80.0}});
    ASSERT_TRUE(press(11, "G1", "牛肉麵"));
    EXPECT_EQ(lines(), (std::vector<std::string>{"牛肉麵|促|1|120|"}));
    site.now.seconds = 15 * 3600;  // past its end: refused, the line gone, the numbers used
    ASSERT_TRUE(press(11, "G1", "牛肉麵"));
    EXPECT_TRUE(site.said("此商品為限時銷售"));
    EXPECT_EQ(lines().size(), 1u);
    EXPECT_EQ(site.desk->outp().integer("bmaxno"), 2);
    EXPECT_EQ(site.num("amount"), Decimal(120));
    // Off, the same goods sells at any time at its price.
    site.flag("8", 362, "0");
    ASSERT_TRUE(press(11, "G1", "牛肉麵"));
    EXPECT_EQ(lines().back(), "牛肉麵||1|150|");
}

TEST_F(Promotions, TheTimedSaleWindowHoldsForEverySize) {
    struct Sized : ChoiceWindows {
        std::optional<Choices> sizesAndFlavours(const GoodsButton&, bool) override {
            Choices c;
            c.smemo = "         2";
            c.smemon = "大碗";
            c.sizeprice = Decimal(180);
            return c;
        }
        std::optional<Choices> setMeal(const GoodsButton&) override { return std::nullopt; }
    } sized;
    host.windows = &sized;
    site.flag("8", 362, "1");
    site.exec("UPDATE RNMMG SET sizeqty = 2 WHERE pkno = 11");
    promo("PROMOTION3", {{"gsize", "小碗"}, {"promprice", 100.0}});
    promo("PROMOTION3", {{"gsize", "大碗"}, {"promprice", 160.0}});
    ASSERT_TRUE(press(11, "G1", "牛肉麵"));
    EXPECT_EQ(lines().back(), "牛肉麵|促|1|160|");  // the row of the size chosen
    site.exec("DELETE FROM PROMOTION3 WHERE gsize = '大碗'");
    ASSERT_TRUE(press(11, "G1", "牛肉麵"));
    EXPECT_EQ(lines().back(), "牛肉麵||1|180|");  // no row of its size: no price, still sold
    site.now.seconds = 8 * 3600;                  // the first row's window decides
    ASSERT_TRUE(press(11, "G1", "牛肉麵"));
    EXPECT_TRUE(site.said("此商品為限時銷售"));
    EXPECT_EQ(lines().size(), 2u);
}

TEST_F(Promotions, TimedPromotionByDaysHolidaysAndItsRefusal) {
    site.flag("8", 363, "1");
    promo("PROMOTION1", {{"promprice", 99.0}, {"day5", 1}, {"day8", 1}});
    ASSERT_TRUE(press(11, "G1", "牛肉麵"));  // Friday, no holiday
    EXPECT_EQ(lines().back(), "牛肉麵|促|1|99|");
    site.exec("INSERT INTO HOLITEM (holdate, hmonth) VALUES ('2025-03-07', '202503')");
    ASSERT_TRUE(press(11, "G1", "牛肉麵"));  // a holiday on the flagged weekday: not applied
    EXPECT_EQ(lines().back(), "牛肉麵||1|150|");
    // day10: outside its days the goods is refused.
    site.exec("UPDATE PROMOTION1 SET day10 = 1");
    ASSERT_TRUE(press(11, "G1", "牛肉麵"));
    EXPECT_TRUE(site.said("此商品為限時促銷"));
    EXPECT_EQ(lines().size(), 2u);
}

TEST_F(Promotions, TheMemberPriceGivesWayToThePromotionPrice) {
    site.flag("8", 317, "1");
    site.flag("8", 363, "1");
    site.member("C1", "王小明", {{"discrate", 90.0}});
    ASSERT_TRUE(press(11, "G1", "牛肉麵", "C1"));
    EXPECT_EQ(lines().back(), "牛肉麵||1|135|");
    promo("PROMOTION1", {{"promdis", 80.0}});
    ASSERT_TRUE(press(11, "G1", "牛肉麵", "C1"));
    EXPECT_EQ(lines().back(), "牛肉麵|促|1|120|");  // 80 % of the base price, not of the member's
}

TEST_F(Promotions, QuantityPromotionOffersItsAddOnOncePerCount) {
    site.flag("8", 364, "1");
    promo("PROMOTION2",
          {{"tradeqty", 2.0}, {"tradeqty2", 1.0}, {"rnmno2", "M1"}, {"gpkno2", 12}, {"promdis", 50.0}});
    ASSERT_TRUE(press(11, "G1", "牛肉麵"));
    EXPECT_TRUE(pickers.offers.empty());  // one of two
    ASSERT_TRUE(press(11, "G1", "牛肉麵"));
    ASSERT_EQ(pickers.offers.size(), 1u);
    EXPECT_EQ(pickers.offers[0].goodname, "紅茶");
    EXPECT_EQ(pickers.offers[0].counted, Decimal(2));
    EXPECT_EQ(pickers.offers[0].mgoodname2, "牛肉麵");
    EXPECT_EQ(lines(), (std::vector<std::string>{"牛肉麵||1|150|Y", "牛肉麵||1|150|Y", "紅茶|促|1|15|Y"}));
    db::Cursor& l = site.desk->items();
    ASSERT_TRUE(l.goBottom());
    EXPECT_EQ(l.num("cost"), Decimal(8));
    EXPECT_EQ(l.integer("bpkno"), 3);  // a batch of its own
    EXPECT_EQ(l.integer("tsgno"), 12);
    // The used lines no longer count: a third press counts 1 and offers nothing.
    ASSERT_TRUE(press(11, "G1", "牛肉麵"));
    EXPECT_EQ(pickers.offers.size(), 1u);
    // A declined offer adds nothing and marks nothing.
    pickers.answer.ok = 0;
    ASSERT_TRUE(press(11, "G1", "牛肉麵"));
    EXPECT_EQ(pickers.offers.size(), 2u);
    EXPECT_EQ(lines().back(), "牛肉麵||1|150|");
    // An add-on no menu holds is never offered.
    site.exec("UPDATE PROMOTION2 SET gpkno2 = 99");
    ASSERT_TRUE(press(11, "G1", "牛肉麵"));
    EXPECT_EQ(pickers.offers.size(), 2u);
}

TEST_F(Promotions, ALinePricedByAPromotionDoesNotCountTowardTheQuantity) {
    site.flag("8", 363, "1");
    site.flag("8", 364, "1");
    promo("PROMOTION2", {{"tradeqty", 2.0}, {"rnmno2", "M1"}, {"gpkno2", 12}, {"promprice", 5.0}});
    ASSERT_TRUE(press(11, "G1", "牛肉麵"));
    promo("PROMOTION1", {{"promprice", 99.0}});  // from now on the goods is priced by it
    ASSERT_TRUE(press(11, "G1", "牛肉麵"));
    EXPECT_TRUE(pickers.offers.empty());  // one plain line counted
    site.exec("DELETE FROM PROMOTION1");
    ASSERT_TRUE(press(11, "G1", "牛肉麵"));
    ASSERT_EQ(pickers.offers.size(), 1u);
    EXPECT_EQ(pickers.offers[0].counted, Decimal(2));
}

TEST_F(Promotions, AmountThresholdCountsOnlyEarlierPresses) {
    site.flag("8", 365, "1");
    promo("PROMOTION4", {{"dstype", 2}, {"setamo", 60.0}, {"promprice", 25.0}}, 12);
    ASSERT_TRUE(press(12, "G2", "紅茶"));  // nothing before it: 0 never reaches
    EXPECT_EQ(lines().back(), "紅茶||1|30|");
    ASSERT_TRUE(press(12, "G2", "紅茶"));  // 30 before it
    EXPECT_EQ(lines().back(), "紅茶||1|30|");
    ASSERT_TRUE(press(12, "G2", "紅茶"));  // 60 before it
    EXPECT_EQ(lines().back(), "紅茶|促|1|25|");
    site.exec("UPDATE PROMOTION4 SET dstype = 1");  // only dstype 2 is read
    ASSERT_TRUE(press(12, "G2", "紅茶"));
    EXPECT_EQ(lines().back(), "紅茶||1|30|");
}

TEST_F(Promotions, CombinationTakesTheTickedCompanions) {
    site.flag("8", 366, "1");
    auto row = [&](double line, long long companion, double price, double dis, double qty) {
        promo("PROMOTION5", {{"promno", "P1"},
                             {"line_no", line},
                             {"tradeqty", 1.0},
                             {"tradeqty2", qty},
                             {"rnmno2", "M1"},
                             {"gpkno2", companion},
                             {"promprice", price},
                             {"promdis", dis}});
    };
    row(2, 13, 0, 50, 1);
    row(1, 12, 10, 0, 2);
    row(3, 99, 1, 0, 1);  // a companion no menu holds is not offered
    pickers.take = {1};
    ASSERT_TRUE(press(11, "G1", "牛肉麵"));
    ASSERT_EQ(pickers.shown.size(), 1u);
    const std::vector<Companion>& shown = pickers.shown[0];
    ASSERT_EQ(shown.size(), 2u);  // in line order
    EXPECT_EQ(shown[0].goodname2, "紅茶");
    EXPECT_EQ(shown[0].promprice, Decimal(10));
    EXPECT_EQ(shown[0].selqty, Decimal(2));
    EXPECT_EQ(shown[1].goodname2, "小菜");
    EXPECT_EQ(shown[1].promprice, Decimal(20));
    EXPECT_EQ(shown[1].saleprice, Decimal(40));
    EXPECT_EQ(lines(), (std::vector<std::string>{"牛肉麵||1|150|Y", "小菜|促|1|20|"}));
    EXPECT_EQ(site.num("amount"), Decimal(170));
    // Nothing ticked, or ticked with no quantity: nothing added, the goods stays free.
    pickers.take = {};
    ASSERT_TRUE(press(11, "G1", "牛肉麵"));
    EXPECT_EQ(lines().back(), "牛肉麵||1|150|");
    site.exec("UPDATE PROMOTION5 SET tradeqty2 = 0");
    pickers.take = {0, 1};
    ASSERT_TRUE(press(11, "G1", "牛肉麵"));
    EXPECT_EQ(lines().back(), "牛肉麵||1|150|");
}

TEST_F(Promotions, ARefusedGoodsEarnsNoAddOn) {
    site.flag("8", 363, "1");
    site.flag("8", 364, "1");
    promo("PROMOTION1", {{"promprice", 99.0}, {"day1", 1}, {"day10", 1}});  // Mondays only
    promo("PROMOTION2", {{"tradeqty", 1.0}, {"rnmno2", "M1"}, {"gpkno2", 12}, {"promprice", 1.0}});
    ASSERT_TRUE(press(11, "G1", "牛肉麵"));
    EXPECT_TRUE(site.said("此商品為限時促銷"));
    EXPECT_TRUE(pickers.offers.empty());
    EXPECT_TRUE(lines().empty());
}

TEST_F(Promotions, TheQuantityKeyIsPressedOverTheGoodsLine) {
    site.exec("UPDATE RNMMG SET kbmark = 1 WHERE pkno = 11");
    long long on = -1;
    int pressed = 0;
    host.quantityKey = [&] {
        ++pressed;
        on = site.desk->currentPkno();
    };
    ASSERT_TRUE(press(12, "G2", "紅茶"));
    ASSERT_TRUE(press(11, "G1", "牛肉麵"));
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(on, 2);
    host.mobile = true;  // a mobile device does not press it
    ASSERT_TRUE(press(11, "G1", "牛肉麵"));
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(orderQuantity(*site.desk), Decimal(3));
}

TEST_F(Promotions, AFailedReadEndsThePressWithItsMessage) {
    // The menu rows unreadable: said as the menu read says it, nothing added.
    hdtest::engine(site.db()).exec("ALTER TABLE \"RNMMG\" RENAME TO \"RNMMG_GONE\"");
    EXPECT_FALSE(press(11, "G1", "牛肉麵"));
    EXPECT_EQ(site.lastText(), "通道無法建立,請重新進入系統");
    hdtest::engine(site.db()).exec("ALTER TABLE \"RNMMG_GONE\" RENAME TO \"RNMMG\"");
    // A promotion table unreadable later: the other message; what the press wrote stays.
    site.flag("8", 363, "1");
    hdtest::engine(site.db()).exec("DROP TABLE \"PROMOTION1\"");
    EXPECT_FALSE(press(11, "G1", "牛肉麵"));
    EXPECT_EQ(site.lastText(), "無法建立通道,請重新進入系統");
    EXPECT_EQ(lines().size(), 1u);
    EXPECT_EQ(site.num("amount"), Decimal(150));  // and the totals count it
}
