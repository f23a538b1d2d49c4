#include "core/numbers.h"

#include <gtest/gtest.h>

#include <string>

#include "core/data_errors.h"
#include "core/dateform.h"
#include "core/field_decimals.h"
#include "core/globals.h"

namespace hd::core {
namespace {

Decimal dec(const std::string& s) {
    const auto d = Decimal::parse(s);
    EXPECT_TRUE(d.has_value()) << s;
    return d.value_or(Decimal());
}

Date ymd(int y, int m, int d) {
    const auto r = Date::fromYmd(y, m, d);
    EXPECT_TRUE(r.has_value()) << y << '-' << m << '-' << d;
    return r.value_or(Date());
}

TEST(Numbers, MaskWithSeparators) {
    struct Case {
        int width, decimals;
        std::string mask;
    } cases[] = {
        {14, 0, "99,999,999,999"},
        {14, 1, "9,999,999,999.9"},  // would begin with ',': one longer than the width
        {14, 2, "999,999,999.99"},
        {14, 3, "99,999,999.999"},
        {14, 4, "9,999,999.9999"},
        {12, 0, "9,999,999,999"},
        {8, 2, "9,999.99"},
        {20, 9, "9,999,999,999.9999999"},  // at most seven decimals
        {30, 0, "9,999,999,999,999,999,999"},
        {14, -1, "99,999,999,999"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getpiccomma(c.width, c.decimals), c.mask) << c.width << ',' << c.decimals;
}

TEST(Numbers, PlainMask) {
    struct Case {
        int length;
        char decimals;
        std::string mask;
    } cases[] = {
        {14, '2', "99999999999.99"},
        {14, '0', "99999999999999"},
        {14, ' ', "99999999999999"},
        {5, '1', "999.9"},
        {10, '9', ".999999999"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getimk(c.length, c.decimals), c.mask) << c.length << ",'" << c.decimals << "'";
}

TEST(Numbers, NumberWithSeparatorsIsRightAligned) {
    struct Case {
        std::string value;
        int width, decimals;
        std::string shown;
        int places;  // width + (width - decimals - 2) / 3, rounded down
    } cases[] = {
        {"-1234567.891", 14, 2, "-1,234,567.89", 17},
        {"-0.004", 14, 2, "0.00", 17},  // reads as zero: no sign
        {"1234.5", 10, 0, "1,235", 12},
        {"-2.5", 6, 0, "-3", 7},
        {"2.675", 8, 2, "2.68", 9},
        {"999.995", 10, 2, "1,000.00", 12},
        {"99999999999.994", 14, 2, "99,999,999,999.99", 17},  // the widest that keeps its decimals
        {"123456789012.345", 14, 2, "123456789012", 17},      // no room for the point: whole, no separators
        {"-123456789012.5", 14, 2, "-123456789013", 17},
        {"123456789", 6, 0, "456,789", 7},  // "123,456,789" cut on the left
        {"0", 5, 0, "0", 6},
    };
    for (const auto& c : cases) {
        const std::string expected = std::string(size_t(c.places) - c.shown.size(), ' ') + c.shown;
        EXPECT_EQ(getcomma(dec(c.value), c.width, c.decimals), expected)
            << c.value << ' ' << c.width << ',' << c.decimals;
    }
}

TEST(Numbers, AmountInCapitalNumerals) {
    struct Case {
        std::string amount;
        std::string words;
    } cases[] = {
        {"0", "圓整"},
        {"0.4", "圓整"},
        {"10", "壹拾圓整"},
        {"105", "壹佰零伍圓整"},
        {"1005", "壹仟零伍圓整"},
        {"1050", "壹仟零伍拾圓整"},
        {"10000", "壹萬圓整"},
        {"10050", "壹萬零伍拾圓整"},
        {"100000", "壹拾萬圓整"},
        {"100500", "壹拾萬零伍佰圓整"},
        {"1000500", "壹佰萬零伍佰圓整"},
        {"10005000", "壹仟萬伍仟圓整"},  // zeros that end a group write no 零
        {"20000000", "貳仟萬圓整"},
        {"12345678", "壹仟貳佰參拾肆萬伍仟陸佰柒拾捌圓整"},
        {"100000000", "壹億圓整"},
        {"100005000", "壹億零伍仟圓整"},  // an empty 萬 group between digits
        {"100010000", "壹億零壹萬圓整"},
        {"123456789", "壹億貳仟參佰肆拾伍萬陸仟柒佰捌拾玖圓整"},
        {"1000000005", "壹拾億零伍圓整"},
        {"1000000000000", "壹兆圓整"},
        {"1234.5", "壹仟貳佰參拾伍圓整"},
        {"1234.49", "壹仟貳佰參拾肆圓整"},
        {"-35", "＜負＞參拾伍圓整"},
        {"-0.5", "＜負＞壹圓整"},
        {"-1005", "＜負＞壹仟零伍圓整"},
    };
    for (const auto& c : cases) EXPECT_EQ(capprice(dec(c.amount)), c.words) << c.amount;
}

TEST(Numbers, AccountingMonth) {
    struct Case {
        int closingDay;
        Date date;
        std::string western, roc;
    } cases[] = {
        {25, ymd(2024, 1, 25), "202401", "011301"},
        {25, ymd(2024, 1, 26), "202402", "011302"},
        {25, ymd(2024, 12, 25), "202412", "011312"},
        {25, ymd(2024, 12, 26), "202501", "011401"},
        {0, ymd(2024, 12, 31), "202412", "011312"},
        {30, ymd(2024, 5, 30), "202405", "011305"},
        {30, ymd(2024, 5, 31), "202406", "011306"},
        {31, ymd(2024, 4, 30), "202404", "011304"},
        {0, ymd(2024, 4, 30), "202404", "011304"},
        {31, ymd(2024, 5, 31), "202405", "011305"},
        {1, ymd(2024, 5, 2), "202406", "011306"},
        {45, ymd(2024, 1, 31), "202401", "011301"},  // past every month's length: month end
        // February closes on its real last day for a closing day of 28 or more.
        {0, ymd(2024, 2, 29), "202402", "011302"},
        {31, ymd(2024, 2, 29), "202402", "011302"},
        {30, ymd(2024, 2, 29), "202402", "011302"},
        {28, ymd(2024, 2, 29), "202402", "011302"},
        {27, ymd(2024, 2, 29), "202403", "011303"},
        {27, ymd(2024, 2, 28), "202403", "011303"},
        {28, ymd(2023, 2, 28), "202302", "011202"},
        {0, ymd(2023, 2, 28), "202302", "011202"},
        {29, ymd(2024, 3, 30), "202404", "011304"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(getdebtm(c.closingDay, c.date, '1'), c.western) << c.closingDay << ' ' << c.date.toIso();
        EXPECT_EQ(getdebtm(c.closingDay, c.date, '0'), c.roc) << c.closingDay << ' ' << c.date.toIso();
    }
    EXPECT_EQ(getdebtm(0, Date(), '0'), "");
    // A blank date format, as on a fresh install, is the ROC form too.
    EXPECT_EQ(getdebtm(0, ymd(2024, 5, 7), ' '), "011305");
}

TEST(DateForms, OneRuleForEveryValueOfTheSetting) {
    const Date d = ymd(2024, 5, 7);
    struct Case {
        const char* code;
        const char* shown;
        const char* blank;
        int year;
    } cases[] = {
        {"1", "05/07/2024", "/  /", 2024}, {"2", "2024/05/07", "/  /", 2024},
        {"3", "07/05/2024", "/  /", 2024}, {"0", "113.05.07", ".  .", 113},
        {" ", "113.05.07", ".  .", 113},   {"", "113.05.07", ".  .", 113},
        {"9", "113.05.07", ".  .", 113},
    };
    for (const auto& c : cases) {
        const DateForm f = DateForm::of(c.code);
        EXPECT_EQ(f.show(d), c.shown) << '[' << c.code << ']';
        EXPECT_EQ(f.blank(), c.blank) << '[' << c.code << ']';
        EXPECT_EQ(f.shownYear(2024), c.year) << '[' << c.code << ']';
        EXPECT_EQ(f.show(Date()), "");
    }
    // The session's form follows string 1 position 31; a fresh set of strings has it blank.
    resetGlobals();
    EXPECT_EQ(globals().showDate(d), "113.05.07");
    EXPECT_TRUE(dateForm().roc);
    globals().flags.setNmark("", 31, 1, "2");
    EXPECT_EQ(globals().showDate(d), "2024/05/07");
    EXPECT_FALSE(dateForm().roc);
}

TEST(Numbers, DaysOfMonth) {
    struct Case {
        std::string year, month;
        int days;
    } cases[] = {
        {"2024", "02", 29}, {"2023", "02", 28}, {"1900", "02", 28}, {"2000", "02", 29},
        {"2024", "04", 30}, {"2024", "01", 31}, {"2024", "12", 31}, {"2024", "13", 31},
        {"2023", "99", 31},
    };
    for (const auto& c : cases) {
        for (char format : {'0', '1', '2', '3'})
            EXPECT_EQ(GetMmaxday(format, c.year, c.month), c.days)
                << c.year << '/' << c.month << " format " << format;
    }
}

TEST(Numbers, EnglishDate) {
    EXPECT_EQ(capdate(ymd(2024, 1, 5)), "JAN. 5 ,2024");
    EXPECT_EQ(capdate(ymd(2024, 5, 31)), "MAY 31 ,2024");
    EXPECT_EQ(capdate(ymd(2023, 9, 10)), "SEP. 10 ,2023");
    EXPECT_EQ(capdate(ymd(2023, 12, 1)), "DEC. 1 ,2023");
    EXPECT_EQ(capdate(Date()), "");
}

TEST(Numbers, PointTypeNames) {
    EXPECT_EQ(getptypename(1), "不計點數");
    EXPECT_EQ(getptypename(2), "加贈點數");
    EXPECT_EQ(getptypename(3), "扣抵點數");
    EXPECT_EQ(getptypename(0), "");
    EXPECT_EQ(getptypename(4), "");
}

// A stored number is shown, and its limit said, at the site's decimals of its kind: the fields of
// the schema's shapes that are quantities, unit prices or money, and those that are none of them.
TEST(SiteDecimals, EachFieldTakesTheDecimalsOfItsKind) {
    Flags f;
    f.setNmark("", 250, 1, "1");  // quantities
    f.setNmark("", 251, 1, "2");  // unit prices
    f.setNmark("", 252, 1, "0");  // amounts
    struct Case {
        const char* field;
        int width, decimals, shown;
    } cases[] = {
        {"tradeqty", 13, 3, 1},
        {"quantity", 13, 3, 1},
        {"safeqty", 13, 3, 1},
        {"saleprice", 14, 4, 2},
        {"listprice3", 14, 4, 2},
        {"oaddpri", 14, 4, 2},
        {"cost", 14, 4, 2},
        {"calprice", 10, 4, 2},
        {"amount", 14, 4, 0},
        {"tamount", 14, 4, 0},
        {"totcost", 14, 4, 0},
        {"prepay", 14, 4, 0},
        {"cashpay", 14, 4, 0},
        // Not money nor a quantity: their own places.
        {"pointqty", 13, 3, 3},
        {"pointqty", 14, 4, 4},
        {"taxrate", 10, 4, 4},
        {"discrate", 10, 4, 4},
        {"totqty", 14, 4, 4},
        {"unitgw", 14, 4, 4},
        {"gw", 8, 3, 3},
        {"line_no", 5, 1, 1},
        {"amount", 14, 2, 2},
        {"emqty", 8, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(siteDecimals(c.field, c.width, c.decimals, f), c.shown) << c.field;
    // Never more places than the field holds.
    f.setNmark("", 250, 1, "4");
    EXPECT_EQ(siteDecimals("tradeqty", 13, 3, f), 3);
    // A limit said at those places: "999,999,999" on a site of whole amounts.
    EXPECT_EQ(numberLimit(14, 4, false, 0), "999,999,999");
    EXPECT_EQ(numberLimit(13, 3, false, 1), "999,999,999.9");
    EXPECT_EQ(numberLimit(13, 3), "999,999,999.999");
}

}  // namespace
}  // namespace hd::core
