// Stations racing on one table, each a process of its own over one restaurant file: of stations
// opening a table one holds it at a time; a table whose order is open is never merged; of two
// merged checkouts wanting one table, one takes it and its order follows that one only.
#include <gtest/gtest.h>

#include <set>

#include "ordering/restaurant_data.h"
#include "ordering/table_button.h"
#include "ordering/tables.h"
#include "support/child_processes.h"
#include "support/tempdir.h"
#include "support/test_access.h"

namespace {

struct Race : ::testing::Test {
    hdtest::TempDir dir;
    std::string file = (dir.path() / "restaurant.db").string();
    std::unique_ptr<hd::db::Database> d = hd::ordering::openRestaurantData(file);
    void SetUp() override {
        d->execute(
            hdtest::sql("INSERT INTO RNTABLE (areano, pkno, line_no, tableno, nowcond) VALUES "
                        "('A', 1, 1, 'A1', ''), ('A', 2, 2, 'A2', ''), ('A', 3, 3, 'A3', '')"));
    }
    std::string text(const char* sql) {
        std::string v;
        d->query(hdtest::sql(sql), {}, [&](const hd::db::RowReader& r) {
            v = r.text(0);
            return false;
        });
        return v;
    }
    QStringList args(const char* mode, const char* station, const char* n) const {
        return {mode, QString::fromStdString(file), station, n};
    }
};

// A station of its own inside table `table`'s order, until it is killed.
struct StationInside {
    QProcess p;
    StationInside(const std::string& file, const char* station, const char* table) {
        p.start(QString::fromStdString((hdtest::binDir() / "table_child").string()),
                {"inside", QString::fromStdString(file), station, table});
    }
    bool inside() {
        while (p.waitForReadyRead(30000))
            if (QString::fromUtf8(p.readAll()).contains("inside")) return true;
        return false;
    }
    void kill() {
        p.kill();  // SIGKILL: the station ends without giving anything back
        p.waitForFinished(10000);
    }
};

}  // namespace

// A station killed inside a table's order leaves the lock in the row, but its claim went with its
// process: another station takes the table over, and the host's clear frees it once a manager
// confirms. While the station runs, neither can.
TEST_F(Race, AStationKilledInsideAnOrderNeverLocksTheTableForGood) {
    const char* lock = "SELECT opmark || '|' || opuser FROM RNTABLE WHERE tableno = 'A1'";
    {
        StationInside st2(file, "ST2", "A1");
        ASSERT_TRUE(st2.inside());
        EXPECT_EQ(text(lock), "1|ST2");
        bool ran = false;
        EXPECT_FALSE(hd::ordering::openTableOrder(*d, "A", "A1", "ST1", "S01", [&] { ran = true; }));
        EXPECT_FALSE(ran);
        EXPECT_FALSE(hd::ordering::clearTables(*d, "A", ",1", [] { return true; }));
        st2.kill();
    }
    EXPECT_EQ(text(lock), "1|ST2");
    bool asked = false;
    EXPECT_FALSE(hd::ordering::clearTables(*d, "A", ",1", [&] {
        asked = true;  // no manager confirms
        return false;
    }));
    EXPECT_TRUE(asked);
    EXPECT_EQ(text(lock), "1|ST2");
    std::string during;
    EXPECT_TRUE(hd::ordering::openTableOrder(*d, "A", "A1", "ST1", "S01", [&] { during = text(lock); }));
    EXPECT_EQ(during, "1|ST1");
    EXPECT_EQ(text(lock), "0|");

    StationInside st3(file, "ST3", "A1");
    ASSERT_TRUE(st3.inside());
    st3.kill();
    EXPECT_TRUE(hd::ordering::clearTables(*d, "A", ",1", [] { return true; }));
    EXPECT_EQ(text(lock), "0|");
}

// A change of table checks its source again when it moves: an order another station paid since the
// source was picked stays where it is, and the empty target stays empty.
TEST_F(Race, AChangeOfTableLeavesAnOrderPaidMeanwhileAtAnotherStation) {
    d->execute(
        hdtest::sql("UPDATE RNTABLE SET nowcond = '用餐中', intime = '12:00', inpeople = 2 "
                    "WHERE tableno = 'A1'"));
    d->execute(hdtest::sql("INSERT INTO TOUTP (deskno, tradeno) VALUES ('A1', 'T1')"));
    // This station picked A1 as the source (dining, order T1); the other one takes the payment.
    ASSERT_EQ(hdtest::runAtOnce("table_child", {args("pay", "ST2", "A1")}), std::vector<std::string>{"paid"});
    EXPECT_EQ(hd::ordering::changeTable(*d, "A1", "T1", "A2").result, hd::ordering::MoveResult::Refused);
    EXPECT_EQ(text("SELECT nowcond FROM RNTABLE WHERE tableno = 'A2'"), "");
    EXPECT_EQ(text("SELECT nowcond FROM RNTABLE WHERE tableno = 'A1'"), "已結帳");
    EXPECT_EQ(text("SELECT deskno FROM TOUTP WHERE tradeno = 'T1'"), "A1");
    // Dining again, it moves.
    d->execute(hdtest::sql("UPDATE RNTABLE SET nowcond = '用餐中' WHERE tableno = 'A1'"));
    EXPECT_EQ(hd::ordering::changeTable(*d, "A1", "T1", "A2").result, hd::ordering::MoveResult::Moved);
    EXPECT_EQ(text("SELECT nowcond || '|' || inpeople FROM RNTABLE WHERE tableno = 'A2'"), "用餐中|2");
}

TEST_F(Race, OneStationHoldsATableAtATime) {
    const auto lines = hdtest::runAtOnce(
        "table_child", {args("open", "ST1", "30"), args("open", "ST2", "30"), args("open", "ST3", "30")});
    ASSERT_EQ(lines.size(), 90u);
    int got = 0;
    for (const std::string& l : lines) {
        EXPECT_NE(l.rfind("broken", 0), 0u) << l;
        got += l == "got";
    }
    EXPECT_GT(got, 0);
    EXPECT_EQ(text("SELECT opmark || '|' || opuser FROM RNTABLE WHERE tableno = 'A1'"), "0|");
}

TEST_F(Race, ATableWhoseOrderIsOpenIsNeverMerged) {
    const auto lines =
        hdtest::runAtOnce("table_child", {args("hold", "ST1", "40"), args("merge", "ST2", "40")});
    ASSERT_EQ(lines.size(), 80u);
    for (const std::string& l : lines) EXPECT_NE(l.rfind("broken", 0), 0u) << l;
    EXPECT_EQ(text("SELECT opmark FROM RNTABLE WHERE tableno = 'A2'"), "0");
}

TEST_F(Race, OfTwoMergedCheckoutsOneTakesTheTable) {
    d->execute(hdtest::sql("UPDATE RNTABLE SET nowcond = '用餐中', intime = '12:00', inpeople = 2"));
    d->execute(
        hdtest::sql("INSERT INTO TOUTP (deskno, tradeno) VALUES ('A1', 'T1'), ('A2', 'T2'), ('A3', 'T3')"));
    const auto lines =
        hdtest::runAtOnce("table_child", {args("checkout", "ST1", "1"), args("checkout", "ST2", "3")});
    ASSERT_EQ(lines.size(), 2u);
    const std::multiset<std::string> got(lines.begin(), lines.end());
    EXPECT_EQ(got.count("refused"), 1u);
    const std::string winner = got.count("checkout T1") ? "A1" : "A3";
    EXPECT_EQ(got.count("checkout T1") + got.count("checkout T3"), 1u);
    // The table's order went to the winner's order, and its guests with it.
    EXPECT_EQ(text("SELECT deskno || '|' || tradeno FROM TOUTP WHERE _del = 0 AND _recno = 2"),
              winner + "|T" + winner.substr(1));
    EXPECT_EQ(text("SELECT btableno FROM RNTABLE WHERE tableno = 'A2'"), winner);
    EXPECT_EQ(text(("SELECT inpeople FROM RNTABLE WHERE tableno = '" + winner + "'").c_str()), "4");
}
