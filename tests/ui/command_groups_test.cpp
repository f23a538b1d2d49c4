// The single-table command group, the touch picture bar, the command bar's second test of a new
// number against another station, and the range selectors.
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/globals.h"
#include "ui/controls/controls.h"
#include "ui/controls/range_selectors.h"
#include "ui/forms/cmdmenu.h"
#include "ui/forms/cmdmenu2.h"
#include "ui/forms/fpointer.h"
#include "ui/forms/function_bar.h"
#include "ui/forms/stdforms.h"
#include "ui/forms/touchbar.h"
#include "window_env.h"

using namespace hd;
using namespace hd::ui;

namespace {

// Appends one STK row for each pair, number and quantity. The session lives only inside the
// function, so its cursor is closed before a test opens a window over the same table.
void addStock(db::Database& d, std::initializer_list<std::pair<const char*, int>> rows) {
    db::DataSession s(d);
    db::Cursor& c = s.use("STK");
    for (const auto& [g, q] : rows) {
        c.appendBlank();
        c.replace("goodno", db::Value(g));
        c.replace("qty", db::Value(Decimal(q)));
    }
}

// A table edited as a whole under the command group.
class GridWindow : public StdForms {
public:
    // A child of Form1, so Qt deletes it with the window; this is a plain pointer and must not be
    // deleted here.
    CmdMenu2* group;
    // Opens the table under its lower-case name and buffers it as a whole, so changes to many rows
    // wait in the cursor until the group saves or undoes them. ptablename must be the same alias,
    // because rows() finds the cursor through it. delkey is a condition given as text: rows that
    // meet it are dropped at a save.
    explicit GridWindow(const char* table, const char* delkey) : StdForms("hktime") {
        setWindowTitle("時段資料");
        const std::string alias = QString(table).toLower().toStdString();
        session().use(table, alias).setBuffering(db::Buffering::Table);
        auto* lay = new QVBoxLayout(Form1());
        group = new CmdMenu2(Form1());
        group->ptablename = QString::fromStdString(alias);
        group->pdelkey = delkey;
        group->pviewdbf = false;
        lay->addWidget(group);
        pcmdmenu = "Form1.cmdmenu21";
    }
    db::Cursor& rows() { return session().at(group->ptablename.toStdString()); }
    // Finds the first row whose key is the given one and changes one of its fields. The first
    // field of the table's definition is taken as the key: goodno in STK, tradeno in DOCH. When no
    // row matches, ASSERT_TRUE fails the test and returns from set before the write, but the
    // calling test goes on with its next line.
    void set(const char* key, const char* field, const db::Value& v) {
        db::Cursor& c = rows();
        ASSERT_TRUE(c.locate([&](db::Cursor& r) { return r.str(c.def().fields[0].name) == key; })) << key;
        c.replace(field, v);
    }
};

TEST(CommandGroup, SaveDropsBlankKeysAndWritesTheRestForced) {
    hdtest::WindowEnv env;
    addStock(env.db(), {{"G1", 1}, {"G2", 2}, {"G3", 3}, {"G4", 4}});
    GridWindow w("STK", "('goodno=space(20)')");
    w.show();
    // pcondflag is 2 while browsing, 3 while editing and 1 while adding.
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_FALSE(w.group->button("savebtn")->isEnabled());
    EXPECT_EQ(w.group->button("savebtn")->text(), "存檔(&S)");
    w.group->button("editbtn")->click();
    EXPECT_EQ(w.pcondflag, 3);
    EXPECT_TRUE(w.property("pupdmode").toBool());
    EXPECT_FALSE(w.group->button("closebtn")->isEnabled());
    // Another station changes G1 meanwhile: the forced save wins over it.
    auto other = db::Database::open(env.d.file, hdtest::docCatalogue());
    {
        db::DataSession s(*other);
        db::Cursor& c = s.use("STK");
        ASSERT_TRUE(c.locateEqual({{"goodno", db::Value("G1")}}));
        c.replace("qty", db::Value(Decimal(99)));
    }
    w.set("G1", "qty", db::Value(Decimal(10)));
    w.set("G2", "qty", db::Value(Decimal(20)));
    w.set("G3", "qty", db::Value(Decimal(30)));
    // A blank goodno meets the delkey condition, so the save deletes this row and does not store
    // it: lastDeleted() gives 1 and three of the four rows are left.
    w.set("G4", "goodno", db::Value(""));
    EXPECT_TRUE(w.group->saveClick());
    EXPECT_EQ(env.last(), "存檔完畢!");
    EXPECT_EQ(w.group->lastDeleted(), 1);
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_FALSE(w.group->button("savebtn")->isEnabled());
    // Deleted rows are told apart by _del, so a count of the live ones has to ask for 0.
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM STK WHERE \"_del\" = 0"), 3);
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM STK WHERE goodno = 'G4' AND \"_del\" = 0"), 0);
    EXPECT_EQ(env.count("SELECT CAST(qty AS INTEGER) FROM STK WHERE goodno = 'G1'"), 10);

    // Undo after two new lines drops both, without a message.
    env.drawer.asked.clear();
    w.group->button("editbtn")->click();
    for (const char* g : {"G8", "G9"}) {
        // The two lines exist only in the table's buffer. The undo takes the cursor back to the
        // three rows stored before.
        w.rows().appendBlank();
        w.rows().replace("goodno", db::Value(g));
    }
    w.group->button("abortbtn")->click();
    EXPECT_EQ(w.rows().recCount(), 3);
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_TRUE(env.drawer.asked.empty());
}

TEST(CommandGroup, ARefusedSaveKeepsEveryTypedLine) {
    hdtest::WindowEnv env;
    {
        db::DataSession s(env.db());
        db::Cursor& c = s.use("DOCH");
        for (const char* t : {"A1", "A2"}) {
            c.appendBlank();
            c.replace("tradeno", db::Value(t));
        }
    }
    GridWindow w("DOCH", "tradeno=space(10)");
    w.show();
    w.group->button("editbtn")->click();
    w.set("A1", "ctmno", db::Value("typed"));
    w.set("A2", "tradeno", db::Value("A1"));  // the candidate key refuses two A1
    // The save is refused as a whole. The new ctmno of A1 could have been stored by itself, yet
    // the count below must be 0, and both changes stay in the buffer with the window still
    // editing.
    EXPECT_FALSE(w.group->saveClick());
    EXPECT_EQ(env.drawer.asked.back().kind, 'W');
    EXPECT_EQ(env.last(), "存檔不成功!請重存!");
    EXPECT_EQ(w.pcondflag, 3);  // still editing, nothing lost
    EXPECT_TRUE(w.rows().hasChanges());
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM DOCH WHERE ctmno = 'typed'"), 0);
    w.set("A1", "ctmno", db::Value("typed"));
    // Two buffered rows have the number A1 now, so the number alone does not tell them apart. The
    // one to put right is the row whose ctmno is still empty.
    ASSERT_TRUE(
        w.rows().locate([](db::Cursor& r) { return r.str("ctmno").empty() && r.str("tradeno") == "A1"; }));
    w.rows().replace("tradeno", db::Value("A3"));
    EXPECT_TRUE(w.group->saveClick());
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM DOCH WHERE ctmno = 'typed'"), 1);
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM DOCH WHERE tradeno = 'A3'"), 1);

    // The mark is set before the group is built, and the new group then shows its caption in
    // English.
    core::globals().flags.setNmark("0", 97, 1, "!");
    CmdMenu2 en(nullptr);
    EXPECT_EQ(en.button("showbtn")->text(), "Modi(&O)");
}

// A maintenance window over STK with its bar, navigator and picture bar.
class StockWindow : public StdForms {
public:
    CmdMenu* bar;
    FPointer* nav;
    TouchBar* pics;
    STextBox* key;
    STextBox* qty;
    // caller, when given, is the data session handed to the base class; the test with two stations
    // passes one opened on a second Database. Row buffering holds the changes of the current
    // record until the bar saves them. The picture bar is made after the command bar and the
    // navigator because it is given both, to follow their state and to pass touches on to them.
    explicit StockWindow(db::DataSession* caller = nullptr) : StdForms("stock", nullptr, caller) {
        setWindowTitle("庫存");
        session().use("STK", "stk").setBuffering(db::Buffering::Row);
        auto* lay = new QVBoxLayout(Form1());
        auto* fg = new QWidget(Form1());
        fg->setObjectName("fgetkey1");
        key = new STextBox(fg, "text1");
        key->bind("stk.goodno");
        qty = new STextBox(Form1(), "qty");
        qty->bind("stk.qty");
        bar = new CmdMenu(Form1());
        bar->ptablename = "stk";
        bar->pitemtables = {};
        bar->pmainfield = "goodno";
        nav = new FPointer(Form1());
        nav->ptablename = "stk";
        nav->pmainkey = "goodno";
        pics = new TouchBar(Form1(), bar, nav);
        for (QWidget* x : {fg, static_cast<QWidget*>(qty), static_cast<QWidget*>(bar),
                           static_cast<QWidget*>(nav), static_cast<QWidget*>(pics)})
            lay->addWidget(x);
    }
    db::Cursor& stk() { return session().at("stk"); }
};

TEST(TouchBar, PicturesFollowTheBarAndActOnlyInTheirModes) {
    hdtest::WindowEnv env;
    addStock(env.db(), {{"G1", 1}, {"G2", 2}});
    // The site's pictures: red while on, blue greyed.
    QImage on(32, 32, QImage::Format_RGB32), off(32, 32, QImage::Format_RGB32);
    on.fill(Qt::red);
    off.fill(Qt::blue);
    // Pictures come from the jpg folder of the working folder: the button's name for the picture
    // while on, the same name with an f for the greyed one. Both files are written before the
    // window is built.
    const auto jpg = core::globals().workDir / "jpg";
    std::filesystem::create_directories(jpg);
    on.save(env.path(jpg / "newbtn.jpg"));
    off.save(env.path(jpg / "newbtnf.jpg"));
    StockWindow w;
    w.show();
    // Reads the middle pixel of the icon drawn at 16 x 16. The checks ask for more than 200 of one
    // colour rather than for the exact red or blue, because JPEG does not keep colours exactly.
    auto colour = [&](const char* pic) {
        return w.pics->picture(pic)->icon().pixmap(16, 16).toImage().pixelColor(8, 8);
    };
    EXPECT_FALSE(w.pics->greyed("inewbtn"));
    EXPECT_TRUE(w.pics->greyed("isavebtn"));
    EXPECT_GT(colour("inewbtn").red(), 200);
    // Save and undo act only while adding or editing; the rest only while browsing.
    w.pics->touch("isavebtn");
    EXPECT_EQ(w.pcondflag, 2);
    w.pics->touch("inewbtn");
    EXPECT_EQ(w.pcondflag, 1);
    EXPECT_TRUE(w.pics->greyed("inewbtn"));
    EXPECT_GT(colour("inewbtn").blue(), 200);
    EXPECT_FALSE(w.pics->greyed("isavebtn"));
    EXPECT_TRUE(w.pics->greyed("inextbtn"));  // the navigator is off while adding
    w.pics->touch("iclosebtn");               // not in this mode
    EXPECT_TRUE(w.isVisible());
    w.pics->touch("iabortbtn");
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_FALSE(w.pics->greyed("inewbtn"));
    // The navigator's pictures follow its moves.
    w.pics->touch("ibackbtn");
    w.pics->touch("itopbtn");
    // On the first of the two rows there is nowhere further up to go, so the picture for the top
    // is greyed while the one for the end stays on.
    EXPECT_TRUE(w.pics->greyed("itopbtn"));
    EXPECT_FALSE(w.pics->greyed("iendbtn"));
    // A button hidden for good hides its picture.
    w.bar->button("prnbtn")->hide();
    // The button was hidden directly on the bar, so sync() is called to carry its state over to
    // the picture.
    w.pics->sync();
    EXPECT_TRUE(w.pics->picture("iprnbtn")->isHidden());
    hdtest::screenshot(w, "touch-picture-bar.png");
}

// The one-call maintenance window over STK: record pictures and the function bar.
class TouchStockWindow : public StdForms {
public:
    TouchBar::Maintenance bars;
    explicit TouchStockWindow() : StdForms("stock") {
        setWindowTitle("庫存");
        session().use("STK", "stk").setBuffering(db::Buffering::Row);
        auto* lay = new QVBoxLayout(Form1());
        // One call builds the function bar, the record pictures, the command bar and the navigator
        // and hands back pointers to them; the window only lays them out. It is given the alias
        // opened above and the key field, and the last argument is the title the function bar
        // shows.
        bars = TouchBar::maintenance(Form1(), "stk", "goodno", "stock", "庫存手冊", {"庫存資料"});
        for (QWidget* x : {static_cast<QWidget*>(bars.functions), static_cast<QWidget*>(bars.record),
                           static_cast<QWidget*>(bars.bar), static_cast<QWidget*>(bars.nav)})
            lay->addWidget(x);
    }
    // initFormSet copies this into puserright, so a test that wants other rights changes it after
    // construction and before show(). Positions count from 1: in 1111110111 the 0 stands at
    // position 7.
    QString rights = "1111111111";

protected:
    void initFormSet() override { puserright = rights; }
};

TEST(FunctionBar, TheMaintenanceSetUpDrawsTheSitesPicturesAndHidesAdjustAsTheBarWould) {
    hdtest::WindowEnv env;
    addStock(env.db(), {{"G1", 1}});
    // The site's keyboard picture: red, its greyed twin blue; no teaching picture.
    QImage on(32, 32, QImage::Format_RGB32), off(32, 32, QImage::Format_RGB32);
    on.fill(Qt::red);
    off.fill(Qt::blue);
    const auto jpg = core::globals().workDir / "jpg";
    std::filesystem::create_directories(jpg);
    on.save(env.path(jpg / "keyboard.jpg"));
    off.save(env.path(jpg / "keyboardf.jpg"));
    {
        // Each window has a block of its own, so it is gone before the flags are changed for the
        // next one.
        TouchStockWindow w;
        w.show();
        QApplication::processEvents();
        FunctionBar& fun = *w.bars.functions;
        EXPECT_EQ(fun.title()->text(), "庫存資料");
        QPushButton* key = fun.picture("keybtn");
        // One icon holds both pictures: its normal mode gives keyboard.jpg and its disabled mode
        // keyboardf.jpg, so enabling the button is enough to change what is drawn.
        auto colour = [&](QIcon::Mode m) { return key->icon().pixmap(16, 16, m).toImage().pixelColor(8, 8); };
        EXPECT_TRUE(key->text().isEmpty());
        EXPECT_FALSE(key->isEnabled());  // browsing
        EXPECT_GT(colour(QIcon::Disabled).blue(), 200);
        EXPECT_EQ(fun.picture("teachbtn")->text(), "教學");  // no site picture: the caption
        EXPECT_TRUE(fun.picture("teachbtn")->icon().isNull());
        w.bars.record->touch("inewbtn");
        EXPECT_TRUE(key->isEnabled());
        EXPECT_GT(colour(QIcon::Normal).red(), 200);
        // isVisibleTo() asks whether the picture itself or a parent below the window has been
        // hidden, which is what the flags and rights decide.
        EXPECT_TRUE(fun.picture("adjbtn")->isVisibleTo(&w));
        EXPECT_NE(w.bars.record->picture("iclosebtn"), nullptr);
        // The set-up makes no picture for printing, and picture() answers null for it.
        EXPECT_TRUE(w.bars.record->picture("iprnbtn") == nullptr);
        w.bars.record->touch("iabortbtn");
        hdtest::screenshot(w, "touch-maintenance-bars.png");
    }
    // String 1 position 111 switches adjust off, as it does the command bar's.
    core::globals().flags.setNmark("", 111, 1, "1");
    {
        TouchStockWindow w;
        w.show();
        QApplication::processEvents();
        EXPECT_TRUE(w.bars.bar->button("showbtn")->isHidden());
        ASSERT_FALSE(w.bars.functions->picture("adjbtn")->isVisibleTo(&w));
    }
    // Switched back, so that the next window shows the effect of the rights string alone.
    core::globals().flags.setNmark("", 111, 1, "0");
    // So does the window's rights string with '0' at position 7 under the rights switch.
    core::globals().flags.setNmark("", 40, 1, "1");
    {
        TouchStockWindow w;
        w.rights = "1111110111";
        w.show();
        QApplication::processEvents();
        ASSERT_FALSE(w.bars.functions->picture("adjbtn")->isVisibleTo(&w));
        w.bars.functions->touch("adjbtn");  // a hidden picture does nothing
        EXPECT_TRUE(w.isVisible());
    }
}

TEST(CommandBar, ANewNumberSavedMeanwhileByAnotherStationIsRefusedWithTheEntriesKept) {
    hdtest::WindowEnv env;
    addStock(env.db(), {{"G1", 1}});
    // This Database and the session on it are declared before the window that works in them, so
    // they are destroyed after it.
    auto second = db::Database::open(env.d.file, hdtest::docCatalogue());
    db::DataSession otherSession(*second);
    StockWindow mine;
    StockWindow theirs(&otherSession);
    mine.show();
    theirs.show();
    // Both windows begin a G9 before either saves, so the number is still new when it is typed in
    // each of them. Only a second test at the save can find the clash.
    for (StockWindow* w : {&mine, &theirs}) {
        w->bar->button("newbtn")->click();
        w->key->typeText("G9");
        w->qty->typeText(w == &mine ? "5" : "7");
    }
    theirs.bar->button("savebtn")->click();
    EXPECT_EQ(theirs.pcondflag, 2);
    // theirs has stored G9 by now, so mine is refused. It must stay in adding mode with G9 and 5
    // still in its boxes, and the single G9 in the table is the other station's.
    mine.bar->button("savebtn")->click();
    EXPECT_EQ(env.last(), "此編號已存在檔內");
    EXPECT_EQ(mine.pcondflag, 1);
    EXPECT_EQ(mine.key->text(), "G9");
    EXPECT_EQ(mine.qty->text().toDouble(), 5);
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM STK WHERE goodno = 'G9'"), 1);
    // Only the number is typed again. The 5 stored with G10 shows that the quantity was kept
    // through the refusal.
    mine.key->typeText("G10");
    mine.bar->button("savebtn")->click();
    EXPECT_EQ(mine.pcondflag, 2);
    EXPECT_EQ(env.count("SELECT CAST(qty AS INTEGER) FROM STK WHERE goodno = 'G10'"), 5);
    // Editing a row keeps its own number: nothing to test.
    mine.bar->button("editbtn")->click();
    mine.qty->typeText("6");
    mine.bar->button("savebtn")->click();
    EXPECT_EQ(mine.pcondflag, 2);
}

// A report window with the two kinds of range selector.
class RangeWindow : public StdForms {
public:
    PChoiceX* dates;
    PChoiceW* keys;
    // The two arguments are switches. Any value but 0 gives the start box pdispvalue 1 and the end
    // box 2, which fill them with the lowest and the highest value in the table; 0 leaves both
    // without a preset.
    explicit RangeWindow(int presetDates, int presetKeys) : StdForms("pdoch") {
        auto* lay = new QVBoxLayout(Form1());
        dates = new PChoiceX(Form1());
        dates->Slabel1->setCaption("營業日期 從");
        dates->xbeginno->pdispselect = "doch";
        dates->xbeginno->pdispkey = "tradedate";
        dates->xendno->pdispselect = "doch";
        dates->xendno->pdispkey = "tradedate";
        dates->xbeginno->pdispvalue = presetDates ? 1 : 0;
        dates->xendno->pdispvalue = presetDates ? 2 : 0;
        dates->xendno->setText("2024/05/06");  // the window's own value
        keys = new PChoiceW(Form1());
        for (BGetKey* b : {keys->xbeginno, keys->xendno}) {
            b->pshowselect = "doch";
            b->pshowkey = "tradeno";
            b->pshoworder = "dochn";
        }
        keys->xbeginno->pdispvalue = presetKeys ? 1 : 0;
        keys->xendno->pdispvalue = presetKeys ? 2 : 0;
        lay->addWidget(dates);
        lay->addWidget(keys);
    }
};

TEST(RangeSelectors, PresetFromTheLowestAndHighestValues) {
    struct Case {
        bool filled;
        const char* p61;
        QString dateFrom, dateTo, keyFrom, keyTo;
    };
    // With an empty table the date boxes stay empty under both settings, while the key boxes get a
    // single blank with position 61 at 1 and nothing with it at 0. The expected end date also
    // shows that a preset replaces the 2024/05/06 the window set itself.
    const Case cases[] = {
        {true, "1", "2024/01/05", "2024/01/31", "C0001", "C0120"},
        {true, "0", "2024/01/05", "2024/01/31", "C0001", "C0120"},
        {false, "1", "", "", " ", " "},
        {false, "0", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.filled ? "filled " : "empty ") + c.p61);
        // Built anew for each case, so that an empty case does not meet the rows of a filled one.
        hdtest::WindowEnv env;
        core::globals().flags.setNmark("", 31, 1, "2");  // western dates, year first
        core::globals().flags.setNmark("", 61, 1, c.p61);
        if (c.filled) {
            db::DataSession s(env.db());
            db::Cursor& d = s.use("DOCH");
            for (int i = 1; i <= 120; ++i) {
                d.appendBlank();
                d.replace("tradeno", db::Value(QString("C%1").arg(i, 4, 10, QChar('0')).toStdString()));
                // The days run from 5 to 31 but not in the order of the numbers: i = 27 gives 5 +
                // 0 = 5 and i = 23 gives 5 + 161 % 27 = 31. The first document falls on day 12 and
                // the last on day 8, so taking the dates of the first and last rows would fail.
                d.replace("tradedate", db::Value(*Date::fromYmd(2024, 1, 5 + (i * 7) % 27)));
            }
        }
        RangeWindow w(1, 1);
        // Without position 61 the boxes read the table's own work area in its order.
        w.session().use("DOCH", "doch").setOrder("dochn");
        w.show();
        EXPECT_EQ(w.dates->xbeginno->text(), c.dateFrom);
        EXPECT_EQ(w.dates->xendno->text(), c.dateTo);
        EXPECT_EQ(w.keys->xbeginno->text(), c.keyFrom);
        EXPECT_EQ(w.keys->xendno->text(), c.keyTo);
    }
}

TEST(RangeSelectors, NoPresetKeepsTheWindowsValueAndRightClicksCopyTheStart) {
    hdtest::WindowEnv env;
    RangeWindow w(0, 0);
    w.show();
    EXPECT_EQ(w.dates->xendno->text(), "2024/05/06");
    w.dates->xbeginno->setText("2024/01/05");
    w.dates->xendno->setText("2024/01/31");
    // Sends the context menu event straight to the widget, near its top left corner, with the same
    // point given in the widget's and in screen coordinates.
    auto rightClick = [](QWidget* on) {
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), on->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(on, &e);
    };
    for (QWidget* on : {static_cast<QWidget*>(w.dates->Slabel2), static_cast<QWidget*>(w.dates->Slabel1),
                        static_cast<QWidget*>(w.dates->xendno)}) {
        // Put back before each click, so that each of the three widgets has to do the copy by
        // itself.
        w.dates->xendno->setText("2024/01/31");
        rightClick(on);
        EXPECT_EQ(w.dates->xendno->text(), "2024/01/05") << on->objectName().toStdString();
    }
    // The key start box's own right click does nothing; the copy works in every mode.
    w.keys->xbeginno->setText("C0005");
    w.keys->xendno->setText("C0009");
    rightClick(w.keys->xbeginno);
    EXPECT_EQ(w.keys->xendno->text(), "C0009");
    rightClick(w.keys->Slabel2);
    EXPECT_EQ(w.keys->xendno->text(), "C0005");
    // The window has been browsing all along, so the copy does not depend on an editing mode.
    EXPECT_EQ(w.pcondflag, 2);
    hdtest::screenshot(w, "range-selectors.png");
}

}  // namespace
