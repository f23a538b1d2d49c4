/*
 * Opens the touch seek window over SALES_SV with staff number, name and starting date, and hands
 * back its answer unchanged.
 */
#include "members/pickers.h"

#include "ui/grids/showgrid.h"

namespace hd::members {

QString seeksales(db::DataSession& callerSession, const QString& start, QWidget* parent) {
    return ui::touchSeek(
        "seeksales", callerSession, "SALES_SV", "員工資料選擇視窗",
        {{"員工代號", "salesno", 160}, {"員工名稱", "salesname", 200}, {"到職日期", "startdate", 160}}, start,
        parent);
}

}  // namespace hd::members
