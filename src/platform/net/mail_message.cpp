/*
 * Builds the text of a mail message, headers and MIME parts, and has the helpers for its addresses
 * and date. Header values are first made one line, then written as they are or encoded; bodies and
 * attachments go out as base64, so the message stays within short ASCII lines whatever they hold.
 * Nothing is sent here, and the composer takes date, message id and boundary from its caller, so
 * the same input gives the same text.
 */
#include "platform/net/mail_message.h"

#include <QByteArray>
#include <cstdio>
#include <ctime>

namespace hd::net {

namespace {

constexpr const char* kCrlf = "\r\n";

std::string base64(std::string_view bytes) {
    return QByteArray(bytes.data(), qsizetype(bytes.size())).toBase64().toStdString();
}

// Base64 in lines of 76 characters, each ending in CRLF.
std::string base64Lines(std::string_view bytes) {
    const std::string b = base64(bytes);
    std::string out;
    out.reserve(b.size() + b.size() / 76 * 2 + 2);
    // 57 bytes make 76 characters, one full line; 58 make 80, a line of 76 and one of 4. Empty
    // input gives no line at all.
    for (size_t i = 0; i < b.size(); i += 76) {
        out.append(b, i, 76);
        out += kCrlf;
    }
    return out;
}

// Printable ASCII only, blank included; an empty text counts as plain.
bool plainAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c < 0x20 || c >= 0x7F) return false;
    return true;
}

// Control characters (line breaks above all) become blanks: no text can start a header of its own.
std::string oneLine(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return out;
}

// Length of the UTF-8 sequence that starts with `c` (1 for a stray byte).
size_t utf8Len(unsigned char c) {
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

// RFC 2047 encoded words, each at most 75 characters and never splitting a character, joined by
// folding white space.
std::string encodedWords(std::string_view text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t end = i;
        while (end < text.size()) {
            const size_t n = utf8Len(static_cast<unsigned char>(text[end]));
            // Of 14 Chinese characters of three bytes each, 13 (39 bytes) fill the first word and
            // the last starts a second.
            if (end + n - i > 39) break;  // 39 bytes: 52 characters, a line of 76 with "Subject: "
            end += n;
        }
        if (end == i) end = std::min(text.size(), i + 1);
        if (!out.empty()) out += "\r\n ";
        // Each word is encoded on its own, since a reader decodes them one by one. A sequence cut
        // short at the end of the text can put `end` past its size; `substr` stops at the size and
        // the loop ends.
        out += "=?UTF-8?B?" + base64(text.substr(i, end - i)) + "?=";
        i = end;
    }
    return out;
}

// The line is cleaned before the test, so a tab or line break alone does not cause encoding.
std::string headerText(std::string_view s) {
    const std::string line = oneLine(s);
    return plainAscii(line) ? line : encodedWords(line);
}

// A file name as the value of a MIME parameter: quoted when plain, otherwise by RFC 2231
// (`filename*=UTF-8''…`) and, for readers that know only RFC 2047, an encoded word.
std::string fileParam(const char* param, std::string_view name, bool extended) {
    const std::string line = oneLine(name);
    bool quotable = plainAscii(line);
    for (char c : line)
        if (c == '"' || c == '\\') quotable = false;
    // A quote or backslash would need escaping inside the quotes, so such names take the encoded
    // forms even when ASCII.
    if (quotable) return std::string(param) + "=\"" + line + "\"";
    if (!extended) return std::string(param) + "=\"" + encodedWords(line) + "\"";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string pct;
    for (unsigned char c : line) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '.' || c == '-' || c == '_';
        if (keep) {
            pct += char(c);
        } else {
            pct += '%';
            pct += kHex[c >> 4];
            pct += kHex[c & 0xF];
        }
    }
    // For the name 報.pdf this gives filename*=UTF-8''%E5%A0%B1.pdf; the percent form stands
    // without quotes.
    return std::string(param) + "*=UTF-8''" + pct;
}

// Ends the headers with a blank line, so no header can be added after it. It serves both as the
// rest of a simple message and as the first part of a multipart one.
std::string bodyPart(const MailMessage& m) {
    std::string out = std::string("Content-Type: ") + (isHtmlBody(m.body) ? "text/html" : "text/plain") +
                      "; charset=utf-8" + kCrlf + "Content-Transfer-Encoding: base64" + kCrlf + kCrlf;
    out += base64Lines(m.body);
    return out;
}

std::string trim(std::string_view s) {
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    const size_t e = s.find_last_not_of(" \t");
    return std::string(s.substr(b, e - b + 1));
}

}  // namespace

// Looks at the first six bytes alone, in either case: a leading blank or an attribute in the tag
// makes the body plain text.
bool isHtmlBody(std::string_view body) {
    if (body.size() < 6) return false;
    std::string head(body.substr(0, 6));
    for (char& c : head)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return head == "<HTML>";
}

std::vector<std::string> splitAddresses(std::string_view to) {
    std::vector<std::string> out;
    size_t start = 0;
    // "a; ,b" gives "a" and "b", as the blank piece between is dropped. With no separator left,
    // `end` is the size and `start` passes it, which ends the loop.
    while (start <= to.size()) {
        size_t end = to.find_first_of(",;", start);
        if (end == std::string_view::npos) end = to.size();
        std::string a = trim(to.substr(start, end - start));
        if (!a.empty()) out.push_back(std::move(a));
        start = end + 1;
    }
    return out;
}

bool isPlainAddress(std::string_view a) {
    const size_t at = a.find('@');
    // Exactly one '@', with something on both sides of it.
    if (at == 0 || at == std::string_view::npos || at + 1 >= a.size() || a.find('@', at + 1) != a.npos)
        return false;
    for (unsigned char c : a) {
        // Among these are the separators at which `splitAddresses` cuts. Bytes from 0x80 up pass.
        if (c <= 0x20 || c == 0x7F || c == '<' || c == '>' || c == '(' || c == ')' || c == ',' || c == ';' ||
            c == '"' || c == '\\')
            return false;
    }
    return true;
}

std::string composeMessage(const MailMessage& m) {
    std::string to;
    // Semicolons between addresses thus become commas, the separator a To header takes.
    for (const std::string& a : splitAddresses(m.to)) to += (to.empty() ? "" : ", ") + oneLine(a);
    std::string out;
    out += "Date: " + oneLine(m.date) + kCrlf;
    out += "From: " + oneLine(m.from) + kCrlf;
    out += "To: " + to + kCrlf;
    out += "Subject: " + headerText(m.subject) + kCrlf;
    out += "Message-ID: <" + oneLine(m.messageId) + ">" + kCrlf;
    out += std::string("MIME-Version: 1.0") + kCrlf;
    if (m.attachments.empty()) {
        out += bodyPart(m);
        return out;
    }
    // Base64 has no '-', so a line of encoded content can never look like the delimiter, "--" and
    // the boundary.
    const std::string b = oneLine(m.boundary);
    out += "Content-Type: multipart/mixed; boundary=\"" + b + "\"" + kCrlf + kCrlf;
    out += std::string("This is a multi-part message in MIME format.") + kCrlf;
    out += "--" + b + kCrlf + bodyPart(m);
    for (const MailAttachment& a : m.attachments) {
        out += "--" + b + kCrlf;
        out += "Content-Type: application/octet-stream; " + fileParam("name", a.fileName, false) + kCrlf;
        out += std::string("Content-Transfer-Encoding: base64") + kCrlf;
        out += "Content-Disposition: attachment; " + fileParam("filename", a.fileName, true) + kCrlf + kCrlf;
        // Each line ends in CRLF, so the next delimiter begins a line of its own.
        out += base64Lines(a.content);
    }
    // The closing "--" marks the end of the last part.
    out += "--" + b + "--" + kCrlf;
    return out;
}

std::string mailDate(long long epochSeconds) {
    // Fixed English names, as mail dates need; those of strftime would follow the locale.
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    // Seconds east of UTC become minutes, with the sign taken apart so that division works on a
    // positive number: 28800 gives 480 and "+0800", -12600 gives -210 and "-0330".
    const long off = tm.tm_gmtoff / 60;
    const long aoff = off < 0 ? -off : off;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld", kDays[tm.tm_wday],
                  tm.tm_mday, kMonths[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  off < 0 ? '-' : '+', aoff / 60, aoff % 60);
    return buf;
}

}  // namespace hd::net
