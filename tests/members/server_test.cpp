// The member import, the ticket batch, the check-in look-ups and the stock rebuild on the database
// server: the statements they write (an update from a work table, row values, ranges of a tag) as
// the server reads them, with the same results as on the data file.
#include "platform/db/server.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../core/site.h"
#include "core/globals.h"
#include "inventory/stock.h"
#include "members/member_import.h"
#include "platform/text/cp950.h"
#include "support/pg_cluster.h"
#include "support/test_access.h"
#include "tickets/batch.h"
#include "ui/forms/show_outcome.h"
#include "visits/visits.h"

using namespace hd;

namespace {

struct ServerSite : hdtest::StartedSite {
    explicit ServerSite(const std::string& server) {
        core::Init0();
        std::string conf;
        for (const auto& [k, v] : db::serverValues(server)) conf += k + " = " + v + "\n";
        std::ofstream(dir.path() / db::kServerSettingFile) << conf;
        const auto r = core::Init1(dir.path(), core::Program::Hourdesk, &hd::ui::showOutcome);
        EXPECT_TRUE(r.ok) << r.said.message;
        EXPECT_TRUE(core::globals().data->onServer());
        core::globals().flags.setNmark("5", 4, 1, "1");  // typed ticket numbers
    }
    db::Database& db() { return data(); }
    void exec(const std::string& sql) { db().execute(hdtest::sql(sql)); }
    std::vector<std::string> texts(const std::string& sql) {
        std::vector<std::string> out;
        db().query(hdtest::sql(sql), {}, [&](const db::RowReader& r) {
            out.push_back(r.text(0));
            return true;
        });
        return out;
    }
};

}  // namespace

TEST(OnTheServer, ImportsBatchesLookupsAndTheRebuild) {
    hdtest::PgCluster* cluster = hdtest::PgCluster::get();
    if (!cluster && std::getenv("HD_SKIP_POSTGRES")) GTEST_SKIP() << hdtest::PgCluster::why();
    ASSERT_TRUE(cluster) << hdtest::PgCluster::why();
    ServerSite site(cluster->createDatabase());

    // The member import: one member on file overwritten, the others added in number order.
    site.exec("INSERT INTO CTM (ctmno, ctmname, tel1) VALUES ('A002', '舊名', '02-1')");
    const std::string path = (site.dir.path() / "m.csv").string();
    std::ofstream(path, std::ios::binary) << cp950::toCp950(
        "會員代號,會員名稱,建檔日期\r\nC003,丙,2017/4/1\r\nA002,新名,\r\nB001,乙,\r\nA002,又一次,\r\n");
    {
        db::DataSession s(site.db());
        const members::ImportOutcome o = members::importMembers(s, path, members::ImportMode::Replace, '2');
        EXPECT_TRUE(o.ok) << o.said.message;
        EXPECT_EQ(o.said.boxText(), "S匯入完成:新增2筆,已存在1筆(已更新),略過1筆");
    }
    EXPECT_EQ(
        site.texts("SELECT ctmno || ':' || ctmname || ':' || tel1 FROM CTM WHERE _del = 0 ORDER BY _recno"),
        (std::vector<std::string>{"A002:新名:", "B001:乙:", "C003:丙:"}));

    // The ticket batch: a stored longer number refuses the run that begins it, a free run is stored.
    site.exec("INSERT INTO TICKET (ticketno, goodno) VALUES ('T0010', 'TG')");
    {
        db::DataSession s(site.db());
        const Date day = *Date::fromYmd(2024, 5, 6);
        EXPECT_EQ(tickets::generateBatch(s, {day, "", "T000", "3", ""}).outcome, tickets::BatchOutcome::Refused);
        EXPECT_EQ(tickets::generateBatch(s, {day, "30", "U0010", "2", ""}).outcome, tickets::BatchOutcome::Done);
    }
    EXPECT_EQ(site.texts("SELECT ticketno || ' ' || atvdate FROM TICKET WHERE _del = 0 ORDER BY ticketno"),
              (std::vector<std::string>{"T0010 ", "U0010 2024-06-05", "U0011 2024-06-05"}));

    // The batch key's range and the member's open visit, whatever its date.
    site.exec(
        "INSERT INTO MINDATA (midkey, ctmno, indate, mtime) VALUES ('20240506100000', 'A002', '2024-05-06', "
        "'10:00:00')");
    ASSERT_TRUE(site.db().begin());
    EXPECT_EQ(visits::takeBatchKey(site.db(), "20240506100000"), "20240506100000-01");
    EXPECT_EQ(visits::takeBatchKey(site.db(), "20240506100001"), "20240506100001");
    site.db().rollback();
    EXPECT_EQ(visits::openVisitRefusal(site.db(), "A002", *Date::fromYmd(2024, 5, 6)),
              visits::kOpenVisitRefusal);
    EXPECT_NE(visits::openVisitRefusal(site.db(), "A002", *Date::fromYmd(2024, 5, 7))
                  .message.find("20240506100000"),
              std::string::npos);
    EXPECT_FALSE(visits::openVisitRefusal(site.db(), "B001", *Date::fromYmd(2024, 5, 6)));

    // The stock rebuild, twice: the same rows, in place.
    site.exec("INSERT INTO GOODS (goodno, goodname) VALUES ('G1', 'G1')");
    site.exec("INSERT INTO INP (tradeno, stno) VALUES ('P1', 'W1')");
    site.exec("INSERT INTO IPITEM (tradeno, goodno, tradeqty) VALUES ('P1', 'G1', 5)");
    site.exec("INSERT INTO DGOODS (stno, goodno, quantity) VALUES ('W9', 'G1', 7)");
    ASSERT_TRUE(inventory::rebuildStock(site.db()).ok);
    const auto first =
        site.texts("SELECT _recno || ' ' || stno || '/' || goodno || '=' || quantity FROM DGOODS");
    ASSERT_TRUE(inventory::rebuildStock(site.db()).ok);
    EXPECT_EQ(site.texts("SELECT _recno || ' ' || stno || '/' || goodno || '=' || quantity FROM DGOODS"),
              first);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NE(first[0].find("W1/G1=5"), std::string::npos) << first[0];
}
