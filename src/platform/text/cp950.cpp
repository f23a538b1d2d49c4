#include "platform/text/cp950.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace hd::cp950 {

namespace {

constexpr uint32_t kInvalid = 0xFFFFFFFFu;  // a byte that is not part of well-formed UTF-8
constexpr uint64_t kHighBits = 0x8080808080808080ull;

// Lookup tables of the C library's CP950 converter, made when the program is built
// (cp950_tables_gen): nothing here calls iconv, every operation is a table lookup.
#include "cp950_tables.inc"

struct Tables {
    // BMP code point -> CP950 code: < 0x100 for one byte, lead << 8 | trail for two, 0 when CP950
    // has no such character. Code points below 0x80 are never looked up.
    const uint16_t* toCode = kToCode;
    // lead << 8 | trail, or a single byte -> BMP code point; 0 when unmapped.
    const uint16_t* toUnicode = kToUnicode;
};

const Tables& tables() {
    static const Tables t;
    return t;
}

inline bool isCont(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Decodes one character at p (p < e). Returns the bytes it takes; cp is kInvalid for a byte that
// does not start well-formed UTF-8 (it then takes one byte and the next byte starts afresh).
inline int decode(const unsigned char* p, const unsigned char* e, uint32_t& cp) {
    const unsigned char b0 = p[0];
    const std::ptrdiff_t avail = e - p;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        if (avail >= 2 && isCont(p[1])) {
            cp = uint32_t(b0 & 0x1F) << 6 | (p[1] & 0x3F);
            return 2;
        }
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        if (avail >= 3 && isCont(p[1]) && isCont(p[2])) {
            const bool ok = b0 == 0xE0 ? p[1] >= 0xA0 : (b0 == 0xED ? p[1] <= 0x9F : true);
            if (ok) {
                cp = uint32_t(b0 & 0x0F) << 12 | uint32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
                return 3;
            }
        }
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        if (avail >= 4 && isCont(p[1]) && isCont(p[2]) && isCont(p[3])) {
            const bool ok = b0 == 0xF0 ? p[1] >= 0x90 : (b0 == 0xF4 ? p[1] <= 0x8F : true);
            if (ok) {
                cp = uint32_t(b0 & 0x07) << 18 | uint32_t(p[1] & 0x3F) << 12 | uint32_t(p[2] & 0x3F) << 6 |
                     (p[3] & 0x3F);
                return 4;
            }
        }
    }
    cp = kInvalid;
    return 1;
}

// CP950 code of a decoded character: < 0x100 one byte, otherwise two; '?' when unencodable.
inline uint16_t codeOf(const Tables& t, uint32_t cp) {
    if (cp < 0x80) return static_cast<uint16_t>(cp);
    if (cp < 0x10000) {
        const uint16_t c = t.toCode[cp];
        return c ? c : uint16_t('?');
    }
    return '?';
}

inline int placesOf(const Tables& t, uint32_t cp) {
    return codeOf(t, cp) >= 0x100 ? 2 : 1;
}

inline bool allAscii8(const unsigned char* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    return (w & kHighBits) == 0;
}

inline const unsigned char* bytes(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

// The bytes of a double-byte code of code page 950: a lead byte, then a trail byte.
inline bool isLead(unsigned char b) {
    return b >= 0x81 && b <= 0xFE;
}
inline bool isTrail(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0xA1 && b <= 0xFE);
}

struct Span {
    size_t bytes;  // length of the UTF-8 prefix
    int places;    // its CP950 width
};

// The longest prefix of at most `width` places.
Span prefixOf(std::string_view s, int width) {
    if (width <= 0) return {0, 0};
    const Tables& t = tables();
    const unsigned char* const b = bytes(s);
    const unsigned char* p = b;
    const unsigned char* const e = b + s.size();
    int w = 0;
    while (p < e) {
        if (e - p >= 8 && width - w >= 8 && allAscii8(p)) {
            p += 8;
            w += 8;
            continue;
        }
        uint32_t cp;
        const int n = decode(p, e, cp);
        const int pw = placesOf(t, cp);
        if (w + pw > width) break;
        w += pw;
        p += n;
    }
    return {size_t(p - b), w};
}

// CP950 byte stream of a UTF-8 text, one byte at a time; -1 at the end.
class ByteStream {
public:
    ByteStream(const Tables& t, std::string_view s) : t_(t), p_(bytes(s)), e_(bytes(s) + s.size()) {}
    int next() {
        if (pending_ >= 0) {
            const int r = pending_;
            pending_ = -1;
            return r;
        }
        if (p_ == e_) return -1;
        if (*p_ < 0x80) return *p_++;
        uint32_t cp;
        p_ += decode(p_, e_, cp);
        const uint16_t c = codeOf(t_, cp);
        if (c >= 0x100) {
            pending_ = c & 0xFF;
            return c >> 8;
        }
        return c;
    }

private:
    const Tables& t_;
    const unsigned char* p_;
    const unsigned char* e_;
    int pending_ = -1;
};

// The ordered form's range: U+F0000 + (key - 0x8000), where the key of a one-byte code b is
// b << 8 and of a two-byte code its lead << 8 | trail, so keys compare as the bytes do.
constexpr uint32_t kOrderedBase = 0xF0000;
constexpr uint32_t kOrderedEnd = kOrderedBase + 0x8000;

bool hasHighByte(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return true;
    return false;
}

}  // namespace

void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | cp >> 6);
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | cp >> 12);
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | cp >> 18);
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

int width(std::string_view utf8) {
    const Tables& t = tables();
    const unsigned char* p = bytes(utf8);
    const unsigned char* const e = p + utf8.size();
    int w = 0;
    while (p < e) {
        if (e - p >= 8 && allAscii8(p)) {
            p += 8;
            w += 8;
            continue;
        }
        if (*p < 0x80) {
            ++p;
            ++w;
            continue;
        }
        uint32_t cp;
        p += decode(p, e, cp);
        w += placesOf(t, cp);
    }
    return w;
}

std::string cut(std::string_view utf8, int width) {
    return std::string(utf8.substr(0, prefixOf(utf8, width).bytes));
}

std::string pad(std::string_view utf8, int width) {
    if (width <= 0) return {};
    const Span sp = prefixOf(utf8, width);
    std::string out;
    out.reserve(sp.bytes + size_t(width - sp.places));
    out.append(utf8.data(), sp.bytes);
    out.append(size_t(width - sp.places), ' ');
    return out;
}

std::string fit(std::string_view utf8, int width) {
    return std::string(rtrim(cut(utf8, width)));
}

std::string padLeft(std::string_view utf8, int width) {
    if (width <= 0) return {};
    const Span sp = prefixOf(utf8, width);
    std::string out;
    out.reserve(sp.bytes + size_t(width - sp.places));
    out.append(size_t(width - sp.places), ' ');
    out.append(utf8.data(), sp.bytes);
    return out;
}

std::string left(std::string_view utf8, int n) {
    return cut(utf8, n);
}

std::string right(std::string_view utf8, int n) {
    if (n <= 0) return {};
    const int total = width(utf8);
    if (n >= total) return std::string(utf8);
    return substr(utf8, total - n + 1);
}

// Keeps the characters lying wholly inside places [start, start + length - 1]; start below 1 counts
// from 1, a negative length runs to the end.
std::string substr(std::string_view utf8, int start, int length) {
    if (length == 0) return {};
    if (start < 1) start = 1;
    const long first = start - 1;  // 0-based place where the window opens
    const long end = length < 0 ? -1 : first + length;
    const Tables& t = tables();
    const unsigned char* const b = bytes(utf8);
    const unsigned char* p = b;
    const unsigned char* const e = b + utf8.size();
    long place = 0;
    while (p < e && place < first) {
        if (e - p >= 8 && first - place >= 8 && allAscii8(p)) {
            p += 8;
            place += 8;
            continue;
        }
        uint32_t cp;
        p += decode(p, e, cp);
        place += placesOf(t, cp);
    }
    const unsigned char* const from = p;
    if (end < 0) return std::string(reinterpret_cast<const char*>(from), size_t(e - from));
    while (p < e) {
        uint32_t cp;
        const int n = decode(p, e, cp);
        const int pw = placesOf(t, cp);
        if (place + pw > end) break;
        place += pw;
        p += n;
    }
    return std::string(reinterpret_cast<const char*>(from), size_t(p - from));
}

std::string_view rtrim(std::string_view s) {
    const size_t n = s.find_last_not_of(' ');
    return n == std::string_view::npos ? std::string_view{} : s.substr(0, n + 1);
}

std::string_view ltrim(std::string_view s) {
    const size_t n = s.find_first_not_of(' ');
    return n == std::string_view::npos ? std::string_view{} : s.substr(n);
}

std::string_view trim(std::string_view s) {
    return ltrim(rtrim(s));
}

std::string toCp950(std::string_view utf8) {
    const Tables& t = tables();
    const unsigned char* p = bytes(utf8);
    const unsigned char* const e = p + utf8.size();
    std::string out;
    out.resize(utf8.size());  // CP950 never takes more bytes than UTF-8
    char* o = out.data();
    while (p < e) {
        if (e - p >= 8 && allAscii8(p)) {
            std::memcpy(o, p, 8);
            p += 8;
            o += 8;
            continue;
        }
        if (*p < 0x80) {
            *o++ = char(*p++);
            continue;
        }
        uint32_t cp;
        p += decode(p, e, cp);
        const uint16_t c = codeOf(t, cp);
        if (c >= 0x100) {
            *o++ = char(c >> 8);
            *o++ = char(c & 0xFF);
        } else {
            *o++ = char(c);
        }
    }
    out.resize(size_t(o - out.data()));
    return out;
}

// Decodes `data` into `out`. A byte that is not part of an assigned character goes to `bad`
// (its offset and whether it led a well-formed double-byte code): false from it stops the decoding.
template <class Bad>
bool decodeCp950(std::string_view data, std::string& out, Bad&& bad) {
    const Tables& t = tables();
    const unsigned char* const begin = bytes(data);
    const unsigned char* p = begin;
    const unsigned char* const e = p + data.size();
    out.reserve(out.size() + data.size() + data.size() / 2);
    while (p < e) {
        if (e - p >= 8 && allAscii8(p)) {
            out.append(reinterpret_cast<const char*>(p), 8);
            p += 8;
            continue;
        }
        const unsigned char b = *p;
        if (b < 0x80) {
            out += char(b);
            ++p;
            continue;
        }
        const bool pair = isLead(b) && e - p >= 2 && isTrail(p[1]);
        const uint16_t u = pair ? t.toUnicode[b << 8 | p[1]] : 0;
        if (u) {
            appendUtf8(out, u);
        } else if (!bad(static_cast<size_t>(p - begin), pair)) {
            return false;
        }
        p += pair ? 2 : 1;
    }
    return true;
}

// A well-formed double-byte code CP950 leaves unassigned (user-defined area and gaps) becomes one
// '?'; a lead byte without a proper trail becomes '?' (or the one-byte character the converter
// gives it) and the next byte is read afresh.
std::string fromCp950(std::string_view data) {
    const Tables& t = tables();
    std::string out;
    decodeCp950(data, out, [&](size_t at, bool pair) {
        const uint16_t u = pair ? 0 : t.toUnicode[static_cast<unsigned char>(data[at])];
        if (u)
            appendUtf8(out, u);
        else
            out += '?';
        return true;
    });
    return out;
}

bool fromCp950Exact(std::string_view data, std::string& out, size_t* badAt) {
    out.clear();
    // Code page 950 has no character of one byte above ASCII: a high byte leads two.
    return decodeCp950(data, out, [&](size_t at, bool) {
        if (badAt) *badAt = at;
        return false;
    });
}

int compare(std::string_view a, std::string_view b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    const unsigned char* const pa = bytes(a);
    const unsigned char* const pb = bytes(b);
    size_t d = 0;
    while (d + 8 <= n) {
        uint64_t x, y;
        std::memcpy(&x, pa + d, 8);
        std::memcpy(&y, pb + d, 8);
        if (x != y) break;
        d += 8;
    }
    while (d < n && pa[d] == pb[d]) ++d;
    if (d == a.size() && d == b.size()) return 0;

    // Back up to a character start common to both: a byte that is not a continuation byte always
    // starts a character, so the equal prefix decodes the same on both sides up to there.
    auto at = [](std::string_view s, size_t i) -> unsigned char {
        return i < s.size() ? static_cast<unsigned char>(s[i]) : 0;
    };
    size_t j = d;
    while (j > 0 && (isCont(at(a, j)) || isCont(at(b, j)))) --j;
    if (j == d) {
        // d starts a character on both sides: a side that ends there is the smaller one, and two
        // ASCII bytes decide at once.
        if (d == a.size()) return -1;
        if (d == b.size()) return 1;
        if (pa[d] < 0x80 && pb[d] < 0x80) return pa[d] < pb[d] ? -1 : 1;
    }
    const Tables& t = tables();
    ByteStream sa(t, a.substr(j)), sb(t, b.substr(j));
    for (;;) {
        const int x = sa.next(), y = sb.next();
        if (x != y) return x < y ? -1 : 1;
        if (x < 0) return 0;
    }
}

bool equalExact(std::string_view a, std::string_view b) {
    a = rtrim(a);
    b = rtrim(b);
    return a == b || compare(a, b) == 0;
}

bool equalPrefix(std::string_view a, std::string_view b) {
    a = rtrim(a);
    b = rtrim(b);
    if (a.empty() || b.empty()) return true;
    // Identical bytes give identical CP950, provided the longer side has a character start there.
    const std::string_view& longer = a.size() < b.size() ? b : a;
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    if (a.substr(0, n) == b.substr(0, n) && (n == longer.size() || !isCont(bytes(longer)[n]))) return true;
    const Tables& t = tables();
    ByteStream sa(t, a), sb(t, b);
    for (;;) {
        const int x = sa.next(), y = sb.next();
        if (x < 0 || y < 0) return true;
        if (x != y) return false;
    }
}

std::string unencodable(std::string_view utf8) {
    const Tables& t = tables();
    const unsigned char* p = bytes(utf8);
    const unsigned char* const e = p + utf8.size();
    std::string out;
    std::vector<std::string_view> seen;
    while (p < e) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        uint32_t cp;
        const int n = decode(p, e, cp);
        const bool held = cp != kInvalid && cp < 0x10000 && t.toCode[cp] != 0;
        const std::string_view ch(reinterpret_cast<const char*>(p), static_cast<size_t>(n));
        if (!held && std::find(seen.begin(), seen.end(), ch) == seen.end()) {
            seen.push_back(ch);
            out += ch;
        }
        p += n;
    }
    return out;
}

namespace {

// The text with each character that is not ASCII written by `put(out, cp, its bytes)`.
template <class Put>
std::string mapped(std::string_view utf8, size_t reserve, Put&& put) {
    if (!hasHighByte(utf8)) return std::string(utf8);
    const unsigned char* p = bytes(utf8);
    const unsigned char* const e = p + utf8.size();
    std::string out;
    out.reserve(reserve);
    while (p < e) {
        if (*p < 0x80) {
            out += char(*p++);
            continue;
        }
        uint32_t cp;
        const int n = decode(p, e, cp);
        put(out, cp, std::string_view(reinterpret_cast<const char*>(p), static_cast<size_t>(n)));
        p += n;
    }
    return out;
}

}  // namespace

std::string toOrdered(std::string_view utf8) {
    const Tables& t = tables();
    return mapped(
        utf8, utf8.size() + utf8.size() / 2, [&](std::string& out, uint32_t cp, std::string_view ch) {
            const uint16_t code = cp < 0x10000 ? t.toCode[cp] : 0;
            // Only a character that reads back as itself: one CP950 code may stand for two.
            if (code >= 0x80 && t.toUnicode[code] == cp)
                appendUtf8(out, kOrderedBase + (code < 0x100 ? uint32_t(code) << 8 : code) - 0x8000);
            else if (cp == kInvalid || (cp >= kOrderedBase && cp < kOrderedEnd))
                out += '?';
            else
                out += ch;
        });
}

std::string fromOrdered(std::string_view ordered) {
    const Tables& t = tables();
    return mapped(ordered, ordered.size(), [&](std::string& out, uint32_t cp, std::string_view ch) {
        if (cp < kOrderedBase || cp >= kOrderedEnd) {
            out += ch;
            return;
        }
        const uint32_t key = cp - kOrderedBase + 0x8000;
        const uint16_t u = t.toUnicode[(key & 0xFF) == 0 ? key >> 8 : key];
        if (u)
            appendUtf8(out, u);
        else
            out += '?';
    });
}

std::string fromStored(std::string_view bytes) {
    return isValidUtf8(bytes) ? std::string(bytes) : fromCp950(bytes);
}

std::string fromCp950Stretch(std::string_view stretch) {
    const Tables& t = tables();
    std::string out;
    decodeCp950(stretch, out, [&](size_t at, bool pair) {
        const auto b = static_cast<unsigned char>(stretch[at]);
        if (pair) {
            out += "??";  // a code without a character still holds its two places
        } else if (at + 1 == stretch.size() && isLead(b)) {
            out += ' ';  // its trail lay beyond the field's end: no character is held here
        } else if (const uint16_t u = t.toUnicode[b]) {
            appendUtf8(out, u);
        } else {
            out += '?';
        }
        return true;
    });
    return out;
}

bool isHeldUtf8(std::string_view s) {
    return isValidUtf8(s) && unencodable(s).empty();
}

std::string recoverCp950(std::string_view stored) {
    std::string ignored;
    if (!hasHighByte(stored) || fromCp950Exact(stored, ignored)) return std::string(stored);
    if (isHeldUtf8(stored)) return toCp950(stored);
    const Tables& t = tables();
    const unsigned char* p = bytes(stored);
    const unsigned char* const e = p + stored.size();
    std::string out;
    out.reserve(stored.size());
    while (p < e) {
        uint32_t cp = kInvalid;
        const int n = *p >= 0xE0 && *p <= 0xEF ? decode(p, e, cp) : 1;
        const uint16_t code = n == 3 && cp != kInvalid ? t.toCode[cp] : 0;
        if (code >= 0x100) {
            out += char(code >> 8);
            out += char(code & 0xFF);
            p += 3;
        } else {
            out += char(*p++);
        }
    }
    return out;
}

bool isValidUtf8(std::string_view s) {
    const unsigned char* p = bytes(s);
    const unsigned char* const e = p + s.size();
    while (p < e) {
        if (e - p >= 8 && allAscii8(p)) {
            p += 8;
            continue;
        }
        uint32_t cp;
        p += decode(p, e, cp);
        if (cp == kInvalid) return false;
    }
    return true;
}

}  // namespace hd::cp950
