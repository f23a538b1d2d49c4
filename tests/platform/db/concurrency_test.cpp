// Several processes on one data file: counters, a process killed mid-save, exclusive use.
#include <gtest/gtest.h>
#include <signal.h>

#include <QProcess>
#include <QThread>
#include <algorithm>
#include <fstream>
#include <set>

#include "fixture.h"
#include "support/child_processes.h"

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

// Stock and points of the document fixture's sales (db_child.cpp, Sale): G1 loses 15 and M1 gains
// 1.5 with every sale.
void stockAndPoints(Database& db) {
    db.execute("INSERT INTO STK (goodno, qty) VALUES ('G1', 100000)");
    db.execute("INSERT INTO CTMP (ctmno, points) VALUES ('M1', 0)");
}
struct Totals {
    int64_t sales = 0, lines = 0, whole = 0;
    std::string stock, points;
};
Totals totals(Database& db) {
    Totals t;
    db.query("SELECT COUNT(*) FROM DOCH WHERE _del = 0", {}, [&](const RowReader& r) {
        t.sales = r.int64(0);
        return false;
    });
    db.query("SELECT COUNT(*) FROM DOCL WHERE _del = 0", {}, [&](const RowReader& r) {
        t.lines = r.int64(0);
        return false;
    });
    // A sale is whole with its five lines and their quantities 1 … 5.
    db.query(
        "SELECT COUNT(*) FROM DOCH h WHERE h._del = 0 AND (SELECT COUNT(*) FROM DOCL l WHERE l.tradeno = "
        "h.tradeno AND l._del = 0) = 5 AND (SELECT SUM(l.qty) FROM DOCL l WHERE l.tradeno = h.tradeno AND "
        "l._del = 0) = 15",
        {}, [&](const RowReader& r) {
            t.whole = r.int64(0);
            return false;
        });
    DataSession s(db);
    Cursor& k = s.use("STK");
    t.stock = k.num("qty").toString(3);
    Cursor& p = s.use("CTMP");
    t.points = p.num("points").toString(2);
    return t;
}
std::string dec(long long v, int d) {
    return hd::Decimal(v).toString(d);
}

// Two stations sell at once, each sale one save of its header and lines with the keyed adds of
// stock and points: nothing of either is lost or doubled.
TEST_P(Concurrency, TwoStationsMoveStockAndPointsExactly) {
    hdtest::DocDb d(engine());
    stockAndPoints(*d.db);
    const int per = 150;
    const auto lines =
        hdtest::runAtOnce("db_child", {{"sales", QString::fromStdString(d.file), "A", QString::number(per)},
                                       {"sales", QString::fromStdString(d.file), "B", QString::number(per)}});
    EXPECT_EQ(lines.size(), 2u * per);
    const Totals t = totals(*d.db);
    EXPECT_EQ(t.sales, 2 * per);
    EXPECT_EQ(t.lines, 10 * per);
    EXPECT_EQ(t.whole, 2 * per);
    EXPECT_EQ(t.stock, dec(100000 - 15 * 2 * per, 3));
    EXPECT_EQ(t.points, (hd::Decimal::parse("1.5").value() * hd::Decimal(2 * per)).toString(2));
}

// Two stations save a sale under the same number at the same moment: one stands, the other is
// refused as a repeated key and keeps what was typed; its stock and points never moved.
TEST_P(Concurrency, TwoSavesOfOneNumberTheSecondRefusedAndKept) {
    hdtest::DocDb d(engine());
    stockAndPoints(*d.db);
    const std::string go = (d.dir / "go").string();
    std::vector<std::unique_ptr<QProcess>> ps;
    for (int i = 0; i < 2; ++i) {
        ps.push_back(std::make_unique<QProcess>());
        ps.back()->start(child(),
                         {"dup", QString::fromStdString(d.file), "S0001", QString::fromStdString(go)});
    }
    for (auto& p : ps) {
        ASSERT_TRUE(p->waitForReadyRead(30000));
        ASSERT_EQ(p->readLine().trimmed(), "typed");
    }
    std::ofstream(go).put('1');
    std::vector<std::string> said;
    for (auto& p : ps) {
        ASSERT_TRUE(p->waitForFinished(60000));
        said.push_back(QString::fromUtf8(p->readAllStandardOutput()).trimmed().toStdString());
    }
    std::sort(said.begin(), said.end());
    EXPECT_EQ(said[0], "refused duplicate key header kept lines 5") << said[0];
    EXPECT_EQ(said[1], "saved");
    const Totals t = totals(*d.db);
    EXPECT_EQ(t.sales, 1);
    EXPECT_EQ(t.lines, 5);
    EXPECT_EQ(t.stock, dec(100000 - 15, 3));
    EXPECT_EQ(t.points, "1.50");
}

// A station killed while it saves one sale after another: every sale is there whole or not at all,
// and the stock and points moved by exactly the sales that stand.
TEST_P(Concurrency, KilledWhileSavingLeavesEachSaleWholeOrAbsent) {
    hdtest::DocDb d(engine());
    stockAndPoints(*d.db);
    QProcess p;
    p.start(child(), {"sales", QString::fromStdString(d.file), "K", "100000"});
    int saved = 0;
    while (saved < 40 && p.waitForReadyRead(30000))
        while (p.canReadLine()) {
            p.readLine();
            ++saved;
        }
    ASSERT_GE(saved, 40);
    ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
    p.waitForFinished(10000);
    auto db = d.open();
    EXPECT_EQ(db->integrityCheck(), "ok");
    const Totals t = totals(*db);
    EXPECT_GE(t.sales, saved);
    EXPECT_EQ(t.whole, t.sales);
    EXPECT_EQ(t.lines, 5 * t.sales);
    EXPECT_EQ(t.stock, dec(100000 - 15 * t.sales, 3));
    EXPECT_EQ(t.points, (hd::Decimal::parse("1.5").value() * hd::Decimal(t.sales)).toString(2));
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
    // A database server ends a killed station's session (and its claims) once it sees the
    // connection gone, a moment after the process: the claim must go then, not never.
    bool granted = false;
    for (int i = 0; i < 200 && !granted; ++i) {
        try {
            s.useExclusive("DOCH");
            granted = true;
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind, DbError::Kind::Busy) << e.what();
            QThread::msleep(50);
        }
    }
    EXPECT_TRUE(granted);
    std::optional<decltype(d.db->takeFile())::value_type> holder2;
    for (int i = 0; i < 200; ++i) {
        holder2 = d.db->takeFile();
        if (!holder2) break;
        QThread::msleep(50);
    }
    EXPECT_FALSE(holder2.has_value());
    d.db->releaseFile();
}

// A claim stays while its process has it, whatever other connections of that process come and go.
TEST_P(Concurrency, AClaimOutlivesAnotherConnectionOfItsProcess) {
    hdtest::DocDb d(engine());
    QProcess p;
    p.start(child(), {"holdclosed", QString::fromStdString(d.file), "DOCH"});
    ASSERT_TRUE(p.waitForReadyRead(30000));
    DataSession s(*d.db);
    EXPECT_THROW(s.useExclusive("DOCH"), DbError);
    p.kill();
    p.waitForFinished(10000);
}

// Opening a table another station holds for maintenance is refused at once, naming the station,
// even while the maintenance holds the table's locks on the server; the refusal leaves no claim.
TEST_P(Concurrency, OpeningATableInMaintenanceIsRefusedAtOnce) {
    hdtest::DocDb d(engine());
    QProcess p;
    p.start(child(), {"maint", QString::fromStdString(d.file), "DOCH"});
    ASSERT_TRUE(p.waitForReadyRead(30000));
    DataSession s(*d.db);
    for (const char* name : {"DOCH", "DOCH_V"}) {
        try {
            s.use(name);
            ADD_FAILURE() << name << " opened";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind, DbError::Kind::Busy);
            EXPECT_NE(std::string(e.what()).find("DOCH is in exclusive use by"), std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find("pid " + std::to_string(p.processId())), std::string::npos)
                << e.what();
        }
        EXPECT_EQ(p.state(), QProcess::Running);  // refused, not waited for the end of the maintenance
    }
    EXPECT_EQ(s.use("DOCL").recCount(), 0);  // other tables open as ever
    if (server()) {
        std::string wait;
        d.db->query("SHOW lock_timeout", {}, [&](const RowReader& r) {
            wait = r.text(0);
            return false;
        });
        EXPECT_EQ(wait, "0");  // the short wait of the refused read went with it
    }
    p.kill();
    p.waitForFinished(10000);
    bool opened = false;
    for (int i = 0; i < 200 && !opened; ++i) {
        try {
            s.use("DOCH");
            opened = true;
        } catch (const DbError&) {
            QThread::msleep(50);
        }
    }
    EXPECT_TRUE(opened);
    s.close("DOCH");
    if (server()) {
        // Nothing of the refused opens is left: another station has the table to itself.
        auto other = d.open();
        DataSession os(*other);
        EXPECT_NO_THROW(os.useExclusive("DOCH"));
    }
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

// A station's server connection ended (the server restarted, the network was gone for a while): the
// statement that meets the end fails, the next one makes the connection again with the claims of
// use the station held; if another station took one of its tables meanwhile, it stays refused.
TEST(ServerConnection, AnEndedConnectionIsMadeAgainWithTheClaimsItHeld) {
    hdtest::PgCluster* cluster = hdtest::PgCluster::get();
    if (!cluster && std::getenv("HD_SKIP_POSTGRES")) GTEST_SKIP() << hdtest::PgCluster::why();
    ASSERT_TRUE(cluster) << hdtest::PgCluster::why();
    hdtest::DocDb d(hdtest::EngineUnderTest::Postgres);
    d.db->execute("INSERT INTO DOCH (tradeno) VALUES ('A1')");
    auto other = d.open();
    DataSession s(*d.db);
    Cursor& h = s.use("DOCH");  // claims the table
    auto end = [&] {
        int64_t pid = 0;
        d.db->query("SELECT pg_backend_pid()", {}, [&](const RowReader& r) {
            pid = r.int64(0);
            return false;
        });
        ASSERT_EQ(cluster->admin("SELECT pg_terminate_backend(" + std::to_string(pid) + ", 5000)"), "");
    };
    auto live = [&] {
        int64_t n = -1;
        d.db->query("SELECT COUNT(*) FROM DOCH", {}, [&](const RowReader& r) {
            n = r.int64(0);
            return false;
        });
        return n;
    };
    end();
    try {
        live();
        ADD_FAILURE() << "a statement on an ended connection succeeded";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind, DbError::Kind::Io) << e.what();
    }
    EXPECT_EQ(live(), 1);
    DataSession os(*other);
    EXPECT_THROW(os.useExclusive("DOCH"), DbError);  // the claim was taken again
    // The cursor's statements are prepared again in the new session.
    h.appendBlank();
    h.replace("tradeno", Value("A2"));
    const CommitResult saved = h.commit(true, false);
    EXPECT_TRUE(saved.ok) << saved.error;
    EXPECT_EQ(live(), 2);

    // Ended again, and the table taken by the other station before this one is back.
    end();
    EXPECT_NO_THROW(os.useExclusive("DOCH"));
    for (int i = 0; i < 2; ++i) {
        try {
            live();
            ADD_FAILURE() << "a station went on without its claim";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind, DbError::Kind::Io);
            if (i) {
                EXPECT_NE(std::string(e.what()).find("start the program again"), std::string::npos)
                    << e.what();
            }
        }
    }
}

}  // namespace
