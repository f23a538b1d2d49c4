// The picture menus and tastes with the restaurant data on the station's own file and on the
// database server: what only the server's data does (member prices, the name order of RNLITEV060,
// stopped tastes left out by 0/204, taste sets without limits) and what it does not (delivery price,
// scale, paired promotion).
#include <gtest/gtest.h>

#include "core/globals.h"
#include "ordering/choice.h"
#include "ordering/pagers.h"
#include "ordering/picture_menu.h"
#include "ordering/taste.h"
#include "picture_fixture.h"
#include "support/pg_cluster.h"
#include "ui/forms/show_outcome.h"

using namespace hd;
using namespace hd::ordering;

namespace {

struct OnEitherFile : ::testing::TestWithParam<bool> {
    hdtest::OrderSite site;
    std::unique_ptr<hdtest::PictureHostInMemory> host;
    bool server = false;
    std::string dining = "內用";
    void SetUp() override {
        server = GetParam();
        if (server) {
            hdtest::PgCluster* cluster = hdtest::PgCluster::get();
            const std::string location = cluster ? cluster->createDatabase() : std::string();
            if (location.empty() && std::getenv("HD_SKIP_POSTGRES")) GTEST_SKIP() << hdtest::PgCluster::why();
            ASSERT_FALSE(location.empty()) << hdtest::PgCluster::why();
            site.rn = openRestaurantData(location);
        }
        ASSERT_EQ(site.rn->onServer(), server);
        site.flag("2", 205, "1");  // tax included: the total is the lines
        hdtest::pictureMenu(site, "M2", "飲料", 1);
        hdtest::pictureMenu(site, "M1", "主餐", 2);
        // By sort key Curry, Beef, Apple; by name the other way round.
        hdtest::menuItem(site, {"M1", 1, "Curry", 100, {{"mebprice", 80.0}, {"olistprice", 130.0}}});
        hdtest::menuItem(site, {"M1", 2, "Beef", 120, {{"weightmk", 1}}});
        hdtest::menuItem(site, {"M1", 3, "Apple", 60});
        site.exec(
            "INSERT INTO PROMO (promono, promname, promtype, tsmno, pkno, pbdate, pedate, pbtime, petime, "
            "forhere, togo, delivery, mrnmno, mpkno, promt2, mprice, mdis) VALUES ('P1', '配蘋果', 2, 'M1', "
            "1, '2000-01-01', '2099-12-31', '00:00', '23:59', 1, 1, 1, 'M1', 3, 1, 10, 0)");
        site.member("C1", "王小明", {{"discrate", 90.0}});
        site.open();
        host = std::make_unique<hdtest::PictureHostInMemory>(site, 3, 3, 4);
    }
    std::string member = "C1";
    Decimal pressedPrice(long long pkno, const char* name) {
        site.cancelAndStartAgain();
        site.desk->outp().replace("ctmno", db::Value(member));
        site.desk->outp().replace("sendtype", db::Value(dining));
        if (!pictureItemPress(*host, {name, "M1", pkno, Decimal(0)})) return Decimal(-1);
        site.desk->goLine(1);
        return site.desk->items().num("saleprice");
    }
};

TEST_P(OnEitherFile, ListOrderByTheProgramCode) {
    struct Case {
        const char* program;
        bool byName;  // on the server only
    };
    for (const Case& c : {Case{"ZDRNLITEV060", true}, Case{"ZDRNLITEV070", false}}) {
        SCOPED_TRACE(c.program);
        core::globals()._xprogram = c.program;
        const bool byName = c.byName && server;
        ASSERT_TRUE(showPictureMenus(*host));
        EXPECT_EQ(host->shown(Container::Categories), byName ? "主餐|飲料" : "飲料|主餐");
        ASSERT_TRUE(pictureMenuPress(*host, "M1"));
        EXPECT_EQ(host->shown(Container::Goods), byName ? "Apple|Beef" : "Curry|Beef");
        EXPECT_EQ(host->fs.prngno, byName ? 3 : 1);
        ASSERT_TRUE(picturePagerPress(*host, 2, true));  // the page read by the pager
        EXPECT_EQ(host->shown(Container::Goods), byName ? "Curry" : "Apple");
    }
}

TEST_P(OnEitherFile, MemberPricesOnlyOnTheServer) {
    struct Case {
        char pricing;
        const char* program;
        long long pkno;
        const char* name;
        double onServer, local;
        const char* member = "C1";
    };
    const std::vector<Case> cases = {
        {'1', "ZDRNLITEV060", 1, "Curry", 90, 100},   // the member's rate
        {'2', "ZDRNLITEV060", 1, "Curry", 80, 100},   // the item's member price
        {'2', "ZDRNLITEV060", 3, "Apple", 60, 60},    // none set: its own price
        {'1', "ZDRNLITEV070", 1, "Curry", 100, 100},  // this program prices no members
        {'0', "ZDRNLITEV060", 1, "Curry", 100, 100},
        {'2', "ZDRNLITEV060", 1, "Curry", 100, 100, ""},    // no member on the order
        {'1', "ZDRNLITEV060", 1, "Curry", 100, 100, "C9"},  // a member the shop does not have
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.pricing) + " " + c.program + " " + c.name + " " + c.member);
        core::globals()._xprogram = c.program;
        host->s.memberPricing = c.pricing;
        member = c.member;
        EXPECT_EQ(pressedPrice(c.pkno, c.name), Decimal::fromDouble(server ? c.onServer : c.local, 4));
    }
}

TEST_P(OnEitherFile, NoDeliveryPriceScaleOrPairedPromotionOnTheServer) {
    host->s.deliveryPrice = true;
    dining = "外送";
    EXPECT_EQ(pressedPrice(1, "Curry"), Decimal(server ? 100 : 130));

    // A weighed item: the station reads its scale (and gets nothing); the server's is sold by the piece.
    host->s.scale = true;
    EXPECT_EQ(pressedPrice(2, "Beef"), server ? Decimal(120) : Decimal(-1));
    EXPECT_EQ(host->answers.readings, server ? 0 : 1);

    host->s.pairedPromotions = true;
    host->answers.promono = "P1";
    site.cancelAndStartAgain();
    ASSERT_TRUE(pictureItemPress(*host, {"Apple", "M1", 3, Decimal(0)}));  // no promotion of its own
    ASSERT_TRUE(pictureItemPress(*host, {"Curry", "M1", 1, Decimal(0)}));
    EXPECT_EQ(host->answers.offered.size(), server ? 0u : 1u);
    int lines = 0;
    site.desk->items().scan([&](db::Cursor&) { return ++lines > 0; });
    EXPECT_EQ(lines, server ? 2 : 3);
}

TEST_P(OnEitherFile, TastesOnTheServer) {
    hdtest::taste(site, "T1", "加蛋", 10);
    hdtest::taste(site, "T2", "停售", 5, {{"stopmk", 1}});
    hdtest::taste(site, "T3", "去冰", 0);
    auto listed = [&] {
        std::string out;
        for (const TasteRow& t : tasteList(*site.rn)) out += (out.empty() ? "" : "|") + t.tasteno;
        return out;
    };
    site.flag("0", 204, "!");
    EXPECT_EQ(listed(), server ? "T1|T3" : "T1|T2|T3");
    site.flag("0", 204, " ");
    EXPECT_EQ(listed(), "T1|T2|T3");

    // A set of one taste at most: the station's file holds to it, the server's has no limits.
    site.exec("INSERT INTO FLAVOR (fsetno, minqty, maxqty) VALUES ('F1', 1, 1)");
    std::vector<ButtonSlot> buttons(kTasteSetButtons);
    buttons[0].ptasteno = "T1";
    buttons[1].ptasteno = "T3";
    FormSet fs;
    fs.pnowthno = "F1";
    ASSERT_TRUE(tasteSetPress(*site.rn, fs, buttons, 0, &ui::showOutcome));
    ASSERT_TRUE(tasteSetPress(*site.rn, fs, buttons, 1, &ui::showOutcome));
    EXPECT_EQ(buttons[1].pselect, server);
    EXPECT_EQ(fs.prem, server ? "加蛋,去冰" : "加蛋");
}

INSTANTIATE_TEST_SUITE_P(Files, OnEitherFile, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "Station"; });

}  // namespace
