// The sale document's rules: amounts, tax, payments, the invoice amount and the e-invoice amounts as
// a table of sales; line keys on the buffered views of a real data file.
#include "documents/sale_document.h"

#include <gtest/gtest.h>

#include "../cashier/fixture.h"

using namespace hd;
using namespace hd::cashier;
using hdtest::dec;

namespace {

// One row of the sale table. The rows below are filled by position, so a field added or moved here
// shifts the meaning of each row. Amounts stay text until dec() reads them, which keeps fractions
// such as 33.3 exact instead of passing through a double.
struct SaleCase {
    const char* what;
    // lines: quantity and unit price; the tax kind, rate, buyer number
    std::vector<std::pair<const char*, const char*>> lines;
    const char* kind;
    const char* rate;
    bool buyer;
    const char* othpay2;  // prepayment used, kept off the invoice
    // expected
    const char* amount;
    // The tax added on top of amount, so 0 where the prices already contain it; tax3 below is the
    // e-invoice's own figure and can differ, as in the buyer row with 0 here and 10 there.
    const char* tax;
    const char* tamount;
    const char* taxamount;
    const char* tax3;
    const char* saleamo;
    const char* zeroamo;
};

// Each row runs through the calls in dependency order: the kind text gives the tax mark, the lines
// give the amount, amount and mark give the added tax, and their sum feeds both the invoice amount
// and the e-invoice split.
TEST(SaleDocument, AmountsTaxAndEinvoiceAmountsOfSales) {
    // Amount decimals 0, tax decimals 2. T is the sum of tax2price × quantity.
    const SaleCase cases[] = {
        {"triplicate: tax on top",
         {{"2", "105"}, {"1", "-10"}},
         "三聯",
         "5",
         false,
         "0",
         "200",
         "10",
         "210",
         "210",
         "10",
         "200",
         "0"},
        {"duplicate without buyer: tax inside",
         {{"3", "33.3"}},
         "二聯",
         "5",
         false,
         "0",
         "100",
         "0",
         "100",
         "100",
         "0",
         "100",
         "0"},
        {"duplicate with buyer: net line prices",
         {{"1", "105"}, {"2", "52.5"}},
         "二聯",
         "5",
         true,
         "0",
         "210",
         "0",
         "210",
         "210",
         "10",
         "200",
         "0"},
        {"zero-rated", {{"4", "25"}}, "零稅", "5", false, "0", "100", "0", "100", "100", "0", "0", "100"},
        {"another kind text is zero-rated",
         {{"1", "80"}},
         "",
         "5",
         false,
         "0",
         "80",
         "0",
         "80",
         "80",
         "0",
         "0",
         "80"},
        {"prepayment off the invoice",
         {{"1", "300"}},
         "二聯",
         "5",
         false,
         "120",
         "300",
         "0",
         "300",
         "180",
         "0",
         "180",
         "0"},
        {"prepayment above the total: never negative",
         {{"1", "300"}},
         "二聯",
         "5",
         false,
         "500",
         "300",
         "0",
         "300",
         "0",
         "0",
         "0",
         "0"},
        {"buyer and prepayment: E net of tax",
         {{"1", "210"}},
         "二聯",
         "5",
         true,
         "105",
         "210",
         "0",
         "210",
         "105",
         "10",
         "100",
         "0"},
    };
    for (const SaleCase& c : cases) {
        SCOPED_TRACE(c.what);
        const int taxmark = taxmarkOf(c.kind);
        const Decimals d{0, 2, 0, 2};
        std::vector<LineValues> lines;
        Decimal lineTotal;
        for (const auto& [qty, price] : c.lines) {
            // The third value is the line's minutes, which play no part in these amounts.
            lines.push_back({dec(qty), dec(price), Decimal()});
            // Summed beside the amount because a buyer's line prices are taken net of tax: 105 and
            // 52.5 at 5% become 100 and 50, so 1 × 100 + 2 × 50 = 200, the saleamo expected, while
            // the amount stays 210.
            lineTotal += tax2price(dec(price), dec(c.rate), c.buyer, d.tax) * dec(qty);
        }
        // The amount has no decimals here: 3 × 33.3 = 99.9 becomes 100.
        const Decimal amount = sumLines(lines, d).amount;
        const Decimal tax = addedTax(taxmark, amount, dec(c.rate), d.amount);
        const Decimal tamount = amount + tax;
        EXPECT_EQ(amount, dec(c.amount));
        EXPECT_EQ(tax, dec(c.tax));
        EXPECT_EQ(tamount, dec(c.tamount));
        // With true the prepayment comes off the total, 300 - 120 = 180, and the result stops at 0
        // when 500 is set against 300.
        EXPECT_EQ(taxamount(tamount, dec(c.othpay2), true), dec(c.taxamount));
        const EinvoiceAmounts e = einvoiceAmounts({taxmark, c.buyer, amount, tax, tamount, dec(c.rate),
                                                   lineTotal, notInvoiced(tamount, dec(c.othpay2), true)},
                                                  d.amount);
        EXPECT_EQ(e.tax3, dec(c.tax3));
        EXPECT_EQ(e.saleamo, dec(c.saleamo));
        EXPECT_EQ(e.zeroamo, dec(c.zeroamo));
    }
    // The prepayment counts only while it is kept off the invoice.
    EXPECT_EQ(taxamount(dec("300"), dec("120"), false), dec("300"));
    // The empty kind does not count as zero-rated by its text, although the table expects its
    // amount in zeroamo: the two answers differ and both are held here.
    EXPECT_FALSE(zeroRated(""));
    EXPECT_TRUE(zeroRated("零稅"));
}

TEST(SaleDocument, LineRoundingPaymentsAndShownValues) {
    // Each line is rounded before the lines are summed: 3 × 0.335 twice is 1.01 + 1.01.
    EXPECT_EQ(
        sumLines({{dec("3"), dec("0.335"), dec("30")}, {dec("3"), dec("0.335"), dec("30")}}, {0, 3, 2, 0})
            .amount,
        dec("2.02"));
    // Minutes belong to one unit and are multiplied by the quantity, 1.5 × 45.
    EXPECT_EQ(sumLines({{dec("1.5"), dec("1"), dec("45")}}, {0, 0, 0, 0}).minutes,
              dec("68"));  // 67.5 rounded
    // Hours are shown as a decimal fraction, not as hours and minutes: 90 minutes is 1.50.
    EXPECT_EQ(hoursText(dec("90")), "(1.50)");
    EXPECT_EQ(hoursText(dec("0")), "(0.00)");
    EXPECT_EQ(lineDiscrate(dec("90"), dec("120")), dec("75"));
    // A zero list price gives a zero rate instead of a division by zero.
    EXPECT_EQ(lineDiscrate(dec("90"), Decimal()), Decimal());

    Payments p;
    p.cashpay = dec("500");
    p.crdpay = dec("100");
    p.othpay3 = dec("20");
    p.discount = dec("10");
    p.debtamt = dec("50");
    // The discount and the debt count towards covering the sale: 500 + 100 + 20 + 10 + 50 = 680,
    // so 680 is the last total covered.
    EXPECT_TRUE(paymentCovers(p, dec("680")));
    EXPECT_FALSE(paymentCovers(p, dec("681")));
    // Change is what the payments exceed the total by, 680 - 600.
    EXPECT_EQ(retcash(p, dec("600")), dec("80"));
    // The total less discount and debt, 600 - 10 - 50; the 420 on the next line equals the cash of
    // 500 less the 80 of change.
    EXPECT_EQ(moneypay(p, dec("600")), dec("540"));
    EXPECT_EQ(muamt(p, dec("600")), dec("420"));

    // The stored list puts the slash before each number, the page list after each, so the two
    // texts are not interchangeable.
    EXPECT_EQ(appendInvoiceNumber(appendInvoiceNumber("", "AB00000001"), "AB00000002"),
              "/AB00000001/AB00000002");
    EXPECT_EQ(invoicePageList({"AB00000001", "AB00000002"}), "AB00000001/AB00000002/");
    EXPECT_EQ(taxKindOfSetting("1"), "二聯");
    EXPECT_EQ(taxKindOfSetting("7"), "");
    EXPECT_EQ(taxKindText(taxmarkOf("三聯")), "三聯");
}

TEST(SaleDocument, TaxRateFromTheSettings) {
    hdtest::CashierSite s;
    EXPECT_EQ(defaultTaxRate(), Decimal(5));
    // The trailing blank is deliberate: the rate must still read as 7.5 once it is switched on.
    s.flag("2", 206, "7.5 ");
    EXPECT_EQ(defaultTaxRate(), Decimal(5));  // only with 3/90 '!'
    s.flag("3", 90, "!");
    EXPECT_EQ(defaultTaxRate(), dec("7.5"));
}

TEST(SaleDocument, LineKeysAreNeverGivenTwiceAndStopAt99999) {
    hdtest::CashierSite s;
    db::DataSession ses(s.data());
    db::Cursor& outp = ses.use("OUTP_V");
    outp.setBuffering(db::Buffering::Row);
    db::Cursor& items = ses.use("OPITEM_V");
    // Table buffering lets several new lines wait unsaved together, while the sale itself needs
    // only its one row buffered.
    items.setBuffering(db::Buffering::Table);
    outp.appendBlank();
    items.requery();

    auto a = appendLine(outp, items);
    auto b = appendLine(outp, items);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->pkno, 1);
    EXPECT_EQ(b->pkno, 2);
    EXPECT_EQ(b->line_no, Decimal(2));
    // A line gone frees neither its key nor, after renumbering, does the next line reuse it.
    items.goTop();
    items.deleteRow();
    items.goTop();
    items.replace("line_no", Decimal(1));
    auto c = appendLine(outp, items);
    EXPECT_EQ(c->pkno, 3);
    EXPECT_EQ(c->line_no, Decimal(2));
    EXPECT_EQ(outp.integer("imaxno"), 3);
    EXPECT_EQ(items.str("tradeno"), "");  // numbered at the save

    // The key tag writes five digits: the sale's last key is 99999.
    outp.replace("imaxno", int64_t{99998});
    auto last = appendLine(outp, items);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->pkno, 99999);
    const long long before = items.recCount();
    // A refused line must leave no trace: neither a blank row in the items nor a counter moved
    // past 99999.
    EXPECT_FALSE(appendLine(outp, items));
    EXPECT_EQ(items.recCount(), before);
    EXPECT_EQ(outp.integer("imaxno"), 99999);
}

TEST(SaleDocument, TheTotalsAreWrittenTogetherOrNotAtAll) {
    hdtest::CashierSite s;
    db::DataSession ses(s.data());
    db::Cursor& outp = ses.use("OUTP_V");
    outp.setBuffering(db::Buffering::Row);
    outp.appendBlank();
    // Twenty nines, so that its square overflows inside Decimal::computed and reaches putTotals as
    // an amount without a value.
    const Decimal huge = *Decimal::parse("99999999999999999999");
    struct Case {
        const char* what;
        std::optional<Decimal> amount, tax;
        const char* refusedIn;  // the caption the refusal names, "" when written
    } cases[] = {
        {"fits", dec("100.5"), dec("5.03"), ""},
        {"amount too wide", dec("1000000000"), Decimal(), "小計金額"},
        {"tax overflowed", Decimal(100), std::nullopt, "稅金"},
        {"each fits, the sum not", dec("600000000"), dec("500000000"), "總計金額"},
        {"the amount overflowed", Decimal::computed([&] { return huge * huge; }), Decimal(1), "小計金額"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Known values are put back before each case, so a partial write in a refused case shows
        // as a change from 7, 1 and 8.
        outp.replace("amount", Decimal(7));
        outp.replace("tax", Decimal(1));
        outp.replace("tamount", Decimal(8));
        const core::Outcome said = putTotals(outp, c.amount, c.tax);
        // Only the written case may read the optionals below, since a refused one can hold no
        // value. An Outcome that tests false means success.
        if (*c.refusedIn == '\0') {
            EXPECT_FALSE(said) << said.message;
            EXPECT_EQ(outp.num("amount"), *c.amount);
            EXPECT_EQ(outp.num("tax"), *c.tax);
            EXPECT_EQ(outp.num("tamount"), *c.amount + *c.tax);
        } else {
            EXPECT_EQ(said.message.rfind(std::string(c.refusedIn) + "超出範圍", 0), 0u) << said.message;
            EXPECT_EQ(outp.num("amount"), Decimal(7));  // nothing of the three written
            EXPECT_EQ(outp.num("tax"), Decimal(1));
            EXPECT_EQ(outp.num("tamount"), Decimal(8));
        }
    }
}

}  // namespace
