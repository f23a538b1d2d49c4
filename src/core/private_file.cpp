/*
 * Replaces a file through a temporary file beside it, and reads a regular file into memory up to a
 * size limit. The writer fills and syncs the temporary file before renaming it over the target, so
 * a failure up to the rename leaves the old content in place. Both functions return false on
 * failure and put the reason in the error string when one is given.
 */
#include "core/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace hd::core {

namespace {
bool fail(std::string* error, const std::string& what, int err) {
    if (error) *error = what + ": " + std::strerror(err);
    return false;
}
}  // namespace

bool writePrivateFile(const std::filesystem::path& path, std::string_view data, std::string* error) {
    std::random_device rd;
    const std::filesystem::path tmp =
        path.string() + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(rd() % 1000000);
    // O_EXCL makes a name that already exists an error, so the file written is one this call
    // created.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return fail(error, "cannot create " + tmp.string(), errno);
    bool ok = ::fchmod(fd, 0600) == 0;  // whatever the umask
    // A write may take only part of the data; the loop goes on with what remains.
    for (std::string_view rest = data; ok && !rest.empty();) {
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            ok = false;
        else
            rest.remove_prefix(size_t(n));
    }
    if (ok) ok = ::fsync(fd) == 0;
    // Kept before close, which may change errno; a failed rename reports its own errno instead.
    const int err = errno;
    ::close(fd);
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        const int e = ok ? errno : err;
        ::unlink(tmp.c_str());
        return fail(error, "cannot write " + path.string(), e);
    }
    // The rename is durable once the folder is synced.
    const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : ".";
    // The new file is in place by now, so a folder that cannot be opened or synced does not change
    // the result.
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
            // The file may have grown since its size was checked, so the limit is tested again on
            // the bytes actually read.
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

}  // namespace hd::core
