#include "platform/report/default_layouts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "platform/report/layout.h"

namespace hd::report {

namespace {
constexpr const char* kResourceFolder = ":/hd/rpt";

// The SHA-256 of each text an earlier version shipped of a layout that has changed since.
struct Earlier {
    const char* name;
    const char* sha256;
};
constexpr Earlier kEarlier[] = {
    // the e-invoice proofs and their detail slip before the reprint mark cReprint
    {"rprecpe1.rpl", "7481d4857b5a9de08f779f371e174cd081e5fa4e372b60695022dba31f88d964"},
    {"rprecpe21.rpl", "f289481c3b171a1ef55a5998573f74e939bb1dab9fd23e676bb37d6e82144c56"},
    {"rprecpe22.rpl", "a2e3295af627409acd91090f6c67c5741b3f91780a037be4a79d9d7e854e33f1"},
};
}  // namespace

QStringList defaultLayoutNames() {
    QStringList names = QDir(kResourceFolder).entryList({QString("*") + kLayoutSuffix}, QDir::Files, QDir::Name);
    return names;
}

QString defaultLayoutText(const QString& fileName) {
    QFile f(QString(kResourceFolder) + "/" + fileName);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

bool earlierShippedLayout(const QString& fileName, const QByteArray& text) {
    const QByteArray sha = QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex();
    for (const Earlier& e : kEarlier)
        if (fileName.compare(QString::fromLatin1(e.name), Qt::CaseInsensitive) == 0 && sha == e.sha256) return true;
    return false;
}

QStringList installDefaultLayouts(const QString& rptFolder, QString* error) {
    QStringList copied;
    QDir dir(rptFolder);
    if (!dir.exists() && !QDir().mkpath(rptFolder)) {
        if (error) *error = QString("the report folder %1 cannot be made").arg(rptFolder);
        return copied;
    }
    for (const QString& name : defaultLayoutNames()) {
        QFile in(QString(kResourceFolder) + "/" + name);
        if (!in.open(QIODevice::ReadOnly)) continue;
        const QByteArray text = in.readAll();
        const auto fail = [&](const QString& target, const QString& why) {
            if (error) *error = QString("%1 cannot be written: %2").arg(target, why);
        };
        // A site's file of the same name in any case counts as present, unless it is an earlier
        // version's copy of a layout changed since: that one is replaced whole or not at all.
        if (const QString found = findLayout(rptFolder, name); !found.isEmpty()) {
            QFile site(found);
            if (!site.open(QIODevice::ReadOnly) || !earlierShippedLayout(name, site.readAll())) continue;
            site.close();
            QSaveFile out(found);
            if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
                fail(found, out.errorString());
                continue;
            }
            copied << name;
            continue;
        }
        const QString target = dir.filePath(name);
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            fail(target, out.errorString());
            continue;
        }
        out.write(text);
        out.close();
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                           QFileDevice::ReadOther);
        copied << name;
    }
    return copied;
}

}  // namespace hd::report
