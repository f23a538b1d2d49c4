// The login window, the first account and the company data window, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "../core/site.h"
#include "../ui/window_env.h"
#include "core/accounts.h"
#include "core/backup.h"
#include "core/data_errors.h"
#include "core/globals.h"
#include "core/handover.h"
#include "core/init.h"
#include "core/signin_guard.h"
#include "platform/text/cp950.h"
#include "schema/schema.h"
#include "settings/first_account.h"
#include "settings/getpass.h"
#include "settings/settitle.h"
#include "settings/usermark.h"
#include "support/tempdir.h"
#include "ui/controls/controls.h"
#include "ui/dialogs/text_editor.h"
#include "ui/forms/adjust.h"
#include "ui/forms/cmdmenu.h"
#include "ui/forms/keyboard_button.h"

using namespace hd;
using namespace hd::settings;

namespace {

using Site = hdtest::StartedSite;

void press(Getpass& w, const char* name) { w.findChild<QPushButton*>(name)->click(); }

TEST(Login, BootstrapMakesTheFirstAccountWhichThenSignsIn) {
    Site s;
    int menus = 0, cashiers = 0;
    LoginHooks hooks;
    hooks.firstAccount = [] {
        FirstAccount w;
        w.salesno->setText("S01");
        w.salesname->setText("店長");
        w.pw1->setText("abc123");
        w.pw2->setText("abc123");
        return w.okClick();
    };
    // The menu finds the quit marker at '0' and a window further down sets it to '1'.
    std::string markerInMenu;
    hooks.funhk = [&](int, int) {
        ++menus;
        markerInMenu = core::globals().lcQuitmk;
        core::globals().lcQuitmk = "1";
    };
    hooks.output4 = [&](int, int) { ++cashiers; };
    EXPECT_EQ(core::globals().lcQuitmk, "");  // not there before the first login
    Getpass w(1024, 768, hooks);
    w.show();
    // The accounts are read once the window stands, painted.
    for (int turn = 0; turn < 100 && !w.firstHint()->isVisible(); ++turn)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    // A new installation: the window says how the first account is made, and so does a refusal.
    ASSERT_TRUE(w.firstHint()->isVisible());
    EXPECT_TRUE(w.firstHint()->text().contains("開機碼 7319")) << w.firstHint()->text().toStdString();
    w.account()->setText("X99");
    w.password()->setText("x");
    press(w, "Shape2");
    EXPECT_EQ(s.lastText().rfind("無此帳號,請重新輸入", 0), 0u);
    EXPECT_NE(s.lastText().find(w.firstHint()->text().toStdString()), std::string::npos) << s.lastText();
    w.password()->clear();
    w.pobjname = "Form1.panel.Stextbox1";
    // The bootstrap code, typed on the window's own keypad into the account and password boxes.
    w.account()->setFocus();
    for (const char* k : {"KBTN7", "KBTN3", "KBTN1", "KBTN9"}) press(w, k);
    w.password()->setFocus();
    QApplication::processEvents();
    w.pobjname = "Form1.panel.Stextbox2";
    for (const char* k : {"KBTN7", "KBTN3", "KBTN1", "KBTN9"}) press(w, k);
    EXPECT_EQ(w.account()->text(), "7319");
    EXPECT_EQ(w.password()->text(), "7319");
    press(w, "Shape2");
    EXPECT_EQ(s.lastText(), "帳號建立完成,請以新帳號登入");
    EXPECT_TRUE(core::anyAccount(*core::globals().data));
    EXPECT_EQ(menus, 0);
    EXPECT_FALSE(w.firstHint()->isVisible());  // once an account exists, nothing of it is said

    // The bootstrap code is gone now; the new account signs in with its password.
    w.account()->setText("7319");
    w.password()->setText("7319");
    press(w, "Shape2");
    EXPECT_EQ(s.lastText(), "無此帳號,請重新輸入");
    EXPECT_TRUE(w.account()->text().isEmpty());
    w.account()->setText("S01");
    w.password()->setText("wrong");
    press(w, "Shape2");
    EXPECT_EQ(s.lastText(), "密碼不符;請重新輸入");
    EXPECT_EQ(w.account()->text(), "S01");  // kept: only the password is typed again
    EXPECT_TRUE(w.password()->text().isEmpty());
    w.password()->setText("abc123");
    press(w, "Shape2");
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(cashiers, 0);
    EXPECT_EQ(markerInMenu, "0");
    EXPECT_EQ(core::globals()._xnowuser, "S01       ");
    EXPECT_EQ(core::globals()._xfunchklist, std::string(33, '0'));
    EXPECT_TRUE(w.password()->text().isEmpty());
    EXPECT_TRUE(w.account()->text().isEmpty());
    // The next login sets it to '0' again.
    w.account()->setText("S01");
    w.password()->setText("abc123");
    press(w, "Shape2");
    EXPECT_EQ(menus, 2);
    EXPECT_EQ(markerInMenu, "0");
}

// Guessing at the login window: the two messages as they are until the third failure in a row, then
// the account waits, said with the seconds; the right password works once the wait is over.
TEST(Login, GuessingAPasswordIsSlowed) {
    Site s;
    hdtest::SignInClock clock;
    long long& now = clock.now;
    {
        db::DataSession ss(s.data());
        db::Cursor& u = ss.use("USERMARK");
        u.appendBlank();
        u.replace("logno", db::Value("S01"));
        u.replace("logid", db::Value(core::hashPassword("abc123")));
        u.replace("smark", db::Value(1));
    }
    int menus = 0;
    LoginHooks hooks;
    hooks.funhk = [&](int, int) { ++menus; };
    Getpass w(1024, 768, hooks);
    w.show();
    for (int i = 0; i < 3; ++i) {
        w.account()->setText("S01");
        w.password()->setText("0000");
        press(w, "Shape2");
        EXPECT_EQ(s.lastText(), "密碼不符;請重新輸入") << i;
    }
    w.password()->setText("abc123");
    press(w, "Shape2");
    EXPECT_EQ(s.lastText(), "此帳號登入失敗次數過多,請於 1 秒後再試");
    EXPECT_EQ(menus, 0);
    EXPECT_TRUE(w.password()->text().isEmpty());
    EXPECT_EQ(w.account()->text(), "S01");
    now += 1000;
    w.password()->setText("abc123");
    press(w, "Shape2");
    EXPECT_EQ(menus, 1);
}

TEST(Login, FirstAccountRefusesBlankCodeBlankOrMismatchedPassword) {
    Site s;
    struct Case {
        const char *code, *p1, *p2;
    };
    for (const Case& c : {Case{"", "x", "x"}, Case{"S01", "", ""}, Case{"S01", "x", "y"}}) {
        FirstAccount w;
        w.salesno->setText(c.code);
        w.pw1->setText(c.p1);
        w.pw2->setText(c.p2);
        EXPECT_FALSE(w.okClick()) << c.code << "/" << c.p1 << "/" << c.p2;
    }
    EXPECT_FALSE(core::anyAccount(*core::globals().data));
}

// Staff numbers, names and the company's data are printed and exported: what code page 950
// cannot hold is refused as it is typed.
TEST(Login, StaffAndCompanyFieldsRefuseCharactersCp950CannotHold) {
    Site s;
    auto typeKey = [](QWidget* to, const QString& t) {
        QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, t);
        QApplication::sendEvent(to, &e);
    };
    FirstAccount w;
    w.show();
    for (const char* t : {"S", "😀", "1"}) typeKey(w.salesno, t);
    for (const char* t : {"王", "🙂"}) typeKey(w.salesname, t);
    EXPECT_EQ(w.salesno->text(), "S1");
    EXPECT_EQ(w.salesname->text(), "王");
    ASSERT_EQ(s.drawer.asked.size(), 2u);
    EXPECT_EQ(s.drawer.asked[0].kind, 'W');
    EXPECT_NE(s.lastText().find("🙂"), std::string::npos);
    Settitle t;
    QLineEdit* name = t.findChild<QLineEdit*>("getkey1");
    ASSERT_NE(name, nullptr);
    name->clear();
    for (const char* c : {"朔", "😀", "禾"}) typeKey(name, c);
    EXPECT_EQ(name->text(), "朔禾");
    EXPECT_EQ(s.drawer.asked.size(), 3u);
}

// A station that could not reach its server at the start says so in the login window, naming the
// server; 重試連線 tries again, saying why not until the data opens, and only then can anyone sign in.
// A try that reached the server but stopped at what opening it said itself (a structure update
// declined) adds no box of its own.
TEST(Login, AServerOutOfReachIsSaidInTheLoginWindowAndTriedAgainWhenAsked) {
    Site s;
    LoginHooks hooks;
    hooks.serverDown = "db1:5433 (venue)";
    int tries = 0;
    const std::string refused = core::serverTroubleText("db1:5433 (venue)", "certificate verify failed");
    hooks.reconnect = [&] {
        ++tries;
        if (tries == 1) return core::Reply::no(core::Outcome::warning(refused));
        if (tries == 2) return core::Reply::no({});
        return core::Reply::yes();
    };
    Getpass w(1024, 768, hooks);
    w.show();
    auto* down = w.findChild<QLabel*>("serverdown");
    auto* login = w.findChild<QPushButton*>("Shape2");
    auto* retry = w.findChild<QPushButton*>("retrybtn");
    ASSERT_TRUE(down && login && retry);
    EXPECT_TRUE(down->isVisible());
    EXPECT_NE(down->text().toStdString().find("無法連上資料庫伺服器 db1:5433 (venue) (hdserver.conf)"),
              std::string::npos)
        << down->text().toStdString();
    EXPECT_FALSE(login->isEnabled());
    retry->click();
    EXPECT_EQ(tries, 1);
    // Said as the reconnect words it, and the label says the same cause from then on.
    EXPECT_EQ(s.lastText(),
              "資料庫伺服器 db1:5433 (venue) 的憑證不符,本站拒絕連線:請確認連到的是本店的伺服器,且 "
              "hdserver.crt 是它的憑證");
    EXPECT_EQ(down->text().toStdString(), refused);
    EXPECT_TRUE(down->isVisible());
    const size_t boxes = s.drawer.asked.size();
    retry->click();
    EXPECT_EQ(tries, 2);
    EXPECT_EQ(s.drawer.asked.size(), boxes);
    EXPECT_TRUE(down->isVisible());
    EXPECT_FALSE(login->isEnabled());
    retry->click();
    EXPECT_EQ(tries, 3);
    EXPECT_FALSE(down->isVisible());
    EXPECT_FALSE(retry->isVisible());
    EXPECT_TRUE(login->isEnabled());
}

TEST(Login, KeypadRules) {
    Site s;
    Getpass w(1024, 768, {});
    w.pobjname = "Form1.panel.Stextbox1";
    struct Case {
        QString before;
        const char* key;
        QString after;
    };
    for (const Case& c : {Case{" AB ", "KBTN5", "AB5"}, Case{"", "KBACKSPACE", ""}, Case{"A1", "KBACKSPACE", "A"},
                          Case{"AZ", "KBTNA2", "AZ"}, Case{"A5", "KBTNA2", "A6"}, Case{"B", "KBTNA1", "B"},
                          Case{"AB", "KBTNA1", "AA"}, Case{"XA", "KBTNA1", "XA"}, Case{"AB", "KCLEAR", ""},
                          Case{"7", "KBTNA", "7A"}}) {
        w.account()->setText(c.before);
        press(w, c.key);
        EXPECT_EQ(w.account()->text(), c.after) << c.before.toStdString() << " " << c.key;
    }
    // The keyboard button works on the box the keypad works on; its answer goes in only when the
    // keyboard was confirmed.
    std::vector<ui::KeyboardCall> calls;
    std::optional<db::Value> answer = db::Value("K9");
    ui::setKeyboardRunner([&](const ui::KeyboardCall& c) {
        calls.push_back(c);
        return answer;
    });
    w.account()->setText("A1");
    press(w, "Image2");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].value.text(), "A1");
    EXPECT_FALSE(calls[0].masked);
    EXPECT_EQ(w.account()->text(), "K9");
    answer.reset();
    press(w, "Image2");
    EXPECT_EQ(w.account()->text(), "K9");
    w.pobjname = "Form1.panel.Stextbox2";
    answer = db::Value("secret");
    press(w, "Image2");
    EXPECT_TRUE(calls.back().masked);
    EXPECT_EQ(w.password()->text(), "secret");
    ui::setKeyboardRunner({});
    // Without the shift picker the window says so.
    press(w, "Image5");
    EXPECT_EQ(s.lastText(), "班別選擇視窗尚未建置");
}

TEST(Login, ExitStopsTheCustomerDisplayAndAsksForTheBackup) {
    Site s;
    core::Globals& g = core::globals();
    g.flags.setNmark("5", 178, 1, "1");
    g.flags.setNmark("5", 179, 1, "0");
    g.flags.setNmark("2", 303, 1, "1");
    int backups = 0;
    bool made = false;
    LoginHooks hooks;
    hooks.backup7 = [&] {
        ++backups;
        return made;
    };
    Getpass w(1024, 768, hooks);
    bool exited = false;
    QObject::connect(&w, &Getpass::exitRequested, [&] { exited = true; });
    // A backup that stopped or failed (and said so) keeps the program running.
    s.drawer.answers = {core::kYes};
    press(w, "Shape1");
    EXPECT_FALSE(exited);
    EXPECT_EQ(backups, 1);
    // No backup asked for: the exit goes on.
    s.drawer.answers = {core::kNo};
    press(w, "Shape1");
    EXPECT_TRUE(exited);
    EXPECT_EQ(backups, 1);
    exited = false;
    made = true;
    s.drawer.answers = {core::kYes};
    press(w, "Shape1");
    EXPECT_TRUE(exited);
    EXPECT_EQ(backups, 2);
    long long flag = 0, lines = -1;
    g.free->query("SELECT autoexit FROM SCR2_DATA", {}, [&](const db::RowReader& r) {
        flag = r.int64(0);
        return false;
    });
    g.free->query("SELECT COUNT(*) FROM SCR2_DATAI", {}, [&](const db::RowReader& r) {
        lines = r.int64(0);
        return false;
    });
    EXPECT_EQ(flag, -1);
    EXPECT_EQ(lines, 0);
}

TEST(Login, YesToTheExitBackupRunsItAndSaysWhatHappened) {
    Site s;
    hdtest::TempDir medium;
    core::Globals& g = core::globals();
    g.flags.setNmark("2", 303, 1, "1");
    g._xbkdisk = medium.path().string();
    LoginHooks hooks;
    hooks.backup7 = [] { return core::backup7(&hd::ui::showOutcome); };
    Getpass w(1024, 768, hooks);
    bool exited = false;
    QObject::connect(&w, &Getpass::exitRequested, [&] { exited = true; });
    s.drawer.answers = {core::kYes, core::kYes};  // back up; make the backup folder
    press(w, "Shape1");
    EXPECT_FALSE(core::latestBackup().empty());
    EXPECT_EQ(s.lastText(), "備份完成,請離開系統,重新進入!\n備份位置:" + core::latestBackup());
    EXPECT_TRUE(exited);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(core::latestBackup()) / "data" / "hourdesk.db"));

    // Without the backup wired, it says so and stays.
    exited = false;
    Getpass bare(1024, 768, LoginHooks{});
    QObject::connect(&bare, &Getpass::exitRequested, [&] { exited = true; });
    s.drawer.answers = {core::kYes};
    press(bare, "Shape1");
    EXPECT_EQ(s.lastText(), "備份尚未建置");
    EXPECT_FALSE(exited);
}

TEST(Login, AnAccountTableThatCannotBeReadIsSaidAsDamageNotAsAWait) {
    Site s;
    LoginHooks hooks;
    Getpass w(1024, 768, hooks);
    w.show();
    QApplication::processEvents();
    core::globals().data->execute("DROP TABLE USERMARK");
    w.account()->setText("S01");
    w.password()->setText("abc123");
    // Each login that meets it says so, the first having stopped the writes.
    for (int i = 0; i < 2; ++i) {
        press(w, "Shape2");
        EXPECT_EQ(s.lastText().rfind("「登入」未完成!\n資料檔已損毀", 0), 0u) << s.lastText();
        EXPECT_NE(s.lastText().find("USERMARK"), std::string::npos);
        EXPECT_FALSE(core::globals().data->writesStopped().empty());
    }
    // A login window that opens on such a file stands, and says it.
    const size_t before = s.drawer.asked.size();
    Getpass again(1024, 768, hooks);
    again.show();
    QApplication::processEvents();
    ASSERT_GT(s.drawer.asked.size(), before);
    EXPECT_EQ(s.lastText().rfind("帳號資料無法讀取", 0), 0u) << s.lastText();
    EXPECT_NE(s.lastText().find("USERMARK"), std::string::npos) << s.lastText();
    EXPECT_TRUE(again.isVisible());
}

TEST(Login, ASitesHeadingPictureIsFoundAlongTheSearchPath) {
    Site s;
    LoginHooks hooks;
    auto heading = [&] {
        Getpass w(1024, 768, hooks);
        return !w.findChild<QLabel*>("loginh")->pixmap().isNull();
    };
    EXPECT_FALSE(heading());
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const auto jpg = core::globals().workDir / "jpg";  // a folder of the search path
    std::filesystem::create_directories(jpg);
    ASSERT_TRUE(picture.save(QString::fromStdString((jpg / "udflogin.png").string())));
    EXPECT_TRUE(heading());
    std::filesystem::remove(jpg / "udflogin.png");
    ASSERT_TRUE(picture.save(QString::fromStdString((core::globals().workDir / "udflogin.png").string())));
    EXPECT_TRUE(heading());
}

TEST(CompanyData, SavedToTheSettingsFileAndReadBack) {
    Site s;
    {
        Settitle w;
        EXPECT_EQ(w.pcondflag, 3);
        w.fields[0]->setText("示範遊樂館");
        w.fields[2]->setText("02-1234-5678");
        w.okClick();
    }
    EXPECT_EQ(s.lastText(), "更新完成");
    EXPECT_EQ(hd::cp950::width(core::globals()._xtitle), 60);  // kept at its whole width, in places
    core::Init0();
    ASSERT_TRUE(core::Init1(s.dir.path(), core::Program::Hourdesk, &hd::ui::showOutcome).ok);
    EXPECT_EQ(std::string(hd::cp950::rtrim(core::globals()._xtitle)), "示範遊樂館");
    EXPECT_EQ(std::string(hd::cp950::rtrim(core::globals()._xtel)), "02-1234-5678");
    // Cancel changes nothing.
    Settitle w;
    w.fields[0]->setText("changed");
    w.cancelClick();
    EXPECT_EQ(std::string(hd::cp950::rtrim(core::globals()._xtitle)), "示範遊樂館");
    // The widths count places as the field and the printers do: a Chinese character takes two.
    Settitle typed;
    for (auto [field, text, kept] : {std::tuple{0, QString(31, QChar(0x9928)), QString(30, QChar(0x9928))},
                                     std::tuple{2, QString("電話") + QString(30, '9'), QString("電話") + QString(26, '9')},
                                     std::tuple{0, QString(60, 'A'), QString(60, 'A')}}) {
        QLineEdit* box = typed.fields[field];
        box->clear();
        box->insert(text);  // as typed
        EXPECT_EQ(box->text(), kept) << field;
    }
    typed.okClick();
    EXPECT_EQ(hd::cp950::width(core::globals()._xtel), 30);
    EXPECT_EQ(std::string(hd::cp950::rtrim(core::globals()._xtel)), "電話" + std::string(26, '9'));
}

}  // namespace

#include <QLabel>

#include "core/rights.h"
#include "settings/usermark.h"
#include "ui/controls/controls.h"
#include "ui/forms/cmdmenu.h"
#include "ui/grids/showgrid.h"

namespace {

void addStaff(const char* no, const char* name) {
    db::DataSession s(*core::globals().data);
    db::Cursor& c = s.use("SALES");
    c.appendBlank();
    c.replace("salesno", db::Value(no));
    c.replace("salesname", db::Value(name));
}

// Accounts with the password "x", written straight into the table.
void addAccounts(std::initializer_list<const char*> codes) {
    db::DataSession ss(*core::globals().data);
    db::Cursor& u = ss.use("USERMARK");
    for (const char* no : codes) {
        u.appendBlank();
        u.replace("logno", db::Value(no));
        u.replace("logid", db::Value(core::hashPassword("x")));
    }
}

TEST(Accounts, WindowNeedsStaff) {
    Site s;
    Usermark w;
    EXPECT_FALSE(w.canOpen());
    EXPECT_EQ(s.lastText(), "無建立任何員工資料故無法建立密碼");
}

TEST(Accounts, AddAnAccountWithRightsThatThenSignsIn) {
    Site s;
    addStaff("S01", "王小明");
    addStaff("S02", "李大華");
    core::globals().flags.setNmark("", 113, 1, "1");  // no question after a save
    {
        Usermark w;
        ASSERT_TRUE(w.canOpen());
        QString next = "S01";
        w.pickStaff = [&] { return next; };
        w.pickStation = [] { return QString("M01"); };
        w.show();
        w.bar->button("newbtn")->click();  // the staff picker opens at once
        EXPECT_EQ(w.logno->text(), "S01");
        EXPECT_EQ(w.salesname->text(), "王小明");
        w.machPick->click();
        EXPECT_EQ(w.machno->text(), "M01");
        w.bar->button("savebtn")->click();  // no password: refused, nothing lost
        EXPECT_EQ(s.lastText(), "員工密碼不可空白,請輸入密碼後再存檔");
        EXPECT_EQ(w.pcondflag, 1);
        w.password->setText("pw-01");
        w.smark->click();
        // Refuse the discount right in the rights window, which works on the same row.
        {
            Funlistchk r(w.session(), w.pcondflag, &w);
            auto* box = r.findChild<ui::ChkBox*>("funchk17");
            ASSERT_NE(box, nullptr);
            box->click();
            r.commitPendingInput();
        }
        w.bar->button("savebtn")->click();
        EXPECT_EQ(w.pcondflag, 2);
        // A second account for the same staff member is refused at the pick.
        w.bar->button("newbtn")->click();
        EXPECT_EQ(s.lastText(), "此帳號已建立過,請選則其它員工編號,或採修改方式操作");
        w.bar->button("abortbtn")->click();
    }
    db::DataSession ss(*core::globals().data);
    db::Cursor& u = ss.use("USERMARK");
    ASSERT_EQ(u.recCount(), 1);
    EXPECT_EQ(u.str("logid").find("pw-01"), std::string::npos);  // only its hash is stored
    EXPECT_EQ(u.integer("funchk17"), 1);
    EXPECT_EQ(u.str("machno"), "M01");
    std::string pw = "pw-01";
    EXPECT_EQ(core::login(*core::globals().data, "S01", pw, ""), core::LoginOutcome::Ok);
    EXPECT_EQ(core::getfunchk(core::FunRight::Discount), '1');
    EXPECT_EQ(core::globals()._xloginsmark, 1);
}

}  // namespace

namespace {

// The rights window: both notes, and a star beside the seven rights whose module has a switch.
TEST(Accounts, RightsWindowNotesAndStars) {
    Site s;
    addStaff("S01", "甲");
    Usermark w;
    Funlistchk r(w.session(), 2, &w);
    auto text = [&](const char* name) {
        auto* l = r.findChild<QLabel*>(name);
        return l ? l->text().toStdString() : std::string("<none>");
    };
    EXPECT_EQ(text("note1"), "選取的功能表示無法使用,");
    EXPECT_EQ(text("note2"), "星號的功能需啟動精靈才有作用");
    QStringList starred;
    for (QLabel* l : r.findChildren<QLabel*>())
        if (l->text() == "*") starred << l->objectName();
    starred.sort();
    EXPECT_EQ(starred, (QStringList{"star08", "star10", "star15", "star20", "star23", "star24", "star30"}));
    r.show();
    r.grab().save(QString::fromStdString((hdtest::binDir().parent_path() / "rights-window.png").string()));
}

// After a save and after a search the list stands on the account on the window.
TEST(Accounts, ListFollowsTheSavedAndTheSearchedAccount) {
    Site s;
    for (const char* no : {"S01", "S02", "S03", "T01"}) addStaff(no, "員工");
    core::globals().flags.setNmark("", 113, 1, "1");
    addAccounts({"S01", "S03", "T01"});
    Usermark w;
    w.pickStaff = [] { return QString("S02"); };
    w.show();
    w.bar->button("newbtn")->click();
    w.password->setText("pw");
    w.bar->button("savebtn")->click();
    ASSERT_EQ(w.pcondflag, 2);
    EXPECT_EQ(w.logno->text(), "S02");
    EXPECT_EQ(w.list->currentKey().trimmed(), "S02");
    EXPECT_EQ(w.list->currentRow(), 1);
    w.searchDialog = [] { return QString("T"); };
    w.bar->button("seabtn")->click();
    EXPECT_EQ(w.logno->text(), "T01");
    EXPECT_EQ(w.list->currentKey().trimmed(), "T01");
    EXPECT_EQ(w.list->currentRow(), 3);
}

TEST(Accounts, SearchGoesToTheFirstAccountBeginningWithTheCode) {
    Site s;
    addStaff("S01", "甲");
    addStaff("S02", "乙");
    addStaff("T01", "丙");
    addAccounts({"S01", "S02", "T01"});
    Usermark w;
    w.show();
    struct Case {
        QString chosen, lands;
    };
    for (const Case& c : {Case{"S02", "S02"}, Case{"T", "T01"}, Case{"X9", "S01"}, Case{"", "S01"}}) {
        w.session().at("usermark").goTop();
        w.searchDialog = [&] { return c.chosen; };
        w.bar->button("seabtn")->click();
        EXPECT_EQ(w.logno->text(), c.lands) << c.chosen.toStdString();
        EXPECT_EQ(w.pcondflag, 2);
    }
}

}  // namespace

#include <fstream>

#include "ui/forms/show_outcome.h"
#include "ui/forms/tutorial.h"

namespace {

TEST(Tutorial, OpensThePageOfTheWindowOrSaysItIsMissing) {
    Site s;
    QString opened;
    ui::setUrlOpener([&](const QString& p) {
        opened = p;
        return true;
    });
    EXPECT_FALSE(ui::openTutorial("usermark"));
    EXPECT_EQ(s.drawer.asked.back().kind, 'S');
    std::filesystem::create_directories(core::globals().workDir / "swf");
    std::ofstream(core::globals().workDir / "swf" / "usermark.htm") << "<html></html>";
    EXPECT_TRUE(ui::openTutorial("usermark"));
    EXPECT_TRUE(opened.endsWith("swf/usermark.htm"));
    ui::setUrlOpener({});
}

}  // namespace

namespace {

using hdtest::onModal;

TEST(Accounts, AdjustWindowEditsAndPreparesTheSiteScriptTheWindowRuns) {
    Site s;
    addStaff("S01", "王小明");
    const auto prg = core::globals().workDir / "prg";
    const QString script = QString::fromStdString((prg / "scr_usermark").string());
    // The adjust button opens the accounts window's own adjust window; OK without the script
    // says so and creates nothing.
    auto adjust = [&](std::function<void(ui::AdjustWindow&)> inside) {
        Usermark w;
        w.show();
        onModal<ui::AdjustWindow>([&](ui::AdjustWindow& a) {
            EXPECT_EQ(a.objectName(), "scr_usermark");
            EXPECT_EQ(a.windowTitle(), "密碼資料建立系統調整劃面");
            EXPECT_EQ(a.kind(), ui::AdjustWindow::Template::Maintenance);
            inside(a);
            a.closeClick();
        });
        w.bar->button("showbtn")->click();
    };
    adjust([](ui::AdjustWindow& a) { a.okClick(); });
    EXPECT_EQ(s.lastText(), "欄位名稱調整檔(" + script.toStdString() + "),不存在");
    EXPECT_FALSE(std::filesystem::exists(prg / "scr_usermark"));

    // Present: only a back-office user with the settings right may edit it.
    std::ofstream(prg / "SCR_USERMARK.js") << "ooKey.smark.caption = '主管';\n";
    adjust([](ui::AdjustWindow& a) { a.okClick(); });
    EXPECT_EQ(s.lastText(), "目前帳號無使用此功能的權限,請洽系統管理員");
    core::globals()._xloginsmark = 1;
    // A syntax error is said with its line when it is prepared.
    adjust([](ui::AdjustWindow& a) {
        onModal<ui::TextEditor>([](ui::TextEditor& t) {
            EXPECT_TRUE(t.editor()->toPlainText().contains("主管"));
            t.editor()->setPlainText("ooKey.smark.caption = '主管';\nooKey.costmk.caption = ;\n");
            t.save();
        });
        a.okClick();
    });
    EXPECT_EQ(s.lastText().rfind("程式", 0), 0u);
    EXPECT_NE(s.lastText().find("第 2 行"), std::string::npos);
    // The window still opens, and says its script is broken.
    {
        Usermark w;
        w.show();
        EXPECT_NE(s.lastText().find("有誤,請修正"), std::string::npos);
        EXPECT_EQ(w.smark->text(), "管理人員");
    }
    adjust([](ui::AdjustWindow& a) {
        onModal<ui::TextEditor>([](ui::TextEditor& t) {
            t.editor()->setPlainText("ooKey.smark.caption = '主管';\nooKey.costmk.visible = false;\n");
            t.save();
        });
        a.okClick();
    });
    EXPECT_EQ(s.lastText(), "請按確定鈕開始編譯程式!");
    // The next opening runs the new text.
    Usermark w;
    w.show();
    EXPECT_EQ(w.smark->text(), "主管");
    EXPECT_FALSE(w.costmk->isVisible());
    core::globals()._xloginsmark = 0;
}

TEST(Accounts, KeyboardButtonWorksOnTheFieldThatHadTheFocus) {
    Site s;
    addStaff("S01", "王小明");
    Usermark w;
    w.pickStaff = [] { return QString("S01"); };
    w.show();
    w.activateWindow();
    QApplication::processEvents();
    std::vector<ui::KeyboardCall> calls;
    ui::setKeyboardRunner([&](const ui::KeyboardCall& c) {
        calls.push_back(c);
        return std::optional<db::Value>(db::Value(int64_t{3}));
    });
    w.keyboardBtn->click();  // browsing: nothing
    EXPECT_TRUE(calls.empty());
    w.bar->button("newbtn")->click();
    w.prtno->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w.pobjname, "Form1.prtno");
    EXPECT_EQ(w.pobjlabel, "出單機編號");
    EXPECT_EQ(w.pdatatype, "N");
    w.keyboardBtn->click();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(w.prtno->value(), 3);
    w.password->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w.pobjname, "Form1.password");
    ui::setKeyboardRunner([&](const ui::KeyboardCall& c) {
        calls.push_back(c);
        return std::optional<db::Value>(db::Value("pw-9"));
    });
    w.keyboardBtn->click();
    EXPECT_TRUE(calls.back().masked);
    EXPECT_EQ(w.password->text(), "pw-9");
    ui::setKeyboardRunner({});
    w.bar->button("abortbtn")->click();
}

}  // namespace

namespace {

TEST(Screens, LoginFirstAccountAndAccountsAt1024x768) {
    Site s;
    addStaff("S01", "王小明");
    const auto out = hdtest::binDir().parent_path();
    Getpass login(1024, 768, {});
    login.show();
    login.grab().save(QString::fromStdString((out / "login-window.png").string()));
    FirstAccount first;
    first.resize(1024, 768);
    first.show();
    first.grab().save(QString::fromStdString((out / "first-account.png").string()));
    Usermark accounts;
    accounts.resize(1024, 768);
    accounts.show();
    QApplication::processEvents();
    QImage shot = accounts.grab().toImage();
    EXPECT_EQ(shot.width(), 1024);
    shot.save(QString::fromStdString((out / "accounts-window.png").string()));
}

}  // namespace
