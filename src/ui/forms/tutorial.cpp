/*
 * Turns a form set name into a local page path, or checks a web address, and hands it to the
 * desktop or to the replacement held in g_open. Both openers return that last step's answer.
 */
#include "ui/forms/tutorial.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "core/globals.h"
#include "core/msgbox.h"

namespace hd::ui {

namespace {
std::function<bool(const QString&)> g_open;
}

void setUrlOpener(std::function<bool(const QString& path)> open) {
    g_open = std::move(open);
}

bool openTutorial(const QString& formSetName) {
    QString path =
        QString::fromStdString((core::globals().workDir / "swf").string()) + "/" + formSetName + ".htm";
    if (!QFileInfo::exists(path)) {
        core::msgbox(("S教學頁面" + path + "不存在").toStdString());
        return false;
    }
    if (g_open) return g_open(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool openWebAddress(const QString& address) {
    const QUrl url(address);
    // Tested ahead of g_open, so a replacement opener never receives a refused address.
    if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https")) return false;
    if (g_open) return g_open(address);
    return QDesktopServices::openUrl(url);
}

}  // namespace hd::ui
