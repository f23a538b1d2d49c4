#pragma once
// The one way the programs read a file they name by its path (the settings file, the server's
// connection setting, the web-service address, site scripts and pictures, the imports, a WAL kept
// before the data file opens): a regular file only, and never more than a cap of bytes.
//
// The file is opened without blocking, so a pipe or a device named as the file is refused as such
// (never waited on, never read as an endless stream); a file larger than the cap is refused before
// a byte is read, and the bytes are counted as they are read, so one that grows meanwhile stops at
// the cap. What was refused, and why, is an `Unread`; `unreadText` words it for the user after the
// file's name.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace hd::files {

struct Unread {
    enum class Kind { Missing, NotRegular, TooLarge, Grew, Unreadable };
    Kind kind = Kind::Unreadable;
    std::uintmax_t size = 0;  // TooLarge: the file's size
    std::uintmax_t cap = 0;   // TooLarge, Grew
    int error = 0;            // Unreadable: the system's error number
};

// What the user is told after the file's name: "不是一般檔案(裝置、管線或資料夾)", "過大(…位元組,
// 上限…位元組)" …; in English with `english`.
std::string unreadText(const Unread& why, bool english = false);
// A count of bytes as the user reads it: "67,108,865".
std::string groupedBytes(std::uintmax_t n);

class CappedFile {
public:
    CappedFile() = default;
    ~CappedFile();
    CappedFile(const CappedFile&) = delete;
    CappedFile& operator=(const CappedFile&) = delete;
    // False, with why, when there is no such file, it is no regular file, it cannot be read, or it is
    // larger than `cap` bytes (nothing is read then).
    bool open(const std::filesystem::path& path, std::uintmax_t cap);
    // Up to `n` more bytes appended to `to`; 0 at the end of the file, and when it is refused (it
    // cannot be read, or it grew past the cap while it was read).
    size_t read(std::string& to, size_t n);
    const std::optional<Unread>& unread() const { return unread_; }
    // The file's size when it was opened.
    std::uintmax_t size() const { return size_; }
    // The whole of a file, or nullopt with why.
    static std::optional<std::string> readAll(const std::filesystem::path& path, std::uintmax_t cap,
                                              Unread* why = nullptr);

private:
    int fd_ = -1;
    std::uintmax_t cap_ = 0, taken_ = 0, size_ = 0;
    std::optional<Unread> unread_;
};

// For a file another reader opens by its name (the database engine, the server's client library):
// why it may not be given to it, when it exists and is no regular file (a link is followed); nothing
// when it is one, or is not there.
std::optional<Unread> notRegular(const std::filesystem::path& path);

}  // namespace hd::files
