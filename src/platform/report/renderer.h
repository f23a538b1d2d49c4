#pragma once
// The report renderer: lays a layout out over a row source, page by page, and hands each page to
// a page sink (printer, PDF, pictures, HTML, text, report document) and each printed detail line
// to a row sink (spreadsheet). Pages are handed over as they are finished and then dropped, and
// only the current and the previous row are kept, so any number of rows streams through.
//
// Outputs ready to use are in outputs.h; this header is for those who bring their own sink.
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/report/layout.h"
#include "platform/report/page.h"
#include "platform/report/row_source.h"

namespace hd::report {

// Pages first to last, 1-based. 0 for `first` is page 1, 0 for `last` the report's end; 0, 0 is
// the whole report. Callers apply their own rules (swapped ranges and the like) before.
struct PageRange {
    int first = 0;
    int last = 0;
    bool all() const { return first <= 1 && last <= 0; }
    bool contains(int page) const { return page >= std::max(first, 1) && (last <= 0 || page <= last); }
    static PageRange parse(const QString& text);  // "3-9", "5", "5-" ; anything else: all
};

// Named values the layout reads beside the rows: nTotpage, xTitle, ldBdate …
using Values = QVariantMap;

// How far a run has come, for a progress display.
struct RenderProgress {
    bool counting = false;  // the pass that only counts the pages (before the output)
    long long rows = 0;     // rows read in this pass
    int pages = 0;          // pages laid out in this pass
};
// Called after each page and every few hundred rows; answering false stops the run (cancelled).
using ProgressFn = std::function<bool(const RenderProgress&)>;

struct RenderOptions {
    Values values;
    PageRange range;
    int expressionLimitMs = 5000;  // an expression running longer is stopped (a loop in a layout)
    ProgressFn progress;
    // Lay the pages after the range out without drawing them, so that `pages` of the result is the
    // whole report's count; otherwise the run stops after the range's last page.
    bool countAll = false;
};

struct RenderResult {
    bool ok = true;
    bool cancelled = false;  // stopped by the progress callback (ok is false, nothing is said)
    QString error;           // what stopped the run: "rpdayinout.rpl:14: ReferenceError: …"
    QStringList warnings;    // what was left out: a missing picture, a value no barcode can hold
    int pages = 0;           // pages laid out
    bool complete = true;    // false when the run stopped after the range's last page
    int pagesWritten = 0;    // pages handed to the output (those in the range)
    long long rows = 0;      // detail rows read
    QStringList files;       // files written
};

class PageSink {
public:
    virtual ~PageSink() = default;
    virtual bool begin(const QString& title) {
        (void)title;
        return true;
    }
    virtual bool page(const Page& page) = 0;
    virtual bool end() { return true; }
    // The run failed or was cancelled after begin(): the output is given up (a printer's job is
    // cancelled; files are removed by the output functions).
    virtual void abort() { end(); }
    QString error;         // set by a sink that returns false
    QStringList files;     // what the sink wrote
    QStringList warnings;  // what it could not do and did without
};

// One spreadsheet column per field of the detail band (those with sheet=yes), left to right.
struct SheetColumn {
    QString caption;
    QString format;  // spreadsheet number or date pattern; empty: general
    double widthMm = 20;
};

class RowSink {
public:
    virtual ~RowSink() = default;
    virtual bool begin(const QString& title, const std::vector<SheetColumn>& columns) = 0;
    // The values of one printed detail line: numbers stay numbers, dates dates.
    virtual bool row(const std::vector<QVariant>& values) = 0;
    virtual bool end() { return true; }
    QString error;
    QStringList files;
};

// Runs the layout. With neither sink it only counts the pages. When the layout reads `pages` (the
// page count) and the caller's values have no `pages`, the rows are read twice: first to count.
RenderResult render(const Layout& layout, RowSource& rows, const RenderOptions& options, PageSink* pages,
                    RowSink* sheet = nullptr);

// Whether the layout prints the page count `pages` (and so needs a counting pass).
bool usesPageCount(const Layout& layout);
// Whether the layout reads the name anywhere (a column, a value such as nTotpage, a total).
bool layoutReads(const Layout& layout, const QString& name);

}  // namespace hd::report
