// Starts the built programs as real processes.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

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

TEST(Programs, ReachEventLoopAndQuitCleanly) {
    for (const char* name : {"hourdesk", "guestview"}) {
        QProcess p;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HD_QUIT_AFTER_MS", "300");
        p.setProcessEnvironment(env);
        p.start(program(name), {});
        ASSERT_TRUE(p.waitForFinished(30000)) << name;
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << name;
        EXPECT_EQ(p.exitCode(), 0) << name << p.readAllStandardError().toStdString();
    }
}

}  // namespace
