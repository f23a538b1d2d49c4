#pragma once
// A rendered report held for the preview: its pages, spooled to a temporary file as they come so
// that a long report does not fill the memory, read back one page at a time. It is stored and
// opened as a report document file (our own binary form, suffix .rpd, or an XML form), and
// printed or turned into PDF, pictures, HTML and text without running the layout again.
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>
#include <memory>
#include <optional>
#include <vector>

#include "platform/report/page.h"
#include "platform/report/pdf_protect.h"
#include "platform/report/renderer.h"
#include "platform/report/sinks.h"

namespace hd::report {

class ReportDocument {
public:
    ReportDocument();
    ~ReportDocument();
    ReportDocument(const ReportDocument&) = delete;
    ReportDocument& operator=(const ReportDocument&) = delete;

    QString title;

    void clear();
    bool append(const Page& page);  // false when the spool cannot be written
    int pageCount() const { return static_cast<int>(offsets_.size()); }
    std::optional<Page> page(int number) const;  // 1-based
    QSizeF pageSize(int number) const;           // without reading the page; empty when none

    // Draws page `number` scaled into `target` (device pixels).
    void paintPage(int number, QPainter& painter, const QRectF& target) const;
    // Saves one page as a picture (PNG, JPG, TIFF …).
    bool savePageImage(int number, const QString& path, const ImageOptions& options, QString* error) const;

    // The pages of the range into a sink (for outputs this class has no function for). The
    // progress is called after each page; false stops (cancelled).
    RenderResult replay(PageSink& sink, const PageRange& range = {}, const ProgressFn& progress = {}) const;
    RenderResult print(QPrinter& printer, const PageRange& range = {}, const ProgressFn& progress = {}) const;
    RenderResult writePdf(const QString& path, const PageRange& range = {},
                          const PdfProtection& protection = {}, const ProgressFn& progress = {}) const;
    RenderResult writeImages(const QString& pathPattern, const ImageOptions& options = {},
                             const PageRange& range = {}, const ProgressFn& progress = {}) const;
    RenderResult writeHtml(const QString& path, const HtmlOptions& options = {}, const PageRange& range = {},
                           const ProgressFn& progress = {}) const;
    RenderResult writeText(const QString& path, const TextOptions& options = {}, const PageRange& range = {},
                           const ProgressFn& progress = {}) const;

    // Report document files. open() takes either form, by its content.
    bool save(const QString& path, QString* error) const;
    bool saveXml(const QString& path, QString* error) const;
    static std::unique_ptr<ReportDocument> open(const QString& path, QString* error);

private:
    friend class DocumentSink;
    int imageIndex(const QImage& image);
    bool openSpool();
    static std::unique_ptr<ReportDocument> openBinary(QFile& f, QString* error);
    static std::unique_ptr<ReportDocument> openXml(QFile& f, QString* error);

    mutable QTemporaryFile spool_;
    std::vector<qint64> offsets_;
    std::vector<QSizeF> sizes_;
    qint64 end_ = 0;
    // The spool's own compact form (not the file format): texts and families as they are in memory.
    std::vector<QString> families_;
    QHash<QString, quint16> familyKeys_;
    QByteArray buffer_;
    std::vector<QImage> images_;
    QHash<qint64, int> imageKeys_;
};

// A page sink that fills a document.
std::unique_ptr<PageSink> makeDocumentSink(ReportDocument& document);

}  // namespace hd::report
