#pragma once
// Every file a report or a list export writes holds the venue's data (members, sales, money): it is
// a new file of mode 0600 before its first byte, whatever the umask, and the writer then opens it
// by name.
#include <QFile>
#include <QString>

namespace hd::report {

// Removes what is at `path` (a link itself, never what it points to) and makes an empty file of mode
// 0600 there. False with the reason in `error` when that cannot be done.
bool newPrivateFile(const QString& path, QString* error = nullptr);
// newPrivateFile, then `file` opened on it to write (with `extra`, e.g. QIODevice::Text). False with
// the reason in `error` (the making's or the open's) when either fails.
bool openPrivateFile(QFile& file, const QString& path, QString* error = nullptr,
                     QIODevice::OpenMode extra = {});

}  // namespace hd::report
