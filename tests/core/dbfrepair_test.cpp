// Header repair of table and memo files, on files made here byte by byte.
#include "core/dbfrepair.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>

#include "core/globals.h"
#include "core/platform_utils.h"
#include "scripted_drawer.h"
#include "support/tempdir.h"
#include "ui/forms/show_outcome.h"

using namespace hd::core;
namespace fs = std::filesystem;

namespace {

// Stores the low 16 bits of v with the low byte first. It overwrites bytes in place and never
// grows the string, so b must already reach past at + 1.
void put16(std::string& b, size_t at, unsigned v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
// Two put16 calls, low half first, give the little-endian order: 70000 is 0x00011170 and is stored
// as 70 11 01 00.
void put32(std::string& b, size_t at, std::uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}
std::uint32_t get32(const std::string& b, size_t at) {
    std::uint32_t v = 0;
    // Starts at the highest byte and shifts it up as the lower ones follow. The cast to unsigned
    // char keeps a byte of 0x80 or more from being sign-extended over the bits already gathered.
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

// A table file of one text field: header, one field descriptor, terminator, records, end byte.
std::string makeDbf(unsigned char type, std::uint32_t records, std::uint32_t countField, bool endByte = true,
                    int width = 3) {
    // The zero fill leaves every header byte that is not set below at 0.
    std::string b(32, '\0');
    b[0] = static_cast<char>(type);
    b[1] = 124, b[2] = 5, b[3] = 17;  // last update
    // The count field is independent of the records appended below, so a caller can make the two
    // disagree, as in 70000 records with a field of 69000.
    put32(b, 4, countField);
    // Header length is 32 bytes of header, 32 for the single field descriptor and 1 for the
    // terminator: 65, the offset of the first record.
    put16(b, 8, 32 + 32 + 1);
    // Each record has one leading flag byte before its text, so the default width of 3 gives a
    // record length of 4.
    put16(b, 10, 1 + static_cast<unsigned>(width));
    std::string field(32, '\0');
    field.replace(0, 4, "NAME");
    field[11] = 'C';
    field[16] = static_cast<char>(width);
    b += field;
    b += '\x0D';
    for (std::uint32_t i = 0; i < records; ++i)
        b += ' ' + std::string(static_cast<size_t>(width), 'A' + i % 26);
    // The end byte makes the data one byte longer than the records. With 7 records of 4 bytes the
    // file has 94 bytes, and (94 - 65) / 4 is still 7 because the division drops the rest.
    if (endByte) b += '\x1A';
    return b;
}

void writeFile(const fs::path& p, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed when the statement ends and the file
    // is complete before the next call opens it. Binary mode keeps bytes such as 0x0A and 0x1A
    // untranslated.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file differs from `before` only at the byte offsets listed.
::testing::AssertionResult onlyChangedAt(const std::string& before, const std::string& after,
                                         std::initializer_list<size_t> allowed) {
    // Sizes are compared first because the loop indexes both strings with one counter; it also
    // means that a repair which grows or cuts the file fails here.
    if (before.size() != after.size())
        return ::testing::AssertionFailure() << "size " << before.size() << " became " << after.size();
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i] == after[i]) continue;
        if (std::find(allowed.begin(), allowed.end(), i) == allowed.end())
            return ::testing::AssertionFailure() << "byte " << i << " changed";
    }
    return ::testing::AssertionSuccess();
}

// A test file together with the words that name it in failure messages.
struct Damaged {
    const char* what;
    std::string bytes;
};

// Takes the string by value, so the caller's bytes stay as they were; only the header length at
// offset 8 differs in the result.
std::string withHeaderLen(std::string b, unsigned n) {
    return put16(b, 8, n), b;
}
std::string withRecordLen(std::string b, unsigned n) {
    return put16(b, 10, n), b;
}

}  // namespace

TEST(Ufixdbf, CountsFromTheSizeAndRefusesWhatItCannotRead) {
    hdtest::TempDir dir;
    struct Case {
        Damaged file;
        // The type byte when the count was rewritten, 0 when it was already right, otherwise an
        // error code. Type 0x83 is expected as 131, so the byte must be returned unsigned.
        int result;
        std::optional<std::uint32_t> count;  // the count field afterwards, when written
    };
    const Case cases[] = {
        {{"70,000 records said to be 69,000", makeDbf(0x03, 70000, 69000)}, 0x03, 70000},
        {{"count already right", makeDbf(0x03, 70000, 70000)}, 0, std::nullopt},
        {{"end byte is no record", makeDbf(0x83, 7, 8)}, 0x83, 7},
        {{"no end byte", makeDbf(0x30, 7, 0, false)}, 0x30, 7},
        {{"type 31 kept", makeDbf(0x31, 2, 5)}, 0x31, 2},
        {{"no records at all", makeDbf(0xF5, 0, 12)}, 0xF5, 0},
        {{"type 00", makeDbf(0x00, 3, 9)}, kFixBadType, std::nullopt},
        {{"type 04", makeDbf(0x04, 3, 9)}, kFixBadType, std::nullopt},
        {{"64 bytes, a valid header", makeDbf(0x03, 0, 9).substr(0, 64)}, kFixTooShort, std::nullopt},
        {{"empty file", ""}, kFixTooShort, std::nullopt},
        {{"header longer than the file", withHeaderLen(makeDbf(0x03, 3, 9), 5000)},
         kFixBadHeader,
         std::nullopt},
        {{"header of 64", withHeaderLen(makeDbf(0x03, 3, 9), 64)}, kFixBadHeader, std::nullopt},
        {{"record length 0", withRecordLen(makeDbf(0x03, 3, 9), 0)}, kFixNoRecordLen, std::nullopt},
    };
    for (const Case& c : cases) {
        // Every case reuses one name; writeFile truncates, so nothing of a longer earlier file
        // remains.
        fs::path p = dir / "T.DBF";
        writeFile(p, c.file.bytes);
        EXPECT_EQ(UFIXDBF(p), c.result) << c.file.what;
        std::string after = readFile(p);
        if (c.count) {
            // Only the four bytes of the count at offset 4 may differ; the type, date and lengths
            // must survive the repair.
            EXPECT_TRUE(onlyChangedAt(c.file.bytes, after, {4, 5, 6, 7})) << c.file.what;
            EXPECT_EQ(get32(after, 4), *c.count) << c.file.what;
        } else {
            EXPECT_EQ(after, c.file.bytes) << c.file.what << ": nothing may be written";
        }
    }
    // Failures from the file system come back as negated errno values, apart from the kFix codes
    // for bad contents.
    EXPECT_EQ(UFIXDBF(dir / "missing.dbf"), -ENOENT);
    EXPECT_EQ(UFIXDBF(dir.path()), -EISDIR);
}

TEST(Ufixfpt, NextFreeBlockFromTheSize) {
    hdtest::TempDir dir;
    // Builds a memo file filled with 0x55, so a stray write shows up. Both numbers are stored high
    // byte first, unlike those in the table header: the pointer in bytes 0 to 3, the block size in
    // bytes 6 and 7. Below 8 bytes there is only filler.
    auto memo = [](size_t size, unsigned block, std::uint32_t pointer) {
        std::string b(size, '\x55');
        if (size >= 8) {
            b[0] = static_cast<char>(pointer >> 24), b[1] = static_cast<char>(pointer >> 16);
            b[2] = static_cast<char>(pointer >> 8), b[3] = static_cast<char>(pointer);
            b[6] = static_cast<char>(block >> 8), b[7] = static_cast<char>(block);
        }
        return b;
    };
    struct Case {
        const char* what;
        std::string bytes;
        int result;
        // The expected pointer is the file size divided by the block size, rounded down: 1000 /
        // 512 gives 1. A block size of 0x0100 with 300 bytes also gives 1; reading only its low
        // byte would yield 0, counted as 1, and a pointer of 300.
        std::optional<std::uint32_t> next;
    };
    const Case cases[] = {
        {"6,400 bytes of 64-byte blocks", memo(6400, 64, 7), 0, 100},
        {"pointer rewritten even when right", memo(6400, 64, 100), 0, 100},
        {"partial last block is not counted", memo(1000, 512, 0xFFFFFFFF), 0, 1},
        {"block size 0 counts as 1", memo(777, 0, 3), 0, 777},
        {"block size above 255", memo(300, 0x0100, 0), 0, 1},
        {"shorter than the header", memo(5, 0, 0), kFixTooShort, std::nullopt},
        {"empty file", "", kFixTooShort, std::nullopt},
    };
    for (const Case& c : cases) {
        fs::path p = dir / "T.FPT";
        writeFile(p, c.bytes);
        EXPECT_EQ(UFIXFPT(p), c.result) << c.what;
        std::string after = readFile(p);
        if (!c.next) {
            EXPECT_EQ(after, c.bytes) << c.what;
            continue;
        }
        EXPECT_TRUE(onlyChangedAt(c.bytes, after, {0, 1, 2, 3, 4, 5})) << c.what;
        EXPECT_EQ(UnMSBLSB(after.substr(0, 4)), *c.next) << c.what;
        // Bytes 4 and 5 started as 0x55 filler, so finding zeros shows that the repair clears them
        // along with writing the pointer.
        EXPECT_EQ(after.substr(4, 2), std::string(2, '\0')) << c.what;
    }
    EXPECT_EQ(UFIXFPT(dir / "missing.fpt"), -ENOENT);
}

// Garbage of every small size, and garbage behind plausible headers: nothing crashes, nothing but
// the header fields is ever written, and a repaired count agrees with the header read.
TEST(TableRepair, GarbageIsNeverTrustedBeyondTheHeader) {
    hdtest::TempDir dir;
    fs::path p = dir / "G.DBF";
    // A fixed seed gives the same bytes on every run, so a failing round number can be reproduced.
    std::mt19937 rnd(12345);
    auto garbage = [&](size_t n) {
        std::string b(n, '\0');
        for (char& c : b) c = static_cast<char>(rnd() & 0xFF);
        return b;
    };
    for (int round = 0; round < 400; ++round) {
        // Rounds 0 to 199 cover every size from 0 to 199; rounds 301 to 399 add 1000 bytes, giving
        // sizes 1101 to 1199.
        std::string bytes = garbage(static_cast<size_t>(round % 200) + (round > 300 ? 1000 : 0));
        // Odd rounds get an accepted type and a header length of 65 to 164, so that they get past
        // the first checks. The size must be at least 12 because the writes reach byte 11.
        if (round % 2 && bytes.size() >= 12) {
            bytes[0] = '\x03';
            put16(bytes, 8, 65 + rnd() % 100);
            put16(bytes, 10, rnd() % 4);  // record lengths 0 to 3
        }

        writeFile(p, bytes);
        int r = UFIXDBF(p);
        std::string after = readFile(p);
        EXPECT_TRUE(onlyChangedAt(bytes, after, {4, 5, 6, 7})) << "UFIXDBF round " << round;
        // A positive result is the type byte and means the count was written. It must then match
        // the division worked out here from the header lengths, which the repair leaves alone.
        if (r > 0) {
            std::uint32_t hl = static_cast<unsigned char>(after[8]) | static_cast<unsigned char>(after[9])
                                                                          << 8;
            std::uint32_t rl = static_cast<unsigned char>(after[10]) | static_cast<unsigned char>(after[11])
                                                                           << 8;
            // Has to stop the test on failure, because the next line divides by rl.
            ASSERT_GT(rl, 0u);
            EXPECT_EQ(get32(after, 4), (bytes.size() - hl) / rl) << "round " << round;
        }

        // The previous call may have changed the file, so each function starts again from the same
        // garbage.
        writeFile(p, bytes);
        r = FixTable(p.string(), 0, 0);
        // At most two things can be repaired, the type byte and the count, so 2 is the highest
        // number of repairs.
        EXPECT_TRUE(r == kFixRefused || (r >= 0 && r <= 2)) << "FixTable round " << round << " gave " << r;
        EXPECT_TRUE(onlyChangedAt(bytes, readFile(p), {0, 4, 5, 6, 7})) << "FixTable round " << round;

        writeFile(p, bytes);
        // The result is ignored since garbage may be accepted or refused; what matters is that
        // writes stay within the first six bytes.
        UFIXFPT(p);
        EXPECT_TRUE(onlyChangedAt(bytes, readFile(p), {0, 1, 2, 3, 4, 5})) << "UFIXFPT round " << round;
    }
}

TEST(FixTable, RepairsTypeAndCountAndReportsEachStep) {
    hdtest::TempDir dir;
    struct Case {
        const char* what;
        std::string bytes;
        int repairs;
        unsigned char typeAfter;
        std::vector<std::string> steps;  // text windows
        std::string closing;             // the closing box
    };
    // The same opening text is expected whether or not the type byte was wrong. A repaired type
    // shows only in the total of the closing box.
    const std::string start = "------開始檢查文件錯誤\r1、檢查文件類型字節";
    const Case cases[] = {
        {"70,000 said 69,000",
         makeDbf(0x03, 70000, 69000),
         1,
         0x03,
         {start, "2、檢查表記錄數目     錯誤！！已修復！"},
         "共修覆    1個錯誤,修覆完成"},
        {"type 00 and a wrong count",
         makeDbf(0x00, 4, 1),
         2,
         0x30,
         {start, "2、檢查表記錄數目     錯誤！！已修復！"},
         "共修覆    2個錯誤,修覆完成"},
        {"type 00 only",
         makeDbf(0x00, 4, 4),
         1,
         0x30,
         {start, "2、檢查表記錄數目     正常"},
         "共修覆    1個錯誤,修覆完成"},
        {"type 31, all right",
         makeDbf(0x31, 4, 4),
         0,
         0x31,
         {start, "2、檢查表記錄數目     正常"},
         "檢查無誤,或無法修覆"},
        {"type 32, end byte",
         makeDbf(0x32, 9, 10),
         1,
         0x32,
         {start, "2、檢查表記錄數目     錯誤！！已修復！"},
         "共修覆    1個錯誤,修覆完成"},
    };
    fs::path p = dir / "GOODS.DBF";
    for (const Case& c : cases) {
        // Both display values must give the same result and the same bytes: display decides only
        // what is shown.
        for (int display : {0, 1}) {
            // A new drawer for each run keeps the recorded texts and boxes of earlier runs out of
            // the checks.
            hdtest::ScriptedDrawer d;
            writeFile(p, c.bytes);
            EXPECT_EQ(FixTable(p.string(), 0, display, &hd::ui::showOutcome), c.repairs) << c.what;
            std::string after = readFile(p);
            EXPECT_TRUE(onlyChangedAt(c.bytes, after, {0, 4, 5, 6, 7})) << c.what;
            EXPECT_EQ(static_cast<unsigned char>(after[0]), c.typeAfter) << c.what;
            // UFIXDBF refuses type 00, so a 0 here also shows that the type was changed to one it
            // accepts.
            EXPECT_EQ(UFIXDBF(p), 0) << c.what << ": the count is right afterwards";
            if (display == 0) {
                EXPECT_TRUE(d.texts.empty() && d.asked.empty()) << c.what << ": display 0 shows nothing";
                continue;
            }
            EXPECT_EQ(d.texts, c.steps) << c.what;
            ASSERT_EQ(d.asked.size(), 1u) << c.what;
            // Kind 'S' is expected even when nothing was repaired; a refused file gives 'W'
            // instead.
            EXPECT_EQ(d.asked[0].kind, 'S') << c.what;
            EXPECT_EQ(d.asked[0].text, c.closing) << c.what;
        }
    }
    EXPECT_FALSE(fs::exists(dir / "GOODS.FIX")) << "no backup unless asked";
}

TEST(FixTable, RefusesFilesItCannotTrustAndNamesTheFault) {
    hdtest::TempDir dir;
    // The first entry also has type 00, which FixTable would otherwise repair. As its bytes must
    // stay unchanged, the lengths have to be checked before the type is written.
    const Damaged files[] = {
        {"record length 0", withRecordLen(makeDbf(0x00, 3, 9), 0)},
        {"short header", makeDbf(0x03, 3, 9).substr(0, 40)},
        {"64 bytes", makeDbf(0x03, 0, 9).substr(0, 64)},
        {"empty", ""},
        {"header longer than the file", withHeaderLen(makeDbf(0x03, 3, 9), 9000)},
    };
    fs::path p = dir / "BAD.DBF";
    for (const Damaged& f : files) {
        for (int display : {0, 1}) {
            hdtest::ScriptedDrawer d;
            writeFile(p, f.bytes);
            EXPECT_EQ(FixTable(p.string(), 0, display, &hd::ui::showOutcome), kFixRefused) << f.what;
            EXPECT_EQ(readFile(p), f.bytes) << f.what << ": nothing may be written";
            if (display == 0) {
                EXPECT_TRUE(d.asked.empty() && d.texts.empty()) << f.what;
            } else {
                ASSERT_EQ(d.asked.size(), 1u) << f.what;
                EXPECT_EQ(d.asked[0].kind, 'W') << f.what;
            }
        }
    }
    for (int display : {0, 1}) {
        hdtest::ScriptedDrawer d;
        EXPECT_EQ(FixTable((dir / "NONE.DBF").string(), 0, display, &hd::ui::showOutcome), kFixOpenError);
        // The display value doubles as the expected number of boxes: none for 0, one for 1.
        EXPECT_EQ(d.asked.size(), static_cast<size_t>(display));
        if (display) {
            EXPECT_EQ(d.asked[0].text, "表格開啟確誤!");
        }
    }
}

TEST(FixTable, BackupIsTheFileBeforeRepair) {
    EXPECT_EQ(fixBackupPath("/d/GOODS.DBF"), fs::path("/d/GOODS.FIX"));
    EXPECT_EQ(fixBackupPath("/d/ab"), fs::path("/d/ab.FIX"));
    EXPECT_EQ(fixBackupPath("/d/abcd"), fs::path("/d/abcd.FIX"));
    EXPECT_EQ(fixBackupPath("/d.x/abc"), fs::path("/d.x/abc.FIX")) << "the folder is never part of the name";
    EXPECT_EQ(fixBackupPath("/d/OLD.FIX"), fs::path("/d/OLD.FIX.FIX")) << "never copied onto itself";

    hdtest::TempDir dir;
    for (const char* name : {"GOODS.DBF", "t"}) {
        fs::path p = dir / name;
        // Two faults, type 00 and a count of 2 for 5 records, hence the result 2 on the first run.
        std::string damaged = makeDbf(0x00, 5, 2);
        writeFile(p, damaged);
        EXPECT_EQ(FixTable(p.string(), 1, 0), 2) << name;
        EXPECT_EQ(readFile(fixBackupPath(p)), damaged) << name;
        EXPECT_NE(readFile(p), damaged) << name;
        // A second run overwrites the old copy with the repaired file.
        EXPECT_EQ(FixTable(p.string(), 1, 0), 0) << name;
        // The copy is made even when there is nothing to repair, so after two runs the damaged
        // original is no longer kept anywhere.
        EXPECT_EQ(readFile(fixBackupPath(p)), readFile(p)) << name;
    }
    EXPECT_EQ(FixTable((dir / "NONE.DBF").string(), 1, 0), kFixOpenError);
    EXPECT_FALSE(fs::exists(dir / "NONE.FIX"));
}

TEST(FixTable, AsksForTheFileWhenNoneIsNamed) {
    // Stands in for the file dialog: it records each request and returns answer, where an empty
    // string means that no file was chosen.
    struct Picker : PlatformDrawer {
        std::string answer;
        std::vector<FileRequest> asked;
        std::string getFile(const FileRequest& r) override {
            asked.push_back(r);
            return answer;
        }
        int popupMenu(const std::vector<std::string>&) override { return -1; }
    };
    hdtest::TempDir dir;
    hdtest::ScriptedDrawer boxes;
    EXPECT_EQ(FixTable(), kFixNoFile) << "without a dialog nothing is chosen";

    Picker pick;
    setPlatformDrawer(&pick);
    // A name of blanks counts as no name and opens the dialog. The empty answer then ends the call
    // before any box is shown or backup made, though both are switched on.
    EXPECT_EQ(FixTable("   ", 1, 1, &hd::ui::showOutcome), kFixNoFile);
    ASSERT_EQ(pick.asked.size(), 1u);
    EXPECT_EQ(pick.asked[0].title, "選擇需要修復的表格");
    EXPECT_EQ(pick.asked[0].caption, "表格名稱");
    EXPECT_EQ(pick.asked[0].button, "選定");
    EXPECT_TRUE(boxes.asked.empty() && boxes.texts.empty());

    fs::path p = dir / "PICKED.DBF";
    writeFile(p, makeDbf(0x03, 3, 1));
    pick.answer = p.string();
    // With this mark set, the dialog title, step texts and closing box are expected in English
    // instead of Chinese.
    globals().flags.setNmark("0", 97, 1, "!");
    EXPECT_EQ(FixTable("", 1, 1, &hd::ui::showOutcome), 1);
    // The first request is still in the list, so the latest one is read from the back.
    EXPECT_EQ(pick.asked.back().title, "Select need to fix table");
    EXPECT_TRUE(fs::exists(dir / "PICKED.FIX"));
    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_EQ(boxes.asked[0].text, "Total fiexed    1errors,revised cover is complete");
    EXPECT_EQ(boxes.texts.back(), "2、Check the number of table records     error！！fiexed！");
    // The pointer must be cleared before pick goes out of scope, and the globals reset so that the
    // language mark does not reach later tests.
    setPlatformDrawer(nullptr);
    resetGlobals();
}

TEST(ByteConversions, BothByteOrders) {
    EXPECT_EQ(Dec2Word(0x1234), std::string("\x34\x12"));
    // 70000 - 65536 is 4464, or 0x1170, so both calls give the bytes 70 11.
    EXPECT_EQ(Dec2Word(70000), Dec2Word(70000 - 65536)) << "only the low 16 bits";
    EXPECT_EQ(Word2Dec(std::string("\x34\x12", 2)), 0x1234u);
    EXPECT_EQ(Word2Dec("\xFF"), 0xFFu) << "a missing high byte is 0";
    EXPECT_EQ(Word2Dec(""), 0u);
    EXPECT_EQ(ToMSBLSB(0x01020304, 4), std::string("\x01\x02\x03\x04"));
    // With the default count only the lowest byte is kept: 0x1234 gives 0x34, and the 0x12 is
    // dropped.
    EXPECT_EQ(ToMSBLSB(0x1234), std::string("\x34")) << "one byte when no count is given";
    // Larger counts pad with zeros in front. The expected string needs its explicit length, since
    // it would otherwise end at the first zero byte.
    EXPECT_EQ(ToMSBLSB(100, 6), std::string("\0\0\0\0\0\x64", 6));
    // Eight bytes hold any 64-bit value, so the round trip must lose nothing, from 0 to a number
    // that fills all the bytes.
    for (std::uint64_t n : {0ull, 1ull, 0xFFull, 0x100ull, 0xDEADBEEFull, 0x0123456789ABCDEFull})
        EXPECT_EQ(UnMSBLSB(ToMSBLSB(n, 8)), n);
}
