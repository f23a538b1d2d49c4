/*
 * Computes the rectangles of the main menu for a layout mode, without touching a widget.
 * menuGeometry first fills in the designed layout, then mode 3 shifts it left or mode 4 passes it
 * to reflow; other modes keep it as it is. Tiles are in form coordinates, but module page cells
 * are relative to their page, so moving the page carries them along.
 */
#include "menu/layout.h"

#include <algorithm>

namespace hd::menu {

namespace {

// The designed layout: a 340 pixel column for the panels at the left, the tiles in six columns
// beside it, the search bar above and the free images below.
constexpr int kLeft = 352, kTop = 96;
constexpr int kTileW = 150, kTileH = 136, kGap = 6;
constexpr int kPanelShift = 340;  // mode 3: tiles and pages take the panels' column

QString tileName(int row, int col) {
    return QString("S%1%2").arg(row).arg(col);
}

// Rows and columns count from 1: row 2, column 3 starts at x 312, y 142.
QRect cellAt(int row, int col) {
    return {(col - 1) * (kTileW + kGap), (row - 1) * (kTileH + kGap), kTileW, kTileH};
}

// Mode 4: row 1 narrower, the first two tiles of rows 2 to 4 sharing S11's width, the module
// pages' cells S23's width and two pixels, five apart.
void reflow(MenuGeometry& g) {
    auto& t = g.tiles;
    QRect s11 = t["S11"];
    // Uses S21 at its designed width of 150, giving 303, so this must come before the loop that
    // narrows S21.
    s11.setWidth(t["S21"].width() - 14 + 167);
    t["S11"] = s11;
    int x = s11.x() + s11.width() + 5;
    for (int col = 2; col <= 5; ++col) {
        QRect r = t[tileName(1, col)];
        r.setWidth(r.width() - 14);
        r.moveLeft(x);
        t[tileName(1, col)] = r;
        x += r.width() + 5;
    }
    // Half of 303 less 2 is 149; with the second tile aligned to S11's right edge, a gap of 5
    // remains between the two.
    const int half = s11.width() / 2 - 2;
    for (int row = 2; row <= 4; ++row) {
        QRect first = t[tileName(row, 1)], second = t[tileName(row, 2)];
        first.setWidth(half);
        second.setWidth(half);
        second.moveLeft(s11.x() + s11.width() - half);
        t[tileName(row, 1)] = first;
        t[tileName(row, 2)] = second;
        // Columns 3 to 6 line up under S12 to S15, so row 1 must already be placed.
        for (int col = 3; col <= 6; ++col) {
            const QRect above = t[tileName(1, col - 1)];
            QRect r = t[tileName(row, col)];
            r.moveLeft(above.x());
            r.setWidth(above.width());
            t[tileName(row, col)] = r;
        }
    }
    // Read after S23 was narrowed to 136, so a cell is 138 wide.
    const int cellW = t["S23"].width() + 2;
    int right = 0;
    for (int row = 1; row <= 4; ++row) {
        const int x0 = g.cells[tileName(row, 1)].x();
        for (int col = 1; col <= 6; ++col) {
            QRect& c = g.cells[tileName(row, col)];
            c.setWidth(cellW);
            c.moveLeft(x0 + (col - 1) * (cellW + 5));
            right = std::max(right, c.x() + c.width());
        }
    }
    // The page must hold both the cells, ending at 853, and the tiles, ending at 867 from its left
    // edge; the larger wins. Adding x and width avoids QRect::right(), which is one less.
    for (const auto& [name, r] : t) right = std::max(right, r.x() + r.width() - g.page.x());
    g.page.setWidth(right);
}

}  // namespace

MenuGeometry menuGeometry(int checkmode) {
    MenuGeometry g;
    for (int row = 1; row <= 4; ++row)
        for (int col = 1; col <= 6; ++col) {
            // Set before the skip below, so a module page does have a cell S16.
            g.cells[tileName(row, col)] = cellAt(row, col);
            if (row == 1 && col == 6) continue;  // row 1 holds five tiles, S11 over two columns
            // S11 covers two columns, so S12 to S15 sit one grid column further right than their
            // names say.
            QRect r = cellAt(row, row == 1 && col > 1 ? col + 1 : col).translated(kLeft, kTop);
            if (row == 1 && col == 1) r.setWidth(2 * kTileW + kGap);
            g.tiles[tileName(row, col)] = r;
        }
    g.page = QRect(kLeft, kTop, 6 * kTileW + 5 * kGap, 4 * kTileH + 3 * kGap);
    g.searchBar = QRect(0, 0, 1366, 88);
    g.searchBox = QRect(kLeft, 16, 620, 56);
    for (int i = 0; i < 4; ++i) g.barImages[static_cast<size_t>(i)] = QRect(984 + i * 74, 12, 64, 64);
    g.panel = QRect(12, kTop, 328, g.page.height());
    g.images = {QRect(12, 672, 84, 84),  QRect(102, 672, 84, 84), QRect(192, 672, 84, 84),
                QRect(282, 672, 84, 84), QRect(208, 12, 64, 64),  QRect(280, 12, 64, 64)};
    g.adjustButton = QRect(380, 684, 64, 64);
    g.systemLabel = QRect(460, 700, 60, 32);
    g.titleLabel = QRect(520, 700, 300, 32);
    g.versionLabel = QRect(830, 700, 180, 32);

    if (checkmode == 3) {
        g.panels = false;
        for (auto& [name, r] : g.tiles) r.translate(-kPanelShift, 0);
        g.page.translate(-kPanelShift, 0);
        // The box loses about as much width as the images move left, so the gap between them stays
        // near 10 pixels.
        g.searchBox.setWidth(g.searchBox.width() - 328);
        for (QRect& r : g.barImages) r.translate(-330, 0);
    } else if (checkmode == 4) {
        g.searchBox.setWidth(g.searchBox.width() - 80);
        for (QRect& r : g.barImages) r.translate(-82, 0);
        reflow(g);
    }
    return g;
}

// Points 2 and 3 are offset and divided by 8, points 1 and 4 are not: left 10 gives 10, 1.25, 45
// and 358.
Anchors anchors(int top, int left) {
    Anchors a;
    a.top = {Decimal(top), (Decimal(top + 30) / Decimal(8)).round(2),
             (Decimal(top + 35) / Decimal(8)).round(2), Decimal(top + 15)};
    a.left = {Decimal(left), (Decimal(left) / Decimal(8)).round(2),
              (Decimal(left + 350) / Decimal(8)).round(2), Decimal(left + 348)};
    return a;
}

}  // namespace hd::menu
