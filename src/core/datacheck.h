#pragma once
// The check of the data file: damage inside it (torn pages, a cut-off file, an index that lost or
// gained rows) is found by the full check after start without holding up the counter; a backup
// checks its copy in full instead (core/backup.h), so that a damaged file never replaces a sound
// copy. A damaged file is said once, with the backup to restore
// (StartupHooks::latestBackup), and nothing more is written to it.
#include <filesystem>
#include <optional>
#include <string>

#include "core/data_errors.h"
#include "core/outcome.h"
#include "core/structure.h"

namespace hd::core {

// After start: the full check (indexes compared with their tables) of the data file and of the
// station's own file (hdfree.db), on a thread and connections of its own; damage found is said
// through `tell` on the event loop (or by finishDataCheck when there is none).
void startDataCheck(Tell tell);
// Waits for a check started by startDataCheck and says its result now.
void finishDataCheck();
// Ends a running check without a word (shutdown).
void cancelDataCheck();

// What the check found damaged: writes stopped, and what the user is told (the backup to restore),
// or nothing when the damage was told already. `problems` as the check gives them.
Outcome dataDamaged(const std::string& problems);
// Damage met by a read or a write (the engine's own words in `problems`): writes stopped as by
// dataDamaged, and the words the user is told, each time it is met: that the file is damaged (or
// `lead` in its place), what was found, and the backup to restore.
std::string damageMet(const std::string& problems, const std::string& lead = {});

// The station's own file (hdfree.db at `path`, else the one open) found damaged: writes to it stopped
// (said once: nothing when they had stopped already), and what the user is told: what it holds,
// what was found, and what to do (its copy in the latest backup, or the file moved aside for a new
// one).
Outcome stationDamaged(const std::string& problems, const std::string& path = {});
// Why the station's own file cannot be made or written (the customer display's start): damaged
// (as above), taking no writes (cannotWriteText), or in use by another program of the station.
Outcome stationFileTrouble();

// A log a data file left (db::leftLog), kept before the file opens: copied with its index into
// bak/log_<YYYYMMDD_hhmmss>/ (the last few such copies stay), and what its check found. Nothing
// when no log was left.
struct KeptLog {
    std::filesystem::path copy;  // the log's copy; empty when it could not be made (notCopied says why)
    std::string notCopied;
    std::string damage;  // db::LogCheck::damage
};
inline constexpr CopyKind kLeftLogCopies{"log", kKeptCopies};
std::optional<KeptLog> keepLeftLog(const std::filesystem::path& file);
// Once `file` is open: a damaged log said, with the copy's place and what to do, and the writes to
// the file stopped (so that nothing repeats what was lost); nothing when the log read back whole.
Outcome logDamaged(const std::filesystem::path& file, const KeptLog& kept, bool station);

}  // namespace hd::core
