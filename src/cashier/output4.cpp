/*
 * Runs the checkout window: it lays out tiles, tabs, boxes and the line grid, and turns touches
 * and typed text into calls on desk_, which holds the sale. The constructor opens the tables,
 * makes the desk and builds the widgets; initFormSet() then fills the tabs, opens a first sale and
 * starts the clock. A typical handler checks the user's right, calls takeInput() so that pending
 * text is dealt with first, acts on desk_, then calls refreshBoxes() and focusInput(). Data
 * reaches the screen one way, through refreshBoxes(), as the display boxes are read-only.
 */
#include "cashier/output4.h"

#include <QFile>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>

#include "platform/text/qtext.h"
#include "ui/dialogs/keypads.h"
#include "cashier/layout.h"
#include "core/globals.h"
#include "core/init.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "core/rights.h"
#include "platform/device/pole_display.h"
#include "platform/text/cp950.h"
#include "settings/setting_place.h"
#include "staff/windows.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/adjust.h"
#include "ui/forms/cmdmenu.h"
#include "ui/forms/fpointer.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/main_frame.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"
#include "ui/grids/grid_fit.h"
#include "ui/grids/xbrowse.h"
#include "ui/style.h"

namespace hd::cashier {

namespace {

// A picture of the working folder's picture folder, else the one that ships, else the one drawn.
QPixmap picture(const QString& file, QImage (*drawn)()) {
    const auto path = core::globals().workDir / "jpg" / file.toStdString();
    QPixmap p;
    // A file that exists but cannot be decoded falls through to the shipped picture, just like a
    // missing one.
    if (std::filesystem::exists(path) && p.load(q(path.string()))) return p;
    if (p.load(":/hd/jpg/" + file)) return p;
    return QPixmap::fromImage(drawn());
}

// A file named in a setting or on a member: as given, or in the working folder.
std::filesystem::path siteFile(const std::string& name) {
    std::filesystem::path p(std::string(cp950::trim(name)));
    // An empty name is handed back empty, so callers can test empty(). Joined to the working
    // folder it would name the folder itself, which exists. A relative name such as "ad.jpg"
    // becomes workDir/ad.jpg.
    if (p.empty() || p.is_absolute()) return p;
    return core::globals().workDir / p;
}

}  // namespace

// ---------------------------------------------------------------- the product tile

ProductTile::ProductTile(QWidget* parent, int number) : QFrame(parent) {
    setObjectName(QString("thobjhk%1").arg(number));
    // Qt style sheets write the namespace separator :: as --, so this selector has to follow the
    // class if it is renamed or moved to another namespace.
    setStyleSheet(
        "hd--cashier--ProductTile{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #fdfdf6,stop:1 "
        "#e3e8d8);"
        "border:1px solid #8a9470;border-radius:6px;}");
    name_ = new QLabel(this);
    name_->setObjectName("goodname");
    name_->setWordWrap(true);
    name_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    minutes_ = new QLabel(this);
    minutes_->setObjectName("tunitqty");
    minutes_->setStyleSheet(ui::css("color:@minutes;"));
    price_ = new QLabel(this);
    price_->setObjectName("price");
    price_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    price_->setStyleSheet(ui::css("color:@price;font-weight:bold;"));
    // A transparent button covers the whole tile, so a touch on any of the labels counts as a
    // click on the tile. It takes no focus, which leaves the focus in the input box.
    area_ = new QPushButton(this);
    area_->setObjectName("touch");
    area_->setFlat(true);
    area_->setFocusPolicy(Qt::NoFocus);
    area_->setStyleSheet(
        "QPushButton{background:transparent;border:none;}"
        "QPushButton:pressed{background:rgba(0,0,0,40);}");
    hide();
}

// Copies the public product fields into the labels, so a caller sets pgoodno, pgoodname, pprice
// and ptunitqty first. It also lays the labels out from the tile's present size and has to run
// again after a resize.
void ProductTile::refreshTile(int priceDecimals, int fontPt) {
    QFont f = name_->font();
    f.setPointSize(fontPt);
    name_->setFont(f);
    QFont small = f;
    // The small labels are two points below the name but never under 8: a size of 12 gives 10, a
    // size of 9 gives 8 and not 7.
    small.setPointSize(std::max(8, fontPt - 2));
    minutes_->setFont(small);
    price_->setFont(small);
    name_->setText(pgoodname);
    minutes_->setText(ptunitqty.isZero() ? QString() : QString::number(ptunitqty.toInt()));
    price_->setText(pprice.isZero() ? QString() : q(pprice.toString(priceDecimals)));
    const QRect r = rect();
    // The bottom 22 pixels are kept for minutes and price. In a tile of 100 by 60 the name is 92
    // by 36 and ends at 38, where the two small labels begin, 46 wide each, at 4 and at 50.
    name_->setGeometry(4, 2, r.width() - 8, r.height() - 24);
    minutes_->setGeometry(4, r.height() - 22, r.width() / 2 - 4, 20);
    price_->setGeometry(r.width() / 2, r.height() - 22, r.width() / 2 - 4, 20);
    area_->setGeometry(r);
    // The touch button has to stay above the labels, or they would cover it.
    area_->raise();
    // A tile without a product number is hidden and so cannot be touched; this is how a blank
    // place on a page looks.
    setVisible(!pgoodno.trimmed().isEmpty());
}

// ---------------------------------------------------------------- the window

Output4::Output4(QWidget* parent, int, int, visits::Clock clock) : ui::StdForms("output4", parent) {
    setWindowTitle("前台收銀管理系統");
    setWindowFlag(Qt::FramelessWindowHint, true);
    pxytype = 5;
    pgetkey = "Form1.intext";
    // The tables first, then the load step: the session rules and today's date, the number formats.
    SaleDesk::openTables(session());
    core::Init2();
    // The desk has to exist before build(), because buildLineGrid() reads its decimals; size_
    // likewise has to be set before placeParts() scales by it.
    desk_ = std::make_unique<SaleDesk>(session(), &ui::showOutcome, std::move(clock));
    size_ = layout::windowSize();
    setFixedSize(size_);
    build();
}

Output4::~Output4() = default;

// Looks only at direct children of Form1(), so a button of the same name deeper down, inside a
// tile or the grid, is not found. The result is null for an unknown name and callers use it
// unchecked, so a name must be one that makeArea() has been given.
QPushButton* Output4::area(const QString& name) const {
    return Form1()->findChild<QPushButton*>(name, Qt::FindDirectChildrenOnly);
}

// Same rule as area(): the name must be one of layout::boxes(), and build() has to have made the
// box already.
QLineEdit* Output4::box(const QString& name) const {
    return Form1()->findChild<QLineEdit*>(name, Qt::FindDirectChildrenOnly);
}

QPushButton* Output4::makeArea(const char* name, const QRect&) {
    auto* b = new QPushButton(Form1());
    b->setObjectName(name);
    b->setFlat(true);
    // A press does not move the focus, so the input box sees no FocusOut. That is why the button
    // handlers call takeInput() themselves.
    b->setFocusPolicy(Qt::NoFocus);
    // In a Qt dialog Enter can click an auto-default button; here Enter in the input box must do
    // no more than take the text.
    b->setAutoDefault(false);
    b->setStyleSheet(
        "QPushButton{background:transparent;border:none;}"
        "QPushButton:pressed{background:rgba(255,255,255,60);border-radius:8px;}");
    return b;
}

QLineEdit* Output4::makeBox(const char* name) {
    auto* e = new QLineEdit(Form1());
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setStyleSheet(ui::css(
        "QLineEdit{background:@fieldGround;border:1px solid @entryFrame;border-radius:3px;padding:0 3px;}"));
    ui::setPixelFont(e, 15);
    return e;
}

// The order matters: the boxes come before the lines that style them by name, the touch areas are
// made in buildTilesAndInput() before wireAreas() connects them, and placeParts() comes last
// because it sets the geometry of parts from each step before it.
void Output4::build() {
    QWidget* f = Form1();
    background_ = new QLabel(f);
    background_->setObjectName("background");
    background_->setPixmap(picture("pos.jpg", &layout::defaultBackground));
    background_->setScaledContents(true);
    banner_ = new QLabel(f);
    banner_->setObjectName("banner");
    banner_->setScaledContents(true);
    banner_->setPixmap(picture("hkbanner.jpg", &layout::defaultBanner));
    photo_ = new QLabel(f);
    photo_->setObjectName("photo");
    photo_->setScaledContents(true);

    for (const layout::Box& b : layout::boxes()) {
        // The caption is a C string, so this tests for an empty one; such a box gets no label.
        // Labels are named "lbl" plus the box name, and placeParts() and applyModules() find them
        // by that name.
        if (*b.caption) {
            QLabel* cap = ui::touchLabel(f, QString("lbl") + b.name, b.caption, 14);
            cap->setStyleSheet(ui::css("color:@caption;"));
        }
        makeBox(b.name);
    }
    box("tamount")->setStyleSheet(ui::css(
        "QLineEdit{background:@totalGround;color:@totalInk;border:2px solid @totalFrame;border-radius:4px;padding:0 "
        "6px;}"));
    ui::setPixelFont(box("tamount"), 26);
    for (const char* big : {"amount", "tax"}) ui::setPixelFont(box(big), 20);
    // The header's first column and the invoice number hold ten-character codes in 100 pixels, the
    // two numbers below it in 82: a thinner padding and sizes that show them whole.
    const std::pair<const char*, int> codes[] = {{"ctmno", 14}, {"salesno", 14},   {"stno", 14},
                                                 {"useno", 14}, {"invoiceno", 14}, {"stdinvoiceno", 11},
                                                 {"recpno", 11}};
    for (const auto& [code, px] : codes) {
        box(code)->setStyleSheet(ui::css(
            "QLineEdit{background:@fieldGround;border:1px solid @entryFrame;border-radius:3px;padding:0 1px;}"));
        ui::setPixelFont(box(code), px);
    }
    // The sale has its number once the checkout takes it; until then the box says so.
    box("tradeno")->setPlaceholderText("結帳時給號");
    box("searchmode")->setAlignment(Qt::AlignCenter);
    ui::setPixelFont(box("searchmode"), 17);
    // Hidden but not removed: refreshBoxes() still writes the tax kind here by name.
    box("taxkind")->hide();
    findChild<QLabel*>("lbltaxkind")->hide();
    for (const char* n :
         {"tamount", "amount", "tax", "linecount", "minutes", "lineno", "lineqty", "pointqty", "prepay"})
        box(n)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    buildLineGrid(f);
    buildTilesAndInput(f);
    buildBarsAndClock(f);
    wireAreas();
    placeParts();
}

// Each column works out its text from the cursor through its expr, or names a field directly as
// okind does. The column order is relied on below by the mark string and by the hidden column's
// index.
void Output4::buildLineGrid(QWidget* f) {
    // The line grid: read-only but the hidden line-kind column, no row buttons, no rows of its own.
    grid_ = new ui::XBrowse(f, "xbrowse1");
    grid_->pbrowselect = "opitem_v";
    grid_->setButtonsVisible(false);
    grid_->onEnter = [] {};
    // One setting changes three things together: the mark string, the width of the name column and
    // the extra stock column. The name column gives up exactly what the stock column takes, 156 -
    // 46 = 110, so the total width stays the same.
    const bool stock = settings::on(settings::named::showStock);
    // One character for each column, with the 1 at index 5, the okind column. The string is eight
    // long with the stock column and seven without.
    grid_->pbrowmark = stock ? "00000100" : "0000010";
    // A copy that the column functions capture by value, so the grid keeps the decimals the desk
    // had when the window was built.
    const Decimals d = desk_->dec;
    std::vector<ui::GridColumn> cols = {
        {.header = "項次",
         .field = {},
         .width = 38,
         .expr = [](db::Cursor& c) { return QString::number(c.num("line_no").toInt()); },
         .align = Qt::AlignRight | Qt::AlignVCenter},
        {.header = "品項名稱",
         .field = {},
         .width = stock ? 110 : 156,
         .expr =
             [this](db::Cursor& c) {
                 return goodsName(c.str("goodno")) + q(std::string(cp950::trim(c.str("rem"))));
             }},
        {.header = "時數",
         .field = {},
         .width = 44,
         .expr = [d](db::Cursor& c) { return q(c.num("tunitqty").toString(d.qty)); },
         .align = Qt::AlignRight | Qt::AlignVCenter},
        {.header = "數量",
         .field = {},
         .width = 48,
         .expr = [d](db::Cursor& c) { return q(c.num("tradeqty").round(d.qty).toString(d.qty)); },
         .align = Qt::AlignRight | Qt::AlignVCenter},
        {.header = "單價",
         .field = {},
         .width = 60,
         .expr = [d](db::Cursor& c) { return q(c.num("saleprice").toString(d.price)); },
         .align = Qt::AlignRight | Qt::AlignVCenter},
        {"附", "okind", 30},
        {.header = "總價",
         .field = {},
         .width = 70,
         .expr =
             [d](db::Cursor& c) {
                 // The line total is worked out from quantity and price each time the cell is
                 // asked for, so it follows a change to either one.
                 return q(lineAmount(c.num("tradeqty"), c.num("saleprice"), d.amount).toString(d.amount));
             },
         .align = Qt::AlignRight | Qt::AlignVCenter},
    };
    if (stock)
        cols.push_back({.header = "目前庫存",
                        .field = {},
                        .width = 46,
                        .expr =
                            [this, d](db::Cursor& c) {
                                // Reads the product afresh instead of using a cache such as
                                // names_, so the figure is the stock at the time of the refresh. A
                                // product that is not found leaves the cell blank.
                                auto g = readGoods(desk_->db(), c.str("goodno"));
                                return g ? q(g->quantity.toString(d.qty)) : QString();
                            },
                        .align = Qt::AlignRight | Qt::AlignVCenter});
    grid_->bind(std::move(cols));
    // Index 5, counted from 0, is okind. The stock column is appended behind it, so the index
    // holds with or without it; a column put in front would shift both this index and the 1 in
    // pbrowmark.
    grid_->grid()->setColumnHidden(5, true);
    // As many whole lines as the screen's room holds: rows at the touch height under a low header.
    grid_->grid()->horizontalHeader()->setFixedHeight(28);
    ui::setLeastRowHeight(*grid_->grid(), ui::kTouchHeight);
    grid_->grid()->keyHook = [this](QKeyEvent* e) {
        // Lines change only through the tiles, the input box and the line buttons.
        const int rows = grid_->model()->rowCount();
        // True only for Down on the last line: with three lines that is row 2, while row 1 gives
        // false. With no lines the current row is -1, which is not below 0 - 1, so Down gives true
        // there too.
        return e->key() == Qt::Key_Down && grid_->grid()->currentIndex().row() >= rows - 1;
    };
}

// Tiles and tabs are numbered from 1 in object names, layout calls and handlers, but their arrays
// start at 0, hence the n - 1. Each lambda captures its own n by value.
void Output4::buildTilesAndInput(QWidget* f) {
    for (int n = 1; n <= kTiles; ++n) {
        auto* t = new ProductTile(f, n);
        tiles_[static_cast<size_t>(n - 1)] = t;
        connect(t->touchArea(), &QPushButton::clicked, this, [this, n] { touchTile(n); });
    }
    for (int n = 1; n <= kTabs; ++n) {
        QLabel* cap = ui::touchLabel(f, QString("tabcap%1").arg(n), QString(), 15);
        cap->setAlignment(Qt::AlignCenter);
        cap->setWordWrap(true);
        cap->setStyleSheet("color:white;font-weight:bold;");
        tabCaptions_[static_cast<size_t>(n - 1)] = cap;
    }

    input_ = new QLineEdit(f);
    input_->setObjectName("intext");
    ui::setPixelFont(input_, 22);
    ui::refuseUnencodable(input_);
    input_->installEventFilter(this);
    // At most 40 places of code page 950.
    connect(input_, &QLineEdit::textEdited, this, [this](const QString& t) {
        // A Chinese character takes two places in code page 950, so 20 of them fit and a 21st is
        // cut. setText() does not emit textEdited, so the correction cannot call this handler
        // again.
        const std::string s = t.toStdString();
        if (cp950::width(s) > 40) input_->setText(q(cp950::cut(s, 40)));
    });
    connect(input_, &QLineEdit::returnPressed, this, [this] {
        takeInput();
        focusInput();
    });
    ui::trackKeyboardInput(*this, input_);

    // The areas come after the tab captions because stackUnder() needs both siblings to exist.
    for (const layout::Area& a : layout::areas()) makeArea(a.name, a.rect);
    // The tab captions lie under their touch areas.
    for (int n = 1; n <= kTabs; ++n)
        tabCaptions_[static_cast<size_t>(n - 1)]->stackUnder(area(QString("tab%1").arg(n)));
}

void Output4::buildBarsAndClock(QWidget* f) {
    // The record command bar and the navigator: the window presses them itself.
    cmd_ = new ui::CmdMenu(f, "cmdmenu1");
    cmd_->ptablename = "outp_v";
    cmd_->pitemtables = {"opitem_v", "opitemt_v"};
    cmd_->pmainfield = "tradeno";
    cmd_->potom = cmd_->pviewdbf = true;
    // newbtn() only presses the bar's new command; the desk gets its new sale through this hook.
    cmd_->afterNew = [this] { desk_->newSale(); };
    // The sale is saved by its checkout, which numbers it first; 存檔 saves again a sale whose save
    // failed. The bar itself writes nothing.
    cmd_->beforeSave = [this] {
        saveButton();
        return false;
    };
    // The bar stays out of sight, and this window drives it through newAction(), undoAction() and
    // closeAction().
    cmd_->hide();
    nav_ = new ui::FPointer(f, "fpointer1");
    nav_->ptablename = "outp_v";
    nav_->pmainkey = "tradeno";
    nav_->potom = nav_->pviewdbf = true;
    nav_->pitemtables = {"opitem_v", "opitemt_v"};
    nav_->hide();

    clock_ = new QTimer(this);
    // Only set up here: initFormSet() starts the timer and exitButton() stops it.
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this,
            [this] { box("clock")->setText(QString::fromStdString(timeofday::now(true))); });

    // The layout-adjust developer button, on developer machines only (sysinit.set).
    developer_ =
        ui::developerButton(*this, f, "devbtn", "調整劃面", {"S按確定編譯程式", "S欄位名稱及程式調整檔("});
    developer_->setToolTip("調整劃面");
}

// Takes the design rectangles of the layout and scales them to size_. applyModules() changes some
// of these places afterwards, so calling this again would undo its widening.
void Output4::placeParts() {
    auto at = [this](const QRect& r) { return layout::scaled(r, size_); };
    background_->setGeometry(0, 0, size_.width(), size_.height());
    background_->lower();
    banner_->setGeometry(at(layout::bannerRect()));
    photo_->setGeometry(at(layout::photoRect()));
    for (const layout::Box& b : layout::boxes()) {
        const QRect r = at(b.rect);
        // The caption width scales with the window's width alone. In a window 1.25 times the
        // design width, a caption of 40 becomes 50, and the box takes what is left of the
        // rectangle, so its right edge stays put.
        const int cw = qRound(b.captionWidth * double(size_.width()) / layout::kDesignWidth);
        if (QLabel* cap = findChild<QLabel*>(QString("lbl") + b.name))
            cap->setGeometry(r.x(), r.y(), cw, r.height());
        box(b.name)->setGeometry(r.x() + cw, r.y(), r.width() - cw, r.height());
    }
    grid_->setGeometry(at(layout::gridRect()));
    input_->setGeometry(at(layout::inputRect()));
    for (int n = 1; n <= kTiles; ++n) tile(n)->setGeometry(at(layout::tileRect(n)));
    for (int n = 1; n <= kTabs; ++n)
        tabCaptions_[static_cast<size_t>(n - 1)]->setGeometry(at(layout::tabRect(n)));
    for (const layout::Area& a : layout::areas()) area(a.name)->setGeometry(at(a.rect));
    developer_->setGeometry(at(QRect(4, 4, 60, 24)));
    // Raised last, since the picture, boxes and touch areas share the same parent and could cover
    // it.
    developer_->raise();
}

void Output4::wireAreas() {
    // The name is a temporary that lives until the end of this statement. That is enough, because
    // on() uses it only to look up the button and does not keep the pointer.
    for (int n = 1; n <= kTabs; ++n) on(qPrintable(QString("tab%1").arg(n)), [this, n] { showTab(n); });
    on("prevpage", [this] { previousPages(); });
    on("nextpage", [this] { nextPages(); });
    const std::pair<const char*, SearchMode> modes[] = {
        {"cardmode", SearchMode::Card}, {"ctmmode", SearchMode::Member},   {"idnomode", SearchMode::TaxId},
        {"telmode", SearchMode::Phone}, {"addrmode", SearchMode::Address}, {"goodsmode", SearchMode::Goods}};
    for (const auto& [name, m] : modes) on(name, [this, m = m] { setSearchMode(m); });
    on("keyboardbtn", [this] { keyboardBtn(); });
    on("pricebtn", [this] { priceButton(); });
    on("qtybtn", [this] { quantityButton(); });
    on("cancelline", [this] { cancelLineButton(); });
    on("ticketlist", [this] { ticketButton(); });
    on("cancelsale", [this] { cancelSaleButton(); });
    on("exitbtn", [this] { exitButton(); });
    // Hand-offs to windows of other subsystems, by name.
    on("goodsmaster", [this] {
        // The right is checked before the text is taken, so a refused user leaves the input as it
        // was.
        if (!ui::checkRight(core::FunRight::Goods)) return;
        takeInput();
        openByName("goods", {1, 3, 1});
    });
    on("ctmmaster", [this] {
        if (!ui::checkRight(core::FunRight::Members)) return;
        // Taken before the arguments are made, so a member just typed is already in the sale when
        // ctmno is read for the call.
        takeInput();
        openByName("ctm", {1, 2, q(cp950::pad(desk_->outp().str("ctmno"), 10)), 1});
    });
    on("dateopt", [this] {
        takeInput();
        openByName("dateopt");
        // Looked at after the call to the options window. Leaving goes through exitButton(), so
        // its refusals apply here as well.
        if (core::globals().lcQuitmk == "1") exitButton();
    });
    staffButtons();
    checkoutButtons();
    on("custin", [this] { checkInButton(); });
    on("custout", [this] { checkOutButton(); });
    on("inoutlist", [this] { insideButton(); });
    on("receiptbtn", [this] { receiptButton(); });
    on("ticketprint", [this] { ticketPrintButton(); });
    on("returns", [this] { returnsButton(); });
    on("history", [this] { historyButton(); });
}

// The parameter hides the method of the same name, hence this->area. The window is the
// connection's context object, so the connection ends with it.
void Output4::on(const char* area, std::function<void()> act) {
    connect(this->area(area), &QPushButton::clicked, this, [act = std::move(act)] { act(); });
}

void Output4::staffButtons() {
    on("punch", [this] {
        takeInput();
        staff::punchButton(this);  // a clock-out clears _xschno: the next new sale has no shift
        focusInput();
    });
    on("shiftchange", [this] {
        takeInput();
        // A reference to the desk's own sale cursor: the callback and the line after the call
        // write into the same open sale.
        db::Cursor& o = desk_->outp();
        staff::shiftChangeButton(this, [&o](const QString& cUserno, const QString& cSchno) {
            o.replace("salesno", db::Value(cUserno.toStdString()));
            o.replace("schno", db::Value(cSchno.toStdString()));
        });
        // Refused or not, the sale carries the session's shift.
        o.replace("schno", db::Value(core::globals()._xschno));
        refreshBoxes();
        focusInput();
    });
}

// For windows that may change the sale or the selected table: outp_v is selected again, then the
// boxes are reread and the input box gets the focus back. Callers that end with this need not do
// so themselves.
void Output4::openByName(const QString& window, const QVariantList& args) {
    ui::openWindow(window, this, args);
    session().select("outp_v");
    refreshBoxes();
    focusInput();
}

void Output4::focusInput() {
    if (input_->isEnabled()) input_->setFocus(Qt::OtherFocusReason);
}

// Keeps names by product number so that the grid does not read the product for each cell it draws.
// A product that is not found is kept as an empty name and not looked up again until
// refreshBoxes() clears the cache.
QString Output4::goodsName(const std::string& goodno) {
    auto it = names_.find(goodno);
    if (it == names_.end()) {
        auto g = readGoods(desk_->db(), goodno);
        it = names_.emplace(goodno, std::string(cp950::rtrim(g ? g->goodname : std::string()))).first;
    }
    return q(it->second);
}

// n counts from 1 to kTabs. A tab without a page gives an empty string, which also blanks its
// caption through pthname().
QString Output4::pthno(int n) const {
    const auto& s = tabs_.slot[static_cast<size_t>(n - 1)];
    return s ? q(s->thno) : QString();
}
QString Output4::pithno(int n) const {
    const auto& s = tabs_.slot[static_cast<size_t>(n - 1)];
    return s ? q(s->key()) : QString();
}
QString Output4::pthname(int n) const {
    const auto& s = tabs_.slot[static_cast<size_t>(n - 1)];
    return s ? q(s->thname) : QString();
}

// ---------------------------------------------------------------- opening

void Output4::initFormSet() {
    // Runs once the widgets are placed, since the tiles lay out their labels from their size and
    // applyModules() works from the boxes' geometry. The tabs are filled before the first sale is
    // opened.
    const int pt = settings::catalogueFontSize();
    for (ProductTile* t : tiles_) t->refreshTile(desk_->dec.price, pt);
    applyModules();
    loadBanner();
    fillTabs(true);
    newbtn();
    clock_->start();
    // The first tick comes a full second after start(), so the time is written at once and the box
    // is not blank until then.
    box("clock")->setText(QString::fromStdString(timeofday::now(true)));
}

void Output4::applyModules() {
    // Hides one box with its caption and stretches its left neighbour over the space.
    // QRect::right() is x + width - 1, hence the + 1: a box at 100 beside one that ends at pixel
    // 399 becomes 300 wide.
    auto widen = [this](const char* keep, const char* gone) {
        box(gone)->hide();
        findChild<QLabel*>(QString("lbl") + gone)->hide();
        QLineEdit* k = box(keep);
        const QRect g = box(gone)->geometry();
        k->setGeometry(k->x(), k->y(), g.right() - k->x() + 1, k->height());
    };
    if (!settings::pointsWizard()) {
        widen("ctmrem", "pointqty");
        area("pointbtn")->hide();
    }
    if (!settings::prepayWizard()) {
        widen("remark", "prepay");
        area("prepaybtn")->hide();
    }
}

void Output4::loadBanner() {
    const std::filesystem::path file = siteFile(settings::text(settings::named::screenPicture));
    QPixmap p;
    // With no file named, a missing one or one that cannot be read, the banner put up by build()
    // stays.
    if (!file.empty() && std::filesystem::exists(file) && p.load(q(file.string()))) banner_->setPixmap(p);
}

// Writes all captions anew, so a tab without a page loses its old text. Tab 1 is shown only when
// the caller asks for it and fill() reports true.
void Output4::fillTabs(bool showFirst) {
    const bool first = tabs_.fill(firstPages(desk_->db()));
    for (int n = 1; n <= kTabs; ++n) tabCaption(n)->setText(pthname(n));
    if (showFirst && first) showTab(1);
}

// ---------------------------------------------------------------- the sale

void Output4::newbtn() {
    // The bar's new command starts the sale, and the boxes are read after it, so they show the new
    // sale and not the last one.
    cmd_->newAction();
    refreshBoxes();
    focusInput();
}

void Output4::touchTile(int n) {
    if (!saleOpen()) return;
    // Typed text is handled before the touched product, so entries reach the sale in the order the
    // cashier made them.
    takeInput();
    desk_->touchTile(tile(n)->pgoodno.toStdString());
    refreshBoxes();
    focusInput();
}

// An empty tab, or a page that can no longer be read, leaves the tiles as they are instead of
// clearing them.
void Output4::showTab(int n) {
    const auto& slot = tabs_.slot[static_cast<size_t>(n - 1)];
    if (!slot) return;
    const std::optional<Tiles> page = pageTiles(desk_->db(), slot->thno);
    if (!page) return;  // the page was deleted meanwhile
    const int pt = settings::catalogueFontSize();
    // Rewrites each tile, also those blank on this page, so that no product of the page shown
    // before stays behind and can be sold by mistake.
    for (int i = 1; i <= kTiles; ++i) {
        const Tile& t = (*page)[static_cast<size_t>(i - 1)];
        ProductTile* w = tile(i);
        w->pgoodno = q(t.goodno);
        w->pgoodname = q(std::string(cp950::rtrim(t.goodname)));
        w->pprice = t.price;
        w->ptunitqty = t.tunitqty;
        w->refreshTile(desk_->dec.price, pt);
    }
}

// The captions are written again whatever the reply is; tab 1 is shown only when the reply
// converts to true. previousPages() works the same way.
void Output4::nextPages() {
    const core::Reply show = tabs_.next(desk_->db());
    ui::showOutcome(show.said);
    for (int n = 1; n <= kTabs; ++n) tabCaption(n)->setText(pthname(n));
    if (show) showTab(1);
}

void Output4::previousPages() {
    const core::Reply show = tabs_.previous(desk_->db());
    ui::showOutcome(show.said);
    for (int n = 1; n <= kTabs; ++n) tabCaption(n)->setText(pthname(n));
    if (show) showTab(1);
}

void Output4::setSearchMode(SearchMode mode) {
    // The mode is kept on the desk as its word, and refreshBoxes() reads it from there. Setting
    // only the box would be undone at the next refresh.
    desk_->boxes.searchMode = modeWord(mode);
    box("searchmode")->setText(q(desk_->boxes.searchMode));
    focusInput();
}

// Hands the typed text to the desk once and refreshes the boxes. It is called on Enter, when the
// box loses the focus and at the start of many handlers, so it has to be harmless when nothing is
// typed or a call is already running.
void Output4::takeInput() {
    // enterText() can open a pick window, and the focus change may bring eventFilter() back here
    // while the first call still runs.
    if (handling_) return;
    const QString text = input_->text();
    // Text of spaces alone counts as nothing typed: the box is emptied and the desk is not asked.
    if (text.trimmed().isEmpty()) {
        ui::emptyEntry(input_);
        return;
    }
    if (pcondflag != 1 || desk_->savePending) return;  // the text waits in its box; the command says why
    handling_ = true;
    ui::emptyEntry(input_);  // the boxes the handling shows take the focus from it
    const bool emptied = desk_->enterText(text.toStdString(), [this](const std::string& alias) {
        ui::PickCall call;
        call.caller = this;
        call.field = input_;
        call.listAlias = q(alias);
        const QString chosen = ui::openPickWindow("lookctm", {}, call);
        // A pick window closed without a choice answers kNoShow, which reaches the desk as an
        // empty string.
        return chosen == ui::kNoShow ? std::string() : chosen.trimmed().toStdString();
    });
    // Text the desk did not use goes back into the box, so the cashier can correct it instead of
    // typing it again.
    if (!emptied) input_->setText(text);
    handling_ = false;
    refreshBoxes();
}

// Takes the text when the focus leaves the input box. The event always goes on to the base class,
// so the box still handles its own loss of focus.
bool Output4::eventFilter(QObject* o, QEvent* e) {
    if (o == input_ && e->type() == QEvent::FocusOut) {
        // Another window coming up is no leave of the box: the buttons that open one took its text.
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) takeInput();
    }
    return ui::StdForms::eventFilter(o, e);
}

// The pending text is taken first, so it is already in the sale when the price is changed. The
// desk calls the keypad with the number to start from; the boxes are refreshed even when no sale
// is open.
void Output4::priceButton() {
    if (!ui::checkRight(core::FunRight::AdjustPrice)) return;
    takeInput();
    if (saleOpen())
        desk_->changePrice([this](const Decimal& start) {
            return openKeypad(this, {"priceadd2", "調整價格", {}, start, desk_->dec.price});
        });
    refreshBoxes();
    focusInput();
}

void Output4::quantityButton() {
    // Checked first, as in priceButton(): without the right, neither the typed text nor the line
    // is touched.
    if (!ui::checkRight(core::FunRight::AdjustQuantity)) return;
    takeInput();
    if (saleOpen())
        desk_->changeQuantity([this](const Decimal& start) {
            return openKeypad(this, {"qtyadd", "調整數量", {113, 447}, start, desk_->dec.qty});
        });
    refreshBoxes();
    // The row is held at 1 or above: an active row of 0 gives row 1, and row 4 stays 4.
    grid_->activateCell(std::max(1, grid_->pactiverow), 1);
    focusInput();
}

void Output4::cancelLineButton() {
    if (!ui::checkRight(core::FunRight::CancelLine)) return;
    // Unlike the other line buttons, this one does not take the typed text first, since that text
    // could add a line and the cancel might then hit it. The refresh below is needed because
    // takeInput() returns without one when the box is empty.
    if (saleOpen()) desk_->cancelLine();
    refreshBoxes();
    // What was typed meanwhile is taken once the line is gone.
    takeInput();
    focusInput();
}

void Output4::ticketButton() {
    if (!ui::checkRight(core::FunRight::TicketNumbers)) return;
    takeInput();
    if (!saleOpen()) {
        focusInput();
        return;
    }
    if (!settings::ticketWizard()) {
        ui::showOutcome(settings::moduleOffNotice("票券模組", settings::named::ticketWizard,
                                                  core::globals()._xloginsmark == 1));
    } else if (settings::ticketsMadeAtCheckout()) {
        core::msgbox("S 票券採用自行建立,方可使用!");
    } else {
        openByName("ticketlist");
        // openByName() has already refreshed the boxes and set the focus; the other branches fall
        // through to focusInput().
        return;
    }
    focusInput();
}

// Answers true when the act is refused, after showing why. An Outcome converts to true when there
// is something to refuse, the reverse of the Reply in nextPages(), where true means go on.
bool Output4::overtimeRefuses(visits::SaleAct act) {
    const core::Outcome no = visits::overtimeRefusal(act, desk_->povermark);
    ui::showOutcome(no);
    return static_cast<bool>(no);
}

void Output4::cancelSaleButton() {
    if (!ui::checkRight(core::FunRight::CancelSale)) return;
    // The checks run from left to right and stop at the first refusal, so billed lines are dropped
    // only after the paid sale has been. What is typed is thrown away and not taken, as it belongs
    // to the sale being cancelled.
    if (overtimeRefuses(visits::SaleAct::CancelSale) || !dropPaidSale() || !dropBilledLines()) return;
    ui::emptyEntry(input_);
    cmd_->undoAction();
    newbtn();
    // These figures live on the desk and not in the sale record. newbtn() has already drawn the
    // boxes with the old values, so refreshBoxes() has to run once more after the reset.
    SaleBoxes& b = desk_->boxes;
    b.lineCount = 0;
    b.minutes = Decimal();
    b.hours.clear();
    b.lineName.clear();
    b.lineNo = b.lineQty = Decimal();
    // Without a default mode, the mode the cashier last chose stays.
    if (SearchMode m = defaultSearchMode(); m != SearchMode::None) b.searchMode = modeWord(m);
    // A failed write for the customer display is noted, but the sale stays cancelled.
    if (core::dualScreenOn() && !core::saleCancelled()) desk_->noteFailure("客顯資料", "整筆取消無法寫入");
    refreshBoxes();
    focusInput();
}

// Stays in the window when one of the checks refuses; until then neither the clock nor the input
// box is touched. The billed lines and the reopened sale are let go before undoAction() drops the
// sale, and closeAction() comes last.
void Output4::exitButton() {
    // The pole display greets again, even when the window has to stay.
    desk_->poleWelcome(true);
    if (overtimeRefuses(visits::SaleAct::Leave) || !dropPaidSale() || !dropBilledLines()) return;
    clock_->stop();
    ui::emptyEntry(input_);
    // Nothing of the open sale is kept; the main frame stays as the program set it up.
    desk_->releaseBilled();
    desk_->dropReopened();
    cmd_->undoAction();
    cmd_->closeAction();
}

void Output4::keyboardBtn() {
    if (!acceptsInput()) return;
    // Text already in the box is taken before the on-screen keyboard opens, so it does not mix
    // with what is entered there.
    takeInput();
    if (pobjname.isEmpty()) return;
    if (ui::keyboardButton(*this)) takeInput();
    // The box ends up empty whether the keyboard was confirmed or not.
    ui::emptyEntry(input_);
    focusInput();
}

// ---------------------------------------------------------------- the boxes

void Output4::refreshBoxes() {
    // Draws the screen again from the desk and the sale record and writes nothing back, so it can
    // be called after any action. Without a member, the member boxes are set to blank, so details
    // of an earlier one do not stay on show.
    core::Globals& g = core::globals();
    SaleDesk& d = *desk_;
    db::Cursor& h = d.outp();
    const Decimals& dec = d.dec;
    auto set = [this](const char* name, const std::string& text) {
        box(name)->setText(q(text));
        box(name)->setCursorPosition(0);  // a narrow box shows the start of its text, not its end
    };
    // Boxes and record fields share these names, so one string serves for both; a box renamed in
    // the layout has to leave this list or match its field.
    for (const char* f : {"tradeno", "ctmno", "tradetime", "salesno", "schno", "machno", "stno", "idno",
                          "useno", "remark", "addresss", "recpno"})
        set(f, std::string(cp950::rtrim(h.str(f))));
    set("tradedate", g.showDate(h.date("tradedate")));
    set("amount", h.num("amount").toString(dec.amount));
    set("tax", h.num("tax").toString(dec.amount));
    set("tamount", h.num("tamount").toString(dec.amount));
    set("taxkind", d.boxes.taxKind);
    set("invoiceno", d.boxes.invoiceNo);
    set("stdinvoiceno", d.boxes.standardInvoiceNo);
    // The member boxes follow the sale's member.
    const std::optional<Member> m = d.saleMember();
    set("vipno", m ? m->vipno : "");
    set("ctmname", m ? m->ctmname : "");
    set("tel1", m ? m->tel1 : "");
    set("mobtel", m ? m->mobtel : "");
    set("attention", m ? m->attention : "");
    set("enddate", m ? g.showDate(m->enddate) : "");
    set("ctmrem", m ? m->rem : "");
    set("pointqty", m ? m->pointqty.toString(dec.qty) : "");
    set("prepay", m ? m->prepay.toString(dec.amount) : "");
    // A member's photo from the camera is a bitmap under a .JPG name: read by content.
    const std::filesystem::path photoFile = m ? siteFile(m->photo01) : std::filesystem::path();
    QPixmap face = photoFile.empty() ? QPixmap() : QPixmap::fromImage(ui::pictureFile(q(photoFile.string())));
    if (face.isNull()) face = picture("NOPHOTO.PNG", &layout::defaultPhoto);
    photo_->setPixmap(face);
    // The counts and the current line.
    set("linecount", std::to_string(d.boxes.lineCount));
    set("minutes", d.boxes.minutes.toString(dec.qty));
    set("hours", d.boxes.hours);
    set("linename", d.boxes.lineName);
    set("lineno", std::to_string(d.boxes.lineNo.toInt()));
    set("lineqty", d.boxes.lineQty.toString(dec.qty));
    set("searchmode", d.boxes.searchMode);
    // Cleared before the grid reads its lines, so that a product renamed in the meantime shows its
    // new name. Within one refresh, lines with the same product share a single read.
    names_.clear();
    grid_->refreshFromData();
    // Comes after the reread, so that the grid moves to the cursor's line among the new rows and
    // not the old ones.
    grid_->grid()->followCursor();
}

}  // namespace hd::cashier
