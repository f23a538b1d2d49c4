#pragma once
// What the tiles' own small windows share: a number box held to a limit, its number, and their
// 取消 and 確定.
#include <QString>
#include <functional>

#include "cashier/keypad_rules.h"

class QGridLayout;
class QLineEdit;
class QWidget;

namespace hd::ui {
class StdForms;
}  // namespace hd::ui

namespace hd::tiles {

// The number in the box; 0 for none.
Decimal typed(const QLineEdit* box);
// A right-aligned number box held to `limit`, refused with `caption` at `shown` decimals.
QLineEdit* entryBox(QWidget* parent, const char* name, const cashier::EntryLimit& limit,
                    const QString& caption, int shown);
// 取消 and 確定 of a window, at `row` in columns `col` and `col` + 1.
void okAndCancel(ui::StdForms& w, QGridLayout* lay, int row, int col, int width, std::function<void()> ok,
                 std::function<void()> cancel);

}  // namespace hd::tiles
