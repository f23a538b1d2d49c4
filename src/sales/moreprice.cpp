/*
 * Edits five level prices and a discount rate straight in the current row of the session's `goods`
 * cursor, and saves nothing itself. The constructor looks once whether `goods` is open: if so, the
 * boxes are bound to its fields, if not, they show zero. Clearing writes to the cursor and then
 * refreshes the form; OK commits the pending input and closes with result 1.
 */
#include "sales/moreprice.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/globals.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "sales/window_kit.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/keyboard_button.h"
#include "ui/style.h"

namespace hd::sales {

Moreprice::Moreprice(int mode, db::DataSession& goodsSession, QWidget* parent)
    : StdForms("moreprice", parent, &goodsSession) {
    setWindowTitle("品項資料建立");
    pcondflag = mode;
    pxytype = 5;
    const int d = settings::priceDecimals();
    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(16, 10, 16, 10);
    auto* title = new QLabel("品項資料建立", Form1());
    title->setStyleSheet(ui::headingStyle(22));
    lay->addWidget(title);
    auto* group = new QLabel("盤 商 價", Form1());
    group->setObjectName("grouplabel");
    lay->addWidget(group);
    auto* grid = new QGridLayout;
    const bool bound = session().used("goods");
    namespace named = settings::named;
    // The order is the level order: entry 0 is the name shown beside `listprice1`, entry 4 the one
    // beside `listprice5`.
    const named::Text levelNames[] = {named::dealerLevel1Name, named::dealerLevel2Name,
                                      named::dealerLevel3Name, named::dealerLevel4Name,
                                      named::dealerLevel5Name};
    for (int i = 0; i < 5; ++i) {
        auto* n = new QLabel(QString::number(i + 1), Form1());
        levels[i] = new ui::STextBox(Form1(), QString("levelname%1").arg(i + 1));
        levels[i]->setText(QString::fromStdString(settings::storedText(levelNames[i])));
        levels[i]->setEnabled(false);
        levels[i]->setMaximumWidth(60);
        prices[i] = new ui::STextBox(Form1(), QString("listprice%1").arg(i + 1));
        // The array counts from 0 and the fields from 1, so prices[4] is bound to
        // `goods.listprice5`.
        if (bound) prices[i]->bind(QString("goods.listprice%1").arg(i + 1));
        prices[i]->setValidator(pictureValidator(d, prices[i]));
        // The level name is read back from its box, which therefore has to be filled before this
        // line.
        ui::trackKeyboardInput(*this, prices[i], levels[i]->text());
        grid->addWidget(n, i, 0);
        grid->addWidget(levels[i], i, 1);
        grid->addWidget(prices[i], i, 2);
    }
    grid->addWidget(new QLabel("折　　數", Form1()), 5, 0, 1, 2);
    discrate = new ui::STextBox(Form1(), "discrate");
    if (bound) discrate->bind("goods.discrate");
    discrate->setValidator(pictureValidator(d, discrate));
    ui::trackKeyboardInput(*this, discrate, "折　　數");
    grid->addWidget(discrate, 5, 2);
    grid->addWidget(new QLabel("％", Form1()), 5, 3);
    lay->addLayout(grid);
    auto* pics = new QHBoxLayout;
    auto* clear = ui::touchButton(Form1(), "clearpic", "清除", 96, 52);
    auto* keyboard = ui::touchButton(Form1(), "keyboardpic", "鍵盤", 96, 52);
    auto* ok = ui::touchButton(Form1(), "okpic", "確定", 96, 52);
    for (QPushButton* b : {clear, keyboard, ok}) pics->addWidget(b);
    lay->addLayout(pics);
    connect(clear, &QPushButton::clicked, this, &Moreprice::clearClick);
    connect(keyboard, &QPushButton::clicked, this, [this] {
        if (acceptsInput()) ui::keyboardButton(*this);
    });
    connect(ok, &QPushButton::clicked, this, &Moreprice::okClick);
    // Unbound boxes have no field to take a value from, so they get a zero with the same number of
    // decimals as the validators were given.
    if (!bound)
        for (ui::STextBox* b : {prices[0], prices[1], prices[2], prices[3], prices[4], discrate})
            b->setText(QString::fromStdString(Decimal().toString(d)));
    resize(420, 440);
}

void Moreprice::clearClick() {
    // The cursor is asked for again, as it may have been closed since the constructor looked; at
    // its end there is no row to write to.
    if (!acceptsInput() || !session().used("goods")) return;
    db::Cursor& goods = session().at("goods");
    if (goods.eof()) return;
    // The rate is a percentage, so its cleared value is 100, while the five prices go to 0.
    goods.replace("discrate", db::Value(Decimal(100)));
    for (int i = 1; i <= 5; ++i) goods.replace("listprice" + std::to_string(i), db::Value(Decimal()));
    refreshForm();
}

void Moreprice::okClick() {
    // Must come before done(), so that a value still being typed is taken over before the window
    // closes.
    commitPendingInput();
    done(1);
}

}  // namespace hd::sales
