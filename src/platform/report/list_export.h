#pragma once
// Spreadsheet lists: a work area's rows written as a formatted list into a new workbook
// (`eprint`, with its title block `listtitle`, its row writer `listdata` and the standard subtotal
// and total rows `eprint_s`, `eprint_e`), then opened for the user (`exceloff`). Also the plain
// exports of rows with a heading line, to .xlsx and to comma-separated text.
//
// The caller's list variables come in a ListSpec; hook programs are functions. Expressions (the
// column's field or expression, `cEndstatus`, row-text cells) are JavaScript over the row's
// columns and the named values.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/report/renderer.h"
#include "platform/report/row_source.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace hd::report {

// A column descriptor `cFldtype<n>`: fixed places separated by commas, e.g.
//   "S,2,  12,21,10,00,金額,amount"
// type (S/T summed, X hidden), decimals, width (0: 8.38), font code, font size, spacing,
// caption up to the seventh comma, then the field or expression.
struct ListColumn {
    QChar type = ' ';
    int decimals = 0;
    double width = 8.38;
    int fontCode = 0;  // two digits: family 1 標楷體, 2 新細明體, 3 GRAMAN; style 1 regular, 2 bold, 3 italic
    int fontSize = 0;
    int spacing = 0;   // kept; no effect on a list
    QString caption;
    QString expression;
    bool summed() const { return type == 'S' || type == 'T'; }
    bool hidden() const { return type == 'X'; }
};
// nullopt when the descriptor has fewer than seven commas.
std::optional<ListColumn> parseListColumn(const QString& descriptor);

struct ListFont {
    QString name;
    bool bold = false;
    bool italic = false;
};
// The font of a two-digit code; nullopt when either digit is unknown.
std::optional<ListFont> listFont(int code);

// Spreadsheet column letters: 1 A, 26 Z, 27 AA, 52 AZ, 53 BA.
QString columnLetters(int column);

// Cell styles of the list, made once per workbook.
struct CellStyle {
    QString font;  // empty: the sheet's font
    bool bold = false, italic = false;
    double size = 0;
    bool top = false, bottom = false, left = false, right = false;
    bool mediumTopBottom = false;  // the caption row's edges
    bool wrap = false;
    bool alignTop = false;
    bool centre = false;
    bool textFormat = false;  // the text number format, so that digits stay text
    QString numberFormat;
};

// The workbook a list is written into (`excelon` … `exceloff`). Rows are written in order, each
// once: the sheet goes to a temporary file row by row, so a long list stays out of memory.
class ListSheet {
public:
    ListSheet();
    ~ListSheet();
    ListSheet(const ListSheet&) = delete;
    ListSheet& operator=(const ListSheet&) = delete;

    // `excelon`: a new workbook at `path` with one sheet, gridlines hidden.
    bool open(const QString& path, QString* error);
    bool close(QString* error);  // writes the file
    bool isOpen() const { return wb_ != nullptr; }
    const QString& path() const { return path_; }

    void setColumnWidth(int column, double width);  // 1-based
    int row() const { return row_; }                // 1-based, the row written next
    void nextRow() { ++row_; }

    void writeText(int column, const QString& text, const CellStyle& style);
    void writeNumber(int column, double value, const CellStyle& style);
    void writeDate(int column, const QDate& date, const CellStyle& style);
    void writeBlank(int column, const CellStyle& style);

private:
    lxw_format* format(const CellStyle& s);
    QString path_;
    lxw_workbook* wb_ = nullptr;
    lxw_worksheet* ws_ = nullptr;
    int row_ = 1;
    struct Formats;
    std::unique_ptr<Formats> formats_;
};

struct ListRun;
using ListHook = std::function<void(ListRun&)>;

struct ListSpec {
    QStringList columns;    // cFldtype1 … (nfieldn is their number)
    int midColumn = 1;      // nmidcol
    QString caption;        // cfunction
    QStringList headLines;  // cHead1 … (nheadline is their number); '!' first: shown without it, wrapped
    int contentLine = 1;    // ncontentline: above 0 writes the column-caption row
    int lineType = 1;       // nlinetype
    QString subMark;        // cSubmark: "" or "0" none, "1" … "9" group on the first column
    QString endStatus;      // cEndstatus: the list stops before the first row for which it is true
    // The title block's company lines and date line.
    QString company, address, tel, fax;
    QString dateText;       // the working date as the system shows it
    bool english = false;   // string 0 position 97 '!'
    Values values;          // named values the expressions read
    // Hook programs (empty: none). "*" of cSubtotprg and cEndprg: standardSubtotal(), standardTotal().
    ListHook titlePrg, funcPrg, headPrg, contentPrg, beforeRowPrg, afterRowPrg, subtotalPrg, endPrg;
};

ListHook standardSubtotal();  // eprint_s
ListHook standardTotal();     // eprint_e
ListHook sampleRowHook();     // eprint_l: the member name ctmname in the second column

// What hooks work with while the list is written.
struct ListRun {
    ListSheet& sheet;
    const ListSpec& spec;
    std::vector<ListColumn> columns;
    std::vector<Decimal> subtotals, totals;  // per column
    long long groupCount = 0, listCount = 0;
    bool exit = false;  // cexitmark: a hook sets it to stop after the current row
    QString rowText;    // the row text about to be written (for cPlistprg)

    // `listdata`: one row at the current sheet row from a row text, then the next row.
    bool listdata(int cells, const QString& rowText, int lineType = 1);
    // The current row's value of an expression (a column name, or JavaScript).
    QVariant evaluate(const QString& expression);
    // The row the expressions read (eprint sets it for each row it writes).
    void setRow(const std::vector<Column>& columns, const std::vector<QVariant>& values);
    QString error;  // the first expression error

    struct Impl;
    std::unique_ptr<Impl> impl;
    ListRun(ListSheet& s, const ListSpec& sp);
    ~ListRun();
};

struct ListResult {
    bool ok = true;
    // What stopped the list, for the caller to show as a warning (no box kind in it), e.g.
    // "欄位設定格式錯誤!S,2,12" for a malformed descriptor; empty when nothing is to be said.
    QString message;
    QString error;  // a fault writing the file
    long long rows = 0;
    QString path;
};

// Why the list's columns cannot be read, naming the first malformed descriptor ("欄位設定格式錯誤!"
// and it; a warning, the caller gives the box), or empty when every one reads.
QString listColumnsFault(const ListSpec& spec);
// `eprint`: the rows from the source's next row on, into a new workbook at `path`, then
// (`exceloff` with '1') the end program and, with `open`, the file in the spreadsheet program.
ListResult eprint(RowSource& rows, const ListSpec& spec, const QString& path, bool open = true);

// Every row with a heading line of column names: numbers as numbers with their decimals, dates
// as dates, column widths from the columns' widths. For the raw export of a report's data.
RenderResult writeRowsXlsx(RowSource& rows, const QString& path);
// The same as comma-separated text, field names in the first line; code page "" (UTF-8 with a
// byte-order mark, which spreadsheet programs recognise) or "big5".
RenderResult writeRowsCsv(RowSource& rows, const QString& path, const QString& codePage = QString());

}  // namespace hd::report
