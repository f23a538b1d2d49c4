// The stock a return or a void puts back, on the data file and on the database server: into the
// warehouse of the cashier's open sale (a return) or of the sale (a void), its row appended where the
// warehouse had none, so the warehouses add up to the total.
#include "invoices/invoice_void.h"
#include "sales/returns.h"
#include "sales_site.h"
#include "support/engines.h"
#include "ui/forms/show_outcome.h"

using namespace hd;
using namespace hd::sales;
using hdtest::day;

namespace {

class ReturnStock : public ::testing::TestWithParam<std::string> {};

TEST_P(ReturnStock, TheGoodsGoBackIntoTheOpenSalesWarehouseRowOrNot) {
    struct Case {
        const char* what;
        const char* stno;                // the warehouse of the cashier's open sale
        std::vector<std::string> after;  // DGOODS as stno|goodno|quantity, in order
    };
    const Case cases[] = {
        {"the sale's warehouse: its row rises", "W1", {"W1|G1|2"}},
        {"a warehouse without a row: the row is appended", "W2", {"W1|G1|1", "W2|G1|1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HD_ENGINE_LOCATION(server);  // a database of its own for each case
        hdtest::SalesSite site(server);
        site.goods("G1", "咖啡", "飲料", "1");
        site.stock("W1", "G1", "1");
        site.sale({.tradeno = "R00001", .date = day(5, 6), .lines = {{"G1", "3", "50"}}});
        db::DataSession& s = site.session();
        const std::string work = createReturnsWork(s, &hd::ui::showOutcome);
        ASSERT_EQ(loadSaleLines(s, work, "R00001"), 1);
        db::Cursor& w = s.at(work);
        w.goTop();
        w.replace("tradeqty2", db::Value(Decimal(1)));
        ReturnRequest r;
        r.salesno = "S01";
        r.businessDate = day(5, 7);
        r.stno = c.stno;
        const ReturnOutcome out = saveReturns(s, work, r);
        ASSERT_EQ(out.kind, ReturnOutcome::Saved) << out.said.message;
        EXPECT_EQ(site.texts("SELECT stno, goodno, CAST(quantity AS INTEGER) FROM DGOODS WHERE _del = 0 "
                             "ORDER BY stno"),
                  c.after);
        // The warehouses add up to the total.
        EXPECT_EQ(site.count("SELECT CAST(quantity AS INTEGER) FROM GOODS"), 2);
        EXPECT_EQ(site.count("SELECT CAST(SUM(quantity) AS INTEGER) FROM DGOODS WHERE _del = 0"), 2);
    }
}

TEST_P(ReturnStock, AVoidPutsTheGoodsBackIntoTheSalesWarehouseWhetherItHasARowOrNot) {
    HD_ENGINE_LOCATION(server);
    hdtest::SalesSite site(server);
    site.goods("G1", "咖啡", "飲料", "1");
    site.stock("W1", "G1", "1");
    site.sale({.tradeno = "R00001", .date = day(5, 6), .lines = {{"G1", "3", "50"}}});
    site.db().execute("UPDATE OUTP SET stno = 'W2' WHERE tradeno = 'R00001'");
    EXPECT_EQ(invoices::voidDocument(site.db(), invoices::VoidKind::Sale, "R00001", {},
                                     invoices::VoidModules::fromSettings(), day(5, 7), "11:00")
                  .outcome,
              invoices::VoidOutcome::Voided);
    EXPECT_EQ(site.texts("SELECT stno, goodno, CAST(quantity AS INTEGER) FROM DGOODS WHERE _del = 0 ORDER BY stno"),
              (std::vector<std::string>{"W1|G1|1", "W2|G1|3"}));
    EXPECT_EQ(site.count("SELECT CAST(quantity AS INTEGER) FROM GOODS"), 4);
    EXPECT_EQ(site.count("SELECT CAST(SUM(quantity) AS INTEGER) FROM DGOODS WHERE _del = 0"), 4);
}

INSTANTIATE_TEST_SUITE_P(Engines, ReturnStock, ::testing::ValuesIn(hdtest::kEngines));

}  // namespace
