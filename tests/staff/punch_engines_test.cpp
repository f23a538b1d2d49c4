// The overtime start after a clock-out just before midnight, on the data file and on the database
// server: the start looks back to yesterday's stretch within a day of its clock-out, and its end
// counts from the day the overtime began.
#include "punch_rows.h"
#include "support/engines.h"

using namespace hd;
using namespace hd::staff;
using hdtest::at;
using hdtest::day;
using hdtest::Row;

namespace {

class OvertimeAfterMidnight : public ::testing::TestWithParam<std::string> {};

TEST_P(OvertimeAfterMidnight, StartsOnYesterdaysStretchWithinADayOfItsClockOut) {
    struct Step {
        PunchAction action;
        PunchTime now;
        const char* said;  // the refusal, "" when recorded
    };
    struct Case {
        const char* what;
        std::vector<Row> before;
        std::vector<Step> steps;
        std::vector<Row> after;
    };
    const Date d5 = day(5, 5), d6 = day(5, 6);
    using A = PunchAction;
    const Case cases[] = {
        {"out at 23:58, overtime from 00:02 to 01:02",
         {{"S01", d5, "15:00", "23:58", "", "", 8, "0", d5}},
         {{A::OvertimeStart, at(5, 6, "00:02"), ""}, {A::OvertimeEnd, at(5, 6, "01:02"), ""}},
         {{"S01", d5, "15:00", "23:58", "00:02", "01:02", 8, "1.0", d5, d6}}},
        {"out at 10:00 yesterday: more than a day ago",
         {{"S01", d5, "08:00", "10:00", "", "", 2, "0", d5}},
         {{A::OvertimeStart, at(5, 6, "11:00"), "目前未下班"}},
         {{"S01", d5, "08:00", "10:00", "", "", 2, "0.0", d5}}},
        {"a stretch begun since: on duty, not off",
         {{"S01", d5, "15:00", "23:58", "", "", 8, "0", d5}, {"S01", d6, "00:01"}},
         {{A::OvertimeStart, at(5, 6, "00:05"), "目前未下班"}},
         {{"S01", d5, "15:00", "23:58", "", "", 8, "0.0", d5}, {"S01", d6, "00:01"}}},
        {"today's clock-out comes first",
         {{"S01", d5, "15:00", "23:58", "", "", 8, "0", d5},
          {"S01", d6, "00:10", "00:20", "", "", 0, "0", d6}},
         {{A::OvertimeStart, at(5, 6, "00:30"), ""}, {A::OvertimeEnd, at(5, 6, "01:00"), ""}},
         {{"S01", d5, "15:00", "23:58", "", "", 8, "0.0", d5},
          {"S01", d6, "00:10", "00:20", "00:30", "01:00", 0, "0.5", d6, d6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HD_ENGINE_LOCATION(server);  // a database of its own for each case
        hdtest::StaffSite site(server);
        site.staff("S01", "王小明");
        for (const Row& r : c.before) hdtest::put(site.db(), r);
        for (const Step& s : c.steps) {
            const PunchResult r = punch(site.db(), s.action, "S01", s.now);
            EXPECT_EQ(r.recorded, !*s.said) << s.now.hhmm;
            if (*s.said) {
                EXPECT_EQ(r.said, core::Outcome::info(s.said));
            }
        }
        std::vector<std::string> want;
        for (const Row& r : c.after) want.push_back(hdtest::text(r));
        EXPECT_EQ(hdtest::rows(site.db()), want);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, OvertimeAfterMidnight, ::testing::ValuesIn(hdtest::kEngines));

}  // namespace
