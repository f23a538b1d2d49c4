// The web page module: Qt WebEngine behind the WebPage interface of ui/web/web_page.h, built as a
// plugin of its own so that only a process that opens a page loads the engine.
#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTimer>
#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "ui/web/web_page.h"

namespace {

// Set before the engine first starts. The engine reaches only the addresses its pages ask for: no
// background, update, reporting or prefetch traffic. Its sandbox cannot run as root, and only
// there is it switched off.
void prepareEngine() {
    static const bool done = [] {
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        for (const char* f : {"--disable-background-networking", "--disable-component-update",
                              "--disable-domain-reliability", "--disable-sync", "--no-pings",
                              "--dns-prefetch-disable", "--disable-breakpad", "--disable-gpu"})
            if (!flags.contains(f)) flags += QByteArray(flags.isEmpty() ? "" : " ") + f;
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
        if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        return true;
    }();
    (void)done;
}

// One profile for the process, kept in memory only: nothing of the provider's site is written to
// disk.
QWebEngineProfile* profile() {
    static QWebEngineProfile* p = new QWebEngineProfile(qApp);
    return p;
}

class View : public QWebEngineView, public hd::ui::WebPage {
public:
    explicit View(QWidget* parent) : QWebEngineView(parent) {
        auto* page = new QWebEnginePage(profile(), this);
        page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        page->settings()->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        // A page that cannot be reached shows the system's own page, not the engine's.
        page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        setPage(page);
        // A peer that takes the connection and never answers would leave the page blank for minutes:
        // the load is ended after the program's wait.
        wait_.setSingleShot(true);
        connect(&wait_, &QTimer::timeout, this, [this] { stop(noAnswer); });
        connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
            const bool own = info.url().scheme() == "data";  // the system's own page
            if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
                if (own) return;
                stopped_ = false;
                address_ = info.url().toString();
                if (waitMs > 0) wait_.start(waitMs);
                if (loading) loading(address_);
                return;
            }
            if (own) {
                if (loaded) loaded(false);
                return;
            }
            wait_.stop();
            if (stopped_) return;  // the load ended here: the system's page says why
            if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus) {
                if (loaded) loaded(true);
            } else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus) {
                showError(info.url().toString(), info.errorString());
            }
        });
        connect(page, &QWebEnginePage::renderProcessTerminated, this,
                [this](QWebEnginePage::RenderProcessTerminationStatus, int code) {
                    showError(address_, QString("render process ended (%1)").arg(code));
                });
    }
    QWidget* widget() override { return this; }
    void open(const QString& address) override {
        address_ = address;
        const QUrl url(address);
        if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https")) {
            showError(address, "http:// / https://");
            return;
        }
        load(url);
    }
    void stop(const QString& reason) override {
        wait_.stop();
        stopped_ = true;
        QWebEngineView::stop();
        showError(address_, reason);
    }
    void pageText(const std::function<void(const QString&)>& done) override { page()->toPlainText(done); }

protected:
    // A link that asks for a new window opens in this one.
    QWebEngineView* createWindow(QWebEnginePage::WebWindowType) override { return this; }

private:
    void showError(const QString& address, const QString& reason) {
        wait_.stop();
        const QString html = errorPage ? errorPage(address, reason) : reason.toHtmlEscaped();
        // A data address of its own: a link on it leads back to the web.
        setHtml(html, QUrl());
    }
    QString address_;
    QTimer wait_;
    bool stopped_ = false;
};

class Module : public QObject, public hd::ui::WebPageModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID HD_WEB_PAGE_MODULE_IID)
    Q_INTERFACES(hd::ui::WebPageModule)
public:
    hd::ui::WebPage* create(QWidget* parent, QString* why) override {
        // The engine shares its contexts with the windows: the program asks for that before its
        // application starts; without it the engine would bring the process down.
        if (!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts)) {
            if (why) *why = "Qt::AA_ShareOpenGLContexts was not set before the application started";
            return nullptr;
        }
        const QString helper =
            QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + "/QtWebEngineProcess";
        if (qEnvironmentVariableIsEmpty("QTWEBENGINEPROCESS_PATH") && !QFileInfo::exists(helper)) {
            if (why) *why = helper + " is missing";
            return nullptr;
        }
        prepareEngine();
        return new View(parent);
    }
};

}  // namespace

#include "web_view.moc"
