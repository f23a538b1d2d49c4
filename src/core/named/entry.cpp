#include "core/named/entry.h"

#include "core/globals.h"

namespace hd::settings {

namespace named {

int leadingNumber(std::string_view text) {
    std::string_view s = cp950::ltrim(text);
    size_t i = 0;
    bool minus = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) minus = s[i++] == '-';
    long long n = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9' && n < 1000000000; ++i) n = n * 10 + (s[i] - '0');
    return static_cast<int>(minus ? -n : n);
}

Decimal leadingDecimal(std::string_view text) {
    const std::string t(cp950::ltrim(text));
    size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9') {
            digits = true;
        } else if (t[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return Decimal(0);
    std::string n = t.substr(0, i);
    if (n.back() == '.') n.pop_back();
    return Decimal::parse(n).value_or(Decimal(0));
}

}  // namespace named

const core::Flags& flagsInForce() {
    return core::globals().flags;
}

}  // namespace hd::settings
