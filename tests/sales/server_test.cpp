// The sales selections and saves on the database server: the same results as on the data file.
#include "cashier/lookups.h"
#include "core/tables.h"
#include "invoices/carriers.h"
#include "members/leave.h"
#include "money_back.h"
#include "sales/adjust.h"
#include "sales/reports.h"
#include "sales/returns.h"
#include "sales_site.h"
#include "support/pg_cluster.h"
#include "support/test_access.h"
#include "ticket_shop.h"
#include "ui/forms/show_outcome.h"

using namespace hd;
using namespace hd::sales;
using hdtest::day;

namespace {

// Each call creates another database, so tests share no rows. An empty answer means there is no
// cluster.
std::string serverDatabase() {
    hdtest::PgCluster* cluster = hdtest::PgCluster::get();
    return cluster ? cluster->createDatabase() : std::string();
}

TEST(OnTheServer, ReturnsStatisticsAndTheAdjustment) {
    const std::string server = serverDatabase();
    // Without a cluster the test is skipped only if HD_SKIP_POSTGRES is set; otherwise the next
    // line fails it. With a cluster it runs whatever the variable says.
    if (server.empty() && std::getenv("HD_SKIP_POSTGRES")) GTEST_SKIP() << hdtest::PgCluster::why();
    ASSERT_FALSE(server.empty()) << hdtest::PgCluster::why();
    hdtest::SalesDay t(server);
    t.stock("W1", "G1", "4");
    db::DataSession& s = t.session();

    const std::string path = core::tempfile('F');
    // tempfile() leaves the alias of the new work table in this global, so it is copied before
    // another call can replace it.
    const std::string work = core::globals()._xalias;
    core::createdbf(s, path, detailFields(), &hd::ui::showOutcome);
    // A blank first date leaves the range open at the start. The six rows are the lines of every
    // sale but the void A003; the second line of A001 shows its own amount with the sale's number
    // and total blank.
    EXPECT_EQ(readDetails(s, work, {Date(), day(5, 6), "", "", ""}), 6);
    EXPECT_EQ(hdtest::rowsOf(s.at(work), {"tradeno", "amount", "tamount2"}),
              (std::vector<std::string>{"A005|30|30", "A001|100|180", "|80|", "A002|60|60", "A004|-50|-50",
                                        "A006|80|80"}));
    core::erasetemp(s, work);

    // G1 nets 2 + 1 - 1 = 2 pieces, while tunitqty is added as stored, 60 three times, without the
    // sign of the returned line. G9 has a blank kind for want of a goods row.
    std::string rows = goodsStatistics(s, Date(), day(5, 6), "");
    EXPECT_EQ(hdtest::rowsOf(s.at(rows), {"kindno", "goodno", "sendqty1", "tunitqty"}),
              (std::vector<std::string>{"|G9|1|0", "飲料|G1|2|180", "點心|G2|2|0"}));
    s.close(rows);
    // May 6 alone, so A005 is out and four sales count. G1 brings 100 + 60 - 50 = 110 and G2 160,
    // together 270. Cash is 180 - 50 + 70 = 200, and with the discount of 10 and the card's 60 it
    // makes up the same 270.
    rows = dailyStatistics(s, day(5, 6), "");
    // The rows reach the server as untyped values: they come back as the fields' types.
    EXPECT_EQ(hdtest::rowsOf(s.at(rows), {"rem", "tradeqty", "amount", "tunitqty", "gmark"}),
              (std::vector<std::string>{"飲料|2|110|180|", "點心|2|160|0|", "|0|0|0|1", "銷售張數|4|0|0|",
                                        "稅    額|0|0|0|", "銷售總額|0|270|0|", "|0|0|0|1",
                                        "收現金額|0|200|0|", "折讓金額|0|10|0|", "刷卡金額|0|60|0|"}));
    core::erasetemp(s, rows);
    // The cost is the one on the goods row per piece, 20 and 30, not multiplied by the quantity;
    // G9 has none on file and shows 0.
    rows = profitRows(s, "", "", Date(), day(5, 6));
    EXPECT_EQ(hdtest::rowsOf(s.at(rows), {"goodno", "tradeqty", "gamount", "cost"}),
              (std::vector<std::string>{"G1|2|110|20", "G2|2|160|30", "G9|1|30|0"}));
    s.close(rows);
    t.member("M9", "到期", day(5, 8));
    // Only M9 is listed, two days before its end date; the members of SalesDay have a blank one.
    rows = expiringMembers(s, day(5, 6), 5, day(5, 6));
    EXPECT_EQ(hdtest::rowsOf(s.at(rows), {"ctmname", "day"}), (std::vector<std::string>{"到期|2"}));
    s.close(rows);

    const std::string returns = createReturnsWork(s, &hd::ui::showOutcome);
    EXPECT_EQ(loadGoodsLines(s, returns, "G1"), 2);  // A001 less its return, and A002
    db::Cursor& c = s.at(returns);
    c.goTop();
    EXPECT_EQ(c.str("tradeno"), "A001");
    EXPECT_EQ(c.num("tradeqty2"), Decimal(1));
    // Marks the current row, A001, for the return. A002 stays unmarked and so is still offered
    // afterwards.
    c.replace("chomark", db::Value(1));
    // Serial numbers (2/201 '0') are raised past the stored ones by plain comparisons the server
    // answers too.
    core::globals().flags.setNmark("2", 201, 1, "0");
    t.sale({.tradeno = "R00041", .date = day(5, 9), .lines = {{"G9", "1", "30"}}});
    // Sorts after R00041 as text but does not end in digits, so the next number must still be
    // R00042.
    t.sale({.tradeno = "R0004X", .date = day(5, 9), .lines = {{"G9", "1", "30"}}});  // not a serial
    ReturnRequest r;
    r.salesno = "S01";
    r.businessDate = day(5, 7);
    r.stno = "W1";
    const ReturnOutcome out = saveReturns(s, returns, r);
    ASSERT_EQ(out.kind, ReturnOutcome::Saved) << out.said.message;
    EXPECT_EQ(out.numbers, (std::vector<std::string>{"R00042"}));
    // A001 sold two, and A004 and this return took back one each, so only the line of A002 is
    // left.
    EXPECT_EQ(loadGoodsLines(s, returns, "G1"), 1);
    core::erasetemp(s, returns);

    const auto loaded = loadAdjustment(t.db(), "A001");
    ASSERT_TRUE(loaded);
    // The loaded sale is passed both as the state read and as the new values: a confirmation with
    // no field edited still reports the update.
    const core::Reply adjusted = confirmAdjustment(t.db(), loaded, *loaded);
    EXPECT_EQ(adjusted.said, core::Outcome::info("更新完成"));
    EXPECT_TRUE(adjusted.ok);
}

// Searches and date moves of other windows, in SQL that the server reads as the data file does.
// What a return withdraws, the void of the return gives back and a reopened sale takes over, on
// the server as on the data file.
TEST(OnTheServer, WhatAReturnWithdrewComesBackWithItsVoidOrGoesToTheReopenedSale) {
    const std::string server = serverDatabase();
    if (server.empty() && std::getenv("HD_SKIP_POSTGRES")) GTEST_SKIP() << hdtest::PgCluster::why();
    ASSERT_FALSE(server.empty()) << hdtest::PgCluster::why();
    hdtest::TicketShop s(server);
    // Read while the sale still pays for the batch; the messages below name the batch by this key.
    const std::string key = s.midkey();
    const ReturnOutcome first = s.giveBack("A00001", true);
    ASSERT_EQ(first.kind, ReturnOutcome::Saved) << first.said.message;
    EXPECT_EQ(s.voided(first.numbers.at(0)),
              "作廢成功!\n票券T00002、T00001恢復入場\n入場中之批次" + key + "恢復由銷售單A00001付款");
    // The void above undid the first return, so the sale has to be returned again before it can be
    // reopened.
    ASSERT_EQ(s.giveBack("A00001", true).kind, ReturnOutcome::Saved);
    cashier::reopenSaleLines(*s.desk, "A00001");
    // The exit is tried from a second session while the reopened sale is still unsaved; it must be
    // refused until that sale is paid.
    db::DataSession other(s.data());
    visits::DeskVars v;
    visits::exitBatch(other, key, v, &hd::ui::showOutcome);
    EXPECT_EQ(s.last(), "此批次之銷售單A00001已退貨重開,請先將重開之銷售單結帳後再出場!");
    s.pay("cashpay", "2300");
    s.setNumber("A00009");
    ASSERT_TRUE(s.save(false).saved()) << s.last();
    EXPECT_EQ(s.last(),
              "票券T00001、T00002改由銷售單A00009銷售,恢復入場\n入場中之批次" + key + "改由銷售單A00009付款");
    s.desk->startSale();
    // A00009 now pays for the batch, so the exit bills no lines.
    EXPECT_EQ(s.exitAtHalfPast(), std::vector<std::string>{});
    EXPECT_EQ(s.rows("SELECT tradeno, stopmk FROM TICKET ORDER BY ticketno"),
              (std::vector<std::string>{"A00009 0", "A00009 0"}));
}

// Every sale of the money-back table by every route, each sale in a database of its own.
TEST(OnTheServer, EachRouteGivesBackWhatTheSaleKeptToWhereItCameFrom) {
    if (!hdtest::PgCluster::get() && std::getenv("HD_SKIP_POSTGRES"))
        GTEST_SKIP() << hdtest::PgCluster::why();
    ASSERT_TRUE(hdtest::PgCluster::get()) << hdtest::PgCluster::why();
    // The function itself is passed, not a database, so that each sale can ask for a new one.
    hdtest::moneyBackByEveryRoute(serverDatabase);
}

TEST(OnTheServer, TakenBackInStepsNothingGoesBackTwiceOrStaysWithTheMember) {
    if (!hdtest::PgCluster::get() && std::getenv("HD_SKIP_POSTGRES"))
        GTEST_SKIP() << hdtest::PgCluster::why();
    ASSERT_TRUE(hdtest::PgCluster::get()) << hdtest::PgCluster::why();
    hdtest::moneyBackInSteps(serverDatabase);
}

TEST(OnTheServer, LeaveMovesTheEndDateAndTheDonationCodesAreSearched) {
    const std::string server = serverDatabase();
    if (server.empty() && std::getenv("HD_SKIP_POSTGRES")) GTEST_SKIP() << hdtest::PgCluster::why();
    ASSERT_FALSE(server.empty()) << hdtest::PgCluster::why();
    hdtest::SalesDay t(server);
    t.member("M8", "請假", day(5, 8));
    // The date move runs inside a transaction opened by the caller, and it is committed before
    // another session reads the row.
    ASSERT_TRUE(t.db().begin());
    members::pushEndDate(t.db(), "M8", Decimal(30));
    t.db().commit();
    db::DataSession s(t.db());
    db::Cursor& m = s.query(db::Sql("SELECT \"enddate\" FROM \"CTM\" WHERE \"ctmno\" = 'M8'"), {}, "m");
    // May 8 plus 30 days: 23 days to the end of May and 7 more.
    EXPECT_EQ(m.value("enddate").date(), day(6, 7));

    for (const char* row : {"('7505', '社會福利甲')", "('168', '陽光')", "('51919', '社會福利乙')"})
        s.execute(hdtest::sql(std::string("INSERT INTO LOVECODE (loveid, lovename) VALUES ") + row), {});
    auto codes = [&](const char* code, const char* name) {
        std::vector<std::string> out;
        db::Cursor& c = invoices::lovecodeSearch(s, code, name, "found");
        for (c.goTop(); !c.eof(); c.skip()) out.push_back(c.str("loveid"));
        return out;
    };
    // Blank terms match everything, and the codes come back in the order they were inserted, not
    // sorted.
    EXPECT_EQ(codes("", ""), (std::vector<std::string>{"7505", "168", "51919"}));
    // The code matches at any position: 7505 holds a 5 inside and 51919 starts with one. Both
    // terms must match.
    EXPECT_EQ(codes("5", "社會"), (std::vector<std::string>{"7505", "51919"}));
    // The percent sign is searched as a plain character; as a wildcard it would find all three
    // codes.
    EXPECT_EQ(codes("%", ""), (std::vector<std::string>{}));
}

}  // namespace
