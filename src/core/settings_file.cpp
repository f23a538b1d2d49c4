#include "core/settings_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <system_error>
#include <thread>
#include <type_traits>

#include "platform/files/capped_file.h"
#include "platform/text/cp950.h"

namespace hd::core {

namespace {

constexpr std::string_view kMagic = "hourdesk-settings";
constexpr int kVersion = 1;
constexpr std::uintmax_t kMaxFileSize = 16u << 20;  // far above any real settings file
constexpr const char* kDefaultSyspath = "rpt;prg;udf;jpg;form;lib";
const hd::Decimal kDefaultFormRgb(14215660);  // red 236, green 233, blue 216
// The code page of the flag strings, written by this system into every file it writes: a file
// without it may hold typed text in UTF-8 that an earlier build stored (recoverCp950).
constexpr const char* kCodePageName = "_xcodepage";
const hd::Decimal kCodePage(950);

// The first problem met and how many followed. Problems name lines and declared names only, never
// a stored value: a broken line may well be the tail of a secret.
struct Problems {
    std::string first;
    int more = 0;

    void add(std::string p) {
        if (first.empty()) {
            first = std::move(p);
        } else {
            ++more;
        }
    }
    std::string text() const {
        if (first.empty() || more == 0) return first;
        return first + " (and " + std::to_string(more) + (more == 1 ? " more problem)" : " more problems)");
    }
};

// The declared values other than the flag strings, in file order.
template <class V, class F>
void forEachValue(V& v, F&& f) {
#define HD_VALUE(m) f(#m, v.m)
    HD_VALUE(_ysysmark);
    HD_VALUE(_ysysmark2);
    HD_VALUE(_ysysmark3);
    HD_VALUE(_ysysmark4);
    HD_VALUE(_ysysmark5);
    HD_VALUE(_ysysmark6);
    HD_VALUE(_ysysmark7);
    HD_VALUE(_ysysmark8);
    HD_VALUE(_ysysmark9);
    HD_VALUE(_ysysmark0);
    HD_VALUE(_xtitle);
    HD_VALUE(_xaddress);
    HD_VALUE(_xtel);
    HD_VALUE(_xfax);
    HD_VALUE(_xmail);
    HD_VALUE(_xip);
    HD_VALUE(_xetitle);
    HD_VALUE(_xeaddress1);
    HD_VALUE(_xeaddress2);
    HD_VALUE(_xtemppath);
    HD_VALUE(_xsyspath);
    HD_VALUE(_xbkdisk);
    HD_VALUE(_xbkdir);
    HD_VALUE(_xprogram);
    HD_VALUE(_xoldverno);
    HD_VALUE(_xformrgb);
    HD_VALUE(_xtop1);
    HD_VALUE(_xleft1);
    HD_VALUE(_xtop2);
    HD_VALUE(_xleft2);
    HD_VALUE(_xtop3);
    HD_VALUE(_xleft3);
    HD_VALUE(_xtop4);
    HD_VALUE(_xleft4);
    HD_VALUE(_xtop5);
    HD_VALUE(_xleft5);
    HD_VALUE(_xprgver);
    HD_VALUE(_xlog_head);
    HD_VALUE(_xcpymk);
    HD_VALUE(_xcpyaeskey);
    HD_VALUE(_xbootcode);
    HD_VALUE(_xtouchkbd);
    HD_VALUE(_xcomports);
    HD_VALUE(_xsmtphost);
    HD_VALUE(_xsmtpuser);
#undef HD_VALUE
}

std::string lower(std::string_view s) {
    std::string r(s);
    for (char& c : r) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return r;
}

bool isName(std::string_view s) {
    if (s.empty()) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        if (!alpha && !(i > 0 && c >= '0' && c <= '9')) return false;
    }
    return true;
}

// Length of the well-formed UTF-8 sequence at s[i], 0 when there is none.
size_t utf8Length(std::string_view s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return 1;
    size_t n;
    uint32_t cp, min;
    if ((c & 0xE0) == 0xC0) {
        n = 2, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4, cp = c & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        const auto d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (d & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// `bytesOnly`: every byte above ASCII as \xHH (the code page 950 bytes of a flag string, which are
// no UTF-8 even where they would read as some).
void appendQuoted(std::string& out, std::string_view s, bool bytesOnly = false) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '"';
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const char* esc = c == '\\'   ? "\\\\"
                          : c == '"'  ? "\\\""
                          : c == '\n' ? "\\n"
                          : c == '\r' ? "\\r"
                          : c == '\t' ? "\\t"
                                      : nullptr;
        const size_t n = esc || c < 0x20 || c == 0x7F || (bytesOnly && c >= 0x80) ? 0 : utf8Length(s, i);
        if (esc) {
            out += esc;
            ++i;
        } else if (n == 0) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
            ++i;
        } else {
            out.append(s.substr(i, n));
            i += n;
        }
    }
    out += '"';
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The text between the quotes of `v` (blanks around already trimmed), nullopt when malformed.
std::optional<std::string> parseQuoted(std::string_view v) {
    if (v.size() < 2 || v.front() != '"' || v.back() != '"') return std::nullopt;
    const size_t close = v.size() - 1;
    std::string out;
    for (size_t i = 1; i < close; ++i) {
        const char c = v[i];
        if (c == '"') return std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= close) return std::nullopt;  // the closing quote was escaped
        switch (v[i]) {
            case '\\':
                out += '\\';
                break;
            case '"':
                out += '"';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'x': {
                if (i + 2 >= close) return std::nullopt;
                const int hi = hexDigit(v[i + 1]), lo = hexDigit(v[i + 2]);
                if (hi < 0 || lo < 0) return std::nullopt;
                out += char(hi << 4 | lo);
                i += 2;
                break;
            }
            default:
                return std::nullopt;
        }
    }
    return out;
}

std::string_view nextToken(std::string_view& rest) {
    rest = cp950::ltrim(rest);
    const size_t end = rest.find(' ');
    const std::string_view token = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
    return token;
}

std::optional<std::vector<SettingEntry>> decodeInto(std::string_view text, Problems& problems) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte order mark from an editor
    std::vector<SettingEntry> entries;
    std::set<std::string> names;  // without case, as they are taken
    int lineNo = 0;
    while (!text.empty() || lineNo == 0) {
        const size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string where = "line " + std::to_string(++lineNo);

        if (lineNo == 1) {
            std::string_view rest = line;
            const std::string_view magic = nextToken(rest);
            const std::string_view version = cp950::trim(rest);
            if (magic != kMagic || version.empty() ||
                version.find_first_not_of("0123456789") != std::string_view::npos) {
                problems.add("not a settings file of this program (first line)");
                return std::nullopt;
            }
            if (version != std::to_string(kVersion)) {
                problems.add("settings file version " + std::string(version) + " is not supported");
                return std::nullopt;
            }
            continue;
        }
        const std::string_view trimmed = cp950::trim(line);
        if (trimmed.empty() || trimmed.front() == '#') continue;
        if (!cp950::isValidUtf8(line)) {
            problems.add(where + ": not UTF-8");
            continue;
        }
        std::string_view rest = line;
        const std::string_view name = nextToken(rest);
        const std::string_view type = nextToken(rest);
        const std::string_view value = cp950::trim(rest);
        if (!isName(name) || type.empty()) {
            problems.add(where + ": not an entry");
            continue;
        }
        // A name given twice is damage too: the last value is taken, and that is said.
        const auto accept = [&](SettingValue v) {
            if (!names.insert(lower(name)).second)
                problems.add(where + ": " + std::string(name) + " given again, the last one is taken");
            entries.push_back({std::string(name), std::move(v)});
        };
        if (type == "text") {
            if (auto s = parseQuoted(value)) {
                accept(std::move(*s));
                continue;
            }
        } else if (type == "number") {
            if (auto d = value.empty() ? std::nullopt : hd::Decimal::parse(value)) {
                accept(*d);
                continue;
            }
        } else if (type == "logical") {
            if (value == "true" || value == "false") {
                accept(value == "true");
                continue;
            }
        } else {
            problems.add(where + ": unknown type");
            continue;
        }
        problems.add(where + ": bad " + std::string(type) + " value");
    }
    return entries;
}

const char* typeName(const SettingValue& v) {
    return std::holds_alternative<std::string>(v)   ? "text"
           : std::holds_alternative<hd::Decimal>(v) ? "number"
                                                    : "logical";
}

// Defaults that replace an empty restored value.
void applyAfterRestore(SettingsValues& v) {
    v.flags.applyDefaults();
    if (cp950::trim(v._xcpyaeskey).empty()) v._xcpyaeskey.clear();
    if (cp950::trim(v._xprgver).empty()) v._xprgver = "DBF";
    if (cp950::trim(v._xsyspath).empty()) v._xsyspath = kDefaultSyspath;
    if (cp950::trim(v._xlog_head).empty()) v._xlog_head.clear();
    if (v._xformrgb.isZero()) v._xformrgb = kDefaultFormRgb;
}

std::string errorText(int err) {
    return std::strerror(err);
}

// The file through the one reader of files named at the start: a pipe or a device named so is
// refused, never waited on, and so is a file past any real settings file's size.
bool readFile(const std::filesystem::path& path, std::string& text, Problems& problems) {
    files::Unread why;
    std::optional<std::string> read = files::CappedFile::readAll(path, kMaxFileSize, &why);
    if (!read) {
        problems.add(path.filename().string() + " " + files::unreadText(why));
        return false;
    }
    text = std::move(*read);
    return true;
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(size_t(n));
    }
    return true;
}

// Writes `text` to path.new and renames it over `path`. Savers of other processes serialise on a lock
// of path.new, so each renames only a file that it wrote in full.
bool writeAtomically(const std::filesystem::path& path, std::string_view text, std::string* error) {
    const std::filesystem::path tmp = path.string() + ".new";
    const auto fail = [&](const std::string& what, int err) {
        if (error) *error = what + ": " + errorText(err);
        return false;
    };
    int fd = -1;
    for (int attempt = 0;; ++attempt) {
        // The file holds secrets (the invoice key, the bootstrap code): this user's alone.
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return fail("cannot create " + tmp.string(), errno);
        int rc;
        while ((rc = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (rc != 0) {
            const int err = errno;
            ::close(fd);
            return fail("cannot lock " + tmp.string(), err);
        }
        // Another saver may have renamed the file into place while this one waited for the lock.
        struct stat mine {};
        struct stat named {};
        if (::fstat(fd, &mine) == 0 && ::stat(tmp.c_str(), &named) == 0 && mine.st_dev == named.st_dev &&
            mine.st_ino == named.st_ino) {
            break;
        }
        ::close(fd);
        if (attempt == 100) return fail("cannot create " + tmp.string(), EBUSY);
    }
    const auto failOpen = [&](const std::string& what) {
        const int err = errno;
        ::unlink(tmp.c_str());
        ::close(fd);
        return fail(what, err);
    };
    // Also over a file an earlier build left readable by others.
    if (::fchmod(fd, 0600) != 0) return failOpen("cannot protect " + tmp.string());
    if (::ftruncate(fd, 0) != 0 || !writeAll(fd, text) || ::fsync(fd) != 0) {
        return failOpen("cannot write " + tmp.string());
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) return failOpen("cannot replace " + path.string());
    ::close(fd);

    // The rename itself is durable only once the folder is synced.
    const std::filesystem::path dir =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return fail("saved, but cannot open folder " + dir.string() + " to sync it", errno);
    const bool synced = ::fsync(dfd) == 0 || errno == EINVAL;
    const int err = errno;
    ::close(dfd);
    if (!synced) return fail("saved, but cannot sync folder " + dir.string(), err);
    return true;
}

// The settings lock: an exclusive lock on `<path>.lock`, a file no saver removes, held from the
// read of a save to its rename. Waits a few seconds at most: a save holds it for milliseconds.
class SettingsLock {
public:
    explicit SettingsLock(const std::filesystem::path& path) : path_(path.string() + ".lock") {}
    ~SettingsLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

    bool take(std::string* error) {
        fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            if (error) *error = "cannot create " + path_ + ": " + errorText(errno);
            return false;
        }
        for (int waited = 0;; waited += 10) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
            const int err = errno;
            if (err != EWOULDBLOCK && err != EINTR) {
                if (error) *error = "cannot lock " + path_ + ": " + errorText(err);
                return false;
            }
            if (waited >= 5000) {
                if (error) *error = path_ + " is held by another program's save";
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

private:
    std::string path_;
    int fd_ = -1;
};

std::vector<SettingEntry> entriesOf(const SettingsValues& values) {
    std::vector<SettingEntry> entries;
    for (int i = 0; i < Flags::kCount; ++i) {
        entries.push_back({Flags::nameOf(i), values.flags.text(Flags::suffixOf(i))});
    }
    forEachValue(values, [&](const char* name, const auto& v) { entries.push_back({name, v}); });
    entries.push_back({kCodePageName, kCodePage});
    return entries;
}

// A flag string or a shadow of one: code page 950 bytes.
bool holdsFlagBytes(std::string_view name) {
    const std::string n = lower(name);
    return n.starts_with("_xsysmark") || n.starts_with("_ysysmark");
}

// Whether the file says its flag strings are code page 950 (the last entry of the name counts).
bool saysCodePage(const std::vector<SettingEntry>& entries) {
    const SettingValue* v = nullptr;
    for (const SettingEntry& e : entries)
        if (lower(e.name) == kCodePageName) v = &e.value;
    const auto* d = v ? std::get_if<hd::Decimal>(v) : nullptr;
    return d && *d == kCodePage;
}

// Each value the file holds for a declared name replaces it (the last one of a name wins); the
// flag strings are then padded and defaulted as at start.
void takeEntries(const std::vector<SettingEntry>& entries, SettingsValues& values, Problems& problems) {
    std::map<std::string, const SettingValue*> stored;  // names compare without case; the last wins
    for (const SettingEntry& e : entries) stored[lower(e.name)] = &e.value;

    const auto take = [&](const std::string& name, auto& target) {
        const auto it = stored.find(name);
        if (it == stored.end()) return;
        using T = std::decay_t<decltype(target)>;
        if (const T* v = std::get_if<T>(it->second)) {
            target = *v;
        } else {
            problems.add(name + ": stored as " + typeName(*it->second) + ", not taken");
        }
    };
    const bool marked = saysCodePage(entries);
    for (int i = 0; i < Flags::kCount; ++i) {
        std::string s = values.flags.text(Flags::suffixOf(i));
        take(Flags::nameOf(i), s);
        values.flags.setText(Flags::suffixOf(i), marked ? std::move(s) : cp950::recoverCp950(s));
    }
    forEachValue(values, [&](const char* name, auto& target) { take(name, target); });
    if (!marked)
        for (std::string* shadow : {&values._ysysmark, &values._ysysmark2, &values._ysysmark3, &values._ysysmark4,
                                    &values._ysysmark5, &values._ysysmark6, &values._ysysmark7, &values._ysysmark8,
                                    &values._ysysmark9, &values._ysysmark0})
            *shadow = cp950::recoverCp950(*shadow);
}

void appendEntry(std::string& out, const SettingEntry& e) {
    out += e.name;
    out += ' ';
    out += typeName(e.value);
    out += ' ';
    if (const auto* s = std::get_if<std::string>(&e.value)) {
        appendQuoted(out, *s, holdsFlagBytes(e.name));
    } else if (const auto* d = std::get_if<hd::Decimal>(&e.value)) {
        out += d->toString();
    } else {
        out += std::get<bool>(e.value) ? "true" : "false";
    }
}

// The entries a change owns, with the values `values` holds for them, in file order.
std::vector<SettingEntry> ownedEntries(const SettingsChange& change, const SettingsValues& values,
                                       const std::set<std::string>& alsoOwned = {}) {
    std::set<std::string> owned = alsoOwned;  // without case
    for (const FlagStretch& s : change.stretches)
        if (const int i = Flags::indexOf(s.suffix); i >= 0) owned.insert(lower(Flags::nameOf(i)));
    forEachValue(values, [&](const char* name, const auto& v) {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
            for (auto member : change.texts)
                if (&(values.*member) == &v) owned.insert(lower(name));
        }
    });
    for (const std::string& n : change.named) owned.insert(lower(cp950::trim(n)));
    std::vector<SettingEntry> out;
    for (SettingEntry& e : entriesOf(values))
        if (owned.contains(lower(e.name))) out.push_back(std::move(e));
    return out;
}

// `text`, a file of ours, with the lines of `entries` written anew: a line whose value differs is
// replaced in place (keeping its line end), an entry the file lacks is added at the end, and every
// other line (unknown names, comments, the escapes and line ends another writer chose) stays byte
// for byte. The line of an entry is the last one of its name, the one a restore takes.
std::string withEntries(std::string_view text, const std::vector<SettingEntry>& entries) {
    struct Line {
        std::string_view body, end;
    };
    std::vector<Line> lines;
    for (std::string_view rest = text; !rest.empty();) {
        const size_t eol = rest.find('\n');
        Line l{rest.substr(0, eol), eol == std::string_view::npos ? std::string_view() : rest.substr(eol, 1)};
        rest = eol == std::string_view::npos ? std::string_view() : rest.substr(eol + 1);
        if (!l.end.empty() && !l.body.empty() && l.body.back() == '\r') {
            l.body.remove_suffix(1);
            l.end = std::string_view(l.body.data() + l.body.size(), 2);
        }
        lines.push_back(l);
    }
    std::map<std::string, size_t> lineOf;  // name without case -> last line giving it
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string_view rest = lines[i].body;
        const std::string_view trimmed = cp950::trim(rest);
        if (trimmed.empty() || trimmed.front() == '#') continue;
        lineOf[lower(nextToken(rest))] = i;
    }
    const std::string_view newline = !lines.empty() && lines[0].end == "\r\n" ? "\r\n" : "\n";
    std::vector<std::string> replaced(lines.size());
    std::vector<bool> isReplaced(lines.size(), false);
    std::string added;
    for (const SettingEntry& e : entries) {
        std::string line;
        appendEntry(line, e);
        const auto it = lineOf.find(lower(e.name));
        if (it == lineOf.end()) {
            added += line;
            added += newline;
            continue;
        }
        Problems ignored;
        const auto kept = decodeInto(
            std::string(kMagic) + " " + std::to_string(kVersion) + "\n" + std::string(lines[it->second].body),
            ignored);
        if (kept && kept->size() == 1 && kept->front().value == e.value) continue;  // as it stands
        replaced[it->second] = std::move(line);
        isReplaced[it->second] = true;
    }
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (isReplaced[i]) {
            out += replaced[i];
        } else {
            out.append(lines[i].body);
        }
        out.append(lines[i].end);
    }
    if (!added.empty() && !out.empty() && out.back() != '\n') out += newline;
    return out + added;
}

}  // namespace

void SettingsChange::apply(const SettingsValues& from, SettingsValues& to) const {
    for (const FlagStretch& s : stretches) {
        const int length = s.to - s.from + 1;
        if (length > 0)
            to.flags.setStoredNmark(s.suffix, s.from, length, from.flags.getNmark(s.suffix, s.from, length));
    }
    for (auto member : texts) to.*member = from.*member;
    for (const std::string& name : named) {
        const std::string* value = settingsText(from, name);
        std::string* target = settingsText(to, name);
        if (value && target) *target = *value;
    }
}

std::string SettingsValues::textOf(std::string SettingsValues::*value) const {
    // UTF-8 only of characters code page 950 holds: what this system stores; anything else, the
    // 簽 of an older site whose bytes also read as UTF-8 'ñ' among it, is code page 950.
    const std::string& v = this->*value;
    return cp950::isHeldUtf8(v) ? v : cp950::fromCp950(v);
}

SettingsValues::SettingsValues()
    : _ysysmark(500, '0'),
      _ysysmark2(500, '0'),
      _ysysmark3(500, '0'),
      _ysysmark4(500, '0'),
      _ysysmark5(500, '0'),
      _ysysmark6(500, '0'),
      _ysysmark7(500, '0'),
      _ysysmark8(500, '0'),
      _ysysmark9(500, '0'),
      _ysysmark0(500, '0'),
      _xsyspath(kDefaultSyspath),
      _xbkdir("ZD_BACK"),
      _xprogram("HDQW_HKV80"),
      _xformrgb(kDefaultFormRgb),
      _xprgver("DBF") {
    std::error_code ec;
    std::string tmp = std::filesystem::temp_directory_path(ec).string();
    if (ec || tmp.empty()) tmp = "/tmp";
    if (tmp.back() != '/') tmp += '/';
    _xtemppath = tmp;
}

std::string SettingsValues::programCode() const {
    return std::string(cp950::trim(cp950::substr(_xprogram, 3)));
}

SettingsFile::LoadResult SettingsFile::load(const std::filesystem::path& path, SettingsValues& values) {
    LoadResult result;
    Problems problems;
    std::string text;
    std::optional<std::vector<SettingEntry>> entries;
    if (readFile(path, text, problems)) entries = decodeInto(text, problems);
    if (entries) {
        result.fromFile = true;
        takeEntries(*entries, values, problems);
    }
    applyAfterRestore(values);
    result.problem = problems.text();
    return result;
}

std::string* settingsText(SettingsValues& values, std::string_view name, bool* secret) {
    const std::string want = lower(cp950::trim(name));
    std::string* found = nullptr;
    std::string foundName;
    forEachValue(values, [&](const char* n, auto& v) {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
            if (lower(n) == want) found = &v, foundName = n;
        }
    });
    if (secret) *secret = foundName == "_xcpyaeskey" || foundName == "_xbootcode";
    return found;
}

const std::string* settingsText(const SettingsValues& values, std::string_view name) {
    return settingsText(const_cast<SettingsValues&>(values), name);
}

bool SettingsFile::writeWhole(const std::filesystem::path& path, const SettingsValues& values,
                              std::string* error) {
    SettingsLock lock(path);
    if (!lock.take(error)) return false;
    return writeAtomically(path, encode(entriesOf(values)), error);
}

bool SettingsFile::create(const std::filesystem::path& path, const SettingsValues& values,
                          std::string* error) {
    SettingsLock lock(path);
    if (!lock.take(error)) return false;
    // Another program may have made it since the caller looked: what it wrote stays.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 || errno != ENOENT) {
        if (error) *error = path.string() + " exists";
        return false;
    }
    return writeAtomically(path, encode(entriesOf(values)), error);
}

bool SettingsFile::update(const std::filesystem::path& path, SettingsValues& memory,
                          const SettingsValues& edited, const SettingsChange& change, std::string* error) {
    SettingsLock lock(path);
    if (!lock.take(error)) return false;
    // The file as it is now; what it cannot give is taken from memory.
    SettingsValues onFile = memory;
    Problems problems;
    std::string text;
    std::optional<std::vector<SettingEntry>> entries;
    if (readFile(path, text, problems)) entries = decodeInto(text, problems);
    std::string out;
    if (entries) {
        // A file of ours: only the lines of what the change owns are written, and only where their
        // value changes; entries of newer programs, comments and every other byte stay.
        takeEntries(*entries, onFile, problems);
        applyAfterRestore(onFile);
        const SettingsValues asRead = onFile;
        change.apply(edited, onFile);
        // A change that leaves every value as the file gives it writes nothing.
        out = onFile == asRead ? text : withEntries(text, ownedEntries(change, onFile));
        if (out != text && !saysCodePage(*entries)) {
            // The first save that changes a file which does not say its code page makes it say so,
            // and writes back as code page 950 each flag string an earlier build stored UTF-8 in.
            std::set<std::string> recovered = {kCodePageName};
            for (const SettingEntry& e : *entries)
                if (const auto* v = std::get_if<std::string>(&e.value);
                    v && holdsFlagBytes(e.name) && cp950::recoverCp950(*v) != *v)
                    recovered.insert(lower(e.name));
            out = withEntries(text, ownedEntries(change, onFile, recovered));
        }
    } else {
        change.apply(edited, onFile);
        out = encode(entriesOf(onFile));
    }
    if (out != text && !writeAtomically(path, out, error)) return false;
    change.apply(edited, memory);
    return true;
}

bool SettingsFile::copy(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error) {
    Problems problems;
    std::string text;
    if (!readFile(from, text, problems)) {
        if (error) *error = problems.text();
        return false;
    }
    return writeAtomically(to, text, error);
}

std::string SettingsFile::encode(const std::vector<SettingEntry>& entries) {
    std::string out = std::string(kMagic) + " " + std::to_string(kVersion) + "\n";
    for (const SettingEntry& e : entries) {
        appendEntry(out, e);
        out += '\n';
    }
    return out;
}

std::optional<std::vector<SettingEntry>> SettingsFile::decode(std::string_view text, std::string* problem) {
    Problems problems;
    auto entries = decodeInto(text, problems);
    if (problem) *problem = problems.text();
    return entries;
}

}  // namespace hd::core
