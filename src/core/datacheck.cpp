/*
 * Finds damage in the program's data file and the station's own file, stops writes to the damaged
 * one and words the warning. startDataCheck runs the full check on a worker thread, which leaves
 * its result in the shared Check and posts deliver() to the application's thread; finishDataCheck
 * waits for that result, and cancelDataCheck discards it. A generation number keeps a result that
 * was cancelled from being told. Damage met in other ways, by a failed action, a quick check or a
 * log left behind, goes through the same functions for stopping writes and building the text.
 */
#include "core/datacheck.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

#include "core/fatal.h"
#include "core/globals.h"
#include "core/init.h"
#include "core/structure.h"
#include "platform/db/left_log.h"
#include "platform/files/capped_file.h"

namespace hd::core {

namespace {

// One file checked: the data file, or the station's own file (hdfree.db).
struct Found {
    std::string path;
    bool station = false;
    std::string problems;  // "ok" when sound
    std::string error;     // the check could not run
};

// The worker uses only `cancel`, `m` and `outcome`: the flag is atomic and the outcome is guarded
// by the mutex. `worker`, `tell` and `generation` have no lock, so they must stay with the thread
// that starts, finishes and cancels the check.
struct Check {
    std::mutex m;
    std::thread worker;
    std::atomic<bool> cancel{false};
    std::optional<std::vector<Found>> outcome;
    Tell tell;  // how damage found is said
    unsigned generation = 0;
    ~Check() {
        // A std::thread destroyed while still joinable ends the program, so the worker is told to
        // stop and waited for.
        cancel = true;
        if (worker.joinable()) worker.join();
    }
};

Check& check() {
    static Check c;
    return c;
}

// Says what the finished check of generation `gen` found (on the program's thread), of each file
// the program still has open.
void deliver(unsigned gen) {
    Check& c = check();
    // A call posted by a cancelled check can still arrive: posted with generation 3, it finds 4
    // here and says nothing.
    if (gen != c.generation) return;
    // Joined before the lock is taken: the worker needs the same mutex to store its result, and
    // waiting for it with the lock held would never end. For finishDataCheck this is the wait for
    // the check itself.
    if (c.worker.joinable()) c.worker.join();
    std::optional<std::vector<Found>> o;
    {
        std::lock_guard<std::mutex> lock(c.m);
        // The swap leaves the shared outcome empty, so when finishDataCheck has told the result,
        // the call still queued for the same generation finds nothing to repeat.
        o.swap(c.outcome);
    }
    if (!o) return;
    Globals& g = globals();
    for (const Found& f : *o) {
        db::Database* open = f.station ? g.free.get() : g.data.get();
        // The file may have been closed, or another opened in its place, while the check ran; its
        // result must not stop writes on a different file.
        if (!open || open->path() != f.path) continue;
        // A check that could not run proves no damage: it is logged, and neither stops writes nor
        // warns the user.
        if (!f.error.empty()) {
            logError("data check", f.path + ": " + f.error);
        } else if (!f.problems.empty() && f.problems != "ok") {
            const Outcome said = f.station ? stationDamaged(f.problems) : dataDamaged(f.problems);
            // Empty when this damage was already told.
            if (said && c.tell) c.tell(said);
        }
    }
}

}  // namespace

void startDataCheck(Tell tell) {
    // Ends an earlier check first: assigning to a thread that is still joinable would end the
    // program. It also raises the generation, which is why `gen` is read only afterwards.
    cancelDataCheck();
    Globals& g = globals();
    std::vector<Found> files;
    if (g.data) files.push_back({g.data->path(), false, {}, {}});
    if (g.free && !g.free->onServer()) files.push_back({g.free->path(), true, {}, {}});
    if (files.empty()) return;
    Check& c = check();
    // cancelDataCheck has just set the flag; it must be cleared before the thread starts, or the
    // new check would give up at once.
    c.cancel = false;
    c.tell = std::move(tell);
    const unsigned gen = c.generation;
    c.worker = std::thread([files = std::move(files), gen]() mutable {
        for (Found& f : files) {
            try {
                // The full check: a row missing from an index would otherwise stay unseen while
                // searches by that index miss it. Its own thread and connection keep the counter free.
                f.problems = db::fullCheckFile(f.path, &check().cancel);
            } catch (const std::exception& e) {
                // An exception that left the thread's function would end the program, so it is
                // carried back as text for deliver() to log.
                f.error = e.what();
            }
            // A cancelled check stores no outcome at all, not even for files already done.
            if (check().cancel) return;
        }
        {
            std::lock_guard<std::mutex> lock(check().m);
            check().outcome = std::move(files);
        }
        // The result is stored before the call is posted. Without an application object nothing is
        // posted, and the result waits for finishDataCheck.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [gen] { deliver(gen); }, Qt::QueuedConnection);
    });
}

void finishDataCheck() { deliver(check().generation); }

// Returns only when the worker has ended, so the caller may then close or replace the files. The
// outcome is cleared after the join, since the worker could still store one before it.
void cancelDataCheck() {
    Check& c = check();
    c.cancel = true;
    if (c.worker.joinable()) c.worker.join();
    ++c.generation;
    std::lock_guard<std::mutex> lock(c.m);
    c.outcome.reset();
}

namespace {

// Writes stopped on `d` (with why), so that damage does not spread; false when there is none open,
// or they had stopped already.
bool stopWritesOn(db::Database* d, const char* en, const char* zh) {
    // The text of the stop doubles as its flag, so the first reason given is kept.
    if (!d || !d->writesStopped().empty()) return false;
    d->stopWrites(globals().english() ? en : zh);
    return true;
}

// The same on the program's data.
bool stopDataWrites() {
    return stopWritesOn(globals().data.get(), "The data file is damaged: nothing more is written to it",
                        "資料檔已損毀,已停止寫入資料,請以備份還原");
}

// The problems as the user reads them: the first, without the statement the engine met it in,
// and how many more there are.
std::string firstProblem(const std::string& problems, bool en) {
    // The check heads its list with the database it checked ("*** in database main ***").
    std::string rest = problems;
    // A heading with no line after it is kept, so that there is still something to show. With a
    // heading and two problems below it, the heading goes, the first problem is shown and the one
    // line break left gives "(and 1 more)".
    while (rest.rfind("***", 0) == 0 && rest.find('\n') != std::string::npos)
        rest.erase(0, rest.find('\n') + 1);
    std::string first = rest.substr(0, rest.find('\n'));
    // Cuts from the first " [" when the line ends in "]": "malformed [SELECT 1]" becomes
    // "malformed".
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
        // The hook may be unset or may throw. Either way the text goes on as if there were no
        // backup, because the warning of damage must still reach the user.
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

namespace {

std::filesystem::path latestBackupFolder() {
    try {
        if (startupHooks().latestBackup) return startupHooks().latestBackup();
    } catch (const std::exception& e) {
        logError("latest backup", e.what());
    }
    return {};
}

// A `lead` takes the place of the opening sentence only; the check's finding and the advice on
// what to do still follow it.
std::string stationText(const std::string& path, const std::string& problems, const std::string& lead) {
    const bool en = globals().english();
    const std::filesystem::path file(path);
    std::string text =
        !lead.empty() ? lead
        : en          ? "The station's own file " + path +
                   " (the failed sign-ins, the audit log and the customer display's exchange) is damaged. "
                   "Nothing more is written to it, so that the damage does not spread."
             : "本工作站的資料檔 " + path +
                   "(登入失敗的次數、異動記錄與客戶顯示的交換資料)已損毀,為免損害擴大,已停止寫入。";
    if (!problems.empty()) text += (en ? "\nCheck: " : "\n檢查結果:") + firstProblem(problems, en);
    const std::filesystem::path backup = latestBackupFolder();
    std::error_code ec;
    // An empty backup path stays empty: joined with the file name it would give a bare
    // "hdfree.db", which could be the damaged file itself in the current folder.
    const std::filesystem::path copy = backup.empty() ? backup : backup / file.filename();
    // The form with an error code does not throw; a copy that cannot be examined counts as none,
    // and the user is told to move the file away instead.
    if (!copy.empty() && std::filesystem::is_regular_file(copy, ec))
        text += en ? "\nEnd the program and put the copy of the latest backup in its place: " + copy.string()
                   : "\n請結束本系統,以最近備份中的這個檔案還原:" + copy.string();
    else
        text +=
            en ? "\nEnd the program and move the file elsewhere to keep it: the next start makes a new one "
                 "(its counts and audit log begin anew)."
               : "\n請結束本系統,把這個檔案移到別處保存:下次啟動時本系統會建立新檔("
                 "登入失敗的次數與異動記錄從頭開始)。";
    return text;
}

// The same on the station's file.
bool stopStationWrites() {
    return stopWritesOn(globals().free.get(),
                        "The station's own file is damaged: nothing more is written to it",
                        "本工作站的資料檔已損毀,已停止寫入");
}

}  // namespace

Outcome stationDamaged(const std::string& problems, const std::string& path) {
    // Logged each time, even when the user has been told and nothing is returned.
    logError("data check", problems);
    Globals& g = globals();
    // stopStationWrites also gives false when no station file is open. That case has not been told
    // yet, so it goes on to the warning, with the given path or the usual place in the work
    // folder.
    if (!stopStationWrites() && g.free) return {};  // said once
    return Outcome::warning(stationText(!path.empty() ? path
                                        : g.free      ? g.free->path()
                                                      : (g.workDir / "hdfree.db").string(),
                                        problems, {}));
}

Outcome stationFileTrouble() {
    Globals& g = globals();
    const std::string path = g.free ? g.free->path() : (g.workDir / "hdfree.db").string();
    const bool en = g.english();
    // Asked first: once writes are stopped the cause is known, and the file need not be checked
    // again.
    if (g.free && !g.free->writesStopped().empty())
        return Outcome::warning(
            (en ? "Nothing more is written to " + path + ": " : "本工作站的資料檔 " + path + " 已停止寫入:") +
            g.free->writesStopped());
    try {
        const std::string found = db::quickCheckFile(path);
        // This cannot come back empty: an open file whose writes were stopped has returned above,
        // and with none open stationDamaged warns in any case.
        if (found != "ok") return stationDamaged(found, path);
        if (g.free && g.free->readOnly()) return Outcome::warning(cannotWriteText(path));
    } catch (const std::exception& e) {
        logError("station file", path + ": " + e.what());
        // Damage can also show as an exception from the check. Other errors are only logged here
        // and lead to the "in use" message below.
        if (const auto* x = dynamic_cast<const db::DbError*>(&e); x && x->kind == db::DbError::Kind::Corrupt)
            return stationDamaged(e.what(), path);
    }
    return Outcome::warning(
        en ? "The station's own file " + path +
                 " is in use by another program of this station: end it, or try again shortly"
           : "本工作站的資料檔 " + path + " 正由本工作站的其他程式使用中:請結束該程式,或稍後再試");
}

// Must run before the engine opens the file, while the log is still there. Nothing is returned
// when no log was left; a failed copy is not thrown but noted in the result, so the damage found
// is still reported.
std::optional<KeptLog> keepLeftLog(const std::filesystem::path& file) {
    std::optional<db::LogCheck> left = db::leftLog(file);
    if (!left) return std::nullopt;
    KeptLog kept;
    kept.damage = left->damage;
    if (left->bytes == 0) return kept;  // no file to copy (a pipe or a device has the log's name)
    // The log and its index as they were left: the engine reads the log once and, when the file is
    // closed, removes it.
    try {
        const std::filesystem::path dir = newCopyFolder(kLeftLogCopies);
        for (const std::filesystem::path& from : {db::logOf(file), db::logIndexOf(file)}) {
            files::CappedFile in;
            // A file that cannot be opened, such as an index that is not there, is passed over.
            if (!in.open(from, std::uintmax_t{1} << 42)) continue;
            const std::filesystem::path to = dir / from.filename();
            // O_EXCL refuses a name that already exists and O_NOFOLLOW a symbolic link, so no
            // other file is overwritten; 0600 leaves the copy to this user alone.
            const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (fd < 0)
                throw std::runtime_error("cannot create " + to.string() + ": " + std::strerror(errno));
            bool ok = true;
            for (std::string chunk; ok && (chunk.clear(), in.read(chunk, 1 << 20)) > 0;)
                for (std::string_view rest = chunk; ok && !rest.empty();) {
                    // write() may take less than it is given: if 1,000,000 of 1,048,576 bytes go
                    // out, the loop comes round for the other 48,576.
                    const ssize_t n = ::write(fd, rest.data(), rest.size());
                    ok = n > 0;
                    if (ok) rest.remove_prefix(static_cast<size_t>(n));
                }
            // The copy counts only when nothing was left unread and fsync has put it on the disk.
            ok = ok && !in.unread() && ::fsync(fd) == 0;
            ::close(fd);
            if (!ok) throw std::runtime_error("cannot copy " + from.string() + " to " + to.string());
            // Set by the log alone, once it is complete. If the index fails after it, the log's
            // copy is still named to the user.
            if (from == db::logOf(file)) kept.copy = to;
        }
        // Older copies go only after the new one is complete; a failure above skips this and
        // leaves them.
        dropOldCopies(kLeftLogCopies);
    } catch (const std::exception& e) {
        kept.notCopied = e.what();
        logError("left log", file.string() + ": " + e.what());
    }
    if (!kept.damage.empty()) logError("left log", file.string() + ": " + kept.damage);
    return kept;
}

Outcome logDamaged(const std::filesystem::path& file, const KeptLog& kept, bool station) {
    // A log left behind in good order is no reason to warn or to stop writes.
    if (kept.damage.empty()) return {};
    const bool en = globals().english();
    const std::string log = db::logOf(file).filename().string();
    std::string lead =
        en ? "The " + std::string(station ? "station's own file " : "data file ") + file.string() +
                 " was not closed in order, and its log " + log +
                 " is damaged: changes saved before cannot be read back, and are not in the file. Nothing "
                 "more is "
                 "written to it, so that nothing repeats what was lost (a document's number among them)."
           : std::string(station ? "本工作站的資料檔 " : "資料檔 ") + file.string() +
                 " 上次未正常關閉,它的交易記錄檔 " + log +
                 " 已損毀:先前已存檔的變更無法讀回,不在檔案中。為免與遺失的資料重複(如單據號碼),已停止寫入。";
    lead += kept.copy.empty()
                ? (en ? "\nThe log could not be kept: " + kept.notCopied
                      : "\n交易記錄檔無法留存:" + kept.notCopied)
                : (en ? "\nThe log as it was found is kept in " + kept.copy.parent_path().string()
                      : "\n交易記錄檔已原樣留存於 " + kept.copy.parent_path().string());
    if (station) {
        // The result is not looked at: unlike stationDamaged, this warns even if writes had
        // already stopped, because the lost changes are news of their own.
        stopStationWrites();
        return Outcome::warning(stationText(file.string(), "log: " + kept.damage, lead));
    }
    return Outcome::warning(damageMet("log: " + kept.damage, lead));
}

Outcome dataDamaged(const std::string& problems) {
    logError("data check", problems);
    // False also means that no data is open; the warning is then still given. Only damage on open
    // data whose writes had already stopped stays unsaid.
    if (!stopDataWrites() && globals().data) return {};  // said once
    return Outcome::warning(damageText(problems, {}));
}

// Gives its text each time, unlike dataDamaged: errorReason needs a reason for each action that
// fails, not just the first.
std::string damageMet(const std::string& problems, const std::string& lead) {
    stopDataWrites();
    return damageText(problems, lead);
}

}  // namespace hd::core
