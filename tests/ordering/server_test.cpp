// The table buttons with the restaurant tables on the database server: the same presses and
// writes, and the pay lock and the slot operator that only the server copy keeps.
#include <gtest/gtest.h>

#include <QProcess>
#include <QThread>

#include "ordering/restaurant_data.h"
#include "ordering/simple_table.h"
#include "ordering/tables.h"
#include "support/pg_cluster.h"
#include "support/tempdir.h"
#include "table_fixture.h"

using namespace hd;
using namespace hd::ordering;
using hdtest::said;

TEST(OnTheServer, PayLockMergedCheckoutAndSlots) {
    hdtest::PgCluster* cluster = hdtest::PgCluster::get();
    const std::string server = cluster ? cluster->createDatabase() : std::string();
    if (server.empty() && std::getenv("HD_SKIP_POSTGRES")) GTEST_SKIP() << hdtest::PgCluster::why();
    ASSERT_FALSE(server.empty()) << hdtest::PgCluster::why();
    hdtest::OrderSite site;  // the shop's working folder; the restaurant tables on the server
    auto rn = openRestaurantData(server);
    ASSERT_TRUE(rn->onServer());
    auto exec = [&](const char* sql) { rn->execute(hdtest::sql(sql)); };
    auto text = [&](const char* sql) {
        std::string v;
        rn->query(hdtest::sql(sql), {}, [&](const db::RowReader& r) {
            v = r.text(0);
            return false;
        });
        return v;
    };
    exec(
        "INSERT INTO RNTABLE (areano, pkno, line_no, tableno, nowcond, intime, inpeople, tamount, usetime) "
        "VALUES "
        "('A', 1, 1, 'A1', '用餐中', '11:00', 2, 200, 60), ('A', 2, 2, 'A2', '用餐中', '11:30', 3, 300, 60)");
    exec("INSERT INTO JVUSERMARK (logno, salesno) VALUES ('U01', 'S07')");
    exec("INSERT INTO TOUTP (deskno, tradeno) VALUES ('A1', 'T1'), ('A2', 'T2')");
    site.flag("8", 369, "1");

    hdtest::PlanHost host(*rn);
    host.cmd.psqlquery = rn->onServer();
    host.load();
    host.cmd.stextbox1 = kLockHandling;
    tablePress(host, 1);  // sets the pay lock
    EXPECT_EQ(text("SELECT paylock FROM RNTABLE WHERE tableno = 'A1'"), "1");
    tablePress(host, 1);
    EXPECT_EQ(site.lastText(), said("S A1目前此桌用餐結帳鎖定,無法加點餐!"));
    EXPECT_TRUE(host.forms.empty());
    host.cmd.stextbox1 = kLockHandling;
    tablePress(host, 1);  // lifts it and opens the order
    EXPECT_EQ(host.forms.size(), 1u);
    EXPECT_EQ(text("SELECT opmark FROM RNTABLE WHERE tableno = 'A1'"), "0");

    const auto order = mergedCheckout(*rn, "A", 1, ",2").order;
    ASSERT_TRUE(order);
    EXPECT_EQ(*order, "T1");
    EXPECT_EQ(text("SELECT COUNT(*) FROM TOUTP WHERE deskno = 'A1' AND tradeno = 'T1'"), "2");
    EXPECT_EQ(text("SELECT inpeople FROM RNTABLE WHERE tableno = 'A1'"), "5");

    // The simple plan: the operator kept on the server copy, a change of table between slots.
    exec(
        "INSERT INTO ZDRNTABLE (areano, usetime, tabno1, tabno2, ttime2, tmqty2, opuser1) VALUES "
        "('B', 60, 'B1', 'B2', '11:30', 3, 'OTHER')");
    exec("INSERT INTO TOUTP (deskno, tradeno) VALUES ('B2', 'T9')");
    hdtest::PlanHost simple(*rn, "B");
    simple.cmd.psqlquery = true;
    const SlotRow row = readSlotRow(*rn, "B");
    for (int n = 1; n <= 2; ++n) {
        TableButtonState& b = simple.buttons[n];
        b.ppkno = n;
        b.pnowtableno = row.cells[static_cast<size_t>(n - 1)].tabno;
        drawSlot(b, row, n, simple.col, simple.now, 0);
    }
    simpleTablePress(simple, 1);
    EXPECT_EQ(site.lastText(), said("S 目前此桌OTHER已在點餐中"));
    simpleTablePress(simple, 2);
    EXPECT_EQ(text("SELECT opuser2 FROM ZDRNTABLE"), slotOperator());
    rn->execute(hdtest::sql("UPDATE ZDRNTABLE SET opuser1 = ''"));
    EXPECT_EQ(changeSlotTable(*rn, "B", 2, "B", 1, "T9", "B1", true).result, MoveResult::Moved);
    EXPECT_EQ(text("SELECT ttime1 || '|' || tmqty1 || '|' || ttime2 FROM ZDRNTABLE"), "11:30|3|");
    EXPECT_EQ(text("SELECT deskno FROM TOUTP WHERE tradeno = 'T9'"), "B1");
}

// On the server the claim of a table is a session lock: a station killed inside the order loses it
// with its connection, and another station takes the table over.
TEST(OnTheServer, AStationKilledInsideAnOrderLeavesTheTableToTheNext) {
    hdtest::PgCluster* cluster = hdtest::PgCluster::get();
    const std::string server = cluster ? cluster->createDatabase() : std::string();
    if (server.empty() && std::getenv("HD_SKIP_POSTGRES")) GTEST_SKIP() << hdtest::PgCluster::why();
    ASSERT_FALSE(server.empty()) << hdtest::PgCluster::why();
    auto rn = openRestaurantData(server);
    rn->execute(
        hdtest::sql("INSERT INTO RNTABLE (areano, pkno, line_no, tableno, nowcond) VALUES "
                    "('A', 1, 1, 'A1', '')"));
    auto lock = [&] {
        std::string v;
        rn->query(hdtest::sql("SELECT opmark || '|' || opuser FROM RNTABLE WHERE tableno = 'A1'"), {},
                  [&](const db::RowReader& r) {
                      v = r.text(0);
                      return false;
                  });
        return v;
    };
    QProcess st2;
    st2.start(QString::fromStdString((hdtest::binDir() / "table_child").string()),
              {"inside", QString::fromStdString(server), "ST2", "A1"});
    bool inside = false;
    while (!inside && st2.waitForReadyRead(30000))
        inside = QString::fromUtf8(st2.readAll()).contains("inside");
    ASSERT_TRUE(inside) << st2.readAllStandardError().toStdString();
    EXPECT_FALSE(openTableOrder(*rn, "A", "A1", "ST1", "S01", {}));
    st2.kill();
    st2.waitForFinished(10000);
    EXPECT_EQ(lock(), "1|ST2");
    // The server ends the killed station's session as soon as it sees its connection gone.
    std::string during;
    bool opened = false;
    for (int i = 0; i < 100 && !opened; ++i) {
        opened = openTableOrder(*rn, "A", "A1", "ST1", "S01", [&] { during = lock(); }).ok;
        if (!opened) QThread::msleep(100);
    }
    EXPECT_TRUE(opened);
    EXPECT_EQ(during, "1|ST1");
    EXPECT_EQ(lock(), "0|");
}
