// A program whose error nothing catches: in a slot ("slot") or in main ("main"); or one that makes
// a file and ends ("file").
#include <QCoreApplication>
#include <QTimer>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

#include "core/fatal.h"
#include "core/globals.h"
#include "ui/forms/show_outcome.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const bool inSlot = std::strcmp(argv[2], "slot") == 0;
    hd::core::globals().workDir = argv[1];
    return hd::core::guardedMain<QCoreApplication>(
        argc, argv, "fatalchild", "1", &hd::ui::showOutcome, [&](QCoreApplication& app) {
            if (std::strcmp(argv[2], "file") == 0) {  // a file made with no mode of its own
                std::ofstream(std::string(argv[1]) + "/made.txt") << "made";
                return 0;
            }
            if (!inSlot) throw std::runtime_error("broken in main");
            QTimer::singleShot(0, &app, [] { throw std::runtime_error("broken in a slot"); });
            return app.exec();
        });
}
