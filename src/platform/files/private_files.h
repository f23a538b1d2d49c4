#pragma once
// Files that hold the venue's data (members, sales, accounts, money) are readable by the user the
// programs run as and nobody else: their folders mode 0700, the files themselves mode 0600, whatever
// the umask of the process that makes them. A writer that opens a file by name (the database
// engine, the spreadsheet library, a stream) is handed a file made private beforehand.
#include <sys/types.h>

#include <filesystem>
#include <optional>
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
// others (one of another user keeps its mode). False with the reason when `file` is a link or not a
// plain file, or cannot be made so.
bool preparePrivateFile(const std::filesystem::path& file, std::string* error = nullptr);

// Takes the group's and others' permissions off `path` (a file or a folder) when it belongs to this
// user; its set-group and sticky bits stay. A link, and an entry of another user, are left alone.
enum class Tightened { Already, Now, Failed, NotOurs };
Tightened keepToOwner(const std::filesystem::path& path, std::string* error = nullptr);

// Why `folder` is no folder of the user's own to keep the venue's data in: it belongs to another
// user; it is open to every user's writing (a shared temporary folder such as /tmp: others may
// write in it, or it has the sticky bit); or another user (not the system's administrator) has an
// entry directly in it, so it is shared with them. Nothing when it is this user's own, or is not
// there.
struct ForeignFolder {
    enum class Kind { OthersWrite, Sticky, OtherOwner, OthersEntry };
    Kind kind;
    uid_t owner = 0;    // OtherOwner, OthersEntry: whose it is
    std::string entry;  // OthersEntry: the entry's name
};
std::optional<ForeignFolder> foreignFolder(const std::filesystem::path& folder);
// A user's login name, or the number where the system knows none.
std::string userName(uid_t uid);

// Writes `data` to `path` with mode 0600: into a new file beside it, synced, then renamed over it.
// A link at `path` is replaced, never followed. False with the reason in `error`.
bool writePrivateFile(const std::filesystem::path& path, std::string_view data, std::string* error = nullptr);
// Reads a whole file (at most `limit` bytes); false when it cannot be read or is larger.
bool readWholeFile(const std::filesystem::path& path, std::string& data, std::string* error = nullptr,
                   long long limit = 1ll << 30);

}  // namespace hd::files
