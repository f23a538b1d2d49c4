/*
 * Makes folders and files that only their owner can use, finds out whether a folder is shared, and
 * writes and reads whole files. Existing entries have their modes changed only when the effective
 * user owns them. Folders have to be made first, as neither preparePrivateFile() nor
 * writePrivateFile() creates a missing one. fail() words an errno value for the caller and returns
 * false, so a function can end with it.
 */
#include "platform/files/private_files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <vector>

#include "platform/files/capped_file.h"

namespace hd::files {

namespace {

bool fail(std::string* error, const std::string& what, int err) {
    if (error) *error = what + ": " + std::strerror(err);
    return false;
}

}  // namespace

bool makePrivateFolder(const std::filesystem::path& folder, std::string* error) {
    if (folder.empty()) return fail(error, "no folder named", EINVAL);
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        return fail(error, folder.string(), ENOTDIR);
    }
    // The recursion goes up until it meets a folder that exists or a path with no parent; the
    // missing ones are then made from the top down.
    const std::filesystem::path parent = folder.parent_path();
    if (!parent.empty() && parent != folder && !makePrivateFolder(parent, error)) return false;
    // Another process may make the folder between stat and mkdir, so EEXIST is let pass and the
    // lstat below decides what stands there.
    if (::mkdir(folder.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST)
        return fail(error, "cannot make " + folder.string(), errno);
    // The umask may have taken more than the group's and others' bits: the owner keeps all three.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return fail(error, folder.string(), ENOTDIR);
    // 07777 takes in the set-group bit, which a new folder can inherit from its parent; 02700 is
    // thus brought to 0700.
    if ((st.st_mode & 07777) != kPrivateFolderMode && st.st_uid == ::geteuid())
        ::chmod(folder.c_str(), kPrivateFolderMode);
    return true;
}

bool preparePrivateFile(const std::filesystem::path& file, std::string* error) {
    // There is no O_TRUNC, so an existing file keeps its content, and O_NONBLOCK keeps a pipe of
    // that name from holding up the open.
    const int fd =
        ::open(file.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, kPrivateFileMode);
    if (fd < 0) {
        const int e = errno;
        return fail(error, e == ELOOP ? file.string() + " is a link" : "cannot make " + file.string(), e);
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(error, file.string() + " is not a plain file", EINVAL);
    }
    // 0644 becomes 0600 and 0755 becomes 0700; a file just created has no group or other bits and
    // needs no change.
    if (ok && (st.st_mode & 077) != 0 && st.st_uid == ::geteuid()) ok = ::fchmod(fd, st.st_mode & 07700) == 0;
    const int e = errno;
    ::close(fd);
    return ok || fail(error, "cannot make " + file.string() + " private", e);
}

Tightened keepToOwner(const std::filesystem::path& path, std::string* error) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        fail(error, path.string(), errno);
        return Tightened::Failed;
    }
    // chmod follows links, so going on would change the target's mode.
    if (S_ISLNK(st.st_mode)) return Tightened::Already;
    if (st.st_uid != ::geteuid()) return Tightened::NotOurs;
    if ((st.st_mode & 077) == 0) return Tightened::Already;
    // The set-group bit of a group's folder and the sticky bit are not the program's to take.
    if (::chmod(path.c_str(), st.st_mode & 07700) != 0) {
        fail(error, "cannot take the permissions of others off " + path.string(), errno);
        return Tightened::Failed;
    }
    return Tightened::Now;
}

std::optional<ForeignFolder> foreignFolder(const std::filesystem::path& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    // The first match is reported: a folder of mode 01777 gives OthersWrite, not Sticky.
    if (st.st_mode & S_IWOTH) return ForeignFolder{ForeignFolder::Kind::OthersWrite, st.st_uid, {}};
    if (st.st_mode & S_ISVTX) return ForeignFolder{ForeignFolder::Kind::Sticky, st.st_uid, {}};
    const uid_t me = ::geteuid();
    if (st.st_uid != me) return ForeignFolder{ForeignFolder::Kind::OtherOwner, st.st_uid, {}};
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        struct stat es {};
        if (::lstat(e.path().c_str(), &es) != 0) continue;
        // The administrator loses nothing when the folder is kept to its owner.
        if (es.st_uid != me && es.st_uid != 0)
            return ForeignFolder{ForeignFolder::Kind::OthersEntry, es.st_uid, e.path().filename().string()};
    }
    return std::nullopt;
}

std::string userName(uid_t uid) {
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    // The name lies in buf, and the returned string copies it before buf is freed.
    if (::getpwuid_r(uid, &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_name)
        return found->pw_name;
    return std::to_string(uid);
}

bool writePrivateFile(const std::filesystem::path& path, std::string_view data, std::string* error) {
    std::random_device rd;
    // The same folder keeps both names on one file system, which rename needs; O_EXCL makes a name
    // already taken fail instead of being overwritten.
    const std::filesystem::path tmp =
        path.string() + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(rd() % 1000000);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return fail(error, "cannot create " + tmp.string(), errno);
    bool ok = ::fchmod(fd, 0600) == 0;  // whatever the umask
    for (std::string_view rest = data; ok && !rest.empty();) {
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            ok = false;
        else
            rest.remove_prefix(size_t(n));
    }
    // Synced before the rename, so that after a crash `path` does not name a file whose data never
    // reached the disk.
    if (ok) ok = ::fsync(fd) == 0;
    const int err = errno;
    ::close(fd);
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        // With ok still true it was the rename that failed and errno is its own; otherwise the
        // error saved before the close is reported.
        const int e = ok ? errno : err;
        ::unlink(tmp.c_str());
        return fail(error, "cannot write " + path.string(), e);
    }
    // The rename is durable once the folder is synced.
    const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : ".";
    if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool readWholeFile(const std::filesystem::path& path, std::string& data, std::string* error,
                   long long limit) {
    Unread why;
    std::optional<std::string> read = CappedFile::readAll(path, static_cast<std::uintmax_t>(limit), &why);
    if (!read) {
        data.clear();
        if (error) *error = path.string() + " " + unreadText(why, true);
        return false;
    }
    data = std::move(*read);
    return true;
}

}  // namespace hd::files
