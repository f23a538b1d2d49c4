#pragma once
// Taking away what may be gigabytes (last week's copy of a large data file, a copy left half made).
// The system lets a file's blocks and its pages in memory go as the file goes: seconds for a copy
// of a large data file, in one call that tells nothing. `removeCounted` takes each file down from
// its end in steps of `kRemovalStep` bytes, telling after each how many bytes of the whole are gone,
// then takes the file and the folders away. It is for what is to go whole and that nothing reads
// any more: a file that has another name too (a hard link) keeps its bytes and loses only this
// name; a link is removed, never followed.
#include <filesystem>
#include <functional>
#include <string>

namespace hd::files {

inline constexpr long long kRemovalStep = 64ll << 20;

// Bytes gone so far out of the bytes of every file under `path` (the first call tells the total
// with nothing done; the last, done equal to total).
using RemovalProgress = std::function<void(long long done, long long total)>;

// Removes `path` (a file, a link or a folder with all it holds). Not there is done. False with the
// first entry that would not go in `error`; the rest is still removed.
bool removeCounted(const std::filesystem::path& path, const RemovalProgress& progress = {},
                   std::string* error = nullptr);

// Puts `from` in the place of `to` in one step. A plain file at `to`, where the file system swaps
// two names in one step (ext4, xfs, btrfs, tmpfs), is left at `from`, to be taken away counted;
// otherwise (nothing there, a link, a medium that cannot swap such as FAT) it is a plain rename.
void replaceKeepingOld(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec);

}  // namespace hd::files
