#include "platform/report/desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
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
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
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
