#include "platform/report/desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <mutex>

namespace hd::report {

namespace {

std::mutex& openerMutex() {
    static std::mutex m;
    return m;
}
FileOpener& opener() {
    static FileOpener f;
    return f;
}

// The desktop's opener (xdg-open) on a file or folder: taken when it ends well, or when it still
// runs after a few seconds, the program it started holding the file. A desktop with no program for
// the kind of file makes it end in failure at once, which a detached start would not see.
bool desktopTakes(const QString& target) {
    auto* p = new QProcess;
    p->setProgram("xdg-open");
    p->setArguments({target});
    p->setStandardInputFile(QProcess::nullDevice());
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    p->start();
    bool taken = false;
    if (!p->waitForStarted(3000)) {
        taken = QDesktopServices::openUrl(QUrl::fromLocalFile(target));  // no xdg-open: Qt's own way
    } else if (!p->waitForFinished(3000)) {
        QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
        return true;
    } else {
        taken = p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0;
    }
    delete p;
    return taken;
}

}  // namespace

void setFileOpener(FileOpener f) {
    std::lock_guard lock(openerMutex());
    opener() = std::move(f);
}

bool openWithDesktop(const QString& path, const OpenRequest& request) {
    FileOpener f;
    {
        std::lock_guard lock(openerMutex());
        f = opener();
    }
    if (f) return f(path, request);
    if (!QFileInfo::exists(path)) return false;
    return desktopTakes(QFileInfo(path).absoluteFilePath());
}

bool excelopen(const QString& path, int gridMode) {
    OpenRequest r;
    r.kind = OpenRequest::Kind::Spreadsheet;
    r.gridMode = gridMode;
    return openWithDesktop(path, r);
}

bool wordopen(const QString& path) {
    OpenRequest r;
    r.kind = OpenRequest::Kind::WordProcessor;
    return openWithDesktop(path, r);
}

bool openFolder(const QString& folder) {
    OpenRequest r;
    r.kind = OpenRequest::Kind::Folder;
    return openWithDesktop(folder, r);
}

}  // namespace hd::report
