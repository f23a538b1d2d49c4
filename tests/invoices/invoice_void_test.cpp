// The invoice void and the invoice list over a real data file: what a void writes and gives back,
// a void never giving back twice (also two stations at once), a refused lock leaving everything as
// it was, and the list's selections.
#include "invoices/invoice_void.h"

#include <gtest/gtest.h>

#include <QFile>
#include <set>

#include "../support/child_processes.h"
#include "../support/test_access.h"
#include "fixture.h"
#include "invoices/einvoice_xml.h"
#include "invoices/invoice_list.h"
#include "ui/forms/show_outcome.h"

using namespace hd;
using namespace hd::invoices;

namespace {

// Test site for the voids: the constructor seeds stock, warehouse and member figures, sale() adds
// a document, voidSale() runs the void, and stock() and member() put the results into short
// strings. The expected values in the tests are worked out from these seeds, so changing a seed
// means recalculating them throughout.
struct VoidSite : hdtest::InvoiceSite {
    const Date day = *Date::fromYmd(2024, 6, 3);
    VoidSite() {
        exec("INSERT INTO GOODS (goodno, quantity) VALUES ('G1', 10), ('G2', 5)");
        // Only G1 has a warehouse row. The G2 lines of a sale therefore exercise the case where
        // the void has to add the row itself.
        exec("INSERT INTO DGOODS (stno, goodno, quantity) VALUES ('S1', 'G1', 7)");
        exec("INSERT INTO CTM (ctmno, prepay, pointqty) VALUES ('C1', 100, 50)");
    }
    void exec(const std::string& sql, const db::SqlParams& p = {}) { db().execute(hdtest::sql(sql), p); }
    std::string text(const std::string& sql, const db::SqlParams& p = {}) {
        std::string out = "<none>";
        db().query(hdtest::sql(sql), p, [&](const db::RowReader& r) {
            out = r.isNull(0) ? "" : r.text(0);
            return false;
        });
        return out;
    }
    // A sale of warehouse S1 to member C1: 2 of G1 and 3 of G2 (a discount line without goods
    // too), 10 points earned, 4 redeemed, 30 paid from the prepaid balance.
    void sale(const std::string& no, const std::string& recpno = "AB00000001", int sign = 1) {
        // Only the document and its lines are written; stock and balances stay at their seeds.
        // What a void gives back thus shows as a gain over the seeds: voiding 2 of G1 takes 10 to
        // 12, not back to 10.
        exec(
            "INSERT INTO OUTP (tradeno, tradedate, stno, ctmno, recpno, taxamount, othpay2, addpoint, "
            "usepoint, schno) VALUES (?, ?, 'S1', 'C1', ?, 500, 30, 10, 4, 'A')",
            {no, day.toIso(), recpno});
        int64_t key = 0;
        // The sign turns the same lines into a return: with -1 the quantities become -2, -3 and
        // +1. The line numbers count up from 1 within the document.
        for (auto [g, q] : {std::pair{"G1", 2}, {"G2", 3}, {"", -1}})
            exec("INSERT INTO OPITEM (tradeno, pkno, goodno, tradeqty) VALUES (?, ?, ?, ?)",
                 {no, std::to_string(++key), std::string(g), static_cast<int64_t>(q * sign)});
    }
    VoidResult voidSale(const std::string& no, const VoidModules& m = {true, true},
                        const VoidRemark& r = {}) {
        // The day and time of the void itself are fixed, so the edit stamps can be compared
        // exactly. The remark carries its own date and time.
        return voidDocument(db(), VoidKind::Sale, no, r, m, *Date::fromYmd(2024, 6, 5), "09:41");
    }
    // Total of G1, total of G2, warehouse quantity of G1, and the number of warehouse rows. The
    // seeds read "10/5/7/1"; the last figure becomes 2 when a void adds the row for G2.
    std::string stock() {
        return text("SELECT printf('%g', quantity) FROM GOODS WHERE goodno = 'G1'") + "/" +
               text("SELECT printf('%g', quantity) FROM GOODS WHERE goodno = 'G2'") + "/" +
               text("SELECT printf('%g', quantity) FROM DGOODS WHERE goodno = 'G1'") + "/" +
               text("SELECT COUNT(*) FROM DGOODS");
    }
    // Prepaid balance, then points; the seeds read "100/50".
    std::string member() {
        return text("SELECT printf('%g', prepay) FROM CTM WHERE ctmno = 'C1'") + "/" +
               text("SELECT printf('%g', pointqty) FROM CTM WHERE ctmno = 'C1'");
    }
};

TEST(InvoiceVoid, ASaleIsMarkedRestockedAndItsBalancesGivenBack) {
    VoidSite s;
    s.sale("T1");
    // The remark is dated 4 June and the void runs on 5 June, so a mix-up of the two would show:
    // the remark goes to brecpdate and btime, the void's own day and time to editdate and
    // edittime. The invoice number stays on the sale.
    const VoidResult r = s.voidSale("T1", {true, true}, {*Date::fromYmd(2024, 6, 4), "10:15", "開錯"});
    EXPECT_EQ(r.outcome, VoidOutcome::Voided);
    EXPECT_EQ(voidMessage(r), core::Outcome::info("作廢成功!"));
    EXPECT_EQ(s.text("SELECT CAST(outmark AS INTEGER) || '/' || stmark || '/' || brecpdate || '/' || btime "
                     "|| '/' || badrem || '/' || "
                     "editdate || '/' || edittime || '/' || recpno FROM OUTP WHERE tradeno = 'T1'"),
              "1/1/2024-06-04/10:15/開錯/2024-06-05/09:41/AB00000001");
    // Goods back into stock; G2 had no row in the warehouse and gets one, so the warehouses add up.
    EXPECT_EQ(s.stock(), "12/8/9/2");
    // The write-off back to the balance, the points moved reversed (10 earned, 4 redeemed).
    EXPECT_EQ(s.member(), "130/44");
}

TEST(InvoiceVoid, TheRemarkIsCutToItsFieldAndTheCancelMessageSendsIt) {
    VoidSite s;
    s.exec("INSERT INTO COMPANY (titleno, idno) VALUES ('T1', '12345678')");
    s.sale("T1");
    s.exec(
        "INSERT INTO PREOUT (cashino, ctmno, datadate, cashpay, preamt, recpno) VALUES ('P1', 'C1', ?, 10, "
        "10, "
        "'AB00000002')",
        {s.day.toIso()});
    // Forty Chinese characters are eighty places; the reason field holds fifty, the time five.
    std::string reason;
    for (int i = 0; i < 40; ++i) reason += "錯";
    const VoidRemark remark{*Date::fromYmd(2024, 6, 4), "10:15:59", reason};
    ASSERT_EQ(s.voidSale("T1", {true, true}, remark).outcome, VoidOutcome::Voided);
    ASSERT_EQ(voidDocument(s.db(), VoidKind::TopUp, "P1", remark, {true, false}, s.day, "11:02").outcome,
              VoidOutcome::Voided);
    // The cut counts places, not bytes: each of these characters takes two places in the field but
    // three bytes in UTF-8, so 50 places are 25 characters or 75 bytes. A cut by bytes would keep
    // fewer characters and could split one.
    const std::string stored = reason.substr(0, 25 * 3);  // 25 characters, 50 places
    EXPECT_EQ(s.text("SELECT badrem || '|' || btime FROM OUTP WHERE tradeno = 'T1'"), stored + "|10:15");
    EXPECT_EQ(s.text("SELECT badrem || '|' || btime FROM PREOUT WHERE cashino = 'P1'"), stored + "|10:15");
    const std::string folder = s.dir.path().string() + "/";
    for (auto [kind, number] : {std::pair{InvoiceDocument::Sale, "T1"}, {InvoiceDocument::TopUp, "P1"}}) {
        // The writer gets only the kind and number of the document, not the remark, so both voids
        // must be stored before this loop. The reason comes out as it was cut, and the time
        // 10:15:59, stored as 10:15, goes out as 10:15:00.
        const XmlWrite w = writeInvoiceXml(s.db(), kind, number, "C0501", {}, {folder, folder}, "");
        ASSERT_EQ(w.result, XmlWrite::Result::Written) << number;
        QFile f(QString::fromStdString(w.path));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const std::string xml = f.readAll().toStdString();
        EXPECT_NE(xml.find("<CancelReason>" + stored + "</CancelReason>"), std::string::npos) << number;
        EXPECT_NE(xml.find("<CancelTime>10:15:00</CancelTime>"), std::string::npos) << number;
    }
}

TEST(InvoiceVoid, ModulesOffAndNoEInvoicingGiveOnlyTheStockBack) {
    VoidSite s;
    s.sale("T1", "");
    EXPECT_EQ(s.voidSale("T1", {false, false}).outcome, VoidOutcome::Voided);
    // Three slashes with nothing between them: the void date, time, reason and invoice number are
    // all blank, although the sale is voided.
    EXPECT_EQ(s.text("SELECT brecpdate || '/' || btime || '/' || badrem || '/' || recpno FROM OUTP"), "///");
    EXPECT_EQ(s.stock(), "12/8/9/2");
    EXPECT_EQ(s.member(), "100/50");
}

TEST(InvoiceVoid, AReturnDocumentTakesTheReturnedGoodsOffAgain) {
    VoidSite s;
    s.sale("R1", "", -1);
    EXPECT_EQ(s.voidSale("R1", {false, false}).outcome, VoidOutcome::Voided);
    // Voiding a return adds its negative quantities: G1 goes 10 - 2 = 8, G2 5 - 3 = 2, and the
    // warehouse G1 7 - 2 = 5. The missing warehouse row for G2 is added here too.
    EXPECT_EQ(s.stock(), "8/2/5/2");
}

TEST(InvoiceVoid, APartlyReturnedSaleIsVoidedOnlyOnceItsReturnsAre) {
    VoidSite s;
    s.sale("T1", "");
    // R1 took back 1 of G1 and 1 of G2; the stock stands as the sale and the return left it.
    s.exec("INSERT INTO OUTP (tradeno, mtradeno, tradedate, stno, ctmno) VALUES ('R1', 'T1', ?, 'S1', 'C1')",
           {s.day.toIso()});
    s.exec(
        "INSERT INTO OPITEM (tradeno, pkno, goodno, tradeqty) VALUES ('R1', 1, 'G1', -1), ('R1', 2, 'G2', "
        "-1)");
    const std::string before = s.stock(), balances = s.member();
    // The refusal must come before anything is written: the void mark, the stock and the balances
    // are each compared with their state before the call. The message names the return to be
    // voided first.
    const VoidResult r = s.voidSale("T1");
    EXPECT_EQ(r.outcome, VoidOutcome::Returned);
    EXPECT_EQ(voidMessage(r), core::Outcome::info("此銷貨單已有退貨單(R1),請先作廢退貨單後再作廢!"));
    EXPECT_EQ(s.text("SELECT CAST(outmark AS INTEGER) FROM OUTP WHERE tradeno = 'T1'"), "0");
    EXPECT_EQ(s.stock(), before);
    EXPECT_EQ(s.member(), balances);
    // The return voided first takes its goods off again (9/4/6); then the sale gives back all it
    // sold, each unit once.
    ASSERT_EQ(s.voidSale("R1").outcome, VoidOutcome::Voided);
    ASSERT_EQ(s.voidSale("T1").outcome, VoidOutcome::Voided);
    // From 9/4/6 the sale adds its full 2 and 3: G1 9 + 2 = 11, G2 4 + 3 = 7, warehouse G1 6 + 2 =
    // 8. That is the seeds plus the net sale of 1 and 2, so no unit is counted twice.
    EXPECT_EQ(s.stock(), "11/7/8/2");
}

TEST(InvoiceVoid, NothingIsGivenBackTwice) {
    VoidSite s;
    s.sale("T1");
    ASSERT_EQ(s.voidSale("T1").outcome, VoidOutcome::Voided);
    const VoidResult again = s.voidSale("T1");
    EXPECT_EQ(again.outcome, VoidOutcome::AlreadyVoid);
    EXPECT_EQ(voidMessage(again), core::Outcome::info("此單據已作廢!"));
    EXPECT_EQ(s.stock(), "12/8/9/2");
    EXPECT_EQ(s.member(), "130/44");
    // Its void mark set back by hand: voided again, its stock and balances already given back.
    s.exec("UPDATE OUTP SET outmark = 0 WHERE tradeno = 'T1'");
    // Only outmark was cleared; stmark is still 1 from the first void. The document is marked void
    // again, but gaveBack is false and no figure moves.
    const VoidResult marked = s.voidSale("T1");
    EXPECT_EQ(marked.outcome, VoidOutcome::Voided);
    EXPECT_FALSE(marked.gaveBack);
    EXPECT_EQ(s.text("SELECT CAST(outmark AS INTEGER) FROM OUTP WHERE tradeno = 'T1'"), "1");
    EXPECT_EQ(s.stock(), "12/8/9/2");
    EXPECT_EQ(s.member(), "130/44");
    EXPECT_EQ(s.voidSale("NONE").outcome, VoidOutcome::NotFound);
}

TEST(InvoiceVoid, ATopUpIsMarkedAndItsCreditTakenOff) {
    VoidSite s;
    s.exec(
        "INSERT INTO PREOUT (cashino, ctmno, datadate, cashpay, preamt, recpno) VALUES ('P1', 'C1', ?, 80, "
        "88, "
        "'AB00000002')",
        {s.day.toIso()});
    const VoidResult r =
        voidDocument(s.db(), VoidKind::TopUp, "P1", {*Date::fromYmd(2024, 6, 4), "11:00", "退款"},
                     {true, false}, s.day, "11:01");
    EXPECT_EQ(r.outcome, VoidOutcome::Voided);
    EXPECT_EQ(s.text("SELECT CAST(outmark AS INTEGER) || '/' || brecpdate || '/' || btime || '/' || badrem "
                     "|| '/' || recpno FROM PREOUT"),
              "1/2024-06-04/11:00/退款/AB00000002");
    // The credit taken off is preamt, 88, not the 80 paid in cash: 100 - 88 = 12. The points stay
    // at 50.
    EXPECT_EQ(s.member(), "12/50");
    EXPECT_EQ(voidDocument(s.db(), VoidKind::TopUp, "P1", {}, {true, false}, s.day, "11:02").outcome,
              VoidOutcome::AlreadyVoid);
    EXPECT_EQ(s.member(), "12/50");
}

TEST(InvoiceVoid, ARefusedLockLeavesEverythingAsItWas) {
    VoidSite s;
    s.sale("T1");
    auto other = db::Database::open(s.db().path(), hd::schema::catalogue());
    ASSERT_TRUE(other->begin());  // another station holds the write lock
    // The other connection lets go of the lock only further down in this same thread, so a void
    // that kept waiting would never return. The short attempt and the callback answering false
    // make it give up.
    s.db().setLockAttemptMs(50);
    s.db().setLockWait([](const std::string&) { return false; });
    const VoidResult r = s.voidSale("T1");
    EXPECT_EQ(r.outcome, VoidOutcome::Failed);
    EXPECT_EQ(voidMessage(r), core::Outcome::info("作廢不成功,請重存!"));
    other->rollback();
    // Neither the void mark nor the give-back mark is set, so a later try can still give
    // everything back.
    EXPECT_EQ(s.text("SELECT CAST(outmark AS INTEGER) || '/' || stmark FROM OUTP"), "0/0");
    EXPECT_EQ(s.stock(), "10/5/7/1");
    EXPECT_EQ(s.member(), "100/50");
}

TEST(InvoiceVoid, TwoStationsVoidingOneSaleGiveItBackOnce) {
    VoidSite s;
    s.sale("T1");
    // Four processes void the same sale, each given the site's folder and the sale's number.
    std::vector<QStringList> args(4, {QString::fromStdString(s.dir.path().string()), "T1"});
    const std::vector<std::string> lines = hdtest::runAtOnce("void_child", args);
    ASSERT_EQ(lines.size(), 4u);
    // The processes may finish in any sequence, so the lines are counted rather than compared in
    // order. The two counts add up to all four, which leaves no room for a process that failed.
    const std::multiset<std::string> seen(lines.begin(), lines.end());
    EXPECT_EQ(seen.count("0 1"), 1u);  // one voided and gave back
    EXPECT_EQ(seen.count("1 0"), 3u);  // the others found it void
    EXPECT_EQ(s.stock(), "12/8/9/2");
    EXPECT_EQ(s.member(), "130/44");
}

TEST(InvoiceVoid, TheListHoldsTheDaysSalesThenInvoicedTopUps) {
    VoidSite s;
    s.sale("T2", "");
    s.sale("T1");
    // Rows that must stay out of the list: TV is void and TX is of another day. Among the top-ups
    // below, P2 has no invoice number and P3 is voided. A sale without a number, such as T2, is
    // listed all the same.
    s.exec("INSERT INTO OUTP (tradeno, tradedate, outmark) VALUES ('TV', ?, 1), ('TX', '2024-06-04', 0)",
           {s.day.toIso()});
    s.exec(
        "INSERT INTO PREOUT (cashino, datadate, cashpay, preamt, recpno) VALUES ('P1', ?, 80, 88, "
        "'AB00000002'), "
        "('P2', ?, 10, 10, ''), ('P3', ?, 10, 10, 'AB00000003')",
        {s.day.toIso(), s.day.toIso(), s.day.toIso()});
    s.exec("UPDATE PREOUT SET outmark = 1 WHERE cashino = 'P3'");
    db::DataSession ses(s.db());
    const std::string alias = createVoidList(ses, &hd::ui::showOutcome);
    ASSERT_FALSE(alias.empty());
    struct Case {
        bool prepay;
        std::vector<std::string> want;
    };
    // T2 was entered before T1 and comes first, so the sales are not sorted by number. The last
    // figure is 1 for a sale and 2 for a top-up. Both cases load the same list, so the second also
    // shows that a load replaces the earlier rows.
    for (const Case& c : {Case{true, {"T2||1", "T1|AB00000001|1", "P1|AB00000002|2"}},
                          Case{false, {"T2||1", "T1|AB00000001|1"}}}) {
        EXPECT_EQ(loadVoidList(ses, alias, s.day, {c.prepay, false}), static_cast<long long>(c.want.size()));
        std::vector<std::string> got;
        ses.at(alias).scan([&](db::Cursor& row) {
            got.push_back(std::string(cp950::rtrim(row.str("tradeno"))) + "|" +
                          std::string(cp950::rtrim(row.str("recpno"))) + "|" + row.str("tradechk"));
            return true;
        });
        EXPECT_EQ(got, c.want) << c.prepay;
    }
    ses.select(alias);
    ses.at(alias).goTop();
    // The net points of the first row, T2: 10 earned less 4 redeemed.
    EXPECT_EQ(ses.at(alias).num("pointqty"), Decimal(6));
}

TEST(InvoiceList, SelectsByRangeStateShiftAndModule) {
    VoidSite s;
    // The sales are entered out of sequence, and the expected lists have them as S1 S2 S3. S4 and
    // P2 are the voided ones.
    s.exec(
        "INSERT INTO OUTP (tradeno, tradedate, schno, recpno, taxamount, outmark) VALUES "
        "('S3', '2024-06-05', 'AB', 'AB00000003', 30, 0), ('S1', '2024-06-01', 'A', 'AB00000001', 10, 0), "
        "('S2', '2024-06-03', 'B', '', 20, 0), ('S4', '2024-06-03', 'A', 'AB00000004', 40, 1)");
    s.exec(
        "INSERT INTO PREOUT (cashino, datadate, schno, recpno, cashpay, outmark) VALUES "
        "('P1', '2024-06-02', 'A', 'AB00000005', 50, 0), ('P2', '2024-06-02', 'A', 'AB00000006', 60, 1)");
    db::DataSession ses(s.db());
    const std::string alias = createInvoiceList(ses, &hd::ui::showOutcome);
    ASSERT_FALSE(alias.empty());
    const Date d1 = *Date::fromYmd(2024, 6, 1), d3 = *Date::fromYmd(2024, 6, 3),
               d9 = *Date::fromYmd(2024, 6, 9);
    struct Case {
        std::optional<Date> from;
        Date to;
        std::string shift;
        bool voided, prepay;
        std::string want;
    };
    // Both ends of the range count: S2 of 3 June is found from that day and up to it. No start
    // date leaves the range open, and a start after the end finds nothing. Shift "A" also finds
    // S3, whose shift is 'AB', while "AB" leaves out the plain 'A' rows. The voided flag lists
    // voided documents instead of valid ones, not in addition. P1 of 2 June follows S3 of 5 June,
    // as top-ups come after the sales.
    for (const Case& c :
         {Case{std::nullopt, d9, "", false, true, "S1 S2 S3 P1"}, Case{d3, d9, "", false, false, "S2 S3"},
          Case{std::nullopt, d3, "", false, false, "S1 S2"},
          Case{std::nullopt, d9, "A", false, true, "S1 S3 P1"},
          Case{std::nullopt, d9, "AB", false, true, "S3"}, Case{std::nullopt, d9, "", true, true, "S4 P2"},
          Case{std::nullopt, d9, "", true, false, "S4"}, Case{d9, d1, "", false, true, ""}}) {
        loadInvoiceList(ses, alias, {c.from, c.to, c.shift, c.voided, c.prepay});
        std::string got;
        ses.at(alias).scan([&](db::Cursor& row) {
            got += (got.empty() ? "" : " ") + std::string(cp950::rtrim(row.str("tradeno")));
            return true;
        });
        EXPECT_EQ(got, c.want) << c.shift << c.voided << c.prepay;
    }
    // The last case left the list empty, so it is filled again before the fields of its first row,
    // S1, are checked.
    loadInvoiceList(ses, alias, {std::nullopt, d9, "", false, true});
    ses.at(alias).goTop();
    EXPECT_EQ(ses.at(alias).str("schno"), "A");
    EXPECT_EQ(ses.at(alias).num("taxamount"), Decimal(10));
    EXPECT_EQ(ses.at(alias).date("tradedate"), d1);
}

}  // namespace
