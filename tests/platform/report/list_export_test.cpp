// Spreadsheet lists: descriptors, the title block, grouped rows with subtotal and total rows, row
// texts with their borders, the plain exports, and opening files for the user.
#include "platform/report/desktop.h"
#include "platform/report/list_export.h"
#include "platform/text/cp950.h"
#include "report_fixture.h"

using namespace hd::report;
using hdtest::qpath;

namespace {

// Runs the list writers and reads their files back, comparing cells, styles and bytes. Most
// workbook tests share one set of three rows and one list description, which a test alters for its
// own case before handing both to eprint; the row-text test drives a sheet directly instead. Where
// a test could open a file for the user, a seam object replaces the opener for its lifetime and
// keeps each request. Results are read only after the writer has finished, since the workbook is
// checked from disk.
struct Opened {
    QString path;
    OpenRequest request;
};

// Records what would have been opened, in place of the desktop.
class OpenerSeam {
public:
    // The installed function holds a pointer to this object, so the object must stay where it is
    // and outlive every call. Returning true tells the caller that the file was opened.
    OpenerSeam() {
        setFileOpener([this](const QString& p, const OpenRequest& r) {
            opened.push_back({p, r});
            return true;
        });
    }
    // Puts an empty opener back, so that no later test calls into a destroyed object.
    ~OpenerSeam() { setFileOpener({}); }
    std::vector<Opened> opened;
};

// Seven commas divide a descriptor and the rest belongs to the expression, which may hold commas
// itself: "Math.max(qty, 1), 2" comes through whole. With only six there is no expression and the
// result is empty. The sixth place is not compared here.
TEST(ListExport, DescriptorsAreReadByTheirPlaces) {
    struct Case {
        const char* text;
        bool ok;
        char type;
        int decimals;
        double width;
        int font, size;
        const char* caption;
        const char* expression;
    };
    const Case cases[] = {
        {"S,2,  12,21,10,00,金額,amount", true, 'S', 2, 12, 21, 10, "金額", "amount"},
        {"C,0,   0,12,09,00,名稱,custname", true, 'C', 0, 8.38, 12, 9, "名稱", "custname"},          // width 0: 8.38
        {"X,0,  20,11,10,00,隱藏,custno", true, 'X', 0, 0.01, 11, 10, "隱藏", "custno"},           // hidden
        {"T,1,   8,31,12,00,數量,Math.max(qty, 1), 2", true, 'T', 1, 8, 31, 12, "數量", "Math.max(qty, 1), 2"},
        {"S,2,  12,21,10,00,金額", false, 0, 0, 0, 0, 0, "", ""},  // six commas
    };
    for (const auto& c : cases) {
        auto col = parseListColumn(QString::fromUtf8(c.text));
        ASSERT_EQ(col.has_value(), c.ok) << c.text;
        // The refused case has no column to look into, so it ends here.
        if (!col) continue;
        EXPECT_EQ(col->type, QChar(c.type)) << c.text;
        EXPECT_EQ(col->decimals, c.decimals) << c.text;
        EXPECT_DOUBLE_EQ(col->width, c.width) << c.text;
        EXPECT_EQ(col->fontCode, c.font) << c.text;
        EXPECT_EQ(col->fontSize, c.size) << c.text;
        EXPECT_EQ(col->caption, QString::fromUtf8(c.caption)) << c.text;
        EXPECT_EQ(col->expression, QString::fromUtf8(c.expression)) << c.text;
    }
}

// Columns count from 1 and the letters have no zero: 26 is Z, 27 is 1 x 26 + 1 and so AA, 702 is
// 26 x 26 + 26 and so ZZ, and 703 needs a third letter.
TEST(ListExport, ColumnLetters) {
    const std::pair<int, const char*> cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"}};
    for (const auto& [n, letters] : cases) EXPECT_EQ(columnLetters(n), letters) << n;
}

// Rows whose first column runs A, A, B.
MemoryRowSource groupRows() {
    // Equal kinds stand next to each other, which the group tests rely on. The amount 10.005 has
    // one decimal more than its column shows, so that rounding leaves a trace in the sums.
    return MemoryRowSource({{"kind", ColumnType::Text}, {"name", ColumnType::Text}, {"amount", ColumnType::Number, 10, 2}},
                           {{QString("A"), QString("甲"), hdtest::dec("10.005")},
                            {QString("A"), QString("乙"), hdtest::dec("20")},
                            {QString("B"), QString("丙"), hdtest::dec("5.5")}});
}

// Describes three columns with a title block of seven rows: company, address, date, caption, two
// head lines and the column captions. Data therefore starts in row 8, and a further head line
// would move every row number expected below.
ListSpec groupSpec() {
    ListSpec s;
    s.columns = {"C,0,   6,11,10,00,類別,kind", "C,0,  12,12,10,00,名稱,name", "S,2,  10,21,10,00,金額,amount"};
    // Counted from 1, so the centred title texts land in column B.
    s.midColumn = 2;
    s.caption = "類別清單";
    s.headLines = {"期間:2024/05", "!說明"};
    s.company = "好時光";
    s.address = "台北市";
    s.tel = "02-1234";
    s.fax = "02-5678";
    s.dateText = "113/05/01";
    s.subMark = "1";
    s.subtotalPrg = standardSubtotal();
    s.endPrg = standardTotal();
    return s;
}

// Rows 8 and 9 hold group A and row 10 its subtotal, row 11 holds group B and row 12 its subtotal,
// and row 13 is the total.
TEST(ListExport, AGroupedListWithSubtotalsAndATotal) {
    hdtest::TempDir dir;
    OpenerSeam seam;
    auto rows = groupRows();
    const QString path = qpath(dir / "list.xlsx");
    auto r = eprint(rows, groupSpec(), path);
    ASSERT_TRUE(r.ok) << r.error.toStdString() << r.message.toStdString();
    // Counts the data rows alone, not the titles, subtotals or total.
    EXPECT_EQ(r.rows, 3);
    const auto x = hdtest::readXlsx(path);
    // Title block: company and address centred in the middle column, the date line, the caption,
    // the head lines and the caption row.
    EXPECT_EQ(x.text("B1"), "好時光");
    EXPECT_TRUE(x.style("B1").bold);
    EXPECT_EQ(x.style("B1").font, "標楷體");
    EXPECT_EQ(x.text("B2"), "台北市     TEL:02-1234     FAX:02-5678");
    EXPECT_EQ(x.text("A3"), "列印日期:113/05/01/頁次:1");
    EXPECT_EQ(x.text("B4"), "類別清單");
    EXPECT_EQ(x.text("A5"), "期間:2024/05");
    EXPECT_FALSE(x.style("A5").wrap);
    EXPECT_EQ(x.text("A6"), "說明");  // '!' first: shown without it, wrapped
    EXPECT_TRUE(x.style("A6").wrap);
    EXPECT_EQ(x.text("C7"), "金額");
    EXPECT_EQ(x.style("C7").top, "medium");
    EXPECT_EQ(x.style("C7").left, "thin");
    EXPECT_EQ(x.style("C7").font, "新細明體");  // the caption in its column's font
    // Rows: the second row of a group leaves its first column empty; a subtotal row follows each group.
    EXPECT_EQ(x.text("A8"), "A");
    EXPECT_EQ(x.text("B8"), "甲");
    // The cell keeps the full value; rounding to two decimals enters only into the sums.
    EXPECT_DOUBLE_EQ(x.number("C8"), 10.005);
    EXPECT_EQ(x.style("C8").font, "新細明體");
    // Either no cell at all or an empty one will do.
    EXPECT_FALSE(x.has("A9") && !x.text("A9").isEmpty());
    EXPECT_EQ(x.text("B9"), "乙");
    EXPECT_EQ(x.text("B10"), "小計:共   2 筆");
    EXPECT_DOUBLE_EQ(x.number("C10"), 30.01);  // each value rounded to the column's decimals, then summed
    EXPECT_EQ(x.text("A11"), "B");
    EXPECT_EQ(x.text("B12"), "小計:共   1 筆");
    EXPECT_DOUBLE_EQ(x.number("C12"), 5.5);
    EXPECT_EQ(x.text("A13"), "總計:共   3 筆");
    // 10.01 + 20 + 5.5; adding the unrounded amounts would give 35.505.
    EXPECT_DOUBLE_EQ(x.number("C13"), 35.51);
    EXPECT_EQ(x.rowCount(), 13);
    // The gridlines of the sheet are hidden, and the list is opened for the user.
    EXPECT_TRUE(x.sheetXml.contains("showGridLines=\"0\""));
    ASSERT_EQ(seam.opened.size(), 1u);
    EXPECT_EQ(seam.opened[0].path, path);
    EXPECT_EQ(seam.opened[0].request.kind, OpenRequest::Kind::Spreadsheet);
}

TEST(ListExport, AMalformedDescriptorStopsTheListBeforeAnyWorkbook) {
    hdtest::TempDir dir;
    OpenerSeam seam;
    auto rows = groupRows();
    ListSpec s = groupSpec();
    // Without its expression the second descriptor has six commas and cannot be read.
    s.columns[1] = "C,0,  12,12,10,00,名稱";
    const QString path = qpath(dir / "bad.xlsx");
    auto r = eprint(rows, s, path);
    EXPECT_FALSE(r.ok);
    // The message ends with the faulty descriptor itself, so the user can find it among the
    // columns.
    EXPECT_EQ(r.message, "欄位設定格式錯誤!C,0,  12,12,10,00,名稱");
    s.english = true;
    EXPECT_EQ(eprint(rows, s, path).message, "Field is set to the malformed!C,0,  12,12,10,00,名稱");
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(seam.opened.empty());
}

TEST(ListExport, EndStatusAndTheExitMarkStopTheList) {
    hdtest::TempDir dir;
    OpenerSeam seam;
    struct Case {
        const char* endStatus;
        bool exitAfterFirst;
        long long rows;
    };
    // The end condition is tested before a row is counted: the third row is the first of kind B,
    // so two remain. The exit mark is set after a row, which still counts, so one remains. A
    // condition that never holds lets all three through.
    for (const Case c : {Case{"kind == 'B'", false, 2}, Case{"", true, 1}, Case{"amount > 100", false, 3}}) {
        auto rows = groupRows();
        ListSpec s = groupSpec();
        // Clearing the mark is enough to drop the subtotals although subtotalPrg stays set. With
        // the total gone as well, the sheet holds the seven title rows and the data, which makes
        // the row count below exact.
        s.subMark.clear();
        s.endPrg = {};
        s.endStatus = c.endStatus;
        if (c.exitAfterFirst) s.afterRowPrg = [](ListRun& run) { run.exit = true; };
        auto r = eprint(rows, s, qpath(dir / "stop.xlsx"), false);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.rows, c.rows) << c.endStatus;
        EXPECT_EQ(hdtest::readXlsx(qpath(dir / "stop.xlsx")).rowCount(), 7 + static_cast<int>(c.rows)) << c.endStatus;
    }
    EXPECT_TRUE(seam.opened.empty());  // open = false
}

TEST(ListExport, RowTextsWriteTypedCellsWithTheBordersOfTheirLineType) {
    hdtest::TempDir dir;
    auto rows = groupRows();
    ListSheet sheet;
    QString err;
    const QString path = qpath(dir / "rows.xlsx");
    ASSERT_TRUE(sheet.open(path, &err)) << err.toStdString();
    ListSpec spec;
    ListRun run(sheet, spec);
    // The source has to be moved onto its first row before its values can be read.
    rows.next();
    // Makes the columns known by name to expressions in row texts; amount is 10.005 here.
    run.setRow(rows.columns(), {rows.value(0), rows.value(1), rows.value(2)});
    struct Case {
        int lineType;
        // borders of the first, middle and last cell: left right top bottom
        const char *first, *middle, *last;
    };
    // Type 2 draws one frame around the whole row, so only the outer cells have a side border,
    // while type 3 frames each cell. Type 5 stands for a number with no borders assigned to it.
    const Case cases[] = {
        {1, "LR..", "LR..", "LR.."}, {2, "L.TB", "..TB", ".RTB"}, {3, "LRTB", "LRTB", "LRTB"},
        {4, "..TB", "..TB", "..TB"}, {7, "..T.", "..T.", "..T."}, {8, "...B", "...B", "...B"},
        {0, "....", "....", "...."}, {5, "....", "....", "...."},
    };
    // Each cell is font code, size and content between # marks, and neighbours share a mark. The
    // content's first character sets the type: $ a number, @ text, ! a date; without one it is an
    // expression. These calls fill rows 1 to 8 in the order of the cases.
    for (const auto& c : cases) run.listdata(3, "#11,10,$12.5#12,10,@0012#22,10,!2024/05/01#", c.lineType);
    run.listdata(3, "#11,10,NULL#11,10,@#11,10,amount * 2#", -3);  // negative: wrapped, top-aligned
    run.listdata(4, "#11,10,@a##11,10,@not written#", 1);           // an empty cell ends the row
    QString many = "#";
    // Each piece closes with the mark that opens the next, giving #11,10,$1#11,10,$2# and so on.
    // Going to 27 takes the row past column Z.
    for (int i = 1; i <= 27; ++i) many += QString("11,10,$%1#").arg(i);
    run.listdata(27, many, 3);
    // The file is complete only after closing, so reading it must come later.
    ASSERT_TRUE(sheet.close(&err)) << err.toStdString();

    const auto x = hdtest::readXlsx(path);
    // Turns a cell's borders into the four-place notation of the table: left, right, top, bottom,
    // with a dot for none.
    auto borders = [&](const QString& ref) {
        const auto& s = x.style(ref);
        return QString("%1%2%3%4")
            .arg(s.left.isEmpty() ? '.' : 'L')
            .arg(s.right.isEmpty() ? '.' : 'R')
            .arg(s.top.isEmpty() ? '.' : 'T')
            .arg(s.bottom.isEmpty() ? '.' : 'B');
    };
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const auto& c = cases[i];
        const QString r = QString::number(i + 1);
        EXPECT_EQ(borders("A" + r), c.first) << "line type " << c.lineType;
        EXPECT_EQ(borders("B" + r), c.middle) << "line type " << c.lineType;
        EXPECT_EQ(borders("C" + r), c.last) << "line type " << c.lineType;
        EXPECT_EQ(x.has("D" + r), c.lineType != 0) << "line type " << c.lineType;  // the blank after the last cell
        EXPECT_DOUBLE_EQ(x.number("A" + r), 12.5);
        EXPECT_EQ(x.cells["B" + r].type, "inlineStr");
        EXPECT_EQ(x.text("B" + r), "0012");  // the text format keeps the zeros
        EXPECT_EQ(x.style("B" + r).numFmt, "@");
        // 45413 is the spreadsheet's day number for 2024/05/01.
        EXPECT_EQ(x.number("C" + r), 45413);  // a date cell
        EXPECT_EQ(x.style("A" + r).font, "標楷體");
        EXPECT_EQ(x.style("C" + r).font, "新細明體");
        EXPECT_EQ(x.style("C" + r).bold, true);
    }
    EXPECT_EQ(x.text("A9"), "");
    // Twice the 10.005 of the row set above.
    EXPECT_DOUBLE_EQ(x.number("C9"), 20.01);  // an expression over the current row
    EXPECT_TRUE(x.style("C9").wrap);
    EXPECT_EQ(x.text("A10"), "a");
    // The row text had a third cell after the empty one, and it must not appear.
    EXPECT_FALSE(x.has("C10"));
    EXPECT_DOUBLE_EQ(x.number("AA11"), 27);  // column 27 is AA
    EXPECT_EQ(borders("AA11"), "LRTB");
    EXPECT_TRUE(x.has("AB11"));
}

TEST(ListExport, RowsWithAHeadingLineToAWorkbookAndToCommaSeparatedText) {
    hdtest::TempDir dir;
    auto rows = hdtest::salesRows();
    // A plain export has no title block: headings are in row 1 and data begins in row 2, so row 7
    // is the sixth and last.
    auto r = writeRowsXlsx(rows, qpath(dir / "raw.xlsx"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.rows, 6);
    const auto x = hdtest::readXlsx(qpath(dir / "raw.xlsx"));
    EXPECT_EQ(x.text("A1"), "custno");
    EXPECT_EQ(x.text("E1"), "qty");
    EXPECT_EQ(x.text("B2"), "王大明");
    EXPECT_EQ(x.number("C2"), 45413);
    EXPECT_EQ(x.style("C2").numFmt, "yyyy/mm/dd");
    EXPECT_DOUBLE_EQ(x.number("D3"), 200.25);
    EXPECT_EQ(x.style("D3").numFmt, "0.00");
    EXPECT_EQ(x.number("E7"), 6);
    EXPECT_TRUE(x.sheetXml.contains("<col min=\"1\" max=\"1\" width=\"11"));  // C(10): ten places and one

    // No code page means UTF-8 with a byte order mark at the front; big5 is read back through the
    // CP950 table and must give the same lines.
    for (const char* cp : {"", "big5"}) {
        // The writer before has run through the rows, so without this the next file would have
        // none.
        rows.rewind();
        const QString csv = qpath(dir / "raw.csv");
        auto c = writeRowsCsv(rows, csv, cp);
        ASSERT_TRUE(c.ok) << c.error.toStdString();
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        QString text;
        if (QString(cp).isEmpty()) {
            EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
            // Skips the three bytes of the mark, which would otherwise stick to the first heading.
            text = QString::fromUtf8(bytes.mid(3));
        } else {
            text = QString::fromStdString(hd::cp950::fromCp950(bytes.toStdString()));
        }
        const QStringList lines = text.split("\r\n");
        EXPECT_EQ(lines[0], "custno,custname,tradedate,amount,qty");
        EXPECT_EQ(lines[1], "C001,王大明,2024/05/01,100.50,1");
        EXPECT_EQ(lines[6], "C003,林志豪,2024/06/01,9.99,6");
    }
}

// A text cell the spreadsheet would run as a formula is written with a ' before it; numbers, negative
// ones too, stay numbers.
TEST(ListExport, CommaSeparatedTextNeverCarriesAFormula) {
    hdtest::TempDir dir;
    // Covers the leading characters =, +, -, @, tab and carriage return, then a text with =
    // further in and a lone minus. Empty amounts leave nothing after the comma.
    MemoryRowSource rows({{"name", ColumnType::Text, 30}, {"amount", ColumnType::Number, 10, 2}},
                         {{QString("=HYPERLINK(\"http://x\",\"a\")"), hdtest::dec("-12.5")},
                          {QString("+1+cmd|' /C calc'!A0"), hdtest::dec("3")},
                          {QString("-2+3"), QVariant()},
                          {QString("@SUM(A1)"), QVariant()},
                          {QString("\t=1"), QVariant()},
                          {QString("\r=1"), QVariant()},
                          {QString("a=b, -c"), QVariant()},
                          {QString("-"), QVariant()}});
    const QString csv = qpath(dir / "f.csv");
    ASSERT_TRUE(writeRowsCsv(rows, csv).ok);
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll().mid(3)).split("\r\n");
    // The ' goes inside the quotes, and quotes in the text are doubled. The negative amount beside
    // it gets no mark although it starts with a minus, because it is a number; it is only filled
    // up to two decimals.
    EXPECT_EQ(lines[1], "\"'=HYPERLINK(\"\"http://x\"\",\"\"a\"\")\",-12.50");
    EXPECT_EQ(lines[2], "'+1+cmd|' /C calc'!A0,3.00");
    EXPECT_EQ(lines[3], "'-2+3,");
    EXPECT_EQ(lines[4], "'@SUM(A1),");
    EXPECT_EQ(lines[5], "'\t=1,");
    // A carriage return also forces quotes around the cell, as a comma or a quote does.
    EXPECT_EQ(lines[6], "\"'\r=1\",");
    EXPECT_EQ(lines[7], "\"a=b, -c\",");  // only the first character counts
    EXPECT_EQ(lines[8], "'-,");
}

TEST(ListExport, FilesOpenThroughTheSeam) {
    OpenerSeam seam;
    EXPECT_TRUE(excelopen("/tmp/a.csv", 1));
    EXPECT_TRUE(excelopen("/tmp/b.xlsx", 3));
    EXPECT_TRUE(wordopen("/tmp/c.doc"));
    ASSERT_EQ(seam.opened.size(), 3u);
    // The second argument of excelopen arrives unchanged as the grid mode.
    EXPECT_EQ(seam.opened[0].request.gridMode, 1);
    EXPECT_EQ(seam.opened[1].request.gridMode, 3);
    EXPECT_EQ(seam.opened[2].request.kind, OpenRequest::Kind::WordProcessor);
    // The recorder is taken out first, since it would answer true for any path; a missing file
    // then has to be reported as not opened.
    setFileOpener({});
    EXPECT_FALSE(openWithDesktop("/nonexistent/file.xlsx"));
}

}  // namespace
