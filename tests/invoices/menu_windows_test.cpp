// The invoice management menu and its dialog, opened over a sale screen's session and pressed by
// their buttons on a real data file.
#include <gtest/gtest.h>

#include "core/counters.h"
#include "core/globals.h"
#include "core/settings_file.h"
#include "invoices/recpadd.h"
#include "invoices/recpall.h"
#include "ui/controls/keyfields.h"
#include "ui/forms/window_table.h"
#include "ui/grids/showgrid.h"
#include "window_site.h"

using namespace hd;
using namespace hd::invoices;
using hdtest::onModal;
using hdtest::SaleScreen;
using hdtest::WindowSite;

namespace {

// Presses the keypad of the dialog: digits, and "<" for Backspace.
void keys(Recpseqset& d, const char* typed) {
    for (const char* k = typed; *k; ++k)
        d.findChild<QPushButton*>(*k == '<' ? QString("keybs") : QString("key") + *k)->click();
}

// A tap on a box, as the window system delivers it.
void tap(QWidget* w) {
    const QPoint at(w->width() / 2, w->height() / 2);
    hdtest::mouseAt(w, QEvent::MouseButtonPress, at);
    hdtest::mouseAt(w, QEvent::MouseButtonRelease, at);
}

std::string storedInUse() {
    core::SettingsValues v;
    core::SettingsFile::load(core::globals().settingsPath(), v);
    return std::string(cp950::trim(v.flags.get2mark(210, 10)));
}

TEST(Recpall, APurchaseBecomesTheStationsAllocationAndClosesTheMenu) {
    WindowSite s;
    s.useAllocation("");
    SaleScreen screen("M1");
    Recpall w(screen.session(), &screen);
    w.show();
    EXPECT_EQ(w.windowTitle(), "發票管理視窗");
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    // Incomplete: said, and the menu stays open with no number taken.
    w.trackEntry = [] { return TrackEntry{"AB", "", "00000050"}; };
    w.purchaseBtn->click();
    EXPECT_EQ(s.said(), "S輸入資料不完整,請檢查");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(core::getbotno("SEQNO", "recpseqno", "R", '0').number, "R00001");
    w.trackEntry = [] { return TrackEntry{"AB", "00000001", "00000050"}; };
    w.purchaseBtn->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(s.said(), "S新增購買發票序號:R00001");
    const auto a = readAllocation(s.db(), "R00001");
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->machno, "M1");
    EXPECT_EQ(a->brecpmoth + a->erecpmoth, "1130511306");
    EXPECT_EQ(a->t2.nowcount, "00000000");
    EXPECT_EQ(storedInUse(), "R00001");
}

TEST(Recpall, ThePurchaseAsksTheKeypadByName) {
    WindowSite s;
    SaleScreen screen;
    onModal<Recpadd>([](Recpadd& d) {
        d.recphead->setText("AB");
        d.bno->setText("00000101");
        d.eno->setText("00000150");
        d.key("okbtn")->click();
    });
    TrackEntry e = askTrackEntry(&screen);
    EXPECT_EQ(e.cRecphead + e.cBno + e.cEno, "AB0000010100000150");
    onModal<Recpadd>([](Recpadd& d) {
        d.bno->setText("00000101");
        d.key("cancelbtn")->click();
    });
    e = askTrackEntry(&screen);
    EXPECT_EQ(e.cRecphead + e.cBno + e.cEno, "");
}

TEST(Recpall, TheSwitchPicksAnOpenAllocationFromTheListAndSavesTheSettings) {
    WindowSite s;
    s.addAllocation("R00001", "AB", "00000001", "00000050", "00000010");
    s.addAllocation("R00002", "CD", "00000001", "00000050", "00000000");
    s.addAllocation("R00003", "EF", "00000001", "00000050", "00000050");
    s.setField("R00003", "clsmark", db::Value(1));
    s.useAllocation("R00001");
    SaleScreen screen;
    Recpall w(screen.session(), &screen);
    w.show();
    QStringList listed;
    bool countOpen = true;
    std::string shown;
    onModal<Recpseqset>([&](Recpseqset& d) {
        EXPECT_EQ(d.windowTitle(), "發票購買序號參數設定");
        shown = d.nowseqno->text().toStdString() + "|" + d.nowrecpno->text().toStdString();
        countOpen = d.newcount->isEnabled();
        // A tap on the field lists the open allocations; a cancel leaves the field.
        onModal<ui::LookPicker>([](ui::LookPicker& p) { p.sideButton("quitbtn")->click(); });
        tap(d.newseqno->text1);
        EXPECT_EQ(d.newseqno->text(), "");
        onModal<ui::LookPicker>([&](ui::LookPicker& p) {
            listed = hdtest::column(p.showGrid()->model(), 0);
            hdtest::doubleTapAt(p.showGrid()->grid(), 1, 2);
        });
        tap(d.newseqno->text1);
        EXPECT_EQ(d.newseqno->text(), "R00002");
        d.okBtn->click();
    });
    w.changeBtn->click();
    EXPECT_EQ(shown, "R00001|AB00000010");
    EXPECT_FALSE(countOpen);
    EXPECT_EQ(listed, (QStringList{"R00001", "R00002"}));
    // In force at once for the sale open at the counter: the cashier goes on without a restart.
    EXPECT_EQ(s.said(),
              "S系統參數更新完成:本機即起使用發票購買序號 R00002,不必重新進入本系統\n其他收銀機請關閉本系統,重新進入後使用");
    EXPECT_EQ(allocationInUse(s.db(), "M1"), "R00002");
    EXPECT_EQ(storedInUse(), "R00002");
    EXPECT_TRUE(w.isVisible());  // the menu stays for the next job
    EXPECT_EQ(screen.session().selected(), "outp_v");

    // OK without a new allocation is refused as an adjust without a counter.
    onModal<Recpseqset>([](Recpseqset& d) {
        d.okBtn->click();
        EXPECT_TRUE(d.isVisible());
        d.cancelBtn->click();
    });
    w.changeBtn->click();
    EXPECT_EQ(s.said(), "S新的購買序號未輸入或輸入長度不為8碼,請檢查");
    EXPECT_EQ(allocationInUse(s.db(), "M1"), "R00002");
}

TEST(Recpall, TheAdjustRefusesANextNumberOnASaleOrTopUpAndANumberBelowOne) {
    WindowSite s;
    s.addAllocation("R00001", "AB", "00000001", "00000050", "00000010");
    s.useAllocation("R00001");
    s.addDocument("OUTP", "tradeno", "S1", "AB00000013");
    s.addDocument("PREOUT", "cashino", "P1", "AB00000016");
    SaleScreen screen;
    Recpall w(screen.session(), &screen);
    w.show();
    std::vector<std::string> said;
    onModal<Recpseqset>([&](Recpseqset& d) {
        EXPECT_FALSE(d.newseqno->text1->accepts());
        EXPECT_TRUE(d.newcount->isEnabled());
        keys(d, "0000001");
        d.okBtn->click();  // seven digits
        keys(d, "2");
        d.okBtn->click();  // its next number is on a sale
        keys(d, "<5");
        d.okBtn->click();  // its next number is on a top-up
        keys(d, "<4");
        d.okBtn->click();  // below the top-up's number
        EXPECT_EQ(d.newcount->text(), "00000014");
        keys(d, "<<16");
        EXPECT_EQ(d.newcount->text(), "00000016");
        keys(d, "9");  // a ninth digit is not taken
        EXPECT_EQ(d.newcount->text(), "00000016");
        d.okBtn->click();
        EXPECT_FALSE(d.isVisible());
        said = s.messages();
    });
    w.adjustBtn->click();
    EXPECT_EQ(said, (std::vector<std::string>{
                        "S新的購買序號未輸入或輸入長度不為8碼,請檢查", "S發票號碼:AB00000013已開過,請檢查",
                        "S發票號碼:AB00000016已開過,請檢查",
                        "S發票號碼:AB00000016已開出,調整使用發票不可小於此號碼,請檢查"}));
    // One number space: both counters follow, and the next take goes on after the top-up's.
    EXPECT_EQ(s.field("R00001", "nowcount2"), "00000016");
    EXPECT_EQ(s.field("R00001", "nowcount3"), "00000016");
    EXPECT_EQ(getrecp(s.db(), '1', 2, "R00001"), "AB00000017");
}

TEST(Recpall, PerStationTheListsAreTheStationsAndTheSwitchWritesItsRow) {
    WindowSite s;
    s.flags().setNmark("3", 111, 1, "1");
    s.exec("INSERT INTO MACH (machno, tno) VALUES ('M1', 'R00002')");
    s.addAllocation("R00001", "AB", "00000001", "00000050", "00000000");
    s.addAllocation("R00002", "CD", "00000001", "00000050", "00000007");
    s.addAllocation("R00003", "EF", "00000001", "00000050", "00000050");
    for (const char* no : {"R00002", "R00003"}) s.setField(no, "machno", db::Value("M1"));
    s.setField("R00003", "clsmark", db::Value(1));
    SaleScreen screen("M1");
    Recpall w(screen.session(), &screen);
    w.show();
    QStringList listed, seen;
    onModal<Recpseqset>([&](Recpseqset& d) {
        EXPECT_EQ(d.newseqno->objectName(), "newseqno2");
        EXPECT_EQ(d.nowseqno->text(), "R00002");
        EXPECT_EQ(d.nowrecpno->text(), "CD00000007");
        onModal<ui::LookPicker>([&](ui::LookPicker& p) {
            listed = hdtest::column(p.showGrid()->model(), 0);
            p.sideButton("quitbtn")->click();
        });
        tap(d.newseqno->text1);
        // The picker lists every allocation of the station, used up or not.
        onModal<ui::SeekPicker>([&](ui::SeekPicker& p) {
            seen = hdtest::column(p.showGrid()->model(), 0);
            hdtest::tapAt(p.showGrid()->grid(), 1, 0);
        });
        d.seekPic->click();
        EXPECT_EQ(d.newseqno->text(), "R00003");
        d.okBtn->click();
    });
    w.changeBtn->click();
    EXPECT_EQ(listed, QStringList{"R00002"});
    EXPECT_EQ(seen, (QStringList{"R00002", "R00003"}));
    EXPECT_EQ(s.text("SELECT tno FROM MACH WHERE machno = 'M1'"), "R00003");
}

TEST(Recpall, ScreenshotsOfTheMenuAndItsDialog) {
    WindowSite s;
    s.addAllocation("R00001", "AB", "00000001", "00000050", "00000010");
    s.useAllocation("R00001");
    SaleScreen screen;
    Recpall w(screen.session(), &screen);
    hdtest::screenshot(w, "recpall.png");
    Recpseqset d(screen.session(), "M1", '2', &screen);
    d.newcount->typeText("00000012");
    hdtest::screenshot(d, "recpseqset.png");
    // Opened by name from the sales screen, in its session.
    onModal<Recpall>([&screen](Recpall& m) {
        EXPECT_EQ(&m.session(), &screen.session());
        m.cancelBtn->click();
    });
    ui::openWindow("recpall", &screen, {"二聯"});
}

}  // namespace
