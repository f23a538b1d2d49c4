// Start-up on a working folder, the message box, temporary names, table access and lookups.
#include <gtest/gtest.h>

#include <QProcess>
#include <cerrno>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <thread>

#include "core/auditlog.h"
#include "core/globals.h"
#include "core/init.h"
#include "core/lookup.h"
#include "core/platform_utils.h"
#include "core/sitefiles.h"
#include "core/startup.h"
#include "core/tables.h"
#include "core/task.h"
#include "platform/db/server.h"
#include "platform/text/cp950.h"
#include "schema/schema.h"
#include "scripted_drawer.h"
#include "support/pg_cluster.h"
#include "support/settings_access.h"
#include "support/tempdir.h"
#include "support/test_access.h"
#include "ui/forms/show_outcome.h"

using namespace hd;
using namespace hd::core;
namespace fs = std::filesystem;

namespace {

struct Site {
    hdtest::TempDir dir;
    hdtest::ScriptedDrawer drawer;
    InitResult start(Program p = Program::Hourdesk, const Tell& tell = &hd::ui::showOutcome) {
        setDataCatalogue(&schema::catalogue());
        return Init1(dir.path() / "site", p, tell);
    }
    ~Site() { Init0(); }
};

TEST(MessageBox, KindsTitlesAndCodes) {
    hdtest::ScriptedDrawer d;
    struct Case {
        const char* text;
        char kind;
        const char* title;
        std::vector<int> buttons;
        std::string shown;
    };
    const Case cases[] = {
        {"S存檔完畢!", 'S', "訊息視窗", {kOk}, "存檔完畢!"},
        {"s lower case  ", 'S', "訊息視窗", {kOk}, "lower case"},
        {"W無此帳號", 'W', "警示視窗", {kOk}, "無此帳號"},
        {"X", 'X', "警示視窗", {kOk, kCancel}, ""},
        {"Y是否確定刪除?", 'Y', "選擇視窗", {kYes, kNo}, "是否確定刪除?"},
        {"Z三選一", 'Z', "選擇視窗", {kYes, kNo, kCancel}, "三選一"},
        {"R重試", 'R', "訊息視窗", {kRetry, kCancel}, "重試"},
        {"I中止", 'I', "訊息視窗", {kAbort, kRetry, kIgnore}, "中止"},
        {"S兩行\n文字", 'S', "訊息視窗", {kOk}, "兩行\n文字"},
    };
    for (const auto& k : cases) {
        MsgRequest r = describeMessage(k.text, false);
        EXPECT_EQ(r.kind, k.kind) << k.text;
        EXPECT_EQ(r.title, k.title) << k.text;
        EXPECT_EQ(r.buttons, k.buttons) << k.text;
        EXPECT_EQ(r.text, k.shown) << k.text;
    }
    EXPECT_EQ(describeMessage("W警告", true).title, "Message window");

    int nchoice = 99;
    d.answers = {kNo};
    EXPECT_EQ(msgbox("Y要嗎?", &nchoice), kNo);
    EXPECT_EQ(nchoice, kNo);
    nchoice = 99;
    EXPECT_EQ(msgbox("C處理中", &nchoice), 0);
    EXPECT_EQ(nchoice, 0);
    EXPECT_EQ(msgbox("D一步一步", &nchoice), 0);
    EXPECT_EQ(d.texts, (std::vector<std::string>{"處理中", "一步一步"}));
    EXPECT_EQ(msgbox("Q unknown kind", &nchoice), 0);
    EXPECT_EQ(msgbox("", &nchoice), 0);
    EXPECT_EQ(d.asked.size(), 1u);  // only the Y box was drawn
}

TEST(Startup, EmptyFolderThenSecondStart) {
    Site s;
    InitResult r = s.start();
    ASSERT_TRUE(r.ok) << r.said.message;
    EXPECT_TRUE(r.firstStart);
    Globals& g = globals();
    for (const char* d : {"data", "upd", "bak", "jpg", "prg", "rpt"})
        EXPECT_TRUE(std::filesystem::is_directory(g.workDir / d)) << d;
    EXPECT_TRUE(std::filesystem::exists(g.settingsPath()));
    EXPECT_TRUE(g.data->compareStructure().empty());
    EXPECT_TRUE(s.drawer.asked.empty());  // a first start asks nothing
    EXPECT_EQ(g._xsysrunid.size(), 10u);
    EXPECT_EQ(g._xtoday, Date::today());
    // A setting saved now is read back by the next start.
    g._xtitle = "示範館";
    g.flags.setNmark("5", 321, 1, "3");
    ASSERT_TRUE(hdtest::saveSettings(g.settingsPath(), g));
    Init0();
    r = s.start();
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.firstStart);
    EXPECT_EQ(globals()._xtitle, "示範館");
    EXPECT_EQ(screenSize(), (std::pair<int, int>{1024, 768}));
    EXPECT_TRUE(s.drawer.asked.empty());
}

// A working subfolder that cannot be made (a file holds its name) stops the start, naming it once.
TEST(Startup, AFolderThatCannotBeMadeStopsTheStartNamingIt) {
    Site s;
    const std::filesystem::path jpg = s.dir.path() / "site" / "jpg";
    std::filesystem::create_directories(jpg.parent_path());
    std::ofstream(jpg) << "";
    const InitResult r = s.start();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.said, Outcome::warning("無法建立資料夾:" + jpg.string() + ": " + std::strerror(ENOTDIR)));
    ASSERT_EQ(s.drawer.asked.size(), 1u);
    EXPECT_EQ(s.drawer.asked[0].kind, 'W');
}

// With a server setting in the folder the data is on the server: its tables are made there and no
// data file is; a setting that cannot be used stops the start, saying why.
TEST(Startup, AFolderWithAServerSettingWorksOnTheServer) {
    hdtest::PgCluster* cluster = hdtest::PgCluster::get();
    if (!cluster && std::getenv("HD_SKIP_POSTGRES")) GTEST_SKIP() << hdtest::PgCluster::why();
    ASSERT_TRUE(cluster) << hdtest::PgCluster::why();
    Site s;
    const fs::path site = s.dir.path() / "site";
    fs::create_directories(site);
    fs::permissions(site, fs::perms::owner_all);  // as scripts/run.sh makes it: nothing to tighten
    std::string conf;
    for (const auto& [k, v] : db::serverValues(cluster->createDatabase())) conf += k + " = " + v + "\n";
    std::ofstream(site / db::kServerSettingFile) << conf;
    InitResult r = s.start();
    ASSERT_TRUE(r.ok) << r.said.message;
    // A station new to the venue: nothing to say about the settings it has not had yet.
    EXPECT_TRUE(r.firstStart);
    EXPECT_TRUE(s.drawer.asked.empty());
    Globals& g = globals();
    ASSERT_TRUE(g.data->onServer());
    EXPECT_TRUE(g.data->compareStructure().empty());
    EXPECT_FALSE(fs::exists(g.dataDir() / "hourdesk.db"));
    Init0();
    // The same station later, its settings gone: that is said.
    fs::remove(site / "sysinit.ovl");
    r = s.start();
    ASSERT_TRUE(r.ok) << r.said.message;
    EXPECT_FALSE(r.firstStart);
    ASSERT_EQ(s.drawer.asked.size(), 1u);
    EXPECT_EQ(s.drawer.asked[0].kind, 'W');
    Init0();
    std::ofstream(site / db::kServerSettingFile) << conf << "password = s3cret\n";
    r = s.start();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.said.kind, Outcome::Kind::Warning);
    EXPECT_EQ(r.said.message.rfind("資料庫伺服器設定無法使用:", 0), 0u) << r.said.message;
    EXPECT_EQ(r.said.message.find("s3cret"), std::string::npos);
    EXPECT_FALSE(globals().data);  // (each start makes the globals anew)
}

// A station whose server is out of reach at the start ends nothing and opens nothing in its place
// (no data file of its own): the server is named as the folder's setting names it, and once it is
// back the data opens.
TEST(Startup, AServerOutOfReachAtTheStartIsNamedAndOpenedWhenBack) {
    std::string why;
    auto cluster = hdtest::PgCluster::startOwn(why);
    if (!cluster && std::getenv("HD_SKIP_POSTGRES")) GTEST_SKIP() << why;
    ASSERT_TRUE(cluster) << why;
    Site s;
    const fs::path site = s.dir.path() / "site";
    fs::create_directories(site);
    const std::string location = cluster->createDatabase();
    std::string conf;
    for (const auto& [k, v] : db::serverValues(location)) conf += k + " = " + v + "\n";
    std::ofstream(site / db::kServerSettingFile) << conf;
    ASSERT_TRUE(cluster->stopServer());
    InitResult r = s.start();
    ASSERT_TRUE(r.ok) << r.said.message;
    EXPECT_EQ(r.serverUnreachable, db::serverName(location));
    EXPECT_NE(r.serverUnreachable.find(cluster->socketDir()), std::string::npos) << r.serverUnreachable;
    EXPECT_FALSE(globals().data);
    EXPECT_FALSE(fs::exists(globals().dataDir() / "hourdesk.db"));
    const Reply down = openFolderData(&hd::ui::showOutcome);  // still out of reach, and why
    EXPECT_FALSE(down);
    EXPECT_FALSE(down.said.message.empty());
    EXPECT_FALSE(globals().data);
    ASSERT_TRUE(cluster->startServer());
    EXPECT_TRUE(openFolderData(&hd::ui::showOutcome));
    ASSERT_TRUE(globals().data);
    EXPECT_TRUE(globals().data->onServer());
    EXPECT_TRUE(globals().data->compareStructure().empty());
    EXPECT_FALSE(fs::exists(globals().dataDir() / "hourdesk.db"));
}

TEST(Startup, BrokenOrLostSettingsAreSaidOnce) {
    Site s;
    ASSERT_TRUE(s.start().ok);
    Init0();
    { std::ofstream(globals().settingsPath()) << "not a settings file\n"; }
    ASSERT_TRUE(s.start().ok);
    ASSERT_EQ(s.drawer.asked.size(), 1u);
    EXPECT_EQ(s.drawer.asked[0].kind, 'W');
    Init0();
    std::filesystem::remove(globals().settingsPath());
    ASSERT_TRUE(s.start().ok);  // data but no settings: said, and the file is made again
    EXPECT_EQ(s.drawer.asked.size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(globals().settingsPath()));
}

TEST(Startup, ConsoleMarkerEndsTheProgramWithoutAConsole) {
    Site s;
    std::filesystem::create_directories(s.dir.path() / "site");
    std::ofstream(s.dir.path() / "site" / "sysinit.exe") << "";
    InitResult r = s.start();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(std::filesystem::exists(s.dir.path() / "site" / "sysinit.exe"));  // nothing pretended
    ASSERT_EQ(s.drawer.asked.size(), 1u);
    EXPECT_EQ(r.said, Outcome::warning("維護主控台尚未提供,無法執行維護;請移除 sysinit.exe 後再啟動本系統"));
    // With a console nobody signed in to, the marker stays; after it ran, it is taken away.
    int ran = 0;
    bool signedIn = false;
    StartupHooks hooks;
    hooks.zdtool = [&] {
        ++ran;
        return signedIn;
    };
    setStartupHooks(hooks);
    r = s.start();
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.consoleRan);
    EXPECT_FALSE(r.said);  // the console said what it had to
    EXPECT_TRUE(std::filesystem::exists(s.dir.path() / "site" / "sysinit.exe"));
    signedIn = true;
    r = s.start();
    setStartupHooks({});
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.consoleRan);
    EXPECT_EQ(ran, 2);
    EXPECT_FALSE(std::filesystem::exists(s.dir.path() / "site" / "sysinit.exe"));
}

// What the start has to say or ask goes through the tell the program hands in, in order and with
// the answer it gives; none of it goes to a box past it.
TEST(Startup, SaysAndAsksOnlyThroughTheTellItIsGiven) {
    hdtest::TempDir dir;
    hdtest::ScriptedDrawer drawer;
    std::vector<Outcome> told;
    const Tell record = [&](const Outcome& o) {
        told.push_back(o);
        return o.kind == Outcome::Kind::YesNo ? kNo : kOk;
    };
    const fs::path w = dir.path() / "site";
    setDataCatalogue(&schema::catalogue());
    ASSERT_TRUE(Init1(w, Program::Hourdesk, record).ok);
    EXPECT_TRUE(told.empty());  // a new folder: nothing to say
    globals().flags.setNmark("", 105, 1, "0");
    EXPECT_FALSE(startupSteps("9.9", record));  // the upgrade, declined
    Init0();
    fs::permissions(w, fs::perms::group_read | fs::perms::others_read, fs::perm_options::add);
    ASSERT_TRUE(Init1(w, Program::Hourdesk, record).ok);
    Init0();

    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[0], Outcome::of(Outcome::Kind::YesNo, "請確認已先作備份及所有使用者已離線,是否繼續"));
    EXPECT_EQ(told[1], Outcome::info("請重新確認後再執行本系統!"));
    EXPECT_EQ(told[2].kind, Outcome::Kind::Info);
    EXPECT_EQ(told[2].message.rfind("下列資料夾與檔案原本電腦的其他使用者也能讀取", 0), 0u)
        << told[2].message;
    EXPECT_NE(told[2].message.find(w.string()), std::string::npos) << told[2].message;
    EXPECT_TRUE(drawer.asked.empty());
    EXPECT_TRUE(drawer.texts.empty());
}

TEST(Startup, StepsBeforeLogin) {
    Site s;
    ASSERT_TRUE(s.start().ok);
    Globals& g = globals();
    struct Path {
        std::string stored, after;
    };
    for (const Path& p :
         {Path{"data;jpg", "data;jpg;prg;rpt;form;upt;lib"}, Path{"data;jpg;prg", "data;jpg;prg"}}) {
        g._xsyspath = p.stored;
        ASSERT_TRUE(startupSteps("1.0", &hd::ui::showOutcome));
        EXPECT_EQ(g._xsyspath, p.after) << p.stored;
    }
    EXPECT_EQ(g.getmark(113, 1), "1");
    EXPECT_EQ(g.getmark(61, 1), "1");
    EXPECT_EQ(g._xformrgb, Decimal(208 + 256 * 222 + 65536 * 253));

    std::ofstream(g.workDir / "Webapi.dat") << "https://api.example/ws\n";
    std::ofstream(g.workDir / "Scr_data.dbf") << "x";
    ASSERT_TRUE(startupSteps("1.0", &hd::ui::showOutcome));
    EXPECT_EQ(g._xwebapi, "https://api.example/ws\n");
    EXPECT_FALSE(std::filesystem::exists(g.workDir / "Scr_data.dbf"));

    // The version upgrade: asked only with string 1 position 105 '0' and a new version.
    g.flags.setNmark("", 105, 1, "0");
    g._xoldverno = "1.0";
    size_t before = s.drawer.asked.size();
    EXPECT_TRUE(startupSteps("1.0", &hd::ui::showOutcome));
    EXPECT_EQ(s.drawer.asked.size(), before);
    s.drawer.answers = {kNo};
    EXPECT_FALSE(startupSteps("1.1", &hd::ui::showOutcome));
    EXPECT_EQ(s.drawer.asked.back().text, "請重新確認後再執行本系統!");
    bool ran = false;
    StartupHooks hooks;
    hooks.autondx = [&] {
        ran = true;
        return false;  // quit without an update: the file already is this version's
    };
    setStartupHooks(hooks);
    s.drawer.answers = {kYes};
    EXPECT_TRUE(startupSteps("1.1", &hd::ui::showOutcome));
    setStartupHooks({});
    EXPECT_TRUE(ran);
    EXPECT_EQ(g._xoldverno, "1.1");
    EXPECT_EQ(s.drawer.asked.back().text, "版本已更新為1.1");
}

TEST(Startup, LayoutModes) {
    struct Case {
        int width, display, mode, help;
    };
    const Case cases[] = {{1366, 1366, 1, 1366}, {1920, 1280, 1, 1366}, {1280, 1920, 4, 1280},
                          {1288, 1280, 4, 1280}, {1288, 1920, 2, 1288}, {1100, 1920, 3, 1024},
                          {1101, 1920, 1, 1366}, {1287, 1920, 1, 1366}, {1024, 1024, 3, 1024}};
    for (const auto& c : cases)
        EXPECT_EQ(layoutMode(c.width, c.display), (std::pair<int, int>{c.mode, c.help}))
            << c.width << "/" << c.display;
}

TEST(Tables, TempNamesWorkTablesAndOpening) {
    Site s;
    ASSERT_TRUE(s.start().ok);
    Globals& g = globals();
    std::string a = tempfile('C'), b = tempfile('C');
    EXPECT_NE(a, b);
    EXPECT_EQ(b.size(), 10u);
    EXPECT_EQ(b[0], '_');
    EXPECT_EQ(g._xalias, b);
    std::string f = tempfile('F');
    EXPECT_EQ(f, (g.tempDir() / g._xalias).string());
    g.flags.setNmark("0", 195, 1, "!");
    std::string t = tempfile('C');
    EXPECT_EQ(t.size(), 16u);
    g.flags.setNmark("0", 195, 1, "0");

    db::DataSession& ss = *g.session;
    openfile(ss, "SALES", &ui::showOutcome);
    db::Cursor* w =
        createdbf(ss, f, {"會員 C(10)", "amt N(13,3)", "day D(8)", "n I", "note M"}, &ui::showOutcome);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ss.selected(), "sales");  // the alias selected before
    EXPECT_EQ(w->def().field("amt")->typeText(), "N(13,3)");
    std::vector<Outcome> told;
    const Tell tell = [&](const Outcome& o) { return told.push_back(o), kOk; };
    EXPECT_EQ(createdbf(ss, tempfile('F'), {"amt N(13,3)", "bad clause here"}, tell), nullptr);
    EXPECT_EQ(told, std::vector<Outcome>{Outcome::warning("工作檔欄位定義錯誤:bad clause here")});
    std::ofstream(f + ".csv") << "x";
    std::ofstream(g.tempDir() / "other.csv") << "x";
    erasetemp(ss, g._xalias.empty() ? f : f);  // a path: the caller closed the table itself
    ss.close(std::filesystem::path(f).filename().string());
    erasetemp(ss, f);
    EXPECT_FALSE(std::filesystem::exists(f + ".csv"));
    EXPECT_TRUE(std::filesystem::exists(g.tempDir() / "other.csv"));
    std::filesystem::remove(g.tempDir() / "other.csv");

    // openonly refuses a name this session has open; openfile reports a missing table.
    size_t asked = s.drawer.asked.size();
    EXPECT_EQ(openonly(ss, "SALES", &ui::showOutcome), nullptr);
    EXPECT_EQ(s.drawer.asked.back().text, "檔案使用中(SALES)");
    EXPECT_EQ(openfile(ss, "NOSUCH", &ui::showOutcome), nullptr);
    EXPECT_EQ(s.drawer.asked.size(), asked + 2);
    ss.close("SALES");
    EXPECT_NE(openonly(ss, "SALES", &ui::showOutcome), nullptr);
}

TEST(Tables, CounterLockTakesAndReleases) {
    Site s;
    ASSERT_TRUE(s.start().ok);
    Globals& g = globals();
    db::Cursor* seq = openfile(*g.session, "SEQNO", &ui::showOutcome);
    ASSERT_NE(seq, nullptr);
    ASSERT_TRUE(appenddb(*seq, *g.data));
    seq->replace("outseqno", db::Value("A0000001"));
    unlockdb(*g.data);
    EXPECT_EQ(g.data->depth(), 0);
    // Another station holds the file lock: the user is told, may retry, and may give up.
    auto other = db::Database::open((g.dataDir() / "hourdesk.db").string(), schema::catalogue());
    ASSERT_TRUE(other->begin());
    g.data->setLockAttemptMs(20);
    s.drawer.answers = {kRetry, kCancel};
    EXPECT_FALSE(lockfdb(*g.data, true));
    ASSERT_EQ(s.drawer.asked.size(), 2u);
    EXPECT_EQ(s.drawer.asked[0].text, "目前檔案被鎖定,請重試");
    other->commit();
    EXPECT_TRUE(lockrdb(*seq, *g.data));
    EXPECT_EQ(seq->str("outseqno"), "A0000001");
    unlockdb(*g.data);
}

// The program's Tell as a lock test scripts it: what it was told, the answers it gives in turn (OK
// when none is left), and what happens as each question stands.
struct LockAnswers {
    std::vector<Outcome> told;
    std::deque<int> answers;
    std::function<void()> onAsk;
    Tell tell() {
        return [this](const Outcome& o) {
            told.push_back(o);
            if (onAsk) onAsk();
            const int a = answers.empty() ? kOk : answers.front();
            if (!answers.empty()) answers.pop_front();
            return a;
        };
    }
};

TEST(Tables, LockQuestionIsTheProgramsTell) {
    // The program's Tell answers every lock question; the drawer is there only so that someone
    // could answer, and is never asked itself.
    LockAnswers q;
    auto& [told, answers, onAsk] = q;
    Site s;
    ASSERT_TRUE(s.start(Program::Hourdesk, q.tell()).ok);
    Globals& g = globals();
    db::Cursor* seq = openfile(*g.session, "SEQNO", &ui::showOutcome);
    ASSERT_NE(seq, nullptr);
    auto other = db::Database::open((g.dataDir() / "hourdesk.db").string(), schema::catalogue());
    g.data->setLockAttemptMs(20);
    const Outcome fileMayStop = Outcome::of(Outcome::Kind::RetryCancel, "目前檔案被鎖定,請重試");
    const Outcome recordMayStop = Outcome::of(Outcome::Kind::RetryCancel, "目前記錄被鎖定,請重試");
    const Outcome fileMustWait = Outcome::info("目前檔案被鎖定,請重試");
    const Outcome recordMustWait = Outcome::info("目前記錄被鎖定,請重試");
    struct Case {
        const char* what;
        std::function<bool()> take;
        std::deque<int> answers;
        bool releaseOnSecondAsk;  // the other station lets go while the second question stands
        bool taken;
        std::vector<Outcome> told;
    };
    const std::function<bool()> fileMayGiveUp = [&] { return lockfdb(*g.data, true); };
    const std::function<bool()> recordMayGiveUp = [&] { return lockrdb(*seq, *g.data, true); };
    const std::function<bool()> fileMustHave = [&] { return lockfdb(*g.data); };
    const std::function<bool()> heldRecordMustHave = [&] {
        HeldLock lock(*g.data);
        if (!lock.appenddb(*seq)) return false;
        lock.unlockdb();
        return true;
    };
    const std::function<bool()> save = [&] { return g.data->begin(); };
    const std::vector<Case> cases = {
        {"file, may stop", fileMayGiveUp, {kRetry, kCancel}, false, false, {fileMayStop, fileMayStop}},
        {"record, may stop", recordMayGiveUp, {kRetry, kRetry}, true, true, {recordMayStop, recordMayStop}},
        {"file, must wait", fileMustHave, {}, true, true, {fileMustWait, fileMustWait}},
        {"held record, must wait", heldRecordMustHave, {}, true, true, {recordMustWait, recordMustWait}},
        {"a save's own wait", save, {kCancel}, false, false, {fileMayStop}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(other->begin()) << c.what;
        told.clear();
        answers = c.answers;
        onAsk = [&, release = c.releaseOnSecondAsk] {
            if (release && told.size() == 2 && other->depth() > 0) other->commit();
        };
        EXPECT_EQ(c.take(), c.taken) << c.what;
        EXPECT_EQ(told, c.told) << c.what;
        if (other->depth() > 0) other->commit();
        if (g.data->depth() > 0) unlockdb(*g.data);
        EXPECT_EQ(g.data->depth(), 0) << c.what;
    }
    EXPECT_TRUE(s.drawer.asked.empty());

    // With nobody to answer, a caller that may stop stops unasked; the program's question is back in
    // force after each lock procedure.
    onAsk = nullptr;
    ASSERT_TRUE(other->begin());
    told.clear();
    setMessageDrawer(nullptr);
    EXPECT_FALSE(lockfdb(*g.data, true));
    EXPECT_FALSE(g.data->begin());
    setMessageDrawer(&s.drawer);
    EXPECT_TRUE(told.empty());
    EXPECT_NE(g.data->lockWait().target<LockQuestion>(), nullptr);
    other->commit();
}

// A task writing on the companion connection meets another station's lock: the program's question
// is asked on the window's thread, in the same words as the window's own saves, and its answer holds.
TEST(Tables, AWriteOnTheCompanionAsksTheLockQuestionOnTheWindowsThread) {
    LockAnswers q;
    auto& [told, answers, onAsk] = q;
    bool offWindowThread = false;
    const std::thread::id window = std::this_thread::get_id();
    Site s;
    const Tell answer = q.tell();
    ASSERT_TRUE(s.start(Program::Hourdesk, [&](const Outcome& o) {
                     offWindowThread |= std::this_thread::get_id() != window;
                     return answer(o);
                 }).ok);
    Globals& g = globals();
    auto other = db::Database::open((g.dataDir() / "hourdesk.db").string(), schema::catalogue());
    g.data->setLockAttemptMs(20);
    const Outcome fileMayStop = Outcome::of(Outcome::Kind::RetryCancel, "目前檔案被鎖定,請重試");
    const Outcome fileMustWait = Outcome::info("目前檔案被鎖定,請重試");
    struct Case {
        const char* what;
        std::function<bool(db::Database&)> take;
        std::deque<int> answers;
        bool taken;
        std::vector<Outcome> told;
    };
    const std::vector<Case> cases = {
        {"a save's wait, retried",
         [](db::Database& c) { return c.begin(); },
         {kRetry, kRetry},
         true,
         {fileMayStop, fileMayStop}},
        {"a save's wait, given up",
         [](db::Database& c) { return c.begin(); },
         {kCancel},
         false,
         {fileMayStop}},
        {"the file lock, waited for",
         [](db::Database& c) { return lockfdb(c); },
         {},
         true,
         {fileMustWait, fileMustWait}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(other->begin()) << c.what;
        told.clear();
        answers = c.answers;
        onAsk = [&] {
            if (told.size() == 2 && other->depth() > 0) other->commit();  // the other station lets go
        };
        bool taken = false;
        Task task("lock");
        ASSERT_TRUE(onCompanion(task, *g.data, [&](db::Database& companion, TaskControl&) {
            taken = c.take(companion);
            if (companion.depth() > 0) companion.rollback();
        })) << c.what;
        EXPECT_EQ(taken, c.taken) << c.what;
        EXPECT_EQ(told, c.told) << c.what;
        if (other->depth() > 0) other->commit();
    }
    EXPECT_FALSE(offWindowThread);
}

TEST(Lookup, FieldByKeyLeavesTheCallerSelected) {
    Site s;
    ASSERT_TRUE(s.start().ok);
    db::DataSession& ss = *globals().session;
    db::Cursor& ctm = ss.use("CTM");
    for (auto [no, name] : {std::pair{"M001", "王小明"}, {"M002", "李大華"}}) {
        ctm.appendBlank();
        ctm.replace("ctmno", db::Value(no));
        ctm.replace("ctmname", db::Value(name));
    }
    ctm.goTop();
    ctm.deleteRow();  // a marked row is never found
    ss.use("SALES");
    EXPECT_EQ(getfldname(ss, db::Value("M002  "), "CTM", "ctmno", "ctmname").text(), "李大華");
    EXPECT_EQ(ss.selected(), "sales");
    EXPECT_EQ(ss.at("CTM").str("ctmno"), "M002");  // left on the row found
    EXPECT_EQ(getfldname(ss, db::Value("M001"), "CTM", "ctmno", "ctmname").text(), "");
    EXPECT_TRUE(ss.at("CTM").eof());
    EXPECT_EQ(getfldname(ss, db::Value("M009"), "CTM", "ctmno", "birthdate").date(), Date());
    EXPECT_TRUE(getfldname(ss, db::Value("M009"), "CTM", "ctmno", "point").number().isZero());
    EXPECT_EQ(getname(ss, db::Value("M002"), "CTM", "ctmno", "ctmname").text(), "李大華");
    EXPECT_EQ(ss.selected(), "sales");
    EXPECT_EQ(getname(ss, db::Value("M002"), "CTM", "ctmno", "ctmname", "CTM").text(), "李大華");
    EXPECT_EQ(ss.selected(), "ctm");

    ss.select("");
    getfldname(ss, db::Value("M002"), "CTM", "ctmno", "ctmname");
    EXPECT_EQ(ss.selected(), "ctm");  // none was selected: the looked-up alias stays

    for (auto [no, name] : {std::pair{"M003", "A"}, {"M0031", "B"}, {"M004", "C"}}) {
        ctm.appendBlank();
        ctm.replace("ctmno", db::Value(no));
        ctm.replace("ctmname", db::Value(name));
    }
    const int nameWidth = ctm.def().field("ctmname")->width();
    EXPECT_EQ(getbfldname(ss, "M003", "CTM", "ctmno", "ctmname", 'C', 1).text(), cp950::pad("A", nameWidth));
    EXPECT_EQ(getbfldname(ss, "M003", "CTM", "ctmno", "ctmname", 'C', 3).text(),
              cp950::pad("A", nameWidth) + "," + cp950::pad("B", nameWidth) + ",");
    EXPECT_EQ(getbfldname(ss, " ", "CTM", "ctmno", "ctmname", 'C', 3).text(), "");
    EXPECT_EQ(getmemotrim(" a\r\nb\nc "), "abc");
}

TEST(AuditLog, RowsCommandsAndSwitch) {
    Site s;
    ASSERT_TRUE(s.start().ok);
    Globals& g = globals();
    g.flags.setNmark("", 104, 1, "0");
    insertlog("會員資料", "", "NEWBTN", "", "");
    EXPECT_FALSE(auditTableExists());  // off: the table is not touched
    g.flags.setNmark("", 104, 1, "1");
    g._xnowuser = "A01";
    insertlog("會員資料", "M001", "  savebtn ", "mark", "", "", "DBF", "long remark");
    insertlog("會員資料", "M001", "ctm", "", "note");
    g.flags.setNmark("0", 97, 1, "!");
    insertlog("Members", "", "SAVEBTN", "", "");
    db::DataSession& fs = *g.freeSession;
    db::Cursor& c = fs.use("SYSZDLOG");
    ASSERT_EQ(c.recCount(), 3);
    c.goTop();
    EXPECT_EQ(c.str("cmdname"), "存檔");
    EXPECT_EQ(c.str("dbuser"), "A01");
    EXPECT_EQ(c.str("rem"), "long remark");
    EXPECT_EQ(c.str("transnote"), g._xtoday.dtos() + "/" + g._xsysrunid);  // 19 places with an empty note
    c.skip();
    EXPECT_EQ(c.str("cmdname"), "ctm");
    EXPECT_EQ(c.str("transnote"), (g._xtoday.dtos() + "/note" + g._xsysrunid).substr(0, 20));
    c.skip();
    EXPECT_EQ(c.str("cmdname"), "Save");
}

long long countOf(db::Database& d, const char* sql) {
    long long n = -1;
    d.query(hdtest::sql(sql), {}, [&](const db::RowReader& r) {
        n = r.int64(0);
        return false;
    });
    return n;
}

// Another station holding the audit table as its archive does, until it is sent a line.
void holdAuditTable(QProcess& other) {
    other.start(QString::fromStdString((hdtest::binDir() / "audit_child").string()),
                {QString::fromStdString(globals().workDir.string())});
    ASSERT_TRUE(other.waitForReadyRead(20000)) << other.readAllStandardError().toStdString();
    ASSERT_EQ(other.readLine().trimmed().toStdString(), "held");
}

void releaseAuditTable(QProcess& other) {
    other.write("go\n");
    other.closeWriteChannel();
    ASSERT_TRUE(other.waitForFinished(20000));
    EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
}

TEST(AuditLog, ArchiveOnlyPastTenThousandAndKeepsEarlierFiles) {
    Site s;
    ASSERT_TRUE(s.start().ok);
    Globals& g = globals();
    g.flags.setNmark("", 104, 1, "1");
    Crtzdlog();
    auto fill = [&](int n) {
        g.free->begin();
        for (int i = 0; i < n; ++i)
            g.free->execute("INSERT INTO \"SYSZDLOG\" (\"sysname\", \"_del\") VALUES (?, ?)",
                            {std::string("w") + std::to_string(i), int64_t{i < 5 ? 1 : 0}});
        g.free->commit();
    };
    std::vector<Outcome> said;
    const Tell tell = [&](const Outcome& o) {
        said.push_back(o);
        return o.kind == Outcome::Kind::YesNo ? int{kYes} : 0;
    };
    fill(10000);
    EXPECT_TRUE(archiveAuditLog(tell).empty());
    EXPECT_TRUE(said.empty());
    fill(1);  // 10,001 rows, six of them marked deleted
    std::filesystem::path f = archiveAuditLog(tell);
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(
        said,
        (std::vector<Outcome>{Outcome::of(Outcome::Kind::TextNote, "封存異動記錄檔中,請稍後.........")}));
    std::ifstream in(f);
    int lines = 0;
    std::string line, head;
    std::getline(in, head);
    while (std::getline(in, line)) ++lines;
    EXPECT_EQ(lines, 10001 - 6);
    EXPECT_EQ(head.substr(0, 17), "datadate,sysname,");
    EXPECT_EQ(head.find("rem,"), std::string::npos);
    long long left = -1;
    g.free->query("SELECT COUNT(*) FROM \"SYSZDLOG\"", {}, [&](const db::RowReader& r) {
        left = r.int64(0);
        return false;
    });
    EXPECT_EQ(left, 0);
    // A second archive in the same hour keeps the first file.
    fill(10001);
    std::filesystem::path f2 = archiveAuditLog(tell);
    ASSERT_FALSE(f2.empty());
    EXPECT_NE(f2, f);
    EXPECT_TRUE(std::filesystem::exists(f));
    // While another station holds the table the user is asked; Yes puts the archive off.
    fill(10001);
    QProcess other;
    holdAuditTable(other);
    said.clear();
    EXPECT_TRUE(archiveAuditLog(tell).empty());
    EXPECT_EQ(said,
              (std::vector<Outcome>{
                  Outcome::of(Outcome::Kind::TextNote, "封存異動記錄檔中,請稍後........."),
                  Outcome::of(Outcome::Kind::YesNo, "異動記錄檔使用中無法封存,下次封存(是)或要等待(否)")}));
    releaseAuditTable(other);
    EXPECT_EQ(countOf(*g.free, "SELECT COUNT(*) FROM SYSZDLOG"), 10001);
}

}  // namespace

namespace {

TEST(AuditLog, OlderLayoutIsBroughtUpToDateKeepingItsRows) {
    Site s;
    ASSERT_TRUE(s.start().ok);
    Globals& g = globals();
    // An audit table of an earlier layout: no remark column.
    g.free->execute("DROP TABLE IF EXISTS \"SYSZDLOG\"");
    g.free->execute(
        "CREATE TABLE \"SYSZDLOG\" (\"_recno\" INTEGER PRIMARY KEY, \"_del\" INTEGER NOT NULL DEFAULT 0, "
        "\"datadate\" TEXT NOT NULL DEFAULT '', \"sysname\" TEXT NOT NULL DEFAULT '', \"transnote\" TEXT NOT "
        "NULL DEFAULT '')");
    g.free->execute("INSERT INTO \"SYSZDLOG\" (\"sysname\", \"transnote\") VALUES ('old row', '20240101/x')");
    g.flags.setNmark("", 104, 1, "1");
    ASSERT_TRUE(hdtest::saveSettings(g.settingsPath(), g));
    Init0();
    ASSERT_TRUE(s.start().ok);
    EXPECT_TRUE(globals().free->tableMatches("SYSZDLOG"));
    db::Cursor& c = globals().freeSession->use("SYSZDLOG");
    ASSERT_EQ(c.recCount(), 1);
    EXPECT_EQ(c.str("sysname"), "old row");
    EXPECT_EQ(c.str("transnote"), "20240101/x");
    EXPECT_EQ(c.str("rem"), "");
}

}  // namespace

namespace {

TEST(AuditLog, OneStatementARowAndAnotherStationsArchiveNeverTakesAWindowDown) {
    Site s;
    ASSERT_TRUE(s.start().ok);
    Globals& g = globals();
    g.flags.setNmark("", 104, 1, "1");
    Crtzdlog();
    // A row is one statement: nothing updates it after it went in.
    g.free->execute("CREATE TABLE upd_seen (n INTEGER)");
    g.free->execute(
        "CREATE TRIGGER zdlog_upd AFTER UPDATE ON \"SYSZDLOG\" BEGIN INSERT INTO upd_seen VALUES (1); END");
    insertlog("會員資料", "M001", "SAVEBTN", "", "");
    EXPECT_EQ(countOf(*g.free, "SELECT COUNT(*) FROM upd_seen"), 0);
    ASSERT_EQ(countOf(*g.free, "SELECT COUNT(*) FROM SYSZDLOG"), 1);

    // Another station holds the table for its archive: windows open on, their rows wait.
    QProcess other;
    holdAuditTable(other);
    EXPECT_NO_THROW(insertlog("商品資料", "G1", "ABORTBTN", "", ""));
    EXPECT_NO_THROW(insertlog("商品資料", "G2", "cmdquit", "", ""));
    EXPECT_EQ(countOf(*g.free, "SELECT COUNT(*) FROM SYSZDLOG"), 1);
    releaseAuditTable(other);
    // Kept rows are written at the end of the run, before anything else, in their order.
    Init0();
    ASSERT_TRUE(s.start().ok);
    globals().flags.setNmark("", 104, 1, "1");
    insertlog("商品資料", "G3", "SAVEBTN", "", "");
    std::vector<std::string> docs;
    globals().free->query("SELECT tradeno FROM SYSZDLOG ORDER BY _recno", {}, [&](const db::RowReader& r) {
        docs.push_back(r.text(0));
        return true;
    });
    EXPECT_EQ(docs, (std::vector<std::string>{"M001", "G1", "G2", "G3"}));
}

TEST(Globals, TypedAndScannedDatesReadOrAreRefusedClearly) {
    Site s;
    ASSERT_TRUE(s.start().ok);
    Globals& g = globals();
    struct Case {
        const char* format;
        std::string text;
        std::string iso;  // or, for a refusal, the message
    };
    const Case cases[] = {
        {"0", "113.5.7", "2024-05-07"},
        {"0", "113年5月7日", "2024-05-07"},
        {"0", " 113/05/07 ", "2024-05-07"},
        {"0", "1000.01.01", "2911-01-01"},  // Taiwan years of four digits are still Taiwan years
        {"0", "", ""},
        {"0", "  .  .  ", ""},
        {"0", "12345678901.1.1", "W日期格式錯誤:12345678901.1.1(請依 民國年.月.日 輸入)"},
        {"0", "99999999999999999999", "W日期格式錯誤:99999999999999999999(請依 民國年.月.日 輸入)"},
        {"0", "1130507", "W日期格式錯誤:1130507(請依 民國年.月.日 輸入)"},
        {"0", "A113B05C07", "W日期格式錯誤:A113B05C07(請依 民國年.月.日 輸入)"},
        {"0", "113.02.30", "W日期不存在:113.02.30(請依 民國年.月.日 輸入)"},
        {"0", "0.1.1", "W日期不存在:0.1.1(請依 民國年.月.日 輸入)"},
        {"0", "113.123.1", "W日期格式錯誤:113.123.1(請依 民國年.月.日 輸入)"},
        {"2", "2024/05/07", "2024-05-07"},
        {"1", "05/07/2024", "2024-05-07"},
        {"3", "07-05-2024", "2024-05-07"},
        {"2", "20241/05/07", "W日期格式錯誤:20241/05/07(請依 年/月/日 輸入)"},
        {"1", "13/01/2024", "W日期不存在:13/01/2024(請依 月/日/年 輸入)"},
    };
    for (const Case& c : cases) {
        g.flags.setNmark("", 31, 1, c.format);
        Outcome why;
        std::optional<Date> d;
        ASSERT_NO_THROW(d = g.parseDate(c.text, &why)) << c.text;
        if (c.iso.rfind("W", 0) == 0) {
            EXPECT_FALSE(d) << c.text;
            EXPECT_EQ(why, Outcome::fromText(c.iso));
        } else {
            ASSERT_TRUE(d) << c.text << ": " << why.message;
            EXPECT_EQ(d->toIso(), c.iso) << c.text;
        }
    }
    // What is shown reads back as the same date, in every form.
    for (const char* f : {"0", "1", "2", "3"}) {
        g.flags.setNmark("", 31, 1, f);
        for (Date d : {*Date::fromYmd(2024, 5, 7), *Date::fromYmd(1912, 1, 1), *Date::fromYmd(2911, 1, 1),
                       *Date::fromYmd(9999, 12, 31)})
            EXPECT_EQ(g.parseDate(g.showDate(d)), d) << f << " " << g.showDate(d);
    }
}

TEST(Startup, SiteFilesAlongTheSearchPathAndTheStartOfTheRun) {
    Site s;
    unloadKeyboardLayouts();
    EXPECT_FALSE(winapiDeclared());
    ASSERT_TRUE(s.start().ok);
    EXPECT_TRUE(winapiDeclared());  // the code-page tables, at every start
    EXPECT_EQ(activeKeyboardLayout(), 0u) << "string 0 position 129 is not '!'";
    globals().flags.setNmark("0", 129, 1, "!");
    ASSERT_TRUE(hdtest::saveSettings(globals().settingsPath(), globals()));
    Init0();
    ASSERT_TRUE(s.start().ok);  // a new start: new globals
    EXPECT_EQ(activeKeyboardLayout(), kLayoutChineseTW);

    // Webapi.dat in any case, in a folder of the search path.
    std::ofstream(globals().workDir / "prg" / "WEBAPI.DAT") << "https://api.example/ws";
    ASSERT_TRUE(startupSteps("1.0", &hd::ui::showOutcome));
    EXPECT_EQ(globals()._xwebapi, "https://api.example/ws");
    EXPECT_TRUE(globals()._xwebapiSet);

    // The site's own folders, in the order of `_xsyspath`, after the working folder.
    Globals& h = globals();
    const std::filesystem::path own = s.dir.path() / "sitefiles";
    std::filesystem::create_directories(own);
    std::filesystem::create_directories(h.workDir / "more");
    h._xsyspath = " more ; " + own.string() + ";prg";
    EXPECT_EQ(searchPath(),
              (std::vector<std::filesystem::path>{h.workDir, h.workDir / "more", own, h.workDir / "prg"}));
    std::ofstream(own / "scr_Members") << "x";
    std::ofstream(h.workDir / "prg" / "SCR_MEMBERS.js") << "x";
    std::ofstream(h.workDir / "prg" / "ex_sales.js") << "x";
    std::ofstream(h.workDir / "prg" / "ex_sales.txt") << "x";
    std::ofstream(h.workDir / "prg" / "ex_salesman.js") << "x";
    EXPECT_EQ(findSiteFile("Scr_members"), own / "scr_Members");
    EXPECT_EQ(findSiteFile("scr_members.JS"), h.workDir / "prg" / "SCR_MEMBERS.js");
    EXPECT_EQ(findSiteFiles("EX_SALES"),
              (std::vector<std::filesystem::path>{h.workDir / "prg" / "ex_sales.js",
                                                  h.workDir / "prg" / "ex_sales.txt"}));
    EXPECT_TRUE(findSiteFile("nothing").empty());
    unloadKeyboardLayouts();
}

}  // namespace
