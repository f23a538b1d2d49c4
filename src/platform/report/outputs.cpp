/*
 * Runs a report layout over its rows into a printer, a file or an in-memory document. Each writer
 * makes a sink for its target and hands it to `render`, which drives the layout; the file writers
 * then report the names their sink collected. Page output goes through the fourth argument of
 * `render` and workbook output through the fifth. `exportReport` picks the writer from the
 * requested format, and two small functions turn codes into formats and formats into file
 * suffixes.
 */
#include "platform/report/outputs.h"

#include <QFile>

#include "platform/report/document.h"

namespace hd::report {

namespace {

// The result with the files the sink wrote; a failed or cancelled run leaves none behind.
RenderResult withFiles(RenderResult r, const QStringList& files) {
    // If a run fails once the sink has listed three page images, all three are deleted, and the
    // list is emptied so that the caller gets no names of deleted files.
    if (!r.ok) {
        for (const QString& f : files) QFile::remove(f);
        r.files.clear();
        return r;
    }
    r.files = files;
    return r;
}

}  // namespace

RenderResult countPages(const Layout& layout, RowSource& rows, const Values& values) {
    RenderOptions o;
    o.values = values;
    // With neither sink the layout still runs but nothing is written. Only the named values are
    // passed on; every other option keeps its default.
    return render(layout, rows, o, nullptr, nullptr);
}

RenderResult printReport(const Layout& layout, RowSource& rows, QPrinter& printer,
                         const RenderOptions& options, bool keepPrinterPaper) {
    RenderOptions o = options;
    // The printer's own range counts only when the caller asked for all pages: 2 to 5 set on the
    // printer becomes PageRange{2, 5}, while a narrower range in `options` wins. A first page of 0
    // means that none was set.
    if (o.range.all() && printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0)
        o.range = PageRange{printer.fromPage(), printer.toPage()};
    // Declared before the sink, so it outlives it: the setup covers the making of the sink, the
    // whole run and the sink's destruction.
    PrinterSetupScope setup(printer, layout.page);
    const auto sink = makePrinterSink(printer, keepPrinterPaper);
    return render(layout, rows, o, sink.get());
}

RenderResult writePdf(const Layout& layout, RowSource& rows, const QString& path,
                      const RenderOptions& options, const PdfProtection& protection) {
    // The protected writer supplies the sink and calls back to render into it. The lambda holds
    // references to this call's arguments, so it must run before this function returns.
    if (protection.requested())
        return writeProtectedPdf(path, protection,
                                 [&](PageSink& sink) { return render(layout, rows, options, &sink); });
    const auto sink = makePdfSink(path);
    RenderResult r = render(layout, rows, options, sink.get());
    // Removes the file even when the sink has not listed it; removing the same name again in
    // `withFiles` does no harm.
    if (!r.ok) QFile::remove(path);
    return withFiles(r, sink->files);
}

RenderResult writeImages(const Layout& layout, RowSource& rows, const QString& pathPattern,
                         const ImageOptions& image, const RenderOptions& options) {
    const auto sink = makeImageSink(pathPattern, image);
    RenderResult r = render(layout, rows, options, sink.get());
    // The pattern is not itself a file to delete, so clean-up goes by the names in the sink's
    // list.
    return withFiles(r, sink->files);
}

RenderResult writeXlsx(const Layout& layout, RowSource& rows, const QString& path,
                       const RenderOptions& options) {
    const auto sink = makeXlsxSink(path);
    RenderResult r = render(layout, rows, options, nullptr, sink.get());
    if (!r.ok) QFile::remove(path);
    return withFiles(r, sink->files);
}

RenderResult writeHtml(const Layout& layout, RowSource& rows, const QString& path, const HtmlOptions& html,
                       const RenderOptions& options) {
    const auto sink = makeHtmlSink(path, html);
    RenderResult r = render(layout, rows, options, sink.get());
    return withFiles(r, sink->files);
}

RenderResult writeText(const Layout& layout, RowSource& rows, const QString& path, const TextOptions& text,
                       const RenderOptions& options) {
    const auto sink = makeTextSink(path, text);
    RenderResult r = render(layout, rows, options, sink.get());
    return withFiles(r, sink->files);
}

RenderResult renderDocument(const Layout& layout, RowSource& rows, ReportDocument& document,
                            const RenderOptions& options) {
    // The pages stay in `document` and no file is written, so there is no file list to take over;
    // saving is a separate step.
    auto sink = makeDocumentSink(document);
    return render(layout, rows, options, sink.get());
}

std::optional<Format> formatFromCode(const QString& codeIn) {
    // Case and outer spaces do not matter: " xlsx " gives Xlsx. An empty or unlisted code gives
    // nullopt.
    const QString c = codeIn.trimmed().toUpper();
    if (c == "PDF") return Format::Pdf;
    if (c == "XLS" || c == "XLSX") return Format::Xlsx;
    if (c == "HTML" || c == "HTM") return Format::Html;
    if (c == "TXT" || c == "TEXT") return Format::Text;
    if (c == "PNG") return Format::Png;
    if (c == "JPG" || c == "JPEG") return Format::Jpeg;
    if (c == "TIF" || c == "TIFF") return Format::Tiff;
    if (c == "XFF" || c == "RPD") return Format::Document;
    if (c == "XML") return Format::DocumentXml;
    return std::nullopt;
}

QString formatSuffix(Format f) {
    // Each suffix reads back through `formatFromCode` as the same format, so keep the two in step.
    // The suffix need not match the code given: "XFF" leads to "rpd".
    switch (f) {
        case Format::Pdf:
            return "pdf";
        case Format::Xlsx:
            return "xlsx";
        case Format::Html:
            return "html";
        case Format::Text:
            return "txt";
        case Format::Png:
            return "png";
        case Format::Jpeg:
            return "jpg";
        case Format::Tiff:
            return "tif";
        case Format::Document:
            return "rpd";
        case Format::DocumentXml:
            return "xml";
    }
    return {};
}

RenderResult exportReport(const Layout& layout, RowSource& rows, const ExportRequest& req,
                          const RenderOptions& options) {
    switch (req.format) {
        case Format::Pdf:
            return writePdf(layout, rows, req.path, options, req.protection);
        case Format::Xlsx:
            return writeXlsx(layout, rows, req.path, options);
        case Format::Html:
            return writeHtml(layout, rows, req.path, HtmlOptions{req.filePerPage}, options);
        case Format::Text:
            return writeText(layout, rows, req.path, TextOptions{req.codePage, false}, options);
        case Format::Png:
        case Format::Jpeg:
        case Format::Tiff: {
            ImageOptions io;
            io.format = req.format == Format::Png ? "PNG" : req.format == Format::Jpeg ? "JPG" : "TIFF";
            io.dpi = req.dpi;
            io.quality = req.quality;
            return writeImages(layout, rows, req.path, io, options);
        }
        case Format::Document:
        case Format::DocumentXml: {
            ReportDocument doc;
            // Rendering is finished in memory before the save, so a failed run returns without
            // touching the requested path.
            RenderResult r = renderDocument(layout, rows, doc, options);
            if (!r.ok) return r;
            QString err;
            const bool ok =
                req.format == Format::Document ? doc.save(req.path, &err) : doc.saveXml(req.path, &err);
            // A good render with a failed save must still count as a failure; the path is listed
            // only once the save has succeeded.
            if (!ok) {
                r.ok = false;
                r.error = err;
            } else {
                r.files = {req.path};
            }
            return r;
        }
    }
    // Reached only when the format value matches no case above.
    RenderResult r;
    r.ok = false;
    r.error = "unknown output format";
    return r;
}

}  // namespace hd::report
