/*
 * Builds the widgets the invoice windows share and sets a form's front-desk properties. touchBox
 * sizes its box through fitTouch, so boxes made here and elsewhere get the same height and font.
 * dialogButtons connects the keyboard button itself, while OK and cancel are handed back for the
 * caller to connect.
 */
#include "invoices/window_kit.h"

#include <QBoxLayout>
#include <QLabel>

#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/keyboard_button.h"
#include "ui/style.h"

namespace hd::invoices {

QLabel* windowHeading(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName("title");
    l->setStyleSheet(ui::headingStyle(26));
    return l;
}

QLabel* fieldCaption(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    ui::setPixelFont(l, 20);
    return l;
}

void fitTouch(QLineEdit* box, int maxLength) {
    // At 0 the call is skipped and Qt's own limit stays; setMaxLength(0) would let nothing be
    // typed.
    if (maxLength > 0) box->setMaxLength(maxLength);
    box->setMinimumHeight(48);
    ui::setPixelFont(box, 22);
}

ui::STextBox* touchBox(QWidget* parent, const QString& name, int maxLength) {
    auto* b = new ui::STextBox(parent, name);
    fitTouch(b, maxLength);
    return b;
}

DialogButtons dialogButtons(ui::StdForms& w, QBoxLayout* into, int width) {
    auto* row = new QHBoxLayout;
    DialogButtons b;
    b.keyboard = ui::touchButton(w.Form1(), "keyboardbtn", "鍵盤", width, 60);
    b.ok = ui::touchButton(w.Form1(), "okbtn", "確定", width, 60);
    b.cancel = ui::touchButton(w.Form1(), "cancelbtn", "取消", width, 60);
    row->addWidget(b.keyboard);
    row->addStretch(1);
    row->addWidget(b.ok);
    row->addWidget(b.cancel);
    into->addLayout(row);
    // With w as the context object, Qt drops the connection when the form is destroyed, so the
    // captured reference is not used after that.
    QObject::connect(b.keyboard, &QPushButton::clicked, &w, [&w] { ui::keyboardButton(w); });
    return b;
}

void frontDeskWindow(ui::StdForms& w, const QString& title, bool frameless) {
    w.setWindowTitle(title);
    if (frameless) w.setWindowFlag(Qt::FramelessWindowHint);
    w.pxytype = 5;
    w.pcondflag = 3;
}

}  // namespace hd::invoices
