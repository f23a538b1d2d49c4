// The period account detail without a window: voucher lines by period, accounts and member, and
// the front desk's income a day by the pay kinds ticked.
#include "cashbook/detail.h"

#include <gtest/gtest.h>

#include "core/tables.h"
#include "fixture.h"
#include "ui/forms/show_outcome.h"

using namespace hd;
using namespace hd::cashbook;
using hdtest::CashSite;

namespace {

// The rows go in out of order on purpose: V2 before V1, so the order a test expects must come from
// the load and not from the inserts. Both kinds of source are here, voucher lines in CASHI and
// front-desk sales in OUTP.
struct DetailSite : CashSite {
    // Other pay 2 and 3 are fixed at 2 and 3 in each sale, small amounts that would show up in a
    // day's total if a kind that isn't ticked were added in.
    void sale(const std::string& no, const std::string& date, const std::string& ctm, double cash,
              double change, double bill, double card, double other1, int outmark = 0) {
        exec(
            "INSERT INTO OUTP (tradeno, tradedate, ctmno, cashpay, retcash, billpay, crdpay, othpay1, "
            "othpay2, "
            "othpay3, outmark) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 2, 3, ?)",
            {no, date, ctm, cash, change, bill, card, other1, static_cast<int64_t>(outmark)});
    }
    DetailSite() {
        account("A1", "收入一");
        account("B1", "支出一");
        account("Z9", "末科目");
        member("M1", "王小明");
        voucher("V1", "2024-05-01");
        voucher("V2", "2024-05-02");
        line("V2", 1, "B1", 0, 40, "2024-05-02", 1, "文具");
        line("V1", 1, "A1", 100, 0, "2024-05-01", 1, "租金", "M1");
        line("V1", 2, "GONE", 5, 0, "2024-05-01", 2, "舊科目");  // an account no longer in COSTI
        // The line's own date decides the period: V2 is dated 2 May, but this line is dated 9 June
        // and stays out of the May lists although Z9 is within the account range.
        line("V2", 2, "Z9", 7, 0, "2024-06-09", 2, "期外");
        sale("S1", "2024-05-02", "M1", 500, 20, 100, 200, 10);
        sale("S2", "2024-05-02", "", 300, 0, 0, 0, 0);
        sale("S3", "2024-05-02", "", 9999, 0, 0, 0, 0, 1);  // void: never counts
        // A sale of nothing still makes 3 May a sales day, so the list gets a row with 0.00 for
        // it.
        sale("S4", "2024-05-03", "", 0, 0, 0, 0, 0);
        // The settings test relies on this switch for its d.on and sets only the pay kinds and the
        // account itself.
        flag("5", 7, "1");
    }
    // The work table's rows as "date|number|account|name|summary|income|expense".
    std::vector<std::string> load(const DetailCriteria& c, const FrontDesk& d, long long* found = nullptr) {
        db::DataSession s(db());
        const std::string path = core::tempfile('F');
        // The alias is read straight after tempfile, because it is kept in a global that belongs
        // to the latest temporary table.
        const std::string alias = core::globals()._xalias;
        core::createdbf(s, path, detailFields(), &hd::ui::showOutcome);
        const long long n = loadPeriodDetail(s, alias, c, d, &hd::ui::showOutcome);
        if (found) *found = n;
        std::vector<std::string> out;
        s.at(alias).scan([&](db::Cursor& r) {
            // Stored text may carry trailing blanks; they are cut so that the expected rows can be
            // written plainly.
            auto t = [&](const char* f) { return std::string(cp950::rtrim(r.str(f))); };
            out.push_back(r.date("datadate").toIso() + "|" + t("tradeno") + "|" + t("itemno") + "|" +
                          t("itemname") + "|" + t("rem") + "|" + r.num("tpricea").toString(2) + "|" +
                          r.num("tpriceb").toString(2));
            return true;
        });
        // The rows are copied into out before this, since the work table is gone afterwards; it
        // goes while its session is still open.
        core::erasetemp(s, alias);
        return out;
    }
};

// The defaults take in every account of the site: a blank start lies below all codes and Z9 is the
// last one. Both end dates belong to the period, as V1 on 1 May shows.
DetailCriteria may(const char* from = "", const char* to = "Z9", const char* ctm = "") {
    return {from, to, *Date::fromYmd(2024, 5, 1), *Date::fromYmd(2024, 5, 31), ctm};
}

// Other pay 2 and 3 have no parameter and keep the defaults of FrontDesk. The expected totals hold
// only while those are off: 1090.00 has no share of the 2 and 3 in each sale.
FrontDesk desk(const char* account, bool cash, bool bill, bool card, bool other1) {
    FrontDesk d;
    d.on = true;
    d.account = account;
    d.cash = cash, d.bill = bill, d.card = card, d.other1 = other1;
    return d;
}

// Rows run by date, and within a day the voucher lines come before the front desk's row, which has
// no voucher number. The sales of a day are summed into one row: S1 and S2 give 1090.00 on 2 May.
TEST(PeriodDetail, VoucherLinesThenTheDaysFrontDeskRow) {
    DetailSite site;
    // Cash net of change, vouchers, card and other 1: S1 480 + 100 + 200 + 10, S2 300; S3 is void.
    EXPECT_EQ(site.load(may(), desk("A1", true, true, true, true)),
              (std::vector<std::string>{
                  "2024-05-01|V1|A1|收入一|租金|100.00|0.00", "2024-05-01|V1|GONE||舊科目|5.00|0.00",
                  "2024-05-02|V2|B1|支出一|文具|0.00|40.00", "2024-05-02||A1||前檯銷售收入|1090.00|0.00",
                  "2024-05-03||A1||前檯銷售收入|0.00|0.00"}));
}

// Cash alone gives 480 + 300 = 780 for 2 May. With member M1 only S1 counts, 480 cash + 200 card =
// 680, and 3 May drops out because S4 has no member. GONE falls between B1 and Z9 by its code, so
// it is listed without being in COSTI.
TEST(PeriodDetail, CriteriaAndSettingsDecideTheRows) {
    DetailSite site;
    struct Case {
        const char* what;
        DetailCriteria c;
        FrontDesk d;
        std::vector<std::string> rows;
    };
    // Cash stays ticked here, so the switch alone accounts for the missing front-desk rows.
    FrontDesk off = desk("A1", true, false, false, false);
    off.on = false;
    const std::vector<Case> cases = {
        {"cash only, net of change",
         may("A1", "A1"),
         desk("A1", true, false, false, false),
         {"2024-05-01|V1|A1|收入一|租金|100.00|0.00", "2024-05-02||A1||前檯銷售收入|780.00|0.00",
          "2024-05-03||A1||前檯銷售收入|0.00|0.00"}},
        {"nothing ticked: each sales day with 0",
         may("A1", "A1"),
         desk("A1", false, false, false, false),
         {"2024-05-01|V1|A1|收入一|租金|100.00|0.00", "2024-05-02||A1||前檯銷售收入|0.00|0.00",
          "2024-05-03||A1||前檯銷售收入|0.00|0.00"}},
        {"the switch off", may("A1", "A1"), off, {"2024-05-01|V1|A1|收入一|租金|100.00|0.00"}},
        {"front-desk account outside the range",
         may("B1", "Z9"),
         desk("A1", true, false, false, false),
         {"2024-05-01|V1|GONE||舊科目|5.00|0.00", "2024-05-02|V2|B1|支出一|文具|0.00|40.00"}},
        {"a member for lines and sales",
         may("", "Z9", "M1"),
         desk("A1", true, false, true, false),
         {"2024-05-01|V1|A1|收入一|租金|100.00|0.00", "2024-05-02||A1||前檯銷售收入|680.00|0.00"}},
    };
    for (const Case& c : cases) EXPECT_EQ(site.load(c.c, c.d), c.rows) << c.what;

    // Nothing found: nothing written, the list as it was.
    long long found = -1;
    DetailCriteria later = may();
    // July has neither lines nor sales. The count started at -1, so the 0 checked below must have
    // come from the load.
    later.from = *Date::fromYmd(2024, 7, 1), later.to = *Date::fromYmd(2024, 7, 31);
    EXPECT_TRUE(site.load(later, desk("A1", true, false, false, false), &found).empty());
    EXPECT_EQ(found, 0);
    DetailCriteria backwards = may();
    // From 31 May to 1 May: no date meets both bounds, so the result is empty and not an error.
    std::swap(backwards.from, backwards.to);
    EXPECT_TRUE(site.load(backwards, desk("A1", true, false, false, false), &found).empty());
    EXPECT_EQ(found, 0);
    // With COSTI empty the end account is one blank: only lines without an account could show.
    EXPECT_TRUE(site.load(may("", ""), desk("A1", true, false, false, false), &found).empty());
}

TEST(PeriodDetail, TheSettingsOfTheCashBookPage) {
    DetailSite site;
    site.flag("5", 18, "1");
    site.flag("5", 20, "1");
    // The account takes ten places, 8 to 17, padded with blanks that fromSettings cuts off again.
    // It is written directly because flag() sets a single character.
    core::globals().flags.setNmark("5", 8, 10, "A1        ");
    const FrontDesk d = FrontDesk::fromSettings();
    EXPECT_TRUE(d.on && d.cash && d.card);
    EXPECT_FALSE(d.bill || d.other1 || d.other2 || d.other3);
    EXPECT_EQ(d.account, "A1");
}

}  // namespace
