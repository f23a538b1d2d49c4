// Two stations on one data folder: each is a visits_child process that makes its check-in or exit
// ready, then saves when the test lets both go at once.
#include <gtest/gtest.h>

#include <set>

#include "fixture.h"

using namespace hd;
using namespace hd::visits;
using hdtest::at;
using hdtest::said;
using hdtest::Station;

namespace {

// Gives each test a fresh site and a way to start two competing processes on its folder. A child
// says "ready" after its preparation has passed and before it saves, so a refusal printed after
// the go comes from the save itself.
struct Site : hdtest::VisitSite {
    // Runs two stations with the same arguments and returns their results, sorted.
    std::vector<std::string> race(const QStringList& args) {
        // Both processes are started before either is waited for, and neither gets its go until
        // both are ready. Letting one go earlier could allow its save to finish before the other
        // had prepared, and the two would no longer meet at the save.
        Station a(dir.path(), args), b(dir.path(), args);
        EXPECT_TRUE(a.waitFor("ready")) << a.out.join("\n").toStdString();
        EXPECT_TRUE(b.waitFor("ready")) << b.out.join("\n").toStdString();
        a.go();
        b.go();
        std::vector<std::string> r{a.result(), b.result()};
        // Either process may win, so the order of the results is not fixed. Sorted, "key" or
        // "closed" comes before "refused", so r[0] is the winner and r[1] the loser.
        std::sort(r.begin(), r.end());
        return r;
    }
};

TEST(Stations, TwoCheckinsInOneSecondAreTwoBatches) {
    Site s;
    s.goods("G60", "計時一小時", 120, 60);
    auto r = s.race({"goods", "2024-05-15", "10:00:00", "G60"});
    // The key is the date and time of the check-in, 2024-05-15 10:00:00 giving 20240515100000. The
    // second batch of the same second takes the suffix -01 instead of failing.
    EXPECT_EQ(r, (std::vector<std::string>{"key 20240515100000", "key 20240515100000-01"}));
    // Closing one batch leaves the other inside.
    ASSERT_TRUE(closebatch(s.db(), "20240515100000", fixedClock(at("2024-05-15", "10:30:00"))).ok);
    EXPECT_EQ(s.rows({"midkey", "mltime"}),
              (std::vector<std::string>{"20240515100000|10:30:00", "20240515100000-01|"}));
}

TEST(Stations, OneMemberAdmittedOnce) {
    Site s;
    s.member("M1", "CARD1", "王小明", "");
    // The child takes 10:00:00 as the time of a member check-in, which is why the winner's key is
    // known here.
    auto r = s.race({"member", "2024-05-15", "CARD1"});
    EXPECT_EQ(r[0], "key 20240515100000");
    EXPECT_EQ(r[1], "refused " + said(kOpenVisitRefusal));
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM MINDATA WHERE _del = 0"), 1);
}

TEST(Stations, TheLastUseOfATicketIsSpentOnce) {
    Site s;
    s.goods("TG", "十次票", 0, 60, 0, 10);
    // With one use left, both stations read the ticket as usable while preparing. Only the check
    // made during the save can stop the second.
    s.ticket("A1", "TG", 1);
    auto r = s.race({"ticket", "2024-05-15", "A1"});
    EXPECT_EQ(r[0], "key 20240515100000");
    EXPECT_EQ(r[1], "refused S 此票號剩餘次數為0,不可入場!");
    EXPECT_EQ(s.rows({"remains", "usedate"}, "TICKET"), (std::vector<std::string>{"0|2024-05-15"}));
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM MINDATA WHERE _del = 0"), 1);
}

TEST(Stations, APaidSaleEntersOnce) {
    Site s;
    s.goods("G60", "計時一小時", 120, 60);
    s.exec("INSERT INTO OPITEM (tradeno, goodno, tradeqty, tunitqty) VALUES ('S0001', 'G60', 1, 60)");
    auto r = s.race({"sale", "2024-05-15", "S0001"});
    EXPECT_EQ(r[0], "key 20240515100000");
    EXPECT_EQ(r[1], "refused S 此張銷售單號已入場,請檢查!");
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM MINDATA WHERE _del = 0"), 1);
}

TEST(Stations, TwoStationsSeatingOneSeatSeatOne) {
    Site s;
    s.member("M1", "CARD1", "王小明", "");
    s.member("M2", "CARD2", "李大華", "");
    s.exec("INSERT INTO HKITEM (deskno, locatno, pkno) VALUES ('A', '01', 1)");
    // The arguments differ by member, M1 against M2 for seat A 01, so race() with its single
    // argument list does not serve here.
    Station a(s.dir.path(), {"seat", "2024-05-15", "M1", "A", "01"});
    Station b(s.dir.path(), {"seat", "2024-05-15", "M2", "A", "01"});
    ASSERT_TRUE(a.waitFor("ready")) << a.out.join("\n").toStdString();
    ASSERT_TRUE(b.waitFor("ready")) << b.out.join("\n").toStdString();
    a.go();
    b.go();
    std::vector<std::string> r{a.result(), b.result()};
    std::sort(r.begin(), r.end());
    EXPECT_EQ(r[0], "key 20240515100000");
    EXPECT_EQ(r[1], "refused " + said(kSeatTaken));
    // The winner's visit and seat, and nothing of the other.
    const auto visit = s.rows({"ctmno", "midkey"});
    ASSERT_EQ(visit.size(), 1u);
    // Whichever member won, the seat must carry the same member and key as the visit, so the two
    // rows are compared with each other and not with a fixed name.
    EXPECT_EQ(s.rows({"ctmno", "midkey"}, "HKITEM"), visit);
}

TEST(Stations, OneBatchLeavesOnce) {
    Site s;
    s.visit("K1", "", "2024-05-15", "10:00:00", "G60");
    // A closing child says "ready" before it has looked at the batch, so the whole exit runs after
    // the go.
    auto r = s.race({"close", "2024-05-15", "10:30:00", "K1"});
    EXPECT_EQ(r, (std::vector<std::string>{"closed 1", "refused"}));
    // From 10:00:00 to 10:30:00 is 30 minutes, and the losing exit adds nothing to it.
    EXPECT_EQ(s.rows({"mltime", "useqty"}), (std::vector<std::string>{"10:30:00|30"}));
}

TEST(Stations, AHeldLockRefusesTheSaveAndTheExit) {
    Site s;
    s.goods("TG", "十次票", 0, 60, 0, 10);
    s.ticket("A1", "TG", 3);
    s.visit("K1", "", "2024-05-15", "09:00:00", "TG");
    const Instant now = at("2024-05-15", "10:00:00");
    TicketList list;
    ASSERT_FALSE(readTicket(s.db(), list, "A1", false, now.date));
    // Prepared before the holder takes the lock, so the failure below belongs to the save alone.
    auto p = prepareTicketCheckin(s.db(), startCheckin(fixedClock(now)), now, {}, list, "");
    ASSERT_FALSE(p.refusal);

    Station holder(s.dir.path(), {"hold"});
    ASSERT_TRUE(holder.waitFor("held"));
    s.db().setLockAttemptMs(200);
    s.drawer.answers = {core::kCancel};  // "R目前檔案被鎖定,請重試": give up
    auto r = saveCheckin(s.db(), p.save);
    EXPECT_EQ(r.outcome, SaveOutcome::Failed);
    EXPECT_EQ(r.said, kCheckinFailed);
    s.drawer.answers = {core::kCancel};
    const CloseResult exit = closebatch(s.db(), "K1", fixedClock(now));
    EXPECT_FALSE(exit.ok);
    EXPECT_EQ(exit.said, core::Outcome::info("出場失敗"));
    // On the go the holder rolls back without having written anything, so the rows checked next
    // show only what this process did.
    holder.go();
    EXPECT_EQ(holder.result(), "held");

    // Nothing of either was written.
    EXPECT_EQ(s.rows({"midkey", "mltime"}), (std::vector<std::string>{"K1|"}));
    EXPECT_EQ(s.rows({"remains", "usedate"}, "TICKET"), (std::vector<std::string>{"3|"}));
    // Once the lock is free the same check-in goes through.
    EXPECT_EQ(saveCheckin(s.db(), p.save).outcome, SaveOutcome::Saved);
}

}  // namespace
