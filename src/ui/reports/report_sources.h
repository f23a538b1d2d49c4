#pragma once
// What every report output of the windows starts from, whichever runs it (the dispatch, the
// preview, a window's export program): the report folder with the layouts that ship, a layout by
// name (the site's own along the search path first), the rows without what the signed-in account
// may not see, and a temporary file for an output.
#include <QString>
#include <memory>
#include <optional>

#include "platform/report/layout.h"
#include "platform/report/row_source.h"

namespace hd::ui {

// The report folder of the working folder; the shipped layouts are copied into it when missing.
QString reportFolder();
// The layout of that name; nullopt with the message text in `error` ("W…").
std::optional<report::Layout> loadReportLayout(const QString& name, QString* error);

// Rows as every output of the dispatch hands them on (prints, previews, PDF and text files, the raw
// data, export programs, spreadsheet lists): the fields the signed-in account's rights withhold
// (core::withheldFields) are left out (`Leave`, for the raw data and export programs) or empty
// (`Empty`, for layouts and lists, which still run), whatever the report and its layout.
std::unique_ptr<report::RowSource> withheldRows(std::unique_ptr<report::RowSource> rows,
                                                report::WithheldColumns::Mode how);

// A fresh temporary path (tempfile 'F') with `suffix` (".csv"), its folder made.
QString tempPath(const QString& suffix);

}  // namespace hd::ui
