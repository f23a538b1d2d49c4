// Goods tiles over a sale whose data lives on the database server: the same press, the same lines.
#include <gtest/gtest.h>

#include "support/pg_cluster.h"
#include "tile_site.h"
#include "tiles/bom_tile.h"
#include "tiles/host_tables.h"
#include "tiles/sql_tile.h"

using namespace hd;
using hdtest::dec;

namespace {

TEST(OnTheServer, PressesPutTheGoodsIntoTheOpenSale) {
    hdtest::PgCluster* cluster = hdtest::PgCluster::get();
    const std::string server = cluster ? cluster->createDatabase() : std::string();
    // Without a server the test is skipped only when HD_SKIP_POSTGRES is set; otherwise the
    // assertion below fails, so a broken setup cannot pass unnoticed.
    if (server.empty() && std::getenv("HD_SKIP_POSTGRES")) GTEST_SKIP() << hdtest::PgCluster::why();
    ASSERT_FALSE(server.empty()) << hdtest::PgCluster::why();
    hdtest::Site s(server);
    s.flag("9", 393, "1");
    s.flag("9", 392, "1");
    // Tier prices by quantity: one unit costs 30, two cost 27 each. The second press raises the
    // line to 2 and reprices both units, so the amount is 40 + 2 x 27 = 94.
    s.goods("T1", "套票", 30, {{"maxqty1", 1.0}, {"mprice1", 30.0}, {"maxqty2", 2.0}, {"mprice2", 27.0}});
    s.host->press(1, "4710002");  // by barcode
    s.host->press(2, "T1");
    s.host->press(2, "T1");
    // An unknown code leaves the sale as it was and only brings the message checked at the end.
    s.host->press(3, "NOPE");
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 G2 1 40", "2 2 T1 2 27"}));
    EXPECT_EQ(s.num("amount"), dec("94"));
    EXPECT_EQ(s.shownLines(), (std::vector<std::string>{"1 1 40", "2 2 27"}));
    EXPECT_TRUE(s.said("無此貨品"));
}

TEST(OnTheServer, AProcessProductAddsItsStepsAndRenumbersTheSale) {
    hdtest::PgCluster* cluster = hdtest::PgCluster::get();
    const std::string server = cluster ? cluster->createDatabase() : std::string();
    if (server.empty() && std::getenv("HD_SKIP_POSTGRES")) GTEST_SKIP() << hdtest::PgCluster::why();
    ASSERT_FALSE(server.empty()) << hdtest::PgCluster::why();
    hdtest::Site s(server);
    s.goods("P1", "客製蛋糕", 300);
    // The sale lives on the server, but the tile tables stay in a local data file, opened here to
    // add the product's steps.
    std::unique_ptr<db::Database> local = tiles::openTileData((s.dir.path() / tiles::kTileDataFile).string());
    local->execute(hdtest::sql("INSERT INTO GOODSW (goodno, prmark) VALUES ('P1', 1)"), {});
    // Two steps are on offer, M1 and M2, and only M2 gets a name in MAKEI.
    for (int k = 1; k <= 2; ++k)
        local->execute(hdtest::sql("INSERT INTO PRBITEM (goodno, pkno, mkno) VALUES ('P1', ?, ?)"),
                       {k, "M" + std::to_string(k)});
    local->execute(hdtest::sql("INSERT INTO MAKEI (mkno, mkname) VALUES ('M2', '寫字')"), {});
    // Keeps references only, so the sale desk and the tile data must outlive it.
    struct Host : tiles::ProcessHost {
        cashier::SaleDesk& d;
        db::Database& data;
        explicit Host(cashier::SaleDesk& desk, db::Database& tiles) : d(desk), data(tiles) {}
        cashier::SaleDesk& desk() override { return d; }
        db::Database& tileData() override { return data; }
        // Plays the cashier: ticks the second step alone and sets quantity 1 at 280 in place of
        // the list price of 300. The product is added with lnCancelmk at 1.
        void openProcessForm(const std::string&, tiles::ProcessForm& f) override {
            f.items[1].chomk = 1;
            f.lnPrtradeqty = Decimal(1);
            f.lnPramount = Decimal(280);
            f.lnCancelmk = 1;
        }
    } host(*s.desk, *local);
    // G1 has no GOODSW row, so the process tile sells it as ordinary goods.
    EXPECT_TRUE(tiles::pressProcessTile(host, "G1"));
    EXPECT_TRUE(tiles::pressProcessTile(host, "P1"));
    // The ticked step becomes a line of its own with no goods number and price 0, so the amount is
    // 30 + 280 = 310.
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 G1 1 30", "2 2 P1 1 280", "3 3  1 0"}));
    EXPECT_EQ(s.num("bmaxno"), dec("2"));
    EXPECT_EQ(s.num("amount"), dec("310"));
}

TEST(OnTheServer, TheSqlTileReadsItsPricesAndPromotionsThere) {
    hdtest::PgCluster* cluster = hdtest::PgCluster::get();
    const std::string server = cluster ? cluster->createDatabase() : std::string();
    if (server.empty() && std::getenv("HD_SKIP_POSTGRES")) GTEST_SKIP() << hdtest::PgCluster::why();
    ASSERT_FALSE(server.empty()) << hdtest::PgCluster::why();
    hdtest::Site s(server);
    // Mode 4 takes the member's own price from CGITEM.
    s.flag("4", 401, "4");
    s.flag("a", 111, "1");
    s.flag("a", 113, "0");
    s.member("M1", "王小明");
    s.desk->outp().replace("ctmno", std::string("M1"));
    // No end date is given, and the price of 35 still applies.
    s.tileRow("CGITEM", {{"goodno", std::string("G2")}, {"ctmno", std::string("M1")}, {"saleprice", 35.0}});
    // The start hour and minute are left out, yet the promotion holds; the end time reaches to
    // 23:59.
    s.tileRow("PROMOTION1", {{"goodno", std::string("G1")},
                             {"begdate", std::string("2025-03-01")},
                             {"enddate", std::string("2025-03-31")},
                             {"endhour", 23},
                             {"endmin", 59},
                             {"promprice", 25.0}});
    EXPECT_TRUE(hd::tiles::pressSqlTile(*s.host, "4710002"));  // the member's own price
    // G1 has no CGITEM row for this member, so the promotion's 25 sets its price.
    EXPECT_TRUE(hd::tiles::pressSqlTile(*s.host, "G1"));       // the promotion price
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 G2 1 35", "2 2 G1 1 25"}));
    EXPECT_EQ(s.field(2, "okind"), "促");
    EXPECT_EQ(s.num("amount"), dec("60"));
}

}  // namespace
