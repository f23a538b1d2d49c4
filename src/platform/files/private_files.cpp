#include "platform/files/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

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
    const std::filesystem::path parent = folder.parent_path();
    if (!parent.empty() && parent != folder && !makePrivateFolder(parent, error)) return false;
    if (::mkdir(folder.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST)
        return fail(error, "cannot make " + folder.string(), errno);
    // The umask may have taken more than the group's and others' bits: the owner keeps all three.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return fail(error, folder.string(), ENOTDIR);
    if ((st.st_mode & 07777) != kPrivateFolderMode && st.st_uid == ::geteuid())
        ::chmod(folder.c_str(), kPrivateFolderMode);
    return true;
}

bool preparePrivateFile(const std::filesystem::path& file, std::string* error) {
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
    if (ok && (st.st_mode & 077) != 0) ok = ::fchmod(fd, st.st_mode & 0700) == 0;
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
    if (S_ISLNK(st.st_mode) || (st.st_mode & 077) == 0) return Tightened::Already;
    if (::chmod(path.c_str(), st.st_mode & 0700) != 0) {
        fail(error, "cannot take the permissions of others off " + path.string(), errno);
        return Tightened::Failed;
    }
    return Tightened::Now;
}

bool writePrivateFile(const std::filesystem::path& path, std::string_view data, std::string* error) {
    std::random_device rd;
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
    if (ok) ok = ::fsync(fd) == 0;
    const int err = errno;
    ::close(fd);
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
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
    data.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(error, "cannot open " + path.string(), errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > limit) {
        ::close(fd);
        return fail(error, path.string() + " is not a file of a size that can be read", EINVAL);
    }
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            data.append(buf, size_t(n));
            if (static_cast<long long>(data.size()) > limit) {
                ::close(fd);
                return fail(error, path.string() + " is too large", EFBIG);
            }
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            const int e = errno;
            ::close(fd);
            return fail(error, "cannot read " + path.string(), e);
        }
    }
    ::close(fd);
    return true;
}

}  // namespace hd::files
