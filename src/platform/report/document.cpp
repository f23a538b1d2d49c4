/*
 * Keeps a rendered report as pages encoded into a temporary spool file, with the start and size of
 * each page held in memory. append() encodes a page and page() decodes it; saving, painting and
 * output through sinks fetch their pages by page(). Pictures and font families stay in memory and
 * the spool holds only their numbers, so its blocks make sense only together with the lists of the
 * same document. The stored files have their own encodings: a versioned binary stream and XML.
 * Opening either one rebuilds the spool by append().
 */
#include "platform/report/document.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cstring>

#include "platform/report/output_file.h"
#include "platform/report/painter.h"

namespace hd::report {

namespace {

// Exactly eight bytes with no closing zero, so sizeof is the length to write, read and compare.
constexpr char kMagic[8] = {'H', 'D', 'R', 'P', 'T', 'D', 'O', 'C'};
constexpr quint32 kVersion = 1;
// Upper bound for the page, item and bar counts that are read back, tested before a count is used
// for a resize or a loop.
constexpr quint32 kMaxCount = 50'000'000;
// Fixes how Qt encodes strings, rectangles and pictures, whatever Qt the program is built with.
// save() and openBinary() must both set it, or the bytes no longer match.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;

// The bits are stored in the spool and in binary files, so existing values must keep their
// meaning. Bold with wrapping is 1 + 8 = 9. They travel as one quint8, which leaves room for two
// more flags, 64 and 128.
enum Flags : quint8 { Bold = 1, Italic = 2, Underline = 4, Wrap = 8, Border = 16, KeepAspect = 32 };

quint8 flagsOf(const PageItem& it) {
    quint8 f = 0;
    if (it.font.bold) f |= Bold;
    if (it.font.italic) f |= Italic;
    if (it.font.underline) f |= Underline;
    if (it.wrap) f |= Wrap;
    if (it.border) f |= Border;
    if (it.keepAspect) f |= KeepAspect;
    return f;
}

// Sets all six booleans, also to false, so nothing of the item's earlier state remains. A flag
// added to flagsOf() must be added here too.
void setFlags(PageItem& it, quint8 f) {
    it.font.bold = f & Bold;
    it.font.italic = f & Italic;
    it.font.underline = f & Underline;
    it.wrap = f & Wrap;
    it.border = f & Border;
    it.keepAspect = f & KeepAspect;
}

// The order and widths here are the file format and must match readItem() field by field. The
// validity of the fill goes out as its own byte, because fromRgba() turns any value into a valid
// colour and "no fill" would be lost.
void writeItem(QDataStream& s, const PageItem& it, int image) {
    s << static_cast<quint8>(it.kind) << it.rect << it.text << it.font.family << it.font.size;
    s << flagsOf(it) << static_cast<quint8>(it.align) << static_cast<quint8>(it.valign)
      << static_cast<quint32>(it.color.rgba()) << static_cast<quint8>(it.fill.isValid())
      << static_cast<quint32>(it.fill.rgba()) << it.pen << static_cast<qint32>(image)
      << static_cast<quint32>(it.bars.size());
    for (const QRectF& b : it.bars) s << b;
}

// Checks the enum bytes and the bar count before they are used. False means that the stream ended
// early or a value is out of range; the item is then half filled and the caller drops the whole
// page.
bool readItem(QDataStream& s, PageItem& it, const std::vector<QImage>& images) {
    quint8 kind = 0, f = 0, align = 0, valign = 0, hasFill = 0;
    quint32 color = 0, fill = 0, bars = 0;
    qint32 image = -1;
    s >> kind >> it.rect >> it.text >> it.font.family >> it.font.size >> f >> align >> valign >> color >>
        hasFill >> fill >> it.pen >> image >> bars;
    if (s.status() != QDataStream::Ok || kind > static_cast<quint8>(PageItem::Kind::Bars) || align > 2 ||
        valign > 2 || bars > kMaxCount)
        return false;
    it.kind = static_cast<PageItem::Kind>(kind);
    setFlags(it, f);
    it.align = static_cast<HAlign>(align);
    it.valign = static_cast<VAlign>(valign);
    it.color = QColor::fromRgba(color);
    it.fill = hasFill ? QColor::fromRgba(fill) : QColor();
    // A number outside the list, such as the -1 written for no picture, leaves the picture null
    // and does not fail the page.
    if (image >= 0 && image < static_cast<qint32>(images.size()))
        it.image = images[static_cast<size_t>(image)];
    it.bars.resize(bars);
    for (auto& b : it.bars) s >> b;
    return s.status() == QDataStream::Ok;
}

// The caller supplies the numbering of pictures; imageIndex is asked only for items that have one,
// and the others get -1.
void writePage(QDataStream& s, const Page& p, const std::function<int(const QImage&)>& imageIndex) {
    s << static_cast<qint32>(p.number) << p.sizeMm << static_cast<quint32>(p.items.size());
    for (const auto& it : p.items) writeItem(s, it, it.image.isNull() ? -1 : imageIndex(it.image));
}

// Needs the complete picture list, since items resolve their numbers at once. Sides must be above
// 0 and at most 10000 mm, the same limits as in openXml().
bool readPage(QDataStream& s, Page& p, const std::vector<QImage>& images) {
    qint32 number = 0;
    quint32 n = 0;
    s >> number >> p.sizeMm >> n;
    if (s.status() != QDataStream::Ok || n > kMaxCount || p.sizeMm.width() <= 0 || p.sizeMm.height() <= 0 ||
        p.sizeMm.width() > 10000 || p.sizeMm.height() > 10000)
        return false;
    p.number = number;
    p.items.resize(n);
    for (auto& it : p.items)
        if (!readItem(s, it, images)) return false;
    return true;
}

// --- The spool: each page as one block of plain bytes, written and read in one piece.

template <class T>
void put(QByteArray& b, T v) {
    // Copies the value as it lies in memory, in the machine's own byte order. That suits a spool
    // which is read by the same run, but not a stored file.
    b.append(reinterpret_cast<const char*>(&v), sizeof v);
}
// The length counts UTF-16 units, not bytes: a text of three letters takes 4 + 3 * 2 = 10 bytes.
void putText(QByteArray& b, const QString& t) {
    put<quint32>(b, static_cast<quint32>(t.size()));
    b.append(reinterpret_cast<const char*>(t.constData()), t.size() * static_cast<qsizetype>(sizeof(QChar)));
}
void putRect(QByteArray& b, const QRectF& r) {
    put(b, r.x());
    put(b, r.y());
    put(b, r.width());
    put(b, r.height());
}

// Reads a block back in the order in which append() put it. It points into the given byte array,
// which must outlive it. A read past the end returns a zero value and clears ok() for good, so a
// caller can read several fields and test once, but must test before it relies on a count.
class SpoolReader {
public:
    explicit SpoolReader(const QByteArray& b) : p_(b.constData()), end_(b.constData() + b.size()) {}
    bool ok() const { return ok_; }
    template <class T>
    T get() {
        T v{};
        if (end_ - p_ < static_cast<qptrdiff>(sizeof v)) {
            ok_ = false;
            return v;
        }
        // Values follow each other without padding, so a double can start at an odd address after
        // a one-byte field. Copying avoids an unaligned access.
        std::memcpy(&v, p_, sizeof v);
        p_ += sizeof v;
        return v;
    }
    QString text() {
        const quint32 n = get<quint32>();
        // Widened before the multiplication, so that on a 64-bit system a large length cannot wrap
        // round in 32 bits and pass the test below.
        const qptrdiff bytes = static_cast<qptrdiff>(n) * static_cast<qptrdiff>(sizeof(QChar));
        if (!ok_ || end_ - p_ < bytes) {
            ok_ = false;
            return {};
        }
        // This constructor copies the characters, so the text stays valid after the block is gone.
        QString t(reinterpret_cast<const QChar*>(p_), static_cast<qsizetype>(n));
        p_ += bytes;
        return t;
    }
    QRectF rect() {
        // Declarators are evaluated from left to right, which keeps the reads in the order of
        // putRect(). As plain function arguments their order would not be fixed.
        const double x = get<double>(), y = get<double>(), w = get<double>(), h = get<double>();
        return {x, y, w, h};
    }

private:
    const char* p_;
    const char* end_;
    bool ok_ = true;
};

// Numbers for the XML form, with a point as decimal sign in any locale and three decimals:
// 12.34567 becomes 12.346. A document saved as XML can therefore differ slightly from the binary
// one.
QString num(double v) {
    return QString::number(v, 'f', 3);
}

QString alignName(HAlign a) {
    return a == HAlign::Left ? "left" : a == HAlign::Center ? "center" : "right";
}
QString valignName(VAlign a) {
    return a == VAlign::Top ? "top" : a == VAlign::Middle ? "middle" : "bottom";
}

}  // namespace

// Fills a document from whatever drives the sink. It keeps a reference, so the document must
// outlive it, and begin() discards what the document held before.
class DocumentSink : public PageSink {
public:
    explicit DocumentSink(ReportDocument& d) : doc_(d) {}
    bool begin(const QString& title) override {
        doc_.clear();
        doc_.title = title;
        return true;
    }
    bool page(const Page& p) override {
        if (doc_.append(p)) return true;
        error = "the report document cannot be written to the temporary folder";
        return false;
    }

private:
    ReportDocument& doc_;
};

std::unique_ptr<PageSink> makeDocumentSink(ReportDocument& document) {
    return std::make_unique<DocumentSink>(document);
}

// Only sets the name pattern. The file is created by the first append(), with the X's replaced to
// make the name unique, and QTemporaryFile removes it on destruction.
ReportDocument::ReportDocument() : spool_(QDir::tempPath() + "/hdreport-XXXXXX.spool") {}
ReportDocument::~ReportDocument() = default;

// The lists and their key tables must be emptied together, since the keys hold positions in the
// lists. The title is kept. The spool stays open and is cut to nothing; append() seeks before it
// writes, so the old file position does no harm.
void ReportDocument::clear() {
    offsets_.clear();
    sizes_.clear();
    end_ = 0;
    images_.clear();
    imageKeys_.clear();
    families_.clear();
    familyKeys_.clear();
    if (spool_.isOpen()) spool_.resize(0);
}

bool ReportDocument::openSpool() {
    if (spool_.isOpen()) return true;
    return spool_.open();
}

// Returns the picture's position in images_, adding it when it is new. The cache key is shared by
// copies of one QImage, so a logo used on 200 pages is held once; equal pictures that were loaded
// separately are held twice. Positions must not change while spooled pages refer to them.
int ReportDocument::imageIndex(const QImage& image) {
    auto it = imageKeys_.find(image.cacheKey());
    if (it != imageKeys_.end()) return *it;
    images_.push_back(image);
    const int i = static_cast<int>(images_.size()) - 1;
    imageKeys_.insert(image.cacheKey(), i);
    return i;
}

// Encodes the whole page into one block, then writes it at end_. The sequence and types of the put
// calls are the layout that page() reads. Where put() takes its type from the argument, changing
// the type of that field also changes the block, and the matching get must follow.
bool ReportDocument::append(const Page& page) {
    if (!openSpool()) return false;
    QByteArray& b = buffer_;
    b.clear();
    put<qint32>(b, page.number);
    put(b, page.sizeMm.width());
    put(b, page.sizeMm.height());
    put<quint32>(b, static_cast<quint32>(page.items.size()));
    for (const PageItem& it : page.items) {
        quint16 family = 0;
        auto f = familyKeys_.constFind(it.font.family);
        if (f != familyKeys_.cend()) {
            family = *f;
        } else {
            // The number is the list's size before the push: with two families known, the third
            // gets 2, which is its index afterwards.
            family = static_cast<quint16>(families_.size());
            families_.push_back(it.font.family);
            familyKeys_.insert(it.font.family, family);
        }
        put(b, static_cast<quint8>(it.kind));
        putRect(b, it.rect);
        putText(b, it.text);
        put(b, family);
        put(b, it.font.size);
        put(b, flagsOf(it));
        put(b, static_cast<quint8>(it.align));
        put(b, static_cast<quint8>(it.valign));
        put<quint32>(b, it.color.rgba());
        put<quint8>(b, it.fill.isValid());
        put<quint32>(b, it.fill.rgba());
        put(b, it.pen);
        put<qint32>(b, it.image.isNull() ? -1 : imageIndex(it.image));
        put<quint32>(b, static_cast<quint32>(it.bars.size()));
        for (const QRectF& r : it.bars) putRect(b, r);
    }
    // page() moves the file position, so the end is sought each time. After a failed or short
    // write end_ and the page lists are unchanged, so the page does not exist and the next
    // append() writes over the remains.
    if (!spool_.seek(end_) || spool_.write(b) != b.size()) return false;
    offsets_.push_back(end_);
    sizes_.push_back(page.sizeMm);
    end_ += b.size();
    return true;
}

// Decodes one block into a new Page, or returns nothing when the number is out of range or the
// block cannot be read in full. Although const, it moves the position of the shared spool file, so
// calls on one document must not overlap in several threads.
std::optional<Page> ReportDocument::page(int number) const {
    if (number < 1 || number > pageCount()) return std::nullopt;
    const qint64 at = offsets_[static_cast<size_t>(number - 1)];
    // A block ends where the next one starts, and the last ends at end_. With offsets 0, 500 and
    // 1200 and end_ at 2000, page 2 is bytes 500 to 1200 and page 3 is 1200 to 2000.
    const qint64 to = number < pageCount() ? offsets_[static_cast<size_t>(number)] : end_;
    // Flushing first brings the writes of append() that are still buffered into the file.
    if (!spool_.flush() || !spool_.seek(at)) return std::nullopt;
    const QByteArray bytes = spool_.read(to - at);
    if (bytes.size() != to - at) return std::nullopt;
    SpoolReader r(bytes);
    Page p;
    p.number = r.get<qint32>();
    const double w = r.get<double>(), h = r.get<double>();
    p.sizeMm = QSizeF(w, h);
    const quint32 n = r.get<quint32>();
    // Tested before the resize, because after a failed read the count means nothing. The bar count
    // below is treated the same way.
    if (!r.ok() || n > kMaxCount) return std::nullopt;
    p.items.resize(n);
    for (PageItem& it : p.items) {
        it.kind = static_cast<PageItem::Kind>(r.get<quint8>());
        it.rect = r.rect();
        it.text = r.text();
        const quint16 family = r.get<quint16>();
        if (family < families_.size()) it.font.family = families_[family];
        it.font.size = r.get<double>();
        setFlags(it, r.get<quint8>());
        it.align = static_cast<HAlign>(r.get<quint8>());
        it.valign = static_cast<VAlign>(r.get<quint8>());
        it.color = QColor::fromRgba(r.get<quint32>());
        const bool hasFill = r.get<quint8>();
        const quint32 fill = r.get<quint32>();
        it.fill = hasFill ? QColor::fromRgba(fill) : QColor();
        it.pen = r.get<double>();
        const qint32 image = r.get<qint32>();
        if (image >= 0 && image < static_cast<qint32>(images_.size()))
            it.image = images_[static_cast<size_t>(image)];
        const quint32 bars = r.get<quint32>();
        if (!r.ok() || bars > kMaxCount) return std::nullopt;
        it.bars.resize(bars);
        for (QRectF& b : it.bars) b = r.rect();
    }
    if (!r.ok()) return std::nullopt;
    return p;
}

// Comes from memory, so asking for the sizes of all pages of a long report costs no file access.
QSizeF ReportDocument::pageSize(int number) const {
    if (number < 1 || number > pageCount()) return {};
    return sizes_[static_cast<size_t>(number - 1)];
}

// A page that does not exist or cannot be read leaves the target untouched, without an error.
void ReportDocument::paintPage(int number, QPainter& painter, const QRectF& target) const {
    auto p = page(number);
    if (!p) return;
    PagePainter pp;
    pp.paint(painter, *p, target);
}

// Drives a sink through begin(), page() for the pages in range, and end(). Numbers are positions
// in the document, not the number stored in the page. The result's pages is the document's total
// and pagesWritten what the sink took: pages 3 to 4 of 10 give 10 and 2.
RenderResult ReportDocument::replay(PageSink& sink, const PageRange& range,
                                    const ProgressFn& progress) const {
    RenderResult r;
    r.pages = pageCount();
    // For failures after begin() has succeeded. The sink is aborted before its files are removed.
    // The result's own file list stays empty, as it is filled only at the very end.
    auto fail = [&](const QString& e) {
        r.ok = false;
        r.error = e;
        sink.abort();
        for (const QString& f : sink.files) QFile::remove(f);  // nothing half written is left
        return r;
    };
    if (!sink.begin(title)) {
        r.ok = false;
        r.error = sink.error;
        return r;
    }
    for (int n = 1; n <= pageCount(); ++n) {
        if (!range.contains(n)) continue;
        auto p = page(n);
        if (!p) return fail(QString("page %1 of the report document cannot be read").arg(n));
        if (!sink.page(*p)) return fail(sink.error);
        ++r.pagesWritten;
        // Asked after the sink has taken the page, so a run from page 1 that is cancelled at page
        // 3 reports three pages written although its files are removed.
        if (progress && !progress(RenderProgress{false, 0, n})) {
            // Must be set before fail(), which returns a copy of the result.
            r.cancelled = true;
            return fail("the run was cancelled");
        }
    }
    if (!sink.end()) return fail(sink.error);
    r.files = sink.files;
    r.warnings = sink.warnings;
    return r;
}

RenderResult ReportDocument::print(QPrinter& printer, const PageRange& range,
                                   const ProgressFn& progress) const {
    auto sink = makePrinterSink(printer, false);
    return replay(*sink, range, progress);
}

RenderResult ReportDocument::writePdf(const QString& path, const PageRange& range,
                                      const PdfProtection& protection, const ProgressFn& progress) const {
    // The protected way supplies its own sink, so the replay is handed over as a function to be
    // run on it; range and progress work as in the plain case.
    if (protection.requested())
        return writeProtectedPdf(path, protection,
                                 [&](PageSink& sink) { return replay(sink, range, progress); });
    auto sink = makePdfSink(path);
    return replay(*sink, range, progress);
}

RenderResult ReportDocument::writeImages(const QString& pathPattern, const ImageOptions& options,
                                         const PageRange& range, const ProgressFn& progress) const {
    auto sink = makeImageSink(pathPattern, options);
    return replay(*sink, range, progress);
}

RenderResult ReportDocument::writeHtml(const QString& path, const HtmlOptions& options,
                                       const PageRange& range, const ProgressFn& progress) const {
    auto sink = makeHtmlSink(path, options);
    return replay(*sink, range, progress);
}

RenderResult ReportDocument::writeText(const QString& path, const TextOptions& options,
                                       const PageRange& range, const ProgressFn& progress) const {
    auto sink = makeTextSink(path, options);
    return replay(*sink, range, progress);
}

bool ReportDocument::savePageImage(int number, const QString& path, const ImageOptions& options,
                                   QString* error) const {
    auto p = page(number);
    if (!p) {
        if (error) *error = QString("the report document has no page %1").arg(number);
        return false;
    }
    // The page is fetched and drawn before the path is touched, so asking for a missing page
    // creates no file.
    const QImage img = pageImage(*p, options.dpi);
    if (!newPrivateFile(path, error)) return false;
    if (!img.save(path, options.format.constData(), options.quality)) {
        if (error) *error = QString("the picture %1 cannot be written").arg(path);
        return false;
    }
    return true;
}

// Writes the mark, version, title, pictures, page count and pages, in the order openBinary() reads
// them. The pictures must come before the pages, because items are matched to them while being
// read.
bool ReportDocument::save(const QString& path, QString* error) const {
    if (!newPrivateFile(path, error)) return false;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error) *error = QString("%1: %2").arg(path, f.errorString());
        return false;
    }
    QDataStream s(&f);
    s.setVersion(kStreamVersion);
    // Raw, without the length that the stream operators put before a byte array, so that open()
    // finds the mark in the first eight bytes.
    s.writeRawData(kMagic, sizeof kMagic);
    s << kVersion << title << static_cast<quint32>(images_.size());
    for (const auto& img : images_) s << img;
    s << static_cast<quint32>(pageCount());
    for (int n = 1; n <= pageCount(); ++n) {
        auto p = page(n);
        if (!p) {
            if (error) *error = QString("page %1 of the report document cannot be read").arg(n);
            return false;
        }
        // Items keep their image numbers: the images are this document's own.
        writePage(s, *p, [this](const QImage& img) {
            // Pictures from page() are copies out of images_ and carry the cache keys noted by
            // imageIndex(), so a lookup is enough and this const method adds nothing.
            auto it = imageKeys_.find(img.cacheKey());
            return it == imageKeys_.end() ? -1 : *it;
        });
    }
    // Some write errors show only when the buffered bytes reach the disk, hence the flush as part
    // of the test.
    if (s.status() != QDataStream::Ok || !f.flush()) {
        if (error) *error = QString("%1: the report document cannot be written").arg(path);
        return false;
    }
    return true;
}

bool ReportDocument::saveXml(const QString& path, QString* error) const {
    if (!newPrivateFile(path, error)) return false;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error) *error = QString("%1: %2").arg(path, f.errorString());
        return false;
    }
    QXmlStreamWriter w(&f);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement("report-document");
    w.writeAttribute("version", "1");
    w.writeAttribute("title", title);
    // openXml() does not read the id but counts the image elements, so they must be written in
    // list order and ahead of the pages that use them.
    for (size_t i = 0; i < images_.size(); ++i) {
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        images_[i].save(&b, "PNG");
        w.writeStartElement("image");
        w.writeAttribute("id", QString::number(i));
        w.writeCharacters(QString::fromLatin1(png.toBase64()));
        w.writeEndElement();
    }
    for (int n = 1; n <= pageCount(); ++n) {
        auto p = page(n);
        if (!p) {
            if (error) *error = QString("page %1 of the report document cannot be read").arg(n);
            return false;
        }
        w.writeStartElement("page");
        w.writeAttribute("number", QString::number(p->number));
        w.writeAttribute("width", num(p->sizeMm.width()));
        w.writeAttribute("height", num(p->sizeMm.height()));
        for (const auto& it : p->items) {
            // Indexed by the item's kind, so the order must follow the enum. openXml() compares
            // with the same words.
            static const char* names[] = {"text", "line", "box", "picture", "bars"};
            w.writeStartElement(names[static_cast<int>(it.kind)]);
            w.writeAttribute("x", num(it.rect.x()));
            w.writeAttribute("y", num(it.rect.y()));
            w.writeAttribute("w", num(it.rect.width()));
            w.writeAttribute("h", num(it.rect.height()));
            // HexArgb keeps the transparency, which the plain colour name would drop.
            w.writeAttribute("color", it.color.name(QColor::HexArgb));
            if (it.kind == PageItem::Kind::Text) {
                w.writeAttribute("font", it.font.family);
                w.writeAttribute("size", num(it.font.size));
                if (it.font.bold) w.writeAttribute("bold", "1");
                if (it.font.italic) w.writeAttribute("italic", "1");
                if (it.font.underline) w.writeAttribute("underline", "1");
                if (it.wrap) w.writeAttribute("wrap", "1");
                w.writeAttribute("align", alignName(it.align));
                w.writeAttribute("valign", valignName(it.valign));
            }
            if (it.border) w.writeAttribute("border", "1");
            // Written only for lines, boxes and bordered items. Others come back from XML with the
            // default pen of a new item.
            if (it.kind == PageItem::Kind::Line || it.kind == PageItem::Kind::Box || it.border)
                w.writeAttribute("pen", num(it.pen));
            if (it.fill.isValid()) w.writeAttribute("fill", it.fill.name(QColor::HexArgb));
            if (it.kind == PageItem::Kind::Image) {
                auto k = imageKeys_.find(it.image.cacheKey());
                if (k != imageKeys_.end()) w.writeAttribute("image", QString::number(*k));
                w.writeAttribute("fit", it.keepAspect ? "keep" : "stretch");
            }
            if (it.kind == PageItem::Kind::Bars) {
                QStringList rs;
                rs.reserve(static_cast<qsizetype>(it.bars.size()));
                for (const auto& b : it.bars)
                    rs << num(b.x()) + ',' + num(b.y()) + ',' + num(b.width()) + ',' + num(b.height());
                w.writeAttribute("r", rs.join(';'));
            }
            // Has to follow the attributes, since the writer can add those only while the start
            // tag is still open.
            if (it.kind == PageItem::Kind::Text) w.writeCharacters(it.text);
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    if (w.hasError() || !f.flush()) {
        if (error) *error = QString("%1: the report document cannot be written").arg(path);
        return false;
    }
    return true;
}

std::unique_ptr<ReportDocument> ReportDocument::open(const QString& path, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = QString("%1: %2").arg(path, f.errorString());
        return nullptr;
    }
    // Peeking leaves the position at the start, so the chosen reader sees the file from its first
    // byte.
    const QByteArray head = f.peek(sizeof kMagic);
    if (head == QByteArray(kMagic, sizeof kMagic)) return openBinary(f, error);
    // XML is recognised by a "<" after blanks, or directly after a UTF-8 byte order mark. Only the
    // eight peeked bytes count, so the "<" must lie within them.
    if (head.trimmed().startsWith('<') || head.startsWith("\xEF\xBB\xBF<")) return openXml(f, error);
    if (error) *error = QString("%1 is not a report document").arg(QFileInfo(path).fileName());
    return nullptr;
}

// Rebuilds a document from the binary form. On any failure the partly filled document is dropped
// together with its spool, and the caller gets null and a message.
std::unique_ptr<ReportDocument> ReportDocument::openBinary(QFile& f, QString* error) {
    auto bad = [&](const QString& why) -> std::unique_ptr<ReportDocument> {
        if (error) *error = QString("%1: %2").arg(QFileInfo(f.fileName()).fileName(), why);
        return nullptr;
    };
    QDataStream s(&f);
    s.setVersion(kStreamVersion);
    char magic[sizeof kMagic];
    // Only steps over the mark, which open() has already compared.
    s.readRawData(magic, sizeof magic);
    quint32 version = 0, nImages = 0, nPages = 0;
    auto doc = std::make_unique<ReportDocument>();
    s >> version >> doc->title >> nImages;
    if (s.status() != QDataStream::Ok) return bad("the file is damaged");
    if (version != kVersion)
        return bad(QString("version %1 of the report document is not known").arg(version));
    if (nImages > 100000) return bad("the file is damaged");
    for (quint32 i = 0; i < nImages; ++i) {
        QImage img;
        s >> img;
        if (s.status() != QDataStream::Ok) return bad("the file is damaged");
        doc->imageIndex(img);
        // imageIndex() dedups by cache key; fresh images never collide, so the order holds.
    }
    s >> nPages;
    if (s.status() != QDataStream::Ok || nPages > kMaxCount) return bad("the file is damaged");
    for (quint32 i = 0; i < nPages; ++i) {
        Page p;
        // The item pictures become copies from the document's own list, so the append() below
        // finds their numbers again and stores none twice.
        if (!readPage(s, p, doc->images_)) return bad(QString("page %1 is damaged").arg(i + 1));
        if (!doc->append(p)) return bad("the temporary folder cannot take the document");
    }
    return doc;
}

// Walks the elements in one pass. A page start opens a page, the item elements add to it, and its
// end tag hands it to append(). Picture numbers refer to the local list in the order of the file;
// append() then gives the pictures the document's own numbers.
std::unique_ptr<ReportDocument> ReportDocument::openXml(QFile& f, QString* error) {
    QXmlStreamReader x(&f);
    auto doc = std::make_unique<ReportDocument>();
    std::optional<Page> page;
    std::vector<QImage> images;
    auto d = [&](const QXmlStreamAttributes& a, const char* n) {
        return a.value(QLatin1String(n)).toDouble();
    };
    auto bad = [&](const QString& why) -> std::unique_ptr<ReportDocument> {
        if (error)
            *error =
                QString("%1:%2: %3").arg(QFileInfo(f.fileName()).fileName()).arg(x.lineNumber()).arg(why);
        return nullptr;
    };
    bool root = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isEndElement() && x.name() == QLatin1String("page") && page) {
            if (!doc->append(*page)) return bad("the temporary folder cannot take the document");
            page.reset();
            continue;
        }
        // End tags other than that of a page, as well as blanks and comments between elements,
        // carry nothing and are passed over here.
        if (!x.isStartElement()) continue;
        const auto a = x.attributes();
        const auto name = x.name();
        if (!root) {
            if (name != QLatin1String("report-document")) return bad("not a report document");
            root = true;
            doc->title = a.value("title").toString();
            continue;
        }
        if (name == QLatin1String("image")) {
            // readElementText() also consumes the end tag, so the loop goes on with the next
            // element.
            const QByteArray png = QByteArray::fromBase64(x.readElementText().toLatin1());
            QImage img;
            img.loadFromData(png, "PNG");
            // Added even when the data could not be decoded, as a null picture; leaving it out
            // would shift the numbers of all later ones.
            images.push_back(img);
            continue;
        }
        if (name == QLatin1String("page")) {
            page.emplace();
            page->number = a.value("number").toInt();
            page->sizeMm = QSizeF(d(a, "width"), d(a, "height"));
            if (page->sizeMm.width() <= 0 || page->sizeMm.height() <= 0 || page->sizeMm.width() > 10000 ||
                page->sizeMm.height() > 10000)
                return bad("a page without a size");
            continue;
        }
        if (!page) return bad(QString("<%1> outside a page").arg(name.toString()));
        PageItem it;
        it.rect = QRectF(d(a, "x"), d(a, "y"), d(a, "w"), d(a, "h"));
        if (a.hasAttribute("color")) it.color = QColor::fromString(a.value("color"));
        // A colour that cannot be parsed becomes black. An unreadable fill stays invalid, which
        // means no fill.
        if (!it.color.isValid()) it.color = Qt::black;
        if (a.hasAttribute("fill")) it.fill = QColor::fromString(a.value("fill"));
        if (a.hasAttribute("pen")) it.pen = d(a, "pen");
        it.border = a.value("border") == QLatin1String("1");
        if (name == QLatin1String("text")) {
            it.kind = PageItem::Kind::Text;
            it.font.family = a.value("font").toString();
            it.font.size = d(a, "size");
            if (it.font.size <= 0) it.font.size = 10;
            it.font.bold = a.value("bold") == QLatin1String("1");
            it.font.italic = a.value("italic") == QLatin1String("1");
            it.font.underline = a.value("underline") == QLatin1String("1");
            it.wrap = a.value("wrap") == QLatin1String("1");
            const auto al = a.value("align");
            // Unknown or missing words fall back to left here, and to middle for the vertical
            // alignment below.
            it.align = al == QLatin1String("center")  ? HAlign::Center
                       : al == QLatin1String("right") ? HAlign::Right
                                                      : HAlign::Left;
            const auto va = a.value("valign");
            it.valign = va == QLatin1String("top")      ? VAlign::Top
                        : va == QLatin1String("bottom") ? VAlign::Bottom
                                                        : VAlign::Middle;
            it.text = x.readElementText();
        } else if (name == QLatin1String("line")) {
            it.kind = PageItem::Kind::Line;
        } else if (name == QLatin1String("box")) {
            it.kind = PageItem::Kind::Box;
        } else if (name == QLatin1String("picture")) {
            it.kind = PageItem::Kind::Image;
            // Without the attribute the number must be -1: toInt() on an empty value gives 0,
            // which would pick the first picture.
            const int i = a.hasAttribute("image") ? a.value("image").toInt() : -1;
            if (i >= 0 && i < static_cast<int>(images.size())) it.image = images[static_cast<size_t>(i)];
            it.keepAspect = a.value("fit") != QLatin1String("stretch");
        } else if (name == QLatin1String("bars")) {
            it.kind = PageItem::Kind::Bars;
            // "1,2,3,4;5,6,7,8" gives two bars, and an empty list none. A part such as "1,2,3" has
            // three values and refuses the document.
            const auto rects = a.value("r").toString().split(';', Qt::SkipEmptyParts);
            for (const auto& r : rects) {
                const auto v = r.split(',');
                if (v.size() != 4) return bad("a bar is not x,y,w,h");
                it.bars.emplace_back(v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble());
            }
        } else {
            return bad(QString("<%1> is not a part of a report page").arg(name.toString()));
        }
        page->items.push_back(std::move(it));
    }
    // Malformed XML ends the loop, so the error is looked at only here. A child element inside a
    // text or image lands here too, because readElementText() raises an error for it.
    if (x.hasError()) return bad(x.errorString());
    // Reached without a root only if no element was found at all.
    if (!root) return bad("not a report document");
    return doc;
}

}  // namespace hd::report
