#include "core/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "platform/text/cp950.h"
#include "platform/text/setting_text.h"
#include "support/settings_access.h"
#include "support/tempdir.h"

namespace hd::core {
namespace {

namespace fs = std::filesystem;

const char* const kSecret = "K3yOfTheSeller9Q";

void writeText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A set in which every value differs from its default; texts carry what the file must escape.
SettingsValues sample() {
    SettingsValues v;
    v.flags.setNmark("", 104, 1, "1");
    v.flags.setNmark("", 200, 10, "中文設定");
    v.flags.setNmark("0", 97, 1, "!");
    v.flags.setNmark("5", 178, 2, "10");
    v.flags.setText("c", std::string(300, '1'));
    v.flags.setText("j", "0\\1\"2");  // a string a..j keeps its length, whatever it holds
    v._ysysmark5 = std::string(499, '0') + "1";
    v._xtitle = "示範遊樂館 \"總店\"";
    v._xaddress = "台北市\n中山區\r\n1號\\2樓\t";       // newlines, a backslash, a tab
    v._xtel = "02-1234-5678   ";                        // trailing blanks are kept
    v._xfax = std::string("\x01\x7f", 2) + "\xff\xfe";  // control characters and bytes that are not UTF-8
    v._xmail = "a@b.tw";
    v._xip = "www.example.tw";
    v._xetitle = "Demo Hall";
    v._xeaddress1 = "No. 1";
    v._xeaddress2 = "Taipei";
    v._xtemppath = "/var/tmp/暫存/";
    v._xsyspath = "data;jpg;prg;rpt;form;upt;lib";
    v._xbkdisk = "/mnt/usb";
    v._xbkdir = "BACK";
    v._xprogram = "HDQW_HKV80";
    v._xoldverno = "1.0.7";
    v._xformrgb = Decimal(255);
    v._xtop1 = *Decimal::parse("-12.25");
    v._xleft1 = Decimal(348);
    v._xtop3 = *Decimal::parse("8.13");
    v._xleft5 = *Decimal::parse("0.00000001");
    v._xprgver = "SQL";
    v._xlog_head = "HK";
    v._xcpymk = Decimal(3);
    v._xcpyaeskey = kSecret;
    v._xsmtphost = "127.0.0.1:2465";
    v._xsmtpuser = "shop@example.tw";
    return v;
}

TEST(SettingsFile, SaveAndLoadGiveBackEveryValue) {
    hdtest::TempDir dir;
    const fs::path file = dir / SettingsFile::kFileName;
    const SettingsValues saved = sample();
    std::string error;
    ASSERT_TRUE(hdtest::saveSettings(file, saved, &error)) << error;
    EXPECT_FALSE(fs::exists(dir / "sysinit.ovl.new"));

    SettingsValues loaded;
    const auto result = SettingsFile::load(file, loaded);
    EXPECT_TRUE(result.fromFile);
    EXPECT_TRUE(result.ok()) << result.problem;
    EXPECT_EQ(loaded, saved);
    EXPECT_EQ(loaded.flags.getNmark("c", 350, 1), "");
    EXPECT_EQ(loaded.flags.getmark(200, 8), cp950::toCp950("中文設定"));  // the strings' one code page

    // The file reads as text: our first line, Chinese as it is, a flag string's code page 950 bytes
    // escaped, one line per value, and the word of the strings' code page.
    const std::string text = readText(file);
    EXPECT_EQ(text.substr(0, text.find('\n')), "hourdesk-settings 1");
    EXPECT_NE(text.find("\n_xtitle text \"示範遊樂館 \\\"總店\\\"\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\\xA4\\xA4\\xA4\\xE5\\xB3]\\xA9w"), std::string::npos) << text;  // 中文設定
    EXPECT_NE(text.find("\n_xtop1 number -12.25\n"), std::string::npos);
    EXPECT_NE(text.find("\n_xcodepage number 950\n"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 20 + 45 + 1);
}

TEST(SettingsFile, EncodeAndDecodeKeepEveryType) {
    const std::vector<SettingEntry> entries = {
        {"t1", std::string("中文\n第二行\\ \"引號\" \t")},
        {"t2", std::string()},
        {"t3", std::string("  ")},
        {"t4", std::string("\xa4\xa4\x00\x1f", 4)},  // CP950 bytes and NUL: not UTF-8
        {"n1", *Decimal::parse("-12345678901.12345678")},
        {"n2", Decimal(0)},
        {"l1", true},
        {"l2", false},
    };
    std::string problem = "unset";
    const auto back = SettingsFile::decode(SettingsFile::encode(entries), &problem);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, entries);
    EXPECT_EQ(problem, "");
}

TEST(SettingsFile, RestoreTakesDeclaredValuesOnly) {
    hdtest::TempDir dir;
    const fs::path file = dir / SettingsFile::kFileName;
    const std::string c300(300, '1');
    writeText(file,
              "hourdesk-settings 1\r\n"  // lines may end in CR LF
              "_xtitle text \"新公司\"\n"
              "_xnowpwd text \"secret typed at login\"\n"  // not declared: dropped
              "_xsysmark2 text \"\"\n"
              "\n"
              "# a note\n"
              "_XTEL   text   \"02\"  \n"  // names ignore case; blanks between the parts
              "_xleft2 number 1.5\n"
              "_xleft2 number 2.5\n"  // the last one wins, and the repeat is said
              "_xsysmarkc text \"" +
                  c300 + "\"\n");
    SettingsValues v;
    v._xaddress = "before";  // the file lacks it
    const auto result = SettingsFile::load(file, v);
    EXPECT_TRUE(result.fromFile);
    EXPECT_EQ(result.problem, "line 9: _xleft2 given again, the last one is taken");

    SettingsValues expected;
    expected._xaddress = "before";
    expected._xtitle = "新公司";
    expected._xtel = "02";
    expected._xleft2 = *Decimal::parse("2.5");
    expected.flags.setText("c", c300);
    EXPECT_EQ(v, expected);
    EXPECT_EQ(v.flags.text("2"), std::string(400, '0') + std::string(100, ' '));
    EXPECT_EQ(v.flags.get2mark(401, 1), " ");
    EXPECT_EQ(v.flags.getmark(105, 1), " ");  // string 1 absent: blanks
}

TEST(SettingsFile, EmptyStoredValuesTakeTheirDefaultsAfterTheRestore) {
    struct Case {
        std::string line;
        std::function<bool(const SettingsValues&)> holds;
    } cases[] = {
        {"_xprgver text \"   \"", [](const SettingsValues& v) { return v._xprgver == "DBF"; }},
        {"_xprgver text \"SQL\"", [](const SettingsValues& v) { return v._xprgver == "SQL"; }},
        {"_xsyspath text \"\"",
         [](const SettingsValues& v) { return v._xsyspath == "rpt;prg;udf;jpg;form;lib"; }},
        {"_xsyspath text \"data\"", [](const SettingsValues& v) { return v._xsyspath == "data"; }},
        {"_xformrgb number 0", [](const SettingsValues& v) { return v._xformrgb == Decimal(14215660); }},
        {"_xformrgb number 255", [](const SettingsValues& v) { return v._xformrgb == Decimal(255); }},
        {"_xcpyaeskey text \"  \"", [](const SettingsValues& v) { return v._xcpyaeskey.empty(); }},
        {"_xlog_head text \" \"", [](const SettingsValues& v) { return v._xlog_head.empty(); }},
        {"_xsysmark text \"  \"",
         [](const SettingsValues& v) { return v.flags.text("") == std::string(500, ' '); }},
        {"_xsysmarka text \"\"",
         [](const SettingsValues& v) { return v.flags.text("a") == std::string(500, '0'); }},
        {"_xsysmark7 text \"1\"", [](const SettingsValues& v) { return v.flags.getNmark("7", 2, 1) == " "; }},
    };
    hdtest::TempDir dir;
    const fs::path file = dir / SettingsFile::kFileName;
    for (const Case& c : cases) {
        writeText(file, "hourdesk-settings 1\n" + c.line + "\n");
        SettingsValues v;
        const auto result = SettingsFile::load(file, v);
        EXPECT_TRUE(result.ok()) << c.line << ": " << result.problem;
        EXPECT_TRUE(c.holds(v)) << c.line;
    }
}

TEST(SettingsFile, UnreadableOrForeignFilesGiveTheDefaultsAndOneProblem) {
    hdtest::TempDir dir;
    struct Case {
        const char* what;
        std::function<fs::path(const fs::path&)> make;  // makes the file in a folder, returns its path
    } cases[] = {
        {"missing", [](const fs::path& d) { return d / "sysinit.ovl"; }},
        {"a folder",
         [](const fs::path& d) {
             fs::create_directory(d / "sysinit.ovl");
             return d / "sysinit.ovl";
         }},
        {"empty",
         [](const fs::path& d) {
             writeText(d / "sysinit.ovl", "");
             return d / "sysinit.ovl";
         }},
        {"no first line of ours",
         [](const fs::path& d) {
             writeText(d / "sysinit.ovl", "_xtitle text \"x\"\n");
             return d / "sysinit.ovl";
         }},
        {"a later version",
         [](const fs::path& d) {
             writeText(d / "sysinit.ovl", "hourdesk-settings 2\n_xtitle text \"x\"\n");
             return d / "sysinit.ovl";
         }},
        {"binary",
         [](const fs::path& d) {
             writeText(d / "sysinit.ovl", std::string("\x00\xff\x01hourdesk-settings 1\n", 23));
             return d / "sysinit.ovl";
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        const fs::path sub = dir / std::to_string(n++);
        fs::create_directory(sub);
        const fs::path file = c.make(sub);
        SettingsValues v;
        v._xaddress = "before";
        const auto result = SettingsFile::load(file, v);
        EXPECT_FALSE(result.fromFile) << c.what;
        EXPECT_FALSE(result.problem.empty()) << c.what;
        EXPECT_EQ(result.problem.find("more problem"), std::string::npos) << c.what << ": " << result.problem;
        SettingsValues expected;
        expected._xaddress = "before";
        EXPECT_EQ(v, expected) << c.what;
    }
}

TEST(SettingsFile, BadEntriesKeepTheirDefaultsAndTheRestIsTaken) {
    hdtest::TempDir dir;
    const fs::path file = dir / SettingsFile::kFileName;
    writeText(file,
              "hourdesk-settings 1\n"
              "_xtitle text \"好\"\n"
              "!!garbage!!\n"
              "_xtel number twelve\n"
              "_xfax text \"unterminated\n"
              "_xformrgb text \"red\"\n"  // a text where a number is declared
              "_xmail logical maybe\n"
              "_xip blob 1\n"
              "_xetitle text \"\\q\"\n"
              "_xeaddress1 text \"\xa4\xa4\"\n"  // CP950 bytes, not UTF-8
              "_xmail text \"ok\"");             // no newline at the end
    SettingsValues v;
    const auto result = SettingsFile::load(file, v);
    EXPECT_TRUE(result.fromFile);
    SettingsValues expected;
    expected._xtitle = "好";
    expected._xmail = "ok";
    EXPECT_EQ(v, expected);
    EXPECT_EQ(result.problem, "line 3: not an entry (and 7 more problems)");
}

TEST(SettingsFile, ProblemsNeverQuoteWhatTheFileHolds) {
    hdtest::TempDir dir;
    const fs::path file = dir / SettingsFile::kFileName;
    const std::string key = kSecret;
    const std::string lines[] = {
        "_xcpyaeskey text \"" + key + "\\\"",      // closing quote escaped
        "_xcpyaeskey text \"" + key.substr(0, 5),  // the key broken over two lines ...
        key.substr(5) + "\"",                      // ... and its tail
        "_xcpyaeskey number " + key,
        key + " text \"x",
        "_xcpyaeskey text " + key,
    };
    for (const std::string& line : lines) {
        writeText(file, "hourdesk-settings 1\n" + line + "\n");
        SettingsValues v;
        const auto result = SettingsFile::load(file, v);
        ASSERT_FALSE(result.ok()) << line;
        EXPECT_EQ(v._xcpyaeskey, "");
        for (size_t i = 0; i + 4 <= key.size(); ++i) {
            ASSERT_EQ(result.problem.find(key.substr(i, 4)), std::string::npos) << result.problem;
        }
    }
}

TEST(SettingsFile, FailedSaveLeavesTheOldFileAsItWas) {
    hdtest::TempDir dir;
    const fs::path file = dir / SettingsFile::kFileName;
    SettingsValues old;
    old._xtitle = "舊的";
    ASSERT_TRUE(hdtest::saveSettings(file, old));
    const std::string before = readText(file);

    // The new file cannot be made: its name is taken by a folder.
    fs::create_directory(dir / "sysinit.ovl.new");
    writeText(dir / "sysinit.ovl.new" / "x", "x");
    std::string error;
    EXPECT_FALSE(hdtest::saveSettings(file, sample(), &error));
    EXPECT_NE(error.find("sysinit.ovl.new"), std::string::npos) << error;
    EXPECT_EQ(error.find(kSecret), std::string::npos);
    EXPECT_EQ(readText(file), before);

    // A folder that cannot exist (its parent is a file).
    writeText(dir / "plain", "x");
    error.clear();
    EXPECT_FALSE(hdtest::saveSettings(dir / "plain" / "sysinit.ovl", sample(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find(kSecret), std::string::npos);
    EXPECT_FALSE(hdtest::saveSettings(dir / "plain" / "sysinit.ovl", sample()));  // no error text wanted
}

TEST(SettingsFile, SaveOverALeftoverNewFileAndKeepsTheFileMode) {
    hdtest::TempDir dir;
    const fs::path file = dir / SettingsFile::kFileName;
    ASSERT_TRUE(hdtest::saveSettings(file, SettingsValues()));
    ::chmod(file.c_str(), 0600);
    // A save that died before its rename left a longer, half-written file behind.
    writeText(dir / "sysinit.ovl.new", std::string(200000, '#') + "\n_xtitle text \"stale");

    const SettingsValues v = sample();
    ASSERT_TRUE(hdtest::saveSettings(file, v));
    EXPECT_FALSE(fs::exists(dir / "sysinit.ovl.new"));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    SettingsValues loaded;
    EXPECT_TRUE(SettingsFile::load(file, loaded).ok());
    EXPECT_EQ(loaded, v);
}

TEST(SettingsFile, TheFileItsTemporaryFileAndEveryCopyAreTheUsersAlone) {
    hdtest::TempDir dir;
    const mode_t mask = ::umask(022);
    auto mode = [](const fs::path& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 0u;
    };
    const fs::path file = dir / SettingsFile::kFileName;
    ASSERT_TRUE(hdtest::saveSettings(file, sample()));
    EXPECT_EQ(mode(file), 0600u);  // a new file
    // A file an earlier build left readable by everybody, and a leftover temporary file like it.
    ::chmod(file.c_str(), 0644);
    writeText(dir / "sysinit.ovl.new", "half");
    ::chmod((dir / "sysinit.ovl.new").c_str(), 0666);
    ASSERT_TRUE(hdtest::saveSettings(file, sample()));
    EXPECT_EQ(mode(file), 0600u);
    // A backup copy: the same bytes, the same protection.
    const fs::path copy = dir / "bak" / SettingsFile::kFileName;
    fs::create_directories(copy.parent_path());
    ASSERT_TRUE(SettingsFile::copy(file, copy));
    EXPECT_EQ(mode(copy), 0600u);
    EXPECT_EQ(readText(copy), readText(file));
    std::string error;
    EXPECT_FALSE(SettingsFile::copy(dir / "none.ovl", copy, &error));
    EXPECT_FALSE(error.empty());
    ::umask(mask);
}

TEST(SettingsFile, ConcurrentSaversNeverLeaveABrokenFile) {
    hdtest::TempDir dir;
    const fs::path file = dir / SettingsFile::kFileName;
    SettingsValues a = sample();
    SettingsValues b;
    b._xtitle = std::string(3000, 'b');  // files of different lengths
    ASSERT_TRUE(hdtest::saveSettings(file, a));

    std::atomic<int> failedSaves = 0, badLoads = 0;
    std::atomic<bool> done = false;
    const auto saver = [&](const SettingsValues& v) {
        for (int i = 0; i < 30; ++i) {
            if (!hdtest::saveSettings(file, v)) ++failedSaves;
        }
    };
    std::thread reader([&] {
        while (!done) {
            SettingsValues got;
            const auto r = SettingsFile::load(file, got);
            if (!r.ok() || !(got == a || got == b)) ++badLoads;
        }
    });
    std::thread s1(saver, std::cref(a)), s2(saver, std::cref(b));
    s1.join();
    s2.join();
    done = true;
    reader.join();
    EXPECT_EQ(failedSaves, 0);
    EXPECT_EQ(badLoads, 0);
    EXPECT_FALSE(fs::exists(dir / "sysinit.ovl.new"));
}

// The lines of a file with their ends, as they stand.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t eol = text.find('\n', at);
        const size_t end = eol == std::string::npos ? text.size() : eol + 1;
        lines.push_back(text.substr(at, end - at));
        at = end;
    }
    return lines;
}

// An update writes the lines of what it owns and nothing else: every other line (entries of a
// newer program, comments, CR LF ends, escapes of code page 950 bytes, a repeated name, a line this
// program cannot read) stays byte for byte, and within a flag string the other places keep their
// bytes too.
TEST(SettingsFile, AnUpdateWritesOnlyItsOwnLines) {
    const std::string string2 = std::string(219, '0') + "\\xB2{\\xAA\\xF7" + std::string(277, '0');
    // clang-format off
    const std::string crlf =
        "hourdesk-settings 1\r\n"
        "_xsysmark2 text \"" + string2 + "\"\r\n"
        "# kept by hand\r\n"
        "_xfuture text \"a newer program's entry\"\r\n"
        "_xtitle text \"\\xa5\\xdc\\xbdd\"\r\n"  // lower-case escapes, as another writer left them
        "_xmail text \"one\"\r\n"
        "_xmail text \"two\"\r\n"
        "_xbroken text \"unterminated\r\n"
        "_xsysmark5 text \"\"\r\n";
    const std::string lfNoEnd = "hourdesk-settings 1\n_xfuture logical true\n_xtel text \"02\"";
    // A file that did not say its code page says it after its first save that changes it.
    const std::string kMarked = "_xcodepage number 950\r\n";
    const struct {
        const char* what;
        std::string file;
        SettingsChange change;
        std::function<void(SettingsValues&)> edit;
        std::vector<size_t> rewritten;  // lines (from 0) that may differ
        std::string appended;           // what comes after the kept lines
    } cases[] = {
        {"a stretch of an empty string", crlf, {{{"5", 1, 6}}, {}, {}},
         [](SettingsValues& v) { v.flags.setNmark("5", 1, 6, "FROM-A"); }, {8}, kMarked},
        {"a stretch beside code page 950 bytes", crlf, {{{"2", 300, 301}}, {}, {}},
         [](SettingsValues& v) { v.flags.setNmark("2", 300, 2, "XY"); }, {1}, kMarked},
        {"the last of a repeated name", crlf, {{}, {}, {"_XMAIL"}},
         [](SettingsValues& v) { v._xmail = "three"; }, {6}, kMarked},
        {"a value the file lacks", crlf, {{}, {&SettingsValues::_xtel}, {}},
         [](SettingsValues& v) { v._xtel = "02-1234"; }, {}, "_xtel text \"02-1234\"\r\n" + kMarked},
        {"a value set to what it holds", crlf, {{}, {}, {"_xfuture", "_xmail"}},
         [](SettingsValues& v) { v._xmail = "two"; }, {}, ""},
        {"a value after a last line without its end", lfNoEnd, {{}, {&SettingsValues::_xmail}, {}},
         [](SettingsValues& v) { v._xmail = "a@b.tw"; }, {},
         "\n_xmail text \"a@b.tw\"\n_xcodepage number 950\n"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hdtest::TempDir dir;
        const fs::path file = dir / SettingsFile::kFileName;
        writeText(file, c.file);
        SettingsValues memory;
        SettingsFile::load(file, memory);
        SettingsValues edited = memory;
        c.edit(edited);
        std::string error;
        ASSERT_TRUE(SettingsFile::update(file, memory, edited, c.change, &error)) << error;

        const std::vector<std::string> before = linesOf(c.file);
        std::string after = readText(file);
        ASSERT_TRUE(after.ends_with(c.appended)) << after;
        after.resize(after.size() - c.appended.size());
        const std::vector<std::string> now = linesOf(after);
        ASSERT_EQ(now.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            const bool mayDiffer = std::find(c.rewritten.begin(), c.rewritten.end(), i) != c.rewritten.end();
            if (mayDiffer) {
                EXPECT_NE(now[i], before[i]) << "line " << i + 1;
            } else {
                EXPECT_EQ(now[i], before[i]) << "line " << i + 1;
            }
            EXPECT_EQ(now[i].ends_with("\r\n"), before[i].ends_with("\r\n")) << "line " << i + 1;
        }
        // What the update wrote reads back, here and in memory; the code page 950 bytes stay.
        SettingsValues back;
        SettingsFile::load(file, back);
        SettingsValues want = memory;
        c.change.apply(edited, want);
        EXPECT_EQ(back.flags, memory.flags);
        EXPECT_EQ(back._xtel, want._xtel);
        EXPECT_EQ(back._xmail, want._xmail);
        if (c.file == crlf) {
            EXPECT_EQ(back.flags.getNmark("2", 220, 4), "\xB2{\xAA\xF7");
        }
    }
}

// A file an earlier build wrote, which stored typed text into a flag string in UTF-8 (each
// character in as many places as its code page 950 bytes take) and did not say its code page: its
// strings read in their places, and the first save that changes the file writes them back as code
// page 950, escaped, with the file's word of its code page; a save that changes nothing writes
// nothing. An older site's code page 950 bytes, and a string holding both, read the same.
TEST(SettingsFile, AFileAnEarlierBuildWroteInUtf8ReadsInItsPlacesAndIsWrittenBackInCodePage950) {
    // String 2 as such a build held it: 2/220 and 2/228 names, 2/266-268 "001".
    const auto string2 = [](const std::string& first, const std::string& second) {
        return std::string(219, '0') + first + second + std::string(30, '0') + "001" + std::string(132, '0') +
               std::string(100, ' ');
    };
    const std::string utf8 = "悠遊卡  ", utf8b = "禮券    ";  // 8 places each
    const struct {
        const char* what;
        std::string stored;  // string 2 as the file holds it, escapes and all
    } cases[] = {
        {"typed in UTF-8", string2(utf8, utf8b)},
        {"code page 950 and UTF-8 in one string", string2("\\xB2{\\xAA\\xF7    ", utf8b)},
        {"an older site's code page 950", string2("\\xB2{\\xAA\\xF7    ", "\\xC2\\xA7\\xA8\\xE9    ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hdtest::TempDir dir;
        const fs::path file = dir / SettingsFile::kFileName;
        const std::string text = "hourdesk-settings 1\n_xsysmark2 text \"" + c.stored + "\"\n_xfuture logical true\n";
        writeText(file, text);
        SettingsValues memory;
        ASSERT_TRUE(SettingsFile::load(file, memory).ok());
        const Flags& f = memory.flags;
        EXPECT_EQ(f.text("2").size(), 500u);
        EXPECT_EQ(settingText(f.get2mark(228, 8)), "禮券");
        EXPECT_EQ(f.get2mark(228, 8), cp950::toCp950(utf8b));
        EXPECT_EQ(f.get2mark(266, 3), "001");
        EXPECT_EQ(f.get2mark(265, 1), "0");

        SettingsValues same = memory;
        ASSERT_TRUE(SettingsFile::update(file, memory, same, {{{"2", 210, 219}}, {}, {}}));
        EXPECT_EQ(readText(file), text);  // nothing changed: nothing written

        SettingsValues edited = memory;
        edited.flags.setNmark("2", 210, 10, "R00001");
        ASSERT_TRUE(SettingsFile::update(file, memory, edited, {{{"2", 210, 219}}, {}, {}}));
        const std::string after = readText(file);
        EXPECT_TRUE(after.ends_with("_xfuture logical true\n_xcodepage number 950\n")) << after;
        const std::string line = linesOf(after)[1];
        EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char ch) { return (unsigned char)ch < 0x80; }));
        SettingsValues back;
        ASSERT_TRUE(SettingsFile::load(file, back).ok());
        EXPECT_EQ(back.flags, memory.flags);
        EXPECT_EQ(back.flags.get2mark(210, 10), "R00001    ");
        EXPECT_EQ(settingText(back.flags.get2mark(228, 8)), "禮券");
    }
    // Once the file says its code page, its bytes are taken as they stand, also where some would
    // read as UTF-8 (E4 B8 AD is UTF-8's 中) and the string is no whole code page 950 text (a lead
    // byte cut off at a field's end).
    hdtest::TempDir dir;
    const fs::path file = dir / SettingsFile::kFileName;
    writeText(file, "hourdesk-settings 1\n_xsysmarka text \"\\xE4\\xB8\\xAD\\xC5\\xA2 \"\n_xcodepage number 950\n");
    SettingsValues v;
    ASSERT_TRUE(SettingsFile::load(file, v).ok());
    EXPECT_EQ(v.flags.text("a"), "\xE4\xB8\xAD\xC5\xA2 ");
}

TEST(SettingsFile, OnlyTheFirstFileOfAFolderIsWrittenWhole) {
    hdtest::TempDir dir;
    const fs::path file = dir / SettingsFile::kFileName;
    const SettingsValues first = sample();
    std::string error;
    ASSERT_TRUE(SettingsFile::create(file, first, &error)) << error;
    SettingsValues loaded;
    EXPECT_TRUE(SettingsFile::load(file, loaded).ok());
    EXPECT_EQ(loaded, first);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // A file that is there (another program made it meanwhile) is never replaced whole.
    const std::string before = readText(file);
    SettingsValues other;
    other._xtitle = "另一個";
    EXPECT_FALSE(SettingsFile::create(file, other, &error));
    EXPECT_NE(error.find("exists"), std::string::npos) << error;
    EXPECT_EQ(readText(file), before);
}

TEST(SettingsFile, NoFileGivesTheStartingValues) {
    hdtest::TempDir dir;
    SettingsValues v;
    const auto result = SettingsFile::load(dir / SettingsFile::kFileName, v);
    EXPECT_FALSE(result.fromFile);
    EXPECT_NE(result.problem.find("sysinit.ovl"), std::string::npos) << result.problem;
    EXPECT_EQ(v.programCode(), "QW_HKV80");
    EXPECT_EQ(v._xbkdir, "ZD_BACK");
    EXPECT_EQ(v._xformrgb, Decimal(14215660));
    EXPECT_EQ(v._xprgver, "DBF");
    EXPECT_EQ(v._xoldverno, "");
    EXPECT_EQ(v._ysysmark0, std::string(500, '0'));
    ASSERT_FALSE(v._xtemppath.empty());
    EXPECT_EQ(v._xtemppath.back(), '/');
    EXPECT_EQ(v.flags, Flags());
}

}  // namespace
}  // namespace hd::core
