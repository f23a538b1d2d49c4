#include "core/running_mark.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace hd::core {

RunningMark::RunningMark(std::filesystem::path path) : path_(std::move(path)) {
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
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
    // Nobody holds it: its program ended without taking it away.
    std::error_code ec;
    std::filesystem::remove(path, ec);
    ::close(fd);
    return false;
}

}  // namespace hd::core
