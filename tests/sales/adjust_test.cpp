// The sale adjustment without its window: which sales balance as loaded, and what the write
// changes.
#include "sales/adjust.h"

#include "invoices/blank_numbers.h"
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

// An invoice number is used in its allocation's period only (the blank-number file, every count of
// used numbers), so a changed date, number or page list must keep the sale in the period of every
// invoice an allocation holds for it: AB00000005 of 30 April moved to 1 May would be listed blank
// in March–April's file. A number no allocation holds, and a sale left as it was, are let be.
TEST(SaleAdjustment, ASaleStaysInThePeriodOfItsInvoices) {
    hdtest::SalesSite t;
    t.db().execute(hdtest::sql(
        "INSERT INTO COMPANY (titleno, titlename, idno) VALUES ('T1', '本店', '12345678')"));
    t.db().execute(hdtest::sql(
        "INSERT INTO RECPSEQ (tradeno, titleno, brecpmoth, erecpmoth, rphead3, init3, final3, nowcount3, "
        "rphead2, init2, final2, nowcount2) VALUES ('R1', 'T1', '11403', '11404', 'AB', '00000001', "
        "'00000010', '00000008', 'AB', '00000001', '00000010', '00000008'), ('R2', 'T1', '11405', '11406', "
        "'AB', '00000011', '00000020', '00000010', 'AB', '00000011', '00000020', '00000010')"));
    const auto on = [](int m, int d) { return *Date::fromYmd(2025, m, d); };
    t.sale({.tradeno = "A001", .date = on(4, 30), .lines = {{"G1", "1", "50"}}, .recpno = "AB00000005"});
    t.sale({.tradeno = "A002", .date = on(5, 1), .lines = {{"G1", "1", "50"}}});
    t.sale({.tradeno = "A003", .date = on(3, 2), .lines = {{"G1", "1", "50"}}, .recpno = "AB00000007"});
    t.db().execute(hdtest::sql("UPDATE OUTP SET rem = 'AB00000006/AB00000007/' WHERE tradeno = 'A003'"));
    t.sale({.tradeno = "A004", .date = on(5, 2), .lines = {{"G1", "1", "50"}}, .recpno = "AB00000008"});
    const auto outside = [&](const char* recpno, const Date& d) {
        return "S發票" + std::string(recpno) + "屬於114年03-04月的配號,銷貨日期" + core::globals().showDate(d) +
               "不在此期間,請檢查";
    };
    struct Case {
        const char* what;
        const char* tradeno;
        std::function<void(SaleAdjustment&)> edit;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"moved past its period's end", "A001", [&](SaleAdjustment& a) { a.tradedate = on(5, 1); },
         outside("AB00000005", on(5, 1))},
        {"moved inside its period", "A001", [&](SaleAdjustment& a) { a.tradedate = on(3, 15); }, "S更新完成"},
        {"given a number of another period", "A002", [](SaleAdjustment& a) { a.recpno = "AB00000003"; },
         "S發票AB00000003屬於114年03-04月的配號,銷貨日期" + core::globals().showDate(on(5, 1)) + "不在此期間,請檢查"},
        {"given a number of its own period", "A002", [](SaleAdjustment& a) { a.recpno = "AB00000012"; }, "S更新完成"},
        {"a page list, moved", "A003", [&](SaleAdjustment& a) { a.tradedate = on(5, 3); },
         outside("AB00000007", on(5, 3))},
        {"a number no allocation holds", "A002", [](SaleAdjustment& a) { a.recpno = "ZZ00000001"; }, "S更新完成"},
        {"a sale already outside, its payments only", "A004", [](SaleAdjustment& a) { a.rem = a.rem; },
         "S更新完成"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto loaded = loadAdjustment(t.db(), c.tradeno);
        ASSERT_TRUE(loaded);
        SaleAdjustment boxes = *loaded;
        c.edit(boxes);
        const core::Reply r = confirmAdjustment(t.db(), loaded, boxes);
        EXPECT_EQ(r.said.boxText(), c.said);
        EXPECT_EQ(r.ok, c.said == "S更新完成");
    }
    EXPECT_EQ(t.texts("SELECT tradeno, tradedate, recpno FROM OUTP ORDER BY tradeno"),
              (std::vector<std::string>{"A001|2025-03-15|AB00000005", "A002|2025-05-01|ZZ00000001",
                                        "A003|2025-03-02|AB00000007", "A004|2025-05-02|AB00000008"}));
    // Its period's file counts AB00000005 as used.
    std::string runs;
    for (const invoices::BlankRun& b : invoices::blankRuns(t.db(), "T1", "11404")) runs += b.bno + "-" + b.eno + " ";
    EXPECT_EQ(runs, "00000001-00000004 00000008-00000010 ");
}

}  // namespace
