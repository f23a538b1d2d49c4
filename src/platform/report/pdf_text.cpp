/*
 * Mends the text maps of a PDF so that searching and copying give the characters that were drawn.
 * DrawnText gathers the characters used with each font, works out which of them share a glyph with
 * a lower code point, and hands these pairs to the mending function. That one leaves the existing
 * bytes alone: it appends new versions of the maps it changes, a cross-reference table for them
 * and a trailer that links to the old table. All text must be added before the corrections are
 * asked for, and the mend comes before any encryption, as an encrypted file is refused.
 */
#include "platform/report/pdf_text.h"

#include <zlib.h>

#include <QFile>
#include <QRawFont>
#include <QRegularExpression>
#include <array>
#include <bit>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/report/painter.h"

namespace hd::report {

// ---------------------------------------------------------------- the characters drawn

struct DrawnText::Font {
    FontSpec spec;
    std::array<quint64, 1024> seen{};  // one bit per code unit of the basic plane
    // Size and underline are left out because they do not change which glyph a character gets.
    bool same(const FontSpec& s) const {
        return s.bold == spec.bold && s.italic == spec.italic && s.family == spec.family;
    }
};

DrawnText::DrawnText() = default;
DrawnText::~DrawnText() = default;
DrawnText::DrawnText(DrawnText&&) noexcept = default;
DrawnText& DrawnText::operator=(DrawnText&&) noexcept = default;

void DrawnText::add(const FontSpec& font, const QString& text) {
    if (text.isEmpty()) return;
    // last_ saves the search when a text has the same font as the one before.
    if (!last_ || !last_->same(font)) {
        last_ = nullptr;
        for (auto& f : fonts_)
            if (f->same(font)) last_ = f.get();
        if (!last_) {
            // Each Font has its own heap block, so last_ stays valid when the vector grows.
            fonts_.push_back(std::make_unique<Font>());
            last_ = fonts_.back().get();
            last_->spec = font;
        }
    }
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // U+4E2D is 20013, which sets bit 45 of word 312. A character beyond the basic plane
        // arrives as two surrogates, which corrections() skips.
        last_->seen[u >> 6] |= quint64(1) << (u & 63);
    }
}

namespace {

// For each glyph of a font, the lowest code point mapped to it: what Qt's text map will say.
using LowestTable = std::vector<char16_t>;

// Looks up some 63,000 characters, so the result is kept for the life of the process. The key has
// no size, as glyph numbers do not depend on it. The lock is held while a table is built, so two
// threads never build the same one.
std::shared_ptr<const LowestTable> lowestTable(const QRawFont& raw) {
    static std::mutex m;
    static std::unordered_map<std::string, std::shared_ptr<const LowestTable>> cache;
    const std::string key = QString("%1\n%2\n%3\n%4")
                                .arg(raw.familyName(), raw.styleName())
                                .arg(raw.weight())
                                .arg(static_cast<int>(raw.style()))
                                .toStdString();
    std::lock_guard lock(m);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    QString all;
    all.reserve(0x10000);
    // Surrogates are left out so that each code unit is a whole character and glyph i belongs to
    // character i.
    for (char32_t u = 1; u < 0x10000; ++u)
        if (u < 0xD800 || u > 0xDFFF) all.append(QChar(static_cast<char16_t>(u)));
    const QList<quint32> glyphs = raw.glyphIndexesForString(all);
    auto table = std::make_shared<LowestTable>();
    // With differing lengths the positions would not match; the table then stays empty and yields
    // no corrections.
    if (glyphs.size() == all.size()) {
        for (qsizetype i = 0; i < all.size(); ++i) {
            const quint32 g = glyphs[i];
            // Glyph 0 stands for a missing character.
            if (g == 0) continue;
            if (g >= table->size()) table->resize(g + 1, 0);
            // The characters come in ascending order, so the first one to reach a glyph is its
            // lowest; 0 marks a free place.
            if ((*table)[g] == 0) (*table)[g] = all[i].unicode();
        }
    }
    cache.emplace(key, table);
    return table;
}

}  // namespace

// The key is the character Qt's map will name, the value the one that was drawn. If a font has one
// glyph for U+2F00 and U+4E00 and the report drew U+4E00, the entry is U+2F00 -> U+4E00. The
// result covers all fonts together; when two drawn characters share a key, the first one found
// stays.
QHash<char16_t, char16_t> DrawnText::corrections() const {
    QHash<char16_t, char16_t> out;
    for (const auto& f : fonts_) {
        // The fonts in the order Qt tries them for a character.
        std::vector<std::pair<QRawFont, std::shared_ptr<const LowestTable>>> raws;
        const QFont font = reportFont(f->spec);
        for (const QString& family : font.families()) {
            // Each family is resolved by itself, so that it can be asked separately whether it has
            // a character.
            QFont one(family);
            one.setBold(f->spec.bold);
            one.setItalic(f->spec.italic);
            QRawFont raw = QRawFont::fromFont(one);
            if (raw.isValid()) raws.emplace_back(raw, lowestTable(raw));
        }
        for (size_t w = 0; w < f->seen.size(); ++w) {
            quint64 bits = f->seen[w];
            while (bits) {
                const int b = std::countr_zero(bits);
                // Clears the lowest set bit, so the loop runs once per character seen: 10100 gives
                // bit 2, then 10000 gives bit 4.
                bits &= bits - 1;
                const auto c = static_cast<char16_t>(w * 64 + static_cast<size_t>(b));
                // ASCII characters are never put in as corrections, and half a surrogate pair has
                // no glyph of its own.
                if (c < 0x80 || (c >= 0xD800 && c <= 0xDFFF)) continue;
                for (const auto& [raw, table] : raws) {
                    if (!raw.supportsCharacter(QChar(c))) continue;
                    const QList<quint32> g = raw.glyphIndexesForString(QString(QChar(c)));
                    if (g.size() == 1 && g[0] < table->size()) {
                        const char16_t lowest = (*table)[g[0]];
                        if (lowest != 0 && lowest != c && !out.contains(lowest)) out.insert(lowest, c);
                    }
                    // The first family that has the character is the one that drew it, so later
                    // ones are not asked, even if there was nothing to correct.
                    break;
                }
            }
        }
    }
    return out;
}

// ---------------------------------------------------------------- the file

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

// A reading position in PDF bytes that belong to someone else, who must keep them alive. Copies
// are cheap and serve for looking ahead. A failed read may already have moved past blanks and
// comments.
class Scanner {
public:
    Scanner(QByteArrayView data, qsizetype at) : d_(data), i_(at) {}
    qsizetype pos() const { return i_; }
    void skipSpace() {
        while (i_ < d_.size()) {
            if (isSpace(d_[i_])) {
                ++i_;
            } else if (d_[i_] == '%') {  // a comment to the line's end
                while (i_ < d_.size() && d_[i_] != '\n' && d_[i_] != '\r') ++i_;
            } else {
                break;
            }
        }
    }
    bool word(QByteArrayView w) {
        skipSpace();
        if (d_.size() - i_ < w.size() || d_.sliced(i_, w.size()) != w) return false;
        i_ += w.size();
        return true;
    }
    // Takes digits only, so a sign gives no number.
    std::optional<qint64> number() {
        skipSpace();
        qint64 v = 0;
        const qsizetype start = i_;
        while (i_ < d_.size() && d_[i_] >= '0' && d_[i_] <= '9') v = v * 10 + (d_[i_++] - '0');
        if (i_ == start) return std::nullopt;
        return v;
    }
    // A dictionary's text from "<<" to its matching ">>".
    std::optional<QByteArrayView> dictionary() {
        skipSpace();
        if (!word("<<")) return std::nullopt;
        // Steps back over the "<<" just read, so that the result includes both pairs of brackets.
        const qsizetype start = i_ - 2;
        int depth = 1;
        while (i_ + 1 < d_.size() && depth > 0) {
            if (d_[i_] == '<' && d_[i_ + 1] == '<') {
                ++depth;
                i_ += 2;
            } else if (d_[i_] == '>' && d_[i_ + 1] == '>') {
                --depth;
                i_ += 2;
            } else if (d_[i_] == '(') {  // a string, with its escapes and nested brackets
                // Strings are passed over whole, so a ">>" inside one does not end the dictionary.
                // In "(a (b) >>)" the level goes 1, 2, 1, 0, and an escaped bracket is not
                // counted.
                int level = 0;
                for (; i_ < d_.size(); ++i_) {
                    if (d_[i_] == '\\')
                        ++i_;
                    else if (d_[i_] == '(')
                        ++level;
                    else if (d_[i_] == ')' && --level == 0)
                        break;
                }
                ++i_;
            } else {
                ++i_;
            }
        }
        if (depth != 0) return std::nullopt;
        return d_.sliced(start, i_ - start);
    }

private:
    QByteArrayView d_;
    qsizetype i_;
};

// Parts of the file, read as they are needed: a mend takes little memory however large the PDF.
class PdfFile {
public:
    explicit PdfFile(QFile& f) : f_(f), size_(f.size()) {}
    qint64 size() const { return size_; }
    // A request beyond either end is shortened, not refused: in a file of 3000 bytes, read(-1096,
    // 4096) gives all 3000.
    QByteArray read(qint64 at, qint64 n) {
        at = std::clamp<qint64>(at, 0, size_);
        n = std::clamp<qint64>(n, 0, size_ - at);
        if (!f_.seek(at)) return {};
        return f_.read(n);
    }
    // The objects named by every "/ToUnicode n g R" of the file: the fonts' text maps.
    std::vector<int> textMaps() {
        // Pieces of 4 MiB advance by 64 bytes less than their length, so a reference cut by the
        // end of one piece stands whole in the next.
        constexpr qint64 kChunk = 4 << 20, kOverlap = 64;
        const QByteArrayView key("/ToUnicode");
        std::vector<int> maps;
        for (qint64 at = 0; at < size_; at += kChunk - kOverlap) {
            const QByteArray chunk = read(at, kChunk);
            const bool last = at + chunk.size() >= size_;
            for (qsizetype i = chunk.indexOf(key); i >= 0; i = chunk.indexOf(key, i + key.size())) {
                if (!last && i >= chunk.size() - kOverlap) break;  // the next piece has it whole
                Scanner s(chunk, i + key.size());
                // The declarators are evaluated from left to right, so n is the object number and
                // g the generation; the order matters here and wherever this form is used below.
                const auto n = s.number(), g = s.number();
                // Several fonts may name the same map; it is listed once, so that it is mended
                // once.
                if (n && g && s.word("R") &&
                    std::find(maps.begin(), maps.end(), static_cast<int>(*n)) == maps.end())
                    maps.push_back(static_cast<int>(*n));
            }
            if (last) break;
        }
        return maps;
    }

private:
    QFile& f_;
    qint64 size_;
};

struct Xref {
    qint64 at = 0;                                            // where the table starts
    std::unordered_map<int, std::pair<qint64, int>> objects;  // number -> offset, generation
    QByteArray trailer;
};

// Reads the one table that startxref names and does not follow links to earlier ones. `why` must
// not be null; it is set whenever nothing is returned.
std::optional<Xref> readXref(PdfFile& pdf, QString* why) {
    const QByteArray tail = pdf.read(pdf.size() - 4096, 4096);
    // The last startxref counts, since every update appended to a PDF adds another.
    const qsizetype sx = tail.lastIndexOf(QByteArrayView("startxref"));
    if (sx < 0) {
        *why = "no startxref";
        return std::nullopt;
    }
    Scanner s(tail, sx + 9);
    const auto at = s.number();
    if (!at || *at <= 0 || *at >= pdf.size()) {
        *why = "startxref points outside the file";
        return std::nullopt;
    }
    Xref x;
    x.at = *at;
    const QByteArray table = pdf.read(*at, pdf.size() - *at);
    Scanner t(table, 0);
    if (!t.word("xref")) {
        *why = "the cross-reference is not a table";  // a stream: not the form Qt writes
        return std::nullopt;
    }
    for (;;) {
        // Tried on a copy, so that t still stands before the next section's numbers if the trailer
        // has not been reached.
        Scanner peek = t;
        if (peek.word("trailer")) {
            t = peek;
            break;
        }
        const auto first = t.number(), count = t.number();
        if (!first || !count || *count > 10'000'000) {
            *why = "the cross-reference table is damaged";
            return std::nullopt;
        }
        // A section headed "5 2" describes objects 5 and 6. The entry "0000000015 00000 n" puts an
        // object at byte 15 with generation 0; entries of another kind, such as "f" for free, are
        // read past and not stored.
        for (qint64 k = 0; k < *count; ++k) {
            const auto off = t.number(), gen = t.number();
            t.skipSpace();
            if (!off || !gen || t.pos() >= table.size()) {
                *why = "the cross-reference table is damaged";
                return std::nullopt;
            }
            const char kind = table[t.pos()];
            Scanner after(table, t.pos() + 1);
            t = after;
            if (kind == 'n') x.objects[static_cast<int>(*first + k)] = {*off, static_cast<int>(*gen)};
        }
    }
    const auto dict = t.dictionary();
    if (!dict) {
        *why = "the trailer is damaged";
        return std::nullopt;
    }
    x.trailer = dict->toByteArray();
    return x;
}

struct Stream {
    int generation = 0;
    QByteArray data;  // decoded
};

// Returns nothing for whatever it cannot read, and the caller then leaves that map as it is.
std::optional<Stream> readStream(PdfFile& pdf, const Xref& x, int number) {
    auto it = x.objects.find(number);
    if (it == x.objects.end()) return std::nullopt;
    const qint64 offset = it->second.first;
    const QByteArray head = pdf.read(offset, 8192);  // the object's number and dictionary
    Scanner s(head, 0);
    const auto n = s.number(), g = s.number();
    // The number found at the offset must be the one asked for, which catches a table that points
    // to the wrong place.
    if (!n || *n != number || !g || !s.word("obj")) return std::nullopt;
    const auto dict = s.dictionary();
    if (!dict || !s.word("stream")) return std::nullopt;
    qsizetype start = s.pos();
    // Only the one line end after "stream" is skipped. Skipping blanks in general could eat the
    // first bytes of the data.
    if (start < head.size() && head[start] == '\r') ++start;
    if (start < head.size() && head[start] == '\n') ++start;
    static const QRegularExpression lengthRe("/Length\\s+(\\d+)(?:\\s+(\\d+)\\s+R)?");
    const QString d = QString::fromLatin1(*dict);
    const auto m = lengthRe.match(d);
    if (!m.hasMatch()) return std::nullopt;
    // In "/Length 120" this is the length itself; in "/Length 12 0 R" it is object 12, and the
    // second group is filled.
    qint64 length = m.captured(1).toLongLong();
    if (!m.captured(2).isEmpty()) {  // an indirect length: the number is in an object of its own
        auto lo = x.objects.find(static_cast<int>(length));
        if (lo == x.objects.end()) return std::nullopt;
        const QByteArray obj = pdf.read(lo->second.first, 256);
        Scanner l(obj, 0);
        // Each call moves on, so this steps over the "12 0 obj" before the value.
        if (!l.number() || !l.number() || !l.word("obj")) return std::nullopt;
        const auto v = l.number();
        if (!v) return std::nullopt;
        length = *v;
    }
    if (length < 0 || offset + start + length > pdf.size()) return std::nullopt;
    Stream out;
    out.generation = static_cast<int>(*g);
    const QByteArray raw = pdf.read(offset + start, length);
    if (raw.size() != length) return std::nullopt;
    if (d.contains("/Filter")) {
        if (!d.contains(QRegularExpression("/Filter\\s*(\\[\\s*)?/FlateDecode\\s*\\]?\\s*(/|>>)")))
            return std::nullopt;
        z_stream z{};
        if (inflateInit(&z) != Z_OK) return std::nullopt;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
        z.avail_in = static_cast<uInt>(raw.size());
        QByteArray buf;
        int rc = Z_OK;
        while (rc == Z_OK) {
            const qsizetype have = buf.size();
            buf.resize(have + 16384);
            z.next_out = reinterpret_cast<Bytef*>(buf.data() + have);
            z.avail_out = 16384;
            rc = inflate(&z, Z_NO_FLUSH);
            // Cuts the buffer back to what arrived: with 6384 of the 16384 bytes left unused,
            // 10000 are kept.
            buf.resize(have + 16384 - static_cast<qsizetype>(z.avail_out));
        }
        inflateEnd(&z);
        // Data that breaks off early ends the loop with another code and is refused, so no partial
        // map gets mended.
        if (rc != Z_STREAM_END) return std::nullopt;
        out.data = buf;
    } else {
        out.data = raw;
    }
    return out;
}

// One text map: code -> the text it stands for, with the parts around the mappings kept as they
// are. Codes are kept with the number of hex digits they were written with.
struct TextMap {
    QByteArray before, after;
    int codeDigits = 4;
    std::map<quint32, QString> codes;
};

// Gives the digits between "<" and ">" without blanks and moves i past the token. With no token
// there, i has moved over blanks at most.
std::optional<QByteArray> hexToken(QByteArrayView t, qsizetype& i) {
    while (i < t.size() && isSpace(t[i])) ++i;
    if (i >= t.size() || t[i] != '<') return std::nullopt;
    const qsizetype end = t.indexOf('>', i);
    if (end < 0) return std::nullopt;
    QByteArray hex;
    for (qsizetype k = i + 1; k < end; ++k)
        if (!isSpace(t[k])) hex += t[k];
    i = end + 1;
    return hex;
}

quint32 codeOf(const QByteArray& hex) {
    return hex.toUInt(nullptr, 16);
}

QString textOf(const QByteArray& hex) {  // UTF-16BE
    const QByteArray bytes = QByteArray::fromHex(hex);
    QString s;
    for (qsizetype k = 0; k + 1 < bytes.size(); k += 2)
        s += QChar(
            static_cast<char16_t>((static_cast<uchar>(bytes[k]) << 8) | static_cast<uchar>(bytes[k + 1])));
    return s;
}

QByteArray hexOf(const QString& s) {
    QByteArray out;
    for (const QChar c : s) out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out;
}

// Gathers the mappings of all sections in one table. What stands between two sections is not kept,
// because writeTextMap writes its own section headings.
std::optional<TextMap> parseTextMap(const QByteArray& text) {
    TextMap m;
    const QByteArrayView t(text);
    qsizetype first = -1, last = -1;
    qsizetype i = 0;
    for (;;) {
        // Matches both kinds of section but not "begincodespacerange", which therefore stays in
        // the kept text.
        const qsizetype a = t.indexOf(QByteArrayView("beginbf"), i);
        if (a < 0) break;
        const bool range = t.sliced(a).startsWith(QByteArrayView("beginbfrange"));
        const QByteArrayView endWord = range ? QByteArrayView("endbfrange") : QByteArrayView("endbfchar");
        const qsizetype e = t.indexOf(endWord, a);
        if (e < 0) return std::nullopt;
        if (first < 0) {
            // The section's count stands on the line before the keyword.
            first = a;
            while (first > 0 && t[first - 1] != '\n' && t[first - 1] != '\r') --first;
        }
        last = e + endWord.size();
        qsizetype k = a + (range ? 12 : 11);
        // Ends at this section's end keyword, so a token search cannot run on into the next
        // section.
        const QByteArrayView body = t.sliced(0, e);
        while (true) {
            // A trial position: k follows only when a mapping has been read completely.
            qsizetype at = k;
            const auto lo = hexToken(body, at);
            if (!lo) break;
            // The first code sets the width with which all codes are written back.
            if (m.codes.empty()) m.codeDigits = static_cast<int>(lo->size());
            if (!range) {
                const auto dst = hexToken(body, at);
                if (!dst) return std::nullopt;
                m.codes[codeOf(*lo)] = textOf(*dst);
                k = at;
                continue;
            }
            const auto hi = hexToken(body, at);
            if (!hi) return std::nullopt;
            while (at < body.size() && isSpace(body[at])) ++at;
            const quint32 from = codeOf(*lo), to = codeOf(*hi);
            if (to < from || to - from > 0xFFFF) return std::nullopt;
            if (at < body.size() && body[at] == '[') {
                ++at;
                // The list form gives each code its own text: <0003> <0004> [<0041> <0058>] maps 3
                // to A and 4 to X.
                for (quint32 c = from; c <= to; ++c) {
                    const auto dst = hexToken(body, at);
                    if (!dst) return std::nullopt;
                    m.codes[c] = textOf(*dst);
                }
                while (at < body.size() && body[at] != ']') ++at;
                ++at;
            } else {
                const auto dst = hexToken(body, at);
                if (!dst) return std::nullopt;
                QString s = textOf(*dst);
                if (s.isEmpty()) return std::nullopt;
                // One text for the whole range, with its last unit counted up: <0003> <0005>
                // <0041> maps 3 to A, 4 to B and 5 to C. That is why an empty text is refused
                // above.
                for (quint32 c = from; c <= to; ++c) {
                    m.codes[c] = s;
                    s.back() = QChar(static_cast<char16_t>(s.back().unicode() + 1));
                }
            }
            k = at;
        }
        i = e + endWord.size();
    }
    if (first < 0) return std::nullopt;
    m.before = text.left(first);
    m.after = text.mid(last);
    return m;
}

// Writes every mapping singly, even those read from ranges, because a corrected character may
// break a range's run.
QByteArray writeTextMap(const TextMap& m) {
    QByteArray out = m.before;
    std::vector<std::pair<quint32, QString>> all(m.codes.begin(), m.codes.end());
    for (size_t i = 0; i < all.size(); i += 100) {  // at most 100 mappings a section
        const size_t n = std::min<size_t>(100, all.size() - i);
        out += QByteArray::number(static_cast<qulonglong>(n)) + " beginbfchar\n";
        for (size_t k = i; k < i + n; ++k)
            out += '<' + QByteArray::number(all[k].first, 16).rightJustified(m.codeDigits, '0').toUpper() +
                   "> <" + hexOf(all[k].second) + ">\n";
        out += "endbfchar";
        // No line break after the last section: the kept rest begins right after the old end
        // keyword and brings its own.
        if (i + n < all.size()) out += '\n';
    }
    return out + m.after;
}

// Copies one entry as "/Key value", or gives an empty result when the trailer lacks it.
QByteArray trailerEntry(const QByteArray& trailer, const char* key, const char* valuePattern) {
    const QRegularExpression re(QString("/%1\\s*(%2)").arg(key, valuePattern));
    const auto m = re.match(QString::fromLatin1(trailer));
    return m.hasMatch() ? QByteArray("/") + key + ' ' + m.captured(1).toLatin1() : QByteArray();
}

}  // namespace

// True also when there was nothing to change, and the file then keeps its bytes. Maps that cannot
// be read are passed over without an error.
bool mendPdfTextMaps(const QString& path, const QHash<char16_t, char16_t>& corrections, QString* error) {
    auto fail = [&](const QString& why) {
        if (error) *error = QString("the text of %1 cannot be mended: %2").arg(path, why);
        return false;
    };
    if (corrections.isEmpty()) return true;
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite)) return fail(f.errorString());
    PdfFile pdf(f);
    const qint64 size = pdf.size();
    if (size <= 0) return fail("the file is empty");
    QString why;
    const auto x = readXref(pdf, &why);
    if (!x) return fail(why);
    if (x->trailer.contains("/Encrypt")) return fail("the file is encrypted");
    int maxObject = 0;
    for (const auto& [n, o] : x->objects) maxObject = std::max(maxObject, n);
    QByteArray updates;
    std::vector<std::pair<int, qint64>> written;  // object, offset
    for (int n : pdf.textMaps()) {
        const auto stream = readStream(pdf, *x, n);
        if (!stream) continue;  // not a map this code can read: left as it is
        auto map = parseTextMap(stream->data);
        if (!map) continue;
        int changed = 0;
        for (auto& [code, text] : map->codes) {
            // Only codes that stand for a single character are looked up; a ligature's longer text
            // stays as it is.
            if (text.size() != 1) continue;
            auto c = corrections.constFind(text[0].unicode());
            if (c == corrections.cend()) continue;
            text = QString(QChar(*c));
            ++changed;
        }
        if (!changed) continue;
        const QByteArray body = writeTextMap(*map);
        // The offset must be taken before the text is appended. The 1 steps over the leading line
        // break: in a file of 1000 bytes the first object starts at 1001.
        written.emplace_back(n, size + updates.size() + 1);
        updates += '\n' + QByteArray::number(n) + ' ' + QByteArray::number(stream->generation) +
                   " obj\n<< /Length " + QByteArray::number(body.size()) + " >>\nstream\n" + body +
                   "\nendstream\nendobj";
    }
    const qint64 oldXref = x->at;
    const QByteArray& trailer = x->trailer;
    if (written.empty()) return true;
    const qint64 xrefAt = size + updates.size() + 1;
    updates += "\nxref\n";
    // Each object gets a section of its own, since the numbers need not be consecutive. The
    // two-character line end makes an entry exactly 20 bytes, as the format demands.
    for (const auto& [n, off] : written)
        updates +=
            QByteArray::number(n) + " 1\n" + QByteArray::number(off).rightJustified(10, '0') + " 00000 n\r\n";
    // Readers start from the newest trailer, so it repeats the old one's entries; /Prev below
    // leads them to the old table for the objects that did not change.
    updates += "trailer\n<< /Size " + QByteArray::number(maxObject + 1);
    for (const auto& [k, v] : {std::pair{"Root", "\\d+\\s+\\d+\\s+R"}, std::pair{"Info", "\\d+\\s+\\d+\\s+R"},
                               std::pair{"ID", "\\[[^\\]]*\\]"}}) {
        const QByteArray e = trailerEntry(trailer, k, v);
        if (!e.isEmpty()) updates += ' ' + e;
    }
    updates += " /Prev " + QByteArray::number(oldXref) + " >>\nstartxref\n" + QByteArray::number(xrefAt) +
               "\n%%EOF\n";
    // Reading has moved the file position, so it is set to the end first. The flush brings out
    // write errors while the file can still be cut back to its old length.
    if (!f.seek(size) || f.write(updates) != updates.size() || !f.flush()) {
        // Taken before the resize, which may change the error text.
        const QString writeError = f.errorString();
        f.resize(size);
        return fail(writeError);
    }
    return true;
}

}  // namespace hd::report
