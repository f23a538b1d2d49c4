/*
 * Builds the picture ordering screen and keeps its buttons, order list and boxes in step with the
 * sale open on the cashier's desk. The handlers called from press and turn get the screen itself
 * as their host and work on the button lists, form set and boxes it hands out; refresh copies that
 * state to the widgets. The order list works both ways: drawLines fills it from the desk, and
 * lineChosen moves the desk to the touched line and marks its tastes. Call start after
 * construction to load the first menus and tastes.
 */
#include "ordering/picture_screen.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantMap>
#include <algorithm>

#include "ui/dialogs/keypads.h"
#include "core/globals.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "ordering/pagers.h"
#include "ordering/screen.h"
#include "ordering/taste.h"
#include "ordering/taste_windows.h"
#include "platform/text/cp950.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"

namespace hd::ordering {

namespace {

// The letters lead the object names of a container's buttons and pager keys: the third category
// button is kbtn3 and its page-up key is kbtn_point1_back.
const char* prefix(Container c) {
    switch (c) {
        case Container::Categories:
            return "kbtn";
        case Container::Goods:
            return "gbtn";
        default:
            return "mbtn";
    }
}

QString money(const Decimal& v, int decimals) {
    return QString::fromStdString(v.toString(decimals));
}

}  // namespace

// The windows by name: the quantity keypad, the taste-set window, the promotion picker, and the
// scale read on its port.
class PictureScreen::OwnWindows : public PictureWindows {
public:
    explicit OwnWindows(PictureScreen& s) : s_(s) {}
    std::optional<Decimal> quantity() override {
        return ui::openKeypad(&s_, {"qtyadd", "數量輸入視窗", {113, 447}, Decimal(1), s_.desk_.dec.qty});
    }
    TasteAnswer tasteSet(const TasteSetCall& call) override {
        // Named so that it lives until the function returns and covers the openWindow call; an
        // unnamed temporary would be gone before the window opens.
        const TasteWindowData same(s_.rn_);  // the window reads the tastes where the screen does
        const QVariantMap m =
            ui::openWindow("flavorform", &s_,
                           {38, 98, QString::fromStdString(call.tsmno), static_cast<qlonglong>(call.pkno),
                            QString(), QString::fromStdString(call.name), QString()})
                .toMap();
        // A window that returns no map leaves confirmed false, both texts empty and the price 0,
        // because value() yields a default for a missing key. The price travels as text, and text
        // that does not parse also counts as 0.
        TasteAnswer a;
        a.confirmed = m.value("lTastemark").toBool();
        a.memo = m.value("lcTemp_memo").toString().toStdString();
        a.names = m.value("lcTemp_memon").toString().toStdString();
        a.addprice =
            Decimal::parse(m.value("lnTemp_oaddprice").toString().toStdString()).value_or(Decimal(0));
        return a;
    }
    std::string promotion(const std::vector<PromoRow>& offered) override {
        QVariantList rows;
        for (const PromoRow& p : offered)
            rows.push_back(QVariantMap{{"promono", QString::fromStdString(p.promono)},
                                       {"promname", QString::fromStdString(p.promname)}});
        return ui::openWindow("getpromo", &s_, {QString(10, ' '), rows})
            .toMap()
            .value("lcPromono")
            .toString()
            .toStdString();
    }
    // Opens the scale for one reading and closes it again. The result is empty when the port will
    // not open or nothing arrives within the second; otherwise it is the raw text, which may be a
    // partial line if the scale fell silent.
    std::optional<std::string> readWeight(int port) override {
        device::SerialPort& scale = s_.zdmscomqty_;
        scale.setCommPort(device::windowPort(port));
        if (!scale.open()) return std::nullopt;
        // One answer: up to its line end, and never longer than a second, so a scale that keeps
        // sending cannot hold the screen.
        std::string got;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1000);
        // Before the first byte the wait may use all the time left; after it, a silence of 100 ms
        // ends the reading. With bytes at 300 ms and nothing more, the loop stops near 400 ms
        // instead of running on to 1000.
        while (got.find_first_of("\r\n") == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            if (left.count() <= 0 ||
                !scale.waitForInput(got.empty() ? left : std::min(left, std::chrono::milliseconds(100))))
                break;
            got += scale.input();
        }
        scale.close();
        if (got.empty()) return std::nullopt;
        return got;
    }

private:
    PictureScreen& s_;
};

// The desk and the restaurant database are kept as references, so both must outlive the screen.
// The order of the body matters: the lists come before the grids, which take their button counts
// from them, and refresh comes last because it touches the finished buttons and boxes.
PictureScreen::PictureScreen(cashier::SaleDesk& desk, db::Database& restaurant, int menus, int items,
                             int tastes, QWidget* parent)
    : QWidget(parent), desk_(desk), rn_(restaurant), settings_(OrderSettings::read()) {
    setObjectName("picmenu");
    setWindowTitle("圖片點餐");
    own_ = std::make_unique<OwnWindows>(*this);
    windows_ = own_.get();
    poles_.zdmscom = &desk_.zdmscom;
    poles_.zdmscom2 = &zdmscom2_;
    poles_.port = desk_.pdispport;
    // Both ports take over the desk's port map before any setCommPort, so a port number is
    // resolved as it is on the desk's own port.
    zdmscom2_.setPortMap(desk_.zdmscom.portMap());
    zdmscomqty_.setPortMap(desk_.zdmscom.portMap());
    if (settings_.pole && settings_.poleKind == '2') {
        zdmscom2_.setCommPort(device::windowPort(poles_.port));
        zdmscom2_.open();  // a display that is not there stays closed and is skipped
    }
    looks_.pictureRowFont = settings::pictureColours() && settings::on(settings::named::pictureFont);
    looks_.pictureRowBack = settings::pictureColours() && settings::on(settings::named::pictureBackColour);
    lists_.emplace(Container::Categories, ButtonList(menus));
    lists_.emplace(Container::Goods, ButtonList(items));
    lists_.emplace(Container::Menus, ButtonList(tastes));

    const bool english = core::globals().english();
    auto* all = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    all->addLayout(left, 3);
    const std::map<Container, int> columns = {
        {Container::Categories, 5}, {Container::Goods, 4}, {Container::Menus, 4}};
    for (Container c : {Container::Categories, Container::Goods, Container::Menus}) {
        auto* grid = new QGridLayout;
        Shown& s = shown_[c];
        const int n = lists_.at(c).count();
        const int cols = columns.at(c);
        const int w = c == Container::Categories ? 100 : 130;
        const int h = c == Container::Goods ? 84 : 60;
        for (int k = 0; k < n; ++k) {
            QPushButton* b = ui::touchButton(this, QString("%1%2").arg(prefix(c)).arg(k + 1), "", w, h);
            // Hidden buttons keep their room, so a page that fills only some of them leaves the
            // grid the same size.
            QSizePolicy keep = b->sizePolicy();
            keep.setRetainSizeWhenHidden(true);
            b->setSizePolicy(keep);
            // c and k are captured by value, since the loop variables are gone when the button is
            // pressed. k counts from 0 here, while the object name counts from 1.
            connect(b, &QPushButton::clicked, this, [this, c, k] { press(c, k); });
            grid->addWidget(b, k / cols, k % cols);
            s.buttons.push_back(b);
        }
        s.back = ui::touchButton(this, QString("%1_point1_back").arg(prefix(c)), english ? "PgUp" : "上頁",
                                 80, 56);
        s.next = ui::touchButton(this, QString("%1_point1_next").arg(prefix(c)), english ? "PgDn" : "下頁",
                                 80, 56);
        if (english)
            for (QPushButton* p : {s.back, s.next}) {
                QFont f("Arial");
                f.setBold(true);
                f.setPixelSize(ui::kTouchFontPx);
                p->setFont(f);
            }
        connect(s.back, &QPushButton::clicked, this, [this, c] { turn(c, false); });
        connect(s.next, &QPushButton::clicked, this, [this, c] { turn(c, true); });
        auto* row = new QHBoxLayout;
        row->addLayout(grid);
        auto* pager = new QVBoxLayout;
        pager->addWidget(s.back);
        pager->addWidget(s.next);
        pager->addStretch();
        row->addLayout(pager);
        left->addLayout(row);
    }
    left->addStretch();

    auto* right = new QVBoxLayout;
    all->addLayout(right, 2);
    lines_ = new QListWidget(this);
    lines_->setObjectName("xbrowse1");
    connect(lines_, &QListWidget::currentRowChanged, this, &PictureScreen::lineChosen);
    right->addWidget(lines_, 1);
    auto* grid = new QGridLayout;
    const std::vector<std::pair<const char*, const char*>> named = {
        {"stextbox1", "品名"}, {"stextbox10", "數量"}, {"getkey6", "金額"},  {"getkey7", "稅額"},
        {"stextbox4", "折讓"}, {"stextbox5", "總數"},  {"stextbox3", "合計"}};
    int r = 0;
    for (const auto& [name, caption] : named) {
        grid->addWidget(ui::touchLabel(this, QString("%1_label").arg(name), caption, 20), r, 0);
        QLabel* v = ui::touchLabel(this, name, "", 20);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(v, r++, 1);
        boxes2_[name] = v;
    }
    right->addLayout(grid);
    refresh();
}

PictureScreen::~PictureScreen() {
    if (zdmscom2_.isOpen()) zdmscom2_.close();
}

db::Database& PictureScreen::data() {
    return desk_.db();
}

ButtonList& PictureScreen::container(Container c) {
    return lists_.at(c);
}

// w is borrowed and must live for as long as it is set. The switch does not release own_, so
// nullptr can bring it back.
void PictureScreen::setWindows(PictureWindows* w) {
    windows_ = w ? w : own_.get();
}

// The taste codes of the current line go into fs_ before showTastes runs. Both pages are tried
// even if the menus fail, each outcome is shown, and the result is true only when both succeeded.
bool PictureScreen::start() {
    const core::Reply menus = showPictureMenus(*this);
    ui::showOutcome(menus.said);
    fs_.lcGnow_omemo = currentTasteCodes(desk_);
    const core::Reply tastes = showTastes(*this);
    ui::showOutcome(tastes.said);
    refresh();
    return menus.ok && tastes.ok;
}

// n counts from 1, as in the object names; at() throws for 0 or for a number past the last button.
QPushButton* PictureScreen::button(Container c, int n) {
    return shown_.at(c).buttons.at(static_cast<size_t>(n - 1));
}

QPushButton* PictureScreen::pagerButton(Container c, bool forward) {
    return forward ? shown_.at(c).next : shown_.at(c).back;
}

QLabel* PictureScreen::box(const char* name) const {
    auto it = boxes2_.find(name);
    return it == boxes2_.end() ? nullptr : it->second;
}

void PictureScreen::press(Container c, int k) {
    // A copy, because the handlers can refill the list through container() while the slot's values
    // are still in use as arguments.
    const ButtonSlot b = lists_.at(c).buttons.at(static_cast<size_t>(k));
    if (!b.visible) return;
    if (c == Container::Categories) ui::showOutcome(pictureMenuPress(*this, b.prnmenuno).said);
    if (c == Container::Goods)
        pictureItemPress(*this, {b.pgoodname, b.prnmenuno, b.prngno, b.pprice, b.pimgmk});
    if (c == Container::Menus) ui::showOutcome(tasteOptionPress(*this, k).said);
    refresh();
}

void PictureScreen::turn(Container c, bool forward) {
    if (c == Container::Menus)
        ui::showOutcome(tastePagerPress(*this, forward).said);
    else
        ui::showOutcome(picturePagerPress(*this, lists_.at(c).point1.ppmode, forward).said);
}

void PictureScreen::focusOrder() {
    drawLines();
}

// drawLines sets drawing_ while it rebuilds the list, because clear() and setCurrentRow() fire
// this signal too; without the check the desk would move during the redraw. A row of -1 means no
// selection. The desk must be on the new line before its taste codes are read and marked.
void PictureScreen::lineChosen(int row) {
    if (drawing_ || row < 0) return;
    desk_.goLine(lines_->item(row)->data(Qt::UserRole).toLongLong());
    fs_.lcGnow_omemo = currentTasteCodes(desk_);
    markTastes(*this);
}

// Rebuilds the list from the desk's items and leaves the desk on the line it had. The scan moves
// through the rows, so the current pkno is noted first and goLine returns to it afterwards.
void PictureScreen::drawLines() {
    drawing_ = true;
    lines_->clear();
    db::Cursor& l = desk_.items();
    const long long current = desk_.currentPkno();
    int at = -1;
    l.scan([&](db::Cursor& row) {
        QString text = QString("%1  ×%2  %3")
                           .arg(QString::fromStdString(row.str("goodname2")))
                           .arg(money(row.num("tradeqty"), desk_.dec.qty))
                           .arg(money(row.num("saleprice"), desk_.dec.price));
        if (!cp950::trim(row.str("rem")).empty()) text += "\n    " + QString::fromStdString(row.str("rem"));
        auto* item = new QListWidgetItem(text, lines_);
        item->setData(Qt::UserRole, static_cast<qlonglong>(row.integer("pkno")));
        if (row.integer("pkno") == current) at = lines_->count() - 1;
        return true;
    });
    desk_.goLine(current);
    if (at >= 0) lines_->setCurrentRow(at);
    drawing_ = false;
    fs_.lcGnow_omemo = currentTasteCodes(desk_);
}

void PictureScreen::refresh() {
    const bool english = core::globals().english();
    const int pd = desk_.dec.price;
    const std::string sign = settings::currencySign();
    for (auto& [c, s] : shown_) {
        const ButtonList& list = lists_.at(c);
        for (size_t k = 0; k < s.buttons.size(); ++k) {
            // The constructor made one button for each slot of the list, so index k is valid in
            // both.
            const ButtonSlot& b = list.buttons[k];
            QPushButton* w = s.buttons[k];
            QString text = QString::fromStdString(c == Container::Menus ? b.pshowname : b.caption);
            if (c == Container::Goods && b.pprice != Decimal(0))
                text += "\n" + QString::fromStdString(sign) + "$" + money(b.pprice, pd);
            // A surcharge gets a plus sign and a reduction carries its own minus: with no
            // decimals, 10 shows as +10 and -5 as -5. A price of 0 is not written.
            if (c == Container::Menus && b.pprice != Decimal(0))
                text += "\n" + QString(b.pprice > Decimal(0) ? "+" : "") + money(b.pprice, pd);
            w->setText(text);
            w->setVisible(b.visible);
            // The menu's or item's picture beside its name, small enough to leave the name and
            // price their room.
            if (b.pimgmk && c != Container::Menus) {
                // For a button of 130 by 84 this is min(72, 43), so 43 pixels.
                const int side = std::min(w->height() - 12, w->width() / 3);
                w->setIcon(QIcon(QPixmap(QString::fromStdString(b.ppath))));
                w->setIconSize(QSize(side, side));
            } else {
                // The widgets are reused from page to page, so the picture of an earlier page has
                // to be taken off.
                w->setIcon(QIcon());
            }
            QString css = buttonStyle(b);
            // A taste the current line has is drawn pressed in.
            if (c == Container::Menus && b.pselect) css += "border:4px inset #8a6d1f;";
            w->setStyleSheet(css);
            QFont f = w->font();
            if (english)
                f.setFamily("Arial");
            else if (!b.fontName.empty())
                f.setFamily(QString::fromStdString(b.fontName));
            w->setFont(f);
        }
        s.back->setVisible(list.point1.visible);
        s.next->setVisible(list.point1.visible);
    }
    const int ad = desk_.dec.amount;
    auto set = [&](const char* name, const QString& v) {
        if (QLabel* l = box(name)) l->setText(v);
    };
    set("stextbox1", QString::fromStdString(boxes_.lastName));
    set("stextbox10", money(boxes_.lastQty, desk_.dec.qty));
    set("getkey6", money(boxes_.amount, ad));
    set("getkey7", money(boxes_.tax, ad));
    set("stextbox4", money(boxes_.discounts, ad));
    set("stextbox5", money(boxes_.quantity, desk_.dec.qty));
    set("stextbox3", money(boxes_.total, ad));
}

}  // namespace hd::ordering
