#pragma once
// Report layouts: the hand-editable text format of the report folder (`rpt/<name>.rpl`) and the
// model it parses into. The format is described in docs/report-layouts.md.
//
// Lengths are millimetres from the top-left corner of the band (or of the label); font sizes are
// points. Expressions are JavaScript (platform/script/js_engine.h), with the row's columns, the totals, the
// caller's named values and `page`, `pages`, `line` visible by name.
#include <QColor>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace hd::report {

// The family every layout falls back to: it carries Traditional Chinese.
inline constexpr const char* kDefaultFontFamily = "Noto Sans CJK TC";
inline constexpr const char* kLayoutSuffix = ".rpl";

struct FontSpec {
    QString family;     // empty: the layout's family
    double size = 0;    // points; 0: the layout's size
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

enum class ItemKind { Text, Field, Line, Box, Image, QrCode, Barcode };

struct Item {
    ItemKind kind = ItemKind::Text;
    int line = 0;  // line of the layout file, for messages
    double x = 0, y = 0, w = 0, h = 0;
    QString text;      // text: the template, with {expression} placeholders
    QString value;     // field, image, qrcode, barcode: an expression (a bare name: column, total, value)
    QString file;      // image: a picture file, relative to the layout's folder
    QString format;    // field: number pattern (#,##0.00) or date pattern (yyyy/MM/dd, roc)
    QString when;      // print only when this expression is true
    QString caption;   // heading of the item's spreadsheet column
    FontSpec font;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Middle;
    bool wrap = false;
    bool border = false;     // a frame around the item's box
    bool blankZero = false;  // field: a zero number prints as nothing
    bool keepAspect = true;  // image: keep the picture's proportions
    bool humanText = false;  // barcode: print the value under the bars
    bool sheet = true;       // field: a column of the spreadsheet output (detail band)
    QColor color = Qt::black;
    QColor fill;             // box: fill colour; invalid: none
    double pen = 0.2;        // line and frame width in mm
    char level = 'M';        // qrcode: error correction L, M, Q, H
    bool big5 = false;       // qrcode: encode the text as code page 950 bytes instead of UTF-8
    QString symbology = "code128";  // barcode
};

enum class BandKind { Title, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, Summary };

struct Band {
    BandKind kind = BandKind::Detail;
    int line = 0;
    bool present = false;
    double height = 0;
    QString when;  // print the band only when this expression is true
    std::vector<Item> items;
};

struct Group {
    QString name;
    int line = 0;
    QString key;           // expression whose change starts a new group
    bool newPage = false;  // every group after the first starts on a new page
    bool repeat = false;   // the header is printed again at the top of each page of the group
    Band header;
    Band footer;
};

enum class TotalCalc { Sum, Count, Min, Max, Avg };

struct Total {
    QString name;
    int line = 0;
    TotalCalc calc = TotalCalc::Sum;
    QString value;  // expression summed (not for count)
    QString when;   // only rows for which this is true take part
    QString reset;  // "" or "report": never; "page": each page; otherwise a group's name
};

struct LabelGrid {
    bool on = false;
    int across = 1, down = 1;
    double width = 0, height = 0;  // one label
    double hgap = 0, vgap = 0;     // between labels
    bool downFirst = false;        // fill columns first
};

struct PageSetup {
    QString paper = "A4";
    QSizeF portraitMm{210, 297};
    bool landscape = false;
    double left = 10, top = 10, right = 10, bottom = 10;
    int copies = 0;  // copies a print makes; 0: as the printer is set up
    int source = 0;  // paper source (tray) by the printer structures' number; 0: the printer's own
    QSizeF sizeMm() const { return landscape ? portraitMm.transposed() : portraitMm; }
};

struct Layout {
    QString fileName;  // as given to the parser, for messages
    QString folder;    // pictures with relative paths are looked up here
    QString title;
    PageSetup page;
    FontSpec font{kDefaultFontFamily, 10};
    Band titleBand;    // printed once, at the top of the first page
    Band pageHeader;
    Band detail;
    Band pageFooter;
    Band summary;
    std::vector<Group> groups;  // outermost first, in file order
    std::vector<Total> totals;
    LabelGrid labels;

    // Height left for bands between the page header and the page footer.
    double bodyHeight() const;
};

struct LayoutError {
    int line = 0;  // 0: the file as a whole
    QString message;
};

struct ParseResult {
    std::optional<Layout> layout;  // set when there are no errors
    std::vector<LayoutError> errors;
    bool ok() const { return layout.has_value(); }
    // "name.rpl:12: message" lines.
    QString errorText() const;
    QString fileName;
};

// Parses a layout. Every error is collected with its line; parsing never throws.
ParseResult parseLayout(const QString& text, const QString& fileName = QString());
// Reads and parses a file (UTF-8).
ParseResult loadLayout(const QString& path);
// `<rptFolder>/<name>.rpl`, matching the name without regard to case; empty when there is none.
// A name that already ends in .rpl is taken as it is.
QString findLayout(const QString& rptFolder, const QString& name);

// Page sizes the format knows by name ("A4", "B5", "Letter" …), portrait, in millimetres.
std::optional<QSizeF> paperSize(const QString& name);

}  // namespace hd::report
