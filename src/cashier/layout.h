#pragma once
// Where everything stands on the sales screen. Places are given on a screen of 1024 × 768 and
// scaled to the window's size (1024 × 768, 1280 × 800 or 1366 × 768), the background picture with
// them, so a touch area always lies over the button the picture draws for it.
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

namespace hd::cashier::layout {

inline constexpr int kDesignWidth = 1024;
inline constexpr int kDesignHeight = 768;

// A touch area: a borderless button over the picture, which draws its caption.
struct Area {
    const char* name;     // the object name of the touch area
    const char* caption;  // what the picture draws on it
    QRect rect;           // on the 1024 × 768 screen
};
const std::vector<Area>& areas();
const Area* area(const QString& name);

// A caption and its box (the window's boxes are display-only).
struct Box {
    const char* name;     // the object name of the box
    const char* caption;  // its caption label; empty for a box without one
    QRect rect;           // the caption and the box together
    int captionWidth;     // of the caption part
};
const std::vector<Box>& boxes();
const Box* box(const QString& name);

// The other parts.
QRect bannerRect();
QRect photoRect();
QRect gridRect();
QRect inputRect();
QRect tileRect(int n);  // n from 1 to 20
QRect tabRect(int n);   // n from 1 to 6

// The window's size by the screen mode 5/321 ('1' 1366 × 768, '2' 1280 × 800, '3' 1024 × 768), else
// by the screen class `_checkmode` (1 → 1366 × 768, 4 → 1280 × 800, otherwise 1024 × 768).
QSize windowSize();
// A place on the 1024 × 768 screen at the window's size.
QRect scaled(const QRect& r, const QSize& size);

// The background picture that ships as jpg/pos.jpg: the panels and every touch area's button with
// its caption, at 1024 × 768.
QImage defaultBackground();
// The default banner (hkbanner.jpg) and member photo (NOPHOTO.PNG).
QImage defaultBanner();
QImage defaultPhoto();

}  // namespace hd::cashier::layout
