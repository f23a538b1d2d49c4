/*
 * Builds the keypad window in which the cashier edits a sale's remark, and hands the result back
 * through answer(). The constructor fills the box and ties the four keys to the methods below.
 * Typing and backspace change the box alone; answer_ takes its text when OK is pressed. OK ends
 * the window with 1, the delete key with 0, and lRmark is false after the delete key.
 */
#include "cashier/remark_pad.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "cashier/keypad_kit.h"
#include "cashier/keypad_rules.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/keyboard_button.h"
#include "ui/style.h"

namespace hd::cashier {

namespace {
// Uses the same 50 the constructor cuts the starting text to, so the text shown and the text typed
// share one limit.
constexpr EntryLimit kRemarkEntry{kRemarkWidth, 0, false, true};
}

RemarkPad::RemarkPad(const std::string& lcRemark, QWidget* parent, db::DataSession* callerSession)
    : StdForms("outpremark", parent, callerSession) {
    QGridLayout* lay = keypadFrame(*this, "備註輸入視窗", false);
    lay->addWidget(keypadTitle(Form1(), "備註輸入視窗"), 0, 0, 1, 4);
    box_ = padBox(Form1(), &kRemarkEntry);
    box_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    box_->setMinimumWidth(560);
    ui::setPixelFont(box_, 22);
    ui::refuseUnencodable(box_);
    lay->addWidget(box_, 1, 0, 1, 4);
    ui::trackKeyboardInput(*this, box_, "備註");
    lay->addWidget(padKey(
                       *this, "backspace", ui::kEraseKeyCaption, [this] { backspaceKey(); }, 140),
                   2, 0);
    lay->addWidget(padKey(
                       *this, "keyboardimg", "⌨ 鍵盤", [this] { keyboardClick(); }, 140),
                   2, 1);
    QPushButton* del = padKey(
        *this, "delimg", "✖ 取消", [this] { deleteClick(); }, 140);
    del->setStyleSheet(ui::cancelButtonStyle());
    lay->addWidget(del, 2, 2);
    QPushButton* ok = padKey(
        *this, "okimg", "✔ 確定", [this] { okClick(); }, 140);
    ok->setStyleSheet(ui::confirmButtonStyle());
    lay->addWidget(ok, 2, 3);
    // Kept uncut, while the box gets a trimmed copy of at most 50 places: after the delete key the
    // caller finds just what it passed in, even a longer text.
    answer_.lcRemark = lcRemark;
    // The remark, all of it selected, so that typing replaces it.
    box_->setText(q(cp950::cut(cp950::trim(lcRemark), kRemarkWidth)));
    box_->setFocus(Qt::OtherFocusReason);
    box_->selectAll();
    pobjname = ui::objectPath(box_);
    adjustSize();
}

QPushButton* RemarkPad::key(const QString& name) const {
    return Form1()->findChild<QPushButton*>(name);
}

void RemarkPad::backspaceKey() {
    showBox(box_, backspace(boxOf(box_)));
}

// The focus goes back to the box, since a pressed key may have taken it and typing would then miss
// the remark.
void RemarkPad::keyboardClick() {
    ui::keyboardButton(*this);
    box_->setFocus(Qt::OtherFocusReason);
}

void RemarkPad::okClick() {
    answer_.lRmark = true;
    answer_.lcRemark = std::string(cp950::trim(box_->text().toStdString()));
    done(1);
}

void RemarkPad::deleteClick() {
    answer_.lRmark = false;  // the caller's remark stays as it was
    done(0);
}

}  // namespace hd::cashier
