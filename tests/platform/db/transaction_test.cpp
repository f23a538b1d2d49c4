// The write transaction object (db/transaction.h) on a data file and on a server: commit, a scope
// left, a throw, savepoints nested inside it, a commit the engine refuses, a level something else
// ended; and the write lock it holds, seen from a second process.
#include "platform/db/transaction.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <functional>
#include <stdexcept>

#include "fixture.h"
#include "support/child_processes.h"
#include "support/test_access.h"

using namespace hd::db;

namespace {

// Drives WriteTransaction through the ways its scope can end and checks what the database holds
// afterwards. Each test gets a fresh database with three small tables, made in SetUp; rows go in
// on the connection that owns the transaction, so they stand or fall with it. A second connection,
// or a child process, then shows whether the write lock is held or released. The case table shares
// one database, so the rows are cleared before each case and the depth must be back at 0 after it.
class Transactions : public hdtest::OnEngines {
protected:
    void SetUp() override {
        OnEngines::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it is
        // tested here before the engine is used.
        if (IsSkipped() || HasFatalFailure()) return;
        d = std::make_unique<hdtest::DocDb>(engine());
        Engine& e = hdtest::engine(*d->db);
        e.exec("CREATE TABLE txrows (name TEXT NOT NULL)");
        // A key checked only at COMMIT: the way to make an engine refuse a commit.
        e.exec("CREATE TABLE txparent (id INTEGER PRIMARY KEY)");
        // Being deferred, the key lets a child row without a parent go in and raises the error at
        // COMMIT.
        e.exec("CREATE TABLE txchild (pid INTEGER REFERENCES txparent (id) DEFERRABLE INITIALLY DEFERRED)");
        if (!server()) e.exec("PRAGMA foreign_keys = ON");
    }
    void put(const std::string& name) {
        hdtest::engine(*d->db).exec("INSERT INTO txrows (name) VALUES (?)", {name});
    }
    // The names are joined in sorted order, so rows a and c read as "ac" and an empty table as "".
    std::string rows(Database& db) {
        std::string out;
        db.query(hdtest::sql("SELECT name FROM txrows ORDER BY name"), {}, [&](const RowReader& r) {
            out += r.text(0);
            return true;
        });
        return out;
    }
    // Whether another station takes the write lock at once.
    bool lockFree() {
        // The lock is tried from a connection of its own, with a short attempt and a wait callback
        // that answers false. If begin succeeds, tx is destroyed before other and gives the lock
        // back, so the probe leaves nothing held.
        auto other = d->open();
        other->setLockAttemptMs(50);
        other->setLockWait([](const std::string&) { return false; });
        WriteTransaction tx(*other);
        return tx.begin();
    }
    std::unique_ptr<hdtest::DocDb> d;
};

struct Case {
    const char* name;
    // The lambdas in the table capture nothing, so the database and the insert function are handed
    // in. An ASSERT that fails inside one leaves only that lambda; the checks after the call still
    // run.
    std::function<void(Database&, const std::function<void(const std::string&)>& put)> run;
    const char* stored;  // the rows that stand afterwards
};

TEST_P(Transactions, EveryWayOutLeavesWhatWasCommittedAndTheLockFree) {
    const Case cases[] = {
        {"commit",
         [](Database& db, auto& put) {
             WriteTransaction tx(db);
             ASSERT_TRUE(tx.begin());
             put("a");
             tx.commit();
             EXPECT_FALSE(tx.open());
         },
         "a"},
        {"scope left without commit",
         [](Database& db, auto& put) {
             WriteTransaction tx(db);
             ASSERT_TRUE(tx.begin());
             put("a");
         },
         ""},
        {"throw",
         [](Database& db, auto& put) {
             // Unwinding destroys tx before the exception is caught, so the rollback is done by
             // the time the expectation is judged.
             EXPECT_THROW(
                 {
                     WriteTransaction tx(db);
                     tx.mustBegin();
                     put("a");
                     throw std::runtime_error("refused");
                 },
                 std::runtime_error);
         },
         ""},
        {"inner savepoint left: the outer keeps its part",
         [](Database& db, auto& put) {
             WriteTransaction outer(db);
             ASSERT_TRUE(outer.begin());
             put("a");
             {
                 // Leaving this block without commit undoes b alone; a, written before the
                 // savepoint, and c, written after it, are committed by outer.
                 WriteTransaction inner(db);
                 ASSERT_TRUE(inner.begin());
                 EXPECT_EQ(db.depth(), 2);
                 put("b");
             }
             EXPECT_TRUE(outer.open());
             put("c");
             outer.commit();
         },
         "ac"},
        {"inner rolled back, a second inner committed",
         [](Database& db, auto& put) {
             WriteTransaction outer(db);
             ASSERT_TRUE(outer.begin());
             WriteTransaction first(db);
             ASSERT_TRUE(first.begin());
             put("b");
             // The rolled back object stays in scope while second opens a level at the same depth,
             // and its destructor must not touch what second wrote.
             first.rollback();
             WriteTransaction second(db);
             ASSERT_TRUE(second.begin());
             put("c");
             second.commit();
             outer.commit();
         },
         "c"},
        {"inner committed, outer left: nothing stands",
         [](Database& db, auto& put) {
             WriteTransaction outer(db);
             ASSERT_TRUE(outer.begin());
             WriteTransaction inner(db);
             ASSERT_TRUE(inner.begin());
             put("b");
             // This ends only the savepoint. The objects are destroyed in reverse order, and
             // outer, never committed, takes b away with it.
             inner.commit();
         },
         ""},
        {"a level a callee left open ends with the commit",
         [](Database& db, auto& put) {
             WriteTransaction tx(db);
             ASSERT_TRUE(tx.begin());
             // No object owns this level, so the depth is 2 when tx commits; the check for depth 0
             // after the case shows that the commit ended both.
             ASSERT_TRUE(db.begin());  // a lock procedure's level, for the caller to end
             put("a");
             tx.commit();
         },
         "a"},
        {"commit refused by the engine: said, and rolled back",
         [](Database& db, auto& put) {
             WriteTransaction tx(db);
             ASSERT_TRUE(tx.begin());
             put("a");
             // There is no parent 7, yet the insert passes; the commit fails, and a must be gone
             // as well.
             hdtest::engine(db).exec("INSERT INTO txchild (pid) VALUES (7)");
             EXPECT_THROW(tx.commit(), DbError);
         },
         ""},
        {"a level the error place rolled back is not committed again",
         [](Database& db, auto& put) {
             WriteTransaction tx(db);
             ASSERT_TRUE(tx.begin());
             put("a");
             // This ends the level beneath tx without its knowledge. The next begin reaches the
             // same depth, so depth alone cannot tell the two levels apart; tx must refuse to
             // commit and leave the level of later open, so that b is stored and a is not.
             db.rollback();  // what ui::rollBackOpenWrites does
             WriteTransaction later(db);
             ASSERT_TRUE(later.begin());  // the same depth, opened again
             put("b");
             EXPECT_FALSE(tx.open());
             EXPECT_THROW(tx.commit(), DbError);
             EXPECT_TRUE(later.open());
             later.commit();
         },
         "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hdtest::engine(*d->db).exec("DELETE FROM txrows");
        c.run(*d->db, [&](const std::string& n) { put(n); });
        EXPECT_EQ(d->db->depth(), 0);
        EXPECT_EQ(rows(*d->db), c.stored);
        EXPECT_TRUE(lockFree());
    }
}

TEST_P(Transactions, BeginRefusedWhileAnotherStationHoldsTheLock) {
    WriteTransaction held(*d->db);
    ASSERT_TRUE(held.begin());
    // The refused second begin must leave the first level and its lock in place, which the next
    // check confirms.
    EXPECT_FALSE(held.begin());  // one level per object
    EXPECT_FALSE(lockFree());
    auto other = d->open();
    other->setLockAttemptMs(50);
    other->setLockWait([](const std::string&) { return false; });
    WriteTransaction refused(*other);
    // Where begin would return false, mustBegin throws; either way the connection stays at depth
    // 0.
    EXPECT_THROW(refused.mustBegin(), DbError);
    EXPECT_FALSE(refused.open());
    EXPECT_EQ(other->depth(), 0);
    held.rollback();
    EXPECT_TRUE(lockFree());
}

// Another process holds the lock through the object: this station waits; the lock goes with the
// object (the process lives on), what it wrote standing only when it committed.
TEST_P(Transactions, TheLockOfAnotherProcessGoesWithItsObject) {
    for (const char* how : {"commit", "leave", "throw"}) {
        SCOPED_TRACE(how);
        hdtest::engine(*d->db).exec("DELETE FROM txrows");
        QProcess p;
        p.start(QString::fromStdString((hdtest::binDir() / "db_child").string()),
                {"txhold", QString::fromStdString(d->file), how});
        ASSERT_TRUE(p.waitForReadyRead(30000));
        // The child prints this once it holds the lock, so the probe that follows cannot run too
        // early.
        ASSERT_EQ(p.readLine().trimmed(), "held");
        EXPECT_FALSE(lockFree());
        // Tells the child to end its transaction in the way named by how. It then waits for the
        // end line, so the lock is seen free while the process still runs and not because its exit
        // closed the connection.
        p.write("go\n");
        p.waitForBytesWritten(5000);
        while (!p.canReadLine()) ASSERT_TRUE(p.waitForReadyRead(30000));
        EXPECT_EQ(p.readLine().trimmed(), "ended");
        EXPECT_TRUE(lockFree());
        EXPECT_EQ(rows(*d->db), std::string(how) == "commit" ? "child" : "");
        p.write("end\n");
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0);
    }
}

HD_ON_ENGINES(Transactions);

}  // namespace
