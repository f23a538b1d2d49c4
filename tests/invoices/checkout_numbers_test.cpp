// The invoice numbers of a sale at checkout: the triplicate printer's print button, the forms of the
// serial invoice, the e-invoice.
#include "invoices/checkout_numbers.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "invoices/recpseq.h"
#include "invoices/serial_invoice.h"

using namespace hd;
using namespace hd::invoices;

namespace {

// Falls within the months of the allocations set up here, unless a test moves them; the July and
// August dates used below do not.
const Date kMay = *Date::fromYmd(2024, 5, 20);

// A site with one allocation in use and one unsaved-looking sale reduced to its number, date and
// machine, which is what the numbering reads and writes through the OUTP cursor.
struct CheckoutSite : hdtest::InvoiceSite {
    db::DataSession session{db()};
    // Borrowed from the session, which owns the cursor, so it is good only as long as the site
    // lives.
    db::Cursor* outp = nullptr;
    CheckoutSite() {
        // Track 1 AB and track 2 CD, so that each number shows its track.
        addAllocation("R1", "AB", "00000001", "00000050", "00000000");
        // The letters given to addAllocation serve track 2 as well until they are replaced here.
        setField("R1", "rphead2", db::Value("CD"));
        useAllocation("R1");
        // Five lines to a page of the triplicate invoice, the setting the messages call 4/59.
        flags().setNmark("4", 59, 2, "5");
        outp = &session.use("OUTP");
        outp->appendBlank();
        outp->replace("tradeno", db::Value("A000000001"));
        outp->replace("tradedate", db::Value(kMay));
        outp->replace("machno", db::Value("M1"));
    }
    // Reads R1 whichever allocation is in use. The counters hold the last number taken, so
    // "00000000" means that 00000001 comes next.
    std::string now(const char* f) { return field("R1", f); }
    // What the numbering tells on its way, in order.
    std::vector<std::string> told;
    // The returned function keeps a pointer to this site and must not outlive it. It answers 0 to
    // whatever it is told.
    core::Tell tell() {
        return [this](const core::Outcome& o) {
            told.push_back(o.boxText());
            return 0;
        };
    }
};

// The triplicate takes a number per page from track 1: 7 lines at 5 a page make 2 pages, so
// 00000001 and 00000002 are taken, recpno keeps the last and rem lists both, each followed by a
// slash. A duplicate takes a single number from track 2 and leaves rem empty.
TEST(Prnbtn, NumbersByTaxKindTrackAndPage) {
    struct Case {
        const char* what;
        const char* taxKind;
        int lines, rfixmark;
        const char* perPage;  // 4/59
        int lnok;
        const char* recpno;
        const char* rem;
        const char* now3;
        const char* now2;
        const char* message;
    };
    // With rfixmark 1 the duplicate draws on track 1 and is counted by page too: 20 lines at 5
    // make 4 numbers. A triplicate without lines still takes one number. A zero-rated sale
    // succeeds without taking any.
    const Case cases[] = {
        {"triplicate, 7 lines at 5", "三聯", 7, 0, "5", 1, "AB00000002", "AB00000001/AB00000002/", "00000002",
         "00000000", ""},
        {"triplicate without lines", "三聯", 0, 0, "5", 1, "AB00000001", "", "00000001", "00000000", ""},
        {"duplicate, 20 lines", "二聯", 20, 0, "5", 1, "CD00000001", "", "00000000", "00000001", ""},
        {"duplicate on a shared track", "二聯", 20, 1, "5", 1, "AB00000004",
         "AB00000001/AB00000002/AB00000003/AB00000004/", "00000004", "00000000", ""},
        {"zero-rated", "零稅", 7, 0, "5", 1, "", "", "00000000", "00000000", ""},
        {"other text is zero-rated", "免稅", 7, 0, "5", 1, "", "", "00000000", "00000000", ""},
        {"lines per page unset", "三聯", 7, 0, "00", 0, "", "", "00000000", "00000000",
         "S 三聯發票每頁筆數(4/59)未設定,請至系統參數設定後再結帳"},
        {"lines per page blank", "三聯", 7, 0, "  ", 0, "", "", "00000000", "00000000",
         "S 三聯發票每頁筆數(4/59)未設定,請至系統參數設定後再結帳"},
        {"duplicate needs no page count", "二聯", 7, 0, "00", 1, "CD00000001", "", "00000000", "00000001",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Numbers taken stay taken, so each case starts from a fresh site.
        CheckoutSite s;
        s.setField("R1", "rfixmark", db::Value(c.rfixmark));
        // Replaces the five lines per page set by the site; "00" and blanks both count as unset.
        s.flags().setNmark("4", 59, 2, c.perPage);
        const core::Reply r = prnbtn(s.db(), *s.outp, {c.lines, c.taxKind, Decimal(105), kMay});
        EXPECT_EQ(r.ok, c.lnok == 1);
        EXPECT_EQ(s.outp->str("recpno"), c.recpno);
        EXPECT_EQ(s.outp->str("rem"), c.rem);
        EXPECT_EQ(s.now("nowcount3"), c.now3);
        EXPECT_EQ(s.now("nowcount2"), c.now2);
        EXPECT_EQ(r.said.boxText(), s.shown(c.message));
        // The amount and currency are written in every case, even when the missing page count
        // refuses the numbering.
        EXPECT_EQ(s.outp->num("moneypay"), Decimal(105));
        EXPECT_EQ(s.outp->str("curtype"), "NTD");
    }
}

TEST(Prnbtn, RefusesBeforeAnyNumberOrStopsAtTheEmptyTrack) {
    {
        CheckoutSite s;
        s.setField("R1", "rphead3", db::Value(""));  // an allocation without letters prints bare numbers
        EXPECT_EQ(prnbtn(s.db(), *s.outp, {7, "三聯", 0, kMay}).said.boxText(),
                  "S發票資料設定有誤,請重新確認03");
        // The duplicate is refused for a sale in July as well; neither call moves the track 1
        // counter.
        EXPECT_FALSE(prnbtn(s.db(), *s.outp, {7, "二聯", 0, *Date::fromYmd(2024, 7, 1)}));
        EXPECT_EQ(s.now("nowcount3"), "00000000");
    }
    {
        CheckoutSite s;
        const core::Reply r = prnbtn(s.db(), *s.outp, {7, "三聯", 0, *Date::fromYmd(2024, 7, 1)});
        EXPECT_FALSE(r);
        EXPECT_EQ(r.said.boxText(), "S發票購買序號不屬於此銷貨月份,請檢查");
        EXPECT_EQ(s.now("nowcount3"), "00000000");
    }
    {
        // One number left and two pages: the first is taken, the second take finds none.
        CheckoutSite s;
        // The allocation ends at 00000050, so one number is left for the two pages that 7 lines
        // need.
        s.setField("R1", "nowcount3", db::Value("00000049"));
        const core::Reply r = prnbtn(s.db(), *s.outp, {7, "三聯", 0, kMay});
        EXPECT_FALSE(r);
        EXPECT_EQ(r.said.boxText(), "S發票號碼已用完,請輸入另一組新的號碼");
        // The number taken for the first page is not given back: it stays in recpno, while the
        // list in rem is not written. The allocation is marked closed.
        EXPECT_EQ(s.outp->str("recpno"), "AB00000050");
        EXPECT_EQ(s.outp->str("rem"), "");
        EXPECT_EQ(s.now("clsmark"), "1");
    }
}

// The serial invoice of `n` lines numbered 1 … n, the names given for some.
std::vector<SerialRow> serialRows(int n, std::map<int, std::string> names = {}) {
    SaleHeader h;
    h.tradeno = "A000000001";
    h.tradedate = kMay;
    std::vector<SaleLine> lines;
    for (int i = 1; i <= n; ++i) {
        SaleLine l;
        l.line_no = i;
        l.saleprice = 10;
        l.tradeqty = 1;
        l.goodname = names.count(i) ? names[i] : "茶" + std::to_string(i);
        lines.push_back(l);
    }
    return serialInvoiceRows(h, lines, {}, false);
}

// A form holds seven lines: 7 lines take one number, 8 take two and 15 take three. Here rem puts
// the slash before each number, unlike the print button's list, which puts it after.
TEST(SerialCheckout, OneNumberPerFormAlongTheLayout) {
    struct Case {
        const char* what;
        int lines;
        std::map<int, std::string> names;
        const char* rem;
    };
    const Case cases[] = {
        {"15 lines", 15, {}, "/CD00000001/CD00000002/CD00000003"},
        {"7 lines", 7, {}, "/CD00000001"},
        // Goods names are printed, they end no form.
        {"names with the form-end texts", 8, {{2, "續杯咖啡"}, {3, "找零錢包"}}, "/CD00000001/CD00000002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CheckoutSite s;
        // Counts the requests for another allocation; with enough numbers left there must be none.
        int changes = 0;
        const core::Reply r = serialCheckoutNumbers(
            s.db(), *s.outp, serialRows(c.lines, c.names), true,
            [&] {
                ++changes;
                return true;
            },
            s.tell());
        EXPECT_TRUE(r);
        EXPECT_EQ(s.outp->str("rem"), c.rem);
        // An invoice number is two letters and eight digits, so the last ten characters of rem are
        // the number of the last form, and recpno must hold that one.
        EXPECT_EQ(s.outp->str("recpno"), std::string(c.rem).substr(std::string(c.rem).size() - 10));
        EXPECT_EQ(changes, 0);
        EXPECT_FALSE(r.said);
        EXPECT_TRUE(s.told.empty());
    }
    CheckoutSite s;
    // With rfixmark set, the serial invoice also draws on track 1, hence AB instead of CD.
    s.setField("R1", "rfixmark", db::Value(1));
    // No change function is needed as long as the track does not run out.
    EXPECT_TRUE(serialCheckoutNumbers(s.db(), *s.outp, serialRows(8), true, {}, s.tell()));
    EXPECT_EQ(s.outp->str("rem"), "/AB00000001/AB00000002");
    // Not printing: the allocation is checked, no number is taken.
    s.outp->replace("rem", db::Value(""));
    EXPECT_TRUE(serialCheckoutNumbers(s.db(), *s.outp, serialRows(8), false, {}, s.tell()));
    EXPECT_EQ(s.outp->str("rem"), "");
    // August lies outside the allocation's months. The check refuses even a sale that is not
    // printed, and the reason comes back in the reply rather than through tell.
    s.outp->replace("tradedate", db::Value(*Date::fromYmd(2024, 8, 1)));
    const core::Reply refused = serialCheckoutNumbers(s.db(), *s.outp, serialRows(8), false, {}, s.tell());
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.said.boxText(), "S發票購買序號不屬於此銷貨月份,請檢查");
    EXPECT_TRUE(s.told.empty());
}

TEST(SerialCheckout, ARunOutTrackRunsTheInvoiceChange) {
    CheckoutSite s;  // one site at a time: each starts the working folder anew
    // Leaves one number on track 2 for an invoice that needs three.
    s.setField("R1", "nowcount2", db::Value("00000049"));
    s.addAllocation("R2", "EF", "00000001", "00000050", "00000000");
    // The first form takes the last number; the second finds the track empty before its rows. The
    // cashier hears of it once that number is taken and before the change runs.
    int changes = 0;
    // Stands for the cashier's choice: it puts R2 into use and answers true, so the numbering goes
    // on from the new allocation.
    auto change = [&] {
        ++changes;
        s.useAllocation("R2");
        return true;
    };
    std::vector<std::string> told;
    // Each message is stored with R1's counter and the number of changes so far, so the expected
    // text proves the order: the counter is already at 00000050 and no change has run.
    auto tell = [&](const core::Outcome& o) {
        told.push_back(o.boxText() + " @" + s.now("nowcount2") + " after " + std::to_string(changes));
        return 0;
    };
    EXPECT_TRUE(serialCheckoutNumbers(s.db(), *s.outp, serialRows(15), true, change, tell));
    // The form that found the track empty gets the first number of the new allocation, so no form
    // is skipped and none is numbered twice.
    EXPECT_EQ(s.outp->str("rem"), "/CD00000050/EF00000001/EF00000002");
    EXPECT_EQ(s.outp->str("recpno"), "EF00000002");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(told, std::vector<std::string>{"S發票號碼本次列完後,請輸入另一組新的號碼 @00000050 after 0"});
}

TEST(SerialCheckout, AChangeToARefusedAllocationIsToldAndAskedAgain) {
    CheckoutSite t;
    t.setField("R1", "nowcount2", db::Value("00000049"));
    t.addAllocation("R2", "EF", "00000001", "00000050", "00000000");
    t.addAllocation("R3", "GH", "00000001", "00000050", "00000000");
    // R2 is moved to July and August of ROC year 113, so it cannot serve a sale in May.
    t.setField("R2", "brecpmoth", db::Value("11307"));
    t.setField("R2", "erecpmoth", db::Value("11308"));
    // The choices in order, one used up by each request: first the allocation that will be
    // refused, then a good one.
    std::vector<std::string> chosen = {"R2", "R3"};
    EXPECT_TRUE(serialCheckoutNumbers(
        t.db(), *t.outp, serialRows(15), true,
        [&] {
            t.useAllocation(chosen.front());
            chosen.erase(chosen.begin());
            return true;
        },
        t.tell()));
    // Nothing is taken from R2: the numbering goes from the last CD number straight to the first
    // GH number.
    EXPECT_EQ(t.outp->str("rem"), "/CD00000050/GH00000001/GH00000002");
    EXPECT_EQ(t.told, (std::vector<std::string>{"S發票號碼本次列完後,請輸入另一組新的號碼",
                                                "S發票購買序號不屬於此銷貨月份,請檢查"}));
}

TEST(SerialCheckout, ARefusedOrFruitlessChangeStopsTheCheckout) {
    // Instead of asking forever.
    for (bool refused : {true, false}) {
        CheckoutSite t;
        t.setField("R1", "nowcount2", db::Value("00000049"));
        int asked = 0;
        const core::Reply r = serialCheckoutNumbers(
            t.db(), *t.outp, serialRows(15), true,
            [&] {
                ++asked;
                return !refused;
            },
            t.tell());
        EXPECT_FALSE(r);
        EXPECT_FALSE(r.said);  // what ran out was told before the change
        EXPECT_EQ(asked, 1);
        // The number already taken for the first form stays on the sale.
        EXPECT_EQ(t.outp->str("rem"), "/CD00000050");
    }
}

TEST(SerialCheckout, TheLastNumberTakenByTheLastForm) {
    // The cashier hears of it; the sale is numbered whatever the change does.
    CheckoutSite u;
    u.setField("R1", "nowcount2", db::Value("00000049"));
    // Seven lines fill one form, so no further number is needed and a change answering false does
    // not spoil the result.
    EXPECT_TRUE(serialCheckoutNumbers(
        u.db(), *u.outp, serialRows(7), true, [] { return false; }, u.tell()));
    EXPECT_EQ(u.outp->str("rem"), "/CD00000050");
    EXPECT_EQ(u.told, std::vector<std::string>{"S發票號碼本次列完後,請輸入另一組新的號碼"});
}

TEST(EinvoiceCheckout, OneNumberFromTrack2WhenPrinted) {
    CheckoutSite s;
    // An earlier number is already in the list; the new one is added behind it and does not
    // replace it.
    s.outp->replace("rem", db::Value("/XX00000009"));
    EXPECT_TRUE(einvoiceCheckoutNumber(s.db(), *s.outp, true));
    EXPECT_EQ(s.outp->str("recpno"), "CD00000001");
    EXPECT_EQ(s.outp->str("rem"), "/XX00000009/CD00000001");
    // The counter stands at the end of the range, so the next take is refused.
    s.setField("R1", "nowcount2", db::Value("00000050"));
    EXPECT_EQ(einvoiceCheckoutNumber(s.db(), *s.outp, true).said.boxText(),
              "S發票號碼已用完,請輸入另一組新的號碼");
    // Not printed: saved without a number, whatever the allocation.
    s.useAllocation("R404");
    EXPECT_TRUE(einvoiceCheckoutNumber(s.db(), *s.outp, false));
    const core::Reply r = einvoiceCheckoutNumber(s.db(), *s.outp, true);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.said.boxText(), "S發票購買序號設定有誤,請檢查<R404>\n" + allocationMissing("R404"));
}

}  // namespace
