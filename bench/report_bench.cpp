// A million rows through a grouped list layout, to PDF, to a spreadsheet and into the preview's
// report document, with the time and the peak memory of the process. The rows are made as they are
// read, so the figures are the report layer's own: the renderer keeps a page and two rows, the
// spreadsheet goes out row by row. Then the report windows' preview over a real cursor, as the
// user meets it: when its first page is on show, and when all its pages are there.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

#include "core/globals.h"
#include "fixture.h"
#include "platform/report/document.h"
#include "platform/report/layout.h"
#include "platform/report/outputs.h"
#include "ui/reports/report_dispatch.h"
#include "ui/reports/zdpreview.h"

using namespace hd::report;

namespace {

constexpr long long kRows = 1'000'000;

// Sales lines of customers with 100 lines each.
class GeneratedRows : public RowSource {
public:
    explicit GeneratedRows(long long n) : n_(n) {}
    std::vector<Column> columns() const override {
        return {{"custno", ColumnType::Text, 10}, {"custname", ColumnType::Text, 20},
                {"tradedate", ColumnType::Date},  {"goodname", ColumnType::Text, 30},
                {"qty", ColumnType::Integer},     {"amount", ColumnType::Number, 12, 2}};
    }
    bool next() override { return ++i_ < n_; }
    QVariant value(int c) const override {
        switch (c) {
            case 0:
                return QString("C%1").arg(i_ / 100, 6, 10, QChar('0'));
            case 1:
                return QString("客戶%1").arg(i_ / 100);
            case 2:
                return QDate(2024, 1, 1).addDays(static_cast<int>(i_ % 365));
            case 3:
                return QString("兩小時票 %1").arg(i_ % 7);
            case 4:
                return static_cast<qlonglong>(i_ % 9 + 1);
            case 5:
                return QVariant::fromValue(
                    hd::Decimal::fromRaw(static_cast<__int128>((i_ % 10000) + 1) * 1'000'000));
        }
        return {};
    }
    bool rewind() override {
        i_ = -1;
        return true;
    }

private:
    long long n_;
    long long i_ = -1;
};

const char* kLayout = R"([report]
title = 客戶銷售明細
paper = A4
margins = 10
size = 9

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

[pageheader]
height = 8
text x=0 y=1 w=40 h=6 bold "日期"
text x=30 y=1 w=60 h=6 bold "商品"
text x=110 y=1 w=20 h=6 bold align=right "數量"
text x=140 y=1 w=40 h=6 bold align=right "金額"
line x=0 y=7.5 w=190

[header cust]
height = 6
field x=0 y=0 w=120 h=6 bold value="custno + ' ' + custname"

[detail]
height = 5
field x=0 y=0 w=30 h=5 value=tradedate format=yyyy/MM/dd caption=日期
field x=30 y=0 w=60 h=5 value=goodname caption=商品
field x=110 y=0 w=20 h=5 value=qty align=right caption=數量
field x=140 y=0 w=40 h=5 value=amount format=#,##0.00 align=right caption=金額

[footer cust]
height = 6
text x=60 y=0 w=70 h=6 align=right "小計 {n_cust} 筆"
field x=140 y=0 w=40 h=6 value=amt_cust format=#,##0.00 align=right

[summary]
height = 8
field x=140 y=1 w=40 h=6 bold value=amt_all format=#,##0.00 align=right

[pagefooter]
height = 6
text x=0 y=0 w=190 h=6 align=center "第 {page} 頁"
)";

long peakKb() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

void report(benchmark::State& state, const char* what, const RenderResult& r, const QString& file,
            double seconds, long before) {
    if (!r.ok) {
        state.SkipWithError(r.error.toStdString().c_str());
        return;
    }
    const long peak = peakKb();
    state.counters["rows"] = static_cast<double>(r.rows);
    state.counters["pages"] = r.pages;
    state.counters["peak_rss_MB"] = peak / 1024.0;
    state.counters["file_MB"] = QFileInfo(file).size() / 1048576.0;
    std::printf(
        "%s: %lld rows, %d pages, %.1f s, %.0f rows/s, peak memory %.1f MB (%.1f MB before), file %.1f MB\n",
        what, r.rows, r.pages, seconds, r.rows / seconds, peak / 1024.0, before / 1024.0,
        QFileInfo(file).size() / 1048576.0);
    std::fflush(stdout);
}

Layout layout() {
    auto p = parseLayout(kLayout, "bench.rpl");
    if (!p.ok()) {
        std::fprintf(stderr, "%s\n", p.errorText().toUtf8().constData());
        std::abort();
    }
    return *p.layout;
}

// The spreadsheet first: the process's peak memory only grows, so the smaller one goes first.
void BM_MillionRowsToXlsx(benchmark::State& state) {
    const Layout L = layout();
    QTemporaryDir dir;
    const QString file = dir.filePath("million.xlsx");
    for (auto _ : state) {
        GeneratedRows rows(kRows);
        const long before = peakKb();
        QElapsedTimer t;
        t.start();
        RenderResult r = writeXlsx(L, rows, file);
        report(state, "xlsx", r, file, t.nsecsElapsed() / 1e9, before);
    }
}
BENCHMARK(BM_MillionRowsToXlsx)->Iterations(1)->Unit(benchmark::kSecond);

void BM_MillionRowsToPdf(benchmark::State& state) {
    const Layout L = layout();
    QTemporaryDir dir;
    const QString file = dir.filePath("million.pdf");
    for (auto _ : state) {
        GeneratedRows rows(kRows);
        const long before = peakKb();
        QElapsedTimer t;
        t.start();
        RenderResult r = writePdf(L, rows, file);
        report(state, "pdf", r, file, t.nsecsElapsed() / 1e9, before);
    }
}
BENCHMARK(BM_MillionRowsToPdf)->Iterations(1)->Unit(benchmark::kSecond);

void BM_MillionRowsPageCount(benchmark::State& state) {
    const Layout L = layout();
    for (auto _ : state) {
        GeneratedRows rows(kRows);
        RenderResult r = countPages(L, rows);
        if (!r.ok) state.SkipWithError(r.error.toStdString().c_str());
        state.counters["pages"] = r.pages;
    }
}
BENCHMARK(BM_MillionRowsPageCount)->Iterations(1)->Unit(benchmark::kSecond);

// The preview's document: every page spooled, and when the first one was there.
void BM_MillionRowsToDocument(benchmark::State& state) {
    const Layout L = layout();
    for (auto _ : state) {
        GeneratedRows rows(kRows);
        ReportDocument doc;
        QElapsedTimer t;
        t.start();
        double first = -1;
        RenderOptions o;
        o.progress = [&](const RenderProgress& p) {
            if (first < 0 && !p.counting && p.pages >= 1) first = t.nsecsElapsed() / 1e9;
            return true;
        };
        const RenderResult r = renderDocument(L, rows, doc, o);
        if (!r.ok) state.SkipWithError(r.error.toStdString().c_str());
        const double all = t.nsecsElapsed() / 1e9;
        state.counters["first_page_s"] = first;
        state.counters["pages"] = doc.pageCount();
        std::printf("document: %lld rows, %d pages, first page %.3f s, all %.1f s\n", r.rows, doc.pageCount(),
                    first, all);
        std::fflush(stdout);
    }
}
BENCHMARK(BM_MillionRowsToDocument)->Iterations(1)->Unit(benchmark::kSecond);

// The report windows' preview over a real cursor: xReport2 with kind 3 and the page count asked
// for (nTotpage -1), as the report windows call it; the layout prints the count (so it is made
// first) or not (so the preview's own run makes it).
const char* kDocLayout = R"([report]
title = 單據清單
paper = A4
margins = 10

[pageheader]
height = 8
text x=0 y=1 w=190 h=6 bold "單號 日期 客戶 金額"

[detail]
height = 5
field x=0 y=0 w=30 h=5 value=tradeno
field x=32 y=0 w=30 h=5 value=tradedate format=yyyy/MM/dd
field x=64 y=0 w=30 h=5 value=ctmno
field x=100 y=0 w=40 h=5 value=amount format=#,##0.00 align=right

[pagefooter]
height = 6
text x=0 y=0 w=190 h=6 align=center "第 {page} 頁 %1"
)";

void BM_PreviewOverCursor(benchmark::State& state) {
    const long long n = state.range(0);
    const bool printsCount = state.range(1) != 0;
    hdtest::DocDb d;
    {
        hd::db::DataSession s(*d.db);
        hd::db::Cursor& c = s.use("DOCH");
        c.appendBlank();
        c.replace("tradeno", hd::db::Value(std::string("T0000000")));
        c.replace("tradedate", hd::db::Value(*hd::Date::fromYmd(2024, 5, 6)));
        c.replace("ctmno", hd::db::Value(std::string("C001")));
        c.replace("amount", hd::db::Value(hd::Decimal(1234)));
    }
    d.db->execute("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
                  R"(INSERT INTO "DOCH" ("tradeno", "tradedate", "ctmno", "amount") )"
                  R"(SELECT printf('T%07d', i), tradedate, ctmno, amount + i FROM k, "DOCH" )"
                  R"(WHERE "DOCH"."_recno" = 1)",
                  {static_cast<int64_t>(n - 1)});
    hd::core::resetGlobals();
    hd::core::Globals& g = hd::core::globals();
    g.workDir = d.dir.path();
    g._xtemppath = (d.dir / "temp").string() + "/";
    QDir().mkpath(QString::fromStdString((g.workDir / "rpt").string()));
    {
        QFile f(QString::fromStdString((g.workDir / "rpt" / "rpbench.rpl").string()));
        f.open(QIODevice::WriteOnly);
        f.write(QString::fromUtf8(kDocLayout).arg(printsCount ? "/ 共 {nTotpage} 頁" : "").toUtf8());
    }
    for (auto _ : state) {
        hd::db::DataSession s(*d.db);
        s.use("DOCH");
        QElapsedTimer t;
        t.start();
        double first = -1, all = -1;
        int pages = 0;
        hd::ui::reportUi().showPreview = [&](hd::ui::ZdPreview& w) {
            QObject::connect(&w, &hd::ui::ZdPreview::firstPageShown, &w,
                             [&] { first = t.nsecsElapsed() / 1e9; });
            w.finishRendering();
            all = t.nsecsElapsed() / 1e9;
            pages = w.pageCount();
        };
        int nTotpage = -1;
        hd::ui::xReport2(s, hd::ui::kOutPreviewWindow, "rpbench", 0, 0, {}, nTotpage);
        state.counters["first_page_s"] = first;
        state.counters["all_pages_s"] = all;
        state.counters["pages"] = pages;
        std::printf("preview of %lld rows over a cursor, %s: first page %.2f s, all %d pages %.2f s\n", n,
                    printsCount ? "the layout prints the count" : "no count printed", first, pages, all);
        std::fflush(stdout);
    }
    hd::ui::reportUi() = {};
}
BENCHMARK(BM_PreviewOverCursor)
    ->Args({100'000, 1})
    ->Args({100'000, 0})
    ->Args({1'000'000, 1})
    ->Args({1'000'000, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
