// The goods master, its copy-from, its search, the kind list and the goods list report, on a real
// data file, offscreen, pressed by their pictures.
#include "inventory/goods.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "core/globals.h"
#include "fixture.h"
#include "inventory/masters.h"
#include "inventory/pgoods.h"
#include "inventory/pickers.h"
#include "inventory/search_dialogs.h"
#include "platform/report/desktop.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/keyfields.h"
#include "ui/controls/range_selectors.h"
#include "ui/controls/small_classes.h"
#include "ui/reports/printer.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/report_dispatch.h"

using namespace hd;
using namespace hd::inventory;
using hdtest::InventorySite;
using hdtest::keys;

namespace {

// ---------------------------------------------------------------- the settings that shape it

TEST(Goods, SettingsShowAndGateTheControlsAndKeepTheStoredValues) {
    InventorySite site;
    // One item carries a value in the fields the switches below can shut or hide. It stays the
    // only GOODS row through the loop, so a value lost in one pass would still be missing when the
    // sums are read at the end.
    site.goods("T1", "票券",
               {{"tickmark", int64_t{1}},
                {"rentmk", int64_t{1}},
                {"placemk", int64_t{1}},
                {"ticktimes", int64_t{4}},
                {"pointtype", int64_t{3}},
                {"pointqty", 5.0},
                {"emqty", int64_t{10}},
                {"calprice", 20.0},
                {"cost", 7.0},
                {"scost", 8.0}});
    // A row is one combination of switches, in the text form the flags are stored in. The widgets
    // follow from a single value: '1' opens the ticket, rental, venue, points and timed price
    // controls, while the overtime panel shows at '2' alone, so the "1" of the third row must
    // leave it hidden.
    struct Case {
        const char* what;
        const char* tickets;   // 5/3
        const char* rental;    // 5/158
        const char* venue;     // 5/162
        const char* points;    // 5/83
        const char* timed;     // 5/376
        const char* overtime;  // 3/104
        int costmk;            // the account's cost right; -1: no account (the bootstrap account)
        bool costs;
    };
    const Case cases[] = {
        {"all off, no account", "0", "0", "0", "0", "0", "0", -1, false},
        {"all on, cost right", "1", "1", "1", "1", "1", "2", 1, true},
        {"tickets only, no cost right", "1", "0", "0", "0", "0", "1", 0, false},
        {"rental and venue", "0", "1", "1", "1", "0", "0", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The account of the pass before is removed first. With costmk -1 nothing is put back,
        // which is the case of a user without a USERMARK row: the cost boxes are expected hidden
        // there, just as for a row that holds 0.
        site.exec("DELETE FROM USERMARK");
        if (c.costmk >= 0) site.account("S01", c.costmk);
        site.flag("5", 3, c.tickets);
        site.flag("5", 158, c.rental);
        site.flag("5", 162, c.venue);
        site.flag("5", 83, c.points);
        site.flag("5", 376, c.timed);
        site.flag("3", 104, c.overtime);
        // The window is built new in each pass, after the flags and the account are in place, so
        // the test does not rely on an open window following a change of settings.
        Goods w;
        w.show();
        EXPECT_EQ(w.pcondflag, 2);
        w.touch("ieditbtn");
        // pcondflag gives the mode: 2 while browsing, 3 while editing, 1 while a new item is
        // entered. What the controls accept is read in edit mode, so that a refusal comes from the
        // switch and not from browsing.
        ASSERT_EQ(w.pcondflag, 3);
        EXPECT_EQ(w.tickmark->accepts(), *c.tickets == '1');
        EXPECT_EQ(w.ticktimes->text1->accepts(), *c.tickets == '1');
        EXPECT_EQ(w.rentmk->accepts(), *c.rental == '1');
        EXPECT_EQ(w.placemk->accepts(), *c.venue == '1');
        // What a switch shuts is drawn so, and a tap on it names the switch.
        EXPECT_EQ(w.tickmark->isEnabled(), *c.tickets == '1');
        EXPECT_EQ(w.ticktimes->isEnabled(), *c.tickets == '1');
        EXPECT_EQ(w.rentmk->isEnabled(), *c.rental == '1');
        EXPECT_EQ(w.placemk->isEnabled(), *c.venue == '1');
        if (*c.tickets == '0') {
            // Earlier passes have already left notes from their saves. Clearing them makes the
            // count of 2 below stand for these two taps alone, one on the check box and one on the
            // number box. The box must also stay checked, since a tap on a shut control may not
            // change the stored mark.
            site.drawer.texts.clear();
            QTest::mouseClick(w.tickmark, Qt::LeftButton);
            QTest::mouseClick(w.ticktimes->text1, Qt::LeftButton);
            EXPECT_TRUE(w.tickmark->isChecked());
            ASSERT_EQ(site.drawer.texts.size(), 2u);
            EXPECT_NE(site.drawer.texts[0].find("進階參數 → 票券精靈 → [01]票券精靈"), std::string::npos)
                << site.drawer.texts[0];
        }
        EXPECT_TRUE(w.tmark->accepts());
        EXPECT_EQ(w.pointsPanel->isVisibleTo(&w), *c.points == '1');
        EXPECT_EQ(w.timedPriceBtn->isVisibleTo(&w), *c.timed == '1');
        EXPECT_EQ(w.overtimePanel->isVisibleTo(&w), *c.overtime == '2');
        EXPECT_EQ(w.cost->isVisibleTo(&w), c.costs);
        EXPECT_EQ(w.scost->isVisibleTo(&w), c.costs);
        // What a switch disables or hides still shows and keeps the stored value.
        EXPECT_TRUE(w.tickmark->isChecked());
        EXPECT_TRUE(w.rentmk->isChecked());
        EXPECT_EQ(w.ticktimes->text1->text(), "4");
        EXPECT_EQ(w.pointtype->value(), 3);
        // One field that no switch touches is changed, so that the save has something to write.
        // The row then goes through a full save under this combination of shut and hidden
        // controls.
        w.goodname->text1->typeText("票券二");
        w.touch("isavebtn");
        EXPECT_EQ(w.pcondflag, 2);
    }
    EXPECT_EQ(site.text("SELECT goodname FROM GOODS"), "票券二");
    EXPECT_EQ(site.count("SELECT tickmark + rentmk + placemk + ticktimes + pointtype FROM GOODS"), 10);
    EXPECT_EQ(site.count("SELECT CAST(emqty + calprice + cost + scost AS INTEGER) FROM GOODS"), 45);
}

TEST(Goods, ANewItemStartsBlankWithTodayAndIsNumberedByTheUser) {
    InventorySite site;
    Goods w;
    w.show();
    w.touch("inewbtn");
    ASSERT_EQ(w.pcondflag, 1);
    // The date comes from the _xtoday the fixture fixes at 2024-05-06, not from the machine's
    // clock. That is why the stored text can be compared with a constant at the end of the test.
    EXPECT_EQ(w.goods().date("datadate"), core::globals()._xtoday);
    EXPECT_EQ(w.pointtype->value(), 0);
    for (const char* f : {"tmark", "tickmark", "rentmk", "placemk", "labelmk"})
        EXPECT_EQ(w.goods().integer(f), 0) << f;
    // A blank number is refused by the save; the mode stays.
    w.touch("isavebtn");
    EXPECT_EQ(site.lastMessage(), "S 貨品代號沒有輸入");
    EXPECT_EQ(w.pcondflag, 1);
    w.goodno->text1->typeText("N1");
    w.goodname->text1->typeText("新品");
    w.touch("isavebtn");
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_EQ(site.text("SELECT datadate FROM GOODS WHERE goodno = 'N1'"), "2024-05-06");
}

// A save says that it saved, in a note that needs no tap, as the masters edited in a grid say it; the
// number boxes show the site's decimals of their kind, the price a price's and the stock a
// quantity's, and take a number at those places back as typed.
TEST(Goods, ASaveIsToldAndItsNumbersShowAtTheSiteDecimals) {
    struct Case {
        const char *price, *qty;  // 1/251, 1/250
        const char *listprice, *quantity, *typed;
    };
    // Price and quantity take their decimals from separate flags, so the second row uses different
    // ones: 2 places turn a typed 20.5 into 20.50, and 3 places show the blank stock as 0.000.
    // With both at 0, the same boxes read 20 and 0.
    for (const Case& c : {Case{"0", "0", "20", "0", "20"}, Case{"2", "3", "20.50", "0.000", "20.5"}}) {
        SCOPED_TRACE(c.price);
        InventorySite site;
        site.flag("", 251, c.price);
        site.flag("", 250, c.qty);
        Goods w;
        w.show();
        w.touch("inewbtn");
        w.goodno->text1->typeText("N1");
        w.goodname->text1->typeText("新品");
        w.listprice->text1->typeText(c.typed);
        w.listprice->text1->commitToData();
        w.touch("isavebtn");
        EXPECT_EQ(w.pcondflag, 2);
        // The whole list is compared, so exactly one note may have been given. The empty asked
        // list on the next line shows that no box waiting for an answer came with it.
        EXPECT_EQ(site.drawer.texts, std::vector<std::string>{"存檔完畢!"});
        EXPECT_TRUE(site.drawer.asked.empty());
        EXPECT_EQ(w.listprice->text(), c.listprice);
        EXPECT_EQ(w.quantity->text(), c.quantity);
        EXPECT_EQ(w.emqty->text(), "0");  // a whole-number field keeps its own
    }
}

// ---------------------------------------------------------------- copy from another item

TEST(Goods, CopyCarriesTheTwentyFiveFieldsIntoHiddenControlsTooAndKeepsTheRest) {
    InventorySite site;
    site.flag("5", 83, "0");   // points hidden
    site.flag("3", 104, "0");  // overtime pair hidden
    site.flag("5", 3, "0");    // ticket flags disabled
    site.account("S01", 0);    // no cost right: cost boxes hidden
    // The source has a value of its own in the copied fields and also in several that must not
    // travel, such as photopath, quantity and datadate. The target below holds other values in
    // those, so a field copied by mistake shows up as a difference.
    site.goods("A", "來源品",
               {{"unit", "盒"},
                {"stocks", "A架"},
                {"cost", 11.0},
                {"listprice", 12.0},
                {"spec", "規格A"},
                {"gbarcode", "4710"},
                {"sgoodno", "MK-A"},
                {"scost", 13.0},
                {"model", "牌A"},
                {"size1", "型A"},
                {"kindno", "飲料"},
                {"desc2", "描述A"},
                {"desc12", "詳細A"},
                {"tmark", int64_t{1}},
                {"tickmark", int64_t{1}},
                {"rentmk", int64_t{1}},
                {"placemk", int64_t{1}},
                {"tunitqty", int64_t{60}},
                {"effdays", int64_t{30}},
                {"ticktimes", int64_t{5}},
                {"pointtype", int64_t{3}},
                {"pointqty", 5.0},
                {"emqty", int64_t{10}},
                {"calprice", 20.0},
                {"photopath", "a.jpg"},
                {"labelmk", int64_t{1}},
                {"quantity", 9.0},
                {"listprice1", 1.0},
                {"discrate", 90.0},
                {"mgtprice", 3.0},
                {"pricemark", int64_t{1}},
                {"datadate", "2020-01-01"}});
    site.goods("B", "目的品",
               {{"photopath", "b.jpg"},
                {"quantity", 4.0},
                {"listprice1", 2.0},
                {"discrate", 80.0},
                {"mgtprice", 6.0},
                {"datadate", "2023-03-03"},
                {"supno", "S9"}});
    Goods w;
    w.show();
    // The window opens on A, the first number, and one step forward reaches B. The copy must write
    // into the row being edited, so the test first makes sure that B is the current one.
    w.touch("inextbtn");
    ASSERT_EQ(w.goods().str("goodno"), "B");
    QString asked;
    // The scripted dialog records that it was opened and answers the code padded to 20 places, the
    // form Goodref itself returns. While browsing, the variable has to stay empty: the button may
    // not even open the dialog.
    w.copyDialog = [&] {
        asked = "asked";
        return QString("A").leftJustified(20);
    };
    // Not while browsing.
    w.fun->touch("copybtn");
    EXPECT_TRUE(asked.isEmpty());
    w.touch("ieditbtn");
    // The row is taken after the edit has begun and before the copy, as the measure for the fields
    // that must keep their values.
    const std::vector<db::Value> before = w.goods().row();
    w.fun->touch("copybtn");
    EXPECT_EQ(asked, "asked");

    // A's row is read through a session of its own, so that finding it does not move the window's
    // cursor off B.
    db::DataSession probe(site.db());
    db::Cursor& a = probe.use("GOODS", "a");
    ASSERT_TRUE(a.locateEqual({{"goodno", db::Value("A")}}));
    // The first loop walks the program's own list, so it keeps step when a field is added there.
    // The second names the fields that stay, and a name that enters the copy list as well would
    // fail there, provided A and B differ in it.
    for (const char* f : goodsCopyFields()) EXPECT_TRUE(w.goods().value(f) == a.value(f)) << f;
    for (const char* f : {"goodno", "datadate", "photopath", "labelmk", "quantity", "listprice1", "discrate",
                          "mgtprice", "pricemark", "supno"}) {
        const int i = w.goods().fieldIndex(f);
        EXPECT_TRUE(w.goods().value(f) == before[static_cast<size_t>(i)]) << f;
    }
    // Hidden and disabled controls hold the copied values.
    EXPECT_EQ(w.cost->text1->text(), "11");  // at the site's price decimals
    // The number of decimals depends on the field: the quantity of points shows four places, while
    // the cost above follows the price setting and emqty below is a whole number.
    EXPECT_EQ(w.pointqty->text1->text(), "5.0000");
    EXPECT_EQ(w.emqty->text1->text(), "10");
    EXPECT_TRUE(w.tickmark->isChecked());
    EXPECT_EQ(w.pointtype->value(), 3);
    EXPECT_EQ(w.desc12->toPlainText(), "詳細A");
    // The copied barcode is A's: the save asks first, No ready; Yes keeps it.
    site.drawer.answers = {core::kYes};
    w.touch("isavebtn");
    EXPECT_TRUE(site.said("條碼編號 4710 已是品項 A 來源品 的條碼"));
    // One row proves both halves in the file: kindno and tunitqty are now A's, photopath and supno
    // are still B's. The minutes come out as 60.0 because a real number is joined to text here.
    EXPECT_EQ(
        site.text(
            "SELECT kindno || '|' || tunitqty || '|' || photopath || '|' || supno FROM GOODS WHERE goodno "
            "= 'B'"),
        "飲料|60.0|b.jpg|S9");

    // Cancelled, blank code, a code no item has: every box stays.
    w.touch("ieditbtn");
    // The full row is kept, since neither an empty answer nor an unknown code may change a single
    // field. Only the unknown code gives a message; a cancelled dialog is silent, so the check on
    // the last message belongs to the second touch.
    const std::vector<db::Value> now = w.goods().row();
    w.copyDialog = [] { return QString(); };
    w.fun->touch("copybtn");
    w.copyDialog = [] { return QString("NOSUCH"); };
    w.fun->touch("copybtn");
    EXPECT_EQ(site.drawer.asked.back().text, "此資料不在檔內");
    EXPECT_TRUE(w.goods().row() == now);
    w.touch("iabortbtn");
    w.touch("inewbtn");
    w.copyDialog = [&] {
        ADD_FAILURE() << "no dialog with a blank code";
        return QString();
    };
    w.fun->touch("copybtn");
    EXPECT_EQ(site.lastMessage(), "S 產品代號無法為空白");
    w.touch("iabortbtn");
}

TEST(Goods, GoodrefAnswersItsBoxAndChecksItWhenLeft) {
    InventorySite site;
    site.goods("A", "來源品");
    db::DataSession s(site.db());
    {
        Goodref d(s);
        d.key->text1->typeText("A");
        // run() does not return until the dialog is closed, so the step that presses its picture
        // has to be set up beforehand. The answer is the code filled to the width of the field:
        // "A" and 19 blanks.
        hdtest::onModal<Goodref>([](Goodref& g) { g.okPic->click(); });
        EXPECT_EQ(d.run().toString(), QString("A").leftJustified(20));
    }
    {
        Goodref d(s);
        d.key->text1->typeText("ZZ");
        EXPECT_FALSE(d.key->check());
        EXPECT_EQ(site.drawer.asked.back().text, "此資料不在檔內");
        EXPECT_EQ(d.key->text(), "");  // touch mode empties it
        // The search hands its result back through the caller's variable, and the dialog then puts
        // it in the box. The box still holds A when the dialog is cancelled below, yet the answer
        // is empty: cancelling discards what was entered.
        d.searchDialog = [](ui::CallerVar& v) { v.value = QString("A"); };
        d.searchPic->click();
        EXPECT_EQ(d.key->text(), "A");
        hdtest::onModal<Goodref>([](Goodref& g) { g.cancelPic->click(); });
        EXPECT_EQ(d.run().toString(), "");
    }
}

// ---------------------------------------------------------------- the faults mended

TEST(Goods, AVisitsItemWithoutUnitMinutesNeedsAnOvertimeStepWhenCheckOutPricesByIt) {
    InventorySite site;
    // The setting is a field ten places wide, so E9 is held with blanks behind it. The last case,
    // E90, shows that the whole number is compared and not just its beginning.
    core::globals().flags.setNmark("4", 370, 10, "E9");  // the member-entry item
    // A save is refused when four things meet: method "2", pricing by the minute "1", both
    // tunitqty and emqty 0, and an item that is timed or is the member-entry item. E1 meets them
    // as a timed item; E2 to E5 each change one of the values and are saved.
    struct Case {
        const char* method;    // 3/104
        const char* byMinute;  // 4/399
        int tunitqty, emqty;
        bool timed;
        const char* goodno;
        bool saved;
    };
    // Only what a visit is priced on (a timed item, the member-entry item) needs the step; a drink
    // or a towel has no overtime.
    const Case cases[] = {{"2", "1", 0, 0, true, "E1", false},  {"2", "1", 0, 15, true, "E2", true},
                          {"2", "1", 30, 0, true, "E3", true},  {"2", "0", 0, 0, true, "E4", true},
                          {"0", "1", 0, 0, true, "E5", true},   {"2", "1", 0, 0, false, "E6", true},
                          {"2", "1", 0, 0, false, "E9", false}, {"2", "1", 0, 15, false, "E9", true},
                          {"2", "1", 0, 0, false, "E90", true}};
    // The cases share one data file. E9 can come twice because its first save is refused and
    // leaves no row: the count is 0 then and 1 after the second. The list of messages is emptied
    // in each pass, so the last one read belongs to that pass.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goodno);
        site.flag("3", 104, c.method);
        site.flag("4", 399, c.byMinute);
        site.drawer.asked.clear();
        Goods w;
        w.show();
        w.touch("inewbtn");
        const std::string no = c.goodno;
        w.goodno->text1->typeText(QString::fromStdString(no));
        // A new item starts with the mark off, so one click turns it on. The cases that are not
        // timed leave it alone.
        if (c.timed) w.tmark->click();
        w.tunitqty->text1->typeText(QString::number(c.tunitqty));
        w.emqty->text1->typeText(QString::number(c.emqty));
        w.touch("isavebtn");
        EXPECT_EQ(w.pcondflag, c.saved ? 2 : 1);
        EXPECT_EQ(site.count("SELECT COUNT(*) FROM GOODS WHERE goodno = '" + no + "'"), c.saved ? 1 : 0);
        if (!c.saved) {
            EXPECT_EQ(site.lastMessage(), "S 逾時每(分)不可為0");
            EXPECT_EQ(w.goodno->text(), QString::fromStdString(no));  // the entries stay
            w.touch("iabortbtn");
        }
    }
}

// An item out on loan, or that a guest inside is on (the exit prices the stay from it), stays.
TEST(Goods, AnItemOutOnLoanOrInUseIsNotDeletedTheRestAre) {
    InventorySite site;
    site.goods("A1", "入場券", {{"tmark", int64_t{1}}});
    // What holds A1 is this entry row naming it in goodno; for L1 it is the loan number in its own
    // btradeno. L2 may be rented out as well but has no loan number, so rentmk alone does not stop
    // a delete.
    site.exec("INSERT INTO MINDATA (midkey, ctmno, indate, mtime, goodno) "
              "VALUES ('20250307100000', 'M1', '2025-03-07', '10:00:00', 'A1')");
    site.goods("L1", "腳踏車", {{"rentmk", int64_t{1}}, {"btradeno", "R00007"}, {"ctmno", "M1"}});
    site.goods("L2", "球拍", {{"rentmk", int64_t{1}}});
    Goods w;
    w.show();
    // The messages stand in the order of the item numbers, A1 then L1, because the window is moved
    // on by one after each refusal. A Yes is laid ready each time, so that it is the rule and not
    // an unanswered question that keeps the item.
    for (const char* refused : {"S 此品項有入場中之來客(批次序號:20250307100000),出場後才能刪除",
                                "S 此品項借出中(借用單號:R00007),歸還後才能刪除"}) {
        const std::string no = w.goods().str("goodno");
        site.drawer.answers = {core::kYes};
        w.touch("idelbtn");
        EXPECT_EQ(site.lastMessage(), refused);
        EXPECT_EQ(site.count("SELECT COUNT(*) FROM GOODS WHERE _del = 0 AND goodno = '" + no + "'"), 1);
        EXPECT_EQ(w.pcondflag, 2);
        w.touch("inextbtn");
    }
    ASSERT_EQ(w.goods().str("goodno"), "L2");
    site.drawer.answers = {core::kYes};
    w.touch("idelbtn");
    // A delete marks the row with _del, so the count looks at rows not marked. L2 was the last
    // item, and the window falls back on the one before it, L1.
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM GOODS WHERE _del = 0 AND goodno = 'L2'"), 0);
    EXPECT_EQ(w.goods().str("goodno"), "L1");
}

TEST(Goods, ABarcodeAnotherItemHoldsIsKeptOnlyWhenTheSaveIsConfirmed) {
    InventorySite site;
    // G2 is put in before G1, and both hold the same barcode. The question for N1 must name G1, so
    // the lowest number decides and not the order in which the rows were stored.
    site.goods("G2", "綠茶", {{"gbarcode", "4710001"}});
    site.goods("G1", "紅茶", {{"gbarcode", "4710001"}});
    site.goods("G9", "舊品", {{"gbarcode", "4719999"}});
    site.exec("UPDATE GOODS SET _del = 1 WHERE goodno = 'G9'");
    struct Case {
        const char* goodno;
        const char* barcode;
        const char* question;  // "": none asked
    };
    const Case cases[] = {
        {"N1", "", ""},
        {"N1", "4719999", ""},  // only a deleted item had it
        {"N1", "4710002", ""},
        {"N1", "4710001", "條碼編號 4710001 已是品項 G1 紅茶 的條碼,掃描時將帶出該品項。確定仍要存檔?"},
        {"G1", "4710001", "條碼編號 4710001 已是品項 G2 綠茶 的條碼,掃描時將帶出該品項。確定仍要存檔?"},
    };
    db::DataSession s(site.db());
    db::Cursor& g = s.use("GOODS", "goods");
    // With row buffering the appended row stays in the cursor, and the question can be put about
    // an item that is not in the table yet. The revert at the end of the pass drops it, so no
    // trial row turns up as a holder in the next case.
    g.setBuffering(db::Buffering::Row);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.goodno) + " " + c.barcode);
        g.appendBlank();
        g.replace("goodno", db::Value(c.goodno));
        g.replace("gbarcode", db::Value(c.barcode));
        // The item's own number is left out of the search: the trial row numbered G1 has the
        // barcode of the stored G1, and the question names G2 instead. Without that, saving an
        // unchanged item again would ask about itself.
        const core::Outcome q = sharedBarcodeQuestion(site.db(), g);
        EXPECT_EQ(q.message, c.question);
        if (*c.question) {
            EXPECT_EQ(q.kind, core::Outcome::Kind::YesNo);
            EXPECT_TRUE(q.lastReady);  // No stands ready
        }
        g.revert(false);
    }

    // In the window: No (the ready answer) keeps the item unsaved with the barcode box to type again.
    Goods w;
    w.show();
    w.touch("inewbtn");
    w.goodno->text1->typeText("N1");
    w.gbarcode->text1->typeText("4710001");
    w.touch("isavebtn");
    EXPECT_TRUE(site.said("已是品項 G1 紅茶 的條碼"));
    EXPECT_EQ(w.pcondflag, 1);
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM GOODS WHERE goodno = 'N1'"), 0);
    // The entries are still in the window after the refusal, so the same save is simply touched
    // again, this time with a Yes laid ready.
    site.drawer.answers = {core::kYes};
    w.touch("isavebtn");
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_EQ(site.text("SELECT gbarcode FROM GOODS WHERE goodno = 'N1'"), "4710001");
}

TEST(Goods, AnotherStationSavingTheSameNewNumberFirstIsRefusedAndTheEntriesStay) {
    InventorySite site;
    Goods w;
    w.show();
    w.touch("inewbtn");
    w.goodno->text1->typeText("N1");
    EXPECT_TRUE(w.goodno->check());  // not on file yet when it is left
    w.goodname->text1->typeText("我的新品");
    {
        // A second connection to the same data file plays the other station. The block closes its
        // session and connection before the window saves, so N1 is already on file by then,
        // although it was free when the box was left.
        auto other =
            db::Database::open((core::globals().dataDir() / "hourdesk.db").string(), site.db().catalogue());
        db::DataSession s(*other);
        db::Cursor& g = s.use("GOODS");
        g.appendBlank();
        g.replace("goodno", db::Value("N1"));
        g.replace("goodname", db::Value("別台的"));
    }
    w.touch("isavebtn");
    EXPECT_EQ(site.lastMessage(), "S 此編號已存在檔內");
    EXPECT_EQ(w.pcondflag, 1);
    EXPECT_EQ(w.goodname->text(), "我的新品");
    // The one N1 row is the other station's. The refused save neither added a second nor lost the
    // typed name, which then goes into the file under N2.
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM GOODS WHERE goodno = 'N1'"), 1);
    w.goodno->text1->typeText("N2");
    w.touch("isavebtn");
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_EQ(site.text("SELECT goodname FROM GOODS WHERE goodno = 'N2'"), "我的新品");
}

// ---------------------------------------------------------------- search

TEST(GoodsSearch, CriteriaAllHoldContainedWithCaseKeptAndWildcardsLiteral) {
    InventorySite site;
    site.goods("G1", "ABC", {{"spec", "X1"}});
    site.goods("G2", "abc", {{"spec", "X1"}});
    site.goods("G3", "AB%_", {{"gbarcode", "4710088"}, {"sgoodno", "MK-9"}, {"stopmark", int64_t{1}}});
    site.goods("G4", "ABD", {{"spec", "Y"}});
    db::DataSession s(site.db());
    struct Case {
        GoodsCriteria c;
        std::vector<std::string> hits;
    };
    // The four texts are the name, the specification, the barcode and the maker's number in
    // sgoodno. Outer blanks are dropped, so "  BC " finds ABC. The signs % and _ find only G3,
    // whose name contains them. G3 is a stopped item and is listed all the same; with no criteria
    // the result is the full table.
    const Case cases[] = {
        {{"AB", "", "", ""}, {"G1", "G3", "G4"}},
        {{"ab", "", "", ""}, {"G2"}},
        {{"AB", "X", "", ""}, {"G1"}},
        {{"%", "", "", ""}, {"G3"}},
        {{"_", "", "", ""}, {"G3"}},
        {{"  BC ", "", "", ""}, {"G1"}},
        {{"", "", "0088", ""}, {"G3"}},
        {{"", "", "", "MK-"}, {"G3"}},
        {{"zz", "", "", ""}, {}},
        {{"", "", "", ""}, {"G1", "G2", "G3", "G4"}},
    };
    // selectGoods answers the alias of a selection. keys() reads it and closes it again, so the
    // cases can follow one another in the same session; an empty alias counts as no rows.
    for (const Case& c : cases)
        EXPECT_EQ(keys(s, selectGoods(s, c.c), "goodno"), c.hits) << c.c.name << "/" << c.c.spec;
}

TEST(GoodsSearch, ANumberWinsOneHitAnswersSeveralOpenTheListNoneLeaveTheVariable) {
    InventorySite site;
    site.goods("G1", "ABC");
    site.goods("G2", "ABD");
    db::DataSession s(site.db());
    // Runs one search from start to end: the caller's variable begins as 20 blanks, the two boxes
    // are filled, and ok() decides. A script for the list window is set up only where several hits
    // are expected.
    auto search = [&](const QString& key, const QString& name,
                      std::function<void(ui::PickerForm&)> list = {}) {
        ui::CallerVar v{"cGoodno", QString(20, ' ')};
        GoodsSearch d(s, v);
        d.key->text1->typeText(key);
        d.name->setText(name);
        if (list) hdtest::onModal<ui::PickerForm>(list);
        d.ok();
        return v.value.toString();
    };
    // A typed number is handed back just as typed, unpadded, and the name beside it is not looked
    // at: ABC would have found G1. A number found through the name comes from the row and is
    // padded to 20 places. With no hit the 20 blanks are left as they were.
    EXPECT_EQ(search("G2", "ABC"), "G2");
    EXPECT_EQ(search("", "ABC"), QString("G1").leftJustified(20));
    EXPECT_EQ(search("", "zz"), QString(20, ' '));
    EXPECT_EQ(search("", "AB",
                     [](ui::PickerForm& l) {
                         EXPECT_EQ(l.objectName(), "lookgood");
                         EXPECT_EQ(l.showGrid()->model()->rowCount(), 2);
                         l.showGrid()->setCurrentRow(1);
                         l.choose();
                     }),
              QString("G2").leftJustified(20));
    EXPECT_EQ(search("", "AB", [](ui::PickerForm& l) { l.cancel(); }), QString(20, ' '));
    // A key in the box: the criteria take no input.
    ui::CallerVar v{"cGoodno", QString()};
    GoodsSearch d(s, v);
    d.key->text1->typeText("G1");
    EXPECT_FALSE(d.name->isEnabled());
    d.show();
    hdtest::screenshot(d, "inventory-goodsfmt.png");
    d.key->text1->typeText("");
    EXPECT_TRUE(d.name->isEnabled());
}

TEST(Goods, SearchMovesToTheNumberFoundOrTheFirstItemAndStaysWhenNothingIs) {
    InventorySite site;
    for (const char* g : {"A1", "B1", "C1"}) site.goods(g, g);
    Goods w;
    w.show();
    // Starts from the last item, so that both the move to B1 and the later fall back to A1 are
    // real movements.
    w.touch("iendbtn");
    w.searchDialog = [](ui::CallerVar& v) { v.value = QString("B1"); };
    w.touch("iseabtn");
    EXPECT_EQ(w.goods().str("goodno"), "B1");
    w.searchDialog = [](ui::CallerVar&) {};  // cancelled: 20 blanks stay
    w.touch("iseabtn");
    EXPECT_EQ(w.goods().str("goodno"), "B1");
    // A number not on file is different from a cancelled search: blanks leave the window where it
    // is, while an unknown number takes it to the first item.
    w.searchDialog = [](ui::CallerVar& v) { v.value = QString("ZZ"); };
    w.touch("iseabtn");
    EXPECT_EQ(w.goods().str("goodno"), "A1");
}

// ---------------------------------------------------------------- kinds

TEST(Kinds, EachNonBlankKindOnceInOrderAndTheEmptyTableSaid) {
    InventorySite site;
    db::DataSession s(site.db());
    // With no kinds to list, the answer is an empty alias, not an empty selection. The callers
    // test for it: the window gives its message and keys() returns nothing.
    EXPECT_EQ(distinctKinds(s), "");
    {
        // The window says there is none.
        Goods w;
        w.show();
        w.touch("inewbtn");
        w.kindPic->click();
        EXPECT_EQ(site.lastMessage(), "S 查無資料");
        w.touch("iabortbtn");
    }
    site.goods("1", "a", {{"kindno", "B"}});
    site.goods("2", "b", {{"kindno", "A"}});
    site.goods("3", "c", {{"kindno", "B"}});
    site.goods("4", "d");
    // Four items give two kinds: B is stored twice and listed once, and the item without a kind
    // adds no blank line.
    EXPECT_EQ(keys(s, distinctKinds(s), "kindno"), (std::vector<std::string>{"A", "B"}));
    // The kind picker answers the kind as stored; the goods master puts it in its box.
    Goods w;
    w.show();
    w.touch("ieditbtn");
    hdtest::onModal<ui::PickerForm>([](ui::PickerForm& p) {
        EXPECT_EQ(p.windowTitle(), "品項類別選擇視窗");
        EXPECT_EQ(p.showGrid()->model()->rowCount(), 2);
        p.showGrid()->setCurrentRow(1);
        // The picker's key is the kind at its full width of 25 places, but the box reads back
        // without the blanks behind it.
        EXPECT_EQ(p.showGrid()->currentKey(), QString("B").leftJustified(25));
        p.choose();
    });
    w.kindPic->click();
    EXPECT_EQ(w.kindno->text(), "B");
    hdtest::onModal<ui::PickerForm>([](ui::PickerForm& p) { p.cancel(); });
    w.kindPic->click();
    EXPECT_EQ(w.kindno->text(), "B");
    w.touch("iabortbtn");
}

TEST(Kinds, TheReportKindMatchesOverItsFirstTenPlaces) {
    // Two kinds are compared as if filled with blanks to ten places. ABC and AB differ at the
    // third, so a shorter kind is no prefix search in either direction. What comes after the tenth
    // place is not looked at, so endings such as XY and KL still match.
    EXPECT_TRUE(kindMatches("AB", "AB"));
    EXPECT_FALSE(kindMatches("ABC", "AB"));
    EXPECT_FALSE(kindMatches("AB", "ABC"));
    EXPECT_TRUE(kindMatches("ABCDEFGHIJ", "ABCDEFGHIJ"));
    EXPECT_TRUE(kindMatches("ABCDEFGHIJKL", "ABCDEFGHIJ"));
    EXPECT_TRUE(kindMatches("ABCDEFGHIJXY", "ABCDEFGHIJKL"));
    EXPECT_TRUE(kindMatches("飲料類別甲乙", "飲料類別甲乙丙"));  // ten places: five characters
}

// ---------------------------------------------------------------- the goods list report

struct ReportSite : InventorySite, hdtest::PdfPrinter {};

TEST(PGoods, PresetRangeKindAndLayoutsSelectTheRowsAndPrint) {
    ReportSite site;
    site.goods("G01", "紅茶", {{"kindno", "飲料"}, {"listprice", 30.0}, {"unit", "杯"}});
    site.goods("G02", "綠茶", {{"kindno", "飲料ABCDEFGH"}, {"listprice", 35.0}});
    site.goods("G03", "蛋糕", {{"kindno", "點心"}, {"listprice", 60.0}});
    site.flag("", 251, "0");
    db::DataSession s(site.db());
    PGoods w(s);
    w.show();
    // Both ends of the range are filled with the first and last numbers on file, which the
    // fixture's setting for range boxes asks for. The print below can therefore start without
    // typing.
    EXPECT_EQ(w.range->xbeginno->text(), "G01");
    EXPECT_EQ(w.range->xendno->text(), "G03");
    EXPECT_EQ(w.layout->value(), 1);
    EXPECT_FALSE(w.layout->button(5)->isEnabled());  // no cost right
    EXPECT_FALSE(w.layout->button(6)->isEnabled());
    EXPECT_TRUE(w.layout->button(4)->isEnabled());

    w.printBar->button("prtbtn")->click();
    ASSERT_TRUE(QFile::exists(site.printed));
    const QString all = site.pdfText();
    EXPECT_TRUE(all.contains("貨品基本資料表")) << all.toStdString();
    // The names have to appear in the order of the item numbers. The blanks have been taken out of
    // the text read back, so the words looked for are written without them too.
    EXPECT_TRUE(all.indexOf("紅茶") < all.indexOf("綠茶") && all.indexOf("綠茶") < all.indexOf("蛋糕"))
        << all.toStdString();
    EXPECT_TRUE(all.contains("共3項")) << all.toStdString();
    EXPECT_TRUE(all.contains("第1頁/共1頁")) << all.toStdString();

    struct Case {
        const char *from, *to, *kind;
        std::vector<std::string> rows;  // empty: W無此資料
    };
    // A Chinese character counts as two places: 飲料 is 4, so 飲料ABCDEF is exactly 10 and matches the
    // longer stored kind. A blank kind lets any kind through. A blank upper end is not open but
    // selects nothing, and so does a reversed range. The last case finds nothing because 茶 occurs
    // in names, not in a kind.
    const Case cases[] = {{"G01", "G03", "飲料", {"G01"}},
                          {"G01", "G03", "飲料ABCDEFGH", {"G02"}},  // ten places: the longer kind alone
                          {"G01", "G03", "飲料ABCDEF", {"G02"}},
                          {"G02", "G03", "", {"G02", "G03"}},
                          {"G03", "G01", "", {}},
                          {"G01", "", "", {}},
                          {"G01", "G03", "茶", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(keys(s, selectGoodsReport(s, c.from, c.to, c.kind), "goodno"), c.rows);
    }
    // The first print is deleted, so a file found at the end could only come from the second. The
    // reversed range must end in the message before anything is printed.
    QFile::remove(site.printed);
    w.range->xbeginno->typeText("G03");
    w.range->xendno->typeText("G01");
    w.printBar->button("prtbtn")->click();
    EXPECT_EQ(site.lastMessage(), "W 無此資料");
    EXPECT_FALSE(QFile::exists(site.printed));
}

TEST(PGoods, TheCostLayoutsNeedTheCostRightAndTheKindListFillsTheBox) {
    ReportSite site;
    site.account("S01", 1);
    site.goods("G01", "紅茶", {{"kindno", "飲料"}, {"cost", 12.0}, {"quantity", 3.0}});
    db::DataSession s(site.db());
    PGoods w(s);
    w.show();
    EXPECT_TRUE(w.layout->button(5)->isEnabled());
    EXPECT_TRUE(w.layout->button(6)->isEnabled());
    w.layout->setValue(5);
    w.printBar->button("prtbtn")->click();
    EXPECT_TRUE(site.pdfText().contains("貨品成本表"));
    // The kind comes back padded to 25 places and the box shows it trimmed. An empty answer, as
    // from a cancelled list, leaves the kind already in the box.
    w.pickKind = [] { return QString("飲料").leftJustified(25); };
    w.kindPic->click();
    EXPECT_EQ(w.kind->text(), "飲料");
    w.pickKind = [] { return QString(); };
    w.kindPic->click();
    EXPECT_EQ(w.kind->text(), "飲料");
}

TEST(PGoods, ItsExportsLeaveOutTheCostsOfAnAccountWithoutTheCostRight) {
    struct Case {
        const char* what;
        int costmk;         // the account's cost right, as its login read it
        bool program;       // the site's export program ex_pgoods, else the raw data
        std::string first;  // what the file's first two lines begin with
        bool costShown;
    };
    const Case cases[] = {
        {"raw data, no cost right", 0, false, "goodno,goodname", false},
        {"raw data, the cost right", 1, false, "goodno,goodname", true},
        {"export program, no cost right", 0, true, "cost,scost,listprice", false},
        {"export program, the cost right", 1, true, "cost,scost,listprice", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportSite site;
        site.account("S01", c.costmk);
        // No login runs in this test, so the right it would have read from the account is put into
        // the global by hand, to agree with the USERMARK row.
        core::globals()._xcost = c.costmk;
        site.goods("G01", "紅茶", {{"cost", 12.0}, {"scost", 13.0}, {"listprice", 30.0}});
        if (c.program) {
            // The export program is looked up by name in the prg folder of the working folder, so
            // writing this file is enough to replace the raw data. The script turns the fields
            // into text itself: a cost that is withheld from the row reads as undefined there,
            // while the list price still comes through.
            const auto prg = core::globals().workDir / "prg";
            std::filesystem::create_directories(prg);
            std::ofstream(prg / "ex_pgoods.js") << R"(var t = [["cost", "scost", "listprice"]];
rows.each(function (r) { t.push([String(r.cost), String(r.scost), String(r.listprice)]); });
sheet(t);)";
        }
        QStringList files;
        // The opener takes the path of the finished file instead of starting a desktop program,
        // and its true reports the file as opened. It refers to the local list, so it is put back
        // right after the export, before that list goes out of scope.
        report::setFileOpener([&](const QString& path, const report::OpenRequest&) {
            files << path;
            return true;
        });
        db::DataSession s(site.db());
        PGoods w(s);
        w.show();
        site.drawer.answers = {core::kYes};  // no program: the raw data
        w.printBar->button("exportbtn")->click();
        report::setFileOpener({});
        ASSERT_EQ(files.size(), 1);
        QFile f(files[0]);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The byte order mark is taken off first, otherwise it would stand before the first
        // heading and the comparisons with the start of the line would fail. Lines end in CR LF.
        const QStringList lines = QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).split("\r\n");
        ASSERT_GE(lines.size(), 2);
        EXPECT_TRUE(lines[0].startsWith(QString::fromStdString(c.first))) << lines[0].toStdString();
        const QStringList header = lines[0].split(',');
        if (c.program) {
            EXPECT_EQ(lines[1].startsWith("12,13,30"), c.costShown) << lines[1].toStdString();
            if (!c.costShown) {
                EXPECT_TRUE(lines[1].startsWith("undefined,undefined,30")) << lines[1].toStdString();
            }
        } else {
            EXPECT_EQ(header.contains("cost"), c.costShown);
            EXPECT_EQ(header.contains("scost"), c.costShown);
            EXPECT_EQ(header.contains("lastcost"), c.costShown);  // every cost field of the goods
            EXPECT_TRUE(header.contains("listprice"));
        }
    }
    // The global outlives the sites made in the loop, so it is set to 1 again for the tests that
    // follow.
    core::globals()._xcost = 1;
}

// ---------------------------------------------------------------- the picker other windows reuse

TEST(Seekgood, ListsItemsNotStoppedFromTheNumberGiven) {
    InventorySite site;
    site.goods("A1", "a");
    site.goods("B1", "b", {{"stopmark", int64_t{1}}});
    site.goods("C1", "c");
    db::DataSession s(site.db());
    hdtest::onModal<ui::SeekPicker>([](ui::SeekPicker& p) {
        EXPECT_EQ(p.windowTitle(), "品項資料選擇視窗");
        EXPECT_EQ(p.showGrid()->model()->rowCount(), 2);  // A1 and C1
        p.showGrid()->setCurrentRow(1);
        p.choose();
    });
    EXPECT_EQ(seekgood(s, ""), QString("C1").leftJustified(20));
    hdtest::onModal<ui::SeekPicker>([](ui::SeekPicker& p) {
        EXPECT_EQ(p.showGrid()->model()->rowCount(), 1);  // from B on: C1
        p.cancel();
    });
    // B itself is no item number, so the list starts at the next one that is not stopped: B1 is
    // passed over and C1 remains. A cancelled picker answers an empty text, not blanks of the
    // field's width.
    EXPECT_EQ(seekgood(s, "B"), "");
    // The picker can also be reached by its name, because the fixture registers the windows of the
    // subsystem when the site starts.
    EXPECT_TRUE(ui::pickWindow("seekgood"));
}

// ---------------------------------------------------------------- screenshots

TEST(Screens, GoodsAndItsReport) {
    InventorySite site;
    // The cost right and the four flags open the parts that are otherwise hidden or shut: the cost
    // boxes, the points panel, the ticket fields, the timed price button and the overtime pair.
    // The picture then shows the window at its fullest.
    site.account("S01", 1);
    site.flag("5", 83, "1");
    site.flag("5", 3, "1");
    site.flag("5", 376, "1");
    site.flag("3", 104, "2");
    site.goods("A0001", "兩小時暢玩券",
               {{"kindno", "入場"},
                {"listprice", 350.0},
                {"unit", "張"},
                {"tmark", int64_t{1}},
                {"tunitqty", int64_t{120}},
                {"pointtype", int64_t{2}},
                {"pointqty", 3.0},
                {"spec", "平日兩小時"},
                {"quantity", 12.0},
                {"cost", 120.0}});
    Goods w;
    hdtest::screenshot(w, "inventory-goods.png");
    db::DataSession s(site.db());
    PGoods p(s);
    hdtest::screenshot(p, "inventory-pgoods.png");
}

}  // namespace
