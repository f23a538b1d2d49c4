#pragma once
// Files that hold the venue's data (members, sales, accounts, money) are readable by the user the
// programs run as and nobody else: their folders mode 0700, the files themselves mode 0600, whatever
// the umask of the process that makes them. A writer that opens a file by name (the database
// engine, the spreadsheet library, a stream) is handed a file made private beforehand.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace hd::files {

inline constexpr mode_t kPrivateFileMode = 0600;
inline constexpr mode_t kPrivateFolderMode = 0700;

// Makes `folder` and every missing folder above it, each new one mode 0700. A folder that exists
// keeps its mode. False with the reason in `error` when it is not a folder afterwards.
bool makePrivateFolder(const std::filesystem::path& folder, std::string* error = nullptr);

// Readies `file` for a writer that opens it by name: a missing file is made empty with mode 0600
// (never through a link); an existing file of this user loses every permission of the group and of
// others. False with the reason when `file` is a link or not a plain file, or cannot be made so.
bool preparePrivateFile(const std::filesystem::path& file, std::string* error = nullptr);

// Takes the group's and others' permissions off `path` (a file or a folder; a link is left alone).
enum class Tightened { Already, Now, Failed };
Tightened keepToOwner(const std::filesystem::path& path, std::string* error = nullptr);

// Writes `data` to `path` with mode 0600: into a new file beside it, synced, then renamed over it.
// A link at `path` is replaced, never followed. False with the reason in `error`.
bool writePrivateFile(const std::filesystem::path& path, std::string_view data, std::string* error = nullptr);
// Reads a whole file (at most `limit` bytes); false when it cannot be read or is larger.
bool readWholeFile(const std::filesystem::path& path, std::string& data, std::string* error = nullptr,
                   long long limit = 1ll << 30);

}  // namespace hd::files
