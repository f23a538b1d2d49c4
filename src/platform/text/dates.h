#pragma once
// Dates and times of day as the system writes them. A date is held as a QDate-free value type so
// that the data layer does not need Qt; the empty date is a valid, distinct value.
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace hd {

class Date {
public:
    constexpr Date() = default;  // the empty date
    static std::optional<Date> fromYmd(int y, int m, int d);  // nullopt when not a real date
    // "YYYY-MM-DD" (ISO, the stored form) or "" for the empty date; nullopt when malformed.
    static std::optional<Date> fromIso(std::string_view iso);
    // "YYYYMMDD" (DTOS form) or blanks/"" for the empty date.
    static std::optional<Date> fromDtos(std::string_view s);
    static Date today();  // the system's local date

    bool isEmpty() const { return jdn_ == 0; }
    int year() const;
    int month() const;
    int day() const;
    int dayOfWeek() const;  // 1 = Sunday ... 7 = Saturday
    int rocYear() const { return year() - 1911; }

    std::string toIso() const;   // "" when empty
    std::string dtos() const;    // "YYYYMMDD"; 8 blanks when empty
    // Shown forms: Western "YYYY/MM/DD", Republic of China "YYY/MM/DD" (year padded to 3 digits).
    std::string toWestern(char sep = '/') const;
    std::string toRoc(char sep = '/') const;
    // Parses "YYYY/MM/DD" (Western) or, with `roc`, a Republic year of one to four digits, with '/',
    // '-' or '.'.
    static std::optional<Date> parseShown(std::string_view s, bool roc);

    Date addDays(int n) const;
    Date addMonths(int n) const;  // day clamped to the month's end
    int daysTo(const Date& o) const { return static_cast<int>(o.jdn_ - jdn_); }
    static int daysInMonth(int y, int m);
    static bool isLeap(int y);

    friend bool operator==(const Date&, const Date&) = default;
    friend auto operator<=>(const Date&, const Date&) = default;

private:
    long jdn_ = 0;  // Julian day number; 0 = empty
};

// The one wall clock the program reads "now" from (today's date, the time of day, the instants of
// visits and sales): the system's unless set. The end-to-end tests set one that they move on
// themselves, so time passes without waiting; an empty function puts the system's back.
using WallClock = std::function<std::time_t()>;
void setWallClock(WallClock clock);
std::time_t wallNow();

// Times of day as "HH:MM" or "HH:MM:SS" texts.
namespace timeofday {
// Minutes since midnight of "HH:MM[:SS]" (seconds dropped); nullopt when malformed or out of range.
std::optional<int> toMinutes(std::string_view hhmm);
std::optional<int> toSeconds(std::string_view hhmmss);
std::string fromMinutes(int minutes);  // wraps into 0..1439, "HH:MM"
std::string fromSeconds(int seconds);  // wraps into a day, "HH:MM:SS"
// Minutes from `from` to `to`; when `to` is earlier, the span crosses midnight.
std::optional<int> minutesBetween(std::string_view from, std::string_view to);
std::string now(bool withSeconds);  // local time
}  // namespace timeofday

}  // namespace hd
