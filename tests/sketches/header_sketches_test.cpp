// The usage examples at the top of the headers, as they stand: a rule's outcome shown by its window,
// long work off the window's thread, a claim between stations, a report's progress and a touch
// list. Each marked region is the text of the place it names (scripts/sketches.py checks it).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QVariantList>
#include <atomic>
#include <fstream>
#include <string>
#include <vector>

#include "../core/site.h"
#include "core/by_dates.h"
#include "core/named/advanced.h"
#include "core/outcome.h"
#include "core/task.h"
#include "platform/db/claims.h"
#include "platform/report/cursor_source.h"
#include "platform/report/layout.h"
#include "platform/report/outputs.h"
#include "platform/text/import_file.h"
#include "schema/schema.h"
#include "settings/setting_place.h"
#include "support/pdf_read.h"
#include "support/tempdir.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/stdforms.h"
#include "ui/grids/listgrid.h"
#include "ui/reports/report_dispatch.h"
#include "ui/reports/report_progress.h"
#include "visits/desk_vars.h"

namespace hd {
namespace {

// ---------------------------------------------------------------- a rule's outcome

struct Line {
    std::string code;
};

class LineWindow {
public:
    Line line;
    int saved = 0;
    void saveClick();

private:
    void save(const Line&) { ++saved; }
};

// clang-format off
// sketch: src/core/outcome.h
core::Outcome checkLine(const Line& l) {
    if (l.code.empty()) return core::Outcome::info("科目代號不可為空白!", "itemno");
    return {};
}
void LineWindow::saveClick() {  // the window that asked shows what the rule says
    if (const core::Outcome o = checkLine(line)) { ui::showOutcome(o); return; }
    save(line);
}
// end sketch
// clang-format on

TEST(Sketches, TheWindowShowsWhatItsRuleSaysAndGoesOnWithoutIt) {
    hdtest::StartedSite site;
    LineWindow w;
    w.saveClick();
    EXPECT_EQ(site.lastText(), "科目代號不可為空白!");
    EXPECT_EQ(w.saved, 0);
    w.line.code = "1101";
    w.saveClick();
    EXPECT_EQ(w.saved, 1);
    EXPECT_EQ(site.drawer.asked.size(), 1u);
}

// ---------------------------------------------------------------- long work

// What the example's work does: an exchange that stops when it is cancelled.
std::string post(const std::string& request, const std::atomic<bool>* cancelled) {
    return cancelled->load() ? std::string() : "ok " + request;
}

std::string upload(const std::string& request, long long n, long long total) {
    // clang-format off
    // sketch: src/core/task.h
    core::Task task("上傳資料處理");              // one window for the whole run
    task.progress(n, total);                       // on the window's thread between calls
    std::string reply;
    if (!task.run([&](core::TaskControl& t) {      // on a worker thread
            reply = post(request, t.cancelFlag());
        }))
        return {};                                 // the user cancelled
    // end sketch
    // clang-format on
    return reply;
}

TEST(Sketches, LongWorkRunsOffTheWindowsThreadAndHandsItsResultBack) {
    EXPECT_EQ(upload("day 2025-03-07", 0, 1), "ok day 2025-03-07");
}

// ---------------------------------------------------------------- a claim

const core::Outcome refusedAsTaken = core::Outcome::info("另一台收銀機正在處理!");

core::Outcome bill(db::Database& d, const std::string& name, int& worked) {
    const auto holdersWork = [&](db::Database&) { ++worked; };
    // clang-format off
    // sketch: src/platform/db/claims.h
    if (db::takeClaim(d, name)) return refusedAsTaken;  // another station holds it
    holdersWork(d);
    db::dropClaim(d, name);                             // or the process ends
    // end sketch
    // clang-format on
    return {};
}

TEST(Sketches, AClaimRefusesASecondStationUntilItsHolderDropsIt) {
    hdtest::StartedSite site;
    auto other = db::Database::open(site.data().path(), schema::catalogue());
    ASSERT_FALSE(db::takeClaim(*other, "BILLING:M1"));
    int worked = 0;
    EXPECT_EQ(bill(site.data(), "BILLING:M1", worked), refusedAsTaken);
    EXPECT_TRUE(db::claimHeld(site.data(), "BILLING:M1"));
    db::dropClaim(*other, "BILLING:M1");
    EXPECT_FALSE(bill(site.data(), "BILLING:M1", worked));
    EXPECT_EQ(worked, 1);
    EXPECT_FALSE(db::claimHeld(*other, "BILLING:M1"));
}

// ---------------------------------------------------------------- an import file

struct Row {
    std::string no, name;
};
Row rowOf(const importfile::CsvRecord& r) {
    return {r.at(1), r.at(2)};
}

core::Outcome importList(const std::string& path, std::vector<Row>& kept) {
    const auto keep = [&](std::vector<Row> rows) { kept = std::move(rows); };
    // clang-format off
    // sketch: src/platform/text/import_file.h
    importfile::TextLines file;
    if (!file.open(path, importfile::kListFileCap))
        return core::Outcome::info(importfile::message(*file.refusal()));
    importfile::CsvReader csv(file, 100);  // no field keeps more than 100 characters
    std::vector<Row> rows;
    for (importfile::CsvRecord r; csv.next(r);) rows.push_back(rowOf(r));
    if (csv.refusal()) return core::Outcome::info(importfile::message(*csv.refusal()));  // nothing is kept
    keep(std::move(rows));
    return core::Outcome();
    // end sketch
    // clang-format on
}

TEST(Sketches, AnImportKeepsTheWholeFileOrNothingOfIt) {
    hdtest::TempDir dir;
    const auto write = [&](const char* name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << "\xEF\xBB\xBF" << text;
        return (dir / name).string();
    };
    std::vector<Row> kept;
    EXPECT_FALSE(importList(write("good.csv", "A001,紅茶\nA002,\"綠,茶\"\n"), kept));
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1].name, "綠,茶");
    kept.clear();
    EXPECT_TRUE(importList(write("bad.csv", "A001,紅茶\nA002,\"綠\"茶\n"), kept));
    EXPECT_TRUE(kept.empty());
    EXPECT_TRUE(importList((dir / "none.csv").string(), kept));
}

// ---------------------------------------------------------------- what the cashier hands a window

QVariant openedByName(const QVariantList& args) {
    const auto workOn = [](visits::DeskVars& v) { v.lcNowctm = "M001"; };
    // clang-format off
    // sketch: src/visits/desk_vars.h
    visits::DeskVars v = visits::deskVars(args.value(0));   // in the window's opener
    workOn(v);                                               // the window works on v
    return visits::toVariant(v);
    // end sketch
    // clang-format on
}

TEST(Sketches, AVisitWindowAnswersTheCashiersVariablesWithItsChanges) {
    visits::DeskVars sent;
    sent.lcFrontmk = "1";
    const visits::DeskVars back = visits::deskVars(openedByName({visits::toVariant(sent)}));
    EXPECT_EQ(back.lcFrontmk, "1");
    EXPECT_EQ(back.lcNowctm, "M001");
}

// ---------------------------------------------------------------- totals a date at a time

// Each station's and desk's sales of every day of a range, summed, as the caller reads them back.
std::vector<std::string> totalsOf(db::Database& db, const Date& from, const Date& to) {
    const db::Sql perDay(R"(SELECT "stno", "deskno", SUM("amount") FROM "OUTP"
                            WHERE "_del" = 0 AND "tradedate" = ? GROUP BY "stno", "deskno")");
    const db::SqlParams params;
    const std::vector<db::FieldDef> groups{
        {"stno", db::C(10)}, {"deskno", db::C(10)}, {"amount", db::N(14, 4)}};
    std::vector<std::string> read;
    const auto readTotals = [&](db::Database& d, const std::string& work) {
        d.query(db::Sql("SELECT stno, deskno, amount FROM ") + db::DataSession(d).ident(work) +
                    db::Sql(" ORDER BY stno, deskno"),
                {}, [&](const db::RowReader& r) {
                    read.push_back(r.text(0) + " " + r.text(1) + " " +
                                   Decimal::fromDouble(r.real(2), 0).toString());
                    return true;
                });
    };
    core::Task("日期統計").run([&](core::TaskControl& task) {
        // clang-format off
        // sketch: src/core/by_dates.h
        core::DateTotals q{"OUTP", perDay, params, groups, 2, {false}};
        const std::string work = core::totalByDates(db, q, from, to, &task);  // a work table of `db`
        readTotals(db, work);                                                   // read it, then drop it
        db.dropWorkTable(work);
        // end sketch
        // clang-format on
    });
    return read;
}

TEST(Sketches, TotalsByDatesSumEachGroupOverTheDaysOfTheRange) {
    hdtest::StartedSite site;
    site.data().execute(hdtest::sql(R"(INSERT INTO "OUTP" ("tradeno", "tradedate", "stno", "deskno", "amount")
        VALUES ('S1', '2025-03-06', 'A', 'D1', 100), ('S2', '2025-03-07', 'A', 'D1', 50),
               ('S3', '2025-03-07', 'A', 'D2', 30), ('S4', '2025-03-08', 'A', 'D1', 7))"));
    EXPECT_EQ(totalsOf(site.data(), *Date::fromIso("2025-03-06"), *Date::fromIso("2025-03-07")),
              (std::vector<std::string>{"A D1 150", "A D2 30"}));
}

// ---------------------------------------------------------------- where a setting is made

TEST(Sketches, AMessageNamesWhereItsSettingIsMade) {
    hdtest::StartedSite site;
    using settings::withSettingPlace;
    namespace named = settings::named;
    const core::Outcome said =
        // clang-format off
        // sketch: src/settings/setting_place.h:2
        withSettingPlace(core::Outcome::info("空白發票轉出路徑不能為空,請檢查參數"), named::einvoiceBlankFolder)
        // 空白發票轉出路徑不能為空,請檢查參數
        // 設定位置:進階參數 → 電子發票 → [09]電子發票採財政部格式匯出路徑「空白字軌(E0402)」
        // end sketch
        // clang-format on
        ;
    EXPECT_EQ(said.message,
              "空白發票轉出路徑不能為空,請檢查參數\n"
              "設定位置:進階參數 → 電子發票 → [09]電子發票採財政部格式匯出路徑「空白字軌(E0402)」");
}

// ---------------------------------------------------------------- a report into a PDF

struct DayReport {
    QDate from{2025, 3, 1}, to{2025, 3, 31};
    std::vector<std::string> said;
    void show(const QString& text) { said.push_back(text.toStdString()); }
    void write(const QString& rptFolder, db::Cursor& cursor, const QString& pdfPath) {
        // clang-format off
        // sketch: src/platform/report/outputs.h
        auto parsed = hd::report::loadLayout(hd::report::findLayout(rptFolder, "rpdayinout"));
        if (!parsed.ok()) return show(parsed.errorText());
        hd::report::CursorRowSource rows(cursor);
        hd::report::RenderOptions options;
        options.values = {{"ldBdate", from}, {"ldEdate", to}};  // the values the layout names
        auto r = hd::report::writePdf(*parsed.layout, rows, pdfPath, options);
        if (!r.ok) show(r.error);
        // end sketch
        // clang-format on
    }
};

TEST(Sketches, AReportIsWrittenIntoAPdfOverACursorsRows) {
    hdtest::StartedSite site;
    site.data().execute(hdtest::sql(R"(INSERT INTO "MINDATA" ("midkey", "ctmno", "indate", "useqty") VALUES
        ('A', 'M001', '2025-03-01', 90), ('B', 'M002', '2025-03-01', 30))"));
    db::DataSession s(site.data());
    s.query(R"(SELECT *, '' AS "ctmname", '' AS "goodname", "useqty" / 60.0 AS "useqty2" FROM "MINDATA")", {},
            "_rows");
    const QString pdf = QString::fromStdString((site.dir / "day.pdf").string());
    DayReport w;
    w.write(ui::reportFolder(), s.at("_rows"), pdf);
    EXPECT_TRUE(w.said.empty()) << w.said.front();
    const QString text = hdtest::pdfLayoutText(pdf);
    EXPECT_TRUE(text.contains("M001") && text.contains("M002")) << text.toStdString();
    EXPECT_TRUE(text.contains("2025/03/01")) << text.toStdString();

    w.write(ui::reportFolder(), s.at("_rows"),
            QString::fromStdString((site.dir / "no" / "day.pdf").string()));
    EXPECT_EQ(w.said.size(), 1u);  // a file that cannot be written is said
}

}  // namespace

// ---------------------------------------------------------------- report progress and a list

namespace ui {
namespace {

[[maybe_unused]] bool exportPdf(const report::Layout& layout, report::RowSource& rows, const QString& path,
                                const report::Values& values, const report::PageRange& range) {
    // clang-format off
    // sketch: src/ui/reports/report_progress.h
    ReportProgress progress(tr2("C報表資料整理中,請稍後!....",
                                "CReport data compilation, please wait!...."));
    auto r = report::writePdf(layout, rows, path, {values, range, 5000, progress.callback()});
    if (r.cancelled) return false;  // the user cancelled: nothing is said, nothing is left
    // end sketch
    // clang-format on
    return r.ok;
}

// A window that offers the words of a list to tap.
class WordsWindow : public StdForms {
public:
    explicit WordsWindow(QWidget* box) : StdForms("words") {
        session().use("WORDSET8_TV", "wordset8_tv");
        // clang-format off
        // sketch: src/ui/grids/listgrid.h
        auto* g = new ListGrid(box, "grid1");
        g->bind(session(), "wordset8_tv",
                {{.header = "", .field = "wdname1", .width = 90, .align = Qt::AlignCenter}});
        g->setHeaderShown(false);
        connect(g, &ListGrid::cellClicked, this,
                [this, g](int row, int col) { pick(g->cellText(row, col)); });
        // end sketch
        // clang-format on
    }
    QString picked;

private:
    void pick(const QString& word) { picked = word; }
};

TEST(Sketches, ATouchListReportsTheWordTapped) {
    hdtest::StartedSite site;
    site.data().execute(
        hdtest::sql(R"(INSERT INTO "WORDSET8" ("wdname1", "line_no") VALUES ('紅茶', 1), ('綠茶', 2))"));
    QWidget box;
    WordsWindow w(&box);
    auto* g = box.findChild<ListGrid*>("grid1");
    ASSERT_NE(g, nullptr);
    emit g->cellClicked(1, 0);
    EXPECT_EQ(w.picked, "綠茶");
}

// A list whose window acts on the chosen row: the row drawn as current, shown in the window's box.
class ChosenWindow : public StdForms {
public:
    ListGrid* list;
    QLineEdit* chosenBox;
    ChosenWindow() : StdForms("chosen") {
        session().use("OUTP", "outp");
        list = new ListGrid(Form1(), "grid1");
        list->bind(session(), "outp", {{.header = "銷貨單號", .field = "tradeno", .width = 200}});
        chosenBox = new QLineEdit(Form1());
        // clang-format off
        // sketch: src/ui/grids/showgrid.h
        ui::followChosenRow(*list, this, [this](db::Cursor* row) {
            chosenBox->setText(row ? QString::fromStdString(row->str("tradeno")) : QString());
        });
        // end sketch
        // clang-format on
    }
};

TEST(Sketches, AWindowShowsTheRowDrawnAsChosen) {
    hdtest::StartedSite site;
    site.data().execute(hdtest::sql(R"(INSERT INTO "OUTP" ("tradeno") VALUES ('A1'), ('A2'))"));
    ChosenWindow w;
    w.list->reload();
    w.list->setCurrent(1);
    EXPECT_EQ(w.chosenBox->text(), "A2");
    w.list->clearCurrentRow();
    EXPECT_EQ(w.chosenBox->text(), "");
}

// A goods flag its module keeps shut: drawn disabled, a tap naming the switch.
TEST(Sketches, AControlASettingShutsSaysWhichSettingOpensIt) {
    hdtest::StartedSite site;
    QWidget window;
    auto* tickmark = new QCheckBox("票券", &window);
    // clang-format off
    // sketch: src/ui/controls/controls.h
    ui::shutBySetting(*tickmark, settings::ticketWizard(),
                      settings::moduleOffNotice("票券模組", settings::named::ticketWizard).message);
    // end sketch
    // clang-format on
    EXPECT_FALSE(tickmark->isEnabled());
    EXPECT_NE(tickmark->toolTip().toStdString().find("票券精靈"), std::string::npos);
}

}  // namespace
}  // namespace ui
}  // namespace hd
