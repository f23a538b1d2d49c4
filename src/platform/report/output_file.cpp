#include "platform/report/output_file.h"

#include <QFile>

#include "platform/files/private_files.h"

namespace hd::report {

bool newPrivateFile(const QString& path, QString* error) {
    QFile::remove(path);
    std::string why;
    if (files::preparePrivateFile(QFile::encodeName(path).toStdString(), &why)) return true;
    if (error) *error = QString::fromStdString(why);
    return false;
}

}  // namespace hd::report
