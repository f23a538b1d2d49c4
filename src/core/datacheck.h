#pragma once
// The checks of the data file: damage inside it (torn pages, a cut-off file, an index that lost or
// gained rows) is found by the full check after start without holding up the counter, and by the
// quick check before every backup so that a damaged file never replaces a sound copy (the copy
// itself then passes the full check). A damaged file is said once, with the backup to restore
// (StartupHooks::latestBackup), and nothing more is written to it.
#include <string>

namespace hd::core {

// After start: the full check (indexes compared with their tables) on a thread and connection of
// its own; the result is said on the event loop (or by finishDataCheck when there is none).
void startDataCheck();
// Waits for a check started by startDataCheck and says its result now.
void finishDataCheck();
// Ends a running check without a word (shutdown).
void cancelDataCheck();

// Before a backup: checks now. False when the file is damaged (said, writes stopped): no backup may
// be made of it. True for a sound file, and when there is no data file open.
bool checkDataBeforeBackup();

// What the check found damaged: writes stopped, the user told. `problems` as the check gives them.
void dataDamaged(const std::string& problems);

}  // namespace hd::core
