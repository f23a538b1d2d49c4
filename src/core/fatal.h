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

namespace hd::core {

inline constexpr int kFatalExit = 70;

// <working folder>/<program>-error.log; the current folder while no working folder is set.
std::filesystem::path errorLogPath();
// Appends a dated line to the error log. Never throws.
void logError(const std::string& where, const std::string& what);
// The text of an exception in flight (inside a catch block) or of `e`.
std::string errorText(std::exception_ptr e);

// An error that reached the top of the program: logged, shown (once: later ones are only logged),
// the data closed. Returns kFatalExit for the program to end with.
int fatalEnd(const std::string& where, std::exception_ptr e);

// Runs `work`; an error it throws is logged and said as "W<what>:<error>", and false comes back.
// For steps the program can do without.
bool guarded(const std::string& what, const std::function<void()>& work);

// The application class of a program: an exception that leaves an event handler or a slot ends in
// fatalEnd, and the process ends at once with kFatalExit (the windows it came from are in no state
// to go on).
template <class App>
class GuardedApplication : public App {
public:
    using App::App;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return App::notify(receiver, event);
        } catch (...) {
            const int code = fatalEnd("event", std::current_exception());
            std::fflush(nullptr);
            std::_Exit(code);
        }
    }
};

// main() of a program: "--version" prints the name and version and ends; otherwise `run` runs with
// the guarded application, and an error that leaves it ends in fatalEnd. Whatever the program makes
// (data, copies, exports, logs) is readable by its own user alone: the umask is 077 from the start.
template <class App, class Run>
int guardedMain(int argc, char** argv, const char* name, const char* version, Run run) {
    ::umask(077);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s %s\n", name, version);
            return 0;
        }
    }
    GuardedApplication<App> app(argc, argv);
    App::setApplicationName(name);
    App::setApplicationVersion(version);
    try {
        return run(static_cast<App&>(app));
    } catch (...) {
        return fatalEnd("main", std::current_exception());
    }
}

}  // namespace hd::core
