/*
 * Reads a file named by its path under a byte cap and words the reason when it is refused. open()
 * checks the opened descriptor rather than the path, so the file judged is the one read; read()
 * then keeps a running count against the same cap. Either of them records a refusal in unread_,
 * which stops further reads. readAll() runs the two in order, and notRegular() makes the type
 * check alone for a file that another reader will open.
 */
#include "platform/files/capped_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace hd::files {

namespace {

constexpr std::uintmax_t kMiB = 1024 * 1024;

// A cap of 67108864 divides evenly by kMiB and gives "at most 67,108,864 bytes (64 MB)"; an uneven
// cap shows the bytes only.
std::string capText(std::uintmax_t cap, bool en) {
    std::string t = en ? "at most " + groupedBytes(cap) + " bytes" : "上限" + groupedBytes(cap) + "位元組";
    if (cap % kMiB == 0)
        t += en ? " (" + std::to_string(cap / kMiB) + " MB)" : ",即" + std::to_string(cap / kMiB) + "MB";
    return t;
}

}  // namespace

std::string groupedBytes(std::uintmax_t n) {
    std::string digits = std::to_string(n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the count of digits left is a multiple of three: 1234567 gets them
        // at i = 1 and i = 4.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string unreadText(const Unread& why, bool en) {
    switch (why.kind) {
        case Unread::Kind::Missing:
            return en ? "does not exist" : "不存在";
        case Unread::Kind::NotRegular:
            return en ? "is no plain file (a device, a pipe or a folder)"
                      : "不是一般檔案(裝置、管線或資料夾)";
        case Unread::Kind::TooLarge:
            return en ? "is too large (" + groupedBytes(why.size) + " bytes, " + capText(why.cap, en) + ")"
                      : "過大(" + groupedBytes(why.size) + "位元組," + capText(why.cap, en) + ")";
        case Unread::Kind::Grew:
            return en ? "grew while it was read, past " + capText(why.cap, en)
                      : "在讀取時變大,超過" + capText(why.cap, en);
        case Unread::Kind::Unreadable:
            break;
    }
    if (why.error == EACCES || why.error == EPERM)
        return en ? "may not be read by this user" : "本使用者沒有讀取權限";
    return en ? "cannot be read" + (why.error ? ": " + std::string(std::strerror(why.error)) : std::string())
              : "無法讀取";
}

CappedFile::~CappedFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool CappedFile::open(const std::filesystem::path& path, std::uintmax_t cap) {
    auto refuse = [this](Unread u) {
        unread_ = u;
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        return false;
    };
    // Not blocking: a pipe named as the file would otherwise wait here for a writer.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) {
        const int e = errno;
        if (e == ENOENT || e == ENOTDIR) return refuse({Unread::Kind::Missing});
        return refuse({Unread::Kind::Unreadable, 0, 0, e});
    }
    struct stat st {};
    // errno is copied into the argument before refuse() closes the descriptor, which could change
    // it.
    if (::fstat(fd_, &st) != 0) return refuse({Unread::Kind::Unreadable, 0, 0, errno});
    if (!S_ISREG(st.st_mode)) return refuse({Unread::Kind::NotRegular});
    size_ = static_cast<std::uintmax_t>(st.st_size);
    if (size_ > cap) return refuse({Unread::Kind::TooLarge, size_, cap});
    // A regular file never blocks; reads wait for the disk as they should.
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    cap_ = cap;
    return true;
}

size_t CappedFile::read(std::string& to, size_t n) {
    // An accepted read leaves taken_ at cap_ or below, so the subtraction below cannot wrap. With
    // cap_ 10 and taken_ 10 one byte is asked for: none means the end, one means the file grew.
    if (fd_ < 0 || unread_) return 0;
    // One byte past the cap is asked for as well: a file that grew past it is found so.
    n = static_cast<size_t>(std::min<std::uintmax_t>(n, cap_ - taken_ + 1));
    const size_t had = to.size();
    // The string is widened first so that the system can write straight into it, then cut to what
    // came.
    to.resize(had + n);
    ssize_t got = 0;
    do {
        got = ::read(fd_, to.data() + had, n);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        to.resize(had);
        unread_ = Unread{Unread::Kind::Unreadable, 0, 0, errno};
        return 0;
    }
    to.resize(had + static_cast<size_t>(got));
    taken_ += static_cast<std::uintmax_t>(got);
    if (taken_ > cap_) {
        // The whole last piece is dropped, but pieces from earlier calls stay in `to`; readAll()
        // discards them by returning nullopt.
        to.resize(had);
        unread_ = Unread{Unread::Kind::Grew, 0, cap_};
        return 0;
    }
    return static_cast<size_t>(got);
}

std::optional<std::string> CappedFile::readAll(const std::filesystem::path& path, std::uintmax_t cap,
                                               Unread* why) {
    CappedFile f;
    std::string bytes;
    if (f.open(path, cap)) {
        bytes.reserve(static_cast<size_t>(f.size()));
        while (f.read(bytes, 256 * 1024) > 0) {
        }
    }
    // read() gives 0 both at the end and on a refusal, so unread() decides; an empty file yields
    // an empty string, not nullopt.
    if (f.unread()) {
        if (why) *why = *f.unread();
        return std::nullopt;
    }
    return bytes;
}

std::optional<Unread> notRegular(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        return Unread{Unread::Kind::Unreadable, 0, 0, errno};
    }
    if (!S_ISREG(st.st_mode)) return Unread{Unread::Kind::NotRegular};
    return std::nullopt;
}

}  // namespace hd::files
