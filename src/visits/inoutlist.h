#pragma once
// The guests-inside list `inoutlist` ("進出狀況資料瀏覽視窗"): the cashier's list of open visit rows
// (the cursor it names, built by visitorsInside) with the number of guest groups in its heading.
// A tap on an entry-date cell chooses that row's batch, which the printer picture prints again on
// the entry-slip printer in the full layout. It reads only.
#include <QString>

#include "ui/forms/stdforms.h"

class QLabel;
class QPushButton;

namespace hd::ui {
class ListGrid;
}

namespace hd::visits {

class Inoutlist : public ui::StdForms {
    Q_OBJECT
public:
    // `alias`: the list cursor in the cashier's session; `groups`: nTotqty.
    Inoutlist(db::DataSession& cashier, const QString& alias, long long groups, QWidget* parent = nullptr);
    QString pfuture1;  // the list cursor's alias
    QString ptradeno;  // the batch chosen for the reprint
    ui::ListGrid* grid = nullptr;
    QLabel* heading = nullptr;
    QPushButton* button(const QString& name) const;

    void cellTapped(int row, int column);
    void reprint();  // the printer picture
};

}  // namespace hd::visits
