#pragma once
// The layouts that ship with the program (resources/rpt), built into it, and their copy into a
// working folder's report folder.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace hd::report {

// Names of the shipped layouts, with their suffix ("rpdayinout.rpl" …).
QStringList defaultLayoutNames();
// The text of a shipped layout; empty when there is none of that name.
QString defaultLayoutText(const QString& fileName);
// Whether `text` is what an earlier version shipped as the layout `fileName`, since changed.
bool earlierShippedLayout(const QString& fileName, const QByteArray& text);
// Copies every shipped layout that `rptFolder` lacks into it (creating the folder). A layout the
// site has is kept, unless it is byte for byte the copy an earlier version of the program put there
// of a layout that has changed since (earlierShippedLayout): that copy becomes the current one, so
// a site gets what a new version prints (the reprint mark of the e-invoice proofs) without losing
// a layout of its own. Returns the names copied; `error` is set when a file cannot be written.
QStringList installDefaultLayouts(const QString& rptFolder, QString* error = nullptr);

}  // namespace hd::report
