/*
 * Checks the twenty setting strings that Flags holds, each named by a suffix and addressed by
 * one-based byte places in code page 950. The tests fill a Flags through setText, which is handed
 * bytes already in that code page, or through setNmark, which converts its value itself. They read
 * it back by place or as a whole text, and compare whole objects with == to show that nothing else
 * moved. Each test builds its own Flags, so their order does not matter.
 */
#include "core/flags.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/text/cp950.h"
#include "platform/text/setting_text.h"

namespace hd::core {
namespace {

// The empty suffix is string 1; "1" itself names no string, as a later test checks.
const std::vector<std::string> kAllSuffixes = {"",  "2", "3", "4", "5", "6", "7", "8", "9", "0",
                                               "a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};

// Flags whose strings were restored as `stored` (suffix → text), then defaulted.
Flags restored(const std::vector<std::pair<std::string, std::string>>& stored) {
    Flags f;
    for (const auto& [suffix, text] : stored) f.setText(suffix, text);
    // Must follow the setText calls, because the padding depends on what each string holds: an
    // empty string 2 gets 400 zeros and then blanks, a string 5 holding "12" gets blanks only.
    f.applyDefaults();
    return f;
}

TEST(Flags, UnwrittenPositionsReadTheDefaultOfTheirString) {
    // applyDefaults is not called: a new Flags already has every string at 500 places. The probes
    // sit on the edges, so string 2 reads "0" at 400 and a blank at 401, while place 501 gives an
    // empty text, not a blank.
    const Flags f;
    struct Case {
        std::string suffix;
        int position;
        std::string expected;
    } cases[] = {
        {"", 1, " "},    {"", 500, " "},  {"", 501, ""},   {"2", 1, "0"},   {"2", 400, "0"},
        {"2", 401, " "}, {"0", 400, "0"}, {"0", 500, " "}, {"9", 401, " "}, {"a", 1, "0"},
        {"a", 500, "0"}, {"j", 500, "0"}, {"j", 501, ""},  {"5", 178, "0"}, {"5", 377, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(f.getNmark(c.suffix, c.position, 1), c.expected)
            << "string '" << c.suffix << "' @" << c.position;
    }
    for (const std::string& s : kAllSuffixes)
        EXPECT_EQ(cp950::width(f.text(s)), 500) << "string '" << s << "'";
}

// Strings 1, 2, 5 and 0 come out at exactly 500 places. The lettered ones get zeros only when
// blank and otherwise keep their own length, so 300 stays 300 and 700 stays 700.
TEST(Flags, RestoredStringsArePaddedAndDefaultedByTheirGroup) {
    const std::string x104(104, '1');
    struct Case {
        const char* what;
        std::string suffix;
        std::string stored;
        int width;     // width after the defaults
        int position;  // a probe ...
        std::string expected;
    } cases[] = {
        {"string 1 shorter than 105 reads a blank there", "", x104, 500, 105, " "},
        {"string 1 keeps what it holds", "", x104, 500, 104, "1"},
        {"string 1 of blanks stays blank", "", "   ", 500, 1, " "},
        {"string 1 longer than 500 is cut", "", std::string(600, 'x'), 500, 501, ""},
        // a code page 950 character that would overflow 500 leaves its lead byte, which reads as a blank
        {"Chinese that would overflow 500 is cut", "", std::string(499, 'x') + "\xA4\xA4", 500, 500, "\xA4"},
        {"empty string 2: 400 '0' then blanks", "2", "", 500, 401, " "},
        {"blank string 2 counts as empty", "2", "     ", 500, 400, "0"},
        {"non-empty string 5 is padded with blanks, not zeros", "5", "12", 500, 3, " "},
        {"string 0 longer than 500 is cut", "0", std::string(520, '1'), 500, 500, "1"},
        {"string c of 300 keeps its length", "c", std::string(300, '1'), 300, 350, ""},
        {"string c: its last position still reads", "c", std::string(300, '1'), 300, 300, "1"},
        {"blank string a becomes 500 '0'", "a", "  ", 500, 500, "0"},
        {"string j longer than 500 is not cut", "j", std::string(700, '1'), 700, 700, "1"},
    };
    for (const Case& c : cases) {
        const Flags f = restored({{c.suffix, c.stored}});
        EXPECT_EQ(int(f.text(c.suffix).size()), c.width) << c.what;  // a byte a place
        EXPECT_EQ(f.getNmark(c.suffix, c.position, 1), c.expected) << c.what;
    }
}

TEST(Flags, SuffixesNameTheirOwnStringInEitherCase) {
    Flags f;
    // Each string holds its own suffix, so a suffix led to the wrong string shows at once. String
    // 1 holds just "<>", and reading three places of it gives those two.
    for (const std::string& s : kAllSuffixes) f.setText(s, "<" + s + ">");
    for (const std::string& s : kAllSuffixes) {
        std::string upper = s;
        for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(f.getNmark(s, 1, 3), "<" + s + ">");
        EXPECT_EQ(f.getNmark(upper, 1, 3), "<" + s + ">") << "suffix '" << upper << "'";
        EXPECT_EQ(f.getNmark(" " + s + " ", 1, 3), "<" + s + ">") << "blanks around '" << s << "'";
        // The name carries the lower-case suffix even when looked up by the upper-case one: "B"
        // gives "_xsysmarkb".
        EXPECT_EQ(Flags::nameOf(Flags::indexOf(upper)), "_xsysmark" + s);
    }
    EXPECT_EQ(f.getmark(1, 3), f.getNmark("", 1, 3));
    EXPECT_EQ(f.get2mark(1, 3), f.getNmark("2", 1, 3));
    EXPECT_EQ(f.getNmark("A", 1, 3), f.getNmark("a", 1, 3));

    // Suffixes outside the list name no string: readers give nothing, writers change nothing.
    const Flags before = f;
    for (const char* bad : {"k", "1", "10", "ab", "_"}) {
        EXPECT_EQ(f.getNmark(bad, 1, 3), "") << bad;
        f.setNmark(bad, 1, 1, "X");
    }
    EXPECT_EQ(f, before);
}

// The readers give the bytes of the places, code page 950: a Chinese character takes two; the text
// readers decode them (settingChars), half a character cut off at the end as a blank.
TEST(Flags, ReadersCountPlacesAndStopAtTheEnd) {
    Flags f;
    f.setNmark("", 31, 8, "AB中文CD");  // 中 at 33-34, 文 at 35-36
    // The literal is split after \xE5 because C and D are hex digits and would be read as part of
    // the escape.
    EXPECT_EQ(f.getmark(31, 8), "AB\xA4\xA4\xA4\xE5" "CD");
    // Reading 3 places from 33 takes both bytes of 中 and the first of 文, which decodes to a blank.
    // From 499 only two places are left, so asking for 5 gives two; place 0 gives nothing.
    struct Case {
        int position, length;
        std::string expected;
    } cases[] = {
        {31, 1, "A"},    {33, 2, "中"},       {33, 4, "中文"}, {33, 3, "中 "},  // half a character: a blank
        {35, 4, "文CD"}, {31, 8, "AB中文CD"}, {499, 5, "  "},  {500, 1, " "},
        {501, 1, ""},    {600, 3, ""},        {31, 0, ""},     {0, 2, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(settingChars(f.getmark(c.position, c.length)), c.expected)
            << "@" << c.position << "," << c.length;
    }
    EXPECT_EQ(f.getNmark("", 31, 1), f.getmark(31, 1));
}

TEST(Flags, ReadersNeverChangeAString) {
    // String c stays at 300 places here, so a reader that padded it to reach place 350 would be
    // caught.
    Flags f = restored({{"c", std::string(300, '1')}});
    const Flags before = f;
    for (const std::string& s : kAllSuffixes) {
        f.getNmark(s, 350, 10);
        f.getNmark(s, 499, 5);
        f.getNmark(s, 1, 1000);
    }
    f.getmark(600, 1);
    f.get2mark(401, 200);
    EXPECT_EQ(f, before);
    EXPECT_EQ(cp950::width(f.text("c")), 300);
}

TEST(Flags, WriterPutsTheValueAtFullWidthAndKeepsTheLength) {
    // A value is cut between characters: 中文 needs four bytes, so in three places only 中 is written
    // and a blank fills the third. Writing at 8 in a string of five first fills places 6 and 7
    // with blanks.
    struct Case {
        const char* what;
        std::string initial;
        int position, length;
        std::string value, expected;
    } cases[] = {
        {"short value is padded", "0000000000", 3, 2, "1", "001 000000"},
        {"long value is cut", "0000000000", 3, 2, "123", "0012000000"},
        {"last positions", "0000000000", 9, 2, "ab", "00000000ab"},
        {"first position", "0000000000", 1, 1, "!", "!000000000"},
        {"over a Chinese character", "AB中文CD", 3, 2, "XY", "ABXY文CD"},
        {"Chinese value that does not fit its width", "0000000000", 2, 3, "中文", "0中 000000"},
        {"past the end grows the string with blanks", "00000", 8, 2, "ab", "00000  ab"},
        {"a character code page 950 cannot hold", "0000", 1, 2, "😀", "? 00"},
    };
    for (const Case& c : cases) {
        Flags f;
        // Without applyDefaults the string keeps the exact length given in the table.
        f.setText("c", cp950::toCp950(c.initial));
        f.setNmark("c", c.position, c.length, c.value);
        EXPECT_EQ(f.text("c"), cp950::toCp950(c.expected)) << c.what;
    }
    // Places are bytes: a value written over half of a character leaves the other half as stored.
    Flags f;
    f.setText("c", cp950::toCp950("AB中文CD"));
    // 中 lies at 3-4 and 文 at 5-6, so writing 4-5 leaves the first byte of 中 and the second of 文.
    f.setNmark("c", 4, 2, "XY");
    EXPECT_EQ(f.text("c"), "AB\xA4XY\xE5" "CD");
}

TEST(Flags, WriterChangesOnlyItsOwnPositionsOfItsOwnString) {
    Flags f;
    const Flags before = f;
    f.setNmark("5", 178, 1, "1");
    // The field runs from 3 to 52: four bytes of text, then 46 blanks over the old zeros. Place 53
    // is the first one left alone.
    f.setNmark("A", 3, 50, "金鑰");
    EXPECT_EQ(f.getNmark("5", 178, 1), "1");
    EXPECT_EQ(f.getNmark("a", 3, 4), cp950::toCp950("金鑰"));
    EXPECT_EQ(f.getNmark("a", 7, 46), std::string(46, ' '));
    EXPECT_EQ(f.getNmark("a", 53, 1), "0");

    Flags expected = before;
    expected.setText("5", f.text("5"));
    expected.setText("a", f.text("a"));
    EXPECT_EQ(f, expected);  // no other string moved
    for (const char* s : {"5", "a"}) {
        EXPECT_EQ(f.text(s).size(), 500u);
    }
    const std::string& s5 = f.text("5");
    const std::string& b5 = before.text("5");
    // substr counts from zero: the first 177 bytes are places 1-177 and offset 178 is place 179,
    // so only the written place 178 is left out.
    EXPECT_EQ(s5.substr(0, 177), b5.substr(0, 177));
    EXPECT_EQ(s5.substr(178), b5.substr(178));
}

}  // namespace
}  // namespace hd::core
