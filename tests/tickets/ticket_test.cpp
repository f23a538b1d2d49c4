// The ticket master offscreen on a real data file, pressed by its pictures: serial numbers from two
// stations, typed numbers tested again at the save, the item defaults, the pictures beside the
// fields, the search, the delete and the windows it opens by name.
#include <gtest/gtest.h>

#include <QLabel>

#include "ticket_site.h"
#include "tickets/pickers.h"
#include "ui/controls/controls.h"
#include "ui/forms/window_table.h"

using namespace hd;
using namespace hd::tickets;
using hdtest::TicketSite;
using hdtest::TicketStation;
using hdtest::typeAndLeave;

namespace {

// Shown and active, so the focus moves between its boxes as on a screen.
void up(Ticket& w) {
    w.show();
    w.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
}

TEST(Ticket, SerialNumbersFromTwoStations) {
    TicketSite site;
    Ticket w;
    up(w);
    TicketStation other(site.dir.path(), {"0", "T"});
    // Both stations show the same look at the counter; the saves take two numbers.
    w.touch("inewbtn");
    EXPECT_EQ(w.ticketno->text(), "T00001");
    EXPECT_FALSE(w.ticketno->text1->accepts());
    EXPECT_EQ(other.next("shown").value_or("ended"), "T00001");
    EXPECT_EQ(w.ticket().date("datadate"), core::globals()._xtoday);
    other.go();
    EXPECT_EQ(other.next("saved").value_or("ended"), "T00001");
    w.touch("isavebtn");
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_EQ(w.ticketno->text(), "T00002");
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM TICKET WHERE ticketno IN ('T00001', 'T00002')"), 2);
    // Undo takes none: the next New shows the same look again.
    w.touch("inewbtn");
    EXPECT_EQ(w.ticketno->text(), "T00003");
    w.touch("iabortbtn");
    EXPECT_EQ(site.text("SELECT tickseqno FROM HKSEQNO"), "T00002");
    w.touch("inewbtn");
    EXPECT_EQ(w.ticketno->text(), "T00003");
    w.touch("iabortbtn");
}

TEST(Ticket, TypedNumbersAreTestedAgainInsideTheSave) {
    TicketSite site;
    site.serial(false);
    site.ticket("OLD", "TG");
    Ticket w;
    up(w);
    w.touch("inewbtn");
    EXPECT_TRUE(w.ticketno->text1->accepts());
    EXPECT_TRUE(w.ticketno->text1->hasFocus());
    w.ticketno->text1->typeText("OLD");
    EXPECT_FALSE(w.ticketno->check());
    EXPECT_EQ(site.last(), "W 此編號已存在檔內");
    w.ticketno->text1->typeText("");
    w.ticketno->text1->commitToData();
    w.touch("isavebtn");
    EXPECT_EQ(site.last(), "S 票券號碼沒有輸入");
    EXPECT_EQ(w.pcondflag, 1);
    // Another station saves the same typed number after this one tested it.
    typeAndLeave(w.ticketno, "X1");
    TicketStation other(site.dir.path(), {"1", " ", "X1"});
    EXPECT_EQ(other.next("shown").value_or("ended"), "X1");
    other.go();
    EXPECT_EQ(other.next("saved").value_or("ended"), "X1");
    w.touch("isavebtn");
    EXPECT_EQ(site.last(), "S 此編號已存在檔內");
    EXPECT_EQ(w.pcondflag, 1);  // the entries stay for another number
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM TICKET WHERE ticketno = 'X1'"), 1);
    // Twenty places are kept whole.
    typeAndLeave(w.ticketno, "ABCDEFGHIJ0123456789");
    w.touch("isavebtn");
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM TICKET WHERE ticketno = 'ABCDEFGHIJ0123456789'"), 1);
    EXPECT_EQ(site.text("SELECT tickseqno FROM HKSEQNO"), "");  // no counter used
    // Editing never changes the number.
    w.touch("ieditbtn");
    EXPECT_FALSE(w.ticketno->text1->accepts());
    w.touch("iabortbtn");
}

// A fixed issue date for the ticket being added.
void issuedOn(Ticket& w, int y, int m, int d) {
    w.ticket().replace("datadate", db::Value(*Date::fromYmd(y, m, d)));
    w.refreshForm();
}

TEST(Ticket, ItemDefaultsWhileAddingAndEditing) {
    TicketSite site;
    Ticket w;
    up(w);
    w.touch("inewbtn");
    EXPECT_EQ(w.ticket().date("datadate"), Date::today());  // the window takes today afresh
    issuedOn(w, 2024, 5, 6);
    typeAndLeave(w.goodno, "TG");
    EXPECT_EQ(w.ticket().date("atvdate"), *Date::fromYmd(2024, 6, 5));  // issue date + 30 days
    EXPECT_EQ(w.ticket().integer("remains"), 10);
    EXPECT_EQ(w.goodname->text(), "十次票");
    EXPECT_EQ(w.tunitqty->text(), "60");
    EXPECT_EQ(w.remains->text(), "10");
    // A later issue date does not move the valid-until date until the item is left again.
    w.ticket().replace("datadate", db::Value(*Date::fromYmd(2024, 5, 10)));
    w.refreshForm();
    EXPECT_EQ(w.ticket().date("atvdate"), *Date::fromYmd(2024, 6, 5));
    typeAndLeave(w.goodno, "TS");  // 0 days: valid on the issue day only
    EXPECT_EQ(w.ticket().date("atvdate"), *Date::fromYmd(2024, 5, 10));
    EXPECT_EQ(w.ticket().integer("remains"), 0);
    typeAndLeave(w.goodno, "NOPE");
    EXPECT_EQ(site.last(), "W 此資料不在檔內");
    typeAndLeave(w.goodno, "TG");
    w.touch("isavebtn");
    ASSERT_EQ(w.pcondflag, 2);
    // Editing: the valid-until date again, the entries left as they were.
    site.exec("UPDATE TICKET SET remains = 3");
    w.ticket().refreshRow();
    w.touch("ieditbtn");
    w.ticket().replace("atvdate", db::Value(*Date::fromYmd(2030, 1, 1)));
    typeAndLeave(w.goodno, "TG");
    EXPECT_EQ(w.ticket().date("atvdate"), *Date::fromYmd(2024, 6, 9));
    EXPECT_EQ(w.ticket().integer("remains"), 3);
    w.touch("isavebtn");
    EXPECT_EQ(site.text("SELECT atvdate || '|' || remains FROM TICKET"), "2024-06-09|3");
}

TEST(Ticket, PicturesBesideTheFields) {
    TicketSite site;
    site.exec("INSERT INTO OUTP (tradeno, tradedate) VALUES ('S1', '2024-05-01'), ('S2', '2024-05-02')");
    Ticket w;
    up(w);
    // While browsing they do nothing.
    w.pickItem = [] {
        ADD_FAILURE() << "no item list while browsing";
        return QString();
    };
    w.itemPic->click();
    w.touch("inewbtn");
    issuedOn(w, 2024, 5, 6);
    // The item list: the ticket items only, once each, in number order.
    QStringList offered;
    ui::registerPickWindow("lookgood", [&](const ui::PickCall& c) {
        offered.clear();
        c.caller->session().at(c.listAlias.toStdString()).scan([&](db::Cursor& r) {
            offered << QString::fromStdString(r.str("goodno"));
            return true;
        });
        return QString("TG").leftJustified(20);
    });
    w.pickItem = [&w] { return ticketItemList(w.session(), &w); };
    w.itemPic->click();
    EXPECT_EQ(offered, (QStringList{"TG", "TS"}));
    EXPECT_EQ(w.goodno->text(), "TG");
    EXPECT_EQ(w.ticket().date("atvdate"), *Date::fromYmd(2024, 6, 5));
    EXPECT_EQ(w.ticket().integer("remains"), 0);  // the pick sets no entries; leaving the item does
    EXPECT_TRUE(w.goodno->text1->hasFocus());
    // The sale list fills the sale and its date; a sale typed leaves the date as it was.
    ui::registerPickWindow("lookoutp", [](const ui::PickCall&) { return QString("S2        "); });
    w.salePic->click();
    EXPECT_EQ(w.tradeno->text(), "S2");
    EXPECT_EQ(w.ticket().date("tradedate"), *Date::fromYmd(2024, 5, 2));
    typeAndLeave(w.tradeno, "S1");
    EXPECT_EQ(w.ticket().date("tradedate"), *Date::fromYmd(2024, 5, 2));
    // The member search fills the member, and leaving the member shows the name.
    w.searchMember = [] { return QString("M2        "); };
    w.memberPic->click();
    EXPECT_EQ(w.ctmno->text(), "M2");
    EXPECT_EQ(w.ctmname->text(), "李大華");
    typeAndLeave(w.ctmno, "M1");
    EXPECT_EQ(w.ctmname->text(), "王小明");
    // The date pictures open on the field's date and write the date picked back.
    Date opened;
    w.pickDate = [&opened](const Date& was) {
        opened = was;
        return *Date::fromYmd(2024, 5, 20);
    };
    w.datePics[3]->click();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(w.ticket().date("usedate"), *Date::fromYmd(2024, 5, 20));
    w.datePics[0]->click();
    EXPECT_EQ(opened, *Date::fromYmd(2024, 5, 6));
    EXPECT_EQ(w.ticket().date("datadate"), *Date::fromYmd(2024, 5, 20));
    w.touch("isavebtn");
    EXPECT_EQ(site.text("SELECT goodno || '|' || tradeno || '|' || tradedate || '|' || ctmno FROM TICKET"),
              "TG|S1|2024-05-02|M1");
    hdtest::screenshot(w, "tickets-ticket.png");
    ui::unregisterPickWindow("lookgood");
    ui::unregisterPickWindow("lookoutp");

    // With no ticket item: "S 查無資料".
    site.exec("UPDATE GOODS SET tickmark = 0");
    EXPECT_EQ(ticketItemList(w.session(), &w), "");
    EXPECT_EQ(site.last(), "S 查無資料");
}

TEST(Ticket, SearchAndDelete) {
    TicketSite site;
    site.ticket("B1", "TG");
    site.ticket("A1", "TG");
    site.ticket("LONGNUMBER0001", "TS");
    Ticket w;
    up(w);
    EXPECT_EQ(w.ticketno->text(), "B1");  // the order in which the rows were stored
    w.touch("inextbtn");
    EXPECT_EQ(w.ticketno->text(), "A1");
    w.searchDialog = [](ui::CallerVar& v) {
        EXPECT_EQ(v.name, "cTicketno");
        EXPECT_EQ(v.value.toString(), QString(20, ' '));
        v.value = QString("LONGNUMBER0001").leftJustified(20);
    };
    w.touch("iseabtn");
    EXPECT_EQ(w.ticketno->text(), "LONGNUMBER0001");
    w.searchDialog = [](ui::CallerVar&) {};  // nothing found: the row stays
    w.touch("iseabtn");
    EXPECT_EQ(w.ticketno->text(), "LONGNUMBER0001");
    // A ticket deleted since it was found: the first row.
    site.exec("DELETE FROM TICKET WHERE ticketno = 'A1'");
    w.searchDialog = [](ui::CallerVar& v) { v.value = QString("A1"); };
    w.touch("iseabtn");
    EXPECT_EQ(w.ticketno->text(), "B1");
    // The delete removes the row.
    site.drawer.answers = {core::kYes};
    w.touch("idelbtn");
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM TICKET WHERE ticketno = 'B1' AND _del = 0"), 0);
    EXPECT_EQ(w.ticketno->text(), "LONGNUMBER0001");
}

TEST(Ticket, WindowsItOpensByName) {
    qputenv("HD_QUIT_AFTER_MS", "1");  // the not-built notices do not wait
    TicketSite site;
    Ticket w;
    up(w);
    QStringList opened;
    for (const char* name : {"ttickadd", "pticktot"})
        ui::registerWindow(name, "", [&opened, name](QWidget* parent, const QVariantList&) {
            opened << name;
            EXPECT_NE(ui::FrameworkControl::formSetOf(parent), nullptr);  // in the ticket window's session
            return QVariant();
        });
    w.fun->touch("batchbtn");
    w.touch("iprnbtn");
    EXPECT_EQ(opened, (QStringList{"ttickadd", "pticktot"}));
    // The batch picture only while browsing.
    w.touch("inewbtn");
    w.fun->touch("batchbtn");
    EXPECT_EQ(opened.size(), 2);
    w.touch("iabortbtn");
    ui::unregisterWindow("ttickadd");
    ui::unregisterWindow("pticktot");
    w.fun->touch("batchbtn");  // not built: it says so
    EXPECT_TRUE(ui::windowRegistered("ticket"));
    qunsetenv("HD_QUIT_AFTER_MS");
}

}  // namespace
