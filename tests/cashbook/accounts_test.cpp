// The accounts and their quick keys without a window: the layout three to a row, the save of the
// account window with its row numbers, and the quick keys following COSTI as stored.
#include "cashbook/accounts.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "schema/schema.h"
#include "support/child_processes.h"

using namespace hd;
using namespace hd::cashbook;
using hdtest::CashSite;

namespace {

// The quick keys as stored: "code/name/member" per slot, "|" between slots, one row each.
std::vector<std::string> quickKeys(CashSite& site) {
    return site.rows(
        "SELECT itemno1 || '/' || itemname1 || '/' || ctmno1 || '|' || itemno2 || '/' || itemname2 || '/' || "
        "ctmno2 "
        "|| '|' || itemno3 || '/' || itemname3 || '/' || ctmno3, pkno FROM COSTI3 WHERE _del = 0 ORDER BY "
        "pkno");
}

TEST(QuickKeys, ThreeAccountsARowInOrder) {
    auto codes = [](const std::vector<QuickRow>& rows) {
        std::vector<std::string> out;
        for (const QuickRow& r : rows) out.push_back(r[0].itemno + "," + r[1].itemno + "," + r[2].itemno);
        return out;
    };
    std::vector<QuickKey> four = {{"A", "a", ""}, {"B", "b", ""}, {"C", "c", ""}, {"D", "d", ""}};
    EXPECT_EQ(codes(quickKeyRows(four)), (std::vector<std::string>{"A,B,C", "D,,"}));
    four.pop_back();
    EXPECT_EQ(codes(quickKeyRows(four)), (std::vector<std::string>{"A,B,C"}));
    EXPECT_TRUE(quickKeyRows({}).empty());
}

struct Accounts {
    db::DataSession s;
    int64_t pimaxno;
    explicit Accounts(db::Database& d) : s(d), pimaxno((openAccountTables(s), highestAccountKey(d))) {}
    db::Cursor& a() { return s.at(kAccounts); }
    void add(const char* code, const char* name, const char* ctm = "", bool numbered = true) {
        a().appendBlank();
        a().replace("itemno", db::Value(code));
        a().replace("itemname", db::Value(name));
        a().replace("ctmno", db::Value(ctm));
        if (numbered) a().replace("pkno", db::Value(++pimaxno));
    }
};

TEST(AccountSave, LaysTheQuickKeysOutAgainInCodeOrder) {
    CashSite site;
    site.account("B", "乙", "", 1);
    site.account("X", "刪除", "", 2);
    Accounts w(site.db());
    EXPECT_EQ(w.pimaxno, 2);
    w.add("A", "甲", "M1");
    w.add("D", "");               // a blank name: a blank face, its code still there
    w.add("C", "丙", "", false);  // numbered by the save
    w.add("C", "丙二");           // the same code twice: both kept, each with its key
    // A row whose code is blanked goes at the save, and its quick key with it.
    ASSERT_TRUE(w.a().locateEqual({{"itemno", db::Value("X")}}));
    w.a().replace("itemno", db::Value(""));
    const core::Reply r = saveAccounts(w.s, w.pimaxno);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.said.boxText(), "S存檔完畢!");
    EXPECT_EQ(site.rows("SELECT itemno, pkno FROM COSTI WHERE _del = 0 ORDER BY pkno"),
              (std::vector<std::string>{"B|1", "A|3", "D|4", "C|5", "C|6"}));
    EXPECT_EQ(w.pimaxno, 6);
    EXPECT_EQ(quickKeys(site), (std::vector<std::string>{"A/甲/M1|B/乙/|C/丙/|1", "C/丙二/|D//|//|2"}));

    // A save without a change writes the same quick keys again.
    w.s.at(kQuickKeys).requery();
    w.a().requery();
    EXPECT_TRUE(saveAccounts(w.s, w.pimaxno).ok);
    EXPECT_EQ(quickKeys(site), (std::vector<std::string>{"A/甲/M1|B/乙/|C/丙/|1", "C/丙二/|D//|//|2"}));
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM COSTI3 WHERE _del = 0"), 2);
}

TEST(AccountSave, UndoLeavesTheQuickKeysAndNoAccountsLeaveNone) {
    CashSite site;
    site.account("A", "甲", "", 1);
    {
        Accounts w(site.db());
        EXPECT_TRUE(saveAccounts(w.s, w.pimaxno).ok);
    }
    ASSERT_EQ(quickKeys(site).size(), 1u);
    Accounts w(site.db());
    w.add("B", "乙");
    w.a().revert(true);  // undo
    EXPECT_EQ(quickKeys(site).size(), 1u);
    w.a().requery();
    w.a().goTop();
    w.a().replace("itemno", db::Value(""));
    EXPECT_TRUE(saveAccounts(w.s, w.pimaxno).ok);
    EXPECT_TRUE(quickKeys(site).empty());
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM COSTI WHERE _del = 0"), 0);
}

// Another station holding the write lock: the save says so as a warning, stores nothing and keeps
// the typed rows for the next try, which stores them.
TEST(AccountSave, ARefusedLockKeepsTheTypedRowsForTheNextTry) {
    CashSite site;
    site.account("A", "甲", "", 1);
    Accounts w(site.db());
    w.add("B", "乙");
    auto other = db::Database::open(site.db().path(), hd::schema::catalogue());
    ASSERT_TRUE(other->begin());
    site.db().setLockAttemptMs(50);
    site.db().setLockWait([](const std::string&) { return false; });
    const core::Reply refused = saveAccounts(w.s, w.pimaxno);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.said, core::Outcome::warning("存檔不成功請重存!"));
    other->rollback();
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM COSTI WHERE _del = 0"), 1);
    EXPECT_TRUE(w.a().locateEqual({{"itemno", db::Value("B")}}));
    EXPECT_TRUE(saveAccounts(w.s, w.pimaxno).ok);
    EXPECT_EQ(site.rows("SELECT itemno, pkno FROM COSTI WHERE _del = 0 ORDER BY pkno"),
              (std::vector<std::string>{"A|1", "B|2"}));
    EXPECT_EQ(quickKeys(site), (std::vector<std::string>{"A/甲/|B/乙/|//|1"}));
}

// Two stations adding accounts at the same time: the second to save keeps the first's rows and
// numbers, its own new rows take numbers of their own, and the quick keys hold both.
TEST(AccountSave, AnotherStationsRowsKeepTheirNumbersAndKeys) {
    CashSite site;
    site.account("A", "甲", "", 1);
    Accounts w(site.db());
    w.add("C", "丙");                // number 2 here
    site.account("B", "乙", "", 2);  // the other station's number 2, saved first
    EXPECT_TRUE(saveAccounts(w.s, w.pimaxno).ok);
    EXPECT_EQ(site.rows("SELECT itemno, pkno FROM COSTI WHERE _del = 0 ORDER BY pkno"),
              (std::vector<std::string>{"A|1", "B|2", "C|3"}));
    EXPECT_EQ(w.pimaxno, 3);
    EXPECT_EQ(quickKeys(site), (std::vector<std::string>{"A/甲/|B/乙/|C/丙/|1"}));
    EXPECT_EQ(site.count("SELECT COUNT(DISTINCT pkno) FROM COSTI WHERE _del = 0"), 3);
}

// Three processes adding accounts at once: every row keeps a number of its own, and the quick keys
// the last save laid out hold every account.
TEST(AccountSave, ThreeProcessesNeverShareARowNumber) {
    CashSite site;
    const QString folder = QString::fromStdString(site.dir.path().string());
    const std::vector<std::string> out = hdtest::runAtOnce(
        "cashbook_child", {{folder, "accounts", "X"}, {folder, "accounts", "Y"}, {folder, "accounts", "Z"}});
    EXPECT_EQ(out, std::vector<std::string>(15, "saved"));
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM COSTI WHERE _del = 0"), 15);
    EXPECT_EQ(site.count("SELECT COUNT(DISTINCT pkno) FROM COSTI WHERE _del = 0 AND pkno > 0"), 15);
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM COSTI3 WHERE _del = 0"), 5);
}

}  // namespace
