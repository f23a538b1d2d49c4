/*
 * Makes web pages through a plugin that is looked for when the first page is asked for, so a
 * process that opens none does not load it. `makeWebPage()` gets the module, has it create the
 * page, then hands the page its error text builder and its wait. The module, the extra folder and
 * the wait are shared by the whole process.
 */
#include "ui/web/web_page.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

#include "core/globals.h"
#include "platform/net/wait_limit.h"

namespace hd::ui {

namespace {

const char* const kModuleFile = "libhdwebpage.so";

QString g_folder;
WebPageModule* g_module = nullptr;
int g_waitMs = 0;

QString tr2(const char* zh, const char* en) {
    return QString::fromUtf8(core::globals().english() ? en : zh);
}

// The module, loaded once for the process (its loader is kept: the engine must not go while a
// page may still be open).
WebPageModule* loadedModule(QString* why) {
    // Only a success is remembered: after a failure the next call searches again, so a folder set
    // in between still counts. Once the module is loaded, a new folder has no effect.
    if (g_module) return g_module;
    QStringList folders{QCoreApplication::applicationDirPath()};
    if (!g_folder.isEmpty() && !folders.contains(g_folder)) folders << g_folder;
    QStringList tried;
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(kModuleFile);
        if (!QFileInfo::exists(path)) {
            tried << path;
            continue;
        }
        auto* loader = new QPluginLoader(path, qApp);
        if (auto* m = qobject_cast<WebPageModule*>(loader->instance())) {
            g_module = m;
            return m;
        }
        // A file that exists but does not load is listed with its error, a missing one by its path
        // alone; the search then goes on to the next folder.
        tried << path + ": " + loader->errorString();
        delete loader;
    }
    if (why) *why = tr2("網頁元件無法載入:", "The web page module cannot be loaded: ") + tried.join("; ");
    return nullptr;
}

}  // namespace

WebPage* makeWebPage(QWidget* parent, QString* why) {
    WebPageModule* m = loadedModule(why);
    if (!m) return nullptr;
    QString reason;
    WebPage* page = m->create(parent, &reason);
    if (!page) {
        if (why) *why = reason;
        return nullptr;
    }
    // These are set before the caller gets the page, because opening an address may need them at
    // once. A later `setWebPageWaitMs()` does not reach a page already made.
    page->errorPage = webErrorPage;
    page->waitMs = webPageWaitMs();
    // Rounded up, so that a short wait is not told as 0 s: 500 ms gives 1, 1500 gives 2, 2000
    // stays 2.
    const int seconds = (page->waitMs + 999) / 1000;
    page->noAnswer = core::globals().english()
                         ? QString("the address did not answer within %1 s").arg(seconds)
                         : QString("網址在 %1 秒內沒有回應").arg(seconds);
    return page;
}

void setWebPageWaitMs(int ms) {
    g_waitMs = ms;
}

int webPageWaitMs() {
    // Zero or less brings back the default wait.
    return g_waitMs > 0 ? g_waitMs : net::kAnswerWaitMs;
}

bool webPageModuleLoaded() {
    return g_module != nullptr;
}

void setWebPageFolder(const QString& folder) {
    g_folder = folder;
}

QString webErrorPage(const QString& address, const QString& reason) {
    const QString shown = address.isEmpty() ? tr2("(空白)", "(blank)") : address.toHtmlEscaped();
    // Only a web address gets the link to try again; a blank one or another scheme would be
    // refused again by `open()`. Escaping covers double quotes too, so the address cannot end the
    // `href` early.
    const bool web = address.startsWith("http://") || address.startsWith("https://");
    QString html =
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" +
        tr2("無法開啟網頁", "The page cannot be opened") +
        "</title></head><body style=\"font-family:sans-serif;margin:32px;font-size:20px\"><h2>" +
        tr2("無法連上加值中心網頁", "The service provider's page cannot be reached") + "</h2><p>" +
        tr2("網址:", "Address: ") + "<b>" + shown + "</b></p><p>" + tr2("原因:", "Reason: ") +
        reason.toHtmlEscaped() + "</p><p>" +
        tr2("請檢查網路連線,或進階設定電子發票頁的「[08]電子發票上傳網站位址」。",
            "Check the network, or the e-invoice upload address ([08]) in the advanced settings.") +
        "</p>";
    if (web)
        html += "<p><a href=\"" + address.toHtmlEscaped() + "\">" + tr2("重新連線", "Try again") + "</a></p>";
    return html + "</body></html>";
}

}  // namespace hd::ui
