#pragma once
// Where everything of the main menu sits, by layout mode (`_checkmode`): 1 and 2 the designed
// layout of a 1366 or 1288 pixel screen, 3 the 1024 one (both panels gone, tiles, pages and the
// search bar moved left), 4 the 1280 one (tiles re-flowed narrower). One function answers every
// tile, panel, page and image, so the window only places what it is told.
#include <QRect>
#include <QString>
#include <array>
#include <map>

#include "platform/text/decimal.h"

namespace hd::menu {

struct MenuGeometry {
    std::map<QString, QRect> tiles;  // the 23 main-page tiles S11 … S46, on the form
    QRect page;                      // both module pages, on the form
    std::map<QString, QRect> cells;  // the 24 positions S11 … S46 of a module page, on the page
    QRect searchBar;                 // Container2, on the form
    QRect searchBox;                 // Stextbox1, on the search bar
    std::array<QRect, 4> barImages;  // search, help, update and quit images, on the search bar
    QRect panel;                     // the member card and the staff panel, on the form
    bool panels = true;              // false: both panels stay hidden (mode 3)
    // Free images of the form: key, page 1, page 2, main page, keyboard, clear; the adjust button.
    std::array<QRect, 6> images;
    QRect adjustButton;
    QRect systemLabel, titleLabel, versionLabel;
};

MenuGeometry menuGeometry(int checkmode);

// The anchor points 1 to 4 (`_xtop1`/`_xleft1` …) from the form's top and left.
struct Anchors {
    std::array<Decimal, 4> top, left;
};
Anchors anchors(int top, int left);

}  // namespace hd::menu
