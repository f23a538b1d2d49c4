/*
 * Writes lists of rows to spreadsheets and CSV files. In eprint, the column descriptors of a
 * ListSpec are parsed first, then a ListSheet is opened over libxlsxwriter and a ListRun carries
 * the current row, the counters and the sums. Each data row becomes a '#'-separated text that
 * listdata cuts into styled cells, and the spec's hooks can write extra rows through the same
 * call. The sheet keeps one current row that must only move forward, because the workbook is
 * written in constant-memory mode. The plain exports at the end share none of this state: they
 * copy a RowSource cell by cell.
 */
#include "platform/report/list_export.h"

#include <QDate>
#include <QFile>
#include <QHash>

#include <xlsxwriter.h>

#include "platform/report/desktop.h"
#include "platform/report/expression.h"
#include "platform/report/output_file.h"
#include "platform/report/value_format.h"
#include "platform/text/cp950.h"
#include "platform/text/csv_cell.h"
#include "platform/text/dates.h"

namespace hd::report {

namespace {

// Counted in QString units and cut before the conversion to UTF-8, so a Chinese character counts
// once and not as its three bytes. The library refuses longer strings.
constexpr int kSheetTextMax = 32767;  // characters a spreadsheet cell holds

// The order is part of the descriptor format: listFont takes the tens digit of a font code, less
// one, as the index. Entry 0 is also the face of the title block.
const char* const kFontNames[] = {"標楷體", "新細明體", "GRAMAN"};

// Blank or unreadable text gives 0, which the callers take as "not set"; " 5" gives 5.
int toInt(const QString& s) { return s.trimmed().toInt(); }

CellStyle fontStyle(const QString& font, bool bold, double size) {
    CellStyle s;
    s.font = font;
    s.bold = bold;
    s.size = size;
    return s;
}

// "   5" as the system writes a count in four places.
QString count4(long long n) { return QString::number(n).rightJustified(4, ' '); }

}  // namespace

// Reads a descriptor whose first six fields stand at fixed positions, with the caption from
// position 18 and the expression after the seventh comma. "N,2,  12,11,10,00,Amount,f(a,b)" gives
// type N, 2 decimals, width 12, font code 11, size 10, spacing 0, caption "Amount" and expression
// "f(a,b)". Counting stops at the seventh comma, so the expression may hold commas but the caption
// may not.
std::optional<ListColumn> parseListColumn(const QString& d) {
    int commas = 0;
    qsizetype seventh = -1;
    for (qsizetype i = 0; i < d.size(); ++i)
        if (d[i] == ',' && ++commas == 7) {
            seventh = i;
            break;
        }
    // Too few commas is the only ground for refusal; a field that cannot be read falls back to a
    // default instead.
    if (seventh < 0) return std::nullopt;
    ListColumn c;
    c.type = d.isEmpty() ? QChar(' ') : d[0].toUpper();
    c.decimals = toInt(d.mid(2, 1));
    const double w = d.mid(4, 4).trimmed().toDouble();
    c.width = w > 0 ? w : 8.38;
    // A hidden column is kept at almost no width rather than dropped, so the columns after it keep
    // their numbers and still match their index in the sums.
    if (c.hidden()) c.width = 0.01;
    c.fontCode = toInt(d.mid(9, 2));
    c.fontSize = toInt(d.mid(12, 2));
    c.spacing = toInt(d.mid(15, 2));
    // When the seventh comma stands at position 18 or earlier there is no caption text to take,
    // and the length passed to mid must not go negative.
    c.caption = seventh > 18 ? d.mid(18, seventh - 18) : QString();
    c.expression = d.mid(seventh + 1).trimmed();
    return c;
}

// Tens digit: family, units digit: 1 plain, 2 bold, 3 italic. Code 12 is the first family in bold,
// 33 the third in italic. Codes such as 0, 14 or 40 give nothing, and each caller picks its own
// fallback.
std::optional<ListFont> listFont(int code) {
    const int family = code / 10, style = code % 10;
    if (family < 1 || family > 3 || style < 1 || style > 3) return std::nullopt;
    ListFont f;
    f.name = QString::fromUtf8(kFontNames[family - 1]);
    f.bold = style == 2;
    f.italic = style == 3;
    return f;
}

// Column numbers count from 1 and the letters have no zero digit, hence the "- 1" before both the
// remainder and the division. 26 gives "Z"; 28 gives remainder 1, "B", then 27 / 26 = 1, "A", so
// "AB". Zero or less gives an empty string.
QString columnLetters(int column) {
    QString out;
    while (column > 0) {
        const int r = (column - 1) % 26;
        out.prepend(QChar('A' + r));
        column = (column - 1) / 26;
    }
    return out;
}

// --- ListSheet

struct ListSheet::Formats {
    // Maps the text of a style to its format. The workbook owns the formats, so these pointers are
    // good only until it is closed.
    QHash<QString, lxw_format*> byKey;
};

ListSheet::ListSheet() : formats_(std::make_unique<Formats>()) {}
// Frees a workbook that was not closed by name. The outcome is not reported here, so a caller who
// needs to know whether the file was written calls close() first.
ListSheet::~ListSheet() {
    if (wb_) workbook_close(wb_);
}

bool ListSheet::open(const QString& path, QString* error) {
    path_ = path;
    if (!newPrivateFile(path, error)) return false;
    lxw_workbook_options o{};
    // Finished rows are flushed to disk and cannot be written again, which keeps memory flat for
    // long lists but means the cells must come in row order.
    o.constant_memory = LXW_TRUE;
    // Lets the workbook's zip container grow past the 4 GB limits of the plain zip format.
    o.use_zip64 = LXW_TRUE;
    const QByteArray file = QFile::encodeName(path);
    wb_ = workbook_new_opt(file.constData(), &o);
    if (!wb_) {
        if (error) *error = QString("the workbook %1 cannot be started").arg(path);
        return false;
    }
    ws_ = workbook_add_worksheet(wb_, nullptr);
    worksheet_gridlines(ws_, LXW_HIDE_ALL_GRIDLINES);
    // Rows and columns count from 1 in this class; the write methods subtract one for the library,
    // which counts from 0.
    row_ = 1;
    return true;
}

// Closing twice is harmless: without a workbook it reports success. The file is assembled at this
// point, so disk errors can surface here even when all the cells were accepted.
bool ListSheet::close(QString* error) {
    if (!wb_) return true;
    const lxw_error e = workbook_close(wb_);
    // The library frees the workbook even when writing fails, so the pointers are dropped before
    // the result is looked at; otherwise the destructor would close it a second time.
    wb_ = nullptr;
    ws_ = nullptr;
    formats_->byKey.clear();
    if (e != LXW_NO_ERROR) {
        if (error) *error = QString("the workbook %1 cannot be written: %2").arg(path_, QString::fromLatin1(lxw_strerror(e)));
        return false;
    }
    return true;
}

void ListSheet::setColumnWidth(int column, double width) {
    if (!ws_ || column < 1) return;
    worksheet_set_column(ws_, static_cast<lxw_col_t>(column - 1), static_cast<lxw_col_t>(column - 1), width, nullptr);
}

// Returns one shared format for each distinct style, so a long list does not add a format for
// every cell. It needs an open workbook; the write methods check for the sheet before they call
// it.
lxw_format* ListSheet::format(const CellStyle& s) {
    // Each style field applied below has to be part of this key. One left out would make two
    // different styles share whichever format was made first.
    const QString key = QString("%1|%2%3|%4|%5%6%7%8%9|%10%11%12%13|%14")
                            .arg(s.font)
                            .arg(s.bold)
                            .arg(s.italic)
                            .arg(s.size)
                            .arg(s.top)
                            .arg(s.bottom)
                            .arg(s.left)
                            .arg(s.right)
                            .arg(s.mediumTopBottom)
                            .arg(s.wrap)
                            .arg(s.alignTop)
                            .arg(s.centre)
                            .arg(s.textFormat)
                            .arg(s.numberFormat);
    auto it = formats_->byKey.find(key);
    if (it != formats_->byKey.end()) return *it;
    lxw_format* f = workbook_add_format(wb_);
    if (!s.font.isEmpty()) format_set_font_name(f, s.font.toUtf8().constData());
    if (s.bold) format_set_bold(f);
    if (s.italic) format_set_italic(f);
    if (s.size > 0) format_set_font_size(f, s.size);
    // The medium weight is for the top and bottom edges only; the sides stay thin.
    const uint8_t tb = s.mediumTopBottom ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN;
    if (s.top) format_set_top(f, tb);
    if (s.bottom) format_set_bottom(f, tb);
    if (s.left) format_set_left(f, LXW_BORDER_THIN);
    if (s.right) format_set_right(f, LXW_BORDER_THIN);
    if (s.wrap) format_set_text_wrap(f);
    if (s.alignTop) format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
    if (s.centre) format_set_align(f, LXW_ALIGN_CENTER);
    if (s.textFormat) format_set_num_format(f, "@");
    // Set after the text format, so an explicit number format wins when a style asks for both.
    if (!s.numberFormat.isEmpty()) format_set_num_format(f, s.numberFormat.toUtf8().constData());
    formats_->byKey.insert(key, f);
    return f;
}

// Writes into the current row without moving on, like the other write methods; nextRow() ends the
// row. A column below 1 or a closed sheet is ignored.
void ListSheet::writeText(int column, const QString& text, const CellStyle& style) {
    if (!ws_ || column < 1) return;
    worksheet_write_string(ws_, static_cast<lxw_row_t>(row_ - 1), static_cast<lxw_col_t>(column - 1),
                           text.left(kSheetTextMax).toUtf8().constData(), format(style));
}

void ListSheet::writeNumber(int column, double value, const CellStyle& style) {
    if (!ws_ || column < 1) return;
    worksheet_write_number(ws_, static_cast<lxw_row_t>(row_ - 1), static_cast<lxw_col_t>(column - 1), value,
                           format(style));
}

// An invalid date writes nothing, not even a blank framed cell, so a caller who wants the frame
// uses writeBlank instead.
void ListSheet::writeDate(int column, const QDate& date, const CellStyle& style) {
    if (!ws_ || column < 1 || !date.isValid()) return;
    CellStyle s = style;
    // A spreadsheet stores a date as a serial number and would show it as such without a date
    // format.
    if (s.numberFormat.isEmpty()) s.numberFormat = "yyyy/mm/dd";
    lxw_datetime dt{date.year(), date.month(), date.day(), 0, 0, 0};
    worksheet_write_datetime(ws_, static_cast<lxw_row_t>(row_ - 1), static_cast<lxw_col_t>(column - 1), &dt, format(s));
}

// Gives an empty cell its borders and wrapping, so a framed row has no gap where a value is
// missing.
void ListSheet::writeBlank(int column, const CellStyle& style) {
    if (!ws_ || column < 1) return;
    worksheet_write_blank(ws_, static_cast<lxw_row_t>(row_ - 1), static_cast<lxw_col_t>(column - 1), format(style));
}

// --- ListRun

struct ListRun::Impl {
    // Built by evaluate() when an expression first needs it; a list made only of plain column
    // names never starts the script engine.
    std::unique_ptr<Evaluator> js;
    // Column names first, then the keys of the named values. The arguments handed to the engine
    // must follow this same order.
    QStringList names;
    std::vector<Column> cols;
    std::vector<QVariant> row;  // current row
    // Expression to compiled index. A negative index is kept too, so a faulty expression is
    // compiled once and not again on each row.
    QHash<QString, int> compiled;
    // Cleared by setRow and set once the row has been handed to the engine, so several expressions
    // on one row share a single hand-over.
    bool argsValid = false;
};

ListRun::ListRun(ListSheet& s, const ListSpec& sp) : sheet(s), spec(sp), impl(std::make_unique<Impl>()) {}
ListRun::~ListRun() = default;

void ListRun::setRow(const std::vector<Column>& columns, const std::vector<QVariant>& values) {
    if (impl->js && columns.size() != impl->cols.size()) {  // other columns: other names
        // The engine was built with the old names and the compiled indexes belong to it, so all
        // three go together; evaluate() builds them anew when needed.
        impl->js.reset();
        impl->names.clear();
        impl->compiled.clear();
    }
    impl->cols = columns;
    impl->row = values;
    impl->argsValid = false;
}

// Gives the value of an expression on the current row: a plain name is looked up directly,
// anything else, or a name not found, goes through the script engine. Blank text gives an invalid
// value. Failures do not throw: the first one is kept in `error`, which ends the row loop in
// eprint.
QVariant ListRun::evaluate(const QString& exprIn) {
    const QString expr = exprIn.trimmed();
    if (expr.isEmpty()) return {};
    Impl& m = *impl;
    // A plain name: a column (without regard to case), then a named value.
    if (isPlainName(expr)) {
        // The exact spelling is tried over all columns before case is ignored, so with columns
        // "Qty" and "qty" the expression "qty" gives the second.
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < m.cols.size(); ++i)
                if (m.cols[i].name.compare(expr, pass ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0)
                    return i < m.row.size() ? m.row[i] : QVariant();
        // Reached only when no column matched, so a column hides a named value of the same name.
        // Case counts here.
        if (spec.values.contains(expr)) return spec.values.value(expr);
    }
    if (!m.js) {
        for (const auto& c : m.cols) m.names << c.name;
        for (auto it = spec.values.begin(); it != spec.values.end(); ++it) m.names << it.key();
        m.js = std::make_unique<Evaluator>(m.names);
    }
    // -2 marks an expression not met before, as distinct from one whose compilation has already
    // failed.
    int idx = m.compiled.value(expr, -2);
    if (idx == -2) {
        QString err;
        idx = m.js->compile(expr, &err);
        m.compiled.insert(expr, idx);
        if (idx < 0 && error.isEmpty()) error = QString("\"%1\": %2").arg(expr, err);
    }
    if (idx < 0) return {};
    if (!m.argsValid) {
        std::vector<QVariant> args = m.row;
        // A row shorter than the column list is padded with invalid values, so the named values
        // appended next still land at the positions of their names.
        args.resize(m.cols.size());
        for (auto it = spec.values.begin(); it != spec.values.end(); ++it) args.push_back(it.value());
        m.js->setArgs(args);
        m.argsValid = true;
    }
    QString err;
    QVariant v = m.js->run(idx, &err);
    if (!err.isEmpty() && error.isEmpty()) error = QString("\"%1\": %2").arg(expr, err);
    return v;
}

// Writes one row and moves to the next, even when no cell was written. The start of a value tells
// its kind: '$' number, '@' literal text, '!' date, NULL or a lone '@' blank, otherwise an
// expression. "#11,10,NULL#11,10,@Hi#" with 2 cells leaves column 1 blank and puts "Hi" in column
// 2. A value must not hold '#', which would start a new cell. The result is false once any
// expression of the run has failed.
bool ListRun::listdata(int cells, const QString& text, int lineType) {
    // '#' cell '#' cell '#' …: each cell "FF,SS,value"; an empty cell ("##") ends the row.
    QStringList segs = text.split('#');
    // The leading '#' yields an empty first piece, which would otherwise be taken as the end of
    // the row.
    if (!segs.isEmpty() && segs.first().isEmpty()) segs.removeFirst();
    const int absType = std::abs(lineType);
    const bool borders = !(lineType == 0 || lineType == -99);
    int written = 0;
    for (int i = 0; i < cells && i < segs.size(); ++i) {
        const QString seg = segs[i];
        if (seg.isEmpty()) break;
        // Only the first two commas divide the cell, so "11,10,max(a,b)" keeps "max(a,b)" whole.
        // With fewer than two the value is empty and the cell comes out blank.
        const qsizetype c1 = seg.indexOf(','), c2 = c1 < 0 ? -1 : seg.indexOf(',', c1 + 1);
        const QString fontCode = c1 < 0 ? seg : seg.left(c1);
        const QString size = c2 < 0 ? QString() : seg.mid(c1 + 1, c2 - c1 - 1);
        const QString value = c2 < 0 ? QString() : seg.mid(c2 + 1);
        CellStyle st;
        const bool hasValue = value != "NULL" && value != "@";
        // An unknown font code leaves the default style, and the size is then ignored as well.
        if (hasValue)
            if (auto f = listFont(toInt(fontCode))) {
                st.font = f->name;
                st.bold = f->bold;
                st.italic = f->italic;
                if (toInt(size) > 0) st.size = toInt(size);
            }
        // The sign of the line type asks for wrapping and top alignment, its absolute value picks
        // the frame. Type -3 is a full frame with wrapped text; -99 wraps without a frame.
        if (lineType < 0) {
            st.wrap = true;
            st.alignTop = true;
        }
        // The last cell is the one at the limit, at the end of the text, or just before an empty
        // piece that would stop the loop. Type 2 needs this to draw one box around the whole row:
        // of three cells, the first gets the left edge and the third the right.
        const bool first = i == 0, last = i == cells - 1 || i == segs.size() - 1 || segs[i + 1].isEmpty();
        switch (absType) {
            case 1: st.left = st.right = true; break;
            case 2:
                st.top = st.bottom = true;
                st.left = first;
                st.right = last;
                break;
            case 3: st.top = st.bottom = st.left = st.right = true; break;
            case 4: st.top = st.bottom = true; break;
            case 7: st.top = true; break;
            case 8: st.bottom = true; break;
            default: break;
        }
        if (lineType == -99) st.top = st.bottom = st.left = st.right = false;
        const int col = i + 1;
        if (!hasValue) {
            sheet.writeBlank(col, st);
        } else if (value.startsWith('$')) {
            // Text that is not a number is written as 0.
            sheet.writeNumber(col, value.mid(1).trimmed().toDouble(), st);
        } else if (value.startsWith('@')) {
            // The text format keeps digits such as "007" as text even after the user edits the
            // cell.
            st.textFormat = true;
            sheet.writeText(col, value.mid(1), st);
        } else if (value.startsWith('!')) {
            const QString t = value.mid(1).trimmed();
            const std::string s = t.toStdString();
            // The date as the system shows it: Western, or the ROC year when it has at most 3 digits.
            auto d = Date::parseShown(s, false);
            if (!d) d = Date::parseShown(s, true);
            // Text that reads as neither kind of date, or as an empty one, leaves a blank cell
            // that still has its frame.
            if (d && !d->isEmpty())
                sheet.writeDate(col, QDate(d->year(), d->month(), d->day()), st);
            else
                sheet.writeBlank(col, st);
        } else {
            const QVariant v = evaluate(value);
            const int t = v.userType();
            if (!v.isValid() || v.isNull()) {
                sheet.writeBlank(col, st);
            } else if (t == QMetaType::QDate) {
                // The order of these tests matters: strings are caught before toDecimal is tried,
                // so a code like "007" from a column keeps its zeros instead of turning into 7.
                sheet.writeDate(col, v.toDate(), st);
            } else if (t == QMetaType::QString || t == QMetaType::Bool) {
                st.textFormat = true;
                sheet.writeText(col, v.toString(), st);
            } else if (auto dnum = toDecimal(v)) {
                sheet.writeNumber(col, dnum->toDouble(), st);
            } else {
                st.textFormat = true;
                sheet.writeText(col, v.toString(), st);
            }
        }
        ++written;
    }
    // A spreadsheet lets long text run on into an empty neighbour. The single space occupies the
    // cell after the last one, so the text stops at the row's edge.
    if (borders && written > 0) sheet.writeText(written + 1, " ", CellStyle());
    sheet.nextRow();
    return error.isEmpty();
}

// --- Standard rows

ListHook standardSubtotal() {
    // The label takes column 2 and column 1 is blank, so sums appear from the third column on. The
    // row is built as text and goes through listdata like a data row. It reads groupCount and
    // subtotals, which is why groupBreak clears them only after this hook has run.
    return [](ListRun& r) {
        QString t = "#11,10,NULL#11,10,@" +
                    (r.spec.english ? "Subtotal:" + count4(r.groupCount) + " records" : "小計:共" + count4(r.groupCount) + " 筆");
        for (size_t c = 2; c < r.columns.size(); ++c) {
            const auto& col = r.columns[c];
            if (col.summed())
                t += QString("#%1,%2,$%3")
                         .arg(col.fontCode, 2, 10, QChar('0'))
                         .arg(col.fontSize, 2, 10, QChar('0'))
                         .arg(QString::fromStdString(r.subtotals[c].round(col.decimals).toString(col.decimals)));
            else
                t += "#11,10,NULL";
        }
        t += "#";
        // At least two cells, so the label is written even for a list of one column. A list
        // without lines gets a subtotal without lines; any other gets the box around the row.
        r.listdata(static_cast<int>(std::max<size_t>(r.columns.size(), 2)), t, r.spec.lineType == 0 ? 0 : 2);
    };
}

// Like the subtotal, but the label sits in column 1, so sums start at the second column, and the
// row is boxed whatever the list's line type. It uses the sums of the whole list, which are not
// reset between groups.
ListHook standardTotal() {
    return [](ListRun& r) {
        QString t = "#11,10,@" + (r.spec.english ? "Total:" + count4(r.listCount) + " records"
                                                 : "總計:共" + count4(r.listCount) + " 筆");
        for (size_t c = 1; c < r.columns.size(); ++c) {
            const auto& col = r.columns[c];
            if (col.summed())
                t += QString("#%1,%2,$%3")
                         .arg(col.fontCode, 2, 10, QChar('0'))
                         .arg(col.fontSize, 2, 10, QChar('0'))
                         .arg(QString::fromStdString(r.totals[c].round(col.decimals).toString(col.decimals)));
            else
                t += "#11,10,NULL";
        }
        t += "#";
        r.listdata(static_cast<int>(std::max<size_t>(r.columns.size(), 1)), t, 2);
    };
}

ListHook sampleRowHook() {
    return [](ListRun& r) { r.listdata(2, "#11,10,NULL#11,10,ctmname#", 2); };
}

// --- eprint

namespace {

// Writes the rows above the data: company and address, print date and page, caption, head lines,
// column headings. A hook replaces its part entirely and must end its own rows with nextRow, or
// the next part lands on the same row.
void titleBlock(ListRun& r, int page) {
    const ListSpec& s = r.spec;
    ListSheet& sh = r.sheet;
    // writeText ignores columns below 1, so an unset middle column is raised to 1 to keep the
    // titles visible.
    const int mid = std::max(1, s.midColumn);
    const QString kai = QString::fromUtf8(kFontNames[0]);
    if (s.titlePrg) {
        s.titlePrg(r);
    } else {
        CellStyle st = fontStyle(kai, true, 18);
        st.centre = true;
        sh.writeText(mid, s.company, st);
        sh.nextRow();
        if (!s.address.trimmed().isEmpty()) {
            CellStyle a = fontStyle(kai, false, 9);
            a.centre = true;
            sh.writeText(mid, s.address + "     TEL:" + s.tel + "     FAX:" + s.fax, a);
            sh.nextRow();
        }
    }
    sh.writeText(1, "列印日期:" + s.dateText + "/頁次:" + QString::number(page), fontStyle(kai, false, 10));
    sh.nextRow();
    if (s.funcPrg) {
        s.funcPrg(r);
    } else {
        CellStyle st = fontStyle(kai, true, 14);
        st.centre = true;
        sh.writeText(mid, s.caption, st);
        sh.nextRow();
    }
    // Fixed head lines take precedence: the head program runs only when there are none. A leading
    // '!' is removed and turns on wrapping for that line.
    if (!s.headLines.isEmpty()) {
        for (const auto& h : s.headLines) {
            CellStyle st = fontStyle(kai, false, 11);
            QString t = h;
            if (t.startsWith('!')) {
                t.remove(0, 1);
                st.wrap = true;
            }
            sh.writeText(1, t, st);
            sh.nextRow();
        }
    } else if (s.headPrg) {
        s.headPrg(r);
    }
    if (s.contentLine > 0) {
        for (size_t c = 0; c < r.columns.size(); ++c) {
            const auto& col = r.columns[c];
            CellStyle st;
            // A column whose font code is unknown gets the title face, and one without a size gets
            // 11 points.
            auto f = listFont(col.fontCode);
            st.font = f ? f->name : kai;
            st.bold = f && f->bold;
            st.italic = f && f->italic;
            st.size = col.fontSize > 0 ? col.fontSize : 11;
            st.top = st.bottom = st.left = st.right = true;
            st.mediumTopBottom = true;
            sh.writeText(static_cast<int>(c) + 1, col.caption, st);
        }
        sh.nextRow();
    } else if (s.contentPrg) {
        s.contentPrg(r);
    }
}

// Shared by the check before a run and the run itself, so the user reads the same words from both.
QString malformedColumn(const ListSpec& spec, const QString& descriptor) {
    return (spec.english ? "Field is set to the malformed!" : "欄位設定格式錯誤!") + descriptor;
}

// The list's columns as written; a malformed one is said before the workbook is started.
bool readListColumns(const ListSpec& spec, std::vector<ListColumn>& cols, ListResult& res) {
    for (const auto& d : spec.columns) {
        auto c = parseListColumn(d);
        if (!c) {
            // The fault goes into `message`, while failures of the workbook or of an expression go
            // into `error`.
            res.ok = false;
            res.message = malformedColumn(spec, d);
            return false;
        }
        cols.push_back(*c);
    }
    return true;
}

// A group mark of "1".."9": the leading columns that make a group's key and print on its first
// row only; 0 for none.
int groupDigitsOf(const ListSpec& spec) {
    // "3" gives 3; an empty mark, "0" or "12" gives 0, which turns grouping off.
    return spec.subMark.size() == 1 && spec.subMark[0] >= '1' && spec.subMark[0] <= '9'
               ? spec.subMark[0].digitValue()
               : 0;
}

// The source's rows into the run's row, one at a time.
class ListRowReader {
public:
    ListRowReader(RowSource& rows, ListRun& run)
        : rows_(rows), run_(run), cols_(rows.columns()), values_(cols_.size()) {
        // Sets the column names with an empty row before anything is read, so hooks and titles can
        // look up columns even when the source has no rows.
        run_.setRow(cols_, std::vector<QVariant>(cols_.size()));
    }
    // At the end of the source the run keeps the last row read, so the closing subtotal and the
    // end program still see it.
    bool next() {
        if (!rows_.next()) return false;
        for (size_t i = 0; i < values_.size(); ++i) values_[i] = rows_.value(static_cast<int>(i));
        run_.setRow(cols_, values_);
        return true;
    }

private:
    RowSource& rows_;
    ListRun& run_;
    // Must stay declared before values_: members are initialised in this order, and the
    // constructor sizes values_ from it.
    const std::vector<Column> cols_;
    std::vector<QVariant> values_;
};

// The end condition: a true value other than "0" ends the list before the row.
bool endsBefore(ListRun& run, const ListSpec& spec) {
    // A blank condition does not end the list, and neither does one that evaluates to null. The
    // first row for which it holds is not printed, and no later row is looked at.
    if (spec.endStatus.trimmed().isEmpty()) return false;
    const QVariant stop = run.evaluate(spec.endStatus);
    return stop.isValid() && !stop.isNull() && stop.toBool() && stop.toString() != "0";
}

// A row's text: each column's font code, size and expression; a group's leading columns go blank
// after its first row.
QString listRowText(const std::vector<ListColumn>& cols, int groupDigits, bool firstOfGroup) {
    // With a group digit of 2, the second row of a group over three columns reads
    // "#11,10,NULL#11,10,NULL#11,10,qty#". Expressions are passed on as text and evaluated later
    // by listdata.
    QString text = "#";
    for (size_t c = 0; c < cols.size(); ++c) {
        const bool blank = groupDigits > 0 && !firstOfGroup && static_cast<int>(c) < groupDigits;
        text += QString("%1,%2,%3#")
                    .arg(cols[c].fontCode, 2, 10, QChar('0'))
                    .arg(cols[c].fontSize, 2, 10, QChar('0'))
                    .arg(blank ? QString("NULL") : cols[c].expression);
    }
    return text;
}

// One row into the sheet between the hooks, then into the sums.
void writeListRow(ListRun& run, const ListSpec& spec, const std::vector<ListColumn>& cols,
                  const QString& text) {
    // Counted before the hooks run, so a hook sees numbers that include the current row. The sums
    // are added at the end, so the after-row hook still sees them without it.
    ++run.listCount;
    ++run.groupCount;
    run.rowText = text;
    if (spec.beforeRowPrg) {
        spec.beforeRowPrg(run);
        run.rowText = text;  // the row text is restored after the hook
    }
    run.listdata(static_cast<int>(cols.size()), run.rowText, spec.lineType);
    if (spec.afterRowPrg) spec.afterRowPrg(run);
    for (size_t c = 0; c < cols.size(); ++c) {
        if (!cols[c].summed()) continue;
        // Evaluated again from the expression, so a cell blanked within a group still counts. Each
        // value is rounded before it is added: with 2 decimals, 1.004 + 1.004 adds as 1.00 + 1.00
        // = 2.00. A value that is not a number adds zero.
        auto d = toDecimal(run.evaluate(cols[c].expression));
        const Decimal v = d ? d->round(cols[c].decimals) : Decimal();
        run.subtotals[c] += v;
        run.totals[c] += v;
    }
}

// After a row: where the next row's key differs (or there is none), the subtotal program, and
// the group starts again.
void groupBreak(ListRun& run, const ListSpec& spec, const std::vector<ListColumn>& cols, bool have,
                QVariant& groupKey, bool& firstOfGroup) {
    // The first column alone decides the break; the group digit only says how many leading cells
    // are blanked. For keys A, A, B the subtotal runs after row 2 with a count of 2, and after row
    // 3, where no row follows, with a count of 1.
    const QVariant key = have && !cols.empty() ? run.evaluate(cols[0].expression) : QVariant();
    if (have && formatValue(key) == formatValue(groupKey)) return;
    // Except after the last row, the run already holds the first row of the next group here. A
    // subtotal program should therefore rely on the counts and sums, not on column values.
    if (spec.subtotalPrg) spec.subtotalPrg(run);
    groupKey = key;
    std::fill(run.subtotals.begin(), run.subtotals.end(), Decimal());
    run.groupCount = 0;
    firstOfGroup = true;
}

// exceloff('1'): the end program, then the file for the user.
void closeList(ListRun& run, const ListSpec& spec, ListSheet& sheet, const QString& path, bool open,
               QString& err, ListResult& res) {
    // Skipped after an error, so no total is printed for a list that stopped halfway. The error is
    // tested again afterwards because the end program can raise one itself.
    if (spec.endPrg && run.error.isEmpty()) spec.endPrg(run);
    if (!run.error.isEmpty()) {
        res.ok = false;
        res.error = run.error;
    }
    // Reached after an error too, since the workbook has to be closed and freed either way.
    if (!sheet.close(&err)) {
        res.ok = false;
        res.error = err;
        return;
    }
    if (res.ok && open) excelopen(path, 2);
}

}  // namespace

// Checks the descriptors without touching the disk and returns the message for the first bad one,
// or an empty string when all can be parsed.
QString listColumnsFault(const ListSpec& spec) {
    for (const QString& d : spec.columns)
        if (!parseListColumn(d)) return malformedColumn(spec, d);
    return {};
}

// Runs a whole list into a workbook at the given path. Columns are parsed before the file is
// started, so a malformed one leaves no file behind. A source without rows still gets its titles,
// headings and end program, with a row count of 0.
ListResult eprint(RowSource& rows, const ListSpec& spec, const QString& path, bool open) {
    ListResult res;
    res.path = path;
    std::vector<ListColumn> cols;
    if (!readListColumns(spec, cols, res)) return res;
    ListSheet sheet;
    QString err;
    if (!sheet.open(path, &err)) {
        res.ok = false;
        res.error = err;
        return res;
    }
    ListRun run(sheet, spec);
    // Filled before the title block, which prints the captions. The sums have one entry per
    // column, so hooks can index them by column number.
    run.columns = cols;
    run.subtotals.assign(cols.size(), Decimal());
    run.totals.assign(cols.size(), Decimal());
    ListRowReader reader(rows, run);
    for (size_t c = 0; c < cols.size(); ++c) sheet.setColumnWidth(static_cast<int>(c) + 1, cols[c].width);
    const int groupDigits = groupDigitsOf(spec);

    // The first row is read before the titles are written, so title hooks can use its values.
    bool have = reader.next();
    QVariant groupKey = have && !cols.empty() ? run.evaluate(cols[0].expression) : QVariant();
    titleBlock(run, 1);
    bool firstOfGroup = true;
    while (have && run.error.isEmpty()) {
        if (endsBefore(run, spec)) break;
        writeListRow(run, spec, cols, listRowText(cols, groupDigits, firstOfGroup));
        ++res.rows;
        firstOfGroup = false;
        // A hook may ask to stop through `exit`. The row it ran on stays and is counted, but
        // nothing more is read and no group subtotal follows; the end program still runs.
        const bool exitNow = run.exit;
        have = exitNow ? false : reader.next();
        if (groupDigits > 0 && !exitNow) groupBreak(run, spec, cols, have, groupKey, firstOfGroup);
        if (exitNow) break;
    }
    closeList(run, spec, sheet, path, open, err, res);
    return res;
}

// --- Plain exports of rows

RenderResult writeRowsXlsx(RowSource& rows, const QString& path) {
    // Writes one bold heading row, then the data, without titles, groups or hooks.
    RenderResult res;
    const auto cols = rows.columns();
    if (!newPrivateFile(path, &res.error)) {
        res.ok = false;
        return res;
    }
    lxw_workbook_options o{};
    o.constant_memory = LXW_TRUE;
    o.use_zip64 = LXW_TRUE;
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new_opt(file.constData(), &o);
    if (!wb) {
        res.ok = false;
        res.error = QString("the workbook %1 cannot be started").arg(path);
        return res;
    }
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* head = workbook_add_format(wb);
    format_set_bold(head);
    std::vector<lxw_format*> fmts;
    for (size_t i = 0; i < cols.size(); ++i) {
        const Column& c = cols[i];
        // Stays null for text columns, which means the default look. It is still pushed to the
        // list below, so formats and columns share an index.
        lxw_format* f = nullptr;
        double width = c.width > 0 ? c.width + 1 : 10;
        if (c.type == ColumnType::Number || c.type == ColumnType::Integer) {
            f = workbook_add_format(wb);
            // Two decimals give the pattern "0.00", none gives "0".
            const QString nf = c.decimals > 0 ? "0." + QString(c.decimals, '0') : "0";
            format_set_num_format(f, nf.toUtf8().constData());
        } else if (c.type == ColumnType::Date) {
            f = workbook_add_format(wb);
            format_set_num_format(f, "yyyy/mm/dd");
            width = 11;
        }
        // The wider of data and heading wins, held between 4 and 60. A text column of width 8
        // named "Qty" gets max(9, 4) = 9; one of width 100 gets 60.
        width = std::clamp(std::max(width, static_cast<double>(cp950::width(c.name.toStdString())) + 1), 4.0, 60.0);
        worksheet_set_column(ws, static_cast<lxw_col_t>(i), static_cast<lxw_col_t>(i), width, nullptr);
        fmts.push_back(f);
    }
    for (size_t i = 0; i < cols.size(); ++i)
        worksheet_write_string(ws, 0, static_cast<lxw_col_t>(i), cols[i].name.toUtf8().constData(), head);
    lxw_row_t r = 0;
    while (rows.next()) {
        // Row 0 holds the headings, so data starts at 1 and one row fewer than the sheet's limit
        // fits. Going past it fails the export instead of cutting the data silently.
        if (++r >= LXW_ROW_MAX) {
            res.ok = false;
            res.error = QString("more than %1 rows: a spreadsheet cannot hold them").arg(LXW_ROW_MAX - 1);
            break;
        }
        for (size_t i = 0; i < cols.size(); ++i) {
            const QVariant v = rows.value(static_cast<int>(i));
            const auto c = static_cast<lxw_col_t>(i);
            if (!v.isValid() || v.isNull()) continue;
            if (v.userType() == QMetaType::QDate) {
                const QDate d = v.toDate();
                lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
                worksheet_write_datetime(ws, r, c, &dt, fmts[i]);
            } else if (v.userType() != QMetaType::QString && toDecimal(v)) {
                // Strings are left out even when they look like numbers, so codes keep their
                // leading zeros.
                worksheet_write_number(ws, r, c, toDecimal(v)->toDouble(), fmts[i]);
            } else {
                const QString s = v.toString();
                if (!s.isEmpty()) worksheet_write_string(ws, r, c, s.left(kSheetTextMax).toUtf8().constData(), nullptr);
            }
        }
        ++res.rows;
    }
    // Closed after a row overflow as well, to free the workbook; an earlier error is not
    // overwritten by one from closing.
    const lxw_error e = workbook_close(wb);
    if (e != LXW_NO_ERROR && res.ok) {
        res.ok = false;
        res.error = QString("the workbook %1 cannot be written: %2").arg(path, QString::fromLatin1(lxw_strerror(e)));
    }
    // A failed export leaves no partial workbook, and the path is listed in `files` only on
    // success.
    if (!res.ok) QFile::remove(path);
    if (res.ok) res.files << path;
    return res;
}

// Writes the rows as comma-separated lines in UTF-8, the default when no code page is given, or in
// code page 950. An unknown name is refused before any file is created.
RenderResult writeRowsCsv(RowSource& rows, const QString& path, const QString& codePage) {
    RenderResult res;
    const QString cp = codePage.trimmed().toLower();
    const bool big5 = cp == "big5" || cp == "950" || cp == "cp950";
    if (!cp.isEmpty() && !big5 && cp != "utf8" && cp != "utf-8") {
        res.ok = false;
        res.error = QString("code page '%1' is not known (utf8 or big5)").arg(codePage);
        return res;
    }
    if (!newPrivateFile(path, &res.error)) {
        res.ok = false;
        return res;
    }
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        res.ok = false;
        res.error = QString("%1: %2").arg(path, f.errorString());
        return res;
    }
    auto put = [&](const QString& line) {
        // Lines end in CR LF whatever the platform, and each is converted as a whole just before
        // it is written.
        const std::string u = (line + "\r\n").toStdString();
        const std::string b = big5 ? cp950::toCp950(u) : u;
        f.write(b.data(), static_cast<qint64>(b.size()));
    };
    auto field = [](const QString& s, bool text = true) {
        return QString::fromStdString(csv::cell(s.toStdString(), text));
    };
    // The byte order mark lets spreadsheet programs recognise UTF-8; code page 950 has no such
    // mark.
    if (!big5) f.write("\xEF\xBB\xBF");
    const auto cols = rows.columns();
    QStringList head;
    for (const auto& c : cols) head << field(c.name);
    put(head.join(','));
    while (rows.next()) {
        QStringList line;
        for (size_t i = 0; i < cols.size(); ++i) {
            const QVariant v = rows.value(static_cast<int>(i));
            // Numbers and dates are this system's own figures; every other cell is text.
            const bool number = v.userType() != QMetaType::QString && toDecimal(v).has_value();
            const bool text = !number && v.userType() != QMetaType::QDate;
            line << field(
                formatValue(v, QString(), false, cols[i].type == ColumnType::Number ? cols[i].decimals : -1),
                text);
        }
        put(line.join(','));
        ++res.rows;
    }
    // QFile remembers a failed write, so one check after the loop covers the lines written before
    // it.
    if (f.error() != QFile::NoError) {
        res.ok = false;
        res.error = QString("%1 cannot be written").arg(path);
    }
    f.close();
    if (res.ok) res.files << path;
    return res;
}

}  // namespace hd::report
