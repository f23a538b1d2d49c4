// The cashier side of the customer display hand-over, on a real free-table file.
#include "core/handover.h"

#include <gtest/gtest.h>

#include <QLockFile>
#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <thread>

#include "core/free_tables.h"
#include "core/running_mark.h"
#include "fake_display.h"
#include "site.h"

using namespace hd;
using namespace hd::core;

namespace {

struct Site : hdtest::StartedSite {
    Site() { screen(true); }
    void screen(bool on) {
        globals().flags.setNmark("5", 178, 1, on ? "1" : "0");
        globals().flags.setNmark("5", 179, 1, "0");
    }
    db::Database& free() { return *globals().free; }
    bool has(const char* table) { return free().hasTable(table); }
    // The hand-over row, every field as text.
    std::map<std::string, std::string> row() {
        std::map<std::string, std::string> r;
        free().query("SELECT * FROM SCR2_DATA WHERE _del = 0 ORDER BY _recno LIMIT 1", {},
                     [&](const db::RowReader& x) {
                         for (int i = 0; i < x.columnCount(); ++i) r[x.columnName(i)] = x.text(i);
                         return false;
                     });
        return r;
    }
    long long count(const char* sql) { return hdtest::scalar(free(), sql); }
    // The display lines in table order: "pkno name qty delmark".
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        free().query(
            "SELECT pkno, goodname2, tradeqty, delmark FROM SCR2_DATAI WHERE _del = 0 ORDER BY _recno", {},
            [&](const db::RowReader& x) {
                out.push_back(x.text(0) + " " + x.text(1) + " " +
                              Decimal::fromDouble(x.real(2), 3).toString() + " " + x.text(3));
                return true;
            });
        return out;
    }
    void goods(const std::string& no, const std::string& name) {
        data().execute("INSERT INTO GOODS (goodno, goodname) VALUES (?, ?)", {no, name});
    }
};

HandoverLine line(int pkno, const std::string& goodno, const char* qty, const char* price) {
    return {pkno, goodno, "", *Decimal::parse(qty), *Decimal::parse(price), Decimal()};
}

TEST(Handover, TablesAreMadeOnlyWithTheSecondScreenAndOnlyOnce) {
    Site s;
    s.screen(false);
    EXPECT_FALSE(ensureHandover());
    EXPECT_FALSE(syncLines({}));
    EXPECT_FALSE(s.has("SCR2_DATA"));
    EXPECT_EQ(startCustomerDisplay(), DisplayStart::Off);
    stopCustomerDisplay();
    EXPECT_FALSE(s.has("SCR2_DATA"));

    s.screen(true);
    // A cashier who went straight to the sales screen: the first write makes both tables and the row.
    EXPECT_TRUE(showMember(MemberBlock{}));
    EXPECT_TRUE(s.has("SCR2_DATAI"));
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM SCR2_DATA"), 1);
    EXPECT_EQ(s.row()["autoexit"], "-1");
    // A row table without its row gets one; the lines are kept.
    s.free().execute("INSERT INTO SCR2_DATAI (pkno) VALUES (7)");
    s.free().execute("DELETE FROM SCR2_DATA");
    EXPECT_TRUE(ensureHandover());
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM SCR2_DATA"), 1);
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM SCR2_DATAI"), 1);
    // A table of an older layout is brought to the current one with its rows.
    s.free().execute("ALTER TABLE SCR2_DATAI DROP COLUMN tunitqty");
    EXPECT_TRUE(ensureHandover());
    EXPECT_TRUE(s.free().tableMatches("SCR2_DATAI"));
    EXPECT_EQ(s.lines(), std::vector<std::string>{"7  0 0"});
    // A row table from before the weighing fields gains them, its row kept.
    s.free().execute("UPDATE SCR2_DATA SET autoexit = 5");
    s.free().execute("ALTER TABLE SCR2_DATA DROP COLUMN wqty1");
    s.free().execute("ALTER TABLE SCR2_DATA DROP COLUMN wqty2");
    s.free().execute("ALTER TABLE SCR2_DATA DROP COLUMN wqty3");
    s.free().execute("ALTER TABLE SCR2_DATA DROP COLUMN wunit");
    EXPECT_TRUE(
        showWeighing("2.5 X 200=500", {Decimal(3), *Decimal::parse("0.5"), *Decimal::parse("2.5"), "斤"}));
    EXPECT_TRUE(s.free().tableMatches("SCR2_DATA"));
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM SCR2_DATA"), 1);
    EXPECT_EQ(s.row()["autoexit"], "5");
    EXPECT_EQ(s.row()["wunit"], "斤");
    EXPECT_EQ(s.row()["scr_line2"], "2.5 X 200=500");
}

TEST(Handover, LineSyncKeepsRowsByKeyAndMarksLinesNoLongerOnTheSale) {
    Site s;
    core::Globals& g = globals();
    g.flags.setNmark("", 250, 1, "0");
    g.flags.setNmark("", 251, 1, "0");
    g.flags.setNmark("", 252, 1, "0");
    s.goods("G1", "咖啡");
    s.goods("G2", "紅茶");
    LineSync sync;
    sync.lines = {line(1, "G1", "2", "150")};
    sync.current = 0;
    sync.itemcount = 1;
    sync.tamount = *Decimal::parse("300.4");
    sync.member = memberBlock("");
    ASSERT_TRUE(syncLines(sync));
    auto r = s.row();
    EXPECT_EQ(r["scr_line1"], "咖啡");
    EXPECT_EQ(r["scr_line2"], "2 X 150=300");
    EXPECT_EQ(r["itemcount"], "1");
    EXPECT_EQ(r["tamount"], "300.0");  // rounded to the amount decimals
    EXPECT_EQ(s.lines(), std::vector<std::string>{"1 咖啡 2 0"});

    // A second line appends; a changed quantity keeps the first line's row and place.
    sync.lines = {line(1, "G1", "3", "150"), line(2, "G2", "1", "45")};
    sync.current = 0;
    ASSERT_TRUE(syncLines(sync));
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 咖啡 3 0", "2 紅茶 1 0"}));
    EXPECT_EQ(s.row()["scr_line2"], "3 X 150=450");

    // The first line cancelled: marked at once; the current line is the new first line.
    sync.lines = {line(2, "G2", "1", "45")};
    sync.current = 0;
    ASSERT_TRUE(syncLines(sync));
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 咖啡 3 1", "2 紅茶 1 0"}));
    EXPECT_EQ(s.row()["scr_line1"], "紅茶");

    // The last line cancelled: empty texts, zeros, every line marked.
    sync.lines.clear();
    sync.current = -1;
    sync.itemcount = 0;
    sync.tamount = Decimal();
    ASSERT_TRUE(syncLines(sync));
    r = s.row();
    EXPECT_EQ(r["scr_line1"], "");
    EXPECT_EQ(r["scr_line2"], "");
    EXPECT_EQ(r["itemcount"], "0");
    EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 咖啡 3 1", "2 紅茶 1 1"}));

    // With decimals, a goods number the master lacks and a name too wide for its field.
    g.flags.setNmark("", 250, 1, "1");
    g.flags.setNmark("", 251, 1, "2");
    g.flags.setNmark("", 252, 1, "1");
    EXPECT_EQ(scrLine2(*Decimal::parse("1.25"), *Decimal::parse("9.99")), "1.3 X 9.99=12.5");
    sync.lines = {line(3, "NONE", "1", "10")};
    sync.lines[0].rem = std::string(60, 'r');
    sync.current = 0;
    ASSERT_TRUE(syncLines(sync));
    EXPECT_EQ(s.row()["scr_line1"], "");
    EXPECT_EQ(s.count("SELECT LENGTH(rem) FROM SCR2_DATAI WHERE pkno = 3"), 40);
}

TEST(Handover, MemberTicketPaymentAndResetsWriteTheirFieldsOnly) {
    Site s;
    core::Globals& g = globals();
    g.flags.setNmark("", 252, 1, "2");
    s.data().execute(
        "INSERT INTO CTM (ctmno, ctmname, vipno, mobtel, attention, prepay, photo01, enddate) VALUES (?, ?, "
        "?, ?, ?, ?, ?, ?)",
        {std::string("M001"), std::string("王小明"), std::string("V001"), std::string("0912345678"),
         std::string("王媽媽"), 1234.5678, std::string("jpg/m001.jpg"), std::string("2030-12-31")});
    const MemberBlock m = memberBlock("M001");
    EXPECT_EQ(m.ctmname, "王小明");
    EXPECT_EQ(m.photopath, "jpg/m001.jpg");
    EXPECT_EQ(memberBlock("NOBODY").ctmno, "");

    ASSERT_TRUE(showTicketCheckin(m, 4));
    auto r = s.row();
    EXPECT_EQ(r["isticket"], "1");
    EXPECT_EQ(r["ticktime"], "4");
    EXPECT_EQ(r["prepay"], "1234.57");
    EXPECT_EQ(r["enddate"], "2030-12-31");
    // A member search that finds nobody blanks the member but keeps the ticket fields.
    ASSERT_TRUE(showMember(MemberBlock{}));
    r = s.row();
    EXPECT_EQ(r["ctmname"], "");
    EXPECT_EQ(r["ticktime"], "4");
    ASSERT_TRUE(showCheckinMember(m));
    ASSERT_TRUE(clearTicketCheckin());
    r = s.row();
    EXPECT_EQ(r["ctmname"], "");
    EXPECT_EQ(r["isticket"], "0");

    ASSERT_TRUE(showPayment(*Decimal::parse("100.004"), *Decimal::parse("500"), *Decimal::parse("399.996")));
    r = s.row();
    EXPECT_EQ(r["tamount"], "100.0");
    EXPECT_EQ(r["cashpay"], "500.0");
    EXPECT_EQ(r["retcash"], "400.0");

    // The resets empty the row and remove the lines for good; the login exit also sets -1.
    for (auto reset : {&checkoutReset, &saleCancelled}) {
        LineSync sync;
        sync.lines = {line(1, "G", "1", "1")};
        sync.current = 0;
        sync.member = m;
        ASSERT_TRUE(syncLines(sync));
        ASSERT_TRUE(showTicketCheckin(m, 2));
        ASSERT_TRUE(reset());
        r = s.row();
        EXPECT_EQ(r["ctmname"] + r["scr_line2"] + r["ticktime"] + r["tamount"] + r["autoexit"], "00.0-1");
        EXPECT_EQ(s.count("SELECT COUNT(*) FROM SCR2_DATAI"), 0);
    }
    s.free().execute("UPDATE SCR2_DATA SET autoexit = 1");
    stopCustomerDisplay();
    EXPECT_EQ(s.row()["autoexit"], "-1");
}

TEST(Handover, AWriteRefusedByTheOtherProgramsLockIsSkippedQuietly) {
    Site s;
    ASSERT_TRUE(ensureHandover());
    auto other = db::Database::open((globals().workDir / "hdfree.db").string(), freeCatalogue());
    s.free().setLockAttemptMs(100);
    ASSERT_TRUE(other->begin());
    EXPECT_FALSE(showPayment(Decimal(1), Decimal(1), Decimal(0)));
    EXPECT_FALSE(syncLines({{line(1, "G", "1", "1")}, 0, 1, Decimal(1), std::nullopt}));
    other->rollback();
    EXPECT_TRUE(s.drawer.asked.empty());
    EXPECT_TRUE(showPayment(Decimal(1), Decimal(1), Decimal(0)));
}

using hdtest::FakeDisplay;

TEST(Handover, TheStartTrustsTheFlagOnlyWhileALiveProcessHoldsTheLock) {
    Site s;
    FakeDisplay fake(globals().workDir);
    globals().flags.setNmark("5", 231, 5, "0.1");
    const QString lockPath = QString::fromStdString(displayLockPath(globals().workDir).string());

    // Nothing runs: the row is blanked, the flag 1, the lines removed and the program started.
    ASSERT_TRUE(showPayment(Decimal(5), Decimal(5), Decimal(0)));
    s.free().execute("INSERT INTO SCR2_DATAI (pkno) VALUES (1)");
    EXPECT_EQ(startCustomerDisplay(), DisplayStart::Started);
    EXPECT_EQ(fake.launches(1), 1);
    EXPECT_EQ(s.row()["autoexit"], "1");
    EXPECT_EQ(s.row()["tamount"], "0.0");
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM SCR2_DATAI"), 0);

    // The flag says 1 but nobody holds the lock (the display was killed): started again.
    EXPECT_FALSE(displayAlive(globals().workDir));
    EXPECT_EQ(startCustomerDisplay(), DisplayStart::Started);
    EXPECT_EQ(fake.launches(2), 2);

    // A live display with the flag at 1: nothing written, nothing started.
    QLockFile held(lockPath);
    held.setStaleLockTime(0);
    ASSERT_TRUE(held.tryLock(0));
    EXPECT_TRUE(displayAlive(globals().workDir));
    ASSERT_TRUE(showPayment(Decimal(7), Decimal(7), Decimal(0)));
    EXPECT_EQ(startCustomerDisplay(), DisplayStart::Running);
    EXPECT_EQ(s.row()["tamount"], "7.0");

    // Told to stop but still there after its period: it is reset and carries on; no second one.
    stopCustomerDisplay();
    EXPECT_EQ(startCustomerDisplay(), DisplayStart::Running);
    EXPECT_EQ(s.row()["autoexit"], "1");
    EXPECT_EQ(fake.launches(2), 2);
    held.unlock();
}

TEST(Handover, SettingNumbersAndTheRefreshPeriod) {
    Site s;
    for (auto [text, n] : std::vector<std::pair<const char*, int>>{
             {"00800", 800}, {"  12x", 12}, {"", 0}, {"abc", 0}, {"-5", -5}, {"1366 ", 1366}})
        EXPECT_EQ(settingInt(text), n) << text;
    for (auto [text, ms] : std::vector<std::pair<const char*, int>>{{"00000", 1000},
                                                                    {"     ", 1000},
                                                                    {"-1   ", 1000},
                                                                    {"3    ", 3000},
                                                                    {"0.5  ", 500},
                                                                    {"abc  ", 1000},
                                                                    {"1.5s ", 1500}}) {
        globals().flags.setNmark("5", 231, 5, text);
        EXPECT_EQ(displayRefreshMs(), ms) << text;
    }
}

}  // namespace

// A display looks at the cashiers' marks while a cashier starts: a mark being made must never be
// taken for the mark of a cashier that ended (removed, or its lock stolen from its maker).
TEST(Handover, ACashierMarkBeingMadeIsNeverTakenForOneThatEnded) {
    hdtest::TempDir dir;
    std::atomic<bool> done{false};
    std::thread looker([&] {
        while (!done) (void)cashierAlive(dir.path());
    });
    int lost = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::filesystem::path path = cashierMarkPath(dir.path(), 1000 + i);
        RunningMark mark(path);
        if (!mark.held() || !std::filesystem::exists(path) || !markHeld(path)) ++lost;
    }
    done = true;
    looker.join();
    EXPECT_EQ(lost, 0);
    // A mark whose program ended is still found ended, and cleared away.
    const std::filesystem::path ended = cashierMarkPath(dir.path(), 7);
    std::ofstream(ended) << "";
    EXPECT_FALSE(cashierAlive(dir.path()));
    EXPECT_FALSE(std::filesystem::exists(ended));
}
