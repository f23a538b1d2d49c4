/*
 * Builds layouts and in-memory row sets for report tests, and turns finished PDF and workbook
 * files into values a test can compare. The reading side goes through run, which starts an
 * external program and hands its standard output to a small parser, so pdftotext, pdfinfo and
 * unzip must be found on the PATH. A workbook is read in a fixed order: shared strings, then
 * styles, then the sheet, whose cells refer to shared strings and styles by position. Parse errors
 * and timeouts are recorded as non-fatal test failures, so the caller still gets a value and
 * carries on.
 */
#pragma once
// Helpers of the report tests: layouts from text, small row sets, and the outputs read back
// (PDF text through pdftotext, workbooks unpacked and their XML read).
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QXmlStreamReader>
#include <array>

#include "platform/report/layout.h"
#include "platform/report/row_source.h"
#include "support/tempdir.h"

namespace hdtest {

// A parse error is added to the test's failures with its text, but does not stop the test. The
// caller then gets whatever layout the parser still produced, or an empty one.
inline hd::report::Layout layoutOf(const QString& text, const QString& file = "test.rpl") {
    auto r = hd::report::parseLayout(text, file);
    if (!r.ok()) ADD_FAILURE() << r.errorText().toStdString();
    return r.layout ? *r.layout : hd::report::Layout{};
}

// The parse result is dereferenced directly, so the text must be a number that hd::Decimal::parse
// accepts.
inline QVariant dec(const char* s) {
    return QVariant::fromValue(*hd::Decimal::parse(s));
}

// Sales lines of three customers: C001 three lines, C002 two, C003 one.
inline hd::report::MemoryRowSource salesRows() {
    using hd::report::Column;
    using hd::report::ColumnType;
    // The row values below follow this column order. The amounts add up to 1300.75 for C001, 75.10
    // for C002 and 9.99 for C003, 1385.84 in all; qty adds up to 6, 9 and 6. Changing a row shifts
    // these totals.
    std::vector<Column> cols = {{"custno", ColumnType::Text, 10},
                                {"custname", ColumnType::Text, 20},
                                {"tradedate", ColumnType::Date},
                                {"amount", ColumnType::Number, 12, 2},
                                {"qty", ColumnType::Integer}};
    auto row = [](const char* no, const char* name, QDate d, const char* amt, int qty) {
        return std::vector<QVariant>{QString::fromUtf8(no), QString::fromUtf8(name), d, dec(amt),
                                     QVariant(static_cast<qlonglong>(qty))};
    };
    return hd::report::MemoryRowSource(cols, {
                                                 row("C001", "王大明", QDate(2024, 5, 1), "100.50", 1),
                                                 row("C001", "王大明", QDate(2024, 5, 2), "200.25", 2),
                                                 row("C001", "王大明", QDate(2024, 5, 3), "1000.00", 3),
                                                 row("C002", "陳美玲", QDate(2024, 5, 1), "50.00", 4),
                                                 row("C002", "陳美玲", QDate(2024, 5, 4), "25.10", 5),
                                                 row("C003", "林志豪", QDate(2024, 6, 1), "9.99", 6),
                                             });
}

// `n` numbered rows: no (text "R00001" …), amount = the row number.
inline hd::report::MemoryRowSource numberedRows(int n) {
    using hd::report::Column;
    using hd::report::ColumnType;
    std::vector<std::vector<QVariant>> rows;
    // The number is padded to five digits: 7 gives "R00007", which fills the six-character column.
    // The amounts of n rows add up to n(n+1)/2, so 100 rows total 5050. With n at zero or below
    // there are no rows.
    for (int i = 1; i <= n; ++i)
        rows.push_back({QString("R%1").arg(i, 5, 10, QChar('0')), QVariant::fromValue(hd::Decimal(i))});
    return hd::report::MemoryRowSource({{"no", ColumnType::Text, 6}, {"amount", ColumnType::Number, 10, 0}},
                                       rows);
}

// Waits up to a minute for the program. A program that cannot start or runs too long is recorded
// as a failure, and the output so far is still returned. A non-zero exit code is not a failure
// here; a caller who cares passes exitCode. Standard error is not returned.
inline QString run(const QString& program, const QStringList& args, int* exitCode = nullptr) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) ADD_FAILURE() << program.toStdString() << " did not finish";
    if (exitCode) *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The PDF's text, its layout kept.
inline QString pdfText(const QString& pdf, const QStringList& extra = {}) {
    // Extra arguments go before the file name because they are options, such as {"-f", "2", "-l",
    // "2"} for the second page alone. The final "-" sends the text to standard output, where run
    // picks it up.
    return run("pdftotext", QStringList{"-layout"} + extra + QStringList{pdf, "-"});
}

// The words of a PDF with their places, in mm from the page's top-left corner.
struct PdfWord {
    // Counted from 1 in document order.
    int page = 0;
    QString text;
    // The left and top edges of the word's box.
    double x = 0, y = 0;
};
inline std::vector<PdfWord> pdfWords(const QString& pdf) {
    std::vector<PdfWord> out;
    QXmlStreamReader r(run("pdftotext", {"-bbox", pdf, "-"}));
    int page = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement()) continue;
        if (r.name() == QLatin1String("page")) ++page;
        if (r.name() == QLatin1String("word")) {
            PdfWord w;
            w.page = page;
            // The tool reports points, 72 to the inch, and an inch is 25.4 mm: an xMin of 144
            // becomes 50.8.
            w.x = r.attributes().value("xMin").toDouble() * 25.4 / 72;
            w.y = r.attributes().value("yMin").toDouble() * 25.4 / 72;
            // This moves the reader on to the word's end tag, where the attributes are gone, so
            // the position has to be taken first.
            w.text = r.readElementText();
            out.push_back(w);
        }
    }
    return out;
}

// Blanks collapsed, and none kept beside Chinese characters: pdftotext drops those between a
// Chinese character and its neighbours, so texts compare without them.
inline QString squeeze(const QString& in) {
    QString s = in;
    // Line breaks are left alone, so texts can still be compared line by line.
    s.replace(QRegularExpression("[ \\t]+"), " ");
    auto wide = [](QChar c) { return c.unicode() >= 0x2E80; };
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        // After the collapse a blank has no blank beside it, so looking at one neighbour on each
        // side is enough. "王大明  100.50 x" becomes "王大明100.50 x": the first blank touches a wide
        // character, the second does not.
        if (s[i] == ' ') {
            const bool left = i > 0 && wide(s[i - 1]);
            const bool right = i + 1 < s.size() && wide(s[i + 1]);
            if (left || right) continue;
        }
        out += s[i];
    }
    return out;
}

// Takes the number after the "Pages:" label of pdfinfo, whatever the padding between them. The
// result is -1 when there is no such line, as when the file could not be read.
inline int pdfPages(const QString& pdf) {
    const QString info = run("pdfinfo", {pdf});
    for (const auto& l : info.split('\n'))
        if (l.startsWith("Pages:")) return l.mid(6).trimmed().toInt();
    return -1;
}

// A workbook read back: the first sheet's cells by reference ("B3"), with their styles.
struct XlsxCell {
    QString type;   // "n" number, "s" text, "b" bool, "inlineStr" text
    QString value;  // the number as written, or the text
    // Position in Xlsx::styles; 0 when the cell names no style.
    int style = 0;
};
struct XlsxStyle {
    // The format code, or the bare id as text when the id is not known to readXlsx.
    QString numFmt;
    QString font;
    bool bold = false;
    QString left, right, top, bottom;  // border styles ("thin", "medium", "")
    bool wrap = false;
};
struct Xlsx {
    // The keys sort as text, "A10" before "A2", so the last key is not necessarily in the last
    // row.
    QMap<QString, XlsxCell> cells;
    std::vector<XlsxStyle> styles;
    QString sheetXml;
    // A missing cell reads as empty text here and as 0 in number; has tells it apart from a cell
    // that really holds that.
    QString text(const QString& ref) const { return cells.value(ref).value; }
    double number(const QString& ref) const { return cells.value(ref).value.toDouble(); }
    bool has(const QString& ref) const { return cells.contains(ref); }
    // The reference points into styles, so the Xlsx must outlive its use. A missing cell gets
    // style 0, the workbook's first, and an index outside the list gets an empty style.
    const XlsxStyle& style(const QString& ref) const {
        static XlsxStyle none;
        const int s = cells.value(ref).style;
        return s >= 0 && s < static_cast<int>(styles.size()) ? styles[static_cast<size_t>(s)] : none;
    }
    // The highest row number in use, not the number of filled rows: cells A1 and B7 alone give 7,
    // and a sheet without cells gives 0.
    int rowCount() const {
        int n = 0;
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            QString digits = it.key();
            digits.remove(QRegularExpression("[A-Z]"));
            n = std::max(n, digits.toInt());
        }
        return n;
    }
};

// An entry the archive does not have comes back as empty text, which the XML loops below read as
// no elements.
inline QString unzipEntry(const QString& zip, const QString& entry) {
    return run("unzip", {"-p", zip, entry});
}

inline Xlsx readXlsx(const QString& path) {
    Xlsx x;
    QStringList shared;
    {
        QXmlStreamReader r(unzipEntry(path, "xl/sharedStrings.xml"));
        QString cur;
        bool inSi = false;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("si")) {
                inSi = true;
                cur.clear();
            } else if (r.isStartElement() && r.name() == QLatin1String("t") && inSi) {
                // One string may be split into several differently formatted runs, each with its
                // own t element; they are joined into one text.
                cur += r.readElementText();
            } else if (r.isEndElement() && r.name() == QLatin1String("si")) {
                // Cells refer to a string by its place in this list, so an empty one must be added
                // too.
                shared << cur;
                inSi = false;
            }
        }
    }
    {
        // Styles: fonts, borders and number formats by cell style (cellXfs).
        QXmlStreamReader r(unzipEntry(path, "xl/styles.xml"));
        // Built-in formats are known by id alone and need not be spelled out in the styles part,
        // so those used here are filled in beforehand. The workbook's own numFmt elements add to
        // them.
        QMap<int, QString> numFmts = {{0, "General"}, {1, "0"},        {2, "0.00"},
                                      {3, "#,##0"},   {4, "#,##0.00"}, {49, "@"}};
        std::vector<std::pair<QString, bool>> fonts;
        std::vector<std::array<QString, 4>> borders;
        // The enclosing list decides what an element means: xf occurs in both cellStyleXfs and
        // cellXfs, but a cell's style number counts the cellXfs entries alone. Fonts and borders
        // elsewhere must not shift the positions either.
        QString section;
        std::array<QString, 4> border;
        while (!r.atEnd()) {
            r.readNext();
            const auto n = r.name();
            if (r.isStartElement()) {
                if (n == QLatin1String("numFmt"))
                    numFmts[r.attributes().value("numFmtId").toInt()] =
                        r.attributes().value("formatCode").toString();
                else if (n == QLatin1String("fonts") || n == QLatin1String("borders") ||
                         n == QLatin1String("cellXfs") || n == QLatin1String("cellStyleXfs"))
                    section = n.toString();
                else if (section == "fonts" && n == QLatin1String("font"))
                    fonts.push_back({QString(), false});
                else if (section == "fonts" && n == QLatin1String("b"))
                    fonts.back().second = true;
                else if (section == "fonts" && n == QLatin1String("name"))
                    fonts.back().first = r.attributes().value("val").toString();
                else if (section == "borders" && n == QLatin1String("border"))
                    border = {};
                else if (section == "borders" &&
                         (n == QLatin1String("left") || n == QLatin1String("right") ||
                          n == QLatin1String("top") || n == QLatin1String("bottom"))) {
                    // The order left, right, top, bottom is relied on again when a style copies
                    // its borders.
                    const int i = n == QLatin1String("left")    ? 0
                                  : n == QLatin1String("right") ? 1
                                  : n == QLatin1String("top")   ? 2
                                                                : 3;
                    border[static_cast<size_t>(i)] = r.attributes().value("style").toString();
                } else if (section == "cellXfs" && n == QLatin1String("xf")) {
                    XlsxStyle s;
                    const auto a = r.attributes();
                    const int nf = a.value("numFmtId").toInt();
                    // An id without a known format stays visible as its number, so a failed
                    // comparison shows which one it was.
                    s.numFmt = numFmts.value(nf, QString::number(nf));
                    const auto fi = static_cast<size_t>(a.value("fontId").toInt());
                    if (fi < fonts.size()) {
                        s.font = fonts[fi].first;
                        s.bold = fonts[fi].second;
                    }
                    const auto bi = static_cast<size_t>(a.value("borderId").toInt());
                    if (bi < borders.size()) {
                        s.left = borders[bi][0];
                        s.right = borders[bi][1];
                        s.top = borders[bi][2];
                        s.bottom = borders[bi][3];
                    }
                    // Added at the start tag, because the alignment element is a child of xf and
                    // sets wrap on the last style in the list.
                    x.styles.push_back(s);
                } else if (section == "cellXfs" && n == QLatin1String("alignment")) {
                    x.styles.back().wrap = r.attributes().value("wrapText") == QLatin1String("1");
                }
            } else if (r.isEndElement()) {
                // The sides are children of border, so the set is complete only at its end tag.
                if (section == "borders" && n == QLatin1String("border")) borders.push_back(border);
                if (n == QLatin1String("fonts") || n == QLatin1String("borders") ||
                    n == QLatin1String("cellXfs") || n == QLatin1String("cellStyleXfs"))
                    section.clear();
            }
        }
    }
    // Kept whole so that tests can look for sheet markup that the cell map does not carry.
    x.sheetXml = unzipEntry(path, "xl/worksheets/sheet1.xml");
    QXmlStreamReader r(x.sheetXml);
    QString ref;
    XlsxCell cell;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("c")) {
            ref = r.attributes().value("r").toString();
            cell = XlsxCell();
            cell.type = r.attributes().hasAttribute("t") ? r.attributes().value("t").toString() : "n";
            cell.style = r.attributes().value("s").toInt();
        } else if (r.isStartElement() && (r.name() == QLatin1String("v") || r.name() == QLatin1String("t"))) {
            // Numbers and shared string positions come in v, inline text in t, possibly in several
            // runs that are joined.
            cell.value += r.readElementText();
        } else if (r.isEndElement() && r.name() == QLatin1String("c")) {
            // For a shared string the value so far is a position: "3" becomes the fourth text. A
            // position outside the list gives empty text.
            if (cell.type == "s") cell.value = shared.value(cell.value.toInt());
            // Stored at the end tag, once the value is known. A cell with a style but no content
            // is stored too, so has and rowCount count it.
            x.cells.insert(ref, cell);
        }
    }
    return x;
}

// A failed open ends this function but not the calling test, which continues without the file. The
// text is written as UTF-8, and the file is closed on return.
inline void writeFile(const std::filesystem::path& p, const QString& text) {
    QFile f(QString::fromStdString(p.string()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

inline QString qpath(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}

}  // namespace hdtest
