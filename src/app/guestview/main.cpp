// guestview: the customer display on the second monitor. It works in the folder of hourdesk.
#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/init.h"
#include "hd_version.h"
#include "ui/dialogs/message_drawer.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("guestview %s\n", HD_VERSION);
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("guestview");
    QApplication::setApplicationVersion(HD_VERSION);
    QApplication::setWindowIcon(QIcon(":/icons/guestview.svg"));
    hd::ui::QtMessageDrawer drawer;
    hd::core::setMessageDrawer(&drawer);

    auto init = hd::core::Init1(std::filesystem::current_path(), hd::core::Program::Guestview);
    if (!init.ok) return 1;

    // The display form comes with the visit metering; until then a plain window stands in.
    QLabel display(QStringLiteral("guestview %1 — 客戶顯示畫面尚未建置").arg(HD_VERSION));
    display.setObjectName("scr2");
    display.setAlignment(Qt::AlignCenter);
    display.resize(800, 480);
    display.show();
    if (int ms = qEnvironmentVariableIntValue("HD_QUIT_AFTER_MS"); ms > 0)
        QTimer::singleShot(ms, &app, [] { QApplication::exit(0); });
    int rc = app.exec();
    hd::core::Init0();
    return rc;
}
