// The booking forms, the searches, the batch booking, the two reports, the class generator and the
// 30-day overview, offscreen on a real data file, pressed by their pictures.
#include <QFile>
#include <QHeaderView>
#include <QTableView>

#include "bookings/booking_form.h"
#include "bookings/booking_report.h"
#include "bookings/rsalcadd.h"
#include "bookings/rsalcgen.h"
#include "bookings/search_windows.h"
#include "bookings/srsalce.h"
#include "menu/module_table.h"
#include "ui/controls/controls.h"
#include "ui/controls/keyfields.h"
#include "ui/controls/range_selectors.h"
#include "ui/forms/function_bar.h"
#include "ui/grids/listgrid.h"
#include "ui/grids/xbrowse.h"
#include "ui/reports/prtseter.h"
#include "window_site.h"

using namespace hd;
using namespace hd::bookings;
using hdtest::day;
using hdtest::onModal;
using hdtest::settle;

namespace {

using Said = std::vector<std::string>;

TEST(BookingWindows, EveryTileOfTheTwoBookingModulesOpensABuiltWindow) {
    hdtest::WindowSite site;
    int tiles = 0;
    for (const menu::ModuleRow& r : menu::moduleTable())
        if (r.flag && (r.flag->e.pos == settings::named::venueWizard.e.pos ||
                       r.flag->e.pos == settings::named::bookingWizard.e.pos)) {
            EXPECT_TRUE(ui::windowRegistered(r.window)) << r.window;
            ++tiles;
        }
    EXPECT_EQ(tiles, 8);
}

TEST(VenueForm, TheNumberIsTakenAtTheSaveAndAClashKeepsTheEntries) {
    hdtest::WindowSite site;
    site.slotRows("HKTIME", {"1", "2", "3", "10", "11"});
    site.goods("V1", "大廳");
    site.member("C1", "王小明");
    site.counter("rsseqno", "V00041");
    BookingForm w(Family::Venue);
    w.show();
    settle();
    w.touch("ieditbtn");
    EXPECT_EQ(site.messages(), Said{"S無資料可修改，請點選新增功能"});

    w.touch("inewbtn");
    ASSERT_EQ(w.pcondflag, 1);
    EXPECT_EQ(w.tradeno->text1->text().trimmed(), "V00042");  // a preview
    EXPECT_EQ(w.datadate->text1->text(), "2024/05/06");
    w.ctmno->text1->typeText("C1");
    w.goodno->text1->typeText("V1");
    w.brtno->text1->typeText("1");
    w.ertno->text1->typeText("2");
    w.touch("isavebtn");
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_EQ(site.text("SELECT tradeno || '|' || ctmno || '|' || rtlist FROM RSALC"), "V00042|C1|1,10,11,2");
    EXPECT_EQ(site.counterValue("rsseqno"), "V00042");
    EXPECT_EQ(w.ctmname->text(), "王小明");

    // Slot 10 alone is held by that list: refused, nothing taken, the entries stay for a change.
    w.touch("inewbtn");
    w.goodno->text1->typeText("V1");
    w.brtno->text1->typeText("10");
    w.ertno->text1->typeText("10");
    w.touch("isavebtn");
    EXPECT_EQ(site.messages(), Said{"S此區間已有預約，請重新確認"});
    EXPECT_EQ(w.pcondflag, 1);
    EXPECT_EQ(w.brtno->text1->text().trimmed(), "10");
    EXPECT_EQ(w.tradeno->text1->text().trimmed(), "V00043");
    EXPECT_EQ(site.counterValue("rsseqno"), "V00042");
    w.datadate->text1->typeText("2024/05/07");  // another day is free
    w.touch("isavebtn");
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_EQ(site.texts("SELECT tradeno || '|' || rtlist FROM RSALC ORDER BY tradeno"),
              (Said{"V00042|1,10,11,2", "V00043|10"}));
    // An edited booking saved unchanged does not clash with itself.
    w.touch("itopbtn");
    w.touch("ieditbtn");
    w.touch("isavebtn");
    EXPECT_TRUE(site.messages().empty());
    EXPECT_EQ(w.pcondflag, 2);
    hdtest::screenshot(w, "bookings-rsalc.png");

    // The slot picture lists every slot in code order; the picked code goes into its box.
    site.exec("UPDATE HKTIME SET retime = '12:00' WHERE rtno = '3'");
    w.touch("ieditbtn");
    onModal<ui::PickerForm>([](ui::PickerForm& p) {
        EXPECT_EQ(hdtest::column(p.showGrid()->model(), 0), (QStringList{"1", "10", "11", "2", "3"}));
        hdtest::tapAt(p.showGrid()->grid(), 4, 0);
    });
    w.lastSlotPic->click();
    EXPECT_EQ(w.ertno->text1->text().trimmed(), "3");
    EXPECT_EQ(w.retime->text(), "12:00");
    EXPECT_EQ(w.session().selected(), "rsalc");  // the copy of the slots is gone
    w.touch("iabortbtn");
    EXPECT_EQ(site.text("SELECT ertno FROM RSALC WHERE tradeno = 'V00042'"), "2");

    // The slot picture over an empty slot table says so and opens nothing.
    site.exec("DELETE FROM HKTIME");
    w.touch("ieditbtn");
    w.firstSlotPic->click();
    EXPECT_EQ(site.messages(), Said{"S查無資料"});
    w.touch("iabortbtn");
}

TEST(MemberForm, OneSlotNoClashAndTheCounterSkipsANumberTakenMeanwhile) {
    hdtest::WindowSite site;
    site.slot("HKTIME1", "S1", "08:00", "09:00", "", 1);
    site.slot("HKTIME1", "S1", "10:00", "11:00", "", 2);
    site.goods("G1", "瑜珈", 0);
    site.counter("rsseqno1", "R00041");  // head M: the count goes on
    BookingForm w(Family::Member);
    w.show();
    settle();
    EXPECT_TRUE(w.fun->picture("helpbtn")->isHidden());
    EXPECT_EQ(w.fun->picture("batchbtn"), nullptr);
    for (int i = 0; i < 2; ++i) {
        w.touch("inewbtn");
        EXPECT_EQ(w.tradeno->text1->text().trimmed(), i == 0 ? "M00042" : "M00044");
        if (i == 0) site.counter("rsseqno1", "M00042");  // another station saved meanwhile
        w.goodno->text1->typeText("G1");
        w.brtno->text1->typeText("S1");
        w.brtno->text1->commitToData();
        w.chkmk->click();
        w.touch("isavebtn");
        EXPECT_EQ(w.pcondflag, 2);
    }
    EXPECT_TRUE(site.messages().empty());  // the same item, day and slot twice: no clash
    EXPECT_EQ(site.texts("SELECT tradeno || '|' || rtlist || '|' || chkmk || '|' || "
                         "coalesce(chkdate, '') FROM RSALC1 ORDER BY tradeno"),
              (Said{"M00043|S1,S1|1|", "M00044|S1,S1|1|"}));
    EXPECT_EQ(w.rbtime->text(), "08:00");  // the first row of the code
    hdtest::screenshot(w, "bookings-rsalc1.png");
}

TEST(BookingForms, AFullCounterIsSaidOnceTheSaveHasLetGoOfTheLock) {
    struct Case {
        Family family;
        const char* counter;
        std::string full;
    };
    for (const Case& c :
         {Case{Family::Venue, "rsseqno", "V99999"}, Case{Family::Member, "rsseqno1", "M99999"}}) {
        hdtest::WindowSite site;
        site.slotRows("HKTIME", {"1", "2"});
        site.slot("HKTIME1", "S1", "08:00", "09:00", "", 1);
        site.goods("V1", "大廳");
        site.goods("G1", "瑜珈", 0);
        site.member("C1", "王小明");
        site.counter(c.counter, c.full);
        BookingForm w(c.family);
        w.show();
        settle();
        hdtest::LockWatch watch(site.db());
        const std::string box =
            std::string("W 單據編號(") + c.counter + ")已達上限99999,無法再取號,請調整編號設定";
        w.touch("inewbtn");
        EXPECT_EQ(watch.boxes, Said{box}) << "the preview says so";
        EXPECT_EQ(w.tradeno->text1->text().trimmed(), "");
        w.ctmno->text1->typeText("C1");
        w.goodno->text1->typeText(c.family == Family::Venue ? "V1" : "G1");
        w.brtno->text1->typeText(c.family == Family::Venue ? "1" : "S1");
        if (c.family == Family::Venue) w.ertno->text1->typeText("2");
        w.touch("isavebtn");
        // The save's refusal, then the preview the failed save shows again.
        EXPECT_EQ(watch.boxes, (Said{box, box, box}));
        EXPECT_TRUE(watch.underLock.empty()) << "no box stands while the save holds the write lock";
        EXPECT_EQ(w.pcondflag, 1) << "the entry stays for another save";
        EXPECT_EQ(site.count(c.family == Family::Venue ? "SELECT count(*) FROM RSALC"
                                                       : "SELECT count(*) FROM RSALC1"),
                  0);
        EXPECT_EQ(site.counterValue(c.counter), c.full);
        w.touch("iabortbtn");
    }
}

TEST(BookingSearch, ATypedNumberWinsOneHitComesBackAndSeveralAreListed) {
    hdtest::WindowSite site;
    site.goods("V1", "大廳");
    site.member("A1", "甲");
    site.member("A10", "乙");
    site.member("B1", "丙");
    site.venueBooking("V00001", day(5, 6), "V1", "1", "A1");
    site.venueBooking("V00002", day(5, 6), "V1", "2", "A10");
    site.venueBooking("V00003", day(5, 6), "V1", "3", "B1");
    BookingForm w(Family::Venue);
    w.show();
    settle();
    auto search = [&](std::function<void(BookingSearchWindow&)> fill) {
        onModal<BookingSearchWindow>([fill](BookingSearchWindow& d) {
            EXPECT_EQ(d.windowTitle(), "場地預約查詢視窗");
            fill(d);
            d.ok();
        });
        w.touch("iseabtn");
        settle();
        return w.booking().str("tradeno");
    };
    EXPECT_EQ(search([](BookingSearchWindow& d) { d.ctmno->typeText("B"); }), "V00003");  // one hit
    EXPECT_EQ(search([](BookingSearchWindow& d) {
                  d.ctmno->typeText("A1");  // A1 and A10: the list, in number order
                  onModal<ui::PickerForm>([](ui::PickerForm& p) {
                      EXPECT_EQ(p.windowTitle(), "場地預約資料選擇視窗");
                      EXPECT_EQ(hdtest::column(p.showGrid()->model(), 0), (QStringList{"V00001", "V00002"}));
                      EXPECT_EQ(hdtest::column(p.showGrid()->model(), 3), (QStringList{"甲", "乙"}));
                      p.showGrid()->setCurrentRow(1);
                      p.choose();
                  });
              }),
              "V00002");
    // A number no booking has wins over the criteria; the form goes to the last booking.
    w.touch("itopbtn");
    EXPECT_EQ(search([](BookingSearchWindow& d) {
                  d.number->text1->setText("X9");
                  d.ctmno->typeText("B1");
                  hdtest::screenshot(d, "bookings-rsalcsfmt.png");
              }),
              "V00003");
    // Nothing found: the form stays where it was.
    w.touch("itopbtn");
    EXPECT_EQ(w.booking().str("tradeno"), "V00001");
    EXPECT_EQ(search([](BookingSearchWindow& d) { d.ctmno->typeText("Z"); }), "V00001");
    EXPECT_TRUE(site.messages().empty());
}

TEST(VenueBatch, TheFormOpensItAndShowsTheLastBookingItMade) {
    hdtest::WindowSite site;
    site.slotRows("HKTIME", {"1", "2", "3"});
    site.goods("V1", "大廳");
    site.member("C1", "王小明");
    site.venueBooking("V00007", day(5, 1), "V1", "1");
    site.counter("rsseqno", "V00007");
    BookingForm w(Family::Venue);
    w.show();
    settle();
    onModal<Rsalcadd>([&site](Rsalcadd& a) {
        a.okPic->click();
        EXPECT_EQ(site.messages(), Said{"S會員代號不可為空白"});
        a.ctmno->typeText("C1");
        a.goodno->typeText("V1");
        a.brtno->typeText("1");
        a.ertno->typeText("2");
        a.to->setText("2024/05/08");
        emit a.goodno->editingFinished();  // leaving the venue box shows its name
        EXPECT_EQ(a.goodname->text(), "大廳");
        hdtest::screenshot(a, "bookings-rsalcadd.png");
        a.okPic->click();
    });
    w.fun->touch("batchbtn");
    settle();
    EXPECT_EQ(site.messages(), Said{"S整批預約產生完畢"});
    EXPECT_EQ(
        site.texts("SELECT tradeno || '|' || datadate || '|' || rtlist FROM RSALC WHERE tradeno > 'V00007' "
                   "ORDER BY tradeno"),
        (Said{"V00008|2024-05-06|1,2", "V00009|2024-05-07|1,2", "V00010|2024-05-08|1,2"}));
    EXPECT_EQ(w.booking().str("tradeno"), "V00010");
}

TEST(StatusGridWindow, PrintsTheMarksOfTheChosenLayout) {
    hdtest::WindowSite site;
    site.slot("HKTIME", "01", "08:00", "09:00", "早場");
    site.slot("HKTIME", "02", "09:00", "10:00", "午場");
    site.goods("V1", "大廳");
    site.goods("V2", "小廳");
    site.goods("G9", "飲料", 0);
    site.venueBooking("V00001", day(5, 6), "V1", "01,02");
    db::DataSession s(site.db());
    Pdayrsalc w(s);
    w.show();
    settle();
    EXPECT_EQ(w.goods->xendno->text(), "V2");  // the highest goods number
    EXPECT_EQ(w.dates->xbeginno->text(), "2024/05/06");
    hdtest::screenshot(w, "bookings-pdayrsalc.png");
    w.columns->setValue(2);
    w.printBar->button("prtbtn")->click();
    ASSERT_TRUE(QFile::exists(site.printed));
    const QString all = site.pdfText();
    EXPECT_TRUE(all.contains("場地預約狀況表")) << all.toStdString();
    EXPECT_TRUE(all.contains("早場") && all.contains("午場")) << all.toStdString();
    EXPECT_EQ(all.count("●"), 2) << all.toStdString();
    EXPECT_TRUE(all.contains("大廳") && all.contains("小廳") && !all.contains("飲料")) << all.toStdString();
    EXPECT_TRUE(all.contains("共2筆")) << all.toStdString();

    // A period without a day prints nothing and says why.
    QFile::remove(site.printed);
    w.dates->xendno->setText("2024/05/05");
    w.printBar->button("prtbtn")->click();
    w.dates->xendno->setText("");
    w.printBar->button("prtbtn")->click();
    EXPECT_EQ(site.messages(), (Said{"S預約日期區間有誤,請重新確認", "S預約日期不可為空白"}));
    EXPECT_FALSE(QFile::exists(site.printed));
    w.dates->xendno->setText("2024/05/06");
    site.exec("DELETE FROM HKTIME");
    w.printBar->button("prtbtn")->click();
    EXPECT_EQ(site.messages(), Said{"S時段未建立，請先建立時段資料"});
    EXPECT_FALSE(QFile::exists(site.printed));
}

TEST(DetailReportWindow, PrintsTheCheckedInBookingsUpToTodayAndSaysWhenNone) {
    hdtest::WindowSite site;
    site.slot("HKTIME1", "S1", "08:00", "09:00");
    site.goods("G1", "瑜珈", 0);
    site.member("C1", "王小明");
    site.member("C2", "李小華");
    site.memberBooking("M00001", day(5, 1), "C1", "G1", "S1", 1);
    site.memberBooking("M00002", day(5, 2), "C2", "G1", "S0", 0);  // a slot not on file
    site.memberBooking("M00003", day(5, 9), "C1", "G1", "S1", 1);  // after today
    db::DataSession s(site.db());
    Pdayrsalc1 w(s);
    w.show();
    settle();
    EXPECT_EQ(w.windowTitle(), "會員預約狀況表");
    EXPECT_EQ(w.members->xendno->text(), "C2");
    EXPECT_EQ(w.slotRange->xendno->text(), "S1");
    hdtest::screenshot(w, "bookings-pdayrsalc1.png");
    w.checkin->setValue(3);
    w.printBar->button("prtbtn")->click();
    ASSERT_TRUE(QFile::exists(site.printed)) << ::testing::PrintToString(site.messages());
    const QString all = site.pdfText();
    EXPECT_TRUE(all.contains("期間預約明細表")) << all.toStdString();
    EXPECT_TRUE(all.contains("M00001") && all.contains("M00002") && !all.contains("M00003"))
        << all.toStdString();
    EXPECT_TRUE(all.contains("08:00~09:00") && all.contains("李小華")) << all.toStdString();
    EXPECT_TRUE(all.contains("總計2筆,已報到1筆")) << all.toStdString();

    QFile::remove(site.printed);
    w.members->xbeginno->setText("C2");
    w.checkin->setValue(1);
    w.printBar->button("prtbtn")->click();
    EXPECT_EQ(site.messages(), Said{"S查無資料"});
    EXPECT_FALSE(QFile::exists(site.printed));
}

TEST(ClassGeneratorWindow, GeneratesSavesAndTheOverviewStarsTheDays) {
    hdtest::WindowSite site;
    site.slot("HKTIME1", "S1", "08:00", "09:00");
    site.slot("HKTIME1", "S2", "19:00", "20:00");
    site.goods("G1", "瑜珈", 0);
    site.member("C1", "王小明");
    {
        Rsalcgen g;
        g.show();
        settle();
        EXPECT_EQ(g.windowTitle(), "排課建立");
        g.count->setText("3");
        g.end->setText("2024/06/30");
        g.ctmno->text1->typeText("C1");
        g.slotBoxes[0]->typeText("S1");
        g.weeks[0]->typeText("一");
        g.items[0]->typeText("G1");
        g.slotBoxes[1]->typeText("S2");
        g.weeks[1]->typeText("三");
        g.generateClick();
        EXPECT_TRUE(site.messages().empty());
        EXPECT_EQ(hdtest::column(g.grid->model(), 2),
                  (QStringList{"08:00~09:00", "19:00~20:00", "08:00~09:00"}));
        EXPECT_EQ(hdtest::column(g.grid->model(), 4), (QStringList{"瑜珈", "", "瑜珈"}));
        hdtest::screenshot(g, "bookings-rsalcgen.png");
        site.flag(374, "1");  // typed numbers: refused, nothing written
        g.saveClick();
        EXPECT_EQ(site.messages(), Said{"S預約單號設定非流水號,無法產生預約單!"});
        EXPECT_EQ(site.count("SELECT count(*) FROM RSALC1"), 0);
        site.flag(374, "0");
        g.saveClick();
        EXPECT_EQ(site.messages(), Said{"S整批預約產生完成!"});
    }
    EXPECT_EQ(site.texts("SELECT tradeno || '|' || datadate || '|' || brtno || '|' || goodno || '|' || ctmno "
                         "FROM RSALC1 ORDER BY tradeno"),
              (Said{"M00001|2024-05-06|S1|G1|C1", "M00002|2024-05-08|S2||C1", "M00003|2024-05-13|S1|G1|C1"}));

    // Only bookings of items in GOODS show: the one without an item stays out.
    Srsalce o;
    o.show();
    settle();
    QAbstractItemModel* m = o.grid->model();
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "5/6(一)");
    EXPECT_EQ(m->headerData(30, Qt::Horizontal).toString(), "6/4(二)");
    o.searchPic->click();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->index(0, 0).data().toString().trimmed(), "瑜珈(08:00~09:00)");
    EXPECT_EQ(m->index(0, 1).data().toString().trimmed(), "★");
    EXPECT_EQ(m->index(1, 8).data().toString().trimmed(), "★");
    hdtest::screenshot(o, "bookings-srsalce.png");
    o.start->setText("2024/05/07");  // the headers follow at once, the rows wait for the search
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "5/7(二)");
    EXPECT_EQ(m->rowCount(), 2);
    o.searchPic->click();
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->index(0, 7).data().toString().trimmed(), "★");
}

}  // namespace
