#include "inventory/pickers.h"

#include "ui/grids/showgrid.h"

namespace hd::inventory {

QString seekmach(db::DataSession& callerSession, const QString& start, QWidget* parent) {
    ui::SeekPicker p("seekmach", callerSession, "MACH_SV", {{"機台編號", "machno", 160}, {"機台名稱", "machname", 260}},
                     parent);
    p.setWindowTitle("機台資料選擇視窗");
    p.setTouchLayout(true);
    p.quitAnswer = ui::PickerForm::QuitAnswer::Empty;
    return p.open(start).toString();
}

}  // namespace hd::inventory
