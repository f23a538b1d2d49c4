// The platform layer: code pages, table conversion, keyboard layouts, fax, system and network
// answers, capture messages, the edit menu, shortcuts and process ending.
#include "core/platform_utils.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHostAddress>
#include <QHostInfo>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QProcess>
#include <QUrl>
#include <fstream>
#include <iterator>
#include <map>

#include "core/globals.h"
#include "core/init.h"
#include "core/tables.h"
#include "platform/text/cp950.h"
#include "schema/schema.h"
#include "scripted_drawer.h"
#include "support/tempdir.h"
#include "ui/forms/show_outcome.h"

using namespace hd;
using namespace hd::core;
namespace fs = std::filesystem;

namespace {

// A row must hold in both directions, because the test also converts the simplified text back and
// expects the exact traditional one. 台湾 returns as 臺灣, so a row spelled 台灣 would fail. Conversion
// changes characters, not vocabulary: 軟體 becomes 软体.
struct Pair {
    const char* traditional;
    const char* simplified;
};
const Pair kPairs[] = {
    {"臺灣", "台湾"},
    {"電腦", "电脑"},
    {"臺灣電腦軟體", "台湾电脑软体"},
    {"會員 A01 儲值", "会员 A01 储值"},
};

// Binary mode keeps line ends as written, which matters to searches for text between two "\n". A
// file that cannot be opened gives an empty string, so the caller's search fails instead of
// throwing.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Restores the environment variables it was given when it goes.
struct EnvGuard {
    // The key is the pointer, not the text it points to, so names must outlive the guard; string
    // literals do. nullopt marks a variable that was not set, as distinct from one set to an empty
    // value.
    std::map<const char*, std::optional<QByteArray>> saved;
    explicit EnvGuard(std::initializer_list<const char*> names) {
        for (const char* n : names) {
            // The value is read before the next line removes the variable; the other way round
            // there would be nothing left to restore.
            saved[n] = qEnvironmentVariableIsSet(n) ? std::optional<QByteArray>(qgetenv(n)) : std::nullopt;
            qunsetenv(n);
        }
    }
    // A variable that was unset at the start is removed again, even if the test has set it
    // meanwhile.
    ~EnvGuard() {
        for (auto& [n, v] : saved) {
            if (v)
                qputenv(n, *v);
            else
                qunsetenv(n);
        }
    }
};

}  // namespace

TEST(CodePages, BigAndGbBothWays) {
    // This test does not go through Init1, which otherwise loads the code-page tables, so it has
    // to load them itself before the first conversion.
    decl_winapi();
    for (const Pair& p : kPairs) {
        const std::string big5 = cp950::toCp950(p.traditional);
        // An ASSERT, because the checks below take these bytes as their input or expected result
        // and would mean nothing if they were wrong.
        ASSERT_EQ(cp950::fromCp950(big5), p.traditional) << "the Big5 bytes hold the text";
        EXPECT_EQ(toSimplified(p.traditional), p.simplified);
        EXPECT_EQ(toTraditional(p.simplified), p.traditional);
        // The flag decides whether characters are simplified as well as re-encoded. With true, 臺灣
        // comes out as 台湾; with false it stays 臺灣, which code page 936 can hold too. The result is
        // bytes, hence the decoding before comparing.
        EXPECT_EQ(fromCp936(big2gb(big5, true)), p.simplified) << p.traditional;
        EXPECT_EQ(fromCp936(big2gb(big5, false)), p.traditional)
            << "characters unchanged, only the code page";
        // The way back has no flag: simplified bytes come out as the traditional text in Big5.
        EXPECT_EQ(gb2big(toCp936(p.simplified)), big5) << p.simplified;
        EXPECT_EQ(gb2big(big2gb(big5, true)), big5) << "round trip of " << p.traditional;
    }
    // Bytes that are no character, and characters the other side lacks, become '?'.
    EXPECT_EQ(big2gb(std::string("A\xFF"
                                 "B"),
                     false),
              "A?B");
    EXPECT_EQ(gb2big(std::string("X\x81")), "X?") << "a double-byte character cut off at the end";
    // The emoji is four bytes in UTF-8 but one character, so it gives a single '?', not four.
    EXPECT_EQ(toCp936("a😀b"), "a?b");
    EXPECT_EQ(fromCp936(toCp936("")), "");
}

TEST(CodePages, SetdbCodeConvertsTextFieldsInPlace) {
    hdtest::TempDir dir;
    hdtest::ScriptedDrawer drawer;
    // The catalogue is handed over before Init1, which starts the data layer on the new folder;
    // openfile then finds SALES and PHRASE there.
    setDataCatalogue(&schema::catalogue());
    ASSERT_TRUE(Init1(dir.path() / "site", Program::Hourdesk, &hd::ui::showOutcome).ok);
    db::DataSession& s = *globals().session;
    {
        db::Cursor* c = openfile(s, "SALES", &ui::showOutcome);
        ASSERT_NE(c, nullptr);
        c->appendBlank();
        c->replace("salesno", db::Value("S01"));
        c->replace("salesname", db::Value("臺灣電腦"));
        c->replace("rem", db::Value("電腦軟體"));
        // A numeric field among the text fields, to show that the conversion leaves it at 1.5.
        c->replace("comrate", db::Value(*Decimal::parse("1.5")));
        // Closed because setdb_code needs the table to itself: it refuses one that this session
        // has open, as the end of the test shows.
        s.close("SALES");
    }
    // Reads the row afresh from the table. The values are copied into strings before the close,
    // and the close lets the next setdb_code take the table.
    auto row = [&]() {
        db::Cursor* c = openfile(s, "SALES", &ui::showOutcome);
        std::vector<std::string> v{c->str("salesno"), c->str("salesname"), c->str("rem"),
                                   c->num("comrate").toString(1)};
        s.close("SALES");
        return v;
    };
    // PHRASE stands in for the table a caller is working on, so that there is a selected alias to
    // return to.
    ASSERT_NE(openfile(s, "PHRASE", &ui::showOutcome), nullptr);
    struct Step {
        const char* kind;
        std::vector<std::string> after;
    };
    // The steps share one row, each starting from what the one before left. GB2 therefore meets
    // text already simplified and TW text already traditional, and neither may change it further.
    // The kinds are given in mixed case on purpose: "gb" and "Big" must work.
    const Step steps[] = {
        {"gb", {"S01", "台湾电脑", "电脑软体", "1.5"}},
        {"GB2", {"S01", "台湾电脑", "电脑软体", "1.5"}},
        {"Big", {"S01", "臺灣電腦", "電腦軟體", "1.5"}},
        {"TW", {"S01", "臺灣電腦", "電腦軟體", "1.5"}},
    };
    for (const Step& st : steps) {
        // Selected anew in each round, since row() has opened and closed SALES since the last one.
        s.select("PHRASE");
        setdb_code(s, "SALES", st.kind, &ui::showOutcome);
        EXPECT_EQ(s.selected(), "phrase") << st.kind << ": the previous alias is selected again";
        EXPECT_FALSE(s.used("SALES")) << st.kind;
        EXPECT_EQ(row(), st.after) << st.kind;
    }
    EXPECT_TRUE(drawer.asked.empty());

    // Open in this session: openonly refuses, and nothing changes.
    openfile(s, "SALES", &ui::showOutcome);
    setdb_code(s, "SALES", "GB", &ui::showOutcome);
    ASSERT_EQ(drawer.asked.size(), 1u);
    EXPECT_EQ(drawer.asked[0].text, "檔案使用中(SALES)");
    s.close("SALES");
    EXPECT_EQ(row()[1], "臺灣電腦");
    Init0();
    resetGlobals();
}

TEST(KeyboardLayouts, LoadedAtStartThenSwitchedByTheControls) {
    // The loaded layouts outlast a single test, so the test begins by dropping whatever an earlier
    // one left.
    unloadKeyboardLayouts();
    EXPECT_EQ(activeKeyboardLayout(), 0u);
    EXPECT_EQ(ActivateKeyboardLayout(kLayoutChineseTW), 0u) << "not loaded yet";

    decl_activekb();
    EXPECT_EQ(activeKeyboardLayout(), kLayoutChineseTW) << "Chinese is loaded last, so it is active";
    // A control that gets the focus and loses it again.
    EXPECT_EQ(ActivateKeyboardLayout(kLayoutChineseTW), kLayoutChineseTW);
    // The return value is the layout that was active before the call, not the new one; 0 means the
    // switch was refused and the active layout stays.
    EXPECT_EQ(ActivateKeyboardLayout(kLayoutEnglishUS), kLayoutChineseTW);
    EXPECT_EQ(activeKeyboardLayout(), kLayoutEnglishUS);
    EXPECT_EQ(ActivateKeyboardLayout(0x04110411), 0u) << "a layout never loaded";
    EXPECT_EQ(activeKeyboardLayout(), kLayoutEnglishUS);

    // handle is what loading must return, 0 for a refusal. An accepted name has eight hex digits:
    // "00000411" gives 0x04110411, the low half repeated, while "E0200404" is taken as it stands.
    // Too short, a non-hex digit, all zeros and empty are refused.
    struct Case {
        const char* klid;
        unsigned flags;
        KeyboardLayout handle;
    };
    const Case cases[] = {
        {"00000411", 0, 0x04110411}, {"E0200404", 0, 0xE0200404}, {"0409", 1, 0},
        {"0000040G", 1, 0},          {"00000000", 1, 0},          {"", 1, 0},
    };
    // The refused names carry flag 1, so the check after the loop also proves that a failed load
    // does not disturb the active layout.
    for (const Case& c : cases) EXPECT_EQ(LoadKeyboardLayout(c.klid, c.flags), c.handle) << c.klid;
    EXPECT_EQ(activeKeyboardLayout(), kLayoutEnglishUS)
        << "loading without the activate flag switches nothing";
    // The same call returned 0 earlier; now that the loop has loaded this layout it succeeds and
    // returns the English one it replaces.
    EXPECT_EQ(ActivateKeyboardLayout(0x04110411), kLayoutEnglishUS);
    unloadKeyboardLayouts();
}

TEST(Fax, EveryStepFailsWithTheStatusTheCallerTests) {
    FaxJob f;
    EXPECT_EQ(MSFaxon(f), Outcome::warning("本站沒有傳真服務,無法傳真!"));
    EXPECT_EQ(f.npassokmark, -1);

    // The status tells which stage failed, whatever the reason: a missing document and a named one
    // both give -2. What is said differs, as only missing input earns a message. A number of
    // blanks counts as missing.
    struct Step {
        std::function<Outcome()> call;
        int status;
        const char* said;  // nullptr: nothing
    };
    const Step steps[] = {
        {[&] { return MSFaxSetdoc(f, ""); }, -2, "未設定傳真文件檔!"},
        {[&] { return MSFaxSetdoc(f, "/tmp/invoice.tif"); }, -2, nullptr},
        {[&] { return MSFaxsend(f, "王小明"); }, -3, "未設定傳真號碼!"},
        {[&] { return MSFaxsend(f, "王小明", "  "); }, -3, "未設定傳真號碼!"},
        {[&] { return MSFaxsend(f, "王小明", "02-2345-6789", "櫃台", "02-1111-2222"); }, -3, nullptr},
    };
    for (const Step& st : steps) {
        // 99 is a status none of the steps expects, so a call that forgot to set its own could not
        // pass on the value left by the step before.
        f.npassokmark = 99;
        EXPECT_EQ(st.call(), st.said ? Outcome::warning(st.said) : Outcome{});
        EXPECT_EQ(f.npassokmark, st.status);
    }
    EXPECT_EQ(f.njobno, 0);
    MSFaxoff(f);
    EXPECT_FALSE(f.ofaxserver || f.ofaxdoc);
}

// The name depends on the version text and, for the 6.x versions, on whether the machine is a
// workstation: 6.01 is WIN7 or WIN2008R2. A pair without a name gives "(Unknown)", as 6.02 does
// when it is not a workstation.
TEST(SystemInfo, WindowsNamesAndBitness) {
    struct Case {
        const char* version;
        bool workstation;
        const char* name;
    };
    const Case cases[] = {
        {"Windows 6.02", true, "WIN8"},    {"Windows 6.02", false, "(Unknown)"},
        {"Windows 6.01", true, "WIN7"},    {"Windows 6.01", false, "WIN2008R2"},
        {"Windows 6.00", true, "VISTA"},   {"Windows 6.00", false, "WIN2008"},
        {"Windows 5.02", true, "WIN2003"}, {"Windows 5.01", true, "WINXP"},
        {"Windows 5.00", true, "WIN2000"}, {"Windows NT 4.00", true, "WINNT"},
        {"Windows 4.00", true, "WIN95"},   {"Windows 3.95", true, "WIN95"},
        {"Windows 4.10", true, "WIN98"},   {"Windows 4.90", true, "WINME"},
        {"Windows 3.10", true, "WIN31"},   {"Windows 10.00", true, "(Unknown)"},
    };
    for (const Case& c : cases) EXPECT_EQ(osNameOf(c.version, c.workstation), c.name) << c.version;
    std::string os = getOS();
    EXPECT_TRUE(os == "(Unknown) (64-bit)" || os == "(Unknown) (32-bit)") << os;
}

TEST(SystemInfo, RemoteSessions) {
    // Clears the five variables first, so the result does not depend on how the tests themselves
    // were started, for instance over SSH.
    EnvGuard env({"SESSIONNAME", "XRDP_SESSION", "SSH_CONNECTION", "SSH_CLIENT", "DISPLAY"});
    struct Case {
        std::vector<std::pair<const char*, const char*>> vars;
        bool remote;
    };
    // An SSH variable alone does not make a session remote; the display must be a forwarded one
    // too. With DISPLAY "localhost:10.0" the answer is yes, with ":0" or no display it is no.
    // XRDP_SESSION counts with a plain ":10", and SESSIONNAME counts for "RDP-Tcp#3" but not for
    // "Console".
    const Case cases[] = {
        {{}, false},
        {{{"DISPLAY", ":0"}}, false},
        {{{"XRDP_SESSION", "1"}, {"DISPLAY", ":10"}}, true},
        {{{"SESSIONNAME", "RDP-Tcp#3"}}, true},
        {{{"SESSIONNAME", "Console"}}, false},
        {{{"SSH_CONNECTION", "10.0.0.9 50000 10.0.0.2 22"}, {"DISPLAY", "localhost:10.0"}}, true},
        {{{"SSH_CLIENT", "10.0.0.9 50000 22"}, {"DISPLAY", "localhost:11"}}, true},
        {{{"SSH_CONNECTION", "10.0.0.9 50000 10.0.0.2 22"}, {"DISPLAY", ":0"}}, false},
        {{{"SSH_CONNECTION", "10.0.0.9 50000 10.0.0.2 22"}}, false},
    };
    for (const Case& c : cases) {
        for (const auto& [n, v] : c.vars) qputenv(n, v);
        EXPECT_EQ(ISTS(), c.remote) << (c.vars.empty() ? "none" : c.vars[0].first);
        // Removed again so the next row sees its own variables alone; the guard acts only at the
        // end of the test.
        for (const auto& [n, v] : c.vars) qunsetenv(n);
    }
}

TEST(Network, AddressesAndNames) {
    hdtest::ScriptedDrawer d;
    EXPECT_EQ(GetHostIP("localhost", &ui::showOutcome), "127.0.0.1");
    EXPECT_EQ(GetHostIP("10.20.30.40", &ui::showOutcome), "10.20.30.40");
    EXPECT_TRUE(d.asked.empty());
    // A failure returns the very text that is shown as a warning, so a caller cannot recognise it
    // by an empty result.
    EXPECT_EQ(GetHostIP("no such host!", &ui::showOutcome), "0.0.0.0, host : no such host! 無法解析 IP 位址");
    ASSERT_EQ(d.asked.size(), 1u);
    EXPECT_EQ(d.asked[0].kind, 'W');
    EXPECT_EQ(d.asked[0].text, "0.0.0.0, host : no such host! 無法解析 IP 位址");

    std::string ip = GetLoIp();
    // "!!!!" is the answer of a station without a usable address, so on a machine with no network
    // there is nothing further to check.
    if (ip != "!!!!") {
        QHostAddress a(QString::fromStdString(ip));
        EXPECT_EQ(a.protocol(), QAbstractSocket::IPv4Protocol) << ip;
        EXPECT_FALSE(a.isLoopback()) << ip;
    }

    // Rows containing zero bytes are built with an explicit length, because a plain literal would
    // end at the first zero.
    struct Case {
        std::string bytes;
        std::int32_t n;
    };
    const Case cases[] = {
        {std::string("\x01\x00\x00\x00", 4), 1},
        {"\xC0\xA8\x01\x02", 0x0201A8C0},
        {std::string("\x00\x00\x00\x80", 4), INT32_MIN},
        {"\xFF\xFF\xFF\xFF", -1},
        {"\x05", 5},
        {"", 0},
    };
    // The first byte is the lowest: C0 A8 01 02 reads as 0x0201A8C0. Missing bytes count as zero,
    // so "\x05" is 5 and no bytes give 0. The top bit of the fourth byte is the sign, which makes
    // 00 00 00 80 INT32_MIN.
    for (const Case& c : cases) EXPECT_EQ(b2dword(c.bytes), c.n);

    // Filled beforehand to show that the call replaces the list instead of adding to it. It
    // reports success with one empty name.
    std::vector<std::string> servers{"old", "names"};
    EXPECT_TRUE(GetSQLServersList(servers, &ui::showOutcome));
    EXPECT_EQ(servers, std::vector<std::string>{""});
    ASSERT_EQ(d.texts.size(), 2u);
    EXPECT_EQ(d.texts.back(), "") << "the progress text is cleared";
}

// The station's and a host's addresses are what Qt's network library says of this machine: the
// first IPv4 address of the first interface up, running and not the loopback; a host's first IPv4
// address, an address written out taken as it stands. Only names this machine answers itself.
TEST(Network, AddressesAreThoseQtsNetworkLibraryGives) {
    // Serves both as the expected answer when no interface qualifies and as the mark that none has
    // been found yet, which keeps the first match.
    std::string station = "!!!!";
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto f = i.flags();
        if (!(f & QNetworkInterface::IsUp) || !(f & QNetworkInterface::IsRunning) ||
            (f & QNetworkInterface::IsLoopBack) || station != "!!!!")
            continue;
        for (const QNetworkAddressEntry& e : i.addressEntries())
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol && station == "!!!!")
                station = e.ip().toString().toStdString();
    }
    EXPECT_EQ(GetLoIp(), station);

    hdtest::ScriptedDrawer d;
    for (const char* host :
         {"localhost", "", "127.1", "::1", "::ffff:10.1.2.3", "10.20.30.40", " 192.168.001.2 "}) {
        // The host is trimmed before use, and an empty one stands for this machine's own name. The
        // failure text carries this prepared name, not the argument as given.
        std::string name(cp950::trim(host));
        if (name.empty()) name = QSysInfo::machineHostName().trimmed().toStdString();
        // Stays the expected answer unless an IPv4 address turns up below; "::1" has none, so it
        // counts as not resolved.
        std::string expected = "0.0.0.0, host : " + name + " 無法解析 IP 位址";
        const QHostInfo info = QHostInfo::fromName(QString::fromStdString(name));
        for (const QHostAddress& a : info.addresses())
            if (a.protocol() == QAbstractSocket::IPv4Protocol) {
                expected = a.toString().toStdString();
                break;
            }
        EXPECT_EQ(GetHostIP(host, &ui::showOutcome), expected) << "'" << host << "'";
    }
}

TEST(Texts, MarkPiecesAndUrlEncoding) {
    struct Case {
        const char* text;
        const char* mark;
        int n;
        const char* piece;
    };
    // Pieces count from 1, and a number outside the text gives an empty string, as does an empty
    // mark. Empty pieces are counted: in "a##b" the second lies between the two marks, so "b" is
    // the third.
    const Case cases[] = {
        {"a#b#c", "#", 2, "b"},        {"a#b#", "#", 2, "b"}, {"a#b#c", "#", 1, "a"}, {"a#b#c", "#", 3, "c"},
        {"a#b#c", "#", 4, ""},         {"a#b#c", "#", 0, ""}, {"", "#", 1, ""},       {"#x", "#", 1, ""},
        {"甲::乙::丙", "::", 2, "乙"}, {"abc", "", 1, ""},    {"a##b", "#", 3, "b"},  {"a#", "#", 1, "a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getMarkStr(c.text, c.mark, c.n), c.piece) << c.text << " " << c.mark << " " << c.n;

    // The browser's encodeURIComponent, with Qt's encoder as the reference.
    std::string all;
    // The printable ASCII characters from space to '~', so both the characters to be escaped and
    // those to be kept are covered.
    for (int ch = 0x20; ch < 0x7F; ++ch) all += static_cast<char>(ch);
    for (const std::string& t : {all, std::string("臺灣 會員/卡?"), std::string("a+b=c&d"), std::string()}) {
        // The second argument names characters Qt would otherwise escape; encodeURIComponent
        // leaves them as they are.
        QByteArray ref = QUrl::toPercentEncoding(QString::fromStdString(t), "!~*'()");
        EXPECT_EQ(transcode(t), ref.toStdString()) << t;
    }
    EXPECT_EQ(transcode("臺"), "%E8%87%BA");
    // One byte that is not valid UTF-8 replaces the whole result, including the readable part
    // before it.
    EXPECT_EQ(transcode("bad \xFF"), "unknow");
}

TEST(Capture, NothingIsSentWhileTheHandleIsZero) {
    // Records what arrives. The buffer overload notes -1 in the last place, telling its entries
    // apart from plain messages, and writes to the buffer so the test can see whether the caller's
    // own string is changed.
    struct Window : CaptureWindow {
        std::vector<std::tuple<unsigned, std::intptr_t, std::intptr_t>> got;
        void sendMessage(unsigned m, std::intptr_t w, std::intptr_t l) override { got.emplace_back(m, w, l); }
        void sendMessage(unsigned m, std::intptr_t w, std::string& buf) override {
            got.emplace_back(m, w, -1);
            buf = "Driver 0";
        }
    } win;
    const unsigned kConnect = 0x400 + 10, kGetName = 0x400 + 12;
    std::string buf = "unchanged";

    // The window pointer is already valid here, so it is the zero handle alone that holds the
    // messages back.
    setCaptureWindow(0, &win);  // created but not yet activated
    EXPECT_EQ(hcapture(), 0);
    msg(kConnect, 0, 0);
    msg(kGetName, 80, buf);
    EXPECT_TRUE(win.got.empty());
    EXPECT_EQ(buf, "unchanged");

    setCaptureWindow(4711, &win);
    msg(kConnect);
    msg(kGetName, 80, buf);
    EXPECT_EQ(win.got.size(), 2u);
    EXPECT_EQ(win.got[0], std::make_tuple(kConnect, std::intptr_t{0}, std::intptr_t{0}));
    EXPECT_EQ(buf, "Driver 0") << "the buffer goes by reference";

    setCaptureWindow(0, nullptr);  // released
    msg(kConnect);
    EXPECT_EQ(win.got.size(), 2u);
}

TEST(EditMenu, EntriesAndTheFocusedControlDoesTheEdit) {
    EXPECT_EQ(toolMenuEntries(false), (std::vector<std::string>{"剪  下", "覆  製", "貼 上", "全 選"}));
    EXPECT_EQ(toolMenuEntries(true), (std::vector<std::string>{"Cut", "Copy", "Paste", "Select All"}));
    EXPECT_EQ(tool_menu_model(), EditAction::None) << "no menu drawn, nothing chosen";

    // Plays the user: it returns the scripted indexes in turn and keeps the entries it was shown.
    // answers must hold one for each menu opened, since front() on an empty vector is undefined.
    struct Menu : PlatformDrawer {
        std::vector<int> answers;
        std::vector<std::vector<std::string>> shown;
        std::string getFile(const FileRequest&) override { return {}; }
        int popupMenu(const std::vector<std::string>& e) override {
            shown.push_back(e);
            int a = answers.front();
            answers.erase(answers.begin());
            return a;
        }
    } menu;
    setPlatformDrawer(&menu);
    QLineEdit edit;
    edit.setText("A01 會員");
    edit.show();
    edit.activateWindow();
    edit.setFocus();
    // Focus is given through window events, so these must be handled before asking who has it.
    QApplication::processEvents();
    if (QGuiApplication::focusObject() != &edit) {
        // menu is a local object, so the drawer must be cleared on this early way out as well as
        // at the end.
        setPlatformDrawer(nullptr);
        GTEST_SKIP() << "the platform gives no focus to a window";
    }
    // Indexes count from 0 in the order of the entries: 3 selects all, 0 cuts, 2 pastes, 7 is past
    // the end. The order matters: the cut needs the selection made before it, and the paste needs
    // what the cut put on the clipboard.
    menu.answers = {3, 0, 2, 7};
    EXPECT_EQ(tool_menu_model(), EditAction::SelectAll);
    EXPECT_EQ(edit.selectedText(), "A01 會員");
    EXPECT_EQ(tool_menu_model(), EditAction::Cut);
    EXPECT_EQ(edit.text(), "");
    EXPECT_EQ(tool_menu_model(), EditAction::Paste);
    EXPECT_EQ(edit.text(), "A01 會員");
    EXPECT_EQ(tool_menu_model(), EditAction::None) << "an index past the entries";
    EXPECT_EQ(menu.shown.front(), toolMenuEntries(false));
    setPlatformDrawer(nullptr);
}

TEST(Shortcut, DesktopEntryWithQuotedTarget) {
    hdtest::TempDir dir;
    fs::path p = genlnk("  櫃台收銀  ", "/opt/hour desk/bin/hourdesk", "/opt/hour desk/icon.png",
                        "/opt/hour desk", dir.path());
    // The blanks around the name are dropped, both in the file name and in the Name key.
    ASSERT_EQ(p, dir / "櫃台收銀.desktop");
    std::string t = readFile(p);
    EXPECT_NE(t.find("[Desktop Entry]\nType=Application\n"), std::string::npos) << t;
    EXPECT_NE(t.find("\nName=櫃台收銀\n"), std::string::npos) << t;
    EXPECT_NE(t.find("\nExec=\"/opt/hour desk/bin/hourdesk\"\n"), std::string::npos) << t;
    EXPECT_NE(t.find("\nPath=/opt/hour desk\n"), std::string::npos) << t;
    EXPECT_NE(t.find("\nIcon=/opt/hour desk/icon.png\n"), std::string::npos) << t;
    EXPECT_NE(fs::status(p).permissions() & fs::perms::owner_exec, fs::perms::none);

    // Names and paths from outside: no way out of the folder, no extra keys, no shell expansion.
    struct Case {
        const char* name;
        const char* target;
        const char* file;
        const char* exec;
    };
    // In the file name '/' and a line break become '_', so "../up" stays in the folder as ".._up".
    // In Exec, characters special inside quotes are escaped twice, for the quoting and for the
    // entry's string value: $ is written as \\$. A percent sign is doubled, and a line break
    // becomes the two characters \n.
    const Case cases[] = {
        {"../up", "/bin/x", ".._up.desktop", "Exec=\"/bin/x\""},
        {"two\nlines", "/bin/x", "two_lines.desktop", "Exec=\"/bin/x\""},
        {"money", "/bin/$HOME `id` \"q\" 50%", "money.desktop",
         "Exec=\"/bin/\\\\$HOME \\\\`id\\\\` \\\\\"q\\\\\" 50%%\""},
        {"evil", "/bin/x\nExec=rm -rf ~", "evil.desktop", "Exec=\"/bin/x\\nExec=rm -rf ~\""},
    };
    for (const Case& c : cases) {
        fs::path f = genlnk(c.name, c.target, "", "", dir.path());
        ASSERT_EQ(f, dir / c.file) << c.name;
        std::string text = readFile(f);
        // Searched with a line break on either side, so the command must fill its line exactly and
        // nothing may follow it.
        EXPECT_NE(text.find(std::string("\n") + c.exec + "\n"), std::string::npos) << text;
        size_t keys = 0;
        // Counts lines beginning with Exec=. The "evil" target contains that text too, but behind
        // an escaped line break, so the count must still be 1.
        for (size_t i = text.find("\nExec="); i != std::string::npos; i = text.find("\nExec=", i + 1)) ++keys;
        EXPECT_EQ(keys, 1u) << text;
    }
    EXPECT_FALSE(fs::exists(dir.path().parent_path() / "up.desktop"));
    // A name of blanks leaves nothing to call the file, and the empty path tells the caller so.
    EXPECT_EQ(genlnk("   ", "/bin/x", "", "", dir.path()), fs::path());
}

TEST(ErrorDisplay, FiveLinesInOneWaitingWindow) {
    // The order shown is not that of the arguments: the line number, passed last, comes before the
    // program name. Lines are parted by "\r", with none after the last.
    EXPECT_EQ(errHandler(1429, "OLE error", "x = y.z", "SALESFORM", 57),
              Outcome::of(Outcome::Kind::TextWait,
                          "Error number: 1429\rError message: OLE error\rLine of code with error: x = y.z\r"
                          "Line number of error: 57\rProgram with error: SALESFORM"));
}

TEST(TouchKeyboard, EndsTheProcessesOfThatName) {
    hdtest::TempDir dir;
    // A copy under a name of its own, so that ending processes by name hits this one and not some
    // other sleep on the machine.
    fs::path prog = dir / "HdKybTest.exe";
    fs::copy_file("/bin/sleep", prog);
    QProcess p;
    p.start(QString::fromStdString(prog.string()), {"60"});
    ASSERT_TRUE(p.waitForStarted());
    // Noted while the process runs, because QProcess no longer gives the id once it has finished.
    const long pid = static_cast<long>(p.processId());

    EXPECT_TRUE(endProcessesNamed("HdKybTest").empty()) << "the whole name, not a part of it";
    EXPECT_TRUE(endProcessesNamed("").empty());
    // Upper and lower case do not matter, and the result lists the ids of the processes that were
    // ended.
    EXPECT_EQ(endProcessesNamed("hdkybtest.EXE"), std::vector<long>{pid});
    // Collects the ended child; until then it keeps an entry in the process table, which could
    // disturb the last search by name.
    ASSERT_TRUE(p.waitForFinished());
    // CrashExit is how QProcess reports a process ended from outside; a sleep that ran out would
    // give NormalExit.
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(endProcessesNamed("hdkybtest.exe").empty());
}
