#include "core/datacheck.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

#include "core/fatal.h"
#include "core/globals.h"
#include "core/init.h"

namespace hd::core {

namespace {

struct Found {
    std::string problems;  // "ok" when sound
    std::string error;     // the check could not run
};

struct Check {
    std::mutex m;
    std::thread worker;
    std::atomic<bool> cancel{false};
    std::optional<Found> outcome;
    Tell tell;  // how damage found is said
    std::string path;
    unsigned generation = 0;
    ~Check() {
        cancel = true;
        if (worker.joinable()) worker.join();
    }
};

Check& check() {
    static Check c;
    return c;
}

// Says what the finished check of generation `gen` found (on the program's thread).
void deliver(unsigned gen) {
    Check& c = check();
    if (gen != c.generation) return;
    if (c.worker.joinable()) c.worker.join();
    std::optional<Found> o;
    {
        std::lock_guard<std::mutex> lock(c.m);
        o.swap(c.outcome);
    }
    if (!o) return;
    Globals& g = globals();
    if (!g.data || g.data->path() != c.path) return;
    if (!o->error.empty()) logError("data check", o->error);
    else if (!o->problems.empty() && o->problems != "ok") {
        const Outcome said = dataDamaged(o->problems);
        if (said && c.tell) c.tell(said);
    }
}

}  // namespace

void startDataCheck(Tell tell) {
    cancelDataCheck();
    Globals& g = globals();
    if (!g.data) return;
    Check& c = check();
    c.cancel = false;
    c.tell = std::move(tell);
    c.path = g.data->path();
    const unsigned gen = c.generation;
    c.worker = std::thread([path = c.path, gen] {
        Found o;
        try {
            // The full check: a row missing from an index would otherwise stay unseen while
            // searches by that index miss it. Its own thread and connection keep the counter free.
            o.problems = db::fullCheckFile(path, &check().cancel);
        } catch (const std::exception& e) {
            o.error = e.what();
        }
        if (check().cancel) return;
        {
            std::lock_guard<std::mutex> lock(check().m);
            check().outcome = std::move(o);
        }
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [gen] { deliver(gen); }, Qt::QueuedConnection);
    });
}

void finishDataCheck() { deliver(check().generation); }

void cancelDataCheck() {
    Check& c = check();
    c.cancel = true;
    if (c.worker.joinable()) c.worker.join();
    ++c.generation;
    std::lock_guard<std::mutex> lock(c.m);
    c.outcome.reset();
}

Outcome dataDamaged(const std::string& problems) {
    Globals& g = globals();
    const bool en = g.english();
    logError("data check", problems);
    if (g.data) {
        if (!g.data->writesStopped().empty()) return {};  // said once
        g.data->stopWrites(en ? "The data file is damaged: nothing more is written to it"
                              : "資料檔已損毀,已停止寫入資料,請以備份還原");
    }
    std::filesystem::path backup;
    try {
        if (startupHooks().latestBackup) backup = startupHooks().latestBackup();
    } catch (const std::exception& e) {
        logError("latest backup", e.what());
    }
    std::string first = problems.substr(0, problems.find('\n'));
    const long more = static_cast<long>(std::count(problems.begin(), problems.end(), '\n'));
    if (more > 0) first += en ? " (and " + std::to_string(more) + " more)" : "(另有 " + std::to_string(more) + " 項)";
    std::string text =
        en ? "The data file is damaged. Nothing more is written to it, so that the damage does not spread.\nCheck: " +
                 first
           : "資料檔已損毀,為免損害擴大,已停止寫入資料。\n檢查結果:" + first;
    if (!backup.empty())
        text += en ? "\nEnd the program and restore the latest backup: " + backup.string()
                   : "\n請結束本系統,以最近的備份還原:" + backup.string();
    else
        text += en ? "\nNo backup was found to restore: call your system support."
                   : "\n找不到可還原的備份,請洽系統維護人員。";
    return Outcome::warning(text);
}

}  // namespace hd::core
