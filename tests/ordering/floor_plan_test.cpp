// The floor plan over a real restaurant file, touched as a user would: a table opens the ordering
// form by name, a merge is picked and carried out, and in layout editing a table is moved and
// resized by dragging and its place saved, then seen by a second station's plan. Screenshots of
// both kinds of plan at 1024x768 into the build folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include "ordering/simple_table.h"
#include "ordering/split_form.h"
#include "ordering/table_layout.h"
#include "table_fixture.h"
#include "ui/forms/window_table.h"

using namespace hd;
using namespace hd::ordering;

namespace {

struct FloorPlanTest : ::testing::Test {
    hdtest::OrderSite site;
    std::vector<QVariantList> forms;
    void SetUp() override {
        site.flag("8", 369, "1");
        site.flag("7", 340, "1");
        site.flag("7", 350, "1");
        site.exec("INSERT INTO JVUSERMARK (logno, salesno) VALUES ('U01', 'S07')");
        site.exec("INSERT INTO RNAREA (areano, areaname, imaxno) VALUES ('A', '大廳', 9)");
        site.exec(
            "INSERT INTO RNTABLE (areano, pkno, line_no, tableno, tablename, nowcond, intime, inpeople, "
            "tamount, "
            "prncond, tbtype, tbcolor, tbwidth, tbHeight, tbleft, tbtop, usetime, tablebind, btableno) "
            "VALUES "
            "('A', 1, 1, 'A1', '窗邊', '', '', 0, 0, 0, 30, 0, 130, 100, 20, 20, 90, 0, ''), "
            "('A', 2, 2, 'A2', '', '用餐中', '11:20', 4, 1280, 1, 10, 0, 130, 100, 180, 20, 90, 0, ''), "
            "('A', 3, 3, 'A3', '', '待結帳', '10:00', 2, 560, 1, 10, 0, 130, 100, 340, 20, 90, 0, ''), "
            "('A', 4, 4, 'A4', '', '已結帳', '', 3, 900, 0, 10, 0, 130, 100, 500, 20, 90, 0, ''), "
            "('A', 5, 5, 'A5', '', '保留中', '', 0, 0, 0, 99, 0, 130, 100, 20, 160, 90, 0, ''), "
            "('A', 6, 6, 'A6', '包廂', '', '', 0, 0, 0, 0, 12639424, 200, 100, 180, 160, 90, 0, ''), "
            "('A', 7, 7, 'A7', '', '用餐中', '11:40', 6, 2100, 0, 40, 0, 130, 100, 20, 300, 90, 1, ''), "
            "('A', 8, 8, 'A8', '', '用餐中', '11:40', 6, 2100, 0, 40, 0, 130, 100, 180, 300, 90, 1, 'A7'), "
            "('A', 9, 9, 'A9', '', '', '', 0, 0, 0, 50, 0, 130, 100, 340, 300, 90, 0, '')");
        ui::registerWindow("output4", "前台收銀", [this](QWidget*, const QVariantList& args) {
            forms.push_back(args);
            return QVariant();
        });
    }
    void TearDown() override { ui::unregisterWindow("output4"); }
    static void drag(QWidget* w, QPoint by) {
        const QPoint from = w->rect().center(), at = w->mapToGlobal(from);
        QMouseEvent press(QEvent::MouseButtonPress, from, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QMouseEvent move(QEvent::MouseMove, from + by, at + by, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, from + by, at + by, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    }
};

}  // namespace

TEST_F(FloorPlanTest, TablesByStateAndAPressOpensTheOrder) {
    FloorPlan plan(site.db(), FloorPlan::Kind::Tables);
    plan.setClock([] { return 12 * 3600; });
    plan.reload();
    plan.resize(1024, 768);
    plan.show();
    ASSERT_TRUE(plan.face(6));
    EXPECT_EQ(plan.face(6)->objectName(), "Tablebtn6");
    EXPECT_EQ(plan.face(6)->geometry(), QRect(180, 160, 200, 100));
    EXPECT_EQ(plan.button(2)->tbinpno, "4人$1280");
    EXPECT_EQ(plan.button(3)->barWidth, 173);  // 120 of 90 minutes: past the table's width
    EXPECT_TRUE(plan.button(3)->notelight);
    EXPECT_EQ(plan.button(6)->fill, 12639424);
    EXPECT_TRUE(plan.timer()->isActive());
    plan.grab().save("table_plan.png");

    auto* addMode = plan.findChild<QPushButton*>("paddmode");
    addMode->click();
    plan.face(1)->click();
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0].value(2).toString(), "A1");
    EXPECT_EQ(forms[0].value(5).toString(), "S07");
    EXPECT_TRUE(forms[0].value(6).toBool());
    EXPECT_FALSE(addMode->isChecked());                       // handed over once
    EXPECT_FALSE(plan.findChild<QPushButton*>("stextbox1"));  // a local file keeps no pay lock
    EXPECT_TRUE(plan.timer()->isActive());

    // A merge picked on the plan and carried out by its 執行 button.
    plan.findChild<QPushButton*>("cmd5")->click();
    plan.face(1)->click();
    plan.face(9)->click();
    EXPECT_EQ(plan.button(9)->outline, Outline::Partner);
    plan.findChild<QPushButton*>("execbtn_run")->click();
    EXPECT_EQ(site.text("SELECT btableno FROM RNTABLE WHERE tableno = 'A9'"), "A1");
    EXPECT_EQ(plan.command().pcmdtype, kOpenOrder);
    EXPECT_EQ(plan.button(9)->outline, Outline::None);
}

TEST_F(FloorPlanTest, LayoutEditingMovesResizesAndSavesPlaces) {
    FloorPlan plan(site.db(), FloorPlan::Kind::Tables);
    plan.resize(1024, 768);
    plan.show();
    plan.findChild<QPushButton*>("editbtn")->click();
    EXPECT_FALSE(plan.timer()->isActive());
    plan.face(6)->click();
    EXPECT_EQ(plan.layoutBox(7)->text(), "A6");
    EXPECT_EQ(plan.layoutBox(3)->text(), "200");
    EXPECT_EQ(plan.button(6)->outline, Outline::LayoutPick);
    EXPECT_TRUE(forms.empty());  // editing opens no order

    plan.findChild<QPushButton*>("movebtn")->click();
    drag(plan.face(6), {40, 250});
    EXPECT_EQ(plan.face(6)->geometry().topLeft(), QPoint(220, 410));
    EXPECT_EQ(plan.layoutBox(10)->text(), "220");
    plan.findChild<QPushButton*>("sizebtn")->click();
    drag(plan.face(1), {30, -20});
    EXPECT_EQ(plan.face(1)->size(), QSize(160, 80));
    plan.face(2)->click();  // a press while resizing picks nothing
    EXPECT_EQ(plan.button(2)->outline, Outline::None);
    // Nothing is stored before the save.
    EXPECT_EQ(site.text("SELECT tbleft || ',' || tbtop FROM RNTABLE WHERE tableno = 'A6'"), "180,160");
    ASSERT_TRUE(plan.saveLayout());
    EXPECT_EQ(site.lastText(), "桌位版面已存檔!");
    plan.grab().save("table_plan_editing.png");

    // The picked table's typed fields: a new name and colour; a number taken or a table in use
    // is refused.
    plan.findChild<QPushButton*>("sizebtn")->click();  // off again: a press picks
    plan.face(6)->click();
    plan.layoutBox(8)->setText("大包廂");
    plan.layoutBox(5)->setText("16777215");
    ASSERT_TRUE(plan.saveLayout());
    EXPECT_EQ(site.text("SELECT tablename || '|' || tbcolor FROM RNTABLE WHERE pkno = 6"), "大包廂|16777215");
    EXPECT_EQ(plan.button(6)->caption, "A6大包廂");
    plan.layoutBox(7)->setText("A1");
    EXPECT_FALSE(plan.saveLayout());
    EXPECT_EQ(site.lastText(), "桌號A1已存在,請重新輸入");
    plan.face(2)->click();
    plan.layoutBox(7)->setText("A22");
    EXPECT_FALSE(plan.saveLayout());
    EXPECT_EQ(site.lastText(), "本桌使用中,無法更改桌號");
    EXPECT_EQ(site.number("SELECT COUNT(*) FROM RNTABLE WHERE tableno IN ('A1', 'A2')"), 2);

    // Another station's plan draws the saved places.
    FloorPlan other(site.db(), FloorPlan::Kind::Tables);
    EXPECT_EQ(other.face(6)->geometry(), QRect(220, 410, 200, 100));
    EXPECT_EQ(other.face(1)->geometry(), QRect(20, 20, 160, 80));
    // At its refresh a plan follows what another station changed: a table moved, one gone.
    ASSERT_TRUE(saveTablePlaces(site.db(), "A", {{9, 600, 700, 130, 100}}));
    site.exec("UPDATE RNTABLE SET _del = 1 WHERE tableno = 'A8'");
    other.reload();
    EXPECT_EQ(other.face(9)->geometry().topLeft(), QPoint(700, 600));
    EXPECT_FALSE(other.face(8));
}

TEST_F(FloorPlanTest, SimplePlanOfSlots) {
    site.exec(
        "INSERT INTO ZDRNTABLE (areano, usetime, tabno1, tabno2, ttime2, tmqty2, tamo2, tabno3, ttime3, "
        "tmqty3, "
        "btrem3, tabno4, tabcolor4, tabno5, tabno6, tabno7, tabno8) VALUES ('B', 60, 'B1', 'B2', '11:30', 3, "
        "300, "
        "'B3', '11:30', 2, 'B2', 'B4', 12639424, 'B5', 'B6', 'B7', 'B8')");
    FloorPlan plan(site.db(), FloorPlan::Kind::Slots);
    plan.setClock([] { return 12 * 3600; });
    plan.reload();
    plan.resize(1024, 768);
    plan.show();
    ASSERT_TRUE(plan.face(8));
    EXPECT_FALSE(plan.face(9));
    EXPECT_FALSE(plan.findChild<QPushButton*>("cmd5"));  // no merge on the simple plan
    EXPECT_EQ(plan.button(3)->fill, plan.colours().comb);
    plan.grab().save("simple_table_plan.png");
    plan.face(3)->click();
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0].value(2).toString(), "B2");  // the main table's order
}

TEST_F(FloorPlanTest, TheSplitFormLaysThePartsInTheTablesPlace) {
    // The form as the plan opens it, answered by its own buttons.
    QVariantList asked;
    ui::registerWindow("sptable", "拆桌", [&](QWidget* parent, const QVariantList& args) {
        asked = args;
        Sptable w(args, parent);
        w.resize(1024, 768);
        w.findChild<QPushButton*>("count3")->click();
        w.grab().save("sptable.png");
        w.findChild<QPushButton*>("okbtn")->click();
        return w.pkeyvalue;
    });
    FloorPlan plan(site.db(), FloorPlan::Kind::Tables);
    plan.findChild<QPushButton*>("cmd4")->click();
    plan.face(6)->click();
    ui::unregisterWindow("sptable");
    EXPECT_EQ(hdtest::formValues(asked), "A6|A|6|160|180|200|100");
    EXPECT_EQ(site.lastText(), "A6拆桌作業完成!");
    // Three tables in the place of one: two columns, two rows.
    ASSERT_TRUE(plan.face(10));
    ASSERT_TRUE(plan.face(11));
    EXPECT_EQ(plan.face(6)->geometry(), QRect(180, 160, 100, 50));
    EXPECT_EQ(plan.face(10)->geometry(), QRect(280, 160, 100, 50));
    EXPECT_EQ(plan.face(11)->geometry(), QRect(180, 210, 100, 50));
    EXPECT_EQ(site.text("SELECT tableno FROM RNTABLE WHERE pkno = 11"), "A6-2");
    // Abandoned: nothing split.
    Sptable w({"A9", "A", 9, 300, 340, 130, 100});
    w.cancelClick();
    EXPECT_FALSE(w.pkeyvalue.isValid());
}
