// The goods and sale pickers in a caller's session on a real data file, tapped offscreen.
#include "cashier/pickers.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "../ui/window_env.h"
#include "cashier/sale_desk.h"
#include "fixture.h"
#include "ui/controls/controls.h"

using namespace hd;
using namespace hd::cashier;

namespace {

struct Pickers : hdtest::CashierSite {
    db::DataSession caller{data()};
    Pickers() {
        goods("T1", "計時一", 10, {{"tmark", int64_t{1}}});
        goods("T2", "計時停用", 10, {{"tmark", int64_t{1}}, {"stopmark", int64_t{1}}});
        goods("K1", "票券停用", 10, {{"tickmark", int64_t{1}}, {"stopmark", int64_t{1}}});
        goods("K2", "票券二", 10, {{"tickmark", int64_t{1}}});
        goods("N1", "一般", 10);
        member("M1", "王大明");
        exec(
            "INSERT INTO SALES (salesno, salesname, deptno) VALUES ('U01', '陳店長', 'D2'), ('U02', '林員', "
            "'D1')");
        exec(
            "INSERT INTO OUTP (tradeno, tradedate, ctmno, salesno, tamount, outmark) VALUES "
            "('A00001', '2025-03-01', 'M1', 'U01', 100, 0), ('A00002', '2025-03-02', '', 'U02', 50, 1)");
        SaleDesk::openTables(caller);  // CTM and SALES for the names
    }
    // The rows a picker lists, by its first column.
    static QStringList listed(ui::PickerForm& p) {
        QStringList out;
        for (int r = 0; r < p.showGrid()->model()->rowCount(); ++r)
            out << p.showGrid()
                       ->model()
                       ->data(p.showGrid()->model()->index(r, 0), Qt::DisplayRole)
                       .toString();
        return out;
    }
    static void tap(ui::PickerForm& p, int row, int col, bool twice = false) {
        ui::GridView* g = p.showGrid()->grid();
        const QPoint at = g->visualRect(g->model()->index(row, col)).center();
        // A double tap is a tap and a second press that the platform marks as the double.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
        if (twice && p.isVisible()) QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
    }
};

TEST(Pickers, GoodsPickersListTheirKinds) {
    Pickers s;
    hdtest::onModal<ui::SeekPicker>([](ui::SeekPicker& p) {
        EXPECT_EQ(Pickers::listed(p), (QStringList{"T1", "T2"}));  // from the first, stopped ones too
        EXPECT_EQ(p.windowTitle(), "品項選擇視窗");
        Pickers::tap(p, 1, 1);
    });
    EXPECT_EQ(seekgoodt(s.caller, "T2"), QString("T2").leftJustified(20));
    hdtest::onModal<ui::SeekPicker>([](ui::SeekPicker& p) {
        EXPECT_EQ(Pickers::listed(p), (QStringList{"K2"}));  // from the number passed
        p.sideButton("quitbtn")->click();
    });
    EXPECT_EQ(seekgood3(s.caller, "K2"), "");
    hdtest::onModal<ui::SeekPicker>([](ui::SeekPicker& p) {
        EXPECT_EQ(Pickers::listed(p), (QStringList{"K1", "K2"}));
        p.sideButton("okbtn")->click();
    });
    EXPECT_EQ(seekgood3(s.caller), QString("K1").leftJustified(20));
    EXPECT_EQ(s.caller.selected(), "outp_v");  // the caller's selection is back
}

TEST(Pickers, SalesPickedByTheNumberOrADoubleTap) {
    Pickers s;
    hdtest::onModal<ui::SeekPicker>([](ui::SeekPicker& p) {
        EXPECT_EQ(Pickers::listed(p), (QStringList{"A00001", "A00002"}));  // a voided sale too
        auto* m = p.showGrid()->model();
        EXPECT_EQ(m->data(m->index(0, 2), Qt::DisplayRole).toString(), "王大明");
        EXPECT_EQ(m->data(m->index(0, 4), Qt::DisplayRole).toString(), "陳店長");
        EXPECT_EQ(m->data(m->index(1, 2), Qt::DisplayRole).toString(), "");
        Pickers::tap(p, 1, 2);  // a single tap on the name only moves
        EXPECT_TRUE(p.isVisible());
        EXPECT_EQ(p.showGrid()->currentRow(), 1);
        Pickers::tap(p, 0, 3, true);  // a double tap on another row picks that row
    });
    EXPECT_EQ(seekoutp(s.caller), QString("A00001").leftJustified(10));
    hdtest::onModal<ui::SeekPicker>([](ui::SeekPicker& p) { Pickers::tap(p, 1, 0); });
    EXPECT_EQ(seekoutp(s.caller), QString("A00002").leftJustified(10));
    // A key past the last lists nothing; OK hands back a blank key.
    hdtest::onModal<ui::SeekPicker>([](ui::SeekPicker& p) {
        EXPECT_TRUE(Pickers::listed(p).isEmpty());
        p.sideButton("okbtn")->click();
    });
    EXPECT_TRUE(seekoutp(s.caller, "Z").trimmed().isEmpty());
}

TEST(Pickers, ResultListsOverTheCallersCursor) {
    Pickers s;
    s.caller.query("SELECT * FROM OUTP WHERE _del = 0 ORDER BY tradeno", {}, "sales_list");
    ui::CallerVar cTradeno{"cTradeno", QString("OLD")};
    hdtest::onModal<ui::LookPicker>([](ui::LookPicker& p) {
        EXPECT_EQ(Pickers::listed(p), (QStringList{"A00001", "A00002"}));
        EXPECT_FALSE(p.sideButton("topbtn")->isVisibleTo(&p));
        Pickers::tap(p, 1, 3);  // a single tap moves
        EXPECT_TRUE(p.isVisible());
        p.sideButton("quitbtn")->click();
    });
    EXPECT_EQ(lookoutp(s.caller, nullptr, &cTradeno), "");
    EXPECT_EQ(cTradeno.value.toString(), "");
    s.caller.select("sales_list");
    hdtest::onModal<ui::LookPicker>([](ui::LookPicker& p) { Pickers::tap(p, 1, 3, true); });
    EXPECT_EQ(lookoutp(s.caller, nullptr, &cTradeno).trimmed(), "A00002");
    EXPECT_EQ(cTradeno.value.toString().trimmed(), "A00002");

    s.caller.query("SELECT DISTINCT deptno FROM SALES WHERE _del = 0 AND deptno <> '' ORDER BY deptno", {},
                   "dept_list");
    hdtest::onModal<ui::LookPicker>([](ui::LookPicker& p) {
        EXPECT_EQ(Pickers::listed(p), (QStringList{"D1", "D2"}));
        Pickers::tap(p, 1, 0);
    });
    EXPECT_EQ(lookdept(s.caller).trimmed(), "D2");

    // By name, as key fields and callers open them.
    registerPickers();
    for (const char* n : {"seekgoodt", "seekgood3", "seekoutp", "lookoutp", "lookdept"})
        EXPECT_TRUE(ui::pickWindow(n)) << n;
}

}  // namespace
