#include "core/numbers.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace hd::core {

namespace {

// Whole number at the start of a text, as the system's VAL reads it: leading blanks, a sign,
// digits; 0 when there are none.
int leadingInt(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    long v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9' && v < 100000000; ++i) v = v * 10 + (s[i] - '0');
    return static_cast<int>(negative ? -v : v);
}

int floorDiv(int a, int b) {
    const int q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::string groupThousands(const std::string& digits) {
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace

std::string getpiccomma(int width, int decimals) {
    std::string mask = "9,999,999,999,999,999,999";
    if (decimals > 0) mask += '.' + std::string(size_t(std::min(decimals, 7)), '9');
    if (width < 0) width = 0;
    if (size_t(width) < mask.size()) mask.erase(0, mask.size() - size_t(width));
    if (!mask.empty() && mask.front() == ',') mask.insert(mask.begin(), '9');
    return mask;
}

std::string getimk(int length, char decimals) {
    const int d = (decimals >= '0' && decimals <= '9') ? decimals - '0' : 0;
    if (d == 0) return std::string(size_t(std::max(length, 0)), '9');
    return std::string(size_t(std::max(length - d - 1, 0)), '9') + '.' + std::string(size_t(d), '9');
}

std::string getcomma(const Decimal& value, int width, int decimals) {
    const int d = std::max(decimals, 0);
    const Decimal rounded = value.round(std::min(d, Decimal::kScale));
    const std::string plain = rounded.abs().toString(d);  // "1234567.89"
    const size_t point = plain.find('.');
    const std::string whole = plain.substr(0, point);

    std::string text;
    if (d > 0 && whole.size() + 1 + size_t(d) > size_t(std::max(width, 0))) {
        // No room for the point and its decimals: the whole number, without separators.
        text = value.round(0).abs().toString(0);
    } else {
        text = groupThousands(whole);
        if (d > 0) text += plain.substr(point);
    }
    const bool readsZero = text.find_first_not_of("0,.") == std::string::npos;
    if (value.sign() < 0 && !readsZero) text.insert(text.begin(), '-');

    const int places = width + floorDiv(width - d - 2, 3);
    if (places <= 0) return {};
    if (text.size() > size_t(places)) return text.substr(text.size() - size_t(places));
    return std::string(size_t(places) - text.size(), ' ') + text;
}

std::string getdebtm(int closingDay, const Date& date, char dateFormat) {
    if (date.isEmpty()) return {};
    int y = date.year();
    int m = date.month();
    const int last = Date::daysInMonth(y, m);
    // 0, 31 and any day past the month's length close on its last day; in February a closing day
    // of 28 or more closes on its real last day, so a leap-year 29 February stays in February.
    int limit = closingDay;
    if (limit <= 0 || limit > last || (m == 2 && closingDay >= 28)) limit = last;
    if (date.day() > limit) {
        if (++m > 12) {
            m = 1;
            ++y;
        }
    }
    if (dateFormat == '0') y -= 1911;
    char buf[24];
    std::snprintf(buf, sizeof buf, "%04d%02d", y, m);
    return buf;
}

std::string capprice(const Decimal& amount) {
    static constexpr std::array<const char*, 10> kDigits = {"零", "壹", "貳", "參", "肆",
                                                            "伍", "陸", "柒", "捌", "玖"};
    static constexpr std::array<const char*, 4> kPlaces = {"仟", "佰", "拾", ""};
    // Units of the four-digit groups, enough for every Decimal.
    static constexpr std::array<const char*, 8> kGroups = {"", "萬", "億", "兆", "京", "垓", "秭", "穰"};

    const bool negative = amount.sign() < 0;
    std::string digits = amount.toString(0);  // rounded half away from zero
    if (!digits.empty() && digits.front() == '-') digits.erase(0, 1);
    const size_t groups = (digits.size() + 3) / 4;
    digits.insert(0, groups * 4 - digits.size(), '0');

    // One 零 stands for a run of zeros between written digits, unless the run only ends a group.
    std::string out;
    bool zero = false;
    for (size_t g = 0; g < groups; ++g) {
        const std::string_view group(digits.data() + g * 4, 4);
        if (group == "0000") {
            zero = zero || !out.empty();
            continue;
        }
        for (size_t i = 0; i < 4; ++i) {
            const int digit = group[i] - '0';
            if (digit == 0) {
                zero = zero || !out.empty();
                continue;
            }
            if (zero) out += kDigits[0];
            zero = false;
            out += kDigits[size_t(digit)];
            out += kPlaces[i];
        }
        zero = false;
        out += kGroups[groups - 1 - g];
    }
    out += "圓整";  // nothing before it for an amount of 0
    return negative ? "＜負＞" + out : out;
}

int GetMmaxday(char /*dateFormat*/, std::string_view year, std::string_view month) {
    const int m = std::clamp(leadingInt(month), 1, 12);
    return Date::daysInMonth(leadingInt(year), m);
}

std::string capdate(const Date& date) {
    static constexpr std::array<const char*, 12> kMonths = {"JAN.", "FEB.", "MAR.", "APR.", "MAY",  "JUN.",
                                                            "JUL.", "AUG.", "SEP.", "OCT.", "NOV.", "DEC."};
    if (date.isEmpty()) return {};
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s %d ,%04d", kMonths[size_t(date.month() - 1)], date.day(), date.year());
    return buf;
}

std::string getptypename(int pointType) {
    switch (pointType) {
        case 1:
            return "不計點數";
        case 2:
            return "加贈點數";
        case 3:
            return "扣抵點數";
        default:
            return {};
    }
}

}  // namespace hd::core
