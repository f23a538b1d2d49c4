// A master-with-lines window built on the framework, driven by its buttons offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "../core/scripted_drawer.h"
#include "../platform/db/fixture.h"
#include "core/globals.h"
#include "platform/report/desktop.h"
#include "ui/dialogs/file_written.h"
#include "ui/dialogs/message_drawer.h"
#include "ui/forms/cmdmenu.h"
#include "ui/forms/fpointer.h"
#include "ui/forms/main_frame.h"
#include "ui/forms/stdforms.h"
#include "ui/forms/window_table.h"

using namespace hd;
using namespace hd::ui;

namespace {

// A text box bound to a field of a cursor of the window's session (test stand-in for the input
// controls): shows the current row, writes on commit, takes input in modes 1 and 3 only.
class BoundEdit : public QLineEdit, public FrameworkControl {
public:
    BoundEdit(QWidget* parent, const QString& name, std::string alias, std::string field)
        : QLineEdit(parent), alias_(std::move(alias)), field_(std::move(field)) {
        setObjectName(name);
    }
    void refreshFromData() override {
        StdForms* f = formSetOf(this);
        db::Cursor* c = f ? f->session().cursor(alias_) : nullptr;
        setText(c ? QString::fromStdString(c->str(field_)) : QString());
        setReadOnly(!(f && f->acceptsInput()));
        setModified(false);
    }
    void commitToData() override {
        StdForms* f = formSetOf(this);
        db::Cursor* c = f ? f->session().cursor(alias_) : nullptr;
        if (c && isModified() && f->acceptsInput()) c->replace(field_, db::Value(text().toStdString()));
        setModified(false);
    }

private:
    std::string alias_, field_;
};

class DocWindow : public StdForms {
public:
    CmdMenu* bar;
    FPointer* nav;
    BoundEdit* key;
    BoundEdit* ctm;
    explicit DocWindow(bool oneToMany) : StdForms("testdoc") {
        setWindowTitle("測試單據");
        session().use("DOCH_V").setBuffering(db::Buffering::Row);
        session().use("DOCL_V").setBuffering(db::Buffering::Table);
        session().select("doch_v");
        auto* lay = new QVBoxLayout(Form1());
        auto* fg = new QWidget(Form1());
        fg->setObjectName("fgetkey1");
        key = new BoundEdit(fg, "text1", "doch_v", "tradeno");
        ctm = new BoundEdit(Form1(), "ctmno", "doch_v", "ctmno");
        bar = new CmdMenu(Form1());
        nav = new FPointer(Form1());
        for (CmdMenu* b : {bar}) {
            b->ptablename = "doch_v";
            b->pitemtables = {"docl_v"};
            b->pmainfield = "tradeno";
            b->potom = b->pviewdbf = oneToMany;
            if (!oneToMany) b->pitemtables = {};
        }
        nav->ptablename = "doch_v";
        nav->pmainkey = "tradeno";
        nav->pviewdbf = nav->potom = oneToMany;
        nav->pitemtables = {"docl_v"};
        lay->addWidget(fg);
        lay->addWidget(ctm);
        lay->addWidget(bar);
        lay->addWidget(nav);
        resize(1024, 300);
    }
    void type(BoundEdit* e, const QString& t) {
        e->setText(t);
        e->setModified(true);
    }
    void press(const char* name) { bar->button(name)->click(); }
};

struct Env {
    hdtest::DocDb d;
    hdtest::ScriptedDrawer drawer;
    Env() {
        core::resetGlobals();
        core::globals().flags.setNmark("", 113, 1, "1");  // no question after a save
        core::globals().data = std::move(d.db);
    }
    ~Env() { core::globals().data.reset(); }
    db::Database& db() { return *core::globals().data; }
    long long count(db::SqlLiteral sql) {
        long long n = -1;
        db().query(sql, {}, [&](const db::RowReader& r) {
            n = r.int64(0);
            return false;
        });
        return n;
    }
};

TEST(Framework, AddSaveEditUndoDeleteThroughTheBar) {
    Env env;
    DocWindow w(true);
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_TRUE(w.key->isReadOnly());  // browsing: no input
    EXPECT_FALSE(w.bar->button("savebtn")->isEnabled());

    w.press("newbtn");
    EXPECT_EQ(w.pcondflag, 1);
    EXPECT_TRUE(w.pnewflag);
    EXPECT_FALSE(w.key->isReadOnly());
    EXPECT_TRUE(w.bar->button("savebtn")->isEnabled());
    EXPECT_FALSE(w.bar->button("closebtn")->isEnabled());
    EXPECT_FALSE(w.nav->button("nextbtn")->isEnabled());
    w.type(w.key, "A001");
    w.type(w.ctm, "M1");
    // F3 presses save from any control.
    QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
    QApplication::sendEvent(&w, &f3);
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM DOCH WHERE tradeno = 'A001' AND ctmno = 'M1'"), 1);
    EXPECT_TRUE(w.nav->button("nextbtn")->isEnabled());

    // Undo after edit keeps the stored values; undo after new drops the row.
    w.press("editbtn");
    EXPECT_EQ(w.pcondflag, 3);
    w.type(w.ctm, "changed");
    w.press("abortbtn");
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_EQ(w.ctm->text(), "M1");
    w.press("newbtn");
    w.press("abortbtn");
    EXPECT_EQ(w.key->text(), "A001");
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM DOCH"), 1);

    // Delete asks; No keeps the row, Yes removes it and the navigator shows it was the last.
    env.drawer.answers = {core::kNo};
    w.press("delbtn");
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM DOCH WHERE \"_del\" = 0"), 1);
    EXPECT_EQ(w.pcondflag, 2);
    env.drawer.answers = {core::kYes};
    w.press("delbtn");
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM DOCH WHERE \"_del\" = 0"), 0);
    EXPECT_TRUE(w.nav->button("topbtn")->isEnabled());
    EXPECT_FALSE(w.nav->button("endbtn")->isEnabled());
    EXPECT_TRUE(w.bar->button("newbtn")->isEnabled());
}

// The delete question: "是否確定刪除?" under 訊息視窗 with No as the default, so Enter keeps the row.
TEST(Framework, DeleteQuestionStandsOnNo) {
    Env env;
    env.db().execute("INSERT INTO DOCH (tradeno) VALUES ('A1')");
    DocWindow w(false);
    w.show();
    QApplication::processEvents();
    w.press("delbtn");  // the scripted box answers its default
    ASSERT_EQ(env.drawer.asked.size(), 1u);
    const core::MsgRequest& q = env.drawer.asked[0];
    EXPECT_EQ(q.text, "是否確定刪除?");
    EXPECT_EQ(q.title, "訊息視窗");
    EXPECT_EQ(q.icon, core::MsgRequest::Icon::Question);
    EXPECT_EQ(q.buttons, (std::vector<int>{core::kYes, core::kNo}));
    EXPECT_EQ(q.defaultCode(), core::kNo);
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM DOCH WHERE \"_del\" = 0"), 1);

    // The drawn box: Enter presses No, once the keys have paused (an Enter already coming as the box
    // appears, the end of a scan, answers nothing); a touch on 是 deletes.
    ui::QtMessageDrawer qt;
    core::setMessageDrawer(&qt);
    QString title, defaultText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool stoodTheBurst = false;
    auto answer = [&](bool enter) {
        QTimer::singleShot(0, [&, enter] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            icon = box->icon();
            defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
            if (enter) {
                QTest::keyClick(box, Qt::Key_Return);  // at once: the box stays
                QTimer::singleShot(ui::kBoxKeyPauseMs + 100, [&, box = QPointer<QMessageBox>(box)] {
                    stoodTheBurst = box && box->isVisible();
                    if (box) QTest::keyClick(box, Qt::Key_Return);
                });
            } else {
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == "是") b->click();
            }
        });
    };
    answer(true);
    w.press("delbtn");
    EXPECT_TRUE(stoodTheBurst);
    EXPECT_EQ(title, "訊息視窗");
    EXPECT_EQ(defaultText, "否");
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM DOCH WHERE \"_del\" = 0"), 1);
    EXPECT_EQ(w.pcondflag, 2);
    answer(false);
    w.press("delbtn");
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM DOCH WHERE \"_del\" = 0"), 0);

    // The navigator's plain boxes carry the exclamation icon.
    answer(true);
    w.nav->backClick();  // nothing left to show
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(title, "訊息視窗");
    core::setMessageDrawer(&env.drawer);
}

TEST(Framework, RefusedSaveKeepsWhatWasTypedAndTheMode) {
    Env env;
    DocWindow w(true);
    w.show();
    // Another station saves the number first.
    env.db().execute("INSERT INTO DOCH (tradeno) VALUES ('A001')");
    w.press("newbtn");
    w.type(w.key, "A001");
    w.type(w.ctm, "typed");
    db::Cursor& lines = w.session().at("docl_v");
    lines.appendBlank();
    lines.replace("tradeno", db::Value("A001"));
    lines.replace("pkno", db::Value(1));
    w.press("savebtn");
    EXPECT_EQ(w.bar->lastSaveCode(), "01111111111");
    ASSERT_FALSE(env.drawer.asked.empty());
    // The number is tested again inside the save's write transaction.
    EXPECT_EQ(env.drawer.asked.back().text, "此編號已存在檔內");
    EXPECT_EQ(w.pcondflag, 1);  // still adding
    EXPECT_EQ(w.ctm->text(), "typed");
    EXPECT_TRUE(lines.hasChanges());
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM DOCL"), 0);
    // Put the number right and save again: nothing was lost.
    w.type(w.key, "A002");
    lines.goTop();
    lines.replace("tradeno", db::Value("A002"));
    w.press("savebtn");
    EXPECT_EQ(w.pcondflag, 2);
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM DOCH WHERE tradeno = 'A002' AND ctmno = 'typed'"), 1);
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM DOCL WHERE tradeno = 'A002'"), 1);
    // Undo still drops edits: nothing is written.
    w.press("editbtn");
    w.type(w.ctm, "dropped");
    w.press("abortbtn");
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM DOCH WHERE ctmno = 'dropped'"), 0);
}

TEST(Framework, SingleTableSaveRefusesAConflictingStation) {
    Env env;
    env.db().execute("INSERT INTO DOCH (tradeno, ctmno) VALUES ('A001', 'old')");
    DocWindow w(false);
    w.show();
    w.press("editbtn");
    w.type(w.ctm, "mine");
    env.db().execute("UPDATE DOCH SET ctmno = 'theirs'");
    w.press("savebtn");
    EXPECT_EQ(w.bar->lastSaveCode(), "01111111111");
    EXPECT_EQ(w.pcondflag, 3);
}

TEST(Framework, NavigatorMovesAndDetailsFollow) {
    Env env;
    for (const char* no : {"A1", "A2", "A3"}) {
        env.db().execute("INSERT INTO DOCH (tradeno) VALUES (?)", {std::string(no)});
        env.db().execute("INSERT INTO DOCL (tradeno, pkno, goodno) VALUES (?, 1, ?)",
                               {std::string(no), std::string("G-") + no});
    }
    DocWindow w(true);
    w.show();
    db::Cursor& lines = w.session().at("docl_v");
    w.nav->endClick();
    EXPECT_EQ(w.key->text(), "A3");
    EXPECT_EQ(lines.str("goodno"), "G-A3");
    EXPECT_FALSE(w.nav->button("nextbtn")->isEnabled());
    w.nav->backClick();
    EXPECT_EQ(w.key->text(), "A2");
    EXPECT_EQ(lines.str("goodno"), "G-A2");
    EXPECT_TRUE(w.nav->button("nextbtn")->isEnabled());
    w.nav->topClick();
    size_t asked = env.drawer.asked.size();
    w.nav->backClick();  // at the first row: told, stays
    EXPECT_EQ(env.drawer.asked.size(), asked + 1);
    EXPECT_EQ(env.drawer.asked.back().text, "已最上一筆");
    EXPECT_EQ(w.key->text(), "A1");
    EXPECT_FALSE(w.nav->button("topbtn")->isEnabled());
    // A row deleted elsewhere: next goes on from the first key not below it.
    w.nav->nextClick();
    env.db().execute("UPDATE DOCH SET \"_del\" = 1 WHERE tradeno = 'A2'");
    w.nav->nextClick();
    EXPECT_EQ(w.key->text(), "A3");
}

TEST(Framework, ScreenshotOfTheTestWindow) {
    Env env;
    env.db().execute("INSERT INTO DOCH (tradeno, ctmno) VALUES ('A000000001', 'M0001')");
    DocWindow w(true);
    w.resize(1024, 768);
    w.show();
    QApplication::processEvents();
    QImage shot = w.grab().toImage();
    EXPECT_EQ(shot.width(), 1024);
    shot.save(QString::fromStdString((hdtest::binDir().parent_path() / "framework-window.png").string()));
}

}  // namespace

#include "ui/reports/prtseter.h"

namespace {

// A window whose rights string withholds positions; initRights would make it all allowed.
class RightsWindow : public StdForms {
public:
    CmdMenu* bar;
    PrtSeter* print;
    RightsWindow() : StdForms("rightswin") {
        bar = new CmdMenu(Form1());
        print = new PrtSeter(Form1());
        auto* lay = new QVBoxLayout(Form1());
        lay->addWidget(bar);
        lay->addWidget(print);
    }

protected:
    void initFormSet() override { puserright = "1011110111"; }  // 2 and 7 withheld (positions from 1)
};

TEST(Framework, RightsPassHidesWithheldButtonsOnlyWithTheSwitchOn) {
    Env env;
    for (bool on : {false, true}) {
        core::globals().flags.setNmark("", 40, 1, on ? "1" : "0");
        RightsWindow w;
        w.show();
        QApplication::processEvents();
        EXPECT_EQ(w.bar->button("newbtn")->isHidden(), on) << on;     // position 2
        EXPECT_EQ(w.bar->button("showbtn")->isHidden(), on) << on;    // position 7
        EXPECT_FALSE(w.bar->button("seabtn")->isHidden());             // position 3 allowed
        auto* prt = w.findChild<QAbstractButton*>("prtbtn");
        auto* adj = w.findChild<QAbstractButton*>("prgsetbtn");
        ASSERT_NE(prt, nullptr);
        ASSERT_NE(adj, nullptr);
        EXPECT_EQ(prt->isHidden(), on) << on;
        EXPECT_EQ(adj->isHidden(), on) << on;
        EXPECT_FALSE(w.findChild<QAbstractButton*>("prvbtn")->isHidden());
    }
}

}  // namespace

TEST(WindowTable, OpensByNameWithArgumentsAndSaysWhatIsNotBuilt) {
    qputenv("HD_QUIT_AFTER_MS", "1");  // the not-built notice does not wait
    QVariantList got;
    ui::registerWindow("goods", "品項檔", [&](QWidget*, const QVariantList& args) {
        got = args;
        return QVariant("G001");
    });
    EXPECT_TRUE(ui::windowRegistered("GOODS"));  // names compare without regard to case
    EXPECT_EQ(ui::openWindow("goods", nullptr, {1, 2, "G"}).toString(), "G001");
    EXPECT_EQ(got, (QVariantList{1, 2, "G"}));
    ui::registerWindow("goods", "品項檔", [](QWidget*, const QVariantList&) { return QVariant("G002"); });
    EXPECT_EQ(ui::registeredWindows().size(), 1u);  // registered again: replaced, not added
    EXPECT_EQ(ui::openWindow("goods", nullptr).toString(), "G002");
    ui::unregisterWindow("goods");
    EXPECT_FALSE(ui::openWindow("goods", nullptr).isValid());
    qunsetenv("HD_QUIT_AFTER_MS");
}

// ---- errors of the data layer inside a window's action

#include <QProcess>
#include <fstream>

#include "core/fatal.h"
#include "platform/db/server.h"
#include "support/pg_cluster.h"
#include "support/tempdir.h"

namespace {

struct ChildRun {
    int code = -1;
    std::string out, err;
};

ChildRun runErrorChild(const std::string& mode) {
    hdtest::TempDir dir;
    QProcess p;
    p.start(QString::fromStdString((hdtest::binDir() / "window_error_child").string()),
            {QString::fromStdString(dir.path().string()), QString::fromStdString(mode)});
    ChildRun r;
    if (!p.waitForFinished(30000)) return r;
    r.code = p.exitCode();
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    return r;
}

}  // namespace

// A press whose write meets an error of the data layer is said in its window with the button's
// name and the reason; its transaction goes, the window stays open, and the next press writes.
// An error of the program itself still ends the program.
TEST(WindowErrors, ADataErrorInAnActionIsSaidInTheWindowWhichStaysOpen) {
    const ChildRun data = runErrorChild("data");
    EXPECT_EQ(data.code, 0) << data.err;
    EXPECT_NE(data.out.find("presses=2 rows=1 first=2 depth=0 taken=1"), std::string::npos) << data.out;
    EXPECT_NE(data.err.find("「存入」未完成!"), std::string::npos) << data.err;
    EXPECT_NE(data.err.find("資料檔讀寫失敗:disk I/O error"), std::string::npos) << data.err;
    EXPECT_EQ(data.err.find("程式發生無法處理的錯誤"), std::string::npos) << data.err;

    const ChildRun fault = runErrorChild("fault");
    EXPECT_EQ(fault.code, hd::core::kFatalExit) << fault.err;
    EXPECT_NE(fault.err.find("broken in the program"), std::string::npos) << fault.err;
}

// A read of a window that meets the database server gone is said in the window, naming the server,
// and the window stays; the press after the server is back reads.
TEST(WindowErrors, AReadThatMeetsTheServerGoneIsSaidAndTheWindowStays) {
    std::string why;
    auto cluster = hdtest::PgCluster::startOwn(why);
    if (!cluster && std::getenv("HD_SKIP_POSTGRES")) GTEST_SKIP() << why;
    ASSERT_TRUE(cluster) << why;
    hdtest::TempDir dir;
    const std::string location = cluster->createDatabase();
    QProcess p;
    p.start(QString::fromStdString((hdtest::binDir() / "window_error_child").string()),
            {QString::fromStdString(dir.path().string()), "server", QString::fromStdString(location)});
    ASSERT_TRUE(p.waitForReadyRead(30000));
    ASSERT_EQ(p.readLine().trimmed().toStdString(), "ready");
    ASSERT_TRUE(cluster->stopServer());
    std::ofstream(dir.path() / "stopped") << "1";
    ASSERT_TRUE(p.waitForReadyRead(30000));
    EXPECT_EQ(p.readLine().trimmed().toStdString(), "press 1: rows=-1 taken=1 open=1");
    ASSERT_TRUE(cluster->startServer());
    std::ofstream(dir.path() / "started") << "1";
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.readLine().trimmed().toStdString(), "press 2: rows=0 taken=1 open=1");
    const std::string err = p.readAllStandardError().toStdString();
    EXPECT_NE(err.find("「讀取」未完成!"), std::string::npos) << err;
    EXPECT_NE(err.find("無法連上資料庫伺服器 " + hd::db::serverName(location)), std::string::npos) << err;
}

// A file written is told by its name; the drawn box's folder button opens the folder holding it,
// and its OK opens nothing.
TEST(Framework, FileWrittenNamesTheFileAndOpensItsFolder) {
    hdtest::ScriptedDrawer scripted;
    const QString folder = QDir::tempPath() + "/hd_written_folder";
    const QString file = folder + "/day.PDF";
    ui::tellFileWritten("S檔案已產生:", file, " 完成");
    ASSERT_EQ(scripted.asked.size(), 1u);
    EXPECT_EQ(scripted.asked[0].text, "檔案已產生:day.PDF 完成");
    EXPECT_EQ(scripted.asked[0].folder, QDir::toNativeSeparators(folder).toStdString());

    std::vector<std::pair<QString, report::OpenRequest::Kind>> opened;
    report::setFileOpener([&](const QString& p, const report::OpenRequest& r) {
        opened.emplace_back(p, r.kind);
        return true;
    });
    ui::QtMessageDrawer qt;
    core::setMessageDrawer(&qt);
    for (const bool openFolder : {false, true}) {
        SCOPED_TRACE(openFolder);
        QString shown;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown = box->text();
            auto* b = box->findChild<QPushButton*>("openfolder");
            ASSERT_NE(b, nullptr);
            EXPECT_GE(b->minimumHeight(), 48);
            if (openFolder) b->click();
            else box->defaultButton()->click();
        });
        EXPECT_EQ(ui::tellFileWritten("S檔案已產生:", file), core::kOk);
        EXPECT_EQ(shown, QString::fromUtf8("檔案已產生:day.PDF"));
        ASSERT_EQ(opened.size(), openFolder ? 1u : 0u);
    }
    EXPECT_EQ(opened[0].first, QDir::toNativeSeparators(folder));
    EXPECT_EQ(opened[0].second, report::OpenRequest::Kind::Folder);

    // A desktop without a file manager: the folder button says where the file is instead.
    report::setFileOpener([](const QString&, const report::OpenRequest&) { return false; });
    QPointer<QMessageBox> first;
    QString second;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        if (!first) {
            first = box;
            box->findChild<QPushButton*>("openfolder")->click();
        } else if (box != first.data() && second.isEmpty()) {
            second = box->text();
            box->defaultButton()->click();
        }
    });
    poll.start(20);
    EXPECT_EQ(ui::tellFileWritten("S檔案已產生:", file), core::kOk);
    poll.stop();
    EXPECT_EQ(second, QString::fromUtf8("無法開啟資料夾:本機沒有檔案管理程式。檔案存放於:\n") +
                          QDir::toNativeSeparators(file));
    report::setFileOpener({});
    core::setMessageDrawer(&scripted);
}

// A passing note said by a window that closes at once (check-in closes as it says the batch key)
// stays on screen its time, a window of its own that no touch or key takes away; a second note has
// its own time, not what was left of the first's.
void waitMs(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Where a window goes so that it stands inside the cashier's part of a desktop of two monitors.
TEST(ProgramArea, AWindowIsPutInsideTheAreaNoWiderThanIt) {
    const QRect area(0, 0, 1024, 768);
    struct Case {
        const char* what;
        QRect frame;
        QSize least;
        QRect placed;
    } cases[] = {
        {"inside stays", QRect(100, 50, 400, 300), {}, QRect(100, 50, 400, 300)},
        {"a box centred on the desktop", QRect(774, 300, 500, 168), {}, QRect(262, 300, 500, 168)},
        {"as wide as both monitors", QRect(0, 0, 2048, 768), {}, QRect(0, 0, 1024, 768)},
        {"on the other monitor", QRect(1200, 100, 600, 400), {}, QRect(212, 184, 600, 400)},
        {"larger than the area even at its least", QRect(500, 0, 1200, 800), QSize(1100, 790),
         QRect(0, 0, 1100, 790)},
    };
    for (const Case& c : cases) EXPECT_EQ(ui::placedInside(c.frame, area, c.least), c.placed) << c.what;
}

TEST(PassingNote, StaysItsTimeAfterTheWindowThatSaidItCloses) {
    ui::QtMessageDrawer qt;
    core::setMessageDrawer(&qt);
    auto note = [] {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->objectName() == "passingnote") return t;
        return static_cast<QWidget*>(nullptr);
    };
    {
        QDialog form;
        QTimer::singleShot(0, &form, [&form] {
            core::passingNote("入場完成\n批次序號 20240515090000", 400);
            form.done(QDialog::Accepted);
        });
        form.exec();
    }
    QApplication::processEvents();
    QWidget* shown = note();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(static_cast<QLabel*>(shown)->text().contains("20240515090000"));
    EXPECT_TRUE(shown->testAttribute(Qt::WA_ShowWithoutActivating));  // the cashier keeps the focus
    waitMs(250);
    core::passingNote("入場完成\n批次序號 20240515090100", 400);
    waitMs(250);  // past the first note's time
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(static_cast<QLabel*>(shown)->text().contains("20240515090100"));
    waitMs(300);
    EXPECT_FALSE(shown->isVisible());
    // A note longer than the screen's width is wrapped inside the program's part of it, whole.
    const std::string long_ = "「票券模組」未啟用:請至 進階參數 → 票券精靈 → [01]票券精靈 選「啟動」,再回來勾選這個品項的票券";
    core::passingNote(long_, 400);
    auto* label = static_cast<QLabel*>(shown);
    EXPECT_LE(shown->width(), ui::programArea().width());
    EXPECT_TRUE(ui::programArea().contains(shown->geometry()));
    EXPECT_TRUE(label->wordWrap());
    EXPECT_GE(shown->height(), label->heightForWidth(shown->width()));
    waitMs(450);
    core::setMessageDrawer(nullptr);
}

// The window manager's close box does what the window's own way out does: its 離開 (or 關閉, 取消 …)
// is pressed, questions and all; a way out greyed now, or none at all, is said and the window stays.
// Escape still closes nothing.
TEST(CloseBox, PressesTheWindowsOwnWayOutOrSaysWhyItStays) {
    hdtest::ScriptedDrawer drawer;
    struct Case {
        const char* caption;  // of the window's one button ("" for none)
        const char* name;
        bool enabled;
        bool closes;
        std::string said;
    };
    const Case cases[] = {
        {"離開", "Image4", true, true, ""},
        {"✖ 取消", "delimg", true, true, ""},
        {"", "closebtn", true, true, ""},  // a picture without a caption, known by its name
        {"關閉", "closebtn", false, false, ui::wayOutShut("關閉").message},
        {"存檔", "savebtn", true, false, ui::noWayOut().message},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        drawer.asked.clear();
        StdForms w("closebox");
        auto* b = new QPushButton(QString::fromUtf8(c.caption), w.Form1());
        b->setObjectName(c.name);
        b->setEnabled(c.enabled);
        int pressed = 0;
        QObject::connect(b, &QPushButton::clicked, &w, [&] {
            ++pressed;
            w.done(QDialog::Rejected);
        });
        bool open = false;
        QTimer::singleShot(0, &w, [&] {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&w, &esc);
            EXPECT_TRUE(w.isVisible());
            w.close();  // as the window manager's close box asks
            open = w.isVisible();
            if (open) w.done(QDialog::Rejected);
        });
        w.run();
        EXPECT_EQ(!open, c.closes);
        EXPECT_EQ(pressed, c.closes ? 1 : 0);
        ASSERT_EQ(drawer.asked.size(), c.said.empty() ? 0u : 1u);
        if (!c.said.empty()) {
            EXPECT_EQ(drawer.asked[0].text, c.said);
        }
    }
}
