#pragma once
// The structure of the data file at start: tables it lacks are made (nothing else is touched), and
// tables of another layout than the catalogue's are brought over by the structure update — after
// the question of the version upgrade, with a copy of the file made first, rows restored by field
// name.
#include <filesystem>
#include <string>
#include <vector>

#include "core/outcome.h"
#include "platform/db/database.h"

namespace hd::core {

// On the open data file (globals().data). Returns false with the reason in `said` when the
// program must end: the question was declined, another station has the file open, or the update
// failed (the file then stays as it was, and the copy is named). The question, the reason and the
// update done are said through `tell`.
bool updateDataStructure(Outcome& said, const Tell& tell);

// A copy of the open data file (or of `data`) in bak/<YYYYMMDD>_<hhmmss>/, readable by this user
// alone. These copies (the structure update's, the maintenance consoles') stay until removed by hand.
std::filesystem::path copyDataFile(db::Database* data = nullptr);

// Copies made again and again (before every replacing import of a kind, of each log a start finds
// left) are kept to the last few of their kind: each in bak/<kind>_<YYYYMMDD_hhmmss>/.
struct CopyKind {
    const char* name;  // letters, digits and '-'
    int keep;
};
inline constexpr int kKeptCopies = 3;
// A new folder for a copy of `kind`, readable by this user alone. Throws when it cannot be made.
std::filesystem::path newCopyFolder(const CopyKind& kind);
// Removes the copies of `kind` beyond its last `keep` (the newest stay), and how many are kept.
int dropOldCopies(const CopyKind& kind);
// The data file copied into a new folder of `kind`, the oldest beyond the last `keep` removed.
std::filesystem::path copyDataFile(const CopyKind& kind, db::Database& data);
// A copy of a data file into `folder` (made when missing) under the file's own name: built
// beside the target and put in its place only when complete, so the copy that was there stays
// until the new one is whole. Readable by this user alone. Throws when it cannot be made.
std::filesystem::path copyDataFileInto(db::Database& data, const std::filesystem::path& folder);

// Says what a restore by field name set aside (rows with a repeated unique key, also written to
// upd/<table>_repeat_<stamp>.csv) or could not keep (numbers too wide for their field), through
// `tell`. Returns the files written.
std::vector<std::filesystem::path> reportRestore(const std::vector<db::RestoreResult>& results,
                                                 const Tell& tell);

}  // namespace hd::core
