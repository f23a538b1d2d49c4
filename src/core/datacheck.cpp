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

namespace {

// Writes stopped on the program's data, so that the damage does not spread; false when they had
// stopped already.
bool stopDataWrites() {
    Globals& g = globals();
    if (!g.data || !g.data->writesStopped().empty()) return false;
    g.data->stopWrites(g.english() ? "The data file is damaged: nothing more is written to it"
                                   : "資料檔已損毀,已停止寫入資料,請以備份還原");
    return true;
}

// The problems as the user reads them: the first, without the statement the engine met it in,
// and how many more there are.
std::string firstProblem(const std::string& problems, bool en) {
    // The check heads its list with the database it checked ("*** in database main ***").
    std::string rest = problems;
    while (rest.rfind("***", 0) == 0 && rest.find('\n') != std::string::npos)
        rest.erase(0, rest.find('\n') + 1);
    std::string first = rest.substr(0, rest.find('\n'));
    if (const size_t at = first.find(" ["); at != std::string::npos && first.back() == ']') first.erase(at);
    const long more = static_cast<long>(std::count(rest.begin(), rest.end(), '\n'));
    if (more > 0)
        first += en ? " (and " + std::to_string(more) + " more)" : "(另有 " + std::to_string(more) + " 項)";
    return first;
}

std::string damageText(const std::string& problems, const std::string& lead) {
    const bool en = globals().english();
    std::filesystem::path backup;
    try {
        if (startupHooks().latestBackup) backup = startupHooks().latestBackup();
    } catch (const std::exception& e) {
        logError("latest backup", e.what());
    }
    const Globals& g = globals();
    // A write refused because writes stopped names no new problem.
    const bool stopped = g.data && !g.data->writesStopped().empty() &&
                         (problems == g.data->writesStopped() || problems == "writes stopped");
    std::string text =
        !lead.empty() ? lead
        : en ? "The data file is damaged. Nothing more is written to it, so that the damage does not spread."
             : "資料檔已損毀,為免損害擴大,已停止寫入資料。";
    if (!stopped) text += (en ? "\nCheck: " : "\n檢查結果:") + firstProblem(problems, en);
    if (!backup.empty())
        text += en ? "\nEnd the program and restore the latest backup: " + backup.string()
                   : "\n請結束本系統,以最近的備份還原:" + backup.string();
    else
        text += en ? "\nNo backup was found to restore: call your system support."
                   : "\n找不到可還原的備份,請洽系統維護人員。";
    return text;
}

}  // namespace

Outcome dataDamaged(const std::string& problems) {
    logError("data check", problems);
    if (!stopDataWrites() && globals().data) return {};  // said once
    return Outcome::warning(damageText(problems, {}));
}

std::string damageMet(const std::string& problems, const std::string& lead) {
    stopDataWrites();
    return damageText(problems, lead);
}

}  // namespace hd::core
