#pragma once
// Backups of the working files: the weekly rotation (`backup7` from the login's exit, `backupcld`
// from the menu's cloud backup), the copy of a data folder into another (`pbackup`), the latest
// good copy, and bringing the data file back from one.
//
// The rotation keeps one copy per weekday under R = <disk>/<folder>/<program code>:
//     R/<1..7>/          sysinit.ovl (mode 0600), hdfree.db (free tables), hdbackup.ok
//     R/<1..7>/rpt/ data/ prg/   the files of those folders of the working folder
// <disk> is `_xbkdisk`, a folder on Linux (the mount point of a medium, "/media/usb"); left empty it
// is defaultBackupDisk(), a folder of the user's own data that the station's user can always write
// (made at the first backup). <folder> is `_xbkdir` ("ZD_BACK"); a '\' in it separates folders as
// '/' does.
//
// One copy is taken so: the files go into a folder beside the target (R/<day>.new); databases by
// the online backup of the data layer (consistent while other stations save) and checked with the
// engine's integrity check; other files plainly; the -wal, -shm, -journal and -use files of the
// engine never, nor the mail password file. Only a complete, checked copy replaces the old one
// (R/<day>.new becomes R/<day>); a failure leaves last week's copy as it was. Nothing of the
// caller's data session is closed.
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

#include "core/outcome.h"
#include "platform/db/catalogue.h"

namespace hd::db {
class Database;
}

namespace hd::core {

// The clock that picks the weekday and stamps the copy; the program's is the system clock.
using BackupClock = std::function<std::time_t()>;
void setBackupClock(BackupClock clock);
std::time_t backupNow();
// 1 Monday … 7 Sunday, in local time.
int backupWeekday(std::time_t t);

// The backup medium and the rotation root from the settings (`_xbkdir` trimmed in memory).
struct RotationPlace {
    std::filesystem::path disk;
    std::filesystem::path root;
};
RotationPlace rotationPlace();
// The medium when `_xbkdisk` is empty: <the user's data folder>/hourdesk ($XDG_DATA_HOME, else
// ~/.local/share).
std::filesystem::path defaultBackupDisk();
// The target the backup form offers: R/BAK, beside the day folders of the rotation.
std::filesystem::path pbackupDefaultTarget();

// The rotation. True when the copy was made (the program is then to end); false when it stopped
// or failed, with the previous copy kept. Its notes, its question and its outcome go through
// `tell` (the window passes ui::showOutcome).
bool backup7(const Tell& tell);
// The same; its messages show the root in square brackets.
bool backupcld(const Tell& tell);

// The backup form's confirm: the files of `source` (and the settings file; with the data folder,
// the free tables too) replace the files of `target`. Asks first (No stands ready); refuses a
// target that is, holds or lies in the source, or lies in the working folder; a target holding
// files that no earlier backup brought (its mark `hdbackup.ok` lists what one brought) is erased
// only after a second question, with their count (No ready). Says the outcome through `tell`.
bool pbackupRun(const std::string& source, const std::string& target, const Tell& tell);

// The day folder of the latest complete, checked rotation copy, or "" when there is none.
std::string latestBackup();

// Puts the data file of a backup folder (as latestBackup answers it) in place of `dataFile`, after
// checking it. Refused while another process has the data file open.
bool restoreDataFile(const std::filesystem::path& backupFolder, const std::filesystem::path& dataFile,
                     std::string* error);

// Start-up in a folder that has been used (its settings file exists): the data file is gone or
// empty (no bytes), or, once it is open, holds none of the catalogue's tables (looked at on that
// connection: no second one reads the file's structure at start).
enum class LostData { None, Missing, Empty };
LostData lostDataFile(const std::filesystem::path& dataFile);
bool holdsNoneOf(db::Database& data, const db::Catalogue& catalogue);
// Says so and asks: restore from `latest` (when there is one), start with an empty file after a
// confirmation (the bootstrap code then no longer signs in), or quit. True to go on. The questions,
// whose No or Cancel stands ready, and what a restore came to go through `tell`; so does what ends
// the start other than the user's own leaving (nobody to ask, the file in use, the settings file
// unwritable), which is also left in `*said`.
bool answerLostDataFile(const std::filesystem::path& dataFile, LostData kind, const std::string& latest,
                        Outcome* said, const Tell& tell);

}  // namespace hd::core
