// Suppliers (numbers, copy, search, print) and cashier stations, offscreen on a real data file.
#include <gtest/gtest.h>

#include <QFile>

#include "core/globals.h"
#include "fixture.h"
#include "inventory/mach.h"
#include "inventory/masters.h"
#include "inventory/pickers.h"
#include "inventory/psup.h"
#include "inventory/search_dialogs.h"
#include "inventory/sup.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/keyfields.h"
#include "ui/controls/range_selectors.h"
#include "ui/forms/keyboard_button.h"
#include "ui/reports/printer.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/report_dispatch.h"

using namespace hd;
using namespace hd::inventory;
using hdtest::InventorySite;
using hdtest::keys;

namespace {

// Every test on this site starts in serial numbering with the head "S"; a test about typed numbers
// sets flag 301 to "1" itself.
struct SupplierSite : InventorySite {
    SupplierSite() {
        flag("", 301, "0");  // serial numbers
        flag("", 302, "S");
    }
    // Writes the row straight into SUP, past the window and its numbering, so SEQNO does not move.
    // Called while a window is open, it plays another station's save.
    void supplier(const std::string& no, const std::string& name, const std::string& tel = "",
                  const std::string& addressc = "", const std::string& idno = "") {
        exec("INSERT INTO SUP (supno, supname, tel1, addressc, idno) VALUES (?, ?, ?, ?, ?)",
             {no, name, tel, addressc, idno});
    }
};

// ---------------------------------------------------------------- numbers

TEST(Sup, SerialNumbersArePeekedOnNewAndTakenAtTheSave) {
    // The two windows play two stations. Both press New before either saves, so both look at the
    // same counter value; only a save moves the counter on.
    SupplierSite site;
    Sup a, b;
    a.show();
    b.show();
    a.touch("inewbtn");
    b.touch("inewbtn");
    EXPECT_EQ(a.supno->text(), "S00001");
    EXPECT_EQ(b.supno->text(), "S00001");  // the same look for both stations
    // With serial numbers the box takes no typing, so the number can come from the counter alone.
    EXPECT_FALSE(a.supno->text1->accepts());
    EXPECT_EQ(a.sup().date("datadate"), core::globals()._xtoday);
    a.supname->text1->typeText("甲廠商");
    b.supname->text1->typeText("乙廠商");
    a.touch("isavebtn");
    b.touch("isavebtn");
    // a saves first and keeps the number it showed. b showed S00001 too, but its save takes the
    // next one, and its box must then show the number really stored.
    EXPECT_EQ(site.text("SELECT supname FROM SUP WHERE supno = 'S00001'"), "甲廠商");
    EXPECT_EQ(site.text("SELECT supname FROM SUP WHERE supno = 'S00002'"), "乙廠商");
    EXPECT_EQ(b.supno->text(), "S00002");

    // Another connection takes a number between the look and the save.
    a.touch("inewbtn");
    EXPECT_EQ(a.supno->text(), "S00003");
    {
        // A second connection to the same data file, closed at the end of the block. The counter
        // stood at S00002 and the window shows S00003; once the other connection has written
        // S00003, the save has to store S00004 and not the number on the screen.
        auto other =
            db::Database::open((core::globals().dataDir() / "hourdesk.db").string(), site.db().catalogue());
        other->execute("UPDATE SEQNO SET supseqno = 'S00003'");
    }
    a.touch("isavebtn");
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM SUP WHERE supno = 'S00004'"), 1);

    // Undo takes no number: the next New shows the same look again.
    a.touch("inewbtn");
    EXPECT_EQ(a.supno->text(), "S00005");
    a.touch("iabortbtn");
    // The look at S00005 wrote nothing, so the counter still holds the last number saved, S00004.
    EXPECT_EQ(site.text("SELECT supseqno FROM SEQNO"), "S00004");
    a.touch("inewbtn");
    EXPECT_EQ(a.supno->text(), "S00005");
    a.touch("iabortbtn");
    // A new head keeps the digits.
    site.flag("", 302, "T");
    // The counter still holds S00004 with the old head. New takes its digits, adds one and puts
    // the head now in force before them: T00005. The open window picks up the changed flag without
    // being built again.
    a.touch("inewbtn");
    EXPECT_EQ(a.supno->text(), "T00005");
    a.touch("iabortbtn");
}

// The check on leaving the box is not enough, since another station can store the same number
// before the save; the save therefore tests it once more.
TEST(Sup, TypedNumbersAreCheckedWhenLeftAndAgainAtTheSave) {
    SupplierSite site;
    site.flag("", 301, "1");
    site.supplier("A1", "有了");
    Sup w;
    w.show();
    w.touch("inewbtn");
    EXPECT_TRUE(w.supno->text1->accepts());
    w.supno->text1->typeText("A1");
    EXPECT_FALSE(w.supno->check());
    EXPECT_EQ(site.drawer.asked.back().text, "此編號已存在檔內");
    w.supno->text1->typeText("A2");
    EXPECT_TRUE(w.supno->check());
    // Stored after check() has passed A2, so only the test inside the save can catch this
    // duplicate.
    site.supplier("A2", "別台先存");
    w.touch("isavebtn");
    EXPECT_EQ(site.lastMessage(), "S 此編號已存在檔內");
    // A refused save leaves the window in its entry state, 1, with the record still open, so
    // another number can be typed and saved without a second New. A save that succeeds ends in
    // state 2.
    EXPECT_EQ(w.pcondflag, 1);
    w.supno->text1->typeText("A3");
    w.touch("isavebtn");
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_EQ(site.text("SELECT supseqno FROM SEQNO"), "");  // no counter used
}

TEST(Sup, CopyTakesSixteenFieldsAndKeepsTheNumberAndDate) {
    SupplierSite site;
    // All nineteen columns are filled, so a field that is missed or wrongly copied shows up:
    // sixteen are to be copied, while supno, datadate and shortname must stay behind.
    site.exec(
        "INSERT INTO SUP (supno, supname, addresss, addressr, addressc, email, tel1, fax1, mobtel, "
        "attention, paytype, "
        "debtday, payday, taxmark, discrate, idno, rem, datadate, shortname) VALUES ('F1', '來源', '工廠', "
        "'發票', "
        "'公司', 'a@b', '02', '03', '09', '王', 2, 25, 30, 2, 95, '12345678', '備註', '2020-01-01', "
        "'SHORT')");
    site.flag("", 301, "1");
    Sup w;
    w.show();
    w.touch("inewbtn");
    // This dialog fails the test if it is opened at all: the blank number has to be refused before
    // the user is asked for a source.
    w.copyDialog = [] {
        ADD_FAILURE() << "no dialog with a blank number";
        return QString();
    };
    w.fun->touch("copybtn");
    EXPECT_EQ(site.lastMessage(), "S 廠商代號無法為空白");
    w.supno->text1->typeText("T1");
    // The answer is padded to ten characters, as a picker hands over a code column; the copy must
    // still find F1.
    w.copyDialog = [] { return QString("F1").leftJustified(10); };
    w.fun->touch("copybtn");
    // The source row is read through a session of its own, so the comparison does not rest on the
    // window's cursor or move it.
    db::DataSession probe(site.db());
    db::Cursor& f = probe.use("SUP", "f");
    ASSERT_TRUE(f.locateEqual({{"supno", db::Value("F1")}}));
    // Runs over the list the code itself exports, so a field added there is compared here as well,
    // provided the source row above fills it.
    for (const char* field : supplierCopyFields())
        EXPECT_TRUE(w.sup().value(field) == f.value(field)) << field;
    EXPECT_EQ(w.sup().str("supno"), "T1");
    EXPECT_EQ(w.sup().date("datadate"), core::globals()._xtoday);
    EXPECT_EQ(w.sup().str("shortname"), "");
    // The copy writes to the record; the control must be refreshed from it too.
    EXPECT_EQ(w.paytype->value(), 2);
    w.touch("isavebtn");
    EXPECT_EQ(site.text("SELECT rem || '|' || idno FROM SUP WHERE supno = 'T1'"), "備註|12345678");
}

TEST(Sup, TheKeyboardEditsTheFieldThatLastHadTheFocus) {
    SupplierSite site;
    site.supplier("A1", "舊名");
    Sup w;
    std::vector<std::string> handed;
    // The runner stands in for the on-screen keyboard: it notes the value it is handed and answers
    // with the new one.
    ui::setKeyboardRunner([&](const ui::KeyboardCall& c) -> std::optional<db::Value> {
        handed.push_back(c.value.text());
        return db::Value("新名");
    });
    w.show();
    w.fun->touch("keybtn");  // browsing: nothing
    EXPECT_TRUE(handed.empty());
    w.touch("ieditbtn");
    // The key button has to act on the box that had the focus before it was pressed, which is why
    // the focus is set first each time.
    hdtest::focusOn(w, w.supname->text1);
    w.fun->touch("keybtn");
    hdtest::focusOn(w, w.debtday->text1);
    // debtday is numeric, so this runner answers with a number. The empty field is handed over as
    // "0", the second entry expected below.
    ui::setKeyboardRunner([&](const ui::KeyboardCall& c) -> std::optional<db::Value> {
        handed.push_back(c.value.text());
        return db::Value(int64_t{25});
    });
    w.fun->touch("keybtn");
    // The runner is held outside the window and refers to the local list, so it is taken out
    // before the test ends.
    ui::setKeyboardRunner({});
    EXPECT_EQ(handed, (std::vector<std::string>{"舊名", "0"}));
    w.touch("isavebtn");
    // The day is stored as a real number, and joining it to text gives "25.0".
    EXPECT_EQ(site.text("SELECT supname || '|' || debtday FROM SUP"), "新名|25.0");
}

// ---------------------------------------------------------------- search

TEST(SupplierSearch, CriteriaAllHoldAndTheBusinessNumberBeginsWithTheTypedOne) {
    SupplierSite site;
    // The rows are chosen to tell near misses apart: S1 and S2 differ in name by case only, S3 has
    // the wildcard characters % and _ in its name, and S2 has neither address nor business number.
    site.supplier("S1", "ABC", "02-1234", "台北市中山路", "12345678");
    site.supplier("S2", "abc", "02-9999", "", "");
    site.supplier("S3", "A%_", "07-5555", "高雄市", "1299");
    site.supplier("S4", "DEF", "", "台北市信義路", "87654321");
    db::DataSession s(site.db());
    struct Case {
        SupplierCriteria c;
        std::vector<std::string> hits;
    };
    // Each case gives telephone, name, address and business number in that order; a blank one does
    // not restrict. With "02" and "台北", S1 and S2 pass the first, S1 and S4 the second, so S1
    // alone remains. The name respects case and takes % and _ literally.
    const Case cases[] = {
        {{"", "AB", "", ""}, {"S1"}},
        {{"", "%", "", ""}, {"S3"}},
        {{"", "_", "", ""}, {"S3"}},
        {{"", "", "", "12"}, {"S1", "S3"}},  // never the supplier without a number
        {{"", "", "", "12345678"}, {"S1"}},
        {{"", "", "", "1234567890"}, {}},
        {{"02", "", "台北", ""}, {"S1"}},
        {{"", "", "台北市", ""}, {"S1", "S4"}},
        {{"", "zz", "", ""}, {}},
        {{"", "", "", ""}, {"S1", "S2", "S3", "S4"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keys(s, selectSuppliers(s, c.c), "supno"), c.hits) << c.c.name << "/" << c.c.idno;
    // The number wins over the criteria; one hit answers; several open the list, whose cancel empties.
    auto search = [&](const QString& key, const QString& name,
                      std::function<void(ui::PickerForm&)> list = {}) {
        ui::CallerVar v{"cSupno", QString(10, ' ')};
        SupplierSearch d(s, v);
        d.key->text1->typeText(key);
        d.name->setText(name);
        // Must be set before ok(), which opens the list as a modal window and does not return
        // until it is closed.
        if (list) hdtest::onModal<ui::PickerForm>(list);
        d.ok();
        return v.value.toString();
    };
    // The name ABC alone would give S1; the typed number S3 decides.
    EXPECT_EQ(search("S3", "ABC"), "S3");
    EXPECT_EQ(search("", "DEF"), QString("S4").leftJustified(10));
    // "A" is in ABC and in A%_, but not in abc, so the list shows two rows. Its cancel replaces
    // the ten blanks with an empty string.
    EXPECT_EQ(search("", "A",
                     [](ui::PickerForm& l) {
                         EXPECT_EQ(l.showGrid()->model()->rowCount(), 2);
                         l.cancel();
                     }),
              "");
}

TEST(Sup, SearchMovesToTheSupplierFoundOrTheFirst) {
    SupplierSite site;
    for (const char* n : {"A1", "B1", "C1"}) site.supplier(n, n);
    // The window opens on the number it is given, not on the first supplier.
    Sup w(nullptr, "B1");
    w.show();
    EXPECT_EQ(w.sup().str("supno"), "B1");
    // Blanks around the answer must not keep C1 from being found.
    w.searchDialog = [](ui::CallerVar& v) { v.value = QString(" C1 "); };
    w.touch("iseabtn");
    EXPECT_EQ(w.sup().str("supno"), "C1");
    // An unknown number does not leave the window where it was: it goes to the first supplier, A1.
    w.searchDialog = [](ui::CallerVar& v) { v.value = QString("ZZ"); };
    w.touch("iseabtn");
    EXPECT_EQ(w.sup().str("supno"), "A1");
}

// ---------------------------------------------------------------- print

TEST(PSup, NothingSelectedIsSaidAndNothingPrinted) {
    SupplierSite site;
    // The report settings are shared by the whole process, so they are reset before the test and
    // again at its end.
    ui::reportUi() = {};
    const QString printed = QString::fromStdString((core::globals().workDir / "sup.pdf").string());
    // Printing goes to a PDF in the test's own folder; whether that file exists tells whether
    // anything was printed.
    ui::currentPrinter().setOutputFormat(QPrinter::PdfFormat);
    ui::currentPrinter().setOutputFileName(printed);
    site.supplier("S1", "甲", "02", "台北市中山路");
    site.supplier("S2", "乙", "07", "高雄市");
    db::DataSession s(site.db());
    EXPECT_EQ(keys(s, selectSupplierReport(s, "S1", "S2", "台北"), "supno"),
              (std::vector<std::string>{"S1"}));
    EXPECT_EQ(keys(s, selectSupplierReport(s, "S1", "S2", ""), "supno"),
              (std::vector<std::string>{"S1", "S2"}));
    PSup w(s);
    w.show();
    EXPECT_EQ(w.range->xbeginno->text(), "S1");
    EXPECT_EQ(w.range->xendno->text(), "S2");
    // A range typed backwards is not turned round: S2 to S1 selects nothing, so the message
    // appears and no file is made.
    w.range->xbeginno->typeText("S2");
    w.range->xendno->typeText("S1");
    w.printBar->button("prtbtn")->click();
    EXPECT_EQ(site.lastMessage(), "W 無此資料");
    EXPECT_FALSE(QFile::exists(printed));
    w.range->xbeginno->typeText("S1");
    w.range->xendno->typeText("S2");
    w.layout->setValue(2);
    w.printBar->button("prtbtn")->click();
    EXPECT_TRUE(QFile::exists(printed));
    ui::reportUi() = {};
}

// ---------------------------------------------------------------- stations

TEST(Mach, ABlankCodeIsRefusedAndTheWarehouseHidesWithoutPurchasing) {
    InventorySite site;
    // This flag at "1" shows the warehouse boxes; it is turned to "0" further down for the second
    // window.
    site.flag("5", 68, "1");
    site.exec("INSERT INTO STOCK (stno, stname) VALUES ('W1', '總倉')");
    site.exec("INSERT INTO MACH (machno, machname, stno) VALUES ('M1', '一號機', 'W1')");
    {
        Mach w;
        w.show();
        EXPECT_TRUE(w.warehouse->isVisibleTo(&w));
        EXPECT_EQ(w.stname->text(), "總倉");
        w.touch("inewbtn");
        w.machname->text1->typeText("二號機");
        w.touch("isavebtn");
        EXPECT_EQ(site.lastMessage(), "S 機台編號不可為空白");
        // The refusal keeps the entry open with the name already typed, so the code can be added
        // and the same record saved.
        EXPECT_EQ(w.pcondflag, 1);
        EXPECT_EQ(w.machname->text(), "二號機");
        // Pickers closed without a choice leave their boxes; a choice fills them.
        w.pickStock = [] { return QString(); };
        w.stockPic->click();
        EXPECT_EQ(w.stno->text(), "");
        w.pickStock = [] { return QString("W1").leftJustified(10); };
        w.stockPic->click();
        EXPECT_EQ(w.stname->text(), "總倉");
        w.pickAllocation = [] { return QString("R1"); };
        w.recpPic->click();
        // A station's code from the picker is tested like a typed one.
        w.pickStation = [] { return QString("M1"); };
        // M1 is already on file, so the choice is refused with the same message as a typed
        // duplicate, and the code box stays blank.
        w.codePic->click();
        EXPECT_EQ(site.drawer.asked.back().text, "此編號已存在檔內");
        EXPECT_EQ(w.machno->text(), "");
        w.machno->text1->typeText("M2");
        w.touch("isavebtn");
        EXPECT_EQ(w.pcondflag, 2);
        EXPECT_EQ(site.text("SELECT stno || '|' || tno FROM MACH WHERE machno = 'M2'"), "W1|R1");
    }
    // Changed before the second window is built. Saving there while the warehouse is hidden must
    // leave M1's stno at W1, not blank it.
    site.flag("5", 68, "0");
    Mach w;
    w.show();
    EXPECT_FALSE(w.warehouse->isVisibleTo(&w));
    w.touch("ieditbtn");
    w.machname->text1->typeText("改名");
    w.touch("isavebtn");
    EXPECT_EQ(site.text("SELECT stno FROM MACH WHERE machno = 'M1'"), "W1");
}

TEST(Mach, TheWarehousePickerOpensByNameAndSaysWhenItIsMissing) {
    InventorySite site;
    site.exec("INSERT INTO MACH (machno) VALUES ('M1')");
    // Picker windows are registered by name for the whole process; one left from elsewhere would
    // hide the message tested here.
    ui::unregisterPickWindow("seekstock");
    Mach w;
    w.show();
    w.touch("ieditbtn");
    w.stockPic->click();
    EXPECT_EQ(site.lastMessage(), "S 視窗 seekstock 尚未建置");
    EXPECT_EQ(w.stno->text(), "");
    QString asked;
    ui::registerPickWindow("seekstock", [&](const ui::PickCall& c) {
        asked = c.value;
        return QString("W9");
    });
    w.stockPic->click();
    // The empty warehouse field reaches the picker at its full width of ten blanks, not as an
    // empty string.
    EXPECT_EQ(asked, QString(10, ' '));
    EXPECT_EQ(w.stno->text(), "W9");
    // The registered function refers to the local variable asked, so it must not outlive the test.
    ui::unregisterPickWindow("seekstock");
    w.touch("iabortbtn");
}

TEST(StationSearch, ANameFragmentFindsOneSeveralOrNone) {
    InventorySite site;
    for (auto [no, name] : {std::pair{"M1", "櫃台A"}, std::pair{"M2", "櫃台B"}, std::pair{"M3", "吧台a"}})
        site.exec("INSERT INTO MACH (machno, machname) VALUES (?, ?)", {no, name});
    db::DataSession s(site.db());
    EXPECT_EQ(keys(s, selectStations(s, "櫃台"), "machno"), (std::vector<std::string>{"M1", "M2"}));
    // Only M1 matches: the name of M3 has a small a, and case counts. The % below is likewise an
    // ordinary character and finds nothing.
    EXPECT_EQ(keys(s, selectStations(s, "A"), "machno"), (std::vector<std::string>{"M1"}));
    EXPECT_EQ(keys(s, selectStations(s, "%"), "machno"), (std::vector<std::string>{}));
    EXPECT_EQ(keys(s, selectStations(s, ""), "machno"), (std::vector<std::string>{"M1", "M2", "M3"}));
    Mach w;
    w.show();
    // Starts from the last station, so that staying put (M3) can be told from falling back to the
    // first (M1).
    w.touch("iendbtn");
    w.searchDialog = [](ui::CallerVar&) {};  // nothing found: ten blanks stay
    w.touch("iseabtn");
    EXPECT_EQ(w.stations().str("machno"), "M3");
    w.searchDialog = [](ui::CallerVar& v) { v.value = QString("ZZ"); };
    w.touch("iseabtn");
    EXPECT_EQ(w.stations().str("machno"), "M1");
    // The dialog: a code wins, one hit answers it.
    ui::CallerVar v{"cMachno", QString(10, ' ')};
    StationSearch d(s, v);
    d.name->setText("吧");
    d.ok();
    // The single hit comes back padded to the width of the code, hence the trim.
    EXPECT_EQ(v.value.toString().trimmed(), "M3");
}

// Draws both windows with filled records, for looking at; no values are compared. The flag is on
// so that the station's warehouse is in the picture.
TEST(Screens, SupplierAndStation) {
    SupplierSite site;
    site.flag("5", 68, "1");
    site.exec(
        "INSERT INTO SUP (supno, supname, tel1, fax1, attention, addressc, idno, paytype, taxmark, debtday, "
        "payday) "
        "VALUES ('S00001', '大德食品股份有限公司', '02-2345-6789', '02-2345-6790', '林經理', "
        "'台北市中山區南京東路二段100號', "
        "'12345678', 2, 1, 25, 30)");
    site.exec("INSERT INTO STOCK (stno, stname) VALUES ('W1', '總倉')");
    site.exec("INSERT INTO MACH (machno, machname, stno, tno) VALUES ('01', '一號收銀機', 'W1', 'R00001')");
    {
        Sup w;
        hdtest::screenshot(w, "inventory-sup.png");
    }
    Mach m;
    hdtest::screenshot(m, "inventory-mach.png");
}

}  // namespace
