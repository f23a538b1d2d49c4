// The option buttons of the flavour and set-meal windows: one size at most, single-choice and
// maximum groups, set-meal quantities and added prices, names and totals in the form set.
#include "ordering/options.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "ordering/choice.h"
#include "ordering/lists.h"

using namespace hd;
using namespace hd::ordering;
using hdtest::MemoryHost;
using hdtest::OrderSite;

// An option press gets only a container and a button index, so the goods it concerns are taken
// from the form set. The three keys set here must match tsmno, kpkno and gpkno of the rows each
// test inserts.
struct Options : ::testing::Test {
    OrderSite site;
    MemoryHost host{site.db(), site.data(), 4};
    void SetUp() override {
        host.fs.prnmenuno = "M1";
        host.fs.prnkno = 1;
        host.fs.prngno = 11;
    }
};

TEST_F(Options, OneSizeAtMost) {
    site.exec(
        "INSERT INTO RNMMGS (tsmno, kpkno, gpkno, pkno, line_no, sizename, listprice) VALUES "
        "('M1', 1, 11, 1, 1, '小', 50), ('M1', 1, 11, 2, 2, '大', 70)");
    // The size buttons are filled by hand, since no list press runs before them here; ppkno has to
    // equal the pkno of the size row for its price to be found.
    auto& b = host.lists.at(Container::Menus).buttons;
    for (int k : {0, 1}) {
        b[k].visible = true;
        b[k].caption = k == 0 ? "小" : "大";
        b[k].ppkno = k + 1;
    }
    ASSERT_TRUE(optionPress(host, Container::Menus, 0));
    ASSERT_TRUE(optionPress(host, Container::Menus, 1));
    // Pressing the second size releases the first, and the key, name and price in the form set are
    // replaced together.
    EXPECT_FALSE(b[0].pselect);
    EXPECT_TRUE(b[1].pselect);
    EXPECT_EQ(host.fs.lcSmemo, sizeEntry(2));
    EXPECT_EQ(host.fs.lcSmemon, "大");
    EXPECT_EQ(host.fs.lnSizeprice, Decimal(70));
    ASSERT_TRUE(optionPress(host, Container::Menus, 1));  // pressed again: no size
    EXPECT_EQ(host.fs.lcSmemo, "");
    EXPECT_EQ(host.fs.lcSmemon, "");
    EXPECT_EQ(host.fs.lnSizeprice, Decimal(0));
}

// The limits are checked against the choice string rather than the visible buttons, so choices on
// another page still count.
TEST_F(Options, FlavourGroupsSingleChoiceAndMaximumOverEveryPage) {
    site.exec(
        "INSERT INTO RNMMGT (tsmno, kpkno, gpkno, grntno, line_no) VALUES ('M1', 1, 11, 'ONE', 1), "
        "('M1', 1, 11, 'MAX', 2)");
    site.exec(
        "INSERT INTO RNTSTM (grntno, pkno, line_no, rntname, addprice, oneflag, maxflag) VALUES "
        "('ONE', 1, 1, '少冰', 0, 1, 0), ('ONE', 2, 2, '去冰', 0, 1, 0), "
        "('MAX', 1, 1, '珍珠', 2.5, 0, 2), ('MAX', 2, 2, '椰果', 10, 0, 2), ('MAX', 3, 3, '布丁', 0, 0, 2), "
        "('MAX', 4, 4, '仙草', 0, 0, 2)");
    ASSERT_TRUE(flavourGroupPress(host, "ONE"));
    ASSERT_TRUE(optionPress(host, Container::Flavours, 0));
    ASSERT_TRUE(optionPress(host, Container::Flavours, 1));
    EXPECT_EQ(host.fs.lcOmemo, flavourEntry("ONE", 2));  // the single choice replaced
    ASSERT_TRUE(flavourGroupPress(host, "MAX"));         // three items to a page: 仙草 on page 2
    ASSERT_TRUE(optionPress(host, Container::Flavours, 0));
    ASSERT_TRUE(optionPress(host, Container::Flavours, 1));
    // Names run over both groups. The added price is rounded to a whole number for display only,
    // 2.5 showing as +3, while the total below keeps it: 2.5 + 10 = 12.5.
    EXPECT_EQ(host.fs.lcOmemon, "去冰,珍珠(+3),椰果(+10)");
    EXPECT_EQ(host.fs.lnOaddprice, Decimal::fromDouble(12.5, 1));
    ASSERT_TRUE(itemPagerPress(host, Container::Flavours, 3, true));
    // Index 0 is now the fourth row, and neither of the two chosen items is in view.
    const core::Reply third = optionPress(host, Container::Flavours, 0);  // a third, on another page
    EXPECT_FALSE(third);
    EXPECT_EQ(third.said, core::Outcome::info("最多只能選2項"));
    ASSERT_TRUE(itemPagerPress(host, Container::Flavours, 3, false));
    // The refused press left the choices alone, and turning back marks them again.
    EXPECT_TRUE(host.lists.at(Container::Flavours).buttons[1].pselect);
    ASSERT_TRUE(optionPress(host, Container::Flavours, 1));  // dropping is always allowed
    EXPECT_EQ(host.fs.lcOmemon, "去冰,珍珠(+3)");
}

TEST_F(Options, SetMealQuantitiesAndAddedPrices) {
    site.exec("INSERT INTO RNMMGP (tsmno, kpkno, gpkno, grntno, line_no) VALUES ('M1', 1, 11, 'P1', 1)");
    site.exec("INSERT INTO RNTSTG (grntno, addmark, taddpri) VALUES ('P1', 1, 0)");
    site.exec(
        "INSERT INTO RNTSTGI (grntno, pkno, line_no, pkgoodname, addprice, qtyflag) VALUES "
        "('P1', 1, 1, '薯條', 10, 1), ('P1', 2, 2, '可樂', 0, 0)");
    ASSERT_TRUE(setMealGroupPress(host, "P1"));
    // The quantity is asked through the callback only for an item with qtyflag set; the other
    // counts as 1, whatever its callback would answer.
    ASSERT_TRUE(optionPress(host, Container::SetMealItems, 0, [](int) { return 3; }));
    ASSERT_TRUE(optionPress(host, Container::SetMealItems, 1, [](int) { return 9; }));  // asks no quantity
    EXPECT_EQ(host.fs.lcPmemo, setMealEntry("P1", 1, 3) + setMealEntry("P1", 2, 1));
    // The bracket holds the added price times the quantity, 10 x 3 = 30.
    EXPECT_EQ(host.fs.lcPmemon, "薯條(+30),可樂");
    EXPECT_EQ(host.fs.lnPaddprice, Decimal(30));
    EXPECT_EQ(host.lists.at(Container::SetMealItems).buttons[0].pqty, 3);
    // The group's price is changed between presses to show that the next press reads it anew.
    site.exec("UPDATE RNTSTG SET taddpri = 50");
    // This second press drops the drink. The three fries alone would add 30, but a taddpri above
    // zero replaces the sum of the items.
    ASSERT_TRUE(optionPress(host, Container::SetMealItems, 1));
    EXPECT_EQ(host.fs.lnPaddprice, Decimal(50));  // the group's fixed price
    EXPECT_EQ(host.fs.lcPmemo, setMealEntry("P1", 1, 3));
}
