// Passwords, the login check, front-desk rights and the account save rules.
#include <gtest/gtest.h>

#include "core/accounts.h"
#include "core/globals.h"
#include "core/init.h"
#include "core/rights.h"
#include "schema/schema.h"
#include "site.h"
#include "support/tempdir.h"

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
    EXPECT_FALSE(checkRight(FunRight::Discount));
    EXPECT_EQ(s.drawer.asked.back().text, "目前帳號無使用此功能的權限,請洽系統管理員");
    EXPECT_TRUE(checkRight(FunRight::Members));
    // A failed login changes nothing of the signed-in user.
    pw = "wrong";
    login(s.data(), "B02", pw, "");
    EXPECT_EQ(g._xnowuser, "A01       ");
    EXPECT_EQ(g._xschno, "晚班");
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
    EXPECT_NE(accountProblem(s.data(), "  ", false), "");
    EXPECT_NE(accountProblem(s.data(), "S01", true), "");
    EXPECT_NE(accountProblem(s.data(), "S99", false), "");
    EXPECT_EQ(accountProblem(s.data(), "S01", false), "");
}

}  // namespace
