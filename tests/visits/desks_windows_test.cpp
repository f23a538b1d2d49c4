// The desk windows offscreen on a real data file: the desks master's seat lines through new, edit,
// the seat panel and save; the desk counter's grid, its seat check-in, seat change and seat exit.
#include <gtest/gtest.h>

#include "desk.h"
#include "ui/controls/range_selectors.h"
#include "ui/forms/cmdmenu.h"
#include "ui/grids/listgrid.h"
#include "ui/grids/xbrowse.h"
#include "visits/hktable.h"
#include "visits/inout_windows.h"
#include "visits/inoutlist.h"
#include "visits/inside.h"
#include "visits/kiosk_window.h"
#include "visits/tcounter.h"
#include "visits/windows.h"
#include "support/fit_check.h"

using namespace hd;
using namespace hd::visits;

namespace {

struct Master : hdtest::VisitSite {
    Master() {
        registerWindows();
        core::globals().flags.setNmark("", 113, 1, "1");  // no question after a save
    }
    void seatsPerDesk(const char* n) { core::globals().flags.setNmark("5", 379, 2, n); }
    std::vector<std::string> lines() { return rows({"deskno", "locatno", "pkno"}, "HKITEM"); }
    std::string imaxno(const std::string& desk) {
        std::string v = "none";
        db().query(hdtest::sql("SELECT imaxno FROM HKTABLE WHERE _del = 0 AND deskno = ?"), {desk},
                   [&](const db::RowReader& r) {
                       v = r.text(0);
                       return false;
                   });
        return v;
    }
    std::string last() const { return drawer.asked.empty() ? "" : drawer.asked.back().text; }
    void run(const std::function<void(Hktable&)>& act) {
        Hktable w;
        hdtest::onModal<Hktable>([&](Hktable& h) {
            h.activateWindow();
            QApplication::setActiveWindow(&h);
            QApplication::processEvents();
            act(h);
            if (h.pcondflag != 2) h.touch("iabortbtn");
            if (h.isVisible()) h.touch("iclosebtn");
            if (h.isVisible()) h.done(0);
        });
        w.run();
    }
};

TEST(DeskMaster, NewEditAndSaveKeepTheSeatLinesInStep) {
    Master s;
    s.seatsPerDesk("04");
    s.run([&](Hktable& w) {
        w.touch("ieditbtn");  // nothing on file yet
        EXPECT_EQ(s.last(), "無資料可修改，請點選新增功能");
        EXPECT_EQ(w.pcondflag, 2);
        w.detailClick();
        EXPECT_EQ(s.last(), "本功能須於修改功能下才能執行!");

        w.touch("inewbtn");
        EXPECT_EQ(w.seats().recCount(), 4);
        w.touch("isavebtn");  // a blank desk number
        EXPECT_EQ(s.last(), "桌位代號無法為空");
        EXPECT_EQ(w.pcondflag, 1);
        w.deskno->text1->setFocus();
        QTest::keyClicks(w.deskno->text1, "A1");
        w.deskname->setFocus();
        w.deskname->typeText("窗邊");
        w.touch("isavebtn");
        EXPECT_EQ(w.pcondflag, 2);
    });
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"A1|01|1", "A1|02|2", "A1|03|3", "A1|04|4"}));
    EXPECT_EQ(s.imaxno("A1"), "4");

    // Raised to 6: edit adds 05 and 06; the seat panel deletes 02, which a later edit adds back.
    s.seatsPerDesk("06");
    s.run([&](Hktable& w) {
        w.touch("ieditbtn");
        ASSERT_EQ(w.pcondflag, 3);
        EXPECT_EQ(w.seats().recCount(), 6);
        w.cellClicked(1);
        w.grid->grid()->setCurrentIndex(w.grid->model()->index(1, 0));
        ASSERT_TRUE(w.panelOpen());
        EXPECT_EQ(w.pLocatno->text(), "02");
        w.deleteSeat();
        EXPECT_EQ(w.seats().recCount(), 5);
        hdtest::screenshot(w, "visits-hktable.png");
        w.closePanel();
        w.touch("isavebtn");
        EXPECT_EQ(w.pcondflag, 2);
    });
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"A1|01|1", "A1|03|3", "A1|04|4", "A1|05|5", "A1|06|6"}));
    EXPECT_EQ(s.imaxno("A1"), "6");

    // Lowered to 3: the desk's next save is refused until lines go.
    s.seatsPerDesk("03");
    s.run([&](Hktable& w) {
        w.touch("ieditbtn");
        EXPECT_EQ(w.seats().recCount(), 6);  // 02 is back, keyed after imaxno
        w.touch("isavebtn");
        EXPECT_EQ(s.last(), "明細筆數超過設定人數，無法存檔");
        EXPECT_EQ(w.pcondflag, 3);
    });
    EXPECT_EQ(s.lines().size(), 5u);  // the refused edit left the file as it was
}

TEST(DeskMaster, SearchByNameListsTheDesksThatContainIt) {
    Master s;
    for (auto [no, name] : {std::pair{"D3", "大廳三"}, {"D1", "大廳一"}, {"W1", "窗邊"}, {"D2", "大廳二"}})
        s.exec("INSERT INTO HKTABLE (deskno, deskname) VALUES (?, ?)", {no, name});
    s.run([&](Hktable& w) {
        QStringList listed;
        hdtest::onModal<Hktablefmt>([&](Hktablefmt& f) {
            f.findChild<QLineEdit*>("deskname")->setText("大廳");
            hdtest::onModal<ui::LookPicker>([&](ui::LookPicker& p) {
                auto* m = p.showGrid()->model();
                for (int r = 0; r < m->rowCount(); ++r) listed << m->index(r, 0).data().toString().trimmed();
                p.showGrid()->grid()->setCurrentIndex(m->index(1, 0));
                p.choose();
            });
            f.ok();
        });
        w.touch("iseabtn");
        EXPECT_EQ(listed, (QStringList{"D1", "D2", "D3"}));
        EXPECT_EQ(w.deskno->text().trimmed(), "D2");
        // Nothing contains the text: no list, the window stays on its desk.
        hdtest::onModal<Hktablefmt>([&](Hktablefmt& f) {
            f.findChild<QLineEdit*>("deskname")->setText("沒有");
            f.ok();
        });
        w.touch("iseabtn");
        EXPECT_EQ(w.deskno->text().trimmed(), "D2");
    });
}

// The desk counter in the cashier's session.
struct CounterSite : hdtest::Desk {
    DeskVars vars;
    CounterSite() {
        registerWindows();
        flag("5", 379, "04", 2);
        flag("3", 104, "2");
        vars.clock = clock();
        exec("UPDATE CTM SET enddate = ''");  // the counter takes today's date as the business date
        for (auto [desk, no] : {std::pair{"A", "01"}, {"A", "02"}, {"A", "04"}, {"B", "01"}, {"B", "02"}})
            exec("INSERT INTO HKITEM (deskno, locatno) VALUES (?, ?)", {desk, no});
    }
    std::vector<std::string> seats() { return rows({"deskno", "locatno", "ctmno"}, "HKITEM"); }
    void run(const std::function<void(Tcounter&)>& act) {
        Tcounter w(*session, vars, nullptr);
        hdtest::onModal<Tcounter>([&](Tcounter& x) {
            act(x);
            if (x.isVisible()) x.closeClick();
        });
        w.run();
        vars = w.vars();
        QApplication::processEvents();
    }
};

QStringList row(Tcounter& w, int r) {
    QStringList out;
    for (int c = 0; c <= 4; ++c) out << w.grid->cellText(r, c).trimmed();
    return out;
}

TEST(DeskCounter, SeatsInChangeAndOut) {
    CounterSite d;
    d.run([&](Tcounter& w) {
        ASSERT_EQ(w.grid->rowCount(), 2);
        EXPECT_EQ(row(w, 0), (QStringList{"A", "空桌", "空桌", "未開放", "空桌"}));
        EXPECT_TRUE(w.grid->isColumnHidden(5));  // four seats a desk
        w.cellTapped(0, 3);
        EXPECT_EQ(d.last(), "S 此位置尚未開放，無法操作");

        // A free seat: the seat check-in, then the grid again.
        hdtest::onModal<Tcustin>([&](Tcustin& c) {
            EXPECT_EQ(c.pdeskno, "A");
            EXPECT_EQ(c.plocatno, "02");
            EXPECT_EQ(c.goodno->text(), "MEM");
            c.button("okbtn")->click();
            EXPECT_EQ(d.last(), "S 會員代號未輸入,請檢查");
            hdtest::scan(c.member, "X999");
            c.button("okbtn")->click();
            EXPECT_EQ(d.last(), "S 無此會員!");
            hdtest::scan(c.member, "CARD1");
            EXPECT_EQ(c.ctmname->text(), "王小明");
            hdtest::screenshot(c, "visits-tcustin.png");
            c.button("okbtn")->click();
        });
        w.cellTapped(0, 2);
        EXPECT_EQ(row(w, 0), (QStringList{"A", "空桌", "王小明", "未開放", "空桌"}));

        // The seat change: an empty seat first is refused, the same seat twice too.
        w.changeClick();
        EXPECT_TRUE(w.changing());
        w.cellTapped(0, 1);
        EXPECT_EQ(d.last(), "S 空桌無法換桌，請重新操作");
        w.confirmChange();
        EXPECT_EQ(d.last(), "S 未填入完整換桌資訊，請重新操作");
        w.cellTapped(0, 2);
        EXPECT_EQ(w.oldBox->text(), "A-02");
        w.cellTapped(0, 2);
        EXPECT_EQ(d.last(), "S 無法跟原桌換桌，請重新操作");
        EXPECT_EQ(w.newBox->text(), "");
        w.cellTapped(1, 2);
        EXPECT_EQ(w.newBox->text(), "B-02");
        hdtest::screenshot(w, "visits-tcounter.png");
        w.confirmChange();
        EXPECT_EQ(d.last(), "S 換桌完成");
        EXPECT_EQ(row(w, 1), (QStringList{"B", "空桌", "王小明", "未開放", "未開放"}));
        w.cancelChange();
        EXPECT_FALSE(w.changing());

        // A taken seat: asked; No leaves it, Yes bills it and the counter closes.
        d.hook.answers = {core::kNo};
        w.cellTapped(1, 2);
        EXPECT_EQ(d.seats()[4], "B|02|M1");
        d.clockAt = hdtest::at("2024-05-15", "11:00:00");
        d.hook.answers = {core::kYes};
        w.cellTapped(1, 2);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(d.vars.lcFrontmk, "1");
    EXPECT_EQ(d.vars.lcNowctm, "M1");
    EXPECT_EQ(d.seats()[4], "B|02|");
    EXPECT_EQ(d.rows({"ctmno", "ctminmk", "mltime"}), (std::vector<std::string>{"M1|1|11:00:00"}));
    // The member's visit is billed too: its entry goods have no unit minutes and 4/399 is off, so
    // the stay owes nothing and no line is written.
    EXPECT_EQ(d.session->at("opitem_v").recCount(), 0);
    EXPECT_EQ(d.last(), "S 出場完成,歡迎再次光臨!");
}

TEST(DeskCounter, ATapChecksOutTheGuestItShowedOnly) {
    CounterSite d;
    d.visit("K1", "M1", "2024-05-15", "10:00:00", "MEM", "", "", 0, "", 0, 1, 1);
    d.visit("K2", "M2", "2024-05-15", "10:10:00", "MEM", "", "", 0, "", 0, 1, 1);
    d.exec("UPDATE HKITEM SET ctmno = 'M1', midkey = 'K1' WHERE deskno = 'A' AND locatno = '01'");
    d.run([&](Tcounter& w) {
        EXPECT_EQ(row(w, 0)[1], "王小明");
        // Another station seats M2 of K2 there after the grid was filled.
        ASSERT_EQ(changeSeats(d.db(), {"A", "01"}, "K1", {"B", "01"}, ""), SeatChange::Changed);
        d.exec("UPDATE HKITEM SET ctmno = 'M2', midkey = 'K2' WHERE deskno = 'A' AND locatno = '01'");
        d.hook.answers = {core::kYes};
        w.cellTapped(0, 1);
        EXPECT_EQ(d.last(), hdtest::said(kSeatChanged));
        EXPECT_TRUE(w.isVisible());  // nothing billed: the grid as it is now
        EXPECT_EQ(row(w, 0)[1], "李大華");
        EXPECT_EQ(row(w, 1)[1], "王小明");
        EXPECT_EQ(d.session->at("opitem_v").recCount(), 0);
        d.clockAt = hdtest::at("2024-05-15", "11:00:00");
        d.hook.answers = {core::kYes};
        w.cellTapped(1, 1);  // where M1 sits now
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(d.vars.lcNowctm, "M1");
    EXPECT_EQ(d.rows({"midkey", "mltime"}), (std::vector<std::string>{"K1|11:00:00", "K2|"}));
}

// 換桌 moves the guests the grid showed: when another station moved one of them since, the change
// is refused, nothing moves, and the grid shows the seats as they are.
TEST(DeskCounter, ASeatChangeMovesOnlyTheGuestsItShowed) {
    CounterSite d;
    d.exec("UPDATE HKITEM SET ctmno = 'M1', midkey = 'K1' WHERE deskno = 'A' AND locatno = '01'");
    d.run([&](Tcounter& w) {
        w.changeClick();
        w.cellTapped(0, 1);  // 王小明 on A-01
        w.cellTapped(0, 2);  // to the free A-02
        // Meanwhile another station seats M2 on A-02.
        d.exec("UPDATE HKITEM SET ctmno = 'M2', midkey = 'K2' WHERE deskno = 'A' AND locatno = '02'");
        w.confirmChange();
        EXPECT_EQ(d.last(), hdtest::said(kSeatChanged));
        EXPECT_EQ(w.oldBox->text(), "");
        EXPECT_EQ(w.newBox->text(), "");
        EXPECT_TRUE(w.changing());
        EXPECT_EQ(row(w, 0), (QStringList{"A", "王小明", "李大華", "未開放", "空桌"}));
        // Chosen again from the grid as it is now: the swap goes through.
        w.cellTapped(0, 1);
        w.cellTapped(0, 2);
        w.confirmChange();
        EXPECT_EQ(d.last(), "S 換桌完成");
        EXPECT_EQ(row(w, 0), (QStringList{"A", "李大華", "王小明", "未開放", "空桌"}));
    });
    EXPECT_EQ(d.seats()[0], "A|01|M2");
    EXPECT_EQ(d.seats()[1], "A|02|M1");
}

TEST(InsideList, ChoosesABatchByItsDateAndPrintsItsSlipAgain) {
    // Batch keys as check-in takes them (the time stamp of the entry), so that the list shows them
    // as wide as they come.
    hdtest::Desk d;
    registerWindows();
    d.slipOn(true);  // the small layout at check-in; the reprint takes the full one all the same
    d.visit("20240515090000", "M1", "2024-05-15", "09:00:00", "G60", "", "", 0, "T0100", 60);
    d.visit("20240515090000", "M1", "2024-05-15", "09:00:00", "G30", "", "", 0, "T0100", 30);
    d.visit("20240515093000", "", "2024-05-15", "09:30:00", "G30", "", "", 0, "", 0);
    d.visit("20240515080000", "", "2024-05-15", "08:00:00", "G60", "2024-05-15", "08:30:00", 30);  // left
    const std::string alias = "inside_list";
    for (const char* remark : {"0", "1"}) {
        d.flag("3", 353, remark);
        const InsideList list =
            visitorsInside(*d.session, {hdtest::day("2024-05-15"), hdtest::day("2024-05-15")},
                           hdtest::at("2024-05-15", "10:00:00"), alias);
        ASSERT_EQ(list.rows, 3);
        Inoutlist w(*d.session, QString::fromStdString(alias), list.groups);
        EXPECT_EQ(w.heading->text(), "目前 2 組客人");
        EXPECT_EQ(w.grid->model()->columnCount(), std::string(remark) == "0" ? 7 : 8);
        EXPECT_EQ(w.ptradeno, "20240515090000");  // the first row's batch as it opens
        w.cellTapped(2, 0);
        EXPECT_EQ(w.ptradeno, "20240515093000");
        w.cellTapped(0, 3);  // another column chooses nothing
        w.grid->last();
        EXPECT_EQ(w.ptradeno, "20240515093000");
        // On screen, with and without the remark, every column whole: the batch key too.
        w.show();
        QApplication::processEvents();
        for (const std::string& f : hdtest::fitFaults(w)) ADD_FAILURE() << "remark " << remark << ": " << f;
        if (std::string(remark) == "1") {
            w.cellTapped(0, 0);
            hdtest::screenshot(w, "visits-inoutlist.png");
            w.reprint();
            const QString slip = d.slip();
            EXPECT_TRUE(slip.contains("20240515090000")) << slip.toStdString();
            EXPECT_TRUE(slip.contains("計時一小時")) << slip.toStdString();
            EXPECT_TRUE(slip.contains("計時半小時")) << slip.toStdString();
            EXPECT_TRUE(slip.contains("T0100")) << slip.toStdString();
        }
        d.session->close(alias);
    }
    // The batch's slip values come from its first row; no allowance, no leave time.
    const Slip s = batchSlip(d.db(), "20240515090000", "S01");
    ASSERT_EQ(s.rows.size(), 2u);
    EXPECT_EQ(s.tradeno, "T0100");
    ASSERT_TRUE(s.leave.has_value());
    EXPECT_EQ(s.leave->time, "10:00:00");
    EXPECT_FALSE(batchSlip(d.db(), "20240515093000", "S01").leave.has_value());
}

TEST(InOutReportWindows, ReadShowAndPrintBothReports) {
    hdtest::Desk d;
    registerWindows();
    d.visit("K1", "M1", "2024-05-15", "09:00:00", "G60", "2024-05-15", "10:40:00", 100, "", 60);
    d.visit("K2", "", "2024-05-15", "11:00:00", "G30", "", "", 0, "", 30);
    const auto printTo = [&](const char* name) {
        const QString pdf = QString::fromStdString((d.dir.path() / name).string());
        QPrinter& p = ui::currentPrinter();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return pdf;
    };
    const Clock noon = fixedClock(hdtest::at("2024-05-15", "12:00:00"));
    {
        InOutReport w(InOutReport::Kind::Days, noon);
        w.show();
        EXPECT_TRUE(w.dates->xbeginno->text().trimmed().isEmpty());
        w.picture("iprint")->click();
        EXPECT_EQ(d.last(), "S 明細無資料");
        w.overtime->setChecked(true);
        w.picture("iload")->click();
        ASSERT_EQ(w.list->rowCount(), 2);  // 100 of 60 and 60 of 30 minutes
        EXPECT_EQ(w.list->cellText(0, 2).trimmed(), "100");
        EXPECT_EQ(w.list->cellText(0, 3).trimmed(), "王小明");
        EXPECT_EQ(w.list->cellText(1, 7).trimmed(), "1.00");
        hdtest::screenshot(w, "visits-pdayinout.png");
        const QString pdf = printTo("pdayinout.pdf");
        w.picture("iprint")->click();
        ASSERT_TRUE(QFileInfo::exists(pdf));
        const QString text = hdtest::squeeze(hdtest::pdfText(pdf));
        for (const char* want : {"入場明細表", "王小明", "計時一小時", "計時半小時", "100"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
        w.picture("iclear")->click();
        EXPECT_EQ(w.list->rowCount(), 0);
        w.goods->text1->typeText("NOSUCH");
        w.picture("iload")->click();
        EXPECT_EQ(d.last(), "W 此資料不在檔內");
    }
    {
        InOutReport w(InOutReport::Kind::Totals, noon);
        w.show();
        EXPECT_EQ(w.members->xendno->text().trimmed(), "M9");  // the highest member number
        w.picture("iload")->click();
        ASSERT_EQ(w.list->rowCount(), 2);
        EXPECT_EQ(w.list->cellText(1, 0).trimmed(), "M1");
        EXPECT_EQ(w.list->cellText(1, 7).trimmed(), "1.67");
        hdtest::screenshot(w, "visits-ptotinout.png");
        const QString pdf = printTo("ptotinout.pdf");
        w.picture("iprint")->click();
        ASSERT_TRUE(QFileInfo::exists(pdf));
        const QString text = hdtest::squeeze(hdtest::pdfText(pdf));
        for (const char* want : {"王小明", "1.67"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
    }
}

TEST(KioskWindow, ScansInAndOutAndLeavesOnlyWithAnAccount) {
    hdtest::Desk d;
    registerWindows();
    d.exec("UPDATE CTM SET enddate = '', rem = '常客', mobtel = '0912345678' WHERE ctmno = 'M1'");
    hdtest::Desk* desk = &d;
    QString account;
    ui::registerWindow("chklogin3", "", [&](QWidget*, const QVariantList&) { return QVariant(account); });
    Counter w([desk] { return desk->clockAt; });
    core::globals()._xtoday = hdtest::day("2024-05-15");  // the kiosk took the system date
    hdtest::onModal<Counter>([&](Counter& w) {
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        EXPECT_TRUE(w.photoFile().endsWith("NOPHOTO.PNG"));
        hdtest::scan(w.input, "CARD1");
        EXPECT_EQ(w.name->text(), "王小明");
        EXPECT_EQ(w.card->text(), "CARD1");
        EXPECT_EQ(w.remark->text(), "常客");
        EXPECT_EQ(w.input->text(), "");
        EXPECT_TRUE(w.input->hasFocus());  // ready for the next card
        hdtest::screenshot(w, "visits-counter.png");
        d.clockAt = hdtest::at("2024-05-15", "10:30:00");
        hdtest::scan(w.input, "CARD1");
        EXPECT_EQ(d.last(), "S 出場完成,歡迎再次光臨!");
        EXPECT_EQ(w.name->text(), "");
        EXPECT_EQ(d.rows({"ctmno", "useqty"}), (std::vector<std::string>{"M1|31"}));
        // An hour checked in by goods at the counter, unpaid: the kiosk charges nothing, so it keeps
        // the guest in and sends him to the counter.
        d.visit("G1", "M1", "2024-05-15", "10:40:00", "G60");
        d.clockAt = hdtest::at("2024-05-15", "11:00:00");
        hdtest::scan(w.input, "CARD1");
        EXPECT_EQ(d.last(), "S 本次入場尚有費用未結清,請至櫃檯結帳出場!");
        EXPECT_EQ(w.input->text(), "");
        EXPECT_EQ(d.count("SELECT COUNT(*) FROM MINDATA WHERE _del = 0 AND midkey = 'G1' AND mltime = ''"), 1);
        // Back to the counter needs an account; the end needs none and sets the quit marker.
        w.backClick();
        EXPECT_TRUE(w.isVisible());
        core::globals().lcQuitmk = "0";
        w.endClick();
    });
    w.run();
    EXPECT_EQ(core::globals().lcQuitmk, "1");
    core::globals().lcQuitmk = "0";
}

}  // namespace
