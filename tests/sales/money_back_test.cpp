// Money back out on a real data file: every sale of the table by every route (money_back.h), and
// what the table does not hold: a reopened sale after a return of part of it, the void box over a
// return, and the sales of a file an older version saved.
#include "money_back.h"

using namespace hd;
using hdtest::day;
using hdtest::MoneyShop;

namespace {

TEST(MoneyBack, EachRouteGivesBackWhatTheSaleKeptToWhereItCameFrom) {
    hdtest::moneyBackByEveryRoute([] { return std::string(); });
}

TEST(MoneyBack, TakenBackInStepsNothingGoesBackTwiceOrStaysWithTheMember) {
    hdtest::moneyBackInSteps([] { return std::string(); });
}

// 退貨重開 after some of the sale went back alone starts from what is left, as its refund does: the
// goods refunded before are neither charged nor sold again. Two lines of one goods, one unit back:
// the whole return takes all that is left of both.
TEST(MoneyBack, AReopenedSaleStartsFromWhatItsReturnsLeft) {
    MoneyShop s;
    s.memberOnSale("M001");
    s.line("G1", "1");
    s.line("G2", "1");
    s.line("G2", "2");
    s.pay("cashpay", "250");
    s.setNumber("B00001");
    ASSERT_TRUE(s.save().saved());
    s.desk->startSale();
    // One 綠茶 back by itself, from its first line.
    db::DataSession& ses = s.desk->session();
    const std::string work = sales::createReturnsWork(ses, &ui::showOutcome);
    sales::loadSaleLines(ses, work, "B00001");
    int row = 0;
    ses.at(work).scan([&](db::Cursor& c) {
        c.replace("chomark", db::Value(++row == 2 ? 1 : 0));
        c.replace("tradeqty2", db::Value(hdtest::dec("1")));
        return true;
    });
    sales::ReturnRequest r;
    r.salesno = "U01";
    r.businessDate = day("2025-03-07");
    r.stno = "S1";
    ASSERT_EQ(sales::saveReturns(ses, work, r).kind, sales::ReturnOutcome::Saved);
    // What the whole return takes: all that is left, the unit returned taken off the goods' last
    // line; what its refund opens with.
    EXPECT_EQ(sales::loadSaleLines(ses, work, "B00001"), 3);
    std::vector<std::string> listed;
    ses.at(work).scan([&](db::Cursor& c) {
        listed.push_back(hdtest::TicketShop::trimmedGoods(c) + " " + c.num("tradeqty").toString(0) + " " +
                         c.num("tradeqty2").toString(0));
        return true;
    });
    EXPECT_EQ(listed, (std::vector<std::string>{"G1 1 1", "G2 1 1", "G2 2 1"}));
    core::erasetemp(ses, work);
    ses.select("outp_v");
    EXPECT_EQ(sales::saleForReturn(s.data(), "B00001").refund.cash, Decimal(200));
    ASSERT_EQ(s.giveBack("B00001", true).kind, sales::ReturnOutcome::Saved);
    EXPECT_EQ(s.givenBack("B00001"), "cashpay -250 addpoint -2");

    cashier::reopenSaleLines(*s.desk, "B00001");
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 G1 1 100", "2 2 G2 1 50", "3 3 G2 1 50"}));
    EXPECT_EQ(s.num("tamount"), Decimal(200));
    EXPECT_EQ(s.head("ctmno"), "M001");
    s.pay("cashpay", "200");
    s.setNumber("B00002");
    ASSERT_TRUE(s.save().saved());
    // 綠茶 left the shelf for three units sold: two by the reopened sale, one refunded for good.
    EXPECT_EQ(s.value("SELECT quantity FROM GOODS WHERE goodno = 'G2'"), "3.0");
}

// The adjustment's void box over a return voids it as 發票作廢 does: what the return gave back is
// taken again, the tickets it stopped admit again. Cleared on a document whose void gave anything
// back, it is refused; an older version's bare mark, which gave nothing back, may be cleared.
TEST(MoneyBack, TheVoidBoxVoidsAReturnAndNeverPutsAGivenBackDocumentInForceAgain) {
    MoneyShop s;
    s.memberOnSale("M001");
    s.line("K1", "2");
    s.pay("cashpay", "2000");
    s.setNumber("B00001");
    ASSERT_TRUE(s.save().saved());
    s.desk->startSale();
    const std::string sold = s.memberNow("M001");
    const sales::ReturnOutcome back = s.giveBack("B00001", true);
    ASSERT_EQ(back.kind, sales::ReturnOutcome::Saved);
    ASSERT_EQ(s.inForce("B00001"), "0 tickets, 0 stays");

    auto box = [&](const std::string& no, int outmark) {
        const auto loaded = sales::loadAdjustment(s.data(), no);
        EXPECT_TRUE(loaded);
        sales::SaleAdjustment b = *loaded;
        b.outmark = outmark;
        return sales::confirmAdjustment(s.data(), loaded, b);
    };
    const std::string ret = back.numbers.at(0);
    const core::Reply voided = box(ret, 1);
    EXPECT_TRUE(voided.ok) << voided.said.message;
    EXPECT_EQ(voided.said.message, "更新完成\n票券T00001、T00002恢復入場");
    EXPECT_EQ(s.memberNow("M001"), sold);
    EXPECT_EQ(s.inForce("B00001"), "2 tickets, 0 stays");

    const core::Reply cleared = box(ret, 0);
    EXPECT_FALSE(cleared.ok);
    EXPECT_EQ(cleared.said.message,
              "此單據已作廢,其庫存、會員儲值、點數、效期及票券均已回復,不可在此取消作廢;請重新銷貨");
    EXPECT_EQ(s.value("SELECT COUNT(*) FROM OUTP WHERE tradeno = ? AND outmark = 1", {ret}), "1");
    EXPECT_EQ(s.memberNow("M001"), sold);

    // A sale with a return in force is refused as 發票作廢 refuses it; nothing is written.
    s.memberOnSale("M001");
    s.line("G1", "1");
    s.pay("cashpay", "100");
    s.setNumber("B00003");
    ASSERT_TRUE(s.save().saved());
    s.desk->startSale();
    ASSERT_EQ(s.giveBack("B00003", false).kind, sales::ReturnOutcome::Saved);
    const core::Reply refused = box("B00003", 1);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.said.message.find("此銷貨單已有退貨單"), std::string::npos) << refused.said.message;
    EXPECT_EQ(s.value("SELECT COUNT(*) FROM OUTP WHERE tradeno = 'B00003' AND outmark = 0"), "1");

    s.exec("UPDATE OUTP SET outmark = 1 WHERE tradeno = 'B00001'");  // an older version's bare mark
    EXPECT_TRUE(box("B00001", 0).ok);
}

// A file an older version saved opens with the record added; its sales, which have none, are
// undone from their headers as the settings say now: the change out of the cash, the write-off and
// the points moved back, the days of the goods sold taken off the end date.
TEST(MoneyBack, SalesSavedBeforeTheRecordAreUndoneFromTheirHeaders) {
    MoneyShop s;
    auto ring = [&](const char* no, const char* ctmno, const char* goodno, const char* qty,
                    std::vector<std::pair<const char*, const char*>> pay) {
        s.memberOnSale(ctmno);
        s.line(goodno, qty);
        for (const auto& [f, v] : pay) s.pay(f, v);
        s.setNumber(no);
        EXPECT_TRUE(s.save().saved());
        s.desk->startSale();
    };
    ring("B00001", "M002", "V1", "2", {{"cashpay", "1500"}});  // change 500; 10 points, 60 days
    ring("B00002", "M001", "G1", "2", {{"othpay2", "200"}});   // 2 points
    ring("B00003", "M001", "G1", "1", {{"cashpay", "100"}});   // 1 point
    const std::string m1 = s.memberNow("M001"), m2 = s.memberNow("M002");
    EXPECT_EQ(m2, "points 10 | 2025-03-07 2025-05-06");
    s.startAsAnOlderFile();
    EXPECT_TRUE(s.data().hasTable("SALEMOVE"));
    EXPECT_EQ(s.value("SELECT COUNT(*) FROM SALEMOVE"), "0");

    ASSERT_EQ(s.giveBack("B00001", true).kind, sales::ReturnOutcome::Saved);
    EXPECT_EQ(s.givenBack("B00001"), "cashpay -1000 addpoint -10");
    // The dates before are not known: the days come off the end date.
    EXPECT_EQ(s.memberNow("M002"), " | 2025-03-07 2025-03-07");
    ASSERT_EQ(s.giveBack("B00002", false).kind, sales::ReturnOutcome::Saved);
    EXPECT_EQ(s.givenBack("B00002"), "othpay2 -100 addpoint -1");
    EXPECT_EQ(invoices::voidDocument(s.data(), invoices::VoidKind::Sale, "B00003", {},
                                     invoices::VoidModules::fromSettings(), day("2025-03-07"), "11:00")
                  .outcome,
              invoices::VoidOutcome::Voided);
    // 800 less the 100 still written off; 50 and the 1 point B00002 keeps.
    EXPECT_EQ(s.memberNow("M001"), "points 51 prepay 700 | " + m1.substr(m1.find("| ") + 2));
}

}  // namespace

