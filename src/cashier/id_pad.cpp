/*
 * Asks for a card number with its card kind, or for a business number, in one window whose parts
 * depend on IdPadKind. The digit and erase keys read the box, run it through the rules of
 * keypad_rules and put the result back with showBox. okClick and cancelClick fill answer_ before
 * they call done, so the caller reads answer() once the window has closed.
 */
#include "cashier/id_pad.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "cashier/keypad_kit.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/style.h"

namespace hd::cashier {

bool IdAnswer::given() const {
    return confirmed && !cp950::trim(cIdno).empty();
}

IdPad::IdPad(IdPadKind kind, QWidget* parent, db::DataSession* callerSession)
    : StdForms("idnoadd", parent, callerSession),
      kind_(kind),
      limit_(kind == IdPadKind::CardNumber ? kCardNumberEntry : kBusinessNumberEntry) {
    const bool card = kind == IdPadKind::CardNumber;
    QGridLayout* lay = keypadFrame(*this, card ? "信用卡號輸入視窗" : "統一編號輸入視窗", false);
    int row = 0;
    if (card) {
        lay->addWidget(ui::touchLabel(Form1(), "lblkind", "卡    別", 20), row++, 0, 1, 5);
        // The loop counts from 1 because k is also the value answered; the caption sits one place
        // lower, so k = 3 shows kCardKinds[2], JCB.
        for (int k = 1; k <= 5; ++k)
            lay->addWidget(
                padKey(
                    *this, QString("kind%1").arg(k), kCardKinds[k - 1], [this, k] { popvalue = k; }, 96),
                row, k - 1);
        ++row;
        lay->addWidget(ui::touchLabel(Form1(), "lblno", "No.", 20), row, 0);
        box_ = padBox(Form1(), &limit_);
        lay->addWidget(box_, row++, 1, 1, 4);
    } else {
        lay->addWidget(keypadTitle(Form1(), "統一編號輸入視窗"), row++, 0, 1, 4);
        box_ = padBox(Form1(), &limit_);
        lay->addWidget(box_, row++, 0, 1, 4);
    }
    ui::refuseUnencodable(box_);
    // With a validator set, Qt emits returnPressed only for text that the validator finds
    // acceptable.
    connect(box_, &QLineEdit::returnPressed, this, &IdPad::okClick);  // a card swiped or a number scanned
    // The digit grid fills columns 0 to 2 of four rows from here, which leaves column 3 for the
    // clear, cancel and confirm keys; confirm spans the last two rows.
    digitGrid(
        *this, lay, row, "後退", [this](char d) { digit(d); }, [this] { backspaceKey(); });
    lay->addWidget(padKey(*this, "clearbtn", "清除", [this] { clearKey(); }), row, 3);
    lay->addWidget(padKey(*this, "cancelbtn", "取消", [this] { cancelClick(); }), row + 1, 3);
    QPushButton* ok = padKey(
        *this, "okbtn", "確定", [this] { okClick(); }, 96, 132);
    ok->setStyleSheet(ui::confirmButtonStyle());
    lay->addWidget(ok, row + 2, 3, 2, 1);
    // The opening blanks take no room from the number: appendDigit trims them, so the first digit
    // pressed stands alone.
    showBox(box_, boxWith(std::string(16, ' ')));
    adjustSize();
}

QPushButton* IdPad::key(const QString& caption) const {
    return findKey(*this, caption);
}

void IdPad::digit(char d) {
    showBox(box_, appendDigit(boxOf(box_), d, limit_));
}

void IdPad::backspaceKey() {
    showBox(box_, backspace(boxOf(box_)));
}

void IdPad::clearKey() {
    showBox(box_, boxWith({}));
}

void IdPad::okClick() {
    // The box as it stands: 16 blanks when nothing was typed, "" after 清除.
    answer_.confirmed = true;
    answer_.cIdno = box_->text().toStdString();
    // A business number has no card kind and answers 0, whatever popvalue holds.
    answer_.nCardtype = kind_ == IdPadKind::CardNumber ? popvalue : 0;
    done(1);
}

void IdPad::cancelClick() {
    // Resetting the whole answer makes given() false and sets the card kind to 0, although
    // popvalue may have been changed by a key.
    answer_ = {};
    done(0);
}

}  // namespace hd::cashier
