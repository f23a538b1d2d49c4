// A program whose error nothing catches: in a slot ("slot") or in main ("main").
#include <QCoreApplication>
#include <QTimer>
#include <cstring>
#include <stdexcept>

#include "core/fatal.h"
#include "core/globals.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const bool inSlot = std::strcmp(argv[2], "slot") == 0;
    hd::core::globals().workDir = argv[1];
    return hd::core::guardedMain<QCoreApplication>(argc, argv, "fatalchild", "1", [&](QCoreApplication& app) {
        if (!inSlot) throw std::runtime_error("broken in main");
        QTimer::singleShot(0, &app, [] { throw std::runtime_error("broken in a slot"); });
        return app.exec();
    });
}
