// Goods tiles over a sale whose data lives on the database server: the same press, the same lines.
#include <gtest/gtest.h>

#include "support/pg_cluster.h"
#include "tile_site.h"

using namespace hd;
using hdtest::dec;

namespace {

TEST(OnTheServer, PressesPutTheGoodsIntoTheOpenSale) {
    hdtest::PgCluster* cluster = hdtest::PgCluster::get();
    const std::string server = cluster ? cluster->createDatabase() : std::string();
    if (server.empty() && std::getenv("HD_SKIP_POSTGRES")) GTEST_SKIP() << hdtest::PgCluster::why();
    ASSERT_FALSE(server.empty()) << hdtest::PgCluster::why();
    hdtest::Site s(server);
    s.flag("9", 393, "1");
    s.flag("9", 392, "1");
    s.goods("T1", "套票", 30, {{"maxqty1", 1.0}, {"mprice1", 30.0}, {"maxqty2", 2.0}, {"mprice2", 27.0}});
    s.host->press(1, "4710002");  // by barcode
    s.host->press(2, "T1");
    s.host->press(2, "T1");
    s.host->press(3, "NOPE");
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 G2 1 40", "2 2 T1 2 27"}));
    EXPECT_EQ(s.num("amount"), dec("94"));
    EXPECT_EQ(s.shownLines(), (std::vector<std::string>{"1 1 40", "2 2 27"}));
    EXPECT_TRUE(s.said("無此貨品"));
}

}  // namespace
