/*
 * Checks calendar dates and times of day through tables of inputs and expected results, most of
 * them at the borders where a rule changes. Valid dates are built by one helper, and refusals are
 * seen as an empty optional, which is distinct from an optional holding the empty Date. Formatting
 * and parsing are checked against each other, so that a text written by one is read back by the
 * other. The current time comes from a process-wide clock that one test replaces, so that test has
 * to put the system clock back before it ends.
 */
#include "platform/text/dates.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace hd {
namespace {

// Uses EXPECT rather than ASSERT because a fatal gtest assertion can only be used in a function
// returning void. A refused date is reported, and the caller goes on with the empty Date.
Date ymd(int y, int m, int d) {
    const auto r = Date::fromYmd(y, m, d);
    EXPECT_TRUE(r.has_value()) << y << "-" << m << "-" << d;
    return r.value_or(Date());
}

// A set wall clock is what today and the time of day read, across midnight too; clearing it
// gives the system's back.
TEST(WallClock, TodayAndTimeOfDayFollowASetClock) {
    std::tm tm{};
    // tm_year counts from 1900 and tm_mon from 0, so month 4 is May.
    tm.tm_year = 2024 - 1900, tm.tm_mon = 4, tm.tm_mday = 6, tm.tm_hour = 23, tm.tm_min = 59;
    // With -1 mktime works out itself whether daylight saving applies, so the local time stays
    // 23:59:30 in any time zone.
    tm.tm_sec = 30, tm.tm_isdst = -1;
    std::time_t at = std::mktime(&tm);
    // The clock holds a reference to the local variable, so changing it moves the time without
    // setting the clock again. It also means the clock must be cleared before this test returns.
    setWallClock([&at] { return at; });
    EXPECT_EQ(Date::today(), ymd(2024, 5, 6));
    EXPECT_EQ(timeofday::now(true), "23:59:30");
    // 23:59:30 plus 45 seconds is 00:00:15 on the next day, so both the date and the time have to
    // change.
    at += 45;
    EXPECT_EQ(Date::today(), ymd(2024, 5, 7));
    EXPECT_EQ(timeofday::now(false), "00:00");
    // The checks above are all EXPECT, so a failed one does not skip this line and leave later
    // tests with a clock whose variable is gone.
    setWallClock({});
    // The two clocks are read one after the other, so a second may pass between them; a few
    // seconds of slack keep this stable.
    EXPECT_LT(std::abs(wallNow() - std::time(nullptr)), 5);
}

TEST(Date, FromYmdRefusesDatesThatDoNotExist) {
    struct Case {
        int y, m, d;
        bool valid;
    } cases[] = {
        {2024, 2, 29, true},  {2023, 2, 29, false}, {1900, 2, 29, false}, {2000, 2, 29, true},
        {2026, 4, 31, false}, {2026, 4, 30, true},  {2026, 13, 1, false}, {2026, 0, 1, false},
        {2026, 1, 0, false},  {0, 1, 1, false},     {1, 1, 1, true},      {9999, 12, 31, true},
    };
    // Years run from 1 to 9999. 1900 has no 29 February because it divides by 100 but not by 400,
    // while 2000 divides by both.
    for (const auto& c : cases)
        EXPECT_EQ(Date::fromYmd(c.y, c.m, c.d).has_value(), c.valid) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_TRUE(Date::isLeap(2024));
    EXPECT_TRUE(Date::isLeap(2000));
    EXPECT_FALSE(Date::isLeap(1900));
    EXPECT_FALSE(Date::isLeap(2026));
}

// Walks every day of eight centuries: each is one day after the one before, and reads back.
TEST(Date, ConsecutiveDaysAreOneApart) {
    // The day before the loop's first date, so that 1600-01-01 already has a predecessor to be
    // compared with.
    Date prev = ymd(1599, 12, 31);
    for (int y = 1600; y <= 2400; ++y) {
        for (int m = 1; m <= 12; ++m) {
            // A month length that is wrong shows up either way: too long and ymd is refused, too
            // short and the first of the next month is more than one day after prev.
            for (int d = 1; d <= Date::daysInMonth(y, m); ++d) {
                const Date cur = ymd(y, m, d);
                // ASSERT stops at the first break; the walk covers over 290,000 days, and one
                // error could otherwise be reported for each later one.
                ASSERT_EQ(prev.daysTo(cur), 1) << cur.toIso();
                ASSERT_EQ(prev.addDays(1), cur);
                ASSERT_EQ(cur.year(), y);
                ASSERT_EQ(cur.month(), m);
                ASSERT_EQ(cur.day(), d);
                // Days of the week run from 1 to 7, so the remainder is taken before adding one: 7
                // gives 1, and 1 gives 2.
                ASSERT_EQ(prev.dayOfWeek() % 7 + 1, cur.dayOfWeek());
                prev = cur;
            }
        }
    }
}

TEST(Date, DayOfWeekStartsOnSunday) {
    EXPECT_EQ(ymd(1970, 1, 1).dayOfWeek(), 5);  // Thursday
    EXPECT_EQ(ymd(2000, 1, 1).dayOfWeek(), 7);  // Saturday
    EXPECT_EQ(ymd(2024, 12, 29).dayOfWeek(), 1);
    EXPECT_EQ(ymd(2026, 12, 21).dayOfWeek(), 2);
    // The difference is 20808 days: 56 years of 365, 14 leap days and 354 days into 2026. Divided
    // by 7 it leaves 4, which takes Thursday, 5, round to Monday, 2, as the line above expects.
    EXPECT_EQ(ymd(1970, 1, 1).daysTo(ymd(2026, 12, 21)), 2461396 - 2440588);
}

TEST(Date, IsoAndDtosForms) {
    const Date d = ymd(2026, 3, 7);
    EXPECT_EQ(d.toIso(), "2026-03-07");
    EXPECT_EQ(d.dtos(), "20260307");
    EXPECT_EQ(ymd(1, 1, 1).toIso(), "0001-01-01");
    EXPECT_EQ(Date::fromIso("2026-03-07"), d);
    EXPECT_EQ(Date::fromDtos("20260307"), d);

    // Blank input is a success holding the empty Date. A refusal would fail here, since an
    // optional without a value never equals a Date.
    EXPECT_EQ(Date::fromIso(""), Date());
    EXPECT_EQ(Date::fromDtos(""), Date());
    // Eight blanks are what dtos gives for the empty date, so that form reads back too.
    EXPECT_EQ(Date::fromDtos("        "), Date());
    // The ISO reader takes exactly ten characters with dashes: short months, outer blanks, signs
    // and days that do not exist are all refused.
    for (const char* bad : {"2026-3-07", "2026/03/07", "20260307", "2026-02-30", "abcd-ef-gh", " 2026-03-07",
                            "2026-03-07 ", "+026-03-07", "2026-03-0x"})
        EXPECT_FALSE(Date::fromIso(bad).has_value()) << bad;
    for (const char* bad : {"2026037", "2026-3-7", "20260230", "202603071", "2026 307"})
        EXPECT_FALSE(Date::fromDtos(bad).has_value()) << bad;
}

TEST(Date, EmptyDate) {
    const Date e;
    EXPECT_TRUE(e.isEmpty());
    EXPECT_EQ(e.toIso(), "");
    EXPECT_EQ(e.dtos(), "        ");
    EXPECT_EQ(e.toRoc(), "");
    EXPECT_EQ(e.toWestern(), "");
    // Arithmetic leaves an empty date empty instead of counting from some base day.
    EXPECT_TRUE(e.addDays(5).isEmpty());
    EXPECT_TRUE(e.addMonths(1).isEmpty());
    EXPECT_LT(e, ymd(1, 1, 1));  // sorts before every real date
    EXPECT_FALSE(ymd(1, 1, 1).isEmpty());
}

TEST(Date, ShownForms) {
    struct Case {
        Date date;
        std::string western, roc;
    } cases[] = {
        {ymd(2026, 12, 21), "2026/12/21", "115/12/21"},
        {ymd(1949, 10, 1), "1949/10/01", "038/10/01"},
        {ymd(2011, 1, 1), "2011/01/01", "100/01/01"},
        {ymd(1912, 1, 1), "1912/01/01", "001/01/01"},
        {ymd(9999, 12, 31), "9999/12/31", "8088/12/31"},  // an open end reads back as itself
    };
    // The Taiwan year is the western year less 1911, filled to three digits: 1949 gives 038, and
    // 9999 gives 8088 with four.
    for (const auto& c : cases) {
        EXPECT_EQ(c.date.toWestern(), c.western);
        EXPECT_EQ(c.date.toRoc(), c.roc);
        EXPECT_EQ(Date::parseShown(c.western, false), c.date) << c.western;
        EXPECT_EQ(Date::parseShown(c.roc, true), c.date) << c.roc;
    }
    EXPECT_EQ(ymd(2026, 12, 21).rocYear(), 115);
    EXPECT_EQ(ymd(2026, 12, 21).toRoc('.'), "115.12.21");
    EXPECT_EQ(ymd(2026, 12, 21).toWestern('-'), "2026-12-21");
}

TEST(Date, ParseShown) {
    struct Case {
        std::string text;
        bool roc;
        std::string iso;  // "-" when refused, "" for the empty date
    } cases[] = {
        {"115/12/21", true, "2026-12-21"},
        {"38/10/1", true, "1949-10-01"},
        {"1/1/1", true, "1912-01-01"},
        {"1000/01/01", true, "2911-01-01"},  // a Taiwan year of four digits is still one
        {"8088.12.31", true, "9999-12-31"},
        {"8089.01.01", true, "-"},
        {"115.12.21", true, "2026-12-21"},
        {"115-1-2", true, "2026-01-02"},
        {" 113/02/29 ", true, "2024-02-29"},
        {"115/02/29", true, "-"},
        {"0/01/01", true, "-"},
        {"115/12-21", true, "-"},
        {"115/123/1", true, "-"},
        {"115/12/211", true, "-"},
        {"abc/01/01", true, "-"},
        {"115/12", true, "-"},
        {"1151221", true, "-"},
        {"2026-12-21", false, "2026-12-21"},
        {"2026.2.3", false, "2026-02-03"},
        {"115/12/21", false, "-"},
        {"20261/12/21", false, "-"},
        {"2026/00/10", false, "-"},
        {"", false, ""},
        {"    /  /  ", false, ""},
        {"   /  /  ", true, ""},
    };
    // Either separator may be a slash, dash or dot, but both must be the same, and month and day
    // may have one digit. The Taiwan year has 1911 added before the date is checked: 113/02/29 is
    // 2024 and exists, 115/02/29 is 2026 and does not, and 8089 becomes 10000, past the last year.
    for (const auto& c : cases) {
        const auto d = Date::parseShown(c.text, c.roc);
        if (c.iso == "-") {
            EXPECT_FALSE(d.has_value()) << "'" << c.text << "'";
        } else {
            // Must be ASSERT, as the next line dereferences the optional.
            ASSERT_TRUE(d.has_value()) << "'" << c.text << "'";
            EXPECT_EQ(d->toIso(), c.iso) << "'" << c.text << "'";
        }
    }
}

TEST(Date, AddDaysAndMonths) {
    struct Case {
        Date from;
        int days, months;
        Date expected;
    } cases[] = {
        {ymd(2024, 2, 28), 1, 0, ymd(2024, 2, 29)},    {ymd(2023, 2, 28), 1, 0, ymd(2023, 3, 1)},
        {ymd(2026, 1, 1), -1, 0, ymd(2025, 12, 31)},   {ymd(2024, 1, 1), 366, 0, ymd(2025, 1, 1)},
        {ymd(2024, 1, 31), 0, 1, ymd(2024, 2, 29)},    {ymd(2023, 1, 31), 0, 1, ymd(2023, 2, 28)},
        {ymd(2024, 3, 31), 0, -1, ymd(2024, 2, 29)},   {ymd(2024, 10, 31), 0, 1, ymd(2024, 11, 30)},
        {ymd(2024, 12, 15), 0, 1, ymd(2025, 1, 15)},   {ymd(2025, 1, 15), 0, -1, ymd(2024, 12, 15)},
        {ymd(2024, 2, 29), 0, 12, ymd(2025, 2, 28)},   {ymd(2024, 5, 31), 0, -15, ymd(2023, 2, 28)},
        {ymd(2024, 5, 31), 0, -17, ymd(2022, 12, 31)}, {ymd(2024, 5, 31), 0, 0, ymd(2024, 5, 31)},
    };
    for (const auto& c : cases) {
        // A row uses one kind of step: days are ignored when months is not zero. Adding months
        // keeps the day or falls back to the last of the month, so 2024-05-31 less 15 months is
        // 2023-02-28, but less 17 months is 2022-12-31.
        const Date r = c.months ? c.from.addMonths(c.months) : c.from.addDays(c.days);
        EXPECT_EQ(r, c.expected) << c.from.toIso() << " +" << c.days << "d +" << c.months << "m -> "
                                 << r.toIso();
    }
}

TEST(Date, TodayIsARealDate) {
    const Date t = Date::today();
    ASSERT_FALSE(t.isEmpty());
    EXPECT_EQ(Date::fromIso(t.toIso()), t);
}

TEST(TimeOfDay, ParsesHoursMinutesSeconds) {
    struct Case {
        std::string text;
        int seconds;  // -1 when refused
    } cases[] = {
        {"08:30", 8 * 3600 + 30 * 60},
        {"8:30", 8 * 3600 + 30 * 60},
        {"00:00", 0},
        {"23:59:59", 86399},
        {"01:02:03", 3723},
        {" 12:00 ", 43200},
        {"24:00", -1},
        {"12:60", -1},
        {"12:5", -1},
        {"1230", -1},
        {"", -1},
        {"12:30:60", -1},
        {"12:30:", -1},
        {"12:30:5", -1},
        {"-1:30", -1},
        {"123:30", -1},
        {"ab:cd", -1},
    };
    // Hours may have one digit, minutes and seconds need two, and 24:00 is refused. Both readers
    // must refuse the same texts.
    for (const auto& c : cases) {
        const auto s = timeofday::toSeconds(c.text);
        const auto m = timeofday::toMinutes(c.text);
        if (c.seconds < 0) {
            EXPECT_FALSE(s.has_value()) << c.text;
            EXPECT_FALSE(m.has_value()) << c.text;
        } else {
            EXPECT_EQ(s, c.seconds) << c.text;
            // Seconds are dropped, not rounded: 23:59:59 is minute 1439, and 01:02:03 is minute
            // 62.
            EXPECT_EQ(m, c.seconds / 60) << c.text;
        }
    }
}

TEST(TimeOfDay, FormatsWrapIntoADay) {
    EXPECT_EQ(timeofday::fromMinutes(0), "00:00");
    EXPECT_EQ(timeofday::fromMinutes(1439), "23:59");
    EXPECT_EQ(timeofday::fromMinutes(1440), "00:00");
    EXPECT_EQ(timeofday::fromMinutes(1500), "01:00");
    EXPECT_EQ(timeofday::fromMinutes(-15), "23:45");
    // -4321 leaves a remainder of -1 in C++, which needs a further 1440 to become 1439, or 23:59.
    EXPECT_EQ(timeofday::fromMinutes(-1440 * 3 - 1), "23:59");
    EXPECT_EQ(timeofday::fromSeconds(3723), "01:02:03");
    EXPECT_EQ(timeofday::fromSeconds(-1), "23:59:59");
    EXPECT_EQ(timeofday::fromSeconds(86400 + 61), "00:01:01");
}

TEST(TimeOfDay, MinutesBetweenCrossesMidnight) {
    struct Case {
        const char* from;
        const char* to;
        int minutes;  // -1 when refused
    } cases[] = {
        {"23:30", "00:15", 45},   {"08:00", "17:30", 570},     {"12:00", "12:00", 0},
        {"12:00", "11:59", 1439}, {"08:00:59", "08:01:00", 1}, {"bad", "12:00", -1},
        {"12:00", "25:00", -1},
    };
    // An end before the start is taken as the next day, so 12:00 to 11:59 is -1 + 1440 = 1439,
    // while equal times give 0. Whole minutes are compared: 08:00:59 to 08:01:00 counts as 1
    // although one second passes.
    for (const auto& c : cases) {
        const auto m = timeofday::minutesBetween(c.from, c.to);
        if (c.minutes < 0)
            EXPECT_FALSE(m.has_value()) << c.from << "-" << c.to;
        else
            EXPECT_EQ(m, c.minutes) << c.from << "-" << c.to;
    }
}

TEST(TimeOfDay, NowReadsBack) {
    EXPECT_TRUE(timeofday::toMinutes(timeofday::now(false)).has_value());
    const std::string s = timeofday::now(true);
    EXPECT_EQ(s.size(), 8u);
    EXPECT_TRUE(timeofday::toSeconds(s).has_value());
}

}  // namespace
}  // namespace hd
