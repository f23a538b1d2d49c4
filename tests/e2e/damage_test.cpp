// The real program started on copies of one site whose data file is damaged: pages overwritten with
// noise at random, the root page of a table, the file cut short. Each start waits at the login for
// the check after start, signs in, leaves the menu and the program (damage_child.cpp). However the
// damage falls, the program ends by its own exit (never its fault's code 70, never a crash), and
// damage that the check can see is said on screen with the backup to restore.
#include <gtest/gtest.h>

#include <QProcess>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../core/scripted_drawer.h"
#include "core/accounts.h"
#include "core/backup.h"
#include "core/fatal.h"
#include "core/globals.h"
#include "core/handover.h"
#include "core/init.h"
#include "core/settings_file.h"
#include "platform/db/database.h"
#include "platform/db/engine.h"
#include "schema/schema.h"
#include "support/settings_access.h"
#include "support/tempdir.h"
#include "ui/forms/show_outcome.h"
#include "used_site.h"

namespace fs = std::filesystem;

namespace {

using hdtest::kPage;
using hdtest::rootPage;

std::string read(const fs::path& p) {
    return hdtest::readFile(p);
}

std::string prepare(const fs::path& folder, const fs::path& medium) {
    return hdtest::usedSite(folder, medium);
}

void overwrite(const fs::path& file, long long page, std::mt19937& noise) {
    hdtest::overwrite(file, (page - 1) * kPage, kPage, noise);
}

struct Damage {
    std::string what;
    std::function<void(const fs::path& file)> apply;
};

struct Start {
    Damage damage;
    fs::path folder;
    std::unique_ptr<QProcess> process;
};

// Starts `program` in each start's folder, four at a time, and hands each to `finish` in turn.
void startFourAtATime(std::vector<Start>& starts, const char* program, const QProcessEnvironment& env,
                      const std::function<void(Start&)>& finish) {
    size_t next = 0, done = 0;
    while (done < starts.size()) {
        while (next < starts.size() && next - done < 4) {
            Start& s = starts[next++];
            s.process = std::make_unique<QProcess>();
            s.process->setProcessEnvironment(env);
            s.process->setWorkingDirectory(QString::fromStdString(s.folder.string()));
            s.process->start(QString::fromStdString((hdtest::binDir() / program).string()), {});
        }
        finish(starts[done++]);
    }
}

}  // namespace

TEST(DamagedData, NoDamageEndsTheProgramAtItsStartAndWhatTheCheckSeesIsSaidWithTheBackup) {
    hdtest::TempDir base, medium;
    const fs::path site = base / "site";
    fs::create_directories(site);
    const std::string backup = prepare(site, medium.path());
    ASSERT_FALSE(backup.empty());
    const fs::path data = site / "data" / "hourdesk.db";
    const long long pages = static_cast<long long>(fs::file_size(data) / kPage);
    ASSERT_GT(pages, 50);

    std::vector<Damage> damages = {{"none", [](const fs::path&) {}}};
    for (const char* table : {"USERMARK", "SALES", "CTM", "GOODS", "_hd_schema"})
        damages.push_back({std::string("the root page of ") + table, [table](const fs::path& f) {
                               std::mt19937 noise(7);
                               overwrite(f, rootPage(f, table), noise);
                           }});
    damages.push_back({"the schema page", [](const fs::path& f) {
                           std::mt19937 noise(11);
                           std::fstream h(f, std::ios::in | std::ios::out | std::ios::binary);
                           h.seekp(100);  // the header stays, the catalogue of tables goes
                           std::string bytes(kPage - 100, '\0');
                           for (char& b : bytes) b = static_cast<char>(noise() & 0xFF);
                           h.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
                       }});
    for (double part : {0.1, 0.5, 0.9})
        damages.push_back(
            {"cut to " + std::to_string(static_cast<int>(part * 100)) + "%", [part](const fs::path& f) {
                 fs::resize_file(f, static_cast<uintmax_t>(fs::file_size(f) * part));
             }});
    for (unsigned seed = 1; seed <= 30; ++seed)
        damages.push_back({"random pages, seed " + std::to_string(seed), [seed, pages](const fs::path& f) {
                               std::mt19937 noise(seed);
                               const int n = 1 + static_cast<int>(noise() % 3);
                               for (int i = 0; i < n; ++i)
                                   overwrite(f, 2 + static_cast<long long>(noise() % (pages - 1)), noise);
                           }});

    // Four starts at a time, each on its own copy of the site.
    std::vector<Start> starts;
    for (size_t i = 0; i < damages.size(); ++i) {
        Start s{damages[i], base / ("start" + std::to_string(i)), nullptr};
        fs::copy(site, s.folder, fs::copy_options::recursive);
        s.damage.apply(s.folder / "data" / "hourdesk.db");
        starts.push_back(std::move(s));
    }
    auto finish = [&](Start& s) {
        SCOPED_TRACE(s.damage.what);
        ASSERT_TRUE(s.process->waitForFinished(90000)) << "still running";
        const std::string said = read(s.folder / "said.txt");
        const std::string log = read(s.folder / "hourdesk-error.log");
        EXPECT_EQ(s.process->exitStatus(), QProcess::NormalExit)
            << s.process->readAllStandardError().toStdString();
        EXPECT_NE(s.process->exitCode(), hd::core::kFatalExit) << log << said;
        EXPECT_TRUE(s.process->exitCode() == 0 || s.process->exitCode() == 1) << s.process->exitCode() << "\n"
                                                                              << log << said;
        const std::string check = hd::db::fullCheckFile((s.folder / "data" / "hourdesk.db").string());
        if (s.damage.what == "none") {
            EXPECT_EQ(s.process->exitCode(), 0);
            EXPECT_EQ(said.find("損毀"), std::string::npos) << said;
        } else if (check != "ok") {
            // What the check finds is said, with the backup to restore; nothing in the English of the
            // engine alone.
            EXPECT_NE(said.find("已損毀"), std::string::npos) << said << log;
            EXPECT_NE(said.find("以最近的備份還原:" + backup), std::string::npos) << said;
        }
        s.process.reset();
    };
    startFourAtATime(starts, "e2e_damage_child", QProcessEnvironment::systemEnvironment(), finish);
}

// The customer display started on copies of a site whose exchange file (hdfree.db) or working
// folder is damaged. However the damage falls, the display stands or ends by its own exit (never
// its fault's code 70, never a crash), and an end for the damage says why.
TEST(DamagedData, NoDamageEndsTheCustomerDisplayAtItsStart) {
    hdtest::TempDir base, medium;
    const fs::path site = base / "site";
    fs::create_directories(site);
    prepare(site, medium.path());
    {
        hdtest::ScriptedDrawer drawer;
        ASSERT_TRUE(hd::core::Init1(site, hd::core::Program::Hourdesk, &hd::ui::showOutcome).ok);
        hd::core::Globals& g = hd::core::globals();
        g.flags.setNmark("5", 178, 1, "1");    // the display on
        g.flags.setNmark("5", 231, 5, "0.2");  // refreshed often, so the damage is met at once
        ASSERT_TRUE(hdtest::saveSettings(g.settingsPath(), g));
        ASSERT_TRUE(hd::core::makeHandoverTables(*g.free, 1));
        g.free->execute("PRAGMA wal_checkpoint(TRUNCATE)");
        hd::core::Init0();
    }
    const fs::path free = site / "hdfree.db";
    const long long pages = static_cast<long long>(fs::file_size(free) / kPage);
    ASSERT_GT(pages, 5);

    std::vector<Damage> damages = {{"none", [](const fs::path&) {}}};
    for (const char* table : {"SCR2_DATA", "SCR2_DATAI", "_hd_schema"})
        damages.push_back({std::string("the root page of ") + table, [table](const fs::path& f) {
                               std::mt19937 noise(7);
                               overwrite(f / "hdfree.db", rootPage(f / "hdfree.db", table), noise);
                           }});
    for (double part : {0.1, 0.5})
        damages.push_back(
            {"cut to " + std::to_string(static_cast<int>(part * 100)) + "%", [part](const fs::path& f) {
                 fs::resize_file(f / "hdfree.db",
                                 static_cast<uintmax_t>(fs::file_size(f / "hdfree.db") * part));
             }});
    for (unsigned seed = 1; seed <= 12; ++seed)
        damages.push_back({"random pages, seed " + std::to_string(seed), [seed, pages](const fs::path& f) {
                               std::mt19937 noise(seed);
                               overwrite(f / "hdfree.db", 2 + static_cast<long long>(noise() % (pages - 1)),
                                         noise);
                           }});
    damages.push_back({"the exchange file a folder", [](const fs::path& f) {
                           fs::remove(f / "hdfree.db");
                           fs::create_directory(f / "hdfree.db");
                       }});
    damages.push_back({"the settings file noise", [](const fs::path& f) {
                           std::mt19937 noise(3);
                           std::ofstream out(f / hd::core::SettingsFile::kFileName,
                                             std::ios::binary | std::ios::trunc);
                           for (int i = 0; i < 5000; ++i) out.put(static_cast<char>(noise() & 0xFF));
                       }});

    std::vector<Start> starts;
    for (size_t i = 0; i < damages.size(); ++i) {
        Start s{damages[i], base / ("display" + std::to_string(i)), nullptr};
        fs::copy(site, s.folder, fs::copy_options::recursive);
        s.damage.apply(s.folder);
        starts.push_back(std::move(s));
    }
    auto finish = [&](Start& s) {
        SCOPED_TRACE(s.damage.what);
        // A display that stands after a while has met what there was to meet at its start.
        if (!s.process->waitForFinished(6000)) {
            s.process->kill();
            s.process->waitForFinished(5000);
            s.process.reset();
            return;
        }
        const std::string said = s.process->readAllStandardError().toStdString();
        const std::string log = read(s.folder / "guestview-error.log");
        EXPECT_EQ(s.process->exitStatus(), QProcess::NormalExit) << said;
        EXPECT_NE(s.process->exitCode(), hd::core::kFatalExit) << log << said;
        EXPECT_NE(s.damage.what, "none") << "the display ended on a sound site: " << said;
        // An end for the damage is said as a window says it.
        if (s.process->exitCode() != 0) {
            EXPECT_NE(said.find("視窗]"), std::string::npos) << said << log;
        }
        s.process.reset();
    };
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HD_HEADLESS_MESSAGES", "1");  // each message to standard error, answered at once
    startFourAtATime(starts, "guestview", env, finish);
}
