#pragma once
// The pieces of a report window over a work table: the table itself, the rows of touch pictures
// (their own work, the list's paging, the print bar's buttons), the calendar picture of a date
// range, the pickers' answer, emptying the table and printing it through xReport2.
//
//   const ui::ReportWork work(session(), fields);      // made with the window
//   pgridalias = work.alias;                          // ~window: ui::eraseReportWork(session(), pgridalias)
//   lay->addLayout(ui::reportPictures(*this, list, prtseter,
//                                     {{"iload", "資料代入", [this] { loadClick(); }},
//                                      {"iclear", "清除", [this] { clearClick(); }},
//                                      "pcashd"}), 5, 0, 1, 4);
//   prtseter->runbtn = [this](int k, int b, int e, const QString& x) {
//       ui::printReportWork(*this, pgridalias, list, k, "rpcashd", b, e, x, vars);
//   };
#include <QGridLayout>
#include <QPushButton>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "platform/report/renderer.h"
#include "platform/text/dates.h"
#include "ui/forms/stdforms.h"

namespace hd::ui {

class ListGrid;
class PrtSeter;
class STextBox;

// A work table of a window's session made from field clauses ("name C(10)", as createdbf takes
// them) under a temporary name: its alias and the temporary file name it was made under.
struct ReportWork {
    QString alias, file;
    ReportWork() = default;
    ReportWork(db::DataSession& s, const std::vector<std::string>& fields);
};
// The work table goes with its window: erased when the session still holds it.
void eraseReportWork(db::DataSession& s, const QString& alias);
// Every row out of the work table; the list shows it empty.
void clearReportWork(db::DataSession& s, const QString& alias, ListGrid* list);

// One touch picture: its object name, caption and what a touch does.
struct Picture {
    const char* name;
    const char* caption;
    std::function<void()> act;
};
// Touch pictures of `width` x `height` in a row, stretched on the right.
QHBoxLayout* pictureRow(StdForms& w, const std::vector<Picture>& pictures, int width = 112, int height = 56);
// Rows of touch pictures in a grid, one line a row.
QGridLayout* pictureGrid(StdForms& w, const std::vector<std::vector<Picture>>& rows, int width = 112,
                         int height = 56);
// What a picture does that stands for a button of the print bar: it presses that button.
std::function<void()> pressBarButton(PrtSeter* bar, const char* button);

// The two rows of a report window over a list: the window's own two pictures, 最前 上頁 下頁 最後,
// 鍵盤 and 說明; then 列印 預覽 轉檔 印表設定 匯出 調整 (the print bar's), 教學 and 離開 (the print
// bar's exit, which logs it and closes the window).
struct ReportPictureSet {
    Picture load, clear;
    QString tutorial;                     // 教學's page
    const char* convertCaption = "轉檔";  // the caption of the print bar's convert button
    const char* exitName = "iexit";
};
QGridLayout* reportPictures(StdForms& w, ListGrid* list, PrtSeter* bar, const ReportPictureSet& set);

// A touch on the list's cells takes the keyboard button's target away: it then does nothing.
void listTakesKeyboardTarget(StdForms& w, ListGrid* list);

// The calendar pictures of a date range, 日曆(從) and 日曆(至) (calfrom, calto), in a row
// stretched on the right; a touch calls `click` with whether it was the end's (which then runs
// pickDateInto, dialogs/calendar.h, on its box).
QHBoxLayout* calendarPictures(StdForms& w, const std::function<void(bool end)>& click, int height = 44);
// A pick window opened by name on `start` for `caller`: the key chosen, "" when nothing was.
QString pickedKey(StdForms* caller, const QString& picker, const QString& start);

// The print bar's hook over a work table: "S明細無資料" when it is empty, else the table selected
// and printed from its top through the layout, the list drawn again afterwards.
void printReportWork(StdForms& w, const QString& alias, ListGrid* list, int lnPrint, const QString& layout,
                     int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg,
                     const report::Values& vars = {});

}  // namespace hd::ui
