#pragma once
// The site's own programs of the program folder as the system runs them: found by name along the
// search path (bare or ".js", letter case aside), read, and run in the script host with the
// standard helpers, msgbox(text), getmark(position, length) and getNmark(string, position, length),
// beside what the caller hands. The programs that ship (the triplicate invoice on a serial printer,
// the label programs) are put into the program folder where a site lacks them.
#include <QString>
#include <QStringList>
#include <map>

#include "core/outcome.h"
#include "platform/script/script_host.h"

namespace hd::core {

// The program folder prg of the working folder.
QString programFolder();
// The file of the site program of that name; empty when there is none.
QString siteProgramFile(const QString& name);
// The path a message names: the file found, else prg/<name>.
QString siteProgramPath(const QString& name);

// The helpers every site program may call; what a program says with msgbox goes through `tell`
// (the window passes ui::showOutcome), whose answer the program gets back.
std::map<QString, script::Helper> siteHelpers(const Tell& tell);

struct SiteProgramRun {
    bool found = false;  // false: no such program, nothing ran
    QString path;        // the file run, or the path the program was looked for at
    script::ScriptResult result;
    bool ok() const { return found && result.ok; }
};
// Runs the program `name`. The standard helpers are added to the context's unless it has one of
// the same name. Values that are amounts or dates reach the program as numbers and ISO texts.
SiteProgramRun runSiteProgram(const QString& name, script::ScriptContext context, const Tell& tell);

// Copies each program that ships and `folder` lacks into it (a site's own file, edited or not, is
// never overwritten). Returns the names copied.
QStringList installDefaultPrograms(const QString& folder);

// A value a layout reads, as a program reads it: amounts as numbers, dates as "YYYY-MM-DD".
QVariant programValue(const QVariant& v);

}  // namespace hd::core
