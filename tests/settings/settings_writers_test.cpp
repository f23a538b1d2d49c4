// Every writer of the settings file, with a second instance on the same file that saved string 5
// after this one started: each writes only what it changed, over the file as it is now, so what
// the other saved stays; and a write that fails leaves memory as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "../ui/console_keys.h"
#include "cashier/printgroup.h"
#include "core/backup.h"
#include "core/globals.h"
#include "core/init.h"
#include "core/settings_file.h"
#include "core/startup.h"
#include "invoices/getrecpseq1.h"
#include "invoices/recpseq.h"
#include "invoices/setunimark.h"
#include "platform/text/cp950.h"
#include "settings/advmark.h"
#include "settings/setmark.h"
#include "settings/settitle.h"
#include "core/named/basic.h"
#include "settings_site.h"
#include "ui/controls/keyfields.h"
#include "ui/dialogs/zdtool.h"
#include "ui/forms/show_outcome.h"

using namespace hd;
namespace fs = std::filesystem;

namespace {

using Site = hdtest::SettingsSite;

std::string trimmed(const std::string& s) {
    return std::string(cp950::trim(s));
}

void console(const std::vector<QString>& lines) {
    ui::Zdtool z;
    z.show();
    z.start();
    for (const QString& l : lines) hdtest::typeInto(z, l);
}

struct Writer {
    const char* name;
    std::function<void(Site&)> setup;  // what the writer finds before it runs
    std::function<void(Site&)> write;
    // What the writer put there, on the file and in memory alike.
    std::function<std::string(const core::SettingsValues&)> wrote;
    const char* expect;
};

const Writer kWriters[] = {
    {"allocation switch", [](Site& s) { s.g().flags.setNmark("3", 111, 1, "0"); },
     [](Site& s) { invoices::setAllocationInUse(s.data(), "", "R00009", nullptr); },
     [](const core::SettingsValues& v) { return trimmed(v.flags.get2mark(210, 10)); }, "R00009"},
    {"next period's allocation",
     [](Site& s) {
         s.g().flags.setNmark("6", 260, 1, "1");  // the range typed in
         s.setField("COMPANY", "titleno", "T1");
     },
     [](Site& s) {
         invoices::Getrecpseq1 w;
         w.show();
         w.company->text1->setText("T1");
         w.bmonth->setText("11301");
         w.emonth->setText("11302");
         w.rphead->setText("QR");
         w.init->setText("00000000");
         w.final->setText("00000049");
         w.nowcount->setText("-1");
         w.prefetch->setChecked(true);
         w.picture("savebtn")->click();
         EXPECT_TRUE(s.saidPart("匯入完成"));
     },
     [](const core::SettingsValues& v) { return trimmed(v.flags.getNmark("6", 261, 10)); }, "000001"},
    {"provider link", {},
     [](Site&) {
         invoices::Setunimark w;
         w.sellerId->setText("SELLER1");
         w.production->setChecked(true);
         w.okClick();
     },
     [](const core::SettingsValues& v) {
         return trimmed(v.flags.getNmark("5", 381, 10)) + "/" + v.flags.getNmark("6", 229, 1);
     },
     "SELLER1/1"},
    {"console: a flag place", {}, [](Site&) { console({"5", "20", "X", "0"}); },
     [](const core::SettingsValues& v) { return v.flags.getNmark("5", 20, 1); }, "X"},
    {"console: a named value", {}, [](Site&) { console({"B", "_xtitle", "別館", "0"}); },
     [](const core::SettingsValues& v) { return v._xtitle; }, "別館"},
    {"console: the temporary folder", {}, [](Site&) { console({"G", "/tmp/hdwork/", "0"}); },
     [](const core::SettingsValues& v) { return v._xtemppath; }, "/tmp/hdwork/"},
    {"version record after the upgrade",
     [](Site& s) {
         s.g().flags.setNmark("", 105, 1, "0");
         s.g()._xoldverno = "1.0";
     },
     [](Site& s) {
         core::StartupHooks hooks;
         hooks.autondx = [] { return true; };
         core::setStartupHooks(hooks);
         s.drawer.answers = {core::kYes};
         core::startupSteps("9.9", &ui::showOutcome);
         core::setStartupHooks({});
     },
     [](const core::SettingsValues& v) { return v._xoldverno; }, "9.9"},
    {"bootstrap code after an empty start", {},
     [](Site& s) {
         s.drawer.answers = {core::kYes, core::kYes};        // start empty; sure
         const fs::path lost = s.g().dataDir() / "lost.db";  // a data file that went
         core::Outcome said;
         core::answerLostDataFile(lost, core::LostData::Missing, "", &said, &hd::ui::showOutcome);
     },
     [](const core::SettingsValues& v) { return "[" + v._xbootcode + "]"; }, "[]"},
};

TEST(SettingsWriters, EachKeepsWhatAnotherInstanceSavedMeanwhile) {
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.name);
        Site s;
        if (w.setup) w.setup(s);
        hdtest::runChild({"save5", s.dir(), "FROM-B"});
        w.write(s);
        const core::SettingsValues file = s.onFile();
        EXPECT_EQ(file.flags.getNmark("5", 1, 6), "FROM-B");  // the other instance's save stays
        EXPECT_EQ(w.wrote(file), w.expect);
        EXPECT_EQ(w.wrote(s.g()), w.expect);
    }
}

TEST(SettingsWriters, AFailedWriteLeavesMemoryAsItWas) {
    for (const Writer& w : kWriters) {
        if (std::string(w.name).rfind("console", 0) == 0 || std::string(w.name) == "next period's allocation")
            continue;  // windows that say the failure and go on: their memory is checked below
        SCOPED_TRACE(w.name);
        Site s;
        if (w.setup) w.setup(s);
        const std::string before = w.wrote(s.g()), fileBefore = w.wrote(s.onFile());
        {
            const hdtest::UnwritableSettings locked(s.g().workDir);
            w.write(s);
        }
        EXPECT_EQ(w.wrote(s.g()), before);
        EXPECT_EQ(w.wrote(s.onFile()), fileBefore);
    }
    // The console says the failure and keeps memory.
    Site s;
    {
        const hdtest::UnwritableSettings locked(s.g().workDir);
        console({"5", "20", "X", "0"});
    }
    EXPECT_TRUE(s.saidPart("設定檔無法寫入"));
    EXPECT_NE(s.g().flags.getNmark("5", 20, 1), "X");
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The site's settings file as an older installation may leave it: no word of its code page, CR LF
// line ends, code page 950 bytes in a text and a flag string (escaped as \xHH, in either case), an
// entry of a newer program and a comment. Memory reads it as a start would.
std::string fileOfEveryKind(Site& s) {
    std::string text = readFile(s.g().settingsPath());
    const size_t mark = text.find("_xcodepage number 950\n");
    if (mark != std::string::npos) text.erase(mark, std::string("_xcodepage number 950\n").size());
    std::string crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::string two = "_xsysmark2 text \"";
    const size_t at = crlf.find(two);
    crlf.replace(at + two.size() + 219, 8, "\\xB2{\\xaa\\xF7    ");  // 2/220-227: 現金 in code page 950
    crlf +=
        "# kept by hand\r\n_xfuture text \"a newer program's entry\"\r\n_xtitle text "
        "\"\\xa5\\xdc\\xbdd\"\r\n";
    std::ofstream(s.g().settingsPath(), std::ios::binary) << crlf;
    core::SettingsFile::load(s.g().settingsPath(), s.g());
    EXPECT_EQ(s.g().flags.get2mark(220, 4), "\xB2{\xAA\xF7");
    return crlf;
}

// Lines of a file with their ends.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Two stations saving places of their own over and over at once: each save keeps what the other
// wrote, and every line but the two strings they write stays byte for byte.
TEST(SettingsWriters, TwoStationsSavingAtOnceKeepEachOthersPlacesAndEveryOtherLine) {
    Site s;
    const std::string before = fileOfEveryKind(s);
    QProcess a, b;
    const QString child = QString::fromStdString((hdtest::binDir() / "setmark_child").string());
    a.start(child, {"repeat", s.dir(), "7", "300", "40"});
    b.start(child, {"repeat", s.dir(), "8", "300", "40"});
    ASSERT_TRUE(a.waitForFinished(120000));
    ASSERT_TRUE(b.waitForFinished(120000));
    ASSERT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
    ASSERT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();

    const core::SettingsValues file = s.onFile();
    EXPECT_EQ(file.flags.getNmark("7", 300, 4), "  40");
    EXPECT_EQ(file.flags.getNmark("8", 300, 4), "  40");
    const std::vector<std::string> was = lines(before), now = lines(readFile(s.g().settingsPath()));
    ASSERT_EQ(now.size(), was.size() + 1);  // the file's word of its code page, once
    EXPECT_EQ(now.back(), "_xcodepage number 950\r");
    for (size_t i = 0; i < was.size(); ++i) {
        if (was[i].starts_with("_xsysmark7 ") || was[i].starts_with("_xsysmark8 ")) continue;
        EXPECT_EQ(now[i], was[i]) << "line " << i + 1;
    }
}

// Both settings windows, and the windows of their own over settings (the company data, the
// provider link, a print group), opened on such a file and saved untouched write nothing at all:
// the file stays byte for byte and memory as it was. A box shows code page 950 bytes as their characters
// and a new site's fill as not set; a name typed over them is stored in that box's places alone.
// Every settings window opened on the site's file and left as it opened: the general and the
// advanced settings, the company data, the provider link and a print group. `otherPayment1` is what
// the general settings show in 2/220-227.
void saveEveryWindowUntouched(Site& s, const QString& otherPayment1) {
    {
        settings::Setmark w;
        EXPECT_EQ(hdtest::text(w, "text2_220")->text(), otherPayment1);  // as stored, blanks included
        EXPECT_EQ(hdtest::text(w, "text4_102")->text(), "");             // forty '0' of a new site
        ASSERT_TRUE(w.okClick());
    }
    {
        settings::Advmark w;
        EXPECT_EQ(hdtest::text(w, "text5_240")->text(), "");
        ASSERT_TRUE(w.okClick());
    }
    // The windows of their own over settings hold to the same rules.
    settings::Settitle w;
    EXPECT_EQ(w.fields[0]->text(), "示範");
    w.okClick();
    invoices::Setunimark link;
    EXPECT_EQ(link.sellerId->text(), "");  // ten '0' of a new site
    link.okClick();
    db::DataSession session(s.data());
    cashier::Printgroup group(1, session);
    group.groupBox()->setText(group.groupBox()->text());  // set again as it was
    group.ok();
}

TEST(SettingsWriters, AnUntouchedSaveKeepsEveryByteAndATypedNameOnlyItsPlaces) {
    Site s;
    const std::string before = fileOfEveryKind(s);
    const core::SettingsValues memory = s.g();
    saveEveryWindowUntouched(s, "現金    ");
    EXPECT_EQ(readFile(s.g().settingsPath()), before);
    EXPECT_TRUE(s.g() == memory);

    settings::Setmark w;
    hdtest::type(hdtest::text(w, "text2_228"), "禮券卡");
    ASSERT_TRUE(w.okClick());
    const std::string typed = "\xB2{\xAA\xF7    " + cp950::toCp950("禮券卡  ");  // one code page, both names
    EXPECT_EQ(s.g().flags.get2mark(220, 16), typed);
    EXPECT_EQ(s.onFile().flags.get2mark(220, 16), typed);
    // String 2's line and, once, the file's word of its code page.
    const std::vector<std::string> was = lines(before), now = lines(readFile(s.g().settingsPath()));
    ASSERT_EQ(now.size(), was.size() + 1);
    EXPECT_EQ(now.back(), "_xcodepage number 950\r");
    for (size_t i = 0; i < was.size(); ++i) {
        if (!was[i].starts_with("_xsysmark2 ")) {
            EXPECT_EQ(now[i], was[i]) << "line " << i + 1;
        }
    }
}

// The characters of code page 950 whose two bytes also read as one character of UTF-8 (簽 is C3 B1,
// UTF-8's 'ñ'; 羅 C3 B9 'ù'), each as its two bytes.
std::vector<std::string> cp950ReadAsUtf8() {
    std::vector<std::string> out;
    for (int lead = 0xC2; lead <= 0xDF; ++lead)
        for (int trail = 0x80; trail <= 0xBF; ++trail) {
            const std::string bytes{char(lead), char(trail)};
            std::string ch;
            if (cp950::fromCp950Exact(bytes, ch)) out.push_back(bytes);
        }
    return out;
}

// `bytes` at place `pos` of flag string `suffix` in the text of a settings file whose flag strings
// are written with their bytes escaped, as this system writes them.
void putFlagBytes(std::string& file, const std::string& suffix, int pos, const std::string& bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (unsigned char c : bytes)
        escaped += c < 0x80 ? std::string(1, char(c)) : std::string{'\\', 'x', kHex[c >> 4], kHex[c & 15]};
    const std::string head = "_xsysmark" + suffix + " text \"";
    const size_t start = file.find(head) + head.size();
    // Walk to the place: an escape is one byte.
    size_t at = start;
    for (int place = 1; place < pos; ++place) at += file[at] == '\\' && file[at + 1] == 'x' ? 4 : 1;
    size_t end = at;
    for (size_t n = 0; n < bytes.size(); ++n) end += file[end] == '\\' && file[end + 1] == 'x' ? 4 : 1;
    file.replace(at, end - at, escaped);
}

// Each such character at 2/220 of an older site's file ("簽帳", the name of other payment 1): every
// reader takes the characters in their places, so the names after it read as stored and 2/267
// (standard cost) stays off, where reading the bytes as UTF-8 took one place too few.
TEST(SettingsWriters, ACodePage950CharacterWhoseBytesReadAsUtf8TakesItsTwoPlaces) {
    Site s;
    const std::string older = fileOfEveryKind(s);
    const std::vector<std::string> chars = cp950ReadAsUtf8();
    EXPECT_EQ(chars.size(), 930u);  // 837 Chinese characters, and symbols, kana and Cyrillic of C6-C8
    for (const std::string& c : chars) {
        std::string file = older;
        putFlagBytes(file, "2", 220, c + "\xB1\x62    ");          // the character, then 帳
        putFlagBytes(file, "2", 228, "\xC2\xA7\xA8\xE9    ");    // 禮券
        putFlagBytes(file, "2", 236, c + "      ");
        putFlagBytes(file, "2", 266, "001");                        // 2/266-267 '0', 2/268 '1'
        std::ofstream(s.g().settingsPath(), std::ios::binary) << file;
        core::SettingsValues v;
        ASSERT_TRUE(core::SettingsFile::load(s.g().settingsPath(), v).fromFile);
        const std::string ch = cp950::fromCp950(c);
        SCOPED_TRACE(ch);
        EXPECT_EQ(settings::otherPaymentName(1, v.flags), ch + "帳");
        EXPECT_EQ(settings::otherPaymentName(2, v.flags), "禮券");
        EXPECT_EQ(settings::otherPaymentName(3, v.flags), ch);
        EXPECT_FALSE(settings::on(settings::named::standardCost, v.flags));
        EXPECT_EQ(v.flags.get2mark(268, 1), "1");
        EXPECT_EQ(v.flags.text("2").size(), 500u);
        EXPECT_EQ(v.flags.get2mark(220, 4), c + "\xB1\x62");  // memory holds the bytes as stored
    }
}

// An older site's file holding all of them, in strings 9 and a to c: every settings window saved
// untouched leaves it byte for byte; a name typed into the general settings writes its own places,
// and the characters stay where they were, in the file and in memory.
TEST(SettingsWriters, EveryWindowKeepsTheCodePage950CharactersThatReadAsUtf8InTheirPlaces) {
    Site s;
    std::string file = fileOfEveryKind(s);
    std::string all;
    for (const std::string& c : cp950ReadAsUtf8()) all += c;
    const struct {
        const char* suffix;
        size_t from, count;  // bytes of `all`
    } parts[] = {{"9", 0, 400}, {"a", 400, 500}, {"b", 900, 500}, {"c", 1400, all.size() - 1400}};
    for (const auto& p : parts) putFlagBytes(file, p.suffix, 1, all.substr(p.from, p.count));
    std::ofstream(s.g().settingsPath(), std::ios::binary) << file;
    core::SettingsFile::load(s.g().settingsPath(), s.g());
    const core::SettingsValues memory = s.g();
    for (const auto& p : parts) ASSERT_EQ(s.g().flags.getNmark(p.suffix, 1, int(p.count)), all.substr(p.from, p.count));

    saveEveryWindowUntouched(s, "現金    ");
    EXPECT_EQ(readFile(s.g().settingsPath()), file);
    EXPECT_TRUE(s.g() == memory);

    settings::Setmark w;
    hdtest::type(hdtest::text(w, "text2_228"), "簽帳卡");
    ASSERT_TRUE(w.okClick());
    for (const core::SettingsValues& v : std::vector<core::SettingsValues>{s.g(), s.onFile()}) {
        EXPECT_EQ(v.flags.get2mark(228, 8), "\xC3\xB1\xB1\x62\xA5\x64  ");  // 簽帳卡 in code page 950
        for (const auto& p : parts) EXPECT_EQ(v.flags.getNmark(p.suffix, 1, int(p.count)), all.substr(p.from, p.count));
        EXPECT_EQ(settings::otherPaymentName(1, v.flags), "現金");
    }
    // No flag string of the file holds a byte above ASCII but as an escape.
    for (const std::string& line : lines(readFile(s.g().settingsPath()))) {
        if (!line.starts_with("_xsysmark")) continue;
        EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char c) { return (unsigned char)c < 0x80; }))
            << line.substr(0, 12);
    }
}

// The general settings window left untouched writes nothing, so an allocation switched at another
// station meanwhile stays switched; a changed box writes its own places and no others.
TEST(SettingsWriters, TheGeneralSettingsWindowWritesOnlyWhatWasChanged) {
    Site s;
    settings::Setmark w;
    hdtest::runChild({"flag", s.dir(), "2", "210", "R00077"});
    hdtest::runChild({"flag", s.dir(), "6", "261", "R00078"});
    ASSERT_TRUE(w.okClick());
    EXPECT_EQ(s.onFile().flags.get2mark(210, 6), "R00077");
    EXPECT_EQ(s.onFile().flags.getNmark("6", 261, 6), "R00078");

    settings::Setmark again;
    hdtest::runChild({"flag", s.dir(), "2", "210", "R00079"});
    hdtest::option(again, "opkey1_31", 3);
    ASSERT_TRUE(again.okClick());
    const core::SettingsValues file = s.onFile();
    EXPECT_EQ(file.flags.get2mark(210, 6), "R00079");
    EXPECT_EQ(file.flags.getmark(31, 1), "2");
    EXPECT_EQ(s.g().flags.getmark(31, 1), "2");
}

}  // namespace
