#pragma once
// The page and row sinks every output of a report is made of: a PDF, a printer, one picture per
// page, HTML, plain text and a spreadsheet, each writing a page (or a row) as the renderer hands it
// on, so a long report is never held whole. The whole-report outputs (outputs.h) run the layout
// into them; a report document (document.h) replays its stored pages into the same sinks, so a
// preview's export is the output the report would have written. What a printer needs of a layout
// (its paper, its paper source and copies) is here too.
#include <QByteArray>
#include <QPageLayout>
#include <QPrinter>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "platform/report/pdf_protect.h"
#include "platform/report/renderer.h"

namespace hd::report {

struct ImageOptions {
    QByteArray format = "PNG";  // PNG, JPG, TIFF, BMP
    int dpi = 150;
    int quality = 80;  // JPEG quality
};

struct HtmlOptions {
    bool filePerPage = false;  // one file per page, numbered as for pictures
};

struct TextOptions {
    QString codePage;  // "" or "utf8": UTF-8; "big5" or "950": code page 950
    bool crlf = false;
};

// The file name of page `page` under a pattern ("out%1.png", or the number before the suffix).
QString pagePath(const QString& pattern, int page);

// The sinks, one for each output.
std::unique_ptr<PageSink> makePdfSink(const QString& path);
std::unique_ptr<PageSink> makePrinterSink(QPrinter& printer, bool keepPrinterPaper);
std::unique_ptr<PageSink> makeImageSink(const QString& pathPattern, const ImageOptions& options);
std::unique_ptr<PageSink> makeHtmlSink(const QString& path, const HtmlOptions& options);
std::unique_ptr<PageSink> makeTextSink(const QString& path, const TextOptions& options);
std::unique_ptr<RowSink> makeXlsxSink(const QString& path);

// A password-protected PDF at `path`: `write` draws the pages into the sink it is given (a clear
// copy in a private temporary folder), which is then encrypted into `path` (pdf_protect.h).
RenderResult writeProtectedPdf(const QString& path, const PdfProtection& protection,
                               const std::function<RenderResult(PageSink& clear)>& write);

// The QPageLayout of a layout's paper (named sizes keep their printer name), no margins.
QPageLayout pageLayoutOf(const Layout& layout);

// Paper sources (trays) by the number the printer structures give them (1 upper, 2 lower, 3
// middle, 4 manual, 5 envelope, 6 envelope manual, 7 automatic, 8 tractor, 9 small format,
// 10 large format, 11 large capacity, 14 cassette, 15 form source); 0 for none of them.
int paperSourceCode(QPrinter::PaperSource s);
std::optional<QPrinter::PaperSource> paperSourceOf(int code);

// A layout's copies and paper source on a printer for as long as the object lives; the printer's
// own come back afterwards. Settings the layout leaves at 0 keep the printer's.
class PrinterSetupScope {
public:
    PrinterSetupScope(QPrinter& printer, const PageSetup& page);
    ~PrinterSetupScope();
    PrinterSetupScope(const PrinterSetupScope&) = delete;
    PrinterSetupScope& operator=(const PrinterSetupScope&) = delete;

private:
    QPrinter& printer_;
    int copies_;
    QPrinter::PaperSource source_;
};

}  // namespace hd::report
