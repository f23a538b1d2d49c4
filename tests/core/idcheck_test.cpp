#include "core/idcheck.h"

#include <gtest/gtest.h>

#include <string>

namespace hd::core {
namespace {

TEST(IdCheck, BusinessNumber) {
    struct Case {
        std::string number;
        bool passes;
    } cases[] = {
        {"04595257", true},  // total 40
        {"04595258", false},
        {"04595256", false},
        {"89693504", true},
        {"00000000", true},
        {"69920575", true},   // seventh digit 7: passes only with 28 counted as 1
        {"72510273", true},   // seventh digit 7: passes with 28 counted as 0
        {"72510274", false},  // neither total divisible by 5
        {" 04595257 ", true},
        {"0459525", false},
        {"045952570", false},
        {"0459525A", false},
        {"A4595257", false},
        {"045-5257", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(chkid('C', c.number), c.passes) << '"' << c.number << '"';
}

TEST(IdCheck, IdentificationNumber) {
    struct Case {
        std::string number;
        bool passes;
    } cases[] = {
        {"A123456789", true},
        {"A123456788", false},
        {"a123456789", true},
        {" A123456789 ", true},
        // letters whose values stand out of order in the table
        {"I123456781", true},
        {"O123456782", true},
        {"W123456789", true},
        {"Z123456780", true},
        {"I123456780", false},
        {"A12345678", false},
        {"A1234567890", false},
        {"1123456789", false},
        {"AA23456789", false},
        {"A12345678X", false},
    };
    for (const auto& c : cases) EXPECT_EQ(chkid('P', c.number), c.passes) << '"' << c.number << '"';
}

TEST(IdCheck, OtherKindsFail) {
    EXPECT_FALSE(chkid('X', "A123456789"));
    EXPECT_FALSE(chkid('p', "A123456789"));
    EXPECT_FALSE(chkid('P', "04595257"));
    EXPECT_FALSE(chkid('C', "A123456789"));
}

TEST(IdCheck, MobileBarcodeCarrier) {
    struct Case {
        std::string code;
        int result;
    } cases[] = {
        {"/ABC+123", 0}, {"/1234567", 0}, {"/A.B-C+9", 0}, {"  /ABC+123  ", 0},
        {"/abc1234", 1}, {"ABC12345", 1}, {"/ABC123", 1},  {"/ABC 123", 1},
        {"/ABC1234X", 1}, {"/ABC*123", 1}, {"//ABC123", 1}, {"", 1},
        {"/ABCD中", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(chkcarryid(c.code), c.result) << '"' << c.code << '"';
}

TEST(IdCheck, CostCode) {
    struct Case {
        std::string cost;
        std::string code;
        char decimals;
        std::string text;
    } cases[] = {
        {"123.5", "ABCDEFGHIJPXM", '2', "BCDPFA"},
        {"-10", "ABCDEFGHIJPXM", '0', "MBA"},
        {"7.125", "ABCDEFGHIJPXM", '2', "HPBD"},  // rounded half away from zero
        {"5", "ABCDEFGHIJ", '1', "F A"},          // short code: '.' becomes a blank
        {"5", "ABCDEFGHIJPXMQRS", '1', "FPA"},    // long code cut to 13
        // a code character that is a later digit or sign is replaced again
        {"0", "123456789A.+-", '0', "A"},
        {"1", "1234567890ABC", '0', "0"},
        {"10", "-BCDEFGHIJ.+M", '0', "BM"},
        {"10", "零壹貳參肆伍陸柒捌玖點加減", '1', "壹零點零"},
    };
    for (const auto& c : cases) {
        const auto cost = Decimal::parse(c.cost);
        ASSERT_TRUE(cost.has_value()) << c.cost;
        EXPECT_EQ(ntop(*cost, c.code, c.decimals), c.text) << c.cost << ' ' << c.code;
    }
}

}  // namespace
}  // namespace hd::core
