/*
 * Draws a restaurant ordering screen over the cashier's open sale and turns touches into menu,
 * category or goods presses. The button slots in lists_ are the state and the widgets in shown_
 * are their picture: code reaches the slots through container(), and refresh() copies them to the
 * widgets. The constructor builds the widgets but loads no menus; showMenus() asks for the first
 * page. A goods press works on the sale held by desk_, after which refresh() lists its lines and
 * total again.
 */
#include "ordering/screen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/dialogs/keypads.h"
#include "ordering/choice_windows.h"
#include "ordering/lists.h"
#include "ordering/promo_windows.h"
#include "ordering/udf_button.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/show_outcome.h"

namespace hd::ordering {

// The lowest byte is red, so the bytes come out in reverse order: 33023 (hex 0080ff) gives
// "#ff8000". Padding each part to two digits keeps the result at six digits when a byte is below
// 16.
QString colourCss(int bgr) {
    // Colour numbers are blue-green-red, as the stored rows keep them.
    return QString("#%1%2%3")
        .arg(bgr & 0xff, 2, 16, QChar('0'))
        .arg((bgr >> 8) & 0xff, 2, 16, QChar('0'))
        .arg((bgr >> 16) & 0xff, 2, 16, QChar('0'));
}

// With both colours 0 the result is empty, which makes refresh() clear the colours a reused button
// had from the page before.
QString buttonStyle(const ButtonSlot& b) {
    QString css;
    if (b.backColor != 0) css += "background:" + colourCss(b.backColor) + ";";
    if (b.textColor != 0) css += "color:" + colourCss(b.textColor) + ";";
    return css;
}

namespace {
const char* prefix(Container c) {
    switch (c) {
        case Container::Menus:
            return "mbtn";
        case Container::Categories:
            return "kbtn";
        default:
            return "gbtn";
    }
}
}  // namespace

OrderingScreen::OrderingScreen(cashier::SaleDesk& desk, db::Database& restaurant, int menus, int categories,
                               int goods, QWidget* parent)
    : QWidget(parent), desk_(desk), rn_(restaurant) {
    setObjectName("ordering");
    setWindowTitle("點餐");
    // These lists come before the widgets because the loop below takes its button counts from
    // them. Flavours and set-meal items get a list for container() to return, but no touch buttons
    // here.
    lists_.emplace(Container::Menus, ButtonList(menus));
    lists_.emplace(Container::Categories, ButtonList(categories));
    lists_.emplace(Container::Goods, ButtonList(goods));
    lists_.emplace(Container::Flavours, ButtonList(2));
    lists_.emplace(Container::SetMealItems, ButtonList(2));
    auto* all = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    all->addLayout(left, 3);
    const int columns = 4;
    for (Container c : {Container::Menus, Container::Categories, Container::Goods}) {
        auto* grid = new QGridLayout;
        Shown& s = shown_[c];
        const int n = lists_.at(c).count();
        for (int k = 0; k < n; ++k) {
            QPushButton* b = ui::touchButton(this, QString("%1%2").arg(prefix(c)).arg(k + 1), "", 150, 64);
            QSizePolicy keep = b->sizePolicy();
            keep.setRetainSizeWhenHidden(true);  // buttons keep their places on a short page
            b->setSizePolicy(keep);
            // The captured k counts from 0 and is the slot's index in the list, while the widget
            // name counts from 1: "gbtn1" presses slot 0.
            connect(b, &QPushButton::clicked, this, [this, c, k] { press(c, k); });
            grid->addWidget(b, k / columns, k % columns);
            s.buttons.push_back(b);
        }
        s.back = ui::touchButton(this, QString("%1_point1_back").arg(prefix(c)), "上頁", 90, 64);
        s.next = ui::touchButton(this, QString("%1_point1_next").arg(prefix(c)), "下頁", 90, 64);
        const int mode = c == Container::Menus ? 1 : c == Container::Categories ? 2 : 3;
        connect(s.back, &QPushButton::clicked, this, [this, c, mode] {
            // A mode set on the list's pager wins over the container's own 1, 2 or 3. It is read
            // at the press, not captured, so a later change of ppmode takes effect.
            const int m = lists_.at(c).point1.ppmode ? lists_.at(c).point1.ppmode : mode;
            ui::showOutcome(menuPagerPress(*this, m, false).said);
        });
        connect(s.next, &QPushButton::clicked, this, [this, c, mode] {
            const int m = lists_.at(c).point1.ppmode ? lists_.at(c).point1.ppmode : mode;
            ui::showOutcome(menuPagerPress(*this, m, true).said);
        });
        auto* row = new QHBoxLayout;
        row->addLayout(grid);
        auto* pager = new QVBoxLayout;
        pager->addWidget(s.back);
        pager->addWidget(s.next);
        pager->addStretch();
        row->addLayout(pager);
        left->addLayout(row);
    }
    programs_ = new QHBoxLayout;
    left->addLayout(programs_);
    left->addStretch();
    auto* right = new QVBoxLayout;
    all->addLayout(right, 2);
    lines_ = new QListWidget(this);
    lines_->setObjectName("xbrowse1");
    total_ = ui::touchLabel(this, "stextbox3", "");
    right->addWidget(lines_);
    right->addWidget(total_);
    // Comes last because refresh() writes to lines_ and total_, which must exist by then.
    refresh();
}

db::Database& OrderingScreen::data() {
    return desk_.db();
}

// Changes made through the reference reach the touch buttons only at the next refresh(). The
// entries stay in place for the screen's life, so the reference does too.
ButtonList& OrderingScreen::container(Container c) {
    return lists_.at(c);
}

bool OrderingScreen::showMenus() {
    ButtonList& m = lists_.at(Container::Menus);
    m.pages = pageCount(menuCount(restaurant()), m.count());
    m.page = 1;
    m.point1.ppmode = 1;
    const core::Reply ok = menuPagerPress(*this, 1, false);
    ui::showOutcome(ok.said);
    m.point1.visible = m.pages > 1;
    refresh();
    return ok.ok;
}

// n counts from 1; 0 or a number past the last button makes at() throw.
QPushButton* OrderingScreen::button(Container c, int n) {
    return shown_.at(c).buttons.at(static_cast<size_t>(n - 1));
}
QPushButton* OrderingScreen::pagerButton(Container c, bool forward) {
    return forward ? shown_.at(c).next : shown_.at(c).back;
}

QPushButton* OrderingScreen::addProgramButton(const QString& name, const QString& caption) {
    auto* b = new ProgramButton(name, this);
    if (!caption.isEmpty()) b->setText(caption);
    b->setMinimumSize(120, 64);
    programs_->insertWidget(programs_->count(), b);
    return b;
}

// k counts from 0, unlike the n of button(). A hidden slot is ignored. Just the goods branch
// refreshes here; menu and category presses receive the screen as host and can refresh through it.
void OrderingScreen::press(Container c, int k) {
    const ButtonSlot& b = lists_.at(c).buttons.at(static_cast<size_t>(k));
    if (!b.visible) return;
    if (c == Container::Menus) ui::showOutcome(menuPress(*this, b.prnmenuno).said);
    if (c == Container::Categories) ui::showOutcome(categoryPress(*this, b.prnmenuno, b.prnkno).said);
    if (c == Container::Goods) {
        // The pickers and the by-name windows live on the stack and host holds plain pointers to
        // them, so nothing may keep those pointers after this press.
        WindowPickers pickers(this);
        WindowChoices byName(this, mobile_);
        PressHost host;
        host.mobile = mobile_;
        host.pole = pole_;
        // The desk's port is filled in on this press's copy; pole_ itself keeps it null.
        host.pole.zdmscom = &desk_.zdmscom;
        host.windows = windows_ ? windows_ : &byName;
        host.pickers = &pickers;
        // The quantity key: the cashier's quantity keypad over the goods line.
        host.quantityKey = [this] {
            desk_.changeQuantity([this](const Decimal& start) {
                return ui::openKeypad(this, {"qtyadd", "調整數量", {113, 447}, start, desk_.dec.qty});
            });
        };
        goodsPress(desk_, rn_, {b.pgoodno, b.pgoodname, b.prnmenuno, b.prnkno, b.prngno, b.pprice}, host,
                   desk_.outp().str("ctmno"));
        refresh();
    }
}

void OrderingScreen::refresh() {
    for (auto& [c, s] : shown_) {
        const ButtonList& list = lists_.at(c);
        // Slots are indexed by the widget count fixed in the constructor, so a list must not
        // shrink below it.
        for (size_t k = 0; k < s.buttons.size(); ++k) {
            const ButtonSlot& b = list.buttons[k];
            QPushButton* w = s.buttons[k];
            QString text = QString::fromStdString(b.caption);
            // A goods priced 0 shows its caption alone, with no price line.
            if (c == Container::Goods && b.pprice != Decimal(0))
                text += "\n" + QString::fromStdString(goodsPriceText(b.pprice, desk_.dec.price));
            w->setText(text);
            w->setVisible(b.visible);
            w->setStyleSheet(buttonStyle(b));
        }
        s.back->setVisible(list.point1.visible);
        s.next->setVisible(list.point1.visible);
    }
    if (!lines_) return;
    lines_->clear();
    db::Cursor& l = desk_.items();
    // The scan moves the desk's item cursor, so the current line is noted first and selected again
    // afterwards. Without that, redrawing would change the line the cashier is working on.
    const long long current = desk_.currentPkno();
    l.scan([&](db::Cursor& row) {
        lines_->addItem(QString("%1  ×%2  %3")
                            .arg(QString::fromStdString(row.str("goodname2")))
                            .arg(QString::fromStdString(row.num("tradeqty").toString(0)))
                            .arg(QString::fromStdString(row.num("saleprice").toString(desk_.dec.price))));
        return true;
    });
    desk_.goLine(current);
    // The total is the sale's own tamount, not a sum over the lines listed above.
    total_->setText("數量 " + QString::fromStdString(orderQuantity(desk_).toString(0)) + "   合計 " +
                    QString::fromStdString(desk_.outp().num("tamount").toString(desk_.dec.amount)));
}

}  // namespace hd::ordering
