/*
 * Builds one keypad dialog in four variants and turns its key presses into a confirmed number. A
 * digit, step or quick key works out a new box state from current() and hands it to enter(), which
 * shows it or refuses it and puts opening_ back; backspace goes straight to showEntry(). okClick()
 * and cancelClick() fill answer_ and pkeyvalue before they end the dialog, so a caller can read
 * the result once it has closed. kind_ steers which keys are built and how they edit.
 */
#include "cashier/number_pad.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "cashier/keypad_kit.h"
#include "core/named/basic.h"
#include "documents/sale_document.h"
#include "platform/text/qtext.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/style.h"

namespace hd::cashier {

NumberPad::NumberPad(NumberPadKind kind, const Decimal& start, QWidget* parent,
                     db::DataSession* callerSession, int top, int left)
    : StdForms("idnoadd", parent, callerSession),
      kind_(kind),
      limit_(kind == NumberPadKind::Qtyadd ? kQuantityEntry : kMoneyEntry) {
    const bool qty = kind == NumberPadKind::Qtyadd;
    QGridLayout* lay =
        keypadFrame(*this, qty ? "數量輸入視窗" : "輸入價格視窗", kind == NumberPadKind::Priceadd);
    // Priceadd gets no title label, so its box lies in grid row 0 and its digits start at row 1;
    // the other kinds have the title in row 0, the box in row 1 and the digits from row 2.
    int row = 0;
    if (kind != NumberPadKind::Priceadd) {
        lay->addWidget(keypadTitle(Form1(), kind == NumberPadKind::Priceadd2   ? "價格輸入視窗"
                                            : kind == NumberPadKind::Priceadd3 ? "金額輸入視窗"
                                                                               : "數量輸入視窗"),
                       row++, 0, 1, 4);
    }
    box_ = padBox(Form1(), nullptr);
    lay->addWidget(box_, row++, 0, 1, 4);
    digitGrid(
        *this, lay, row, ui::kEraseKeyCaption, [this](char d) { digit(d); }, [this] { backspaceKey(); });
    QPushButton* cancel = padKey(*this, "cancelbtn", "取消", [this] { cancelClick(); });
    QPushButton* ok = padKey(*this, "okbtn", "確定", [this] { okClick(); });
    ok->setStyleSheet(ui::confirmButtonStyle());
    if (qty) {
        lay->addWidget(padKey(*this, "keyplus", "+1", [this] { step(1); }), row, 3);
        lay->addWidget(padKey(*this, "keyminus", "-1", [this] { step(-1); }), row + 1, 3);
        lay->addWidget(cancel, row + 2, 3);
        lay->addWidget(ok, row + 3, 3);
    } else {
        quick_ = kind == NumberPadKind::Priceadd3 ? topUpQuickKeys() : amountQuickKeys();
        // Six quick keys: four beside the digits, two under them beside 取消 and 確定.
        for (int i = 0; i < 6; ++i) {
            QPushButton* k = padKey(*this, QString("keyadd%1").arg(i + 1),
                                    q(quick_[static_cast<size_t>(i)].caption), [this, i] { quickKey(i); });
            if (i < 4)
                lay->addWidget(k, row + i, 3);
            else
                lay->addWidget(k, row + 4, i - 4);
        }
        lay->addWidget(cancel, row + 4, 2);
        lay->addWidget(ok, row + 4, 3);
    }
    // The quantity rounded to a whole number, all of it selected: the first digit replaces it.
    opening_ = qty ? boxWith(start.round(0).toString(0), true) : boxWith({});
    caption_ = qty ? "數量" : kind == NumberPadKind::Priceadd2 ? "價格" : "金額";
    shown_ = qty                                ? settings::quantityDecimals()
             : kind == NumberPadKind::Priceadd2 ? settings::priceDecimals()
                                                : settings::amountDecimals();
    // A number past the caller's field, typed or scanned, is said and the box is as it opened, so
    // what 確定 or the scan's Enter then answers is never a number cut short.
    holdEntry(box_, limit_, caption_, shown_, [this] { showEntry(opening_); });
    connect(box_, &QLineEdit::returnPressed, this, &NumberPad::okClick);
    showEntry(opening_);
    // Both coordinates must be 0 or more: with either one negative, or for Priceadd and Priceadd2,
    // the pad is not moved here.
    if (top >= 0 && left >= 0 && (kind == NumberPadKind::Priceadd3 || qty)) {
        pxytype = 0;
        move(left, top);
    }
    adjustSize();
}

QPushButton* NumberPad::key(const QString& caption) const {
    return findKey(*this, caption);
}

KeypadBox NumberPad::current() const {
    return boxOf(box_);
}

void NumberPad::showEntry(const KeypadBox& b) {
    showBox(box_, b);
}

// Works with the same limit, caption and opening state that the constructor gave holdEntry(), so a
// pressed key and typed text are refused alike.
void NumberPad::enter(const KeypadBox& next) {
    enterNumber(box_, next, opening_, caption_, entryShape(limit_, shown_));
}

// The quantity pad opens with its number selected and needs typeDigit(), so that the first digit
// replaces it; the amount pads open empty and append.
void NumberPad::digit(char d) {
    if (kind_ == NumberPadKind::Qtyadd)
        enter(typeDigit(current(), d, openEntry(limit_)));
    else
        enter(appendDigit(current(), d, openEntry(limit_)));
}

void NumberPad::backspaceKey() {
    showEntry(backspace(current()));
}

void NumberPad::quickKey(int slot) {
    // The slot is checked before it indexes quick_. The quantity pad never fills quick_, so a call
    // there does nothing.
    if (slot < 0 || slot >= 6 || kind_ == NumberPadKind::Qtyadd) return;
    enter(quickAdd(current(), quick_[static_cast<size_t>(slot)].amount, openEntry(limit_)));
}

void NumberPad::step(int by) {
    if (kind_ != NumberPadKind::Qtyadd) return;
    enter(stepQuantity(current(), by, openEntry(limit_)));
}

void NumberPad::okClick() {
    // The number is read from the box itself, so keyed, typed and scanned entries end the same
    // way.
    answer_ = {true, numberAtStart(box_->text().toStdString())};
    pkeyvalue = q(answer_.number.toString());
    done(1);
}

void NumberPad::cancelClick() {
    // Clears the answer, so a caller does not find a number after a cancel.
    answer_ = {};
    pkeyvalue = "NOSHOW";
    done(0);
}

}  // namespace hd::cashier
