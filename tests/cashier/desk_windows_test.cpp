// The front desk's small windows offscreen on a real data file, pressed by their buttons, each
// photographed at 1024 x 768: the daily menu, the delivery lookup, the print-group editor with its
// kind picker, the ticket number entry and the sales lookup.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "../members/member_site.h"  // taps as the window system delivers them
#include "../ui/window_env.h"
#include "cashier/dateopt.h"
#include "cashier/delivery.h"
#include "cashier/lookups.h"
#include "cashier/pickers.h"
#include "cashier/printgroup.h"
#include "cashier/ticketlist.h"
#include "cashier/windows.h"
#include "core/settings_file.h"
#include "core/tables.h"
#include "invoices/invoice_print.h"
#include "shop.h"
#include "ui/controls/keyfields.h"
#include "ui/forms/window_table.h"
#include "ui/grids/listgrid.h"

using namespace hd;
using namespace hd::cashier;

namespace {

// Acts on the modal window titled `title` once it is up.
void onTitled(const QString& title, std::function<void(ui::StdForms&)> act, int tries = 500) {
    // Each try is queued on the event loop, so this is called before the click or run() that
    // blocks in the modal window, and it fires from inside that window's own loop. The captures
    // are copies because the function has returned by then. With tries at 500 the window is looked
    // for 501 times, the last with tries at 0.
    QTimer::singleShot(0, [=] {
        auto* w = qobject_cast<ui::StdForms*>(QApplication::activeModalWidget());
        // The title is compared because another StdForms may be the active modal window, as the
        // print-group editor is until its picker comes up.
        if (w && w->windowTitle() == title) return act(*w);
        if (tries > 0) return onTitled(title, act, tries - 1);
        ADD_FAILURE() << "no window " << title.toStdString();
        // Closing whatever dialog is up lets the blocked run() return, so the test fails instead
        // of hanging.
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->done(0);
    });
}

// A shop with its sale already open, which also takes the menu's window names out of the registry
// at the end. The handlers registered in the tests hold references to the test's local variables,
// so none may stay registered once that test is over.
struct Desk : hdtest::Shop {
    Desk() { open(); }
    ~Desk() {
        for (const char* w : {"counter", "srsalce", "pdaygoods", "brcontrol"}) ui::unregisterWindow(w);
    }
};

TEST(DeskWindows, DailyMenuShowsTheModulesSwitchedOnInOneColumn) {
    struct Case {
        const char *rental, *entry, *booking;
        QStringList rows;
    };
    // These two rows come first in each case, whatever the three flags say.
    const QStringList reports = {"日銷貨統計", "日商品統計"};
    for (const Case& c : std::vector<Case>{
             {"0", "0", "0", reports + QStringList{"結束作業"}},
             {"0", "1", "0", reports + QStringList{"入場前檯", "結束作業"}},
             {"0", "0", "1", reports + QStringList{"預約查詢", "整批預約", "結束作業"}},
             {"1", "1", "1",
              reports + QStringList{"租用櫃台", "入場前檯", "預約查詢", "整批預約", "結束作業"}}}) {
        // A new desk for each case, with its flags set before the menu is built.
        Desk d;
        d.flag("5", 158, c.rental);
        d.flag("5", 320, c.entry);
        d.flag("5", 373, c.booking);
        Dateopt w(*d.session);
        EXPECT_EQ(w.rows(), c.rows);
        // Only the last case has seven rows, the two reports and five more; the third has 2 + 3 =
        // 5. So one picture is taken, of the full menu.
        if (c.rows.size() == 7) hdtest::screenshot(w, "cashier_dateopt.png");
    }
}

TEST(DeskWindows, DailyMenuAsksItsRightsAndLeavesWithTheEntryCountersQuit) {
    Desk d;
    d.flag("5", 320, "1");
    d.flag("5", 373, "1");
    // The handler below counts its calls, so a refused click can be told from one that opened the
    // window.
    int opened = 0;
    ui::registerWindow("pdaygoods", "商品統計", [&](QWidget*, const QVariantList&) {
        ++opened;
        return QVariant();
    });
    QVariantList bookingArgs;
    ui::registerWindow("srsalce", "預約", [&](QWidget*, const QVariantList& a) {
        bookingArgs = a;
        return QVariant();
    });
    // The counter's end button sets the quit mark; its return button leaves it.
    std::string counterSets = "0";
    // counterSets is captured by reference, so changing it between two clicks changes which button
    // the counter seems to have been left by.
    ui::registerWindow("counter", "入場前檯", [&](QWidget*, const QVariantList&) {
        core::globals().lcQuitmk = counterSets;
        return QVariant();
    });
    core::globals().lcQuitmk = "0";
    // One character for each right, counted from 0: index 13 is the fourteenth, and '1' there
    // refuses while '0' allows.
    std::string rights(33, '0');
    rights[13] = '1';  // 日商品統計 refused
    core::globals()._xfunchklist = rights;
    Dateopt w(*d.session);
    bool closedEarly = false;
    // Queued before run(), which does not return until the menu closes; the presses below happen
    // while it is open.
    hdtest::onModal<Dateopt>([&](Dateopt& m) {
        m.button("pdaygoods")->click();
        EXPECT_EQ(opened, 0);
        EXPECT_EQ(d.last(), "目前帳號無使用此功能的權限,請洽系統管理員");
        m.button("srsalce")->click();
        EXPECT_EQ(bookingArgs, (QVariantList{1, 2, 1}));
        m.button("counter")->click();  // back through its return button: the menu stays
        EXPECT_TRUE(m.isVisible());
        counterSets = "1";
        m.button("counter")->click();
        // The result is noted here and checked after run(). If the menu did not close by itself,
        // done(0) ends it so that the test can go on.
        closedEarly = !m.isVisible();
        if (m.isVisible()) m.done(0);
    });
    w.run();
    EXPECT_TRUE(closedEarly);
    // These globals are shared by the whole process, so both are put back to their plain values.
    core::globals().lcQuitmk = "0";
    core::globals()._xfunchklist = std::string(33, '0');
}

// Three members chosen to tell the searches apart: number 12 is also the start of 123, and the
// order by phone (0211, 0299, 0377) differs from the order by name.
struct DeliveryDesk : Desk {
    DeliveryDesk() {
        exec("DELETE FROM CTM");
        member("12", "張三", {{"tel1", std::string("0299")}, {"addressc", std::string("台北市中山路1號")}});
        member("123", "李四", {{"tel1", std::string("0211")}, {"addressc", std::string("台中市中山路2號")}});
        member("7", "王五", {{"tel1", std::string("0377")}, {"addressc", std::string("新竹市%巷")}});
    }
    // Reads the first column from top to bottom, so comparing the result checks the order of the
    // rows as well as which were found. The blanks that pad the numbers are trimmed.
    static QStringList numbers(Delivery& w) {
        QStringList out;
        for (int r = 0; r < w.list()->rowCount(); ++r) out << w.list()->cellText(r, 0).trimmed();
        return out;
    }
};

TEST(DeskWindows, DeliveryFindsByNumberPhoneNameOrAddress) {
    DeliveryDesk d;
    Delivery w(*d.session, "");
    struct Case {
        const char* field;
        const char* text;
        QStringList found;
    };
    // The same window serves all the cases in turn, and the last one leaves all three members
    // listed for the checks after the loop.
    for (const Case& c : std::vector<Case>{
             {"編號", "12", {"12"}},         // the whole number, not 123
             {"電話", "02", {"123", "12"}},  // phone order
             {"姓名", "李", {"123"}},
             {"地址", "中山路", {"123", "12"}},  // anywhere, in address order (台中 before 台北)
             {"地址", "%巷", {"7"}},
             {"姓名", "", {"7", "123", "12"}},  // the button with an empty box: everybody by name
         }) {
        w.field()->setCurrentText(c.field);
        w.searchBox()->setText(c.text);
        // True searches as the button does, even with an empty box; false is the box being left.
        w.search(true);
        EXPECT_EQ(DeliveryDesk::numbers(w), c.found) << c.field << " " << c.text;
    }
    // Leaving an empty box changes nothing.
    w.searchBox()->clear();
    // The three rows still listed are those of the last case, 7, 123 and 12.
    w.search(false);
    EXPECT_EQ(DeliveryDesk::numbers(w).size(), 3);
    hdtest::screenshot(w, "cashier_delivery.png");
    // A tap on a number hands that member back with its name, phone and address.
    w.pickRow(2);
    // Rows count from 0, so row 2 is the third, member 12. The key comes back at its full width of
    // ten: two digits and eight blanks.
    EXPECT_EQ(w.pkeyvalue.toString(), "12        ");
    EXPECT_EQ(w.lcTel1, "0299");
    EXPECT_EQ(w.lcAddresss, "台北市中山路1號");
}

TEST(DeskWindows, DeliveryOpenedWithAnUnknownPhoneAndItsEmptyAnswers) {
    DeliveryDesk d;
    {
        // A phone passed in selects the phone field, fills the box and is searched for at once,
        // without a press.
        Delivery w(*d.session, "0800");
        EXPECT_EQ(w.field()->currentText(), "電話");
        EXPECT_EQ(w.searchBox()->text(), "0800");
        EXPECT_TRUE(DeliveryDesk::numbers(w).isEmpty());
        w.ok();  // over an empty list
        // No choice is answered as ten blanks, not as an empty string, so a caller comparing with
        // "" would miss it.
        EXPECT_EQ(w.pkeyvalue.toString(), QString(10, ' '));
    }
    Delivery w(*d.session, "03");
    // The one match is listed, yet cancelling still answers blanks in both results.
    EXPECT_EQ(DeliveryDesk::numbers(w), QStringList{"7"});
    w.cancel();
    EXPECT_EQ(w.pkeyvalue.toString(), QString(10, ' '));
    EXPECT_EQ(w.cRetvalue, QString(10, ' '));
}

TEST(DeskWindows, PrintGroupPicksKindsAndSavesSixtyPlaces) {
    Desk d;
    Printgroup w(2, *d.session);
    // With no goods there are no kinds to offer, so the pick ends in a message and opens no
    // picker.
    d.exec("DELETE FROM GOODS");
    w.pick();
    EXPECT_EQ(d.last(), "查無資料");
    // A and C share DRINK and D has no kind, so four goods give two kinds.
    d.goods("A", "甲", 1, {{"kindno", std::string("DRINK")}});
    d.goods("B", "乙", 1, {{"kindno", std::string("BAR")}});
    d.goods("C", "丙", 1, {{"kindno", std::string("DRINK")}});
    d.goods("D", "丁", 1);
    // The picked kinds replace this text; they are not added to it.
    w.groupBox()->setText("KEEP");
    hdtest::onModal<Printgroup>([&](Printgroup& m) {
        // Queued before the click on pickbtn, which does not return until the picker has closed.
        onTitled("列印類別選擇視窗", [&](ui::StdForms& k) {
            auto* grid = k.findChild<ui::ListGrid*>("grid1");
            ASSERT_EQ(grid->rowCount(), 2);  // distinct kinds in code order, blanks left out
            EXPECT_EQ(grid->cellText(0, 0).trimmed(), "BAR");
            hdtest::screenshot(k, "cashier_lookprintgroup.png");
            for (int r : {0, 1}) emit grid->clicked(grid->model()->index(r, 1));
            k.findChild<QPushButton*>("okbtn")->click();
        });
        m.findChild<QPushButton*>("pickbtn")->click();
        EXPECT_EQ(m.groupBox()->text(), "BAR,DRINK");
        hdtest::screenshot(m, "cashier_printgroup.png");
        // A cancelled pick keeps the text.
        onTitled("列印類別選擇視窗",
                 [](ui::StdForms& k) { k.findChild<QPushButton*>("cancelbtn")->click(); });
        m.findChild<QPushButton*>("pickbtn")->click();
        EXPECT_EQ(m.groupBox()->text(), "BAR,DRINK");
        // The box's own limit is raised so that 70 characters fit, which leaves the cut to 60 to
        // the saving.
        m.groupBox()->setMaxLength(100);
        m.groupBox()->setText(QString(70, 'K'));
        m.findChild<QPushButton*>("okbtn")->click();
    });
    w.run();
    EXPECT_EQ(d.last(), "系統參數更新完成,請關閉本系統,重新進入");
    // 61 places are read, one more than the setting has: the "0" at the end shows that the long
    // text did not run into the place after it.
    EXPECT_EQ(core::globals().getNmark("3", 172, 61), std::string(60, 'K') + "0");
    // The settings file holds it too.
    core::SettingsValues back;
    // Read from disk into separate values, so the check does not lean on the globals in memory.
    core::SettingsFile::load(core::globals().settingsPath(), back);
    EXPECT_EQ(back.flags.getNmark("3", 172, 60), std::string(60, 'K'));
}

TEST(DeskWindows, TicketListTakesNumbersAsTheBoxIsLeftAndDeletes) {
    Desk d;
    d.exec(
        "INSERT INTO TICKET (ticketno, goodno, datadate) VALUES ('T1', 'K1', '2025-01-01'), ('T2', 'K1', "
        "'')");
    Ticketlist w(*d.session);
    hdtest::onModal<Ticketlist>([&](Ticketlist& m) {
        QLineEdit* box = m.keyField()->text1;
        // The third number repeats the first: it is refused with the message, the list stays at
        // two rows and the box is emptied all the same.
        for (const char* n : {"T1", "T2", "T1"}) {
            box->setFocus();
            box->setText(n);
            m.enter();
        }
        EXPECT_EQ(d.last(), "此票號已在銷售明細中!");
        EXPECT_EQ(m.list()->rowCount(), 2);
        EXPECT_TRUE(box->text().isEmpty());
        EXPECT_EQ(m.list()->cellText(0, 2).trimmed(), "十次票");
        hdtest::screenshot(m, "cashier_ticketlist.png");
        // Row 0 is T1, the first entered, so T2 is what remains.
        m.list()->setCurrent(0);
        m.deleteRow();
        EXPECT_EQ(m.list()->rowCount(), 1);
        EXPECT_EQ(m.list()->cellText(0, 0).trimmed(), "T2");
        m.findChild<QPushButton*>("endbtn2")->click();
    });
    w.run();
    // The rows stay in the sale's list after the window closes.
    EXPECT_EQ(d.session->at("opitemt_v").recCount(), 1);
}

// The sale reprinted is the one of the row drawn as chosen: the first row as the window opens, then
// the row of any cell tapped, the date and the goods as well as the number.
TEST(DeskWindows, SalesLookupReprintsTheSaleOfTheRowDrawnAsChosen) {
    Desk d;
    // Stands in for the printer: it notes the layout's base name and the sale number of each
    // print, such as "rpoutfmtg A1", and puts nothing on paper.
    struct Out : invoices::LayoutOutput {
        std::vector<std::string> printed;
        report::RenderResult print(const report::Layout& l, report::RowSource&,
                                   const report::RenderOptions& o, const std::string&) override {
            printed.push_back(QFileInfo(l.fileName).completeBaseName().toStdString() + " " +
                              o.values["cTradeno"].toString().trimmed().toStdString());
            return {};
        }
    } out;
    // The output is held by pointer to a local object, so it is set back to nullptr before the
    // test ends.
    invoices::setInvoiceOutput(&out);
    d.flag("4", 101, "1");
    d.flag("4", 102, "P1", 40);
    d.flag("4", 144, " 1", 2);
    d.exec(
        "INSERT INTO OUTP (tradeno, tradedate, ctmno) VALUES ('A1', '2025-03-01', 'M001'), ('A2', '2025-03-02', "
        "'M001')");
    // Three lines over two sales: grid rows 0 and 1 belong to A1 and row 2 to A2.
    d.exec(
        "INSERT INTO OPITEM (tradeno, line_no, pkno, goodno, tradeqty, saleprice, ctmno, tradedate) VALUES "
        "('A1', 1, 1, 'G1', 2, 100, 'M001', '2025-03-01'), ('A1', 2, 2, 'G2', 1, 50, 'M001', '2025-03-01'), "
        "('A2', 1, 1, 'G2', 1, 50, 'M001', '2025-03-02')");
    for (bool all : {false, true}) {
        // The list is a temporary table known by its name; each pass makes its own and erases it
        // after the window has closed.
        const std::string list = historyList(*d.session, "M001", all);
        hdtest::onModal<ui::StdForms>([&](ui::StdForms& m) {
            auto* grid = m.findChild<ui::GridView*>();
            ASSERT_NE(grid, nullptr);
            EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
                      all ? "會員名稱" : "品項名稱");
            QPushButton* reprint = m.findChild<QPushButton*>("reprintbtn");
            EXPECT_EQ(grid->cursorModel()->currentRow(), 0);
            reprint->click();  // the first row, drawn as chosen from the opening
            hdtest::tapAt(grid, 2, 1);  // a date
            reprint->click();
            reprint->click();  // again at once
            hdtest::tapAt(grid, 1, 3);  // the goods of A1's second line
            reprint->click();
            // Four presses, four prints: the opening row, row 2 twice, then row 1. The order shows
            // that each print follows the row chosen at that moment.
            EXPECT_EQ(out.printed, (std::vector<std::string>{"rpoutfmtg A1", "rpoutfmtg A2", "rpoutfmtg A2",
                                                             "rpoutfmtg A1"}));
            hdtest::screenshot(m, all ? "cashier_lookoutph2.png" : "cashier_lookoutph.png");
            m.done(0);
        });
        lookoutph(*d.session, list, all, d.desk->zdmscom);
        // Emptied so that the second pass is compared with its own four prints only.
        out.printed.clear();
        core::erasetemp(*d.session, list);
    }
    invoices::setInvoiceOutput(nullptr);
}

}  // namespace
