// The staff master: its save, search, department list and picture path.
#include "staff/sales.h"

#include <QDir>
#include <QImage>

#include "cashier/pickers.h"
#include "schema/schema.h"
#include "staff_site.h"
#include "ui/controls/controls.h"
#include "ui/controls/keyfields.h"
#include "ui/controls/small_classes.h"
#include "ui/forms/touchbar.h"
#include "ui/grids/showgrid.h"

using namespace hd;
using namespace hd::staff;

namespace {

// Walks the cursor in its current order, so comparisons check the order too, and leaves it at the
// end of the file.
std::vector<std::string> column(db::Cursor& c, const char* field) {
    std::vector<std::string> out;
    for (c.goTop(); !c.eof(); c.skip()) out.push_back(c.str(field));
    return out;
}

// The rows are seeded out of number order, yet hits are expected by number. Phone numbers are
// shared across columns on purpose: "02-2222" is S03's tel and S02's mobile, so a search that also
// read mobile would return two rows.
TEST(StaffSearch, CriteriaAsOneTable) {
    hdtest::StaffSite site;
    site.staff("S03", "王大明", "02-2222", "0911000111", "台北市中山路");
    site.staff("S01", "陳大華", "0911000111", "", "高雄市");
    site.staff("S02", "Amy", "03-3333", "02-2222", "台北市信義路");
    struct Case {
        const char *tel, *name, *addr;
        std::vector<std::string> hits;
    };
    const Case cases[] = {
        {"", "", "", {"S01", "S02", "S03"}},
        {"", " 大 ", "", {"S01", "S03"}},  // contains, blanks around it ignored
        {"02-2222", "", "", {"S03"}},      // tel, not mobile
        {"0911", "", "", {"S01"}},
        {"", "amy", "", {}},  // letter case kept
        {"", "", "台北", {"S02", "S03"}},
        {"", "大", "高雄", {"S01"}},  // every criterion given
        {"%", "", "", {}},            // a wildcard stands for itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tel) + "/" + c.name + "/" + c.addr);
        // The alias "hits" is used again for each case, so a new selection must replace the one
        // before it.
        db::Cursor& hits = selectStaffHits(site.session(), "hits", QString::fromUtf8(c.tel),
                                           QString::fromUtf8(c.name), QString::fromUtf8(c.addr));
        EXPECT_EQ(column(hits, "salesno"), c.hits);
    }

    // The dialog: a typed number wins over the other boxes; one hit goes straight; several list.
    QString cSalesno;
    // The dialog hands its result back through this reference, padded to ten characters.
    Salessfmt d(site.session(), cSalesno);
    // The number names Amy while the typed name fits S03, so the result shows which box decided.
    d.salesno->text1->typeText("S02");
    d.salesname->typeText("王");
    d.okClick();
    EXPECT_EQ(cSalesno, "S02       ");
    QString one;
    Salessfmt d1(site.session(), one);
    // The name fits S03 alone, so the dialog closes with that number and opens no list.
    d1.salesname->typeText("王");
    d1.okClick();
    EXPECT_EQ(one, "S03       ");
    QString many;
    Salessfmt d2(site.session(), many);
    int listed = 0;
    // Wraps the real list so that the hits can be counted first, while they are the current work
    // area.
    d2.pickHit = [&] {
        listed = static_cast<int>(site.session().current()->recCount());
        return looksales(site.session(), many, &d2);
    };
    hdtest::onModal<ui::LookPicker>([](ui::LookPicker& p) {
        // Rows count from 0, so this is the second hit, S02.
        p.showGrid()->setCurrentRow(1);
        p.choose();
    });
    // With the boxes left empty there are no criteria, and the three staff rows are all hits.
    d2.okClick();
    EXPECT_EQ(listed, 3);
    EXPECT_EQ(many, "S02       ");
}

// In this test pcondflag is 1 while a new entry is open and 2 once it has been saved, so it tells
// whether a save went through.
TEST(StaffMaster, SavesSearchesAndRefusesANumberTakenMeanwhile) {
    hdtest::StaffSite site;
    Sales w;
    w.show();
    w.pictures->touch("ieditbtn");
    EXPECT_EQ(site.lastText(), "無資料可修改，請點選新增功能");
    w.departmentClick();  // not while browsing
    // Still the one message from the edit button: the department click added none.
    EXPECT_TRUE(site.drawer.asked.size() == 1);

    // A blank number is refused by the save itself.
    w.pictures->touch("inewbtn");
    // The flag must stay 1 through the refused save below, so that the entry can be completed
    // instead of typed again.
    EXPECT_EQ(w.pcondflag, 1);
    w.salesname->typeText("王大明");
    w.pictures->touch("isavebtn");
    EXPECT_EQ(site.lastText(), "員工代號無法為空白,故不可存檔");
    EXPECT_EQ(w.pcondflag, 1);
    w.departmentClick();
    EXPECT_EQ(site.lastText(), "查無資料");  // no staff row yet
    w.salesno->text1->typeText("S01");
    w.tel->typeText("02-1111");
    w.pictures->touch("isavebtn");
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM SALES WHERE salesno = 'S01' AND salesname = '王大明'"), 1);

    // A second station saves the number meanwhile: refused inside the save, the entries kept.
    w.pictures->touch("inewbtn");
    w.salesno->text1->typeText("S02");
    w.salesname->typeText("陳美玲");
    {
        // A second handle on the same data file plays the other station. The block closes it
        // before the save, so its row is already stored by then.
        auto other = db::Database::open(site.db().path(), schema::catalogue());
        db::DataSession s(*other);
        db::Cursor& c = s.use("SALES");
        c.appendBlank();
        c.replace("salesno", db::Value("S02"));
        c.replace("salesname", db::Value("別人"));
    }
    w.pictures->touch("isavebtn");
    EXPECT_EQ(site.lastText(), "此編號已存在檔內");
    // The refusal leaves the entry open with its name, so changing the number is enough to save
    // it.
    EXPECT_EQ(w.pcondflag, 1);
    EXPECT_EQ(w.salesname->text(), "陳美玲");
    w.salesno->text1->typeText("S03");
    w.pictures->touch("isavebtn");
    EXPECT_EQ(w.pcondflag, 2);
    // S01, the other station's S02 and S03: the refused save added nothing.
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM SALES"), 3);

    // Search: a number moves there; one that is not on file moves to the first row.
    w.searchDialog = [] { return QString("S02       "); };
    w.pictures->touch("iseabtn");
    EXPECT_EQ(w.salesno->text().trimmed(), "S02");
    w.searchDialog = [] { return QString("S99       "); };
    w.pictures->touch("iseabtn");
    EXPECT_EQ(w.salesno->text().trimmed(), "S01");
    w.searchDialog = [] { return QString(); };
    // Moves from S01 to S02 first; on the first row, staying put could not be told from a jump to
    // the top.
    w.pictures->touch("inextbtn");
    w.pictures->touch("iseabtn");
    EXPECT_EQ(w.salesno->text().trimmed(), "S02");  // no result: the row stays
}

// B is given twice and S04 has no department, so the list must drop both the repeat and the blank:
// A, B.
TEST(StaffMaster, DepartmentsOnceEachInOrderAndTheAddressEntryByName) {
    hdtest::StaffSite site;
    site.staff("S01", "甲", "", "", "", "B");
    site.staff("S02", "乙", "", "", "", "A");
    site.staff("S03", "丙", "", "", "", "B");
    site.staff("S04", "丁", "", "", "", "");
    // A false result means the list was built; the next line reads it from the work area named
    // here.
    ASSERT_FALSE(departmentList(site.session(), "depts"));
    EXPECT_EQ(column(site.session().at("depts"), "deptno"), (std::vector<std::string>{"A", "B"}));

    // The department list is the cashier's picker `lookdept`, opened by name.
    cashier::registerPickers();
    Sales w;
    w.show();
    w.pictures->touch("ieditbtn");
    hdtest::onModal<ui::LookPicker>([](ui::LookPicker& p) {
        EXPECT_EQ(p.objectName(), "lookdept");
        EXPECT_EQ(p.showGrid()->model()->rowCount(), 2);
        // The list is A, B, so row 1 is B.
        p.showGrid()->setCurrentRow(1);
        p.choose();
    });
    w.deptBtn->click();
    EXPECT_EQ(w.deptno->text(), "B");
    hdtest::onModal<ui::LookPicker>([](ui::LookPicker& p) { p.cancel(); });
    w.deptBtn->click();
    EXPECT_EQ(w.deptno->text(), "B");  // cancelled: the code stays
    // The picker uses other work areas, so the selection must be back on the staff table
    // afterwards.
    EXPECT_EQ(w.session().selected(), "sales");
    // The touch address entry is another window: opened by name, it says it is not built yet.
    w.saddr->typeText("台北市 ");
    // The registry is shared by the whole process, so an entry left by other code is removed
    // before the missing-window message is tested.
    ui::unregisterPickWindow("getaddr");
    w.addrBtn->click();
    EXPECT_EQ(site.lastText(), "視窗 getaddr 尚未建置");
    EXPECT_EQ(w.saddr->text(), "台北市 ");
    // The picked text is appended to the address with the blanks at both ends of the parts
    // dropped: "台北市 " and "中山路1號 " become "台北市中山路1號".
    ui::registerPickWindow("getaddr", [](const ui::PickCall&) { return QString("中山路1號 "); });
    w.addrBtn->click();
    EXPECT_EQ(w.saddr->text(), "台北市中山路1號");
    // An empty string is how a pick window reports a cancel.
    ui::registerPickWindow("getaddr", [](const ui::PickCall&) { return QString(); });
    w.addrBtn->click();
    EXPECT_EQ(w.saddr->text(), "台北市中山路1號");  // cancelled: nothing changes
    ui::unregisterPickWindow("getaddr");
    // Gives up the edit, so the changed address is not saved.
    w.pictures->touch("iabortbtn");
}

TEST(StaffMaster, PicturePathsStoredRelativeAndRefusedWhenTooLong) {
    hdtest::StaffSite site;
    const auto work = core::globals().workDir;
    std::filesystem::create_directories(work / "jpg");
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    const QString inside = QString::fromStdString((work / "jpg" / "S01.jpg").string());
    ASSERT_TRUE(img.save(inside));
    // Relative to the working folder this path is 52 characters: 4 for "jpg/", 40 for the folder
    // and 8 for "/S01.jpg".
    const std::string deep = "jpg/" + std::string(40, 'x');
    std::filesystem::create_directories(work / deep);
    const QString tooLong = QString::fromStdString((work / deep / "S01.jpg").string());
    // The picture really exists, so the refusal below comes from the length of its path and not
    // from a missing file.
    ASSERT_TRUE(img.save(tooLong));
    EXPECT_EQ(std::get<QString>(staffPicturePath(inside)), "jpg/S01.jpg");
    const auto refused = staffPicturePath(tooLong);
    // An ASSERT, because std::get on the other alternative would throw.
    ASSERT_TRUE(std::holds_alternative<core::Outcome>(refused));
    EXPECT_NE(std::get<core::Outcome>(refused).message.find("過長"), std::string::npos);

    site.staff("S01", "王大明", "02-1111", "0911", "台北市中山路1號", "A");
    Sales w;
    w.show();
    w.pictures->touch("ieditbtn");
    // The chooser is a process-wide hook that answers in place of a file dialog.
    ui::setFileChooser([&](QWidget*, const QString&, const QString&) { return tooLong; });
    w.photo->pickClick();
    // A refused path must not leave its picture on the form.
    EXPECT_FALSE(w.photo->showing());
    ui::setFileChooser([&](QWidget*, const QString&, const QString&) { return inside; });
    w.photo->pickClick();
    EXPECT_TRUE(w.photo->showing());
    w.pictures->touch("isavebtn");
    // Reset before the test ends, since the hook holds references to local variables.
    ui::setFileChooser({});
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM SALES WHERE photopath = 'jpg/S01.jpg'"), 1);
    // Loads the form again from the saved row, so the picture now comes from the stored path and
    // not from the one just picked.
    w.refreshForm();
    EXPECT_TRUE(w.photo->showing());  // the stored relative path names the working folder's file
    hdtest::screenshot(w, "staff-sales.png");
}

}  // namespace
