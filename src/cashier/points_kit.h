#pragma once
// What the cashier's points windows share: their number boxes, a whole number as shown, the
// member's name and the captioned rows.
#include <QString>
#include <string>
#include <utility>
#include <vector>

#include "platform/text/decimal.h"

class QGridLayout;
class QLineEdit;
class QWidget;

namespace hd::db {
class Database;
}  // namespace hd::db

namespace hd::cashier {

// A right-aligned number box; read-only and out of the focus chain unless `editable`.
QLineEdit* pointField(QWidget* parent, const char* name, bool editable);
// `d` rounded to a whole number.
QString wholeNumber(const Decimal& d);
// The name of member `ctmno`; empty for none.
std::string ctmName(db::Database& db, const std::string& ctmno);
// Captions down the first column, their boxes beside them, from `row` on.
void labelledRows(QGridLayout* lay, QWidget* parent, int row,
                  const std::vector<std::pair<const char*, QLineEdit*>>& rows, int span);

}  // namespace hd::cashier
