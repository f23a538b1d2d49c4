/*
 * Turns dates into month keys and back, lists a month's Saturdays and Sundays and numbers day
 * lines, holding no state; weekendDays rests on monthStart, so a key refused there gives an empty
 * list.
 */
#include "visits/holiday_calendar.h"

#include <algorithm>
#include <cstdio>

#include "platform/text/cp950.h"

namespace hd::visits {

std::string monthKey(const Date& d, bool taiwanYears) {
    if (d.isEmpty()) return {};
    char out[16];
    std::snprintf(out, sizeof out, "%04d%02d", taiwanYears ? d.rocYear() : d.year(), d.month());
    return out;
}

std::optional<Date> monthStart(std::string_view key, bool taiwanYears) {
    if (key.size() < 6) return std::nullopt;
    int year = 0, month = 0;
    for (size_t i = 0; i < 6; ++i) {
        if (key[i] < '0' || key[i] > '9') return std::nullopt;
        (i < 4 ? year : month) = (i < 4 ? year : month) * 10 + (key[i] - '0');
    }
    // ROC year 113 becomes 1911 + 113 = 2024, so "011305" gives 1 May 2024.
    if (taiwanYears) year += 1911;
    return Date::fromYmd(year, month, 1);
}

std::vector<HolidayDay> weekendDays(std::string_view key, bool taiwanYears) {
    std::vector<HolidayDay> out;
    const std::optional<Date> first = monthStart(key, taiwanYears);
    if (!first) return out;
    const int days = Date::daysInMonth(first->year(), first->month());
    for (int i = 0; i < days; ++i) {
        const Date d = first->addDays(i);
        const int w = d.dayOfWeek();  // 1 Sunday … 7 Saturday
        if (w != 1 && w != 7) continue;
        // The number is the list's size before the push plus one: in June 2024 Saturday the 1st
        // gets 1 and Sunday the 2nd gets 2.
        out.push_back({d, w == 7 ? "星期六" : "星期日", static_cast<long long>(out.size()) + 1});
    }
    return out;
}

std::string counterText(long long n) {
    return cp950::padLeft(std::to_string(n), 10);
}

long long counterValue(std::string_view text) {
    long long n = 0;
    for (char c : cp950::trim(text)) {
        // Reading stops at the first character that is no digit: "12a" gives 12, "a12" gives 0.
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
    }
    return n;
}

long long nextDayKey(long long monthCounter, long long running, long long monthHighest) {
    return std::max({monthCounter, running, monthHighest}) + 1;
}

}  // namespace hd::visits
