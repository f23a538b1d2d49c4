/*
 * Converts dates and times of day between text and single numbers, so that comparing and shifting
 * become integer arithmetic. Date text that is not blank passes through fromYmd, which lets only
 * real dates of years 1 to 9999 reach toJdn; getters and writers go back through fromJdn and
 * answer 0, blanks or an empty text for the empty date. Today's date and the time of day both come
 * from localNow, which reads the one replaceable clock behind wallNow.
 */
#include "platform/text/dates.h"

#include <cstdio>
#include <ctime>

namespace hd {

namespace {

// Proleptic Gregorian calendar <-> Julian day number.
long toJdn(long y, long m, long d) {
    // The year is counted from March, so the leap day falls at its end and (153 * mm + 2) / 5
    // gives the days before month mm. For 2000-03-01, a = 0, yy = 6800 and mm = 0, which makes
    // 2451605.
    const long a = (14 - m) / 12;
    const long yy = y + 4800 - a;
    const long mm = m + 12 * a - 3;
    return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

struct Ymd {
    int y = 0, m = 0, d = 0;
};

Ymd fromJdn(long jdn) {
    const long a = jdn + 32044;
    // Undoes toJdn: b counts centuries, d the years within one, e the days since 1 March and m the
    // months since March.
    const long b = (4 * a + 3) / 146097;
    const long c = a - 146097 * b / 4;
    const long d = (4 * c + 3) / 1461;
    const long e = c - 1461 * d / 4;
    const long m = (5 * e + 2) / 153;
    Ymd r;
    r.d = int(e - (153 * m + 2) / 5 + 1);
    // Months 10 and 11 are January and February, so m / 10 is 1 just for them and moves them into
    // the next year.
    r.m = int(m + 3 - 12 * (m / 10));
    r.y = int(100 * b + d - 4800 + m / 10);
    return r;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits of s[from, from + n) as a number; -1 when any is not a digit.
int digitsAt(std::string_view s, size_t from, size_t n) {
    if (from + n > s.size()) return -1;
    int v = 0;
    for (size_t i = from; i < from + n; ++i) {
        if (!isDigit(s[i])) return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

WallClock& wallClock() {
    static WallClock c;
    return c;
}

std::tm localNow() {
    const std::time_t t = wallNow();
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

}  // namespace

void setWallClock(WallClock clock) { wallClock() = std::move(clock); }

std::time_t wallNow() {
    const WallClock& c = wallClock();
    return c ? c() : std::time(nullptr);
}

bool Date::isLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int Date::daysInMonth(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) return 0;
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

std::optional<Date> Date::fromYmd(int y, int m, int d) {
    // Year 1 already has a day number above 1.7 million, so no real date can collide with 0, the
    // empty one.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > daysInMonth(y, m)) return std::nullopt;
    Date r;
    r.jdn_ = toJdn(y, m, d);
    return r;
}

std::optional<Date> Date::fromIso(std::string_view iso) {
    if (iso.empty()) return Date();
    if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-') return std::nullopt;
    const int y = digitsAt(iso, 0, 4), m = digitsAt(iso, 5, 2), d = digitsAt(iso, 8, 2);
    if (y < 0 || m < 0 || d < 0) return std::nullopt;
    return fromYmd(y, m, d);
}

std::optional<Date> Date::fromDtos(std::string_view s) {
    if (trimBlanks(s).empty()) return Date();
    // The length is checked on the untrimmed text: eight digits with a blank on either side are
    // refused.
    if (s.size() != 8) return std::nullopt;
    const int y = digitsAt(s, 0, 4), m = digitsAt(s, 4, 2), d = digitsAt(s, 6, 2);
    if (y < 0 || m < 0 || d < 0) return std::nullopt;
    return fromYmd(y, m, d);
}

Date Date::today() {
    const std::tm tm = localNow();
    Date r;
    r.jdn_ = toJdn(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return r;
}

int Date::year() const {
    return isEmpty() ? 0 : fromJdn(jdn_).y;
}
int Date::month() const {
    return isEmpty() ? 0 : fromJdn(jdn_).m;
}
int Date::day() const {
    return isEmpty() ? 0 : fromJdn(jdn_).d;
}
int Date::dayOfWeek() const {
    // Day number 2451605, a Wednesday, gives 2451606 % 7 = 3 and so 4.
    return isEmpty() ? 0 : int((jdn_ + 1) % 7) + 1;
}

std::string Date::toIso() const {
    return toWestern('-');
}

std::string Date::dtos() const {
    if (isEmpty()) return std::string(8, ' ');
    const Ymd v = fromJdn(jdn_);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", v.y, v.m, v.d);
    return buf;
}

std::string Date::toWestern(char sep) const {
    if (isEmpty()) return {};
    const Ymd v = fromJdn(jdn_);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d%c%02d%c%02d", v.y, sep, v.m, sep, v.d);
    return buf;
}

std::string Date::toRoc(char sep) const {
    if (isEmpty()) return {};
    const Ymd v = fromJdn(jdn_);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%03d%c%02d%c%02d", v.y - 1911, sep, v.m, sep, v.d);
    return buf;
}

// Blanks around are dropped; a text of only blanks and separators (an empty entry mask) is the
// empty date. Month and day take one or two digits; both separators must be the same.
std::optional<Date> Date::parseShown(std::string_view s, bool roc) {
    s = trimBlanks(s);
    if (s.find_first_not_of(" /-.") == std::string_view::npos) return Date();
    const size_t p1 = s.find_first_of("/-.");
    if (p1 == std::string_view::npos) return std::nullopt;
    const char sep = s[p1];
    // Looking for the same character again is what refuses 2024/1-5.
    const size_t p2 = s.find(sep, p1 + 1);
    if (p2 == std::string_view::npos) return std::nullopt;
    const size_t yLen = p1, mLen = p2 - p1 - 1, dLen = s.size() - p2 - 1;
    // A further separator ends up in the day part, where it fails here or as a non-digit in
    // digitsAt.
    if (yLen < 1 || yLen > 4 || mLen < 1 || mLen > 2 || dLen < 1 || dLen > 2) return std::nullopt;
    int y = digitsAt(s, 0, yLen);
    const int m = digitsAt(s, p1 + 1, mLen), d = digitsAt(s, p2 + 1, dLen);
    if (y < 0 || m < 0 || d < 0) return std::nullopt;
    if (roc) {
        // Every year of a Taiwan date is a year of the Republic, 1000 and on included: what is
        // shown reads back as the same date.
        if (y < 1) return std::nullopt;
        // 113/2/5 becomes 2024-02-05.
        y += 1911;
    } else if (yLen < 4) {
        return std::nullopt;
    }
    return fromYmd(y, m, d);
}

Date Date::addDays(int n) const {
    if (isEmpty()) return *this;
    Date r;
    r.jdn_ = jdn_ + n;
    return r;
}

Date Date::addMonths(int n) const {
    if (isEmpty()) return *this;
    const Ymd v = fromJdn(jdn_);
    // Months are counted from year 0 with January as 0, so a shift is one addition. 2024-01-31
    // plus 1 gives 24289, which is year 2024 and m = 1; February has 29 days there, so the day
    // becomes 29.
    long months = long(v.y) * 12 + (v.m - 1) + n;
    long y = months / 12, m = months % 12;
    // Division truncates toward zero, so a negative total can leave m as low as -11; borrowing a
    // year puts it back into 0..11.
    if (m < 0) {
        m += 12;
        --y;
    }
    const int dim = daysInMonth(int(y), int(m + 1));
    Date r;
    r.jdn_ = toJdn(y, m + 1, v.d < dim ? v.d : dim);
    return r;
}

namespace timeofday {

namespace {

// "H:MM", "HH:MM", with optional ":SS"; blanks around allowed.
std::optional<int> parseSeconds(std::string_view s) {
    s = trimBlanks(s);
    const size_t c1 = s.find(':');
    if (c1 == std::string_view::npos || c1 < 1 || c1 > 2) return std::nullopt;
    const int h = digitsAt(s, 0, c1);
    const int m = digitsAt(s, c1 + 1, 2);
    int sec = 0;
    // Where the text must end unless seconds follow: 4 for 9:05, so 9:5 with its three characters
    // is refused.
    const size_t rest = c1 + 3;
    if (s.size() == rest + 3 && s[rest] == ':') {
        sec = digitsAt(s, rest + 1, 2);
    } else if (s.size() != rest) {
        return std::nullopt;
    }
    if (h < 0 || h > 23 || m < 0 || m > 59 || sec < 0 || sec > 59) return std::nullopt;
    return h * 3600 + m * 60 + sec;
}

}  // namespace

std::optional<int> toMinutes(std::string_view hhmm) {
    const auto s = parseSeconds(hhmm);
    if (!s) return std::nullopt;
    return *s / 60;
}

std::optional<int> toSeconds(std::string_view hhmmss) {
    return parseSeconds(hhmmss);
}

std::string fromMinutes(int minutes) {
    // The remainder of a negative number is negative, hence the second step: -30 becomes 1410,
    // written 23:30.
    const int m = ((minutes % 1440) + 1440) % 1440;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d:%02d", m / 60, m % 60);
    return buf;
}

std::string fromSeconds(int seconds) {
    const int s = ((seconds % 86400) + 86400) % 86400;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
    return buf;
}

std::optional<int> minutesBetween(std::string_view from, std::string_view to) {
    const auto f = toMinutes(from), t = toMinutes(to);
    if (!f || !t) return std::nullopt;
    const int d = *t - *f;
    // 23:30 to 00:15 is 15 - 1410 = -1395, plus 1440 makes 45. Equal times give 0, not a whole
    // day.
    return d < 0 ? d + 1440 : d;
}

std::string now(bool withSeconds) {
    const std::tm tm = localNow();
    // A leap second can be reported as 60; at 23:59 it would make 86400 and wrap to 00:00:00.
    const int s = tm.tm_hour * 3600 + tm.tm_min * 60 + (tm.tm_sec > 59 ? 59 : tm.tm_sec);
    return withSeconds ? fromSeconds(s) : fromMinutes(s / 60);
}

}  // namespace timeofday

}  // namespace hd
