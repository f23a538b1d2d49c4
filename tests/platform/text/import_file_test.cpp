// The imports' one reader over real files: the encoding rule (a byte-order mark, else code page
// 950), refusals with their line (NUL, undecodable text, broken quoting, too large), and the CSV
// rules (quotes only where a field starts with one).
#include "platform/text/import_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/text/cp950.h"
#include "support/tempdir.h"

using namespace hd;
using importfile::Refusal;

namespace {

std::string write(const hdtest::TempDir& dir, const std::string& name, const std::string& bytes) {
    const auto p = dir / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
}

// UTF-16 with its mark; every character, also those code page 950 lacks.
std::string utf16(const std::string& utf8, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        uint32_t cp = b;
        int n = 1;
        if (b >= 0xF0) {
            cp = b & 0x07, n = 4;
        } else if (b >= 0xE0) {
            cp = b & 0x0F, n = 3;
        } else if (b >= 0xC0) {
            cp = b & 0x1F, n = 2;
        }
        for (int k = 1; k < n; ++k) cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += n;
        auto unit = [&](uint32_t u) {
            const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
            out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
        };
        if (cp >= 0x10000) {
            unit(0xD800 + ((cp - 0x10000) >> 10));
            unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return out;
}

struct Read {
    std::vector<importfile::CsvRecord> records;
    std::optional<Refusal> refusal;
    importfile::Encoding encoding = importfile::Encoding::Cp950;
};

Read readAll(const std::string& path, std::uintmax_t cap = importfile::kListFileCap) {
    Read out;
    importfile::TextLines lines;
    if (!lines.open(path, cap)) {
        out.refusal = lines.refusal();
        return out;
    }
    out.encoding = lines.encoding();
    importfile::CsvReader csv(lines);
    for (importfile::CsvRecord r; csv.next(r);) out.records.push_back(r);
    out.refusal = csv.refusal();
    return out;
}

using Fields = std::vector<std::string>;

}  // namespace

TEST(ImportFile, EncodingByMarkElseCodePage950) {
    hdtest::TempDir dir;
    const std::string text = "會員代號,名稱\r\nA001,蘇羅簡\r\nB002,😀\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        importfile::Encoding enc;
    } cases[] = {
        {"utf8bom", "\xEF\xBB\xBF" + text, importfile::Encoding::Utf8},
        {"utf16le", utf16(text, false), importfile::Encoding::Utf16Le},
        {"utf16be", utf16(text, true), importfile::Encoding::Utf16Be},
    };
    for (const auto& c : cases) {
        const Read r = readAll(write(dir, c.name, c.bytes));
        EXPECT_FALSE(r.refusal) << c.name << " " << r.refusal->what;
        EXPECT_EQ(r.encoding, c.enc) << c.name;
        ASSERT_EQ(r.records.size(), 3u) << c.name;
        EXPECT_EQ(r.records[1].fields, (Fields{"A001", "蘇羅簡"})) << c.name;
        EXPECT_EQ(r.records[2].fields, (Fields{"B002", "😀"})) << c.name;
        EXPECT_EQ(r.records[2].line, 3);
    }
    // Without a mark the bytes are code page 950, even where they happen to be valid UTF-8: 蘇羅簡
    // in code page 950 is C4AC C3B9 C2B2, which UTF-8 would read as three other characters.
    const std::string big5 = cp950::toCp950("A001,蘇羅簡\r\n");
    ASSERT_TRUE(cp950::isValidUtf8(big5));
    const Read r = readAll(write(dir, "big5", big5));
    ASSERT_EQ(r.records.size(), 1u);
    EXPECT_EQ(r.records[0].fields, (Fields{"A001", "蘇羅簡"}));
}

TEST(ImportFile, DamagedAndForeignFilesAreRefusedWithTheirLine) {
    hdtest::TempDir dir;
    const std::string good = cp950::toCp950("head,x\r\nA001,甲\r\n");
    std::string binary;
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 7919) % 256);
    struct Case {
        const char* name;
        std::string bytes;
        Refusal::Kind kind;
        long long line;
    } cases[] = {
        // UTF-16 without its mark: every other byte is a NUL.
        {"utf16 unmarked", utf16("head,x\r\nA001,甲\r\n", false).substr(2), Refusal::Kind::Nul, 1},
        {"nul on line 3",
         good + cp950::toCp950(std::string("A0\0"
                                           "2,乙\r\n",
                                           10)),
         Refusal::Kind::Nul, 3},
        {"binary", binary, Refusal::Kind::Nul, 1},
        // UTF-8 without a mark is not code page 950: 電 (E9 9B BB) has no trail byte there.
        {"utf8 unmarked", good + "A002,電視\r\n", Refusal::Kind::Undecodable, 3},
        {"lead byte alone", good + "A002,\xA4\r\n", Refusal::Kind::Undecodable, 3},
        {"utf8 mark, bad byte", "\xEF\xBB\xBFhead\r\nA001,\xC0\xAF\r\n", Refusal::Kind::Undecodable, 2},
        {"half a surrogate", utf16("head\r\n", false) + std::string("\x3D\xD8\r\0\n\0", 6),
         Refusal::Kind::Undecodable, 2},
        {"quote not closed", good + cp950::toCp950("A002,\"19電視\r\nA003,乙\r\n"), Refusal::Kind::Malformed,
         3},
        {"text after a quote", good + cp950::toCp950("A002,\"19\"電視,x\r\n"), Refusal::Kind::Malformed, 3},
    };
    for (const auto& c : cases) {
        const Read r = readAll(write(dir, "f", c.bytes));
        ASSERT_TRUE(r.refusal) << c.name;
        EXPECT_EQ(r.refusal->kind, c.kind) << c.name << ": " << r.refusal->what;
        EXPECT_EQ(r.refusal->line, c.line) << c.name;
    }
    EXPECT_EQ(importfile::message({Refusal::Kind::Nul, 3, "含有NUL字元,不是文字檔"}),
              "匯入檔案第3行: 含有NUL字元,不是文字檔,未匯入任何資料");
}

TEST(ImportFile, RegularFilesOnlyAndNeverMoreThanTheCap) {
    hdtest::TempDir dir;
    const std::uintmax_t cap = 2 * importfile::kMiB;
    // One byte past the cap is refused before reading, with both sizes exact.
    const std::string path = write(dir, "big", std::string(cap + 1, 'a'));
    importfile::TextLines lines;
    EXPECT_FALSE(lines.open(path, cap));
    ASSERT_TRUE(lines.refusal());
    EXPECT_EQ(lines.refusal()->kind, Refusal::Kind::TooLarge);
    EXPECT_EQ(importfile::message(*lines.refusal()),
              "匯入檔案過大(2,097,153位元組,上限2,097,152位元組,即2MB),未匯入任何資料");
    EXPECT_TRUE(importfile::TextLines().open(write(dir, "at cap", std::string(cap, 'a')), cap));

    // What is not a regular file is refused as such, not called missing, and a pipe does not hold
    // the reader waiting for a writer.
    const std::string fifo = (dir / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder");
    for (const std::string& p : {std::string("/dev/zero"), fifo, (dir / "folder").string()}) {
        importfile::TextLines t;
        EXPECT_FALSE(t.open(p, cap)) << p;
        EXPECT_EQ(t.refusal()->kind, Refusal::Kind::NotRegular) << p;
        EXPECT_EQ(importfile::message(*t.refusal()), "匯入檔案不是一般檔案(裝置、管線或資料夾),未匯入任何資料");
    }
    importfile::TextLines missing;
    EXPECT_FALSE(missing.open((dir / "none").string(), cap));
    EXPECT_EQ(missing.refusal()->kind, Refusal::Kind::Missing);

    // A file that grows while it is read stops at the cap: the bytes are counted as they come.
    const std::string growing = write(dir, "growing", "head\r\n");
    importfile::TextLines g;
    ASSERT_TRUE(g.open(growing, 64 * 1024));
    std::ofstream(growing, std::ios::binary | std::ios::app) << std::string(200 * 1024, 'x') << "\r\n";
    std::string piece;
    bool ends = false;
    while (g.nextPiece(piece, ends)) {
    }
    ASSERT_TRUE(g.refusal());
    EXPECT_EQ(g.refusal()->kind, Refusal::Kind::TooLarge);
    EXPECT_EQ(importfile::message(*g.refusal()), "匯入檔案在讀取時變大,超過上限65,536位元組,未匯入任何資料");
    const std::optional<std::string> whole = importfile::CappedFile::readAll(growing, 64 * 1024, nullptr);
    EXPECT_FALSE(whole);
}

TEST(ImportFile, ALongValueIsCutAsItIsReadAndTheRestOfItsRecordStays) {
    hdtest::TempDir dir;
    // Lines far longer than a piece, in every encoding, with characters of two and four bytes that
    // fall across the pieces' ends.
    const std::string cell = "甲" + std::string(3, 'x') + "😀乙";
    std::string longText;
    while (longText.size() < 5 * importfile::kMiB) longText += cell;
    const std::string text = "h1,h2,h3\r\nA001,\"" + longText + "\",end\r\nA002," + longText + ",x\r\n";
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"utf8", "\xEF\xBB\xBF" + text},
        {"utf16le", utf16(text, false)},
        {"utf16be", utf16(text, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write(dir, c.name, c.bytes);
        importfile::TextLines lines;
        ASSERT_TRUE(lines.open(path, 64 * importfile::kMiB));
        importfile::CsvReader csv(lines, 7);
        std::vector<importfile::CsvRecord> records;
        for (importfile::CsvRecord r; csv.next(r);) records.push_back(r);
        ASSERT_FALSE(csv.refusal()) << csv.refusal()->what;
        ASSERT_EQ(records.size(), 3u);
        EXPECT_EQ(records[1].fields, (Fields{"A001", "甲xxx😀乙甲", "end"}));
        EXPECT_EQ(records[2].fields, (Fields{"A002", "甲xxx😀乙甲", "x"}));
        EXPECT_EQ(records[2].line, 3);
        // Read whole, the pieces put the line back as it was.
        importfile::TextLines again;
        ASSERT_TRUE(again.open(path, 64 * importfile::kMiB));
        importfile::CsvReader whole(again);
        importfile::CsvRecord r;
        ASSERT_TRUE(whole.next(r) && whole.next(r));
        EXPECT_EQ(r.fields[1] == longText, true);
    }
    // Code page 950, whose second bytes can be ASCII letters: a cut never splits a character.
    std::string cp;
    while (cp.size() < 200 * 1024) cp += cp950::toCp950("許功蓋a");  // 許, 功, 蓋 end in a backslash byte
    const std::string path = write(dir, "950", cp950::toCp950("h\r\nA,") + cp + "\r\nB,1\r\n");
    importfile::TextLines lines;
    ASSERT_TRUE(lines.open(path, importfile::kListFileCap));
    importfile::CsvReader csv(lines);
    std::vector<importfile::CsvRecord> records;
    for (importfile::CsvRecord r; csv.next(r);) records.push_back(r);
    ASSERT_FALSE(csv.refusal()) << csv.refusal()->what;
    ASSERT_EQ(records.size(), 3u);
    std::string decoded;
    ASSERT_TRUE(cp950::fromCp950Exact(cp, decoded));
    EXPECT_EQ(records[1].fields[1] == decoded, true);
    EXPECT_EQ(records[2].fields, (Fields{"B", "1"}));

    // A CR LF split between two reads of the file is one line end, and so is a CR at its very end.
    const std::string chunk(64 * 1024 - 1, 'x');
    for (const std::string& bytes : {chunk + "\r\nB,1\r\n", chunk + "\r"}) {
        const Read split = readAll(write(dir, "split", bytes));
        ASSERT_FALSE(split.refusal);
        ASSERT_EQ(split.records.size(), bytes.size() > chunk.size() + 1 ? 2u : 1u);
        EXPECT_EQ(split.records[0].fields, Fields{chunk});
        if (split.records.size() == 2) {
            EXPECT_EQ(split.records[1].fields, (Fields{"B", "1"}));
        }
    }
}

TEST(ImportFile, CsvQuotingOnlyWhereAFieldStartsWithAQuote) {
    hdtest::TempDir dir;
    const std::string text =
        "h1,h2,h3\r\n"
        "A001,19\"電視,x\r\n"                        // a quote inside a field is a character
        "A002,\"台北,中山\",\"他說\"\"好\"\"\"\r\n"  // commas and doubled quotes inside quotes
        "\r\n"                                       // an empty line holds no record
        "A003,\"兩\r\n行\",y\n"                      // a quoted line end; LF alone ends a line too
        "A004,,\r\n"                                 // empty fields, one after the last comma
        "A006,a\rA007,\"b\rc\"\r"                    // a CR alone ends a line as older spreadsheets write it
        "A005";                                      // no line end at the end of the file
    const Read r = readAll(write(dir, "q.csv", cp950::toCp950(text)));
    ASSERT_FALSE(r.refusal) << r.refusal->what;
    ASSERT_EQ(r.records.size(), 8u);
    EXPECT_EQ(r.records[1].fields, (Fields{"A001", "19\"電視", "x"}));
    EXPECT_EQ(r.records[2].fields, (Fields{"A002", "台北,中山", "他說\"好\""}));
    EXPECT_EQ(r.records[3].fields, (Fields{"A003", "兩\r\n行", "y"}));
    EXPECT_EQ(r.records[3].line, 5);
    EXPECT_EQ(r.records[4].fields, (Fields{"A004", "", ""}));
    EXPECT_EQ(r.records[4].line, 7);
    EXPECT_EQ(r.records[5].fields, (Fields{"A006", "a"}));
    EXPECT_EQ(r.records[6].fields, (Fields{"A007", "b\rc"}));
    EXPECT_EQ(r.records[6].line, 9);
    EXPECT_EQ(r.records[7].fields, (Fields{"A005"}));
    EXPECT_EQ(r.records[7].at(2), "");
}

TEST(ImportFile, KeyFieldsHoldWhatATypedBoxTakes) {
    EXPECT_EQ(importfile::keyRefusal("A001王"), "");
    EXPECT_EQ(importfile::keyRefusal("A\t01"), "含有控制字元");
    EXPECT_EQ(importfile::keyRefusal("A😀1"), "含有Big5(950)無法存放的字元「😀」");
    EXPECT_EQ(importfile::keyRefusal("测试"), "含有Big5(950)無法存放的字元「测试」");
}
