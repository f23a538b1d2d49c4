#include "ui/reports/export_program.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/msgbox.h"
#include "platform/report/cursor_source.h"
#include "platform/report/desktop.h"
#include "platform/report/list_export.h"
#include "platform/script/script_host.h"
#include "ui/forms/site_scripts.h"
#include "ui/forms/stdforms.h"
#include "ui/reports/report_sources.h"

namespace hd::ui {

namespace {

// A report value as a script reads it: nothing of an amount is lost to a double.
QVariant forScript(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return QString::fromStdString(v.value<Decimal>().toString());
    if (v.metaType().id() == QMetaType::QDate) return v.toDate().toString(Qt::ISODate);
    if (v.isNull()) return QString();
    return v;
}

// The report's rows as the program reads them: the fields the account may not see are not there.
class CursorRows : public script::ScriptRows {
public:
    explicit CursorRows(db::Cursor& c)
        : src_(withheldRows(std::make_unique<report::CursorRowSource>(c),
                            report::WithheldColumns::Mode::Leave)) {
        for (const report::Column& col : src_->columns()) names_ << col.name;
    }
    QStringList columns() const override { return names_; }
    void rewind() override { src_->rewind(); }
    bool next() override { return src_->next(); }
    QVariant value(int column) const override { return forScript(src_->value(column)); }

private:
    std::unique_ptr<report::RowSource> src_;
    QStringList names_;
};

// sheet(table): the rows into a CSV file of the temporary folder, opened for the user.
QVariant writeSheet(const QVariantList& args) {
    const QVariantList table = args.isEmpty() ? QVariantList() : args[0].toList();
    std::vector<report::Column> cols;
    std::vector<std::vector<QVariant>> rows;
    for (int r = 0; r < table.size(); ++r) {
        const QVariantList cells = table[r].toList();
        if (r == 0) {
            for (const QVariant& c : cells) cols.push_back({c.toString()});
            continue;
        }
        std::vector<QVariant> row;
        for (const QVariant& c : cells) row.push_back(c.toString());
        rows.push_back(std::move(row));
    }
    report::MemoryRowSource src(std::move(cols), std::move(rows));
    const QString path = tempPath(".csv");
    const report::RenderResult res = report::writeRowsCsv(src, path);
    if (!res.ok) {
        core::msgbox(("W匯出失敗:" + res.error).toStdString());
        return QString();
    }
    report::excelopen(path, 1);
    return path;
}

}  // namespace

bool runExportProgram(const ExportProgram& call) {
    const QString path = siteScriptFile(call.name);
    if (path.isEmpty()) {
        core::msgbox(("W匯出程式" + programFolder() + "/" + call.name + "不是可執行的程式").toStdString());
        return false;
    }
    QString why;
    const auto source = script::readSiteFile(path, &why);
    db::Cursor* c = call.session ? call.session->cursor(call.alias) : nullptr;
    script::ScriptResult r;
    if (!source) {
        r.ok = false;
        r.message = why;
    } else {
        std::optional<CursorRows> rows;
        if (c) rows.emplace(*c);
        script::ScriptContext ctx;
        ctx.rows = rows ? &*rows : nullptr;
        if (auto* w = qobject_cast<StdForms*>(QApplication::activeWindow())) ctx.ooKey = w->Form1();
        ctx.values = {{"layout", call.layout},
                      {"firstPage", call.firstPage},
                      {"lastPage", call.lastPage},
                      {"name", call.name}};
        ctx.helpers = standardHelpers();
        ctx.helpers["sheet"] = writeSheet;
        r = script::ScriptHost::run(*source, QFileInfo(path).fileName(), ctx);
    }
    if (c) c->goTop();  // the report's data stays on its first row, as after every run
    if (r.ok) return true;
    core::msgbox(("W匯出程式" + path + "有誤,請修正\n" + r.describe()).toStdString());
    return false;
}

void installExportTemplate(const QString& programFolder) {
    QDir().mkpath(programFolder);
    if (!script::findSiteFile(programFolder, "stdrptexport").isEmpty()) return;
    QFile::copy(":/hd/prg/stdrptexport.js", programFolder + "/stdrptexport.js");
    QFile(programFolder + "/stdrptexport.js")
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
}

}  // namespace hd::ui
