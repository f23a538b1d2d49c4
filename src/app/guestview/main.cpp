// guestview: the customer display on the second monitor. It works in the folder of hourdesk.
#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/init.h"
#include "display/startup.h"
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
    // Scripted runs (tests) have nobody to answer a box: messages go to standard error instead.
    hd::ui::QtMessageDrawer drawer;
    if (!qEnvironmentVariableIsSet("HD_HEADLESS_MESSAGES")) hd::core::setMessageDrawer(&drawer);

    auto init = hd::core::Init1(std::filesystem::current_path(), hd::core::Program::Guestview);
    if (!init.ok) return 1;
    int rc = hd::display::runGuestview(HD_VERSION);
    hd::core::Init0();
    return rc;
}
