// The login window, the first account and the company data window, offscreen.
#include <gtest/gtest.h>

#include <QApplication>

#include "../core/site.h"
#include "core/accounts.h"
#include "core/globals.h"
#include "core/handover.h"
#include "core/init.h"
#include "schema/schema.h"
#include "settings/first_account.h"
#include "settings/getpass.h"
#include "settings/settitle.h"
#include "platform/text/cp950.h"
#include "support/tempdir.h"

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
    hooks.funhk = [&](int, int) { ++menus; };
    hooks.output4 = [&](int, int) { ++cashiers; };
    Getpass w(1024, 768, hooks);
    w.show();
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
    EXPECT_EQ(core::globals()._xnowuser, "S01       ");
    EXPECT_EQ(core::globals()._xfunchklist, std::string(33, '0'));
    EXPECT_TRUE(w.password()->text().isEmpty());
    EXPECT_TRUE(w.account()->text().isEmpty());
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
    // Without the keyboard and the shift picker the window says so.
    press(w, "Image2");
    EXPECT_EQ(s.lastText(), "螢幕鍵盤尚未建置");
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
    LoginHooks hooks;
    hooks.backup7 = [&] {
        ++backups;
        return false;  // the backup drive is missing: the exit goes on
    };
    Getpass w(1024, 768, hooks);
    bool exited = false;
    QObject::connect(&w, &Getpass::exitRequested, [&] { exited = true; });
    s.drawer.answers = {core::kYes};
    press(w, "Shape1");
    EXPECT_TRUE(exited);
    EXPECT_EQ(backups, 1);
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
    EXPECT_EQ(QString::fromStdString(core::globals()._xtitle).size(), 60);  // kept at its whole width
    core::Init0();
    ASSERT_TRUE(core::Init1(s.dir.path(), core::Program::Hourdesk).ok);
    EXPECT_EQ(std::string(hd::cp950::rtrim(core::globals()._xtitle)), "示範遊樂館");
    EXPECT_EQ(std::string(hd::cp950::rtrim(core::globals()._xtel)), "02-1234-5678");
    // Cancel changes nothing.
    Settitle w;
    w.fields[0]->setText("changed");
    w.cancelClick();
    EXPECT_EQ(std::string(hd::cp950::rtrim(core::globals()._xtitle)), "示範遊樂館");
}

}  // namespace

#include "core/rights.h"
#include "settings/usermark.h"
#include "ui/forms/cmdmenu.h"
#include "ui/controls/controls.h"

namespace {

void addStaff(const char* no, const char* name) {
    db::DataSession s(*core::globals().data);
    db::Cursor& c = s.use("SALES");
    c.appendBlank();
    c.replace("salesno", db::Value(no));
    c.replace("salesname", db::Value(name));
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

TEST(Accounts, SearchGoesToTheFirstAccountBeginningWithTheCode) {
    Site s;
    addStaff("S01", "甲");
    addStaff("S02", "乙");
    addStaff("T01", "丙");
    {
        db::DataSession ss(*core::globals().data);
        db::Cursor& u = ss.use("USERMARK");
        for (const char* no : {"S01", "S02", "T01"}) {
            u.appendBlank();
            u.replace("logno", db::Value(no));
            u.replace("logid", db::Value(core::hashPassword("x")));
        }
    }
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

TEST(Accounts, AdjustWindowEditsTheSiteScriptOrSaysItIsMissing) {
    Site s;
    ScrUsermark w;
    QString edited;
    w.editor = [&](const QString& p) {
        edited = p;
        return true;
    };
    w.okClick();
    EXPECT_EQ(s.lastText().rfind("欄位名稱調整檔(", 0), 0u);
    EXPECT_TRUE(edited.isEmpty());
    std::ofstream(core::globals().workDir / "prg" / "scr_usermark") << "// labels\n";
    w.okClick();
    EXPECT_TRUE(edited.endsWith("prg/scr_usermark"));
    EXPECT_EQ(s.lastText(), "請按確定鈕開始編譯程式!");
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
