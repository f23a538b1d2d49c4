/*
 * Builds the touch-sized number box and the cancel and confirm pair that small windows lay in
 * their grids, and reads the number back out of such a box.
 */
#include "tiles/window_kit.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "cashier/keypad_kit.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/stdforms.h"
#include "ui/style.h"

namespace hd::tiles {

// A text that does not parse reads as 0 just like an empty box, so a caller cannot tell the two
// apart.
Decimal typed(const QLineEdit* box) {
    return Decimal::parse(box->text().trimmed().toStdString()).value_or(Decimal());
}

QLineEdit* entryBox(QWidget* parent, const char* name, const cashier::EntryLimit& limit,
                    const QString& caption, int shown) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setMinimumHeight(48);
    b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::setPixelFont(b, ui::kTouchTextPx);
    cashier::holdEntry(b, limit, caption, shown);
    return b;
}

// Both connections use the form as their context object, so neither callback runs once the form is
// gone.
void okAndCancel(ui::StdForms& w, QGridLayout* lay, int row, int col, int width, std::function<void()> ok,
                 std::function<void()> cancel) {
    QPushButton* c = ui::touchButton(w.Form1(), "cancelbtn", "取消", width, 64);
    QPushButton* o = ui::touchButton(w.Form1(), "okbtn", "確定", width, 64);
    o->setStyleSheet(ui::confirmButtonStyle());
    QObject::connect(c, &QPushButton::clicked, &w, std::move(cancel));
    QObject::connect(o, &QPushButton::clicked, &w, std::move(ok));
    lay->addWidget(c, row, col);
    lay->addWidget(o, row, col + 1);
}

}  // namespace hd::tiles
