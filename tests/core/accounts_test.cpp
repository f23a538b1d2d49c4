// Passwords, the login check, front-desk rights and the account save rules.
#include "core/accounts.h"

#include <gtest/gtest.h>

#include "core/globals.h"
#include "core/init.h"
#include "core/rights.h"
#include "core/signin_guard.h"
#include "schema/schema.h"
#include "site.h"
#include "support/tempdir.h"
#include "ui/forms/show_outcome.h"

using namespace hd;
using namespace hd::core;

namespace {

struct Site : hdtest::StartedSite {
    void addAccount(const std::string& code, const std::string& password, int smark, const std::string& refused = "") {
        db::DataSession s(data());
        db::Cursor& u = s.use("USERMARK");
        u.appendBlank();
        u.replace("logno", db::Value(code));
        u.replace("logid", db::Value(hashPassword(password)));
        u.replace("smark", db::Value(smark));
        u.replace("prtno", db::Value(2));
        u.replace("machno", db::Value("M01"));
        u.replace("costmk", db::Value(0));
        if (!refused.empty()) u.replace(refused, db::Value(1));
    }
};

TEST(Passwords, HashesAreSaltedAndChecked) {
    std::string a = hashPassword("s3cret"), b = hashPassword("s3cret");
    EXPECT_NE(a, b);  // salted
    EXPECT_EQ(a.find("s3cret"), std::string::npos);
    EXPECT_LE(a.size(), 100u);  // fits USERMARK.logid
    struct Case {
        std::string typed;
        bool ok;
    };
    for (const Case& c : {Case{"s3cret", true}, Case{"s3cret   ", true}, Case{"S3cret", false}, Case{" s3cret", false},
                          Case{"", false}, Case{"s3cre", false}})
        EXPECT_EQ(verifyPassword(c.typed, a), c.ok) << "'" << c.typed << "'";
    // Only the first twenty places count, as the password box takes.
    std::string longer = hashPassword("abcdefghijklmnopqrstXYZ");
    EXPECT_TRUE(verifyPassword("abcdefghijklmnopqrst", longer));
    // A password stored as typed, or a damaged field, never matches.
    for (const char* stored : {"s3cret", "", "pbkdf2-sha256$1$x$y", "pbkdf2-sha256$120000$$"})
        EXPECT_FALSE(verifyPassword("s3cret", stored)) << stored;
}

TEST(Login, BootstrapOnlyWhileThereIsNoAccount) {
    Site s;
    Globals& g = globals();
    std::string pw = "7319";
    EXPECT_EQ(login(s.data(), " 7319 ", pw, "早班"), LoginOutcome::Bootstrap);
    EXPECT_TRUE(pw.empty());  // wiped
    EXPECT_EQ(g._xloginsmark, 1);
    EXPECT_EQ(g._xfunchklist, std::string(33, '0'));
    EXPECT_EQ(g._xschno, "早班");
    EXPECT_TRUE(g._xnowpwd.empty());
    pw = "7318";
    EXPECT_EQ(login(s.data(), "7319", pw, ""), LoginOutcome::WrongPassword);
    pw = "7319";
    EXPECT_EQ(login(s.data(), "", pw, ""), LoginOutcome::NoAccount);

    s.addAccount("A01", "pw1", 0, "funchk17");
    pw = "7319";
    EXPECT_EQ(login(s.data(), "7319", pw, ""), LoginOutcome::NoAccount);  // gone once an account exists
}

TEST(Login, AccountsRightsAndRefusals) {
    Site s;
    Globals& g = globals();
    s.addAccount("A01", "pw1", 0, "funchk17");
    s.addAccount("B02", "Pw2", 1);
    struct Case {
        std::string code, password;
        LoginOutcome out;
    };
    for (const Case& c : {Case{"A01", "pw1", LoginOutcome::Ok}, Case{"a01", "pw1", LoginOutcome::NoAccount},
                          Case{" A01", "pw1", LoginOutcome::NoAccount}, Case{"A01", "PW1", LoginOutcome::WrongPassword},
                          Case{"A01", "", LoginOutcome::WrongPassword}, Case{"", "", LoginOutcome::NoAccount},
                          Case{"C03", "pw1", LoginOutcome::NoAccount}}) {
        std::string pw = c.password;
        EXPECT_EQ(login(s.data(), c.code, pw, ""), c.out) << "'" << c.code << "' '" << c.password << "'";
    }
    std::string pw = "pw1";
    ASSERT_EQ(login(s.data(), "A01", pw, "晚班"), LoginOutcome::Ok);
    EXPECT_EQ(g._xnowuser, "A01       ");
    EXPECT_EQ(g._xloginsmark, 0);
    EXPECT_EQ(g._xprtno, 2);
    EXPECT_EQ(g._xmachno, "M01");
    EXPECT_EQ(g._xcost, 0);
    EXPECT_EQ(getfunchk(FunRight::Discount), '1');
    EXPECT_EQ(getfunchk(FunRight::Checkout), '0');
    EXPECT_EQ(getfunchk("折扣"), '1');
    EXPECT_EQ(getfunchk("結帳"), '0');
    EXPECT_EQ(getfunchk("結帳 "), '0');
    EXPECT_EQ(getfunchk("結账"), '1');  // a name the table does not know is refused
    EXPECT_EQ(rightRefusal(FunRight::Discount), Outcome::info("目前帳號無使用此功能的權限,請洽系統管理員"));
    EXPECT_FALSE(rightRefusal(FunRight::Members));
    // A failed login changes nothing of the signed-in user.
    pw = "wrong";
    login(s.data(), "B02", pw, "");
    EXPECT_EQ(g._xnowuser, "A01       ");
    EXPECT_EQ(g._xschno, "晚班");
}

// Guessing is slowed per account at this station: from the third failure in a row the next try
// waits, longer with each failure up to 30 seconds; a try while waiting is not checked (the right
// password neither); a success clears the count; every failure is an audit row without the
// password; and a new start of the program finds the count where it was.
TEST(Login, FailuresInARowMakeTheAccountWait) {
    Site s;
    Globals& g = globals();
    hdtest::SignInClock clock;
    long long& now = clock.now;
    g.flags.setNmark("", 104, 1, "1");  // the audit log on
    s.addAccount("A01", "pw1", 0);
    s.addAccount("B02", "Pw2", 1);
    auto attempt = [&](const std::string& code, const std::string& password, Outcome* said = nullptr) {
        std::string pw = password;
        return login(s.data(), code, pw, "", said);
    };

    int before = 0;
    for (int f : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 40}) {
        const int d = signInDelaySeconds(f);
        EXPECT_GE(d, before) << f;  // it only grows
        before = d;
    }
    EXPECT_EQ(signInDelaySeconds(2), 0);
    EXPECT_EQ(signInDelaySeconds(3), 1);
    EXPECT_EQ(signInDelaySeconds(10), 30);
    EXPECT_EQ(signInDelaySeconds(40), 30);

    for (int i = 0; i < 3; ++i) EXPECT_EQ(attempt("A01", "guess"), LoginOutcome::WrongPassword) << i;
    Outcome said;
    EXPECT_EQ(attempt("A01", "pw1", &said), LoginOutcome::Slowed);  // not even checked
    EXPECT_EQ(said, Outcome::warning("此帳號登入失敗次數過多,請於 1 秒後再試"));
    EXPECT_EQ(g._xnowuser, std::string());
    EXPECT_EQ(attempt("B02", "Pw2"), LoginOutcome::Ok);  // another account is not held up
    now += 999;
    EXPECT_EQ(signInWait("A01"), 1);
    now += 1;
    EXPECT_EQ(signInWait("A01"), 0);
    // Each failure waits out the one before; from the tenth the wait stays at 30 seconds.
    for (int f = 4; f <= 11; ++f) {
        EXPECT_EQ(attempt("A01", "guess"), LoginOutcome::WrongPassword) << f;
        EXPECT_EQ(signInWait("A01"), signInDelaySeconds(f)) << f;
        now += 1000ll * signInDelaySeconds(f);
    }
    EXPECT_EQ(attempt("A01", "guess"), LoginOutcome::WrongPassword);
    EXPECT_EQ(signInWait("A01"), 30);
    // Unknown accounts are slowed the same way.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(attempt("Z99", "x"), LoginOutcome::NoAccount);
    EXPECT_EQ(attempt("Z99", "x"), LoginOutcome::Slowed);

    long long failed = -1;
    std::string marks;
    g.free->query(
        "SELECT COUNT(*), MAX(okmark), MIN(sysname), MAX(rem || okmark || transnote) FROM SYSZDLOG WHERE "
        "cmdname = '登入失敗' AND tradeno = 'A01'",
        {}, [&](const db::RowReader& r) {
            failed = r.int64(0);
            marks = r.text(1) + "|" + r.text(2) + "|" + r.text(3);
            return false;
        });
    EXPECT_EQ(failed, 12);
    EXPECT_NE(marks.find("密碼不符"), std::string::npos) << marks;
    EXPECT_NE(marks.find("系統登入處理"), std::string::npos) << marks;
    EXPECT_EQ(marks.find("guess"), std::string::npos) << marks;

    // Leaving and starting again: the station still holds the count.
    Init0();
    ASSERT_TRUE(Init1(s.dir.path(), Program::Hourdesk, &hd::ui::showOutcome).ok);
    EXPECT_EQ(signInWait("A01"), 30);
    // A clock set back makes the wait no longer than it was.
    now -= 3'600'000;
    EXPECT_EQ(signInWait("A01"), 30);
    now += 3'600'000 + 30'000;
    EXPECT_EQ(attempt("A01", "pw1"), LoginOutcome::Ok);
    EXPECT_EQ(attempt("A01", "guess"), LoginOutcome::WrongPassword);
    EXPECT_EQ(signInWait("A01"), 0);  // one failure since the success
}

TEST(Rights, TableHasThirtyThreeNamesAndCaptions) {
    const auto& t = funRights();
    EXPECT_STREQ(t[0].caption, "[01]結　　帳");
    EXPECT_STREQ(t[static_cast<int>(FunRight::AdvancedSettings) - 1].name, "進階參數");
    EXPECT_STREQ(t[static_cast<int>(FunRight::Accounts) - 1].name, "密碼建立");
    for (size_t i = 0; i < t.size(); ++i) {
        char want[8];
        std::snprintf(want, sizeof want, "[%02zu]", i + 1);
        EXPECT_EQ(std::string(t[i].caption).substr(0, 4), want) << i;
    }
}

TEST(Accounts, SaveRulesRefuseBlankCodeBlankPasswordAndStrangers) {
    Site s;
    {
        db::DataSession ss(s.data());
        db::Cursor& staff = ss.use("SALES");
        staff.appendBlank();
        staff.replace("salesno", db::Value("S01"));
    }
    struct Case {
        const char* code;
        bool passwordBlank;
        Outcome refusal;
    };
    const Case cases[] = {
        {"  ", false, Outcome::info("員工帳號不可空白,請選擇員工後再存檔", "logno")},
        {"S01", true, Outcome::info("員工密碼不可空白,請輸入密碼後再存檔", "password")},
        {"S99", false, Outcome::info("員工帳號須為已建立的員工編號", "logno")},
        {"S01", false, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(accountProblem(s.data(), c.code, c.passwordBlank), c.refusal) << c.code << c.passwordBlank;
}

}  // namespace
