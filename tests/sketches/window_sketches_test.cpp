// The window examples as the documents show them: a subsystem's window table, a maintenance window
// over one table and a report window's print bar, built offscreen on a started working folder. Each
// marked region is the text of the place it names (scripts/sketches.py checks it).
#include <gtest/gtest.h>

#include <QDate>
#include <QPushButton>
#include <QTabWidget>
#include <QVariant>

#include "../core/site.h"
#include "core/rights.h"
#include "inventory/goods.h"
#include "ui/controls/controls.h"
#include "ui/controls/keyfields.h"
#include "ui/controls/tab_rows.h"
#include "ui/forms/cmdmenu.h"
#include "ui/forms/fpointer.h"
#include "ui/forms/function_bar.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/stdforms.h"
#include "ui/forms/touchbar.h"
#include "ui/forms/window_table.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/report_dispatch.h"
#include "ui/reports/zdpreview.h"

namespace hd::inventory::sketch {

// clang-format off
// sketch: docs/architecture.md#the-window-table
void registerWindows() {
    ui::registerWindow("goods", "品項檔", [](QWidget* parent, const QVariantList&) {
        if (!ui::checkRight(core::FunRight::Goods)) return QVariant();  // the front-desk right first
        Goods w(parent);
        w.run();            // a window that answers something returns it (pkeyvalue)
        return QVariant();
    });
}
// end sketch
// clang-format on

}  // namespace hd::inventory::sketch

namespace {

// clang-format off
// sketch: docs/architecture.md#a-maintenance-window
class SupWindow : public hd::ui::StdForms {
public:
    SupWindow() : StdForms("supplier") {
        setWindowTitle("廠商資料");
        session().use("SUP").setBuffering(hd::db::Buffering::Row);
        auto* bar = new hd::ui::CmdMenu(Form1());   // object name cmdmenu1
        bar->ptablename = "sup";
        bar->pitemtables = {};                      // a single table
        bar->pmainfield = "supno";
        auto* nav = new hd::ui::FPointer(Form1());  // fpointer1
        nav->ptablename = "sup";
        nav->pmainkey = "supno";
        auto* key = new hd::ui::FGetKey(Form1(), "fgetkey1", "廠商代號");  // Form1.fgetkey1.text1
        key->text1->bind("sup.supno");
        auto* name = new hd::ui::GetKey(Form1(), "supname", "廠商名稱");   // each box bound to "sup.<field>"
        name->bind("sup.supname");
    }
};
// end sketch
// clang-format on

// A report of the visits that entered in a range of days.
class VisitsReport : public hd::ui::StdForms {
public:
    QDate from{2025, 3, 1}, to{2025, 3, 31};  // what the window's range boxes hold

    VisitsReport() : StdForms("pdayinout") {
        // clang-format off
        // sketch: docs/architecture.md#a-report-window, src/ui/reports/prtseter.h
        auto* bar = new hd::ui::PrtSeter(Form1());  // prtseter1
        bar->runbtn = [this](int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) {
            // range(): the first and last day as the engine stores a date (Database::fieldValue)
            session().query(R"(SELECT * FROM "MINDATA" WHERE "_del" = 0 AND "indate" BETWEEN ? AND ?)",
                            range(), "_rows");
            int nTotpage = -1;  // count the pages
            hd::ui::xReport2(session(), lnPrint, "rpdayinout", lnBpageno, lnEpageno, lcXr2exp_prg, nTotpage,
                             {{"ldBdate", from}, {"ldEdate", to}});
        };
        // end sketch
        // clang-format on
    }

    // The dispatch over rows the window selected before (a query run on another press).
    void print(int lnPrint, int lnBpageno = 0, int lnEpageno = 0, const QString& lcXr2exp_prg = {}) {
        // The layout also shows the member's and goods' names (blank here) and the hours of a stay.
        session().query(
            R"(SELECT *, '' AS "ctmname", '' AS "goodname", "useqty" / 60.0 AS "useqty2" FROM "MINDATA"
                           WHERE "_del" = 0 AND "indate" BETWEEN ? AND ?)",
            range(), "_rows");
        session().select("sup");
        // clang-format off
        // sketch: src/ui/reports/report_dispatch.h
        int nTotpage = -1;                 // count the pages (string 1 position 112 may override)
        session().select("_rows");         // the rows the window's query made
        hd::ui::xReport2(session(), lnPrint, "rpdayinout", lnBpageno, lnEpageno, lcXr2exp_prg, nTotpage,
                         {{"ldBdate", from}, {"ldEdate", to}});
        // end sketch
        // clang-format on
    }

private:
    hd::db::SqlParams range() {
        const hd::db::Database& db = session().db();
        const auto day = [&](const QDate& d) {
            return db.fieldValue("MINDATA", "indate",
                                 hd::db::Value(*hd::Date::fromIso(d.toString(Qt::ISODate).toStdString())));
        };
        return {day(from), day(to)};
    }
};

TEST(Sketches, ASubsystemRegistersItsWindowsByName) {
    hd::ui::unregisterWindow("goods");
    hd::inventory::sketch::registerWindows();
    EXPECT_TRUE(hd::ui::windowRegistered("goods"));
    hd::ui::unregisterWindow("goods");
}

TEST(Sketches, AMaintenanceWindowBuildsItsBarsOverItsTable) {
    hdtest::StartedSite site;
    SupWindow w;
    auto* bar = w.Form1()->findChild<hd::ui::CmdMenu*>("cmdmenu1");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->pmainfield, "supno");
    EXPECT_NE(w.Form1()->findChild<hd::ui::FPointer*>("fpointer1"), nullptr);
    EXPECT_NE(w.Form1()->findChild<hd::ui::FGetKey*>("fgetkey1"), nullptr);
    EXPECT_TRUE(w.session().used("sup"));
}

TEST(Sketches, AReportHookSelectsItsRowsBeforeTheDispatch) {
    hdtest::StartedSite site;
    site.data().execute(hdtest::sql(R"(INSERT INTO "MINDATA" ("midkey", "indate") VALUES
        ('A', '2025-02-28'), ('B', '2025-03-01'), ('C', '2025-03-31'), ('D', '2025-04-01'))"));
    VisitsReport w;
    auto* bar = w.Form1()->findChild<hd::ui::PrtSeter*>("prtseter1");
    ASSERT_NE(bar, nullptr);
    bar->runbtn(0, 0, 0, {});  // kind 0: the dispatch outputs nothing
    ASSERT_TRUE(w.session().used("_rows"));
    EXPECT_EQ(w.session().at("_rows").recCount(), 2);
}

TEST(Sketches, TheDispatchPreviewsTheSelectedRowsWithTheWindowsValues) {
    hdtest::StartedSite site;
    site.data().execute(hdtest::sql(R"(INSERT INTO "MINDATA" ("midkey", "indate") VALUES
        ('A', '2025-02-28'), ('B', '2025-03-01'), ('C', '2025-03-31'))"));
    VisitsReport w;
    w.session().use("SUP", "sup");
    QString shownAlias;
    int pages = 0;
    hd::ui::reportUi().showPreview = [&](hd::ui::ZdPreview& p) {
        p.finishRendering();
        shownAlias = p.pworkalias;
        pages = p.pageCount();
        EXPECT_TRUE(p.renderError().isEmpty()) << p.renderError().toStdString();
    };
    w.print(hd::ui::kOutPreviewWindow);
    hd::ui::reportUi() = {};
    EXPECT_EQ(site.lastText(), "");
    EXPECT_EQ(shownAlias, "_rows");
    EXPECT_GE(pages, 1);
    EXPECT_EQ(w.session().selected(), "_rows");
    EXPECT_EQ(w.session().at("_rows").recno(), 1);  // left on its first row
}

}  // namespace

namespace hd {
namespace {

// The supplier window for a touch screen: its bars' pictures, its own picture, and pages of tabs.
class TouchSupWindow : public SupWindow {
public:
    int copied = 0;
    TouchSupWindow() {
        auto* bar = Form1()->findChild<ui::CmdMenu*>("cmdmenu1");
        auto* nav = Form1()->findChild<ui::FPointer*>("fpointer1");
        // clang-format off
        // sketch: src/ui/forms/touchbar.h
        auto* pics = new ui::TouchBar(Form1(), bar, nav);   // touchbar1
        // end sketch
        // sketch: src/ui/forms/function_bar.h
        auto* fun = new ui::FunctionBar(*this, "goods", "品項資料建立", Form1());   // funbar1
        fun->addPicture("copybtn", "拷貝", [this] { copyClick(); }, ui::FunctionBar::editing);
        // end sketch
        // clang-format on
        auto* pages = new QTabWidget(Form1());
        for (int i = 1; i <= 27; ++i) pages->addTab(new QWidget(pages), QString::number(i));
        // clang-format off
        // sketch: src/ui/controls/tab_rows.h
        auto* tabs = new ui::TabRows(Form1(), pages, 9);   // 27 pages: three rows of nine
        // end sketch
        // clang-format on
        (void)pics;
        (void)tabs;
    }

private:
    void copyClick() { ++copied; }
};

TEST(Sketches, ATouchWindowGetsItsBarsPicturesItsOwnAndRowsOfTabs) {
    hdtest::StartedSite site;
    TouchSupWindow w;
    auto* pics = w.Form1()->findChild<ui::TouchBar*>("touchbar1");
    ASSERT_NE(pics, nullptr);
    EXPECT_NE(pics->picture("inewbtn"), nullptr);
    EXPECT_NE(pics->picture("itopbtn"), nullptr);
    auto* fun = w.Form1()->findChild<ui::FunctionBar*>("funbar1");
    ASSERT_NE(fun, nullptr);
    EXPECT_NE(fun->findChild<QPushButton*>("copybtn"), nullptr);
    auto* tabs = w.Form1()->findChild<ui::TabRows*>("tabrows1");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->count(), 27);
    EXPECT_EQ(tabs->rowCount(), 3);
}

}  // namespace
}  // namespace hd
