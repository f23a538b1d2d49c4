#pragma once
// The last word on an error that nothing else caught: it is shown to the user, written to the error
// log of the working folder, and the program ends in order (data closed, an exit code of its own).
#include <sys/stat.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>

#include "core/outcome.h"
#include "core/press.h"

namespace hd::core {

inline constexpr int kFatalExit = 70;

// <working folder>/<program>-error.log; the current folder while no working folder is set. Empty
// when that folder is not the user's own (files::foreignFolder): the log then goes to standard
// error.
std::filesystem::path errorLogPath();
// Appends a dated line to the error log. Never throws.
void logError(const std::string& where, const std::string& what);
// The text of an exception in flight (inside a catch block) or of `e`.
std::string errorText(std::exception_ptr e);

// An error that reached the top of the program: logged, said through `tell` (once: later ones are
// only logged), the data closed. Returns kFatalExit for the program to end with.
int fatalEnd(const std::string& where, std::exception_ptr e, const Tell& tell);

// Runs `work`; an error it throws is logged and said through `tell` as a warning "<what>:<error>",
// and false comes back. For steps the program can do without.
bool guarded(const std::string& what, const std::function<void()>& work, const Tell& tell);

// The place that takes an error which left an event handler before it ends the program: the form
// framework's (ui/forms/window_errors.h) says an error of the data layer in the window it came from
// and answers true, and the program goes on. nullptr: none is installed.
using EventErrorPlace = bool (*)(QObject* receiver, QEvent* event, std::exception_ptr e);
void setEventErrorPlace(EventErrorPlace place);
// Whether the installed place took the error.
bool eventErrorTaken(QObject* receiver, QEvent* event, std::exception_ptr e);

// The application class of a program: an exception that leaves an event handler or a slot goes to
// the event error place; one it does not take ends in fatalEnd, said through `fatalTell`, and the
// process ends at once with kFatalExit (the windows it came from are in no state to go on).
template <class App>
class GuardedApplication : public App {
public:
    using App::App;
    Tell fatalTell;
    bool notify(QObject* receiver, QEvent* event) override {
        const PressScope press(receiver, event);  // one press of the user: an outage said once in it
        try {
            return App::notify(receiver, event);
        } catch (...) {
            if (eventErrorTaken(receiver, event, std::current_exception())) return true;
            const int code = fatalEnd("event", std::current_exception(), fatalTell);
            std::fflush(nullptr);
            std::_Exit(code);
        }
    }
};

// main() of a program: "--version" prints the name and version and ends; otherwise `run` runs with
// the guarded application, and an error that leaves it, or an event handler, ends in fatalEnd,
// said through `tell` (the program passes ui::showOutcome). Whatever the program makes (data,
// copies, exports, logs) is readable by its own user alone: the umask is 077 from the start.
template <class App, class Run>
int guardedMain(int argc, char** argv, const char* name, const char* version, const Tell& tell, Run run) {
    ::umask(077);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s %s\n", name, version);
            return 0;
        }
    }
    GuardedApplication<App> app(argc, argv);
    app.fatalTell = tell;
    App::setApplicationName(name);
    App::setApplicationVersion(version);
    try {
        return run(static_cast<App&>(app));
    } catch (...) {
        return fatalEnd("main", std::current_exception(), tell);
    }
}

}  // namespace hd::core
