/*
 * Takes the points a member redeems on the open sale and the discount they give. The sale header
 * outp_v must be open in the session: it supplies the member, the amount and any earlier
 * redemption, and receives the points on confirming. Typing, the digit keys and the clear key all
 * change the two boxes, with recalc() deriving the discount from the points. Only confirmKey()
 * checks the figures against the balance and writes them.
 */
#include "cashier/getusepoint.h"

#include <QEvent>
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
#include "ui/style.h"

namespace hd::cashier {

namespace {

// Points and their discount are whole numbers of at most the nine whole digits usepoint and the
// payment hold.
constexpr EntryLimit kPointsEntry{9, 0, false, false};

}  // namespace

GetUsePoint::GetUsePoint(const std::string& cOut_ctmno, QWidget* parent, db::DataSession* callerSession)
    : StdForms("getusepoint", parent, callerSession), settings_(PointSettings::inForce()) {
    QGridLayout* lay = keypadFrame(*this, "點數明細輸入視窗");
    db::Cursor& h = session().at("outp_v");
    db::Database& db = session().db();
    lay->addWidget(keypadTitle(Form1(), "點數明細輸入視窗"), 0, 0, 1, 4);
    // The number and name shown come from the sale header, while the balance is read for the
    // number passed to the constructor.
    const std::string ctmno(cp950::rtrim(h.str("ctmno")));
    QLineEdit* no = pointField(Form1(), "ctmno", false);
    no->setText(q(ctmno));
    QLineEdit* name = pointField(Form1(), "ctmname", false);
    name->setText(q(ctmName(db, ctmno)));
    balanceValue_ = pointBalance(db, cOut_ctmno);
    balance_ = pointField(Form1(), "pointqty", false);
    balance_->setEnabled(false);
    balance_->setText(wholeNumber(balanceValue_));
    points_ = pointField(Form1(), "usepoint", true);
    holdEntry(points_, kPointsEntry, "扣點點數");
    discount_ = pointField(Form1(), "discount", true);
    holdEntry(discount_, kPointsEntry, "點數折扣");
    // When the settings do not let the discount be typed, the disabled box just follows the
    // points, and target() sends no key to it.
    if (!settings_.discountTyped) discount_->setEnabled(false);
    labelledRows(lay, Form1(), 1,
                 {{"會員代號", no},
                  {"會員名稱", name},
                  {"可用點數", balance_},
                  {"扣點點數", points_},
                  {"點數折扣", discount_}},
                 3);
    // The keypad: the keys act when pressed, on the box that last had the focus.
    static const char rows[4][3] = {{'7', '8', '9'}, {'4', '5', '6'}, {'1', '2', '3'}, {'0', 0, 0}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            // A zero byte marks an empty place in the table; the character '0' is a real key.
            if (!rows[r][c]) continue;
            const char d = rows[r][c];
            QPushButton* b = ui::touchButton(Form1(), QString("key%1").arg(d), QString(d), 96, 60);
            connect(b, &QPushButton::pressed, this, [this, d] { digit(d); });
            lay->addWidget(b, 6 + r, c);
        }
    QPushButton* clear = ui::touchButton(Form1(), "clearbtn", "清除", 96, 60);
    connect(clear, &QPushButton::pressed, this, [this] { clearKey(); });
    lay->addWidget(clear, 6, 3);
    QPushButton* ok = ui::touchButton(Form1(), "okbtn", "確定", 96, 186);
    ok->setStyleSheet(ui::confirmButtonStyle());
    connect(ok, &QPushButton::pressed, this, [this] { confirmKey(); });
    lay->addWidget(ok, 7, 3, 3, 1);

    for (QLineEdit* e : {points_, discount_}) e->installEventFilter(this);
    // Qt emits textEdited only for typing, not for setText(), so digit() and clearKey() have to
    // update the discount themselves. A discount typed by hand is replaced as soon as the points
    // are edited or their box finishes editing.
    connect(points_, &QLineEdit::textEdited, this, [this] { recalc(); });
    connect(points_, &QLineEdit::editingFinished, this, [this] { recalc(); });
    if (settings_.prefill) {
        const Decimal used = h.num("usepoint");
        // A sale that redeemed points already shows its own redemption again.
        const Decimal n =
            used.isZero() ? defaultRedemption(h.num("tamount"), balanceValue_, settings_) : used;
        // Both boxes are filled here, since setText() on the points does not trigger recalc().
        points_->setText(wholeNumber(n));
        discount_->setText(wholeNumber(redemptionDiscount(n, settings_)));
    }
    // Set directly, so that a key pressed before any focus event still has a box to act on.
    last_ = points_;
    points_->setFocus(Qt::OtherFocusReason);
    adjustSize();
}

// Returns the first button with this caption, or null when there is none.
QPushButton* GetUsePoint::key(const QString& caption) const {
    for (QPushButton* b : Form1()->findChildren<QPushButton*>())
        if (b->text() == caption) return b;
    return nullptr;
}

// Remembers the box rather than asking for the focus at the time of a key press, when the key
// itself may have taken it.
bool GetUsePoint::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusIn && (o == points_ || o == discount_)) last_ = static_cast<QLineEdit*>(o);
    return StdForms::eventFilter(o, e);
}

// Falls back to the points unless the discount was the last box used and can be edited.
QLineEdit* GetUsePoint::target() const {
    return last_ == discount_ && discount_->isEnabled() ? discount_ : points_;
}

void GetUsePoint::recalc() {
    const Decimal n = numberAtStart(points_->text().toStdString());
    discount_->setText(n.isZero() ? "0" : wholeNumber(redemptionDiscount(n, settings_)));
}

// The text is rebuilt from the number it holds, so a leading zero disappears: 0 then 5 gives 5,
// and 12 then 5 gives 125. A tenth digit leaves the box as it was. The focus returns to the box so
// typing can go on.
void GetUsePoint::digit(char d) {
    QLineEdit* t = target();
    const Decimal v = numberAtStart(t->text().toStdString());
    const std::string text = (v.isZero() ? std::string() : v.round(0).toString(0)) + d;
    // A digit past what the field holds is not taken.
    if (entryAllowed(text, kPointsEntry)) t->setText(q(text));
    if (t == points_) recalc();
    t->setFocus(Qt::OtherFocusReason);
}

// Clearing the points clears their discount too, while clearing the discount leaves the points
// standing.
void GetUsePoint::clearKey() {
    QLineEdit* t = target();
    t->setText("0");
    if (t == points_) discount_->setText("0");
    t->setFocus(Qt::OtherFocusReason);
}

// Both checks come before the write, so a refused entry leaves the sale untouched and the window
// open. The whole balance may be used: of 300 points, 300 pass and 301 are refused.
void GetUsePoint::confirmKey() {
    const Decimal n = numberAtStart(points_->text().toStdString());
    const Decimal discount = numberAtStart(discount_->text().toStdString());
    if (n > balanceValue_) {
        core::msgbox(std::string("I") + kPointsAboveBalance);
        return;
    }
    // A discount typed beside the points is worth no more than those points.
    if (discount > redemptionDiscount(n, settings_)) {
        core::msgbox(std::string("I") + kDiscountAbovePoints);
        return;
    }
    // The points go into the sale header, while the discount goes back to the caller, as a number
    // in answer_ and as text in pkeyvalue. Confirming zero points writes zero, which removes an
    // earlier redemption from the header.
    session().at("outp_v").replace("usepoint", n);
    answer_ = discount;
    pkeyvalue = q(discount.toString());
    done(1);
}

}  // namespace hd::cashier
