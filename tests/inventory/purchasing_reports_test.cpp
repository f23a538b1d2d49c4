// What the purchasing reports select and print: the purchase print in pages of ten, the stock
// lists stored and counted again, the purchase and payment lists and the supplier statement, read
// back from the PDF (and one workbook) that their layouts write.
#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>

#include "../platform/report/report_fixture.h"
#include "core/globals.h"
#include "core/numbers.h"
#include "inventory/period_report.h"
#include "inventory/psupde3.h"
#include "inventory/purchase_print.h"
#include "inventory/purchase_reports.h"
#include "inventory/stock_reports.h"
#include "platform/report/cursor_source.h"
#include "platform/report/layout.h"
#include "platform/report/outputs.h"
#include "purchase_site.h"
#include "ui/controls/controls.h"
#include "ui/controls/range_selectors.h"
#include "ui/reports/printer.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/report_dispatch.h"
#include "ui/reports/zdpreview.h"

using namespace hd;
using namespace hd::inventory;
using hdtest::PurchaseSite;

namespace {

// Joins the purchasing data site with a PDF printer, so a test can save documents, press a report
// window's button and search the text of the page that came out.
struct PrintSite : PurchaseSite, hdtest::PdfPrinter {
    // The last output is removed before the click. Otherwise a press that prints nothing would
    // hand back the previous report's text; this way it returns an empty string, which the no-data
    // checks below rely on.
    QString printOnce(ui::PrtSeter* bar) {
        QFile::remove(printed);
        bar->button("prtbtn")->click();
        return QFile::exists(printed) ? pdfText() : QString();
    }
    // Writes a purchase header straight into INP, past savePurchase: no lines are stored, no stock
    // moves and no tax is worked out. That lets a test set the month, the payment and the tax
    // fields to combinations of its own; a column that is not passed keeps whatever the insert
    // leaves in it.
    void inp(const std::string& no, const std::string& supno, const std::string& date,
             const std::string& month, double tamount, double paid,
             std::map<std::string, db::SqlValue> more = {}) {
        std::string cols = "tradeno, supno, tradedate, monthsec, tamount, moneypay",
                    marks = "?, ?, ?, ?, ?, ?";
        db::SqlParams p = {no, supno, date, month, tamount, paid};
        // The column list, the placeholders and the parameters must grow in step, since values are
        // bound by position. The keys of `more` go into the SQL text as they are, so they have to
        // be real INP column names.
        for (const auto& [k, v] : more) {
            cols += ", " + k;
            marks += ", ?";
            p.push_back(v);
        }
        exec("INSERT INTO INP (" + cols + ") VALUES (" + marks + ")", p);
    }
};

std::vector<std::string> column(db::DataSession& s, const std::string& alias, const char* field) {
    return hdtest::keys(s, alias, field);
}

// ---------------------------------------------------------------- the purchase print

TEST(PurchasePrint, LinesFillWholePagesOfTenAndTheTotalIsInWords) {
    PrintSite site;
    site.exec("INSERT INTO SUP (supno, supname, tel1, fax1) VALUES ('S1', '大德食品', '02-1', '02-2')");
    site.stock("G1", 0, 0, "紅茶包");
    // `lines` is what the document holds, `rows` what the print cursor must hold after padding,
    // and `filler` whether the marker row for the unused rest of the page is expected.
    struct Case {
        int lines;
        int rows;
        bool filler;
    };
    // 3 lines are padded to 10 rows and 13 to 20, with the marker among the added ones. 10 lines
    // fill the page exactly, so there is no room for a marker, and a document without lines gets
    // no rows at all, not a blank page of ten.
    for (const Case& c : {Case{3, 10, true}, Case{10, 10, false}, Case{13, 20, true}, Case{0, 0, false}}) {
        SCOPED_TRACE(c.lines);
        hdtest::PurchaseDoc d{.tradeno = "P" + std::to_string(c.lines), .supno = "S1"};
        for (int i = 0; i < c.lines; ++i) d.lines.push_back({"G1", 1, 100});
        if (c.lines == 0) d.lines.push_back({"", 0, 0});  // dropped at the save: a document without lines
        ASSERT_EQ(site.save(d).outcome, PurchaseResult::Saved);
        db::DataSession s(site.db());
        db::Cursor& h = s.use("INP_V", "inp_v");
        ASSERT_TRUE(h.locateEqual({{"tradeno", db::Value(d.tradeno)}}));
        db::Cursor& l = s.use("IPITEM_V", "ipitem_v");
        l.requery();
        // Gives back the alias of a cursor in the session, which is then read by name.
        const std::string rows = purchasePrintRows(s, l);
        std::vector<std::string> goods = column(s, rows, "goodno");
        EXPECT_EQ(static_cast<int>(goods.size()), c.rows);
        EXPECT_EQ(std::count(goods.begin(), goods.end(), "***以下空白***"), c.filler ? 1 : 0);
        if (c.filler) {
            // The index counts from 0, so the element at `c.lines` is the row right after the last
            // goods line: with 3 lines the marker is at index 3.
            EXPECT_EQ(goods[static_cast<size_t>(c.lines)], "***以下空白***");
        }

        // Reading the lines and building the print rows may leave another work area selected, so
        // the header is selected again before the window opens. The end of the loop checks that
        // printing leaves it selected.
        s.select("inp_v");
        PInputFmt w(s, QString::fromStdString(d.tradeno));
        w.show();
        const QString all = site.printOnce(w.printBar);
        ASSERT_TRUE(all.contains(QString::fromStdString("進貨單號:" + d.tradeno)))
            << all.toStdString() << site.lastMessage();
        EXPECT_TRUE(all.contains("大德食品"));
        const Decimal total = h.num("amount") + h.num("tax");
        // The expected words lose their blanks before the search, so they are matched as one
        // unbroken run of characters in the page text.
        EXPECT_TRUE(all.contains(QString::fromStdString(core::capprice(total)).remove(' ')))
            << core::capprice(total) << all.toStdString();
        // The document without lines has 0 rows and still prints one page, with its header and
        // total; 20 rows need two.
        const int pages = c.rows <= 10 ? 1 : 2;
        EXPECT_TRUE(all.contains(QString("第1頁/共%1頁").arg(pages))) << all.toStdString();
        EXPECT_EQ(all.contains("***以下空白***"), c.filler);
        EXPECT_EQ(s.selected(), "inp_v");
    }
}

// ---------------------------------------------------------------- stock

TEST(StockReports, TheGoodsListDropsOnlyZeroStockAndSumsBeforeIt) {
    PrintSite site;
    // One item in stock, one at exactly 0 and one below 0. The negative one must survive the
    // filter for zero stock, and the kind of G2 begins with the kind of G1 so that matching by
    // prefix shows.
    site.goods("G1", "紅茶", {{"kindno", "飲料"}, {"quantity", 10.0}, {"cost", 5.0}, {"listprice", 30.0}});
    site.goods("G2", "綠茶", {{"kindno", "飲料AB"}, {"quantity", 0.0}, {"cost", 4.0}, {"listprice", 20.0}});
    site.goods("G3", "蛋糕", {{"kindno", "點心"}, {"quantity", -2.0}, {"cost", 1.0}, {"listprice", 60.0}});
    db::DataSession s(site.db());
    GoodsStock all = selectGoodsStock(s, "G1", "G3", "", false);
    EXPECT_TRUE(all.any);
    // The sums add unit figures and do not multiply by quantity: costs 5 + 4 + 1 = 10 and prices
    // 30 + 20 + 60 = 110. The value of the stock would be 10 × 5 − 2 × 1 = 48.
    EXPECT_EQ(all.totcost, Decimal(10));  // zero stock counts in the sums
    EXPECT_EQ(all.totprice, Decimal(110));
    EXPECT_EQ(column(s, all.rows, "goodno"), (std::vector<std::string>{"G1", "G3"}));
    // The kind matches by its beginning, so G2 comes along, and the last argument now keeps zero
    // stock.
    EXPECT_EQ(column(s, selectGoodsStock(s, "G1", "G3", "飲料", true).rows, "goodno"),
              (std::vector<std::string>{"G1", "G2"}));
    GoodsStock none = selectGoodsStock(s, "G2", "G2", "", false);
    EXPECT_TRUE(none.any);  // found, then dropped: an empty list, no message
    EXPECT_EQ(s.at(none.rows).recCount(), 0);
    s.close(none.rows);

    PGqty w(s);
    w.show();
    // The window fills in the upper bound itself with the last goods number on file, so the first
    // print covers all three items.
    EXPECT_EQ(w.range->xendno->text(), "G3");
    const QString pdf = site.printOnce(w.printBar);
    EXPECT_TRUE(pdf.contains("貨品庫存明細")) << pdf.toStdString();
    EXPECT_TRUE(pdf.indexOf("紅茶") < pdf.indexOf("綠茶") && pdf.indexOf("綠茶") < pdf.indexOf("蛋糕"));
    EXPECT_TRUE(pdf.contains("共3項")) << pdf.toStdString();
    // Choice 2 leaves zero stock out; the print before it, with the window's initial choice,
    // listed the item with 0.
    w.zeroStock->setValue(2);
    EXPECT_FALSE(site.printOnce(w.printBar).contains("綠茶"));
    // A lower bound of G9 lies above the upper bound G3, so nothing is selected: no PDF is written
    // and the user gets a message instead.
    w.range->xbeginno->typeText("G9");
    EXPECT_TRUE(site.printOnce(w.printBar).isEmpty());
    EXPECT_EQ(site.lastMessage(), "W 無此資料");
}

TEST(StockReports, TheGoodsListShowsNoCostToAnAccountWithoutTheCostRight) {
    PrintSite site;
    site.flag("", 251, "2");
    site.goods("G1", "紅茶", {{"quantity", 3.0}, {"cost", 7.77}, {"listprice", 30.0}});
    db::DataSession s(site.db());
    PGqty w(s);
    w.show();
    // One window serves both runs, so the right has to be looked up at each print; a value
    // remembered when the window opened would show the cost in the second run too.
    for (int costmk : {1, 0}) {
        SCOPED_TRACE(costmk);
        core::globals()._xcost = costmk;
        const QString pdf = site.printOnce(w.printBar);
        EXPECT_TRUE(pdf.contains("紅茶")) << pdf.toStdString();
        // The cost column and the sum of the costs alike.
        EXPECT_EQ(pdf.count("7.77"), costmk ? 2 : 0) << pdf.toStdString();
    }
    // The right is a global, not part of this window or its session; it is put back so that a 0
    // does not carry over into what runs next.
    core::globals()._xcost = 1;
}

TEST(StockReports, TheWarehouseListStoredOrCountedUpToADay) {
    PrintSite site;
    site.exec("INSERT INTO STOCK (stno, stname) VALUES ('W1', '總倉'), ('W2', '二倉')");
    site.goods("G1", "紅茶", {{"kindno", "飲料"}});
    site.goods("G2", "綠茶", {{"kindno", "飲料AB"}});
    ASSERT_EQ(
        site.save(
                {.tradeno = "P1", .stno = "W1", .date = "2024-05-01", .lines = {{"G1", 10, 1}, {"G2", 4, 1}}})
            .outcome,
        PurchaseResult::Saved);
    ASSERT_EQ(
        site.save({.tradeno = "P2", .stno = "W2", .date = "2024-05-05", .lines = {{"G1", 3, 1}}}).outcome,
        PurchaseResult::Saved);
    // A sale on the 3rd out of W1; the stored stock moved with it.
    site.exec("INSERT INTO OUTP (tradeno, tradedate, stno) VALUES ('S1', '2024-05-03', 'W1')");
    // These inserts record the sale but move no stock, so the next statement takes the 2 off by
    // hand: 10 − 2 = 8. Stored and counted stock then agree, which the checks below depend on.
    site.exec("INSERT INTO OPITEM (tradeno, goodno, tradeqty) VALUES ('S1', 'G1', 2)");
    site.exec("UPDATE DGOODS SET quantity = 8 WHERE stno = 'W1' AND goodno = 'G1'");
    // A warehouse row with quantity 0 whose goods number has no GOODS row. It shows that the
    // stored list starts from the warehouse rows, and it gives the zero-stock filter something to
    // drop.
    site.dgoods("W1", "G9", 0);
    db::DataSession s(site.db());
    // Runs a query and renders each row as warehouse/goods=quantity:name. The query is taken by
    // value, so the caller can go on changing its own copy between runs.
    auto rows = [&](WarehouseStockQuery q) {
        std::vector<std::string> out;
        const std::string a = selectWarehouseStock(s, q);
        // An empty alias means that nothing was selected, and there is no cursor to scan or close.
        if (a.empty()) return out;
        s.at(a).scan([&](db::Cursor& r) {
            out.push_back(std::string(cp950::rtrim(r.str("stno"))) + "/" +
                          std::string(cp950::rtrim(r.str("goodno"))) + "=" + r.num("quantity").toString(0) +
                          ":" + std::string(cp950::rtrim(r.str("stname"))));
            return true;
        });
        s.close(a);
        return out;
    };
    WarehouseStockQuery all;
    // The lower bounds stay empty and ZZ sorts after every number used here, so nothing is cut off
    // by range.
    all.goodsTo = all.stockTo = "ZZ";
    // The order is by goods first and by warehouse within them: both G1 rows come before W1's G2.
    EXPECT_EQ(rows(all),
              (std::vector<std::string>{"W1/G1=8:總倉", "W2/G1=3:二倉", "W1/G2=4:總倉", "W1/G9=0:總倉"}));
    WarehouseStockQuery q = all;
    q.zeroStock = false;
    q.kind = "飲料";  // stored: every kind that begins with it
    EXPECT_EQ(rows(q), (std::vector<std::string>{"W1/G1=8:總倉", "W2/G1=3:二倉", "W1/G2=4:總倉"}));
    q.recompute = true;  // counted: the kind itself
    // Counted up to the 4th, G1 in W1 is 10 bought less 2 sold on the 3rd, so 8. W2's purchase on
    // the 5th is still to come, and G2 is out because its kind is not exactly the one asked for.
    q.upTo = *Date::fromIso("2024-05-04");
    EXPECT_EQ(rows(q), (std::vector<std::string>{"W1/G1=8:總倉"}));
    q.kind = "";
    // A day before the sale G1 is back at 10, although the stored figure is 8. With the kind
    // empty, G2 is counted as well.
    q.upTo = *Date::fromIso("2024-05-02");
    EXPECT_EQ(rows(q), (std::vector<std::string>{"W1/G1=10:總倉", "W1/G2=4:總倉"}));
    // Before the first document there are no moves to count, so no rows come back at all.
    q.upTo = *Date::fromIso("2024-04-30");
    EXPECT_EQ(rows(q), std::vector<std::string>{});

    PDgqty w(s);
    w.show();
    QString pdf = site.printOnce(w.printBar);
    EXPECT_TRUE(pdf.contains("類別:全部")) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains("小計")) << pdf.toStdString();
    // The first print had the subtotals and all kinds; the second drops the subtotals and narrows
    // to one kind, which the heading must name.
    w.noSubtotal->setChecked(true);
    w.kind->text1->typeText("飲料AB");
    pdf = site.printOnce(w.printBar);
    EXPECT_TRUE(pdf.contains("類別:飲料AB")) << pdf.toStdString();
    EXPECT_FALSE(pdf.contains("小計"));
    w.recompute->setChecked(true);
    // The field takes a date in the program's display format, so the day goes through showDate and
    // is not typed as ISO text. It lies before every document, which leaves the count empty.
    w.enddate->setText(QString::fromStdString(core::globals().showDate(*Date::fromIso("2024-04-01"))));
    EXPECT_TRUE(site.printOnce(w.printBar).isEmpty());
    EXPECT_EQ(site.lastMessage(), "W 無此資料");
}

// ---------------------------------------------------------------- purchases and payments

TEST(PurchaseReports, TheLinesCarryTheirDocumentsTaxOnceOnTheLast) {
    PrintSite site;
    site.exec("INSERT INTO SUP (supno, supname) VALUES ('S1', '大德食品')");
    site.stock("G1", 0, 0, "紅茶包");
    ASSERT_EQ(site.save({.tradeno = "P1",
                         .supno = "S1",
                         .date = "2023-12-30",
                         .lines = {{"G1", 1, 100}, {"G1", 2, 100}, {"G1", 3, 100}}})
                  .outcome,
              PurchaseResult::Saved);
    ASSERT_EQ(
        site.save({.tradeno = "P2", .supno = "S1", .date = "2024-01-02", .lines = {{"G1", 1, 40}}}).outcome,
        PurchaseResult::Saved);
    // The same day and amount as P2 but a supplier outside the bounds S1 to S1, so its line must
    // not turn up.
    ASSERT_EQ(
        site.save({.tradeno = "P3", .supno = "X9", .date = "2024-01-02", .lines = {{"G1", 1, 40}}}).outcome,
        PurchaseResult::Saved);
    db::DataSession s(site.db());
    // An empty from-date sets no lower limit, which brings in P1 from the year before.
    const std::string a = selectPurchaseLines(s, Date(), *Date::fromIso("2024-12-31"), "S1", "S1");
    std::vector<std::string> got;
    s.at(a).scan([&](db::Cursor& r) {
        got.push_back(std::string(cp950::rtrim(r.str("tradeno"))) + ":" + r.num("tax").toString(0) + ":" +
                      std::string(cp950::rtrim(r.str("supname"))) + ":" +
                      std::string(cp950::rtrim(r.str("goodname"))));
        return true;
    });
    // 600 × 5 % = 30 on the last of P1's three lines; P2 across the year end after it.
    EXPECT_EQ(got, (std::vector<std::string>{"P1:0:大德食品:紅茶包", "P1:0:大德食品:紅茶包",
                                             "P1:30:大德食品:紅茶包", "P2:2:大德食品:紅茶包"}));
    // The workbook of the layout: one row per line, the tax column as printed.
    s.select(a);
    auto layout = report::loadLayout(report::findLayout(ui::reportFolder(), "rpdayia"));
    ASSERT_TRUE(layout.ok()) << layout.errorText().toStdString();
    report::CursorRowSource src(s.at(a));
    const QString xlsx = QString::fromStdString((core::globals().workDir / "rpdayia.xlsx").string());
    report::RenderOptions o;
    // No window runs here, so the variables the layout expects are handed over by the test.
    o.values = {{"cQtydec", "0"}, {"cPridec", "2"}, {"cAmodec", "0"}, {"nTotpage", 1}, {"_xtitle", "店"}};
    auto r = report::writeXlsx(*layout.layout, src, xlsx, o);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const hdtest::Xlsx x = hdtest::readXlsx(xlsx);
    // One heading row and four lines. Sheet row 4 is therefore P1's third line, which carries the
    // tax, and row 5 is P2's.
    EXPECT_EQ(x.rowCount(), 5);
    EXPECT_EQ(x.text("J1"), "稅金");
    EXPECT_DOUBLE_EQ(x.number("J4"), 30);
    EXPECT_DOUBLE_EQ(x.number("J5"), 2);
    // Asks only that the document's tax is not repeated on its first line, since a repeat would
    // count it more than once in a sum over the column.
    EXPECT_NE(x.number("J2"), 30);
    EXPECT_EQ(x.text("B2"), "P1");
    EXPECT_EQ(x.text("B5"), "P2");
    // The cursor is closed before the window selects its own rows in the same session.
    s.close(a);

    PDayia w(s);
    w.show();
    // The window opens with no from-date, so its print reaches back to P1 as the selection above
    // did.
    EXPECT_TRUE(w.dateFrom->text().isEmpty());
    const QString pdf = site.printOnce(w.printBar);
    EXPECT_TRUE(pdf.contains("期間進貨明細")) << pdf.toStdString();
    EXPECT_TRUE(pdf.indexOf("P1") < pdf.indexOf("P2")) << pdf.toStdString();
}

TEST(PurchaseReports, PaymentsByTheirDayAnEmptyFromDateTakesTheUnpaid) {
    PrintSite site;
    site.exec("INSERT INTO SUP (supno, supname) VALUES ('S1', '甲'), ('S2', '乙')");
    // A and B share a payment day but differ in supplier, in the opposite order to their numbers,
    // so the sort orders can be told apart. B has a payment day with nothing paid: it is the day
    // that decides, not the amount.
    site.inp("A", "S2", "2024-05-01", "", 100, 100, {{"paydate", "2024-05-03"}});
    site.inp("B", "S1", "2024-05-01", "", 50, 0, {{"paydate", "2024-05-03"}});
    site.inp("C", "S1", "2024-05-02", "", 70, 0);                                // no payment date
    site.inp("D", "S3", "2024-05-02", "", 10, 10, {{"paydate", "2024-05-02"}});  // no SUP row
    site.inp("E", "T9", "2024-05-02", "", 10, 10, {{"paydate", "2024-05-02"}});  // outside the bounds
    db::DataSession s(site.db());
    const Date to = *Date::fromIso("2024-05-06");
    // C has no payment day and sorts first, then D on the 2nd. For the tie on the 3rd, way 1 puts
    // A before B as their numbers run, while way 2 puts B first because S1 comes before S2.
    EXPECT_EQ(column(s, selectPayments(s, Date(), to, "S1", "S3", 1), "tradeno"),
              (std::vector<std::string>{"C", "D", "A", "B"}));
    EXPECT_EQ(column(s, selectPayments(s, Date(), to, "S1", "S3", 2), "tradeno"),
              (std::vector<std::string>{"C", "D", "B", "A"}));
    // With a from-date given, C drops out: it has no payment day that could fall in the period.
    EXPECT_EQ(column(s, selectPayments(s, *Date::fromIso("2024-05-01"), to, "S1", "S3", 3), "tradeno"),
              (std::vector<std::string>{"D", "B", "A"}));
    // A supplier without a SUP row keeps its document in the list, with a blank name.
    EXPECT_EQ(column(s, selectPayments(s, Date(), to, "S3", "S3", 1), "supname"),
              std::vector<std::string>{""});

    PDaysis w(s);
    w.show();
    struct Case {
        int way;
        bool subtotals;
    };
    // Ways 1 and 2 print subtotals, way 3 does not.
    for (const Case& c : {Case{1, true}, Case{2, true}, Case{3, false}}) {
        SCOPED_TRACE(c.way);
        w.way->setValue(c.way);
        const QString pdf = site.printOnce(w.printBar);
        EXPECT_TRUE(pdf.contains("期間付款明細")) << pdf.toStdString();
        EXPECT_EQ(pdf.contains("小計"), c.subtotals) << pdf.toStdString();
    }
}

// ---------------------------------------------------------------- supplier statements

TEST(SupplierStatement, CarriedUnpaidMonthTotalsAndTheIncludedTaxSplit) {
    struct Split {
        const char* total;
        const char *net, *tax;
    };
    // The net is rounded to whole units and the tax is the rest, so the two add up to the total:
    // 100 / 1.05 = 95.24 gives 95 and 5, and 10 / 1.05 = 9.52 gives 10 and 0. The negative total
    // is expected as −94 and −6, which is not the mirror of 95 and 5.
    for (const Split& c : {Split{"105", "100", "5"}, Split{"100", "95", "5"}, Split{"1000", "952", "48"},
                           Split{"10", "10", "0"}, Split{"-100", "-94", "-6"}}) {
        auto [net, tax] = splitIncludedTax(*Decimal::parse(c.total));
        EXPECT_EQ(net, *Decimal::parse(c.net)) << c.total;
        EXPECT_EQ(tax, *Decimal::parse(c.tax)) << c.total;
    }

    PrintSite site;
    site.exec(
        "INSERT INTO SUP (supno, supname, tel1, fax1, addresss) VALUES ('S1', '大德食品', '02-1', '02-2', "
        "'台北')");
    site.inp("E1", "S1", "2024-04-10", "011304", 200, 50);
    site.inp("E2", "S1", "2024-04-11", "011304", 100, 100);            // paid in full: nothing carried
    site.inp("E3", "S1", "2024-03-01", "", 30, 0, {{"exrate", 2.0}});  // a blank month is earlier
    site.inp("L1", "S1", "2024-06-01", "011306", 999, 0);              // later: never counted
    // M1 has its tax inside the amount and is split into 95 + 5 for the totals. M2 is paid in
    // full, so it counts in the totals but gets no row. M3 carries the mark that makes its amount
    // and tax count as minus.
    site.inp("M1", "S1", "2024-05-03", "011305", 100, 0, {{"taxmark", 2}, {"amount", 100.0}});
    site.inp("M2", "S1", "2024-05-02", "011305", 1050, 1050,
             {{"taxmark", 1}, {"amount", 1000.0}, {"tax", 50.0}});
    site.inp("M3", "S1", "2024-05-01", "011305", 105, 0,
             {{"taxmark", 1}, {"amount", 100.0}, {"tax", 5.0}, {"discount", 5.0}, {"clsmark", "a"}});
    site.inp("N1", "S2", "2024-04-01", "011304", 40, 0);  // no SUP row, only carried
    site.exec("INSERT INTO SUP (supno, supname) VALUES ('S3', '丙')");
    site.inp("Q1", "S3", "2024-05-01", "011305", 10, 10);  // nothing open, nothing carried
    db::DataSession s(site.db());
    // The suppliers come from the purchases, not from SUP: S2 is listed without a SUP row. S3 is
    // listed too, though its statement turns out empty.
    EXPECT_EQ(statementSuppliers(site.db(), "", "ZZ"), (std::vector<std::string>{"S1", "S2", "S3"}));
    EXPECT_EQ(statementSuppliers(site.db(), "S2", "S9"), (std::vector<std::string>{"S2", "S3"}));

    SupplierStatement st = buildStatement(s, "S1", "011305", 0);
    EXPECT_EQ(st.supname, "大德食品");
    EXPECT_EQ(st.predebt, Decimal(210));  // 150 + 30 × 2
    EXPECT_EQ(st.predent, Decimal(200));
    EXPECT_EQ(st.amount, Decimal(995));  // 95 + 1000 − 100
    EXPECT_EQ(st.tax, Decimal(50));      // 5 + 50 − 5
    // The figures tie together: 210 carried + 995 + 50 − 1055 = 200, the `predent` above. 1055 is
    // the month's one payment of 1050 and its one discount of 5.
    EXPECT_EQ(st.totpay, Decimal(1055));
    ASSERT_FALSE(st.rows.empty());
    std::vector<std::string> rows;
    s.at(st.rows).scan([&](db::Cursor& r) {
        rows.push_back(std::string(cp950::rtrim(r.str("tradeno"))) + ":" + r.num("tamount").toString(0) +
                       ":" + std::string(cp950::rtrim(r.str("clsmark"))) + ":" + r.num("tax").toString(0));
        return true;
    });
    // The stored amount and tax on the rows; the split only in the totals.
    EXPECT_EQ(rows, (std::vector<std::string>{"上期未付:210:u:0", "M3:105:a:5", "M1:100::0"}));
    s.close(st.rows);
    SupplierStatement only = buildStatement(s, "S2", "011305", 0);
    EXPECT_EQ(only.supname, "");
    EXPECT_EQ(column(s, only.rows, "tradeno"), std::vector<std::string>{"上期未付"});
    // An empty alias tells the caller to skip this supplier; S3's one document is paid and nothing
    // is carried over.
    EXPECT_TRUE(buildStatement(s, "S3", "011305", 0).rows.empty());
    SupplierStatement fresh =
        buildStatement(s, "S1", "011304", 0);  // open in the month, nothing earlier but E3
    EXPECT_EQ(fresh.predebt, Decimal(60));
    s.close(fresh.rows);

    PSupde3 w(s);
    w.show();
    w.month->text1->setText("011305");
    // One report run a supplier: each its own preview, shown after the previous one closed.
    int statements = 0;
    // Previews are counted, not shown, so the run goes from one supplier to the next without
    // waiting for anyone to close a window.
    ui::reportUi().showPreview = [&](ui::ZdPreview&) { ++statements; };
    w.printBar->button("prvbtn")->click();
    EXPECT_EQ(statements, 2);  // S1 and S2; S3 has nothing to say
    // Printed, the last statement is S2's: its carried row alone, its name blank.
    const QString pdf = site.printOnce(w.printBar);
    EXPECT_TRUE(pdf.contains("廠商對帳單")) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains("廠商:S2")) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains("上期未付")) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains("對帳月份:011305")) << pdf.toStdString();
    // F4 between suppliers ends the run: only the first is shown.
    statements = 0;
    int checks = 0;
    // The first two questions are answered with no and the third with yes, which lets S1 through
    // and stops the run before S2 is shown.
    w.stopAsked = [&] { return ++checks > 2; };
    w.printBar->button("prvbtn")->click();
    EXPECT_EQ(statements, 1);
    // No purchase belongs to a supplier from S4 to S5. The stop above still answers yes by now,
    // and the message that nothing was found is expected all the same.
    w.range->xbeginno->typeText("S4");
    w.range->xendno->typeText("S5");
    site.printOnce(w.printBar);
    EXPECT_EQ(site.lastMessage(), "S 無此查詢資料");
}

}  // namespace
