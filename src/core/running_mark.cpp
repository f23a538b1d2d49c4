#include "core/running_mark.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace hd::core {

RunningMark::RunningMark(std::filesystem::path path) : path_(std::move(path)) {
    // A mark that another live program holds is not taken over.
    if (const int old = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC); old >= 0) {
        const bool taken = ::flock(old, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        ::close(old);
        if (taken) return;
    }
    // The mark is made and locked under a name nobody looks for, then put in place in one step: a
    // program looking at the folder never finds it unlocked (and so taken for the mark of a program
    // that ended) while it is being made.
    const std::filesystem::path fresh = path_.parent_path() / ("." + path_.filename().string() + ".new");
    fd_ = ::open(fresh.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0 || ::rename(fresh.c_str(), path_.c_str()) != 0) {
        std::error_code ec;
        std::filesystem::remove(fresh, ec);
        ::close(fd_);
        fd_ = -1;
    }
}

RunningMark::~RunningMark() {
    if (fd_ < 0) return;
    std::error_code ec;
    std::filesystem::remove(path_, ec);  // a folder gone already (a test's) leaves nothing to remove
    ::close(fd_);
}

bool markHeld(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A mark that cannot be read (another user's) is taken as held: only a missing one is gone.
    if (fd < 0) return errno != ENOENT;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held;
    }
    // Nobody holds it: its program ended without taking it away. Removed only while the name still
    // names the file found unlocked (a program may have put a new mark in its place meanwhile).
    struct stat found {}, named {};
    if (::fstat(fd, &found) == 0 && ::stat(path.c_str(), &named) == 0 && found.st_ino == named.st_ino &&
        found.st_dev == named.st_dev) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
    ::close(fd);
    return false;
}

}  // namespace hd::core
