#pragma once
// A web page inside a window (the provider's portal). The browser engine is not part of the
// program: it lives in the module `libhdwebpage.so` beside it, a Qt plugin over Qt WebEngine,
// loaded the first time a page is made, so that starting the program does not pay for it.
//
// A page goes only to http and https addresses. An address of another kind, one that cannot be
// reached, one that has not begun to answer within the program's network wait (net::kAnswerWaitMs)
// and a load the user stops show a page of the system's own that names the address and says why.
#include <QString>
#include <QWidget>
#include <QtPlugin>
#include <functional>

namespace hd::ui {

class WebPage {
public:
    virtual ~WebPage() = default;
    // The control, a child of the parent it was made for (which owns it).
    virtual QWidget* widget() = 0;
    virtual void open(const QString& address) = 0;
    // Ends the load under way: the system's page says `reason` of its address.
    virtual void stop(const QString& reason) = 0;
    // The text of the page as it shows now, handed to `done` once the engine has it.
    virtual void pageText(const std::function<void(const QString&)>& done) = 0;
    // As a page of the web begins to load (an address opened, a link followed): its address.
    std::function<void(const QString& address)> loading;
    // After each page: true when the address answered, false when the system's own page stands.
    std::function<void(bool reached)> loaded;
    // The system's page for an address that cannot be shown: HTML from the address and the reason.
    std::function<QString(const QString& address, const QString& reason)> errorPage;
    // How long a page may take to begin answering (0: no limit), and the reason then shown.
    int waitMs = 0;
    QString noAnswer;
};

// What the module offers: one factory. The interface id carries a version; a module of another
// version is not loaded.
class WebPageModule {
public:
    virtual ~WebPageModule() = default;
    // nullptr with `why` when the engine cannot run in this process.
    virtual WebPage* create(QWidget* parent, QString* why) = 0;
};

// A page control made by the module, with the system's own error page; nullptr with `why` when the
// module is missing or the engine cannot run here. The module is looked for beside the program,
// then in the folder setWebPageFolder named.
WebPage* makeWebPage(QWidget* parent, QString* why = nullptr);
// Whether the module has been loaded in this process (it stays loaded once it has).
bool webPageModuleLoaded();
// A further folder to look in (tests: the build's program folder); "" for none.
void setWebPageFolder(const QString& folder);
// The system's page for an address that cannot be shown (the English texts with 0/97 '!').
QString webErrorPage(const QString& address, const QString& reason);
// The wait a page is given (tests: a shorter one); 0 restores the program's network wait.
void setWebPageWaitMs(int ms);
int webPageWaitMs();

}  // namespace hd::ui

#define HD_WEB_PAGE_MODULE_IID "hourdesk.WebPageModule/2"
Q_DECLARE_INTERFACE(hd::ui::WebPageModule, HD_WEB_PAGE_MODULE_IID)
