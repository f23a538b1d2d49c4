// main() of the window tests that run as the program does: the program's guarded application, so
// an error of the data layer that leaves an event handler is said in its window (the window error
// place), not thrown through Qt.
#include <gtest/gtest.h>

#include <QApplication>

#include "core/fatal.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_errors.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    hd::core::GuardedApplication<QApplication> app(argc, argv);
    app.fatalTell = &hd::ui::showOutcome;
    hd::ui::installWindowErrorPlace();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
