// Draws the pictures the sales screen ships with into a folder (resources/jpg of the checkout):
// the background pos.jpg with every touch area's button, the banner hkbanner.jpg and the member
// photo NOPHOTO.PNG. Run again after the layout's places change.
#include <QGuiApplication>
#include <cstdio>

#include "cashier/layout.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    namespace layout = hd::cashier::layout;
    const bool ok = layout::defaultBackground().save(dir + "/pos.jpg", "JPG", 92) &&
                    layout::defaultBanner().save(dir + "/hkbanner.jpg", "JPG", 92) &&
                    layout::defaultPhoto().save(dir + "/NOPHOTO.PNG", "PNG");
    return ok ? 0 : 1;
}
