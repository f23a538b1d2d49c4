#pragma once
// The one way every import of the program reads its text file, and its CSV reader.
//
// Encoding: a byte-order mark says UTF-8, UTF-16 LE or UTF-16 BE; a file without one is code page
// 950, the code page the tables keep their texts in. A file that does not decode by that rule, or
// holds a NUL, is refused with the line where it stops: it is not text, or not in the code page it
// claims, and nothing of it is taken.
//
// Size and kind: only a regular file is read (a device, a pipe or a folder named as the file is
// refused as such). It is refused before a byte is read when it is larger than the import's cap,
// and the bytes read are counted, so a file that grows while it is read stops at the cap: no more
// than the cap is ever taken. A line is read a piece at a time, so a long line costs no more memory
// than its pieces; a value longer than the import keeps is cut as it is read (CsvReader's
// `keepChars`), and the file's cap is the only guard against length.
//
// CSV: fields split at commas. A field that starts with a double quote is quoted as RFC 4180 says:
// it ends at the next quote that is not doubled, may hold commas, doubled quotes and line ends, and
// must be followed by a comma or the end of its line. Anywhere else a quote is a character like any
// other (`A001,19"電視` is the two fields A001 and 19"電視). A line that is empty holds no record.
// A record that breaks these rules is refused with its first line.
//
//   importfile::TextLines file;
//   if (!file.open(path, importfile::kListFileCap))
//       return core::Outcome::info(importfile::message(*file.refusal()));
//   importfile::CsvReader csv(file, 100);  // no field keeps more than 100 characters
//   std::vector<Row> rows;
//   for (importfile::CsvRecord r; csv.next(r);) rows.push_back(rowOf(r));
//   if (csv.refusal()) return core::Outcome::info(importfile::message(*csv.refusal()));  // nothing is kept
//   keep(std::move(rows));
//   return core::Outcome();
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/capped_file.h"

namespace hd::importfile {

inline constexpr std::uintmax_t kMiB = 1024 * 1024;
// The member import: 100,000 members take about 6 MB.
inline constexpr std::uintmax_t kMemberFileCap = 64 * kMiB;
// The donation-code list and the track allocations.
inline constexpr std::uintmax_t kListFileCap = 8 * kMiB;
// The address import file (a table file of 144-byte rows: the island's road rows run past 60,000).
inline constexpr std::uintmax_t kAddressFileCap = 16 * kMiB;

enum class Encoding { Cp950, Utf8, Utf16Le, Utf16Be };
const char* encodingName(Encoding e);  // "Big5(950)", "UTF-8", "UTF-16LE", "UTF-16BE"

// Why a file was refused: the line where it was found (0: the file as a whole) and what is wrong,
// in the words the message shows.
struct Refusal {
    enum class Kind { Missing, NotRegular, TooLarge, Unreadable, Nul, Undecodable, Malformed, Content };
    Kind kind = Kind::Content;
    long long line = 0;
    std::string what;
};
// What the user is told of a refusal: "匯入檔案第12行: <what>,未匯入任何資料". The imports say it in
// an information box.
std::string message(const Refusal& r);

// The bytes of one import file: a regular file only, at most `cap` bytes, counted as they are read.
// (files::CappedFile, its refusals in the imports' words.)
class CappedFile {
public:
    // False, with the refusal, when there is no such file, it is no regular file, it cannot be read,
    // or it is larger than `cap` bytes (nothing is read then).
    bool open(const std::string& path, std::uintmax_t cap);
    // Up to `n` more bytes appended to `to`; 0 at the end of the file, and when the file is refused
    // (it cannot be read, or it grew past the cap while it was read).
    size_t read(std::string& to, size_t n);
    const std::optional<Refusal>& refusal() const { return refusal_; }
    // The whole of a file (a table file the address import reads): nullopt with the refusal in
    // `why` as open() and read() give it.
    static std::optional<std::string> readAll(const std::string& path, std::uintmax_t cap, Refusal* why);

private:
    files::CappedFile file_;
    std::optional<Refusal> refusal_;
};

// The lines of a text file, decoded to UTF-8 a piece at a time.
class TextLines {
public:
    // Opens the file and reads its byte-order mark. False, with the refusal, as CappedFile::open.
    bool open(const std::string& path, std::uintmax_t cap);
    // The next piece of text: the rest of a line (`lineEnds`, its line end left out), or a part of
    // a long line that goes on in the next piece. False past the last line, or when the file is
    // refused (refusal() says why, with the line's number).
    bool nextPiece(std::string& text, bool& lineEnds);
    // The number of the line the last piece belongs to (1 for the first).
    long long line() const { return line_; }
    // The line end of the line last ended: "\r\n", "\n", "\r", or "" for a last line without one.
    const std::string& lineEnd() const { return end_; }
    Encoding encoding() const { return encoding_; }
    const std::optional<Refusal>& refusal() const { return refusal_ ? refusal_ : file_.refusal(); }

    static constexpr size_t kPieceBytes = 64 * 1024;  // a long line is read in pieces of about this
    // The bytes of the file given out so far as lines: how far a reader is, against its size.
    std::uintmax_t bytesRead() const { return taken_ - (buf_.size() - at_); }

private:
    bool fill();
    bool rawPiece(std::string& raw, bool& lineEnds);
    size_t wholeCharacters(size_t from, size_t n) const;
    bool refuse(Refusal::Kind k, long long line, std::string what);

    CappedFile file_;
    Encoding encoding_ = Encoding::Cp950;
    std::string buf_;
    size_t at_ = 0;
    bool eof_ = false;
    bool inLine_ = false;  // a piece of the current line was given, and more of it follows
    long long line_ = 0;
    std::uintmax_t taken_ = 0;  // bytes read from the file into buf_
    std::string end_;
    std::optional<Refusal> refusal_;
};

struct CsvRecord {
    long long line = 0;  // the line the record starts on
    std::vector<std::string> fields;
    // The field at a 1-based position, "" past the last.
    const std::string& at(size_t position) const;
};

class CsvReader {
public:
    // `keepChars`: no field keeps more characters than this; the rest of a longer one is passed
    // over as it is read (the import cuts each value to its field's width after that).
    explicit CsvReader(TextLines& lines, size_t keepChars = SIZE_MAX) : lines_(lines), keep_(keepChars) {}
    // The next record. False past the last one, or when the file or the record is refused.
    bool next(CsvRecord& r);
    // The file's refusal or the reader's own.
    const std::optional<Refusal>& refusal() const { return refusal_ ? refusal_ : lines_.refusal(); }
    long long records() const { return records_; }  // records given so far

private:
    TextLines& lines_;
    size_t keep_;
    std::optional<Refusal> refusal_;
    long long records_ = 0;
};

// What a key field of an import may hold, as a typed box takes it: no control character and only
// characters code page 950 holds. The reason it may not ("含有控制字元", "含有Big5(950)無法存放的字元「…」"),
// "" when it may.
std::string keyRefusal(std::string_view text);

}  // namespace hd::importfile
