/*
 * Maps the one-character date setting to a form and writes dates in it; dateForm() builds the form
 * anew on each call, so no state is kept here.
 */
#include "core/dateform.h"

#include <cstdio>

#include "core/globals.h"
#include "core/named/basic.h"

namespace hd::core {

DateForm DateForm::of(std::string_view code) {
    DateForm f;
    const char c = code.empty() ? ' ' : code.front();
    if (c != '1' && c != '2' && c != '3') return f;
    f.roc = false;
    f.separator = '/';
    f.order = c == '1' ? Order::MonthDayYear : c == '2' ? Order::YearMonthDay : Order::DayMonthYear;
    return f;
}

std::string DateForm::show(const Date& d) const {
    if (d.isEmpty()) return {};
    if (roc) return d.toRoc(separator);
    char y[16], m[4], dd[4];
    std::snprintf(y, sizeof y, "%04d", d.year());
    std::snprintf(m, sizeof m, "%02d", d.month());
    std::snprintf(dd, sizeof dd, "%02d", d.day());
    const std::string s(1, separator);
    // With year 2024, month 3 and day 5 the three orders give "03/05/2024", "05/03/2024" and
    // "2024/03/05"; the last leaves the switch and is put together by the return below it.
    switch (order) {
        case Order::MonthDayYear:
            return std::string(m) + s + dd + s + y;
        case Order::DayMonthYear:
            return std::string(dd) + s + m + s + y;
        case Order::YearMonthDay:
            break;
    }
    return std::string(y) + s + m + s + dd;
}

std::string DateForm::blank() const {
    return std::string(1, separator) + "  " + separator;
}

DateForm dateForm() {
    return DateForm::of(std::string(1, settings::dateFormChar()));
}

}  // namespace hd::core
