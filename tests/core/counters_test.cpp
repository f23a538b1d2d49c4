// Document-number counters on a real data file, and several stations taking at once.
#include "core/counters.h"
#include "platform/text/cp950.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <functional>
#include <set>
#include <vector>

#include "core/globals.h"
#include "core/init.h"
#include "schema/schema.h"
#include "site.h"
#include "support/child_processes.h"
#include "support/tempdir.h"

using namespace hd;
using namespace hd::core;

namespace {

// Each helper opens its own session on the shared data and lets it go on return, so no helper
// keeps a cursor between two counter calls.
struct Site : hdtest::StartedSite {
    // An empty table reads "<no row>" and a row with a blank field reads "", so a test can tell
    // whether a call appended a row or left the table alone.
    std::string stored(const char* table, const char* field) {
        db::DataSession s(*globals().data);
        db::Cursor& c = s.use(table);
        return c.eof() ? "<no row>" : c.str(field);
    }
    // Appends only when the table is empty. Later calls write into the row already there, so
    // several counters of SEQNO can be set up one after another.
    void store(const char* table, const char* field, const std::string& v) {
        db::DataSession s(*globals().data);
        db::Cursor& c = s.use(table);
        if (c.eof()) c.appendBlank();
        c.replace(field, db::Value(v));
    }
    void addSale(const std::string& no) {
        db::DataSession s(*globals().data);
        db::Cursor& c = s.use("OUTP");
        c.appendBlank();
        c.replace("tradeno", db::Value(no));
    }
};

// The fourth argument picks the action: '0' peeks at the next number, '1' takes it, '2' gives back
// the number passed after it. The steps build on one another, so their order matters.
TEST(Counters, OneRowPeekTakeAndGiveBack) {
    Site s;
    EXPECT_EQ(getbotno("SEQNO", "ctmseqno", "A", '0').number, "A00001");
    EXPECT_EQ(s.stored("SEQNO", "ctmseqno"), "");  // a peek leaves one blank row
    EXPECT_EQ(getbotno("SEQNO", "ctmseqno", "A", '1').number, "A00001");
    EXPECT_EQ(getbotno("SEQNO", "ctmseqno", "A", '1').number, "A00002");
    EXPECT_EQ(getbotno("SEQNO", "ctmseqno", "A", '0').number, "A00003");
    EXPECT_EQ(getbotno("SEQNO", "ctmseqno", "A", '2', "A00001").number, "A00003");  // not the last: nothing
    // Giving back the last number, 2, moves the counter down to 1 and returns the number it now
    // stands at, not the next free one. The take below therefore hands out A00002 a second time.
    EXPECT_EQ(getbotno("SEQNO", "ctmseqno", "A", '2', "A00002").number, "A00001");
    EXPECT_EQ(getbotno("SEQNO", "ctmseqno", "A", '1').number, "A00002");
    // A changed head goes on with the same digits.
    s.store("SEQNO", "supseqno", "A00041");
    EXPECT_EQ(getbotno("SEQNO", "supseqno", "B", '1').number, "B00042");
    // Unreadable digits count as 0.
    s.store("SEQNO", "inpseqno", "Xabc");
    EXPECT_EQ(getbotno("SEQNO", "inpseqno", "P", '1').number, "P00001");
    // getbotnom pads to seven digits after the head where getbotno pads to five.
    EXPECT_EQ(getbotnom("SEQNO", "preoseqno", "PR", '1').number, "PR0000001");
    EXPECT_EQ(getbotno("HKSEQNO", "tickseqno", "T", '1').number, "T00001");
}

// The sale is the witness. Had the take committed the caller's transaction, the rollback would
// come too late and the sale would still be in OUTP.
TEST(Counters, ATakeInsideACallersTransactionLeavesItOpen) {
    Site s;
    db::Database& data = *globals().data;
    ASSERT_TRUE(data.begin());
    s.addSale("A000000001");
    EXPECT_EQ(getbotno("SEQNO", "ctmseqno", "A", '1').number, "A00001");
    EXPECT_EQ(data.depth(), 1);  // still the caller's
    data.rollback();
    EXPECT_EQ(s.stored("OUTP", "tradeno"), "<no row>");
}

TEST(Counters, AFailureUnderTheLockReleasesIt) {
    Site s;
    s.store("SEQNO", "ctmseqno", "A00007");
    db::Database& data = *globals().data;
    // The counter row cannot be written (a damaged table would refuse so).
    data.execute("CREATE TRIGGER seqno_refuses BEFORE UPDATE ON \"SEQNO\" BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // A00007 is the number the counter stands at, so '2' really has to write the row. Any other
    // number would give nothing back, meet no trigger and throw nothing.
    for (char type : {'1', '2'}) {
        EXPECT_THROW(getbotno("SEQNO", "ctmseqno", "A", type, "A00007").number, db::DbError);
        EXPECT_EQ(data.depth(), 0) << "the write lock went with the failure";
    }
    data.execute("DROP TRIGGER seqno_refuses");
    data.execute("CREATE TRIGGER oseqno_refuses BEFORE INSERT ON \"OSEQNO\" BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // OSEQNO has no row for this day yet, so the take has to insert one. That is why this trigger
    // stands on INSERT and the one before on UPDATE.
    EXPECT_THROW(getbotn("OSEQNO", "seqno", "", '1', "", "20240507", 2, '0').number, db::DbError);
    EXPECT_EQ(data.depth(), 0);
    // Another station can take the lock at once.
    auto other = db::Database::open(data.path(), schema::catalogue());
    // With a short attempt, a lock left behind shows at once as a failed begin().
    other->setLockAttemptMs(50);
    ASSERT_TRUE(other->begin());
    other->rollback();
    // Still the number after 7: neither failed call moved the counter.
    EXPECT_EQ(getbotno("SEQNO", "ctmseqno", "A", '1').number, "A00008");
}

// Makes the other station's counter row while this one waits for the lock.
struct RowWhileWaiting : hdtest::ScriptedDrawer {
    // Set once the second connection has its transaction open; while null, questions go straight
    // to the scripted answers.
    db::Database* other = nullptr;
    int ask(const MsgRequest& r) override {
        // The commit brings the depth back to 0, so the row is inserted at the first question
        // only, however many follow.
        if (other && other->depth() > 0) {
            other->execute("INSERT INTO \"SEQNO\" (\"ctmseqno\") VALUES ('A00041')");
            other->commit();
        }
        return ScriptedDrawer::ask(r);
    }
};

// The table is empty when the take begins, and holds A00041 by the time it gets the lock. A take
// that trusted its first look would append a second row and return A00001; reading again under the
// lock gives 41 + 1 = 42 in the one row.
TEST(Counters, TheFirstTakeOnANewFileLooksAgainUnderTheLock) {
    hdtest::TempDir dir;
    setDataCatalogue(&schema::catalogue());
    RowWhileWaiting drawer;
    ASSERT_TRUE(Init1(dir.path(), Program::Hourdesk, &hd::ui::showOutcome).ok);
    db::Database& data = *globals().data;
    auto other = db::Database::open(data.path(), schema::catalogue());
    ASSERT_TRUE(other->begin());  // the other station is first on the empty counter table
    drawer.other = other.get();
    // The other connection lets go only when the drawer is asked, so the attempt must run out
    // before the take can go on.
    data.setLockAttemptMs(50);
    EXPECT_EQ(getbotno("SEQNO", "ctmseqno", "A", '1').number, "A00042");
    EXPECT_FALSE(drawer.asked.empty());  // it did wait
    long long rows = -1;
    data.query("SELECT COUNT(*) FROM \"SEQNO\"", {}, [&](const db::RowReader& r) {
        rows = r.int64(0);
        return false;
    });
    EXPECT_EQ(rows, 1) << "one counter row, not one for each station";
    Init0();
}

TEST(Counters, FullCounterGivesNoNumberAndSaysWhyToItsCaller) {
    Site s;
    s.store("SEQNO", "ctmseqno", "A99998");
    EXPECT_EQ(getbotno("SEQNO", "ctmseqno", "A", '1').number, "A99999");
    s.store("SEQNO", "preoseqno", "PR9999999");
    // Eight digits of date, then the two-digit count at its highest, 99.
    s.store("OSEQNO", "seqno", "2024050799");
    // The limit named in each message follows from the digit width: 99999 for five, 9999999 for
    // seven, 99 for two.
    const Outcome fiveDigits = Outcome::warning("單據編號(ctmseqno)已達上限99999,無法再取號,請調整編號設定");
    const Outcome sevenDigits =
        Outcome::warning("單據編號(preoseqno)已達上限9999999,無法再取號,請調整編號設定");
    const Outcome daily = Outcome::warning("單據編號(seqno)已達上限99,無法再取號,請調整編號設定");
    db::Database& data = *globals().data;
    struct Case {
        const char* what;
        // Held as a function so that the call runs inside the transaction the loop opens, not
        // while the list is built.
        std::function<Counted()> count;
        Outcome said;
    };
    const std::vector<Case> cases = {
        {"peek", [] { return getbotno("SEQNO", "ctmseqno", "A", '0'); }, fiveDigits},
        {"take", [] { return getbotno("SEQNO", "ctmseqno", "A", '1'); }, fiveDigits},
        {"seven digits", [] { return getbotnom("SEQNO", "preoseqno", "PR", '1'); }, sevenDigits},
        // A daily counter at 99 does not run into the next day.
        {"period", [] { return getbotn("OSEQNO", "seqno", "", '1', "", "20240507", 2, '0'); }, daily},
        {"period peek", [] { return getbotn("OSEQNO", "seqno", "", '0', "", "20240507", 2, '0'); }, daily},
        {"no such field", [] { return getbotno("SEQNO", "nosuchseqno", "A", '1'); },
         Outcome::warning("計數檔 SEQNO 無欄位 nosuchseqno")},
        {"no such field, period", [] { return getbotn("OSEQNO", "noseqno", "", '1', "", "20240507", 2, '0'); },
         Outcome::warning("計數檔 OSEQNO 無欄位 noseqno")},
        {"no such field, short code",
         [] { return getbotnom2("SEQNO", "nosuchseqno", "ZX", '1', "", "OUTP", "tradeno"); },
         Outcome::warning("計數檔 SEQNO 無欄位 nosuchseqno")},
        {"no such document field",
         [] { return getbotnom2("SEQNO", "outseqno", "ZX", '1', "", "OUTP", "nosuchno"); },
         Outcome::warning("資料表 OUTP 無欄位 nosuchno")},
        {"no such table", [] { return getbotno("NOSUCHSEQNO", "ctmseqno", "A", '1'); },
         Outcome::warning("找不到檔案(NOSUCHSEQNO)")},
    };
    for (const Case& c : cases) {
        // Taken inside a caller's save, as most documents do: nothing is said while its lock stands.
        ASSERT_TRUE(data.begin());
        const Counted n = c.count();
        // A refused number must leave the caller's transaction as it was, for the caller to end;
        // the reason travels back in the result.
        EXPECT_EQ(data.depth(), 1) << c.what;
        data.rollback();
        EXPECT_FALSE(n) << c.what;
        EXPECT_EQ(n.number, "") << c.what;
        EXPECT_EQ(n.said, c.said) << c.what;
    }
    EXPECT_TRUE(s.drawer.asked.empty()) << "the counters show no box of their own";
    EXPECT_EQ(s.stored("SEQNO", "ctmseqno"), "A99999");
    EXPECT_EQ(s.stored("SEQNO", "preoseqno"), "PR9999999");
    // Another period has its own count, so the full 7 May does not hold up 8 May, which starts at
    // 01.
    const Counted nextDay = getbotn("OSEQNO", "seqno", "", '1', "", "20240508", 2, '0');
    EXPECT_EQ(nextDay.number, "2024050801");
    EXPECT_FALSE(nextDay.said);
}

TEST(Counters, ATableAnotherStationHoldsOnItsOwnIsNotWaitedFor) {
    Site s;
    QProcess other;
    other.start(QString::fromStdString((hdtest::binDir() / "counter_child").string()),
                {QString::fromStdString(s.dir.path().string()), "hold"});
    // The child prints "ready" after it has the table to itself, so the take below is sure to meet
    // the hold.
    ASSERT_TRUE(other.waitForReadyRead(30000));
    db::Database& data = *globals().data;
    ASSERT_TRUE(data.begin());  // the caller's save holds its lock: no question may wait on the user
    const Counted n = getbotno("SEQNO", "ctmseqno", "A", '1');
    EXPECT_EQ(data.depth(), 1);
    data.rollback();
    other.kill();
    other.waitForFinished(10000);
    EXPECT_FALSE(n);
    EXPECT_EQ(n.said.kind, Outcome::Kind::Warning);
    // rfind from position 0 can match only at the start, so this compares the beginning of the
    // message and leaves the rest open.
    EXPECT_EQ(n.said.message.rfind("檔案使用中(SEQNO):", 0), 0u) << n.said.message;
    EXPECT_TRUE(s.drawer.asked.empty());
}

// Expected numbers run 100, 101, 103, 106: the step grows by one at each number found in OUTP.
// From 99, 100 and 101 are in use, so the peek gives 103, passing over 102 though it is free. Once
// 103 is sold, the take goes on to 106.
TEST(Counters, ShortCodeSkipsNumbersInUse) {
    Site s;
    s.store("SEQNO", "outseqno", "ZX0000099");
    for (const char* no : {"ZX0000100", "ZX0000101"}) s.addSale(no);
    EXPECT_EQ(getbotnom2("SEQNO", "outseqno", "ZX", '0', "", "OUTP", "tradeno").number, "ZX0000103");
    // The peek searched past numbers in use but stored nothing, so the take below starts from 99
    // again.
    EXPECT_EQ(s.stored("SEQNO", "outseqno"), "ZX0000099");
    s.addSale("ZX0000103");
    EXPECT_EQ(getbotnom2("SEQNO", "outseqno", "ZX", '1', "", "OUTP", "tradeno").number, "ZX0000106");
    EXPECT_EQ(s.stored("SEQNO", "outseqno"), "ZX0000106");
}

TEST(Counters, PeriodCounters) {
    Site s;
    Date d = *Date::fromYmd(2024, 5, 7);
    struct Case {
        char mode;
        bool roc;
        std::string prefix;
    };
    // With roc the year counts from 1911: 2024 becomes 113, written 0113 in the daily prefix, and
    // its last two digits, 13, in the monthly one.
    for (const Case& c : {Case{'2', false, "20240507"}, Case{'2', true, "01130507"}, Case{'3', false, "2405"},
                          Case{'3', true, "1305"}})
        EXPECT_EQ(periodPrefix(d, c.mode, c.roc), c.prefix);
    EXPECT_EQ(getbotn("OSEQNO", "seqno", "", '0', "", "20240507", 2, '0').number, "2024050701");
    EXPECT_EQ(s.stored("OSEQNO", "seqno"), "<no row>");  // a peek appends nothing
    EXPECT_EQ(getbotn("OSEQNO", "seqno", "", '1', "", "20240507", 2, '0').number, "2024050701");
    EXPECT_EQ(getbotn("OSEQNO", "seqno", "", '1', "", "20240507", 2, '0').number, "2024050702");
    EXPECT_EQ(getbotn("ISEQNO", "seqno", "B", '1', "", "2405", 4, '1').number, "B24050001");
    EXPECT_EQ(getbotn("ISEQNO", "seqno", "B", '1', "", "2405", 4, '1').number, "B24050002");
    // The counter stands at 0002, so this give-back takes it down to 0001.
    EXPECT_EQ(getbotn("ISEQNO", "seqno", "B", '2', "B24050002", "2405", 4, '1').number, "B24050001");
    // 0007 is not the last number, so nothing changes and the next free number, 0002, comes back.
    EXPECT_EQ(getbotn("ISEQNO", "seqno", "B", '2', "B24050007", "2405", 4, '1').number, "B24050002");
    EXPECT_EQ(getbotn("ISEQNO", "seqno", "B", '1', "", "2406", 4, '1').number,
              "B24060001");  // a new period row
}

TEST(Counters, FourStationsTakeDistinctNumbers) {
    hdtest::TempDir dir;
    {
        // This first start makes the file and closes it again before the children run, so they
        // compete for numbers and not for creating it.
        hdtest::ScriptedDrawer d;
        setDataCatalogue(&schema::catalogue());
        // the folder and its data file
        ASSERT_TRUE(Init1(dir.path(), Program::Hourdesk, &hd::ui::showOutcome).ok);
        Init0();
    }
    const QStringList args{QString::fromStdString(dir.path().string()), "250"};
    const std::vector<std::string> lines = hdtest::runAtOnce("counter_child", {args, args, args, args});
    const std::set<std::string> seen(lines.begin(), lines.end());
    const size_t total = lines.size();
    EXPECT_EQ(total, 1000u);
    EXPECT_EQ(seen.size(), 1000u);
    // Zero padding makes text order the same as number order, so this is the highest number taken.
    // A thousand distinct numbers ending at 1000 leave no gap.
    EXPECT_EQ(*seen.rbegin(), "A01000");
}

}  // namespace

#include "core/flagreport.h"
#include "ui/forms/show_outcome.h"

namespace {

// "INIT" remembers the flag strings as they stand and "COMP" lists what differs since, as
// position:old/new. A later "INIT" sets a new starting point, so earlier changes drop out of the
// next list.
TEST(FlagReport, ListsChangedPositions) {
    Outcome told;
    const Tell said = [&](const Outcome& o) {
        told = o;
        return 0;
    };
    resetGlobals();
    Globals& g = globals();
    EXPECT_EQ(chksysMark("INIT", said), "INIT");
    g.flags.setNmark("", 104, 1, "1");
    g.flags.setNmark("5", 178, 1, "1");
    EXPECT_EQ(chksysMark("COMP", said), "<參 > 104: /1,<參5> 178:0/1,");
    // A string that grew notes its lengths and reads '^' past the old end.
    chksysMark("INIT", said);
    g.flags.setText("", g.flags.text("") + "X");
    EXPECT_EQ(chksysMark("COMP", said), "<參 >原長:500新長:501, 501:^/X,");
    // Lists of differences are returned, not told; the callback has not been used so far.
    EXPECT_FALSE(told);
    // Said with string 1 position 107 '!', "no change" when nothing differs.
    g.flags.setNmark("", 107, 1, "!");
    chksysMark("INIT", said);
    EXPECT_EQ(chksysMark("COMP", said), "參數無異動");
    EXPECT_EQ(told, Outcome::info("參數無異動"));
    // An argument that is neither of the two words gives back "INIT".
    EXPECT_EQ(chksysMark("other", said), "INIT");
}

// A Chinese character takes two bytes in code page 950, so it fills two positions and must be
// compared and listed whole, at the first of them.
TEST(FlagReport, PositionsCountCodePage950Places) {
    const Tell said = [](const Outcome&) { return 0; };
    resetGlobals();
    Globals& g = globals();
    g.flags.setNmark("", 1, 4, "中文");  // two characters, four places
    g.flags.setNmark("5", 10, 2, "甲");
    chksysMark("INIT", said);
    g.flags.setNmark("", 104, 1, "1");
    g.flags.setNmark("", 31, 2, "乙");   // a two-place character over two blanks: listed once
    g.flags.setNmark("5", 10, 2, "丙");  // one two-place character for another
    // Two one-place characters, unlike the pair above, are listed one by one, at 12 and 13.
    g.flags.setNmark("5", 12, 2, "ab");
    EXPECT_EQ(chksysMark("COMP", said), "<參 >  31: /乙, 104: /1,<參5>  10:甲/丙,  12:0/a,  13:0/b,");
    // Lengths in places too.
    chksysMark("INIT", said);
    // The flag text is extended in code page 950 bytes, hence the conversion: one character adds
    // two places, 500 to 502, and is listed once, at 501.
    g.flags.setText("", g.flags.text("") + cp950::toCp950("字"));
    EXPECT_EQ(chksysMark("COMP", said), "<參 >原長:500新長:502, 501:^/字,");
}

}  // namespace
