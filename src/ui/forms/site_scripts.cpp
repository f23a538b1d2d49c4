/*
 * Reads site programs from their files and hands the source to the script host, either to run over
 * a window's Form1 or only to be prepared. Both ways of running give the script the same helpers,
 * which speak through showOutcome. runSiteScript leaves a failure for its caller to say, while
 * runCommand and prepareSiteProgram show it themselves.
 */
#include "ui/forms/site_scripts.h"

#include <QFileInfo>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/rights.h"
#include "core/site_program.h"
#include "ui/dialogs/text_editor.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/stdforms.h"

namespace hd::ui {

QString programFolder() {
    return core::programFolder();
}

QString siteScriptName(const StdForms& f) {
    return f.pscrprg.trimmed().isEmpty() ? "Scr_" + f.objectName() : f.pscrprg.trimmed();
}

QString siteScriptFile(const QString& name) {
    return core::siteProgramFile(name);
}

QString siteScriptPath(const QString& name) {
    return core::siteProgramPath(name);
}

std::map<QString, script::Helper> standardHelpers() {
    return core::siteHelpers(&showOutcome);
}

script::ScriptResult runSiteScript(StdForms& f, const QString& path) {
    QString why;
    const auto source = script::readSiteFile(path, &why);
    // A file that cannot be read comes back as a failed result with the reason as its message, so
    // callers handle it like a script error.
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
    // The login mark must be 1 and the right anything but '0'; either one failing brings the
    // refusal below.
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
    // The program is prepared from the file once this call returns, whether or not its text was
    // changed.
    TextEditor::edit(path, parent);
    core::msgbox(beforePrepare.toStdString());
    return prepareSiteProgram(path);
}

}  // namespace hd::ui
