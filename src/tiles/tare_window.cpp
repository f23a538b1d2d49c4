/*
 * Builds a keypad window for a tare and hands the result back in two forms, a Decimal kept in the
 * window and a one-entry map under lnGw. The constructor wires the keys, each edit passes through
 * the box's validator, and confirming or cancelling fills both forms before the window closes.
 */
#include "tiles/tare_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <QVariantMap>

#include "cashier/keypad_kit.h"
#include "core/named/basic.h"
#include "platform/text/qtext.h"
#include "tiles/window_kit.h"
#include "ui/controls/dialog_kit.h"

namespace hd::tiles {

TareWindow::TareWindow(QWidget* parent) : StdForms("gettare", parent, cashier::callerSessionOf(parent)) {
    QGridLayout* lay = cashier::keypadFrame(*this, "載具重量");
    lay->addWidget(cashier::keypadTitle(Form1(), "載具重量"), 0, 0, 1, 3);
    box_ = entryBox(Form1(), "text1", cashier::kQuantityEntry, "載具重量", settings::quantityDecimals());
    lay->addWidget(box_, 1, 0, 1, 3);
    const char* keys[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "0", ".", "←"};
    // Three keys to a row starting at grid row 2: i = 10, the point, lands in row 5, column 1,
    // which leaves row 6 for the two buttons below.
    for (int i = 0; i < 12; ++i) {
        const QString caption = QString::fromUtf8(keys[i]);
        QPushButton* b = ui::touchButton(Form1(), QString("key%1").arg(i + 1), caption, 96, 64);
        connect(b, &QPushButton::clicked, this, [this, caption] { key(caption); });
        lay->addWidget(b, 2 + i / 3, i % 3);
    }
    okAndCancel(
        *this, lay, 6, 1, 96, [this] { okClick(); }, [this] { cancelClick(); });
    adjustSize();
}

void TareWindow::key(const QString& caption) {
    QString t = box_->text();
    if (caption == "←")
        t.chop(1);
    else
        t += caption;
    // What the box cannot take (a second point, a fourth decimal) is not typed.
    int at = 0;
    // Only Invalid is refused, so an unfinished entry such as "1." stays; an emptied box skips the
    // validator.
    if (t.isEmpty() || box_->validator()->validate(t, at) != QValidator::Invalid) box_->setText(t);
}

void TareWindow::okClick() {
    answer_ = typed(box_);
    pkeyvalue = QVariantMap{{"lnGw", q(answer_.toString())}};
    done(1);
}

// Whatever was typed is dropped: both forms go back to 0.
void TareWindow::cancelClick() {
    answer_ = Decimal();
    pkeyvalue = QVariantMap{{"lnGw", "0"}};
    done(0);
}

}  // namespace hd::tiles
