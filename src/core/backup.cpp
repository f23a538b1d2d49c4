#include "core/backup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>

#include "core/datacheck.h"
#include "core/globals.h"
#include "core/mail.h"
#include "core/msgbox.h"
#include "core/settings_file.h"
#include "core/task.h"
#include "platform/db/engine.h"
#include "platform/db/table_use.h"
#include "platform/files/private_files.h"
#include "platform/files/removal.h"
#include "platform/text/cp950.h"

namespace hd::core {

namespace fs = std::filesystem;

namespace {

BackupClock g_clock;
constexpr const char* kMarker = "hdbackup.ok";
constexpr const char* kDataFile = "hourdesk.db";
constexpr const char* kFreeFile = "hdfree.db";

std::string tr(const char* zh, const char* en) {
    return globals().english() ? en : zh;
}

fs::path canon(const fs::path& p) {
    std::error_code ec;
    fs::path a = fs::absolute(p, ec);
    fs::path c = fs::weakly_canonical(a, ec);
    return ec ? a.lexically_normal() : c;
}

// Whether `inner` is `outer` or lies below it (both canonical).
bool within(const fs::path& inner, const fs::path& outer) {
    auto i = inner.begin(), o = outer.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;  // the empty last element of a path ending in '/'
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

bool endsWith(const std::string& s, const char* tail) {
    const size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// Files of the engine that belong to a live database, and the mail password: never copied.
bool neverCopied(const fs::path& p) {
    const std::string name = p.filename().string();
    if (endsWith(name, "-wal") || endsWith(name, "-shm") || endsWith(name, "-journal") ||
        endsWith(name, "-use"))
        return true;
    std::error_code ec;
    return fs::equivalent(p, mailPasswordPath(), ec);
}

bool isSqliteFile(const fs::path& p) {
    char head[16] = {0};
    std::ifstream in(p, std::ios::binary);
    in.read(head, sizeof head);
    return in.gcount() == 16 && std::memcmp(head, "SQLite format 3\0", 16) == 0;
}

void syncPath(const fs::path& p) {
    if (const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The databases this process has open, by file.
db::Database* openDatabase(const fs::path& file) {
    Globals& g = globals();
    std::error_code ec;
    for (db::Database* d : {g.data.get(), g.free.get()})
        if (d && fs::equivalent(file, d->path(), ec)) return d;
    return nullptr;
}

// Takes one copy into a folder that does not hold it yet; the first failure is kept. It runs on
// the worker thread of a task (`task`), so databases are read through their companion connections,
// say how far they are, and stop at a cancel.
struct Copier {
    std::string error;
    TaskControl* task = nullptr;
    bool cancelled = false;
    std::string damaged;  // what the check of the copy of the data file found: the file itself is damaged
    bool finished = false;  // the new copy took the old one's place: done, whatever comes after

    bool fail(const std::string& what) {
        if (error.empty()) error = what;
        return false;
    }
    bool stop() {
        cancelled = true;
        return fail(tr("已取消", "cancelled"));
    }
    bool goOn() { return !(task && task->cancelled()) || stop(); }

    bool plain(const fs::path& src, const fs::path& dst) {
        const int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
        if (in < 0) return fail(src.string() + ": " + std::strerror(errno));
        struct stat st {};
        ::fstat(in, &st);
        // A copy is its user's alone, whatever the file it copies let others do.
        const mode_t mode = (st.st_mode & 0700) | files::kPrivateFileMode;
        const int out = ::open(dst.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (out < 0) {
            const int e = errno;
            ::close(in);
            return fail(dst.string() + ": " + std::strerror(e));
        }
        bool ok = true;
        char buf[1 << 16];
        while (ok && (ok = goOn())) {
            const ssize_t n = ::read(in, buf, sizeof buf);
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR) continue;
                ok = fail(src.string() + ": " + std::strerror(errno));
                break;
            }
            for (ssize_t done = 0; done < n;) {
                const ssize_t w = ::write(out, buf + done, size_t(n - done));
                if (w < 0 && errno == EINTR) continue;
                if (w < 0) {
                    ok = fail(dst.string() + ": " + std::strerror(errno));
                    break;
                }
                done += w;
            }
        }
        if (ok && ::fsync(out) != 0) ok = fail(dst.string() + ": " + std::strerror(errno));
        ::close(out);
        ::close(in);
        return ok;
    }

    // A database through the online backup, then the copy's full check: a sound copy of the
    // pages proves the file sound too, so the data is checked once per backup. A database this
    // process has open is read through its companion connection (the task's thread).
    bool database(const fs::path& src, const fs::path& dst) {
        if (db::Database* live = openDatabase(src)) return database(*live, dst);
        return checked(src.string(), dst, false,
                       [&](const db::CopyProgress& p) { db::openSqlite(src.string())->backupTo(dst.string(), p); });
    }
    bool database(db::Database& live, const fs::path& dst) {
        const bool data = &live == globals().data.get();
        return checked(live.path(), dst, data,
                       [&](const db::CopyProgress& p) { live.companion().backupTo(dst.string(), p); });
    }
    template <class F>
    bool checked(const std::string& what, const fs::path& dst, bool isData, F&& copyInto) {
        try {
            if (task) task->say(tr("備份 ", "Copying ") + fs::path(what).filename().string());
            // The copy's pages count the first half of the bar, the check's the second.
            copyInto([&](long long done, long long total) {
                if (task) task->progress(done, 2 * std::max<long long>(total, 1));
                return !(task && task->cancelled());
            });
            if (task) task->say(tr("檢查備份 ", "Checking the copy of ") + fs::path(what).filename().string());
            const std::string check = db::fullCheckSqlite(dst.string(), task ? task->cancelFlag() : nullptr,
                                                          [&](long long done, long long total) {
                                                              if (task) task->progress(total + done, 2 * total);
                                                          });
            if (check.empty() && task && task->cancelled()) return stop();
            if (check != "ok") {
                if (isData) damaged = check;
                return fail(what + ": " + tr("備份檢查不通過:", "the copy fails its check: ") + check);
            }
        } catch (const std::exception& e) {
            if (task && task->cancelled()) return stop();
            return fail(what + ": " + e.what());
        }
        return true;
    }

    bool file(const fs::path& src, const fs::path& dst) {
        if (src.filename() == SettingsFile::kFileName) {  // it holds the keys: mode 0600
            std::string err;
            return SettingsFile::copy(src, dst, &err) || fail(err);
        }
        if (openDatabase(src) || isSqliteFile(src)) return database(src, dst);
        return plain(src, dst);
    }

    // The files (not the subfolders) of `src`; a missing folder holds none. With the data on a
    // database server, the data folder's copy holds the server's data as its data file.
    bool folder(const fs::path& src, const fs::path& dst) {
        std::error_code ec;
        db::Database* data = globals().data.get();
        const bool server = data && data->onServer() && fs::equivalent(src, globals().dataDir(), ec);
        if (!fs::is_directory(src, ec)) return !server || database(*data, dst / kDataFile);
        for (const fs::directory_entry& e : fs::directory_iterator(src, ec)) {
            std::error_code fe;
            if (!goOn()) return false;
            if (!e.is_regular_file(fe) || neverCopied(e.path())) continue;
            if (server && e.path().filename() == kDataFile)
                continue;  // an old file: the server's data stands
            if (!file(e.path(), dst / e.path().filename())) return false;
        }
        if (ec) return fail(src.string() + ": " + ec.message());
        if (server && !database(*data, dst / kDataFile)) return false;
        syncPath(dst);
        return true;
    }
};

// Takes away a folder of the backups (a copy replaced by a newer one, or one left unfinished): gigabytes
// on a large data file, so on the task's thread, its bar counting the bytes gone.
void clearAway(const fs::path& folder, TaskControl* task, const std::string& what) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(folder, ec))) return;
    if (!task) {
        files::removeCounted(folder);
        return;
    }
    task->say(what);
    files::removeCounted(folder, [task](long long done, long long total) { task->progress(done, total); });
}

// The same from the window's thread: in a task of its own when there is anything to take away.
void clearAwayInTask(const fs::path& folder, const std::string& what) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(folder, ec)))
        runTask(tr("資料備份", "Backup"), [&](TaskControl& t) { clearAway(folder, &t, what); });
}

std::string previousCopy(const fs::path& of) {
    return tr("移除上次的備份 ", "Removing the previous copy ") + of.string();
}
std::string unfinishedCopy(const fs::path& folder) {
    return tr("移除未完成的備份 ", "Removing the unfinished copy ") + folder.string();
}

// The folders of a copy are mode 0700: what they hold is the data itself.
bool makeDir(const fs::path& p) {
    return files::makePrivateFolder(p);
}

// The day folders: a swap that a crash interrupted leaves <day>.old alone; it is the copy. Else
// <day>.old is a copy already replaced, and a <day>.new one left unfinished: both are taken away,
// in a task of their own (called from the window's thread).
void recoverSwap(const fs::path& day, const fs::path& staged) {
    std::error_code ec;
    const fs::path old = day.string() + ".old";
    if (!fs::exists(day, ec) && fs::is_directory(old, ec)) fs::rename(old, day, ec);
    clearAwayInTask(old, previousCopy(day));
    clearAwayInTask(staged, unfinishedCopy(staged));
}

// Replaces `day` with the complete `staged` folder; the copy it replaces goes once the swap is on
// the disk, counted on `task`'s bar.
bool swapIn(const fs::path& staged, const fs::path& day, std::string& error, TaskControl* task) {
    std::error_code ec;
    const fs::path old = day.string() + ".old";
    clearAway(old, task, previousCopy(day));
    const bool hadDay = fs::exists(day, ec);
    if (hadDay) {
        fs::rename(day, old, ec);
        if (ec) {
            error = day.string() + ": " + ec.message();
            return false;
        }
    }
    fs::rename(staged, day, ec);
    if (ec) {
        error = day.string() + ": " + ec.message();
        std::error_code back;
        if (hadDay) fs::rename(old, day, back);
        return false;
    }
    syncPath(day.parent_path());
    if (hadDay) clearAway(old, task, previousCopy(day));
    return true;
}

std::string counter(int done) {
    std::string s;
    for (int i = 1; i <= 7; ++i) s += std::to_string(i) + (i <= done ? ">>" : "--");
    return s + "OK";
}

// The mark of a complete copy: a head line, the time, the time as read, then the files it brought.
std::string markerText(std::time_t t, const std::vector<std::string>& files = {}) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &tm);
    std::string text = "hourdesk backup\n" + std::to_string(static_cast<long long>(t)) + "\n" + when + "\n";
    for (const std::string& f : files) text += f + "\n";
    return text;
}

// The mark of a complete copy written into `folder`; a mark that cannot be written fails the copy.
bool writeMark(Copier& copy, const fs::path& folder, const std::vector<std::string>& files = {}) {
    std::ofstream mark(folder / kMarker);
    mark << markerText(backupNow(), files);
    mark.close();
    bool done = true;
    if (!mark) done = copy.fail((folder / kMarker).string() + tr(": 無法寫入", ": cannot be written"));
    syncPath(folder / kMarker);
    return done;
}

// The files an earlier complete copy brought into `folder`, its mark among them; empty when the
// folder holds no such copy.
std::set<std::string> earlierBackup(const fs::path& folder) {
    std::ifstream in(folder / kMarker);
    std::string line;
    std::set<std::string> files;
    if (!std::getline(in, line) || line != "hourdesk backup") return files;
    for (int i = 0; i < 2 && std::getline(in, line); ++i) {
    }
    files.insert(kMarker);
    while (std::getline(in, line))
        if (!line.empty()) files.insert(line);
    return files;
}

// The time a complete copy was taken, or -1.
long long markerTime(const fs::path& day) {
    std::ifstream in(day / kMarker);
    std::string head, stamp;
    if (!std::getline(in, head) || head != "hourdesk backup" || !std::getline(in, stamp)) return -1;
    if (stamp.empty() || stamp.find_first_not_of("0123456789") != std::string::npos || stamp.size() > 18)
        return -1;
    return std::stoll(stamp);
}

// A target that is, holds or lies in one of the sources would copy a folder onto itself or swap
// away the data being copied. Returns the source it meets, or "".
std::string overlapping(const fs::path& target, const std::vector<fs::path>& sources) {
    const fs::path t = canon(target);
    for (const fs::path& s : sources) {
        const fs::path c = canon(s);
        if (within(t, c) || within(c, t)) return c.string();
    }
    return {};
}

// A file found damaged earlier is never copied over a sound copy; said again, since the user has
// just asked for a copy of it. Otherwise the full check of the copy checks the file.
bool dataSound(const Tell& tell) {
    Globals& g = globals();
    if (!g.data || g.data->writesStopped().empty()) return true;
    tell(Outcome::warning(
        tr("資料檔已損毀,已停止寫入資料,未進行備份,請以備份還原",
           "The data file is damaged and nothing more is written to it: no backup was made")));
    return false;
}

// Runs the copies of one backup in a task; what the check of the data file's copy found damaged is
// said afterwards, on the window's thread. False when the user cancelled.
bool copyInTask(Copier& copy, const std::function<bool()>& steps, const Tell& tell) {
    Globals& g = globals();
    // The companions are made here, on the window's thread; the copies read through them.
    for (db::Database* d : {g.data.get(), g.free.get()})
        if (d) d->companion();
    Task task(tr("資料備份", "Backup"));
    bool ok = false;
    task.run([&](TaskControl& t) {
        copy.task = &t;
        ok = steps();
        copy.task = nullptr;
    });
    if (!copy.damaged.empty()) tell(dataDamaged(copy.damaged));
    if (copy.finished) return ok;
    if (task.cancelled()) copy.stop();
    return ok && !copy.cancelled;
}

Outcome cancelled() {
    return Outcome::info(
        tr("備份已取消,原有的備份保留未動", "The backup was cancelled; the previous copy is kept as it was"));
}

// One backup into the folder of the weekday under the rotation's root, as its steps: each step
// that stops says why and answers false.
class Rotation {
public:
    Rotation(bool cloud, const Tell& tell) : tell_(tell) {
        tell_(Outcome::of(Outcome::Kind::TextNote,
                          tr("備份執行中請稍候......", "Please wait while the backup execution......")));
        place_ = rotationPlace();
        const int day = backupWeekday(backupNow());
        shown_ = cloud ? "[" + place_.root.string() + "]" : place_.root.string();
        dayDir_ = place_.root / std::to_string(day);
        staged_ = place_.root / (std::to_string(day) + ".new");
        step_ = tr("資料整理中>", "Data compilation>");
        settings_ = globals().settingsPath();
    }

    // The folder of the user's own data is there to be made; a named medium must be there.
    bool diskThere() {
        std::error_code ec;
        if (cp950::trim(globals()._xbkdisk).empty()) fs::create_directories(place_.disk, ec);
        if (fs::is_directory(place_.disk, ec)) return true;
        tell_(Outcome::info(tr("設定備份磁碟不存在,請檢查設定",
                               "Setting the backup disk does not exist, check the settings")));
        return false;
    }

    // Nothing is made before the target is known to stay clear of what it copies.
    bool clearOfSources() {
        const Globals& g = globals();
        const std::vector<fs::path> sources = {g.workDir / "rpt", g.workDir / "data", g.workDir / "prg"};
        std::string clash = overlapping(dayDir_, sources);
        if (clash.empty() && within(canon(g.workDir), canon(dayDir_))) clash = canon(g.workDir).string();
        if (clash.empty()) return true;
        tell_(Outcome::warning(tr("備份目錄不可與資料夾 ", "The backup folder may not be, hold or lie in ") +
                               clash + tr(" 重疊,請檢查備份設定:", ", check the backup settings: ") +
                               dayDir_.string()));
        return false;
    }

    // A root not there yet is made, with its seven day folders, once the user says so.
    bool rootMade() {
        const fs::path& root = place_.root;
        std::error_code ec;
        if (fs::exists(root, ec)) return true;
        if (tell_(Outcome::of(
                Outcome::Kind::YesNo,
                tr("備份目錄不存,產生備份目錄", "Backup directory not exist, generate backup directory") +
                    shown_)) != kYes)
            return false;
        bool made = makeDir(root);
        for (int d = 1; d <= 7 && made; ++d) made = makeDir(root / std::to_string(d));
        if (!made) tell_(cannotMake());
        return made;
    }

    // The new copy is built beside the day's folder, which a crash in an earlier swap may have left
    // aside.
    bool staged() {
        recoverSwap(dayDir_, staged_);
        std::error_code ec;
        if (makeDir(staged_ / "rpt") && makeDir(staged_ / "data") && makeDir(staged_ / "prg")) return true;
        fs::remove_all(staged_, ec);
        tell_(cannotMake());
        return false;
    }

    // The copies in a task; a copy that failed or was cancelled keeps last week's.
    bool copied() {
        if (copyInTask(copy_, [this] { return copyOnTask(); }, tell_)) return true;
        if (copy_.cancelled) {
            tell_(cancelled());
            return false;
        }
        tell_(Outcome::info(shown_ +
                            tr("資料被暫用或是檔案不存在，請確定其他人都退出系統或檢查目錄",
                               "Data temporary file not exist, make sure that other people have to exit the "
                               "system or check the "
                               "directory") +
                            "\n" + error_ + "\n" +
                            tr("原有的備份保留未動", "The previous copy is kept as it was")));
        return false;
    }

    void sayDone() {
        tell_(Outcome::info(
            tr("備份完成,請離開系統,重新進入!", "Backup is complete,please leave the system,re-enter!") +
            std::string("\n") + tr("備份位置:", "Backup folder: ") + dayDir_.string()));
    }

private:
    static Outcome cannotMake() {
        return Outcome::warning(
            tr("備份目錄無法產生,請確認權限或磁碟空間是否足夠",
               "Backup directory can not generate,please check authority or disk space is "
               "sufficient"));
    }

    // On the task's thread: the counted steps, the mark, the swap. The swap and the clearing away
    // of a copy (gigabytes of files) go on the task's thread too.
    bool copyOnTask() {
        bool done = copyFiles();
        if (done && !copy_.task->cancelled()) done = markAndSwapIn();
        // Nothing of a copy that did not take its place stays; last week's is as it was.
        if (!copy_.finished || !done) clearAway(staged_, copy_.task, unfinishedCopy(staged_));
        if (error_.empty()) error_ = copy_.error;
        return done;
    }

    // 1 to 3 made the new folders; 4 the free tables; 5 to 7 the three folders; then the settings.
    bool copyFiles() {
        for (int k = 0; k <= 7; ++k)
            if (!copyStep(k)) return false;
        return true;
    }

    bool copyStep(int k) {
        const Globals& g = globals();
        // From the task's thread: its window and the text window say it.
        tell_(Outcome::of(Outcome::Kind::TextNote, step_ + counter(k)));
        copy_.task->progress(k, 8);
        std::error_code fe;
        switch (k) {
            case 3:
                return !fs::exists(g.workDir / kFreeFile, fe) ||
                       copy_.file(g.workDir / kFreeFile, staged_ / kFreeFile);
            case 4:
                return copy_.folder(g.workDir / "rpt", staged_ / "rpt");
            case 5:
                return copy_.folder(g.workDir / "data", staged_ / "data");
            case 6:
                return copy_.folder(g.workDir / "prg", staged_ / "prg");
            case 7:
                return !fs::exists(settings_, fe) || copy_.file(settings_, staged_ / SettingsFile::kFileName);
            default:
                return true;
        }
    }

    // The mark of a complete copy, then the copy in the day folder's place.
    bool markAndSwapIn() {
        const bool done = writeMark(copy_, staged_);
        syncPath(staged_);
        error_ = copy_.error;
        if (!done) return false;
        copy_.finished = true;
        return swapIn(staged_, dayDir_, error_, copy_.task);
    }

    const Tell& tell_;
    RotationPlace place_;
    std::string shown_;
    fs::path dayDir_, staged_;
    std::string step_;
    fs::path settings_;
    Copier copy_;
    std::string error_;
};

bool rotate(bool cloud, const Tell& tell) {
    Rotation rotation(cloud, tell);
    if (!rotation.diskThere()) return false;
    // A damaged data file must never replace a sound copy.
    if (!dataSound(tell)) return false;
    if (!rotation.clearOfSources()) return false;
    if (!rotation.rootMade()) return false;
    if (!rotation.staged()) return false;
    if (!rotation.copied()) return false;
    rotation.sayDone();
    return true;
}

// Clears the place of a lost data file. A file with content is kept aside with its log (which may
// hold its last commits); the log files of a file that went are not the new file's: left beside it
// they would be replayed into it.
void setAside(const fs::path& dataFile) {
    std::error_code ec;
    const std::string file = dataFile.string();
    if (fs::exists(dataFile, ec) && fs::file_size(dataFile, ec) > 0) {
        char stamp[32];
        const std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &tm);
        const std::string kept = file + ".lost-" + stamp;
        fs::rename(dataFile, kept, ec);
        fs::rename(file + "-wal", kept + "-wal", ec);
    } else {
        fs::remove(dataFile, ec);
    }
    for (const char* tail : {"-wal", "-shm", "-journal"}) fs::remove(file + tail, ec);
}

std::string withSlash(std::string s) {
    if (!s.empty() && s.back() != '/') s += '/';
    return s;
}

// Moves the staged files over the target's and the target's other files away (its folders stay):
// what the target held is left in `staged`, to be taken away counted.
bool replaceFiles(const fs::path& staged, const fs::path& target, std::string& error) {
    std::error_code ec;
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(staged, ec)) {
        const fs::path to = target / e.path().filename();
        std::error_code re;
        files::replaceKeepingOld(e.path(), to, re);
        if (re) {
            error = to.string() + ": " + re.message();
            return false;
        }
        names.insert(e.path().filename().string());
    }
    for (const fs::directory_entry& e : fs::directory_iterator(target, ec)) {
        std::error_code fe;
        if (e.is_regular_file(fe) && !e.is_symlink(fe) && !names.count(e.path().filename().string())) {
            fs::rename(e.path(), staged / e.path().filename(), fe);
            if (fe) fs::remove(e.path(), fe);
        }
    }
    syncPath(target);
    return true;
}

// The mark names what this backup brought into `staged`, so the next one erases them without asking.
bool markWhatCame(Copier& copy, const fs::path& staged) {
    std::error_code fe;
    std::vector<std::string> files;
    for (const fs::directory_entry& e : fs::directory_iterator(staged, fe))
        files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    return writeMark(copy, staged, files);
}

// On the task's thread: the folder and what comes with it into `staged`, the mark, then the files
// moved over the target's (its old data file let go here, on the task's thread); a cancel before
// leaves the target's files as they were: the new ones were only beside them.
bool copyFolderOnTask(Copier& copy, const fs::path& source, const fs::path& staged, const fs::path& target,
                      std::string& error) {
    const Globals& g = globals();
    std::error_code fe, fq;
    bool done = copy.folder(source, staged);
    // The data folder of this installation comes with its free tables, as the system's did.
    if (done && fs::equivalent(source, g.dataDir(), fq) && fs::exists(g.workDir / kFreeFile, fe))
        done = copy.file(g.workDir / kFreeFile, staged / kFreeFile);
    // The working folder as the source has brought the settings file already.
    if (done && fs::exists(g.settingsPath(), fe) && !fs::exists(staged / SettingsFile::kFileName, fe))
        done = copy.file(g.settingsPath(), staged / SettingsFile::kFileName);
    if (done) done = markWhatCame(copy, staged);
    error = copy.error;
    if (done && !copy.task->cancelled()) {
        copy.finished = true;
        done = replaceFiles(staged, target, error);
    }
    clearAway(staged, copy.task, copy.finished && done ? previousCopy(target) : unfinishedCopy(staged));
    return done;
}

// The copy of `source` (`src` as the user typed it) in a task, staged beside the target's files and
// moved over them, then what came of it; a copy that failed or was cancelled leaves them as they were.
bool copyFolderInto(const fs::path& source, const fs::path& target, const std::string& src,
                    const Tell& tell) {
    const fs::path staged = target / ".hdbackup.new";
    clearAwayInTask(staged, unfinishedCopy(staged));
    Copier copy;
    bool ok = makeDir(staged) || copy.fail(staged.string() + ": " + tr("無法建立", "cannot be made"));
    std::string error;
    ok = ok && copyInTask(copy, [&] { return copyFolderOnTask(copy, source, staged, target, error); }, tell);
    if (!ok && copy.cancelled) {
        tell(cancelled());
        return false;
    }
    if (error.empty()) error = copy.error;
    if (!ok) {
        tell(Outcome::info(src + "資料被暫用，請確定其他人都退出系統\n" + error));
        return false;
    }
    tell(Outcome::info("資料庫備份完成，請重新進入系統"));
    return true;
}

}  // namespace

void setBackupClock(BackupClock clock) {
    g_clock = std::move(clock);
}

std::time_t backupNow() {
    return g_clock ? g_clock() : std::time(nullptr);
}

int backupWeekday(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm.tm_wday == 0 ? 7 : tm.tm_wday;
}

RotationPlace rotationPlace() {
    Globals& g = globals();
    std::string dir(cp950::trim(g._xbkdir));
    if (!dir.empty() && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
    g._xbkdir = dir;
    std::replace(dir.begin(), dir.end(), '\\', '/');
    while (!dir.empty() && dir.front() == '/') dir.erase(0, 1);  // under the medium, never its own root
    const std::string disk(cp950::trim(g._xbkdisk));
    RotationPlace p;
    p.disk = disk.empty() ? defaultBackupDisk() : fs::path(disk);
    p.root = (dir.empty() ? p.disk : p.disk / dir) / g.programCode();
    return p;
}

fs::path defaultBackupDisk() {
    QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (home.isEmpty()) home = QDir::homePath() + "/.local/share";
    return fs::path(home.toStdString()) / "hourdesk";
}

fs::path pbackupDefaultTarget() {
    return rotationPlace().root / "BAK";
}

bool backup7(const Tell& tell) {
    return rotate(false, tell);
}
bool backupcld(const Tell& tell) {
    return rotate(true, tell);
}

bool pbackupRun(const std::string& sourceText, const std::string& targetText, const Tell& tell) {
    Globals& g = globals();
    if (tell(Outcome::noFirst("請確定其他人員已離開系統，以免造成資料的流失")) != kYes) return false;
    const std::string src(cp950::trim(sourceText)), dst(cp950::trim(targetText));
    if (src.empty() || dst.empty()) {
        tell(Outcome::warning("目錄不可為空白，請輸入"));
        return false;
    }
    const fs::path source = withSlash(src), target = withSlash(dst);
    std::error_code ec;
    if (!fs::is_directory(source, ec)) {
        tell(Outcome::warning("資料庫來源目錄不存在，請先建立"));
        return false;
    }
    if (!fs::is_directory(target, ec)) {
        tell(Outcome::warning("資料庫存放目錄不存在，請先建立"));
        return false;
    }
    if (!overlapping(target, {source}).empty()) {
        tell(Outcome::warning("資料存放目錄不可與資料庫來源目錄相同,也不可在其中或包含它,以免資料被覆蓋"));
        return false;
    }
    // The working folder's own files (its layouts, site scripts, data) are never a target's.
    if (within(canon(target), canon(g.workDir))) {
        tell(Outcome::warning("資料存放目錄不可在系統資料夾 " + canon(g.workDir).string() +
                              " 之內,以免系統檔案被覆蓋,請選擇其他資料夾"));
        return false;
    }
    // Files that an earlier backup did not bring are erased only when the user says so.
    {
        const std::set<std::string> earlier = earlierBackup(target);
        long long foreign = 0;
        for (const fs::directory_entry& e : fs::directory_iterator(target, ec)) {
            std::error_code fe;
            if (e.is_regular_file(fe) && !e.is_symlink(fe) && !earlier.count(e.path().filename().string()))
                ++foreign;
        }
        if (foreign > 0 &&
            tell(Outcome::noFirst("資料存放目錄 " + target.string() + " 有 " + std::to_string(foreign) +
                                  " 個檔案不是先前的備份,備份時將被刪除或取代,確定繼續?")) != kYes)
            return false;
    }
    std::error_code eq;
    if (fs::equivalent(source, g.dataDir(), eq) && !dataSound(tell)) return false;
    return copyFolderInto(source, target, src, tell);
}

std::string latestBackup() {
    const RotationPlace place = rotationPlace();
    std::string best;
    long long bestTime = -1;
    for (int d = 1; d <= 7; ++d) {
        const fs::path day = place.root / std::to_string(d);
        std::error_code ec;
        const long long t = markerTime(day);
        if (t > bestTime && fs::is_regular_file(day / "data" / kDataFile, ec)) {
            bestTime = t;
            best = day.string();
        }
    }
    return best;
}

bool restoreDataFile(const fs::path& backupFolder, const fs::path& dataFile, std::string* error) {
    auto fail = [&](const std::string& e) {
        if (error) *error = e;
        return false;
    };
    const fs::path from = backupFolder / "data" / kDataFile;
    std::error_code ec;
    if (!fs::is_regular_file(from, ec)) return fail(from.string() + tr(" 不存在", " does not exist"));
    db::TableUse use(dataFile.string());
    if (auto holder = use.acquireExclusive(""))
        return fail(dataFile.string() + tr(" 正由其他程式使用中:", " is in use by ") + holder->describe());
    const fs::path tmp = dataFile.string() + ".restore";
    fs::remove(tmp, ec);
    // The check and the copy on a thread of their own, the window showing how far they are.
    Task task(tr("由備份還原", "Restoring from the backup"));
    try {
        std::string check;
        const bool done = task.run([&](TaskControl& t) {
            t.say(tr("檢查備份 ", "Checking the backup ") + from.string());
            check = db::fullCheckSqlite(from.string(), t.cancelFlag(),
                                        [&](long long n, long long total) { t.progress(n, 2 * total); });
            if (t.cancelled() || check != "ok") return;
            t.say(tr("還原 ", "Restoring ") + from.string());
            db::openSqlite(from.string())->backupTo(tmp.string(), [&](long long n, long long total) {
                t.progress(total + n, 2 * std::max<long long>(total, 1));
                return !t.cancelled();
            });
        });
        if (!done) {
            fs::remove(tmp, ec);
            return fail(tr("已取消,資料檔未變更", "cancelled; the data file is as it was"));
        }
        if (check != "ok")
            return fail(from.string() + tr(": 備份檢查不通過:", ": the copy fails its check: ") + check);
    } catch (const std::exception& e) {
        fs::remove(tmp, ec);
        if (task.cancelled()) return fail(tr("已取消,資料檔未變更", "cancelled; the data file is as it was"));
        return fail(from.string() + ": " + e.what());
    }
    setAside(dataFile);
    fs::rename(tmp, dataFile, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return fail(dataFile.string() + ": " + ec.message());
    }
    syncPath(dataFile.parent_path());
    return true;
}

LostData lostDataFile(const fs::path& dataFile) {
    std::error_code ec;
    if (!fs::exists(dataFile, ec)) return LostData::Missing;
    if (fs::is_regular_file(dataFile, ec) && fs::file_size(dataFile, ec) == 0) return LostData::Empty;
    return LostData::None;
}

bool holdsNoneOf(db::Database& data, const db::Catalogue& catalogue) {
    for (const db::TableDef& t : catalogue.tables())
        if (data.hasTable(t.name)) return false;
    return !catalogue.tables().empty();
}

bool answerLostDataFile(const fs::path& dataFile, LostData kind, const std::string& latest, Outcome* said,
                        const Tell& tell) {
    Globals& g = globals();
    // The start ends: what ends it is said (the user who chose to leave is told nothing more).
    auto quit = [&](const Outcome& why) {
        if (said) *said = why;
        tell(why);
        return false;
    };
    const std::string what = dataFile.string() + (kind == LostData::Missing ? tr(" 不存在", " is missing")
                                                                            : tr(" 是空的", " is empty"));
    const std::string head = tr("資料檔 ", "The data file ") + what +
                             tr(",但本資料夾已使用過(設定檔 sysinit.ovl 存在),這不是新的安裝。",
                                ", but this folder has been used (its settings file sysinit.ovl exists): "
                                "this is not a new installation.");
    if (!messageDrawer()) return quit(Outcome::warning(head));  // nobody to ask: nothing is decided alone
    for (;;) {
        if (!latest.empty()) {
            // Enter (or a box left unanswered) leaves the system: nothing is replaced by it.
            Outcome box = Outcome::of(
                Outcome::Kind::YesNoCancel,
                head + "\n" + tr("是: 由最近的備份還原 ", "Yes: restore the latest backup ") + latest + "\n" +
                    tr("否: 以空白資料檔重新開始", "No: start again with an empty data file") + "\n" +
                    tr("取消: 離開系統", "Cancel: leave the system"));
            box.lastReady = true;
            const int answer = tell(box);
            if (answer == kYes) {
                std::string err;
                if (restoreDataFile(latest, dataFile, &err)) {
                    tell(Outcome::info(
                        tr("資料檔已由備份還原:", "The data file was restored from the backup: ") + latest));
                    return true;
                }
                tell(Outcome::warning(tr("資料檔無法由備份還原:", "The data file could not be restored: ") +
                                      err));
                continue;
            }
            if (answer != kNo) return false;  // the user leaves
        } else {
            if (tell(Outcome::noFirst(
                    head + tr("也找不到可還原的備份。", " No backup to restore from was found.") + "\n" +
                    tr("是: 以空白資料檔重新開始", "Yes: start again with an empty data file") + "\n" +
                    tr("否: 離開系統", "No: leave the system"))) != kYes)
                return false;
        }
        const bool sure = tell(Outcome::noFirst(tr(
            "確定以空白資料檔開始?所有資料與帳號都將從零開始。開機碼將停用:第一個帳號要在系統管理員於 "
            "sysinit.ovl "
            "設定新的開機碼 (_xbootcode) 之後才能建立",
            "Start with an empty data file? All data and accounts start from nothing. The bootstrap code is "
            "switched off: the first account can be made once an administrator sets a new one (_xbootcode) "
            "in "
            "sysinit.ovl"))) == kYes;
        if (!sure) continue;
        break;
    }
    std::error_code ec;
    db::TableUse use(dataFile.string());
    if (auto holder = use.acquireExclusive(""))
        return quit(Outcome::warning(dataFile.string() + tr(" 正由其他程式使用中:", " is in use by ") +
                                     holder->describe()));
    // Whoever is at the counter could otherwise make a manager account with the known code. The
    // code goes first: a settings file that cannot be written leaves the data file where it was.
    SettingsValues edited = g;
    edited._xbootcode.clear();
    std::string err;
    if (!SettingsFile::update(g.settingsPath(), g, edited, {{}, {&SettingsValues::_xbootcode}, {}}, &err))
        return quit(Outcome::warning(
            tr("設定檔無法寫入,開機碼無法停用:", "The settings file cannot be written: ") + err));
    setAside(dataFile);
    return true;
}

}  // namespace hd::core
