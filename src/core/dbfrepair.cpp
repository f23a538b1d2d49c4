/*
 * Repairs table and memo headers by working their counters out from the file size, so the length
 * on disk is believed and the stored number is the suspect. UFIXDBF and FixTable share one path:
 * RawFile opens the file, readHeader decodes its first bytes, checkHeader rules out unusable
 * lengths and wholeRecords gives the count written back at offset 4. checkHeader has to pass
 * before wholeRecords runs, which divides by the record length. UFIXFPT goes its own way, as memo
 * headers store numbers high byte first.
 */
#include "core/dbfrepair.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <system_error>

#include "core/globals.h"
#include "core/platform_utils.h"
#include "platform/text/cp950.h"

namespace hd::core {

std::string Dec2Word(std::uint32_t n) {
    return {static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF)};
}

std::uint32_t Word2Dec(std::string_view bytes) {
    // Widened through unsigned char because plain char may be signed: a byte of FF would otherwise
    // turn into -1 and set the high bits of the result.
    std::uint32_t lo = bytes.size() > 0 ? static_cast<unsigned char>(bytes[0]) : 0;
    std::uint32_t hi = bytes.size() > 1 ? static_cast<unsigned char>(bytes[1]) : 0;
    return lo | hi << 8;
}

std::uint64_t UnMSBLSB(std::string_view bytes) {
    std::uint64_t n = 0;
    for (char c : bytes) n = n << 8 | static_cast<unsigned char>(c);
    return n;
}

std::string ToMSBLSB(std::uint64_t n, int count) {
    std::string out(static_cast<size_t>(std::max(count, 0)), '\0');
    // Filled from the last byte backwards, so bytes of `n` beyond `count` fall away at the top:
    // 300 in four bytes is 00 00 01 2C. A count of zero or less gives an empty string.
    for (int i = count - 1; i >= 0; --i) {
        out[static_cast<size_t>(i)] = static_cast<char>(n & 0xFF);
        n >>= 8;
    }
    return out;
}

bool isDbfTypeByte(unsigned char b) {
    switch (b) {
        case 0x02:
        case 0x03:
        case 0x30:
        case 0x31:
        case 0x32:
        case 0x43:
        case 0x63:
        case 0x83:
        case 0x8B:
        case 0xCB:
        case 0xF5:
        case 0xFB:
            return true;
        default:
            return false;
    }
}

namespace {

// A file opened for reading and writing in binary; closed when it goes.
class RawFile {
public:
    explicit RawFile(const std::filesystem::path& p) {
        // Folders, pipes and devices are no files to repair (a pipe would block the first read).
        std::error_code ec;
        auto st = std::filesystem::status(p, ec);
        if (std::filesystem::exists(st) && !std::filesystem::is_regular_file(st)) {
            error_ = std::filesystem::is_directory(st) ? EISDIR : EINVAL;
            return;
        }
        errno = 0;
        // "r+b" never creates a file, so a missing path, which passes the test above, fails here
        // with its errno.
        f_ = std::fopen(p.c_str(), "r+b");
        // The error must not stay 0: UFIXDBF and UFIXFPT return it negated, and 0 is their result
        // for success.
        if (!f_) error_ = errno != 0 ? errno : EIO;
    }
    ~RawFile() {
        if (f_) std::fclose(f_);
    }
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;

    bool ok() const { return f_ != nullptr; }
    int error() const { return error_; }

    std::uint64_t size() {
        if (fseeko(f_, 0, SEEK_END) != 0) return 0;
        off_t n = ftello(f_);
        return n < 0 ? 0 : static_cast<std::uint64_t>(n);
    }
    // Up to `n` bytes from `at`; fewer when the file ends first.
    std::string read(std::uint64_t at, size_t n) {
        std::string buf(n, '\0');
        // Each read and write seeks first. Besides setting the place, this is what the C library
        // requires between reading and writing on one update stream.
        if (fseeko(f_, static_cast<off_t>(at), SEEK_SET) != 0) return {};
        buf.resize(std::fread(buf.data(), 1, n, f_));
        return buf;
    }
    bool write(std::uint64_t at, std::string_view bytes) {
        if (fseeko(f_, static_cast<off_t>(at), SEEK_SET) != 0) return false;
        // Flushed at once so that a full disk shows up in this result; the destructor ignores what
        // fclose returns.
        return std::fwrite(bytes.data(), 1, bytes.size(), f_) == bytes.size() && std::fflush(f_) == 0;
    }
    // Through to the disk, not only to the system's cache.
    bool sync() { return std::fflush(f_) == 0 && ::fsync(::fileno(f_)) == 0; }

private:
    std::FILE* f_ = nullptr;
    int error_ = 0;
};

struct DbfHeader {
    unsigned char type = 0;
    std::uint32_t count = 0;
    std::uint32_t headerLen = 0;
    std::uint32_t recordLen = 0;
};

DbfHeader readHeader(RawFile& f) {
    std::string h = f.read(0, 32);
    // A short read is padded with zeros, which keeps the fixed offsets below within the string.
    h.resize(32, '\0');
    DbfHeader d;
    d.type = static_cast<unsigned char>(h[0]);
    // Two low-first words make the 32-bit count: bytes 70 11 01 00 are 4464 + 1 * 65536 = 70000.
    d.count = Word2Dec(h.substr(4, 2)) | Word2Dec(h.substr(6, 2)) << 16;
    d.headerLen = Word2Dec(h.substr(8, 2));
    d.recordLen = Word2Dec(h.substr(10, 2));
    return d;
}

// The checks of size, header length and record length: 0 when the header can be worked with.
int checkHeader(std::uint64_t size, const DbfHeader& d) {
    if (d.headerLen > size || d.headerLen <= 64) return kFixBadHeader;
    if (d.recordLen == 0) return kFixNoRecordLen;
    return 0;
}

std::uint32_t wholeRecords(std::uint64_t size, const DbfHeader& d) {
    // Without this the unsigned subtraction below would wrap to a huge number for a file shorter
    // than its header.
    if (size <= d.headerLen) return 0;
    // Rounds down, so an incomplete record or a stray byte at the end is not counted: size 1000,
    // header 97 and record length 100 give 903 / 100 = 9.
    std::uint64_t n = (size - d.headerLen) / d.recordLen;
    // Capped at what the four-byte count field can hold, where a plain cast would wrap to a small
    // count.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(n, std::numeric_limits<std::uint32_t>::max()));
}

std::string countBytes(std::uint32_t n) {
    return Dec2Word(n & 0xFFFF) + Dec2Word(n >> 16);
}

}  // namespace

int UFIXDBF(const std::filesystem::path& file) {
    RawFile f(file);
    if (!f.ok()) return -f.error();
    std::uint64_t size = f.size();
    if (size <= 64) return kFixTooShort;
    DbfHeader d = readHeader(f);
    if (!isDbfTypeByte(d.type)) return kFixBadType;
    if (int e = checkHeader(size, d)) return e;
    std::uint32_t n = wholeRecords(size, d);
    if (d.count == n) return 0;
    if (!f.write(4, countBytes(n))) return -EIO;
    // None of the accepted type bytes is 0, so a repair cannot be mistaken for a count that was
    // already right.
    return d.type;
}

int UFIXFPT(const std::filesystem::path& file) {
    RawFile f(file);
    if (!f.ok()) return -f.error();
    std::uint64_t size = f.size();
    std::string h = f.read(0, 8);
    // Writing the 8 header bytes into a shorter file would make up a header that was never there.
    if (h.size() < 8) return kFixTooShort;
    std::string blockBytes = h.substr(6, 2);
    std::uint64_t block = UnMSBLSB(blockBytes);
    // Only the divisor is replaced; `blockBytes` goes back into the header as it was read, even
    // when it is zero.
    if (block == 0) block = 1;
    std::uint64_t next = std::min<std::uint64_t>(size / block, std::numeric_limits<std::uint32_t>::max());
    // The eight bytes are written in one go, whether or not the pointer was right. A size of 1300
    // with block size 64 gives 20, written as 00 00 00 14 00 00 00 40.
    if (!f.write(0, ToMSBLSB(next, 4) + std::string(2, '\0') + blockBytes)) return -EIO;
    return 0;
}

std::filesystem::path fixBackupPath(const std::filesystem::path& file) {
    std::string name = file.filename().string();
    // Replacing the last four characters of a short name would leave no name at all.
    std::string backup = name.size() > 4 ? name.substr(0, name.size() - 4) + ".FIX" : name + ".FIX";
    // X.FIX would come out as X.FIX again and so becomes X.FIX.FIX.
    if (backup == name) backup += ".FIX";  // a file already named *.FIX is not copied onto itself
    return file.parent_path() / backup;
}

int FixTable(const std::string& file, int backup, int display, const Tell& tell) {
    const bool en = globals().english();
    // Messages need both `display` 1 and a callable `tell`; the checks, the writes and the
    // returned codes are the same without them.
    const bool show = display == 1 && tell;
    auto say = [&](const Outcome& o) {
        if (show) tell(o);
    };
    auto step = [](const std::string& text) { return Outcome::of(Outcome::Kind::TextWait, text); };
    std::string path(cp950::trim(file));
    if (path.empty()) {
        FileRequest r;
        r.title = en ? "Select need to fix table" : "選擇需要修復的表格";
        r.caption = en ? "Table name" : "表格名稱";
        r.button = en ? "Select" : "選定";
        r.types = {"*"};
        path = platformGetFile(r);
        if (path.empty()) return kFixNoFile;
    }

    if (backup == 1) {
        std::error_code ec;
        // A missing path or one that is no regular file skips the copy and is left to the open
        // below, so the caller gets kFixOpenError and not kFixNoBackup.
        if (std::filesystem::is_regular_file(path, ec)) {
            // Copied before the file is opened for writing, so the copy holds the header as it
            // was; an earlier copy of that name is overwritten.
            std::filesystem::copy_file(path, fixBackupPath(path),
                                       std::filesystem::copy_options::overwrite_existing, ec);
            if (ec) {
                say(Outcome::warning(en ? "Backup file can not be made!" : "備份檔無法建立,未修復!"));
                return kFixNoBackup;
            }
        }
    }

    // The file stays open for the checks and writes only; the closing message comes after it is closed.
    int repairs = 0;
    {
        RawFile f(path);
        if (!f.ok()) {
            say(Outcome::warning(en ? "Table open error!" : "表格開啟確誤!"));
            return kFixOpenError;
        }
        say(step(en ? "------Start check the file error\r1、check file type"
                    : "------開始檢查文件錯誤\r1、檢查文件類型字節"));

        std::uint64_t size = f.size();
        DbfHeader d = readHeader(f);
        // Tested ahead of the type byte, in contrast to UFIXDBF: here a bad type is repaired, and
        // that write must not happen in a file that is then refused.
        if (size <= 64 || checkHeader(size, d) != 0) {
            say(Outcome::warning(
                en ? "The table header is damaged (file size, header length or record length), not repaired!"
                   : "表格檔頭損壞(檔案大小、檔頭長度或記錄長度不符),無法修復!"));
            return kFixRefused;
        }

        if (!isDbfTypeByte(d.type)) {
            if (!f.write(0, std::string(1, '\x30'))) return kFixOpenError;
            ++repairs;
        }
        std::uint32_t n = wholeRecords(size, d);
        if (d.count != n) {
            say(step(en ? "2、Check the number of table records     error！！fiexed！"
                        : "2、檢查表記錄數目     錯誤！！已修復！"));
            // The sync acts on the whole file, so a type byte changed just above reaches the disk
            // with the count.
            if (!f.write(4, countBytes(n)) || !f.sync()) return kFixOpenError;
            ++repairs;
        } else {
            say(step(en ? "2、Check the number of table records     normal" : "2、檢查表記錄數目     正常"));
        }
    }

    if (repairs == 0) {
        say(Outcome::info(en ? "Check, or repair can not be covered" : "檢查無誤,或無法修覆"));
    } else {
        std::string num = cp950::padLeft(std::to_string(repairs), 5);
        say(Outcome::info(en ? "Total fiexed" + num + "errors,revised cover is complete"
                             : "共修覆" + num + "個錯誤,修覆完成"));
    }
    // 0, 1 or 2: one for the type byte and one for the record count.
    return repairs;
}

}  // namespace hd::core
