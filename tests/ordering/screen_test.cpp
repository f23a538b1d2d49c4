// The ordering screen over a real data file, pressed by its buttons: a menu, a category, the goods
// pager and two goods into the open sale; a screenshot at 1024x768 into the build folder.
#include "ordering/screen.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

#include "fixture.h"

using namespace hd;
using namespace hd::ordering;

TEST(OrderingScreen, PressedByItsButtons) {
    hdtest::OrderSite site;
    site.menu("M1", "午餐");
    site.menu("M2", "飲料", 0, 0xCCE0FF);
    site.category("M1", 1, "麵類");
    site.category("M1", 2, "飯類");
    const char* names[] = {"牛肉麵", "陽春麵", "炸醬麵", "餛飩麵", "涼麵",
                           "擔仔麵", "麻醬麵", "酸辣麵", "米粉湯"};
    // Prices run from 60 in steps of 10, so the good at k = 2 costs 80 and the one at k = 7 costs
    // 130; the checks below rely on these sums.
    for (int k = 0; k < 9; ++k) site.menuGoods("M1", 1, k + 1, "", names[k], 60 + 10 * k);
    site.menuGoods("M1", 2, 20, "", "雞腿飯", 110);
    site.open();
    OrderingScreen screen(*site.desk, site.db(), 4, 4, 8);
    screen.resize(1024, 768);
    // Qt reports a child as visible only once its window is shown, so the isVisible checks need
    // this first.
    screen.show();
    ASSERT_TRUE(screen.showMenus());
    EXPECT_EQ(screen.button(Container::Menus, 2)->text(), "飲料");
    EXPECT_FALSE(screen.pagerButton(Container::Menus, true)->isVisible());

    // No category is pressed here: the menu's press alone brings up the goods of its first
    // category.
    screen.button(Container::Menus, 1)->click();
    EXPECT_EQ(screen.button(Container::Categories, 2)->text(), "飯類");
    // Nine goods exceed the eight places, so a page holds seven and the next one starts with the
    // eighth good.
    EXPECT_TRUE(screen.button(Container::Goods, 7)->isVisible());
    EXPECT_FALSE(screen.button(Container::Goods, 8)->isVisible());
    ASSERT_TRUE(screen.pagerButton(Container::Goods, true)->isVisible());
    screen.pagerButton(Container::Goods, true)->click();
    EXPECT_EQ(screen.button(Container::Goods, 1)->text(), "酸辣麵\nNT$130");
    // Back on the first page, buttons 1 and 3 are the goods at k = 0 and k = 2, so the sale comes
    // to 60 + 80 = 140.
    screen.pagerButton(Container::Goods, false)->click();
    screen.button(Container::Goods, 1)->click();
    screen.button(Container::Goods, 3)->click();
    auto* lines = screen.findChild<QListWidget*>("xbrowse1");
    ASSERT_EQ(lines->count(), 2);
    EXPECT_EQ(lines->item(1)->text(), "炸醬麵  ×1  80");
    EXPECT_EQ(site.num("amount"), Decimal(140));
    screen.grab().save("ordering_screen.png");
}
