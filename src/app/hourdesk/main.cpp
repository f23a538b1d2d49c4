// hourdesk: the cashier and back office. It works in the folder that is current when it starts.
#include <QApplication>
#include <QIcon>
#include <QTimer>

#include "app/hourdesk/program.h"
#include "core/fatal.h"
#include "core/globals.h"
#include "hd_version.h"
#include "ui/dialogs/message_drawer.h"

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

}  // namespace

int main(int argc, char** argv) {
    // The provider's portal shows its page through a module loaded only when it first opens; the
    // engine in it needs the windows' contexts shared from the application's start.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    hd::ui::QtMessageDrawer drawer;  // before the program: a last error is shown through it too
    return hd::core::guardedMain<QApplication>(argc, argv, "hourdesk", HD_VERSION, [&](QApplication& app) {
        QApplication::setWindowIcon(QIcon(":/icons/hourdesk.svg"));
        hd::core::setMessageDrawer(&drawer);
        quitAfter(app);
        return hd::app::runHourdesk(app);
    });
}
