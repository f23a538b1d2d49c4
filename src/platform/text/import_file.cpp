#include "platform/text/import_file.h"

#include <filesystem>
#include <system_error>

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

bool TextLines::refuse(Refusal::Kind k, long long line, std::string what) {
    refusal_ = Refusal{k, line, std::move(what)};
    return false;
}

bool TextLines::open(const std::string& path, std::uintmax_t cap) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return refuse(Refusal::Kind::Missing, 0, "不存在");
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return refuse(Refusal::Kind::Unreadable, 0, "無法讀取");
    if (size > cap)
        return refuse(Refusal::Kind::TooLarge, 0,
                      "過大(" + std::to_string(size / kMiB) + "MB,上限" + std::to_string(cap / kMiB) + "MB)");
    in_.open(path, std::ios::binary);
    if (!in_) return refuse(Refusal::Kind::Unreadable, 0, "無法讀取");
    fill();
    if (refusal_) return false;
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

// More of the file after what is not yet taken; false at its end.
bool TextLines::fill() {
    if (eof_) return false;
    if (at_ > 0) {
        buf_.erase(0, at_);
        at_ = 0;
    }
    const size_t had = buf_.size();
    buf_.resize(had + kChunk);
    in_.read(buf_.data() + had, static_cast<std::streamsize>(kChunk));
    const auto got = static_cast<size_t>(in_.gcount());
    buf_.resize(had + got);
    taken_ += got;
    if (in_.bad()) {
        eof_ = true;
        return refuse(Refusal::Kind::Unreadable, line_ + 1, "無法讀取");
    }
    if (got < kChunk) eof_ = true;
    return got > 0;
}

// The bytes of the next line, its line end (CR LF, LF or a CR alone) left out; false past the
// last line.
bool TextLines::rawLine(std::string& raw) {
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
            return true;
        }
        if (buf_.size() - at_ > kMaxLineBytes)
            return refuse(Refusal::Kind::LineTooLong, line_ + 1,
                          "一行超過" + std::to_string(kMaxLineBytes / kMiB) + "MB");
        const size_t searched = i - at_;
        if (!fill()) {
            if (refusal_ || at_ >= buf_.size()) return false;
            // The last line; a CR the search stopped at is its end.
            size_t n = buf_.size() - at_;
            end_.clear();
            if (n >= unit && at(buf_.size() - unit) == '\r') {
                n -= unit;
                end_ = "\r";
            }
            raw.assign(buf_, at_, n);
            at_ = buf_.size();
            return true;
        }
        from = searched;  // fill() moved the line to the start
    }
}

bool TextLines::next(std::string& line) {
    if (refusal_) return false;
    std::string raw;
    if (!rawLine(raw)) return false;
    ++line_;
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
            ok = cp950::fromCp950Exact(raw, line);
            break;
        case Encoding::Utf8:
            ok = cp950::isValidUtf8(raw);
            if (ok) line = std::move(raw);
            break;
        case Encoding::Utf16Le:
        case Encoding::Utf16Be:
            ok = fromUtf16(raw, encoding_ == Encoding::Utf16Be, line);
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
    std::string text;
    do {
        if (!lines_.next(text)) return false;
    } while (text.empty());
    r.line = lines_.line();
    r.fields.clear();
    size_t bytes = text.size();
    auto malformed = [&](const char* what) {
        refusal_ = Refusal{Refusal::Kind::Malformed, r.line, what};
        return false;
    };
    std::string field;
    size_t i = 0;
    for (;;) {
        if (i < text.size() && text[i] == '"') {
            // A quoted field: to the quote that is not doubled, over line ends when it must.
            ++i;
            for (;;) {
                const size_t q = text.find('"', i);
                if (q == std::string::npos) {
                    field.append(text, i, std::string::npos);
                    const std::string end = lines_.lineEnd();
                    if (end.empty() || !lines_.next(text)) {
                        if (lines_.refusal()) return false;
                        return malformed("引號未結束(缺少結尾的\")");
                    }
                    field += end;
                    bytes += text.size();
                    if (bytes > kMaxRecordBytes) return malformed("一筆資料超過1MB");
                    i = 0;
                    continue;
                }
                field.append(text, i, q - i);
                if (q + 1 < text.size() && text[q + 1] == '"') {
                    field += '"';
                    i = q + 2;
                    continue;
                }
                i = q + 1;
                break;
            }
            if (i < text.size() && text[i] != ',')
                return malformed("引號後有多餘的字元(欄位需以\"開始並以\"結束)");
        } else {
            const size_t comma = text.find(',', i);
            const size_t stop = comma == std::string::npos ? text.size() : comma;
            field.append(text, i, stop - i);
            i = stop;
        }
        r.fields.push_back(std::move(field));
        field.clear();
        if (i >= text.size()) break;
        ++i;  // the comma
        if (i == text.size()) {
            r.fields.emplace_back();  // a comma at the end: one more empty field
            break;
        }
    }
    ++records_;
    return true;
}

std::string keyRefusal(std::string_view text) {
    for (unsigned char c : text)
        if (isControl(c)) return "含有控制字元";
    const std::string odd = cp950::unencodable(text);
    if (!odd.empty()) return "含有Big5(950)無法存放的字元「" + odd + "」";
    return {};
}

}  // namespace hd::importfile
