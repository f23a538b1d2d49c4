// Several processes on one data file: counters, a process killed mid-save, exclusive use.
#include <gtest/gtest.h>
#include <signal.h>

#include <QProcess>
#include <set>

#include "fixture.h"

using namespace hd::db;

namespace {

class Concurrency : public hdtest::OnEngines {};

QString child() {
    return QString::fromStdString((hdtest::binDir() / "db_child").string());
}

TEST_P(Concurrency, FourProcessesTakeDistinctCounterNumbers) {
    hdtest::DocDb d(engine());
    const int per = 500;
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int i = 0; i < 4; ++i) {
        auto p = std::make_unique<QProcess>();
        p->start(child(), {"counter", QString::fromStdString(d.file), QString::number(per)});
        procs.push_back(std::move(p));
    }
    std::set<long long> seen;
    size_t total = 0;
    for (auto& p : procs) {
        ASSERT_TRUE(p->waitForFinished(120000));
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const auto& line :
             QString::fromUtf8(p->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
            seen.insert(line.toLongLong());
            ++total;
        }
    }
    EXPECT_EQ(total, 4u * per);
    EXPECT_EQ(seen.size(), 4u * per);
    EXPECT_EQ(*seen.rbegin(), 4 * per);
}

TEST_P(Concurrency, SaveKilledMidwayLeavesNothing) {
    hdtest::DocDb d(engine());
    QProcess p;
    p.start(child(), {"killsave", QString::fromStdString(d.file)});
    ASSERT_TRUE(p.waitForReadyRead(30000));
    ASSERT_EQ(p.readAllStandardOutput().trimmed(), "mid");
    ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
    p.waitForFinished(10000);
    auto db = d.open();
    EXPECT_EQ(db->integrityCheck(), "ok");
    DataSession s(*db);
    EXPECT_EQ(s.use("DOCH").recCount(), 0);
    EXPECT_EQ(s.use("DOCL").recCount(), 0);
    EXPECT_EQ(s.use("STK").recCount(), 0);
    // The file takes writes again at once: the dead process's lock went with it.
    Cursor& h = s.use("DOCH");
    h.appendBlank();
    h.replace("tradeno", Value("after"));
    EXPECT_EQ(h.recCount(), 1);
}

TEST_P(Concurrency, ExclusiveUseIsRefusedWhileAnotherProcessHasTheTable) {
    hdtest::DocDb d(engine());
    QProcess p;
    p.start(child(), {"hold", QString::fromStdString(d.file), "DOCH"});
    ASSERT_TRUE(p.waitForReadyRead(30000));
    DataSession s(*d.db);
    try {
        s.useExclusive("DOCH");
        ADD_FAILURE() << "exclusive use was granted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind, DbError::Kind::Busy);
        EXPECT_NE(std::string(e.what()).find("pid " + std::to_string(p.processId())), std::string::npos)
            << e.what();
    }
    EXPECT_NO_THROW(s.useExclusive("DOCL"));  // other tables are free
    // Nor can the whole file be had while the other process has it open.
    auto holder = d.db->takeFile();
    ASSERT_TRUE(holder.has_value());
    EXPECT_EQ(holder->pid, static_cast<int>(p.processId()));
    p.kill();
    p.waitForFinished(10000);
    EXPECT_NO_THROW(s.useExclusive("DOCH"));
    EXPECT_FALSE(d.db->takeFile().has_value());
    d.db->releaseFile();
}

TEST_P(Concurrency, WriterWaitsAndAsksWhileTheFileIsLocked) {
    hdtest::DocDb d(engine());
    auto db2 = d.open();
    ASSERT_TRUE(d.db->begin());  // this station holds the write lock
    db2->setLockAttemptMs(50);
    int asked = 0;
    db2->setLockWait([&](const std::string& what) {
        EXPECT_EQ(what, "file");
        return ++asked < 3;  // two more tries, then give up
    });
    EXPECT_FALSE(db2->begin());
    EXPECT_EQ(asked, 3);
    d.db->commit();
    EXPECT_TRUE(db2->begin());
    db2->commit();
}

HD_ON_ENGINES(Concurrency);

}  // namespace
