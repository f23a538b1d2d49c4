// hourdesk: the cashier and back office. It works in the folder that is current when it starts.
#include <QApplication>
#include <QIcon>
#include <QString>
#include <QTimer>
#include <cstring>
#include <filesystem>

#include "app/hourdesk/program.h"
#include "core/fatal.h"
#include "core/globals.h"
#include "core/init.h"
#include "core/named/advanced.h"
#include "core/settings_file.h"
#include "hd_version.h"
#include "platform/text/cp950.h"
#include "ui/dialogs/message_drawer.h"
#include "ui/forms/first_paint.h"
#include "ui/forms/fonts_ahead.h"
#include "ui/forms/show_outcome.h"

namespace {

// HD_QUIT_AFTER_MS lets scripted runs prove that the program gets through its start and leaves the
// event loop cleanly: every so many milliseconds a box on screen is closed, or, with none, the
// program ends.
void quitAfter(QApplication& app) {
    const int ms = qEnvironmentVariableIntValue("HD_QUIT_AFTER_MS");
    if (ms <= 0) return;
    auto* t = new QTimer(&app);
    QObject::connect(t, &QTimer::timeout, &app, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
        else
            QApplication::exit(0);
    });
    t->start(ms);
}

// HD_QUIT_AT_LOGIN lets a benchmark time the start: the program ends once the login window has
// been painted for the first time.
void quitAtLogin(QApplication& app) {
    if (qEnvironmentVariableIsEmpty("HD_QUIT_AT_LOGIN")) return;
    struct Watch : QObject {
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Paint && !done_) {
                auto* w = qobject_cast<QWidget*>(o);
                if (w && std::strcmp(w->window()->metaObject()->className(), "hd::settings::Getpass") == 0) {
                    done_ = true;
                    QTimer::singleShot(0, [] { QApplication::exit(0); });
                }
            }
            return false;
        }
        bool done_ = false;
    };
    app.installEventFilter(new Watch);
}

// The provider's portal shows its page through a module loaded only when it first opens; the
// engine in it needs the windows' GL contexts shared from the application's start. Making that
// shared context loads the GL driver, most of a start's time and memory, so it is asked for only
// where the portal can open: a station whose settings in the working folder name the provider's
// web address (6/99-148). A station given the address later shows the portal in the browser, as
// where the engine is missing, until its next start.
bool portalPossible() {
    hd::core::SettingsValues v;
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    if (ec) return true;
    hd::core::SettingsFile::load(here / hd::core::SettingsFile::kFileName, v);
    // The page opens only an http(s) address; a new site's zero-filled string names none.
    const QString base =
        QString::fromStdString(hd::settings::text(hd::settings::named::einvoiceAddress, v.flags));
    return base.startsWith("http://", Qt::CaseInsensitive) || base.startsWith("https://", Qt::CaseInsensitive);
}

}  // namespace

int main(int argc, char** argv) {
    hd::ui::FontsAhead fonts;
    std::error_code ec;
    if (const std::filesystem::path here = std::filesystem::current_path(ec); !ec)
        hd::core::readDataAhead(here);
    if (portalPossible()) QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    hd::ui::QtMessageDrawer drawer;  // before the program: a last error is shown through it too
    return hd::core::guardedMain<QApplication>(
        argc, argv, "hourdesk", HD_VERSION, &hd::ui::showOutcome, [&](QApplication& app) {
            // The windows' icon is drawn from its SVG once the first window has been painted: the start
            // does not wait for it.
            hd::ui::afterFirstPaint(nullptr,
                                    [] { QApplication::setWindowIcon(QIcon(":/icons/hourdesk.svg")); });
            // Scripted runs (tests) have nobody to answer a box: messages go to standard error
            // instead, each answered with its first button.
            if (!qEnvironmentVariableIsSet("HD_HEADLESS_MESSAGES")) hd::core::setMessageDrawer(&drawer);
            quitAfter(app);
            quitAtLogin(app);
            return hd::app::runHourdesk(app);
        });
}
