// The text of PDFs reads as what was drawn: every frequent character of code page 950 (its first
// level, the 5,401 common ideographs, with the punctuation of reports) comes back from pdftotext
// as itself, not as the look-alike radical whose glyph it shares.
#include "platform/report/pdf_text.h"

#include <QFile>
#include <QPrinter>

#include "platform/report/document.h"
#include "platform/report/outputs.h"
#include "platform/report/pdf_protect.h"
#include "platform/text/cp950.h"
#include "report_fixture.h"

using namespace hd::report;
using hdtest::qpath;

namespace {

// The first level of code page 950, in code order, then the punctuation reports use.
QString commonCharacters() {
    std::string bytes;
    for (int lead = 0xA4; lead <= 0xC6; ++lead)
        for (int trail : {0x40, 0xA1})
            for (int t = trail; t <= (trail == 0x40 ? 0x7E : 0xFE); ++t) {
                if (lead == 0xC6 && t > 0x7E) break;
                bytes += static_cast<char>(lead);
                bytes += static_cast<char>(t);
            }
    QString s = QString::fromStdString(hd::cp950::fromCp950(bytes));
    s += QString::fromUtf8("，。、；：？！（）「」『』《》【】—…‧．－＋＝％＄＃＆＊／＼～");
    return s;
}

// The characters, 40 to a line, as rows of one column.
MemoryRowSource linesOf(const QString& chars, QStringList* lines) {
    std::vector<std::vector<QVariant>> rows;
    for (qsizetype i = 0; i < chars.size(); i += 40) {
        lines->append(chars.mid(i, 40));
        rows.push_back({lines->back()});
    }
    return MemoryRowSource({{"line", ColumnType::Text, 80}}, rows);
}

const char* kLines = R"([report]
paper = A4
margins = 10

[detail]
height = 6
field x=0 y=0 w=190 h=6 value=line
)";

const char* kBold = R"([report]
paper = A4
margins = 10

[detail]
height = 6
field x=0 y=0 w=190 h=6 bold value=line
)";

// The lines of the PDF's text as pdftotext gives them, blanks taken out.
QStringList extracted(const QString& pdf, const QStringList& extra = {}) {
    QStringList out;
    for (QString l : hdtest::run("pdftotext", extra + QStringList{pdf, "-"}).split('\n')) {
        l.remove(' ').remove('\f');
        if (!l.isEmpty()) out << l;
    }
    return out;
}

// The lines that differ, with the first characters that do, for the failure message.
std::string differences(const QStringList& drawn, const QStringList& got) {
    std::string out;
    int shown = 0;
    for (qsizetype i = 0; i < drawn.size() && shown < 12; ++i) {
        const QString g = i < got.size() ? got[i] : QString();
        if (g == drawn[i]) continue;
        for (qsizetype k = 0; k < drawn[i].size() && shown < 12; ++k)
            if (k >= g.size() || g[k] != drawn[i][k]) {
                out += (drawn[i].mid(k, 1) + " read as " + g.mid(k, 1) + "\n").toStdString();
                ++shown;
            }
    }
    return out;
}

class PdfText : public ::testing::Test {
protected:
    hdtest::TempDir dir;
    QString file(const char* name) { return qpath(dir / name); }
};

TEST_F(PdfText, EveryCommonCharacterReadsAsDrawn) {
    const QString chars = commonCharacters();
    ASSERT_GT(chars.size(), 5400);
    for (const char* layout : {kLines, kBold}) {
        SCOPED_TRACE(layout == kLines ? "regular" : "bold");
        QStringList lines;
        auto rows = linesOf(chars, &lines);
        const QString pdf = file("common.pdf");
        const RenderResult r = writePdf(hdtest::layoutOf(layout), rows, pdf);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_TRUE(r.warnings.isEmpty()) << r.warnings.join('\n').toStdString();
        const QStringList got = extracted(pdf);
        EXPECT_EQ(got, lines) << differences(lines, got);
    }
}

TEST_F(PdfText, ReportWordsAreFoundInEveryPdfPath) {
    const char* layout = R"([detail]
height = 8
text x=0 y=0 w=100 h=8 "入場日 小計 用量 頁 至"
)";
    const QString words = QString::fromUtf8("入場日小計用量頁至");
    auto rows = hdtest::numberedRows(1);
    const Layout L = hdtest::layoutOf(layout);

    // A report document, as the preview exports it.
    ReportDocument doc;
    ASSERT_TRUE(renderDocument(L, rows, doc).ok);
    ASSERT_TRUE(doc.writePdf(file("doc.pdf")).ok);
    EXPECT_EQ(extracted(file("doc.pdf")), QStringList{words});

    // A printer that prints into a PDF file.
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file("printed.pdf"));
    rows.rewind();
    ASSERT_TRUE(printReport(L, rows, printer).ok);
    EXPECT_EQ(extracted(file("printed.pdf")), QStringList{words});

    // Protected: mended before it is encrypted.
    ASSERT_TRUE(canProtectPdf());
    rows.rewind();
    ASSERT_TRUE(writePdf(L, rows, file("locked.pdf"), {}, PdfProtection{"pw", ""}).ok);
    EXPECT_EQ(extracted(file("locked.pdf"), {"-upw", "pw"}), QStringList{words});
}

TEST_F(PdfText, AFileItCannotReadIsLeftAsItWas) {
    hdtest::writeFile(dir / "not.pdf", "%PDF-1.4\nnothing here\n");
    QString err;
    EXPECT_FALSE(mendPdfTextMaps(file("not.pdf"), {{u'\u2F29', u'\u5C0F'}}, &err));
    EXPECT_TRUE(err.contains("startxref")) << err.toStdString();
    QFile f(file("not.pdf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("%PDF-1.4\nnothing here\n"));
    // Nothing to correct: not even opened.
    EXPECT_TRUE(mendPdfTextMaps(file("missing.pdf"), {}, &err));
}

}  // namespace
