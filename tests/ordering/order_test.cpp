// The goods order button and the table buttons' work over a real data file: the line a press
// writes into the cashier's open sale, its refusals and set-meal components; the station lock, the
// picks and the change of table, with a second station on its own connection.
#include <gtest/gtest.h>

#include "core/globals.h"
#include "fixture.h"
#include "ordering/choice.h"
#include "ordering/order_button.h"
#include "ordering/tables.h"
#include "platform/db/engine.h"

using namespace hd;
using namespace hd::ordering;
using hdtest::OrderSite;
using hdtest::said;

namespace {

struct Answers : ChoiceWindows {
    std::optional<Choices> flavours, meal;
    int asked = 0;
    std::optional<Choices> sizesAndFlavours(const GoodsButton&, bool) override {
        ++asked;
        return flavours;
    }
    std::optional<Choices> setMeal(const GoodsButton&) override {
        ++asked;
        return meal;
    }
};

struct Ordering : ::testing::Test {
    OrderSite site;
    Answers windows;
    void SetUp() override {
        site.menu("M1", "午餐");
        site.category("M1", 1, "主食");
        site.menuGoods("M1", 1, 11, "G1", "牛肉麵", 150);
        site.goods("G1", "牛肉麵", 160, {{"cost", 60.0}});
        site.open();
    }
    GoodsButton button(long long pk, const char* goodno, const char* name, double price = 0) {
        return {goodno, name, "M1", 1, pk, Decimal::fromDouble(price, 4)};
    }
    // "goodname2|okind|qty|saleprice|bpkno|tsgno" of each line.
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        db::Cursor& l = site.desk->items();
        l.scan([&](db::Cursor& r) {
            out.push_back(r.str("goodname2") + "|" + r.str("okind") + "|" + r.num("tradeqty").toString() +
                          "|" + r.num("saleprice").toString() + "|" + std::to_string(r.integer("bpkno")) +
                          "|" + std::to_string(r.integer("tsgno")));
            return true;
        });
        return out;
    }
};

}  // namespace

TEST_F(Ordering, APressAddsALineOfItsOwnBatchAtTheGoodsOrButtonPrice) {
    ASSERT_TRUE(goodsPress(*site.desk, site.db(), button(11, "G1", "牛肉麵"), &windows, ""));
    ASSERT_TRUE(goodsPress(*site.desk, site.db(), button(11, "G1", "牛肉麵", 120), &windows, ""));
    EXPECT_EQ(site.desk->items().str("tsmno"), "M1");  // the new line is current
    EXPECT_EQ(lines(), (std::vector<std::string>{"牛肉麵||1|160|1|11", "牛肉麵||1|120|2|11"}));
    EXPECT_EQ(site.desk->outp().integer("bmaxno"), 2);
    EXPECT_EQ(site.num("amount"), Decimal(280));
    EXPECT_EQ(windows.asked, 0);
    // No goods on file and no button price: a line at 0.
    site.menuGoods("M1", 1, 12, "X9", "白飯", 0);
    ASSERT_TRUE(goodsPress(*site.desk, site.db(), button(12, "X9", "白飯"), &windows, ""));
    EXPECT_EQ(lines().back(), "白飯||1|0|3|12");
}

// A triplicate sale's tax: 5 % of the amount, or the header's rate with 4/235 '!'.
TEST_F(Ordering, ThePressTaxesATriplicateSaleByItsOwnRateSetting) {
    site.desk->boxes.taxKind = cashier::kTriplicate;
    site.desk->outp().replace("taxrate", Decimal(10));
    ASSERT_TRUE(goodsPress(*site.desk, site.db(), button(11, "G1", "牛肉麵"), &windows, ""));
    EXPECT_EQ(site.num("tax"), Decimal(8));
    EXPECT_EQ(site.num("tamount"), Decimal(168));
    site.flag("4", 405, "!");
    ASSERT_TRUE(goodsPress(*site.desk, site.db(), button(11, "G1", "牛肉麵"), &windows, ""));
    EXPECT_EQ(site.num("tax"), Decimal(32));
    EXPECT_EQ(site.num("tamount"), Decimal(352));
    // Another invoice kind keeps the tax it has.
    site.desk->boxes.taxKind = cashier::kDuplicate;
    site.desk->outp().replace("tax", Decimal(3));
    ASSERT_TRUE(goodsPress(*site.desk, site.db(), button(11, "G1", "牛肉麵"), &windows, ""));
    EXPECT_EQ(site.num("tax"), Decimal(3));
}

TEST_F(Ordering, APressWaitsWhileAPaidSaleWaitsForItsSave) {
    site.desk->savePending = true;  // paid and numbered, its save did not commit
    EXPECT_FALSE(goodsPress(*site.desk, site.db(), button(11, "G1", "牛肉麵"), &windows, ""));
    EXPECT_TRUE(lines().empty());
}

// The second screen: its text lines and total follow every press; it lists the order's lines only
// with 8/390 '1'.
TEST_F(Ordering, TheSecondScreenListsTheOrderLinesOnlyWhenAskedTo) {
    site.flag("5", 178, "1");
    site.flag("5", 179, "0");
    auto shown = [&] {
        auto e = db::openSqlite(site.g().free->path());
        std::vector<std::string> out;
        e->query("SELECT scr_line1, itemcount FROM SCR2_DATA WHERE _del = 0", {},
                 [&](const db::RowReader& r) {
                     out.push_back(r.text(0) + "|" + r.text(1));
                     return true;
                 });
        e->query("SELECT goodname2 FROM SCR2_DATAI WHERE _del = 0 AND delmark = 0 ORDER BY pkno", {},
                 [&](const db::RowReader& r) {
                     out.push_back(r.text(0));
                     return true;
                 });
        return out;
    };
    site.flag("8", 390, "0");
    ASSERT_TRUE(goodsPress(*site.desk, site.db(), button(11, "G1", "牛肉麵"), &windows, ""));
    EXPECT_EQ(shown(), (std::vector<std::string>{"牛肉麵|1"}));
    site.flag("8", 390, "1");
    ASSERT_TRUE(goodsPress(*site.desk, site.db(), button(11, "G1", "牛肉麵"), &windows, ""));
    EXPECT_EQ(shown(), (std::vector<std::string>{"牛肉麵|2", "牛肉麵", "牛肉麵"}));
}

TEST_F(Ordering, RefusalsAddNothing) {
    site.exec("UPDATE RNMMG SET stopmark = 1 WHERE pkno = 11");
    EXPECT_FALSE(goodsPress(*site.desk, site.db(), button(11, "G1", "牛肉麵"), &windows, ""));
    EXPECT_EQ(kStopped.message, site.lastText());
    EXPECT_FALSE(goodsPress(*site.desk, site.db(), button(11, "G1", ""), &windows, ""));  // no name: no press
    site.exec("UPDATE RNMMG SET stopmark = 0, pakmark = 1, pakqty = 0 WHERE pkno = 11");
    EXPECT_FALSE(goodsPress(*site.desk, site.db(), button(11, "G1", "牛肉麵"), &windows, ""));
    // Flavours and a window left without confirming.
    site.exec("UPDATE RNMMG SET pakmark = 0, rntqty = 2 WHERE pkno = 11");
    EXPECT_FALSE(goodsPress(*site.desk, site.db(), button(11, "G1", "牛肉麵"), &windows, ""));
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(site.desk->outp().integer("bmaxno"), 0);
}

// A press whose price its field cannot hold, or whose line the sale's totals cannot, leaves the
// sale as it was: no line, the counters where they stood, the totals with the lines there are, and
// the field named with its limit.
TEST_F(Ordering, APressTheSaleCannotHoldLeavesTheSaleAsItWas) {
    ASSERT_TRUE(goodsPress(*site.desk, site.db(), button(11, "G1", "牛肉麵", 600000000), &windows, ""));
    const std::vector<std::string> before = lines();
    const Decimal total = site.num("tamount");
    struct Case {
        double price;
        const char* said;
    } cases[] = {
        {600000000, "小計金額超出範圍,最大 999,999,999,請重新輸入!"},  // the line fits, the sale not
        {1e12, "(OPITEM.saleprice"},                                   // the price's own field
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(goodsPress(*site.desk, site.db(), button(11, "G1", "牛肉麵", c.price), &windows, ""));
        EXPECT_NE(site.lastText().find(c.said), std::string::npos) << site.lastText();
        EXPECT_NE(site.lastText().find("超出範圍"), std::string::npos) << site.lastText();
        EXPECT_EQ(lines(), before);
        EXPECT_EQ(site.desk->outp().integer("bmaxno"), 1);
        EXPECT_EQ(site.desk->outp().integer("imaxno"), 1);
        EXPECT_EQ(site.num("amount"), Decimal(600000000));
        EXPECT_EQ(site.num("tamount"), total);
    }
    // The sale goes on as before.
    ASSERT_TRUE(goodsPress(*site.desk, site.db(), button(11, "G1", "牛肉麵", 100), &windows, ""));
    EXPECT_EQ(site.num("amount"), Decimal(600000100));
}

TEST_F(Ordering, FlavoursAndSetMealComponentsJoinTheLine) {
    site.exec("UPDATE RNMMG SET rntqty = 2 WHERE pkno = 11");
    windows.flavours = Choices{};  // confirmed with nothing chosen: list price, no flavours
    ASSERT_TRUE(goodsPress(*site.desk, site.db(), button(11, "G1", "牛肉麵"), &windows, ""));
    EXPECT_EQ(lines().back(), "牛肉麵||1|160|1|11");
    Choices f;
    f.omemo = flavourEntry("G1", 2);
    f.omemon = "加辣(+10)";
    f.oaddprice = Decimal(10);
    windows.flavours = f;
    ASSERT_TRUE(goodsPress(*site.desk, site.db(), button(11, "G1", "牛肉麵"), &windows, ""));
    EXPECT_EQ(site.desk->items().str("rem"), "/加辣(+10)");  // flavours without a size
    EXPECT_EQ(lines().back(), "牛肉麵||1|170|2|11");

    site.menuGoods("M1", 1, 13, "", "套餐", 200);
    site.exec("UPDATE RNMMG SET pakmark = 1, pakqty = 1 WHERE pkno = 13");
    site.exec("INSERT INTO RNMMGP (tsmno, kpkno, gpkno, grntno, line_no) VALUES ('M1', 1, 13, 'P1', 1)");
    site.exec(
        "INSERT INTO RNTSTGI (grntno, pkno, line_no, pkgoodname, goodno) VALUES "
        "('P1', 5, 1, '紅茶', 'T1'), ('P1', 6, 2, '咖啡', 'T2')");
    Choices m;
    m.pmemo = setMealEntry("P1", 6, 2);
    m.pmemon = "咖啡";
    windows.meal = m;
    ASSERT_TRUE(goodsPress(*site.desk, site.db(), button(13, "", "套餐", 200), &windows, ""));
    const std::vector<std::string> all = lines();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[2], "套餐||1|200|3|13");
    EXPECT_EQ(all[3], "-咖啡|附|2|0|3|13");
}

namespace {

struct Tables : ::testing::Test {
    OrderSite site;
    void SetUp() override {
        site.exec(
            "INSERT INTO RNTABLE (areano, pkno, tableno, nowcond) VALUES "
            "('A', 1, 'A1', ''), ('A', 2, 'A2', '用餐中'), ('A', 3, 'A3', '已結帳'), ('A', 4, 'A4', "
            "'保留中')");
    }
    std::string row(const char* table) {
        return site.text("SELECT nowcond || '|' || opmark || '|' || opuser FROM RNTABLE WHERE tableno = ?",
                         {table});
    }
};

}  // namespace

TEST_F(Tables, TheStationLockIsHeldOnlyWhileTheOrderIsOpen) {
    std::string during;
    ASSERT_TRUE(openTableOrder(site.db(), "A", "A1", "ST1", "S01", [&] { during = row("A1"); }));
    EXPECT_EQ(during, "|1|ST1");
    EXPECT_EQ(row("A1"), "|0|");
    // Another station holds A2: refused, its lock stays.
    site.holdTable("A", "A2", "ST2");
    bool ran = false;
    const core::Reply held = openTableOrder(site.db(), "A", "A2", "ST1", "S01", [&] { ran = true; });
    EXPECT_FALSE(held);
    EXPECT_FALSE(ran);
    EXPECT_EQ(held.said.boxText(), "S目前此桌ST2已在點餐中");
    // Its own station's lock: the order opens and the lock is left to whoever took it.
    EXPECT_TRUE(openTableOrder(site.db(), "A", "A2", "ST2", "S01", [&] { ran = true; }));
    EXPECT_TRUE(ran);
    EXPECT_EQ(row("A2"), "用餐中|1|ST2");
    struct Case {
        const char* table;
        const char* staff;
        const char* said;
    } refused[] = {{"A3", "S01", "S  請先清桌後,再行點餐!"},
                   {"A4", "S01", "W本桌保留中,無法執行點餐作業!"},
                   {"A1", " ", "S 請輸入正確的資訊"}};
    for (const Case& c : refused) {
        const core::Reply r = openTableOrder(site.db(), "A", c.table, "ST1", c.staff, {});
        EXPECT_FALSE(r) << c.table;
        EXPECT_EQ(r.said, core::Outcome::fromText(c.said)) << c.table;
    }
    EXPECT_TRUE(site.drawer.asked.empty());  // the window shows them, not the rule
}

TEST_F(Tables, TheLockOfAnotherConnectionIsSeenAtTheWrite) {
    // A second station on its own connection takes A1 while this one's form is about to open.
    std::unique_ptr<db::Database> other = db::Database::open(site.db().path(), site.db().catalogue());
    ASSERT_TRUE(openTableOrder(*other, "A", "A1", "ST2", "S02", [&] {
        EXPECT_FALSE(openTableOrder(site.db(), "A", "A1", "ST1", "S01", {}));
    }));
    EXPECT_EQ(row("A1"), "|0|");
}

TEST_F(Tables, PicksAndChangeOfTable) {
    std::string list;
    EXPECT_TRUE(pickTable(list, 1));
    EXPECT_TRUE(pickTable(list, 12));
    const core::Reply again = pickTable(list, 1);
    EXPECT_FALSE(again);
    EXPECT_EQ(again.said.boxText(), "W本桌已選入,不必重覆選取");
    EXPECT_TRUE(pickTable(list, 2));  // 2 is not inside 12
    EXPECT_EQ(list, ",1,12,2");

    site.exec("UPDATE RNTABLE SET intime = '12:00', inpeople = 3, tamount = 450 WHERE tableno = 'A2'");
    site.exec("INSERT INTO TOUTP (deskno, tradeno) VALUES ('A2', 'T001'), ('A2', 'T001')");
    // A target that is not empty is refused, and nothing moves.
    const TableMove refused = changeTable(site.db(), "A2", "T001", "A3");
    EXPECT_EQ(refused.result, MoveResult::Refused);
    EXPECT_EQ(refused.said.boxText(), "W本桌不是空桌,無法執行換桌作業,請重新點選");
    EXPECT_EQ(site.number("SELECT COUNT(*) FROM TOUTP WHERE deskno = 'A2'"), 2);
    const TableMove moved = changeTable(site.db(), "A2", "T001", "A1");
    ASSERT_EQ(moved.result, MoveResult::Moved);
    EXPECT_EQ(moved.said.boxText(), "S換桌完成!");
    EXPECT_EQ(site.number("SELECT COUNT(*) FROM TOUTP WHERE deskno = 'A1'"), 2);
    EXPECT_EQ(
        site.text("SELECT nowcond || '|' || intime || '|' || inpeople FROM RNTABLE WHERE tableno = 'A1'"),
        "用餐中|12:00|3");
    EXPECT_EQ(
        site.text("SELECT nowcond || '|' || intime || '|' || inpeople FROM RNTABLE WHERE tableno = 'A2'"),
        "||0");
    // The order is no longer at A2: a second move of it is refused.
    EXPECT_EQ(changeTable(site.db(), "A2", "T001", "A2").result, MoveResult::Refused);
}

TEST_F(Tables, SplitAndRestore) {
    site.exec("INSERT INTO RNAREA (areano, imaxno) VALUES ('A', 2)");  // behind the keys in use
    site.exec("UPDATE RNTABLE SET line_no = pkno, tbcolor = 9, tbtype = 3");
    const std::vector<SplitPart> parts = {
        {"A1", 10, 10, 50, 40, 4}, {"A1-1", 10, 70, 50, 40, 2}, {"A1-2", 60, 10, 50, 40, 2}};
    const auto keys = splitTable(site.db(), "A", 1, parts).keys;
    ASSERT_TRUE(keys);
    EXPECT_EQ(*keys, (std::vector<long long>{5, 6}));  // above the highest key in use, not the counter
    EXPECT_EQ(site.number("SELECT imaxno FROM RNAREA WHERE areano = 'A'"), 6);
    EXPECT_EQ(site.text("SELECT tableno || '|' || mpkno || '|' || sonmark || '|' || tablebind || '|' || "
                        "tbcolor || '|' || "
                        "line_no FROM RNTABLE WHERE pkno = 6"),
              "A1-2|1|1|2|9|6.0");
    EXPECT_EQ(site.text("SELECT zdmark || '|' || tablebind || '|' || actleft || '|' || mpkno FROM RNTABLE "
                        "WHERE pkno = 1"),
              "1|2|10|1");
    // A part under a number the area has already: refused, nothing written.
    const TableParts taken =
        splitTable(site.db(), "A", 2, {{"A2", 0, 0, 50, 40, 2}, {"A3", 0, 60, 50, 40, 2}});
    EXPECT_FALSE(taken.keys);
    EXPECT_EQ(taken.said.boxText(), "W桌號A3已存在,無法執行拆桌作業");
    EXPECT_EQ(site.text("SELECT zdmark FROM RNTABLE WHERE pkno = 2"), "0");
    // Split twice, or a kept table: refused, nothing written.
    EXPECT_FALSE(splitTable(site.db(), "A", 1, parts).keys);
    EXPECT_FALSE(splitTable(site.db(), "A", 4, parts).keys);
    EXPECT_EQ(site.number("SELECT COUNT(*) FROM RNTABLE WHERE _del = 0"), 6);

    // Restore: refused on a part and while a part is dining; then the parts go and the table is whole.
    EXPECT_FALSE(restoreTable(site.db(), "A", 5).keys);
    site.exec("UPDATE RNTABLE SET nowcond = '用餐中' WHERE pkno = 6");
    EXPECT_EQ(restoreTable(site.db(), "A", 1).said.boxText(), "W桌位A1-2用餐中無法取消拆桌!");
    site.exec("UPDATE RNTABLE SET nowcond = '' WHERE pkno = 6");
    // A part being seated at a station, or holding an order, stops it too.
    const std::string part = site.text("SELECT tableno FROM RNTABLE WHERE pkno = 5");
    site.holdTable("A", part.c_str(), "ST2");
    EXPECT_EQ(restoreTable(site.db(), "A", 1).said.boxText(), "S目前此桌ST2已在點餐中");
    site.releaseTable("A", part.c_str());
    site.exec("INSERT INTO TOUTP (deskno, tradeno) VALUES ('A1-1', 'T7')");
    EXPECT_EQ(restoreTable(site.db(), "A", 1).said.boxText(), "W桌位A1-1尚有點餐資料,無法取消拆桌!");
    site.exec("UPDATE TOUTP SET _del = 1");
    EXPECT_EQ(site.number("SELECT COUNT(*) FROM RNTABLE WHERE _del = 0"), 6);
    const TableParts restored = restoreTable(site.db(), "A", 1);
    EXPECT_EQ(restored.said.boxText(), "S桌位併桌已取消完成!");
    const auto& removed = restored.keys;
    ASSERT_TRUE(removed);
    EXPECT_EQ(*removed, (std::vector<long long>{6, 5}));
    EXPECT_EQ(site.number("SELECT COUNT(*) FROM RNTABLE WHERE _del = 0"), 4);
    EXPECT_EQ(site.text("SELECT zdmark || '|' || tablebind || '|' || actleft FROM RNTABLE WHERE pkno = 1"),
              "0|0|0");
    EXPECT_EQ(site.number("SELECT imaxno FROM RNAREA WHERE areano = 'A'"), 6);  // a restore never lowers it
}
