// Exit pricing as a table of cases worked by hand, and the rules around it that need no data file.
#include <gtest/gtest.h>

#include "core/globals.h"
#include "support/said.h"
#include "visits/visits.h"

using namespace hd;
using namespace hd::visits;
using hdtest::said;

namespace {

// Dereferences the parse result unchecked, so the literals in the tables must be well-formed
// numbers. Going through text also keeps values such as 1.5 exact, with no double in between.
Decimal dec(const char* s) {
    return *Decimal::parse(s);
}
Date day(const char* iso) {
    return *Date::fromIso(iso);
}

// T is the minutes one unit covers, and 0 means the goods have no unit minutes. emqty and calprice
// are the block of the by-goods method: 15 minutes for 20 makes 30 minutes over cost 2 × 20 = 40.
// With emqty 0 there is no block, and that method falls back to the list price per minute.
GoodsFacts other(const char* no, const char* L, int T, int emqty = 0, const char* calprice = "0") {
    GoodsFacts g;
    g.goodno = no;
    g.listprice = dec(L);
    g.tunitqty = Decimal(T);
    g.emqty = Decimal(emqty);
    g.calprice = dec(calprice);
    return g;
}

// Timed goods: weekday and holiday prices of non-members (gt, ht) and members (mgt, mht).
GoodsFacts timed(const char* no, const char* L, int T, const char* gt, const char* gt2) {
    // The list price and unit minutes still matter for timed goods: with the timed table switched
    // off, T60 is billed from L 100 like other goods, and T0, which has no unit minutes, is billed
    // from its list price of 5 even with the table on.
    GoodsFacts g = other(no, L, T);
    g.timed.pricemark = 1;
    // The plain price covers the first unit and the one ending in 2 each further unit, pro rata by
    // the minute. T60 used 90 minutes on a weekday gives 100 + 30 × 60/60 = 130.
    g.timed.gtprice = dec(gt);
    g.timed.gtprice2 = dec(gt2);
    // The same for all three timed goods, which differ among themselves only in list price, unit
    // minutes and the second weekday price. A member on a holiday staying 150 minutes in T60 pays
    // 200 + 90 × 90/60 = 335.
    g.timed.htprice = dec("150");
    g.timed.htprice2 = dec("90");
    g.timed.mgtprice = dec("80");
    g.timed.mgtprice2 = dec("40");
    g.timed.mhtprice = dec("200");
    g.timed.mhtprice2 = dec("90");
    return g;
}

// Goods are keyed by their own number. "NONE" is deliberately absent, so the cases naming it go
// through the path for goods that are not found.
BillingFacts facts() {
    BillingFacts f;
    for (const GoodsFacts& g :
         {other("G60", "120", 60, 15, "20"), other("G100", "100", 60), other("G0", "2", 0, 15, "20"),
          other("G0E", "2", 0, 0, "20"), timed("T60", "100", 60, "100", "60"),
          timed("T70", "100", 60, "100", "70"), timed("T0", "5", 0, "100", "60")})
        f.goods[g.goodno] = g;
    f.memberEnd["M1"] = day("2024-12-31");
    // One day before W, so the same member is expired for an entry on W and still valid for one on
    // 2024-05-14. The end date itself counts as valid.
    f.memberEnd["M2"] = day("2024-05-14");
    // A blank end date is not an unlimited one: M3 is priced as a non-member.
    f.memberEnd["M3"] = Date();
    f.holidays.insert(day("2024-05-18"));  // a Saturday
    return f;
}

// The member defaults are the standard settings, so a case written with {} gets them all. The
// named sets below fill the members by position, which ties them to this order.
struct Set {
    // '0' charges overtime pro rata from the list price, '1' a fixed rate per started hour, '2'
    // the goods' own block. Under '1', 181 minutes used against 120 paid is 61 over, two started
    // hours, 2 × 50 = 100.
    char method = '0';
    // Decides whether goods without unit minutes can run over at all. When off, a paid stay in G0
    // costs nothing more and an unpaid one costs its units once.
    bool byMinute = false;  // 4/399
    bool timedList = true;  // 5/376
    int pd = 0;             // price decimals
};

// The last member is what the bill must report, not a repeat of paid: an unpaid T60 stay of 90
// minutes expects false, because the whole stay is billed as one line that carries an overtime
// text.
struct Case {
    const char* name;
    const char* goodno;
    const char* paid;  // "" unpaid, "sale" a paid sale, "ticket" tickets
    // muqty is the minutes already paid for the whole row, not per unit, and useqty the minutes
    // stayed. Paid 60 and used 90 leaves 30 over.
    int muqty, tradeqty, useqty;
    const char* ctmno;
    const char* indate;
    Set set;
    std::vector<std::string> lines;  // "quantity×price/minutes remark"
    const char* text;
    bool unpaid;
};

// The batch is priced from useqty, not from the clock times: every row here runs from 10:00 to
// 23:00, yet a case with 40 used minutes is billed for 40.
VisitRow rowOf(const char* goodno, const char* paid, int muqty, int tradeqty, int useqty, const char* ctmno,
               const char* indate) {
    VisitRow r;
    r.midkey = "20240515100000";
    r.goodno = goodno;
    // Wrapped in a string because comparing two char pointers would compare addresses. An unpaid
    // row leaves both the sale number and the ticket list empty.
    r.tradeno = std::string(paid) == "sale" ? "S0001" : "";
    r.mticket = std::string(paid) == "ticket" ? ",A1" : "";
    r.muqty = Decimal(muqty);
    r.tradeqty = Decimal(tradeqty);
    r.useqty = Decimal(useqty);
    r.ctmno = ctmno;
    r.indate = day(indate);
    r.mtime = "10:00:00";
    r.outdate = r.indate;
    r.mltime = "23:00:00";
    return r;
}

// The last number is the minutes the line stands for, which need not be the unit minutes: "1×30/15
// 超時" is 15 minutes over, and a timed line shows the whole stay. Without a remark no trailing
// space is added, since the tables compare whole strings.
std::string shown(const ExitLine& l) {
    std::string s = l.tradeqty.toString() + "×" + l.saleprice.toString() + "/" + l.tunitqty.toString();
    return l.rem.empty() ? s : s + " " + l.rem;
}

BillingSettings settingsOf(const Set& s) {
    BillingSettings b;
    b.method = static_cast<OvertimeMethod>(s.method);
    // Used by method '1', and by '2' as well when the goods have unit minutes: G60 with 61 minutes
    // over costs 100 under both.
    b.fixedPerHour = Decimal(50);
    b.chargeZeroUnit = s.byMinute;
    b.timedPriceList = s.timedList;
    // Rounds the overtime price of goods outside the timed table. 7 minutes at 100/60 is 11.666…,
    // so 12 with 0 decimals and 11.67 with 2. Timed prices keep four decimals whatever is set
    // here, as in 101.1667.
    b.priceDecimals = s.pd;
    return b;
}

const char* W = "2024-05-15";  // a Wednesday
const char* H = "2024-05-18";  // listed as a holiday

// m2 and byGoods share a method and differ in the second value: only byGoods lets goods without
// unit minutes charge for overtime.
const Set m1{'1'}, m2{'2'}, byMin{'0', true}, byGoods{'2', true}, listOff{'0', false, false},
    pd2{'0', false, true, 2};

// clang-format off
const std::vector<Case> kCases = {
    // goods not priced by the timed table (L list price, T unit minutes)
    {"unpaid within its units (L 100, T 60, 2 units, 40 min)", "G100", "", 0, 2, 40, "", W, {}, {"2×100/60"}, "", true},
    {"unpaid over: its unit, then 15 minutes at 120/60", "G60", "", 0, 1, 75, "", W, {}, {"1×120/60", "1×30/15 超時"}, "15分", true},
    {"unpaid 2 units over by 30", "G60", "", 0, 2, 150, "", W, {}, {"2×120/60", "1×60/30 超時"}, "30分", true},
    {"paid 120, used 181, fixed 50 per started hour", "G60", "sale", 120, 1, 181, "", W, m1, {"1×100/61 超時"}, "1時1分", false},
    {"method by goods with unit minutes prices as fixed", "G60", "sale", 120, 1, 181, "", W, m2, {"1×100/61 超時"}, "1時1分", false},
    {"paid ticket 60, used 90, standard", "G60", "ticket", 60, 1, 90, "", W, {}, {"1×60/30 超時"}, "30分", false},
    {"paid within its minutes", "G60", "ticket", 60, 1, 60, "", W, {}, {}, "", false},
    {"overtime price rounded to 0 decimals", "G100", "sale", 60, 1, 67, "", W, {}, {"1×12/7 超時"}, "7分", false},
    {"overtime price rounded to 2 decimals", "G100", "sale", 60, 1, 67, "", W, pd2, {"1×11.67/7 超時"}, "7分", false},
    {"no unit minutes, 4/399 off: paid overtime costs nothing", "G0", "ticket", 0, 1, 30, "", W, {}, {}, "", false},
    {"no unit minutes, by the minute (L 2, 30 min)", "G0", "ticket", 0, 1, 30, "", W, byMin, {"1×60/30 超時"}, "30分", false},
    {"no unit minutes, by goods (15 min for 20)", "G0", "ticket", 0, 1, 30, "", W, byGoods, {"1×40/30 超時"}, "30分", false},
    {"no unit minutes, by goods with a block of 0: by the minute", "G0E", "ticket", 0, 1, 30, "", W, byGoods, {"1×60/30 超時"}, "30分", false},
    {"unpaid without unit minutes, 4/399 off: its units once", "G0", "", 0, 1, 30, "", W, {}, {"1×2/0"}, "", true},
    {"unpaid without unit minutes, by the minute: its units, then each minute (L 2, 30 min)", "G0", "", 0, 2, 30, "", W, byMin, {"2×2/0", "1×60/30 超時"}, "30分", true},
    {"unpaid without unit minutes, by goods: its units, then the blocks", "G0", "", 0, 1, 30, "", W, byGoods, {"1×2/0", "1×40/30 超時"}, "30分", true},
    {"unpaid without unit minutes, left within a minute, 4/399 off: its units", "G0", "", 0, 2, 0, "", W, {}, {"2×2/0"}, "", true},
    {"unpaid without unit minutes, left within a minute, by the minute: no minute to price", "G0", "", 0, 2, 0, "", W, byMin, {"2×2/0"}, "", true},
    {"missing goods, unpaid: priced as goods without unit minutes", "NONE", "", 0, 1, 30, "", W, {}, {}, "", false},
    {"missing goods, paid: nothing", "NONE", "sale", 60, 1, 90, "", W, {}, {}, "", false},
    // timed goods (T 60; weekday 100 + 60 per unit, holiday 150 + 90; members 80 + 40, 200 + 90)
    {"timed unpaid within its unit", "T60", "", 0, 1, 40, "", W, {}, {"1×100/40"}, "", true},
    {"timed unpaid over: the whole stay", "T60", "", 0, 1, 90, "", W, {}, {"1×130/90"}, "30分", false},
    {"timed unpaid, member on a holiday, 150 min", "T60", "", 0, 1, 150, "M1", H, {}, {"1×335/150"}, "1時30分", false},
    {"timed paid 60, member on a holiday, 150 min: only the 90 not paid", "T60", "ticket", 60, 1, 150, "M1", H, {}, {"1×135/150"}, "1時30分", false},
    {"timed paid 120, member on a holiday, 150 min", "T60", "sale", 120, 1, 150, "M1", H, {}, {"1×45/150"}, "30分", false},
    {"timed paid less than a unit: the first unit is not charged again", "T60", "ticket", 30, 1, 90, "", W, {}, {"1×30/90"}, "1時", false},
    {"timed paid within", "T60", "ticket", 60, 1, 60, "", W, {}, {}, "", false},
    {"timed, member valid on a weekday", "T60", "", 0, 1, 90, "M1", W, {}, {"1×100/90"}, "30分", false},
    {"timed, member expired: not a member", "T60", "", 0, 1, 90, "M2", W, {}, {"1×130/90"}, "30分", false},
    {"timed, member whose end date is the entry date", "T60", "", 0, 1, 90, "M2", "2024-05-14", {}, {"1×100/90"}, "30分", false},
    {"timed, member with a blank end date: not a member", "T60", "", 0, 1, 90, "M3", W, {}, {"1×130/90"}, "30分", false},
    {"timed, member on a holiday within", "T60", "", 0, 1, 40, "M1", H, {}, {"1×200/40"}, "", true},
    {"timed, not a member on a holiday", "T60", "", 0, 1, 90, "", H, {}, {"1×195/90"}, "30分", false},
    {"timed, entered on the eve of a holiday: weekday prices", "T60", "", 0, 1, 90, "", "2024-05-17", {}, {"1×130/90"}, "30分", false},
    {"timed price keeps four decimals", "T70", "", 0, 1, 61, "", W, {}, {"1×101.1667/61"}, "1分", false},
    {"timed without unit minutes, unpaid, left within a minute: its unit", "T0", "", 0, 1, 0, "", W, {}, {"1×5/0"}, "", true},
    {"timed without unit minutes, unpaid, 30 minutes, 4/399 off: its unit alone", "T0", "", 0, 1, 30, "", W, {}, {"1×5/0"}, "", true},
    {"timed without unit minutes, unpaid, by the minute", "T0", "", 0, 1, 30, "", W, byMin, {"1×5/0", "1×150/30 超時"}, "30分", true},
    {"timed without unit minutes, paid, 4/399 off: nothing", "T0", "ticket", 0, 1, 30, "", W, {}, {}, "", false},
    {"timed table switched off: priced as other goods", "T60", "", 0, 1, 90, "", W, listOff, {"1×100/60", "1×50/30 超時"}, "30分", true},
};
// clang-format on

TEST(Billing, PricingTable) {
    const BillingFacts f = facts();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A batch of one row, so the overtime text and the unpaid mark can come from that row
        // alone.
        const Bill b = priceBatch({rowOf(c.goodno, c.paid, c.muqty, c.tradeqty, c.useqty, c.ctmno, c.indate)},
                                  f, settingsOf(c.set));
        std::vector<std::string> lines;
        for (const auto& l : b.lines) {
            lines.push_back(shown(l));
            EXPECT_EQ(l.goodno, c.goodno);
        }
        // Compares the whole list, so an extra, missing or reordered line fails too. The units
        // come before the overtime.
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(b.overtimeText, c.text);
        EXPECT_EQ(b.unpaid, c.unpaid);
        bool asks = false;
        const std::string notice = said(exitNoticeText(b, &asks));
        // Payment is asked for exactly when something is billed, whether or not the bill is marked
        // unpaid.
        EXPECT_EQ(asks, !c.lines.empty());
        // Three wordings, tested in order of precedence: nothing billed, overtime, then unpaid
        // without overtime. The overtime notice is searched for a part only, because the exit time
        // stands in front of it.
        if (c.lines.empty())
            EXPECT_EQ(notice, "S 出場完成,歡迎再次光臨!");
        else if (*c.text)
            EXPECT_NE(notice.find(std::string(",有超時(") + c.text + "),請做結帳!"), std::string::npos);
        else
            EXPECT_EQ(notice, "S 出場未結帳,請做結帳!");
    }
}

// Whatever the goods, the way the visit was paid and the settings, a longer stay never bills less.
TEST(Billing, StayingLongerNeverCostsLess) {
    const BillingFacts f = facts();
    // Sums quantity times price, since the same stay may be billed as one line or as units plus
    // overtime, and only the total can be compared from minute to minute.
    auto total = [&](const Bill& b) {
        Decimal t;
        for (const auto& l : b.lines) t += l.tradeqty * l.saleprice;
        return t;
    };
    for (const char* goodno : {"G60", "G100", "G0", "G0E", "T60", "T70", "T0", "NONE"})
        for (const Set& set : {Set{}, m1, m2, byMin, byGoods, listOff})
            for (const char* paid : {"", "sale", "ticket"})
                for (int qty : {1, 3}) {
                    SCOPED_TRACE(std::string(goodno) + " paid '" + paid + "' method " + set.method +
                                 (set.byMinute ? " by the minute" : "") + " quantity " + std::to_string(qty));
                    // Starts again at zero for every combination, so totals are compared only
                    // within the same goods, settings, payment and quantity.
                    Decimal before;
                    for (int used = 0; used <= 200; ++used) {
                        // A paid row has 30 minutes, less than a unit of 60, so the range to 200
                        // crosses both the end of the paid time and the end of the first unit.
                        // Three unpaid units of 60 end at 180, still inside it.
                        const Decimal now = total(priceBatch(
                            {rowOf(goodno, paid, *paid ? 30 : 0, qty, used, "", W)}, f, settingsOf(set)));
                        // Equal totals are allowed, as the price stays flat within paid minutes or
                        // a started hour. The first drop ends the test, since every later
                        // comparison would start from a wrong total.
                        ASSERT_GE(now, before) << used << " minutes";
                        before = now;
                    }
                }
}

// A stay whose sale was voided or returned bills the units that sale sold it, which the row's whole
// quantity (1.5 stored as 2) would overstate, and overtime beyond the minutes those units paid.
TEST(Billing, AStayTakenOffItsSaleBillsTheUnitsTheSaleSoldIt) {
    BillingFacts f = facts();
    // Keyed by the row's record number: 1.5 units with 90 minutes. At 100 minutes used the stay
    // bills 1.5 × 120 and then 10 minutes at 120/60, which is 20; the row's quantity of 2 would
    // have covered 120 minutes and hidden that overtime.
    f.sold[7] = {dec("1.5"), Decimal(90)};
    struct {
        const char* paid;
        int used;
        bool soldKnown;
        std::vector<std::string> lines;
    } cases[] = {
        {"", 80, true, {"1.5×120/60"}},
        {"", 100, true, {"1.5×120/60", "1×20/10 超時"}},
        {"", 80, false, {"2×120/60"}},  // a stay never sold: the units it took at entry
        {"sale", 80, true, {}},          // paid again (given back or taken over): its own minutes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.paid) + " " + std::to_string(c.used) + (c.soldKnown ? " sold" : ""));
        VisitRow r = rowOf("G60", c.paid, 90, 2, c.used, "", W);
        // Record 8 has no entry among the sold units, so pricing falls back to the row's own
        // quantity of 2.
        r.recno = c.soldKnown ? 7 : 8;
        std::vector<std::string> lines;
        for (const auto& l : priceBatch({r}, f, settingsOf({})).lines) lines.push_back(shown(l));
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(Billing, BatchOfSeveralRows) {
    // The first row is 80 − 60 = 20 minutes over, at 120/60 = 40. The second stays within its 60.
    // The third is 95 − 30 = 65 over, which makes 130.
    const BillingFacts f = facts();
    // Three rows of which the first and the third bill; the two that run over give the text of the later one.
    auto first = rowOf("G60", "sale", 60, 1, 80, "M1", W);
    auto second = rowOf("G60", "ticket", 60, 1, 30, "M1", W);
    auto third = rowOf("G60", "ticket", 30, 1, 95, "M3", W);
    // Only this row leaves after midnight, so the batch's exit has to be chosen by date and time
    // together: by time alone, 23:00 would beat 00:10.
    third.outdate = day("2024-05-16");
    third.mltime = "00:10:00";
    const Bill b = priceBatch({first, second, third}, f, settingsOf({}));
    // Fatal on a wrong count, because the next checks index both lines.
    ASSERT_EQ(b.lines.size(), 2u);
    EXPECT_EQ(shown(b.lines[0]), "1×40/20 超時");
    EXPECT_EQ(shown(b.lines[1]), "1×130/65 超時");
    // The texts are not added up: 20 and 65 minutes together would read 1時25分.
    EXPECT_EQ(b.overtimeText, "1時5分");
    EXPECT_FALSE(b.unpaid);
    EXPECT_EQ(b.lcNowctm, "M3");                                     // the last row's member
    EXPECT_EQ(b.exit, *Instant::at(day("2024-05-16"), "00:10:00"));  // the latest exit

    // An empty batch leaves the member untouched and asks for nothing.
    const Bill none = priceBatch({}, f, settingsOf({}));
    EXPECT_FALSE(none.lcNowctm);
    EXPECT_EQ(said(exitNoticeText(none)), "S 出場完成,歡迎再次光臨!");
}

TEST(Billing, NoticeTextsAndTheOvertimeMark) {
    // The flags are global and outlive a test, so they are cleared before this one sets the date
    // format that the notice text reads.
    core::resetGlobals();
    core::globals().flags.setNmark("", 31, 1, "2");  // dates shown as YYYY/MM/DD
    Bill b;
    b.exit = *Instant::at(day("2024-05-15"), "12:34:56");
    bool lOvermark = false;
    EXPECT_EQ(exitnotice(b, lOvermark), core::Outcome::info("出場完成,歡迎再次光臨!"));
    EXPECT_FALSE(lOvermark);  // nothing to pay: the mark stays as it was
    // A blank line is enough: the notice depends on there being a line, not on its contents.
    b.lines.push_back({});
    b.unpaid = true;
    EXPECT_EQ(said(exitNoticeText(b)), "S 出場未結帳,請做結帳!");
    // The bill is still marked unpaid here, so this also shows that the overtime wording wins over
    // the unpaid one.
    b.overtimeText = "1時1分";
    EXPECT_EQ(said(exitNoticeText(b)), "S 出場時間2024/05/15 12:34:56,有超時(1時1分),請做結帳!");
    EXPECT_EQ(exitnotice(b, lOvermark), exitNoticeText(b));
    EXPECT_TRUE(lOvermark);
}

TEST(Billing, SettingsFromTheFlagStrings) {
    // A local set of flags, not the global one: the settings are read from the argument alone.
    core::Flags f;
    f.setNmark("3", 104, 1, "2");
    f.setNmark("3", 105, 5, "00050");
    f.setNmark("4", 399, 1, "1");
    f.setNmark("5", 376, 1, "1");
    f.setNmark("", 251, 1, "2");
    const BillingSettings s = BillingSettings::fromFlags(f);
    EXPECT_EQ(s.method, OvertimeMethod::ByGoods);
    EXPECT_EQ(s.fixedPerHour, Decimal(50));
    EXPECT_TRUE(s.chargeZeroUnit);
    EXPECT_TRUE(s.timedPriceList);
    EXPECT_EQ(s.priceDecimals, 2);
    // A blank rate reads as zero instead of failing.
    f.setNmark("3", 105, 5, "  ");
    f.setNmark("5", 376, 1, "0");
    EXPECT_EQ(BillingSettings::fromFlags(f).fixedPerHour, Decimal());
    EXPECT_FALSE(BillingSettings::fromFlags(f).timedPriceList);
}

TEST(Billing, MinutesUsedAreCutTowardZero) {
    // The entry has odd seconds so that the cut shows: 10:01:29 is 59 seconds later and gives 0,
    // 10:01:30 gives 1. Dropping the seconds before subtracting would give 1 for both. An exit
    // before the entry gives 0, never a negative count.
    const auto in = *Instant::at(day("2024-05-15"), "10:00:30");
    struct {
        const char* date;
        const char* time;
        long long minutes;
    } cases[] = {
        {"2024-05-15", "10:01:29", 0},  {"2024-05-15", "10:01:30", 1},   {"2024-05-15", "10:02:29", 1},
        {"2024-05-15", "10:59:59", 59}, {"2024-05-16", "00:00:30", 840},  // past midnight
        {"2024-05-15", "09:00:00", 0},                                    // a clock set back
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.date) + " " + c.time);
        EXPECT_EQ(minutesUsed(in, *Instant::at(day(c.date), c.time)), c.minutes);
    }
}

TEST(Billing, OvertimeRule) {
    core::resetGlobals();
    struct {
        const char* rule;  // 3/110
        bool povermark;
        SaleAct act;
        const char* rem;
        const char* refusal;
    } cases[] = {
        {"1", true, SaleAct::Leave, "", "S 此單為出場超時單,請先結帳號才可退出"},
        {"1", true, SaleAct::CancelSale, "", "S 此單為出場超時單,請先結帳號才可退出"},
        {"1", true, SaleAct::CheckOut, "", "S 此單為出場超時單,請先結帳後再進行他筆出場!"},
        {"1", true, SaleAct::DeleteLine, " 超 時 ", "S 此筆為出場超時單,無法刪除"},
        {"1", true, SaleAct::DeleteLine, "", ""},  // other lines of the sale may go
        {"1", false, SaleAct::CheckOut, "", ""},
        {"0", true, SaleAct::Leave, "", ""},
        {"0", true, SaleAct::CancelSale, "", ""},
        {"0", true, SaleAct::DeleteLine, "超時", ""},
    };
    for (const auto& c : cases) {
        // The rule is read from the global flags at each call, so it is set anew for every case.
        // With "0" nothing is refused, even for a marked sale.
        core::globals().flags.setNmark("3", 110, 1, c.rule);
        // For deleting a line the remark decides as well: it has to be the overtime remark, and
        // spaces within or around it do not matter. The other acts are refused on the sale's mark
        // alone. An empty text stands for no refusal.
        EXPECT_EQ(said(overtimeRefusal(c.act, c.povermark, c.rem)), c.refusal)
            << c.rule << " " << c.povermark << " " << static_cast<int>(c.act);
    }
}

}  // namespace
