#include "core/init.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>

#include "core/auditlog.h"
#include "core/backup.h"
#include "core/data_errors.h"
#include "core/datacheck.h"
#include "core/fatal.h"
#include "core/free_tables.h"
#include "core/globals.h"
#include "core/named/basic.h"
#include "core/platform_utils.h"
#include "core/structure.h"
#include "core/tables.h"
#include "platform/db/engine.h"
#include "platform/db/left_log.h"
#include "platform/db/server.h"
#include "platform/files/capped_file.h"
#include "platform/files/private_files.h"

namespace hd::core {

namespace {
StartupHooks g_hooks;
const db::Catalogue* g_dataCatalogue = nullptr;
namespace fs = std::filesystem;

// The backups the settings name, each a tree of the system's own: bak/ of the working folder (the
// consoles' copies and their dated folders) and the weekly rotation's root on its medium (its day
// folders, the cloud backup's copies and the backup form's default target R/BAK); with no medium
// set, the user's own backup folder whole.
std::vector<fs::path> backupTrees() {
    const RotationPlace place = rotationPlace();
    const bool ownMedium = place.disk == defaultBackupDisk();
    return {globals().workDir / "bak", ownMedium ? place.disk : place.root};
}

// Every folder and file of the tree at `root` that belongs to this user; links are neither
// followed nor changed.
std::vector<fs::path> treeOf(const fs::path& root) {
    std::vector<fs::path> out;
    auto ours = [](const fs::path& p) {
        struct stat st {};
        return ::lstat(p.c_str(), &st) == 0 && !S_ISLNK(st.st_mode) && st.st_uid == ::geteuid() &&
               (S_ISDIR(st.st_mode) || S_ISREG(st.st_mode));
    };
    if (!ours(root) || !fs::is_directory(root)) return out;
    out.push_back(root);
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec))
        if (ours(it->path())) out.push_back(it->path());
    return out;
}

bool within(const fs::path& p, const fs::path& root) {
    const fs::path rel = p.lexically_normal().lexically_relative(root.lexically_normal());
    return !rel.empty() && *rel.begin() != "..";
}

// A folder used before this system kept its data private may still let others read it: the
// folders, the data files and the backups lose every permission of the group and of others, and
// the start says so once, listing what it changed (a backup folder with the count of its folders
// and files). A temporary folder outside the working folder is not the system's to change.
void keepFolderToOwner(const std::vector<fs::path>& folders, const Tell& tell) {
    const Globals& g = globals();
    const std::vector<fs::path> trees = backupTrees();
    auto inTree = [&](const fs::path& p) {
        return std::any_of(trees.begin(), trees.end(), [&](const fs::path& t) { return within(p, t); });
    };
    std::vector<fs::path> paths;
    for (const fs::path& d : folders)
        if (within(d, g.workDir) && d != d.root_path() && !inTree(d)) paths.push_back(d);
    std::error_code ec;
    for (const fs::path& dir : {g.dataDir(), g.workDir})
        for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
            std::error_code fe;
            const std::string name = e.path().filename().string();
            if (!e.is_regular_file(fe) || e.is_symlink(fe)) continue;
            if (dir == g.dataDir() || name.rfind("hdfree.db", 0) == 0 ||
                name.rfind(SettingsFile::kFileName, 0) == 0)
                paths.push_back(e.path());
        }
    std::vector<std::string> now, failed, theirs;
    auto tightened = [&](const fs::path& p) {
        std::string why;
        switch (files::keepToOwner(p, &why)) {
            case files::Tightened::Now:
                return true;
            case files::Tightened::Failed:
                failed.push_back(why);
                return false;
            case files::Tightened::NotOurs: {
                // Another user's entry keeps its mode; it is named when others may read it.
                struct stat st {};
                if (::lstat(p.c_str(), &st) == 0 && (st.st_mode & 077) != 0)
                    theirs.push_back(p.string() + "(" + files::userName(st.st_uid) + ")");
                return false;
            }
            case files::Tightened::Already:
                return false;
        }
        return false;
    };
    for (const fs::path& p : paths)
        if (tightened(p)) now.push_back(p.string());
    for (size_t i = 0; i < trees.size(); ++i) {
        const fs::path& root = trees[i];
        // A backup folder inside another one is taken with it.
        if (std::any_of(trees.begin(), trees.begin() + static_cast<long>(i),
                        [&](const fs::path& t) { return within(root, t); }))
            continue;
        int changed = 0;
        bool itself = false;
        for (const fs::path& p : treeOf(root))
            if (tightened(p)) {
                ++changed;
                itself = itself || p == root;
            }
        if (changed == 1 && itself)
            now.push_back(root.string());
        else if (changed > 0)
            now.push_back(root.string() + " 及其中的資料夾與檔案,共 " + std::to_string(changed) + " 個");
    }
    // At most eight lines each, then how many there were.
    auto listed = [](const std::vector<std::string>& lines) {
        std::string out;
        for (size_t i = 0; i < lines.size() && i < 8; ++i) out += "\n" + lines[i];
        if (lines.size() > 8) out += "\n…(共 " + std::to_string(lines.size()) + " 項)";
        return out;
    };
    if (!now.empty())
        tell(
            Outcome::info("下列資料夾與檔案原本電腦的其他使用者也能讀取,已改為只有執行本系統的使用者能讀寫:" +
                          listed(now)));
    if (!failed.empty())
        tell(Outcome::warning(
            "下列資料夾與檔案電腦的其他使用者也能讀取,但無法改為只有執行本系統的使用者能讀寫:" +
            listed(failed)));
    if (!theirs.empty())
        tell(
            Outcome::warning("下列資料夾與檔案屬於電腦的其他使用者,其他使用者也能讀取;本系統不變更別人的檔案,"
                             "請由它們的主人或系統管理員處理:" +
                             listed(theirs)));
}

// What the start says of a working folder that is not the user's own (files::foreignFolder), in
// the program's language: why the venue's data is not safe there, that nothing was made in it, and
// how to start in a folder of the venue's own.
std::string foreignFolderText(const fs::path& folder, const files::ForeignFolder& f, bool en) {
    const std::string owner = files::userName(f.owner);
    std::string why;
    switch (f.kind) {
        case files::ForeignFolder::Kind::OthersWrite:
        case files::ForeignFolder::Kind::Sticky:
            why = en ? "it is a folder every user of the computer may write in (as /tmp is)"
                     : "這是電腦的所有使用者都能寫入的共用資料夾(如 /tmp)";
            break;
        case files::ForeignFolder::Kind::OtherOwner:
            why = en ? "it belongs to another user (" + owner + ")"
                     : "這個資料夾屬於另一個使用者(" + owner + ")";
            break;
        case files::ForeignFolder::Kind::OthersEntry:
            why = en ? "it holds " + f.entry + ", which belongs to another user (" + owner +
                           "): it is a folder shared with others"
                     : "其中的 " + f.entry + " 屬於另一個使用者(" + owner + "),這是與別人共用的資料夾";
            break;
    }
    if (en)
        return "The program cannot work in the folder " + folder.string() + ": " + why +
               ". Others could read, replace or remove the venue's data there. Nothing was made in it.\nMake "
               "a folder of the venue's "
               "own (for example hourdesk in your home folder), and start the program in it.";
    return "本系統不能在資料夾 " + folder.string() + " 中工作:" + why +
           "。別人可以讀取、置換或刪除放在這裡的本店資料。本系統未在其中建立任何檔案。"
           "\n請建立一個只屬於本店的資料夾(例如家目錄中的 hourdesk),在其中啟動本系統。";
}

}  // namespace

void setStartupHooks(StartupHooks h) { g_hooks = std::move(h); }
const StartupHooks& startupHooks() { return g_hooks; }
void setDataCatalogue(const db::Catalogue* c) { g_dataCatalogue = c; }
const db::Catalogue* dataCatalogue() {
    return g_dataCatalogue;
}

std::string folderDataLocation() {
    return db::dataLocation(globals().workDir);
}

Outcome cannotOpenData(const std::string& location, const std::exception& e) {
    const bool en = globals().english();
    logError("data file", location + ": " + e.what());
    if (db::isServerLocation(location)) {
        // Out of reach or refused: the server and the cause in the user's words.
        if (const auto* x = dynamic_cast<const db::DbError*>(&e); x && x->kind == db::DbError::Kind::Io)
            return Outcome::warning(serverTroubleText(db::serverName(location), e.what()));
        return Outcome::warning((en ? "The database server cannot be used: " : "資料庫伺服器無法使用:") +
                                std::string(e.what()));
    }
    namespace fs = std::filesystem;
    const fs::path file(location);
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    const auto* db = dynamic_cast<const db::DbError*>(&e);
    const std::string what = e.what();
    struct statvfs vfs {};
    std::string why;
    // The engine reads the file, its log and the log's index: a pipe or a device named so is refused.
    std::string odd;
    for (const std::string& f : {location, location + "-wal", location + "-shm"}) {
        const auto u = files::notRegular(f);
        if (odd.empty() && u && u->kind == files::Unread::Kind::NotRegular)
            odd = fs::path(f).filename().string() + " " + files::unreadText(*u, en);
    }
    if (!fs::is_directory(folder, ec))
        why = en ? "its folder " + folder.string() + " does not exist"
                 : "資料夾 " + folder.string() + " 不存在";
    else if (!odd.empty() && !fs::is_directory(file, ec))
        why = odd;
    else if ((::statvfs(file.c_str(), &vfs) == 0 || ::statvfs(folder.c_str(), &vfs) == 0) &&
             (vfs.f_flag & ST_RDONLY))
        why = en ? "the disk that holds it is mounted read-only" : "存放它的磁碟以唯讀方式掛載";
    else if (::access(folder.c_str(), R_OK | W_OK | X_OK) != 0 ||
             (fs::exists(file, ec) && ::access(file.c_str(), R_OK | W_OK) != 0))
        why = en ? "this user may not read and write it" : "本使用者沒有讀寫權限";
    else if (what.find("disk is full") != std::string::npos ||
             (::statvfs(folder.c_str(), &vfs) == 0 && vfs.f_bavail == 0))
        why = en ? "the disk is full" : "磁碟空間已滿";
    else if (db && db->kind == db::DbError::Kind::Corrupt)
        // Damage is said as the data check says it, with the backup to restore.
        return Outcome::warning(
            damageMet(what, en ? "The data file " + location +
                                     " cannot be opened: it is no data file of this "
                                     "system, or it is damaged."
                               : "資料檔 " + location + " 無法開啟:不是本系統的資料檔,或檔案已損毀。"));
    else if (fs::is_directory(file, ec))
        why = en ? "a folder has its name" : "同名的資料夾佔用了檔名";
    else if (db && db->kind == db::DbError::Kind::Busy)
        why = en ? "another program holds it locked" : "正被其他程式鎖定使用中";
    else
        why = en ? "the file cannot be opened or written" : "檔案無法開啟或寫入";
    return Outcome::warning(en ? "The data file " + location + " cannot be opened: " + why +
                                     ". Check it and start again."
                               : "資料檔 " + location + " 無法開啟:" + why + "。請檢查後再啟動本系統。");
}

bool folderHasData() {
    const Globals& g = globals();
    std::error_code ec;
    return std::filesystem::exists(g.workDir / db::kServerSettingFile, ec) ||
           std::filesystem::exists(g.dataDir() / "hourdesk.db", ec);
}

namespace {

// The audit table of the free tables just opened, when the log is on: made when missing, brought to
// its structure when it is of an older one.
void keepAuditTable() {
    Globals& g = globals();
    if (!g.auditOn()) return;
    if (!auditTableExists())
        Crtzdlog();
    else if (!g.free->tableMatches("SYSZDLOG"))
        g.free->rebuildTable("SYSZDLOG");
}

// The lock question, the session and the structure update of the data just opened into g.data;
// false (with what was said in `said`) when the update says the program must end.
bool takeData(Outcome& said, const Tell& tell) {
    Globals& g = globals();
    // A save that finds the data file locked by another station asks whether to wait on, as long
    // as the data is open (with nobody to ask it is refused, not hung); the lock procedures ask the
    // same question in their own words.
    g.data->setLockWait(LockQuestion{tell});
    g.session = std::make_unique<db::DataSession>(*g.data);
    return updateDataStructure(said, tell);
}

// The data of the four databases at `location`, taken as above.
bool openData(const std::string& location, Outcome& said, const Tell& tell) {
    if (!g_dataCatalogue) throw std::logic_error("no catalogue of the databases");
    globals().data = db::Database::open(location, *g_dataCatalogue);
    return takeData(said, tell);
}

}  // namespace

Reply openFolderData(const Tell& tell) {
    Globals& g = globals();
    if (g.data) return Reply::yes();
    try {
        Outcome said;  // told already, as the update said it
        if (!openData(folderDataLocation(), said, tell)) {
            g.session.reset();
            g.data.reset();
            return Reply::no({});
        }
        return Reply::yes();
    } catch (const std::exception& e) {
        g.session.reset();
        g.data.reset();
        std::string location;
        try {
            location = folderDataLocation();
        } catch (const std::exception&) {
        }
        return Reply::no(cannotOpenData(location, e));
    }
}

namespace {
// The file that asks the next start to run the maintenance console instead.
constexpr const char* kConsoleMarker = "sysinit.exe";
}  // namespace

namespace {

// One load type 1, as its steps: each step that ends the start leaves why in `res` (ok false) and
// answers false; Init1 reads as their list.
class Start {
public:
    Start(Program program, const Tell& tell) : program_(program), tell_(tell) {}

    InitResult res;

    // What the programs make from here on is theirs alone: the folder first.
    void takeFolder(const std::filesystem::path& workDir) {
        Init0();  // close whatever a previous start left open
        resetGlobals();
        std::error_code ec;
        files::makePrivateFolder(workDir);
        globals().workDir = std::filesystem::absolute(workDir, ec);
    }

    // The settings file on top of the defaults.
    void loadSettings() {
        Globals& g = globals();
        hadSettings_ = std::filesystem::exists(g.settingsPath());
        loaded_ = SettingsFile::load(g.settingsPath(), g);
        g._xsysrunid = tempfile('C');
        g._xtoday = Date::today();
    }

    // A working folder that is not the user's own is refused before anything is made in it (the
    // console's save of the settings included). True when the start goes on.
    bool ownFolder() {
        const Globals& g = globals();
        if (const auto foreign = files::foreignFolder(g.workDir))
            return stop(Outcome::warning(foreignFolderText(g.workDir, *foreign, g.english())));
        return true;
    }

    // The console marker: the maintenance console runs instead of the program. True when it is there.
    bool consoleMarker() {
        Globals& g = globals();
        if (!std::filesystem::exists(g.workDir / kConsoleMarker)) return false;
        db::dropReadAhead();  // the console may pack or restore the file: nothing of ours holds it
        if (g_hooks.zdtool) {
            if (g_hooks.zdtool()) {
                std::error_code ec;
                std::filesystem::remove(g.workDir / kConsoleMarker, ec);
                res.consoleRan = true;
            }
            res.ok = false;
        } else {
            stop(Outcome::warning("維護主控台尚未提供,無法執行維護;請移除 sysinit.exe 後再啟動本系統"));
        }
        return true;
    }

    // Folders: the temporary folder and the working subfolders, mode 0700.
    bool makeFolders() {
        Globals& g = globals();
        const std::vector<std::filesystem::path> folders = {
            g.workDir,         g.tempDir(),       g.dataDir(),       g.workDir / "upd",
            g.workDir / "bak", g.workDir / "jpg", g.workDir / "prg", g.workDir / "rpt"};
        for (const auto& d : folders) {
            std::string why;  // names the folder that failed, the one asked for or one above it
            if (!files::makePrivateFolder(d, &why)) return stop(Outcome::warning("無法建立資料夾:" + why));
        }
        keepFolderToOwner(folders, tell_);
        return true;
    }

    // Where the data is: the database server of the folder's connection setting (hdserver.conf),
    // or data/hourdesk.db.
    bool findData() {
        location_ = (globals().dataDir() / "hourdesk.db").string();
        if (program_ == Program::Hourdesk) {
            try {
                location_ = folderDataLocation();
            } catch (const std::exception& e) {
                return stop(Outcome::warning(std::string("資料庫伺服器設定無法使用:") + e.what()));
            }
        }
        onServer_ = db::isServerLocation(location_);
        return true;
    }

    // A used folder whose data file went is not a new installation: a file missing or empty is
    // seen here; one that holds none of the catalogue's tables once it is open (openData).
    bool answerLostFile() {
        watchLost_ = program_ == Program::Hourdesk && hadSettings_ && g_dataCatalogue && !onServer_;
        if (!watchLost_) return true;
        const LostData lost = lostDataFile(dataFile());
        if (lost == LostData::None) return true;
        if (!answerLost(lost)) return false;
        answered_ = true;
        return true;
    }

    // The data: the four databases (only the cashier program opens them) and the free tables. On a
    // server the station's folder was used before when it has its own file of the free tables: a
    // station new to the venue starts as a new installation does.
    bool openData() {
        Globals& g = globals();
        const bool hadData = onServer_ ? std::filesystem::exists(g.workDir / "hdfree.db")
                                       : std::filesystem::exists(g.dataDir() / "hourdesk.db");
        res.firstStart = !hadSettings_ && !hadData;
        const std::string station = (g.workDir / "hdfree.db").string();
        std::string opening = station;
        try {
            const std::optional<KeptLog> log = keepLeftLog(station);
            g.free = db::Database::open(opening, freeCatalogue());
            g.freeSession = std::make_unique<db::DataSession>(*g.free);
            if (log) sayIf(logDamaged(station, *log, true));
            sayIfUnwritable(*g.free);
            if (program_ != Program::Hourdesk) return true;
            opening = location_;
            return openDatabases();
        } catch (const std::exception& e) {
            const auto* x = dynamic_cast<const db::DbError*>(&e);
            if (opening == station && x && x->kind == db::DbError::Kind::Corrupt) {
                logError("data file", opening + ": " + e.what());
                return stop(stationDamaged(e.what(), opening));
            }
            return stop(cannotOpenData(opening, e));
        }
    }

    // A settings file that could not be read whole, or was not there, is said once.
    void sayUnreadSettings() {
        if (loaded_.ok()) return;
        Globals& g = globals();
        if (hadSettings_)
            tell_(Outcome::warning("設定檔 sysinit.ovl 無法完整讀取,未讀取的設定以預設值啟動:" +
                                   loaded_.problem));
        else if (!res.firstStart)
            tell_(Outcome::warning("設定檔 sysinit.ovl 不存在,以預設值啟動並重新建立"));
        // A folder without the file gets the defaults written, so the next start reads them back.
        // The customer display never writes the file.
        if (!hadSettings_ && program_ == Program::Hourdesk) {
            std::string err;
            if (!SettingsFile::create(g.settingsPath(), g, &err))
                tell_(Outcome::warning("設定檔無法寫入:" + err));
        }
    }

    // The code-page tables, and the keyboard layouts when string 0 position 129 asks for them; then
    // the session's starting values.
    void setSessionDefaults() {
        Globals& g = globals();
        decl_winapi();
        if (settings::on(settings::named::keyboardLayouts, g.flags)) decl_activekb();
        g._xdtglist = g._xnowdtgno = "DBUSER";
        g._xdtgmark = 0;
        g._xtoday = Date::today();
        g._xtfile = tempfile('F');
        g._xnowpwd.clear();
    }

private:
    void sayIf(const Outcome& o) {
        if (o) tell_(o);
    }

    // Data that opened for reading only is said at once: every save would fail.
    void sayIfUnwritable(db::Database& d) {
        if (!d.readOnly()) return;
        const bool en = globals().english();
        tell_(Outcome::warning(cannotWriteText(d.path()) +
                               (en ? ".\nThe data can be looked at, but nothing can be saved"
                                   : "。\n資料可以查看,但任何存檔都不會成功") +
                               (d.onServer() ? std::string(en ? "." : "。")
                                : en ? ": let the user who runs the program write it, then start it again."
                                     : ":請讓執行本系統的使用者能寫入它,再重新啟動本系統。")));
    }

    bool stop(Outcome why) {
        res.ok = false;
        res.said = std::move(why);
        tell_(res.said);
        return false;
    }

    static std::filesystem::path dataFile() { return globals().dataDir() / "hourdesk.db"; }

    bool answerLost(LostData lost) {
        const std::string latest = g_hooks.latestBackup ? g_hooks.latestBackup().string() : "";
        if (answerLostDataFile(dataFile(), lost, latest, &res.said, tell_)) return true;
        res.ok = false;
        return false;
    }

    // The four databases at the data's location. Once the lost file was answered (restored, or set
    // aside to start empty), the file that opens is the answer.
    bool openDatabases() {
        Globals& g = globals();
        try {
            if (!g_dataCatalogue) throw std::logic_error("no catalogue of the databases");
            const std::optional<KeptLog> log = onServer_ ? std::nullopt : keepLeftLog(location_);
            g.data = db::Database::open(location_, *g_dataCatalogue);
            if (watchLost_ && !answered_ && holdsNoneOf(*g.data, *g_dataCatalogue)) {
                g.data.reset();
                if (!answerLost(LostData::Empty)) return false;
                g.data = db::Database::open(location_, *g_dataCatalogue);
            }
            if (log) sayIf(logDamaged(location_, *log, false));
            sayIfUnwritable(*g.data);
            if (!takeData(res.said, tell_)) {
                res.ok = false;
                return false;
            }
        } catch (const db::DbError& e) {
            // A server out of reach is no reason to end: the login says so and tries again when
            // asked. Nothing is opened in its place.
            if (!onServer_ || e.kind != db::DbError::Kind::Io) throw;
            logError("data file", location_ + ": " + e.what());
            res.serverUnreachable = db::serverName(location_);
            res.serverTrouble = serverTroubleText(res.serverUnreachable, e.what());
            g.session.reset();
            g.data.reset();
        }
        return true;
    }

    const Program program_;
    const Tell& tell_;
    bool hadSettings_ = false;
    SettingsFile::LoadResult loaded_;
    std::string location_;
    bool onServer_ = false;
    bool watchLost_ = false;
    bool answered_ = false;
};

}  // namespace

namespace {

InitResult startSteps(const std::filesystem::path& workDir, Program program, const Tell& tell) {
    Start start(program, tell);
    start.takeFolder(workDir);
    start.loadSettings();
    if (!start.ownFolder()) return start.res;
    if (start.consoleMarker()) return start.res;
    if (!start.makeFolders()) return start.res;
    if (!start.findData()) return start.res;
    if (!start.answerLostFile()) return start.res;
    if (!start.openData()) return start.res;
    start.sayUnreadSettings();
    keepAuditTable();
    start.setSessionDefaults();
    return start.res;
}

}  // namespace

void readDataAhead(const std::filesystem::path& workDir) {
    std::error_code ec;
    if (std::filesystem::exists(workDir / kConsoleMarker, ec)) return;
    // A folder the start refuses gets nothing made in it (the engine makes the log and its index).
    if (files::foreignFolder(workDir)) return;
    try {
        const std::string location = db::dataLocation(workDir);
        // A log left beside the file is kept and checked by the start before anything reads it.
        struct stat st {};
        if (::stat(db::logOf(location).c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || st.st_size > 0)) return;
        if (!db::isServerLocation(location)) db::readAheadSqlite(location);
    } catch (const std::exception&) {
        // Init1 reads the server's settings itself and says what is wrong with them
    }
}

InitResult Init1(const std::filesystem::path& workDir, Program program, const Tell& tell) {
    InitResult res = startSteps(workDir, program, tell);
    db::dropReadAhead();  // one the start did not take over: a server's station, or a start that stopped
    return res;
}

StationTables::StationTables() {
    Globals& g = globals();
    if (g.free || g.workDir.empty()) return;
    try {
        g.free = db::Database::open((g.workDir / "hdfree.db").string(), freeCatalogue());
        g.freeSession = std::make_unique<db::DataSession>(*g.free);
        opened_ = true;
        keepAuditTable();
    } catch (const std::exception& e) {
        logError("free tables", e.what());
        if (!opened_) {
            g.freeSession.reset();
            g.free.reset();
        }
    }
}

StationTables::~StationTables() {
    if (!opened_) return;
    Globals& g = globals();
    flushAuditLog();
    if (g.freeSession) g.freeSession->closeAll();
    g.freeSession.reset();
    g.free.reset();
}

void Init2() { globals()._xtoday = Date::today(); }

void Init0() {
    cancelDataCheck();
    flushAuditLog();
    Globals& g = globals();
    if (g.session) g.session->closeAll();
    if (g.freeSession) g.freeSession->closeAll();
    g.session.reset();
    g.freeSession.reset();
    g.data.reset();
    g.free.reset();
    g._xnowpwd.clear();
}

}  // namespace hd::core
