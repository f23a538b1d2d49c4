#pragma once
// The cashier station window `mach` (機台檔): code, name, warehouse and invoice allocation.
#include <functional>

#include "inventory/master_window.h"
#include "ui/grids/showgrid.h"

namespace hd::ui {
class FGetKey;
class GetKey;
class TextGet;
}  // namespace hd::ui

namespace hd::inventory {

class Mach : public MasterWindow {
    Q_OBJECT
public:
    explicit Mach(QWidget* parent = nullptr);
    db::Cursor& stations();

    ui::FGetKey* machno = nullptr;
    ui::GetKey *machname = nullptr, *stno = nullptr, *tno = nullptr;
    ShownText* stname = nullptr;
    ui::TextGet* remark = nullptr;
    QPushButton *codePic = nullptr, *stockPic = nullptr, *recpPic = nullptr;
    QWidget* warehouse = nullptr;  // code, picture and name: hidden without the purchasing module

    // The pickers and the search dialog, replaceable by tests.
    std::function<QString()> pickStation, pickStock, pickAllocation;
    std::function<void(ui::CallerVar& cMachno)> searchDialog;

    void searchAction();
    void codeClick();
    void stockClick();
    void allocationClick();
};

}  // namespace hd::inventory
