#pragma once
// The places a bound number box shows after the point: the site's decimals of its field's kind
// (quantity, price or amount, core/field_decimals.h; a rate its field's own), unless the window
// names others for it, read each time the box is shown, whatever places its field stores.
//
//   ui::showDecimals(cashpay->text1, [] { return invoices::decimalsInForce().amount; });
#include <functional>

class QObject;

namespace hd::ui {

void showDecimals(QObject* box, std::function<int()> decimals);
// The places `box` shows of a field whose own rule gives `fieldDecimals`.
int shownDecimals(const QObject* box, int fieldDecimals);

}  // namespace hd::ui
