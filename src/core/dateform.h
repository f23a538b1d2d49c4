#pragma once
// How dates are shown and typed, by string 1 position 31: '1' month/day/year, '2' year/month/day,
// '3' day/month/year, each with '/'; any other value, blank and '0' included (so a fresh install),
// the Republic of China year, month and day with '.'. Text boxes, grids, the date picker, the
// on-screen keyboard and the accounting month all take the form from here.
#include <string>
#include <string_view>

#include "platform/text/dates.h"

namespace hd::core {

struct DateForm {
    enum class Order { MonthDayYear, YearMonthDay, DayMonthYear };
    Order order = Order::YearMonthDay;
    bool roc = true;  // the year is the ROC year: the Western year less 1911
    char separator = '.';

    // The form a value of string 1 position 31 names.
    static DateForm of(std::string_view code);
    // The date as shown; "" for the empty date.
    std::string show(const Date& d) const;
    // The empty date as the boxes hold it, blanks trimmed: the separators only ("/  /", ".  .").
    std::string blank() const;
    // The year as the form writes it.
    int shownYear(int westernYear) const { return roc ? westernYear - 1911 : westernYear; }
};

// The form in force: string 1 position 31 of the flag strings.
DateForm dateForm();

}  // namespace hd::core
