// The staff confirmation keypads and the shift change keypad, on a real data file with hashed
// accounts, pressed by their keys.
#include "staff/chklogin.h"

#include <QKeyEvent>
#include <QPushButton>

#include "core/globals.h"
#include "core/signin_guard.h"
#include "staff/pickers.h"
#include "staff/windows.h"
#include "staff_site.h"
#include "ui/controls/controls.h"
#include "ui/grids/showgrid.h"

using namespace hd;
using namespace hd::staff;
using hdtest::onModalWhere;

namespace {

void press(Chklogin2& w, const char* name) {
    auto* b = w.findChild<QPushButton*>(name);
    ASSERT_TRUE(b) << name;
    b->click();
}

void enter(QWidget* box) {
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(box, &down);
}

struct Accounts : hdtest::StaffSite {
    Accounts() {
        account("S01", "abc123", 1);
        account("C01", "pw", 0);
        account("ABCDEFGHIJ", "x", 0);
        account("L01", "abcdefghijklmnopqrst", 0);
        account("P01", "plain", 1, false);  // a password kept as typed: never a match
        account("B01", "", 1, false);       // a blank password: never a match either
    }
};

TEST(StaffConfirm, ChecksAsOneTable) {
    Accounts site;
    struct Case {
        PadKind kind;
        const char *account, *password;
        bool ok;
        const char* answer;
        int smark;
        bool secret;
    };
    const Case cases[] = {
        {PadKind::Chklogin2, "S01", "abc123", true, "S01       ", 1, true},
        {PadKind::Chklogin2, "s01", "abc123", false, "", 0, false},                // case counts
        {PadKind::Chklogin2, " S01", "abc123", false, "", 0, false},               // a leading blank counts
        {PadKind::Chklogin2, "S01   ", "abc123   ", true, "S01       ", 1, true},  // trailing blanks do not
        {PadKind::Chklogin2, "ABCDEFGHIJKL", "x", true, "ABCDEFGHIJ", 0, true},    // cut to 10
        {PadKind::Chklogin2, "L01", "abcdefghijklmnopqrstXYZ", true, "L01       ", 0, true},  // cut to 20
        {PadKind::Chklogin2, "S01", "abc124", false, "", 0, false},
        {PadKind::Chklogin2, "P01", "plain", false, "", 0, false},
        {PadKind::Chklogin2, "B01", "", false, "", 0, false},
        {PadKind::Chklogin2, "", "", false, "", 0, false},
        {PadKind::Chklogin3, "C01", "", true, "C01       ", 0, false},
        {PadKind::Chklogin3, "S01", "", true, "S01       ", 1, false},  // identified, no manager yet
        {PadKind::Chklogin3, "X99", "", false, "", 0, false},
        {PadKind::Chklogin3, "7319", "", false, "", 0, false},  // the bootstrap code only without accounts
        {PadKind::Class2, "C01", "pw", true, "C01       ", 0, true},
        {PadKind::Class2, "C01", "p", false, "", 0, false},
    };
    core::globals()._xloginsmark = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.account) + "/" + c.password);
        auto r = checkStaff(site.db(), c.kind, QString::fromUtf8(c.account), QString::fromUtf8(c.password));
        EXPECT_EQ(r.verdict == StaffCheck::Confirmed, c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(r.who.account.toStdString(), c.answer);
        EXPECT_EQ(r.who.smark, c.smark);
        EXPECT_EQ(r.who.secretGiven, c.secret);
        EXPECT_EQ(r.who.manager(), c.smark == 1 && c.secret);
    }

    // Every row deleted: only the bootstrap code, in both boxes of chklogin2; class2 none.
    site.db().execute("UPDATE \"USERMARK\" SET \"_del\" = 1");
    const Case boot[] = {
        {PadKind::Chklogin3, "7319", "", true, "7319", 1, false},
        {PadKind::Chklogin3, " 7319 ", "", true, "7319", 1, false},
        {PadKind::Chklogin2, "7319", "7319", true, "7319", 1, true},
        {PadKind::Chklogin2, "7319", "", false, "", 0, false},
        {PadKind::Chklogin2, "", "7319", false, "", 0, false},
        {PadKind::Chklogin2, "S01", "abc123", false, "", 0, false},
        {PadKind::Class2, "7319", "7319", false, "", 0, false},
    };
    for (const Case& c : boot) {
        SCOPED_TRACE(std::string("boot ") + c.account + "/" + c.password);
        auto r = checkStaff(site.db(), c.kind, QString::fromUtf8(c.account), QString::fromUtf8(c.password));
        EXPECT_EQ(r.verdict == StaffCheck::Confirmed, c.ok);
        if (c.ok) {
            EXPECT_EQ(r.who.account.toStdString(), c.answer);
        }
    }
    EXPECT_EQ(core::globals()._xloginsmark, 1);  // no check touches the signed-in user's flag
}

// A manager's password guessed on the keypad: from the third refusal in a row the keypad makes the
// account wait, unchecked; each refusal is an audit row; once confirmed the count is gone.
TEST(StaffConfirm, RefusalsInARowMakeTheKeypadWait) {
    Accounts site;
    hdtest::SignInClock clock;
    long long& now = clock.now;
    core::globals().flags.setNmark("", 104, 1, "1");
    Chklogin2 w(PadKind::Chklogin2);
    w.show();
    w.accountBox->setText("S01");
    for (int i = 0; i < 3; ++i) {
        w.passwordBox->setText("guess");
        press(w, "okbtn");
        EXPECT_EQ(site.lastText(), "無法通過驗證") << i;
    }
    w.passwordBox->setText("abc123");
    press(w, "okbtn");
    EXPECT_EQ(site.lastText(), "此帳號登入失敗次數過多,請於 1 秒後再試");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(checkStaff(site.db(), PadKind::Chklogin3, "S01", "").verdict, StaffCheck::Slowed);
    EXPECT_EQ(
        hdtest::scalar(*core::globals().free,
                       "SELECT COUNT(*) FROM SYSZDLOG WHERE cmdname = '登入失敗' AND tradeno = 'S01' AND "
                       "sysname = '人員刷卡確認視窗'"),
        3);
    now += 1000;
    press(w, "okbtn");
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.answer().manager());
    EXPECT_EQ(core::signInWait("S01"), 0);
}

TEST(StaffConfirm, TheKeypadTypesByItsKeysAndOnlyItsOkConfirms) {
    Accounts site;
    site.account("B01X", "123", 1);
    core::globals()._xloginsmark = 0;  // a cashier signed in
    Chklogin2 w(PadKind::Chklogin2);
    w.show();
    EXPECT_EQ(w.prompt->text(), "人員帳號");
    EXPECT_EQ(w.accountBox->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(w.passwordBox->echoMode(), QLineEdit::Password);
    // "B01X": the letter key after A+, the digits, then the letter key stepped on to X.
    press(w, "keyup");  // nothing to step yet
    EXPECT_EQ(w.letter(), QChar('A'));
    press(w, "keyletter");
    press(w, "keyup");
    EXPECT_EQ(w.findChild<QPushButton*>("keyletter")->text(), "B");
    press(w, "key0");
    press(w, "key1");
    press(w, "keyletter");
    for (int i = 0; i < 22; ++i) press(w, "keyup");
    EXPECT_EQ(w.accountBox->text(), "B01X");
    // An Enter (a card read ends with one) moves on and confirms nothing.
    enter(w.accountBox);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.pobjname, ui::objectPath(w.passwordBox));
    EXPECT_EQ(w.prompt->text(), "人員密碼");
    press(w, "key1");
    press(w, "key2");
    press(w, "key4");
    enter(w.passwordBox);
    EXPECT_EQ(w.pobjname, ui::objectPath(w.accountBox));
    EXPECT_TRUE(w.isVisible());
    press(w, "okbtn");
    EXPECT_EQ(site.lastText(), "無法通過驗證");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.accountBox->text(), "B01X");  // a refusal keeps what was typed
    w.passwordBox->setFocus();
    w.pobjname = ui::objectPath(w.passwordBox);
    press(w, "keyback");
    press(w, "key3");
    press(w, "okbtn");
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.answer().manager());
    EXPECT_EQ(w.pkeyvalue.toString(), "B01X      ");
    EXPECT_EQ(core::globals()._xloginsmark, 0);  // the cashier is still the one signed in
    EXPECT_TRUE(w.passwordBox->text().isEmpty());

    // Cancel: 10 blanks, nobody confirmed, the signed-in manager stays a manager.
    core::globals()._xloginsmark = 1;
    Chklogin2 c(PadKind::Chklogin3);
    c.show();
    EXPECT_EQ(c.accountBox->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(c.passwordBox);
    c.accountBox->setText("S01");
    press(c, "cancelbtn");
    EXPECT_FALSE(c.answer().confirmed);
    EXPECT_EQ(c.pkeyvalue.toString(), QString(10, ' '));
    EXPECT_EQ(core::globals()._xloginsmark, 1);
}

TEST(StaffConfirm, AManagersNumberAloneIsNoManagerUntilItsPassword) {
    Accounts site;
    core::globals()._xloginsmark = 0;
    auto firstPad = [](Chklogin2& w) { return w.kind() == PadKind::Chklogin3; };
    auto lockedPad = [](Chklogin2& w) {
        return w.kind() == PadKind::Chklogin2 && !w.accountBox->isEnabled();
    };
    auto typeAccount = [](const char* a) {
        return [a](Chklogin2& w) {
            w.accountBox->setText(a);
            w.okClick();
        };
    };

    // 2/244 '0': the card read identifies; a manager then gives the password on a locked keypad.
    core::globals().flags.setNmark("2", 244, 1, "0");
    onModalWhere<Chklogin2>(firstPad, typeAccount("S01"));
    onModalWhere<Chklogin2>(lockedPad, [](Chklogin2& w) {
        EXPECT_EQ(w.accountBox->text(), "S01");
        EXPECT_EQ(w.prompt->text(), "人員密碼");
        w.passwordBox->setText("abc123");
        w.okClick();
    });
    StaffConfirm m = confirmManager();
    EXPECT_TRUE(m.manager());
    EXPECT_EQ(m.account, "S01       ");

    // The password step cancelled: the number alone confirms no manager.
    onModalWhere<Chklogin2>(firstPad, typeAccount("S01"));
    onModalWhere<Chklogin2>(lockedPad, [](Chklogin2& w) { w.cancelClick(); });
    EXPECT_FALSE(confirmManager().manager());

    // A cashier's number: no password asked, no manager.
    onModalWhere<Chklogin2>(firstPad, typeAccount("C01"));
    m = confirmManager();
    EXPECT_TRUE(m.confirmed);
    EXPECT_FALSE(m.manager());

    // 2/244 '1': account and password at once.
    core::globals().flags.setNmark("2", 244, 1, "1");
    onModalWhere<Chklogin2>([](Chklogin2& w) { return w.kind() == PadKind::Chklogin2; },
                            [](Chklogin2& w) {
                                w.accountBox->setText("S01");
                                w.passwordBox->setText("abc123");
                                w.okClick();
                            });
    EXPECT_TRUE(confirmManager().manager());
    EXPECT_EQ(core::globals()._xloginsmark, 0);
}

TEST(ShiftChange, AnswersAccountAndShiftAndTheButtonRefusesBlanks) {
    Accounts site;
    // A new system has no shift: the button and the picker say so and where one is made, and
    // nothing opens.
    EXPECT_FALSE(shiftChangeButton(nullptr, [](const QString&, const QString&) { ADD_FAILURE(); }));
    EXPECT_EQ(site.lastText(), noShiftChange().message);
    EXPECT_EQ(seekpossch(site.session()), "");
    EXPECT_EQ(site.lastText(), noShiftNotice().message);
    {
        db::DataSession s(site.db());
        db::Cursor& p = s.use("POSSCH");
        p.appendBlank();
        p.replace("schno", db::Value("000001"));
        p.replace("schname", db::Value("早班"));
    }
    Chklogin2 w(PadKind::Class2);
    w.show();
    EXPECT_TRUE(w.shiftBox);
    // The real picker: a picked name comes back with its trailing blanks to 20 places.
    hdtest::onModal<ui::SeekPicker>([](ui::SeekPicker& p) { p.choose(); });
    press(w, "schbtn");
    EXPECT_EQ(w.shiftBox->text(), QString("早班") + QString(16, ' '));
    EXPECT_EQ(w.prompt->text(), "班別");
    // A cancelled picker keeps the box.
    w.pickShift = [] { return QString(); };
    press(w, "schbtn");
    EXPECT_EQ(w.shiftBox->text().trimmed(), "早班");
    enter(w.shiftBox);
    EXPECT_EQ(w.pobjname, ui::objectPath(w.accountBox));  // account, password, shift, account
    w.accountBox->setText("C01");
    w.passwordBox->setText("pw");
    press(w, "okbtn");
    EXPECT_EQ(w.cUserno, "C01       ");
    EXPECT_EQ(w.cSchno.trimmed(), "早班");
    EXPECT_EQ(cp950::width(w.cSchno.toStdString()), 20);

    // The cashier's button: an empty shift is refused and changes nothing.
    core::globals()._xschno = "晚班";
    onModalWhere<Chklogin2>([](Chklogin2& p) { return p.kind() == PadKind::Class2; },
                            [](Chklogin2& p) {
                                p.accountBox->setText("C01");
                                p.passwordBox->setText("pw");
                                p.okClick();
                            });
    QString user, shift;
    EXPECT_FALSE(
        shiftChangeButton(nullptr, [&](const QString& u, const QString& s) { user = u, shift = s; }));
    EXPECT_EQ(site.lastText(), "請輸入正確的登入資訊或班別有誤,無法換班");
    EXPECT_EQ(core::globals()._xschno, "晚班");
    EXPECT_TRUE(user.isEmpty());
    onModalWhere<Chklogin2>([](Chklogin2& p) { return p.kind() == PadKind::Class2; },
                            [](Chklogin2& p) {
                                p.accountBox->setText("C01");
                                p.passwordBox->setText("pw");
                                p.shiftBox->setText("夜班");
                                p.okClick();
                            });
    EXPECT_TRUE(shiftChangeButton(nullptr, [&](const QString& u, const QString& s) { user = u, shift = s; }));
    EXPECT_EQ(core::globals()._xschno, "夜班");
    EXPECT_EQ(user, "C01       ");

    // No account at all: class2 has no bootstrap account; only cancel closes it.
    site.db().execute("UPDATE \"USERMARK\" SET \"_del\" = 1");
    Chklogin2 e(PadKind::Class2);
    e.show();
    e.accountBox->setText("7319");
    e.passwordBox->setText("7319");
    press(e, "okbtn");
    EXPECT_TRUE(e.isVisible());
    press(e, "cancelbtn");
    EXPECT_EQ(e.cUserno, QString(10, ' '));
    EXPECT_EQ(e.cSchno, QString(10, ' '));
}

TEST(StaffConfirm, Screenshots) {
    Accounts site;
    Chklogin2 a(PadKind::Chklogin2), b(PadKind::Chklogin3), c(PadKind::Class2);
    a.accountBox->setText("S01");
    a.passwordBox->setText("abc");
    b.accountBox->setText("S01");
    c.accountBox->setText("S01");
    c.shiftBox->setText("早班");
    hdtest::screenshot(a, "staff-chklogin2.png");
    hdtest::screenshot(b, "staff-chklogin3.png");
    hdtest::screenshot(c, "staff-class2.png");
}

}  // namespace
