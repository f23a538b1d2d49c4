#include "members/pickers.h"

#include "ui/grids/showgrid.h"

namespace hd::members {

QString seeksales(db::DataSession& callerSession, const QString& start, QWidget* parent) {
    ui::SeekPicker p(
        "seeksales", callerSession, "SALES_SV",
        {{"員工代號", "salesno", 160}, {"員工名稱", "salesname", 200}, {"到職日期", "startdate", 160}},
        parent);
    p.setWindowTitle("員工資料選擇視窗");
    p.setTouchLayout(true);
    p.quitAnswer = ui::PickerForm::QuitAnswer::Empty;
    return p.open(start).toString();
}

}  // namespace hd::members
