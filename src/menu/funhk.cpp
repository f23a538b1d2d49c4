/*
 * Runs the main menu: a search bar, tiles, a side panel for the found member or the signed-in
 * staff, and two module pages laid over the tiles. The constructor makes the widgets and
 * initFormSet places them through applyLayout. Tiles open windows by name; on a page, a module
 * button fills pfun and the slots act on what pfun holds. The search sets cardCtmno_, which
 * decides the panel shown and goes along to the member file and the history window. Log-out closes
 * the dialog, while a completed backup also calls the program-end handler.
 */
#include "menu/funhk.h"

#include <QApplication>
#include <QDateTime>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "core/backup.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/basic.h"
#include "core/rights.h"
#include "core/sitefiles.h"
#include "core/tables.h"
#include "menu/history.h"
#include "menu/second_screen.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/dialogs/ebook.h"
#include "ui/forms/adjust.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/main_frame.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"
#include "ui/style.h"

namespace hd::menu {

namespace {

using core::FunRight;

// The main page: tile, caption, window, the front-desk right it asks (none: 0), its picture and
// the character of its drawn badge.
struct MainTile {
    const char* name;
    const char* caption;
    const char* window;
    int right;
    const char* picture;
    const char* badge;
};
// A name carries its place: the digit after S picks the row colour, and applyLayout looks the name
// up with at(). A tile added here therefore needs a rectangle in menuGeometry for the mode in use,
// or the lookup throws.
const MainTile kMainTiles[] = {
    {"S11", "櫃檯作業", "output4", 0, "s11.png", "櫃"},
    {"S12", "會員檔", "ctm", static_cast<int>(FunRight::Members), "s12.png", "會"},
    {"S13", "員工建立", "sales", static_cast<int>(FunRight::Staff), "s13.png", "員"},
    {"S14", "品項檔", "goods", static_cast<int>(FunRight::Goods), "s14.png", "品"},
    {"S15", "會員列印", "pmebcard", static_cast<int>(FunRight::MemberPrint), "s15.png", "印"},
    {"S21", "商品目錄", "posgset", static_cast<int>(FunRight::Catalogue), "s21.png", "目"},
    {"S22", "入場明細", "pdayinout", 0, "s22.png", "入"},
    {"S23", "入出場統計", "ptotinout", 0, "s23.png", "統"},
    {"S24", "商品條碼", "plabelg2", 0, "s24.png", "碼"},
    {"S25", "會員條碼", "plabelctm", 0, "s25.png", "卡"},
    {"S26", "郵寄標籤", "plabelc", 0, "s26.png", "郵"},
    {"S31", "交易明細", "chkgoods", static_cast<int>(FunRight::SalesDetail), "s31.png", "易"},
    {"S32", "發票明細", "chkrecp", 0, "s32.png", "票"},
    {"S33", "發票作廢", "badrecp", static_cast<int>(FunRight::InvoiceVoid), "s33.png", "廢"},
    // The cashier's daily menu asks these two rights for the same reports: so does the menu.
    {"S34", "日銷貨統計", "pdateclass2", static_cast<int>(FunRight::DailySales), "s34.png", "日"},
    {"S35", "班別建立", "possch", 0, "s35.png", "班"},
    {"S36", "商品統計", "pdaygoods", static_cast<int>(FunRight::DailyGoods), "s36.png", "計"},
    {"S41", "地址建立", "addredit", 0, "s41.png", "址"},
    {"S42", "密碼建立", "usermark", static_cast<int>(FunRight::Accounts), "s42.png", "密"},
    {"S43", "片語建立", "phrase", 0, "s43.png", "語"},
    {"S44", "一般參數", "setmark", static_cast<int>(FunRight::GeneralSettings), "s44.png", "參"},
    {"S45", "進階參數", "advmark", static_cast<int>(FunRight::AdvancedSettings), "s45.png", "進"},
    {"S46", "雲端備份", "backupcld", 0, "s46.png", "雲"},
};

// Ignores case; null for a name the table does not have, which tileClick takes as nothing to do.
const MainTile* mainTile(const QString& name) {
    for (const MainTile& t : kMainTiles)
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

QColor rowColour(int row) {
    static const QColor c[] = {QColor(31, 111, 139), QColor(42, 157, 143), QColor(231, 111, 81),
                               QColor(106, 76, 147)};
    // Rows count from 1, and a fifth would start over with the first colour: (5 - 1) % 4 is 0.
    return c[(row - 1) % 4];
}
const QColor kPageButtonColour(69, 123, 157), kSlotColour(42, 157, 143), kImageColour(29, 53, 87);

constexpr const char* kCaption = "客戶關係管理";

// Kept in a function-local static, so the handler is ready at the first call; setProgramEnd
// replaces it through the returned reference.
std::function<void()>& programEnd() {
    static std::function<void()> end = [] { QCoreApplication::exit(0); };
    return end;
}

QLabel* fieldLabel(QWidget* parent, const QString& name, int px = 18) {
    auto* l = ui::touchLabel(parent, name, QString(), px);
    l->setStyleSheet(ui::css(
        "color:@ink;background:#f1f5f9;border:1px solid #cbd5e1;border-radius:4px;padding:2px 6px;"));
    return l;
}
QLabel* captionLabel(QWidget* parent, const QString& text) {
    auto* l = ui::touchLabel(parent, QString(), text, 16);
    l->setStyleSheet("color:#475569;background:transparent;");
    return l;
}

// A panel beside the tiles: its frame, its heading and its photo.
QWidget* panel(QWidget* parent, const char* name, const char* heading, QLabel** photo) {
    // The panel becomes the parent of the heading and the photo label and so owns them; `photo`
    // merely hands the label back for later pictures.
    auto* p = new QWidget(parent);
    p->setObjectName(name);
    p->setAttribute(Qt::WA_StyledBackground);
    // The rule is tied to the panel's object name, so that border and background do not spread to
    // the labels inside. WA_StyledBackground is needed for a plain QWidget to paint them.
    p->setStyleSheet(
        QString("#%1{background:rgba(255,255,255,235);border:1px solid #b8c7d3;border-radius:12px;}")
            .arg(name));
    auto* head = ui::touchLabel(p, "Label1", heading, 22);
    head->setStyleSheet(ui::css("color:@heading;font-weight:bold;background:transparent;"));
    head->setGeometry(16, 10, 200, 32);
    *photo = new QLabel(p);
    (*photo)->setObjectName("Image1");
    (*photo)->setAlignment(Qt::AlignCenter);
    (*photo)->setGeometry(84, 46, 160, 180);
    return p;
}

}  // namespace

void Funhk::setProgramEnd(std::function<void()> end) {
    // An empty function brings the default exit back; stored as it is, it would throw when
    // tileClick calls it.
    programEnd() = end ? std::move(end) : [] { QCoreApplication::exit(0); };
}

// The mode is read once and the geometry worked out from it, so a later change of _checkmode shows
// in the next menu made, not in this one. All five build steps must have run before applyLayout,
// which uses their widgets without testing them.
Funhk::Funhk(int width, int height, QWidget* parent)
    : StdForms("funhk", parent), width_(width), height_(height), mode_(core::globals()._checkmode) {
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    pcondflag = 3;  // the search box takes typing
    psetbackcolor = 0;
    geo_ = menuGeometry(mode_);
    Form1()->setObjectName("Form1");
    Form1()->setAttribute(Qt::WA_StyledBackground);
    Form1()->setStyleSheet(
        "#Form1{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #e8f1f8,stop:1 #cfe0ec);}");
    buildSearchBar();
    buildPanels();
    buildTiles();
    buildPages();
    buildImages();
    resize(width_, height_);
}

Funhk::~Funhk() = default;

// ---------------------------------------------------------------- building

void Funhk::buildSearchBar() {
    bar_ = new QWidget(Form1());
    bar_->setObjectName("Container2");
    search_ = new ui::STextBox(bar_, "Stextbox1");
    ui::setPixelFont(search_, ui::kTouchTextPx);
    search_->setPlaceholderText("會員編號或電話");
    search_->setStyleSheet(ui::css(
        "QLineEdit{background:white;border:2px solid @shift;border-radius:8px;padding:0 10px;}"));
    // This is how eventFilter gets to see Enter and the loss of focus in the box.
    search_->installEventFilter(this);
    ui::trackKeyboardInput(*this, search_, "會員查詢");
    const char* names[] = {"Image1", "Image2", "Image3", "Image4"};
    const char* captions[] = {"查詢", "說明", "更新", "離開"};
    const char* pictures[] = {"search.png", "help.png", "update.png", "quit.png"};
    const char* badges[] = {"查", "?", "更", "離"};
    // The four arrays go together by index, and the connections below count on the same order:
    // search, help, update, quit.
    for (size_t i = 0; i < 4; ++i)
        barImages_[i] = menuImage(bar_, names[i], captions[i], kImageColour, pictures[i], badges[i]);
    connect(barImages_[0], &QToolButton::clicked, this, &Funhk::quickSearch);
    connect(barImages_[1], &QToolButton::clicked, this, &Funhk::helpImage);
    connect(barImages_[2], &QToolButton::clicked, this, &Funhk::updateImage);
    connect(barImages_[3], &QToolButton::clicked, this, &Funhk::logout);
}

void Funhk::buildPanels() {
    // The member card: read-only fields of the member found; a press opens the history.
    card_ = panel(Form1(), "Container1", "會員資料", &cardPhoto_);
    struct Row {
        const char *name, *caption;
    };
    const Row cardRows[] = {{"ctmno", "會員編號"},
                            {"ctmname", "會員姓名"},
                            {"birthdate", "出生日期"},
                            {"mobtel", "行動電話"},
                            {"tel1", "聯絡電話"}};
    // The rows start below the photo, which ends at 46 + 180 = 226, and follow each other every 40
    // pixels.
    int y = 236;
    for (const Row& r : cardRows) {
        captionLabel(card_, r.caption)->setGeometry(12, y + 4, 76, 28);
        QLabel* f = fieldLabel(card_, r.name);
        f->setGeometry(90, y, 226, 34);
        // fields_ serves both panels, so a name may be used once between them: a second label of
        // the same name would take the first one's place in the map.
        fields_[r.name] = f;
        y += 40;
        // The sex key is not a text field, so it is put in by hand after the name and takes a row
        // of its own: name at 276, key at 316, birth date at 356.
        if (QString(r.name) == "ctmname") {
            captionLabel(card_, "性　　別")->setGeometry(12, y + 4, 76, 28);
            sex_ = new ui::OpKey(card_, "opkey1", 3);
            sex_->setCaptions({"男", "女", "公司"});
            sex_->when = [] { return false; };  // shown, never changed here
            // Without this a touch on a key button would take the focus from the search box, and
            // eventFilter would run a search for it.
            for (int b = 1; b <= 3; ++b) sex_->button(b)->setFocusPolicy(Qt::NoFocus);
            sex_->setGeometry(90, y, 226, 34);
            y += 40;
        }
    }
    captionLabel(card_, "地　　址")->setGeometry(12, y + 4, 76, 28);
    QLabel* addr = fieldLabel(card_, "addressc", 16);
    addr->setWordWrap(true);
    addr->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    addr->setGeometry(90, y, 226, 64);
    fields_["addressc"] = addr;
    // Made after the fields so that it lies over them and catches a press anywhere on the card.
    // The 10 by 10 size is a placeholder until applyLayout stretches the button over the panel.
    auto* cardPress = ui::touchButton(card_, "Shape1", QString(), 10, 10);
    cardPress->setFlat(true);
    cardPress->setStyleSheet(
        "QPushButton{background:transparent;border:none;}"
        "QPushButton:pressed{background:rgba(29,53,87,30);border-radius:12px;}");
    cardPress->setToolTip("會員消費明細");
    connect(cardPress, &QPushButton::clicked, this, &Funhk::historyClick);
    card_->hide();

    // The staff panel: the signed-in user, the shift and the log-out.
    staff_ = panel(Form1(), "Container3", "值班人員", &staffPhoto_);
    const Row staffRows[] = {{"salesno", "員工編號"},
                             {"salesname", "員工姓名"},
                             {"schno", "班　　別"},
                             {"logdate", "登入日期"},
                             {"logtime", "登入時間"}};
    y = 236;
    for (const Row& r : staffRows) {
        captionLabel(staff_, r.caption)->setGeometry(12, y + 4, 76, 28);
        QLabel* f = fieldLabel(staff_, r.name);
        // The shift field is cut to 130 so that it ends at 220 and leaves room for the change
        // button at 228.
        f->setGeometry(90, y, QString(r.name) == "schno" ? 130 : 226, 34);
        fields_[r.name] = f;
        y += 42;
    }
    QPushButton* shift = ui::touchButton(staff_, "Shape1", "換班", 88, 40);
    shift->setStyleSheet(ui::css("QPushButton{background:@shift;color:white;border-radius:8px;}"));
    // Level with the shift row, the third one: 236 + 2 * 42 = 320, less 3 because the button is 40
    // high and the field 34.
    shift->move(228, 236 + 2 * 42 - 3);
    connect(shift, &QPushButton::clicked, this, &Funhk::shiftClick);
    QPushButton* out = ui::touchButton(staff_, "Shape2", "登出", 160, 56);
    out->setStyleSheet("QPushButton{background:#e76f51;color:white;border-radius:8px;}");
    // Below the five staff rows: 236 + 5 * 42 + 16 = 462.
    out->move(84, 236 + 5 * 42 + 16);
    connect(out, &QPushButton::clicked, this, &Funhk::logout);
}

void Funhk::buildTiles() {
    for (const MainTile& t : kMainTiles) {
        const QString name = t.name;
        // The character after S is the row: "S34" gives 3 and so the third colour.
        auto* tile = new MenuTile(Form1(), name, rowColour(name.mid(1, 1).toInt()));
        tile->setCaption(QString::fromUtf8(t.caption));
        tile->setBadge(QString::fromUtf8(t.badge));
        tile->setPicture(t.picture);
        // The member tile alone has summary lines; showCard fills them in mode 3 and clearCard
        // empties them.
        if (name == "S12") tile->addSummaryLabels();
        connect(tile, &MenuTile::pressed, this, [this, name] { tileClick(name); });
        tiles_[name] = tile;
    }
}

// Each page gets its own 24 tiles. slotIndex tells the slots, whose content changes with the
// chosen module, from the places for module buttons, whose captions are set once here.
void Funhk::buildPages() {
    const char* frameNames[] = {"Container10", "Container4"};
    for (int p = 1; p <= 2; ++p) {
        auto* frame = new QFrame(Form1());
        frame->setObjectName(frameNames[p - 1]);
        // Opaque over the main page's tiles: the page's background picture, else a plain colour.
        const std::filesystem::path back = core::findSiteFile("conback.png");
        // When no background picture is found the second placeholder becomes empty and the plain
        // colour remains.
        frame->setStyleSheet(QString("#%1{background:#dce8f1;%2border:1px solid #b8c7d3;border-radius:12px;}")
                                 .arg(frameNames[p - 1],
                                      back.empty() ? QString()
                                                   : QString("border-image:url(%1) 0 0 0 0 stretch stretch;")
                                                         .arg(q(back.generic_string()))));
        pageFrames_[static_cast<size_t>(p - 1)] = frame;
        auto& tiles = pages_[static_cast<size_t>(p - 1)];
        for (int row = 1; row <= 4; ++row)
            for (int col = 1; col <= 6; ++col) {
                const QString name = QString("S%1%2").arg(row).arg(col);
                // Row and column make the number that the slots and the tile names share: row 2,
                // column 3 is 23, tile "S23".
                const int slot = row * 10 + col;
                auto* t = new MenuTile(frame, name, slotIndex(slot) >= 0 ? kSlotColour : kPageButtonColour);
                tiles[name] = t;
                if (slotIndex(slot) >= 0) {
                    // A slot stays blank until a module is chosen. It is connected once, with its
                    // number: slotClick looks the action up at the press, so refilling a page
                    // needs no new connections.
                    t->setPartsVisible(false);
                    connect(t, &MenuTile::pressed, this, [this, p, slot] { slotClick(p, slot); });
                }
            }
        for (const PageButton& b : pageButtons(p)) {
            // The button's number must be one of the 24 just made, as operator[] would add a null
            // tile for any other.
            MenuTile* t = tiles[QString("S%1").arg(b.tile)];
            t->setCaption(b.caption);
            t->setPicture(b.picture);
            connect(t, &MenuTile::pressed, this, [this, p, m = b.module] { pageButton(p, m); });
        }
        // Page 2 has no ninth button: its place shows nothing and takes no touch.
        if (p == 2) tiles["S41"]->setPartsVisible(false);
        // Hidden from the start, so that the menu opens on the main tiles.
        frame->hide();
    }
}

void Funhk::buildImages() {
    struct Img {
        const char *name, *caption, *picture, *badge;
        void (Funhk::*press)();
    };
    // The order counts, not the object names: entries 1 and 2 are the module images "Image6" and
    // "Image3". They carry no handler here because pageImage needs a page number, which the
    // lambdas below supply.
    const Img imgs[] = {{"Image2", "公司資料", "key.png", "公", &Funhk::keyImage},
                        {"Image6", "模組一", "module1.png", "1", nullptr},
                        {"Image3", "模組二", "module2.png", "2", nullptr},
                        {"Image4", "主畫面", "mainpage.png", "主", &Funhk::mainPageImage},
                        {"Image5", "鍵盤", "keyboard.png", "鍵", &Funhk::keyboardImage},
                        {"Image7", "清除", "clear.png", "清", &Funhk::clearImage}};
    for (size_t i = 0; i < 6; ++i) {
        images_[i] =
            menuImage(Form1(), imgs[i].name, imgs[i].caption, kImageColour, imgs[i].picture, imgs[i].badge);
        if (imgs[i].press) connect(images_[i], &QToolButton::clicked, this, imgs[i].press);
    }
    connect(images_[1], &QToolButton::clicked, this, [this] { pageImage(1); });
    connect(images_[2], &QToolButton::clicked, this, [this] { pageImage(2); });

    // The adjust button exists for developers only: shown when sysinit.set was there as the menu
    // was made.
    adjust_ = ui::developerButton(*this, Form1(), "Scmdbtn1", QString());
    adjust_->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    adjust_->setIconSize(QSize(36, 36));
    adjust_->setToolTip("調整");

    system_ = ui::touchLabel(Form1(), "Slabel8", "系統:", 18);
    title_ = ui::touchLabel(Form1(), "Slabel9", "hourdesk 計時收銀", 18);
    version_ = ui::touchLabel(Form1(), "Slabel10", QString(), 18);
    for (QLabel* l : {system_, title_, version_}) l->setStyleSheet(ui::css("color:@ink;background:transparent;"));
    version_->setText("版本:Ver " + q(trimmed(core::globals()._xverno)));
}

// Takes the positions from geo_ and may run again, since it creates nothing. The map lookups with
// at() expect a rectangle for each tile name made in buildTiles and buildPages.
void Funhk::applyLayout() {
    bar_->setGeometry(geo_.searchBar);
    search_->setGeometry(geo_.searchBox);
    for (size_t i = 0; i < 4; ++i) barImages_[i]->setGeometry(geo_.barImages[i]);
    for (auto& [name, t] : tiles_) t->setGeometry(geo_.tiles.at(name));
    for (size_t p = 0; p < 2; ++p) {
        pageFrames_[p]->setGeometry(geo_.page);
        // The cells are relative to the page frame, their parent, so one set of rectangles does
        // for both pages.
        for (auto& [name, t] : pages_[p]) t->setGeometry(geo_.cells.at(name));
    }
    // Both panels lie on the same rectangle; showPanels sees to it that they are not visible
    // together.
    card_->setGeometry(geo_.panel);
    staff_->setGeometry(geo_.panel);
    if (auto* press = card_->findChild<QPushButton*>("Shape1")) {
        press->setFixedSize(geo_.panel.size());
        press->move(0, 0);
        // Keeps the transparent button above the labels, or a touch on a field would not reach it.
        press->raise();
    }
    for (size_t i = 0; i < 6; ++i) images_[i]->setGeometry(geo_.images[i]);
    adjust_->setFixedSize(geo_.adjustButton.size());
    adjust_->move(geo_.adjustButton.topLeft());
    system_->setGeometry(geo_.systemLabel);
    title_->setGeometry(geo_.titleLabel);
    version_->setGeometry(geo_.versionLabel);
    // The stacking order matters: the pages must cover the tiles, and the images must lie above
    // the pages, or the way back to the main page could be covered while a page is open.
    for (QFrame* f : pageFrames_) f->raise();
    for (QToolButton* b : images_) b->raise();
    showPanels();
}

// ---------------------------------------------------------------- opening

void Funhk::initForm1() {
    StdForms::initForm1();
    core::Globals& g = core::globals();
    // Trimmed first and then padded, so the user number has ten places before fillStaffPanel looks
    // it up.
    g._xnowuser = cp950::pad(cp950::trim(g._xnowuser), 10);
    fillStaffPanel();
}

void Funhk::initFormSet() {
    resize(width_, height_);
    applyLayout();
    search_->setFocus();
    const int left = ui::programArea().x();
    move(left, ui::programArea().y());
    // The four points are worked out from top 0 and the left edge of the program area. They are
    // published in the globals, array index 0 going to _xtop1 and _xleft1.
    const Anchors a = anchors(0, left);
    core::Globals& g = core::globals();
    g._xtop1 = a.top[0], g._xleft1 = a.left[0];
    g._xtop2 = a.top[1], g._xleft2 = a.left[1];
    g._xtop3 = a.top[2], g._xleft3 = a.left[2];
    g._xtop4 = a.top[3], g._xleft4 = a.left[3];
}

void Funhk::fillStaffPanel() {
    core::Globals& g = core::globals();
    // Without a database, or for a user who is not found, the number, the name and the photo stay
    // empty, but the log-in date and time are still filled.
    std::optional<StaffRow> s = g.data ? readStaff(*g.data, g._xnowuser) : std::nullopt;
    fields_["salesno"]->setText(s ? q(s->salesno) : QString());
    fields_["salesname"]->setText(s ? q(s->salesname) : QString());
    // The shift starts blank whenever the panel is filled; shiftClick puts a name in.
    fields_["schno"]->clear();
    const QDateTime now = QDateTime::fromSecsSinceEpoch(wallNow());
    const QDate d = now.date();
    fields_["logdate"]->setText(q(g.showDate(*Date::fromYmd(d.year(), d.month(), d.day()))));
    fields_["logtime"]->setText(now.time().toString("HH:mm:ss"));
    QPixmap photo;
    if (s && !trimmed(s->photopath).empty()) {
        // A named photo that has gone shows the no-photo picture, as the member card does.
        photo = photoPicture(s->photopath);
        if (photo.isNull()) photo = noPhotoPicture(QSize(160, 180));
    }
    // Fitted into the label's 160 by 180 with its proportions kept: 320 by 240 becomes 160 by 120.
    // An empty pixmap takes away a picture shown before.
    staffPhoto_->setPixmap(
        photo.isNull() ? QPixmap()
                       : photo.scaled(QSize(160, 180), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// ---------------------------------------------------------------- panels and search

QString Funhk::field(const QString& name) const {
    // Answers for the fields of both panels. It uses find because operator[] would add an entry;
    // an unknown name gives an empty string.
    auto it = fields_.find(name);
    return it == fields_.end() ? QString() : it->second->text();
}

void Funhk::showPanels() {
    // A key of blanks counts as no member. Where the layout has panels one of the two shows, the
    // card or the staff; where it has none, both stay hidden.
    const bool member = !trimmed(cardCtmno_).empty();
    card_->setVisible(geo_.panels && member);
    staff_->setVisible(geo_.panels && !member);
}

void Funhk::showCard(const std::optional<MemberCard>& m) {
    // A search that finds nobody acts like clearing: the former member goes, and the staff panel
    // returns if the layout has panels.
    if (!m) return clearCard();
    core::Globals& g = core::globals();
    // The padded key must be set before showPanels, which chooses the panel by it. The same key is
    // used to read the member again and to build the history.
    cardCtmno_ = cp950::pad(m->ctmno, 10);
    fields_["ctmno"]->setText(q(m->ctmno));
    fields_["ctmname"]->setText(q(m->ctmname));
    fields_["birthdate"]->setText(q(g.showDate(m->birthdate)));
    fields_["mobtel"]->setText(q(m->mobtel));
    fields_["tel1"]->setText(q(m->tel1));
    fields_["addressc"]->setText(q(m->addressc));
    // The key has three buttons, so a stored value outside 1 to 3 becomes 0: 2 stays 2, while 7
    // gives 0.
    sex_->setValue(m->sex >= 1 && m->sex <= 3 ? m->sex : 0);
    QPixmap photo = photoPicture(m->photo01);
    // Here a missing picture is replaced in any case; the staff panel does so only when a path was
    // named.
    if (photo.isNull()) photo = noPhotoPicture(QSize(160, 180));
    cardPhoto_->setPixmap(photo.scaled(QSize(160, 180), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    if (mode_ == 3)
        tiles_["S12"]->setSummary(
            {q(trimmed(m->ctmno)), q(trimmed(m->ctmname)), q(trimmed(m->tel1)), q(g.showDate(m->birthdate))});
    showPanels();
}

void Funhk::clearCard() {
    // Ten blanks keep the width of a real key while meaning no member.
    cardCtmno_ = std::string(10, ' ');
    tiles_["S12"]->setSummary({});
    showPanels();
}

// Typed text is looked up, and the box is then emptied and focused for the next entry, found or
// not. With an empty box the member on the card is read again by key, which also clears the card
// if the record has gone. With neither, or without a database, only the panels are refreshed.
void Funhk::quickSearch() {
    if (searching_) return;  // the focus given back below must not search again
    searching_ = true;
    core::Globals& g = core::globals();
    const std::string text = trimmed(search_->text().toStdString());
    if (g.data && !text.empty()) {
        showCard(findMember(*g.data, text));
        ui::emptyEntry(search_);
        search_->setFocus();
    } else if (g.data && !trimmed(cardCtmno_).empty()) {
        showCard(readMember(*g.data, cardCtmno_));  // the member again, or gone since
    } else {
        showPanels();
    }
    searching_ = false;
}

bool Funhk::eventFilter(QObject* o, QEvent* e) {
    // Enter in the search box, or leaving it, runs the search; a window opening over the menu or a
    // popup taking the focus does not.
    if (o == search_ && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Returning true uses the key up, so that the dialog does not also take Enter as a
            // press of its default button.
            quickSearch();
            return true;
        }
    }
    if (o == search_ && e->type() == QEvent::FocusOut) {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        // OtherFocusReason is what a plain setFocus() from code carries, so focus moved by the
        // program starts no search either. The call is queued because quickSearch may give the
        // focus back to the box, which has to wait until the current focus change is finished.
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && r != Qt::OtherFocusReason)
            QMetaObject::invokeMethod(this, &Funhk::quickSearch, Qt::QueuedConnection);
    }
    return StdForms::eventFilter(o, e);
}

void Funhk::keyboardImage() {
    // lcRetvalue starts empty: a keyboard closed without confirming empties the box.
    if (pobjname.trimmed().isEmpty() || !widgetAt(pobjname)) return;
    ui::keyboardButton(*this, db::Value(std::string()));
    // What the keyboard left in the box is searched at once, without waiting for Enter.
    quickSearch();
}

void Funhk::clearImage() {
    clearCard();
    ui::emptyEntry(search_);
    search_->setFocus();
}

void Funhk::historyClick() {
    if (trimmed(cardCtmno_).empty()) return;
    core::Globals& g = core::globals();
    db::DataSession& s = session();
    const int amountDecimals = settings::amountDecimals();
    core::tempfile('F');
    // The alias is copied right after tempfile, so this table keeps its name here whatever happens
    // to the global while the history window runs.
    const std::string alias = g._xalias;
    historyTable(s, alias, cardCtmno_, amountDecimals, core::dateForm());
    ui::openWindow("ctmhis", this, {q(alias)}, "會員消費明細");
    // openWindow returns when the window has closed. The window works on this table through its
    // alias, so it may not be erased any earlier.
    core::erasetemp(s, alias);
}

void Funhk::shiftClick() {
    const QString name = ui::openWindow("seekpossch", this, {QString(20, ' ')}, "班別選擇視窗").toString();
    if (name.trimmed().isEmpty()) return;  // cancelled: shift and field as they were
    fields_["schno"]->setText(name.trimmed());
    // The global keeps the name as the picker gave it, trailing blanks included; the label shows
    // it trimmed.
    core::globals()._xschno = name.toStdString();
}

void Funhk::logout() {
    // Closes the menu and nothing more: the program-end handler is not called, and what follows is
    // up to the code that ran the dialog.
    done(QDialog::Accepted);
}

// ---------------------------------------------------------------- tiles and images

MenuTile* Funhk::tile(const QString& name) const {
    // The keys are upper case, so "s12" finds "S12"; an unknown name gives null.
    auto it = tiles_.find(name.toUpper());
    return it == tiles_.end() ? nullptr : it->second;
}

MenuTile* Funhk::pageTile(int p, const QString& name) const {
    // Pages count from 1 and the array from 0; a page number outside 1 and 2 gives null instead of
    // an index out of range.
    if (p < 1 || p > 2) return nullptr;
    const auto& t = pages_[static_cast<size_t>(p - 1)];
    auto it = t.find(name.toUpper());
    return it == t.end() ? nullptr : it->second;
}

QWidget* Funhk::page(int p) const {
    return p >= 1 && p <= 2 ? pageFrames_[static_cast<size_t>(p - 1)] : nullptr;
}

void Funhk::tileClick(const QString& name) {
    const MainTile* t = mainTile(name);
    if (!t) return;
    // The counter is taken before the right check and has its own steps around the opening. The
    // backup tile comes after the check, so it is covered by its `right` like the others.
    if (name == "S11") return counterClick();
    if (t->right && !ui::checkRight(static_cast<FunRight>(t->right))) return;
    if (name == "S46") {
        // The rotation ends the program once its copy is made; a missing drive or folder returns.
        if (core::backupcld(&ui::showOutcome)) {
            // The menu is closed first and the handler called last, since the default one tells
            // the application to exit.
            done(QDialog::Accepted);
            programEnd()();
        }
        return;
    }
    QVariantList args;
    // Menu column 1 and row 2, then the member on the card, or ten blanks when there is none.
    if (name == "S12") args = {1, 2, q(cp950::pad(cardCtmno_, 10))};
    ui::openWindow(t->window, this, args, QString::fromUtf8(t->caption));
}

void Funhk::counterClick() {
    startSecondScreenFor(*this, &ui::showOutcome);  // only while the second screen is in use
    ui::openWindow("output4", this, {width_, height_}, "前台收銀");
    // The card kiosk's exit: every window down to the login closes in turn.
    if (core::globals().lcQuitmk == "1") logout();
}

void Funhk::keyImage() {
    ui::openWindow("settitle", this, {}, "公司資料");
}

void Funhk::helpImage() {
    ui::Ebook::help(kCaption, this);
}

void Funhk::updateImage() {
    ui::openWindow("autondx", this, {}, "系統資料索引管理系統");
}

void Funhk::adjustClick() {
    // Editing the site script needs a back-office user with the settings right (as every adjust
    // window does); running it at each opening needs nothing.
    ui::developerClick(*this);
}

// ---------------------------------------------------------------- module pages

const SlotAction& Funhk::slotAction(int slot) const {
    // Callers get a reference, so a number that is no slot is answered with a lasting empty
    // action; they can test empty() without a null check.
    static const SlotAction none;
    const int i = slotIndex(slot);
    return i < 0 ? none : pfun[static_cast<size_t>(i)];
}

void Funhk::pageImage(int p) {
    if (p < 1 || p > 2) return;
    page(p)->show();
    // 3 - p is the other page: 2 for 1 and 1 for 2.
    page(3 - p)->hide();
    // pfun is shared by both pages. It is emptied at each opening, or the slots of this page would
    // still carry the actions of a module chosen on the other.
    pfun.fill(SlotAction{});
    for (const PageButton& b : pageButtons(p)) pageTile(p, QString("S%1").arg(b.tile))->setSelected(false);
    // Blanks the slots to match the emptied pfun: caption and picture of the former module must
    // not come back with the page.
    for (int slot : kSlots) {
        MenuTile* t = pageTile(p, QString("S%1").arg(slot));
        t->setCaption(QString());
        t->setPicture(QString());
        t->setPartsVisible(false);
    }
}

void Funhk::mainPageImage() {
    // pfun keeps its actions here; pageImage empties it when a page is opened again.
    page(1)->hide();
    page(2)->hide();
}

void Funhk::pageButton(int p, int module) {
    pmainid = module;
    // Marks the pressed button and unmarks the rest, so one module at a time looks chosen.
    for (const PageButton& b : pageButtons(p))
        pageTile(p, QString("S%1").arg(b.tile))->setSelected(b.module == module);
    core::Globals& g = core::globals();
    // fill works out what the slots offer from the page, the module, the flags and the cost
    // setting; asking at each press means a changed setting counts the next time a module is
    // chosen.
    const PageFill f = fill(p, pmainid, g.flags, g._xcost);
    // One index runs through three lists: place i of the fill, pfun[i] and the tile of slot
    // kSlots[i]. Reordering one alone would put actions behind the wrong captions.
    for (size_t i = 0; i < kSlots.size(); ++i) {
        pfun[i] = f.place[i].action;
        MenuTile* t = pageTile(p, QString("S%1").arg(kSlots[i]));
        t->setCaption(f.place[i].caption);
        t->setPicture(f.place[i].picture);
    }
    // Comes last because refreshPage decides from the pfun just filled which slots are visible.
    refreshPage(p);
}

void Funhk::refreshPage(int p) {
    // Only the action decides: a slot with an action shows all three parts, any other none.
    for (size_t i = 0; i < kSlots.size(); ++i)
        pageTile(p, QString("S%1").arg(kSlots[i]))->setPartsVisible(!pfun[i].empty());
}

// The action is looked up at the press. A notice is merely shown, a window is opened with the
// slot's caption as its title, and an empty action does nothing.
void Funhk::slotClick(int p, int slot) {
    const SlotAction& a = slotAction(slot);
    MenuTile* t = pageTile(p, QString("S%1").arg(slot));
    if (a.kind == SlotAction::Kind::Notice && !a.empty())
        ui::showOutcome(a.notice);
    else if (a.kind == SlotAction::Kind::Window && !a.empty())
        ui::openWindow(a.window, this, a.args, t ? t->caption() : QString());
}

}  // namespace hd::menu
