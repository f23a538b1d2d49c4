/*
 * Holds the geometry of the sales screen as rectangles in the 1024 × 768 design space and paints
 * the default pictures from the same rectangles. The tables of touch areas and boxes are built
 * once, on first use, and searched by name; tiles and tabs are computed from their number.
 * windowSize picks the real size and scaled maps a design rectangle onto it. Since the default
 * background draws its buttons from the area table, moving an entry there moves the touch area and
 * its painted button together, while a ready-made picture has to be redrawn to match.
 */
#include "cashier/layout.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "core/globals.h"
#include "core/named/advanced.h"

namespace hd::cashier::layout {

namespace {

// The right half: tabs, tiles and the function buttons.
constexpr int kRight = 516;
// Four columns of 124 + 2 end at 516 + 504 = 1020, inside the 1024 width, and five rows of 90 + 2
// end at 520, just above the function buttons at 524. A larger tile breaks one of these limits.
constexpr int kTileW = 124, kTileH = 90, kTileTop = 60;
constexpr int kFnW = 82, kFnH = 58, kFnTop = 524;

// Columns run from 0 to 5 and rows from 0 to 3: fn(5, 3) starts at 936, 704 and ends at 1018, 762,
// still on the screen.
QRect fn(int col, int row) {
    return {kRight + col * (kFnW + 2), kFnTop + row * (kFnH + 2), kFnW, kFnH};
}

// Six buttons fit the left half: mode(5) starts at 424 and ends at 506, short of kRight.
QRect mode(int i) {
    return {4 + i * 84, 684, 82, 80};
}

}  // namespace

// The table is never changed after it is built, so references into it, and the pointers area()
// returns, stay valid for the rest of the run.
const std::vector<Area>& areas() {
    static const std::vector<Area> a = [] {
        std::vector<Area> v = {
            // the search modes of the main input box
            {"cardmode", "卡號", mode(0)},
            {"ctmmode", "會員", mode(1)},
            {"idnomode", "統編", mode(2)},
            {"telmode", "電話", mode(3)},
            {"addrmode", "地址", mode(4)},
            {"goodsmode", "品項", mode(5)},
            {"keyboardbtn", "鍵盤", {442, 636, 66, 44}},
            // the catalogue pages
            {"prevpage", "上頁", {912, 4, 52, 52}},
            {"nextpage", "下頁", {966, 4, 54, 52}},
            // the front-desk buttons
            {"checkout", "結帳", fn(0, 0)},
            {"cancelsale", "整筆取消", fn(1, 0)},
            {"cancelline", "單筆取消", fn(2, 0)},
            {"qtybtn", "調整數量", fn(3, 0)},
            {"pricebtn", "調整價格", fn(4, 0)},
            {"exitbtn", "離開", fn(5, 0)},
            {"custin", "入場", fn(0, 1)},
            {"custout", "出場", fn(1, 1)},
            {"inoutlist", "進出狀況", fn(2, 1)},
            {"discount", "折扣", fn(3, 1)},
            {"ticketlist", "票號明細", fn(4, 1)},
            {"remarkbtn", "備註", fn(5, 1)},
            {"returns", "退貨", fn(0, 2)},
            {"history", "查單", fn(1, 2)},
            {"drawer", "開啟錢櫃", fn(2, 2)},
            {"invoicechange", "發票更換", fn(3, 2)},
            {"idnoinput", "統編輸入", fn(4, 2)},
            {"shiftchange", "換班作業", fn(5, 2)},
            {"goodsmaster", "品項管理", fn(0, 3)},
            {"ctmmaster", "會員管理", fn(1, 3)},
            {"prepaybtn", "預收作業", fn(2, 3)},
            {"pointbtn", "點數調整", fn(3, 3)},
            {"punch", "員工打卡", fn(4, 3)},
            {"dateopt", "日常作業", fn(5, 3)},
            // beside the clock and the sale number
            {"receiptbtn", "單據送單", {424, 4, 84, 52}},
            {"ticketprint", "票券列印", {344, 4, 76, 26}},
        };
        // Area keeps only a pointer to its name, so the names must be literals; one put together
        // from the number in a temporary string would leave the pointer dangling.
        static const char* const tabs[] = {"tab1", "tab2", "tab3", "tab4", "tab5", "tab6"};
        for (int n = 1; n <= 6; ++n) v.push_back({tabs[n - 1], "", tabRect(n)});
        return v;
    }();
    return a;
}

// The name must match exactly, upper and lower case included. An unknown name gives nullptr, which
// the caller has to check.
const Area* area(const QString& name) {
    for (const Area& a : areas())
        if (name == a.name) return &a;
    return nullptr;
}

// The last number is the caption's share of the rectangle's width: tradeno is 176 wide with 66 for
// the caption, which leaves 110 for the box. Entries without a caption have 0 there.
const std::vector<Box>& boxes() {
    static const std::vector<Box> b = {
        {"clock", "", {244, 4, 96, 24}, 0},
        {"tradeno", "帳單單號", {244, 32, 176, 24}, 66},
        // the header
        {"ctmno", "會員代號", {4, 64, 166, 24}, 66},
        {"tradedate", "建檔日期", {172, 64, 166, 24}, 66},
        {"tradetime", "建檔時間", {340, 64, 168, 24}, 66},
        {"salesno", "操作人員", {4, 90, 166, 24}, 66},
        {"schno", "班　　別:", {172, 90, 166, 24}, 66},
        {"machno", "機台", {340, 90, 168, 24}, 66},
        {"stno", "庫別", {4, 116, 166, 24}, 66},
        {"invoiceno", "發票號碼:", {172, 116, 166, 24}, 66},
        {"idno", "統一編號:", {340, 116, 168, 24}, 66},
        {"useno", "序號", {4, 142, 166, 24}, 66},
        {"stdinvoiceno", "", {172, 142, 82, 24}, 0},
        {"recpno", "", {256, 142, 82, 24}, 0},
        {"taxkind", "稅　　別", {340, 142, 168, 24}, 66},
        // the member
        {"vipno", "卡　　號:", {92, 170, 206, 24}, 66},
        {"ctmname", "會員名稱:", {302, 170, 206, 24}, 66},
        {"tel1", "聯絡電話:", {92, 196, 206, 24}, 66},
        {"mobtel", "行動電話:", {302, 196, 206, 24}, 66},
        {"attention", "聯  絡  人", {92, 222, 206, 24}, 66},
        {"enddate", "有效期限:", {302, 222, 206, 24}, 66},
        {"addresss", "送貨地址", {92, 248, 416, 24}, 66},
        {"ctmrem", "會員備註:", {92, 274, 206, 24}, 66},
        {"pointqty", "點數餘額:", {302, 274, 206, 24}, 66},
        {"remark", "備    註:", {4, 302, 300, 24}, 66},
        {"prepay", "預收餘額:", {308, 302, 200, 24}, 66},
        // the current line and the counts
        {"linename", "", {4, 570, 190, 24}, 0},
        {"lineno", "", {198, 570, 44, 24}, 0},
        {"lineqty", "", {246, 570, 64, 24}, 0},
        {"linecount", "", {314, 570, 44, 24}, 0},
        {"minutes", "", {362, 570, 66, 24}, 0},
        {"hours", "", {432, 570, 76, 24}, 0},
        // the totals
        {"amount", "小計金額", {4, 598, 164, 34}, 70},
        {"tax", "稅　　金", {172, 598, 150, 34}, 60},
        {"tamount", "", {326, 598, 182, 34}, 0},
        {"searchmode", "", {338, 636, 100, 44}, 0},
    };
    return b;
}

const Box* box(const QString& name) {
    for (const Box& b : boxes())
        if (name == b.name) return &b;
    return nullptr;
}

QRect bannerRect() {
    return {4, 4, 236, 56};
}
QRect photoRect() {
    return {4, 170, 84, 128};
}
// The grid fills y 330 to 566, between the member panel that ends at 328 and the current line's
// panel that starts at 568.
QRect gridRect() {
    return {4, 330, 504, 236};
}
QRect inputRect() {
    return {4, 636, 330, 44};
}

// Tiles are numbered row by row, four to a row: tile 6 has i = 5, so column 1 and row 1, at x 642
// and y 152. n must stay within 1 to 20; 21 would start at y 520 and run over the function
// buttons.
QRect tileRect(int n) {
    const int i = n - 1;
    return {kRight + (i % 4) * (kTileW + 2), kTileTop + (i / 4) * (kTileH + 2), kTileW, kTileH};
}

// Tab 6 starts at 846 and ends at 910, just before the prevpage button at 912.
QRect tabRect(int n) {
    return {kRight + (n - 1) * 66, 4, 64, 52};
}

// The setting goes before the screen class: with setting 3 and _checkmode 1 the size is 1024 ×
// 768. A setting other than 1, 2 or 3 leaves the choice to _checkmode.
QSize windowSize() {
    core::Globals& g = core::globals();
    const int mode = settings::screenSize();
    if (mode == 1) return {1366, 768};
    if (mode == 2) return {1280, 800};
    if (mode == 3) return {1024, 768};
    if (g._checkmode == 1) return {1366, 768};
    if (g._checkmode == 4) return {1280, 800};
    return {1024, 768};
}

// Both edges are rounded and the width is taken from their difference, so rectangles that share an
// edge still share it after scaling. On a width of 1366 the first tile runs from 688 to 854 and is
// 166 wide, where scaling its width of 124 alone would give 165.
QRect scaled(const QRect& r, const QSize& size) {
    const double sx = double(size.width()) / kDesignWidth, sy = double(size.height()) / kDesignHeight;
    const int x = qRound(r.x() * sx), y = qRound(r.y() * sy);
    // The far edge is x + width, not QRect::right(), which is one pixel less.
    return {x, y, qRound((r.x() + r.width()) * sx) - x, qRound((r.y() + r.height()) * sy) - y};
}

// ---------------------------------------------------------------- the default pictures

namespace {

// The size is in pixels, not points, so captions keep their proportion to the picture whatever the
// screen's resolution.
QFont font(int px, bool bold = false) {
    QFont f("Noto Sans CJK TC");
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

// The colour follows from the name alone, so a new area gets the blue at the end unless its name
// is listed here, ends in mode or starts with tab.
QColor buttonColour(const QString& name) {
    if (name == "checkout") return QColor(30, 140, 60);
    if (name == "exitbtn" || name == "cancelsale" || name == "cancelline") return QColor(180, 50, 40);
    if (name.endsWith("mode")) return QColor(20, 120, 140);
    if (name == "qtybtn" || name == "pricebtn" || name == "discount") return QColor(200, 120, 20);
    if (name == "prevpage" || name == "nextpage" || name == "keyboardbtn") return QColor(90, 90, 110);
    if (name.startsWith("tab")) return QColor(60, 70, 130);  // the category tabs
    return QColor(40, 80, 150);
}

void drawButton(QPainter& p, const QRect& r, const QColor& c, const QString& caption) {
    QPainterPath path;
    // Half of the 1.5 wide outline falls outside the path; drawing it one pixel in keeps the
    // button within its touch area.
    path.addRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), 8, 8);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, c.lighter(135));
    g.setColorAt(1, c.darker(115));
    p.fillPath(path, g);
    p.setPen(QPen(c.darker(160), 1.5));
    p.drawPath(path);
    if (caption.isEmpty()) return;
    p.setPen(Qt::white);
    // Captions of one or two characters, such as 結帳, get 20 pixels; longer ones, such as 整筆取消, get
    // 17.
    p.setFont(font(caption.size() > 2 ? 17 : 20, true));
    p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, caption);
}

void panel(QPainter& p, const QRect& r, const QColor& c) {
    QPainterPath path;
    path.addRoundedRect(QRectF(r), 6, 6);
    p.fillPath(path, c);
}

}  // namespace

QImage defaultBackground() {
    // A new QImage holds undefined pixels, so the gradient has to cover the whole picture before
    // anything else is drawn.
    QImage img(kDesignWidth, kDesignHeight, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient bg(0, 0, 0, kDesignHeight);
    bg.setColorAt(0, QColor(28, 42, 70));
    bg.setColorAt(1, QColor(14, 22, 40));
    p.fillRect(img.rect(), bg);
    // the panels: header and member on the left, the tiles on the right
    panel(p, {242, 2, 268, 58}, QColor(232, 238, 246));
    panel(p, {2, 62, 508, 266}, QColor(232, 238, 246));
    panel(p, {2, 568, 508, 66}, QColor(232, 238, 246));
    // The panel leaves a margin of 2 around the tiles: it runs from 514 to 1020 across and from 58
    // to 520 down, while the tiles end at 1018 and 518.
    panel(p, {kRight - 2, kTileTop - 2, 506, 5 * (kTileH + 2) + 2}, QColor(44, 58, 92));
    // The buttons come after the panels because receiptbtn and ticketprint lie on the top panel,
    // which would otherwise cover them.
    for (const Area& a : areas()) drawButton(p, a.rect, buttonColour(a.name), a.caption);
    // The painter still refers to img, so it is closed before the image is handed back.
    p.end();
    return img;
}

// Painted at twice the size of its place, 472 × 112 for 236 × 56, so it has detail to spare when
// the window is larger than the design.
QImage defaultBanner() {
    const QRect r = bannerRect();
    QImage img(r.size() * 2, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, img.width(), 0);
    g.setColorAt(0, QColor(200, 80, 30));
    g.setColorAt(1, QColor(240, 170, 40));
    p.fillRect(img.rect(), g);
    p.setPen(Qt::white);
    p.setFont(font(40, true));
    p.drawText(img.rect().adjusted(12, 0, -12, 0), Qt::AlignVCenter | Qt::AlignLeft, "hourdesk");
    p.setFont(font(24, true));
    p.drawText(img.rect().adjusted(12, 0, -14, -6), Qt::AlignBottom | Qt::AlignRight, "計時收銀");
    p.end();
    return img;
}

QImage defaultPhoto() {
    const QRect r = photoRect();
    QImage img(r.size() * 2, QImage::Format_RGB32);
    img.fill(QColor(210, 214, 222));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(160, 166, 178));
    p.setPen(Qt::NoPen);
    const int w = img.width(), h = img.height();
    p.drawEllipse(QPoint(w / 2, h * 38 / 100), w / 5, w / 5);
    // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock, so 180 * 16
    // draws the upper half of the ellipse as the shoulders.
    p.drawChord(QRect(w / 6, h * 60 / 100, w * 2 / 3, h * 60 / 100), 0, 180 * 16);
    p.setPen(QColor(110, 114, 124));
    p.setFont(font(20, true));
    // The caption is drawn last because its band starts at y 212, above the flat edge of the
    // shoulders at about 229.
    p.drawText(QRect(0, h - 44, w, 40), Qt::AlignCenter, "NO PHOTO");
    p.end();
    return img;
}

}  // namespace hd::cashier::layout
