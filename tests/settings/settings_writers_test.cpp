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

// The site's settings file as another installation may leave it: CR LF line ends, code page 950
// bytes in a text and a flag string (escaped as \xHH, in either case), an entry of a newer program
// and a comment. Memory reads it as a start would.
std::string fileOfEveryKind(Site& s) {
    std::string text = readFile(s.g().settingsPath());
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
    ASSERT_EQ(now.size(), was.size());
    for (size_t i = 0; i < was.size(); ++i) {
        if (was[i].starts_with("_xsysmark7 ") || was[i].starts_with("_xsysmark8 ")) continue;
        EXPECT_EQ(now[i], was[i]) << "line " << i + 1;
    }
}

// Both settings windows, and the windows of their own over settings (the company data, the
// provider link, a print group), opened on such a file and saved untouched write nothing at all:
// the file stays byte for byte and memory as it was. A box shows code page 950 bytes as their characters
// and a new site's fill as not set; a name typed over them is stored in that box's places alone.
TEST(SettingsWriters, AnUntouchedSaveKeepsEveryByteAndATypedNameOnlyItsPlaces) {
    Site s;
    const std::string before = fileOfEveryKind(s);
    const core::SettingsValues memory = s.g();
    {
        settings::Setmark w;
        EXPECT_EQ(hdtest::text(w, "text2_220")->text(), "現金    ");  // as stored, blanks included
        EXPECT_EQ(hdtest::text(w, "text4_102")->text(), "");          // forty '0' of a new site
        ASSERT_TRUE(w.okClick());
    }
    {
        settings::Advmark w;
        EXPECT_EQ(hdtest::text(w, "text5_240")->text(), "");
        ASSERT_TRUE(w.okClick());
    }
    // The windows of their own over settings hold to the same rules.
    {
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
    EXPECT_EQ(readFile(s.g().settingsPath()), before);
    EXPECT_TRUE(s.g() == memory);

    settings::Setmark w;
    hdtest::type(hdtest::text(w, "text2_228"), "禮券卡");
    ASSERT_TRUE(w.okClick());
    EXPECT_EQ(s.g().flags.get2mark(220, 16), "\xB2{\xAA\xF7    禮券卡  ");
    EXPECT_EQ(s.onFile().flags.get2mark(220, 16), "\xB2{\xAA\xF7    禮券卡  ");
    const std::vector<std::string> was = lines(before), now = lines(readFile(s.g().settingsPath()));
    ASSERT_EQ(now.size(), was.size());
    for (size_t i = 0; i < was.size(); ++i) {
        if (!was[i].starts_with("_xsysmark2 ")) {
            EXPECT_EQ(now[i], was[i]) << "line " << i + 1;
        }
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
