// What a purchase stores and what its delete leaves of the average cost, on the data file and on
// the database server: the figures come from the lines stored and the prices paid, whichever
// engine holds them.
#include <gtest/gtest.h>

#include "purchase_site.h"
#include "support/engines.h"

using namespace hd;
using namespace hd::inventory;
using hdtest::PurchaseDoc;
using hdtest::PurchaseLine;
using hdtest::PurchaseSite;

namespace {

class PurchaseBooks : public ::testing::TestWithParam<std::string> {};

TEST_P(PurchaseBooks, TheStoredTotalsAreThoseOfTheLinesStored) {
    struct Case {
        const char* what;
        std::vector<PurchaseLine> lines;
        double windowAmount;  // what the window's subtotal held
        int lineRounding;
        double amount, tax, tamount;
    };
    const Case cases[] = {
        {"a line whose goods were emptied", {{"G1", 1, 70}, {"", 1, 70}}, 140, -1, 70, 4, 74},
        {"a line whose quantity went to 0", {{"G1", 1, 70}, {"G2", 0, 70}}, 140, -1, 70, 4, 74},
        {"every line dropped", {{"", 2, 30}}, 60, -1, 0, 0, 0},
        // The window's own rounding of the lines stays: per line to the quantity decimals (0).
        {"rounded as the grid's quantity edit left it", {{"G1", 3, 2.5}, {"", 1, 9}}, 17, 0, 8, 0, 8},
        {"the panel's sum, not rounded", {{"G1", 3, 2.5}}, 7.5, -1, 7.5, 0, 7.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HD_ENGINE_LOCATION(server);  // a database of its own for each case
        PurchaseSite site(server);
        site.stock("G1", 0, 0);
        site.stock("G2", 0, 0);
        const PurchaseDoc d{
            .tradeno = "P1", .lines = c.lines, .amount = c.windowAmount, .lineRounding = c.lineRounding};
        ASSERT_EQ(site.save(d).outcome, PurchaseResult::Saved);
        EXPECT_DOUBLE_EQ(site.num("SELECT amount FROM INP WHERE tradeno = 'P1'"), c.amount);
        EXPECT_DOUBLE_EQ(site.num("SELECT tax FROM INP WHERE tradeno = 'P1'"), c.tax);
        EXPECT_DOUBLE_EQ(site.num("SELECT tamount FROM INP WHERE tradeno = 'P1'"), c.tamount);
        // The line taxes add up to the header's tax.
        EXPECT_DOUBLE_EQ(site.num("SELECT COALESCE(SUM(taxamt), 0) FROM IPITEM WHERE _del = 0"), c.tax);
    }
}

TEST_P(PurchaseBooks, ADeleteAfterSalesRestoresOnlyACostWithinThePricesPaid) {
    struct Case {
        const char* what;
        double stockCost, price;   // stock 10 at stockCost; P1: 10 at price
        double sold;               // sold after P1
        std::optional<double> p2;  // a second purchase of 10 at this price after the sales
        double before, after;      // the cost before and after P1 is deleted
    };
    const Case cases[] = {
        {"nothing sold: the cost before the purchase", 5, 7, 0, {}, 6.00, 5.00},
        {"5 sold: worked back, within the prices", 5, 7, 5, {}, 6.00, 4.00},
        {"10 sold: nothing was in stock before it", 5, 7, 10, {}, 6.00, 6.00},
        {"12 sold: less left than is backed out (11.00)", 5, 7, 12, {}, 6.00, 6.00},
        {"14 sold and 10 bought at 3: below 0 (-0.65)", 5, 7, 14, 3, 4.13, 4.13},
        {"9 sold of a cheaper purchase: above every price (14.00)", 5, 3, 9, {}, 4.00, 4.00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HD_ENGINE_LOCATION(server);  // a database of its own for each case
        PurchaseSite site(server);
        site.flag("5", 71, "1");
        site.stock("G1", 10, c.stockCost);
        site.dgoods("W1", "G1", 10);
        ASSERT_EQ(site.save({.tradeno = "P1", .taxmark = 3, .lines = {{"G1", 10, c.price}}}).outcome,
                  PurchaseResult::Saved);
        site.sell("W1", "G1", c.sold);
        if (c.p2) {
            ASSERT_EQ(site.save({.tradeno = "P2", .taxmark = 3, .lines = {{"G1", 10, *c.p2}}}).outcome,
                      PurchaseResult::Saved);
        }
        EXPECT_DOUBLE_EQ(site.cost("G1"), c.before);
        ASSERT_EQ(site.remove("P1").outcome, PurchaseResult::Saved);
        EXPECT_DOUBLE_EQ(site.cost("G1"), c.after);
        const double left = 10 + 10 - c.sold + (c.p2 ? 10 : 0) - 10;
        EXPECT_DOUBLE_EQ(site.qty("G1"), left);
        EXPECT_DOUBLE_EQ(site.wh("W1", "G1"), left);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, PurchaseBooks, ::testing::ValuesIn(hdtest::kEngines));

}  // namespace
