// guestview: the customer display on the second monitor. It works in the folder of hourdesk.
#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QTimer>
#include <filesystem>

#include "core/fatal.h"
#include "core/init.h"
#include "hd_version.h"
#include "ui/dialogs/message_drawer.h"

namespace {

int run(QApplication& app) {
    auto init = hd::core::Init1(std::filesystem::current_path(), hd::core::Program::Guestview);
    if (!init.ok) {
        hd::core::Init0();
        return 1;
    }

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

}  // namespace

int main(int argc, char** argv) {
    hd::ui::QtMessageDrawer drawer;  // before the program: a last error is shown through it too
    return hd::core::guardedMain<QApplication>(argc, argv, "guestview", HD_VERSION, [&](QApplication& app) {
        QApplication::setWindowIcon(QIcon(":/icons/guestview.svg"));
        hd::core::setMessageDrawer(&drawer);
        return run(app);
    });
}
