#pragma once
// The catalogue pages window `posgset` (商品目錄設定): a page number, its tab caption and sort key,
// and 20 goods cells in 5 rows of 4.
#include <array>
#include <functional>

#include "inventory/master_window.h"
#include "inventory/masters.h"
#include "ui/grids/showgrid.h"

namespace hd::ui {
class FGetKey;
class GetKey;
}  // namespace hd::ui

namespace hd::inventory {

class Posgset : public MasterWindow {
    Q_OBJECT
public:
    explicit Posgset(QWidget* parent = nullptr);
    db::Cursor& pages();

    ui::FGetKey* thno = nullptr;
    ui::GetKey *thname = nullptr, *tindex = nullptr;
    // Cell n (from 1) is row (n-1)/4+1, column (n-1)%4+1 and edits goodno<n>.
    std::array<ui::FGetKey*, 20> cells{};
    std::array<QPushButton*, 20> cellPics{};
    ui::FGetKey* cell(int row, int column) const {
        return cells[static_cast<size_t>(cellField(row, column) - 1)];
    }

    // The search dialog (fills cThno) and the goods list over the selected cursor, replaceable.
    std::function<void(ui::CallerVar& cThno)> searchDialog;
    std::function<QString()> goodsList;

    void searchAction();
    void cellSearch(int n);
};

}  // namespace hd::inventory
