// The sale adjustment without its window: which sales balance as loaded, and what the write
// changes.
#include "sales/adjust.h"

#include "sales_site.h"

using namespace hd;
using namespace hd::sales;
using hdtest::day;

namespace {

TEST(SaleAdjustment, BalancesAsLoadedOrRefuses) {
    hdtest::SalesSite t;
    t.sale({.tradeno = "A001", .date = day(5, 6), .lines = {{"G1", "2", "50"}}});
    t.sale({.tradeno = "A002", .date = day(5, 6), .lines = {{"G1", "2", "50"}}, .debt = "30"});  // on account
    t.sale({.tradeno = "A003",
            .date = day(5, 6),
            .lines = {{"G1", "2", "50"}},
            .discount = "5"});  // cash discount
    t.sale({.tradeno = "A004", .date = day(5, 7), .lines = {{"G1", "-2", "50"}}, .mtradeno = "A001"});
    const QDateTime at(QDate(2024, 5, 9), QTime(8, 0));
    struct Case {
        const char* tradeno;
        const char* message;
    };
    const Case cases[] = {
        {"A001", "S更新完成"},
        {"A002", "S付款金額與銷貨總額不符，請檢查"},
        {"A003", "S付款金額與銷貨總額不符，請檢查"},
        {"A004", "S更新完成"},  // a return balances the same way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tradeno);
        const auto loaded = loadAdjustment(t.db(), c.tradeno);
        ASSERT_TRUE(loaded);
        const core::Reply r = confirmAdjustment(t.db(), loaded, *loaded, [at] { return at; });
        EXPECT_EQ(r.said.boxText(), c.message);
        EXPECT_EQ(r.ok, std::string(c.message) == "S更新完成");
    }
    EXPECT_EQ(t.texts("SELECT tradeno, editdate, edittime FROM OUTP ORDER BY tradeno"),
              (std::vector<std::string>{"A001|2024-05-09|08:00", "A002|2024-05-06|10:15",
                                        "A003|2024-05-06|10:15", "A004|2024-05-09|08:00"}));
    // A box that no longer holds the loaded number writes nothing.
    auto loaded = loadAdjustment(t.db(), "A001");
    SaleAdjustment boxes = *loaded;
    boxes.tradeno = "A003";
    const core::Reply r = confirmAdjustment(t.db(), loaded, boxes);
    EXPECT_EQ(r.said.boxText(), "S請先輸入銷貨單號並查詢");
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(loadAdjustment(t.db(), "A00"));
    EXPECT_FALSE(loadAdjustment(t.db(), ""));
}

}  // namespace
