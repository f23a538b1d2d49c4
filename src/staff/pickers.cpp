#include "staff/pickers.h"

#include "ui/grids/showgrid.h"

namespace hd::staff {

QString seekpossch(db::DataSession& callerSession, QWidget* parent) {
    ui::SeekPicker p("seekpossch", callerSession, "POSSCH_SV",
                     {{"班別名稱", "schname", 220}, {"開始時間", "scbdate", 140}, {"結束時間", "scedate", 140}}, parent);
    p.setWindowTitle("班別選擇視窗");
    p.setTouchLayout(true);
    p.quitAnswer = ui::PickerForm::QuitAnswer::Empty;
    p.useValue = false;  // the list is every shift, whatever the caller passes
    p.resultOf = [](db::Cursor& c) { return QVariant(QString::fromStdString(c.padded("schname"))); };
    return p.open(QString(20, ' ')).toString();
}

}  // namespace hd::staff
