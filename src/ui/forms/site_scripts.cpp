#include "ui/forms/site_scripts.h"

#include <QFileInfo>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/rights.h"
#include "core/sitefiles.h"
#include "ui/dialogs/text_editor.h"
#include "ui/forms/stdforms.h"

namespace hd::ui {

namespace {
std::string text(const QVariant& v) {
    return v.toString().toStdString();
}
}  // namespace

QString programFolder() {
    return QString::fromStdString((core::globals().workDir / "prg").string());
}

QString siteScriptName(const StdForms& f) {
    return f.pscrprg.trimmed().isEmpty() ? "Scr_" + f.objectName() : f.pscrprg.trimmed();
}

QString siteScriptFile(const QString& name) {
    // Along the search path (the program folder among it), with or without ".js", in any case.
    for (const auto& dir : core::searchPath()) {
        const QString hit = script::findSiteFile(QString::fromStdString(dir.string()), name);
        if (!hit.isEmpty()) return hit;
    }
    return {};
}

QString siteScriptPath(const QString& name) {
    const QString found = siteScriptFile(name);
    return found.isEmpty() ? programFolder() + "/" + name.trimmed() : found;
}

std::map<QString, script::Helper> standardHelpers() {
    std::map<QString, script::Helper> h;
    h["msgbox"] = [](const QVariantList& a) -> QVariant {
        return a.isEmpty() ? 0 : core::msgbox(text(a[0]));
    };
    h["getmark"] = [](const QVariantList& a) -> QVariant {
        if (a.size() < 2) return QString();
        return QString::fromStdString(core::globals().getmark(a[0].toInt(), a[1].toInt()));
    };
    h["getNmark"] = [](const QVariantList& a) -> QVariant {
        if (a.size() < 3) return QString();
        return QString::fromStdString(core::globals().getNmark(text(a[0]), a[1].toInt(), a[2].toInt()));
    };
    return h;
}

script::ScriptResult runSiteScript(StdForms& f, const QString& path) {
    QString why;
    const auto source = script::readSiteFile(path, &why);
    if (!source) {
        script::ScriptResult r;
        r.ok = false;
        r.message = why;
        return r;
    }
    script::ScriptContext ctx;
    ctx.ooKey = f.Form1();
    ctx.helpers = standardHelpers();
    return script::ScriptHost::run(*source, QFileInfo(path).fileName(), ctx);
}

bool runCommand(StdForms& f, const QString& command) {
    script::ScriptContext ctx;
    ctx.ooKey = f.Form1();
    ctx.helpers = standardHelpers();
    const script::ScriptResult r = script::ScriptHost::run(command, "command", ctx);
    if (!r.ok) core::msgbox(("W指令執行錯誤:" + r.describe()).toStdString());
    return r.ok;
}

bool mayChangeSitePrograms() {
    const core::Globals& g = core::globals();
    if (g._xloginsmark == 1 && core::getfunchk(core::FunRight::GeneralSettings) != '1') return true;
    core::msgbox("S 目前帳號無使用此功能的權限,請洽系統管理員");
    return false;
}

bool prepareSiteProgram(const QString& path) {
    QString why;
    const auto source = script::readSiteFile(path, &why);
    script::ScriptResult r;
    if (source) {
        r = script::ScriptHost::prepare(*source, QFileInfo(path).fileName());
    } else {
        r.ok = false;
        r.message = why;
    }
    if (r.ok) return true;
    core::msgbox(("W程式" + path + "編寫錯誤,請修正\n" + r.describe()).toStdString());
    return false;
}

bool editAndPrepare(const QString& path, QWidget* parent, const QString& beforePrepare) {
    TextEditor::edit(path, parent);
    core::msgbox(beforePrepare.toStdString());
    return prepareSiteProgram(path);
}

}  // namespace hd::ui
