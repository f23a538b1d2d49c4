// Purchase posting without a window: stock per warehouse and in total, the moving-average cost,
// taxes, numbering, the stored version backed out under the lock, and the one stock move the
// cashier shares; on a real data file.
#include <gtest/gtest.h>

#include "core/globals.h"
#include "purchase_site.h"

using namespace hd;
using namespace hd::inventory;
using hdtest::PurchaseDoc;
using hdtest::PurchaseSite;

namespace {

// ---------------------------------------------------------------- average cost and stock

TEST(PurchasePosting, TheAverageCostOfANewPurchaseAndItsDeleteByTheRestoreSetting) {
    struct Case {
        const char* what;
        int taxmark;
        const char* restore;  // 5/71
        double costAfter, costAfterDelete;
    };
    const Case cases[] = {
        {"三聯, restored", 1, "1", 6.00, 5.00},
        {"三聯, kept", 1, "0", 6.00, 6.00},
        // Posted net of tax (Q2 = 66.67), backed out gross: not the cost it had.
        {"二聯, restored", 2, "1", 5.83, 4.66},
        {"零稅, restored", 3, "1", 6.00, 5.00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PurchaseSite site;
        site.flag("5", 71, c.restore);
        site.stock("G1", 10, 5.00);
        site.dgoods("W1", "G1", 10);
        ASSERT_EQ(site.save({.tradeno = "P1", .taxmark = c.taxmark, .lines = {{"G1", 10, 7.00}}}).outcome,
                  PurchaseResult::Saved);
        EXPECT_DOUBLE_EQ(site.cost("G1"), c.costAfter);
        EXPECT_DOUBLE_EQ(site.qty("G1"), 20);
        EXPECT_DOUBLE_EQ(site.wh("W1", "G1"), 20);
        ASSERT_EQ(site.remove("P1").outcome, PurchaseResult::Saved);
        EXPECT_DOUBLE_EQ(site.cost("G1"), c.costAfterDelete);
        EXPECT_DOUBLE_EQ(site.qty("G1"), 10);
        EXPECT_DOUBLE_EQ(site.wh("W1", "G1"), 10);
        EXPECT_EQ(site.count("SELECT COUNT(*) FROM INP WHERE _del = 0"), 0);
        EXPECT_EQ(site.count("SELECT COUNT(*) FROM IPITEM WHERE _del = 0"), 0);
    }
}

TEST(PurchasePosting, TheCostStaysWhereTheAverageWouldBeMeaningless) {
    struct Case {
        const char* what;
        double stock, cost, qty, price;
        double costAfter;
    };
    const Case cases[] = {
        {"stock -15 + 10: no stock to average over", -15, 5.00, 10, 7.00, 5.00},
        {"stock -5 + 10: the negative value counts", -5, 5.00, 10, 7.00, 9.00},
        {"a price of 0 into empty stock averages to 0", 0, 3.00, 10, 0, 3.00},
        {"a negative line lowers stock and averages", 10, 5.00, -4, 8.00, 3.00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PurchaseSite site;
        site.stock("G1", c.stock, c.cost);
        ASSERT_EQ(site.save({.tradeno = "P1", .taxmark = 3, .lines = {{"G1", c.qty, c.price}}}).outcome,
                  PurchaseResult::Saved);
        EXPECT_DOUBLE_EQ(site.cost("G1"), c.costAfter);
        EXPECT_DOUBLE_EQ(site.qty("G1"), c.stock + c.qty);
    }
}

TEST(PurchasePosting, BackingOutToAnEmptyStockLeavesTheCost) {
    PurchaseSite site;
    site.flag("5", 71, "1");
    site.stock("G1", 0, 0);
    ASSERT_EQ(site.save({.tradeno = "P1", .taxmark = 3, .lines = {{"G1", 10, 7.00}}}).outcome,
              PurchaseResult::Saved);
    EXPECT_DOUBLE_EQ(site.cost("G1"), 7.00);
    ASSERT_EQ(site.remove("P1").outcome, PurchaseResult::Saved);
    EXPECT_DOUBLE_EQ(site.qty("G1"), 0);
    EXPECT_DOUBLE_EQ(site.cost("G1"), 7.00);
}

TEST(PurchasePosting, EditsMoveQuantitiesAndTheCostOnlyByTheRestoreSetting) {
    for (const char* restore : {"0", "1"}) {
        SCOPED_TRACE(restore);
        PurchaseSite site;
        site.flag("5", 71, restore);
        site.stock("G1", 10, 5.00);
        site.dgoods("W1", "G1", 10);
        ASSERT_EQ(site.save({.tradeno = "P1", .taxmark = 3, .lines = {{"G1", 10, 7.00}}}).outcome,
                  PurchaseResult::Saved);
        // The price and quantity change, the warehouse too.
        ASSERT_EQ(site.save({.tradeno = "P1", .stno = "W2", .taxmark = 3, .lines = {{"G1", 5, 9.00}}}, false)
                      .outcome,
                  PurchaseResult::Saved);
        EXPECT_DOUBLE_EQ(site.qty("G1"), 15);
        EXPECT_DOUBLE_EQ(site.wh("W1", "G1"), 10);  // the stored lines left the old warehouse
        EXPECT_DOUBLE_EQ(site.wh("W2", "G1"), 5);   // the new ones entered the new one
        // '0': the cost of the first save stands; '1': restored to 5, then averaged (50 + 45) / 15.
        EXPECT_DOUBLE_EQ(site.cost("G1"), restore[0] == '0' ? 6.00 : 6.33);
        EXPECT_EQ(site.text("SELECT stno FROM INP WHERE tradeno = 'P1'"), "W2");
    }
}

TEST(PurchasePosting, DgoodsRowsAreAddedByEveryMoveAndUnknownGoodsMoveThemAlone) {
    PurchaseSite site;
    site.stock("G1", 0, 0);
    ASSERT_EQ(site.save({.tradeno = "P1", .lines = {{"G1", 3, 1}, {"NOTONFILE", 2, 1}}}).outcome,
              PurchaseResult::Saved);
    EXPECT_DOUBLE_EQ(site.wh("W1", "G1"), 3);
    EXPECT_DOUBLE_EQ(site.wh("W1", "NOTONFILE"), 2);
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM GOODS"), 1);  // no goods row is made
    // The rows go away by hand; backing the document out takes its goods out of the warehouse all
    // the same, so the warehouses add up to the total.
    site.exec("DELETE FROM DGOODS");
    ASSERT_EQ(site.remove("P1").outcome, PurchaseResult::Saved);
    EXPECT_EQ(site.dgoodsRows(), 2);
    EXPECT_DOUBLE_EQ(site.wh("W1", "G1"), -3);
    EXPECT_DOUBLE_EQ(site.qty("G1"), 0);
}

TEST(PurchasePosting, LinesWithoutGoodsOrQuantityGoAndTheRestAreStoredInLineOrder) {
    PurchaseSite site;
    for (const char* g : {"A", "B", "C"}) site.stock(g, 0, 0);
    PurchaseDoc d{.tradeno = "P1", .taxmark = 3};
    d.lines = {{"C", 1, 1, 3}, {"", 5, 1, 1}, {"A", 2, 1, 2}, {"B", 0, 1, 4}, {"B", -1, 1, 0}};
    ASSERT_EQ(site.save(d).outcome, PurchaseResult::Saved);
    std::vector<std::string> stored;
    site.db().query(
        hdtest::sql("SELECT goodno, line_no, tradeno, supno, tradedate FROM IPITEM WHERE _del = 0 "
                    "ORDER BY line_no"),
        {}, [&](const db::RowReader& r) {
            stored.push_back(r.text(0) + "@" + std::to_string(r.int64(1)) + " " + r.text(2) + " " +
                             r.text(4));
            return true;
        });
    // line_no 0 first, then 2 and 3; the blank goods and the quantity 0 dropped.
    EXPECT_EQ(stored,
              (std::vector<std::string>{"B@1 P1 2024-05-06", "A@2 P1 2024-05-06", "C@3 P1 2024-05-06"}));
    EXPECT_DOUBLE_EQ(site.qty("B"), -1);  // a negative quantity lowers stock
}

// ---------------------------------------------------------------- taxes

TEST(PurchaseTaxes, TheHeaderAndLineTaxesAddUp) {
    struct Case {
        int taxmark;
        bool typed;
        double typedTax;
        std::vector<std::pair<double, double>> lines;  // qty, price
        double tax, tamount, tax2;
        std::vector<double> taxamt;
    };
    const Case cases[] = {
        {1, false, 0, {{1, 100}}, 5, 105, 0, {5}},
        {2, false, 0, {{1, 105}}, 0, 105, 5, {5}},
        {3, false, 0, {{1, 100}}, 0, 100, 0, {0}},
        // Three lines of 10 at 5 %: each 0.5 rounds up to 1, the tax of 2 takes one back on the first.
        {1, false, 0, {{1, 10}, {1, 10}, {1, 10}}, 2, 32, 0, {0, 1, 1}},
        {1, true, 9, {{1, 100}}, 9, 109, 0, {9}},  // a typed tax stands
        {1, true, 0, {{1, 100}}, 5, 105, 0, {5}},  // kind 1 with none typed: computed
        {2, true, 0, {{1, 105}}, 0, 105, 5, {5}},
        // The difference skips a line of no value.
        {1, false, 0, {{0.5, 0}, {1, 10}, {1, 10}, {1, 10}}, 2, 32, 0, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taxmark);
        PurchaseSite site;
        site.flag("5", 69, c.typed ? "1" : "0");
        PurchaseDoc d{.tradeno = "P1", .taxmark = c.taxmark};
        int n = 0;
        for (auto [q, p] : c.lines) d.lines.push_back({"G" + std::to_string(++n), q, p});
        db::DataSession s(site.db());
        ASSERT_EQ(site.save(d).outcome, PurchaseResult::Saved);
        if (c.typed) {
            site.exec("UPDATE INP SET tax = ?", {c.typedTax});
            ASSERT_EQ(site.save(d, false).outcome, PurchaseResult::Saved);
        }
        (void)s;
        EXPECT_DOUBLE_EQ(site.num("SELECT tax FROM INP"), c.tax);
        EXPECT_DOUBLE_EQ(site.num("SELECT tamount FROM INP"), c.tamount);
        EXPECT_DOUBLE_EQ(site.num("SELECT tax2 FROM INP"), c.tax2);
        std::vector<double> taxamt;
        site.db().query(hdtest::sql("SELECT taxamt, taxrate FROM IPITEM WHERE _del = 0 ORDER BY line_no"), {},
                        [&](const db::RowReader& r) {
                            taxamt.push_back(r.real(0));
                            EXPECT_DOUBLE_EQ(r.real(1), 5);
                            return true;
                        });
        EXPECT_EQ(taxamt, c.taxamt);
    }
}

TEST(PurchaseTaxes, TermsAndRules) {
    EXPECT_EQ(paymentTerms(2, 30), "月結 30 天內期票");
    EXPECT_EQ(paymentTerms(1, 0), "貨到  0 天內期票");
    EXPECT_EQ(taxRateOf(Decimal(0)), Decimal(5));
    PurchaseSite site;
    site.flag("2", 205, "1");
    site.flag("2", 206, " ");
    core::globals().flags.setNmark("5", 73, 3, "   ");
    PurchaseRules r = PurchaseRules::inForce();
    EXPECT_EQ(r.newTaxKind, 2);
    EXPECT_EQ(r.newTaxRate, Decimal(5));
    EXPECT_EQ(r.currency, "NTD");
    core::globals().flags.setNmark("2", 205, 1, "7");
    core::globals().flags.setNmark("2", 206, 4, "  10");
    core::globals().flags.setNmark("5", 73, 3, "USD");
    r = PurchaseRules::inForce();
    EXPECT_EQ(r.newTaxKind, 0);  // no kind: no tax
    EXPECT_EQ(r.newTaxRate, Decimal(10));
    EXPECT_EQ(r.currency, "USD");
}

// ---------------------------------------------------------------- numbers

TEST(PurchaseNumbers, EachModeMakesItsNumberAndTakesItInsideTheSave) {
    struct Case {
        const char* mode;
        const char* head;
        const char* date;
        const char* dateFormat;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"0", "P", "2024-06-15", "0", "P00001", "P00002"},
        {"0", " ", "2024-06-15", "0", " 00001", " 00002"},  // a blank head: numbers begin with a blank
        {"2", "P", "2024-06-15", "0", "0113061501", "0113061502"},
        {"2", "P", "2024-06-15", "1", "2024061501", "2024061502"},
        {"3", "P", "2024-06-15", "0", "B13060001", "B13060002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + c.dateFormat);
        PurchaseSite site;
        site.flag("5", 76, c.mode);
        site.flag("5", 77, c.head);
        site.flag("", 31, c.dateFormat);
        const Date day = *Date::fromIso(c.date);
        const PurchaseRules r = PurchaseRules::inForce();
        EXPECT_EQ(previewPurchaseNumber(r, day).number, c.first);
        auto a = site.save({.date = c.date, .lines = {{"G", 1, 1}}});
        ASSERT_EQ(a.outcome, PurchaseResult::Saved);
        EXPECT_EQ(a.tradeno, c.first);
        EXPECT_EQ(previewPurchaseNumber(r, day).number, c.second);
        EXPECT_EQ(site.save({.date = c.date, .lines = {{"G", 1, 1}}}).tradeno, c.second);
        EXPECT_EQ(site.count("SELECT COUNT(DISTINCT tradeno) FROM IPITEM WHERE _del = 0"), 2);
    }
}

TEST(PurchaseNumbers, NumbersOnFileArePassedOverAndAFailedSaveGivesItsNumberBack) {
    PurchaseSite site;
    site.flag("5", 76, "0");
    site.flag("5", 77, "P");
    // A document typed as P00002 while the counter stood at P00000.
    site.flag("5", 76, "1");
    ASSERT_EQ(site.save({.tradeno = "P00002", .lines = {{"G", 1, 1}}}).outcome, PurchaseResult::Saved);
    site.flag("5", 76, "0");
    const PurchaseRules r = PurchaseRules::inForce();
    EXPECT_EQ(site.save({.lines = {{"G", 1, 1}}}).tradeno, "P00001");
    EXPECT_EQ(previewPurchaseNumber(r, {}).number, "P00003");  // P00002 is on file
    EXPECT_EQ(site.save({.lines = {{"G", 1, 1}}}).tradeno, "P00003");
    EXPECT_EQ(site.text("SELECT inpseqno FROM SEQNO"), "P00003");

    // A total the header cannot hold fails the save inside its transaction: the number is not used.
    auto bad = site.save({.lines = {{"G", 99999, 9999.99}}});
    EXPECT_EQ(bad.outcome, PurchaseResult::Failed);
    EXPECT_EQ(bad.said.kind, core::Outcome::Kind::Info);
    EXPECT_EQ(bad.said.message.rfind("存檔不成功,請重存!\n", 0), 0u) << bad.said.message;  // and why: the total named
    EXPECT_NE(bad.said.message.find("總計金額 (INP.tamount)超出範圍,最大 999,999,999,"), std::string::npos)
        << bad.said.message;
    EXPECT_EQ(site.text("SELECT inpseqno FROM SEQNO"), "P00003");
    EXPECT_EQ(site.save({.lines = {{"G", 1, 1}}}).tradeno, "P00004");
}

TEST(PurchaseNumbers, TypedAndDatedNumbersAreCheckedBeforeAnythingIsWritten) {
    PurchaseSite site;
    ASSERT_EQ(site.save({.tradeno = "X1", .lines = {{"G", 1, 1}}}).outcome, PurchaseResult::Saved);
    auto again = site.save({.tradeno = "X1", .lines = {{"G", 5, 1}}});
    EXPECT_EQ(again.outcome, PurchaseResult::Refused);
    EXPECT_EQ(again.said, core::Outcome::info("此編號已存在檔內", "tradeno"));
    auto blank = site.save({.tradeno = "", .lines = {{"G", 5, 1}}});
    EXPECT_EQ(blank.said, core::Outcome::info("進貨單號無法為空白,故不可存檔", "tradeno"));
    site.flag("5", 76, "2");
    auto undated = site.save({.date = "", .lines = {{"G", 5, 1}}});
    EXPECT_EQ(undated.outcome, PurchaseResult::Refused);
    EXPECT_DOUBLE_EQ(site.wh("W1", "G"), 1);
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM ISEQNO"), 0);
}

// ---------------------------------------------------------------- the stored version

TEST(PurchaseStored, AnEditBacksOutWhatIsStoredNowNotWhatTheWindowShowed) {
    PurchaseSite site;
    site.stock("G1", 0, 0);
    ASSERT_EQ(site.save({.tradeno = "P1", .lines = {{"G1", 10, 1}}}).outcome, PurchaseResult::Saved);
    // Station A opens the document for editing.
    db::DataSession a(site.db());
    db::Cursor& ah = a.use("INP_V", "inp_v");
    ah.setBuffering(db::Buffering::Row);
    db::Cursor& al = a.use("IPITEM_V", "ipitem_v");
    al.setBuffering(db::Buffering::Table);
    ASSERT_TRUE(ah.locateEqual({{"tradeno", db::Value("P1")}}));
    al.requery();
    // Station B saves it first with 4 more in another warehouse.
    ASSERT_EQ(site.save({.tradeno = "P1", .stno = "W2", .lines = {{"G1", 14, 1}}}, false).outcome,
              PurchaseResult::Saved);
    // A changes only the price (its warehouse and quantity as it read them) and saves last.
    al.goTop();
    al.replace("saleprice", db::Value(Decimal(2)));
    ah.replace("amount", db::Value(Decimal(20)));
    ASSERT_EQ(savePurchase(a, ah, al, false, PurchaseRules::inForce()).outcome, PurchaseResult::Saved);
    // The last save wins whole: its lines and warehouse are stored, and stock follows them.
    EXPECT_EQ(site.text("SELECT stno FROM INP WHERE tradeno = 'P1'"), "W1");
    EXPECT_DOUBLE_EQ(site.num("SELECT SUM(tradeqty) FROM IPITEM WHERE _del = 0"), 10);
    EXPECT_DOUBLE_EQ(site.wh("W1", "G1"), 10);
    EXPECT_DOUBLE_EQ(site.wh("W2", "G1"), 0);
    EXPECT_DOUBLE_EQ(site.qty("G1"), 10);
    // The window's cursors stand on the stored document.
    EXPECT_EQ(ah.str("tradeno"), "P1");
    EXPECT_FALSE(ah.hasChanges());
    EXPECT_EQ(al.recCount(), 1);
    // A delete backs out the stored lines, however stale the deleting window is.
    ASSERT_EQ(site.save({.tradeno = "P1", .lines = {{"G1", 3, 1}}}, false).outcome, PurchaseResult::Saved);
    ASSERT_EQ(site.remove("P1").outcome, PurchaseResult::Saved);
    EXPECT_DOUBLE_EQ(site.qty("G1"), 0);
    EXPECT_DOUBLE_EQ(site.wh("W1", "G1"), 0);
    EXPECT_EQ(site.remove("P1").outcome, PurchaseResult::Failed);  // gone already
}

// ---------------------------------------------------------------- the panel's defaults

TEST(PurchasePanel, GoodsByBarcodeOrNumberAndTheDefaultPrice) {
    PurchaseSite site;
    site.goods("A1", "a", {{"gbarcode", "B7"}, {"cost", 12.345}});
    site.goods("B7", "b", {{"cost", 1.0}});
    site.flag("", 251, "2");
    EXPECT_EQ(goodsForCode(site.db(), "B7", true), "A1");  // the barcode wins
    EXPECT_EQ(goodsForCode(site.db(), "B7", false), "B7");
    EXPECT_EQ(goodsForCode(site.db(), "A1", true), "A1");
    EXPECT_EQ(goodsForCode(site.db(), "ZZ", true), "");
    PurchaseRules r = PurchaseRules::inForce();
    EXPECT_EQ(defaultUnitPrice(site.db(), "A1", r), *Decimal::parse("12.35"));
    EXPECT_EQ(defaultUnitPrice(site.db(), "NONE", r), Decimal());
    r.lastPrice = true;
    EXPECT_EQ(defaultUnitPrice(site.db(), "A1", r), Decimal());
    ASSERT_EQ(site.save({.tradeno = "P1", .date = "2024-05-01", .lines = {{"A1", 1, 8}}}).outcome,
              PurchaseResult::Saved);
    ASSERT_EQ(site.save({.tradeno = "P0", .date = "2024-05-03", .lines = {{"A1", 1, 9}}}).outcome,
              PurchaseResult::Saved);
    ASSERT_EQ(site.save({.tradeno = "P2", .date = "2024-04-30", .lines = {{"A1", 1, 7}}}).outcome,
              PurchaseResult::Saved);
    EXPECT_EQ(defaultUnitPrice(site.db(), "A1", r), Decimal(9));  // the latest date, not number
}

// ---------------------------------------------------------------- the shared stock move

TEST(StockMove, KeyedAddsInsideTheCallersTransactionOnly) {
    PurchaseSite site;
    site.stock("G1", 5, 1);
    EXPECT_THROW(moveStock(site.db(), "W1", "G1", Decimal(1)), std::logic_error);
    ASSERT_TRUE(site.db().begin());
    moveStock(site.db(), "W1", "G1", Decimal(-2));             // a sale out of a warehouse with no row
    moveStock(site.db(), "W1", "G1", *Decimal::parse("0.5"));  // a return
    moveStock(site.db(), "W9", "G1", Decimal(-1));             // a stored document backed out
    site.db().rollback();
    EXPECT_DOUBLE_EQ(site.qty("G1"), 5);
    EXPECT_EQ(site.dgoodsRows(), 0);
    ASSERT_TRUE(site.db().begin());
    moveStock(site.db(), "W1", "G1", Decimal(-2));
    moveStock(site.db(), "W1", "G1", *Decimal::parse("0.5"));
    moveStock(site.db(), "W9", "G1", Decimal(-1));
    site.db().commit();
    EXPECT_DOUBLE_EQ(site.qty("G1"), 2.5);
    EXPECT_DOUBLE_EQ(site.wh("W1", "G1"), -1.5);
    // Whichever way the goods went, a warehouse without a row got one: the warehouses' moves add
    // up to the item's (5 on hand before any warehouse row, then -2.5).
    EXPECT_DOUBLE_EQ(site.wh("W9", "G1"), -1);
    EXPECT_EQ(site.dgoodsRows(), 2);
    EXPECT_EQ(warehouseStock(site.db(), "W1", "G1"), *Decimal::parse("-1.5"));
}

}  // namespace
