#include "core/fatal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>

#include "core/data_errors.h"
#include "core/globals.h"
#include "core/init.h"
#include "platform/files/private_files.h"

namespace hd::core {

std::filesystem::path errorLogPath() {
    std::string program = QCoreApplication::instance() ? QCoreApplication::applicationName().toStdString() : "";
    if (program.empty()) program = "hourdesk";
    std::filesystem::path dir = globals().workDir;
    if (dir.empty()) {
        std::error_code ec;
        dir = std::filesystem::current_path(ec);
    }
    // A folder that is not the user's own (the start refuses it) gets no file of the program's.
    if (files::foreignFolder(dir)) return {};
    return dir / (program + "-error.log");
}

void logError(const std::string& where, const std::string& what) {
    try {
        std::string line = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss").toStdString();
        if (QCoreApplication::instance())
            line += " " + QCoreApplication::applicationName().toStdString() + " " +
                    QCoreApplication::applicationVersion().toStdString();
        line += " [" + where + "] " + what + "\n";
        // The log may carry the text of a query: only the user who runs the program reads it.
        // Never through a link, and never waiting on a pipe planted under its name.
        const std::filesystem::path log = errorLogPath();
        int fd = log.empty()
                     ? -1
                     : ::open(log.c_str(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        struct stat st {};
        if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(fd);
            fd = -1;
        }
        if (fd < 0) {
            std::fprintf(stderr, "%s", line.c_str());
            return;
        }
        for (std::string_view rest = line; !rest.empty();) {
            const ssize_t n = ::write(fd, rest.data(), rest.size());
            if (n <= 0) break;
            rest.remove_prefix(static_cast<size_t>(n));
        }
        ::fsync(fd);
        ::close(fd);
    } catch (...) {
    }
}

std::string errorText(std::exception_ptr e) {
    if (!e) return "unknown error";
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return x.what();
    } catch (...) {
        return "unknown error";
    }
}

namespace {
EventErrorPlace g_place = nullptr;
}

void setEventErrorPlace(EventErrorPlace place) {
    g_place = place;
}

bool eventErrorTaken(QObject* receiver, QEvent* event, std::exception_ptr e) {
    if (!g_place) return false;
    try {
        return g_place(receiver, event, e);
    } catch (...) {
        return false;  // the place itself failed: the error goes on to the end
    }
}

int fatalEnd(const std::string& where, std::exception_ptr e, const Tell& tell) {
    static bool shown = false;
    const std::string what = errorText(e);
    logError(where, what);
    if (!shown && tell) {
        shown = true;
        try {
            const std::string log = errorLogPath().empty() ? "stderr" : errorLogPath().string();
            tell(Outcome::warning(globals().english()
                                      ? "The program met an error it cannot handle and will end:\n" + what +
                                            "\nError log: " + log
                                      : "程式發生無法處理的錯誤,即將結束:\n" + what + "\n錯誤記錄檔:" + log));
        } catch (...) {
        }
    }
    try {
        Init0();  // open transactions are rolled back, the files closed
    } catch (...) {
    }
    return kFatalExit;
}

bool guarded(const std::string& what, const std::function<void()>& work, const Tell& tell) {
    try {
        work();
        return true;
    } catch (...) {
        const std::exception_ptr e = std::current_exception();
        const std::string err = errorText(e);
        logError(what, err);
        try {
            // An error from outside the program in the user's words (damage with the backup to
            // restore, the library that cannot be loaded); the program's own as it stands.
            if (tell) tell(Outcome::warning(what + ":" + (isOutsideError(e) ? errorReason(e) : err)));
        } catch (...) {
        }
        return false;
    }
}

}  // namespace hd::core
