// The pick grid, the picker windows and the detail-line grid over a small document catalogue,
// driven offscreen through their buttons, mouse and keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "../core/scripted_drawer.h"
#include "core/globals.h"
#include "platform/db/database.h"
#include "support/tempdir.h"
#include "ui/forms/cmdmenu.h"
#include "ui/grids/grid_fit.h"
#include "ui/grids/showgrid.h"
#include "ui/grids/xbrowse.h"

using namespace hd;
using namespace hd::ui;

namespace {

// One catalogue serves the whole run: it is built on the first call and each Env opens its own
// database file with it. The field widths matter to the expected answers: tradeno holds ten
// characters, so a key such as B002 is answered as "B002" followed by six blanks.
const db::Catalogue& gridCatalogue() {
    using namespace hd::db;
    static const Catalogue c = [] {
        Catalogue cat;
        cat.addTable({"DOCH", Dbc::LQ, {{"tradeno", C(10)}, {"name", C(20)}, {"tradedate", D()}},
                      {CandidateTag("dochn", "tradeno")}});
        // The candidate tag joins tradeno and pkno, so two lines of one document must not share a
        // pkno. That is why fixKeys numbers the lines afresh before they are committed.
        cat.addTable({"DOCL",
                      Dbc::LQ,
                      {{"tradeno", C(10)},
                       {"pkno", I()},
                       {"line_no", N(7, 1)},
                       {"goodno", C(20)},
                       {"qty", N(13, 3)},
                       {"note", M()},
                       {"unit", C(4)},
                       {"price", N(10, 2)},
                       {"saleprice", N(14, 4)},
                       {"amount", N(14, 4)},
                       {"taxrate", N(10, 4)}},
                      {CandidateTag("doclpk", "tradeno + STR(pkno, 5, 0)")}});
        cat.addView(View("DOCH_V", "SELECT Doch.* FROM lq!doch ORDER BY Doch.tradeno", true, {"tradeno"}));
        // The parameter is the tradeno of the row current in doch_v, so DOCH_V has to be open in
        // the same session before this view is used.
        cat.addView(View("DOCL_V",
                         "SELECT Docl.* FROM lq!docl WHERE Docl.tradeno = ?doch_v.tradeno ORDER BY Docl.tradeno, "
                         "Docl.line_no",
                         true, {"tradeno", "pkno"}));
        // Lists the documents from the passed value onwards, not only those that match it: with
        // "B" over the four shops it gives B001, B002 and C001.
        cat.addView(View("DOCH_SV",
                         "SELECT Doch.* FROM lq!doch WHERE Doch.tradeno >= ?thisformset.pkeyvalue ORDER BY Doch.tradeno",
                         false));
        return cat;
    }();
    return c;
}

// A fresh database in a directory of its own, with the global settings reset. It has to be
// constructed before the windows and sessions of a test and outlive them, since they work on the
// database held in the globals.
struct Env {
    hdtest::TempDir dir;
    hdtest::ScriptedDrawer drawer;
    // mark26 decides what a deleted line does to the numbers of the lines after it: with "0" they
    // are renumbered, with "1" the gap stays. The row button cases run with both.
    explicit Env(const char* mark26 = "0") {
        // The reset comes first, as it would wipe the flags set below it.
        core::resetGlobals();
        core::globals().flags.setNmark("", 113, 1, "1");  // no question after a save
        core::globals().flags.setNmark("", 26, 1, mark26);
        auto d = db::Database::open((dir.path() / "data.db").string(), gridCatalogue());
        d->createMissing();
        core::globals().data = std::move(d);
    }
    // The database is released before the members are destroyed, so it is closed by the time
    // TempDir goes.
    ~Env() { core::globals().data.reset(); }
    db::Database& db() { return *core::globals().data; }
    void exec(db::SqlLiteral sql, const db::SqlParams& p = {}) { db().execute(sql, p); }
    // Gives the first column of each row as text, whatever type is stored. A double loses its
    // fraction, so a line_no of 1.0 reads "1" and 2.5 would read "2"; a null becomes an empty
    // string.
    std::vector<std::string> texts(db::SqlLiteral sql) {
        std::vector<std::string> out;
        db().query(sql, {}, [&](const db::RowReader& r) {
            auto v = r.value(0);
            if (auto s = std::get_if<std::string>(&v)) out.push_back(*s);
            else if (auto i = std::get_if<int64_t>(&v)) out.push_back(std::to_string(*i));
            else if (auto d = std::get_if<double>(&v)) out.push_back(std::to_string(static_cast<long long>(*d)));
            else out.push_back("");
            // Returning true asks for the next row.
            return true;
        });
        return out;
    }
    // The names are chosen for the search tests: 甲 is found in one name, 乙 in two, and 無 in none.
    // The keys are chosen for the seek tests, where "B" passes over A001 only.
    void shops() {
        for (auto [no, name] : {std::pair{"A001", "甲店"}, {"B001", "乙店"}, {"B002", "乙倉"}, {"C001", "丙倉"}})
            exec("INSERT INTO DOCH (tradeno, name) VALUES (?, ?)", {std::string(no), std::string(name)});
    }
};

// Column 0 is the key and column 1 the name; the gestures below address the cells by these
// positions.
std::vector<GridColumn> shopColumns() {
    return {{.header = "代號", .field = "tradeno", .width = 200}, {.header = "名稱", .field = "name", .width = 360}};
}

// The window that opens the pickers, with its own session.
struct Caller : StdForms {
    Caller() : StdForms("caller") {}
};

// Reads the rows the model holds at the moment, which for a long list is a screen of them and not
// the whole list. The texts come without the trailing blanks that an answered key carries.
QStringList column(CursorModel* m, int col) {
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) out << m->data(m->index(r, col), Qt::DisplayRole).toString();
    return out;
}

// The point is in viewport coordinates, so mouse events at it go to v->viewport() and not to the
// view itself. The row is the model's row, which in a long list counts from the top of the screen.
QPoint cellCentre(QTableView* v, int row, int col) { return v->visualRect(v->model()->index(row, col)).center(); }

// Mouse and keys as the window system delivers them.
void mouse(QWidget* w, QEvent::Type t, QPoint at) {
    // Qt reports the buttons still held after the event, so a release names the left button as its
    // cause but has no button in the held state.
    QMouseEvent e(t, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                  t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
void tapAt(QTableView* v, int row, int col) {
    const QPoint at = cellCentre(v, row, col);
    mouse(v->viewport(), QEvent::MouseButtonPress, at);
    mouse(v->viewport(), QEvent::MouseButtonRelease, at);
}
// Qt delivers a double click as press, release, double click, release: the second press is
// replaced by the double click event. The first half is thus a full tap, and a grid that answers
// to a tap would already react to it.
void doubleTapAt(QTableView* v, int row, int col) {
    const QPoint at = cellCentre(v, row, col);
    mouse(v->viewport(), QEvent::MouseButtonPress, at);
    mouse(v->viewport(), QEvent::MouseButtonRelease, at);
    mouse(v->viewport(), QEvent::MouseButtonDblClick, at);
    mouse(v->viewport(), QEvent::MouseButtonRelease, at);
}
// The events go straight to the widget given, whether or not it has the focus. Navigation keys
// carry no text; typed characters need it, as an editor inserts the text and not the key code.
void key(QWidget* w, int k, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}
void typeText(QWidget* w, const QString& text) {
    for (QChar ch : text) {
        // Looked up again for each character, because the first one typed into a grid cell opens
        // an editor that takes the focus, and the rest must go there.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
        // Works for the letters A to Z and the digits: 'G' gives Key_A + 6, which is Key_G, and
        // '9' gives Key_0 + 9.
        key(target, ch.isLetter() ? Qt::Key_A + (ch.toUpper().unicode() - 'A') : Qt::Key_0 + (ch.unicode() - '0'), QString(ch));
    }
}

// ---------------------------------------------------------------- pickers

TEST(Pickers, AnswerByGesture) {
    enum class Layout { Classic, Touch };
    // closes tells whether the gesture itself shut the window, answer is what open() returns, and
    // mark is the expected pshowmark, which is true just where a row was chosen. A gesture that
    // chooses nothing leaves the passed "B" as the answer.
    struct Case {
        const char* what;
        Layout layout;
        std::function<void(SeekPicker&)> gesture;
        bool closes;
        QString answer;
        bool mark;
    };
    auto dbl = [](int row, int col) {
        // The row and column are captured by value, since the gesture runs long after this maker
        // has returned.
        return [row, col](SeekPicker& p) {
            doubleTapAt(p.showGrid()->grid(), row, col);
        };
    };
    auto tap = [](int row, int col) {
        return [row, col](SeekPicker& p) {
            tapAt(p.showGrid()->grid(), row, col);
        };
    };
    auto enterAt = [](int row, int col) {
        return [row, col](SeekPicker& p) {
            GridView* g = p.showGrid()->grid();
            // Making the cell current first matters, because Enter answers on the key column and
            // does nothing on the name column.
            g->setCurrentIndex(g->model()->index(row, col));
            key(g, Qt::Key_Return);
        };
    };
    auto press = [](const char* button) {
        return [button](SeekPicker& p) {
            // A button is sought by object name inside the pick grid first and then among the
            // picker's side buttons, so one maker serves both layouts.
            QPushButton* b = p.showGrid()->findChild<QPushButton*>(button);
            if (!b) b = p.sideButton(button);
            // A fatal assertion returns from the lambda only. The caller then finds the picker
            // still open and closes it, so a missing button is reported and the test goes on.
            ASSERT_NE(b, nullptr) << button;
            b->click();
        };
    };
    // Opened with "B": the list is B001, B002, C001.
    const Case cases[] = {
        {"double click on a key cell", Layout::Classic, dbl(1, 0), true, "B002      ", true},
        {"double click on a name cell answers that row's key", Layout::Classic, dbl(0, 1), true, "B001      ", true},
        {"Enter on the key column", Layout::Classic, enterAt(2, 0), true, "C001      ", true},
        {"Enter on the name column answers nothing", Layout::Classic, enterAt(2, 1), false, "B", false},
        {"OK on the current row", Layout::Classic, press("Command1"), true, "B001      ", true},
        {"the pick grid's quit", Layout::Classic, press("Command2"), true, "NOSHOW", false},
        {"a tap on any cell of a row", Layout::Touch, tap(1, 1), true, "B002      ", true},
        {"quit of the touch layout", Layout::Touch, press("quitbtn"), true, "", false},
        {"page down, then OK", Layout::Touch,
         [&](SeekPicker& p) {
             // The three rows fit on one screen, so paging down from B001 lands on the last row,
             // C001.
             p.sideButton("pgdnbtn")->click();
             p.sideButton("okbtn")->click();
         },
         true, "C001      ", true},
        {"last, then OK", Layout::Touch,
         [&](SeekPicker& p) {
             p.sideButton("endbtn")->click();
             p.sideButton("okbtn")->click();
         },
         true, "C001      ", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Env env;
        env.shops();
        Caller caller;
        SeekPicker p("seekdoch", caller.session(), "DOCH_SV", shopColumns());
        p.setTouchLayout(k.layout == Layout::Touch);
        p.resize(800, 600);
        bool closedByGesture = false;
        // Queued before open(), which blocks in its own event loop; the timer fires inside that
        // loop, when the picker is on screen and can be driven.
        QTimer::singleShot(0, &p, [&] {
            k.gesture(p);
            // Read before the fallback below closes the window, otherwise each gesture would seem
            // to have closed it.
            closedByGesture = !p.isVisible();
            if (p.isVisible()) p.done(-1);  // so a gesture that answers nothing cannot hang the test
        });
        QVariant answer = p.open(QString("B"), 5, 20);
        EXPECT_EQ(closedByGesture, k.closes);
        EXPECT_EQ(answer.toString(), k.answer);
        EXPECT_EQ(p.pshowmark, k.mark);
    }
}

TEST(Pickers, SeekViewStartsAtTheValuePassed) {
    struct Case {
        QString value;
        bool useValue;
        QStringList keys;
    };
    // The match is "from this value on": "B" drops A001, a value padded to the field's width still
    // finds its own row, and "Z" lies past the last key and leaves an empty list.
    const Case cases[] = {
        {"", true, {"A001", "B001", "B002", "C001"}},
        {"B", true, {"B001", "B002", "C001"}},
        {"B002      ", true, {"B002", "C001"}},
        {"Z", true, {}},
        {"B", false, {"A001", "B001", "B002", "C001"}},  // a picker over a small table lists everything
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.value.toStdString() + (k.useValue ? "" : " (value ignored)"));
        Env env;
        env.shops();
        Caller caller;
        // The caller has its own cursors, one of them under the view's own name, and another selected.
        db::Cursor& own = caller.session().use("DOCH_SV");
        // Puts the caller's cursor on C001, away from its first row, so the check after the picker
        // has gone would notice if it had been moved.
        own.goBottom();
        caller.session().use("DOCH_V");
        {
            // The picker lives in a block of its own so that its destructor has run before the
            // caller's session is checked.
            SeekPicker p("seekdoch", caller.session(), "DOCH_SV", shopColumns());
            p.useValue = k.useValue;
            p.setArguments(k.value);
            p.show();
            EXPECT_EQ(column(p.showGrid()->model(), 0), k.keys);
            // The picker opened a cursor of its own although the caller already has one under the
            // same alias.
            EXPECT_NE(&p.view(), &own);
            // With "Z" there is no row to stand on, so the moves are tried on filled lists only.
            if (!k.keys.isEmpty()) {
                EXPECT_EQ(p.showGrid()->currentRow(), 0);
                p.goLast();
                // Rows count from 0: the three keys from "B" put the last at row 2.
                EXPECT_EQ(p.showGrid()->currentRow(), k.keys.size() - 1);
                EXPECT_EQ(QString::fromStdString(p.view().str("tradeno")), k.keys.back());
                p.goFirst();
                EXPECT_EQ(QString::fromStdString(p.view().str("tradeno")), k.keys.front());
            }
            p.done(0);
        }
        // Released: its view is closed, the caller's cursors are as they were.
        EXPECT_EQ(caller.session().aliases().size(), 2u);
        // Aliases are kept in lower case, though the views were opened by upper case names.
        EXPECT_EQ(caller.session().selected(), "doch_v");
        EXPECT_EQ(&caller.session().at("doch_sv"), &own);
        EXPECT_EQ(own.str("tradeno"), "C001");
    }
}

TEST(Pickers, ResultListAnswersThroughTheCallersVariable) {
    // answer is what open() returns and var is what the caller's variable holds afterwards. They
    // differ on quit: open() returns the ten blanks the variable was declared with, while the
    // variable itself is emptied.
    struct Case {
        const char* what;
        bool choose;
        QString answer;
        QString var;
    };
    const Case cases[] = {
        {"a choice", true, "B002      ", "B002      "},
        {"quit", false, QString(10, ' '), ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Env env;
        env.shops();
        Caller caller;
        caller.session().use("DOCH_V");
        // The list is given no alias and shows this result, not DOCH_V opened just before it: A001
        // is missing from the expected rows. The query therefore has to run right before the
        // picker is made.
        caller.session().query("SELECT * FROM DOCH WHERE tradeno >= ? ORDER BY tradeno", {std::string("B")}, "hits");
        CallerVar cTradeno{"cTradeno", QString(10, ' ')};
        LookPicker list("lookdoch", caller.session(), shopColumns(), &cTradeno);
        // open() blocks, so the checks and the choice run from a timer inside its event loop.
        QTimer::singleShot(0, &list, [&] {
            EXPECT_EQ(column(list.showGrid()->model(), 0), QStringList({"B001", "B002", "C001"}));
            if (k.choose) {
                doubleTapAt(list.showGrid()->grid(), 1, 0);
            } else {
                list.showGrid()->command2()->click();
            }
            // Ends the modal loop if neither the double click nor the quit button did, so a
            // failure cannot hang the test.
            if (list.isVisible()) list.done(-1);
        });
        QVariant answer = list.open();
        EXPECT_EQ(answer.toString(), k.answer);
        EXPECT_EQ(cTradeno.name, "cTradeno");
        EXPECT_EQ(cTradeno.value.toString(), k.var);
    }
}

TEST(Pickers, SearchDialogFillsTheCallersVariable) {
    struct Case {
        const char* what;
        QString key, name;
        bool ok;
        QString var;
    };
    // The blank value the variable starts with. Finding it unchanged shows that the dialog did not
    // write to it.
    const QString declared(10, ' ');
    // A typed key wins over the name: "X9" goes back although no such document exists and 乙 would
    // have given hits. One hit is answered at once without a list, and a key taken from a row
    // comes padded to ten characters, unlike a typed one.
    const Case cases[] = {
        {"a typed key goes back as typed", "X9", "乙", true, "X9"},
        {"one hit", "", "甲", true, "A001      "},
        {"several hits open the list, which answers", "", "乙", true, "B002      "},
        {"no hit leaves the variable", "", "無", true, declared},
        {"quit leaves the variable", "", "甲", false, declared},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Env env;
        env.shops();
        Caller caller;
        CallerVar cTradeno{"cTradeno", declared};
        SearchDialog d("dochsfmt", caller.session(), cTradeno);
        d.addCriterion("name", "名稱");
        d.keyField = "tradeno";
        d.listColumns = shopColumns();
        // The dialog calls this to run the search and gets back the alias of the cursor that holds
        // the hits.
        d.selectHits = [](SearchDialog& s) {
            std::string name = s.criterion("name").toStdString();
            // The name is bound twice, once for each question mark. An empty name makes the first
            // test true, so it would let each document pass.
            s.session().query("SELECT * FROM DOCH WHERE (? = '' OR instr(name, ?) > 0) ORDER BY tradeno", {name, name},
                              "hits");
            return std::string("hits");
        };
        d.keyBox()->setText(k.key);
        // The box of a criterion is found by the field name given to addCriterion.
        d.Form1()->findChild<QLineEdit*>("name")->setText(k.name);
        QStringList listed;
        // If ok() opens the list, the timer fires inside the list's modal loop. In the other cases
        // it waits for processEvents below, finds no modal window and does nothing.
        QTimer::singleShot(0, &d, [&] {
            // Only the result list is ever modal here: it lists the hits and takes the second.
            if (auto* list = qobject_cast<LookPicker*>(QApplication::activeModalWidget())) {
                listed = column(list->showGrid()->model(), 0);
                // Row 1 is the second hit, B002; choose() then closes the list, and with it the
                // call to ok() that waits for it.
                list->showGrid()->setCurrentRow(1);
                list->choose();
            }
        });
        if (k.ok) d.ok();
        else d.quit();
        // Runs the timer if no modal loop has done so yet, so that it is spent before the result
        // is checked.
        QApplication::processEvents();
        EXPECT_EQ(cTradeno.value.toString(), k.var);
        // Only the case with several hits may have shown a list; the others must get by without
        // one.
        EXPECT_EQ(listed.size() > 0, QString(k.what).startsWith("several"));
        // The hits are the dialog's own working cursor, so it must have closed them whichever way
        // it ended.
        EXPECT_FALSE(caller.session().used("hits"));
    }
}

TEST(Pickers, FilteredCursorShowsOnlyTheRowsThatPass) {
    Env env;
    env.shops();
    StdForms host("filtered");
    auto* g = new ShowGrid(host.Form1(), "showgrid1");
    (new QVBoxLayout(host.Form1()))->addWidget(g);
    db::Cursor& c = host.session().use("DOCH");
    c.setOrder("dochn");
    c.setFilter([](db::Cursor& r) { return r.str("tradeno").starts_with("B"); });
    // Setting a filter is followed by a move to the top, so that the cursor stands on a row that
    // passes, B001, when the grid is bound.
    c.goTop();
    g->bind("doch", shopColumns());
    host.resize(800, 600);
    host.show();
    (void)host.grab();
    QApplication::processEvents();  // the count shrinks once the rows were read
    EXPECT_EQ(column(g->model(), 0), QStringList({"B001", "B002"}));
    EXPECT_EQ(g->currentRow(), 0);
    // Choosing a grid row moves the cursor: row 1 is the second row that passes the filter, B002,
    // and not the second record of the table.
    g->setCurrentRow(1);
    EXPECT_EQ(c.str("tradeno"), "B002");
    EXPECT_EQ(g->currentKey(), "B002      ");
}

// A long list shows through a window of the rows on screen: the model and the row header hold a
// screen of rows whatever the list holds, the scroll bar and the keys run over the whole list,
// and a row anywhere (the last one by its key, one in the middle by the bar) shows, answers and
// takes the cursor as in a short list.
// A seek picker at 1024×768 over `rows` documents K000001, K000002 …, shown and painted.
struct LongPicker {
    // Members are destroyed in reverse order: the picker goes before the caller whose session it
    // was given, and the environment with the database goes last.
    Env env;
    Caller caller;
    std::unique_ptr<SeekPicker> picker;
    explicit LongPicker(int rows) {
        // A single recursive statement makes the rows, which keeps a hundred thousand of them
        // quick to insert. The number is padded to six digits so that the order of the text keys
        // is the order of the numbers.
        env.exec(
            "INSERT INTO DOCH (tradeno, name) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
            "WHERE i < ?) SELECT printf('K%06d', i), printf('會員%d', i) FROM n",
            {static_cast<int64_t>(rows)});
        picker = std::make_unique<SeekPicker>("seekdoch", caller.session(), "DOCH_SV", shopColumns());
        picker->setTouchLayout(true);
        // An empty value starts the view at its first key, so the list holds the whole table.
        picker->setArguments(QString());
        picker->resize(1024, 768);
        picker->show();
        (void)picker->grab();  // paints the visible rows
        QApplication::processEvents();
    }
};

TEST(Pickers, AHundredThousandRowsShowThroughAWindowOfTheScreen) {
    LongPicker list(100000);
    SeekPicker& p = *list.picker;
    CursorModel* m = p.showGrid()->model();
    GridView* g = p.showGrid()->grid();
    // The number of rows that fit on the screen depends on fonts and style, so it is measured and
    // the expectations below are worked out from it.
    const int screen = rowsShown(*g);
    ASSERT_EQ(m->listRows(), 100000);
    EXPECT_EQ(m->rowCount(), screen);
    EXPECT_EQ(g->verticalHeader()->count(), screen);
    // The bar counts list rows and its value is the row shown at the top, so its end is reached
    // when the last full screen shows. With 20 rows on screen that would be 99980.
    EXPECT_EQ(g->verticalScrollBar()->maximum(), 100000 - screen);
    // The bound on the rows read is what keeps a long list fast: opening and painting it must not
    // go through all the documents.
    EXPECT_LE(m->rowsRead(), 200);
    EXPECT_EQ(p.view().str("tradeno"), "K000001");  // painting leaves the cursor where it was

    auto topText = [&] { return m->data(m->index(0, 0), Qt::DisplayRole).toString(); };
    // Unlike key(), this passes modifiers and paints after each press, so that the next step sees
    // the window where the list has moved to.
    auto press = [&](int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, k, mods);
        QApplication::sendEvent(g, &e);
        (void)p.grab();
    };
    g->setFocus();
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(g->currentListRow(), 99999);
    EXPECT_EQ(p.view().str("tradeno"), "K100000");
    // The last row of the model is now the last of the whole list: the window moved and did not
    // grow.
    EXPECT_EQ(m->data(m->index(screen - 1, 0), Qt::DisplayRole).toString(), "K100000");
    EXPECT_EQ(g->verticalScrollBar()->value(), 100000 - screen);
    press(Qt::Key_Up);
    press(Qt::Key_PageUp);
    // From row 99999, Up gives 99998 and PageUp takes off one screen. With 20 rows that is row
    // 99978, whose key is K099979, since the rows count from 0 and the keys from 1.
    EXPECT_EQ(g->currentListRow(), 99998 - screen);
    EXPECT_EQ(p.view().str("tradeno"), QString("K%1").arg(99999 - screen, 6, 10, QChar('0')).toStdString());
    EXPECT_LE(m->rowsRead(), 400);

    // The bar to the middle shows the middle once the list has counted its way there between
    // events (the window paints meanwhile, its cells empty); the current row scrolled away is no
    // row on screen.
    g->verticalScrollBar()->setValue(50000);
    (void)p.grab();
    // A jump into rows not yet read returns at once and leaves the counting to the event loop.
    EXPECT_TRUE(m->counting());
    // The turns are limited, so a count that never ended would fail the checks below instead of
    // hanging the test.
    for (int k = 0; k < 1000 && m->counting(); ++k) QApplication::processEvents();
    (void)p.grab();
    EXPECT_EQ(topText(), "K050001");
    // The list still has its current row from the keys, but as it lies outside the window there is
    // no model index for it.
    EXPECT_EQ(g->currentIndex().isValid(), false);
    // A tap on the last row shown answers it.
    const int last = g->rowAt(g->viewport()->height() - 2);
    ASSERT_EQ(last, screen - 1);
    tapAt(g, last, 1);
    // The top row is list row 50000, so the row tapped is 50000 + last, and its key is one more.
    // If last were 19, the key would be K050020, padded with blanks to ten characters.
    EXPECT_EQ(p.pkeyvalue.toString(),
              QString("K%1").arg(50000 + last + 1, 6, 10, QChar('0')).leftJustified(10));
    EXPECT_LE(m->rowsRead(), 500);
}

// Moved by the program (the first and last pictures, a seek), the cursor's row comes on screen
// as the current row of the long list.
TEST(Pickers, ALongListFollowsTheCursorToItsEndsAndToARowSought) {
    // Five thousand rows are far more than a screen holds, so each move below has to shift the
    // window.
    LongPicker list(5000);
    SeekPicker& p = *list.picker;
    GridView* g = p.showGrid()->grid();
    p.goLast();
    EXPECT_EQ(g->currentListRow(), 4999);
    EXPECT_EQ(p.showGrid()->currentKey(), "K005000   ");
    p.goFirst();
    EXPECT_EQ(g->currentListRow(), 0);
    db::Cursor& v = p.view();
    v.goTop();
    // Skipping 2500 rows from K000001 lands on K002501, which is list row 2500.
    v.skip(2500);  // somewhere no screen has been
    // The cursor was moved behind the grid's back; this call makes the grid take over its place.
    p.showGrid()->syncToCursor();
    EXPECT_EQ(g->currentListRow(), 2500);
    EXPECT_EQ(p.showGrid()->currentKey(), "K002501   ");
}

// A window that acts on a chosen row acts on the row drawn as current, however it became current:
// a tap on any cell of it, a key, the cursor moved and followed; none drawn, none chosen. Reading
// the chosen row leaves the cursor where it stood.
TEST(ChosenRow, IsTheRowDrawnAsCurrentWhateverMadeItSo) {
    LongPicker list(5000);
    SeekPicker& p = *list.picker;
    GridView* g = p.showGrid()->grid();
    p.showGrid()->tapToPick = false;  // a tap makes the row current, as in the lists that act on one
    std::vector<std::string> chosen;
    // The callback gets the cursor for the chosen row, or null when no row is current, noted here
    // as "-". It is called again on each change, so the last entry is the present choice.
    followChosenRow(*g, &p, [&](db::Cursor* row) { chosen.push_back(row ? row->str("tradeno") : "-"); });
    tapAt(g, 3, 1);  // the name, not the number
    // Stops here if the tap told nothing, because back() on an empty vector is undefined.
    ASSERT_FALSE(chosen.empty());
    EXPECT_EQ(chosen.back(), "K000004");
    EXPECT_EQ(g->cursorModel()->currentRow(), 3);
    key(g, Qt::Key_Down);
    EXPECT_EQ(chosen.back(), "K000005");
    db::Cursor& v = p.view();
    v.goTop();
    v.skip(2500);
    // The callback hears of a row reached by following the cursor just as it does of a tap or a
    // key.
    p.showGrid()->syncToCursor();
    EXPECT_EQ(chosen.back(), "K002501");
    // Takes away the drawn row but not the cursor's place: the choice becomes "-" while the cursor
    // still stands on K002501.
    g->clearCurrentRow();
    EXPECT_EQ(chosen.back(), "-");
    EXPECT_EQ(g->cursorModel()->currentRow(), -1);
    EXPECT_EQ(v.str("tradeno"), "K002501");
    // Read again under a row drawn: told again, the cursor where the reload left it.
    tapAt(g, 1, 0);
    const std::string before = chosen.back();
    // Parts the cursor from the row drawn, so that the checks can tell one from the other: after
    // the reload the choice must still be the tapped row, and the cursor must still be on the
    // first document.
    v.goTop();
    g->cursorModel()->reload();
    EXPECT_EQ(chosen.back(), before);
    EXPECT_EQ(v.str("tradeno"), "K000001");
}

// ---------------------------------------------------------------- the detail-line grid

// A document window over DOCH_V with its lines DOCL_V in xbrowse1, and a command bar.
class LinesWindow : public StdForms {
public:
    XBrowse* xb;
    CmdMenu* bar;
    LinesWindow() : StdForms("testlines") {
        setWindowTitle("測試明細");
        // The header is opened before the lines because the lines view takes its parameter from
        // doch_v.
        session().use("DOCH_V").setBuffering(db::Buffering::Row);
        session().use("DOCL_V").setBuffering(db::Buffering::Table);
        // Opening the lines selected them, so the header is selected again as the window's main
        // cursor.
        session().select("doch_v");
        auto* lay = new QVBoxLayout(Form1());
        xb = new XBrowse(Form1());
        // Names the cursor the grid works on and has to be set before bind connects the columns to
        // it.
        xb->pbrowselect = "docl_v";
        xb->bind({{.header = "品號", .field = "goodno", .width = 220},
                  {.header = "數量", .field = "qty", .width = 120},
                  {.header = "項次", .field = "line_no", .width = 80},
                  {.header = "備註", .field = "note", .width = 300}});
        bar = new CmdMenu(Form1());
        bar->ptablename = "doch_v";
        bar->pitemtables = {"docl_v"};
        bar->pmainfield = "tradeno";
        bar->potom = bar->pviewdbf = true;
        // Runs when the bar saves, before anything is written. Lines added in the grid have no
        // document number until then, and returning true lets the save go on.
        bar->beforeSave = [this] {
            fixKeys();
            return true;
        };
        lay->addWidget(xb, 1);
        lay->addWidget(bar);
        resize(1024, 768);
    }
    db::Cursor& lines() { return session().at("docl_v"); }
    // What a document window does before it saves: its key on every line, pkno by line number.
    void fixKeys() {
        // The walk leaves the cursor past the last line. As pkno is taken from the line number,
        // the lines of one document need distinct line numbers to keep the candidate key unique; a
        // gap such as 1, 2, 4 does no harm.
        db::Cursor& l = lines();
        std::string no = session().at("doch_v").str("tradeno");
        for (l.goTop(); !l.eof(); l.skip()) {
            l.replace("tradeno", db::Value(no));
            l.replace("pkno", db::Value(static_cast<int64_t>(l.num("line_no").toInt())));
        }
    }
    // The lines as the cursor has them: goods, line numbers, notes; and the current line's
    // position (0: past the last line).
    struct Seen {
        std::vector<std::string> goods;
        std::vector<int> numbers;
        std::vector<std::string> notes;
        int current = 0;
    };
    // Reads the lines without disturbing the test: the place of the cursor is noted before the
    // walk and restored after it.
    Seen seen() {
        db::Cursor& l = lines();
        Seen s;
        // At the end of the lines there is no record to note, so 0 stands for "past the last
        // line".
        const long long at = l.eof() ? 0 : l.recno();
        int p = 0;
        for (l.goTop(); !l.eof(); l.skip()) {
            ++p;
            // Turns the record number into a position from 1, so a cursor on the second of three
            // lines gives 2.
            if (at != 0 && l.recno() == at) s.current = p;
            s.goods.push_back(l.str("goodno"));
            s.numbers.push_back(static_cast<int>(l.num("line_no").toInt()));
            s.notes.push_back(l.str("note"));
        }
        if (at != 0) l.goRecord(at);
        else {
            // To stand past the end again, the cursor goes to the last line and one step further.
            l.goBottom();
            l.skip();
        }
        return s;
    }
};

// Makes document D1 with one line for each number given. Goods, notes and pkno run from 1 whatever
// the line numbers are: {1, 3, 5} gives G2 the pkno 2 and the line_no 3. An empty list makes a
// document without lines.
void seedLines(Env& env, const std::vector<int>& numbers) {
    env.exec("INSERT INTO DOCH (tradeno) VALUES ('D1')");
    for (size_t i = 0; i < numbers.size(); ++i)
        env.exec("INSERT INTO DOCL (tradeno, pkno, line_no, goodno, note) VALUES ('D1', ?, ?, ?, ?)",
                 {static_cast<int64_t>(i + 1), static_cast<int64_t>(numbers[i]), "G" + std::to_string(i + 1),
                  "n" + std::to_string(i + 1)});
}

// A grid's number column shows the site's decimals of its field's kind (quantities, unit prices,
// amounts; a rate its own places, a line number its point only where it has a fraction), unless the
// window gives a format; typing starts from every place the value holds, so a cell left as it was
// keeps its value, and a typed one is written.
TEST(GridNumbers, ShowTheSitesDecimalsAndTypingStartsFromAllTheyHold) {
    Env env;
    core::Flags& f = core::globals().flags;
    f.setNmark("", 250, 1, "1");  // quantities
    f.setNmark("", 251, 1, "0");  // unit prices
    f.setNmark("", 252, 1, "2");  // amounts
    env.exec(
        "INSERT INTO DOCL (tradeno, pkno, line_no, qty, saleprice, amount, taxrate, price) "
        "VALUES ('D1', 1, 12, 3, 20, 7.125, 0.05, 4.5), ('D1', 2, 2.5, 2.25, 20.5, 1000, 0.05, 4.5)");
    db::DataSession s(env.db());
    s.use("DOCL").setBuffering(db::Buffering::Table);
    // The model is used without a view, since only its texts and its writing are tested.
    CursorModel m;
    m.editable = [](int) { return true; };
    m.setSource(&s, "docl");
    m.setColumns({{.header = "項次", .field = "line_no"},
                  {.header = "數量", .field = "qty"},
                  {.header = "單價", .field = "saleprice"},
                  {.header = "金額", .field = "amount"},
                  {.header = "稅率", .field = "taxrate"},
                  {.header = "價格", .field = "price"},
                  {.header = "自訂", .field = "saleprice", .shown = [](const db::Value& v) {
                       return QString::fromStdString(v.number().toString(3));
                   }}});
    auto text = [&](int row, int column, int role = Qt::DisplayRole) {
        return m.data(m.index(row, column), role).toString().toStdString();
    };
    // Display texts are rounded to the site's places: with one decimal for quantities 2.25 shows
    // as 2.3, and with none for unit prices 20.5 shows as 21. The price column keeps the two
    // places of its own field, and the last column follows the format it was given.
    const std::vector<std::vector<std::string>> shown{
        {"12", "3.0", "20", "7.13", "0.0500", "4.50", "20.000"},
        {"2.5", "2.3", "21", "1000.00", "0.0500", "4.50", "20.500"}};
    // Edit texts never drop a digit: 2.25 stays 2.25 although 2.3 is shown. Missing places are
    // still filled up, as in 3.0 and 1000.00, and the format of the last column plays no part, so
    // it starts from 20 and not 20.000.
    const std::vector<std::vector<std::string>> typed{
        {"12", "3.0", "20", "7.125", "0.0500", "4.50", "20"},
        {"2.5", "2.25", "20.5", "1000.00", "0.0500", "4.50", "20.5"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 7; ++c) {
            EXPECT_EQ(text(r, c), shown[r][c]) << r << "," << c;
            EXPECT_EQ(text(r, c, Qt::EditRole), typed[r][c]) << r << "," << c;
        }
    // Every cell of the second row typed into and left as it was: nothing changes.
    db::Cursor& c = s.at("docl");
    // Writes each cell's own edit text back. If editing started from the shown text, qty would
    // turn from 2.25 into 2.3 here merely by opening the cell.
    for (int col = 0; col < 7; ++col)
        EXPECT_TRUE(m.setData(m.index(1, col), m.data(m.index(1, col), Qt::EditRole), Qt::EditRole));
    // Puts the cursor on the second record, as the fields below are read from wherever it stands.
    c.goRecord(2);
    EXPECT_EQ(c.num("saleprice"), *Decimal::parse("20.5"));
    EXPECT_EQ(c.num("qty"), *Decimal::parse("2.25"));
    EXPECT_EQ(c.num("line_no"), *Decimal::parse("2.5"));
    // The writes were accepted, yet the buffer must not count them as changes, or a look into a
    // cell would make the document ask to be saved.
    EXPECT_FALSE(c.hasChanges());
    EXPECT_TRUE(m.setData(m.index(1, 2), QString("19"), Qt::EditRole));
    c.goRecord(2);
    EXPECT_EQ(c.num("saleprice"), Decimal(19));
    EXPECT_EQ(text(1, 2), "19");
}

// Grids show and read dates in the form the text boxes use, a fresh install's blank setting included.
TEST(GridDates, FollowTheSessionsDateForm) {
    core::resetGlobals();
    const db::FieldDef day{"tradedate", db::D()};
    // Day and month differ, so the month first form 05/07 and the day first form 07/05 cannot be
    // mistaken for each other.
    const Date d = *Date::fromYmd(2024, 5, 7);
    // The blank setting acts like "0", which counts the years of the Republic of China calendar:
    // 2024 - 1911 = 113.
    struct Case {
        const char* code;
        const char* shown;
    } cases[] = {{" ", "113.05.07"},
                 {"0", "113.05.07"},
                 {"1", "05/07/2024"},
                 {"2", "2024/05/07"},
                 {"3", "07/05/2024"}};
    for (const auto& c : cases) {
        core::globals().flags.setNmark("", 31, 1, c.code);
        EXPECT_EQ(shownText(day, db::Value(d)).toStdString(), c.shown) << '[' << c.code << ']';
        EXPECT_EQ(shownText(day, db::Value(d)).toStdString(), core::globals().showDate(d));
        // Reads the shown text back under the same setting, so a date left as it was in a cell
        // stays the same date.
        auto back = typedValue(day, QString(c.shown));
        ASSERT_TRUE(back.has_value()) << c.code;
        EXPECT_EQ(back->date(), d) << '[' << c.code << ']';
    }
    EXPECT_FALSE(typedValue(day, "abc").has_value());
    // Blanks are a valid entry and mean an empty date, while text that is no date gives no value
    // at all.
    EXPECT_EQ(typedValue(day, "  ")->date(), Date());
}

TEST(DetailGrid, RowButtonsRebuildTheLinesInTheBuffer) {
    // The values are the numbers by which XBrowse::button finds its row buttons.
    enum Op { Insert = 1, Delete = 2, Copy = 3 };
    struct Case {
        const char* what;
        int mode;
        const char* mark26;
        std::vector<int> numbers;
        int current;  // position from 1; 0 past the last line
        Op op;
        std::vector<std::string> goods;
        std::vector<int> after;
        std::vector<std::string> notes;
        int currentAfter;
    };
    const Case cases[] = {
        {"insert after the second", 3, "0", {1, 2, 3}, 2, Insert, {"G1", "G2", "", "G3"}, {1, 2, 3, 4}, {"n1", "n2", "", "n3"}, 3},
        {"delete the third, renumbered", 3, "0", {1, 2, 3, 4}, 3, Delete, {"G1", "G2", "G4"}, {1, 2, 3}, {"n1", "n2", "n4"}, 2},
        {"delete the third, gap kept", 3, "1", {1, 2, 3, 4}, 3, Delete, {"G1", "G2", "G4"}, {1, 2, 4}, {"n1", "n2", "n4"}, 2},
        {"delete the first", 1, "0", {1, 2}, 1, Delete, {"G2"}, {1}, {"n2"}, 1},
        {"copy the first, memo left behind", 3, "0", {1, 2}, 1, Copy, {"G1", "G2", "G1"}, {1, 2, 3}, {"n1", "n2", ""}, 0},
        {"insert with no current line", 3, "0", {1, 2}, 0, Insert, {"G1", "G2"}, {1, 2}, {"n1", "n2"}, 0},
        {"delete with no current line renumbers", 3, "0", {1, 3, 5}, 0, Delete, {"G1", "G2", "G3"}, {1, 2, 3}, {"n1", "n2", "n3"}, 2},
        {"copy with no current line", 3, "0", {1, 2}, 0, Copy, {"G1", "G2", ""}, {1, 2, 3}, {"n1", "n2", ""}, 0},
        {"insert while browsing", 2, "0", {1, 2}, 1, Insert, {"G1", "G2"}, {1, 2}, {"n1", "n2"}, 1},
        {"delete while browsing", 2, "0", {1, 2}, 1, Delete, {"G1", "G2"}, {1, 2}, {"n1", "n2"}, 1},
        {"copy while browsing", 2, "0", {1, 2}, 1, Copy, {"G1", "G2"}, {1, 2}, {"n1", "n2"}, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Env env(k.mark26);
        seedLines(env, k.numbers);
        LinesWindow w;
        w.show();
        w.setMode(k.mode);
        db::Cursor& l = w.lines();
        if (k.current > 0) {
            w.xb->grid()->setCurrentIndex(w.xb->model()->index(k.current - 1, 0));
        } else {
            // No grid cell stands for "past the last line", so the cursor is moved there directly
            // and the grid told to follow.
            l.goBottom();
            l.skip();
            w.xb->refreshFromData();
        }
        w.xb->button(k.op)->click();
        // Taken before anything else moves the cursor, because its position after the button is
        // one of the results.
        LinesWindow::Seen s = w.seen();
        EXPECT_EQ(s.goods, k.goods);
        EXPECT_EQ(s.numbers, k.after);
        EXPECT_EQ(s.notes, k.notes);
        EXPECT_EQ(s.current, k.currentAfter);
        EXPECT_EQ(w.xb->model()->rowCount(), static_cast<int>(k.goods.size()));
        // Nothing is written until the window saves; then the table holds the new sequence.
        EXPECT_EQ(env.texts("SELECT goodno FROM DOCL WHERE \"_del\" = 0 ORDER BY line_no").size(), k.numbers.size());
        // This test commits the cursor directly and not through the bar, so beforeSave does not
        // run and the keys have to be set here. Without them a new line would be written with no
        // document number.
        w.fixKeys();
        ASSERT_TRUE(l.commit(true, true).ok) << l.lastError();
        std::vector<std::string> goods = env.texts("SELECT goodno FROM DOCL WHERE \"_del\" = 0 ORDER BY line_no");
        EXPECT_EQ(goods, k.goods);
    }
}

// The mask has one digit for each column from the left, and "0" locks the column. Columns beyond
// the end of the mask stay open: "1101010" locks columns 3, 5 and 7 and leaves the eighth open,
// and a mask of "0" locks the first alone. Outside modes 1 and 3 the mask makes no difference.
TEST(DetailGrid, CellsTakeInputOnlyInModesOneAndThree) {
    struct Case {
        int mode;
        QString mask;
        std::vector<bool> editable;  // eight columns
    };
    const Case cases[] = {
        {2, "1111111", {0, 0, 0, 0, 0, 0, 0, 0}},
        {4, "1111111", {0, 0, 0, 0, 0, 0, 0, 0}},
        {7, "1111111", {0, 0, 0, 0, 0, 0, 0, 0}},
        {1, "1111111", {1, 1, 1, 1, 1, 1, 1, 1}},
        {3, "1101010", {1, 1, 0, 1, 0, 1, 0, 1}},
        {1, "0", {0, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("mode " + std::to_string(k.mode) + " mask " + k.mask.toStdString());
        Env env;
        seedLines(env, {1, 2});
        LinesWindow w;
        w.xb->pbrowmark = k.mask;
        // The four fields appear twice to fill eight columns, one more than the seven digit masks
        // cover. Columns 1 and 5 therefore write to the same field.
        const char* fields[] = {"goodno", "qty", "unit", "price", "goodno", "qty", "unit", "price"};
        std::vector<GridColumn> cols;
        for (const char* f : fields) cols.push_back({.header = f, .field = f, .width = 100});
        w.xb->bind(cols);
        w.show();
        w.setMode(k.mode);
        CursorModel* m = w.xb->model();
        for (int c = 0; c < 8; ++c) {
            SCOPED_TRACE("column " + std::to_string(c + 1));
            QModelIndex cell = m->index(1, c);
            EXPECT_EQ(bool(m->flags(cell) & Qt::ItemIsEditable), k.editable[static_cast<size_t>(c)]);
            // The text suits the field of the column: goodno gets "NEW", unit gets "PCS" and the
            // two number fields get "7". A locked cell must refuse the value itself, not merely
            // lack the editable flag.
            const bool written = m->setData(cell, c % 4 == 0 ? "NEW" : c % 4 == 2 ? "PCS" : "7", Qt::EditRole);
            EXPECT_EQ(written, k.editable[static_cast<size_t>(c)]);
        }
        // Puts the cursor on the second line, the one written to, before its fields are read.
        m->goRow(1);
        const bool anyEditable = std::find(k.editable.begin(), k.editable.end(), true) != k.editable.end();
        EXPECT_EQ(w.lines().hasChanges(), anyEditable);
        // Either goodno column is enough to change the field: with the mask "0" the first is
        // locked, but the fifth still writes "NEW".
        EXPECT_EQ(w.lines().str("goodno"), k.editable[0] || k.editable[4] ? "NEW" : "G2");
    }
}

TEST(DetailGrid, EntryGivesOneBlankLineAndDownArrowAddsOnlyWhileEditing) {
    struct Case {
        const char* what;
        int mode;
        std::vector<int> numbers;
        int rowsAfterEntries;
        int rowsAfterDown;
    };
    const Case cases[] = {
        {"new document: one blank line, once", 1, {}, 1, 2},
        {"editing with lines: nothing added on entry", 3, {1, 2}, 2, 3},
        {"browsing: nothing added", 2, {}, 0, 0},
        {"browsing with lines: down on the last adds nothing", 2, {1, 2}, 2, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Env env;
        seedLines(env, k.numbers);
        LinesWindow w;
        w.show();
        w.setMode(k.mode);
        w.xb->enterGrid();
        // The second entry finds the line that the first one made and must not add another.
        w.xb->enterGrid();
        EXPECT_EQ(w.xb->model()->rowCount(), k.rowsAfterEntries);
        EXPECT_EQ(w.lines().recCount(), k.rowsAfterEntries);
        GridView* g = w.xb->grid();
        // Browsing an empty document has no row to make current; the down arrow is then sent to an
        // empty grid.
        if (g->model()->rowCount() > 0) g->setCurrentIndex(g->model()->index(g->model()->rowCount() - 1, 0));
        key(g, Qt::Key_Down);
        EXPECT_EQ(w.xb->model()->rowCount(), k.rowsAfterDown);
        EXPECT_EQ(w.lines().recCount(), k.rowsAfterDown);
        if (k.rowsAfterDown > k.rowsAfterEntries) {
            EXPECT_EQ(g->currentIndex().row(), k.rowsAfterDown - 1);
            EXPECT_EQ(w.lines().rowState(), db::RowState::Added);  // the cursor is on the new line
        }
    }
}

// A document longer than a screen's window: the down arrow at the foot of the screen moves on
// through the lines, only on the document's last line does it add one; an inserted line takes its
// place in the list.
TEST(DetailGrid, ALongDocumentAddsALineOnlyBelowItsLastLine) {
    Env env;
    std::vector<int> numbers(1500);
    // Line numbers run from 1 and list rows from 0, so list row n holds line n + 1 in the checks
    // below.
    for (int i = 0; i < 1500; ++i) numbers[static_cast<size_t>(i)] = i + 1;
    seedLines(env, numbers);
    LinesWindow w;
    w.show();
    w.setMode(3);
    w.xb->enterGrid();
    (void)w.grab();
    GridView* g = w.xb->grid();
    CursorModel* m = g->cursorModel();
    // The rest of the test means nothing unless the grid holds just a part of the lines, so it
    // stops here if the model is not windowed.
    ASSERT_TRUE(m->windowed());
    const int screen = m->rowCount();
    g->setCurrentIndex(m->index(screen - 1, 0));
    key(g, Qt::Key_Down);
    EXPECT_EQ(m->listRows(), 1500);
    EXPECT_EQ(g->currentListRow(), screen);
    EXPECT_EQ(w.lines().num("line_no").toInt(), screen + 1);
    // List row 1499 is the last of the 1500 lines, and here Down does add one, as list row 1500.
    g->setCurrentListRow(1499, 0);
    key(g, Qt::Key_Down);
    EXPECT_EQ(m->listRows(), 1501);
    EXPECT_EQ(g->currentListRow(), 1500);
    EXPECT_EQ(w.lines().rowState(), db::RowState::Added);
    g->setCurrentListRow(1200, 0);
    w.xb->insertLine();
    EXPECT_EQ(m->listRows(), 1502);
    EXPECT_EQ(g->currentListRow(), 1201);
    EXPECT_EQ(w.lines().num("line_no").toInt(), 1202);
    EXPECT_EQ(w.lines().str("goodno"), "");
}

TEST(DetailGrid, EntryRuleRunsOnFocusFromOutsideOnly) {
    Env env;
    LinesWindow w;
    int entries = 0;
    // The test's own entry rule counts its calls and then does the usual work, so both the number
    // of entries and their effect can be checked.
    w.xb->onEnter = [&] {
        ++entries;
        w.xb->enterGrid();
    };
    w.show();
    w.activateWindow();
    // Focus changes reach the widgets only in an active window, and not each platform plugin
    // grants activation; the test is skipped where it does not.
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
    if (!w.isActiveWindow()) GTEST_SKIP() << "no window activation on this platform";
    w.bar->button("newbtn")->click();
    ASSERT_EQ(w.pcondflag, 1);
    QWidget* outside = w.bar->button("savebtn");
    // The focus is first put on a button, so that moving it to the grid is a real arrival from
    // outside.
    outside->setFocus(Qt::TabFocusReason);
    w.xb->grid()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(w.lines().recCount(), 1);  // the new document's blank line
    // Typing in a cell and coming back from its editor is no entry.
    typeText(w.xb->grid(), "G9");
    ASSERT_NE(w.xb->grid()->cellEditor(), nullptr);
    w.xb->grid()->commitOpenEditor();
    EXPECT_TRUE(w.xb->grid()->hasFocus());
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(w.lines().str("goodno"), "G9");
    // Leaving and coming back is.
    outside->setFocus(Qt::TabFocusReason);
    w.xb->grid()->setFocus(Qt::MouseFocusReason);
    // Coming back by mouse counts like coming by the Tab key. No line is added this time, since
    // the document already has one.
    EXPECT_EQ(entries, 2);
    EXPECT_EQ(w.lines().recCount(), 1);
}

TEST(DetailGrid, SavedDocumentWritesTypedAndRebuiltLines) {
    Env env;
    LinesWindow w;
    w.show();
    db::Cursor& head = w.session().at("doch_v");
    db::Cursor& lines = w.lines();
    GridView* g = w.xb->grid();
    auto typeInto = [&](int row, int col, const QString& text) {
        // Selecting the cell is enough to open its editor; without an editor the assertion ends
        // this helper only, and the test goes on.
        g->setCurrentIndex(g->model()->index(row, col));  // a current cell takes input at once
        auto* editor = qobject_cast<QLineEdit*>(g->cellEditor());
        ASSERT_NE(editor, nullptr);
        editor->setText(text);  // still in the editor: the save writes it first
    };

    w.bar->button("newbtn")->click();
    // Only the header gets its number here. The lines receive it from fixKeys when the bar saves.
    head.replace("tradeno", db::Value("D9"));
    w.xb->enterGrid();
    typeInto(0, 0, "甲商品");
    key(g, Qt::Key_Down);  // the down arrow on the last line commits and adds one
    typeInto(1, 0, "乙商品");
    // The text 乙商品 is still in the open editor, so the button has to commit it before the line is
    // copied, or the copy would have no goods.
    w.xb->button(3)->click();  // copy the current line (乙) to the end, renumbered 1, 2, 3
    w.bar->button("savebtn")->click();
    // Mode 2 shows that the save went through and the window is browsing again. On failure the
    // text of the last question asked is printed.
    ASSERT_EQ(w.pcondflag, 2) << (env.drawer.asked.empty() ? "" : env.drawer.asked.back().text);
    EXPECT_EQ(env.texts("SELECT goodno FROM DOCL WHERE \"_del\" = 0 AND tradeno = 'D9' ORDER BY line_no"),
              (std::vector<std::string>{"甲商品", "乙商品", "乙商品"}));
    EXPECT_EQ(w.xb->model()->rowCount(), 3);

    // Edit: delete the first line and insert one after the (new) first, then save.
    w.bar->button("editbtn")->click();
    ASSERT_EQ(w.pcondflag, 3);
    g->setCurrentIndex(g->model()->index(0, 0));
    w.xb->button(2)->click();
    // After the delete, 乙商品 is the first line. It is made current so that the inserted line lands
    // between it and its copy.
    g->setCurrentIndex(g->model()->index(0, 0));
    w.xb->button(1)->click();
    typeInto(1, 0, "丙商品");
    w.bar->button("savebtn")->click();
    ASSERT_EQ(w.pcondflag, 2);
    EXPECT_EQ(env.texts("SELECT goodno FROM DOCL WHERE \"_del\" = 0 AND tradeno = 'D9' ORDER BY line_no"),
              (std::vector<std::string>{"乙商品", "丙商品", "乙商品"}));
    // The lines were rebuilt by a delete and an insert, yet the saved numbers run without a gap.
    EXPECT_EQ(env.texts("SELECT line_no FROM DOCL WHERE \"_del\" = 0 AND tradeno = 'D9' ORDER BY line_no"),
              (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_FALSE(lines.hasChanges());

    // Undo after edits drops them: the table keeps the saved lines.
    w.bar->button("editbtn")->click();
    g->setCurrentIndex(g->model()->index(0, 0));
    // Deletes a line in the buffer only; abortbtn then has to bring it back in the grid, with the
    // table untouched throughout.
    w.xb->button(2)->click();
    w.bar->button("abortbtn")->click();
    EXPECT_EQ(w.xb->model()->rowCount(), 3);
    EXPECT_EQ(env.texts("SELECT goodno FROM DOCL WHERE \"_del\" = 0 AND tradeno = 'D9'").size(), 3u);
}

// ---------------------------------------------------------------- pictures

TEST(GridPictures, PickerAndDetailGridAt1024x768) {
    Env env;
    const char* names[] = {"王小明", "陳美玲", "林志強", "張雅婷", "李建宏", "黃淑芬", "吳家豪", "劉怡君",
                           "蔡宗翰", "楊佩珊", "許文彬", "鄭惠如", "謝承恩", "郭雅雯", "洪俊傑", "曾詩涵"};
    // The keys run from M00001 to M00016, padded with zeros so that they sort by number.
    for (int i = 0; i < 16; ++i)
        env.exec("INSERT INTO DOCH (tradeno, name) VALUES (?, ?)",
                 {QString("M%1").arg(i + 1, 5, 10, QChar('0')).toStdString(), std::string(names[i])});
    // The pictures are written to the directory above the one that holds the test program.
    const auto out = hdtest::binDir().parent_path();
    {
        Caller caller;
        SeekPicker p("seekctm", caller.session(), "DOCH_SV", shopColumns());
        p.setWindowTitle("會員查詢");
        p.setTouchLayout(true);
        p.setArguments(QString("M00003"));
        p.resize(1024, 768);
        p.show();
        // The list starts at M00003, so row 2 is M00005.
        p.showGrid()->setCurrentRow(2);
        QImage shot = p.grab().toImage();
        EXPECT_EQ(shot.size(), QSize(1024, 768));
        EXPECT_TRUE(shot.save(QString::fromStdString((out / "picker-window.png").string())));
        p.done(0);
    }
    // D1 sorts before the M keys, so it is the first document of DOCH_V, and its lines are the
    // ones the window shows.
    env.exec("INSERT INTO DOCH (tradeno) VALUES ('D1')");
    const char* goods[] = {"成人票 2 小時", "兒童票 2 小時", "延時 30 分", "置物櫃租用", "襪子"};
    // Quantities go 1, 2, 3, 1, 2, and only the third line has a note, so the picture shows both
    // filled and empty cells.
    for (int i = 0; i < 5; ++i)
        env.exec("INSERT INTO DOCL (tradeno, pkno, line_no, goodno, qty, note) VALUES ('D1', ?, ?, ?, ?, ?)",
                 {static_cast<int64_t>(i + 1), static_cast<int64_t>(i + 1), std::string(goods[i]),
                  static_cast<int64_t>(i % 3 + 1), std::string(i == 2 ? "假日加收" : "")});
    LinesWindow w;
    w.show();
    // The picture is taken while editing, with the quantity of the second line as the current
    // cell.
    w.bar->button("editbtn")->click();
    w.xb->grid()->setCurrentIndex(w.xb->model()->index(1, 1));
    QImage shot = w.grab().toImage();
    EXPECT_EQ(shot.size(), QSize(1024, 768));
    EXPECT_TRUE(shot.save(QString::fromStdString((out / "detail-grid.png").string())));
}

}  // namespace
