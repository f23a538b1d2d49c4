// The program killed in the middle of a sale paid through its windows: a child hourdesk on a
// prepared working folder, driven to the save, kills itself at one place of the checkout. Read back
// from the data file afterwards, the sale is there whole with its e-invoice number spent once, or
// not there at all with no number spent, stock and points as before; the drawer, on a serial peer,
// got its pulse only for a stored sale.
#include <gtest/gtest.h>

#include <QProcess>
#include <fstream>
#include <string>
#include <vector>

#include "../platform/device/device_test_support.h"
#include "core/globals.h"
#include "core/init.h"
#include "core/settings_file.h"
#include "platform/db/database.h"
#include "platform/db/server.h"
#include "schema/schema.h"
#include "support/pg_cluster.h"
#include "support/settings_access.h"
#include "support/tempdir.h"
#include "support/test_access.h"
#include "ui/forms/show_outcome.h"

namespace {

// A venue of e-invoices printed on their proof, the invoice numbers 101 to 999 of March and April
// 2025 as the allocation in use, points at one for every 100 paid, a cash drawer on serial port 2
// (`drawer`), the goods G1 at 100 with 10 in stock and the member M001 with 50 points. No account
// yet: the program's first start makes it.
void prepare(const std::filesystem::path& folder, const std::string& drawer) {
    hd::core::setDataCatalogue(&hd::schema::catalogue());
    ASSERT_TRUE(hd::core::Init1(folder, hd::core::Program::Hourdesk, &hd::ui::showOutcome).ok);
    hd::core::Globals& g = hd::core::globals();
    auto flag = [&g](const char* s, int pos, const std::string& v, int len = 0) {
        g.flags.setNmark(s, pos, len > 0 ? len : static_cast<int>(v.size()), v);
    };
    flag("2", 205, "1");  // prices include the tax
    flag("5", 83, "1");   // points on, worked out at the save from the payments
    flag("5", 84, "1");
    flag("5", 85, "0");
    flag("5", 86, "0");
    flag("5", 87, "100", 5);
    flag("5", 92, "1", 5);
    flag("6", 1, "1");  // e-invoices, printed
    flag("6", 2, "1");
    flag("6", 53, "PDF", 40);
    flag("3", 111, "0");
    flag("2", 210, "R1", 10);
    flag("4", 62, "1");  // the drawer on its own serial port 2
    flag("4", 63, " 2", 2);
    flag("4", 65, "0");
    g._xcomports = "2=" + drawer;
    std::string error;
    ASSERT_TRUE(hdtest::saveSettings(folder / hd::core::SettingsFile::kFileName, g, &error)) << error;
    hd::db::Database& db = *g.data;
    db.execute(
        hdtest::sql(
            "INSERT INTO GOODS (goodno, goodname, listprice, quantity) VALUES ('G1', '紅茶', 100, 10)"),
        {});
    db.execute(hdtest::sql("INSERT INTO CTM (ctmno, ctmname, pointqty) VALUES ('M001', '王小明', 50)"), {});
    db.execute(
        hdtest::sql("INSERT INTO RECPSEQ (tradeno, brecpmoth, erecpmoth, rphead3, init3, final3, nowcount3, "
                    "rphead2, init2, final2, nowcount2) VALUES ('R1', '11403', '11404', 'AB', '00000100', "
                    "'00000999', '00000100', 'AB', '00000100', '00000999', '00000100')"),
        {});
    hd::core::Init0();
}


class Crash : public ::testing::TestWithParam<bool> {};

TEST_P(Crash, AProgramKilledInItsCheckoutLeavesTheSaleWholeOrAbsentAndTheDrawerShutWithoutIt) {
    const bool server = GetParam();
    if (server && !hdtest::PgCluster::get() && std::getenv("HD_SKIP_POSTGRES"))
        GTEST_SKIP() << hdtest::PgCluster::why();
    const std::string pulse("\x1b\x70\x30\x20\x32\xfa", 6);
    struct Case {
        const char* point;
        bool stored;  // the sale was committed before the kill
        bool pulsed;  // the drawer had opened
    };
    const std::vector<Case> cases = {
        {"numbered", false, false},  // numbers taken, before the save
        {"written", false, false},   // inside the save: the sale's rows written
        {"members", false, false},   // inside the save: the last write, before the commit
        {"committed", true, false},  // after the commit, before the drawer
        {"printing", true, true},    // the drawer opened, the proof not yet printed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        hdtest::TempDir dir;
        hdtest::PtyPair drawer;
        // The data: the folder's file, or a new database of the test cluster named by its setting.
        std::string data = (dir.path() / "data" / "hourdesk.db").string();
        if (server) {
            hdtest::PgCluster* cluster = hdtest::PgCluster::get();
            ASSERT_TRUE(cluster) << hdtest::PgCluster::why();
            data = cluster->createDatabase();
            std::ofstream conf(dir.path() / hd::db::kServerSettingFile);
            for (const auto& [k, v] : hd::db::serverValues(data)) conf << k << " = " << v << "\n";
        }
        prepare(dir.path(), drawer.nearPath());
        // The program, selling one G1 to M001, killed at `point`.
        auto sell = [&dir](const char* point, bool again) {
            QProcess p;
            p.setWorkingDirectory(QString::fromStdString(dir.path().string()));
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("HD_KILL_AT", point);
            if (again) env.insert("HD_STARTED_BEFORE", "1");
            p.setProcessEnvironment(env);
            p.start(QString::fromStdString((hdtest::binDir() / "e2e_crash_child").string()), {});
            ASSERT_TRUE(p.waitForFinished(60000));
            EXPECT_EQ(p.exitStatus(), QProcess::CrashExit)
                << p.readAllStandardOutput().toStdString() << p.readAllStandardError().toStdString();
        };
        sell(c.point, false);

        // The data file as the kill left it.
        auto db = hd::db::Database::open(data, hd::schema::catalogue());
        EXPECT_EQ(hdtest::rows(*db, "SELECT ctmno, recpno, CAST(tamount AS INTEGER) FROM OUTP"),
                  c.stored ? std::vector<std::string>{"M001 AB00000101 100"} : std::vector<std::string>{});
        EXPECT_EQ(hdtest::rows(*db, "SELECT goodno, CAST(tradeqty AS INTEGER) FROM OPITEM"),
                  c.stored ? std::vector<std::string>{"G1 1"} : std::vector<std::string>{});
        EXPECT_EQ(hdtest::rows(*db, "SELECT CAST(quantity AS INTEGER) FROM GOODS WHERE goodno = 'G1'"),
                  std::vector<std::string>{c.stored ? "9" : "10"});
        EXPECT_EQ(hdtest::rows(*db, "SELECT CAST(pointqty AS INTEGER) FROM CTM WHERE ctmno = 'M001'"),
                  std::vector<std::string>{c.stored ? "51" : "50"});
        // The e-invoice number is taken inside the save: spent once, or not at all.
        EXPECT_EQ(hdtest::rows(*db, "SELECT nowcount2 FROM RECPSEQ"),
                  std::vector<std::string>{c.stored ? "00000101" : "00000100"});
        EXPECT_EQ(hdtest::hex(drawer.readFar(std::chrono::milliseconds(200))),
                  hdtest::hex(c.pulsed ? pulse : ""));
        db.reset();

        // Started again, the next sale goes through to its drawer under the next invoice number: none
        // is given twice, and none is lost to the killed sale.
        sell("printing", true);
        db = hd::db::Database::open(data, hd::schema::catalogue());
        EXPECT_EQ(hdtest::rows(*db, "SELECT recpno FROM OUTP ORDER BY recpno"),
                  (c.stored ? std::vector<std::string>{"AB00000101", "AB00000102"}
                            : std::vector<std::string>{"AB00000101"}));
        EXPECT_EQ(hdtest::rows(*db, "SELECT CAST(quantity AS INTEGER) FROM GOODS WHERE goodno = 'G1'"),
                  std::vector<std::string>{c.stored ? "8" : "9"});
        EXPECT_EQ(hdtest::rows(*db, "SELECT CAST(pointqty AS INTEGER) FROM CTM WHERE ctmno = 'M001'"),
                  std::vector<std::string>{c.stored ? "52" : "51"});
        EXPECT_EQ(hdtest::hex(drawer.readFar(std::chrono::milliseconds(2000))), hdtest::hex(pulse));
    }
}

// On a data file and on a server's database: a station killed there leaves the server as whole.
INSTANTIATE_TEST_SUITE_P(Engines, Crash, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "Server" : "DataFile";
                         });

}  // namespace
