// The stock rebuild and the counting rule it shares with the stock-per-warehouse report, and
// stations saving purchases and sales of one item at once; on real data files.
#include <gtest/gtest.h>

#include <set>

#include "core/globals.h"
#include "core/init.h"
#include "core/task.h"
#include "purchase_site.h"
#include "schema/schema.h"
#include "support/child_processes.h"
#include "support/tempdir.h"
#include "ui/forms/show_outcome.h"

using namespace hd;
using namespace hd::inventory;
using hdtest::PurchaseSite;

namespace {

struct DocSite : PurchaseSite {
    void sale(const std::string& tradeno, const std::string& stno, int outmark, int stmark,
              const std::string& date = "2024-05-06") {
        exec("INSERT INTO OUTP (tradeno, stno, outmark, stmark, tradedate) VALUES (?, ?, ?, ?, ?)",
             {tradeno, stno, int64_t{outmark}, int64_t{stmark}, date});
    }
    void saleLine(const std::string& tradeno, const std::string& goodno, double qty) {
        exec("INSERT INTO OPITEM (tradeno, goodno, tradeqty, pkno) VALUES (?, ?, ?, ?)",
             {tradeno, goodno, qty, int64_t{++lineKey}});
    }
    int lineKey = 0;
    void purchase(const std::string& tradeno, const std::string& stno,
                  const std::string& date = "2024-05-06") {
        exec("INSERT INTO INP (tradeno, stno, tradedate) VALUES (?, ?, ?)", {tradeno, stno, date});
    }
    void purchaseLine(const std::string& tradeno, const std::string& goodno, double qty) {
        exec("INSERT INTO IPITEM (tradeno, goodno, tradeqty) VALUES (?, ?, ?)", {tradeno, goodno, qty});
    }
    // Every DGOODS row as "stno/goodno=quantity", in code order.
    std::vector<std::string> dgoodsList() {
        std::vector<std::string> out;
        db().query(
            hdtest::sql("SELECT stno, goodno, quantity FROM DGOODS WHERE _del = 0 ORDER BY stno, goodno"), {},
            [&](const db::RowReader& r) {
                out.push_back(r.text(0) + "/" + r.text(1) + "=" +
                              Decimal::fromDouble(r.real(2), 3).toString());
                return true;
            });
        return out;
    }
    // The documents of the counting rule's cases.
    void documents() {
        stock("A", 99, 1);
        stock("B", 99, 1);
        stock("C", 99, 1);     // in no line: ends at 0
        dgoods("W9", "C", 7);  // a pair no line has: goes
        purchase("P1", "W1", "2024-05-01");
        purchaseLine("P1", "A", 10);
        purchaseLine("P1", "B", 4);
        purchaseLine("P1", "Z", 3);      // goods not on file: its rows all the same
        purchaseLine("NOHEAD", "A", 2);  // no header: a blank warehouse
        sale("S1", "W1", 0, 0, "2024-05-02");
        saleLine("S1", "A", 3);
        saleLine("S1", "B", 4);  // nets W1/B to 0: the row stays
        sale("S2", "W1", 1, 0);  // void
        saleLine("S2", "A", 100);
        sale("S3", "W1", 0, 1);  // restocked
        saleLine("S3", "A", 100);
        sale("S4", "W2", 0, 0, "2024-05-03");  // a return into W2
        saleLine("S4", "A", -2.5);
        saleLine("NOSALE", "A", 50);  // no header: nothing
        // Deleted rows count for nothing.
        purchase("PX", "W1");
        purchaseLine("PX", "A", 1000);
        exec("UPDATE IPITEM SET _del = 1 WHERE tradeno = 'PX'");
        exec("UPDATE INP SET _del = 1 WHERE tradeno = 'PX'");
    }
};

TEST(StockRebuild, RecomputesEveryPairAndEveryItemFromTheDocuments) {
    DocSite site;
    site.documents();
    const RebuildResult r = rebuildStock(site.db());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(site.dgoodsList(),
              (std::vector<std::string>{"/A=2", "W1/A=7", "W1/B=0", "W1/Z=3", "W2/A=2.5"}));
    EXPECT_DOUBLE_EQ(site.qty("A"), 11.5);
    EXPECT_DOUBLE_EQ(site.qty("B"), 0);
    EXPECT_DOUBLE_EQ(site.qty("C"), 0);
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM GOODS"), 3);  // no row for Z
    // Run again: the same figures, in the same rows. A row left marked deleted by an older
    // rebuild, and a pair's second row, go for good; nothing is left behind however often it runs.
    site.exec("INSERT INTO DGOODS (stno, goodno, quantity, _del) VALUES ('W1', 'A', 99, 1)");
    site.exec("INSERT INTO DGOODS (stno, goodno, quantity) VALUES ('W1', 'B', 5)");
    auto recnos = [&] {
        std::vector<std::string> out;
        site.db().query(hdtest::sql("SELECT _recno, stno, goodno FROM DGOODS WHERE _del = 0 ORDER BY _recno"),
                        {}, [&](const db::RowReader& r) {
                            out.push_back(r.text(0) + " " + r.text(1) + "/" + r.text(2));
                            return true;
                        });
        return out;
    };
    const std::vector<std::string> first = recnos();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(rebuildStock(site.db()).ok);
    EXPECT_EQ(site.dgoodsList(),
              (std::vector<std::string>{"/A=2", "W1/A=7", "W1/B=0", "W1/Z=3", "W2/A=2.5"}));
    std::vector<std::string> kept = first;
    kept.pop_back();  // the second W1/B
    EXPECT_EQ(recnos(), kept);
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM DGOODS"), 5);
    // A new document: its pair gets a row, a pair that no line counts any more loses its own.
    site.purchase("P2", "W3");
    site.purchaseLine("P2", "B", 1);
    site.exec("UPDATE IPITEM SET _del = 1 WHERE goodno = 'Z'");
    ASSERT_TRUE(rebuildStock(site.db()).ok);
    EXPECT_EQ(site.dgoodsList(),
              (std::vector<std::string>{"/A=2", "W1/A=7", "W1/B=0", "W2/A=2.5", "W3/B=1"}));
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM DGOODS"), 5);
}

// The rebuild in its task counts its bar in the dates of the sales (5/2 to 5/6), and a cancel in
// the middle leaves the stock as it was.
TEST(StockRebuild, InItsTaskCountsTheDatesOfTheSalesAndACancelKeepsNothing) {
    DocSite site;
    site.documents();
    std::vector<long long> totals;
    core::setTaskWatch([&](core::TaskControl& t) {
        const core::TaskControl::State st = t.state();
        if (totals.empty() || totals.back() != st.total) totals.push_back(st.total);
        if (st.done == 2) t.cancel();
    });
    EXPECT_FALSE(rebuildStockInBackground(site.db()).has_value());
    core::setTaskWatch({});
    EXPECT_EQ(totals, (std::vector<long long>{5}));
    EXPECT_EQ(site.dgoodsList(), (std::vector<std::string>{"W9/C=7"}));
    EXPECT_DOUBLE_EQ(site.qty("A"), 99);
    const std::optional<RebuildResult> r = rebuildStockInBackground(site.db());
    ASSERT_TRUE(r && r->ok);
    EXPECT_DOUBLE_EQ(site.qty("A"), 11.5);
}

TEST(StockRebuild, NoDocumentsEmptiesTheStock) {
    DocSite site;
    site.stock("A", 5, 1);
    site.dgoods("W1", "A", 5);
    ASSERT_TRUE(rebuildStock(site.db()).ok);
    EXPECT_EQ(site.dgoodsRows(), 0);
    EXPECT_DOUBLE_EQ(site.qty("A"), 0);
}

TEST(StockCount, TheReportCountsAsTheRebuildWithinItsScope) {
    DocSite site;
    site.documents();
    db::DataSession s(site.db());
    auto rows = [&](const StockScope& sc) {
        std::vector<std::string> out;
        const std::string a = countStock(s, sc);
        s.at(a).scan([&](db::Cursor& c) {
            out.push_back(c.str("stno") + "/" + c.str("goodno") + "=" + c.num("quantity").toString());
            return true;
        });
        s.close(a);
        return out;
    };
    // Without a header a purchase line does not count here; otherwise the rebuild's pairs.
    EXPECT_EQ(rows({.headerlessPurchases = false}),
              (std::vector<std::string>{"W1/A=7", "W2/A=2.5", "W1/B=0", "W1/Z=3"}));
    EXPECT_EQ(rows({.upTo = *Date::fromIso("2024-05-01"), .headerlessPurchases = false}),
              (std::vector<std::string>{"W1/A=10", "W1/B=4", "W1/Z=3"}));
    EXPECT_EQ(rows({.upTo = *Date::fromIso("2024-04-30"), .headerlessPurchases = false}),
              std::vector<std::string>{});
    EXPECT_EQ(rows({.goods = {{"B", "Z"}}, .stock = {{"W1", "W1"}}, .headerlessPurchases = false}),
              (std::vector<std::string>{"W1/B=0", "W1/Z=3"}));
    // The goods and warehouse data come along.
    const std::string a = countStock(s, {.goods = {{"A", "A"}}, .headerlessPurchases = false});
    db::Cursor& c = s.at(a);
    EXPECT_EQ(c.str("goodname"), "A");
    EXPECT_EQ(c.def().field("quantity")->decimals(), 3);
    s.close(a);
}

// ---------------------------------------------------------------- stations at once

TEST(StockStations, PurchasesAndSalesOfOneItemSavedAtOnceLoseNoMoveAndNoNumber) {
    hdtest::TempDir dir;
    core::setDataCatalogue(&schema::catalogue());
    ASSERT_TRUE(core::Init1(dir.path(), core::Program::Hourdesk, &hd::ui::showOutcome).ok);
    core::globals().data->execute(
        hdtest::sql("INSERT INTO GOODS (goodno, quantity, cost) VALUES ('G1', 0, 0)"));
    core::Init0();
    const QString folder = QString::fromStdString(dir.path().string());
    const auto lines = hdtest::runAtOnce("stock_child", {{folder, "purchase", "15"},
                                                         {folder, "purchase", "15"},
                                                         {folder, "purchase", "15"},
                                                         {folder, "sale", "20"},
                                                         {folder, "rebuild", "5"}});
    std::set<std::string> numbers;
    size_t done = 0;
    for (const std::string& l : lines) {
        if (l.rfind("msg ", 0) == 0) {  // a station waiting for another's lock, and nothing else
            EXPECT_NE(l.find("鎖定"), std::string::npos) << l;
            continue;
        }
        ++done;
        if (l != "sold" && l != "rebuilt") numbers.insert(l);
    }
    EXPECT_EQ(done, 70u);
    EXPECT_EQ(numbers.size(), 45u);  // no number handed out twice
    ASSERT_TRUE(core::Init1(dir.path(), core::Program::Hourdesk, &hd::ui::showOutcome).ok);
    db::Database& db = *core::globals().data;
    auto real = [&](const char* sql) {
        double v = -1;
        db.query(hdtest::sql(sql), {}, [&](const db::RowReader& r) {
            v = r.real(0);
            return false;
        });
        return v;
    };
    // 45 purchases of two each, 20 sales of one: every move counted, also by the rebuilds that
    // ran among them (each either counts a document or comes before its save).
    EXPECT_DOUBLE_EQ(real("SELECT quantity FROM GOODS WHERE goodno = 'G1'"), 70);
    EXPECT_DOUBLE_EQ(real("SELECT quantity FROM DGOODS WHERE stno = 'W1' AND goodno = 'G1' AND _del = 0"),
                     70);
    EXPECT_DOUBLE_EQ(real("SELECT COUNT(*) FROM DGOODS WHERE _del = 0"), 1);
    EXPECT_DOUBLE_EQ(real("SELECT COUNT(*) FROM IPITEM WHERE _del = 0"), 90);
    EXPECT_EQ(*numbers.rbegin(), "P00045");
    core::Init0();
}

}  // namespace
