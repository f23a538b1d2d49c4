// The selections of the sales queries and statistics over one day of sales: the detail list with
// its document values on first lines, the goods and daily statistics, the gross profit rows and
// the membership reminder.
#include "sales/reports.h"

#include "core/by_dates.h"
#include "core/tables.h"
#include "sales_site.h"
#include "ui/forms/show_outcome.h"

using namespace hd;
using namespace hd::sales;
using hdtest::day;

namespace {

using Day = hdtest::SalesDay;

TEST(SalesDetail, ListsLinesWithTheirDocumentOnTheFirstLine) {
    Day t;
    db::DataSession& s = t.session();
    const std::string path = core::tempfile('F');
    const std::string work = core::globals()._xalias;
    core::createdbf(s, path, detailFields(), &hd::ui::showOutcome);
    const std::vector<std::string> f = {"tradeno", "tradedate2", "schno", "goodname2", "tradeqty", "amount",
                                        "tamount", "tamount2",   "ctmno", "ctmname",   "cashpay",  "othpay"};
    EXPECT_EQ(readDetails(s, work, {Date(), day(5, 6), "", "", ""}), 6);
    EXPECT_EQ(hdtest::rowsOf(s.at(work), f),
              (std::vector<std::string>{
                  "A005|2024/05/05|早班||1|30|30|30|M001|王小明|30|0",  // goods gone: no name
                  "A001|2024/05/06|早班|咖啡|2|100|180|180|M001|王小明|180|0",
                  "|||蛋糕|1|80|0||M001||0|0",  // a later line: line values only
                  "A002|2024/05/06|晚班|咖啡|1|60|60|60|M002|李大華|0|0",
                  "A004|2024/05/06|早班|咖啡|-1|-50|-50|-50|M001|王小明|-50|0",  // returns list
                  "A006|2024/05/06|晚班|蛋糕|1|80|80|80|M001|王小明|70|0"}));
    struct Case {
        DetailFilter filter;
        std::vector<std::string> docs;
    };
    const Case cases[] = {
        {{day(5, 6), day(5, 6), " 晚班 ", "", ""}, {"A002", "A006"}},
        {{day(5, 6), day(5, 6), "", "S02", ""}, {"A002"}},
        {{day(5, 6), day(5, 6), "", "", "M002"}, {"A002"}},
        {{day(5, 6), day(5, 6), "晚班", "s02", ""}, {}},  // letter case kept
        {{day(5, 7), day(5, 6), "", "", ""}, {}},
    };
    for (const Case& c : cases) {
        const long long n = readDetails(s, work, c.filter);
        EXPECT_EQ(n, static_cast<long long>(c.docs.size()));
        if (n == 0) continue;
        std::vector<std::string> docs;
        for (const std::string& r : hdtest::rowsOf(s.at(work), {"tradeno"}))
            if (!r.empty()) docs.push_back(r);
        EXPECT_EQ(docs, c.docs);
    }
    EXPECT_EQ(s.at(work).recCount(), 1);  // a query without rows kept the last list
    core::erasetemp(s, work);
}

// Lines are listed by their own date and ordered by their sale's date, which the sale adjustment
// may have moved: into the range, before its start or past its end. A line without a sale is not
// listed.
TEST(SalesDetail, LinesOfAMovedSaleStandWhereTheSalesDateIs) {
    Day t;
    db::DataSession& s = t.session();
    for (auto [no, date] : {std::pair{"A002", "2024-05-04"}, {"A004", "2024-05-09"}, {"A006", "2024-05-05"}})
        t.db().execute(hdtest::sql("UPDATE OUTP SET tradedate = ? WHERE tradeno = ?"),
                       {std::string(date), std::string(no)});
    t.db().execute(hdtest::sql(
        "INSERT INTO OPITEM (tradeno, goodno, tradedate, tradeqty, saleprice, pkno) VALUES ('Z9', 'G1', "
        "'2024-05-06', 1, 1, 1)"));
    const std::string path = core::tempfile('F');
    const std::string work = core::globals()._xalias;
    core::createdbf(s, path, detailFields(), &hd::ui::showOutcome);
    for (const Date& from : {day(5, 5), Date()}) {
        ASSERT_EQ(readDetails(s, work, {from, day(5, 6), "", "", ""}), 6);
        EXPECT_EQ(hdtest::rowsOf(s.at(work), {"tradeno", "tradedate2"}),
                  (std::vector<std::string>{"A002|2024/05/06", "A005|2024/05/05", "A006|2024/05/06",
                                            "A001|2024/05/06", "|", "A004|2024/05/06"}));
    }
    core::erasetemp(s, work);
}

TEST(GoodsStatistics, TotalsPerKindAndGoods) {
    Day t;
    db::DataSession& s = t.session();
    const std::vector<std::string> f = {"kindno",   "goodno",    "goodname", "sendqty1",
                                        "tunitqty", "saleprice", "tradeno"};
    std::string rows = goodsStatistics(s, Date(), day(5, 6), "");
    ASSERT_FALSE(rows.empty());
    // Kinds in code page 950 order, the goods that is gone first under a blank kind; the void
    // sale counts nowhere, the return lowers its goods; other fields are the first line's.
    EXPECT_EQ(hdtest::rowsOf(s.at(rows), f),
              (std::vector<std::string>{"|G9||1|0|30|A005", "飲料|G1|咖啡|2|180|50|A001",
                                        "點心|G2|蛋糕|2|0|80|A001"}));
    s.close(rows);
    rows = goodsStatistics(s, day(5, 6), day(5, 6), "晚班");
    EXPECT_EQ(hdtest::rowsOf(s.at(rows), f),
              (std::vector<std::string>{"飲料|G1|咖啡|1|60|60|A002", "點心|G2|蛋糕|1|0|80|A006"}));
    s.close(rows);
    EXPECT_TRUE(goodsStatistics(s, day(5, 7), day(5, 6), "").empty());
    // Kinds in code page 950 order, which is not the order of their UTF-8 bytes.
    t.goods("T1", "綠茶", "茶");
    t.goods("M1", "門票", "門");
    t.sale({.tradeno = "C001", .date = day(5, 10), .lines = {{"T1", "1", "30"}, {"M1", "1", "200"}}});
    rows = goodsStatistics(s, day(5, 10), day(5, 10), "");
    EXPECT_EQ(hdtest::rowsOf(s.at(rows), {"kindno", "goodno"}), (std::vector<std::string>{"門|M1", "茶|T1"}));
    s.close(rows);
    EXPECT_TRUE(goodsStatistics(s, Date(), day(5, 6), "早班早班早班早班1").empty());  // longer than a shift
    // A sale and its return that cancel out still give a row.
    t.sale({.tradeno = "A007", .date = day(5, 8), .lines = {{"G2", "1", "80"}}});
    t.sale({.tradeno = "A008", .date = day(5, 8), .lines = {{"G2", "-1", "80"}}, .mtradeno = "A007"});
    rows = goodsStatistics(s, day(5, 8), day(5, 8), "");
    EXPECT_EQ(hdtest::rowsOf(s.at(rows), {"goodno", "sendqty1"}), (std::vector<std::string>{"G2|0"}));
    s.close(rows);
}

// The reads by dates walk every day from the lowest date to the highest of the range, the empty
// date first where a sale was saved without one; the statistics from the first date count it.
TEST(GoodsStatistics, DatesOfTheRangeTakeInTheUndatedSales) {
    Day t;
    t.sale({.tradeno = "A009", .date = day(5, 9), .lines = {{"G2", "1", "80"}}});
    t.db().execute(hdtest::sql("UPDATE OUTP SET tradedate = '' WHERE tradeno = 'A005'"));
    using V = std::vector<std::string>;
    EXPECT_EQ(core::datesOf(t.db(), "OUTP", Date(), day(5, 9)),
              (V{"", "2024-05-06", "2024-05-07", "2024-05-08", "2024-05-09"}));
    EXPECT_EQ(core::datesOf(t.db(), "OUTP", day(5, 7), day(5, 31)), (V{"2024-05-09"}));
    EXPECT_EQ(core::datesOf(t.db(), "OPITEM", day(5, 5), day(5, 5)), (V{"2024-05-05"}));
    EXPECT_TRUE(core::datesOf(t.db(), "OUTP", day(5, 10), day(5, 31)).empty());
    db::DataSession& s = t.session();
    const std::string rows = goodsStatistics(s, Date(), day(5, 6), "");
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(hdtest::rowsOf(s.at(rows), {"goodno", "sendqty1"}), (V{"G9|1", "G1|2", "G2|2"}));
    s.close(rows);
}

TEST(DailyStatistics, KindsSummaryAndPaymentsUnderTheirConditions) {
    Day t;
    db::DataSession& s = t.session();
    core::globals().flags.setNmark("2", 220, 16, "悠遊卡          ");
    DailyTotals totals;
    std::string rows = dailyStatistics(s, day(5, 6), "", &totals);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(hdtest::rowsOf(s.at(rows), {"rem", "tradeqty", "amount", "tunitqty", "gmark"}),
              (std::vector<std::string>{"飲料|2|110|180|", "點心|2|160|0|", "|0|0|0|1", "銷售張數|4|0|0|",
                                        "稅    額|0|0|0|", "銷售總額|0|270|0|", "|0|0|0|1",
                                        "收現金額|0|200|0|", "折讓金額|0|10|0|", "刷卡金額|0|60|0|"}));
    EXPECT_EQ(totals.count, Decimal(4));
    EXPECT_EQ(totals.tamount, Decimal(270));
    core::erasetemp(s, rows);

    // The cash of a sale and its return adds up to 0: no cash row; a discount that adds up to 0
    // still shows; an other payment with a name; one without a name is "金額" alone.
    t.sale({.tradeno = "B001", .date = day(5, 9), .lines = {{"G1", "1", "50"}}, .discount = "5"});
    t.sale({.tradeno = "B002",
            .date = day(5, 9),
            .lines = {{"G1", "-1", "50"}},
            .mtradeno = "B001",
            .discount = "-5"});
    t.db().execute(hdtest::sql(
        "UPDATE OUTP SET othpay1 = 7, othpay2 = 3, cashpay = cashpay - 10 WHERE tradeno = 'B001'"));
    rows = dailyStatistics(s, day(5, 9), "");
    EXPECT_EQ(hdtest::rowsOf(s.at(rows), {"rem", "amount"}),
              (std::vector<std::string>{"飲料|0", "|0", "銷售張數|0", "稅    額|0", "銷售總額|0", "|0",
                                        "收現金額|-10", "折讓金額|0", "悠遊卡金額|7", "金額|3"}));
    core::erasetemp(s, rows);
    EXPECT_TRUE(dailyStatistics(s, day(5, 6), "早班早班早班早班1").empty());
    EXPECT_TRUE(dailyStatistics(s, day(5, 10), "").empty());

    // Goods made without a kind and goods no longer on file: one row ahead of the kinds, labelled.
    t.goods("N1", "無類", "");
    t.sale({.tradeno = "D001", .date = day(5, 12), .lines = {{"N1", "1", "40"}, {"G9", "1", "30"}, {"G1", "1", "50"}}});
    rows = dailyStatistics(s, day(5, 12), "");
    const std::vector<std::string> kinds = hdtest::rowsOf(s.at(rows), {"rem", "tradeqty", "amount"});
    ASSERT_GE(kinds.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(kinds.begin(), kinds.begin() + 3),
              (std::vector<std::string>{"未分類|2|70", "飲料|1|50", "|0|0"}));
    core::erasetemp(s, rows);

    // A day of more kinds than go into the table at once: every kind and the summary rows reach
    // it, in order.
    t.db().execute(hdtest::sql(
        "WITH RECURSIVE k(n) AS (SELECT 1000 UNION ALL SELECT n + 1 FROM k WHERE n < 1249) INSERT INTO GOODS "
        "(goodno, goodname, kindno) SELECT 'K' || n, '品', '類' || n FROM k"));
    t.sale({.tradeno = "C001", .date = day(5, 11), .lines = {{"K1000", "1", "10"}}});
    t.db().execute(
        hdtest::sql("WITH RECURSIVE k(n) AS (SELECT 1001 UNION ALL SELECT n + 1 FROM k WHERE n < 1249) "
                    "INSERT INTO OPITEM (tradeno, pkno, goodno, tradedate, tradeqty, saleprice, gamount) "
                    "SELECT 'C001', n, 'K' || n, '2024-05-11', 1, 10, 10 FROM k"));
    rows = dailyStatistics(s, day(5, 11), "");
    const std::vector<std::string> got = hdtest::rowsOf(s.at(rows), {"rem", "amount"});
    ASSERT_EQ(got.size(), 250u + 6u);
    EXPECT_EQ(got.front(), "類1000|10");
    EXPECT_EQ(got[249], "類1249|10");
    EXPECT_EQ(
        std::vector<std::string>(got.begin() + 250, got.end()),
        (std::vector<std::string>{"|0", "銷售張數|0", "稅    額|0", "銷售總額|10", "|0", "收現金額|10"}));
    core::erasetemp(s, rows);
}

TEST(GrossProfit, PerGoodsOfTheLinesOwnDates) {
    Day t;
    db::DataSession& s = t.session();
    // The header date moved by an adjustment: the lines keep theirs.
    t.db().execute(hdtest::sql("UPDATE OUTP SET tradedate = '2024-05-20' WHERE tradeno = 'A002'"));
    const std::vector<std::string> f = {"goodno",   "tradeqty", "gamount", "saleprice",
                                        "goodname", "unit",     "cost",    "scost"};
    std::string rows = profitRows(s, "", "", Date(), day(5, 6));
    EXPECT_EQ(hdtest::rowsOf(s.at(rows), f),
              (std::vector<std::string>{"G1|2|110|50|咖啡|個|20|25", "G2|2|160|80|蛋糕|個|30|35",
                                        "G9|1|30|30|||0|0"}));
    s.close(rows);
    rows = profitRows(s, "G2", "G2", day(5, 6), day(5, 6));
    EXPECT_EQ(hdtest::rowsOf(s.at(rows), {"goodno", "tradeqty"}), (std::vector<std::string>{"G2|2"}));
    s.close(rows);
    rows = profitRows(s, "", "", day(5, 7), day(5, 7));
    EXPECT_EQ(s.at(rows).recCount(), 0);  // an empty table still goes to the layout
    s.close(rows);
}

TEST(Reminder, MembersEndingWithinTheDays) {
    hdtest::SalesSite t;
    t.member("M1", "今天", day(5, 6), day(1, 1));
    t.member("M2", "三天後", day(5, 9));
    t.member("M3", "昨天", day(5, 5));
    t.member("M4", "沒有止日");
    t.member("M5", "太遠", day(5, 20));
    db::DataSession& s = t.session();
    struct Case {
        const char* setting;
        Date now;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"5  ", day(5, 6), {"今天|0", "三天後|3"}},
        {"   ", day(5, 6), {"今天|0"}},
        {"x1 ", day(5, 6), {"今天|0"}},
        {"5  ", day(5, 7), {"今天|-1", "三天後|2"}},  // the computer's date moved on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        core::globals().flags.setNmark("5", 175, 3, c.setting);
        const std::string list = expiringMembers(s, day(5, 6), reminderDays(), c.now);
        EXPECT_EQ(hdtest::rowsOf(s.at(list), {"ctmname", "day"}), c.rows);
        s.close(list);
    }
}

}  // namespace

namespace {

TEST(SalesDetail, ADocumentAcrossStretchesOfTheReadShowsItsValuesOnce) {
    hdtest::SalesSite t;
    t.sale({.tradeno = "A", .date = day(5, 6)});
    t.sale({.tradeno = "B", .date = day(5, 6)});
    // 4,998 lines of A, then 4 of B: B's lines fall on both sides of the first stretch's end.
    t.db().execute(hdtest::sql(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 5002) INSERT INTO OPITEM "
        "(tradeno, goodno, tradedate, tradeqty, saleprice, pkno) SELECT CASE WHEN x < 4999 THEN 'A' ELSE 'B' "
        "END, "
        "'G1', '2024-05-06', 1, 1, x + 1 FROM n"));
    db::DataSession& s = t.session();
    const std::string path = core::tempfile('F');
    const std::string work = core::globals()._xalias;
    core::createdbf(s, path, detailFields(), &hd::ui::showOutcome);
    ASSERT_EQ(readDetails(s, work, {Date(), day(5, 6), "", "", ""}), 5002);
    std::vector<std::string> docs;
    for (const std::string& r : hdtest::rowsOf(s.at(work), {"tradeno"}))
        if (!r.empty()) docs.push_back(r);
    EXPECT_EQ(docs, (std::vector<std::string>{"A", "B"}));
    core::erasetemp(s, work);
}

}  // namespace
