#pragma once
// The input mask of a text box as the system writes masks ("99.9", "99999"): each place of the
// mask takes one character, '9' a digit or a sign, '#' a digit, sign or blank, 'A' a letter, 'X'
// and '!' any character ('!' upper-cased); any other character of the mask stands for itself.
// What is typed is refused when it would hold a character no place of the mask takes, or be
// longer than the mask. The text a box is given (a stored value) is shown as it stands, so a value
// that does not fit the mask is never changed by opening it.
#include <QString>
#include <optional>

#include "platform/text/decimal.h"

class QLineEdit;

namespace hd::ui {

void setTextMask(QLineEdit* box, const QString& mask);
// Whether `text` could be typed under `mask`.
bool fitsTextMask(const QString& text, const QString& mask);

// A number box under a mask of nines with thousands commas ("999,999,999.99", as getpiccomma
// makes them): what is typed holds digits, at most one point and a leading minus, with commas
// anywhere, and no more decimals than the mask has; a whole digit past the mask is refused as it is
// typed, naming the box and the limit (holdNumber). Left, the box shows its number with the commas
// and the mask's decimals.
void setNumberMask(QLineEdit* box, const QString& mask);
// The text such a box shows for a value.
QString numberMaskText(const Decimal& value, const QString& mask);
// The number a box under such a mask holds, commas left out; 0 when it is empty, nullopt when it
// holds no number.
std::optional<Decimal> numberMaskValue(const QString& text);

}  // namespace hd::ui
