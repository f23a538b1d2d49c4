#include "platform/db/left_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cstring>

#include "platform/files/capped_file.h"

namespace hd::db {

namespace {

constexpr uint32_t kMagic = 0x377f0682;  // the low bit: checksums of big-endian words
constexpr uint32_t kVersion = 3007000;
constexpr size_t kHeader = 32, kFrameHeader = 24;
// The engine's locks in the index file: every connection holds its "dead man's switch" byte shared
// while it has the file open.
constexpr off_t kIndexAliveByte = 128;
// The shared locks of the data file itself (the engine's pending byte, then reserved, then shared).
constexpr off_t kSharedFirst = 0x40000002, kSharedBytes = 510;
constexpr std::uintmax_t kNoCap = std::uintmax_t{1} << 42;

uint32_t be32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint32_t le32(const unsigned char* p) {
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}
uint32_t native32(const unsigned char* p) {
    return std::endian::native == std::endian::little ? le32(p) : be32(p);
}

// The engine's checksum over `n` bytes (a multiple of 8), going on from s1, s2.
void checksum(const unsigned char* a, size_t n, bool bigEndianWords, uint32_t& s1, uint32_t& s2) {
    for (size_t i = 0; i + 8 <= n; i += 8) {
        s1 += (bigEndianWords ? be32(a + i) : le32(a + i)) + s2;
        s2 += (bigEndianWords ? be32(a + i + 4) : le32(a + i + 4)) + s1;
    }
}

// Whether another process holds a lock on `len` bytes at `start` of `path` (its own are not seen).
bool lockedElsewhere(const std::filesystem::path& path, off_t start, off_t len) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st {};
    bool held = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = start;
        fl.l_len = len;
        held = ::fcntl(fd, F_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    }
    ::close(fd);
    return held;
}

// What the index says of the log, when its header is sound (both copies alike, checksum good).
struct Index {
    uint32_t committed = 0;     // frames committed
    uint32_t checkpointed = 0;  // of them, copied into the data file
    uint32_t salt1 = 0, salt2 = 0;
};
std::optional<Index> readIndex(const std::filesystem::path& file) {
    files::CappedFile f;
    std::string head;
    if (!f.open(file, kNoCap)) return std::nullopt;
    while (head.size() < 136 && f.read(head, 136 - head.size()) > 0) {
    }
    if (head.size() < 136) return std::nullopt;
    const auto* h = reinterpret_cast<const unsigned char*>(head.data());
    if (std::memcmp(h, h + 48, 48) != 0 || h[12] != 1) return std::nullopt;  // not initialised, or torn
    uint32_t s1 = 0, s2 = 0;
    // The index is in this machine's byte order, and so is its checksum.
    checksum(h, 40, std::endian::native == std::endian::big, s1, s2);
    if (s1 != native32(h + 40) || s2 != native32(h + 44)) return std::nullopt;
    Index ix;
    ix.committed = native32(h + 16);
    // The salts are the log header's bytes, as they stand there.
    ix.salt1 = be32(h + 32);
    ix.salt2 = be32(h + 36);
    ix.checkpointed = native32(h + 96);
    return ix;
}

std::string of(long long n, long long total) {
    return std::to_string(n) + " of " + std::to_string(total);
}

}  // namespace

std::filesystem::path logOf(const std::filesystem::path& dataFile) {
    return dataFile.string() + "-wal";
}
std::filesystem::path logIndexOf(const std::filesystem::path& dataFile) {
    return dataFile.string() + "-shm";
}

std::optional<LogCheck> leftLog(const std::filesystem::path& dataFile) {
    const std::filesystem::path log = logOf(dataFile), index = logIndexOf(dataFile);
    LogCheck c;
    if (const auto odd = files::notRegular(log); odd && odd->kind == files::Unread::Kind::NotRegular) {
        c.damage = log.filename().string() + " is no plain file";
        return c;
    }
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(log, ec);
    if (ec || size == 0) return std::nullopt;
    // A program that has the file open holds these: the log is its own, and in use.
    if (lockedElsewhere(index, kIndexAliveByte, 1) || lockedElsewhere(dataFile, kSharedFirst, kSharedBytes))
        return std::nullopt;
    c.bytes = size;

    files::CappedFile f;
    if (!f.open(log, kNoCap)) {
        c.damage = log.filename().string() + " " + files::unreadText(*f.unread(), true);
        return c;
    }
    auto readExactly = [&f](std::string& into, size_t n) {
        into.clear();
        while (into.size() < n && f.read(into, n - into.size()) > 0) {
        }
        return into.size() == n;
    };
    std::string head;
    const std::optional<Index> ix = readIndex(index);
    bool headerSound = readExactly(head, kHeader);
    const auto* h = reinterpret_cast<const unsigned char*>(head.data());
    uint32_t page = 0, salt1 = 0, salt2 = 0, run = 0, s1 = 0, s2 = 0;
    bool bigEndian = false;
    if (headerSound) {
        const uint32_t magic = be32(h);
        page = be32(h + 8);
        run = be32(h + 12);  // the log's restarts so far: earlier runs' frames may follow this run's
        salt1 = be32(h + 16);
        salt2 = be32(h + 20);
        bigEndian = (magic & 1) != 0;
        checksum(h, 24, bigEndian, s1, s2);
        headerSound = (magic & ~1u) == kMagic && be32(h + 4) == kVersion && page >= 512 && page <= 65536 &&
                      (page & (page - 1)) == 0 && s1 == be32(h + 24) && s2 == be32(h + 28);
    }
    const size_t frameBytes = kFrameHeader + page;
    c.frames = headerSound ? static_cast<long long>((size - kHeader) / frameBytes) : 0;

    bool sound = headerSound;  // every frame so far passes
    long long brokeAt = -1;
    bool commitBeyond = false, foreign = false;
    std::string frame;
    for (long long i = 0; headerSound && i < c.frames; ++i) {
        if (!readExactly(frame, frameBytes)) {
            c.damage = "cannot be read past frame " + of(i, c.frames);
            return c;
        }
        const auto* fr = reinterpret_cast<const unsigned char*>(frame.data());
        const bool ours = be32(fr + 8) == salt1 && be32(fr + 12) == salt2;
        if (sound) {
            uint32_t t1 = s1, t2 = s2;
            checksum(fr, 8, bigEndian, t1, t2);
            checksum(fr + kFrameHeader, page, bigEndian, t1, t2);
            if (ours && be32(fr) != 0 && t1 == be32(fr + 16) && t2 == be32(fr + 20)) {
                s1 = t1, s2 = t2;
                if (be32(fr + 4) != 0) c.readBack = i + 1;  // a commit frame
                continue;
            }
            sound = false;
            brokeAt = i;
        }
        // Past the first frame that fails: frames of this run committed there are lost; an earlier
        // run's frames (salt one a restart or more below) and never-written ones are what a log
        // holds after its end.
        bool zero = true;
        for (size_t b = 0; b < kFrameHeader && zero; ++b) zero = fr[b] == 0;
        if (ours) {
            commitBeyond = commitBeyond || be32(fr + 4) != 0;
        } else if (!zero) {
            const uint32_t back = salt1 - be32(fr + 8);
            if (back == 0 || back > run) foreign = true;
        }
    }

    if (ix) {
        // The index counts the committed frames: those past what is in the data file and past what the
        // log gives are lost.
        const bool sameRun = headerSound && ix->salt1 == salt1 && ix->salt2 == salt2;
        const long long given = std::max<long long>(sameRun ? c.readBack : 0, ix->checkpointed);
        c.lost = std::max<long long>(0, static_cast<long long>(ix->committed) - given);
        if (c.lost == 0) return c;
        const std::string lost = "the " + std::to_string(c.lost) + " committed frames from frame " +
                                 std::to_string(given + 1) + " on cannot be read back";
        if (!headerSound)
            c.damage = "its header is damaged: " + lost;
        else if (brokeAt >= 0)
            c.damage = "frame " + of(brokeAt + 1, ix->committed) + " committed fails its check: " + lost;
        else
            c.damage = "it ends at frame " + of(c.frames, ix->committed) + " committed (cut short): " + lost;
        return c;
    }
    if (!headerSound && size > kHeader)
        c.damage = "its header is damaged: none of its " + std::to_string(size) + " bytes can be read back";
    else if (commitBeyond || foreign)
        c.damage = "frame " + of(brokeAt + 1, c.frames) + " fails its check, and " +
                   (commitBeyond ? "changes committed after it" : "frames overwritten after it") +
                   " cannot be read back";
    // A log cut short without its index says nothing: its end is also where a change that was never
    // committed stopped.
    return c;
}

}  // namespace hd::db
