// hourdesk: the cashier and back office.
#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "hd_version.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("hourdesk %s\n", HD_VERSION);
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("hourdesk");
    QApplication::setApplicationVersion(HD_VERSION);
    QApplication::setWindowIcon(QIcon(":/icons/hourdesk.svg"));
    QLabel first(QStringLiteral("hourdesk %1").arg(HD_VERSION));
    first.setAlignment(Qt::AlignCenter);
    first.resize(640, 400);
    first.show();
    // HD_QUIT_AFTER_MS lets scripted runs prove that the event loop is reached and left cleanly.
    if (int ms = qEnvironmentVariableIntValue("HD_QUIT_AFTER_MS"); ms > 0)
        QTimer::singleShot(ms, &app, &QApplication::quit);
    return app.exec();
}
