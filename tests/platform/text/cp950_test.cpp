#include "platform/text/cp950.h"
#include "platform/text/setting_text.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace hd::cp950 {
namespace {

// A few characters and their CP950 codes.
const std::string kZhong = "中";       // A4A4
const std::string kWen = "文";         // A4E5
const std::string kYi = "乙";          // A441: first in CP950, after 中 in Unicode
const std::string kWan = "丸";         // A459: same first two UTF-8 bytes as 中
const std::string kEuro = "€";         // A3E1
const std::string kFullA = "Ａ";       // A2CF: after 中 in Unicode, before it in CP950
const std::string kEmoji = "😀";        // not in CP950
const std::string kSimplified = "测";  // not in CP950

int sign(int v) {
    return (v > 0) - (v < 0);
}

std::string utf8Of(uint32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xC0 | cp >> 6);
        s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += char(0xE0 | cp >> 12);
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    } else {
        s += char(0xF0 | cp >> 18);
        s += char(0x80 | ((cp >> 12) & 0x3F));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    }
    return s;
}

// The C library's own conversion of one character; nullopt-like empty when it refuses.
std::string iconvConvert(const char* to, const char* from, const std::string& in, bool& ok) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ok = false;
        return {};
    }
    std::string src = in;
    char out[64];
    char* ip = src.data();
    char* op = out;
    size_t il = src.size(), ol = sizeof out;
    ok = iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1) && il == 0;
    iconv_close(cd);
    return std::string(out, size_t(op - out));
}

TEST(Cp950, WidthCountsPlaces) {
    struct Case {
        std::string text;
        int width;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"中文字", 6},
        {"a中b", 4},
        {"abcdefghij中k", 13},  // long ASCII run, then Chinese
        {kEuro, 2},
        {kFullA, 2},
        {kEmoji, 1},
        {kSimplified, 1},
        {"é", 1},
        {"\xE4\xB8", 2},  // truncated sequence: each byte one place
        {"abc\377def", 7},
        {"\xC0\x80", 2},      // overlong NUL
        {"\xED\xA0\x80", 3},  // encoded surrogate
        {"a" + kEmoji + "中", 4},
    };
    for (const auto& c : cases) EXPECT_EQ(width(c.text), c.width) << c.text;
}

TEST(Cp950, CutNeverSplitsACharacter) {
    struct Case {
        std::string text;
        int width;
        std::string expected;
    } cases[] = {
        {"中文字", 3, "中"},
        {"中文字", 4, "中文"},
        {"中文字", 1, ""},
        {"中文字", 0, ""},
        {"中文字", -3, ""},
        {"中文字", 100, "中文字"},
        {"ab中", 3, "ab"},
        {"abcdefghijk", 5, "abcde"},
        {"abcdefghij中k", 11, "abcdefghij"},
        {"abcdefghij中k", 12, "abcdefghij中"},
        {kEmoji + "中", 1, kEmoji},
        {"a\377b", 2, "a\xFF"},
        {"\xE4\xB8\xE4\xB8\xAD", 3, "\xE4\xB8"},  // two stray bytes, then 中 does not fit
    };
    for (const auto& c : cases) EXPECT_EQ(cut(c.text, c.width), c.expected) << c.text << " @" << c.width;
    EXPECT_EQ(left("中文字", 3), "中");
}

TEST(Cp950, PadFillsToExactWidth) {
    struct Case {
        std::string text;
        int width;
        std::string right, left, fitted;
    } cases[] = {
        {"中文字", 5, "中文 ", " 中文", "中文"},
        {"中", 1, " ", " ", ""},
        {"ab", 4, "ab  ", "  ab", "ab"},
        {"abcdef", 3, "abc", "abc", "abc"},
        {"", 2, "  ", "  ", ""},
        {"中文", 0, "", "", ""},
        {kEmoji, 3, kEmoji + "  ", "  " + kEmoji, kEmoji},
        {"a b  ", 3, "a b", "a b", "a b"},
        {" ab  ", 4, " ab ", " ab ", " ab"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pad(c.text, c.width), c.right) << c.text << " @" << c.width;
        EXPECT_EQ(padLeft(c.text, c.width), c.left) << c.text << " @" << c.width;
        EXPECT_EQ(fit(c.text, c.width), c.fitted) << c.text << " @" << c.width;  // as a field stores it
    }
    for (const std::string& s :
         std::vector<std::string>{"", "a中b文c", "中文字", "ab\xFF中", "x" + kEmoji + "字"}) {
        for (int w = 0; w <= 9; ++w) {
            EXPECT_EQ(width(pad(s, w)), w) << s << " @" << w;
            EXPECT_EQ(width(padLeft(s, w)), w) << s << " @" << w;
        }
    }
}

TEST(Cp950, PositionsCountPlaces) {
    EXPECT_EQ(right("中文字", 3), "字");
    EXPECT_EQ(right("中文字", 4), "文字");
    EXPECT_EQ(right("中a", 2), "a");  // 中 straddles the boundary
    EXPECT_EQ(right("a中", 2), "中");
    EXPECT_EQ(right("abc", 10), "abc");
    EXPECT_EQ(right("abc", 0), "");

    struct Case {
        std::string text;
        int start, length;
        std::string expected;
    } cases[] = {
        {"abcdef", 2, 3, "bcd"},
        {"abcdef", 4, -1, "def"},
        {"abcdef", 7, -1, ""},
        {"abcdef", 2, 0, ""},
        {"abcdef", 0, 2, "ab"},
        {"中文字", 1, 2, "中"},
        {"中文字", 2, -1, "文字"},  // starts inside 中: after it
        {"中文字", 3, 2, "文"},
        {"中文字", 2, 4, "文"},  // ends inside 字: without it
        {"中文字", 3, 3, "文"},
        {"a中b文", 2, 3, "中b"},
        {"abcdefghijklmn中", 10, 6, "jklmn"},
        {"abcdefghijklmnopq", 3, 2, "cd"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(substr(c.text, c.start, c.length), c.expected)
            << c.text << " " << c.start << "," << c.length;
}

TEST(Cp950, TrimDropsBlanksOnly) {
    EXPECT_EQ(rtrim("  a b  "), "  a b");
    EXPECT_EQ(ltrim("  a b  "), "a b  ");
    EXPECT_EQ(trim("  中 文  "), "中 文");
    EXPECT_EQ(trim("    "), "");
    EXPECT_EQ(trim("\ta\t"), "\ta\t");
}

TEST(Cp950, ConvertsToCp950Bytes) {
    struct Case {
        std::string text;
        std::string bytes;
    } cases[] = {
        // clang-format off
        {"A中B", "A\244\244B"},
        {"中文字", "\xA4\xA4\xA4\xE5\xA6\x72"},
        {kEuro, "\xA3\xE1"},
        {"十", "\xA4\x51"},  // two codes in CP950; the converter's choice
        {kEmoji, "?"},
        {"a" + kSimplified + "b", "a?b"},
        {"\344\270A", "??A"},  // truncated sequence
        {"\300\200x", "??x"},  // overlong
        {"\xED\xA0\x80", "???"},
        {"abcdefgh\377中", "abcdefgh?\xA4\xA4"},
        // clang-format on
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toCp950(c.text), c.bytes) << c.text;
        EXPECT_EQ(int(toCp950(c.text).size()), width(c.text)) << c.text;
    }
}

TEST(Cp950, UnencodableListsWhatCp950CannotHold) {
    struct Case {
        std::string text, missing;
    } cases[] = {
        {"王小明 A-1?", ""},
        {kEuro + kFullA + "。、", ""},
        {"A" + kEmoji + "B" + kEmoji + kSimplified, kEmoji + kSimplified},  // each once, in order
        {"caf\u00e9", "\u00e9"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(unencodable(c.text), c.missing) << c.text;
    // It agrees with the conversion: a text with nothing listed comes back from CP950 whole.
    for (const auto& c : cases) {
        if (c.missing.empty()) {
            EXPECT_EQ(fromCp950(toCp950(c.text)), c.text) << c.text;
        }
    }
}

TEST(Cp950, ConvertsFromCp950Bytes) {
    struct Case {
        std::string bytes;
        std::string text;
    } cases[] = {
        // clang-format off
        {"A\244\244B", "A中B"},
        {"\xA2\xCC", "十"},  // the other code of 十
        {"\xA4", "?"},       // lead byte at the end
        {"\xA4 x", "? x"},   // lead byte without a trail keeps what follows
        {"\372@a", "?a"},    // user-defined area FA40: one character, unmapped
        {"\377a", "?a"},
        {"abcdefgh\xA4\xE5", "abcdefgh文"},
        // clang-format on
    };
    for (const auto& c : cases) EXPECT_EQ(fromCp950(c.bytes), c.text);
}

// Every character of the Basic Multilingual Plane converts exactly as the C library converts it.
TEST(Cp950, EncodingAgreesWithTheCLibrary) {
    std::string all, expected;
    for (uint32_t cp = 1; cp < 0x10000; ++cp) {
        if (cp >= 0xD800 && cp < 0xE000) continue;
        const std::string u = utf8Of(cp);
        bool ok = false;
        const std::string ref = iconvConvert("CP950", "UTF-8", u, ok);
        const std::string mine = toCp950(u);
        if (ok) {
            ASSERT_EQ(mine, ref) << std::hex << cp;
        } else {
            ASSERT_EQ(mine, "?") << std::hex << cp;
        }
        ASSERT_EQ(width(u), int(mine.size())) << std::hex << cp;
        all += u;
        expected += mine;
    }
    EXPECT_EQ(toCp950(all), expected);
    EXPECT_EQ(width(all), int(expected.size()));
}

TEST(Cp950, DecodingAgreesWithTheCLibrary) {
    int mapped = 0;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail > 0x7E && trail < 0xA1) continue;
            const std::string code{char(lead), char(trail)};
            bool ok = false;
            const std::string ref = iconvConvert("UTF-8", "CP950", code, ok);
            const std::string mine = fromCp950(code);
            if (!ok) {
                ASSERT_EQ(mine, "?") << std::hex << lead << trail;
                continue;
            }
            ++mapped;
            ASSERT_EQ(mine, ref) << std::hex << lead << trail;
            ASSERT_EQ(width(mine), 2);
            // Back to CP950: the same code, or the other code of the same character.
            ASSERT_EQ(fromCp950(toCp950(mine)), mine) << std::hex << lead << trail;
        }
    }
    EXPECT_GT(mapped, 13000);
}

TEST(Cp950, CompareOrdersAsCp950Bytes) {
    const std::vector<std::string> texts = {
        "",
        "a",
        "ab",
        "abc",
        "abd",
        "b",
        "z",
        "?",
        "@",
        " ",
        "ab ",
        "a b",
        kZhong,
        kWen,
        kYi,
        kWan,
        kEuro,
        kFullA,
        kEmoji,
        kSimplified,
        kZhong + kWen,
        kZhong + "a",
        kZhong + "b",
        "ab" + kZhong,
        "ab" + kYi,
        "ab" + kWan,
        "\xE4\xB8",
        "\xE4\xB8\xE4",
        "\xFF",
        "\x80\x80",
        "\344\270a",
        "abcdefghij" + kZhong,
        "abcdefghij" + kYi,
        "abcdefghijk",
        "abcdefghij",
    };
    for (const auto& a : texts) {
        for (const auto& b : texts) {
            const int expected = sign(toCp950(a).compare(toCp950(b)));
            ASSERT_EQ(sign(compare(a, b)), expected) << "'" << a << "' vs '" << b << "'";
        }
    }
    // Cases where the UTF-8 byte order would answer differently.
    EXPECT_GT(compare(kZhong, kYi), 0);
    EXPECT_LT(compare(kFullA, kZhong), 0);
    EXPECT_GT(compare(kZhong, kWan), 0);
    EXPECT_GT(compare("ab" + kZhong, "ab" + kYi), 0);
    EXPECT_EQ(compare(kEmoji, "?"), 0);

    std::vector<std::string> sorted = texts;
    std::sort(sorted.begin(), sorted.end(),
              [](const std::string& x, const std::string& y) { return compare(x, y) < 0; });
    for (size_t i = 1; i < sorted.size(); ++i) EXPECT_LE(toCp950(sorted[i - 1]), toCp950(sorted[i]));
}

// The ordered form: code point order is CP950 byte order for every character CP950 reads back as
// itself, and the text comes back unchanged (what CP950 cannot hold stays as it is).
TEST(Cp950, OrderedFormSortsAsCp950BytesAndReadsBack) {
    std::vector<std::string> chars;
    for (uint32_t cp = 0x20; cp < 0x10000; ++cp) {
        if (cp >= 0xD800 && cp < 0xE000) continue;
        const std::string u = utf8Of(cp);
        if (fromCp950(toCp950(u)) != u) continue;
        chars.push_back(u);
    }
    ASSERT_GT(chars.size(), 13000u);
    std::vector<std::string> byBytes = chars, byForm = chars;
    std::sort(byBytes.begin(), byBytes.end(),
              [](const std::string& x, const std::string& y) { return toCp950(x) < toCp950(y); });
    std::sort(byForm.begin(), byForm.end(),
              [](const std::string& x, const std::string& y) { return toOrdered(x) < toOrdered(y); });
    EXPECT_EQ(byForm, byBytes);
    for (const auto& c : chars) ASSERT_EQ(fromOrdered(toOrdered(c)), c);
    // Texts of several characters, a one-byte character before a two-byte one.
    EXPECT_LT(toOrdered("ab" + kYi), toOrdered("ab" + kZhong));
    EXPECT_LT(toOrdered(kZhong), toOrdered(kZhong + "a"));
    EXPECT_LT(toOrdered("z"), toOrdered(kFullA));
    const std::string mixed = "A1 " + kZhong + kEmoji + kSimplified + "é" + kEuro;
    EXPECT_EQ(fromOrdered(toOrdered(mixed)), mixed);
    EXPECT_EQ(toOrdered("plain ascii"), "plain ascii");
    EXPECT_EQ(toOrdered("a\xFF"
                        "b"),
              "a?b");                                                     // invalid UTF-8
    EXPECT_EQ(toOrdered(utf8Of(0xF1234)), "?");                           // the form's own range
    EXPECT_EQ(fromOrdered(toOrdered(utf8Of(0xF9234))), utf8Of(0xF9234));  // beside it: kept
}

TEST(Cp950, EqualExactIgnoresTrailingBlanks) {
    struct Case {
        std::string a, b;
        bool equal;
    } cases[] = {
        {"abc", "abc  ", true}, {"abc", "abc d", false}, {"中 ", "中", true}, {"", "   ", true},
        {" a", "a", false},     {"ab", "abc", false},    {kEmoji, "?", true}, {kZhong, kWan, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(equalExact(c.a, c.b), c.equal) << "'" << c.a << "' vs '" << c.b << "'";
        EXPECT_EQ(equalExact(c.b, c.a), c.equal) << "'" << c.b << "' vs '" << c.a << "'";
    }
}

TEST(Cp950, EqualPrefixComparesTheShorterSide) {
    struct Case {
        std::string a, b;
        bool equal;
    } cases[] = {
        {"abc", "ab", true},
        {"abc", "abd", false},
        {"", "xyz", true},
        {"ab  ", "abc", true},  // blanks dropped first
        {"a b", "a", true},
        {"a ", "a b", true},
        {"中", "中文", true},
        {"中", "乙文", false},
        {"ab", "a中", false},       // "b" meets the first byte of 中
        {"\xE4\xB8", "中", false},  // same leading bytes, different characters
        {"abcdefghij", "abcdefghij中", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(equalPrefix(c.a, c.b), c.equal) << "'" << c.a << "' vs '" << c.b << "'";
        EXPECT_EQ(equalPrefix(c.b, c.a), c.equal) << "'" << c.b << "' vs '" << c.a << "'";
    }
}

TEST(Cp950, ValidUtf8) {
    struct Case {
        std::string text;
        bool valid;
    } cases[] = {
        {"", true},
        {"abc", true},
        {"中文", true},
        {kEmoji, true},
        {"\xEF\xBF\xBF", true},      // U+FFFF
        {"\xF4\x8F\xBF\xBF", true},  // U+10FFFF
        {"\xE4\xB8", false},
        {"\xC0\x80", false},          // overlong
        {"\xE0\x9F\xBF", false},      // overlong
        {"\xED\xA0\x80", false},      // surrogate
        {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
        {"\x80", false},
        {"abcdefgh\xFF", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isValidUtf8(c.text), c.valid) << c.text;
}

// A stored text that did not say its code page: code page 950 stays, also where its bytes read as
// UTF-8 too; the UTF-8 of an earlier build becomes code page 950 in the same places, alone or beside
// code page 950 bytes.
TEST(Cp950, RecoverKeepsCodePage950AndConvertsTheUtf8OfAnEarlierBuild) {
    const std::string xian = "\xB2{\xAA\xF7", qian = "\xC3\xB1\xB1\x62";  // 現金, 簽帳
    const struct {
        const char* what;
        std::string stored, cp950;
    } cases[] = {
        {"ASCII", "0000AB  ", "0000AB  "},
        {"code page 950", xian + "    ", xian + "    "},
        {"簽帳, whose first two bytes read as UTF-8 ñ", qian + "    ", qian + "    "},
        {"簽 alone: the whole text reads as UTF-8", "\xC3\xB1      ", "\xC3\xB1      "},
        {"UTF-8 of characters code page 950 holds", "悠遊卡  ", toCp950("悠遊卡  ")},
        {"both in one text", xian + "    禮券    ", xian + "    " + toCp950("禮券    ")},
        {"UTF-8 of a character it cannot hold stays as bytes", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) EXPECT_EQ(recoverCp950(c.stored), c.cp950) << c.what;
    // The stretch reader decodes code page 950 alone: the bytes of 簽 are 簽, never UTF-8's ñ.
    EXPECT_EQ(fromCp950Stretch("\xC3\xB1  "), "簽  ");
    EXPECT_EQ(fromCp950Stretch("AB\xC3"), "AB ");  // a lead byte cut off at the end is a blank
}

}  // namespace
}  // namespace hd::cp950

// A text setting used as a code, a name or a printer: the fill of a new site reads as not set.
TEST(SettingText, TheFillOfANewSiteIsNotSet) {
    const std::pair<const char*, const char*> cases[] = {
        {"0000000000", ""},    {"0000      ", ""},   {"00", ""},      {"          ", ""},
        {"A001      ", "A001"}, {"  P1  ", "P1"},    {"0         ", "0"},  // one '0' is a value
        {"0010", "0010"},     {"00 1", "00 1"},     {"", ""},
    };
    for (const auto& [stored, read] : cases) EXPECT_EQ(hd::settingText(stored), read) << '"' << stored << '"';
}
