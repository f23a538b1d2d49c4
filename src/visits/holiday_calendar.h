#pragma once
// The holiday calendar's rules without its window: month keys, the weekend fill of a month and the
// line keys of its days.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/dates.h"

namespace hd::visits {

// The month key of a date: with Taiwan years (date setting 1/31 '0') the ROC year in four digits,
// else the Western year, then the month: May 2024 is "011305" or "202405".
std::string monthKey(const Date& d, bool taiwanYears);
// The first day of the month a key names, its year read as the setting reads it; none for a key
// that names no month ("202413", blanks).
std::optional<Date> monthStart(std::string_view key, bool taiwanYears);

// A day the weekend fill lists.
struct HolidayDay {
    Date holdate;
    std::string holdnote;  // "星期六" or "星期日"
    long long pkno = 0;    // also its item number: its place from 1
};
// Every Saturday and Sunday of the month in date order; none for a key that names no month.
std::vector<HolidayDay> weekendDays(std::string_view key, bool taiwanYears);

// The month counter `imaxno` as stored (right-aligned in 10) and as a number (blank 0).
std::string counterText(long long n);
long long counterValue(std::string_view text);

// The line key a new day of a month takes: one more than the largest of the month counter, the
// window's running key and the highest key the month's rows hold, so no two rows of a month share
// one whichever way they were added.
long long nextDayKey(long long monthCounter, long long running, long long monthHighest);

}  // namespace hd::visits
