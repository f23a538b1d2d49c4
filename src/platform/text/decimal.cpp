/*
 * Does the arithmetic, parsing and printing of Decimal on one 128-bit integer that counts units of
 * 10^-8. Rounding, multiplying and dividing work on the magnitude as an unsigned number and put
 * the sign back through signedOf, which refuses results outside the signed range. Text and doubles
 * share one path, parseNumber into fromDigits, which reports failure as nullopt; parse passes that
 * on, and fromDouble turns it into DecimalOverflow.
 */
#include "platform/text/decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace hd {

namespace {

using i128 = __int128;
using u128 = unsigned __int128;

constexpr u128 kTopBit = u128(1) << 127;
constexpr i128 kMax = i128(kTopBit - 1);
constexpr i128 kMin = -kMax - 1;
constexpr uint64_t kOne = 100000000;  // 10^kScale

constexpr int kMaxPow10 = 38;  // 10^38 < 2^127 < 10^39
struct Pow10Table {
    u128 v[kMaxPow10 + 1];
    constexpr Pow10Table() : v() {
        v[0] = 1;
        for (int i = 1; i <= kMaxPow10; ++i) v[i] = v[i - 1] * 10;
    }
};
constexpr Pow10Table kPow10;

[[noreturn]] void overflow() {
    throw DecimalOverflow("decimal overflow");
}

u128 magnitude(i128 v) {
    // Subtracting as unsigned gives the right 2^127 for kMin, whose signed negation would
    // overflow.
    return v < 0 ? u128(0) - u128(v) : u128(v);
}

// Signed raw from a magnitude; throws when it does not fit.
i128 signedOf(u128 m, bool negative) {
    if (negative) {
        if (m > kTopBit) overflow();
        return m == kTopBit ? kMin : -i128(m);
    }
    if (m > u128(kMax)) overflow();
    return i128(m);
}

struct U256 {
    u128 hi = 0, lo = 0;
};

U256 mulWide(u128 a, u128 b) {
    const u128 a0 = uint64_t(a), a1 = a >> 64, b0 = uint64_t(b), b1 = b >> 64;
    const u128 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    // Each term is below 2^64, so the sum cannot overflow; its upper part is the carry into hi.
    const u128 mid = (p00 >> 64) + uint64_t(p01) + uint64_t(p10);
    U256 r;
    r.lo = (mid << 64) | uint64_t(p00);
    r.hi = p11 + (p01 >> 64) + (p10 >> 64) + (mid >> 64);
    return r;
}

// n / d rounded half away from zero; throws when the quotient needs more than 128 bits.
u128 divRounded(U256 n, u128 d) {
    u128 q, r;
    if (n.hi == 0) {
        if ((n.lo >> 64) == 0 && (d >> 64) == 0) {
            q = uint64_t(n.lo) / uint64_t(d);
            r = uint64_t(n.lo) % uint64_t(d);
        } else {
            q = n.lo / d;
            r = n.lo % d;
        }
    } else {
        if (n.hi >= d) overflow();  // quotient would not fit in 128 bits
        // Shift-subtract over the low half; the remainder starts as the high half (< d). Divisors
        // are magnitudes of at most 2^127, so doubling the remainder never overflows.
        r = n.hi;
        q = 0;
        for (int i = 127; i >= 0; --i) {
            r = (r << 1) | ((n.lo >> i) & 1);
            q <<= 1;
            if (r >= d) {
                r -= d;
                q |= 1;
            }
        }
    }
    // The same test as 2 * r >= d, without doubling r. 7 / 2 leaves q = 3 and r = 1, and 1 >= 1
    // makes it 4. Signs are kept apart, so up means away from zero.
    if (r >= d - r) {
        if (q == ~u128(0)) overflow();
        ++q;
    }
    return q;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Value of sign, integer digits and fraction digits, rounded half away from zero to `decimals`
// places (at most kScale; negative rounds to tens, hundreds...). nullopt when out of range.
std::optional<i128> fromDigits(bool negative, std::string_view ip, std::string_view fp, int decimals) {
    while (!ip.empty() && ip.front() == '0') ip.remove_prefix(1);
    if (decimals > Decimal::kScale) decimals = Decimal::kScale;
    const long len = long(ip.size() + fp.size());
    const long point = long(ip.size());
    auto digit = [&](long i) { return i < point ? ip[size_t(i)] : fp[size_t(i - point)]; };
    // For 2.675 to 2 places, point is 1 and cutAt 3: the digits 267 are kept and the 5 at index 3
    // rounds them to 268. A negative cutAt means the whole value lies below a tenth of the
    // rounding unit, so it becomes 0.
    const long cutAt = point + decimals;
    const long keep = cutAt < 0 ? 0 : (cutAt > len ? len : cutAt);
    const bool roundUp = cutAt >= 0 && cutAt < len && digit(cutAt) >= '5';
    u128 k = 0;
    for (long i = 0; i < keep; ++i) {
        if (__builtin_mul_overflow(k, u128(10), &k) || __builtin_add_overflow(k, u128(digit(i) - '0'), &k))
            return std::nullopt;
    }
    if (roundUp && __builtin_add_overflow(k, u128(1), &k)) return std::nullopt;
    if (k == 0) return i128(0);
    // The power that lifts the kept digits to raw units: 268 with two places kept gets 10^6, which
    // makes 268000000. It cannot go below 0, as `decimals` is capped at kScale.
    const long exp = Decimal::kScale - (keep - point);
    if (exp > kMaxPow10 || __builtin_mul_overflow(k, kPow10.v[exp], &k)) return std::nullopt;
    if (negative ? k > kTopBit : k > u128(kMax)) return std::nullopt;
    return negative ? (k == kTopBit ? kMin : -i128(k)) : i128(k);
}

// "[+-]digits[.digits]" with at least one digit; nothing else.
std::optional<i128> parseNumber(std::string_view s, int decimals) {
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    size_t i = 0;
    while (i < s.size() && isDigit(s[i])) ++i;
    const std::string_view ip = s.substr(0, i);
    std::string_view fp;
    if (i < s.size() && s[i] == '.') {
        size_t j = i + 1;
        while (j < s.size() && isDigit(s[j])) ++j;
        fp = s.substr(i + 1, j - i - 1);
        i = j;
    }
    // Characters left over refuse 1e3, and a lone point or sign has no digit; .5 and 5. both pass.
    if (i != s.size() || (ip.empty() && fp.empty())) return std::nullopt;
    return fromDigits(negative, ip, fp, decimals);
}

void appendUnsigned(std::string& out, u128 v) {
    char buf[48];
    char* p = buf + sizeof buf;
    // Runs at least once, so 0 is written as one digit. The digits fill the buffer from its end; a
    // u128 has at most 39.
    do {
        *--p = char('0' + int(v % 10));
        v /= 10;
    } while (v);
    out.append(p, size_t(buf + sizeof buf - p));
}

}  // namespace

Decimal::Decimal(int v) : raw_(i128(v) * kOne) {}
Decimal::Decimal(long v) : raw_(i128(v) * kOne) {}
Decimal::Decimal(long long v) : raw_(i128(v) * kOne) {}

std::optional<Decimal> Decimal::parse(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    const auto raw = parseNumber(text, kScale);
    if (!raw) return std::nullopt;
    return fromRaw(*raw);
}

Decimal Decimal::fromDouble(double v, int decimals) {
    if (std::isnan(v)) throw std::domain_error("decimal from NaN");
    if (std::isinf(v)) overflow();
    // The shortest text that reads back as the same double is the decimal that was stored.
    char buf[400];
    // Fixed form has no exponent, which parseNumber would refuse. The double nearest to 2.675 lies
    // a little below it, yet prints as 2.675 and so rounds to 2.68 at two places.
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (res.ec != std::errc()) overflow();
    const auto raw = parseNumber(std::string_view(buf, size_t(res.ptr - buf)), decimals);
    if (!raw) overflow();
    return fromRaw(*raw);
}

double Decimal::toDouble() const {
    const u128 m = magnitude(raw_);
    if (m < (u128(1) << 53)) return double(raw_) / double(kOne);  // both exact: one rounding
    // From 2^53 up, converting raw_ might round and the division would round again, so the text is
    // read back and rounded once.
    const std::string s = toString();
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

long long Decimal::toInt() const {
    const i128 q = raw_ / kOne;
    if (q > i128(INT64_MAX) || q < i128(INT64_MIN)) overflow();
    return static_cast<long long>(q);
}

std::string Decimal::toString(int decimals) const {
    // Rounding first carries into the whole part, 9.999 at two places giving 10.00, and the sign
    // is taken afterwards, so -0.001 prints as 0.00.
    const Decimal r = round(decimals < kScale ? decimals : kScale);
    const u128 m = magnitude(r.raw_);
    std::string out;
    if (r.raw_ < 0) out += '-';
    appendUnsigned(out, m / kOne);
    if (decimals > 0) {
        out += '.';
        // The added 1 keeps leading zeros: 5000000 becomes 105000000, of which 05000000 is used.
        const std::string frac = std::to_string(uint64_t(m % kOne) + kOne);  // "1" + 8 digits
        if (decimals <= kScale) {
            out.append(frac, 1, size_t(decimals));
        } else {
            out.append(frac, 1, kScale);
            out.append(size_t(decimals - kScale), '0');
        }
    }
    return out;
}

std::string Decimal::toString() const {
    std::string s = toString(kScale);
    // The eight places guarantee a point, which stops the search before zeros of the whole part:
    // 100.00000000 becomes 100.
    const size_t last = s.find_last_not_of('0');
    s.resize(s[last] == '.' ? last : last + 1);
    return s;
}

Decimal Decimal::round(int decimals) const {
    if (decimals >= kScale) return *this;
    const int k = kScale - decimals;
    if (k > kMaxPow10) return Decimal();  // every value is below half of 10^39
    const u128 f = kPow10.v[k];
    const u128 m = magnitude(raw_);
    u128 q = m / f;
    if (m % f >= f - m % f) ++q;
    u128 r;
    if (__builtin_mul_overflow(q, f, &r)) overflow();
    // Rounding up can carry a value near the limit past it, and signedOf then throws.
    return fromRaw(signedOf(r, raw_ < 0));
}

Decimal Decimal::trunc(int decimals) const {
    if (decimals >= kScale) return *this;
    const int k = kScale - decimals;
    if (k > kMaxPow10) return Decimal();
    const u128 f = kPow10.v[k];
    const u128 m = magnitude(raw_);
    // Dividing the magnitude cuts toward zero for either sign: -2.679 to 2 places is -2.67.
    return fromRaw(signedOf(m / f * f, raw_ < 0));
}

Decimal Decimal::abs() const {
    // kMin has no positive counterpart, so it throws.
    return fromRaw(signedOf(magnitude(raw_), false));
}

bool Decimal::fits(int w, int d) const {
    if (w <= 0) return false;
    try {
        // Measures the text that would be written, so point, sign and carry all count: -12.345 at
        // two places is -12.35 and needs w = 6.
        return toString(d < 0 ? 0 : d).size() <= size_t(w);
    } catch (const DecimalOverflow&) {
        return false;
    }
}

Decimal Decimal::largest(int w, int d) {
    if (d < 0) d = 0;
    const int whole = w - (d > 0 ? d + 1 : 0);
    if (whole <= 0 && d == 0) return Decimal();
    std::string nines = whole > 0 ? std::string(size_t(whole), '9') : std::string("0");
    if (d > 0) nines += "." + std::string(size_t(std::min(d, kScale)), '9');
    return parse(nines).value_or(Decimal());
}

Decimal Decimal::smallest(int w, int d) {
    // The sign takes one place: N(13,3) goes down to -99999999.999, with eight nines before the
    // point.
    return w > 1 ? -largest(w - 1, d) : Decimal();
}

Decimal Decimal::operator-() const {
    if (raw_ == kMin) overflow();
    return fromRaw(-raw_);
}

Decimal& Decimal::operator+=(const Decimal& o) {
    if (__builtin_add_overflow(raw_, o.raw_, &raw_)) overflow();
    return *this;
}

Decimal& Decimal::operator-=(const Decimal& o) {
    if (__builtin_sub_overflow(raw_, o.raw_, &raw_)) overflow();
    return *this;
}

Decimal& Decimal::operator*=(const Decimal& o) {
    const bool negative = (raw_ < 0) != (o.raw_ < 0);
    // Both sides carry 10^8, so the product carries 10^16 and one division by kOne brings it back:
    // 1.5 * 2.5 is 3.75 * 10^16, then 375000000. The product can outgrow 128 bits, hence U256.
    const u128 q = divRounded(mulWide(magnitude(raw_), magnitude(o.raw_)), kOne);
    raw_ = signedOf(q, negative);
    return *this;
}

Decimal& Decimal::operator/=(const Decimal& o) {
    if (o.raw_ == 0) throw std::domain_error("decimal division by zero");
    const bool negative = (raw_ < 0) != (o.raw_ < 0);
    // The extra 10^8 replaces the one that cancels in the division: 2 / 3 becomes 2 * 10^16 / (3 *
    // 10^8), rounded to 66666667, that is 0.66666667.
    const u128 q = divRounded(mulWide(magnitude(raw_), kOne), magnitude(o.raw_));
    raw_ = signedOf(q, negative);
    return *this;
}

}  // namespace hd
