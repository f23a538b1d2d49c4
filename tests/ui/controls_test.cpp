// The input controls and key fields in a document window, driven offscreen.
#include "ui/controls/controls.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include "../core/scripted_drawer.h"
#include "core/globals.h"
#include "platform/db/database.h"
#include "support/tempdir.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/forms/cmdmenu.h"
#include "ui/forms/fpointer.h"
#include "ui/forms/stdforms.h"
#include "ui/grids/listgrid.h"
#include "ui/grids/showgrid.h"

using namespace hd;
using namespace hd::ui;

namespace {

// Builds the catalogue on the first call and gives the same object to each Env after that. The
// tests lean on its widths: ctmno holds ten places, amount is N(14,2) and copies N(3), so a change
// here moves the limits they check.
const db::Catalogue& catalogue() {
    using namespace hd::db;
    static const Catalogue c = [] {
        Catalogue cat;
        cat.addTable({"CTM", Dbc::LQ, {{"ctmno", C(10)}, {"ctmname", C(50)}}, {CandidateTag("ctmn", "ctmno")}});
        cat.addTable({"GOODS", Dbc::LQ, {{"goodno", C(20)}, {"goodname", C(40)}}, {}});
        // The tag sorts by group and then by number. STR fills the number up to ten places, so
        // that 2 comes before 10 although the two are compared as text.
        cat.addTable({"PHRASE", Dbc::LQ,
                      {{"phraseno", C(20)}, {"phrasename", C(60)}, {"phmstno", C(40)}, {"pkno", I()}},
                      {FilteredTag("phrasen", "phmstno + STR(pkno, 10, 0)")}});
        cat.addTable({"DOCH", Dbc::LQ,
                      {{"tradeno", C(10)}, {"tradedate", D()}, {"ctmno", C(10)}, {"remark", C(40)},
                       {"amount", N(14, 2)}, {"kind", N(2)}, {"month", N(2)}, {"paid", I()}, {"copies", N(3)},
                       {"note", M()}},
                      {CandidateTag("dochn", "tradeno")}});
        // The window edits documents through this view, while Env::one reads the DOCH table
        // itself. A test therefore sees whether a save got as far as the table.
        cat.addView(View("DOCH_V", "SELECT Doch.* FROM lq!doch ORDER BY Doch.tradeno", true, {"tradeno"}));
        return cat;
    }();
    return c;
}

// Gives a test its own database file, its own message drawer and freshly set globals. It must be
// declared before the window, which reads the flags and the database and has to be gone before
// they are.
struct Env {
    hdtest::TempDir dir;
    hdtest::ScriptedDrawer drawer;
    Env() {
        // Has to come first, as it would undo the flags and the database set below.
        core::resetGlobals();
        core::Globals& g = core::globals();
        g.flags.setNmark("", 113, 1, "1");  // no question after a save
        g.flags.setNmark("", 61, 1, "1");   // as every start sets them
        g._xtouchmode = "!";
        g.data = db::Database::open((dir.path() / "data.db").string(), catalogue());
        g.data->createMissing();
        exec("INSERT INTO CTM (ctmno, ctmname) VALUES ('M001', '王小明'), ('M002', '李大同'), ('M100', '陳一')");
        exec("INSERT INTO DOCH (tradeno, ctmno, remark, amount, kind, month, paid, copies, note) "
             "VALUES ('A001', 'M001', '', 150, 2, 3, 1, 2, '第一張')");
    }
    // Lets go of the database before the members are destroyed, so that the globals no longer hold
    // it when the folder goes.
    ~Env() { core::globals().data.reset(); }
    db::Database& db() { return *core::globals().data; }
    void exec(db::SqlLiteral sql, const db::SqlParams& p = {}) { db().execute(sql, p); }
    std::string one(db::SqlLiteral sql) {
        std::string v = "<none>";
        db().query(sql, {}, [&](const db::RowReader& r) {
            db::SqlValue x = r.value(0);
            if (auto s = std::get_if<std::string>(&x)) v = *s;
            else if (auto d = std::get_if<double>(&x)) v = Decimal::fromDouble(*d, 4).toString();
            else if (auto i = std::get_if<int64_t>(&x)) v = std::to_string(*i);
            else v = "";
            return false;
        });
        return v;
    }
    // The messages shown since the last call.
    std::vector<core::MsgRequest> said() {
        // Copies the list and empties it. Calling it without using the result throws old messages
        // away, which the tests do just before the step they want to watch.
        auto out = drawer.asked;
        drawer.asked.clear();
        return out;
    }
};

// A document window with one of each control.
class CtlWindow : public StdForms {
public:
    FGetKey* key;     // the document number: the record's own key
    FGetKey* member;  // a member number
    GetKey* remark;
    STextBox* amount;
    TextGet* note;
    ChkBox* paid;
    OpKey* kind;
    Combo* month;
    Spin* copies;
    BGetKey* from;  // a range box over the members
    STextBox* day;
    StdPage* pages;
    CmdMenu* bar;
    FPointer* nav;

    // The view is opened and selected before any control is bound to one of its fields. All the
    // controls are children of Form1 or of a page in it, so Qt deletes them with the window and
    // the members are plain pointers.
    CtlWindow() : StdForms("testctl") {
        setWindowTitle("控制項測試");
        session().use("DOCH_V").setBuffering(db::Buffering::Row);
        session().select("doch_v");
        auto* top = new QVBoxLayout(Form1());
        auto* grid = new QGridLayout();
        top->addLayout(grid);
        key = new FGetKey(Form1(), "fgetkey1", "單據號碼");
        key->bind("doch_v.tradeno");
        // Marks the number as the record's own key, which turns the test round: it is refused when
        // it is already on file, while the member number is refused when it is not. It also closes
        // the box while an existing record is edited.
        key->pmainkey = true;
        key->pshowselect = "doch";
        key->pshowkey = "tradeno";
        key->pshoworder = "dochn";
        member = new FGetKey(Form1(), "fgetkey2", "會員代號\\<M");
        member->bind("doch_v.ctmno");
        remark = new GetKey(Form1(), "getkey1", "會員名稱");
        remark->bind("doch_v.remark");
        amount = new STextBox(Form1(), "stextbox1");
        amount->bind("doch_v.amount");
        note = new TextGet(Form1(), "textget1");
        note->bind("doch_v.note");
        paid = new ChkBox(Form1(), "chkbox1", "已付款");
        paid->bind("doch_v.paid");
        kind = new OpKey(Form1(), "opkey1", 3);
        kind->setCaptions({"現金", "刷卡", "轉帳"});
        kind->bind("doch_v.kind");
        month = new Combo(Form1(), "combo1");
        month->setRowSource("1,2,3,4,5,6,7,8,9,10,11,12");
        month->bind("doch_v.month");
        copies = new Spin(Form1(), "spin1");
        copies->setRange(0, 4);
        copies->bind("doch_v.copies");
        from = new BGetKey(Form1(), "bgetkey1");
        day = new STextBox(Form1(), "stextbox2");
        day->bind("doch_v.tradedate");
        pages = new StdPage(Form1(), "stdpage1");
        auto* pageLay = new QVBoxLayout(pages->page(1));
        pageLay->addWidget(new SLabel(pages->page(1), "slabel9", "第一頁的欄位"));
        // r is raised together with the last control of each row, so a control added further left
        // in a row must leave it alone.
        int r = 0;
        grid->addWidget(key, r, 0, 1, 2);
        grid->addWidget(member, r++, 2, 1, 2);
        grid->addWidget(remark, r, 0, 1, 2);
        grid->addWidget(new SLabel(Form1(), "slabel1", "金額"), r, 2);
        grid->addWidget(amount, r++, 3);
        grid->addWidget(new SLabel(Form1(), "slabel2", "付款方式"), r, 0);
        grid->addWidget(kind, r, 1);
        grid->addWidget(paid, r++, 2, 1, 2);
        grid->addWidget(new SLabel(Form1(), "slabel3", "月份"), r, 0);
        grid->addWidget(month, r, 1);
        grid->addWidget(new SLabel(Form1(), "slabel4", "份數"), r, 2);
        grid->addWidget(copies, r++, 3);
        grid->addWidget(new SLabel(Form1(), "slabel5", "會員從"), r, 0);
        grid->addWidget(from, r, 1);
        grid->addWidget(new SLabel(Form1(), "slabel6", "日期"), r, 2);
        grid->addWidget(day, r++, 3);
        grid->addWidget(new SLabel(Form1(), "slabel7", "備註"), r, 0);
        grid->addWidget(note, r++, 1, 1, 3);
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(3, 1);
        top->addWidget(pages, 1);
        bar = new CmdMenu(Form1());
        bar->ptablename = "doch_v";
        bar->pitemtables = {};
        bar->pmainfield = "tradeno";
        bar->potom = bar->pviewdbf = false;
        nav = new FPointer(Form1());
        nav->ptablename = "doch_v";
        nav->pmainkey = "tradeno";
        nav->pitemtables = {};
        top->addWidget(bar);
        top->addWidget(nav);
        // The eight entries belong to F5 to F12 in that order: F5 goes to the document number, F6
        // to getkey1 and F7 to stextbox1. An empty entry, as for F8, leaves the focus where it is.
        pfocus = {"Form1.fgetkey1", "Form1.getkey1", "Form1.stextbox1", "", "", "", "", ""};
        resize(1024, 768);
    }
    // The window is made active and the events are run, because the tests ask for the
    // application's focus widget, which needs an active window.
    void open() {
        show();
        activateWindow();
        QApplication::processEvents();
    }
    void press(const char* name) { bar->button(name)->click(); }
    // Sends the key press straight to the widget, whether it has the focus or not. A character is
    // typed only when text is given, as the key code alone carries none. The events run afterwards
    // let work the control has put off be done before the test looks.
    static void send(QWidget* w, int k, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& text = {}) {
        QKeyEvent e(QEvent::KeyPress, k, m, text);
        QApplication::sendEvent(w, &e);
        QApplication::processEvents();
    }
    // Gives `w` the focus and then tries to move it to `next`; true when the focus went.
    static bool leave(QWidget* w, QWidget* next) {
        w->setFocus();
        QApplication::processEvents();
        next->setFocus();
        // A control that refuses to be left takes the focus back while these events run, so the
        // answer is known only after them.
        QApplication::processEvents();
        return QApplication::focusWidget() != w;
    }
    // A press as the platform delivers it: the focus moves first, then the widget gets the press.
    static void click(QWidget* w, QEvent::Type t = QEvent::MouseButtonPress) {
        if (t == QEvent::MouseButtonPress && (w->focusPolicy() & Qt::ClickFocus)) w->setFocus(Qt::MouseFocusReason);
        // Check boxes and option buttons are hit 14 pixels from the left, where their mark is,
        // because the middle of a wide one may lie beside it. Push buttons and all other widgets
        // are hit in the middle.
        QPointF at(qobject_cast<QAbstractButton*>(w) && !qobject_cast<QPushButton*>(w) ? 14.0 : w->width() / 2.0,
                   w->height() / 2.0);
        QMouseEvent e(t, at, w->mapToGlobal(at), Qt::LeftButton, t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // Both halves are needed, since a Qt button changes or fires on the release and not on the
    // press.
    static void tap(QWidget* w) {
        click(w, QEvent::MouseButtonPress);
        click(w, QEvent::MouseButtonRelease);
        QApplication::processEvents();
    }
};

// ---- window modes

bool takesInput(QWidget* w) {
    // A box the user can mark but not change counts as closed, so read-only is tested as well as
    // the focus for the widgets that have it. The others, such as check boxes and combo boxes, are
    // judged by their focus policy alone.
    if (auto* e = qobject_cast<QLineEdit*>(w)) return !e->isReadOnly() && e->focusPolicy() != Qt::NoFocus;
    if (auto* t = qobject_cast<QPlainTextEdit*>(w)) return !t->isReadOnly() && t->focusPolicy() != Qt::NoFocus;
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return !s->isReadOnly() && s->focusPolicy() != Qt::NoFocus;
    return w->focusPolicy() != Qt::NoFocus;
}

TEST(Controls, InputOnlyWhileAddingOrEditingAndTheOwnKeyOnlyWhileAdding) {
    Env env;
    CtlWindow w;
    w.open();
    struct Row {
        const char* what;
        QWidget* w;
        bool mode[5];  // 1, 2, 3, 4, 7
    };
    const Row rows[] = {
        {"own key", w.key->text1, {true, false, false, false, false}},
        {"member key", w.member->text1, {true, false, true, false, false}},
        {"range box", w.from, {true, false, true, false, false}},
        {"labelled field", w.remark->text1, {true, false, true, false, false}},
        {"text box", w.amount, {true, false, true, false, false}},
        {"remark box", w.note, {true, false, true, false, false}},
        {"check box", w.paid, {true, false, true, false, false}},
        {"option button", w.kind->button(3), {true, false, true, false, false}},
        {"combo box", w.month, {true, false, true, false, false}},
        {"spinner", w.copies, {true, false, true, false, false}},
    };
    // The same order as the flags in Row::mode, since the index i ties the two together.
    const int modes[] = {1, 2, 3, 4, 7};
    for (int i = 0; i < 5; ++i) {
        w.setMode(modes[i]);
        for (const Row& r : rows) EXPECT_EQ(takesInput(r.w), r.mode[i]) << r.what << " in mode " << modes[i];
    }
}

TEST(Controls, ClicksChangeNothingWhileBrowsing) {
    Env env;
    CtlWindow w;
    w.open();
    ASSERT_TRUE(w.paid->isChecked());
    ASSERT_EQ(w.kind->value(), 2);
    CtlWindow::tap(w.paid);
    CtlWindow::tap(w.kind->button(3));
    // A combo box could still drop its list while browsing; pdropdown staying false shows that it
    // did not.
    w.month->showPopup();
    EXPECT_TRUE(w.paid->isChecked());
    EXPECT_EQ(w.kind->value(), 2);
    EXPECT_FALSE(w.month->pdropdown);

    w.press("editbtn");
    CtlWindow::tap(w.paid);
    CtlWindow::tap(w.kind->button(3));
    EXPECT_FALSE(w.paid->isChecked());
    EXPECT_EQ(w.kind->value(), 3);
    w.press("savebtn");
    EXPECT_EQ(env.one("SELECT paid FROM DOCH"), "0");
    EXPECT_EQ(env.one("SELECT kind FROM DOCH"), "3");
}

// ---- values

TEST(Controls, TypedValuesAreWrittenWhenTheBarActs) {
    Env env;
    CtlWindow w;
    w.open();
    w.press("newbtn");
    ASSERT_EQ(w.pcondflag, 1);
    w.key->text1->typeText("A002");
    w.member->text1->typeText("M002");
    w.remark->text1->typeText("常客");
    w.amount->typeText("1234.5");
    // The year 113 is 113 + 1911 = 2024, so the table holds 2024-05-01 while the box goes on
    // showing 113.05.01.
    w.day->typeText("113.05.01");  // the shown form: ROC year
    w.note->setPlainText("第一行\n第二行");
    // setPlainText clears the document's modified mark, so the mark is set by hand to make the
    // text count as typed.
    w.note->document()->setModified(true);
    w.copies->setValue(3);
    w.month->setCurrentIndex(11);
    // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user, so
    // the test sends it. Index 11 is the twelfth entry and is stored as month 12.
    emit w.month->activated(11);
    w.press("savebtn");
    EXPECT_EQ(w.pcondflag, 2);
    struct {
        db::SqlLiteral sql;
        const char* stored;
    } expect[] = {
        {"SELECT ctmno FROM DOCH WHERE tradeno = 'A002'", "M002"},
        {"SELECT remark FROM DOCH WHERE tradeno = 'A002'", "常客"},
        {"SELECT amount FROM DOCH WHERE tradeno = 'A002'", "1234.5"},
        {"SELECT note FROM DOCH WHERE tradeno = 'A002'", "第一行\n第二行"},
        {"SELECT copies FROM DOCH WHERE tradeno = 'A002'", "3"},
        {"SELECT tradedate FROM DOCH WHERE tradeno = 'A002'", "2024-05-01"},
        {"SELECT month FROM DOCH WHERE tradeno = 'A002'", "12"},
    };
    for (const auto& e : expect) EXPECT_EQ(env.one(e.sql), e.stored) << e.sql.text;
    // The window shows what was stored, in the field's form.
    EXPECT_EQ(w.amount->text(), "1234.50");
    EXPECT_EQ(w.day->text(), "113.05.01");

    // Undo drops what was typed.
    w.press("editbtn");
    w.remark->text1->typeText("不要的");
    w.press("abortbtn");
    EXPECT_EQ(env.one("SELECT COUNT(*) FROM DOCH WHERE remark = '不要的'"), "0");
    EXPECT_EQ(w.remark->text(), "常客");
}

TEST(Controls, TextIsCutAtTheFieldWidthCountingChineseAsTwo) {
    Env env;
    CtlWindow w;
    w.open();
    w.press("editbtn");
    w.member->text1->setFocus();
    // Ten places: five Chinese characters fill the member number; the sixth does not go in.
    w.member->text1->clear();
    // Each character is sent as a key press of its own, so the box has to decide one by one. Five
    // of them take 5 x 2 = 10 places, the width of ctmno; the sixth would need 12.
    for (QString ch : {"一", "二", "三", "四", "五", "六"}) CtlWindow::send(w.member->text1, 0, Qt::NoModifier, ch);
    EXPECT_EQ(w.member->text1->text(), "一二三四五");
}

TEST(Controls, EmptyOrZeroValueIsSelectedOnEntry) {
    Env env;
    CtlWindow w;
    w.open();
    w.press("newbtn");
    w.amount->setFocus();
    // The value is selected after the focus has arrived, so the events must run before the check.
    QApplication::processEvents();
    EXPECT_EQ(w.amount->text(), "0.00");
    EXPECT_EQ(w.amount->selectedText(), "0.00");
    // The selected 0.00 gives way to the digit, which leaves 5. Without the selection the digit
    // would be put in beside the zeros.
    CtlWindow::send(w.amount, Qt::Key_5, Qt::NoModifier, "5");
    EXPECT_EQ(w.amount->text(), "5");
}

// ---- key fields

TEST(KeyFields, LeavingTestsTheKey) {
    Env env;
    CtlWindow w;
    w.open();
    // exitcond is the condition pexitcond takes as text: .t. lets a key pass that is not on file.
    // leaves says whether the focus may go, and an empty message means that nothing may be said.
    struct Case {
        const char* what;
        int mode;
        bool own;  // the document number, else the member number
        const char* typed;
        const char* exitcond;
        bool leaves;
        const char* message;  // "" none
    };
    const Case cases[] = {
        {"member on file", 3, false, "M001", ".f.", true, ""},
        {"member not on file", 3, false, "M999", ".f.", false, "此資料不在檔內"},
        {"exact over the width: M0 is no key", 3, false, "M0", ".f.", false, "此資料不在檔內"},
        {"empty always passes", 3, false, "", ".f.", true, ""},
        {"blanks always pass", 3, false, "   ", ".f.", true, ""},
        {"keys not on file allowed", 3, false, "M999", ".t.", true, ""},
        {"own key that is new", 1, true, "A777", ".f.", true, ""},
        {"own key that exists", 1, true, "A001", ".f.", false, "此編號已存在檔內"},
        {"empty own key", 1, true, "", ".f.", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The document number takes input only while adding, so its cases start a new record; the
        // member cases edit A001.
        if (c.mode == 1) w.press("newbtn");
        else w.press("editbtn");
        FGetKey* f = c.own ? w.key : w.member;
        f->pexitcond = c.exitcond;
        f->text1->setFocus();
        QApplication::processEvents();
        f->text1->typeText(c.typed);
        // Drops what earlier steps said, so that the messages counted below come from the leave
        // alone.
        env.said();
        EXPECT_EQ(CtlWindow::leave(f->text1, w.amount), c.leaves);
        auto said = env.said();
        if (*c.message) {
            ASSERT_EQ(said.size(), 1u);
            EXPECT_EQ(said[0].text, c.message);
            EXPECT_EQ(said[0].title, "訊息視窗");
            EXPECT_EQ(said[0].icon, core::MsgRequest::Icon::Stop);
            EXPECT_EQ(f->text(), "");  // touch mode empties the refused key
            EXPECT_EQ(QApplication::focusWidget(), f->text1);
            // The emptied box passes on the next leave.
            EXPECT_TRUE(CtlWindow::leave(f->text1, w.amount));
        } else {
            EXPECT_TRUE(said.empty()) << (said.empty() ? "" : said[0].text);
        }
        f->pexitcond = ".f.";
        // Ends the add or edit, so that the next case starts from browsing with the stored values
        // back in the boxes.
        w.press("abortbtn");
    }
}

TEST(KeyFields, RefusedKeyIsKeptOutsideTouchMode) {
    Env env;
    // Env has set touch mode; an empty mark takes it off before the window is built. The refused
    // M999 then stays in the box to be corrected.
    core::globals()._xtouchmode = "";
    CtlWindow w;
    w.open();
    w.press("editbtn");
    w.member->text1->setFocus();
    w.member->text1->typeText("M999");
    EXPECT_FALSE(CtlWindow::leave(w.member->text1, w.amount));
    EXPECT_EQ(w.member->text(), "M999");
    EXPECT_EQ(env.said().size(), 1u);
}

TEST(KeyFields, AbandoningTestsNothing) {
    Env env;
    CtlWindow w;
    w.open();
    w.press("editbtn");
    w.member->text1->typeText("M999");
    // In mode 7 the entry is being given up, so check() passes even M999 and has nothing to say.
    // Otherwise a wrong key would hold the user in a record he wants to drop.
    w.pcondflag = 7;
    EXPECT_TRUE(w.member->check());
    EXPECT_TRUE(env.said().empty());
}

TEST(KeyFields, RangeBoxFindsKeysThatBeginWithTheValue) {
    Env env;
    CtlWindow w;
    w.open();
    w.press("editbtn");
    struct Case {
        const char* flag61;
        const char* typed;
        bool passes;
    };
    const Case cases[] = {
        {"1", "M1", true},    // M100
        {"1", "M00", true},   // M001
        {"1", "M3", false},
        {"1", " M1", false},  // not trimmed by the query
        {"0", " M1", true},   // the index search trims
        {"0", "M3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flag61) + " '" + c.typed + "'");
        // Position 61 chooses the way of searching, 1 the query and 0 the index. The same ' M1'
        // therefore fails with 1, where the leading blank counts, and finds M100 with 0.
        core::globals().flags.setNmark("", 61, 1, c.flag61);
        w.from->typeText(c.typed);
        env.said();
        EXPECT_EQ(w.from->check(), c.passes);
        auto said = env.said();
        EXPECT_EQ(said.size(), c.passes ? 0u : 1u);
        if (!said.empty()) {
            EXPECT_EQ(said[0].text, "此資料不在檔內");
        }
    }
    // The record number of the key found is left for the window.
    core::globals().flags.setNmark("", 61, 1, "1");
    w.from->typeText("M002");
    ASSERT_TRUE(w.from->check());
    // M002 was the second member inserted, so its record number is 2.
    EXPECT_EQ(w.property("pshowfind").toLongLong(), 2);
}

TEST(KeyFields, UpperCaseWhileTypingKeepsTheCaret) {
    Env env;
    // Position 80 turns on upper case while typing; it is set before the window is built.
    core::globals().flags.setNmark("", 80, 1, "1");
    CtlWindow w;
    w.open();
    w.press("editbtn");
    KeyBox* b = w.member->text1;
    b->setFocus();
    b->clear();
    CtlWindow::send(b, Qt::Key_A, Qt::NoModifier, "a");
    CtlWindow::send(b, Qt::Key_B, Qt::NoModifier, "b");
    // After a and b the box holds AB. Left puts the caret at 1, and c goes in between as C with
    // the caret at 2. Setting the whole text again to change its case would move the caret to the
    // end, at 3, unless it is put back.
    CtlWindow::send(b, Qt::Key_Left);
    CtlWindow::send(b, Qt::Key_C, Qt::NoModifier, "c");
    EXPECT_EQ(b->text(), "ACB");
    EXPECT_EQ(b->cursorPosition(), 2);
}

// ---- pickers

TEST(KeyFields, PickerAnswers) {
    Env env;
    CtlWindow w;
    w.open();
    struct Case {
        const char* answer;
        const char* shown;
    };
    // The two ways to quit differ: NOSHOW leaves the field as it was, while an empty answer
    // empties it. A chosen key loses the blanks that fill it up to the field width.
    const Case cases[] = {
        {"NOSHOW", "M001"},  // the pick grid's quit
        {"", ""},            // the touch pickers' quit
        {"M002      ", "M002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        w.press("editbtn");
        PickCall got;
        // Read inside the picker, because pfuture2 holds WINDOWS only while the pick is under way
        // and until the test on leaving clears it.
        QVariant during;
        w.member->picker = [&](const PickCall& call) {
            got = call;
            during = w.pfuture2;
            return QString(c.answer);
        };
        w.member->text1->setFocus();
        CtlWindow::send(w.member->text1, Qt::Key_F2);
        EXPECT_EQ(got.value, "M001");
        EXPECT_EQ(got.caller, &w);
        EXPECT_EQ(got.row, 5);
        EXPECT_EQ(got.col, 20);
        EXPECT_EQ(during.toString(), "WINDOWS");
        EXPECT_EQ(w.member->text(), c.shown);
        EXPECT_TRUE(CtlWindow::leave(w.member->text1, w.amount));
        EXPECT_TRUE(env.said().empty());
        EXPECT_EQ(w.pfuture2.toString(), "");  // cleared by the test that followed
        w.press("savebtn");
        EXPECT_EQ(env.one("SELECT ctmno FROM DOCH"), c.shown);
        // The member is put back in the table behind the window's back, so the view has to be read
        // again and the boxes refreshed before the next case can expect M001.
        env.exec("UPDATE DOCH SET ctmno = 'M001'");
        w.session().at("doch_v").requery();
        w.refreshForm();
    }
}

TEST(KeyFields, ATypedValueIsTestedAfterAPickToo) {
    Env env;
    CtlWindow w;
    w.open();
    w.press("editbtn");
    // The picker's own answer is not tested again: even a key that is not on file stays.
    w.member->picker = [](const PickCall&) { return QString("ZZ9"); };
    w.member->text1->setFocus();
    w.member->lookup();
    EXPECT_TRUE(CtlWindow::leave(w.member->text1, w.amount));
    EXPECT_TRUE(env.said().empty());
    // Typed over after the pick: tested.
    w.member->picker = [](const PickCall&) { return QString("M002"); };
    w.member->text1->setFocus();
    w.member->lookup();
    w.member->text1->typeText("M999");
    EXPECT_FALSE(CtlWindow::leave(w.member->text1, w.amount));
    auto said = env.said();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].text, "此資料不在檔內");
    // Keys typed with the keyboard after a pick, too.
    w.member->lookup();
    // Neither M0029 nor a lone 9 is a member, so the key is refused whether the digit is added to
    // the picked number or replaces it.
    CtlWindow::send(w.member->text1, Qt::Key_9, Qt::NoModifier, "9");
    EXPECT_FALSE(CtlWindow::leave(w.member->text1, w.amount));
    EXPECT_EQ(env.said().size(), 1u);
}

TEST(KeyFields, OwnKeyPickedWhileAddingIsTested) {
    Env env;
    CtlWindow w;
    w.open();
    w.press("newbtn");
    w.key->picker = [](const PickCall&) { return QString("A001"); };
    w.key->text1->setFocus();
    w.key->lookup();
    // A picked document number is one that exists, which is just what a new record must not have.
    // The exemption a picked member number enjoys therefore does not hold for the record's own key
    // while adding.
    EXPECT_FALSE(CtlWindow::leave(w.key->text1, w.amount));
    auto said = env.said();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].text, "此編號已存在檔內");
}

TEST(KeyFields, PickerOnlyWhileTheBoxTakesInput) {
    Env env;
    CtlWindow w;
    w.open();
    int opened = 0;
    w.member->picker = [&](const PickCall&) {
        ++opened;
        return QString("M002");
    };
    // The copy counts into the same variable, so one number covers both fields.
    w.key->picker = w.member->picker;
    CtlWindow::send(w.member->text1, Qt::Key_F2);  // browsing
    w.press("editbtn");
    CtlWindow::send(w.key->text1, Qt::Key_F2);  // own key while editing
    EXPECT_EQ(opened, 0);
    // A double click opens the picker just as F2 does, and the field then leaves its mark in the
    // window's pshowmark property.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(w.member->text1, &dbl);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(w.member->text(), "M002");
    EXPECT_TRUE(w.property("pshowmark").toBool());
}

TEST(KeyFields, PickerByNameAndTheMissingOne) {
    Env env;
    CtlWindow w;
    w.open();
    w.press("editbtn");
    // No picker set and none built: said plainly, nothing changes.
    CtlWindow::send(w.member->text1, Qt::Key_F2);
    // The missing window is named in the message, and pfuture2 must not be left set, as no pick
    // took place.
    auto said = env.said();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].text, "視窗 seekctm 尚未建置");
    EXPECT_EQ(w.member->text(), "M001");
    EXPECT_TRUE(w.pfuture2.toString().isEmpty());
    // A window registered under the field's pshowform opens.
    registerPickWindow("seekctm", [](const PickCall& c) { return c.value == "M001" ? QString("M100") : QString(); });
    // The registered window answers M100 only when it is called with M001, so the result also
    // shows that the field's value was passed on.
    CtlWindow::send(w.member->text1, Qt::Key_F2);
    // The registration does not end with the window under test, so it is taken back at once and
    // later tests do not find it.
    unregisterPickWindow("seekctm");
    EXPECT_EQ(w.member->text(), "M100");
}

TEST(KeyFields, RangeBoxLookupPutsTheSessionBack) {
    Env env;
    env.exec("INSERT INTO DOCH (tradeno) VALUES ('A002'), ('A003')");
    CtlWindow w;
    w.open();
    // Goes to the last document, so that goTop() inside the picker really moves the record and its
    // return can be seen.
    w.nav->endClick();
    db::Cursor& docs = w.session().at("doch_v");
    const long long at = docs.recno();
    w.press("editbtn");
    w.from->picker = [&](const PickCall& c) {
        EXPECT_EQ(c.col, 5);
        // A picker works in the caller's session: it moves and selects what it lists.
        w.session().use("CTM", "ctm_sv");
        docs.goTop();
        return QString("M002");
    };
    w.session().select("doch_v");
    w.from->lookup();
    // The picker selected ctm_sv and moved the documents. The field has to put back both the
    // selected alias and the record number, or the window would go on editing a different
    // document.
    EXPECT_EQ(w.session().selected(), "doch_v");
    EXPECT_EQ(docs.recno(), at);
    EXPECT_EQ(w.from->text(), "M002");
}

// ---- text code page 950 cannot hold

TEST(TextEntry, CharactersCp950CannotHoldAreRefusedWhereTyped) {
    Env env;
    CtlWindow w;
    w.open();
    w.press("editbtn");
    InputBox* box = w.remark->text1;
    box->clear();
    box->setFocus();
    QApplication::processEvents();  // entering an empty box selects it: let that pass first
    // Sends the text as one key press. An emoji is two UTF-16 units, and sent one by one the box
    // would only see halves of it.
    auto typeKey = [](QWidget* to, const QString& t) {
        QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, t);
        QApplication::sendEvent(to, &e);
        QApplication::processEvents();
    };
    typeKey(box, "王");
    typeKey(box, "😀");
    typeKey(box, "A");
    EXPECT_EQ(box->text(), "王A");
    std::vector<core::MsgRequest> said = env.said();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].kind, 'W');
    EXPECT_NE(said[0].text.find("😀"), std::string::npos);
    // A paste with one of them keeps the rest, the cursor after it.
    box->setCursorPosition(1);
    // The caret stands between 王 and A. é is dropped and 小 goes in, which puts the caret at 1 + 1
    // = 2.
    QApplication::clipboard()->setText("é小");
    box->paste();
    QApplication::processEvents();
    EXPECT_EQ(box->text(), "王小A");
    EXPECT_EQ(box->cursorPosition(), 2);
    EXPECT_EQ(env.said().size(), 1u);
    w.press("savebtn");
    EXPECT_EQ(env.one("SELECT remark FROM DOCH WHERE tradeno = 'A001'"), "王小A");

    // The remark box: typed and pasted text alike.
    w.press("editbtn");
    w.note->setFocus();
    w.note->moveCursor(QTextCursor::End);
    typeKey(w.note, "🎉");
    EXPECT_EQ(w.note->toPlainText(), "第一張");
    QApplication::clipboard()->setText("好😀!");
    w.note->paste();
    EXPECT_EQ(w.note->toPlainText(), "第一張好!");
    // One message for the typed character and one for the paste, however many characters the paste
    // kept.
    EXPECT_EQ(env.said().size(), 2u);
    w.press("savebtn");
    EXPECT_EQ(env.one("SELECT note FROM DOCH WHERE tradeno = 'A001'"), "第一張好!");
}

// ---- finger sizes

TEST(TouchSizes, ScrollBarsAndEditMenuEntriesTakeAFinger) {
    Env env;
    CtlWindow w;
    w.open();
    // These three are declared after the window, so they are destroyed before it. Qt then takes
    // the two that were given Form1 as parent off its list of children and does not delete them a
    // second time.
    LBox list(w.Form1(), "lbox1");
    GridView grid(w.Form1(), "grid1");
    PickList pick("lookctm", "會員選擇", "會員選擇視窗", "代號", w.session(), "doch_v", "tradeno", {});
    struct Area {
        const char* what;
        QAbstractScrollArea* area;
    } areas[] = {{"remark box", w.note}, {"list box", &list}, {"grid", &grid}, {"pick list", pick.grid()}};
    for (const Area& a : areas) {
        // The size hint is asked, not the width, because a scroll bar that is not on show has no
        // real size yet.
        EXPECT_GE(a.area->verticalScrollBar()->sizeHint().width(), 40) << a.what;
        EXPECT_GE(a.area->horizontalScrollBar()->sizeHint().height(), 40) << a.what;
    }
    EXPECT_GE(w.note->verticalScrollBar()->width(), 40);  // on show: always on

    // The right-click menu of a text box: four entries, each at least 40 high.
    int entries = 0, lowest = 1000;
    // The menu runs an event loop of its own inside sendEvent, so the look at it is queued
    // beforehand. The timer fires once the menu is up, measures the entries and closes it, which
    // lets sendEvent return. If no menu came up, entries would stay 0 and the check below would
    // fail.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            ++entries;
            lowest = std::min(lowest, menu->actionGeometry(a).height());
        }
        menu->close();
    });
    w.press("editbtn");
    QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(5, 5), w.amount->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(w.amount, &right);
    EXPECT_EQ(entries, 4);
    EXPECT_GE(lowest, 40);
}

TEST(TouchSizes, ACaptionWiderThanItsKeyIsDrawnSmallerNotCut) {
    // smaller says whether the font has to shrink for the key. The same four characters need it at
    // 64 and not at 128, so the width decides and not the caption alone.
    struct Case {
        const char* caption;
        int width;
        bool smaller;
    } cases[] = {
        {"存檔", 64, false}, {"快速輸入", 64, true}, {"印表\n機設定", 64, true}, {"快速輸入", 128, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // The button has no parent, so the test has to own and delete it.
        std::unique_ptr<QPushButton> b(touchButton(nullptr, "b", QString::fromUtf8(c.caption), c.width, 60));
        EXPECT_EQ(b->width(), c.width);  // the key keeps the size its window was laid out for
        EXPECT_EQ(b->font().pixelSize() < kTouchFontPx, c.smaller);
        // Measured line by line, since a caption with a line break is only as wide as its widest
        // line. The padding is taken off because the text may not use the full width of the key.
        for (const QString& line : b->text().split('\n'))
            EXPECT_LE(b->fontMetrics().horizontalAdvance(line), c.width - kButtonPadding);
    }
}

// ---- function keys

TEST(FunctionKeys, ReachTheFormSetFromInsideTheControls) {
    Env env;
    CtlWindow w;
    w.open();
    // The new document is typed with nothing but its number and an amount; F3 then has to write
    // the amount still standing in the box it was pressed in.
    w.press("newbtn");
    w.key->text1->typeText("A050");
    w.amount->typeText("99");
    // F3 in a text box saves.
    CtlWindow::send(w.amount, Qt::Key_F3);
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_EQ(env.one("SELECT amount FROM DOCH WHERE tradeno = 'A050'"), "99");

    // F4 in a combo box undoes (the combo's own F4 would drop its list).
    w.press("editbtn");
    CtlWindow::send(w.month, Qt::Key_F4);
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_FALSE(w.month->pdropdown);

    // F5 … F12 move the focus as pfocus says, from any control.
    w.press("editbtn");
    struct {
        QWidget* from;
        int key;
        // The same widget in from and to means that the key must not move the focus.
        QWidget* to;
    } moves[] = {
        {w.paid, Qt::Key_F6, w.remark->text1},
        {w.note, Qt::Key_F7, w.amount},
        {w.kind->button(1), Qt::Key_F6, w.remark->text1},
        {w.kind->button(2), Qt::Key_F7, w.amount},
        {w.kind->button(3), Qt::Key_F6, w.kind->button(3)},  // the third button has no function keys
        {w.copies, Qt::Key_F7, w.amount},
    };
    for (const auto& m : moves) {
        m.from->setFocus();
        QApplication::processEvents();
        CtlWindow::send(m.from, m.key);
        EXPECT_EQ(QApplication::focusWidget(), m.to) << m.from->objectName().toStdString();
    }
    // Nor F3 on the third button: nothing is saved.
    w.kind->button(3)->setFocus();
    CtlWindow::send(w.kind->button(3), Qt::Key_F3);
    EXPECT_EQ(w.pcondflag, 3);
    // F8 names nothing: the focus stays.
    w.copies->setFocus();
    CtlWindow::send(w.copies, Qt::Key_F8);
    EXPECT_EQ(QApplication::focusWidget(), w.copies);
}

TEST(FunctionKeys, SaveWaitsForARefusedKey) {
    Env env;
    // Touch mode would empty the refused key, and the next try to save would pass. With it off,
    // M999 stays and each try meets it again.
    core::globals()._xtouchmode = "";
    CtlWindow w;
    w.open();
    w.press("editbtn");
    w.member->text1->setFocus();
    QApplication::processEvents();
    w.member->text1->typeText("M999");
    // F3 from the key box.
    CtlWindow::send(w.member->text1, Qt::Key_F3);
    EXPECT_EQ(w.pcondflag, 3);
    EXPECT_EQ(env.said().size(), 1u);
    // A click on the save button.
    CtlWindow::tap(w.bar->button("savebtn"));
    // tap moves the focus before it presses, as a real click does, so the key is tested before the
    // button can act. The refusal must give the focus back to the key box, be said once and leave
    // the table alone.
    EXPECT_EQ(w.pcondflag, 3);
    EXPECT_EQ(QApplication::focusWidget(), w.member->text1);
    EXPECT_EQ(env.said().size(), 1u);
    EXPECT_EQ(env.one("SELECT ctmno FROM DOCH"), "M001");
    // Undo is not held up by the key.
    CtlWindow::tap(w.bar->button("abortbtn"));
    // The record is being dropped, so the wrong key in it no longer matters and M001 comes back.
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_TRUE(env.said().empty());
    EXPECT_EQ(w.member->text(), "M001");
    // Put right, the click saves.
    w.press("editbtn");
    w.member->text1->setFocus();
    QApplication::processEvents();
    w.member->text1->typeText("M100");
    CtlWindow::tap(w.bar->button("savebtn"));
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_EQ(env.one("SELECT ctmno FROM DOCH"), "M100");
}

TEST(FunctionKeys, F2PicksOnlyInKeyFields) {
    Env env;
    CtlWindow w;
    w.open();
    w.press("editbtn");
    int opened = 0;
    // Any opening would be counted and x put in a box, so the count of 0 shows that F2 does not
    // lead to the phrases, even in a box that has them enabled.
    registerPickWindow("seekphra", [&](const PickCall&) {
        ++opened;
        return QString("x");
    });
    w.amount->penablephrase = true;
    CtlWindow::send(w.amount, Qt::Key_F2);
    CtlWindow::send(w.remark->text1, Qt::Key_F2);
    unregisterPickWindow("seekphra");
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(env.said().empty());
}

// ---- phrases

struct PhraseEnv : Env {
    // Env has opened the database by the time this runs. The six groups are a caption, a group
    // whose name begins with that caption, the two common groups, one that matches nothing and the
    // remark box's own.
    PhraseEnv() {
        const char* rows[][2] = {{"會員名稱", "老主顧"}, {"會員名稱二", "新朋友"}, {"共用片語", "謝謝光臨"},
                                 {"COMMDATA", "alpha"},  {"其他", "不該出現"},      {"備註片語", "請先付款"}};
        // n gives both phraseno and pkno. The items of a braced list are evaluated from left to
        // right, so it is raised before pkno takes it, and the first row gets 1 in both.
        int n = 0;
        for (auto& r : rows)
            exec("INSERT INTO PHRASE (phraseno, phrasename, phmstno, pkno) VALUES (?, ?, ?, ?)",
                 {std::to_string(++n), std::string(r[1]), std::string(r[0]), int64_t{n}});
    }
};

// The phrases a list window would show: the cursor selected for it, in its order.
QStringList listed(StdForms& w, const PickCall& c) {
    // Works only while the picker is being called, because the list's cursor is closed when the
    // pick ends. It also checks that the cursor is the selected one, and it leaves the cursor at
    // its end.
    QStringList out;
    EXPECT_EQ(w.session().selected(), c.listAlias.toStdString());
    db::Cursor& cur = w.session().at(c.listAlias.toStdString());
    for (cur.goTop(); !cur.eof(); cur.skip()) out << QString::fromStdString(cur.str("phrasename"));
    return out;
}

TEST(Phrases, ListOfTheGroupTheCommonGroupsAndTheirPrefixes) {
    PhraseEnv env;
    CtlWindow w;
    w.open();
    w.press("editbtn");
    struct Case {
        const char* caption;
        QStringList expected;
    };
    // The caption picks its own group and 會員名稱二, which begins with it, and the two common groups
    // come along. An empty caption is the beginning of every group name, so all six phrases are
    // listed.
    const Case cases[] = {
        {"會員名稱", {"alpha", "新朋友", "老主顧", "謝謝光臨"}},
        {"", {"alpha", "不該出現", "新朋友", "老主顧", "請先付款", "謝謝光臨"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        QStringList got;
        w.remark->penablephrase = true;
        w.remark->setCaption(c.caption);
        w.remark->lookphrase = [&](const PickCall& call) {
            got = listed(w, call);
            return QString("  好客  ");
        };
        // The blanks around the typed text and around the answer are both cut before the two are
        // joined, which gives 老好客.
        w.remark->text1->typeText("  老  ");
        w.remark->phrasePick();
        // Compared as sets: the order among the Chinese texts is the CP950 collation's.
        QStringList a = got, b = c.expected;
        a.sort();
        b.sort();
        EXPECT_EQ(a, b);
        EXPECT_EQ(w.remark->text(), "老好客");
        EXPECT_EQ(w.session().selected(), "doch_v");
        EXPECT_EQ(w.session().aliases().size(), 1u);  // the list's cursor is closed
    }
}

TEST(Phrases, AnswersOfTheTwoWindowsAndTheServerVariant) {
    PhraseEnv env;
    CtlWindow w;
    w.open();
    w.press("editbtn");
    // amount is a number field, and the cases below put Chinese text in the box.
    w.amount->bind("");  // a plain text box
    w.amount->penablephrase = true;
    w.note->penablephrase = true;
    // flag106 goes to position 106: 1 opens the list, 0 the search and 2 the server variant, which
    // here only gives a message. A cancelled list leaves the text with its blanks, while a
    // cancelled search still trims it.
    struct Case {
        const char* what;
        const char* flag106;
        QWidget* box;
        const char* answer;
        const char* result;
        const char* message;
    };
    const Case cases[] = {
        {"list: cancelled", "1", w.amount, "NOSHOW", " 開頭 ", ""},
        {"list: chosen, trimmed", "1", w.amount, " 謝謝光臨 ", "開頭謝謝光臨", ""},
        {"search: cancelled trims", "0", w.amount, "", "開頭", ""},
        {"search: chosen", "0", w.amount, "請先付款", "開頭請先付款", ""},
        {"server variant", "2", w.amount, "x", " 開頭 ", "無法連接資料通道,請重新執行"},
        {"remark box keeps the answer as it is", "1", w.note, " 謝謝 ", "開頭 謝謝 ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::globals().flags.setNmark("", 106, 1, c.flag106);
        Picker answer = [&](const PickCall& call) {
            EXPECT_EQ(call.value, "開頭");
            return QString(c.answer);
        };
        // Both kinds of window on both boxes get the same answer, so the flag alone decides which
        // of them is asked.
        w.amount->seekphra = w.amount->lookphrase = w.note->seekphra = w.note->lookphrase = answer;
        // The text box is driven by a double click, as its user does it; the remark box is asked
        // for its phrases directly.
        if (c.box == w.amount) {
            w.amount->typeText(" 開頭 ");
            QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
            QApplication::sendEvent(w.amount, &dbl);
            EXPECT_EQ(w.amount->text(), c.result);
        } else {
            w.note->setPlainText(" 開頭 ");
            w.note->phrasePick();
            EXPECT_EQ(w.note->toPlainText(), c.result);
        }
        auto said = env.said();
        EXPECT_EQ(said.size(), *c.message ? 1u : 0u);
        if (!said.empty()) {
            EXPECT_EQ(said[0].text, c.message);
        }
    }
    // The remark box offers its own group and the common ones.
    core::globals().flags.setNmark("", 106, 1, "1");
    QStringList got;
    w.note->lookphrase = [&](const PickCall& call) {
        got = listed(w, call);
        // Answers as a cancelled list does, since only the phrases offered matter here.
        return kNoShow;
    };
    w.note->phrasePick();
    got.sort();
    QStringList want{"alpha", "請先付款", "謝謝光臨"};
    want.sort();
    EXPECT_EQ(got, want);
}

// ---- captions and the screenshot

TEST(Controls, AccessKeysOfCaptions) {
    // A marked letter inside a word keeps its place, as in E&xit; one at the end of a Chinese
    // caption is put in brackets after it. A plain & is doubled, because Qt would otherwise take
    // it as the mark of an access key.
    struct {
        const char* caption;
        const char* shown;
    } rows[] = {
        {"存檔\\<S", "存檔(&S)"},
        {"E\\<xit", "E&xit"},
        {"Save & go", "Save && go"},
        {"欄位說明", "欄位說明"},
    };
    for (const auto& r : rows) EXPECT_EQ(captionText(r.caption), r.shown) << r.caption;
    // The labelled key field's access key goes to its box.
    Env env;
    CtlWindow w;
    w.open();
    EXPECT_EQ(w.member->label1->buddy(), w.member->text1);
    EXPECT_EQ(w.member->label1->text(), "會員代號(&M)");
}

TEST(Controls, ScreenshotOfTheWindow) {
    Env env;
    CtlWindow w;
    w.open();
    w.press("editbtn");
    QApplication::processEvents();
    for (QWidget* c : std::initializer_list<QWidget*>{w.key->text1, w.member->text1, w.amount, w.paid, w.month, w.copies,
                                                      w.from, w.kind->button(1)})
        EXPECT_GE(c->height(), 40) << c->objectName().toStdString();
    QImage shot = w.grab().toImage();
    // The window asked for a width of 1024. A wider picture would mean that its controls need more
    // room than that.
    EXPECT_EQ(shot.width(), 1024);
    shot.save(QString::fromStdString((hdtest::binDir().parent_path() / "controls-window.png").string()));
}

}  // namespace

// ---- numbers a field cannot hold

// A typed number goes into its field only when the field holds it: otherwise the box's caption and
// the field's limit are said, and the record stays as it was. One mechanism for the boxes bound to
// a field, an unbound box given a field's shape (a panel's quantity) and a window's own totals.
TEST(NumberEntry, ANumberItsFieldCannotHoldIsRefusedNamingTheBoxAndItsLimit) {
    Env env;
    CtlWindow w;
    w.open();
    w.press("editbtn");  // A001, amount 150 in N(14,2)
    db::Cursor& doc = w.session().at("doch_v");
    // Of the fourteen places in N(14,2) the point takes one and the decimals two, which leaves 14
    // - 1 - 2 = 11 for whole digits. A minus sign costs one more, so the lowest number has ten
    // nines before the point.
    const std::string amountLimit = "金額超出範圍,最大 99,999,999,999.99,請重新輸入!";
    // The cases build on each other: a refused entry must leave the value the case before it
    // stored, so their order cannot be changed without changing stored.
    struct Case {
        const char* typed;
        const char* stored;  // afterwards
        bool refused;
    } cases[] = {
        {"12345678901234567890", "150", true},  // twenty digits
        {"100000000000", "150", true},          // twelve whole places, one past N(14,2)
        {"99999999999.99", "99999999999.99", false},
        {"-9999999999.99", "-9999999999.99", false},
        {"-99999999999", "-9999999999.99", true},  // the sign takes a place
        {"-1", "-1", false},
        {"1234567890123456789012345678901", "-1", true},  // too long to read as a number
        {"1e308", "-1", true},
        {"1,234", "1234", false},  // the commas a number is shown with
    };
    for (const Case& c : cases) {
        env.said();
        w.amount->typeText(c.typed);
        // A box bound to a field lets the focus go even when it refuses the number, because it can
        // show the stored value again. The box without a field further down has nothing to go back
        // to and holds the focus.
        EXPECT_TRUE(CtlWindow::leave(w.amount, w.remark->text1)) << c.typed;
        const auto said = env.said();
        EXPECT_EQ(doc.num("amount"), *Decimal::parse(c.stored)) << c.typed;
        if (c.refused) {
            ASSERT_EQ(said.size(), 1u) << c.typed;
            EXPECT_EQ(said[0].text, amountLimit) << c.typed;
            EXPECT_EQ(w.amount->text().toStdString(),
                      doc.value("amount").number().toString(2));  // shown as stored
        } else {
            EXPECT_TRUE(said.empty()) << c.typed;
        }
    }
    // Typed on the keys (a barcode scanned into the box): the place past the field is refused as it
    // comes, said once, and the box is back as it was entered, so nothing of the wrong entry stays.
    w.amount->refreshFromData();  // the box as the record shows it
    const QString entered = w.amount->text();
    env.said();
    w.amount->selectAll();
    QTest::keyClicks(w.amount, "471000123456");  // the twelfth whole place is one past N(14,2)
    auto typed = env.said();
    ASSERT_EQ(typed.size(), 1u);
    EXPECT_EQ(typed[0].text, amountLimit);
    EXPECT_EQ(w.amount->text(), entered);
    EXPECT_TRUE(CtlWindow::leave(w.amount, w.remark->text1));
    // Still the 1234 of the last case above: the refused entry left nothing in the box that
    // leaving it could write.
    EXPECT_EQ(doc.num("amount"), Decimal(1234));
    w.press("abortbtn");
    EXPECT_EQ(env.one("SELECT amount FROM DOCH WHERE tradeno = 'A001'"), "150");

    // A box of its own for a field's number (a panel's quantity): the leave is refused where it is
    // typed, the focus stays for it to be put right.
    w.press("editbtn");
    // Declared after the window, so it is destroyed first and Form1 does not delete it again.
    STextBox qty(w.Form1(), "qtybox");
    // N(13,3) leaves 13 - 1 - 3 = 9 whole places. The thirteen digits of the barcode do not fit,
    // while 999999999.999 fills the field exactly.
    const db::FieldDef qtyField{"tradeqty", db::N(13, 3)};
    qty.setNumberShape(qtyField);
    // The blanks only spread the caption out on the screen; the message names the box without
    // them.
    setBoxCaption(&qty, "數    量");
    qty.show();
    env.said();
    qty.typeText("4710001234567");  // a barcode scanned into the quantity
    EXPECT_FALSE(CtlWindow::leave(&qty, w.remark->text1));
    auto said = env.said();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].text, "數量超出範圍,最大 999,999,999,請重新輸入!");  // whole quantities
    qty.typeText("999999999.999");
    EXPECT_TRUE(CtlWindow::leave(&qty, w.remark->text1));
    EXPECT_TRUE(env.said().empty());

    // Several values put together: the first that does not fit is said and none is written.
    NumberPut put;
    // The chain only collects; write() tests all the values before it stores one. 1000 is one
    // place too long for N(3), and the total of fourteen digits would not fit either, but only the
    // first misfit is said.
    put.to(doc, "amount", "金額", Decimal(20))
        .to(doc, "copies", "份數", Decimal(1000))  // N(3)
        .check("合計", NumberShape{14, 2}, [] { return Decimal(10000000000000LL); });
    EXPECT_FALSE(put.write());
    said = env.said();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].text, "份數超出範圍,最大 999,請重新輸入!");
    // The 20 would have fitted, yet it must not be in the record when a later value of the same
    // group is refused.
    EXPECT_EQ(doc.num("amount"), Decimal(150));
    // A computation that overflows the arithmetic itself counts as too large for its field.
    const Decimal big = *Decimal::parse("99999999999999999999");
    // The total is handed over as a function, so that the multiplication runs inside check() or
    // fits(). The square of twenty nines has forty digits, and its overflow comes out as the usual
    // message about the limit.
    EXPECT_FALSE(NumberPut().check("合計", NumberShape{14, 2}, [&] { return big * big; }).fits());
    EXPECT_EQ(env.said().at(0).text, "合計超出範圍,最大 99,999,999,999.99,請重新輸入!");
    // The short form for a single value: it tests and writes in one call and answers true when the
    // number went in.
    EXPECT_TRUE(putNumber(doc, "amount", "金額", Decimal(20)));
    EXPECT_EQ(doc.num("amount"), Decimal(20));
    w.press("abortbtn");
}
