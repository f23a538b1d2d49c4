/*
 * Shows a member's number, name, balance and the sale's amount beside one editable box for the
 * points to add. The constructor fills that box from addpoint in the outp_v row of the session,
 * and okClick checks the text, writes the number back to the same field and closes with 1. A
 * refused entry returns before the write, so the row keeps its value and the window stays open.
 */
#include "cashier/getwzpoint.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "cashier/keypad_kit.h"
#include "cashier/points_kit.h"
#include "core/msgbox.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/keyboard_button.h"
#include "ui/style.h"

namespace hd::cashier {

namespace {

// The points added are at most nine whole digits with their three decimals.
constexpr EntryLimit kAddPointsEntry{9, 3, false, false};

}  // namespace

GetWzPoint::GetWzPoint(const std::string& cOut_ctmno, const Decimal& nOut_amt, QWidget* parent,
                       db::DataSession* callerSession)
    : StdForms("getwzpoint", parent, callerSession) {
    QGridLayout* lay = keypadFrame(*this, "點數精靈處理視窗");
    db::Cursor& h = session().at("outp_v");
    db::Database& db = session().db();
    lay->addWidget(keypadTitle(Form1(), "加點點數輸入視窗"), 0, 0, 1, 3);
    lay->addWidget(ui::touchLabel(Form1(), "lblstore", "點數儲值", 18), 1, 0, 1, 3);
    QLineEdit* no = pointField(Form1(), "ctmno", false);
    no->setText(q(std::string(cp950::rtrim(cOut_ctmno))));
    QLineEdit* name = pointField(Form1(), "ctmname", false);
    name->setText(q(ctmName(db, cOut_ctmno)));
    QLineEdit* balance = pointField(Form1(), "pointqty", false);
    balance->setText(wholeNumber(pointBalance(db, cOut_ctmno)));
    QLineEdit* amount = pointField(Form1(), "amount", false);
    amount->setText(q(nOut_amt.toString(Decimals::inForce().amount)));
    points_ = pointField(Form1(), "addpoint", true);
    // A minus sign or more digits than the field holds is not taken: typed points only add.
    holdEntry(points_, kAddPointsEntry, "新增點數");
    // Opening the window again for the same row shows the points entered before, not an empty box.
    points_->setText(q(h.num("addpoint").toString()));
    labelledRows(lay, Form1(), 2,
                 {{"會員代號", no},
                  {"會員名稱", name},
                  {"目前點數", balance},
                  {"本次總額", amount},
                  {"新增點數", points_}},
                 2);
    ui::trackKeyboardInput(*this, points_, "新增點數");
    QPushButton* kb = ui::touchButton(Form1(), "keyboardbtn", "⌨ 鍵盤", 140, 60);
    connect(kb, &QPushButton::clicked, this, [this] {
        // The focus goes back to the points box, since the click on this button has moved it or
        // may have.
        if (ui::keyboardButton(*this)) points_->setFocus(Qt::OtherFocusReason);
    });
    // The five labelled rows start at row 2 and run to row 6, so the two keys share row 7.
    lay->addWidget(kb, 7, 1);
    ok_ = ui::touchButton(Form1(), "okbtn", "確定", 140, 60);
    ok_->setStyleSheet(ui::confirmButtonStyle());
    connect(ok_, &QPushButton::clicked, this, [this] { okClick(); });
    lay->addWidget(ok_, 7, 2);
    points_->setFocus(Qt::OtherFocusReason);
    // With the whole text selected, the first digit typed replaces the old points instead of
    // extending them.
    points_->selectAll();
    adjustSize();
}

void GetWzPoint::okClick() {
    // What the on-screen keyboard wrote passed no validator: typed points only add, and fit.
    const std::string typed = points_->text().toStdString();
    if (!entryAllowed(typed, kAddPointsEntry)) {
        core::msgbox(std::string("I") + kAddPointsRefused);
        points_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // An empty box passes the check above and is stored as 0, because numberAtStart gives 0 where
    // there are no digits. Confirming an emptied box therefore takes back points entered earlier.
    session().at("outp_v").replace("addpoint", numberAtStart(typed));
    done(1);
}

}  // namespace hd::cashier
