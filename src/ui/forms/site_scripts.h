#pragma once
// Site scripts of the windows and the other site programs, as the windows meet them: where they
// are, running a window's script over its form (`ooKey`), and the steps of editing and preparing
// one from an adjust window or a developer button.
//
// A window's site script is prg/Scr_<form set name> (or prg/<pscrprg>), found without regard to
// letter case, bare or as ".js"; it runs each time the window's Form1 initialises, after the
// controls exist and before the window's own initialisation. Besides `ooKey` it may call the
// helpers msgbox(text), getmark(position, length) and getNmark(string, position, length).
#include <QString>
#include <map>

#include "platform/script/script_host.h"

class QWidget;

namespace hd::ui {

class StdForms;

// The program folder prg of the working folder.
QString programFolder();
// pscrprg, or "Scr_" followed by the form set's name.
QString siteScriptName(const StdForms& f);
// The file of a site program of that name in prg; empty when there is none.
QString siteScriptFile(const QString& name);
// The path a message names: the file found, else prg/<name>.
QString siteScriptPath(const QString& name);

// The helpers every site program may call.
std::map<QString, script::Helper> standardHelpers();

// Runs a window's site script over its form.
script::ScriptResult runSiteScript(StdForms& f, const QString& path);
// Runs one command (a right-click menu entry's) over the window's form; a failure is said.
bool runCommand(StdForms& f, const QString& command);

// Site programs run on every station, so only a back-office user with the settings right may
// change them: false, after the refusal is said, for anyone else.
bool mayChangeSitePrograms();

// Editing then preparing a site program: the text editor on `path`, then `beforePrepare`, then the
// program prepared; a syntax error is said with its line ("W程式<path>編寫錯誤,請修正"). True
// when it prepared cleanly.
bool editAndPrepare(const QString& path, QWidget* parent,
                    const QString& beforePrepare = "S請按確定鈕開始編譯程式!");
// Prepares a site program; a syntax error is said with its line. True when clean.
bool prepareSiteProgram(const QString& path);

}  // namespace hd::ui
