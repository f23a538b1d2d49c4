/*
 * Builds a form's titled column and touch buttons wired to callbacks, all owned by their Qt
 * parents.
 */
#include "visits/window_parts.h"

#include <QLabel>

#include "ui/controls/dialog_kit.h"
#include "ui/style.h"

namespace hd::visits {

// Call once per form: Qt refuses a second layout on the same widget.
QVBoxLayout* titledColumn(ui::StdForms& f, const QString& title, int px) {
    auto* lay = new QVBoxLayout(f.Form1());
    lay->setContentsMargins(24, 16, 24, 16);
    lay->setSpacing(12);
    QLabel* t = ui::touchLabel(f.Form1(), "title", title, px);
    t->setStyleSheet(ui::headingStyle(0));
    lay->addWidget(t);
    return lay;
}

QPushButton* rowButton(QWidget* parent, QBoxLayout* row, const char* name, const QString& caption,
                       std::function<void()> act, int width, int height) {
    QPushButton* b = ui::touchButton(parent, name, caption, width, height);
    b->setFocusPolicy(Qt::NoFocus);
    // With a null row the caller must place the button itself.
    if (row) row->addWidget(b);
    // The connection keeps the callback until the button dies, so whatever it captures by
    // reference must live as long.
    QObject::connect(b, &QPushButton::clicked, b, [act = std::move(act)] {
        if (act) act();
    });
    return b;
}

}  // namespace hd::visits
