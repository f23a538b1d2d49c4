#include "core/init.h"

#include "core/auditlog.h"
#include "core/backup.h"
#include "core/datacheck.h"
#include "core/free_tables.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/platform_utils.h"
#include "core/structure.h"
#include "core/tables.h"
#include "platform/db/server.h"

namespace hd::core {

namespace {
StartupHooks g_hooks;
const db::Catalogue* g_dataCatalogue = nullptr;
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

bool folderHasData() {
    const Globals& g = globals();
    std::error_code ec;
    return std::filesystem::exists(g.workDir / db::kServerSettingFile, ec) ||
           std::filesystem::exists(g.dataDir() / "hourdesk.db", ec);
}

InitResult Init1(const std::filesystem::path& workDir, Program program) {
    InitResult res;
    Init0();  // close whatever a previous start left open
    resetGlobals();
    Globals& g = globals();
    std::error_code ec;
    std::filesystem::create_directories(workDir, ec);
    g.workDir = std::filesystem::absolute(workDir, ec);

    // The settings file on top of the defaults.
    const bool hadSettings = std::filesystem::exists(g.settingsPath());
    SettingsFile::LoadResult loaded = SettingsFile::load(g.settingsPath(), g);
    g._xsysrunid = tempfile('C');
    g._xtoday = Date::today();

    // The console marker: the maintenance console runs instead of the program.
    if (std::filesystem::exists(g.workDir / "sysinit.exe")) {
        if (g_hooks.zdtool) {
            if (g_hooks.zdtool()) {
                std::filesystem::remove(g.workDir / "sysinit.exe", ec);
                res.message = "maintenance console ran";
                res.consoleRan = true;
            } else {
                res.message = "maintenance console: nobody signed in";
            }
        } else {
            res.message = "W維護主控台尚未提供,無法執行維護;請移除 sysinit.exe 後再啟動本系統";
            msgbox(res.message);
        }
        res.ok = false;
        return res;
    }

    // Folders: the temporary folder and the working subfolders.
    for (const auto& d : {g.tempDir(), g.dataDir(), g.workDir / "upd", g.workDir / "bak", g.workDir / "jpg",
                          g.workDir / "prg", g.workDir / "rpt"}) {
        std::filesystem::create_directories(d, ec);
        if (ec) {
            res.ok = false;
            res.message = "W無法建立資料夾 " + d.string() + ":" + ec.message();
            msgbox(res.message);
            return res;
        }
    }

    // Where the data is: the database server of the folder's connection setting (hdserver.conf),
    // or data/hourdesk.db.
    std::string location = (g.dataDir() / "hourdesk.db").string();
    if (program == Program::Hourdesk) {
        try {
            location = folderDataLocation();
        } catch (const std::exception& e) {
            res.ok = false;
            res.message = std::string("W資料庫伺服器設定無法使用:") + e.what();
            msgbox(res.message);
            return res;
        }
    }
    const bool onServer = db::isServerLocation(location);

    // A used folder whose data file went is not a new installation: a file missing or empty is
    // seen here; one that holds none of the catalogue's tables once it is open (below).
    const bool watchLost = program == Program::Hourdesk && hadSettings && g_dataCatalogue && !onServer;
    const auto dataFile = g.dataDir() / "hourdesk.db";
    auto answerLost = [&](LostData lost) {
        const std::string latest = g_hooks.latestBackup ? g_hooks.latestBackup().string() : "";
        if (answerLostDataFile(dataFile, lost, latest, &res.message)) return true;
        if (!messageDrawer()) msgbox(res.message);
        res.ok = false;
        return false;
    };
    if (watchLost)
        if (LostData lost = lostDataFile(dataFile); lost != LostData::None && !answerLost(lost)) return res;

    // The data: the four databases (only the cashier program opens them) and the free tables. On a
    // server the station's folder was used before when it has its own file of the free tables: a
    // station new to the venue starts as a new installation does.
    const bool hadData = onServer ? std::filesystem::exists(g.workDir / "hdfree.db")
                                  : std::filesystem::exists(g.dataDir() / "hourdesk.db");
    res.firstStart = !hadSettings && !hadData;
    try {
        g.free = db::Database::open((g.workDir / "hdfree.db").string(), freeCatalogue());
        g.freeSession = std::make_unique<db::DataSession>(*g.free);
        if (program == Program::Hourdesk) {
            if (!g_dataCatalogue) throw std::logic_error("no catalogue of the databases");
            g.data = db::Database::open(location, *g_dataCatalogue);
            if (watchLost && holdsNoneOf(*g.data, *g_dataCatalogue)) {
                g.data.reset();
                if (!answerLost(LostData::Empty)) return res;
                g.data = db::Database::open(location, *g_dataCatalogue);
            }
            // A save that finds the data file locked by another station asks whether to wait on.
            g.data->setLockWait([](const std::string&) {
                if (!messageDrawer()) return false;  // nobody to ask: the save is refused, not hung
                return msgbox(globals().english() ? "RThe current file is locked, please try again"
                                                  : "R目前檔案被鎖定,請重試") == kRetry;
            });
            g.session = std::make_unique<db::DataSession>(*g.data);
            if (!updateDataStructure(res.message)) {
                res.ok = false;
                return res;
            }
        }
    } catch (const std::exception& e) {
        res.ok = false;
        res.message = std::string("W資料檔無法開啟:") + e.what();
        msgbox(res.message);
        return res;
    }

    if (!loaded.ok()) {
        if (hadSettings)
            msgbox("W設定檔 sysinit.ovl 無法完整讀取,未讀取的設定以預設值啟動:" + loaded.problem);
        else if (!res.firstStart)
            msgbox("W設定檔 sysinit.ovl 不存在,以預設值啟動並重新建立");
        // A folder without the file gets the defaults written, so the next start reads them back.
        // The customer display never writes the file.
        if (!hadSettings && program == Program::Hourdesk) {
            std::string err;
            if (!SettingsFile::save(g.settingsPath(), g, &err)) msgbox("W設定檔無法寫入:" + err);
        }
    }

    // The audit table, when the log is on.
    if (g.auditOn()) {
        if (!auditTableExists()) Crtzdlog();
        else if (!g.free->tableMatches("SYSZDLOG")) g.free->rebuildTable("SYSZDLOG");
    }

    // The code-page tables, and the keyboard layouts when string 0 position 129 asks for them.
    decl_winapi();
    if (g.getNmark("0", 129, 1) == "!") decl_activekb();

    g._xdtglist = g._xnowdtgno = "DBUSER";
    g._xdtgmark = 0;
    g._xtoday = Date::today();
    g._xtfile = tempfile('F');
    g._xnowpwd.clear();
    return res;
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
