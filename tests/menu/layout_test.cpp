// Where the menu places its tiles, panels, pages and search bar in the four layout modes, and the
// anchor points it leaves for the windows it opens.
#include "menu/layout.h"

#include <gtest/gtest.h>

#include "core/startup.h"

using namespace hd;
using namespace hd::menu;

namespace {

// Tiles and cells are keyed by row, then column, so s(1, 2) gives "S12".
QString s(int row, int col) {
    return QString("S%1%2").arg(row).arg(col);
}

TEST(MenuLayout, EachScreenWidthGetsItsModeAndEverythingFitsOnIt) {
    // The mode does not grow with the width: 1280 gives 4 while 1288, eight pixels more, gives 2.
    for (auto [width, mode] : std::vector<std::pair<int, int>>{{1024, 3}, {1280, 4}, {1288, 2}, {1366, 1}}) {
        EXPECT_EQ(core::layoutMode(width, width).first, mode) << width;
        const MenuGeometry g = menuGeometry(mode);
        // Row 1 holds five tiles, S11 to S15, and rows 2 to 4 hold six each: 5 + 3 * 6 = 23.
        EXPECT_EQ(g.tiles.size(), 23u);
        for (const auto& [name, r] : g.tiles) {
            EXPECT_LE(r.right(), width) << name.toStdString() << " at " << width;
            EXPECT_GE(r.left(), 0) << name.toStdString();
            EXPECT_TRUE(g.page.contains(r)) << name.toStdString() << ": the pages lie over the tiles";
            if (g.panels) {
                EXPECT_FALSE(r.intersects(g.panel)) << name.toStdString();
            }
        }
        EXPECT_LE(g.page.right(), width);
        EXPECT_LE(g.searchBox.right(), g.barImages[0].left());
        EXPECT_LE(g.barImages[3].right(), width);
        for (const QRect& r : g.images) EXPECT_LE(r.right(), width);
        EXPECT_LE(g.versionLabel.right(), width);
    }
}

TEST(MenuLayout, Mode3DropsThePanelsAndMovesEverything340Left) {
    const MenuGeometry one = menuGeometry(1), three = menuGeometry(3), two = menuGeometry(2);
    EXPECT_TRUE(one.panels);
    EXPECT_FALSE(three.panels);
    for (const auto& [name, r] : one.tiles) {
        // at() throws on a missing key, so a tile that mode 3 lacks fails the test.
        EXPECT_EQ(three.tiles.at(name), r.translated(-340, 0)) << name.toStdString();
        EXPECT_EQ(two.tiles.at(name), r) << name.toStdString();  // mode 2 is the designed layout
    }
    EXPECT_EQ(three.page, one.page.translated(-340, 0));
    EXPECT_EQ(three.cells, one.cells);
    // The left edge stays put, so the right edge comes in by 328 pixels while the bar images move
    // 330; the gap between them shrinks by 2. Mode 4 keeps the same relation with 80 and 82.
    EXPECT_EQ(three.searchBox.width(), one.searchBox.width() - 328);
    EXPECT_EQ(three.searchBox.topLeft(), one.searchBox.topLeft());
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(three.barImages[i], one.barImages[i].translated(-330, 0));
    EXPECT_EQ(three.images, one.images);
}

TEST(MenuLayout, Mode4ReflowsTheTilesAndThePageCells) {
    const MenuGeometry one = menuGeometry(1), four = menuGeometry(4);
    const auto& t = four.tiles;
    EXPECT_EQ(four.searchBox.width(), one.searchBox.width() - 80);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(four.barImages[i], one.barImages[i].translated(-82, 0));
    EXPECT_EQ(four.panel, one.panel);

    const QRect s11 = t.at("S11");
    EXPECT_EQ(s11.width(), one.tiles.at("S21").width() - 14 + 167);
    EXPECT_EQ(s11.topLeft(), one.tiles.at("S11").topLeft());
    // Adds x and width because QRect::right() is x + width - 1 and would put the expected start
    // one pixel early. The 5 is the gap between tiles.
    int x = s11.x() + s11.width() + 5;
    for (int col = 2; col <= 5; ++col) {
        EXPECT_EQ(t.at(s(1, col)).width(), one.tiles.at(s(1, col)).width() - 14) << col;
        EXPECT_EQ(t.at(s(1, col)).x(), x) << col;
        x += t.at(s(1, col)).width() + 5;
    }
    for (int row = 2; row <= 4; ++row) {
        const QRect a = t.at(s(row, 1)), b = t.at(s(row, 2));
        // Two half tiles share the span of S11. Integer division leaves 4 pixels between them for
        // an even width and 5 for an odd one: 300 and 301 both give halves of 148.
        EXPECT_EQ(a.width(), s11.width() / 2 - 2);
        EXPECT_EQ(b.width(), s11.width() / 2 - 2);
        EXPECT_EQ(a.x(), one.tiles.at(s(row, 1)).x());
        EXPECT_EQ(b.x() + b.width(), s11.x() + s11.width()) << "ends at the right edge of S11";
        // S11 spans two columns, so column 3 in these rows lines up with column 2 of row 1, and
        // S26 with S15.
        for (int col = 3; col <= 6; ++col) {
            EXPECT_EQ(t.at(s(row, col)).x(), t.at(s(1, col - 1)).x());
            EXPECT_EQ(t.at(s(row, col)).width(), t.at(s(1, col - 1)).width());
            EXPECT_EQ(t.at(s(row, col)).y(), one.tiles.at(s(row, col)).y());
        }
    }
    // Cells form a full grid of four rows by six, so row 1 has a sixth cell though it has no sixth
    // tile.
    for (int row = 1; row <= 4; ++row)
        for (int col = 1; col <= 6; ++col) {
            const QRect c = four.cells.at(s(row, col));
            EXPECT_EQ(c.width(), t.at("S23").width() + 2);
            EXPECT_EQ(c.x(), four.cells.at(s(row, 1)).x() + (col - 1) * (c.width() + 5));
        }
}

TEST(MenuLayout, AnchorsFromTheFormsTopAndLeft) {
    struct Case {
        int top, left;
        const char* expect[8];  // top1 left1 … top4 left4
    };
    // Anchors 1 and 4 move by the full top and left, anchors 2 and 3 by an eighth. A top of 10
    // adds 1.25, taking 3.75 to 5 and 4.38 to 5.63; a left of 100 adds 12.5, taking 43.75 to
    // 56.25.
    const Case cases[] = {
        {0, 0, {"0", "0", "3.75", "0", "4.38", "43.75", "15", "348"}},
        {10, 100, {"10", "100", "5", "12.5", "5.63", "56.25", "25", "448"}},
    };
    for (const Case& c : cases) {
        const Anchors a = anchors(c.top, c.left);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(a.top[i].toString(), c.expect[2 * i]) << c.top << " anchor " << i + 1;
            EXPECT_EQ(a.left[i].toString(), c.expect[2 * i + 1]) << c.left << " anchor " << i + 1;
        }
    }
}

}  // namespace
