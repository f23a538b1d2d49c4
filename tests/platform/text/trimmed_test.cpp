#include <gtest/gtest.h>

#include "platform/text/qtext.h"
#include "platform/text/trimmed.h"

using namespace hd;

// The shared helpers keep the rules of the copies they replaced: `trimmed` takes blanks only (a tab
// or a full-width space is text), `q` converts as it stands, `qTrimmed` trims first.
TEST(TextHelpers, TrimAndConvert) {
    struct Case {
        std::string in, trimmed;
    } cases[] = {
        {"  A001 ", "A001"}, {"", ""}, {"    ", ""}, {"\tA \t", "\tA \t"}, {" 會員　", "會員　"}, {"a b", "a b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trimmed(c.in), c.trimmed) << c.in;
        EXPECT_EQ(trimmed(QString::fromStdString(c.in)), c.trimmed) << c.in;
        EXPECT_EQ(q(c.in), QString::fromStdString(c.in)) << c.in;
        EXPECT_EQ(qTrimmed(c.in), QString::fromStdString(c.trimmed)) << c.in;
    }
    EXPECT_EQ(q("數量"), QString::fromUtf8("數量"));
}

TEST(TextHelpers, TrimmedOfTakesItsOwnSet) {
    EXPECT_EQ(trimmedOf(" x\r\n", " \t\r\n"), "x");
    EXPECT_EQ(trimmedOf(" x\r\n", " \t"), "x\r\n");
    EXPECT_EQ(trimmedOf("\t \r", " \t\r"), "");
    EXPECT_EQ(trimmedOf("", " "), "");
}
