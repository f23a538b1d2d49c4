// The lists of the ordering screen over a real data file: the page rule, the menu, category and
// group presses, the pager's turns, the choice strings and font texts they rest on.
#include "ordering/lists.h"

#include <gtest/gtest.h>

#include <functional>

#include "fixture.h"
#include "ordering/choice.h"
#include "ordering/pagers.h"

using namespace hd;
using namespace hd::ordering;
using hdtest::MemoryHost;
using hdtest::OrderSite;

// One button of a list is kept for the pager, so a page holds buttons - 1 rows and the count
// rounds up: 7 rows on 4 buttons make 3 pages of 3, 3 and 1. Four rows on four buttons already
// need two pages. A list of a single button has no room for rows and gives 0 pages, where a plain
// division would divide by zero.
TEST(PageRule, RowsOverButtonsLessOne) {
    struct Case {
        long long rows;
        int buttons, pages;
    } cases[] = {{0, 4, 0}, {3, 4, 1}, {4, 4, 2}, {7, 4, 3}, {1, 2, 1}, {5, 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(pageCount(c.rows, c.buttons), c.pages) << c.rows << "/" << c.buttons;
}

// A font text is applied only when it holds a comma with a name before it, and blanks around the
// name are trimmed. The size is read independently of that: ",14," is not applied yet still yields
// 14, and a size that is no number, as in "Arial,x,", reads as 0 while the name still counts.
TEST(FontText, NameAndSizeOnlyWithACommaAndAName) {
    struct Case {
        const char* text;
        bool apply;
        const char* name;
        double size;
    } cases[] = {{" Arial,14, ", true, "Arial", 14}, {"Arial", false, "", 0},        {",14,", false, "", 14},
                 {"Arial,", true, "Arial", 0},       {"Arial,x,", true, "Arial", 0}, {"", false, "", 0}};
    for (const Case& c : cases) {
        const FontText f = parseFontText(c.text);
        EXPECT_EQ(f.apply, c.apply) << c.text;
        // The name is compared only where the text applies; for the other cases nothing is
        // promised about it.
        if (c.apply) {
            EXPECT_EQ(f.name, c.name) << c.text;
        }
        EXPECT_EQ(f.size, c.size) << c.text;
    }
}

// Choices are kept as one string of padded entries set end to end, and a lookup must match a whole
// entry. The padding is what keeps key 2 from being found inside 12, so a change of width in the
// writer has to be made in the lookup too.
TEST(ChoiceStrings, FixedWidthEntriesMatchWholeKeys) {
    EXPECT_EQ(sizeEntry(12), "        12");
    EXPECT_EQ(flavourEntry("G1", 3), ",G1                           3");
    const std::string omemo = flavourEntry("G1", 3) + flavourEntry("G2", 12);
    EXPECT_TRUE(flavourChosen(omemo, "G2", 12));
    // Group G1 and key 12 both occur in the string, but in different entries, so the pair is not a
    // choice.
    EXPECT_FALSE(flavourChosen(omemo, "G1", 12));
    EXPECT_FALSE(flavourChosen(omemo, "G2", 2));  // 12 does not hold 2 as a key
    // Both groups hold key 5, so the quantity returned must come from the entry of the group asked
    // for; a pair that is absent gives 0.
    const std::string pmemo = setMealEntry("P1", 5, 2) + setMealEntry("P2", 5, 3);
    EXPECT_EQ(setMealChosen(pmemo, "P1", 5), 2);
    EXPECT_EQ(setMealChosen(pmemo, "P2", 5), 3);
    EXPECT_EQ(setMealChosen(pmemo, "P3", 5), 0);
    const std::string taste = tasteEntry("A12");
    // A1 is the beginning of the stored A12 and must not pass for it.
    EXPECT_FALSE(tasteChosen(taste, "A1"));
    EXPECT_TRUE(tasteChosen(taste, "A12"));
    // An added price is shown in brackets only when it is not zero, and the comma stands between
    // names, never after the last.
    EXPECT_EQ(namesText({{"大", Decimal(10)}, {"辣", Decimal(0)}}), "大(+10),辣");
    EXPECT_EQ(namesText({}), "");
}

// The site is declared before the host because the host is initialised from its database and data.
// The page figures in these tests rest on four buttons to a list, three for rows and one for the
// pager.
struct Lists : ::testing::Test {
    OrderSite site;
    MemoryHost host{site.db(), site.data()};
};

// One menu press runs down the whole chain: it fills the categories, then the goods of the first
// category, and leaves the menu, category and first goods keys in the form set.
TEST_F(Lists, MenuPressShowsCategoriesAndTheFirstCategorysGoods) {
    site.menu("M1", "午餐");
    for (int k = 1; k <= 4; ++k) site.category("M1", k, ("類" + std::to_string(k)).c_str());
    site.menuGoods("M1", 1, 11, "G1", "飯", 80);
    site.menuGoods("M1", 1, 12, "G2", "麵", 70);
    site.menuGoods("M1", 2, 21, "G3", "湯", 30);
    // Only G1 gets a row in the goods master, so the two buttons cover both sources of the price.
    site.exec("INSERT INTO GOODS (goodno, goodname, listprice) VALUES ('G1', '飯', 95)");
    ASSERT_TRUE(menuPress(host, "M1"));
    EXPECT_EQ(host.fs.prnmenuno, "M1");
    EXPECT_EQ(host.fs.prnkno, 1);
    EXPECT_EQ(host.fs.prngno, 11);
    // Four categories on four buttons: two pages of three, the pager in mode 2.
    EXPECT_EQ(host.shown(Container::Categories), "類1|類2|類3");
    EXPECT_EQ(host.lists.at(Container::Categories).pages, 2);
    EXPECT_TRUE(host.lists.at(Container::Categories).point1.visible);
    EXPECT_EQ(host.lists.at(Container::Categories).point1.ppmode, 2);
    EXPECT_EQ(host.shown(Container::Goods), "飯|麵");
    EXPECT_FALSE(host.lists.at(Container::Goods).point1.visible);
    // The goods master's price wins over the menu row's; a goods without one keeps the menu's.
    EXPECT_EQ(host.lists.at(Container::Goods).buttons[0].pprice, Decimal(95));
    EXPECT_EQ(host.lists.at(Container::Goods).buttons[1].pprice, Decimal(70));
    EXPECT_EQ(host.lists.at(Container::Goods).buttons[0].backColor, 777);

    // A category press by itself refills the goods and moves the goods key to the first row of
    // that category, here 21.
    ASSERT_TRUE(categoryPress(host, "M1", 2));
    EXPECT_EQ(host.shown(Container::Goods), "湯");
    EXPECT_EQ(host.fs.prngno, 21);
    // An empty category: nothing shown, no pages, the goods key kept.
    ASSERT_TRUE(categoryPress(host, "M1", 3));
    EXPECT_EQ(host.shown(Container::Goods), "");
    EXPECT_EQ(host.lists.at(Container::Goods).pages, 0);
    // The key still names the row of category 2, so a filled goods key does not mean that the
    // goods list shows anything.
    EXPECT_EQ(host.fs.prngno, 21);
}

// Seven goods at three to a page give pages of 3, 3 and 1, enough to try a full middle page, a
// short last one and both ends.
TEST_F(Lists, PagerTurnsWithinTheListAndHidesTheLastButton) {
    site.menu("M1", "午餐");
    site.category("M1", 1, "主食");
    for (int k = 1; k <= 7; ++k) site.menuGoods("M1", 1, k, "", ("品" + std::to_string(k)).c_str(), k);
    ASSERT_TRUE(categoryPress(host, "M1", 1));
    // A reference, so each press is seen through it and setting the page here changes the host's
    // own list.
    ButtonList& g = host.lists.at(Container::Goods);
    EXPECT_EQ(g.pages, 3);
    EXPECT_EQ(g.page, 1);
    EXPECT_EQ(host.shown(Container::Goods), "品1|品2|品3");
    struct Turn {
        bool forward;
        int page;
        const char* shown;
    } turns[] = {{false, 1, "品1|品2|品3"}, {true, 2, "品4|品5|品6"},  {true, 3, "品7"},
                 {true, 3, "品7"},          {false, 2, "品4|品5|品6"}, {false, 1, "品1|品2|品3"}};
    // The turns build on each other, starting from page 1, so their order matters. Back on page 1
    // and forward on page 3 stay where they are.
    for (const Turn& t : turns) {
        ASSERT_TRUE(menuPagerPress(host, 3, t.forward));
        EXPECT_EQ(g.page, t.page);
        EXPECT_EQ(host.shown(Container::Goods), t.shown) << t.page;
        // The last button stays hidden on full pages as well, since its place belongs to the
        // pager.
        EXPECT_FALSE(g.buttons.back().visible);
        EXPECT_TRUE(g.point1.visible);
    }
    // A page past the end: the counter stays, nothing shows, the pager stays hidden.
    g.page = 9;
    ASSERT_TRUE(menuPagerPress(host, 3, true));
    EXPECT_EQ(g.page, 9);
    EXPECT_EQ(host.shown(Container::Goods), "");
    EXPECT_FALSE(g.point1.visible);
    // Any other mode only refreshes.
    const int before = host.refreshes;
    // Page 2 lies between the ends, so a forward turn made by mistake would show up as page 3.
    g.page = 2;
    ASSERT_TRUE(menuPagerPress(host, 0, true));
    EXPECT_EQ(g.page, 2);
    EXPECT_EQ(host.refreshes, before + 1);
}

// Looks are settled per button: the goods row's own colour and font first, then those of its
// category, and for the font at last the host's font string.
TEST_F(Lists, RowLooksGoodsColourOverCategoryColourAndFontFallbacks) {
    host.l.rowLooks = true;
    host.l.fontString = "Default,9,";
    site.menu("M1", "午餐");
    site.category("M1", 1, "主食", 500, "Cat,11,");
    site.menuGoods("M1", 1, 1, "", "自色", 1, 900, "Own,13,");
    site.menuGoods("M1", 1, 2, "", "類色", 1);
    ASSERT_TRUE(categoryPress(host, "M1", 1));
    // The same reference is read again after the second category press, when the buttons hold that
    // category's goods.
    const auto& b = host.lists.at(Container::Goods).buttons;
    EXPECT_EQ(b[0].textColor, 900);
    EXPECT_EQ(b[0].fontName, "Own");
    EXPECT_EQ(b[0].fontSize, 13);
    EXPECT_EQ(b[1].textColor, 500);
    EXPECT_EQ(b[1].fontName, "Cat");
    site.category("M1", 2, "無字", 0, "");
    site.menuGoods("M1", 2, 3, "", "預設", 1);
    ASSERT_TRUE(categoryPress(host, "M1", 2));
    EXPECT_EQ(b[0].fontName, "Default");
    EXPECT_EQ(b[0].fontSize, 9);
}

// The marks come from the choice strings in the form set, not from the buttons' earlier state, so
// the strings are filled before the groups are pressed.
TEST_F(Lists, GroupPressesMarkEarlierChoices) {
    site.exec(
        "INSERT INTO RNTSTM (grntno, pkno, line_no, rntname, addprice) VALUES "
        "('G1', 1, 1, '少冰', 0), ('G1', 2, 2, '加珍珠', 10)");
    site.exec(
        "INSERT INTO RNTSTGI (grntno, pkno, line_no, pkgoodname, addprice) VALUES "
        "('P1', 5, 1, '紅茶', 0), ('P1', 6, 2, '咖啡', 20)");
    host.fs.lcOmemo = flavourEntry("G1", 2);
    host.fs.lcPmemo = setMealEntry("P1", 6, 2) + setMealEntry("P2", 5, 1);
    ASSERT_TRUE(flavourGroupPress(host, "G1"));
    const auto& f = host.lists.at(Container::Flavours).buttons;
    EXPECT_EQ(host.shown(Container::Flavours), "少冰|加珍珠");
    EXPECT_FALSE(f[0].pselect);
    EXPECT_TRUE(f[1].pselect);
    EXPECT_EQ(f[1].pprice, Decimal(10));
    EXPECT_EQ(f[1].pmode, 1);
    // The first key of the group shown, as a group press leaves it.
    EXPECT_EQ(host.fs.prngxno, 1);
    ASSERT_TRUE(setMealGroupPress(host, "P1"));
    const auto& p = host.lists.at(Container::SetMealItems).buttons;
    EXPECT_FALSE(p[0].pselect);  // key 5 chosen under another group only
    EXPECT_EQ(p[0].pqty, 0);
    EXPECT_TRUE(p[1].pselect);
    EXPECT_EQ(p[1].pqty, 2);
    EXPECT_EQ(host.fs.prngsno, "P1");
}

// Key 4 is the first item of page 2, so its mark and quantity can appear only if the pager reads
// the choice string again for the rows it brings in.
TEST_F(Lists, ItemPagersTurnTheGroupInViewWithItsMarks) {
    for (int k = 1; k <= 5; ++k)
        site.exec("INSERT INTO RNTSTGI (grntno, pkno, line_no, pkgoodname) VALUES ('P1', ?, ?, ?)",
                  {k, k, "項" + std::to_string(k)});
    host.fs.lcPmemo = setMealEntry("P1", 4, 3);
    ASSERT_TRUE(setMealGroupPress(host, "P1"));
    ButtonList& l = host.lists.at(Container::SetMealItems);
    EXPECT_EQ(l.pages, 2);
    EXPECT_EQ(host.shown(Container::SetMealItems), "項1|項2|項3");
    // The call names no group; the pager turns the one that the last group press left in view.
    ASSERT_TRUE(itemPagerPress(host, Container::SetMealItems, 3, true));
    EXPECT_EQ(host.shown(Container::SetMealItems), "項4|項5");
    EXPECT_TRUE(l.buttons[0].pselect);
    EXPECT_EQ(l.buttons[0].pqty, 3);
    EXPECT_EQ(host.fs.prngxno, 1);  // only a group press sets the first key
    ASSERT_TRUE(itemPagerPress(host, Container::SetMealItems, 3, true));
    EXPECT_EQ(l.page, 2);
    ASSERT_TRUE(itemPagerPress(host, Container::SetMealItems, 3, false));
    EXPECT_EQ(host.shown(Container::SetMealItems), "項1|項2|項3");
    EXPECT_FALSE(l.buttons.back().visible);
}

// A read that fails ends the press with the failed read for the window to show; the press itself
// shows nothing.
TEST_F(Lists, AFailedReadIsHandedBackToTheWindow) {
    // With their tables gone, the reads behind these presses fail.
    for (const char* t : {"RNMENU", "RNMMK", "RNMMG", "RNTSTM", "RNTSTGI", "TASTE"})
        site.db().execute(hdtest::sql(std::string("DROP TABLE \"") + t + "\""));
    // Set by hand, as no group press can succeed here to leave a group for the item pager.
    host.fs.prngsno = "G1";
    const std::pair<const char*, std::function<core::Reply()>> presses[] = {
        {"menu", [&] { return menuPress(host, "M1"); }},
        {"category", [&] { return categoryPress(host, "M1", 1); }},
        {"flavour group", [&] { return flavourGroupPress(host, "G1"); }},
        {"set-meal group", [&] { return setMealGroupPress(host, "P1"); }},
        {"menu pager", [&] { return menuPagerPress(host, 1, false); }},
        {"item pager", [&] { return itemPagerPress(host, Container::SetMealItems, 3, false); }},
        {"flavour pager", [&] { return flavourPagerPress(host, 3, false); }},
        {"tastes", [&] { return showTastes(host); }},
        {"taste pager", [&] { return tastePagerPress(host, false); }},
    };
    // Each press must hand back the same failed-read message, whichever of its reads broke off.
    for (const auto& [name, press] : presses) {
        const core::Reply r = press();
        EXPECT_FALSE(r.ok) << name;
        EXPECT_EQ(r.said.boxText(), kNoChannel.boxText()) << name;
    }
    // No press put up a message of its own; showing it is left to the caller.
    EXPECT_TRUE(site.drawer.asked.empty());
}
