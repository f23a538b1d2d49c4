#pragma once
// A report window's export program `ex_<form set>`, run by the script host over the report's
// data. Besides the standard helpers it gets
//   rows      the rows of the report's cursor from its first row (texts as stored, whole numbers
//             as numbers, fixed-point amounts as their exact text, dates as "YYYY-MM-DD")
//   values    layout, firstPage, lastPage, name
//   ooKey     the report window's form, when the export was started from one
//   sheet(table)  writes an array of rows (arrays of cells; the first is the heading) to a
//             comma-separated file in the temporary folder, opens it in the spreadsheet program
//             and answers its path: the one way an export program writes anything.
//
//   // prg/ex_pctm.js
//   var out = [["會員代號", "會員名稱"]];
//   rows.each(function (r) { out.push([r.ctmno, r.ctmname]); });
//   sheet(out);
#include "ui/reports/report_ui.h"

namespace hd::ui {

// Runs the program; a failing one is said ("W匯出程式<path>有誤,請修正" with its line). True when
// it ran to its end.
bool runExportProgram(const ExportProgram& call);

// The template export program that a new ex_<form set> is copied from, put into the program
// folder when it has none (a site's own template is never overwritten).
void installExportTemplate(const QString& programFolder);

}  // namespace hd::ui
