#pragma once
// The outputs of a report: printer, PDF, one picture per page, spreadsheet, HTML, plain text, the
// report document (for previews) and a page count. Each runs the layout over the rows once (twice
// when the layout prints the page count) into its sink (sinks.h) and writes as it goes.
//
//   auto parsed = hd::report::loadLayout(hd::report::findLayout(rptFolder, "rpdayinout"));
//   if (!parsed.ok()) return show(parsed.errorText());
//   hd::report::CursorRowSource rows(cursor);
//   hd::report::RenderOptions options;
//   options.values = {{"ldBdate", from}, {"ldEdate", to}};  // the values the layout names
//   auto r = hd::report::writePdf(*parsed.layout, rows, pdfPath, options);
//   if (!r.ok) show(r.error);
#include <QPrinter>
#include <QString>
#include <optional>

#include "platform/report/pdf_protect.h"
#include "platform/report/renderer.h"
#include "platform/report/sinks.h"

namespace hd::report {

class ReportDocument;

// Pages without output: the count in `pages`.
RenderResult countPages(const Layout& layout, RowSource& rows, const Values& values = {});

// To a printer as it is set up (its printer name, copies …). The paper size and orientation are
// the layout's unless `keepPrinterPaper`; the printer's own page range is used when `range` is all.
RenderResult printReport(const Layout& layout, RowSource& rows, QPrinter& printer,
                         const RenderOptions& options = {}, bool keepPrinterPaper = false);

// PDF. With a password in `protection` the file is encrypted (see pdf_protect.h); when that
// cannot be done nothing is written and the result says so.
RenderResult writePdf(const Layout& layout, RowSource& rows, const QString& path,
                      const RenderOptions& options = {}, const PdfProtection& protection = {});

// One picture per page. `pathPattern` holds %1 for the page number ("out%1.png"); without it the
// number goes before the suffix ("out.png" gives out1.png, out2.png …).
RenderResult writeImages(const Layout& layout, RowSource& rows, const QString& pathPattern,
                         const ImageOptions& image = {}, const RenderOptions& options = {});

// A spreadsheet: one sheet, a heading row, then one row per printed detail line with the detail
// band's fields as columns (numbers as numbers, dates as dates).
RenderResult writeXlsx(const Layout& layout, RowSource& rows, const QString& path,
                       const RenderOptions& options = {});

RenderResult writeHtml(const Layout& layout, RowSource& rows, const QString& path,
                       const HtmlOptions& html = {}, const RenderOptions& options = {});

// Plain text: the texts of each page on lines, placed by their positions; pages separated by a
// form feed.
RenderResult writeText(const Layout& layout, RowSource& rows, const QString& path,
                       const TextOptions& text = {}, const RenderOptions& options = {});

// Into a report document (spooled to a temporary file), for the preview and later exports.
RenderResult renderDocument(const Layout& layout, RowSource& rows, ReportDocument& document,
                            const RenderOptions& options = {});

// --- One entry for the export toolbar: a format code and a file.
enum class Format { Pdf, Xlsx, Html, Text, Png, Jpeg, Tiff, Document, DocumentXml };
// "PDF", "XLS", "XLSX", "HTML", "TXT", "JPG", "PNG", "TIF", "XFF"/"RPD" (the report document), "XML".
std::optional<Format> formatFromCode(const QString& code);
QString formatSuffix(Format f);  // "pdf", "xlsx", …

struct ExportRequest {
    Format format = Format::Pdf;
    QString path;              // pictures and per-page HTML: a pattern as for writeImages
    QString codePage;          // text output
    bool filePerPage = false;  // HTML
    int quality = 80;          // JPEG
    int dpi = 150;             // pictures
    PdfProtection protection;
};
RenderResult exportReport(const Layout& layout, RowSource& rows, const ExportRequest& request,
                          const RenderOptions& options = {});

}  // namespace hd::report
