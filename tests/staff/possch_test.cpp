// The shift master, its numbers and the shift pickers.
#include "staff/possch.h"

#include <QProcess>
#include <QTest>
#include <set>

#include "staff/pickers.h"
#include "staff_site.h"
#include "ui/controls/controls.h"
#include "ui/forms/cmdmenu.h"
#include "ui/forms/touchbar.h"
#include "ui/grids/listgrid.h"
#include "ui/grids/showgrid.h"

using namespace hd;
using namespace hd::staff;

namespace {

// Puts a shift straight into the table, past the window's numbering, so a test can set up gaps,
// short numbers such as 12, or the last number 999999.
void addShift(db::Database& d, const char* no, const char* name, const char* from = "", const char* to = "") {
    db::DataSession s(d);
    db::Cursor& p = s.use("POSSCH");
    p.appendBlank();
    p.replace("schno", db::Value(no));
    p.replace("schname", db::Value(name));
    p.replace("scbdate", db::Value(from));
    p.replace("scedate", db::Value(to));
}

TEST(ShiftNumbers, AfterTheGreatestAsText) {
    struct Case {
        const char* greatest;
        const char* next;  // "" : no more numbers
    };
    // Only the leading digits count: 7B gives 7 + 1 = 000008, and A12 has none, so numbering
    // starts at 000001. The result is filled to six places, and from 999999 upwards there is no
    // next number.
    const Case cases[] = {{"", "000001"},       {"000001", "000002"}, {"12", "000013"},
                          {"000009", "000010"}, {"A12", "000001"},    {"7B", "000008"},
                          {"999998", "999999"}, {"999999", ""},       {"1000000", ""}};
    for (const Case& c : cases) {
        // No value is turned into "", the same mark the table uses for "no more numbers".
        auto n = shiftNumberAfter(c.greatest);
        EXPECT_EQ(n.value_or(""), c.next) << c.greatest;
    }
}

TEST(ShiftMaster, NumbersAtTheFirstSaveInsideItsTransaction) {
    hdtest::StaffSite site;
    Possch w;
    w.show();
    // Adds one shift through the window and returns the number it got. The box must still be blank
    // after the new button, because the number is given at the save. While pcondflag is 1 the list
    // is locked, so the record cannot change under the entry.
    auto add = [&](const char* name) {
        w.pictures->touch("inewbtn");
        EXPECT_EQ(w.pcondflag, 1);
        EXPECT_FALSE(w.list->isEnabled());
        EXPECT_TRUE(w.schno->text().trimmed().isEmpty());
        w.schname->typeText(name);
        w.pictures->touch("isavebtn");
        return w.schno->text().trimmed().toStdString();
    };
    EXPECT_EQ(add("早班"), "000001");
    EXPECT_EQ(add("晚班"), "000002");
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_TRUE(w.list->isEnabled());
    EXPECT_EQ(w.list->rowCount(), 2);
    // The greatest by text: 000009 and 12 give 000013.
    addShift(site.db(), "000009", "九");
    addShift(site.db(), "12", "十二");
    // As text "12" sorts after "000009", since 1 is greater than 0, so the next number is 12 + 1.
    EXPECT_EQ(add("中班"), "000013");
    // The greatest deleted: its number comes again.
    w.pictures->touch("idelbtn");  // the question's default is No
    // Only this second touch is answered with Yes, so it is the one that deletes.
    site.drawer.answers = {core::kYes};
    w.pictures->touch("idelbtn");
    // Deleting marks the row through _del, so the live rows are the ones to count.
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM POSSCH WHERE _del = 0 AND schno = '000013'"), 0);
    EXPECT_EQ(add("中班"), "000013");
    // Past 999999 the save is refused and the entries stay; it is said once the save's transaction
    // is let go, so no other station waits on the box.
    addShift(site.db(), "999999", "滿");
    w.pictures->touch("inewbtn");
    w.schname->typeText("多");
    // Starts at -1, a depth that cannot occur, so the check for 0 also fails if no box is ever
    // shown.
    int depthAtBox = -1;
    site.drawer.onAsk = [&](const core::MsgRequest&) { depthAtBox = site.db().depth(); };
    w.pictures->touch("isavebtn");
    // The hook refers to a local of this test, so it is taken off as soon as the save is over.
    site.drawer.onAsk = {};
    EXPECT_TRUE(site.said("999999"));
    EXPECT_EQ(depthAtBox, 0);
    EXPECT_EQ(w.pcondflag, 1);
    EXPECT_EQ(w.schname->text(), "多");
    w.pictures->touch("iabortbtn");
    // The six are 000001, 000002, 000009, 12, the second 000013 and 999999; the refused entry left
    // no row.
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM POSSCH WHERE _del = 0"), 6);
    // Editing keeps the number.
    w.list->setCurrent(0);
    w.listClicked(0);
    w.pictures->touch("ieditbtn");
    w.schname->typeText("早班改");
    w.pictures->touch("isavebtn");
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM POSSCH WHERE schno = '000001' AND schname = '早班改'"), 1);
    hdtest::screenshot(w, "staff-possch.png");
}

TEST(ShiftMaster, EditOnAnEmptyTableAndTheNameMagnifierOnlyWhileEditing) {
    hdtest::StaffSite site;
    Possch w;
    w.show();
    w.pictures->touch("ieditbtn");
    EXPECT_EQ(site.lastText(), "無資料可修改，請點選新增功能");
    EXPECT_EQ(w.pcondflag, 2);
    // Counts the picker's calls: the click while browsing must not reach it, and the click after
    // the new button must.
    int asked = 0;
    w.pickName = [&] {
        ++asked;
        return QString("午班") + QString(18, ' ');
    };
    w.nameSeek->click();
    EXPECT_EQ(asked, 0);
    w.pictures->touch("inewbtn");
    w.nameSeek->click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(w.schname->text().trimmed(), "午班");
    w.pickName = [] { return QString(); };
    w.nameSeek->click();
    EXPECT_EQ(w.schname->text().trimmed(), "午班");  // a blank answer leaves the name
}

TEST(ShiftMaster, SearchByTheBeginningOfTheName) {
    hdtest::StaffSite site;
    addShift(site.db(), "000001", "A");
    addShift(site.db(), "000002", "AB");
    addShift(site.db(), "000003", "B");
    Possch w;
    w.show();
    // A name that begins two shifts' names: the list picker over both, its pick the current record.
    w.searchDialog = [&] {
        // Ten blanks mean no shift chosen. The dialog gets this variable to answer in, so it is
        // declared first and outlives the dialog.
        QString cSchno(10, ' ');
        Posschsfmt d(w.session(), cSchno, &w);
        d.pickName = [] { return QString("A"); };
        int listed = 0;
        d.pickHit = [&] {
            // When pickHit runs, the session's current table is the list of hits, so its record
            // count shows how many names matched: A and AB, but not B.
            listed = static_cast<int>(d.session().current()->recCount());
            return lookpossch(d.session(), &d);
        };
        // Set before okClick, because the picker opens inside that call and waits there. Row 1 is
        // AB, number 000002.
        hdtest::onModal<ui::LookPicker>([](ui::LookPicker& p) {
            p.showGrid()->setCurrentRow(1);
            p.choose();
        });
        d.seekClick();
        d.okClick();
        EXPECT_EQ(listed, 2);
        return cSchno;
    };
    w.pictures->touch("iseabtn");
    EXPECT_EQ(w.schname->text().trimmed(), "AB");
    EXPECT_EQ(w.list->cellText(w.list->currentRow(), 0).trimmed(), "000002");
    // One shift: straight to it. None: the record stays.
    for (const char* name : {"B", "Z"}) {
        // The order matters: B moves the window from AB to B, and Z, which begins no name, must
        // then leave B showing.
        w.searchDialog = [&w, name] {
            QString cSchno(10, ' ');
            Posschsfmt d(w.session(), cSchno, &w);
            d.pickName = [name] { return QString(name); };
            d.seekClick();
            d.okClick();
            return cSchno;
        };
        w.pictures->touch("iseabtn");
        EXPECT_EQ(w.schname->text().trimmed(), "B");
    }
}

TEST(ShiftPickers, NumberPickerPicksOnlyFromTheNumberAndTheListCancelsToBlanks) {
    hdtest::StaffSite site;
    addShift(site.db(), "000002", "晚班", "17:00", "23:00");
    addShift(site.db(), "000001", "早班", "08:00", "16:00");
    hdtest::onModal<ui::SeekPicker>([](ui::SeekPicker& p) {
        ui::GridView* g = p.showGrid()->grid();
        // Listed by name; a tap on the name only makes the row current.
        EXPECT_EQ(p.showGrid()->cellValue(0, 1).trimmed(), "早班");
        QRect r = g->visualRect(g->model()->index(1, 1));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
        EXPECT_TRUE(p.isVisible());
        EXPECT_EQ(p.showGrid()->currentRow(), 1);
        // The rectangle is taken again for column 0, the number. A tap there picks the row and
        // closes the picker, which lets seekpossch2 return.
        r = g->visualRect(g->model()->index(1, 0));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    });
    const QString no = seekpossch2(site.session());
    EXPECT_EQ(no, "000002    ");

    db::DataSession& s = site.session();
    // lookpossch is given no table name and lists the session's current one, so the hits have to
    // be current when it is called.
    s.query("SELECT * FROM POSSCH WHERE _del = 0 ORDER BY schno", {}, "hits");
    hdtest::onModal<ui::LookPicker>([](ui::LookPicker& p) { p.cancel(); });
    EXPECT_EQ(lookpossch(s), QString(10, ' '));
    // Makes the hits current again for the second call.
    s.select("hits");
    hdtest::onModal<ui::LookPicker>([](ui::LookPicker& p) { p.choose(); });
    EXPECT_EQ(lookpossch(s), "000001    ");
    hdtest::onModal<ui::SeekPicker>([](ui::SeekPicker& p) { p.cancel(); });
    // A cancel differs between the pickers: lookpossch answers ten blanks, seekpossch an empty
    // string. A caller that tests for only one form would miss the other.
    EXPECT_EQ(seekpossch(s), "");
}

TEST(ShiftNumbers, TwoStationsSavingTogetherGetTwoNumbers) {
    hdtest::TempDir dir;
    // Three stations with 40 saves each give 120 lines, one number per line.
    const auto lines = hdtest::runStations(dir.path(), 3, {"shift", "40"});
    const std::set<std::string> seen(lines.begin(), lines.end());
    EXPECT_EQ(lines.size(), 120u);
    // The set drops duplicates, so the same size as the list means no number was given twice.
    EXPECT_EQ(seen.size(), 120u);
    // Six-place numbers sort as text just as they do by value. With 120 different ones and 000120
    // the greatest, none was skipped.
    EXPECT_EQ(*seen.rbegin(), "000120");
}

}  // namespace
