#pragma once
// The check of the data file: damage inside it (torn pages, a cut-off file, an index that lost or
// gained rows) is found by the full check after start without holding up the counter; a backup
// checks its copy in full instead (core/backup.h), so that a damaged file never replaces a sound
// copy. A damaged file is said once, with the backup to restore
// (StartupHooks::latestBackup), and nothing more is written to it.
#include <string>

#include "core/outcome.h"

namespace hd::core {

// After start: the full check (indexes compared with their tables) on a thread and connection of
// its own; damage found is said through `tell` on the event loop (or by finishDataCheck when there
// is none).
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

}  // namespace hd::core
