/*
 * Shows the eight timed prices and the mark of one goods row in a grid of boxes and writes them
 * back on OK. The constructor reads the row once into `shown_`, and `okClick` starts from that
 * copy, laying over it only what was typed. Box index, grid cell and price field are tied together
 * by one fixed order, so a change to it must be made in every list that repeats it.
 */
#include "visits/tpricelist.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/basic.h"
#include "core/numbers.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/text_mask.h"
#include "ui/style.h"
#include "visits/window_parts.h"

namespace hd::visits {

namespace {

QLabel* heading(QWidget* parent, const QString& text, int px = 18) {
    QLabel* l = ui::touchLabel(parent, {}, text, px);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(ui::css("color:@caption;"));
    return l;
}

// Maps a box index to its price field, so that filling and saving share one order: index 5 is
// `gtprice2`. The pointer reaches into `p` and lives only as long as it does; `i` must be below 8,
// as nothing checks it.
Decimal* priceOf(TimedPrices& p, size_t i) {
    Decimal* prices[] = {&p.mgtprice, &p.mgtprice2, &p.mhtprice, &p.mhtprice2,
                         &p.gtprice,  &p.gtprice2,  &p.htprice,  &p.htprice2};
    return prices[i];
}

}  // namespace

Tpricelist::Tpricelist(db::Database& db, const QString& lcGoodno, QWidget* parent)
    : StdForms("tpricelist", parent), db_(db), goodno_(cp950::rtrim(lcGoodno.toStdString())) {
    setWindowTitle("計時價目資料建立");
    pcondflag = 3;
    pxytype = 5;
    pgetkey = "Form1.mgtprice";

    QVBoxLayout* lay = titledColumn(*this, "計時價目資料建立");

    // Columns: weekday first and further, holiday first and further; rows: member, not a member.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    grid->addWidget(heading(Form1(), "平日", 20), 0, 1, 1, 2);
    grid->addWidget(heading(Form1(), "假日", 20), 0, 3, 1, 2);
    for (int c = 0; c < 4; ++c)
        grid->addWidget(heading(Form1(), c % 2 == 0 ? "單位時數內" : "單位時數外"), 1, c + 1);
    grid->addWidget(heading(Form1(), "會員", 20), 2, 0);
    grid->addWidget(heading(Form1(), "非會員", 20), 3, 0);
    static const char* names[] = {"mgtprice", "mgtprice2", "mhtprice", "mhtprice2",
                                  "gtprice",  "gtprice2",  "htprice",  "htprice2"};
    const int d = settings::priceDecimals();
    const QString mask = QString::fromStdString(core::getpiccomma(14, d));
    TimedPrices& shown = shown_;
    // A key without a goods row opens the window on default values instead of refusing.
    shown = timedPrices(db_, goodno_).value_or(TimedPrices{});
    for (size_t i = 0; i < boxes.size(); ++i) {
        auto* b = new ui::STextBox(Form1(), names[i]);
        ui::setPixelFont(b, 18);
        b->setMinimumHeight(44);
        b->setMinimumWidth(170);
        ui::setNumberMask(b, mask);
        // Named as its row and columns read it: "非會員平日單位時數外".
        ui::setBoxCaption(b, QString(i < 4 ? "會員" : "非會員") + (i % 4 < 2 ? "平日" : "假日") +
                                 (i % 2 == 0 ? "單位時數內" : "單位時數外"));
        b->setText(ui::numberMaskText(*priceOf(shown, i), mask));
        boxes[i] = b;
        // Four boxes to a row below the two heading rows: index 6 lands in row 3, column 3, the
        // first-unit holiday price for those who are not members.
        grid->addWidget(b, 2 + static_cast<int>(i) / 4, 1 + static_cast<int>(i) % 4);
    }
    lay->addLayout(grid);
    pricemark = new ui::ChkBox(Form1(), "pricemark", "採計時價目");
    // Only a stored 1 shows as checked; a row holding another value is shown unchecked and gets 0
    // on OK.
    pricemark->setChecked(shown.pricemark == 1);
    lay->addWidget(pricemark);
    lay->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    okBtn = rowButton(Form1(), buttons, "okbtn", "確定", [this] { okClick(); });
    closeBtn = rowButton(Form1(), buttons, "closebtn", "關閉", [this] { closeClick(); });
    lay->addLayout(buttons);
    resize(860, 420);
}

void Tpricelist::okClick() {
    commitPendingInput();
    // Work on a copy, so that `shown_` still holds the values as read if the write fails and OK is
    // pressed again. A box that was edited but yields no number stores a default `Decimal`.
    TimedPrices p = shown_;
    // The mask shows the unit-price decimals; a price stored with more keeps them until it is typed over.
    for (size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i]->isModified())
            *priceOf(p, i) = ui::numberMaskValue(boxes[i]->text()).value_or(Decimal());
    p.pricemark = pricemark->isChecked() ? 1 : 0;
    // No row with the key: nothing is written and the window closes all the same.
    if (writeTimedPrices(db_, goodno_, p) == TimedWrite::Failed) {
        // Returning before `done` keeps the window open with the typed prices in their boxes,
        // ready for another try.
        core::msgbox("S存檔不成功!請重存!");
        return;
    }
    done(QDialog::Accepted);
}

void Tpricelist::closeClick() {
    done(QDialog::Rejected);
}

}  // namespace hd::visits
