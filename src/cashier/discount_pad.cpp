/*
 * Collects one number and one of four discount kinds. The digit keys edit the box, and a kind key
 * both picks the kind and closes the window, leaving the pair in answer() for the caller.
 */
#include "cashier/discount_pad.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "cashier/keypad_kit.h"
#include "core/named/basic.h"
#include "documents/sale_document.h"
#include "platform/text/qtext.h"
#include "ui/controls/controls.h"

namespace hd::cashier {

namespace {

const char* const kDiscountCaption = "折扣";

}  // namespace

DiscountPad::DiscountPad(QWidget* parent, db::DataSession* callerSession)
    : StdForms("disadd", parent, callerSession) {
    QGridLayout* lay = keypadFrame(*this, "折扣輸入視窗", false);
    lay->addWidget(keypadTitle(Form1(), "折扣輸入視窗"), 0, 0, 1, 4);
    box_ = padBox(Form1(), nullptr);
    holdEntry(box_, kMoneyEntry, kDiscountCaption, settings::amountDecimals(),
              [this] { showBox(box_, boxWith({})); });
    lay->addWidget(box_, 1, 0, 1, 4);
    digitGrid(
        *this, lay, 2, ui::kEraseKeyCaption, [this](char d) { digit(d); }, [this] { backspaceKey(); });
    // Kinds count from 1 but the captions from 0. Kind 1 lands in grid row 2 and kind 4 in row 5,
    // in the column right of the digits.
    for (int k = 1; k <= 4; ++k) {
        QPushButton* b = padKey(
            *this, QString("kind%1").arg(k), kDiscountKinds[k - 1], [this, k] { kindKey(k); }, 130);
        b->setStyleSheet("background:#c77818;color:white;");
        lay->addWidget(b, 1 + k, 3);
    }
    lay->addWidget(padKey(
                       *this, "cancelbtn", "取消", [this] { cancelClick(); }, 96),
                   6, 0, 1, 4);
    showBox(box_, boxWith({}));
    adjustSize();
}

QPushButton* DiscountPad::key(const QString& caption) const {
    return findKey(*this, caption);
}

// The digit is appended to the present text first, and the result is then checked against the
// money entry's shape.
void DiscountPad::digit(char d) {
    enterNumber(box_, appendDigit(boxOf(box_), d, openEntry(kMoneyEntry)), boxWith({}), kDiscountCaption,
                entryShape(kMoneyEntry, settings::amountDecimals()));
}

void DiscountPad::backspaceKey() {
    showBox(box_, backspace(boxOf(box_)));
}

// There is no separate confirm key: 90 followed by 單品折扣% answers {2, 90}. The number is not judged
// here; discountLine() refuses bad ranges and takes zero as nothing asked.
void DiscountPad::kindKey(int kind) {
    answer_ = {kind, numberAtStart(box_->text().toStdString())};
    done(1);
}

void DiscountPad::cancelClick() {
    answer_ = {};
    done(0);
}

}  // namespace hd::cashier
