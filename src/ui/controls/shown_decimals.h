#pragma once
// The places a bound number box shows after the point: its field's decimals, unless the window
// names others for it (an amount box shows the site's amount decimals, read each time the box is
// shown, whatever places its field stores).
//
//   ui::showDecimals(cashpay->text1, [] { return invoices::decimalsInForce().amount; });
#include <functional>

class QObject;

namespace hd::ui {

void showDecimals(QObject* box, std::function<int()> decimals);
// The places `box` shows of a field with `fieldDecimals`.
int shownDecimals(const QObject* box, int fieldDecimals);

}  // namespace hd::ui
