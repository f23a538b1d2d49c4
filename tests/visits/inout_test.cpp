// The entry and exit reports' reads on a real data file: per member and per visit row, the time
// counted afresh to the nearest minute, and the filters.
#include <gtest/gtest.h>

#include "core/globals.h"
#include "core/tables.h"
#include "fixture.h"
#include "platform/text/cp950.h"
#include "ui/forms/show_outcome.h"
#include "visits/inout_reports.h"

using namespace hd;
using namespace hd::visits;
using hdtest::at;
using hdtest::day;
using hdtest::said;

namespace {

struct Site : hdtest::VisitSite {
    db::DataSession& s = *core::globals().session;
    std::string tot = "tot_work", days = "day_work";
    Instant now = at("2024-05-15", "12:00:00");
    Site() {
        standardStock();
        core::createdbf(s, core::tempfile('F'), totInOutFields(), &hd::ui::showOutcome);
        tot = core::globals()._xalias;
        core::createdbf(s, core::tempfile('F'), dayInOutFields(), &hd::ui::showOutcome);
        days = core::globals()._xalias;
        // No member: 30 minutes and one still inside since 11:00 (60 so far).
        visit("K0", "", "2024-05-15", "10:00:00", "G30", "2024-05-15", "10:30:00", 30, "", 30, 1);
        visit("K1", "", "2024-05-15", "11:00:00", "G60", "", "", 0, "", 60);
        // M1: one batch of two rows of 50 minutes each (100 in all), shift A.
        exec(
            "INSERT INTO MINDATA (midkey, ctmno, indate, mtime, outdate, mltime, goodno, muqty, schno) "
            "VALUES "
            "('K2', 'M1', '2024-05-14', '09:00:00', '2024-05-14', '09:50:00', 'G60', 60, 'A班'), "
            "('K2', 'M1', '2024-05-14', '09:00:00', '2024-05-14', '09:50:00', 'G30', 30, 'A班')");
        // M15 has no member row; 89 minutes 40 seconds.
        visit("K3", "M15", "2024-05-15", "08:00:00", "G60", "2024-05-15", "09:29:40", 89, "", 60);
    }
    std::vector<std::string> table(const std::string& alias, const std::vector<const char*>& fields) {
        std::vector<std::string> out;
        s.at(alias).scan([&](db::Cursor& c) {
            std::string line;
            for (size_t i = 0; i < fields.size(); ++i) {
                const db::Value& v = c.value(fields[i]);
                line += (i == 0 ? "" : "|") + (v.isNumber() ? v.number().toString()
                                               : v.isDate() ? v.date().toIso()
                                                            : std::string(cp950::rtrim(v.text())));
            }
            out.push_back(line);
            return true;
        });
        return out;
    }
};

TEST(InOutReports, TotalsPerMemberWithTheVisitsWithoutOneFirst) {
    Site site;
    InOutFilter f;
    f.to = day("2024-05-15");
    f.toCtmno = "M2";  // the highest member number
    ASSERT_EQ(readTotInOut(site.s, site.tot, f, site.now), 3);
    EXPECT_EQ(site.table(site.tot, {"ctmno", "ctmname", "times", "useqty", "useqty2"}),
              (std::vector<std::string>{"||2|90|1.5", "M1|王小明|2|100|1.67", "M15||1|90|1.5"}));
    // A member range from a number on leaves the visits without a member out; a later read counts
    // the visit inside further.
    f.fromCtmno = "M1";
    f.toCtmno = "M1";
    ASSERT_EQ(readTotInOut(site.s, site.tot, f, site.now), 1);
    f.fromCtmno.clear();
    f.toCtmno = "M2";
    readTotInOut(site.s, site.tot, f, at("2024-05-15", "12:30:00"));
    EXPECT_EQ(site.table(site.tot, {"useqty"})[0], "120");
    // Nothing found: the table keeps its rows.
    f.schno = "A";  // the beginning of a shift name matches nothing
    EXPECT_EQ(readTotInOut(site.s, site.tot, f, site.now), 0);
    EXPECT_EQ(site.table(site.tot, {"ctmno"}).size(), 3u);
    f.schno = " A班 ";
    EXPECT_EQ(readTotInOut(site.s, site.tot, f, site.now), 1);
    f.schno.clear();
    f.to = Date();  // an empty to-date selects nothing
    EXPECT_EQ(readTotInOut(site.s, site.tot, f, site.now), 0);
}

TEST(InOutReports, DaysListEveryRowWithExactHoursAndTheOvertimeFilter) {
    Site site;
    InOutFilter f;
    f.from = day("2024-05-15");
    f.to = day("2024-05-15");
    ASSERT_EQ(readDayInOut(site.s, site.days, f, site.now), 3);
    EXPECT_EQ(
        site.table(site.days, {"mtime", "ctmno", "goodname", "mltime", "useqty", "useqty2"}),
        (std::vector<std::string>{"08:00:00|M15|計時一小時|09:29:40|90|1.49",
                                  "10:00:00||計時半小時|10:30:00|30|0.5", "11:00:00||計時一小時||60|1"}));
    // Over the allowance: 90 of 60 stays; 30 of 30 and 60 of 60 go.
    f.overtimeOnly = true;
    ASSERT_EQ(readDayInOut(site.s, site.days, f, site.now), 1);
    EXPECT_EQ(site.table(site.days, {"ctmno"}), (std::vector<std::string>{"M15"}));
    ASSERT_EQ(readDayInOut(site.s, site.days, f, at("2024-05-15", "12:00:31")), 2);  // 61 of 60
    f.overtimeOnly = false;
    f.ctmno = "M1";
    EXPECT_EQ(readDayInOut(site.s, site.days, f, site.now), 0);  // M1 came the day before
    f.from = day("2024-05-14");
    ASSERT_EQ(readDayInOut(site.s, site.days, f, site.now), 2);
    EXPECT_EQ(site.table(site.days, {"ctmname", "vipno", "indate"})[0], "王小明|CARD1|2024-05-14");

    // The rounding: a half minute up; no allowance and under half a minute is no overtime.
    EXPECT_EQ(roundedMinutes(at("2024-05-15", "10:00:00"), at("2024-05-15", "10:00:29")), 0);
    EXPECT_EQ(roundedMinutes(at("2024-05-15", "10:00:00"), at("2024-05-15", "10:00:30")), 1);
    EXPECT_EQ(roundedMinutes(at("2024-05-15", "10:00:00"), at("2024-05-15", "09:00:00")), 0);
    EXPECT_EQ(exactHours(at("2024-05-15", "10:00:00"), at("2024-05-15", "11:00:40")).toString(2), "1.01");
}

}  // namespace

namespace {

TEST(Kiosk, EachScanTogglesInsideAndOut) {
    hdtest::VisitSite s;
    s.standardStock();
    core::globals().flags.setNmark("4", 370, 10, "MEM");
    const Date today = day("2024-05-15");
    Instant t = at("2024-05-15", "10:00:30");
    const Clock clock = [&] { return t; };
    EXPECT_EQ(kioskScan(s.db(), "  ", today, clock, "MEM", {}).outcome, KioskScan::Outcome::Cleared);
    auto r = kioskScan(s.db(), "CARD1", today, clock, "MEM", {});
    ASSERT_EQ(r.outcome, KioskScan::Outcome::Entered);
    EXPECT_EQ(r.member->ctmno, "M1");
    t = at("2024-05-15", "10:59:59");
    r = kioskScan(s.db(), "M1", today, clock, "MEM", {});  // the number finds the visit the card opened
    EXPECT_EQ(r.outcome, KioskScan::Outcome::Left);
    EXPECT_EQ(r.said, kKioskLeft);
    t = at("2024-05-15", "11:30:00");
    EXPECT_EQ(kioskScan(s.db(), "CARD1", today, clock, "MEM", {}).outcome, KioskScan::Outcome::Entered);
    EXPECT_EQ(
        s.rows({"midkey", "ctmno", "indate", "goodno", "tradeqty", "ctminmk", "schno", "mltime", "useqty"}),
        (std::vector<std::string>{"20240515100030|M1|2024-05-15|MEM|1|1||10:59:59|59",
                                  "20240515113000|M1|2024-05-15|MEM|1|1|||0"}));

    // An expired member cannot come in but leaves; a text no member has is refused.
    s.visit("Y1", "M2", "2024-05-14", "20:00:00", "MEM");  // yesterday's visit is not found
    r = kioskScan(s.db(), "CARD2", today, clock, "MEM", {});
    EXPECT_EQ(r.outcome, KioskScan::Outcome::Refused);
    EXPECT_EQ(said(r.said), "S 此會員已過有效日，無法入場!");
    s.visit("K2", "M2", "2024-05-15", "09:00:00", "MEM");
    EXPECT_EQ(kioskScan(s.db(), "CARD2", today, clock, "MEM", {}).outcome, KioskScan::Outcome::Left);
    r = kioskScan(s.db(), "NOBODY", today, clock, "MEM", {});
    EXPECT_EQ(r.outcome, KioskScan::Outcome::Refused);
    EXPECT_EQ(said(r.said), "S 無此會員!");
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM MINDATA WHERE _del = 0 AND midkey = 'Y1' AND mltime = ''"), 1);
}

}  // namespace
