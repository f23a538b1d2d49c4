/*
 * Computes what each keypad key makes of a box, as plain functions from one KeypadBox to the next,
 * with no window and no state kept between calls. partsOf is the common scanner: numberAtStart
 * turns its parts into a Decimal, while entryForm and entryAllowed judge the same parts against an
 * EntryLimit. The quick-key functions at the end read the stored settings and turn them into
 * captions and amounts.
 */
#include "cashier/keypad_rules.h"

#include <cctype>

#include "core/globals.h"
#include "core/named/basic.h"
#include "platform/text/cp950.h"

namespace hd::cashier {

namespace {

bool digit(char c) {
    // The cast matters because isdigit is undefined for negative values, which bytes of Chinese
    // text become where char is signed.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The parts of a number at the start of `t` (blanks before it skipped).
struct NumberParts {
    bool negative = false;
    bool signGiven = false;
    std::string whole, fraction;
    bool point = false;
    size_t end = 0;  // where the number ends in `t`
};

// Scanning stops at the first character that cannot continue the number, and `end` marks it:
// "12.5kg" gives whole "12", fraction "5" and end 4. Callers that need the entire text to be a
// number compare `end` with its size.
NumberParts partsOf(std::string_view t) {
    NumberParts p;
    size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
        p.negative = t[i] == '-';
        p.signGiven = true;
        ++i;
    }
    while (i < t.size() && digit(t[i])) p.whole += t[i++];
    if (i < t.size() && t[i] == '.') {
        p.point = true;
        ++i;
        while (i < t.size() && digit(t[i])) p.fraction += t[i++];
    }
    p.end = i;
    return p;
}

// Whole digits that count against a field: leading zeros hold no place.
int significantDigits(const std::string& whole) {
    const size_t first = whole.find_first_not_of('0');
    return first == std::string::npos ? 0 : static_cast<int>(whole.size() - first);
}

bool numberFits(const Decimal& n, const EntryLimit& limit) {
    if (n.sign() < 0 && !limit.sign) return false;
    // Only the whole part is measured, so with 9 digits 999999999 fits and 1000000000 does not.
    // Callers round to a whole number first.
    return significantDigits(n.abs().trunc(0).toString(0)) <= limit.digits;
}

KeypadBox atEnd(std::string text) {
    return boxWith(std::move(text));
}

std::string dropLastCharacter(std::string_view t) {
    if (t.empty()) return {};
    // Steps back over continuation bytes to the lead byte, so a three-byte character goes as one:
    // "a" followed by it is cut from 4 bytes to 1.
    size_t n = t.size() - 1;
    while (n > 0 && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80) --n;  // inside a UTF-8 character
    return std::string(t.substr(0, n));
}

}  // namespace

Decimal numberAtStart(std::string_view text) {
    const NumberParts p = partsOf(text);
    // A lone sign or point has no digits and counts as 0.
    if (p.whole.empty() && p.fraction.empty()) return Decimal();
    std::string s = p.negative ? "-" : "";
    s += p.whole.empty() ? "0" : p.whole;
    // Decimals beyond what Decimal keeps are cut off, not rounded.
    if (!p.fraction.empty()) s += "." + p.fraction.substr(0, Decimal::kScale);
    return Decimal::parse(s).value_or(Decimal());
}

bool entryForm(std::string_view text, const EntryLimit& limit) {
    if (limit.text) return cp950::width(cp950::trim(text)) <= limit.digits;
    const std::string_view t = cp950::trim(text);
    const NumberParts p = partsOf(t);
    if (p.end != t.size()) return false;  // anything but a number
    // Where no sign is allowed, a plus is refused as well as a minus.
    if (p.signGiven && !limit.sign) return false;
    if (p.point && limit.decimals <= 0) return false;
    return static_cast<int>(p.fraction.size()) <= limit.decimals;
}

bool entryAllowed(std::string_view text, const EntryLimit& limit) {
    if (!entryForm(text, limit)) return false;
    // Leading zeros are not counted, so "000123456789" passes a limit of 9 digits.
    return limit.text || significantDigits(partsOf(cp950::trim(text)).whole) <= limit.digits;
}

EntryLimit openEntry(EntryLimit limit) {
    // Sign and decimals stay bound; the caller must still check the finished number against the
    // real room, as enterNumber does.
    if (!limit.text) limit.digits = 1000;
    return limit;
}

KeypadBox boxWith(std::string text, bool selected) {
    KeypadBox b;
    // The size is read before the move below, which leaves `text` unspecified.
    b.caret = static_cast<int>(text.size());
    b.text = std::move(text);
    b.selected = selected;
    return b;
}

KeypadBox appendDigit(const KeypadBox& b, char d, const EntryLimit& limit) {
    const std::string t = std::string(cp950::trim(b.text)) + d;
    // Even when the digit is refused, the blanks are trimmed and the caret goes to the end, unlike
    // typeDigit, which returns the box untouched.
    if (!digit(d) || !entryAllowed(t, limit)) return atEnd(std::string(cp950::trim(b.text)));
    return atEnd(t);
}

KeypadBox typeDigit(const KeypadBox& b, char d, const EntryLimit& limit) {
    if (!digit(d)) return b;
    std::string t;
    int caret = 0;
    if (b.selected) {
        t = std::string(1, d);
        caret = 1;
    } else {
        // The caret is clamped into the text before it is used to split it. With "125" and the
        // caret at 1, a 9 gives "1925" and the caret moves to 2.
        const size_t at = std::min(b.text.size(), static_cast<size_t>(std::max(0, b.caret)));
        t = b.text.substr(0, at) + d + b.text.substr(at);
        caret = static_cast<int>(at) + 1;
    }
    if (!entryAllowed(t, limit)) return b;
    KeypadBox out;
    out.text = t;
    out.caret = caret;
    return out;
}

KeypadBox backspace(const KeypadBox& b) {
    return atEnd(dropLastCharacter(cp950::trim(b.text)));
}

KeypadBox quickAdd(const KeypadBox& b, const Decimal& amount, const EntryLimit& limit) {
    // Rounding comes before the room check because it can add a digit: 999999999.5 becomes
    // 1000000000 and is refused. An ordinary case is "12.5" plus 100, which shows "113".
    const Decimal sum = (numberAtStart(b.text) + amount).round(0);
    if (!numberFits(sum, limit)) return b;
    return atEnd(sum.toString(0));
}

KeypadBox stepQuantity(const KeypadBox& b, int step, const EntryLimit& limit) {
    // Rounding follows the step, so "2.5" less 1 is 1.5 and shows "2".
    const Decimal v = (numberAtStart(b.text) + step).round(0);
    if (v <= Decimal()) return atEnd("0");
    if (!numberFits(v, limit)) return b;
    return atEnd(v.toString(0));
}

QuickKeys quickKeys(const std::array<std::string, 6>& settings, const Decimal& multiplier) {
    static const int defaults[6] = {1000, 500, 100, 50, 10, 5};
    QuickKeys keys;
    for (size_t i = 0; i < keys.size(); ++i) {
        const Decimal s = numberAtStart(settings[i]);
        if (s > Decimal()) {
            std::string caption = "+";
            for (char c : settings[i])
                if (c != ' ') caption += c;
            // The caption keeps the setting's own text while the amount is multiplied: "200" with
            // a multiplier of 10 shows "+200" and adds 2000.
            keys[i] = {caption, (s * multiplier).round(0)};
        } else {
            keys[i] = {"+" + std::to_string(defaults[i]), Decimal(defaults[i])};
        }
    }
    return keys;
}

namespace {

QuickKeys keysOf(const std::array<settings::named::Text, 6>& keys, const Decimal& multiplier = 1) {
    std::array<std::string, 6> s;
    for (size_t i = 0; i < s.size(); ++i) s[i] = settings::storedText(keys[i]);
    return quickKeys(s, multiplier);
}

}  // namespace

QuickKeys amountQuickKeys() {
    return keysOf(settings::named::amountKeys);
}

QuickKeys topUpQuickKeys() {
    const Decimal m = settings::decimalNumber(settings::named::topUpMultiplier);
    // A multiplier of 0 would make every configured key add nothing, so it is replaced by 1.
    return keysOf(settings::named::topUpKeys, m.isZero() ? Decimal(1) : m);
}

}  // namespace hd::cashier
