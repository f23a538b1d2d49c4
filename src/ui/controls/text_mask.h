#pragma once
// The input mask of a text box as the system writes masks ("99.9", "99999"): each place of the
// mask takes one character, '9' a digit or a sign, '#' a digit, sign or blank, 'A' a letter, 'X'
// and '!' any character ('!' upper-cased); any other character of the mask stands for itself.
// What is typed is refused when it would hold a character no place of the mask takes, or be
// longer than the mask. The text a box is given (a stored value) is shown as it stands, so a value
// that does not fit the mask is never changed by opening it.
#include <QString>

class QLineEdit;

namespace hd::ui {

void setTextMask(QLineEdit* box, const QString& mask);
// Whether `text` could be typed under `mask`.
bool fitsTextMask(const QString& text, const QString& mask);

}  // namespace hd::ui
