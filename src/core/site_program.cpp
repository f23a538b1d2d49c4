/*
 * Finds a script by name, reads it and runs it in the script host, after turning the caller's
 * amounts and dates into plain script values. runSiteProgram ties the steps together:
 * siteProgramFile picks the file, siteHelpers supplies the callable functions and programValue
 * converts the data. Nothing is remembered here between runs, so each run searches the folders
 * again. installDefaultPrograms stands apart and fills a folder from the built-in programs.
 */
#include "core/site_program.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/globals.h"
#include "core/sitefiles.h"
#include "platform/text/decimal.h"
#include "platform/text/setting_text.h"

namespace hd::core {

namespace {

// The leading ":/" is a Qt resource path, so the programs come from Qt's resource system, not from
// a folder on disk.
constexpr const char* kShipped = ":/hd/siteprg";

std::string text(const QVariant& v) {
    return v.toString().toStdString();
}

// Only the top level is converted: an amount inside a nested list or map reaches the program as it
// is.
QVariantMap plain(const QVariantMap& m) {
    QVariantMap out;
    for (auto it = m.cbegin(); it != m.cend(); ++it) out.insert(it.key(), programValue(it.value()));
    return out;
}

}  // namespace

QString programFolder() {
    return QString::fromStdString((globals().workDir / "prg").string());
}

QString siteProgramFile(const QString& name) {
    // Along the search path (the program folder among it), with or without ".js", in any case.
    for (const auto& dir : searchPath()) {
        const QString hit = script::findSiteFile(QString::fromStdString(dir.string()), name);
        if (!hit.isEmpty()) return hit;
    }
    // The program folder, where the shipped programs go, even on a search path without it.
    return script::findSiteFile(programFolder(), name);
}

QString siteProgramPath(const QString& name) {
    const QString found = siteProgramFile(name);
    return found.isEmpty() ? programFolder() + "/" + name.trimmed() : found;
}

// Each helper that needs `tell` holds its own copy, so the map may outlive the caller's reference.
std::map<QString, script::Helper> siteHelpers(const Tell& tell) {
    std::map<QString, script::Helper> h;
    // A program's text takes the box of its first letter, as the system's own texts do.
    h["msgbox"] = [tell](const QVariantList& a) -> QVariant {
        return a.isEmpty() ? 0 : tell(Outcome::fromText(text(a[0])));
    };
    // A program reads a stretch's characters as the system's own readers do (settingChars).
    h["getmark"] = [](const QVariantList& a) -> QVariant {
        // Too few arguments give an empty text, since indexing past the end of the list is not
        // allowed.
        if (a.size() < 2) return QString();
        return QString::fromStdString(settingChars(globals().getmark(a[0].toInt(), a[1].toInt())));
    };
    h["getNmark"] = [](const QVariantList& a) -> QVariant {
        if (a.size() < 3) return QString();
        return QString::fromStdString(
            settingChars(globals().getNmark(text(a[0]), a[1].toInt(), a[2].toInt())));
    };
    return h;
}

// A Decimal of 12.50 becomes the number 12.5, and 5 March 2024 becomes "2024-03-05". Invalid dates
// and null values both become an empty text, so a program meets no null here.
QVariant programValue(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>().toDouble();
    if (v.metaType().id() == QMetaType::QDate) {
        const QDate d = v.toDate();
        return d.isValid() ? d.toString(Qt::ISODate) : QString();
    }
    if (v.isNull()) return QString();
    return v;
}

SiteProgramRun runSiteProgram(const QString& name, script::ScriptContext context, const Tell& tell) {
    SiteProgramRun run;
    const QString file = siteProgramFile(name);
    run.path = file.isEmpty() ? siteProgramPath(name) : file;
    if (file.isEmpty()) return run;
    // Set before reading, so that a file that exists but cannot be read gives found true with
    // result.ok false, unlike a missing one.
    run.found = true;
    QString why;
    const auto source = script::readSiteFile(file, &why);
    if (!source) {
        run.result.ok = false;
        run.result.message = why;
        return run;
    }
    // try_emplace leaves an existing entry alone, which is how the caller's own helper wins over
    // the standard one.
    for (auto& [n, h] : siteHelpers(tell)) context.helpers.try_emplace(n, h);
    context.values = plain(context.values);
    context.variables = plain(context.variables);
    run.result = script::ScriptHost::run(*source, QFileInfo(file).fileName(), context);
    return run;
}

QStringList installDefaultPrograms(const QString& folder) {
    QStringList copied;
    if (!QDir().mkpath(folder)) return copied;
    for (const QString& file : QDir(kShipped).entryList(QDir::Files, QDir::Name)) {
        // The lookup uses the name without its last extension, so a site's copy in other letter
        // case also counts as present.
        if (!script::findSiteFile(folder, QFileInfo(file).completeBaseName()).isEmpty()) continue;
        const QString target = QDir(folder).filePath(file);
        QFile in(QString(kShipped) + "/" + file);
        QFile out(target);
        // NewOnly makes the open fail if the target already exists, so a file the lookup missed is
        // still not overwritten.
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) continue;
        out.write(in.readAll());
        out.close();
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                           QFileDevice::ReadOther);
        copied << file;
    }
    return copied;
}

}  // namespace hd::core
