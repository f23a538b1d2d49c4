/*
 * Clears a path, has an empty private file prepared there and, for callers that write through a
 * QFile, opens it.
 */
#include "platform/report/output_file.h"

#include <QFile>

#include "platform/files/private_files.h"

namespace hd::report {

bool newPrivateFile(const QString& path, QString* error) {
    // Nothing being there is normal, so the result is not checked.
    QFile::remove(path);
    std::string why;
    if (files::preparePrivateFile(QFile::encodeName(path).toStdString(), &why)) return true;
    if (error) *error = QString::fromStdString(why);
    return false;
}

bool openPrivateFile(QFile& file, const QString& path, QString* error, QIODevice::OpenMode extra) {
    if (!newPrivateFile(path, error)) return false;
    file.setFileName(path);
    // The file exists by now, so this open keeps its mode.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | extra)) return true;
    if (error) *error = file.errorString();
    return false;
}

}  // namespace hd::report
