// guestview as a real second process beside the cashier's writers in this one, on one working
// folder, watched through the hand-over tables, the lock file and its exit code.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

#include "../core/site.h"
#include "core/handover.h"
#include "core/settings_file.h"
#include "support/settings_access.h"
#include "support/test_access.h"

using namespace hd;
using namespace hd::core;

namespace {

QString guestview() {
    return QString::fromStdString((hdtest::binDir() / "guestview").string());
}

struct Site : hdtest::StartedSite {
    explicit Site(bool on = true) {
        Globals& g = globals();
        g.flags.setNmark("5", 178, 1, on ? "1" : "0");
        g.flags.setNmark("5", 179, 1, "0");
        g.flags.setNmark("5", 231, 5, "0.2");  // a fast refresh
        EXPECT_TRUE(hdtest::saveSettings(g.settingsPath(), g));
        // The display started detached by the counter tile inherits these.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("HD_HEADLESS_MESSAGES", "1");
        setDisplayProgram((hdtest::binDir() / "guestview").string());
    }
    ~Site() {
        // Leave no display behind.
        stopCustomerDisplay();
        waitFor([] { return !displayAlive(globals().workDir); });
        setDisplayProgram({});
    }
    std::unique_ptr<QProcess> start(const char* program = "guestview", const QString& shots = {}) {
        auto p = std::make_unique<QProcess>();
        auto env = QProcessEnvironment::systemEnvironment();
        if (!shots.isEmpty()) env.insert("HD_DISPLAY_SHOTS", shots);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HD_HEADLESS_MESSAGES", "1");
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(QString::fromStdString(dir.path().string()));
        p->start(QString::fromStdString((hdtest::binDir() / program).string()), {});
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    }
    static bool waitFor(const std::function<bool()>& done, int ms = 20000) {
        for (auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
             std::chrono::steady_clock::now() < until;
             std::this_thread::sleep_for(std::chrono::milliseconds(25)))
            if (done()) return true;
        return done();
    }
    db::Database& free() { return *globals().free; }
    int flag() { return readDisplayFlag(free()).value_or(-99); }
    long long count(const char* sql) { return hdtest::scalar(free(), sql); }
    bool running() { return displayAlive(globals().workDir) && flag() == 1; }
    std::string snapshot() {
        std::string s;
        for (const char* sql : {"SELECT * FROM SCR2_DATA", "SELECT * FROM SCR2_DATAI"})
            free().query(hdtest::sql(sql), {}, [&](const db::RowReader& x) {
                for (int i = 0; i < x.columnCount(); ++i) s += x.text(i) + "|";
                return true;
            });
        return s;
    }
};

HandoverLine line(int pkno, const char* qty) {
    return {pkno, "G", "", *Decimal::parse(qty), Decimal(10), Decimal()};
}

TEST(GuestviewProcess, StartsOnAFolderWithoutTablesShowsTheSaleAndStopsAtTheLoginExit) {
    Site s;
    ASSERT_FALSE(s.free().hasTable("SCR2_DATA"));
    auto child = s.start();
    ASSERT_TRUE(Site::waitFor([&] { return s.running(); })) << child->readAllStandardError().toStdString();
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM SCR2_DATA"), 1);

    // The cashier rings up two lines and cancels one: the display drops the marked line.
    LineSync sync{{line(1, "1"), line(2, "2")}, 1, 2, Decimal(30), std::nullopt};
    ASSERT_TRUE(syncLines(sync));
    sync.lines = {line(2, "2")};
    sync.current = 0;
    ASSERT_TRUE(syncLines(sync));
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM SCR2_DATAI"), 2);
    EXPECT_TRUE(Site::waitFor([&] { return s.count("SELECT COUNT(*) FROM SCR2_DATAI") == 1; }));
    EXPECT_EQ(child->state(), QProcess::Running);

    stopCustomerDisplay();
    ASSERT_TRUE(child->waitForFinished(10000));
    EXPECT_EQ(child->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child->exitCode(), 0);
    EXPECT_EQ(s.flag(), -1);
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM SCR2_DATAI"), 0);
    EXPECT_FALSE(displayAlive(globals().workDir));
}

TEST(GuestviewProcess, WithTheSwitchesOffItMakesTheTablesShowsNothingAndLeavesTheFlagAtMinusOne) {
    Site s(false);
    auto child = s.start();
    ASSERT_TRUE(child->waitForFinished(20000));
    EXPECT_EQ(child->exitCode(), 0);
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM SCR2_DATA"), 1);
    EXPECT_TRUE(s.free().hasTable("SCR2_DATAI"));
    EXPECT_EQ(s.flag(), -1);
    EXPECT_FALSE(displayAlive(globals().workDir));
}

TEST(GuestviewProcess, AKilledDisplayIsReplacedAndARunningOneIsLeftAlone) {
    Site s;
    auto child = s.start();
    ASSERT_TRUE(Site::waitFor([&] { return s.running(); }));
    child->kill();  // SIGKILL: no chance to set the flag
    ASSERT_TRUE(child->waitForFinished(10000));
    EXPECT_EQ(s.flag(), 1);
    EXPECT_FALSE(displayAlive(globals().workDir));

    // The counter tile does not trust the flag alone: it starts a new display.
    ASSERT_TRUE(showPayment(Decimal(9), Decimal(9), Decimal(0)));
    EXPECT_EQ(startCustomerDisplay(), DisplayStart::Started);
    ASSERT_TRUE(Site::waitFor([&] { return s.running(); }));
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM SCR2_DATA WHERE tamount = 0"), 1);

    // Pressed again while it runs: nothing started, nothing written.
    ASSERT_TRUE(showPayment(Decimal(12), Decimal(20), Decimal(8)));
    const std::string before = s.snapshot();
    EXPECT_EQ(startCustomerDisplay(), DisplayStart::Running);
    EXPECT_EQ(s.snapshot(), before);
}

TEST(GuestviewProcess, TablesThatCannotBeMadeAreSaidOnceWithANonZeroExit) {
    Site s;
    // Something else stands where the row table should be (root ignores folder permissions, so a
    // read-only folder is tried too where the tests do not run as root).
    s.free().execute("CREATE VIEW SCR2_DATA AS SELECT 1 AS x");
    auto child = s.start();
    ASSERT_TRUE(child->waitForFinished(20000));
    EXPECT_NE(child->exitCode(), 0);
    const QString err = QString::fromUtf8(child->readAllStandardError());
    EXPECT_EQ(err.count("警示視窗"), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("客戶顯示的交換資料表無法建立或寫入")) << err.toStdString();
    s.free().execute("DROP VIEW SCR2_DATA");

    if (::geteuid() != 0) {
        hdtest::TempDir ro;
        std::filesystem::permissions(ro.path(),
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        QProcess p;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HD_HEADLESS_MESSAGES", "1");
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(QString::fromStdString(ro.path().string()));
        p.start(guestview(), {});
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_NE(p.exitCode(), 0);
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()).count("警示視窗"), 1);
        std::filesystem::permissions(ro.path(), std::filesystem::perms::owner_all);
    }
}

TEST(GuestviewProcess, TheRestaurantDisplayIsTheOneDisplayWhileItRuns) {
    // Started as the table screen starts it: it takes the display's lock, so the counter tile starts
    // no second display beside it, and it stops as the cashier's display does.
    Site s;
    auto child = s.start("rnview2");
    ASSERT_TRUE(Site::waitFor([&] { return s.running(); })) << child->readAllStandardError().toStdString();
    EXPECT_EQ(startCustomerDisplay(), DisplayStart::Running);
    stopCustomerDisplay();
    ASSERT_TRUE(child->waitForFinished(10000));
    EXPECT_EQ(child->exitCode(), 0);
    EXPECT_FALSE(displayAlive(globals().workDir));
}

}  // namespace

TEST(GuestviewProcess, ShowsTheWeightsOfAWeighedPressWhileTheyStand) {
    Site s;
    const QString shots = QString::fromStdString((s.dir.path() / "shots").string());
    auto child = s.start("guestview", shots);
    ASSERT_TRUE(Site::waitFor([&] { return s.running(); })) << child->readAllStandardError().toStdString();
    auto shown = [&] {
        QFile f(shots + "/guestview.txt");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    LineSync sync{{line(1, "2.5")}, 0, 1, Decimal(25), std::nullopt};
    ASSERT_TRUE(syncLines(sync));
    ASSERT_TRUE(showWeighing("2.5(2斤8兩) X 10=25",
                             {Decimal(3), *Decimal::parse("0.5"), *Decimal::parse("2.5"), "斤"}));
    EXPECT_TRUE(Site::waitFor([&] { return shown().contains("wqty3=2.5斤"); })) << shown().toStdString();
    EXPECT_TRUE(shown().contains("wqty1=3斤\n"));
    EXPECT_TRUE(shown().contains("wqty2=0.5斤\n"));
    EXPECT_TRUE(shown().contains("scr_line2=2.5(2斤8兩) X 10=25"));
    // A write of the lines without a weighing takes them off.
    sync.lines.push_back(line(2, "1"));
    sync.current = 1;
    ASSERT_TRUE(syncLines(sync));
    EXPECT_TRUE(Site::waitFor([&] { return !shown().contains("wqty") && shown().contains("scr_line2=1 X"); }))
        << shown().toStdString();
    stopCustomerDisplay();
    ASSERT_TRUE(child->waitForFinished(10000));
}

namespace {

// A cashier program of the station, stood in for by a process that holds a cashier's mark in the
// working folder as the cashier does from its first hand-over on.
std::unique_ptr<QProcess> standInCashier(const std::filesystem::path& workDir) {
    auto p = std::make_unique<QProcess>();
    const std::filesystem::path mark = cashierMarkPath(workDir, 999999);
    const std::filesystem::path fresh = mark.parent_path() / ("." + mark.filename().string() + ".new");
    // The shell takes the lock on its own descriptor and becomes the sleep, so a kill of the process
    // lets the lock go as a cashier's death does; like a cashier it puts the mark in place locked.
    p->start("bash", {"-c", "exec 9>\"$1\" && flock -n 9 && mv -f \"$1\" \"$0\" && exec sleep 120",
                      QString::fromStdString(mark.string()), QString::fromStdString(fresh.string())});
    EXPECT_TRUE(p->waitForStarted(10000));
    EXPECT_TRUE(Site::waitFor([&] { return cashierAlive(workDir); }));
    return p;
}

}  // namespace

TEST(GuestviewProcess, AKilledCashiersSaleLeavesTheDisplayAndTheNextCashierTakesOverARunningOne) {
    Site s;
    const std::filesystem::path work = globals().workDir;
    auto cashier = standInCashier(work);
    auto child = s.start();
    ASSERT_TRUE(Site::waitFor([&] { return s.running(); })) << child->readAllStandardError().toStdString();

    // The sale as the cashier handed it over; this process lets its own mark go, so the stand-in is
    // the one cashier that lives.
    ASSERT_TRUE(syncLines({{line(1, "1"), line(2, "2")}, 1, 2, Decimal(30), std::nullopt}));
    ASSERT_TRUE(showPayment(Decimal(30), Decimal(50), Decimal(20)));
    releaseCashierMark();
    ASSERT_TRUE(cashierAlive(work));
    std::this_thread::sleep_for(std::chrono::milliseconds(600));  // three refreshes: the sale stays
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM SCR2_DATAI"), 2);

    cashier->kill();  // SIGKILL, as a cashier dies
    ASSERT_TRUE(cashier->waitForFinished(10000));
    EXPECT_TRUE(Site::waitFor([&] { return s.count("SELECT COUNT(*) FROM SCR2_DATAI") == 0; }));
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM SCR2_DATA WHERE tamount = 0"), 1);
    EXPECT_EQ(child->state(), QProcess::Running);  // back at its welcome screen, not ended
    stopCustomerDisplay();
    ASSERT_TRUE(child->waitForFinished(10000));

    // A display that never saw the cashier that wrote (started after it died) keeps the lines until
    // the next cashier's counter tile finds it running and takes it over from a blank row.
    ASSERT_TRUE(syncLines({{line(1, "3")}, 0, 1, Decimal(30), std::nullopt}));
    releaseCashierMark();
    auto second = s.start();
    ASSERT_TRUE(Site::waitFor([&] { return s.running(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM SCR2_DATAI"), 1);
    EXPECT_EQ(startCustomerDisplay(), DisplayStart::Running);
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM SCR2_DATAI"), 0);
    EXPECT_TRUE(cashierAlive(work));  // the new cashier's mark, held from its first hand-over
}

// A display whose cashier was killed goes on for the next cashier, which takes it over; when that
// cashier ends as a cashier ends, the display ends with it.
TEST(GuestviewProcess, ADisplayTakenOverEndsWithTheCashierThatTookItOver) {
    Site s;
    const std::filesystem::path work = globals().workDir;
    auto killed = standInCashier(work);
    auto child = s.start();
    ASSERT_TRUE(Site::waitFor([&] { return s.running(); }));
    ASSERT_TRUE(syncLines({{line(1, "1")}, 0, 1, Decimal(10), std::nullopt}));
    releaseCashierMark();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));  // the display has seen its cashier
    killed->kill();
    ASSERT_TRUE(killed->waitForFinished(10000));
    ASSERT_TRUE(Site::waitFor([&] { return s.count("SELECT COUNT(*) FROM SCR2_DATAI") == 0; }));
    EXPECT_EQ(startCustomerDisplay(), DisplayStart::Running);  // taken over
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_EQ(child->state(), QProcess::Running);
    endCashier();
    EXPECT_TRUE(child->waitForFinished(10000));
    EXPECT_FALSE(displayAlive(work));
}

// A display the counter tile started ends with the cashier that no longer needs it: one that ended
// before the display was up (the display's start must not take the flag back), and one whose
// second screen was switched off in the settings while the display ran, at the login exit and at
// the program's end alike.
TEST(GuestviewProcess, ADisplayEndsWithACashierThatEndedBeforeItWasUpOrSwitchedItOff) {
    Site s;
    const std::filesystem::path work = globals().workDir;
    ASSERT_EQ(startCustomerDisplay(), DisplayStart::Started);
    endCashier();  // at once: the display is still starting
    EXPECT_FALSE(Site::waitFor([&] { return s.flag() >= 0; }, 3000))
        << "the display's start took the flag back";
    EXPECT_FALSE(displayAlive(work));

    for (const auto& [how, end] : {std::pair<const char*, void (*)()>{"the login exit", &stopCustomerDisplay},
                                   {"the program's end", &endCashier}}) {
        ASSERT_EQ(startCustomerDisplay(), DisplayStart::Started) << how;
        ASSERT_TRUE(Site::waitFor([&] { return s.running(); })) << how;
        globals().flags.setNmark("5", 179, 1, "1");  // 不使用, saved in the advanced settings
        end();
        EXPECT_TRUE(Site::waitFor([&] { return !displayAlive(work); })) << how;
        EXPECT_EQ(s.flag(), -1) << how;
        globals().flags.setNmark("5", 179, 1, "0");
    }
}
