// The usage examples of the panels and boxes windows put together: a number box's places, a range
// selector, a line panel's detail bar, the database maintenance panel, a report window over a work
// table, the operator console and the photo capture. Each marked region is the text of the place it
// names (scripts/sketches.py checks it).
#include <gtest/gtest.h>

#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "../core/site.h"
#include "invoices/sale_data.h"
#include "ui/controls/controls.h"
#include "ui/controls/range_selectors.h"
#include "ui/controls/shown_decimals.h"
#include "ui/dialogs/zdtool.h"
#include "ui/forms/stdforms.h"
#include "ui/forms/window_table.h"
#include "ui/grids/detail_bar.h"
#include "ui/grids/listgrid.h"
#include "ui/grids/xbrowse.h"
#include "ui/maintenance/gendbc.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/report_window.h"

namespace hd {
namespace {

struct PayBox {
    ui::STextBox* text1;
};

// A document window's parts: a paid amount, a range of business days and a line panel.
class PartsWindow : public ui::StdForms {
public:
    PayBox* cashpay = new PayBox{new ui::STextBox(Form1(), "cashpay")};
    ui::PChoiceX* range = nullptr;
    ui::DetailBar* detailBar = nullptr;
    ui::Gendbc* maintenance = nullptr;
    std::vector<std::string> steps;

    PartsWindow() : StdForms("parts") {
        // clang-format off
        // sketch: src/ui/controls/shown_decimals.h
        ui::showDecimals(cashpay->text1, [] { return invoices::decimalsInForce().amount; });
        // end sketch
        // sketch: src/ui/controls/range_selectors.h
        auto* r = new ui::PChoiceX(Form1());            // pchoice_x1
        r->Slabel1->setCaption("營業日期 從");
        for (auto* b : {r->xbeginno, r->xendno}) b->pdispkey = "tradedate";   // of outp (pdispselect)
        r->xbeginno->pdispvalue = 1;  r->xendno->pdispvalue = 2;   // presets from MIN/MAX of outp.tradedate
        // end sketch
        // clang-format on
        range = r;
        auto* grid = new ui::XBrowse(Form1());
        // clang-format off
        // sketch: src/ui/grids/detail_bar.h
        detailBar = new ui::DetailBar(Form1(), grid, {[this] { deleteLine(); }, [this] { copyLine(); },
                                                      [this] { insertLine(); }, [this] { closePanel(); }});
        // end sketch
        // sketch: src/ui/maintenance/gendbc.h
        auto* p = new ui::Gendbc(Form1());   // gendbc1
        p->ptablecount = 3;
        p->pTablelist = [](ui::Gendbc& g) { g.cDbcname = "LQ"; g.cTables = {"CTM", "GOODS", "OUTP"}; };
        // end sketch
        // clang-format on
        maintenance = p;
    }
    ~PartsWindow() override { delete cashpay; }

private:
    void deleteLine() { steps.push_back("delete"); }
    void copyLine() { steps.push_back("copy"); }
    void insertLine() { steps.push_back("insert"); }
    void closePanel() { steps.push_back("close"); }
};

TEST(Sketches, AWindowsPartsTakeTheSitesPlacesItsRangeAndItsOwnSteps) {
    hdtest::StartedSite site;
    core::globals().flags.setNmark("", 252, 1, "2");  // amounts with two places
    site.data().execute(hdtest::sql(
        R"(INSERT INTO "OUTP" ("tradeno", "tradedate") VALUES ('A1', '2025-03-09'), ('A2', '2025-03-01'),
            ('A3', '2025-03-05'))"));
    PartsWindow w;
    EXPECT_EQ(invoices::decimalsInForce().amount, 2);
    EXPECT_EQ(ui::shownDecimals(w.cashpay->text1, 4), 2);  // the site's, not the field's own

    w.range->initControl();  // as the window opens
    EXPECT_EQ(w.range->Slabel1->caption(), "營業日期 從");
    const QString first = w.range->xbeginno->text(), last = w.range->xendno->text();
    EXPECT_TRUE(first.contains("03") && first.contains("01")) << first.toStdString();
    EXPECT_TRUE(last.contains("03") && last.contains("09")) << last.toStdString();

    for (const char* b : {"dellinebtn", "copylinebtn", "insertlinebtn", "closepanelbtn"})
        w.detailBar->button(b)->click();
    EXPECT_EQ(w.steps, (std::vector<std::string>{"delete", "copy", "insert", "close"}));

    w.maintenance->pTablelist(*w.maintenance);
    EXPECT_EQ(w.maintenance->cTables, (QStringList{"CTM", "GOODS", "OUTP"}));
}

// A report window over a work table of its own, with its two rows of pictures.
class CashReport : public ui::StdForms {
public:
    QString pgridalias;
    ui::ListGrid* list = new ui::ListGrid(Form1());
    ui::PrtSeter* prtseter = new ui::PrtSeter(Form1());
    report::Values vars;
    int loads = 0;

    CashReport() : StdForms("pcashd") {
        const std::vector<std::string> fields = {"tradeno C(10)", "amount N(14,2)"};
        auto* lay = new QGridLayout(Form1());
        // clang-format off
        // sketch: src/ui/reports/report_window.h
        const ui::ReportWork work(session(), fields);      // made with the window
        pgridalias = work.alias;                          // ~window: ui::eraseReportWork(session(), pgridalias)
        lay->addLayout(ui::reportPictures(*this, list, prtseter,
                                          {{"iload", "資料代入", [this] { loadClick(); }},
                                           {"iclear", "清除", [this] { clearClick(); }},
                                           "pcashd"}), 5, 0, 1, 4);
        prtseter->runbtn = [this](int k, int b, int e, const QString& x) {
            ui::printReportWork(*this, pgridalias, list, k, "rpcashd", b, e, x, vars);
        };
        // end sketch
        // clang-format on
    }
    ~CashReport() override { ui::eraseReportWork(session(), pgridalias); }

private:
    void loadClick() { ++loads; }
    void clearClick() { ui::clearReportWork(session(), pgridalias, list); }
};

TEST(Sketches, AReportWindowsWorkTableIsItsOwnAndAnEmptyOneIsNotPrinted) {
    hdtest::StartedSite site;
    CashReport w;
    ASSERT_TRUE(w.session().used(w.pgridalias.toStdString()));
    auto* load = w.Form1()->findChild<QPushButton*>("iload");
    ASSERT_NE(load, nullptr);
    load->click();
    EXPECT_EQ(w.loads, 1);
    w.prtseter->runbtn(1, 0, 0, {});
    EXPECT_EQ(site.lastText(), "明細無資料");
}

// Only compiled: the console and the capture window open modally.
[[maybe_unused]] bool runConsole() {
    // clang-format off
    // sketch: src/ui/dialogs/zdtool.h
    ui::Zdtool w;
    w.run();   // sign-in, then the menu until '0' (or an empty name in B, an empty server in J)
    // end sketch
    // clang-format on
    return true;
}

class MemberWindow : public ui::StdForms {
public:
    MemberWindow() : StdForms("ctm") {}
    QString capture() {
        // clang-format off
        // sketch: src/members/capture.h
        QString path = ui::openWindow("getcam2", this, {QString("_k3j2h1a0b")}).toString();
        // end sketch
        // clang-format on
        return path;
    }
};
[[maybe_unused]] QString capturePhoto(MemberWindow& w) {
    return w.capture();
}

}  // namespace
}  // namespace hd
