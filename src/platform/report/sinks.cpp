/*
 * Turns finished pages into PDF, print jobs, pictures, HTML or plain text, and detail lines into a
 * spreadsheet. A sink is driven by begin(), then its pages or rows, then end(); a page sink whose
 * run is given up gets abort() instead. Paged devices share one painting base that starts its
 * painter at the first page, while the other page sinks write each page straight to a file. Error
 * texts, written files and warnings travel back in the fields of the base classes. A protected PDF
 * takes two steps: a clear file in a temporary folder, then the protected one at the path asked
 * for.
 */
#include "platform/report/sinks.h"

#include <xlsxwriter.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>

#include "platform/report/output_file.h"
#include "platform/report/painter.h"
#include "platform/report/pdf_text.h"
#include "platform/text/cp950.h"

namespace hd::report {

namespace {

constexpr int kSheetTextMax = 32767;  // characters a spreadsheet cell holds

// A page layout for a page of the given size; standard sizes keep their names for printers.
QPageLayout pageLayoutForSize(const QSizeF& sizeMm) {
    // Standard sizes are matched in portrait: 297 x 210 mm is turned to 210 x 297, found as A4 and
    // laid out as landscape. The fuzzy match lets a size that is off by a rounding still find its
    // standard.
    const bool landscape = sizeMm.width() > sizeMm.height();
    const QSizeF portrait = landscape ? sizeMm.transposed() : sizeMm;
    QPageSize ps(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(ps, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

// Pages drawn on a paged device: a PDF writer or a printer. Where the device writes a PDF, the
// texts drawn are noted for the mending of its text maps (pdf_text.h).
class PaintSink : public PageSink {
public:
    // With setLayout false the device keeps the paper it has, whatever size the pages name. The
    // device may be null here as long as a derived begin() sets dev_ before the first page().
    PaintSink(QPagedPaintDevice* device, bool setLayout) : dev_(device), setLayout_(setLayout) {}
    bool page(const Page& pg) override {
        // The painter starts here and not in begin(), because the device needs its layout before
        // the painter begins, and the size is known only from the first page.
        if (!started_) {
            if (setLayout_) dev_->setPageLayout(pageLayoutForSize(pg.sizeMm));
            if (!painter_.begin(dev_)) {
                error = "the output cannot be started (no such printer, or the file cannot be written)";
                return false;
            }
            started_ = true;
        } else {
            // Qt applies a changed layout to the page that newPage() opens next, so the layout is
            // set first. It is set again only when the size differs from the page before, as when
            // a landscape page follows portrait ones.
            if (setLayout_ && pg.sizeMm != size_) dev_->setPageLayout(pageLayoutForSize(pg.sizeMm));
            if (!dev_->newPage()) {
                error = "the output refused a new page";
                return false;
            }
        }
        size_ = pg.sizeMm;
        pp_.paint(painter_, pg, dev_->logicalDpiX(), dev_->logicalDpiY());
        if (pdfText_)
            for (const PageItem& it : pg.items)
                if (it.kind == PageItem::Kind::Text) drawn_.add(it.font, it.text);
        return true;
    }
    // A painter that never began has nothing to end, so a run without pages counts as done;
    // PdfSink draws a blank page beforehand to avoid that case.
    bool end() override {
        if (started_) return painter_.end();
        return true;
    }

protected:
    // After the PDF at `path` is closed: its text maps say what was drawn.
    void mendText(const QString& path) {
        // Needs the finished file, so the painter has to be ended before. A failure here becomes a
        // warning and does not fail the output.
        QString why;
        if (!drawn_.empty() && !mendPdfTextMaps(path, drawn_.corrections(), &why)) warnings << why;
    }
    QPagedPaintDevice* dev_;
    bool setLayout_;
    bool pdfText_ = false;
    DrawnText drawn_;
    QPainter painter_;
    PagePainter pp_;
    bool started_ = false;
    QSizeF size_;
};

// The painter draws on writer_, and writer_ writes into file_. Both end() and abort() give them up
// in that order, since a painter must not outlast its device and the writer needs the file open to
// complete the document.
class PdfSink : public PaintSink {
public:
    // The base gets no device yet: begin() makes the writer and puts it into dev_, so page() may
    // be called only after a begin() that answered true.
    explicit PdfSink(const QString& path) : PaintSink(nullptr, true), path_(path) { pdfText_ = true; }
    bool begin(const QString& title) override {
        QString why;
        if (!openPrivateFile(file_, path_, &why)) {
            error = QString("the PDF %1 cannot be written: %2").arg(path_, why);
            return false;
        }
        writer_ = std::make_unique<QPdfWriter>(&file_);
        // At 600 dots per inch a millimetre is about 23.6 device units. PaintSink::page() reads
        // the resolution back from the device and hands it to the page painter, so it is stated
        // only here.
        writer_->setResolution(600);
        writer_->setCreator("hourdesk");
        writer_->setTitle(title);
        writer_->setPageMargins(QMarginsF(0, 0, 0, 0));
        dev_ = writer_.get();
        return true;
    }
    bool end() override {
        if (!writer_) return true;
        if (!started_) {  // no page in the range: still a valid file with one empty page
            // The blank page goes the ordinary way through page(), because the writer puts out a
            // document only once a painter has begun on it.
            Page blank;
            blank.sizeMm = QSizeF(210, 297);
            if (!page(blank)) return false;
        }
        // Ending the painter and dropping the writer bring the rest of the document into the file.
        // Only then can error() and flush() tell whether all of it arrived, for instance on a full
        // disk.
        const bool ok = PaintSink::end();
        writer_.reset();
        const bool written = ok && file_.error() == QFileDevice::NoError && file_.flush();
        file_.close();
        if (!written) {
            error = QString("the PDF %1 cannot be written").arg(path_);
            return false;
        }
        // Comes after the close because mendText() works on the path, not on file_. The path is
        // listed only at this point, so a failed PDF does not appear in `files`.
        mendText(path_);
        files << path_;
        return true;
    }
    // Replaces the base's default, which would call end() and so complete the document; here the
    // part written so far is removed.
    void abort() override {
        if (started_) painter_.end();
        writer_.reset();
        file_.close();
        QFile::remove(path_);
    }

private:
    QString path_;
    QFile file_;
    std::unique_ptr<QPdfWriter> writer_;
};

class PrinterSink : public PaintSink {
public:
    // keepPaper is turned round for the base: true leaves the printer's own paper in force. Full
    // page puts the origin at the corner of the paper instead of the printable area, so positions
    // count from the paper's edge. Texts are noted only when the printer writes a PDF into a named
    // file.
    PrinterSink(QPrinter& printer, bool keepPaper) : PaintSink(&printer, !keepPaper), printer_(printer) {
        printer.setFullPage(true);
        pdfText_ = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    }
    bool begin(const QString& title) override {
        // A name the caller has given the job stays; the report title fills only an empty one.
        if (printer_.docName().isEmpty()) printer_.setDocName(title);
        // A printer into a file writes a PDF like any other.
        QString why;
        if (pdfText_ && !newPrivateFile(printer_.outputFileName(), &why)) {
            error = QString("the PDF %1 cannot be written: %2").arg(printer_.outputFileName(), why);
            return false;
        }
        return true;
    }
    bool end() override {
        // Ending the painter completes the file that mendText() then changes. With no page drawn
        // there are no texts to mend, hence the test of started_.
        if (!PaintSink::end()) return false;
        if (started_ && pdfText_) mendText(printer_.outputFileName());
        return true;
    }
    void abort() override {  // the job is cancelled, not printed in part
        if (!started_) return;
        // The printer is told first: ending the painter beforehand would complete the job and send
        // it off.
        printer_.abort();
        if (painter_.isActive()) painter_.end();
        if (pdfText_) QFile::remove(printer_.outputFileName());  // a printer into a file: no part of it
    }

private:
    QPrinter& printer_;
};

// Each page is a file complete in itself and is listed as soon as it is saved, so after a failure
// at the third picture the first two are still in `files`.
class ImageSink : public PageSink {
public:
    ImageSink(QString pattern, ImageOptions o) : pattern_(std::move(pattern)), opt_(std::move(o)) {}
    bool page(const Page& pg) override {
        const QImage img = pageImage(pg, opt_.dpi);
        // The name takes the number the page carries, not a count kept here.
        const QString path = pagePath(pattern_, pg.number);
        QString why;
        if (!newPrivateFile(path, &why)) {
            error = QString("the picture %1 cannot be written: %2").arg(path, why);
            return false;
        }
        if (!img.save(path, opt_.format.constData(), opt_.quality)) {
            error = QString("the picture %1 cannot be written (format %2)")
                        .arg(path, QString::fromLatin1(opt_.format));
            return false;
        }
        files << path;
        return true;
    }

private:
    QString pattern_;
    ImageOptions opt_;
};

QString esc(const QString& s) {
    return s.toHtmlEscaped();
}
// QString::number() writes a point as the decimal sign under every locale, as CSS and SVG demand:
// 12.5 gives "12.50mm". n2() gives the same without the unit, for SVG coordinates and font sizes.
QString mm(double v) {
    return QString::number(v, 'f', 2) + "mm";
}
QString n2(double v) {
    return QString::number(v, 'f', 2);
}

// Works in two ways: one document for all pages, opened in begin() and closed in end(), or one
// document per page, opened and closed within page(). Both use the same file_ and out_, so one
// document is open at a time. The title is kept because openFile() may run long after begin().
class HtmlSink : public PageSink {
public:
    HtmlSink(QString path, HtmlOptions o) : path_(std::move(path)), opt_(o) {}
    bool begin(const QString& title) override {
        title_ = title;
        if (!opt_.filePerPage) return openFile(path_);
        return true;
    }
    bool page(const Page& pg) override {
        if (opt_.filePerPage && !openFile(pagePath(path_, pg.number))) return false;
        writePage(pg);
        if (opt_.filePerPage) return closeFile();
        return out_.status() == QTextStream::Ok;
    }
    bool end() override { return opt_.filePerPage ? true : closeFile(); }

private:
    bool openFile(const QString& path) {
        QString why;
        if (!openPrivateFile(file_, path, &why, QIODevice::Text)) {
            error = QString("%1: %2").arg(path, why);
            return false;
        }
        out_.setDevice(&file_);
        out_.setEncoding(QStringConverter::Utf8);
        // The style sheet holds what all pages share; sizes and positions come inline from
        // writePage(). The flex display is what makes the justify-content and align-items given
        // there work, and break-after starts a new sheet after each page in print.
        out_ << "<!DOCTYPE html>\n<html lang=\"zh-Hant\">\n<head>\n<meta charset=\"utf-8\">\n<title>"
             << esc(title_)
             << "</title>\n<style>\n"
                "body{margin:0;background:#e8e8e8}\n"
                ".page{position:relative;margin:8mm auto;background:#fff;overflow:hidden;box-shadow:0 0 3px "
                "#888}\n"
                ".page>div{position:absolute;overflow:hidden;white-space:pre;line-height:1.15;display:flex}\n"
                ".page>svg,.page>img{position:absolute}\n"
                "@media print{body{background:none}.page{margin:0;box-shadow:none;break-after:page}}\n"
                "</style>\n</head>\n<body>\n";
        files << path;
        return true;
    }
    bool closeFile() {
        out_ << "</body>\n</html>\n";
        // Flushed before the status is read, since a failure to write text still in the stream's
        // buffer would otherwise go unnoticed.
        out_.flush();
        const bool ok = out_.status() == QTextStream::Ok && file_.error() == QFile::NoError;
        file_.close();
        if (!ok) error = QString("%1 cannot be written").arg(file_.fileName());
        return ok;
    }
    // Embeds the picture in the document, which then needs no picture files beside it. Copies of a
    // QImage that share their pixels have the same cacheKey(), so a logo repeated on many pages is
    // encoded once.
    QString imageData(const QImage& img) {
        auto it = imageCache_.find(img.cacheKey());
        if (it != imageCache_.end()) return *it;
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "PNG");
        QString uri = "data:image/png;base64," + QString::fromLatin1(png.toBase64());
        // Bounds the memory: when a new picture arrives and more than 32 are held, all are
        // dropped. A dropped picture is simply encoded again when it next comes up.
        if (imageCache_.size() > 32) imageCache_.clear();
        imageCache_.insert(img.cacheKey(), uri);
        return uri;
    }
    // Goes over the items twice. Pictures and texts are written in the second pass, after the
    // drawing, so they lie over lines and boxes even when the page lists them earlier.
    void writePage(const Page& pg) {
        const QSizeF s = pg.sizeMm;
        out_ << R"(<div class="page" id="page)" << pg.number << "\" style=\"width:" << mm(s.width())
             << ";height:" << mm(s.height()) << "\">\n";
        // Lines, boxes and codes in one drawing under the texts.
        QString svg;
        for (const auto& it : pg.items) {
            const QRectF& r = it.rect;
            switch (it.kind) {
                case PageItem::Kind::Line:
                    svg += QString(
                               "<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"%5\" "
                               "stroke-width=\"%6\"/>")
                               .arg(n2(r.left()), n2(r.top()), n2(r.right()), n2(r.bottom()), it.color.name(),
                                    n2(it.pen));
                    break;
                case PageItem::Kind::Box:
                    // An invalid fill colour gives an outline alone; a pen of 0 gives a filled
                    // area without an edge.
                    svg += QString(
                               "<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\" stroke=\"%6\" "
                               "stroke-width=\"%7\"/>")
                               .arg(n2(r.left()), n2(r.top()), n2(r.width()), n2(r.height()),
                                    it.fill.isValid() ? it.fill.name() : QString("none"),
                                    it.pen > 0 ? it.color.name() : QString("none"), n2(it.pen));
                    break;
                // All bars of a code go into one path. A bar at 10, 5 with width 0.33 and height 8
                // becomes "M10.000 5.000h0.330v8.000h-0.330z"; the third decimal keeps narrow bars
                // from being rounded to visibly different widths.
                case PageItem::Kind::Bars: {
                    QString d;
                    for (const auto& b : it.bars)
                        d +=
                            QString("M%1 %2h%3v%4h-%3z")
                                .arg(QString::number(b.left(), 'f', 3), QString::number(b.top(), 'f', 3),
                                     QString::number(b.width(), 'f', 3), QString::number(b.height(), 'f', 3));
                    svg += QString("<path fill=\"%1\" d=\"%2\"/>").arg(it.color.name(), d);
                    break;
                }
                default:
                    break;
            }
        }
        // The viewBox spans the page in millimetres, so one unit is one millimetre and the
        // coordinates go in unconverted. A page without lines, boxes or codes gets no drawing at
        // all.
        if (!svg.isEmpty())
            out_ << "<svg style=\"left:0;top:0\" width=\"" << mm(s.width()) << "\" height=\""
                 << mm(s.height()) << "\" viewBox=\"0 0 " << n2(s.width()) << ' ' << n2(s.height()) << "\">"
                 << svg << "</svg>\n";
        for (const auto& it : pg.items) {
            const QRectF& r = it.rect;
            const QString box = QString("left:%1;top:%2;width:%3;height:%4")
                                    .arg(mm(r.left()), mm(r.top()), mm(r.width()), mm(r.height()));
            // With border-box the edge is drawn inside the item's rectangle; otherwise the pen
            // width would be added to its width and height.
            const QString border =
                it.border
                    ? QString(";border:%1 solid %2;box-sizing:border-box").arg(mm(it.pen), it.color.name())
                    : QString();
            // An image item whose picture is null matches neither branch and is left out together
            // with its border.
            if (it.kind == PageItem::Kind::Image && !it.image.isNull()) {
                out_ << "<img style=\"" << box << ";object-fit:" << (it.keepAspect ? "contain" : "fill")
                     << border << "\" src=\"" << imageData(it.image) << "\" alt=\"\">\n";
            } else if (it.kind == PageItem::Kind::Text) {
                // These two place the text as a block within its rectangle. The text-align added
                // further on aligns the single lines inside that block, which matters once a text
                // runs over several lines.
                const char* jc = it.align == HAlign::Left     ? "flex-start"
                                 : it.align == HAlign::Center ? "center"
                                                              : "flex-end";
                const char* ai = it.valign == VAlign::Top      ? "flex-start"
                                 : it.valign == VAlign::Middle ? "center"
                                                               : "flex-end";
                QString font =
                    QString("%1%2%3pt '%4','%5',sans-serif")
                        .arg(it.font.italic ? "italic " : "", it.font.bold ? "bold " : "", n2(it.font.size),
                             QString(it.font.family).remove('\''), kDefaultFontFamily);
                out_ << "<div style=\"" << box << ";font:" << font << ";justify-content:" << jc
                     << ";align-items:" << ai << ";color:" << it.color.name()
                     << (it.wrap ? ";white-space:pre-wrap" : "")
                     << (it.font.underline ? ";text-decoration:underline" : "")
                     << (it.align == HAlign::Right    ? ";text-align:right"
                         : it.align == HAlign::Center ? ";text-align:center"
                                                      : "")
                     << border << "\">" << esc(it.text) << "</div>\n";
            }
        }
        out_ << "</div>\n";
    }

    QString path_;
    HtmlOptions opt_;
    QString title_;
    QFile file_;
    QTextStream out_;
    QHash<qint64, QString> imageCache_;
};

// Plain text: each page's texts placed on a grid of half-width places (a Chinese character takes
// two, as in code page 950).
class TextSink : public PageSink {
public:
    // Only the choice of encoding is made here. An unknown name is refused in begin(), which can
    // answer false; an empty one means UTF-8.
    TextSink(QString path, TextOptions o) : path_(std::move(path)), opt_(std::move(o)) {
        const QString cp = opt_.codePage.trimmed().toLower();
        big5_ = cp == "big5" || cp == "950" || cp == "cp950";
    }
    bool begin(const QString&) override {
        const QString cp = opt_.codePage.trimmed().toLower();
        if (!cp.isEmpty() && !big5_ && cp != "utf8" && cp != "utf-8") {
            error = QString("code page '%1' is not known (utf8 or big5)").arg(opt_.codePage);
            return false;
        }
        QString why;
        if (!openPrivateFile(file_, path_, &why)) {
            error = QString("%1: %2").arg(path_, why);
            return false;
        }
        files << path_;
        return true;
    }
    bool page(const Page& pg) override {
        const char* eol = opt_.crlf ? "\r\n" : "\n";
        // The form feed stands between pages, so there is none before the first page or after the
        // last.
        if (pages_++ > 0) write("\f");
        struct T {
            const PageItem* it;
            double cy;
        };
        std::vector<T> texts;
        // Blank texts are left out, as they would otherwise take part in the grouping into lines
        // and could move the left edge.
        for (const auto& it : pg.items)
            if (it.kind == PageItem::Kind::Text && !it.text.trimmed().isEmpty())
                texts.push_back({&it, it.rect.center().y()});
        std::stable_sort(texts.begin(), texts.end(), [](const T& a, const T& b) { return a.cy < b.cy; });
        // The left edge is measured once, on the first page, and kept for the whole report so that
        // columns stay in the same places from page to page. A first page without texts fixes it
        // at 0.
        if (left_ < 0) {
            left_ = 1e9;
            for (const auto& t : texts) left_ = std::min(left_, t.it->rect.left());
            if (texts.empty()) left_ = 0;
        }
        constexpr double kPlace = 25.4 / 72 * 10 / 2;  // a half-width place of 10-point text, in mm
        constexpr double kLine = 5.0;                  // mm per blank line kept
        size_t i = 0;
        double lastCy = -1;
        while (i < texts.size()) {
            // One line: the texts whose middles lie close together.
            const double cy = texts[i].cy;
            // For a first text 5 mm high the tolerance is 2 mm. Each candidate is measured from
            // the first text of the line and not from its neighbour, so a series of slightly lower
            // texts cannot chain into one line. The first text always fits itself, so j passes i
            // and the outer loop moves on.
            const double tol = std::max(1.5, texts[i].it->rect.height() * 0.4);
            size_t j = i;
            while (j < texts.size() && texts[j].cy - cy <= tol) ++j;
            std::vector<const PageItem*> line;
            for (size_t k = i; k < j; ++k) line.push_back(texts[k].it);
            std::stable_sort(line.begin(), line.end(), [](const PageItem* a, const PageItem* b) {
                return a->rect.left() < b->rect.left();
            });
            // The distance between lines is kept roughly, with at most two blank lines: 12 mm
            // gives 2 - 1 = 1 blank line, 30 mm gives 5, cut to 2. The first line of a page has no
            // line before it, so the space above it is not kept.
            if (lastCy >= 0) {
                const int blanks = std::clamp(static_cast<int>((cy - lastCy) / kLine) - 1, 0, 2);
                for (int b = 0; b < blanks; ++b) write(eol);
            }
            std::string out;
            int used = 0;
            for (const PageItem* it : line) {
                QString s = it->text;
                // A line break inside a text would tear the output line apart, so it becomes a
                // space before the width is measured.
                s.replace('\n', ' ');
                const std::string u = s.toStdString();
                const int w = cp950::width(u);
                const double x0 = (it->rect.left() - left_) / kPlace,
                             x1 = (it->rect.right() - left_) / kPlace;
                // The anchor follows the alignment. With the left edge at 10 mm, a right-aligned
                // text of 6 places ending at 45.3 mm has its end at 35.3 / 1.764, about place 20,
                // and starts at place 14.
                int start = it->align == HAlign::Left ? static_cast<int>(std::lround(x0))
                            : it->align == HAlign::Right
                                ? static_cast<int>(std::lround(x1)) - w
                                : static_cast<int>(std::lround((x0 + x1) / 2)) - w / 2;
                // A text that would touch or overlap the one before is moved right to leave one
                // space between them. So start is never less than used, and the count of spaces
                // below cannot be negative.
                start = std::max(start, used > 0 ? used + 1 : 0);
                out.append(static_cast<size_t>(start - used), ' ');
                out += u;
                used = start + w;
            }
            write(QString::fromStdString(out), eol);
            lastCy = cy;
            i = j;
        }
        if (file_.error() != QFile::NoError) {
            error = QString("%1 cannot be written").arg(path_);
            return false;
        }
        return true;
    }
    bool end() override {
        file_.close();
        return true;
    }

private:
    void write(const QString& s, const char* eol = "") {
        const std::string u = s.toStdString();
        // Widths in page() are counted as in code page 950 for both encodings, so the choice made
        // here changes the bytes but not the grid.
        const std::string bytes = big5_ ? cp950::toCp950(u) : u;
        file_.write(bytes.data(), static_cast<qint64>(bytes.size()));
        file_.write(eol);
    }

    QString path_;
    TextOptions opt_;
    bool big5_ = false;
    QFile file_;
    int pages_ = 0;
    double left_ = -1;
};

// The workbook owns its sheet and formats: ws_, head_, dateFormat_ and formats_ are borrowed
// pointers that end with workbook_close(). A wb_ that is not null means the workbook is still
// open.
class XlsxSink : public RowSink {
public:
    explicit XlsxSink(QString path) : path_(std::move(path)) {}
    // RowSink has no abort(), so a run that stops early is closed here, which frees the workbook.
    // After end() wb_ is null and nothing is closed twice.
    ~XlsxSink() override {
        if (wb_) workbook_close(wb_);
    }
    bool begin(const QString& title, const std::vector<SheetColumn>& cols) override {
        QString why;
        if (!newPrivateFile(path_, &why)) {
            error = QString("the spreadsheet %1 cannot be started: %2").arg(path_, why);
            return false;
        }
        const QByteArray file = QFile::encodeName(path_);
        lxw_workbook_options o{};
        // The library then holds only the current row in memory, so cells must be written in
        // ascending row order: the captions in row 0 first, then line after line.
        o.constant_memory = LXW_TRUE;  // rows go to a temporary file as they are written
        o.tmpdir = nullptr;
        // Lets the finished file grow beyond the 4 GB of a plain zip container.
        o.use_zip64 = LXW_TRUE;
        wb_ = workbook_new_opt(file.constData(), &o);
        if (!wb_) {
            error = QString("the spreadsheet %1 cannot be started").arg(path_);
            return false;
        }
        // Spreadsheet programs refuse these characters in a sheet name and allow 31 characters at
        // most: "Hours 3/4" becomes "Hours 34". What is empty or still refused after that falls
        // back to Sheet1.
        QString name = title;
        for (const QChar c : QString("[]:*?/\\")) name.remove(c);
        name = name.trimmed().left(31);
        if (name.isEmpty() || workbook_validate_sheet_name(wb_, name.toUtf8().constData()) != LXW_NO_ERROR)
            name = "Sheet1";
        ws_ = workbook_add_worksheet(wb_, name.toUtf8().constData());
        head_ = workbook_add_format(wb_);
        format_set_bold(head_);
        format_set_bottom(head_, LXW_BORDER_THIN);
        dateFormat_ = workbook_add_format(wb_);
        format_set_num_format(dateFormat_, "yyyy/mm/dd");
        // formats_ and dateCol_ get one entry per column, so row() can use the position of a value
        // as index into both. A null format leaves the cell in the general format.
        for (size_t i = 0; i < cols.size(); ++i) {
            lxw_format* f = nullptr;
            if (!cols[i].format.isEmpty()) {
                f = workbook_add_format(wb_);
                format_set_num_format(f, cols[i].format.toUtf8().constData());
            }
            formats_.push_back(f);
            dateCol_.push_back(cols[i].format.contains('y') || cols[i].format.contains('d'));
            // About one character per 2 mm, and at least four: a column of 20 mm gets 10
            // characters, one of 5 mm gets 4.
            const double chars = std::max(4.0, cols[i].widthMm / 2.0);
            worksheet_set_column(ws_, static_cast<lxw_col_t>(i), static_cast<lxw_col_t>(i), chars, nullptr);
        }
        for (size_t i = 0; i < cols.size(); ++i)
            worksheet_write_string(ws_, 0, static_cast<lxw_col_t>(i), cols[i].caption.toUtf8().constData(),
                                   head_);
        worksheet_freeze_panes(ws_, 1, 0);
        files << path_;
        return true;
    }
    bool row(const std::vector<QVariant>& values) override {
        // Row 0 holds the captions, so the first detail line goes to row 1 and LXW_ROW_MAX - 1
        // lines fit. One more stops the output with an error.
        if (++row_ >= LXW_ROW_MAX) {
            error = QString("more than %1 lines: a spreadsheet cannot hold them").arg(LXW_ROW_MAX - 1);
            return false;
        }
        for (size_t c = 0; c < values.size(); ++c) {
            const QVariant& v = values[c];
            // An empty value leaves its cell unwritten; the values after it keep their columns
            // because c counts on.
            if (!v.isValid() || v.isNull()) continue;
            const auto col = static_cast<lxw_col_t>(c);
            lxw_format* f = c < formats_.size() ? formats_[c] : nullptr;
            lxw_error e = LXW_NO_ERROR;
            const int t = v.userType();
            if (t == QMetaType::QString) {
                // An over-long text is cut to the cell limit; the library would answer an error
                // for it, and that would stop the whole output.
                const QString s = v.toString();
                if (!s.isEmpty())
                    e = worksheet_write_string(ws_, row_, col, s.left(kSheetTextMax).toUtf8().constData(),
                                               nullptr);
            } else if (t == QMetaType::QDate) {
                const QDate d = v.toDate();
                lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
                // A date needs a date pattern to be shown as one. A column whose format has
                // neither y nor d, such as a plain number format, therefore falls back to
                // yyyy/mm/dd for this cell.
                e = worksheet_write_datetime(ws_, row_, col, &dt,
                                             c < dateCol_.size() && dateCol_[c] && f ? f : dateFormat_);
            } else if (t == QMetaType::Bool) {
                e = worksheet_write_boolean(ws_, row_, col, v.toBool(), nullptr);
            } else if (auto d = toDecimal(v)) {
                // Whole numbers, doubles and Decimals all come here through toDecimal(). A double
                // beyond 1e18 has no Decimal and is written as text by the next branch.
                e = worksheet_write_number(ws_, row_, col, d->toDouble(), f);
            } else {
                e = worksheet_write_string(ws_, row_, col, v.toString().toUtf8().constData(), nullptr);
            }
            if (e != LXW_NO_ERROR) {
                error =
                    QString("spreadsheet row %1: %2").arg(row_ + 1).arg(QString::fromLatin1(lxw_strerror(e)));
                return false;
            }
        }
        return true;
    }
    bool end() override {
        if (!wb_) return true;
        // The file is put together in this call, so a full disk may show only here. The workbook
        // is freed even when the call fails; wb_ is therefore cleared before the result is looked
        // at, or the destructor would close it again.
        const lxw_error e = workbook_close(wb_);
        wb_ = nullptr;
        if (e != LXW_NO_ERROR) {
            error = QString("the spreadsheet %1 cannot be written: %2")
                        .arg(path_, QString::fromLatin1(lxw_strerror(e)));
            return false;
        }
        return true;
    }

private:
    QString path_;
    lxw_workbook* wb_ = nullptr;
    lxw_worksheet* ws_ = nullptr;
    lxw_format* head_ = nullptr;
    lxw_format* dateFormat_ = nullptr;
    std::vector<lxw_format*> formats_;
    std::vector<bool> dateCol_;
    lxw_row_t row_ = 0;
};

}  // namespace

// These codes are not the values of Qt's enum, so a plain cast cannot replace the switch. A source
// without a code gives 0; no source gives 12 or 13.
int paperSourceCode(QPrinter::PaperSource s) {
    switch (s) {
        case QPrinter::OnlyOne:
            return 1;
        case QPrinter::Lower:
            return 2;
        case QPrinter::Middle:
            return 3;
        case QPrinter::Manual:
            return 4;
        case QPrinter::Envelope:
            return 5;
        case QPrinter::EnvelopeManual:
            return 6;
        case QPrinter::Auto:
            return 7;
        case QPrinter::Tractor:
            return 8;
        case QPrinter::SmallFormat:
            return 9;
        case QPrinter::LargeFormat:
            return 10;
        case QPrinter::LargeCapacity:
            return 11;
        case QPrinter::Cassette:
            return 14;
        case QPrinter::FormSource:
            return 15;
        default:
            return 0;
    }
}

// The inverse of paperSourceCode(), found by trying Qt's sources in turn, so the two cannot drift
// apart: 14 gives Cassette, 12 gives nothing. Code 0 is ruled out because it would match the first
// source that has no code.
std::optional<QPrinter::PaperSource> paperSourceOf(int code) {
    for (int s = QPrinter::OnlyOne; s <= QPrinter::LastPaperSource; ++s)
        if (paperSourceCode(static_cast<QPrinter::PaperSource>(s)) == code && code != 0)
            return static_cast<QPrinter::PaperSource>(s);
    return std::nullopt;
}

// The printer's own settings are read before the layout's are put in. A copy count of 0 or less,
// or an unknown source code, leaves the printer's setting as it is.
PrinterSetupScope::PrinterSetupScope(QPrinter& printer, const PageSetup& page)
    : printer_(printer), copies_(printer.copyCount()), source_(printer.paperSource()) {
    if (page.copies > 0) printer.setCopyCount(page.copies);
    if (auto s = paperSourceOf(page.source)) printer.setPaperSource(*s);
}

// Restores both settings on every way out of the scope, so the printer object must outlive it.
PrinterSetupScope::~PrinterSetupScope() {
    printer_.setCopyCount(copies_);
    printer_.setPaperSource(source_);
}

// The layout states its paper in portrait with the orientation beside it, so nothing has to be
// turned here as in pageLayoutForSize().
QPageLayout pageLayoutOf(const Layout& layout) {
    const auto& p = layout.page;
    QPageSize ps(p.portraitMm, QPageSize::Millimeter, p.paper, QPageSize::FuzzyMatch);
    return QPageLayout(ps, p.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// For page 3, "p%1.png" gives "p3.png", "out.png" gives "out3.png" and a plain "out" gives "out3".
// Only the last suffix counts: "a.b.png" becomes "a.b3.png".
QString pagePath(const QString& pattern, int page) {
    if (pattern.contains("%1")) return QString(pattern).replace("%1", QString::number(page));
    const QFileInfo fi(pattern);
    const QString suffix = fi.suffix();
    if (suffix.isEmpty()) return pattern + QString::number(page);
    return pattern.left(pattern.size() - suffix.size() - 1) + QString::number(page) + "." + suffix;
}

std::unique_ptr<PageSink> makePdfSink(const QString& path) {
    return std::make_unique<PdfSink>(path);
}
// The sink keeps a reference to the printer, which must therefore live until the sink is gone.
std::unique_ptr<PageSink> makePrinterSink(QPrinter& printer, bool keepPrinterPaper) {
    return std::make_unique<PrinterSink>(printer, keepPrinterPaper);
}
std::unique_ptr<PageSink> makeImageSink(const QString& pathPattern, const ImageOptions& options) {
    return std::make_unique<ImageSink>(pathPattern, options);
}
std::unique_ptr<PageSink> makeHtmlSink(const QString& path, const HtmlOptions& options) {
    return std::make_unique<HtmlSink>(path, options);
}
std::unique_ptr<PageSink> makeTextSink(const QString& path, const TextOptions& options) {
    return std::make_unique<TextSink>(path, options);
}
std::unique_ptr<RowSink> makeXlsxSink(const QString& path) {
    return std::make_unique<XlsxSink>(path);
}

// The callback renders into the clear sink it is given and returns its result, which becomes the
// result of the whole call unless the protecting step fails.
RenderResult writeProtectedPdf(const QString& path, const PdfProtection& protection,
                               const std::function<RenderResult(PageSink& clear)>& write) {
    RenderResult r;
    QString why;
    if (!canProtectPdf(&why)) {  // said before anything is written
        r.ok = false;
        r.error = why;
        return r;
    }
    // The clear copy lies in a folder of this user's alone and goes with it on every way out; a
    // run that is killed leaves it where no one else can read it.
    QTemporaryDir folder(QDir::tempPath() + "/hdpdf-XXXXXX");
    if (!folder.isValid()) {
        r.ok = false;
        r.error = QString("the PDF cannot be protected: no private temporary folder (%1)")
                      .arg(folder.errorString());
        return r;
    }
    QFile::setPermissions(folder.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString plain = folder.filePath("clear.pdf");
    {
        // The block ends the sink's life before protectPdf() reads the clear file, so nothing
        // holds that file open any more.
        PdfSink sink(plain);
        r = write(sink);
    }
    if (r.ok && !protectPdf(plain, path, protection, &why)) {
        r.ok = false;
        r.error = why;
    }
    QFile::remove(plain);
    // The sink has listed the temporary clear file, which is gone by now. The list is replaced by
    // the protected file, or left empty after a failure.
    r.files = r.ok ? QStringList{path} : QStringList();
    return r;
}

}  // namespace hd::report
