// Starts the built programs as real processes.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/db/engine.h"
#include "support/tempdir.h"

namespace {

QString program(const char* name) { return QString::fromStdString((hdtest::binDir() / name).string()); }

TEST(Programs, VersionPrintsAndExits) {
    for (const char* name : {"hourdesk", "guestview"}) {
        QProcess p;
        p.start(program(name), {"--version"});
        ASSERT_TRUE(p.waitForFinished(20000)) << name;
        EXPECT_EQ(p.exitCode(), 0) << name;
        EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).startsWith(QString(name) + " "))
            << name;
    }
}

// Runs a program in `dir` until it has reached its event loop and left it again; boxes on the way
// are closed as they come.
void runIn(const char* name, const std::filesystem::path& dir) {
    QProcess p;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HD_QUIT_AFTER_MS", "300");
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QString::fromStdString(dir.string()));
    p.start(program(name), {});
    ASSERT_TRUE(p.waitForFinished(30000)) << name;
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << name;
    EXPECT_EQ(p.exitCode(), 0) << name << p.readAllStandardError().toStdString();
}

TEST(Programs, StartOnAnEmptyFolderAndAgain) {
    hdtest::TempDir site;
    runIn("hourdesk", site.path());
    for (const char* f : {"sysinit.ovl", "data/hourdesk.db", "hdfree.db", "upd", "bak", "jpg", "prg", "rpt"})
        EXPECT_TRUE(std::filesystem::exists(site / f)) << f;
    auto stamp = std::filesystem::last_write_time(site / "sysinit.ovl");
    runIn("hourdesk", site.path());  // reads its settings back; nothing is asked
    EXPECT_EQ(std::filesystem::last_write_time(site / "sysinit.ovl"), stamp);
    runIn("guestview", site.path());
}

TEST(Programs, ADamagedWordTableIsSaidAndTheProgramGoesOn) {
    hdtest::TempDir site;
    runIn("hourdesk", site.path());
    {
        // The word table empty again, and refusing every row as a damaged one would.
        auto e = hd::db::openSqlite((site / "data/hourdesk.db").string());
        e->exec("DELETE FROM \"WORDSET\"");
        e->exec("CREATE TRIGGER wordset_damaged BEFORE INSERT ON \"WORDSET\" BEGIN SELECT RAISE(ABORT, 'damaged word table'); END");
    }
    runIn("hourdesk", site.path());
    std::ifstream in(site / "hourdesk-error.log");
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_NE(log.str().find("注音詞庫無法載入"), std::string::npos) << log.str();
    EXPECT_NE(log.str().find("damaged word table"), std::string::npos) << log.str();
}

}  // namespace
