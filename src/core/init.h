#pragma once
// The environment procedure: prepares the process (load type 1, once at start), a window's data
// session (load type 2) and the shutdown (load type 0).
#include <exception>
#include <filesystem>
#include <functional>
#include <string>

#include "core/outcome.h"
#include "platform/db/catalogue.h"

namespace hd::core {

enum class Program { Hourdesk, Guestview };

struct InitResult {
    bool ok = true;  // false: the program must end (see said)
    // No settings file and no data file were there (on a server: no file of the station's free
    // tables): both were made.
    bool firstStart = false;
    bool consoleRan = false;  // the marker's console ran: the program ends, as it should
    // Why the program must end, as it was told through `tell`; nothing when the end was the user's
    // own answer (the console, leaving at a question).
    Outcome said;
    // The database server of the folder's hdserver.conf could not be reached or refused the station:
    // the data is not open (and nothing else is opened in its place); its name as the user reads it,
    // and why in the user's words (core::serverTroubleText). openFolderData() tries again.
    std::string serverUnreachable;
    std::string serverTrouble;
};

// Load type 1. `workDir` is the working folder (created with its subfolders when missing). It
// restores sysinit.ovl (a missing or broken file: defaults, said once), opens the data file of the
// four databases (hourdesk only; a missing database is created) and the free-table file, and runs
// the console marker and audit-table steps. What it has to say or ask on its way goes through
// `tell` (the program passes ui::showOutcome), as does the question of a save that later finds the
// data locked by another station.
InitResult Init1(const std::filesystem::path& workDir, Program program, const Tell& tell);
// Before the window system comes up: the data file of `workDir` opened and its schema read on a
// thread of its own (db::readAheadSqlite), for Init1's open to take over. A folder on a server, or
// one whose console is to run, reads nothing ahead.
void readDataAhead(const std::filesystem::path& workDir);
// After Init1 found the folder's server out of reach: opens its data now (the structure update
// with it). Yes when it is open; no when nothing was opened, with why when the server is still out
// of reach or refuses the station (naming the server and the cause, core::serverTroubleText; the
// layer's words go to the error log), and with nothing more to say when the structure update
// stopped, since it said why itself through `tell`.
Reply openFolderData(const Tell& tell);
// The catalogue of the four databases (the program hands it over before load type 1).
void setDataCatalogue(const db::Catalogue* c);
const db::Catalogue* dataCatalogue();
// Where the working folder's data is: the database server of its connection setting
// (hdserver.conf), else data/hourdesk.db. Throws for a setting that cannot be used.
std::string folderDataLocation();
// Whether the folder has data to open: a server setting, or the data file.
bool folderHasData();
// What the user is told when a data file (or the server) will not open: a warning naming the file
// and why, in the program's own words (a missing folder, no right to it, a full disk, not a data
// file, in use); the engine's own text goes to the error log.
Outcome cannotOpenData(const std::string& location, const std::exception& e);

// The station's free tables (hdfree.db of the working folder) for the life of this object, when the
// start has not opened them yet: the console of the marker runs before it does, and its sign-in keeps
// the sign-in guard's count and writes the audit rows there, as the login's does. Tables already
// open stay as they are; a file that will not open leaves none open (the guard then counts in this
// process alone, as before).
class StationTables {
public:
    StationTables();
    ~StationTables();
    StationTables(const StationTables&) = delete;
    StationTables& operator=(const StationTables&) = delete;

private:
    bool opened_ = false;
};

// Load type 2: the business date afresh.
void Init2();
// Load type 0: closes the data and releases the session values.
void Init0();

// Where start-up reaches windows that later parts of the program provide. Each may be empty; start-up
// then says plainly that the window is not there yet.
struct StartupHooks {
    // The flag-string console `zdtool` of the marker sysinit.exe, in either program: returns when it
    // closes; false when nobody signed in to it (the marker then stays for the next start).
    std::function<bool()> zdtool;
    // The data-folder console `autondx` of the version upgrade: returns when it closes; true when a
    // structure update was completed in it.
    std::function<bool()> autondx;
    // The newest backup of the data that can be restored; empty when there is none.
    std::function<std::filesystem::path()> latestBackup;
};
void setStartupHooks(StartupHooks h);
const StartupHooks& startupHooks();

}  // namespace hd::core
