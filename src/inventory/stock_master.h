#pragma once
// The warehouse window `stock` (庫別檔): number, name and remark of the warehouses every stock row,
// purchase and cashier station names.
#include <functional>

#include "inventory/master_window.h"
#include "ui/grids/showgrid.h"

namespace hd::ui {
class FGetKey;
class GetKey;
class TextGet;
}  // namespace hd::ui

namespace hd::inventory {

class StockMaster : public MasterWindow {
    Q_OBJECT
public:
    explicit StockMaster(QWidget* parent = nullptr);
    db::Cursor& warehouses();

    ui::FGetKey* stno = nullptr;
    ui::GetKey* stname = nullptr;
    ui::TextGet* remark = nullptr;
    QPushButton* codePic = nullptr;

    // The picker and the search dialog, replaceable by tests.
    std::function<QString()> pickStock;
    std::function<void(ui::CallerVar& cStno)> searchDialog;

    void searchAction();
    void codeClick();
};

}  // namespace hd::inventory
