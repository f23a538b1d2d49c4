// Stations racing on one table, each a process of its own over one restaurant file: of stations
// opening a table one holds it at a time; a table whose order is open is never merged; of two
// merged checkouts wanting one table, one takes it and its order follows that one only.
#include <gtest/gtest.h>

#include <set>

#include "ordering/restaurant_data.h"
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
    QStringList args(const char* mode, const char* station, const char* n) {
        return {mode, QString::fromStdString(file), station, n};
    }
};

}  // namespace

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
