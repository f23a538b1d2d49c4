// Closing a batch and billing it into the cashier's buffered sale, on a real data file.
#include <gtest/gtest.h>

#include "fixture.h"
#include "visits/inside.h"

using namespace hd;
using namespace hd::visits;
using hdtest::at;

namespace {

// The goods the exit tests price against: G60 gives 60 minutes for 120, while N costs 30 and has
// no minutes, so it can stand in for an ordinary line of the sale.
struct Site : hdtest::VisitSite {
    Site() {
        goods("G60", "計時一小時", 120, 60);
        goods("N", "飲料", 30, 0, 0);
    }
    // Each row comes back as its fields joined by "|". A visit still open shows an empty date and
    // time and 0 minutes, as in "K2|||0".
    std::vector<std::string> exits() { return rows({"midkey", "outdate", "mltime", "useqty"}); }
};

TEST(Exit, ClosingTakesOnlyOpenRowsAtOneInstant) {
    Site s;
    s.visit("K1", "M1", "2024-05-15", "10:00:00", "G60", "2024-05-15", "10:30:00", 30);  // left before
    // With the exit at 10:01:00 this row stays 59 seconds and counts 0 minutes, the next one
    // exactly 60 seconds and counts 1: only whole minutes are counted, without rounding up.
    s.visit("K1", "M1", "2024-05-15", "10:00:01", "G60");                                // 59 seconds
    s.visit("K1", "M1", "2024-05-15", "10:00:00", "G60");                                // 60 seconds
    s.visit("K2", "M2", "2024-05-15", "09:00:00", "G60");                                // another batch
    s.visit("K3", "M3", "2024-05-15", "11:00:00", "G60");                                // entered "later"
    auto r = closebatch(s.db(), "K1", fixedClock(at("2024-05-15", "10:01:00")));
    ASSERT_TRUE(r.ok);
    // The count covers the rows this call closed. K1 has three rows, but the one that left at
    // 10:30:00 is skipped and keeps its own time and 30 minutes.
    EXPECT_EQ(r.closed, 2);
    EXPECT_EQ(r.exit, at("2024-05-15", "10:01:00"));
    EXPECT_EQ(s.exits(), (std::vector<std::string>{"K1|2024-05-15|10:30:00|30", "K1|2024-05-15|10:01:00|0",
                                                   "K1|2024-05-15|10:01:00|1", "K2|||0", "K3|||0"}));

    // A batch with no open row is not closed again, nor billed.
    for (const char* batch : {"K1", "NOSUCH"}) {
        // A batch already closed and a key that is not on file get the same refusal.
        const CloseResult again = closebatch(s.db(), batch, fixedClock(at("2024-05-15", "10:05:00")));
        EXPECT_FALSE(again.ok) << batch;
        EXPECT_EQ(again.said, core::Outcome::info("此批次序號已出場!")) << batch;
    }

    // A clock set back counts 0 minutes, never fewer; a stay past midnight counts across it.
    ASSERT_TRUE(closebatch(s.db(), "K3", fixedClock(at("2024-05-15", "10:59:00"))).ok);
    // From 09:00:00 to 01:00:30 the next day is 16 hours and 30 seconds: 960 minutes, with the odd
    // seconds dropped.
    ASSERT_TRUE(closebatch(s.db(), "K2", fixedClock(at("2024-05-16", "01:00:30"))).ok);
    EXPECT_EQ(s.exits()[3], "K2|2024-05-16|01:00:30|960");
    EXPECT_EQ(s.exits()[4], "K3|2024-05-15|10:59:00|0");
}

TEST(Exit, ClosingWithASeatFreesIt) {
    Site s;
    s.visit("K1", "M1", "2024-05-15", "10:00:00", "G60");
    // The second seat of the same desk belongs to another batch. It is there to show that closing
    // K1 clears just the seat it was given.
    s.exec(
        "INSERT INTO HKITEM (deskno, locatno, ctmno, midkey, pkno) VALUES ('D1', '01', 'M1', 'K1', 1), "
        "('D1', '02', 'M2', 'K9', 2)");
    // Freeing empties both the member and the batch key of the seat, but its row stays in HKITEM,
    // since the desk still has that seat.
    ASSERT_TRUE(closebatch(s.db(), "K1", fixedClock(at("2024-05-15", "11:00:00")), Seat{"D1", "01"}).ok);
    EXPECT_EQ(s.rows({"locatno", "ctmno", "midkey"}, "HKITEM"),
              (std::vector<std::string>{"01||", "02|M2|K9"}));
    EXPECT_EQ(s.exits(), (std::vector<std::string>{"K1|2024-05-15|11:00:00|60"}));
}

// The date a visit counts under can differ from the calendar day of its entry, so minutes must not
// be worked out from indate and the entry time together. Each case checks both: indate stays the
// business date, while useqty runs from the real instant of entry.
TEST(Exit, TheStayCountsFromTheEntryInstantAcrossMidnight) {
    // Each case enters through the program's own routines, then leaves at `exit`.
    const OpenSale sale{"A00001", "", "S01", "A"};
    struct Case {
        const char* name;
        std::function<std::string(Site&)> enter;  // the batch key
        Instant exit;
        const char* indate;  // the date the visit counts under, as before
        long long minutes;   // counted from the entry instant
        std::vector<std::string> billed;
    };
    // The cashier's sale of one unit of G60 with entry, saved at `at`, dated `saleDate`.
    const auto saleEntry = [&](const Instant& at, const char* saleDate) {
        // The instant is captured by copy because the returned function runs later, in the loop
        // over the cases, when the argument it came from is gone. The sale may be held by
        // reference, as it outlives the cases.
        return [&sale, at, saleDate](Site& s) {
            auto p =
                prepareSaleEntry(s.db(), at, hdtest::day(saleDate), sale, {{"G60", Decimal(1), Decimal(60)}});
            return saveCheckin(s.db(), p.save).midkey;
        };
    };
    const std::vector<Case> cases = {
        {"by goods: the window opened before midnight, confirmed after",
         [&](Site& s) {
             // The date is taken from the opening of the window, the time from the confirmation.
             // Joined, they would read 00:00:10 on the 15th and make the stay 1500 minutes instead
             // of 60.
             const CheckinStart start = startCheckin(fixedClock(at("2024-05-15", "23:59:50")));
             auto p =
                 prepareGoodsCheckin(s.db(), start, at("2024-05-16", "00:00:10"), sale, "G60", Decimal(1));
             return saveCheckin(s.db(), p.save).midkey;
         },
         at("2024-05-16", "01:00:10"),
         "2024-05-15",
         60,
         {"1×120/60"}},
        {"a sale with entry dated the business day before (cutoff), saved 01:00",
         saleEntry(at("2024-05-16", "01:00:00"), "2024-05-15"),
         at("2024-05-16", "02:00:00"),
         "2024-05-15",
         60,
         {}},
        {"a sale with entry dated the next business day (forward cutoff), 90 minutes on 60 paid",
         saleEntry(at("2024-05-15", "23:00:00"), "2024-05-16"),
         at("2024-05-16", "00:30:00"),
         "2024-05-16",
         90,
         {"1×60/30 超時"}},
        {"the kiosk's business day after midnight",
         [&](Site& s) {
             // The kiosk finds the guest by member number, so the member has to be on file before
             // the scan.
             s.member("M1", "", "王小明", "");
             return kioskScan(s.db(), "M1", hdtest::day("2024-05-15"),
                              fixedClock(at("2024-05-16", "00:30:00")), "G60", {})
                 .midkey;
         },
         at("2024-05-16", "01:30:00"),
         "2024-05-15",
         60,
         {"1×120/60"}},
        {"a row stored before the calendar date was kept: as before",
         [&](Site& s) {
             // This row is written directly, not through a check-in, so its entry is read from
             // indate and time: 23:00 on the 15th to 00:30 is 90 minutes. Nothing is paid, hence a
             // full hour at 120 plus 30 minutes of overtime at 60.
             s.visit("K9", "", "2024-05-15", "23:00:00", "G60");
             return std::string("K9");
         },
         at("2024-05-16", "00:30:00"),
         "2024-05-15",
         90,
         {"1×120/60", "1×60/30 超時"}},
    };
    // A fresh site for each case keeps batches and rows apart. A failed ASSERT ends the whole
    // test, so the cases after it do not run; the trace names the one that failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Site s;
        const std::string midkey = c.enter(s);
        ASSERT_FALSE(midkey.empty());
        ASSERT_TRUE(closebatch(s.db(), midkey, fixedClock(c.exit)).ok);
        const std::vector<VisitRow> rows = batchRows(s.db(), midkey);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].indate, hdtest::day(c.indate));
        EXPECT_EQ(rows[0].useqty, Decimal(c.minutes));
        std::vector<std::string> billed;
        // Each priced line is written as quantity×price/minutes, followed by the remark if there
        // is one. A stay covered by what was paid gives an empty list.
        for (const ExitLine& l : priceBatch(rows, billingFacts(s.db(), rows), BillingSettings{}).lines)
            billed.push_back(l.tradeqty.toString() + "×" + l.saleprice.toString() + "/" +
                             l.tunitqty.toString() + (l.rem.empty() ? "" : " " + l.rem));
        EXPECT_EQ(billed, c.billed);
    }
    // The guests-inside list and the slip count from the same instant.
    Site s;
    auto p = prepareSaleEntry(s.db(), at("2024-05-16", "01:00:00"), hdtest::day("2024-05-15"), sale,
                              {{"G60", Decimal(1), Decimal(60)}});
    // One paid hour from 01:00 on the 16th ends at 02:00 on the 16th, although the sale is dated
    // the 15th.
    EXPECT_EQ(p.slip.leave->date, hdtest::day("2024-05-16"));
    EXPECT_EQ(p.slip.leave->time, "02:00:00");
    saveCheckin(s.db(), p.save);
    const std::string alias = "inside";
    // The period selects by business date, so the 15th finds this visit; its minutes still run
    // from 01:00 to 01:30 on the 16th, which makes 30.
    visitorsInside(*core::globals().session, {hdtest::day("2024-05-15"), hdtest::day("2024-05-15")},
                   at("2024-05-16", "01:30:00"), alias);
    EXPECT_EQ(core::globals().session->at(alias).num("useqty"), Decimal(30));
}

// A cashier's sale in progress, with one line of its own, for batches to be billed into. The order
// matters: the Site base is built first and then the members as declared, so the session is there
// before the two cursors are opened on it.
struct Sale : Site {
    db::DataSession& session = *core::globals().session;
    db::Cursor& outp = session.use("OUTP_V");
    db::Cursor& items = session.use("OPITEM_V");
    BillingSettings settings;
    BilledLines billed;
    Sale() {
        // Buffering is switched on before the blank row is added, so the sale's head and lines
        // stay in the cursors and do not reach the tables.
        outp.setBuffering(db::Buffering::Row);
        outp.appendBlank();
        items.requery();
        items.setBuffering(db::Buffering::Table);
        // The cashier's own line.
        items.appendBlank();
        items.replace("line_no", Decimal(1));
        items.replace("goodno", "N");
        items.replace("tradeqty", Decimal(1));
        items.replace("saleprice", Decimal(30));
        items.replace("pkno", 1);
        // imaxno is the highest line key given out so far. It must match the pkno of the line
        // above, because billing numbers its lines on from here.
        outp.replace("imaxno", 1);
    }
    // The sale's lines: "line_no|goodno|quantity|price|reference price|minutes|remark|pkno".
    std::vector<std::string> lines() {
        // Reading the lines moves the cursor and leaves it past the last row, so a caller cannot
        // count on the current row afterwards.
        std::vector<std::string> out;
        for (items.goTop(); !items.eof(); items.skip())
            out.push_back(items.num("line_no").toString() + "|" + items.str("goodno") + "|" +
                          items.num("tradeqty").toString() + "|" + items.num("saleprice").toString() + "|" +
                          items.num("saleprice2").toString() + "|" + items.num("tunitqty").toString() + "|" +
                          items.str("rem") + "|" + std::to_string(items.integer("pkno")));
        return out;
    }
};

TEST(Exit, BillingFollowsTheSaleAndReplacesOnlyItsOwnLines) {
    Sale s;
    s.visit("B1", "M1", "2024-05-15", "10:00:00", "G60", "2024-05-15", "11:15:00", 75);  // unpaid
    s.visit("B2", "M2", "2024-05-15", "10:00:00", "G60", "2024-05-15", "11:30:00", 90, "S0001", 60);
    s.visit("B3", "M3", "2024-05-15", "10:00:00", "G60", "2024-05-15", "10:30:00", 30, "S0002", 60);

    // B1 stayed 75 minutes with nothing paid: 60 minutes at 120, then 15 minutes of overtime at
    // 30. The new lines take keys 2 and 3, after the cashier's 1.
    Bill b1 = billbatch(s.session, "B1", s.billed, s.settings);
    EXPECT_EQ(b1.lcNowctm, "M1");
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1|N|1|30|0|0||1", "2|G60|1|120|120|60||2",
                                                   "3|G60|1|30|30|15|超時|3"}));
    EXPECT_EQ(s.outp.integer("imaxno"), 3);
    billbatch(s.session, "B2", s.billed, s.settings);
    EXPECT_EQ(s.lines().back(), "4|G60|1|60|60|30|超時|4");

    // Billed again, B1 replaces its own two lines, under new keys; the cashier's line and B2's stay.
    billbatch(s.session, "B1", s.billed, s.settings);
    // Keys 2 and 3 are not used again: the replaced lines come back as 5 and 6, so imaxno is 6
    // although the sale has four lines.
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1|N|1|30|0|0||1", "4|G60|1|60|60|30|超時|4",
                                                   "5|G60|1|120|120|60||5", "6|G60|1|30|30|15|超時|6"}));
    EXPECT_EQ(s.outp.integer("imaxno"), 6);
    // The map remembers which line keys belong to each batch. The same map has to be passed for
    // the whole sale, and after a second billing it holds the new keys only.
    EXPECT_EQ(s.billed.at("B1"), (std::vector<long long>{5, 6}));

    // Nothing to pay: no line, the counter stays, the member is still the batch's.
    Bill b3 = billbatch(s.session, "B3", s.billed, s.settings);
    EXPECT_TRUE(b3.lines.empty());
    EXPECT_EQ(b3.lcNowctm, "M3");
    EXPECT_EQ(s.outp.integer("imaxno"), 6);
    EXPECT_FALSE(s.billed.count("B3"));

    // Nothing is stored until the sale is saved.
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM OPITEM"), 0);
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM OUTP"), 0);
}

TEST(Exit, MemberVisitIsTheFirstRowsMark) {
    Site s;
    // Only the first of K1's two rows carries the mark, and that is enough for the batch. K9 has
    // no rows at all and counts as unmarked.
    s.visit("K1", "M1", "2024-05-15", "10:00:00", "G60", "", "", 0, "", 0, 1, 1);
    s.visit("K1", "M1", "2024-05-15", "10:00:00", "G60");
    s.visit("K2", "M2", "2024-05-15", "10:00:00", "G60");
    EXPECT_TRUE(memberVisit(s.db(), "K1"));
    EXPECT_FALSE(memberVisit(s.db(), "K2"));
    EXPECT_FALSE(memberVisit(s.db(), "K9"));
}

TEST(Exit, FactsFromTheTables) {
    Site s;
    s.exec(
        "UPDATE GOODS SET pricemark = 1, gtprice = 100, gtprice2 = 60, mhtprice2 = 90.5 WHERE goodno = "
        "'G60'");
    s.member("M1", "", "", "2024-05-10");
    s.member("M1", "", "", "2024-06-10");  // the same number twice: any row that is still valid counts
    // The row is filed under month 202406 but dated in May; the holiday is found by its date
    // alone.
    s.exec("INSERT INTO HOLITEM (hmonth, holdate, pkno) VALUES ('202406', '2024-05-18', 1)");  // any month
    EXPECT_TRUE(isHoliday(s.db(), hdtest::day("2024-05-18")));
    EXPECT_FALSE(isHoliday(s.db(), hdtest::day("2024-05-19")));
    auto p = timedPrices(s.db(), "G60");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->pricemark, 1);
    EXPECT_EQ(p->gtprice2, Decimal(60));
    EXPECT_EQ(p->mhtprice2, *Decimal::parse("90.5"));
    EXPECT_FALSE(timedPrices(s.db(), "NONE"));

    // The row is not stored anywhere: the facts are looked up from its goods, member and entry
    // date. Of the member's two end dates the later one, 2024-06-10, is taken, as the other had
    // passed by the visit on 2024-05-18.
    VisitRow r;
    r.goodno = "G60";
    r.ctmno = "M1";
    r.indate = hdtest::day("2024-05-18");
    BillingFacts f = billingFacts(s.db(), {r});
    EXPECT_EQ(f.goods.at("G60").timed.gtprice, Decimal(100));
    EXPECT_EQ(f.memberEnd.at("M1"), hdtest::day("2024-06-10"));
    EXPECT_EQ(f.holidays.count(r.indate), 1u);
}

}  // namespace
