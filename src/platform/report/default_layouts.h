#pragma once
// The layouts that ship with the program (resources/rpt), built into it, and their copy into a
// working folder's report folder.
#include <QString>
#include <QStringList>

namespace hd::report {

// Names of the shipped layouts, with their suffix ("rpdayinout.rpl" …).
QStringList defaultLayoutNames();
// The text of a shipped layout; empty when there is none of that name.
QString defaultLayoutText(const QString& fileName);
// Copies every shipped layout that `rptFolder` lacks into it (creating the folder); a layout the
// site has, edited or not, is never overwritten. Returns the names copied; `error` is set when a
// file cannot be written.
QStringList installDefaultLayouts(const QString& rptFolder, QString* error = nullptr);

}  // namespace hd::report
