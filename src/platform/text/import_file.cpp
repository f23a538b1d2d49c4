#include "platform/text/import_file.h"

#include <algorithm>

#include "platform/text/cp950.h"

namespace hd::importfile {

namespace {

constexpr size_t kChunk = 64 * 1024;

// UTF-16 code units to UTF-8; false at a surrogate without its other half.
bool fromUtf16(std::string_view raw, bool bigEndian, std::string& out) {
    out.clear();
    out.reserve(raw.size());
    auto unit = [&](size_t i) -> uint32_t {
        const auto a = static_cast<unsigned char>(raw[i]), b = static_cast<unsigned char>(raw[i + 1]);
        return bigEndian ? (uint32_t(a) << 8 | b) : (uint32_t(b) << 8 | a);
    };
    for (size_t i = 0; i + 1 < raw.size(); i += 2) {
        const uint32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 3 >= raw.size()) return false;
            const uint32_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) return false;
            cp950::appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
            i += 2;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            return false;
        } else {
            cp950::appendUtf8(out, u);
        }
    }
    return true;
}

bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

}  // namespace

const char* encodingName(Encoding e) {
    switch (e) {
        case Encoding::Cp950:
            return "Big5(950)";
        case Encoding::Utf8:
            return "UTF-8";
        case Encoding::Utf16Le:
            return "UTF-16LE";
        case Encoding::Utf16Be:
            return "UTF-16BE";
    }
    return "";
}

std::string message(const Refusal& r) {
    if (r.line > 0) return "匯入檔案第" + std::to_string(r.line) + "行: " + r.what + ",未匯入任何資料";
    return "匯入檔案" + r.what + ",未匯入任何資料";
}

namespace {

Refusal refusalOf(const files::Unread& u) {
    using K = files::Unread::Kind;
    const Refusal::Kind kind = u.kind == K::Missing      ? Refusal::Kind::Missing
                               : u.kind == K::NotRegular ? Refusal::Kind::NotRegular
                               : u.kind == K::Unreadable ? Refusal::Kind::Unreadable
                                                         : Refusal::Kind::TooLarge;
    return Refusal{kind, 0, files::unreadText(u)};
}

}  // namespace

bool CappedFile::open(const std::string& path, std::uintmax_t cap) {
    if (file_.open(path, cap)) return true;
    refusal_ = refusalOf(*file_.unread());
    return false;
}

size_t CappedFile::read(std::string& to, size_t n) {
    const size_t got = file_.read(to, n);
    if (file_.unread() && !refusal_) refusal_ = refusalOf(*file_.unread());
    return got;
}

std::optional<std::string> CappedFile::readAll(const std::string& path, std::uintmax_t cap, Refusal* why) {
    files::Unread u;
    std::optional<std::string> bytes = files::CappedFile::readAll(path, cap, &u);
    if (!bytes && why) *why = refusalOf(u);
    return bytes;
}

bool TextLines::refuse(Refusal::Kind k, long long line, std::string what) {
    refusal_ = Refusal{k, line, std::move(what)};
    return false;
}

bool TextLines::open(const std::string& path, std::uintmax_t cap) {
    if (!file_.open(path, cap)) return false;
    fill();
    if (refusal()) return false;
    auto starts = [&](std::string_view mark) { return buf_.compare(0, mark.size(), mark) == 0; };
    if (starts("\xEF\xBB\xBF")) {
        encoding_ = Encoding::Utf8;
        at_ = 3;
    } else if (starts("\xFF\xFE")) {
        encoding_ = Encoding::Utf16Le;
        at_ = 2;
    } else if (starts("\xFE\xFF")) {
        encoding_ = Encoding::Utf16Be;
        at_ = 2;
    }
    return true;
}

// More of the file after what is not yet taken; false at its end, or when the file is refused.
bool TextLines::fill() {
    if (eof_) return false;
    if (at_ > 0) {
        buf_.erase(0, at_);
        at_ = 0;
    }
    const size_t got = file_.read(buf_, kChunk);
    taken_ += got;
    if (file_.refusal()) {
        eof_ = true;
        refusal_ = file_.refusal();
        refusal_->line = line_ + 1;
        if (refusal_->kind == Refusal::Kind::TooLarge) refusal_->line = 0;  // the file, not a line
        return false;
    }
    if (got == 0) eof_ = true;
    return got > 0;
}

// How many of the `n` bytes at `from` make whole characters of the file's encoding: a piece of a
// long line never ends inside a character.
size_t TextLines::wholeCharacters(size_t from, size_t n) const {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(buf_[from + i]); };
    switch (encoding_) {
        case Encoding::Cp950: {
            size_t i = 0;
            while (i < n) {
                const size_t len = byte(i) >= 0x81 && byte(i) <= 0xFE ? 2 : 1;
                if (i + len > n) break;
                i += len;
            }
            return i;
        }
        case Encoding::Utf8: {
            size_t lead = n;
            while (lead > 0 && n - lead < 4 && (byte(lead - 1) & 0xC0) == 0x80) --lead;
            if (lead == 0) return n;
            const unsigned char c = byte(lead - 1);
            const size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            return lead - 1 + len > n ? lead - 1 : n;
        }
        case Encoding::Utf16Le:
        case Encoding::Utf16Be: {
            size_t m = n & ~size_t{1};
            if (m >= 2) {
                const unsigned hi = encoding_ == Encoding::Utf16Be ? byte(m - 2) : byte(m - 1);
                if (hi >= 0xD8 && hi <= 0xDB) m -= 2;  // the first half of a pair waits for its other half
            }
            return m;
        }
    }
    return n;
}

// The bytes of the next piece of a line, its line end (CR LF, LF or a CR alone) left out; false
// past the last line.
bool TextLines::rawPiece(std::string& raw, bool& lineEnds) {
    const bool wide = encoding_ == Encoding::Utf16Le || encoding_ == Encoding::Utf16Be;
    const size_t unit = wide ? 2 : 1;
    auto at = [&](size_t i) -> unsigned {
        if (!wide) return static_cast<unsigned char>(buf_[i]);
        const auto a = static_cast<unsigned char>(buf_[i]), b = static_cast<unsigned char>(buf_[i + 1]);
        return encoding_ == Encoding::Utf16Be ? (a << 8 | b) : (b << 8 | a);
    };
    size_t from = at_;  // where the search for the line end goes on
    for (;;) {
        size_t i = from;
        for (; i + unit <= buf_.size(); i += unit) {
            const unsigned c = at(i);
            if (c != '\n' && c != '\r') continue;
            // A CR at the end of what is read may be the first half of a CR LF: read on first.
            if (c == '\r' && i + 2 * unit > buf_.size() && !eof_) break;
            const bool crlf = c == '\r' && i + 2 * unit <= buf_.size() && at(i + unit) == '\n';
            raw.assign(buf_, at_, i - at_);
            at_ = i + (crlf ? 2 : 1) * unit;
            end_ = crlf ? "\r\n" : c == '\r' ? "\r" : "\n";
            lineEnds = true;
            return true;
        }
        // A long line goes out a piece at a time, each of whole characters.
        if (i - at_ >= kPieceBytes) {
            const size_t n = wholeCharacters(at_, i - at_);
            raw.assign(buf_, at_, n);
            at_ += n;
            lineEnds = false;
            return true;
        }
        const size_t searched = i - at_;
        if (!fill()) {
            if (refusal_) return false;
            if (at_ >= buf_.size()) {
                if (!inLine_) return false;
                // The line given in pieces ended with the file.
                raw.clear();
                end_.clear();
                lineEnds = true;
                return true;
            }
            // The last line; a CR the search stopped at is its end.
            size_t n = buf_.size() - at_;
            end_.clear();
            if (n >= unit && at(buf_.size() - unit) == '\r') {
                n -= unit;
                end_ = "\r";
            }
            raw.assign(buf_, at_, n);
            at_ = buf_.size();
            lineEnds = true;
            return true;
        }
        from = searched;  // fill() moved the line to the start
    }
}

bool TextLines::nextPiece(std::string& text, bool& lineEnds) {
    if (refusal()) return false;
    std::string raw;
    if (!rawPiece(raw, lineEnds)) return false;
    if (!inLine_) ++line_;
    inLine_ = !lineEnds;
    const bool wide = encoding_ == Encoding::Utf16Le || encoding_ == Encoding::Utf16Be;
    if (wide && raw.size() % 2 != 0)
        return refuse(Refusal::Kind::Undecodable, line_,
                      std::string("無法以") + encodingName(encoding_) + "解讀");
    bool nul = false;
    for (size_t i = 0; i < raw.size() && !nul; i += wide ? 2 : 1)
        nul = raw[i] == '\0' && (!wide || raw[i + 1] == '\0');
    if (nul) return refuse(Refusal::Kind::Nul, line_, "含有NUL字元,不是文字檔");
    bool ok = true;
    switch (encoding_) {
        case Encoding::Cp950:
            ok = cp950::fromCp950Exact(raw, text);
            break;
        case Encoding::Utf8:
            ok = cp950::isValidUtf8(raw);
            if (ok) text = std::move(raw);
            break;
        case Encoding::Utf16Le:
        case Encoding::Utf16Be:
            ok = fromUtf16(raw, encoding_ == Encoding::Utf16Be, text);
            break;
    }
    if (!ok)
        return refuse(Refusal::Kind::Undecodable, line_,
                      std::string("無法以") + encodingName(encoding_) + "解讀");
    return true;
}

const std::string& CsvRecord::at(size_t position) const {
    static const std::string none;
    return position >= 1 && position <= fields.size() ? fields[position - 1] : none;
}

bool CsvReader::next(CsvRecord& r) {
    if (refusal()) return false;
    r.fields.clear();
    auto malformed = [&](const char* what) {
        refusal_ = Refusal{Refusal::Kind::Malformed, r.line, what};
        return false;
    };
    // Where the reading of the record stands, a character at a time over the pieces of its lines.
    enum class At { FieldStart, Plain, Quoted, QuoteInQuoted } at = At::FieldStart;
    std::string field;
    size_t chars = 0;
    bool passing = false;  // the field is past what it keeps: its characters are passed over
    auto put = [&](char c) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {  // a character begins
            passing = chars >= keep_;
            if (!passing) ++chars;
        }
        if (!passing) field += c;
    };
    auto endField = [&] {
        r.fields.push_back(std::move(field));
        field.clear();
        chars = 0;
        passing = false;
    };
    bool begun = false;
    std::string piece;
    for (bool ends = false;;) {
        if (!lines_.nextPiece(piece, ends)) {
            if (lines_.refusal() || !begun) return false;
            return malformed("引號未結束(缺少結尾的\")");  // the file ended inside a quoted field
        }
        if (!begun) {
            if (piece.empty() && ends) continue;  // an empty line holds no record
            begun = true;
            r.line = lines_.line();
        }
        for (char c : piece) {
            switch (at) {
                case At::FieldStart:
                    if (c == '"') {
                        at = At::Quoted;
                        break;
                    }
                    at = At::Plain;
                    [[fallthrough]];
                case At::Plain:
                    if (c == ',') {
                        endField();
                        at = At::FieldStart;
                    } else {
                        put(c);
                    }
                    break;
                case At::Quoted:
                    if (c == '"')
                        at = At::QuoteInQuoted;
                    else
                        put(c);
                    break;
                case At::QuoteInQuoted:
                    if (c == '"') {  // a doubled quote is one quote of the text
                        put(c);
                        at = At::Quoted;
                    } else if (c == ',') {
                        endField();
                        at = At::FieldStart;
                    } else {
                        return malformed("引號後有多餘的字元(欄位需以\"開始並以\"結束)");
                    }
                    break;
            }
        }
        if (!ends) continue;
        if (at == At::Quoted) {
            // A line end inside quotes belongs to the field; the file's end does not close it.
            if (lines_.lineEnd().empty()) return malformed("引號未結束(缺少結尾的\")");
            for (char c : lines_.lineEnd()) put(c);
            continue;
        }
        endField();  // the last field, an empty one after a comma at the end too
        ++records_;
        return true;
    }
}

std::string keyRefusal(std::string_view text) {
    for (unsigned char c : text)
        if (isControl(c)) return "含有控制字元";
    const std::string odd = cp950::unencodable(text);
    if (!odd.empty()) return "含有Big5(950)無法存放的字元「" + odd + "」";
    return {};
}

}  // namespace hd::importfile
