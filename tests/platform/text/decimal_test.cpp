/*
 * Checks a decimal number kept as a signed 128-bit integer that counts units of 0.00000001. The
 * tables cover reading and writing text, rounding, arithmetic, conversion to and from double, and
 * whether a value fits a field of given width. Many values and expected results go through the
 * parser, so when its own test fails, failures in the others may only follow from that. Rounding
 * goes half away from zero throughout, and a result outside the range has to throw rather than
 * wrap.
 */
#include "platform/text/decimal.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

namespace hd {
namespace {

// A refused text is reported and replaced by zero, so the calling test runs on and may show
// further failures that come from this one.
Decimal dec(const std::string& s) {
    const auto d = Decimal::parse(s);
    EXPECT_TRUE(d.has_value()) << s;
    return d.value_or(Decimal());
}

const std::string kMaxText = "1701411834604692317316873037158.84105727";  // (2^127 - 1) / 10^8

TEST(Decimal, ParseAcceptsPlainNumbersOnly) {
    struct Case {
        std::string text;
        std::string shown;  // "" when refused
    } cases[] = {
        {"12", "12"},
        {"-12.345", "-12.345"},
        {"  7.50 ", "7.5"},
        {".5", "0.5"},
        {"-.5", "-0.5"},
        {"+3", "3"},
        {"5.", "5"},
        {"-0", "0"},
        {"000123.4500", "123.45"},
        {"0.123456785", "0.12345679"},  // beyond 8 places: half away from zero
        {"-0.123456785", "-0.12345679"},
        {"0.123456784999", "0.12345678"},
        {kMaxText, kMaxText},
        {"-" + kMaxText, "-" + kMaxText},
        {"1701411834604692317316873037158.84105728", ""},
        {"99999999999999999999999999999999", ""},
        {"1e3", ""},
        {"", ""},
        {"   ", ""},
        {"-", ""},
        {".", ""},
        {"-.", ""},
        {"1,000", ""},
        {"1 2", ""},
        {"--1", ""},
        {"1.2.3", ""},
        {"0x10", ""},
    };
    // An empty expected text can mark a refusal because a parsed number is shown with at least one
    // digit. Without a count of places toString drops trailing zeros, so 7.50 comes back as 7.5.
    // The value one unit above kMaxText is refused with an empty optional, not an exception.
    for (const auto& c : cases) {
        const auto d = Decimal::parse(c.text);
        if (c.shown.empty()) {
            EXPECT_FALSE(d.has_value()) << c.text;
        } else {
            ASSERT_TRUE(d.has_value()) << c.text;
            EXPECT_EQ(d->toString(), c.shown) << c.text;
        }
    }
    // Fixes the scale: 12.5 times 10^8 is 1250000000 units. The overflow tests build values from
    // raw units and depend on it.
    EXPECT_EQ(Decimal::parse("12.5")->raw(), static_cast<__int128>(1250000000));
}

TEST(Decimal, ToStringRoundsToTheGivenPlaces) {
    struct Case {
        std::string value;
        int decimals;
        std::string expected;
    } cases[] = {
        {"2.675", 2, "2.68"},
        {"-2.675", 2, "-2.68"},
        {"2.5", 0, "3"},
        {"-2.5", 0, "-3"},
        {"2.4999", 0, "2"},
        {"-0.001", 2, "0.00"},  // no "-0.00"
        {"-0.005", 2, "-0.01"},
        {"1234.5", 2, "1234.50"},
        {"0", 3, "0.000"},
        {"12.3456789", 10, "12.3456789000"},
        {"9.995", 2, "10.00"},
        {"-9.995", 2, "-10.00"},
        {"0.00000001", 8, "0.00000001"},
    };
    // Here the number of places is exact: zeros are added even beyond the eight that are stored.
    // The sign has to follow the rounded value, so -0.001 at two places has none, while -0.005
    // rounds to -0.01 and keeps it.
    for (const auto& c : cases) EXPECT_EQ(dec(c.value).toString(c.decimals), c.expected) << c.value;
}

TEST(Decimal, RoundAndTruncate) {
    struct Case {
        std::string value;
        int decimals;
        std::string rounded, truncated;
    } cases[] = {
        {"2.675", 2, "2.68", "2.67"},
        {"-2.675", 2, "-2.68", "-2.67"},
        {"2.674999", 2, "2.67", "2.67"},
        {"-2.5", 0, "-3", "-2"},
        {"0.5", 0, "1", "0"},
        {"-0.4", 0, "0", "0"},
        {"15", -1, "20", "10"},
        {"14.99", -1, "10", "10"},
        {"-150", -2, "-200", "-100"},
        {"1.23456789", 8, "1.23456789", "1.23456789"},
        {"1.23456789", 20, "1.23456789", "1.23456789"},
        {"123.45", -40, "0", "0"},
    };
    // Negative places round to the left of the point: 15 at -1 goes to 20 and is cut to 10. Places
    // beyond eight change nothing. At -40 the rounding step would be 10^48 units, more than 128
    // bits can hold, yet the answer must be a plain zero.
    for (const auto& c : cases) {
        EXPECT_EQ(dec(c.value).round(c.decimals), dec(c.rounded)) << c.value << " @" << c.decimals;
        EXPECT_EQ(dec(c.value).trunc(c.decimals), dec(c.truncated)) << c.value << " @" << c.decimals;
    }
}

TEST(Decimal, AddAndSubtractAreExact) {
    EXPECT_EQ(dec("0.1") + dec("0.2"), dec("0.3"));
    EXPECT_EQ(dec("0.00000001") - dec("0.00000002"), dec("-0.00000001"));
    Decimal sum;
    // A thousand additions of 0.01 would gather error in a double, which cannot hold 0.01 exactly;
    // here the sum must be exactly 10.
    for (int i = 0; i < 1000; ++i) sum += dec("0.01");
    EXPECT_EQ(sum, Decimal(10));
    // The sum needs more than 64 bits, so the addition must not go through long long.
    EXPECT_EQ(Decimal(LLONG_MAX) + Decimal(LLONG_MAX), dec("18446744073709551614"));
}

TEST(Decimal, MultiplyAndDivideKeepEightPlaces) {
    struct Case {
        std::string a;
        char op;
        std::string b, expected;
    } cases[] = {
        {"19.99", '*', "3", "59.97"},
        {"0.00000001", '*', "0.5", "0.00000001"},  // half away from zero
        {"-0.00000001", '*', "0.5", "-0.00000001"},
        {"0.00000001", '*', "0.4", "0"},
        {"-1.5", '*', "-2", "3"},
        {"1.23456789", '*', "1.23456789", "1.52415788"},  // 1.5241578750190521
        {"1", '/', "3", "0.33333333"},
        {"2", '/', "3", "0.66666667"},
        {"-2", '/', "3", "-0.66666667"},
        {"2", '/', "-3", "-0.66666667"},
        {"10", '/', "4", "2.5"},
        {"0.00000001", '/', "2", "0.00000001"},
        {"0.00000001", '/', "3", "0"},
        // Products and quotients whose intermediate needs more than 128 bits.
        {"1000000000000000", '*', "1000000000000000", "1000000000000000000000000000000"},
        {"-123456789012345.6789", '*', "9876543210.12345678", "-1219326311263526898753238.84676391"},
        {"100000000000000000000000000000", '/', "10", "10000000000000000000000000000"},
        {"100000000000000000000000000000", '/', "3", "33333333333333333333333333333.33333333"},
        {"200000000000000000000000000000", '/', "3", "66666666666666666666666666666.66666667"},
        {"1000000000000000000000", '/', "0.001", "1000000000000000000000000"},
    };
    // The smallest unit times 0.5 is half a unit and becomes one; times 0.4 it becomes zero. 10^15
    // times 10^15 is 10^23 by 10^23 in raw units, or 10^46, too large for 128 bits, although the
    // scaled result of 10^38 units fits.
    for (const auto& c : cases) {
        // Any op other than '*' divides.
        const Decimal r = c.op == '*' ? dec(c.a) * dec(c.b) : dec(c.a) / dec(c.b);
        EXPECT_EQ(r, dec(c.expected)) << c.a << c.op << c.b << " = " << r.toString();
    }
}

TEST(Decimal, OverflowThrowsInsteadOfWrapping) {
    const Decimal max = dec(kMaxText);
    // The lowest value lies one unit further from zero than the highest, so it is reached from
    // -max; the text of kMaxText with a minus sign stops one unit short of it.
    const Decimal min = Decimal::fromRaw(-max.raw() - 1);
    const Decimal tiny = dec("0.00000001");
    EXPECT_THROW(max + tiny, DecimalOverflow);
    EXPECT_THROW(min - tiny, DecimalOverflow);
    // The positive counterpart of min would be 2^127 units, one more than max, so negation and abs
    // have no result to give.
    EXPECT_THROW(-min, DecimalOverflow);
    EXPECT_THROW(min.abs(), DecimalOverflow);
    EXPECT_THROW(max.round(0), DecimalOverflow);  // rounds up past the top
    EXPECT_THROW(dec("100000000000000000000") * dec("100000000000000000000"), DecimalOverflow);
    EXPECT_THROW(max * Decimal(2), DecimalOverflow);
    EXPECT_THROW(max * max, DecimalOverflow);
    EXPECT_THROW(dec("1000000000000000000000000000000") / dec("0.001"), DecimalOverflow);
    EXPECT_THROW(max / tiny, DecimalOverflow);
    // Results of exactly 2^128 raw units: a truncating implementation would give zero.
    EXPECT_THROW(Decimal::fromRaw(__int128(1) << 100) * Decimal(1 << 28), DecimalOverflow);
    // One is 10^8 units and 10^8 / 390625 is 256, so the quotient is 2^120 times 2^8.
    EXPECT_THROW(Decimal::fromRaw(__int128(1) << 120) / Decimal::fromRaw(390625), DecimalOverflow);
    // 2^128 - 1 units and a half: rounding up must not carry out to zero.
    const __int128 a = __int128(50000000) * ((__int128(1) << 43) - 1);
    const __int128 b = (__int128(1) << 86) + (__int128(1) << 43) + 1;
    // a times b is 50000000 * (2^129 - 1). Divided by the scale of 10^8 that is 2^128 - 1/2, which
    // rounds up to 2^128.
    EXPECT_THROW(Decimal::fromRaw(a) * Decimal::fromRaw(b), DecimalOverflow);
    // toInt gives a 64-bit result, so 10^20 is too large for it though well within the range of
    // Decimal.
    EXPECT_THROW(dec("100000000000000000000").toInt(), DecimalOverflow);
    // From here on results lie at the limits without passing them and must not throw. The sum is
    // taken from left to right, so it steps down from max before it returns.
    EXPECT_EQ(max - tiny + tiny, max);
    EXPECT_EQ(max * Decimal(1), max);
    EXPECT_EQ(min / Decimal(1), min);
    // Cutting moves towards zero and so succeeds at the very top, where round(0) above throws.
    EXPECT_EQ(max.trunc(0), dec("1701411834604692317316873037158"));
}

TEST(Decimal, DivisionByZeroIsADomainError) {
    EXPECT_THROW(Decimal(1) / Decimal(), std::domain_error);
    // Zero divided by zero gets the same error as any other division by zero.
    EXPECT_THROW(Decimal() / Decimal(), std::domain_error);
}

TEST(Decimal, FromDoubleGivesTheStoredDecimal) {
    struct Case {
        double v;
        int decimals;
        std::string expected;
    } cases[] = {
        {2.675, 3, "2.675"},
        {2.675, 2, "2.68"},  // the double is just below 2.675; the stored value is 2.675
        {1.005, 2, "1.01"},
        {0.1 + 0.2, 4, "0.3"},
        {0.1 + 0.2, 8, "0.3"},
        {0.1, 8, "0.1"},
        {-2.5, 0, "-3"},
        {-0.0, 2, "0"},
        {1e-9, 8, "0"},
        {5e-9, 8, "0.00000001"},
        {123456789.125, 2, "123456789.13"},
        {1e22, 0, "10000000000000000000000"},
        {15.0, -1, "20"},
        {2.675, 20, "2.675"},
    };
    // A double is taken as the short decimal it stands for before it is rounded: 1.005 is held
    // slightly below that value and still gives 1.01. Likewise 0.1 + 0.2 gives 0.3. 5e-9 is half a
    // unit and becomes one unit, while 1e-9 becomes zero.
    for (const auto& c : cases) EXPECT_EQ(Decimal::fromDouble(c.v, c.decimals), dec(c.expected)) << c.v;
    EXPECT_THROW(Decimal::fromDouble(1e40), DecimalOverflow);
    // Infinity counts as out of range, whereas NaN is no number at all and gets the other
    // exception.
    EXPECT_THROW(Decimal::fromDouble(std::numeric_limits<double>::infinity()), DecimalOverflow);
    EXPECT_THROW(Decimal::fromDouble(std::nan("")), std::domain_error);
}

TEST(Decimal, ToDoubleAndToInt) {
    EXPECT_EQ(dec("2.675").toDouble(), 2.675);
    EXPECT_EQ(dec("0.1").toDouble(), 0.1);
    EXPECT_EQ(dec("-123456.789").toDouble(), -123456.789);
    EXPECT_EQ(dec("12345678901234567890.5").toDouble(), 12345678901234567890.5);
    // Each of these has at most eight places, so the way through Decimal must give back the very
    // same double; the comparison allows no tolerance.
    for (double v : {2.675, 0.3, 1e-8, 987654.321, -0.07}) EXPECT_EQ(Decimal::fromDouble(v).toDouble(), v);
    EXPECT_EQ(dec("12.9").toInt(), 12);
    // The fraction is dropped towards zero, so -12.9 gives -12 and not -13.
    EXPECT_EQ(dec("-12.9").toInt(), -12);
    EXPECT_EQ(Decimal(LLONG_MIN).toInt(), LLONG_MIN);
}

TEST(Decimal, FitsField) {
    struct Case {
        std::string value;
        int w, d;
        bool fits;
    } cases[] = {
        {"999999999.9999", 14, 4, true},  // 9 places before the point
        {"-99999999.9999", 14, 4, true},  // the sign takes one of them
        {"-999999999.9999", 14, 4, false},
        {"9999999999", 14, 4, false},
        {"999999999.99995", 14, 4, false},  // rounds to 1000000000.0000
        {"999999999.99994", 14, 4, true},
        {"999", 3, 0, true},
        {"-99", 3, 0, true},
        {"-999", 3, 0, false},
        {"999.5", 3, 0, false},
        {"999.4", 3, 0, true},
        {"99.99", 5, 2, true},
        {"99.995", 5, 2, false},
        {"-9.99", 5, 2, true},
        {"-9.995", 5, 2, false},
        {"1", 0, 0, false},
    };
    // The width w counts the sign, the digits and, when d is not zero, the point: 14 less 4 places
    // and the point leaves 9. The value is rounded to d places first, so 99.995 becomes 100.00,
    // which needs six characters and does not fit five.
    for (const auto& c : cases)
        EXPECT_EQ(dec(c.value).fits(c.w, c.d), c.fits) << c.value << " N(" << c.w << "," << c.d << ")";
    // The overflow has to come out as a plain false, not as an exception. With eight places
    // nothing is rounded, and the 40 characters fit into 60.
    EXPECT_FALSE(dec(kMaxText).fits(60, 0));  // rounding to 0 places overflows
    EXPECT_TRUE(dec(kMaxText).fits(60, 8));
}

}  // namespace
}  // namespace hd
