#pragma once
// What the invoice windows share: the title inside a window, a caption, a touch-sized entry box,
// and the set-up of a front-desk window (centred, taking input from the start).
#include <QString>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace hd::ui {
class StdForms;
class STextBox;
}  // namespace hd::ui

namespace hd::invoices {

QLabel* windowHeading(QWidget* parent, const QString& text);
QLabel* fieldCaption(QWidget* parent, const QString& text);
// A text box of `maxLength` places (0: no limit), sized for a finger; `fitTouch` sizes one made
// elsewhere.
ui::STextBox* touchBox(QWidget* parent, const QString& name, int maxLength = 0);
void fitTouch(QLineEdit* box, int maxLength);
// The row under a dialog: the keyboard button at the left (over the input that last had the focus),
// OK and cancel at the right, added to `into`.
struct DialogButtons {
    QPushButton *keyboard, *ok, *cancel;
};
DialogButtons dialogButtons(ui::StdForms& w, QBoxLayout* into, int width = 120);
// The caption, centred placement and mode 3; `frameless`: no title bar, the heading says it.
void frontDeskWindow(ui::StdForms& w, const QString& title, bool frameless);

}  // namespace hd::invoices
