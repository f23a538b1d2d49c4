/*
 * Encrypts a finished PDF by running an outside program and moves the result to the target only
 * once that program has succeeded. The program's name is a process-wide setting guarded by a mutex
 * and looked up anew on each call, so a change counts from the next call on. The check and the
 * encryption share that lookup, and failures come back as text for the user.
 */
#include "platform/report/pdf_protect.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <mutex>

#include "platform/report/output_file.h"

namespace hd::report {

namespace {

std::mutex& programMutex() {
    static std::mutex m;
    return m;
}
QString& programName() {
    static QString p = "qpdf";
    return p;
}

// A name with a slash is taken as a path and must be executable; a bare name is searched for on
// the search path. Empty means not found.
QString findProgram() {
    const QString p = pdfProtectProgram();
    if (p.contains('/')) return QFileInfo(p).isExecutable() ? p : QString();
    return QStandardPaths::findExecutable(p);
}

}  // namespace

void setPdfProtectProgram(const QString& program) {
    std::lock_guard lock(programMutex());
    programName() = program;
}

QString pdfProtectProgram() {
    std::lock_guard lock(programMutex());
    return programName();
}

bool canProtectPdf(QString* why) {
    if (!findProgram().isEmpty()) return true;
    if (why)
        *why = QString(
                   "the PDF cannot be protected with a password: the program '%1' is not installed "
                   "(Debian package qpdf)")
                   .arg(pdfProtectProgram());
    return false;
}

bool protectPdf(const QString& plainPdf, const QString& target, const PdfProtection& protection,
                QString* error) {
    auto failWith = [&](const QString& e) {
        if (error) *error = e;
        return false;
    };
    const QString program = findProgram();
    if (program.isEmpty()) {
        QString why;
        canProtectPdf(&why);
        return failWith(why);
    }
    if (QFileInfo(plainPdf).absoluteFilePath() == QFileInfo(target).absoluteFilePath())
        return failWith("the PDF cannot be protected in place");
    const QString user = protection.userPassword;
    const QString owner =
        protection.ownerPassword.isEmpty() ? protection.userPassword : protection.ownerPassword;

    // Written next to the target and renamed, so that a failure leaves no half-written file.
    const QString partial = target + ".part";
    QString why;
    if (!newPrivateFile(partial, &why)) return failWith("the PDF cannot be protected: " + why);
    // The passwords go to the program's standard input, neither on the command line where other
    // users could read them nor into a file.
    QProcess p;
    p.setProgram(program);
    // "@-" makes qpdf read further arguments from standard input, one a line; the "--" written
    // below ends the encryption options.
    p.setArguments({"@-", plainPdf, partial});
    p.start();
    if (!p.waitForStarted(10000))
        return failWith(QString("the PDF cannot be protected: %1 does not start").arg(program));
    p.write(QString("--encrypt\n%1\n%2\n256\n--\n").arg(user, owner).toUtf8());
    // The program reads its arguments up to the end of input, so without this the wait below,
    // which has no time limit, would not end.
    p.closeWriteChannel();
    p.waitForFinished(-1);
    const int rc = p.exitCode();
    // qpdf: 0 done, 3 done with warnings, 2 failed.
    if (p.exitStatus() != QProcess::NormalExit || (rc != 0 && rc != 3) || !QFileInfo::exists(partial)) {
        QFile::remove(partial);
        const QString out = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        return failWith(
            QString("the PDF cannot be protected: %1").arg(out.isEmpty() ? QString("qpdf failed") : out));
    }
    // QFile::rename does not replace an existing file, so the old target has to go first.
    QFile::remove(target);
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        return failWith(QString("the protected PDF cannot be written to %1").arg(target));
    }
    return true;
}

}  // namespace hd::report
