#include "platform/report/default_layouts.h"

#include <QDir>
#include <QFile>

#include "platform/report/layout.h"

namespace hd::report {

namespace {
constexpr const char* kResourceFolder = ":/hd/rpt";
}

QStringList defaultLayoutNames() {
    QStringList names = QDir(kResourceFolder).entryList({QString("*") + kLayoutSuffix}, QDir::Files, QDir::Name);
    return names;
}

QString defaultLayoutText(const QString& fileName) {
    QFile f(QString(kResourceFolder) + "/" + fileName);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

QStringList installDefaultLayouts(const QString& rptFolder, QString* error) {
    QStringList copied;
    QDir dir(rptFolder);
    if (!dir.exists() && !QDir().mkpath(rptFolder)) {
        if (error) *error = QString("the report folder %1 cannot be made").arg(rptFolder);
        return copied;
    }
    for (const QString& name : defaultLayoutNames()) {
        // A site's file of the same name in any case counts as present.
        if (!findLayout(rptFolder, name).isEmpty()) continue;
        const QString target = dir.filePath(name);
        QFile in(QString(kResourceFolder) + "/" + name);
        QFile out(target);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (error) *error = QString("%1 cannot be written: %2").arg(target, out.errorString());
            continue;
        }
        out.write(in.readAll());
        out.close();
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                           QFileDevice::ReadOther);
        copied << name;
    }
    return copied;
}

}  // namespace hd::report
