#pragma once
// The amount and quantity keypads the cashier opens by name (`priceadd2` for a line's price,
// `qtyadd` for its quantity), through one seam that answers the number confirmed or a cancel, so a
// cancelled keypad is told from a typed 1.
//
// A keypad window registered in the window table under its name is opened with the caller's
// arguments followed by the value it starts with; it answers the number confirmed (a number or its
// text) as its result, and an empty result or "NOSHOW" when it was cancelled. Until one is
// registered, a plain number entry stands in for it.
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

#include "platform/text/decimal.h"

class QWidget;

namespace hd::ui {

struct KeypadCall {
    QString name;       // "priceadd2", "qtyadd"
    QString caption;    // what the stand-in entry says: "調整價格", "調整數量"
    QVariantList args;  // the caller's arguments (top and left of the quantity keypad)
    Decimal start;      // the value the keypad opens with
    int decimals = 0;   // places the entry takes
};
// nullopt: cancelled.
using KeypadRunner = std::function<std::optional<Decimal>(QWidget* parent, const KeypadCall& call)>;

std::optional<Decimal> openKeypad(QWidget* parent, const KeypadCall& call);
// Tests answer the keypads here; an empty runner puts the seam back.
void setKeypadRunner(KeypadRunner runner);

// The stand-in: a box that takes a number of at most `decimals` places, with 確定 and 取消.
std::optional<Decimal> plainNumberEntry(QWidget* parent, const KeypadCall& call);

}  // namespace hd::ui
