/*
 * Lays out one touch button between two equal stretches, which keep it centred.
 */
#include "ui/dialogs/notice_kit.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "ui/controls/dialog_kit.h"

namespace hd::ui {

QHBoxLayout* noticeOkRow(StdForms* w, const QString& caption) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton* ok = touchButton(w->Form1(), "cmdok", caption, 160);
    // With w as context, the connection ends when the window is destroyed.
    QObject::connect(ok, &QPushButton::clicked, w, [w] { w->done(QDialog::Accepted); });
    row->addWidget(ok);
    row->addStretch(1);
    return row;
}

}  // namespace hd::ui
