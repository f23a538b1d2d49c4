// The shipped layouts print the work tables of the windows that use them.
#include <QRegularExpression>

#include "platform/report/default_layouts.h"
#include "platform/report/outputs.h"
#include "report_fixture.h"

using namespace hd::report;
using hdtest::qpath;

namespace {

// Short makers for the cells below. Numbers are given as text, so a value like 20.57 is never
// written as a binary double.
QVariant d(int y, int m, int day) { return QDate(y, m, day); }
QVariant n(const char* s) { return hdtest::dec(s); }
QVariant t(const char* s) { return QString::fromUtf8(s); }

// A layout that does not parse is recorded as a failure without ending the test; if there is none
// to return, the caller gets an empty one.
Layout shipped(const char* name) {
    auto r = parseLayout(defaultLayoutText(name), name);
    if (!r.ok()) ADD_FAILURE() << r.errorText().toStdString();
    return r.layout ? *r.layout : Layout{};
}

// The expected texts go through the same squeeze, so both sides are compared in one form.
QString collapsed(const QString& pdf) { return hdtest::squeeze(hdtest::pdfText(pdf)); }

TEST(ShippedLayouts, PrintTheirWorkTables) {
    hdtest::TempDir dir;
    struct Case {
        const char* layout;
        std::vector<Column> columns;
        std::vector<std::vector<QVariant>> rows;
        Values values;
        QStringList expected;
    };
    // Rows give their cells by position, so the order of columns here must match the order in each
    // row below.
    const std::vector<Column> visitCols = {
        {"indate", ColumnType::Date},        {"mtime", ColumnType::Text, 10},  {"ctmname", ColumnType::Text, 50},
        {"goodname", ColumnType::Text, 100}, {"outdate", ColumnType::Date},    {"mltime", ColumnType::Text, 10},
        {"useqty", ColumnType::Number, 10},  {"useqty2", ColumnType::Number, 10, 2}, {"ctmno", ColumnType::Text, 10},
        {"vipno", ColumnType::Text, 40}};
    const std::vector<Column> memberCols = {{"ctmno", ColumnType::Text, 10},   {"ctmname", ColumnType::Text, 50},
                                            {"addressc", ColumnType::Text, 60}, {"tel1", ColumnType::Text, 20},
                                            {"mobtel", ColumnType::Text, 20},  {"times", ColumnType::Number, 10},
                                            {"useqty", ColumnType::Number, 10}, {"useqty2", ColumnType::Number, 10, 2}};
    const std::vector<Column> labelCols = {{"ctmno", ColumnType::Text, 10}, {"ctmname", ColumnType::Text, 50},
                                           {"attention", ColumnType::Text, 20}, {"addressc", ColumnType::Text, 60},
                                           {"areano", ColumnType::Text, 5}};
    const std::vector<Column> cardCols = {{"ctmno", ColumnType::Text, 10}, {"ctmname", ColumnType::Text, 50},
                                          {"datadate", ColumnType::Date}};
    const Values range = {{"ldBdate", QDate(2024, 5, 1)}, {"ldEdate", QDate(2024, 5, 2)}};
    // The totals follow from the rows. On 1 May 90 + 60 = 150 and 1.5 + 1 = 2.50; with the 1234
    // and 20.57 of 2 May the grand totals are 1,384 and 23.07. In the second case 3 + 2 = 5, 100 +
    // 90 = 190 and 1.67 + 1.5 = 3.17, and the row without a member number counts as one of the 2.
    // Label texts are read across the page, so the second label's name comes before the first
    // label's contact line.
    const Case cases[] = {
        {"rpdayinout.rpl", visitCols,
         {{d(2024, 5, 1), t("10:00:00"), t("王大明"), t("兩小時票"), d(2024, 5, 1), t("11:30:00"), n("90"), n("1.5"), t("M001"), t("")},
          {d(2024, 5, 1), t("12:00:00"), t("陳美玲"), t("全日票"), d(2024, 5, 1), t("13:00:00"), n("60"), n("1"), t("M002"), t("")},
          {d(2024, 5, 2), t("09:00:00"), t(""), t("兩小時票"), QVariant(), t(""), n("1234"), n("20.57"), t(""), t("")}},
         range,
         {"入場明細表", "入場日期 2024/05/01 至 2024/05/02", "入場日期 2024/05/01",
          "10:00:00 M001 王大明 兩小時票 2024/05/01 11:30:00 90 1.50", "2024/05/01 小計 2 筆 150 2.50",
          "入場日期 2024/05/02", "09:00:00 兩小時票 1,234 20.57", "總計 3 筆 1,384 23.07", "第 1 頁 / 共 1 頁"}},
        {"rptotinout.rpl", memberCols,
         {{t(""), t(""), t(""), t(""), t(""), n("3"), n("100"), n("1.67")},
          {t("M001"), t("王大明"), t("台北市中山路1號"), t("02-1111"), t("0911"), n("2"), n("90"), n("1.5")}},
         range,
         {"入出場統計表", "M001 王大明 台北市中山路1號 02-1111 0911 2 90 1.50", "合計 2 位會員 5 190 3.17"}},
        {"lplabelc.rpl", labelCols,
         {{t("M001"), t("王大明"), t("王太太"), t("台北市中山路1號"), t("104")},
          {t("M002"), t("陳美玲"), t(""), t("高雄市"), t("800")}},
         {},
         {"104", "台北市中山路1號", "王大明 收", "陳美玲 收", "聯絡人:王太太", "M001"}},
        {"rpmebcard2.rpl", cardCols, {{t("M001"), t("王大明"), d(2024, 1, 2)}}, {},
         {"會員卡", "王大明", "會員代號 M001", "建檔日期 2024/01/02", "M001"}},
    };
    for (const auto& c : cases) {
        MemoryRowSource rows(c.columns, c.rows);
        RenderOptions o;
        o.values = c.values;
        const QString pdf = qpath(dir / c.layout) + ".pdf";
        auto r = writePdf(shipped(c.layout), rows, pdf, o);
        // Ends the whole test, so the layouts after a failed one are not printed.
        ASSERT_TRUE(r.ok) << c.layout << ": " << r.error.toStdString();
        EXPECT_TRUE(r.warnings.isEmpty()) << c.layout << ": " << r.warnings.join("; ").toStdString();
        const QString text = collapsed(pdf);
        // Position after the last text found. Searching from there checks the order and makes a
        // repeated text count again: the range line cannot stand for the date heading of 1 May,
        // and the card's last M001 needs a second printing.
        qsizetype at = 0;
        for (const auto& e : c.expected) {
            const qsizetype i = text.indexOf(hdtest::squeeze(e), at);
            EXPECT_GE(i, 0) << c.layout << ": '" << e.toStdString() << "' not in order in\n" << text.toStdString();
            // After a miss the position stays, so one missing text does not make those after it
            // fail.
            if (i >= 0) at = i + hdtest::squeeze(e).size();
        }
    }
}

}  // namespace
