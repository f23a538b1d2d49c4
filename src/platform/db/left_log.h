#pragma once
// The write-ahead log a data file leaves beside it (<file>-wal, with its index <file>-shm) when the
// last program that had it open did not close it (killed, a power cut). Its committed changes are
// read back by the engine at the next open, and the log is removed when that program closes the
// file; where part of it can no longer be read back, the engine passes over that part without a
// word. So the start looks at a left log before it opens the file: it keeps a copy (the evidence),
// and checks it as the engine will read it.
//
// The check: the log's header and every frame's checksum, read as the engine reads them; the
// changes the log holds are those up to its last commit frame before the first frame that fails.
// The index, when it is sound, says how many frames were committed (every commit is synced to the
// log before the index counts it) and how many of them are in the data file already (checkpointed):
// committed frames beyond both that the log no longer gives are lost. Without a sound index the log
// tells on itself: a header that fails while frames follow, a frame of the log's own run (its salts)
// marked as a commit after the first frame that fails, or a frame that belongs to no run of the log
// (overwritten).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace hd::db {

struct LogCheck {
    std::uintmax_t bytes = 0;  // the log's size
    long long frames = 0;      // whole frames in it
    long long readBack = 0;    // frames the engine takes from it (to its last sound commit)
    long long lost = -1;       // committed frames not in the data file that it cannot give; -1 unknown
    // Why part of it cannot be read back, in English for the log ("header damaged", "frame 12 of
    // 40 overwritten", …); empty when it reads back whole.
    std::string damage;
};

// The log of `dataFile` when one is left with something in it and no program has the file open
// (nothing otherwise: no log, an empty one, or one in use, which is that program's). The log and its
// index are read through files::CappedFile; one that is no regular file is said in `damage`.
std::optional<LogCheck> leftLog(const std::filesystem::path& dataFile);

// The log and the index of `dataFile` (those there are), for a copy kept before it opens.
std::filesystem::path logOf(const std::filesystem::path& dataFile);
std::filesystem::path logIndexOf(const std::filesystem::path& dataFile);

}  // namespace hd::db
