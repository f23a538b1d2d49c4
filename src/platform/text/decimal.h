#pragma once
// Fixed-point decimal for money and quantities. Holds a 128-bit integer scaled by 10^kScale, so
// add and subtract are exact and multiply/divide keep kScale decimals (rounded half away from zero).
// Overflow never wraps: it raises DecimalOverflow.
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace hd {

struct DecimalOverflow : std::overflow_error {
    using std::overflow_error::overflow_error;
};

class Decimal {
public:
    static constexpr int kScale = 8;  // decimals held internally

    constexpr Decimal() = default;
    Decimal(int v);        // NOLINT: implicit from whole numbers is the natural use
    Decimal(long v);       // NOLINT
    Decimal(long long v);  // NOLINT

    // Parses "-12.345", "12", ".5", "1e3" is refused. Blanks around are allowed. nullopt if malformed
    // or out of range.
    static std::optional<Decimal> parse(std::string_view text);
    // From the REAL the database stores: rounded to `decimals` places (half away from zero).
    static Decimal fromDouble(double v, int decimals = kScale);
    static Decimal fromRaw(__int128 raw) {
        Decimal d;
        d.raw_ = raw;
        return d;
    }

    double toDouble() const;
    long long toInt() const;  // truncates toward zero
    // Plain text with exactly `decimals` places (rounded), '-' for negatives, no grouping.
    std::string toString(int decimals) const;
    // Shortest plain text (trailing zeros of the fraction dropped).
    std::string toString() const;

    Decimal round(int decimals) const;  // half away from zero: 2.675 -> 2.68, -2.5 -> -3
    Decimal trunc(int decimals) const;  // toward zero
    Decimal abs() const;
    int sign() const { return raw_ > 0 ? 1 : (raw_ < 0 ? -1 : 0); }
    bool isZero() const { return raw_ == 0; }
    __int128 raw() const { return raw_; }

    // True when the value fits a field N(w,d): at most w places counting the point (when d > 0)
    // and the sign, after rounding to d.
    bool fits(int w, int d) const;
    // The largest value a field N(w,d) holds (w - d - 1 nines before the point when d > 0, d
    // after it): 999999999.999 for N(13,3). The smallest is the negative one place shorter.
    static Decimal largest(int w, int d);
    static Decimal smallest(int w, int d);
    // Runs a computation of amounts; nullopt when a step overflowed the decimal itself.
    template <class F>
    static std::optional<Decimal> computed(F&& f) {
        try {
            return f();
        } catch (const DecimalOverflow&) {
            return std::nullopt;
        }
    }

    Decimal operator-() const;
    Decimal& operator+=(const Decimal& o);
    Decimal& operator-=(const Decimal& o);
    Decimal& operator*=(const Decimal& o);
    Decimal& operator/=(const Decimal& o);  // division by zero raises std::domain_error
    friend Decimal operator+(Decimal a, const Decimal& b) { return a += b; }
    friend Decimal operator-(Decimal a, const Decimal& b) { return a -= b; }
    friend Decimal operator*(Decimal a, const Decimal& b) { return a *= b; }
    friend Decimal operator/(Decimal a, const Decimal& b) { return a /= b; }
    friend bool operator==(const Decimal&, const Decimal&) = default;
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) { return a.raw_ <=> b.raw_; }

private:
    __int128 raw_ = 0;
};

}  // namespace hd
