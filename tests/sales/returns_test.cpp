// Returns of saved sale lines: the three loads with what is left to return, the save of per-line
// and whole-ticket return documents with their stock, refusals, numbering and two stations.
#include "sales/returns.h"

#include <set>

#include "cashier/sale_desk.h"
#include "cashier/sale_number.h"
#include "cashier/sale_save.h"
#include "core/counters.h"
#include "core/tables.h"
#include "invoices/invoice_void.h"
#include "members/prepaid.h"
#include "sales_site.h"
#include "support/child_processes.h"
#include "ui/forms/show_outcome.h"

using namespace hd;
using namespace hd::sales;
using hdtest::day;

namespace {

// Five saved sales, each for one case: R00001 has two goods, R00002 the same goods on two lines,
// R00003 an invoice number, R00004 the void mark and R00005 the oldest date. Writing them leaves
// the stock as set, G1 at 10 in total and 4 in W1, so the stock figures in the tests start from
// there.
struct Returns : hdtest::SalesSite {
    std::string work;
    Returns() {
        goods("G1", "咖啡", "飲料", "10");
        goods("G2", "蛋糕", "點心", "5");
        stock("W1", "G1", "4");
        stock("W1", "G2", "2");
        member("M001", "王小明");
        staff("S01", "店長");
        sale({.tradeno = "R00001", .date = day(5, 6), .lines = {{"G1", "3", "50"}, {"G2", "1", "80"}}});
        sale({.tradeno = "R00002", .date = day(5, 4), .lines = {{"G1", "2", "50"}, {"G1", "1", "45"}}});
        sale({.tradeno = "R00003", .date = day(5, 6), .lines = {{"G1", "1", "50"}}, .recpno = "AB12345678"});
        sale({.tradeno = "R00004", .date = day(5, 6), .lines = {{"G1", "5", "50"}}, .outmark = 1});
        sale({.tradeno = "R00005", .date = day(5, 2), .lines = {{"G2", "2", "80"}}});
        // The alias of the work table: the loads fill it again each time, and saveReturns reads
        // the ticks and quantities from it.
        work = createReturnsWork(session(), &hd::ui::showOutcome);
    }
    // With `whole` empty the save makes a document per ticked line. With a sale number it makes
    // one document for the sale, and the refund split has to be filled in by the test.
    ReturnRequest request(const std::string& whole = "") {
        ReturnRequest r;
        r.salesno = "S02";
        r.businessDate = day(5, 7);
        r.stno = "W1";
        r.wholeSale = whole;
        // The clock stands a day after the business date, so the two dates of a saved document can
        // be told apart: tradedate is 05-07, tradedate2 is 05-08.
        r.now = [] { return QDateTime(QDate(2024, 5, 8), QTime(9, 41, 30)); };
        return r;
    }
    // The fields joined by |: the quantity sold, the quantity left to return, the tick and the
    // invoice number. "R00001|G1|3|2|0|" is 3 sold, 2 left, not ticked, no invoice.
    std::vector<std::string> listed() {
        return hdtest::rowsOf(session().at(work),
                              {"tradeno", "goodno", "tradeqty", "tradeqty2", "chomark", "recpno"});
    }
    // Ticks the rows of the list whose sale and goods are given, with the quantity to return.
    void choose(const std::string& tradeno, const std::string& goodno, const char* qty, int nth = 0) {
        db::Cursor& c = session().at(work);
        c.goTop();
        int seen = 0;
        // && stops at the first mismatch, so seen++ runs only on rows of this sale and goods. nth
        // therefore counts those rows from 0: 1 would pick the second G1 line of R00002.
        c.locate([&](db::Cursor& r) {
            return r.str("tradeno") == tradeno && r.str("goodno") == goodno && seen++ == nth;
        });
        // A failed ASSERT leaves this helper but not the test that called it; it keeps the two
        // writes below from running without a row.
        ASSERT_FALSE(c.eof());
        c.replace("chomark", db::Value(1));
        c.replace("tradeqty2", db::Value(d(qty)));
    }
    // The total and the W1 quantity in one text, "10.0/4.0" for G1 at the start, so one comparison
    // shows whether both moved by the same amount.
    std::string stockOf(const char* goodno) {
        return texts((std::string("SELECT (SELECT quantity FROM GOODS WHERE goodno = '") + goodno +
                      "') || '/' || (SELECT quantity FROM DGOODS WHERE stno = 'W1' AND goodno = '" + goodno +
                      "')")
                         .c_str())
            .at(0);
    }
};

TEST(Returns, LoadsListWhatIsLeftToReturn) {
    Returns t;
    db::DataSession& s = t.session();
    // One line from R00001, one from R00003 and two from R00002.
    EXPECT_EQ(loadGoodsLines(s, t.work, "G1"), 4);
    // Newest line date first, then by sale; the void sale is left out, the invoiced one listed
    // with its number.
    EXPECT_EQ(t.listed(), (std::vector<std::string>{"R00001|G1|3|3|0|", "R00003|G1|1|1|0|AB12345678",
                                                    "R00002|G1|2|2|0|", "R00002|G1|1|1|0|"}));
    // The last argument is the number of days back, both ends included. 0 takes 5/6 alone: two
    // lines of R00001 and one of R00003. 3 reaches back to 5/3 and adds the two lines R00002 has
    // on 5/4.
    EXPECT_EQ(loadDateLines(s, t.work, day(5, 6), 0), 3);
    EXPECT_EQ(loadDateLines(s, t.work, day(5, 6), 3), 5);
    EXPECT_EQ(loadDateLines(s, t.work, day(5, 6), 1), 3);  // 5/5 and 5/6 only
    EXPECT_EQ(loadGoodsLines(s, t.work, "NONE"), 0);
    EXPECT_EQ(t.listed(), (std::vector<std::string>{"||0|0|0|"}));  // one empty row
    // The load by sale ticks its lines (chomark 1), while the load by goods leaves them at 0. A
    // test may therefore go straight from this load to the save and return the lines in full.
    EXPECT_EQ(loadSaleLines(s, t.work, "R00001"), 2);
    EXPECT_EQ(t.listed(), (std::vector<std::string>{"R00001|G1|3|3|1|", "R00001|G2|1|1|1|"}));

    // One of three returned: 2 left. The other line of the same goods on a sale shrinks too.
    loadGoodsLines(s, t.work, "G1");
    t.choose("R00001", "G1", "1");
    // Returned quantities count per sale and goods, not per line. Returning the line of 2 also
    // uses up the line of 1 on R00002, so neither is in the list below.
    t.choose("R00002", "G1", "2");
    ASSERT_EQ(saveReturns(s, t.work, t.request()).kind, ReturnOutcome::Saved);
    loadGoodsLines(s, t.work, "G1");
    EXPECT_EQ(t.listed(), (std::vector<std::string>{"R00001|G1|3|2|0|", "R00003|G1|1|1|0|AB12345678"}));
    // Returns are never listed by the date load (their own lines drop out of the goods load).
    EXPECT_EQ(loadDateLines(s, t.work, day(5, 7), 0), 0);
}

TEST(Returns, OneDocumentPerLineWithItsStock) {
    Returns t;
    db::DataSession& s = t.session();
    // Four days back from 5/6 reaches 5/2, the date of R00005.
    loadDateLines(s, t.work, day(5, 6), 4);
    t.choose("R00001", "G2", "1");
    t.choose("R00005", "G2", "2");
    const ReturnOutcome out = saveReturns(s, t.work, t.request());
    ASSERT_EQ(out.kind, ReturnOutcome::Saved) << out.said.message;
    EXPECT_EQ(out.said, core::Outcome::info("存檔成功!"));
    // The counter stood before the saved numbers: each number is raised past them.
    EXPECT_EQ(out.numbers, (std::vector<std::string>{"R00006", "R00007"}));
    // The return points to its sale through mtradeno and carries negative amounts: 1 x 80 for
    // R00001 and 2 x 80 for R00005. The business date goes into tradedate, the clock into
    // tradedate2 and tradetime.
    EXPECT_EQ(
        t.texts("SELECT tradeno, mtradeno, ctmno, salesno, tradedate, tradedate2, tradetime, stno, schno, "
                "imaxno, amount, tax, tamount, moneypay, cashpay, crdpay, recpno, outmark, curtype, exrate "
                "FROM OUTP WHERE mtradeno <> '' ORDER BY tradeno"),
        (std::vector<std::string>{"R00006|R00001|M001|S02|2024-05-07|2024-05-08|09:41|W1|晚班|1|-80.0|0.0|-"
                                  "80.0|-80.0|-80.0|0.0||0.0|NTD|1.0",
                                  "R00007|R00005|M001|S02|2024-05-07|2024-05-08|09:41|W1|晚班|1|-160.0|0.0|-"
                                  "160.0|-160.0|-160.0|0.0||0.0|"
                                  "NTD|1.0"}));
    EXPECT_EQ(
        t.texts("SELECT tradeno, pkno, line_no, goodno, tradeqty, saleprice, saleprice2, gamount, discrate, "
                "tradedate, taxrate FROM OPITEM WHERE tradeno IN ('R00006', 'R00007') ORDER BY tradeno"),
        (std::vector<std::string>{"R00006|1|1.0|G2|-1.0|80.0|80.0|-80.0|100.0|2024-05-07|0.0",
                                  "R00007|1|1.0|G2|-2.0|80.0|80.0|-160.0|100.0|2024-05-07|0.0"}));
    // Both documents raise the same goods: 5 + 1 + 2 = 8 in total and 2 + 1 + 2 = 5 in W1.
    EXPECT_EQ(t.stockOf("G2"), "8.0/5.0");
    EXPECT_EQ(t.texts("SELECT seqno FROM (SELECT outseqno AS seqno FROM SEQNO)"),
              (std::vector<std::string>{"R00007"}));
    // The sales returned are untouched.
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM OUTP WHERE tradeno = 'R00001' AND tamount = 230 AND outmark = 0"),
              1);
}

// The sale is 2 x 100 = 200 with 10 of tax on top. The return negates all three amounts, and the
// cash paid back is 210, not 200.
TEST(Returns, ALineOfATaxAddedSaleRefundsItsTax) {
    Returns t;
    t.sale(
        {.tradeno = "R00009", .date = day(5, 6), .lines = {{"G1", "2", "100"}}, .taxmark = 1, .tax = "10"});
    db::DataSession& s = t.session();
    loadSaleLines(s, t.work, "R00009");
    const ReturnOutcome out = saveReturns(s, t.work, t.request());
    ASSERT_EQ(out.kind, ReturnOutcome::Saved) << out.said.message;
    EXPECT_EQ(t.texts("SELECT taxmark, amount, tax, tamount, cashpay FROM OUTP WHERE mtradeno = 'R00009'"),
              (std::vector<std::string>{"1.0|-200.0|-10.0|-210.0|-210.0"}));
}

// The split opens with what each kind kept of the sale; it may refund less, never more of a kind
// than that kind brought in.
TEST(Returns, WholeTicketTakesTheRefundSplit) {
    Returns t;
    t.sale({.tradeno = "R00006",
            .date = day(5, 6),
            .lines = {{"G1", "3", "50"}, {"G2", "1", "80"}},
            .card = "30"});
    db::DataSession& s = t.session();
    // 3 x 50 + 80 = 230; the card took 30 of it, which leaves 200 as the most that may go back in
    // cash.
    const SaleForReturn sale = saleForReturn(t.db(), "R00006");
    ASSERT_TRUE(sale.found);
    EXPECT_FALSE(sale.returnedBefore);
    EXPECT_EQ(sale.refund.total, Decimal(230));
    EXPECT_EQ(sale.refund.cash, Decimal(200));
    EXPECT_EQ(sale.refund.card, Decimal(30));
    loadSaleLines(s, t.work, "R00006");
    ReturnRequest r = t.request("R00006");
    // The values begin with total, cash and card. The parts still add up to 230, so the refusal is
    // due to the cash alone, 230 against 200.
    r.refund = {230, 230, 0, 0, 0, 0, 0, 0};  // the card's part in cash
    EXPECT_EQ(saveReturns(s, t.work, r).said,
              core::Outcome::info("收現金額之退款(230)超過原銷貨以此方式收取而未退之金額(200),請修正!"));
    // The refused save left the list and its ticks as they were, so the corrected split goes out
    // with the same rows, without a new load.
    r.refund = {230, 200, 30, 0, 0, 0, 0, 0};
    const ReturnOutcome out = saveReturns(s, t.work, r);
    ASSERT_EQ(out.kind, ReturnOutcome::Saved) << out.said.message;
    // Both lines share one document, unlike a save without a whole sale, which would have made
    // two.
    ASSERT_EQ(out.numbers.size(), 1u);
    EXPECT_EQ(
        t.texts(
            "SELECT mtradeno, imaxno, amount, tamount, moneypay, cashpay, crdpay FROM OUTP WHERE mtradeno "
            "<> ''"),
        (std::vector<std::string>{"R00006|2|-230.0|-230.0|-230.0|-200.0|-30.0"}));
    EXPECT_EQ(
        t.texts("SELECT pkno, goodno, tradeqty, gamount FROM OPITEM WHERE tradeno = 'R00007' ORDER BY pkno"),
        (std::vector<std::string>{"1|G1|-3.0|-150.0", "2|G2|-1.0|-80.0"}));
    // The whole ticket moves each of its goods: G1 by 3 and G2 by 1, in the total and in W1 alike.
    EXPECT_EQ(t.stockOf("G1"), "13.0/7.0");
    EXPECT_EQ(t.stockOf("G2"), "6.0/3.0");

    // Everything went back: the sale load finds nothing, and its empty row saves nothing.
    EXPECT_EQ(loadSaleLines(s, t.work, "R00006"), 0);
    EXPECT_EQ(saveReturns(s, t.work, t.request("R00006")).said, core::Outcome::info("未選擇任何一筆做退貨"));
}

TEST(Returns, WholeTicketAfterAnEarlierReturnCoversWhatIsLeft) {
    Returns t;
    db::DataSession& s = t.session();
    loadSaleLines(s, t.work, "R00001");
    db::Cursor& c = s.at(t.work);
    // The load ticked both lines and G1 stands first. Clearing its tick leaves G2 alone, so 80
    // goes back and 3 x 50 = 150 of the sale remains.
    c.goTop();
    c.replace("chomark", db::Value(0));  // only the cake goes back first
    ASSERT_EQ(saveReturns(s, t.work, t.request()).kind, ReturnOutcome::Saved);
    const SaleForReturn left = saleForReturn(t.db(), "R00001");
    EXPECT_TRUE(left.returnedBefore);
    EXPECT_EQ(left.refund.total, Decimal(150));
    EXPECT_EQ(left.refund.cash, Decimal(150));
    loadSaleLines(s, t.work, "R00001");
    ReturnRequest r = t.request("R00001");
    // The split is already reduced by the earlier return, so it can be passed on unchanged; the
    // full 230 would ask for more than is left.
    r.refund = left.refund;
    ASSERT_EQ(saveReturns(s, t.work, r).kind, ReturnOutcome::Saved);
    // The two returns add up to 80 + 150 = 230, what the sale took in.
    EXPECT_EQ(
        t.texts(
            "SELECT amount, tamount, moneypay, cashpay FROM OUTP WHERE mtradeno = 'R00001' ORDER BY tradeno"),
        (std::vector<std::string>{"-80.0|-80.0|-80.0|-80.0", "-150.0|-150.0|-150.0|-150.0"}));
}

// A voided return took nothing back: the sale lists, refunds and returns again as if it had none.
TEST(Returns, AVoidedReturnNoLongerCountsAsReturned) {
    Returns t;
    db::DataSession& s = t.session();
    loadSaleLines(s, t.work, "R00001");
    ReturnRequest r = t.request("R00001");
    // Read while the sale has no return, so it covers the full 230.
    r.refund = saleForReturn(t.db(), "R00001").refund;
    const ReturnOutcome first = saveReturns(s, t.work, r);
    ASSERT_EQ(first.kind, ReturnOutcome::Saved) << first.said.message;
    // A return is voided with VoidKind::Sale because its document is kept in OUTP, as a sale's is.
    ASSERT_EQ(invoices::voidDocument(t.db(), invoices::VoidKind::Sale, first.numbers.front(), {}, {}, day(5, 7),
                                     "10:00")
                  .outcome,
              invoices::VoidOutcome::Voided);
    EXPECT_EQ(t.stockOf("G1"), "10.0/4.0");  // the void took the returned goods off again

    const SaleForReturn again = saleForReturn(t.db(), "R00001");
    EXPECT_FALSE(again.returnedBefore);
    EXPECT_EQ(again.refund.total, Decimal(230));
    loadGoodsLines(s, t.work, "G1");
    EXPECT_EQ(t.listed(), (std::vector<std::string>{"R00001|G1|3|3|0|", "R00003|G1|1|1|0|AB12345678",
                                                    "R00002|G1|2|2|0|", "R00002|G1|1|1|0|"}));
    EXPECT_EQ(loadSaleLines(s, t.work, "R00001"), 2);
    r.refund = again.refund;
    const ReturnOutcome second = saveReturns(s, t.work, r);
    ASSERT_EQ(second.kind, ReturnOutcome::Saved) << second.said.message;
    // The first return, its void and the second return leave the stock where a single return
    // would: 10 + 3 and 4 + 3.
    EXPECT_EQ(t.stockOf("G1"), "13.0/7.0");
    // Looked up by its own number, since this is the second return made for R00001.
    EXPECT_EQ(t.texts(("SELECT tamount FROM OUTP WHERE tradeno = '" + second.numbers.front() + "'").c_str()),
              (std::vector<std::string>{"-230.0"}));
}

TEST(Returns, RefusalsSaveNothing) {
    Returns t;
    db::DataSession& s = t.session();
    struct Case {
        const char* tradeno;
        const char* qty;
        const char* message;
    };
    // R00001 has 3 of G1 to return, so 0 and -1 are too low and 4 is too high. R00003 is refused
    // for its invoice number although the quantity of 1 would fit. The empty sale number ticks
    // nothing.
    const Case cases[] = {
        {"R00003", "1", "選擇的銷貨明細,已有開發票,不可做退貨,請用作廢處理"},
        {"", "", "未選擇任何一筆做退貨"},
        {"R00001", "0", "退貨數須大於0,請重新輸入"},
        {"R00001", "-1", "退貨數須大於0,請重新輸入"},
        {"R00001", "4", "退貨數大於銷貨數量,請重新輸入"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The new load clears the tick and quantity of the case before, so each case meets its own
        // refusal and not an earlier one.
        loadGoodsLines(s, t.work, "G1");
        if (*c.tradeno) t.choose(c.tradeno, "G1", c.qty);
        const ReturnOutcome out = saveReturns(s, t.work, t.request());
        EXPECT_EQ(out.kind, ReturnOutcome::Refused);
        EXPECT_EQ(out.said, core::Outcome::info(c.message));
    }
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM OUTP WHERE mtradeno <> ''"), 0);
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM SEQNO WHERE outseqno <> ''"), 0);  // no number taken
    EXPECT_EQ(t.stockOf("G1"), "10.0/4.0");
}

TEST(Returns, AFullCounterIsSaidOnceTheLockIsLetGo) {
    Returns t;
    // In this mode a number is R and five digits. The counter below would give R99999 next, but a
    // saved sale has it, and the one after needs a sixth digit.
    core::globals().flags.setNmark("2", 201, 1, "0");
    t.db().execute(hdtest::sql("INSERT INTO SEQNO (outseqno) VALUES ('R99998')"), {});
    // The raise passes the five digits.
    t.sale({.tradeno = "R99999", .date = day(5, 7), .lines = {{"G1", "1", "1"}}});
    db::DataSession& s = t.session();
    loadSaleLines(s, t.work, "R00001");
    ReturnRequest r = t.request();
    std::vector<std::pair<core::Outcome, int>> told;  // what was said, and the transactions open then
    // The depth is taken at the moment of the call. 0 means that no transaction is open while the
    // message waits for its answer, so it holds up no other station.
    r.tell = [&](const core::Outcome& o) {
        told.emplace_back(o, t.db().depth());
        return 0;
    };
    const ReturnOutcome out = saveReturns(s, t.work, r);
    EXPECT_EQ(out.kind, ReturnOutcome::Refused);
    // The refusal that comes back says that nothing was saved; the reason, the full counter, went
    // through `tell` as a warning.
    EXPECT_EQ(out.said, core::Outcome::info("無法取得退貨單號,未存檔"));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].first.kind, core::Outcome::Kind::Warning);
    EXPECT_NE(told[0].first.message.find("已達上限99999"), std::string::npos);
    EXPECT_EQ(told[0].second, 0);
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM OUTP WHERE mtradeno <> ''"), 0);
    // The counter still has its old value: the failed attempt used up no number.
    EXPECT_EQ(t.texts("SELECT outseqno FROM SEQNO"), (std::vector<std::string>{"R99998"}));
}

TEST(Returns, NumbersByTheNumberingMode) {
    Returns t;
    core::Globals& g = core::globals();
    struct Case {
        const char* mode;
        std::vector<std::string> saved;  // numbers of the same form already saved
        const char* first;
        const char* second;
    };
    // Saved numbers of another form are passed over, even where they sort higher: in mode 0 R0004X
    // has a letter and R000999 six digits, so R00042 follows R00041. Mode 2 is the date and two
    // digits, 20240507 and 04. Mode 3 is R, year and month, and four digits, R2405 and 0013.
    const Case cases[] = {
        {"0", {"R00041", "R0004X", "R000999"}, "R00042", "R00043"},
        {"1", {}, "R00044", "R00045"},
        {"2", {"2024050703", "202405079X"}, "2024050704", "2024050705"},
        {"3", {"R24050012", "R2405001"}, "R24050013", "R24050014"},
    };
    // The cases share one database and its counter, so their order matters: mode 1 saves nothing
    // first and goes on from the R00043 that mode 0 ended with.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        g.flags.setNmark("2", 201, 1, c.mode);
        for (const std::string& no : c.saved)
            t.sale({.tradeno = no, .date = day(5, 7), .lines = {{"G1", "1", "1"}}});
        // No document is saved between the two calls, so it is taking the number that moves the
        // counter, not saving with it.
        EXPECT_EQ(returnNumber(day(5, 7)).number, c.first);
        EXPECT_EQ(returnNumber(day(5, 7)).number, c.second);
    }
}

}  // namespace

namespace {

// Two stations on the folder of `site`, each with `args`; all they printed.
std::vector<std::string> twoStations(Returns& site, const QStringList& args) {
    const QStringList each = QStringList{QString::fromStdString(site.dir.path().string())} + args;
    return hdtest::runAtOnce("sales_child", {each, each});
}

TEST(Returns, TwoStationsReturnASaleOnce) {
    Returns t;
    // Both load the sale before either saves.
    const auto lines = twoStations(t, {"return", "R00001", "2"});
    ASSERT_EQ(lines.size(), 2u);
    // Either station may be the first, so the two comparisons are added as 0 or 1: the sum is 1
    // when exactly one station saved both lines.
    EXPECT_EQ((lines[0] == "saved 2") + (lines[1] == "saved 2"), 1) << lines[0] << " / " << lines[1];
    EXPECT_TRUE(lines[0].find("可退數量") != std::string::npos ||
                lines[1].find("可退數量") != std::string::npos);
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM OUTP WHERE mtradeno = 'R00001'"), 2);  // a document per line
    // The stock rose once, G1 by 3 and G2 by 1, although both stations tried.
    EXPECT_EQ(t.stockOf("G1"), "13.0/7.0");
    EXPECT_EQ(t.stockOf("G2"), "6.0/3.0");
}

TEST(Returns, TwoStationsNeverTakeOneNumber) {
    Returns t;
    t.sale({.tradeno = "000050", .date = day(5, 7), .lines = {{"G1", "1", "1"}}});  // past the counter
    const auto lines = twoStations(t, {"number", "25"});
    ASSERT_EQ(lines.size(), 50u);
    // The numbers have one width, so the set's text order is also their numeric order. From 51 to
    // 100 there are 50 numbers, so 50 different ones with these ends leave no gap and no repeat.
    std::set<std::string> unique(lines.begin(), lines.end());
    EXPECT_EQ(unique.size(), 50u);
    EXPECT_EQ(*unique.begin(), "000051");
    EXPECT_EQ(*unique.rbegin(), "000100");
}

}  // namespace

namespace {

// Prepaid balances moved by every document that writes one off or credits it, against the recheck.
struct Balances : hdtest::SalesSite {
    db::DataSession cashier{db()};
    // The desk is built on `cashier`, so it is declared after it and destroyed before it. The
    // member does not hide the namespace here: before :: only namespaces and types are looked up.
    std::unique_ptr<cashier::SaleDesk> desk;
    std::string lastSale, lastReturn, lastTopUp;
    Balances() {
        core::Globals& g = core::globals();
        g.flags.setNmark("5", 120, 1, "1");  // prepaid written off as other payment 2
        g.flags.setNmark("5", 83, 1, "0");   // no points
        g.flags.setNmark("5", 154, 1, "0");  // serial receipt numbers, head P
        g.flags.setNmark("5", 155, 1, "P");
        goods("G1", "咖啡", "飲料", "10");
        member("M001", "王小明");
        cashier::SaleDesk::openTables(cashier);
        // Made in the body and not in an initializer, so that the settings, the goods, the member
        // and the open tables are there first. Its clock stands still at 10:00, given in seconds
        // of the day.
        desk = std::make_unique<cashier::SaleDesk>(cashier, &ui::showOutcome, [] {
            return visits::Instant{day(5, 6), 10 * 3600};
        });
    }
    Decimal live() { return d(texts("SELECT prepay FROM CTM WHERE ctmno = 'M001'").at(0).c_str()); }
    // One step: "top n", "sale n" (a sale of 100 with n written off), "return n" (the last sale
    // returned whole, n of its refund back to the balance), "void sale", "void return", "void top".
    bool step(const std::string& st) {
        // "void sale" splits into "void" and "sale", "top 100" into "top" and "100". The result
        // tells whether the step was saved, so a refusal is false and not a failure in itself.
        const std::string what = st.substr(0, st.find(' '));
        const std::string arg = st.substr(st.find(' ') + 1);
        if (what == "top") {
            const std::string alias = "topup";
            // A mix may top up twice; the second time the table is already open under this alias
            // and is used again.
            if (!cashier.used(alias)) cashier.use("PREOUT", alias).setBuffering(db::Buffering::Table);
            members::TopUp t;
            t.ctmno = "M001";
            t.cashpay = t.preamt = d(arg.c_str());
            const members::TopUpResult r = members::saveTopUp(cashier, alias, t, day(5, 6), "10:00");
            // Only the latest number is kept, so "void top" takes back the last top-up and leaves
            // earlier ones.
            lastTopUp = r.cashino;
            return r.saved;
        }
        if (what == "sale") {
            cashier::SaleDesk& s = *desk;
            s.startSale();
            s.outp().replace("ctmno", "M001");
            s.addLine("G1", "M001");
            s.items().replace("saleprice", Decimal(100));
            s.recount();
            // The prepaid part goes into other payment 2 and cash covers the rest: "sale 30"
            // writes 30 off the balance and takes 70 in cash.
            s.outp().replace("othpay2", d(arg.c_str()));
            s.outp().replace("cashpay", Decimal(100) - d(arg.c_str()));
            // Kept for the later "return" and "void sale" steps, which work on the last sale.
            lastSale = cashier::takeSaleNumber(db(), day(5, 6)).number;
            s.outp().replace("tradeno", lastSale);
            return cashier::saveSale(s, {visits::Instant{day(5, 6), 10 * 3600}, false}).saved();
        }
        if (what == "return") {
            const std::string work = createReturnsWork(session(), &hd::ui::showOutcome);
            loadSaleLines(session(), work, lastSale);
            ReturnRequest r;
            r.salesno = "S01";
            r.businessDate = day(5, 6);
            r.stno = "W1";
            r.wholeSale = lastSale;
            // Total, cash, and in the seventh place the part for other payment 2. "return 30"
            // gives 70 in cash and 30 back to the balance; the parts add up to 100 for whatever n
            // is asked.
            r.refund = {100, 100 - d(arg.c_str()), 0, 0, 0, 0, d(arg.c_str()), 0};
            const ReturnOutcome out = saveReturns(session(), work, r);
            // Erased before the result is looked at, so a refused return leaves no work table
            // behind either.
            core::erasetemp(session(), work);
            if (out.kind == ReturnOutcome::Saved) lastReturn = out.numbers.front();
            return out.kind == ReturnOutcome::Saved;
        }
        const invoices::VoidKind kind = arg == "top" ? invoices::VoidKind::TopUp : invoices::VoidKind::Sale;
        // The three choices are strings of the same type, so the reference binds to the member
        // itself. An argument other than "top" or "sale" means the last return.
        const std::string& no = arg == "top" ? lastTopUp : arg == "sale" ? lastSale : lastReturn;
        return invoices::voidDocument(db(), kind, no, {}, {true, false}, day(5, 6), "10:00").outcome ==
               invoices::VoidOutcome::Voided;
    }
};

}  // namespace

TEST(Returns, ThePrepaidRecheckAgreesWithTheLiveBalanceAfterAnyMix) {
    struct Mix {
        std::vector<std::string> steps;
        const char* balance;       // live and rechecked
        const char* refused = "";  // the step refused (nothing written), "" when none
    };
    // In the last mix 50 + 100 - 60 + 60 - 10 is 140, and voiding the later top-up of 100 leaves
    // 40. "return 20" asks for 80 in cash where the sale took 70; "return 40" asks for 40 on the
    // balance where 30 was written off. Both leave it at 70.
    const std::vector<Mix> mixes = {
        {{"top 100", "sale 30", "return 30"}, "100"},              // the refund of the write-off goes back
        {{"top 100", "sale 30", "return 20"}, "70", "return 20"},  // no more cash than the sale took
        {{"top 100", "sale 30", "return 30", "void return"}, "70"},
        {{"top 100", "sale 30", "void sale"}, "100"},
        {{"top 100", "void top", "sale 30"}, "-30"},               // a member's balance may go below zero
        {{"top 100", "sale 30", "return 40"}, "70", "return 40"},  // never more than was written off
        {{"top 50", "top 100", "sale 60", "return 60", "sale 10", "void top"}, "40"},
    };
    for (const Mix& m : mixes) {
        std::string name;
        for (const std::string& s : m.steps) name += s + "; ";
        SCOPED_TRACE(name);
        // A new site for each mix, so balances and last numbers do not carry over.
        Balances b;
        // A step has to succeed unless it is the one named in `refused`; the empty default matches
        // no step.
        for (const std::string& s : m.steps) EXPECT_EQ(b.step(s), s != m.refused) << s;
        // Checked before the recheck as well as after it, so a wrong live balance cannot be hidden
        // by what the recheck writes.
        EXPECT_EQ(b.live(), b.d(m.balance));
        ASSERT_TRUE(members::recheckPrepay(b.db(), "", "M999"));
        EXPECT_EQ(b.live(), b.d(m.balance));
    }
}
