/*
 * Prepares what a report output needs before it runs: a layout, rows and a path to write to.
 * loadReportLayout() calls reportFolder() first, so the shipped layouts are installed before the
 * lookup starts; withheldRows() wraps a row source according to the account's rights.
 */
#include "ui/reports/report_sources.h"

#include <filesystem>

#include "core/accounts.h"
#include "core/globals.h"
#include "core/sitefiles.h"
#include "core/tables.h"
#include "platform/report/default_layouts.h"
#include "ui/controls/dialog_kit.h"

namespace hd::ui {

std::unique_ptr<report::RowSource> withheldRows(std::unique_ptr<report::RowSource> rows,
                                                report::WithheldColumns::Mode how) {
    QStringList held;
    for (const std::string& f : core::withheldFields()) held << QString::fromStdString(f);
    // With nothing withheld the source goes back unwrapped and `how` has no effect.
    if (held.isEmpty()) return rows;
    return std::make_unique<report::WithheldColumns>(std::move(rows), held, how);
}

QString tempPath(const QString& suffix) {
    std::error_code ec;
    std::filesystem::create_directories(core::globals().tempDir(), ec);
    return QString::fromStdString(core::tempfile('F')) + suffix;
}

QString reportFolder() {
    const QString folder = QString::fromStdString((core::globals().workDir / "rpt").string());
    report::installDefaultLayouts(folder);
    return folder;
}

std::optional<report::Layout> loadReportLayout(const QString& name, QString* error) {
    const QString rpt = reportFolder();
    // A site's own layout along the search path first, then the layouts that ship.
    QString path;
    // The first folder with a match wins, since later ones are searched only while `path` is
    // empty.
    for (const auto& dir : core::searchPath())
        if (path.isEmpty()) path = report::findLayout(QString::fromStdString(dir.string()), name.trimmed());
    if (path.isEmpty()) path = report::findLayout(rpt, name.trimmed());
    if (path.isEmpty()) {
        if (error) *error = tr2("W報表格式檔不存在:", "WReport layout not found:") + name.trimmed();
        return std::nullopt;
    }
    report::ParseResult p = report::loadLayout(path);
    // A site layout that fails to parse ends the load with an error; the shipped one of that name
    // is not tried instead.
    if (!p.ok()) {
        if (error) *error = tr2("W報表格式檔有誤:", "WReport layout error:") + p.errorText();
        return std::nullopt;
    }
    return std::move(p.layout);
}

}  // namespace hd::ui
