#pragma once
// What the front desk's small windows share: their frame, the title inside it and the paging
// buttons under a list.
#include <QString>

class QLabel;
class QWidget;

namespace hd::ui {
class ListGrid;
class StdForms;
}  // namespace hd::ui

namespace hd::cashier {

// No title bar, centred, editing; the caption is recorded by the audit log, not shown.
void deskFrame(ui::StdForms& w, const QString& caption);
// The title shown inside such a window.
QLabel* deskTitle(QWidget* parent, const QString& text);
// The four paging buttons under a list.
QWidget* pagingRow(QWidget* parent, ui::ListGrid* grid);

}  // namespace hd::cashier
