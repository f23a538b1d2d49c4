// The renderer over rows: groups and totals, pages and page ranges, labels, and the outputs read
// back (PDF text, workbook cells, pictures, HTML, text, report documents, a printer).
#include <sys/stat.h>

#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QRegularExpression>
#include <functional>

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/report/cursor_source.h"
#include "platform/report/document.h"
#include "platform/report/list_export.h"
#include "platform/report/outputs.h"
#include "platform/text/cp950.h"
#include "report_fixture.h"

using namespace hd::report;
using hdtest::qpath;

namespace {

// Several tests share this layout and assert on its details. The detail, group footer and summary
// amounts all sit in boxes from x=100 to x=140, so their right edges line up in the text output.
// The captions become the spreadsheet headings. The two totals with reset = cust start again with
// each customer, while amt_all has no reset and runs to the summary.
const char* kSales = R"([report]
title = 客戶銷售明細
paper = A4
margins = 10

[group cust]
key = custno

[total amt_cust]
calc = sum
value = amount
reset = cust

[total n_cust]
calc = count
reset = cust

[total amt_all]
calc = sum
value = amount

[title]
height = 12
text x=0 y=0 w=190 h=10 size=16 bold align=center "客戶銷售明細"

[pageheader]
height = 7
text x=10 y=0 w=30 h=6 "日期"
text x=60 y=0 w=20 h=6 align=right "數量"
text x=100 y=0 w=40 h=6 align=right "金額"

[header cust]
height = 7
field x=0 y=0 w=100 h=7 bold value="custno + ' ' + custname"

[detail]
height = 6
field x=10 y=0 w=30 h=6 value=tradedate format=yyyy/MM/dd caption=日期
field x=60 y=0 w=20 h=6 value=qty align=right caption=數量
field x=100 y=0 w=40 h=6 value=amount format=#,##0.00 align=right caption=金額
field x=145 y=0 w=40 h=6 value=custname caption=客戶
field x=180 y=0 w=10 h=6 value=custno sheet=no

[footer cust]
height = 7
text x=0 y=0 w=60 h=7 "小計 {n_cust} 筆"
field x=100 y=0 w=40 h=7 value=amt_cust format=#,##0.00 align=right

[summary]
height = 8
text x=0 y=0 w=60 h=8 bold "總計"
field x=100 y=0 w=40 h=8 bold value=amt_all format=#,##0.00 align=right

[pagefooter]
height = 6
text x=0 y=0 w=190 h=6 align=center "第 {page} 頁 / 共 {pages} 頁"
)";

// 25 numbered rows a page: 297 - 20 (margins) - 10 - 10 (page bands) leaves 257 mm for 10 mm rows.
const char* kPaged = R"([report]
margins = 10

[total page_sum]
calc = sum
value = amount
reset = page

[pageheader]
height = 10
text x=0 y=0 w=100 h=10 "Numbered rows"

[detail]
height = 10
field x=0 y=0 w=40 h=10 value=no
field x=50 y=0 w=30 h=10 value=amount align=right

[pagefooter]
height = 10
text x=0 y=0 w=100 h=10 "page {page} of {pages} sum {page_sum}"
)";

// Whether the texts occur in this order (blanks between words collapsed).
::testing::AssertionResult inOrder(const QString& text, const QStringList& parts) {
    // The text and the parts go through the same squeeze, so a part written with single blanks
    // matches however wide the gaps between columns came out.
    const QString t = hdtest::squeeze(text);
    qsizetype at = 0;
    for (const auto& part : parts) {
        const QString p = hdtest::squeeze(part);
        // The search starts where the last match ended, so a text listed twice has to occur twice,
        // and a text found only earlier counts as missing.
        const qsizetype i = t.indexOf(p, at);
        if (i < 0)
            return ::testing::AssertionFailure() << "'" << p.toStdString() << "' not found after position " << at
                                                 << " in:\n" << t.toStdString();
        at = i + p.size();
    }
    return ::testing::AssertionSuccess();
}

class Render : public ::testing::Test {
protected:
    hdtest::TempDir dir;
    QString file(const char* name) { return qpath(dir / name); }
};

TEST_F(Render, GroupsAndTotalsReadBackFromThePdf) {
    auto rows = hdtest::salesRows();
    const QString pdf = file("sales.pdf");
    // The bands come to 111 mm (12 title, 7 page header, 21 group headers, 36 rows, 21 group
    // footers, 8 summary, 6 page footer), well inside the 277 mm between the margins, hence one
    // page.
    auto r = writePdf(hdtest::layoutOf(kSales), rows, pdf);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.pages, 1);
    EXPECT_EQ(r.rows, 6);
    EXPECT_EQ(r.files, QStringList{pdf});
    // The subtotals show that the customer totals start over: 100.50 + 200.25 + 1,000.00 gives
    // 1,300.75, then C002 has 75.10 and not 1,375.85. The grand total 1,385.84 is 1,300.75 + 75.10
    // + 9.99.
    EXPECT_TRUE(inOrder(hdtest::pdfText(pdf), {
        "客戶銷售明細", "日期 數量 金額",
        "C001 王大明", "2024/05/01 1 100.50", "2024/05/02 2 200.25", "2024/05/03 3 1,000.00",
        "小計 3 筆 1,300.75",
        "C002 陳美玲", "2024/05/01 4 50.00", "2024/05/04 5 25.10", "小計 2 筆 75.10",
        "C003 林志豪", "2024/06/01 6 9.99", "小計 1 筆 9.99",
        "總計 1,385.84", "第 1 頁 / 共 1 頁",
    }));
}

TEST_F(Render, TotalsOfEveryKindAndConditionalCounts) {
    // None of these totals names a reset, so each runs over all six rows. {s}, {lo} and {hi} are
    // printed without fmt and are expected to keep the two decimals of the amounts, as in
    // hi=1000.00, whereas {mean} needs fmt to cut 230.9733… to 230.97.
    const char* layout = R"([total s]
calc = sum
value = amount
[total n]
calc = count
[total lo]
calc = min
value = amount
[total hi]
calc = max
value = amount
[total mean]
calc = avg
value = amount
[total big]
calc = count
when = qty > 2
[total wsum]
calc = sum
value = amount * qty
[summary]
height = 10
text x=0 y=0 w=190 h=10 "s={s} n={n} lo={lo} hi={hi} mean={fmt(mean, '0.00')} big={big} wsum={fmt(wsum, '#,##0.00')}"
)";
    auto rows = hdtest::salesRows();
    const QString pdf = file("totals.pdf");
    auto r = writePdf(hdtest::layoutOf(layout), rows, pdf);
    // The when condition counts the rows with qty 3, 4, 5 and 6, so big is 4. The weighted sum is
    // 100.50 + 400.50 + 3,000 + 200 + 125.50 + 59.94 = 3,886.44.
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // 100.50 + 200.25 + 1000 + 50 + 25.10 + 9.99; qty 1..6; amount * qty summed exactly.
    EXPECT_TRUE(inOrder(hdtest::pdfText(pdf),
                        {"s=1385.84 n=6 lo=9.99 hi=1000.00 mean=230.97 big=4 wsum=3,886.44"}));
}

TEST_F(Render, PagesCountAndRangesPrintTheRightRows) {
    const Layout L = hdtest::layoutOf(kPaged);
    auto rows = hdtest::numberedRows(200);
    // The count goes through the rows without writing a file: 200 rows at 25 a page make 8 pages.
    // It uses up the source, so each case below rewinds before it renders.
    auto count = countPages(L, rows);
    ASSERT_TRUE(count.ok) << count.error.toStdString();
    EXPECT_EQ(count.pages, 8);

    struct Case {
        PageRange range;
        int pdfPages;
        QStringList text;   // in order
        QStringList absent;
    };
    // The amount of a numbered row is its number, so page 1 sums 1 to 25 = 325, page 2 sums 26 to
    // 50 = 950, page 5 sums 101 to 125 = 2825 and page 8 sums 176 to 200 = 4700. An empty range
    // means every page, and a last page of 0 means up to the end. A range keeps the report's own
    // numbering, so page 3 is still "page 3 of 8".
    const Case cases[] = {
        // Page totals start afresh on each page: the row that opens a page counts on it.
        {{}, 8, {"R00001", "R00025", "page 1 of 8 sum 325", "R00026", "page 2 of 8 sum 950", "R00200", "page 8 of 8 sum 4700"}, {}},
        {{3, 5}, 3, {"R00051", "R00075", "page 3 of 8", "R00101", "R00125", "page 5 of 8 sum 2825"}, {"R00050", "R00126"}},
        {{7, 0}, 2, {"R00151", "page 7 of 8", "R00200", "page 8 of 8"}, {"R00150"}},
        {{8, 8}, 1, {"R00176", "page 8 of 8"}, {"R00175"}},
    };
    for (const auto& c : cases) {
        rows.rewind();
        const QString pdf = file("paged.pdf");
        RenderOptions o;
        o.range = c.range;
        auto r = writePdf(L, rows, pdf, o);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        // The page count is checked twice, once as the run reports it and once as read from the
        // finished file.
        EXPECT_EQ(r.pagesWritten, c.pdfPages);
        EXPECT_EQ(hdtest::pdfPages(pdf), c.pdfPages) << c.range.first << "-" << c.range.last;
        const QString text = hdtest::pdfText(pdf);
        EXPECT_TRUE(inOrder(text, c.text)) << c.range.first << "-" << c.range.last;
        // The rows just outside the range must be missing, which catches a range that is off by
        // one row at either edge.
        for (const auto& a : c.absent) EXPECT_FALSE(text.contains(a)) << a.toStdString();
    }
}

TEST_F(Render, ARangeStopsReadingAfterItsLastPage) {
    auto rows = hdtest::numberedRows(200);
    RenderOptions o;
    o.range = {2, 2};
    o.values["pages"] = 8;  // a count the caller made: no counting pass
    auto r = writePdf(hdtest::layoutOf(kPaged), rows, file("p2.pdf"), o);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // A run cut short by its range is a success, so ok is true. The complete flag is what tells
    // the caller that rows were left unread.
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(r.rows, 51);  // the 51st row opened page 3, and there it stopped
}

TEST_F(Render, NamedValuesAndTheCallersPageCount) {
    const char* layout = R"([title]
height = 10
text x=0 y=0 w=190 h=10 "{xTitle} {fmt(ldBdate, 'roc')} 共 {nTotpage} 頁"
[detail]
height = 6
field x=0 y=0 w=50 h=6 value=nTotpage
)";
    auto rows = hdtest::numberedRows(1);
    RenderOptions o;
    // The named values reach the layout by two roads: inside placeholders in the title, and as the
    // bare name nTotpage in a detail field. The 'roc' format counts years from 1911, so 2024
    // prints as 113.
    o.values = {{"xTitle", "好時光"}, {"ldBdate", QDate(2024, 5, 1)}, {"nTotpage", 12}};
    auto r = writePdf(hdtest::layoutOf(layout), rows, file("values.pdf"), o);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The second "12" has to come after the title's "12 頁", so it can only be matched by the
    // detail field.
    EXPECT_TRUE(inOrder(hdtest::pdfText(file("values.pdf")), {"好時光 113/05/01 共 12 頁", "12"}));
}

TEST_F(Render, GroupsOnNewPagesAndRepeatedHeaders) {
    // Groups of 30 rows over 25-row pages: each group starts a page, and its header comes back
    // on the page where it goes on.
    const char* layout = R"([report]
margins = 10
[group g]
key = Math.floor((amount - 1) / 30)
newpage = yes
repeat = yes
[pageheader]
height = 10
text x=0 y=0 w=50 h=10 "head"
[header g]
height = 10
text x=0 y=0 w=100 h=10 "group {Math.floor((amount - 1) / 30)} from {no}"
[detail]
height = 10
field x=0 y=0 w=40 h=10 value=no
[pagefooter]
height = 10
text x=0 y=0 w=100 h=10 "page {page}"
)";
    // Amounts 1 to 30 give key 0 and amounts 31 to 60 give key 1. With a 10 mm group header, the
    // 257 mm left for rows shrink to 247 mm, which hold 24 rows and not 25.
    auto rows = hdtest::numberedRows(60);
    const QString pdf = file("groups.pdf");
    auto r = writePdf(hdtest::layoutOf(layout), rows, pdf);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // 24 rows fit under a group header; the other 6 go on the next page under the repeated header.
    EXPECT_EQ(r.pages, 4);
    const auto words = hdtest::pdfWords(pdf);
    // Gives the page of the first word equal to w, or 0 when there is none. No page is numbered 0,
    // so a lost row fails the comparisons below.
    auto pageOf = [&](const QString& w) {
        for (const auto& x : words)
            if (x.text == w) return x.page;
        return 0;
    };
    EXPECT_EQ(pageOf("R00024"), 1);
    EXPECT_EQ(pageOf("R00025"), 2);
    EXPECT_EQ(pageOf("R00031"), 3);  // group 1 opens a new page although page 2 has room
    EXPECT_EQ(pageOf("R00055"), 4);
    const QString text = hdtest::pdfText(pdf);
    // The header is evaluated again when it is repeated: on page 2 its {no} is R00025, the row
    // that continues the group, and not R00001, which opened it.
    EXPECT_TRUE(inOrder(text, {"group 0 from R00001", "R00024", "page 1", "group 0 from R00025", "R00025", "R00030",
                               "page 2", "group 1 from R00031", "page 3", "group 1 from R00055", "R00060", "page 4"}));
}

TEST_F(Render, LabelsFillTheGridAcrossOrDown) {
    // Builds the same sheet of 2 by 7 labels with the fill order put in place of %1. The cases
    // below take 5 mm as the left margin and 18 mm as the top one.
    auto grid = [](const char* order) {
        return QString(R"([report]
margins = 5 18 5 5
[labels]
across = 2
down = 7
width = 100
height = 38
order = %1
[detail]
field x=6 y=3 w=60 h=6 value=no
)").arg(order);
    };
    struct Case {
        const char* order;
        const char* second;  // where the second label goes
        double x, y;
    };
    // The expected place is margin + label pitch + the field's offset in its label. Across puts
    // label 2 in the next column, at x = 5 + 100 + 6 = 111 and y = 18 + 3 = 21. Down puts it in
    // the next row, at x = 11 and y = 18 + 38 + 3 = 59.
    const Case cases[] = {{"across", "R00002", 5 + 100 + 6, 18 + 3}, {"down", "R00002", 5 + 6, 18 + 38 + 3}};
    for (const auto& c : cases) {
        // One row more than the 14 labels of a sheet, so that the second page has to open for
        // R00015.
        auto rows = hdtest::numberedRows(15);
        const QString pdf = file("labels.pdf");
        auto r = writePdf(hdtest::layoutOf(grid(c.order)), rows, pdf);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.pages, 2) << c.order;  // 14 labels a sheet
        for (const auto& w : hdtest::pdfWords(pdf)) {
            if (w.text == "R00015") {
                EXPECT_EQ(w.page, 2);
            }
            if (w.text != c.second) continue;
            // The tolerances of 1 mm and 3 mm are far below the label pitch of 100 mm and 38 mm,
            // so a label in the wrong cell cannot pass.
            EXPECT_NEAR(w.x, c.x, 1.0) << c.order;
            EXPECT_NEAR(w.y, c.y, 3.0) << c.order;
        }
    }
}

TEST_F(Render, TheSpreadsheetHasOneRowPerDetailLineWithTypedCells) {
    auto rows = hdtest::salesRows();
    const QString xlsx = file("sales.xlsx");
    auto r = writeXlsx(hdtest::layoutOf(kSales), rows, xlsx);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const auto x = hdtest::readXlsx(xlsx);
    // Heading line from the captions, left to right; the field with sheet=no is left out.
    EXPECT_EQ(x.text("A1"), "日期");
    EXPECT_EQ(x.text("B1"), "數量");
    EXPECT_EQ(x.text("C1"), "金額");
    EXPECT_EQ(x.text("D1"), "客戶");
    // custno would have been the fifth column, being the rightmost field at x=180.
    EXPECT_FALSE(x.has("E1"));
    // One heading line and six rows. The title, group headers, subtotals and grand total of the
    // layout add no lines, so sheet row n holds data row n - 1: row 4 is the third sale and row 6
    // the fifth.
    EXPECT_EQ(x.rowCount(), 7);
    EXPECT_EQ(x.cells["A2"].type, "n");
    EXPECT_EQ(x.number("A2"), 45413);  // 2024-05-01 as a spreadsheet date
    // The layout writes the month as MM, while spreadsheet formats use lower-case mm, so the
    // format is translated and not copied.
    EXPECT_EQ(x.style("A2").numFmt, "yyyy/mm/dd");
    EXPECT_EQ(x.number("B4"), 3);
    EXPECT_EQ(x.cells["C4"].type, "n");
    EXPECT_DOUBLE_EQ(x.number("C4"), 1000);
    EXPECT_EQ(x.style("C4").numFmt, "#,##0.00");
    EXPECT_DOUBLE_EQ(x.number("C6"), 25.1);
    EXPECT_EQ(x.text("D5"), "陳美玲");
    EXPECT_EQ(x.text("D7"), "林志豪");
}

TEST_F(Render, TheSpreadsheetOfAPageRangeHoldsThatPagesLines) {
    auto rows = hdtest::numberedRows(200);
    RenderOptions o;
    o.range = {2, 2};
    const QString xlsx = file("range.xlsx");
    // The range is counted in printed pages even though a sheet has none: page 2 of this layout is
    // rows 26 to 50.
    auto r = writeXlsx(hdtest::layoutOf(kPaged), rows, xlsx, o);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const auto x = hdtest::readXlsx(xlsx);
    // 25 rows under one heading line. The page header and page footer bands give no rows.
    EXPECT_EQ(x.rowCount(), 26);
    EXPECT_EQ(x.text("A2"), "R00026");
    EXPECT_EQ(x.text("A26"), "R00050");
    EXPECT_EQ(x.number("B26"), 50);
}

TEST_F(Render, PicturesOnePerPage) {
    auto rows = hdtest::numberedRows(60);
    ImageOptions io;
    io.dpi = 50;
    RenderOptions o;
    // 60 rows fill pages of 25, 25 and 10, so the range ends on the short page, which the ink
    // checks below rely on.
    o.range = {2, 3};
    auto r = writeImages(hdtest::layoutOf(kPaged), rows, file("page.png"), io, o);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The pattern has no place for a number, so the number goes before the suffix. It is the
    // page's number in the report, which is why the first file is page2.png.
    EXPECT_EQ(r.files, (QStringList{file("page2.png"), file("page3.png")}));
    QImage img(file("page3.png"));
    ASSERT_FALSE(img.isNull());
    // 210 mm / 25.4 * 50 = 413.4 and 297 mm / 25.4 * 50 = 584.6, each rounded to the nearest
    // pixel.
    EXPECT_EQ(img.size(), QSize(413, 585));  // A4 at 50 dpi
    // The ten rows of page 3 print ink in the upper part; below them the page stays white.
    auto inkInRows = [&](int y0, int y1) {
        // Counts the pixels darker than mid-grey over the full width from y0 up to but not
        // including y1. At 50 dpi a pixel is about half a millimetre: the last row ends at 120 mm,
        // near pixel 236, and the page footer lies between 277 and 287 mm, pixels 545 to 565.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < img.width(); ++x) n += qGray(img.pixel(x, y)) < 128;
        return n;
    };
    EXPECT_GT(inkInRows(40, 80), 50);     // page header and first rows
    EXPECT_EQ(inkInRows(300, 520), 0);    // rows 61… do not exist
    EXPECT_GT(inkInRows(540, 570), 20);   // page footer
    // JPEG under the toolbar's naming: the pattern keeps a lower-case suffix in the stem.
    rows.rewind();
    io.format = "JPG";
    // Here %1 marks the place of the page number, and nothing is added before the suffix. No range
    // is passed, so all three pages are written.
    auto j = writeImages(hdtest::layoutOf(kPaged), rows, file("x.jpg%1.JPG"), io);
    ASSERT_TRUE(j.ok) << j.error.toStdString();
    EXPECT_EQ(j.files.size(), 3);
    EXPECT_EQ(j.files.last(), file("x.jpg3.JPG"));
    EXPECT_FALSE(QImage(file("x.jpg1.JPG")).isNull());
}

TEST_F(Render, CodesAndPicturesDrawWhereTheyAre) {
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(file("logo.png")));
    const QString layout = R"([detail]
height = 60
qrcode x=0 y=0 w=30 h=30 value="'https://example.invalid/' + no"
barcode x=40 y=0 w=60 h=20 value=no type=code128 text
image x=110 y=0 w=40 h=20 file=logo.png
barcode x=0 y=40 w=60 h=15 value=no type=ean13
)";
    // codes.rpl is a name only, and no such file is written. It lies in the same directory as
    // logo.png, and it is the name the warning below carries.
    auto parsed = parseLayout(layout, file("codes.rpl"));
    ASSERT_TRUE(parsed.ok()) << parsed.errorText().toStdString();
    auto rows = hdtest::numberedRows(1);
    ImageOptions io;
    io.dpi = 100;
    auto r = writeImages(*parsed.layout, rows, file("codes.png"), io);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // R00001 is no EAN-13: that code is left out and said, the rest is drawn.
    ASSERT_EQ(r.warnings.size(), 1);
    EXPECT_TRUE(r.warnings[0].contains("codes.rpl:6")) << r.warnings[0].toStdString();
    QImage img(file("codes1.png"));
    // Converts millimetres on the paper to a pixel. The 100 must stay equal to io.dpi: 140 mm
    // gives 551.
    auto px = [&](double xMm, double yMm) { return img.pixel(qRound(xMm / 25.4 * 100), qRound(yMm / 25.4 * 100)); };
    // Samples the rectangle every half millimetre and counts the dark samples, not the pixels. The
    // calls below stay 1 mm or more inside the item boxes, so edges and rounding do not matter.
    auto dark = [&](double x0, double y0, double x1, double y1) {
        int n = 0;
        for (double y = y0; y < y1; y += 0.5)
            for (double x = x0; x < x1; x += 0.5) n += qGray(px(x, y)) < 100;
        return n;
    };
    EXPECT_GT(dark(10 + 1, 10 + 1, 10 + 29, 10 + 29), 200);  // QR modules (the band starts at the margins)
    EXPECT_GT(dark(10 + 41, 10 + 1, 10 + 99, 10 + 14), 200);  // bars
    // The box runs from x=110 to 150 and y=0 to 20, so its centre is at 130, 10 within the band.
    // Both red and green are checked because white paper also has full red.
    EXPECT_EQ(qRed(px(10 + 130, 10 + 10)), 255);              // the red picture, centred in its box
    EXPECT_LT(qGreen(px(10 + 130, 10 + 10)), 10);
    EXPECT_EQ(dark(10 + 1, 10 + 41, 10 + 59, 10 + 54), 0);    // the EAN-13 that could not be made
}

TEST_F(Render, FaultsOfExpressionsStopTheRunWithTheirLine) {
    struct Case {
        const char* what;
        const char* detail;  // one item line (line 3 of the layout)
        const char* says;
    };
    // The cases fail at different stages. A bare name is looked up among columns, totals and named
    // values, and the message lists the columns. An expression is left to the script engine, so an
    // unknown name inside it is a ReferenceError. {no.foo.bar} throws because no.foo is undefined
    // and has no property bar.
    const Case cases[] = {
        {"unknown name", "field x=0 y=0 w=50 h=6 value=amout", "'amout' is not a column, a total or a named value (columns: no, amount)"},
        {"syntax", "field x=0 y=0 w=50 h=6 value=\"amount *\"", "SyntaxError"},
        {"thrown at run time", "field x=0 y=0 w=50 h=6 value=\"amount * rate\"", "ReferenceError: rate is not defined"},
        {"placeholder", "text x=0 y=0 w=50 h=6 \"{no.foo.bar}\"", "TypeError"},
        {"unclosed brace", "text x=0 y=0 w=50 h=6 \"{no\"", "'{' is not closed"},
    };
    for (const auto& c : cases) {
        // The item has to stay the third line, since every case expects the error to start with
        // "rpbad.rpl:3: ".
        const QString text = QString("[detail]\nheight = 6\n%1\n").arg(QString::fromUtf8(c.detail));
        auto rows = hdtest::numberedRows(3);
        auto r = writePdf(hdtest::layoutOf(text, "rpbad.rpl"), rows, file("bad.pdf"));
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_TRUE(r.error.startsWith("rpbad.rpl:3: ")) << c.what << ": " << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.says))) << c.what << ": " << r.error.toStdString();
        // A failed run must not leave a file behind that could be taken for a finished report.
        EXPECT_FALSE(QFile::exists(file("bad.pdf"))) << c.what;
    }
}

TEST_F(Render, AnExpressionThatNeverEndsIsStopped) {
    // The raw string needs its own delimiter L because the expression ends in a bracket followed
    // by a quote, which would close a plain raw string early.
    const char* layout = R"L([detail]
height = 6
field x=0 y=0 w=50 h=6 value="(function() { while (true) {} })()"
)L";
    auto rows = hdtest::numberedRows(2);
    RenderOptions o;
    // Keeps the test short: the endless loop is to be broken off after 300 ms, and the run then
    // fails with the item's line like any other faulty expression.
    o.expressionLimitMs = 300;
    auto r = writePdf(hdtest::layoutOf(layout, "rploop.rpl"), rows, file("loop.pdf"), o);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.startsWith("rploop.rpl:3: the expression ran longer than")) << r.error.toStdString();
}

TEST_F(Render, HtmlAndTextCarryThePagesTexts) {
    const Layout L = hdtest::layoutOf(kSales);
    auto rows = hdtest::salesRows();
    auto h = writeHtml(L, rows, file("sales.html"));
    ASSERT_TRUE(h.ok) << h.error.toStdString();
    QFile hf(file("sales.html"));
    ASSERT_TRUE(hf.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(hf.readAll());
    EXPECT_TRUE(inOrder(html, {"<div class=\"page\" id=\"page1\"", "C001 王大明", "1,300.75", "總計", "1,385.84"}));

    struct Case {
        const char* codePage;
        bool big5;
    };
    // An empty code page gives UTF-8, and "big5" gives code page 950 bytes. The flag selects the
    // matching decoding, so that both files go through the same checks.
    for (const Case c : {Case{"", false}, Case{"big5", true}}) {
        rows.rewind();
        TextOptions to;
        to.codePage = c.codePage;
        auto t = writeText(L, rows, file("sales.txt"), to);
        ASSERT_TRUE(t.ok) << t.error.toStdString();
        QFile tf(file("sales.txt"));
        ASSERT_TRUE(tf.open(QIODevice::ReadOnly));
        const QByteArray bytes = tf.readAll();
        const QString text = c.big5 ? QString::fromStdString(hd::cp950::fromCp950(bytes.toStdString())) : QString::fromUtf8(bytes);
        const QStringList lines = text.split('\n');
        // Right-aligned amounts end in the same place, counted in code page 950 places.
        auto endOf = [&](const QString& needle) {
            // Measures from the start of the line to the end of the needle in the first line that
            // holds it. A Chinese character takes two places, so counting characters would put the
            // ends apart on lines with different names.
            for (const auto& l : lines)
                if (l.contains(needle)) return hd::cp950::width(l.left(l.indexOf(needle) + needle.size()).toStdString());
            return -1;
        };
        // endOf gives -1 for a text it does not find. Without this check, two missing amounts
        // would compare as equal.
        EXPECT_GT(endOf("100.50"), 0) << text.toStdString();
        EXPECT_EQ(endOf("100.50"), endOf("1,000.00"));
        EXPECT_EQ(endOf("100.50"), endOf("1,385.84"));
        EXPECT_TRUE(inOrder(text, {"客戶銷售明細", "C001 王大明", "2024/05/01", "小計 3 筆", "總計"}));
    }
}

// Every file an output writes holds the rows themselves: whatever the umask, it is readable by its
// user alone, an older file by that name loses what it let others do, and a link at the name is
// replaced, never written through.
TEST_F(Render, EveryOutputFileIsItsUsersAlone) {
    // The umask belongs to the whole process, so the destructor puts it back even when an ASSERT
    // leaves the test early. Under 022 a plainly created file gets mode 0644, so a result of 0600
    // must come from the output itself.
    struct OpenUmask {
        mode_t before = ::umask(022);
        ~OpenUmask() { ::umask(before); }
    } open;
    // lstat looks at the name itself and does not follow a link. The mask drops the file type and
    // keeps the permission bits, and a missing file gives 0, which never equals 0600.
    auto modeOf = [](const QString& p) {
        struct stat st {};
        return ::lstat(QFile::encodeName(p).constData(), &st) == 0 ? st.st_mode & 07777 : 0u;
    };
    const Layout L = hdtest::layoutOf(kPaged);
    ReportDocument doc;
    {
        auto rows = hdtest::numberedRows(60);
        ASSERT_TRUE(renderDocument(L, rows, doc).ok);
    }
    QFile victim(file("victim"));
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("keep");
    victim.close();
    // Each writer is called twice with the same path, so those that read rows make a fresh source
    // on every call. The two document writers can share doc, which they only save.
    const struct {
        const char* name;
        std::function<bool(const QString&)> write;
    } outputs[] = {
        {"a.pdf",
         [&](const QString& p) {
             auto r = hdtest::numberedRows(60);
             return writePdf(L, r, p).ok;
         }},
        {"a.xlsx",
         [&](const QString& p) {
             auto r = hdtest::numberedRows(60);
             return writeXlsx(L, r, p).ok;
         }},
        {"a.html",
         [&](const QString& p) {
             auto r = hdtest::numberedRows(60);
             return writeHtml(L, r, p).ok;
         }},
        {"a.txt",
         [&](const QString& p) {
             auto r = hdtest::numberedRows(60);
             return writeText(L, r, p).ok;
         }},
        {"a1.png",
         [&](const QString& p) {
             auto r = hdtest::numberedRows(10);
             // Cuts "1.png" off the path and puts "%1.png" there, so that page 1 of a one-page run
             // lands exactly on a1.png, the name whose mode is checked.
             return writeImages(L, r, p.left(p.size() - 5) + "%1.png").ok;
         }},
        {"a.rpd", [&](const QString& p) { return doc.save(p, nullptr); }},
        {"a.xml", [&](const QString& p) { return doc.saveXml(p, nullptr); }},
        {"b.xlsx",
         [&](const QString& p) {
             auto r = hdtest::salesRows();
             return writeRowsXlsx(r, p).ok;
         }},
        {"b.csv",
         [&](const QString& p) {
             auto r = hdtest::salesRows();
             return writeRowsCsv(r, p).ok;
         }},
    };
    for (const auto& o : outputs) {
        const QString p = file(o.name);
        QFile old(p);  // what an older version left, readable by everyone
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.close();
        ::chmod(QFile::encodeName(p).constData(), 0644);
        // First round: the name is taken by an ordinary file with mode 0644, which the output has
        // to replace or tighten.
        ASSERT_TRUE(o.write(p)) << o.name;
        EXPECT_EQ(modeOf(p), 0600u) << o.name;
        QFile::remove(p);
        // Second round: the name is now a symbolic link to victim. Writing through it would change
        // victim and leave the link in place, and the checks below and after the loop look for
        // both.
        ASSERT_TRUE(QFile::link(file("victim"), p));
        ASSERT_TRUE(o.write(p)) << o.name;
        EXPECT_EQ(modeOf(p), 0600u) << o.name;
        EXPECT_FALSE(QFileInfo(p).isSymLink()) << o.name;
    }
    // Read after all the outputs have run, so one that wrote through its link shows up here.
    ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
    EXPECT_EQ(victim.readAll(), "keep");
}

TEST_F(Render, AReportDocumentKeepsItsPagesThroughSaveAndOpen) {
    const Layout L = hdtest::layoutOf(kPaged);
    auto rows = hdtest::numberedRows(60);
    ReportDocument doc;
    auto r = renderDocument(L, rows, doc);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(doc.pageCount(), 3);
    rows.rewind();
    // The same rows written straight to PDF serve as the reference for the pages that come back
    // from the saved documents.
    ASSERT_TRUE(writePdf(L, rows, file("direct.pdf")).ok);

    for (const char* name : {"doc.rpd", "doc.xml"}) {
        QString err;
        const bool xml = QString(name).endsWith("xml");
        ASSERT_TRUE(xml ? doc.saveXml(file(name), &err) : doc.save(file(name), &err)) << err.toStdString();
        auto back = ReportDocument::open(file(name), &err);
        ASSERT_TRUE(back) << err.toStdString();
        EXPECT_EQ(back->pageCount(), 3);
        // The range now applies to finished pages, so their texts keep the numbers they were
        // rendered with: "page 2 of 3" and not "page 1 of 2". The last page sums 51 to 60 = 555.
        auto pdf = back->writePdf(file("again.pdf"), PageRange{2, 3});
        ASSERT_TRUE(pdf.ok) << pdf.error.toStdString();
        EXPECT_EQ(hdtest::pdfPages(file("again.pdf")), 2);
        const QString again = hdtest::pdfText(file("again.pdf"));
        EXPECT_TRUE(inOrder(again, {"R00026", "page 2 of 3", "R00060", "page 3 of 3 sum 555"})) << name;
        // Stronger than the check above: the whole text must equal that of pages 2 and 3 of the
        // direct PDF, which pdftotext picks with -f and -l.
        EXPECT_EQ(again, hdtest::pdfText(file("direct.pdf"), {"-f", "2", "-l", "3"})) << name;
    }
    // Damaged files are refused, never read past their end.
    QFile rpd(file("doc.rpd"));
    ASSERT_TRUE(rpd.open(QIODevice::ReadOnly));
    const QByteArray whole = rpd.readAll();
    // The cuts run from a few bytes to three short of the whole, so a file that has lost just its
    // end must be refused too, with a message.
    for (int cut : {8, 20, static_cast<int>(whole.size() / 2), static_cast<int>(whole.size()) - 3}) {
        QFile part(file("cut.rpd"));
        ASSERT_TRUE(part.open(QIODevice::WriteOnly | QIODevice::Truncate));
        part.write(whole.left(cut));
        part.close();
        QString err;
        EXPECT_FALSE(ReportDocument::open(file("cut.rpd"), &err)) << cut;
        EXPECT_FALSE(err.isEmpty());
    }
    // Wrong in two ways: the width is not a number and the root element is never closed.
    hdtest::writeFile(dir / "junk.xml", "<report-document><page width=\"x\"></page>");
    QString err;
    EXPECT_FALSE(ReportDocument::open(file("junk.xml"), &err));
}

TEST_F(Render, APrinterGetsThePagesOfItsRange) {
    // A printer that prints into a file stands for a real one.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file("printed.pdf"));
    // The range comes from the printer's own settings, as a print dialog would leave them, and no
    // RenderOptions are passed.
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    auto rows = hdtest::numberedRows(100);
    auto r = printReport(hdtest::layoutOf(kPaged), rows, printer);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(hdtest::pdfPages(file("printed.pdf")), 2);
    // 100 rows make 4 pages, and the count stays 4 although two are printed.
    EXPECT_TRUE(inOrder(hdtest::pdfText(file("printed.pdf")), {"R00026", "page 2 of 4", "R00075", "page 3 of 4"}));
    // kPaged names no paper, and the page must be A4, the size its 25 rows a page are worked out
    // for.
    EXPECT_TRUE(printer.pageLayout().fullRectPoints().size() == QPageSize(QPageSize::A4).sizePoints());
}

TEST_F(Render, ACursorOfTheDataLayerIsAReportsRows) {
    hd::db::Catalogue cat;
    auto db = hd::db::Database::open(qpath(dir / "data.db").toStdString(), cat);
    using namespace hd::db;
    // The columns bear the names kSales uses, so the same layout runs unchanged over a table of
    // the data layer.
    db->createWorkTable("_SALES", {{"custno", C(10)}, {"custname", C(20)}, {"tradedate", D()}, {"amount", N(12, 2)},
                                   {"qty", I()}});
    auto cur = Cursor::openTable(*db, "_SALES", "sales");
    // appendBlank makes the new row the current one, and the replace calls then fill it column by
    // column. The date and the amount are parsed and dereferenced at once, so the arguments must
    // be valid.
    auto add = [&](const char* no, const char* name, int day, const char* amt, int qty) {
        cur->appendBlank();
        cur->replace("custno", Value(no));
        cur->replace("custname", Value(name));
        cur->replace("tradedate", Value(*hd::Date::fromYmd(2024, 5, day)));
        cur->replace("amount", Value(*hd::Decimal::parse(amt)));
        cur->replace("qty", Value(qty));
    };
    add("C001", "王大明", 1, "100.50", 1);
    add("C001", "王大明", 2, "200.25", 2);
    add("C002", "陳美玲", 1, "50", 4);
    cur->goBottom();  // the dispatch starts from the first row whatever the cursor's place
    CursorRowSource rows(*cur);
    // The columns come in the order of the table, so index 2 is tradedate and index 3 is amount.
    // The two decimals are those of N(12, 2).
    ASSERT_EQ(rows.columns().size(), 5u);
    EXPECT_EQ(rows.columns()[3].type, ColumnType::Number);
    EXPECT_EQ(rows.columns()[3].decimals, 2);
    EXPECT_EQ(rows.columns()[2].type, ColumnType::Date);
    const QString pdf = file("cursor.pdf");
    auto r = writePdf(hdtest::layoutOf(kSales), rows, pdf);  // the page count reads the cursor twice
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(inOrder(hdtest::pdfText(pdf), {"C001 王大明", "2024/05/02 2 200.25", "小計 2 筆 300.75", "C002 陳美玲",
                                               "小計 1 筆 50.00", "總計 350.75", "第 1 頁 / 共 1 頁"}));
}

// A run reads only the columns its layout names, by a bare name or in a script.
TEST_F(Render, ARunReadsOnlyTheColumnsItsLayoutNames) {
    // A source that records what the run asks of it: told keeps the column numbers announced
    // through readsColumns, and reads counts the calls of value per column. The counters are
    // mutable because value is const, and their size of 3 must match the number of columns below.
    struct Counting : MemoryRowSource {
        using MemoryRowSource::MemoryRowSource;
        QVariant value(int i) const override {
            ++reads[static_cast<size_t>(i)];
            return MemoryRowSource::value(i);
        }
        void readsColumns(const std::vector<int>& c) override { told = c; }
        mutable std::vector<int> reads = std::vector<int>(3, 0);
        std::vector<int> told;
    };
    Counting rows({{"custno", ColumnType::Text}, {"名稱", ColumnType::Text}, {"unused", ColumnType::Text}},
                  {{"C1", "甲", "x"}, {"C2", "乙", "y"}});
    auto r = writePdf(hdtest::layoutOf("[report]\n[detail]\nheight = 6\n"
                                       "field x=0 y=0 w=40 h=6 value=\"custno + '!'\"\n"
                                       "field x=50 y=0 w=40 h=6 value=名稱\n"),
                      rows, file("columns.pdf"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // custno is found inside the script custno + '!', and 名稱 as a bare name. Column 2 is named
    // nowhere, so it is neither announced nor read.
    EXPECT_EQ(rows.told, (std::vector<int>{0, 1}));
    // Two rows, each value fetched once. The layout does not use {pages}, so no counting pass
    // reads the rows a second time.
    EXPECT_EQ(rows.reads, (std::vector<int>{2, 2, 0}));
    EXPECT_TRUE(inOrder(hdtest::pdfText(file("columns.pdf")), {"C1!", "甲", "C2!", "乙"}));
}

TEST_F(Render, AnEmptySourceStillMakesOnePage) {
    // The columns are declared although there are no rows, because the bare names in the layout
    // are looked up among them.
    MemoryRowSource rows({{"custno", ColumnType::Text}, {"custname", ColumnType::Text}, {"tradedate", ColumnType::Date},
                          {"amount", ColumnType::Number, 12, 2}, {"qty", ColumnType::Integer}},
                         {});
    const QString pdf = file("empty.pdf");
    auto r = writePdf(hdtest::layoutOf(kSales), rows, pdf);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(hdtest::pdfPages(pdf), 1);
    // The title, the summary and the page footer are printed without any row, and a sum over
    // nothing is 0, formatted as 0.00 and not left blank.
    EXPECT_TRUE(inOrder(hdtest::pdfText(pdf), {"客戶銷售明細", "總計 0.00", "第 1 頁 / 共 1 頁"}));
}

}  // namespace
