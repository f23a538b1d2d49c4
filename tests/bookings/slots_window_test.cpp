// The slot masters and the slot pickers, offscreen, pressed by their pictures.
#include <QTableView>

#include "bookings/slot_master.h"
#include "ui/controls/controls.h"
#include "ui/forms/function_bar.h"
#include "ui/grids/xbrowse.h"
#include "window_site.h"

using namespace hd;
using namespace hd::bookings;
using hdtest::onModal;

namespace {

QStringList codes(SlotMaster& w) {
    return hdtest::column(w.grid->model(), 0);
}

TEST(SlotMaster, TheListIsEditedInPlaceAndThroughThePanelAndSavedAsAWhole) {
    hdtest::WindowSite site;
    site.slot("HKTIME", "2", "10:00", "11:00", "", 1);
    site.slot("HKTIME", "10", "09:00", "10:00", "", 2);
    site.slot("HKTIME", "1", "08:00", "09:00", "", 3);
    SlotMaster w(Family::Venue);
    w.show();
    hdtest::settle();
    EXPECT_EQ(w.pimaxno, 3);
    EXPECT_EQ(codes(w), (QStringList{"1", "10", "2"}));
    EXPECT_TRUE(w.grid->grid()->isColumnHidden(4));

    w.touch("detailbtn");
    EXPECT_EQ(site.messages(), std::vector<std::string>{"W本功能須於修改功能下才能執行!"});
    w.touch("savebtn");  // not while browsing
    EXPECT_TRUE(site.messages().empty());
    w.touch("editbtn");
    EXPECT_EQ(w.pcondflag, 3);
    EXPECT_FALSE(w.pics->picture("savebtn")->isHidden());
    EXPECT_TRUE(w.pics->picture("savebtn")->isEnabled());
    EXPECT_FALSE(w.fun->picture("closebtn")->isEnabled());

    w.touch("detailbtn");
    ASSERT_TRUE(w.panelOpen());
    EXPECT_TRUE(w.pics->isHidden());
    w.code->typeText("  ");
    w.panelConfirm();
    EXPECT_EQ(site.messages(), std::vector<std::string>{"S時段代號不可為空白"});
    // 序 0: a new row, numbered past the highest, even for a code on file already.
    for (const char* c : {"3", "3"}) {
        w.code->typeText(c);
        w.start->typeText("13:00");
        w.panelConfirm();
    }
    EXPECT_EQ(w.pimaxno, 5);
    EXPECT_EQ(w.panelNumber(), 0);
    EXPECT_TRUE(w.code->text().isEmpty());
    // A row loaded into the panel takes the typed values under its own number.
    w.loadIntoPanel(0);
    EXPECT_EQ(w.code->text(), "1");
    EXPECT_EQ(w.panelNumber(), 3);
    w.rem->typeText("早場");
    w.panelConfirm();
    // Copy gives the copy a number of its own; insert adds a blank numbered row after the current.
    w.goRow(0);
    w.touch("copylinebtn");
    EXPECT_EQ(w.pimaxno, 6);
    EXPECT_EQ(w.code->text(), "1");
    w.goRow(0);
    w.touch("insertlinebtn");
    EXPECT_EQ(w.pimaxno, 7);
    EXPECT_EQ(w.panelNumber(), 7);
    hdtest::screenshot(w, "bookings-hktime-panel.png");
    w.touch("closepanelbtn");
    EXPECT_FALSE(w.panelOpen());
    w.touch("savebtn");
    EXPECT_EQ(site.messages(), std::vector<std::string>{"S存檔完畢!"});
    EXPECT_EQ(w.pcondflag, 2);
    // The blank inserted row went with the save; the rest are stored and listed in code order.
    EXPECT_EQ(site.texts("SELECT rtno || '/' || pkno || '/' || rem FROM HKTIME WHERE _del = 0 ORDER BY pkno"),
              (std::vector<std::string>{"2/1/", "10/2/", "1/3/早場", "3/4/", "3/5/", "1/6/早場"}));
    EXPECT_EQ(codes(w), (QStringList{"1", "1", "10", "2", "3", "3"}));
}

TEST(SlotMaster, UndoGivesTheListBackAndAnEmptyListGetsItsFirstRow) {
    hdtest::WindowSite site;
    SlotMaster w(Family::Member);
    w.show();
    hdtest::settle();
    EXPECT_EQ(w.windowTitle(), "時段建立系統");
    EXPECT_TRUE(w.fun->picture("helpbtn")->isHidden());
    EXPECT_TRUE(w.fun->picture("teachbtn")->isHidden());
    w.touch("editbtn");
    ASSERT_EQ(w.grid->model()->rowCount(), 1);  // the empty list's blank row, numbered 1
    EXPECT_EQ(w.list().integer("pkno"), 1);
    w.touch("insertlinebtn");  // the detail bar is not shown: nothing
    w.touch("savebtn");
    EXPECT_EQ(site.count("SELECT count(*) FROM HKTIME1 WHERE _del = 0"), 0);  // its code stayed empty

    site.slot("HKTIME1", "A", "", "", "", 1);
    w.list().requery();
    w.touch("editbtn");
    w.touch("detailbtn");
    w.code->typeText("B");
    w.panelConfirm();
    w.touch("dellinebtn");
    w.touch("closepanelbtn");
    w.touch("abortbtn");
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_EQ(codes(w), QStringList{"A"});
    EXPECT_EQ(site.count("SELECT count(*) FROM HKTIME1 WHERE _del = 0"), 1);
    w.touch("closebtn");
    EXPECT_FALSE(w.isVisible());
}

// A small host window whose session holds the caller's copy of the slots.
struct Host : ui::StdForms {
    Host() : StdForms("host") { pcondflag = 3; }
};

TEST(SlotPickers, OnlyTheCodePicksAndTheCancelsAnswerAsTheyShould) {
    hdtest::WindowSite site;
    site.slot("HKTIME", "01", "08:00", "09:00", "早");
    site.slot("HKTIME", "02", "09:00", "10:00", "午");
    Host h;
    auto cursor = [&] {
        db::Cursor& c =
            h.session().query("SELECT rtno, rbtime, retime, rem FROM HKTIME ORDER BY rtno", {}, "copy");
        c.goTop();
    };
    struct Case {
        std::function<void(ui::PickerForm&)> act;
        QString answer;
    };
    const Case cases[] = {
        {[](ui::PickerForm& p) { hdtest::tapAt(p.showGrid()->grid(), 1, 0); }, "02        "},
        {[](ui::PickerForm& p) {
             hdtest::tapAt(p.showGrid()->grid(), 1, 2);  // another column: nothing
             p.showGrid()->command1()->click();
         },
         "02        "},
        {[](ui::PickerForm& p) { p.sideButton("quitbtn")->click(); }, ""},
        {[](ui::PickerForm& p) { p.showGrid()->command2()->click(); }, QString(20, ' ')},
    };
    for (const Case& c : cases) {
        cursor();
        onModal<ui::PickerForm>([&c](ui::PickerForm& p) {
            EXPECT_EQ(p.windowTitle(), "時段選擇視窗");
            EXPECT_EQ(p.sideButton("topbtn")->text(), "最前");
            c.act(p);
        });
        EXPECT_EQ(lookhktime(h.session(), &h), c.answer);
    }
    // seekhktime1 lists the member slots from the start code on.
    site.slot("HKTIME1", "S1", "08:00", "09:00");
    site.slot("HKTIME1", "S2", "09:00", "10:00");
    onModal<ui::PickerForm>([](ui::PickerForm& p) {
        EXPECT_EQ(p.showGrid()->model()->rowCount(), 1);
        hdtest::tapAt(p.showGrid()->grid(), 0, 1);  // a start time picks too
    });
    EXPECT_EQ(seekhktime1(h.session(), "S2", &h), "S2        ");
    onModal<ui::PickerForm>([](ui::PickerForm& p) {
        EXPECT_EQ(p.showGrid()->model()->rowCount(), 2);
        p.showGrid()->command2()->click();
    });
    EXPECT_EQ(seekhktime1(h.session(), QString(10, ' '), &h), "");
}

}  // namespace
