// Batch ticket generation: the typed runs as a table, the run stored or refused whole against a real
// data file, serial numbers from the counter, and the window opened from the ticket window.
#include "tickets/batch.h"

#include <gtest/gtest.h>

#include "core/task.h"
#include "ticket_site.h"
#include "tickets/ttickadd.h"
#include "ui/controls/controls.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"

using namespace hd;
using namespace hd::tickets;
using hdtest::TicketSite;

namespace {

// Runs a batch as the batch window does: what the run has to say is shown.
BatchOutcome batchShown(db::DataSession& s, const BatchRequest& r) {
    const BatchResult run = generateBatch(s, r);
    ui::showOutcome(run.said);
    return run.outcome;
}

TEST(TicketBatch, TypedRuns) {
    struct Case {
        const char* start;
        long long count;
        std::vector<std::string> first, last;  // the first and last numbers made
        const char* refusal;
    };
    const Case cases[] = {
        {"A0001", 5, {"A0001", "A0002"}, {"A0004", "A0005"}, ""},
        {"A0095", 10, {"A0095"}, {"A0099", "A0100", "A0101", "A0102", "A0103", "A0104"}, ""},
        {"A0995", 10, {"A0995"}, {"A0999", "A0000", "A0001", "A0002", "A0003", "A0004"}, ""},
        {"000123", 3, {"000123"}, {"000124", "000125"}, ""},
        {"999", 2, {"999"}, {"000"}, ""},  // digits only wrap over the whole length
        {"99999999999999999998",
         3,
         {"99999999999999999998"},
         {"99999999999999999999", "00000000000000000000"},
         ""},
        {"  X01  ", 1, {"X01"}, {"X01"}, ""},  // trimmed
        {"99", 5, {}, {}, "S 起始號碼輸入有誤請檢查"},
        {"AB", 5, {}, {}, "S 起始號碼輸入有誤請檢查"},
        {"A0X1Y", 5, {}, {}, "S 尾碼2碼不為數字,請檢查"},
        {"AB12X45", 10, {}, {}, "S 尾碼3碼不為數字,請檢查"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        const NumberRun run = typedRun(c.start, c.count);
        EXPECT_EQ(run.refusal, core::Outcome::fromText(c.refusal));
        if (*c.refusal) {
            EXPECT_TRUE(run.numbers.empty());
            continue;
        }
        ASSERT_EQ(run.numbers.size(), static_cast<size_t>(c.count));
        for (size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(run.numbers[i], c.first[i]);
        for (size_t i = 0; i < c.last.size(); ++i)
            EXPECT_EQ(run.numbers[run.numbers.size() - c.last.size() + i], c.last[i]);
    }
}

TEST(TicketBatch, CountsAndNumbersAsTyped) {
    struct Case {
        const char* text;
        long long count;
    };
    for (const Case& c : {Case{"", 0}, Case{"abc", 0}, Case{"3", 3}, Case{" 2.5", 3}, Case{"-2", -2},
                          Case{"12ab", 12}, Case{"+4", 4}, Case{".", 0}})
        EXPECT_EQ(ticketCount(c.text), c.count) << c.text;
    EXPECT_EQ(countDigits(9), 1);
    EXPECT_EQ(countDigits(10), 2);
    EXPECT_EQ(countDigits(-10), 2);
}

TEST(TicketBatch, StoresTheRunOrRefusesItWhole) {
    TicketSite site;
    site.serial(false);
    site.ticket("T0010", "TG");
    site.ticket("", "TG");  // a row left without a number
    db::DataSession s(site.db());
    s.use("TICKET", "ticket");
    auto req = [](const char* start, const char* count, const char* days = "", const char* item = "TG") {
        return BatchRequest{*Date::fromYmd(2024, 5, 6), days, start, count, item};
    };
    // Nothing at all: a blank start or a count of 0.
    EXPECT_EQ(batchShown(s, req("", "5")), BatchOutcome::Nothing);
    EXPECT_EQ(batchShown(s, req("A0001", "0")), BatchOutcome::Nothing);
    EXPECT_EQ(batchShown(s, req("A0001", "x")), BatchOutcome::Nothing);
    // A stored T0010 begins with T001: a run making T001 is refused and adds nothing of itself.
    EXPECT_EQ(batchShown(s, req("T000", "3")), BatchOutcome::Refused);
    EXPECT_EQ(site.last(), "S 此票券號碼已產生過");
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM TICKET WHERE _del = 0"), 2);
    // A stored T001 does not refuse T0010: a stored number shorter than the new one is no clash.
    site.ticket("U001", "TG");
    EXPECT_EQ(batchShown(s, req("U0010", "2", "30")), BatchOutcome::Done);
    EXPECT_EQ(
        site.count("SELECT COUNT(*) FROM TICKET WHERE _del = 0 AND ticketno IN ('U0010', 'U0011') AND "
                   "goodno = 'TG' AND remains = 10 AND datadate = '2024-05-06' AND atvdate = '2024-06-05'"),
        2);
    // The row without a number is gone with the run.
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM TICKET WHERE _del = 0 AND ticketno = ''"), 0);
    // A blank item gives no entries; no days gives tickets valid on their issue day; a fraction
    // rounds the count up.
    EXPECT_EQ(batchShown(s, req("B01", "1.5", "", "")), BatchOutcome::Done);
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM TICKET WHERE _del = 0 AND ticketno IN ('B01', 'B02') AND "
                         "goodno = '' AND remains = 0 AND atvdate = '2024-05-06'"),
              2);
    // An item GOODS lacks: no entries either.
    EXPECT_EQ(batchShown(s, req("C01", "1", "", "NONE")), BatchOutcome::Done);
    EXPECT_EQ(site.count("SELECT remains FROM TICKET WHERE ticketno = 'C01'"), 0);
    // A negative count passes the tests, adds nothing and is done.
    const long long before = site.count("SELECT COUNT(*) FROM TICKET");
    EXPECT_EQ(batchShown(s, req("D01", "-3")), BatchOutcome::Done);
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM TICKET"), before);
    // A refused start leaves the tables alone.
    EXPECT_EQ(batchShown(s, req("A0X1Y", "5")), BatchOutcome::Refused);
    EXPECT_EQ(site.last(), "S 尾碼2碼不為數字,請檢查");
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM TICKET"), before);
    // Validity days a date cannot hold are refused with the most the box may take from that day;
    // the last day a date holds is still taken.
    EXPECT_EQ(batchShown(s, req("E01", "1", "9999999999")), BatchOutcome::Refused);
    EXPECT_EQ(site.last(), "S 有效天數超出日期範圍,最多2913047天,請檢查");
    EXPECT_EQ(batchShown(s, req("E01", "1", "2913048")), BatchOutcome::Refused);
    EXPECT_EQ(batchShown(s, req("E01", "1", "-9999999")), BatchOutcome::Refused);
    EXPECT_EQ(site.last(), "S 有效天數超出日期範圍,最少-739011天,請檢查");
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM TICKET"), before);
    EXPECT_EQ(batchShown(s, req("E01", "1", "2913047")), BatchOutcome::Done);
    EXPECT_EQ(site.text("SELECT atvdate FROM TICKET WHERE ticketno = 'E01'"), "9999-12-31");
}

// The test of a run reads the number's index over the run's stretch once: what it must find is
// found wherever the run stands among the stored numbers, and a run that wraps from all nines to
// all zeros is tested over the whole of its head.
TEST(TicketBatch, TheRunIsTestedOverItsStretchOfTheIndex) {
    TicketSite site;
    site.serial(false);
    for (const char* no : {"A0000", "A00045", "A0098", "A1000", "B0003", "A0003Z"}) site.ticket(no, "TG");
    db::DataSession s(site.db());
    auto run = [&](const char* start, const char* count) {
        return batchShown(s, {*Date::fromYmd(2024, 5, 6), "", start, count, "TG"});
    };
    struct Case {
        const char* start;
        const char* count;
        const char* clash;  // "" when the run is free
    } cases[] = {
        {"A0001", "5", "A0003Z"},  // a stored longer number that begins with one of the run
        {"A0004", "1", "A00045"}, {"A0095", "10", "A0098"},  // over the tail's carry: A0095 … A0104
        {"A0995", "10", "A0000"},                            // the wrap: A0995 … A0999, A0000 … A0004
        {"A0005", "3", ""},       {"A0100", "9", ""},       {"B0004", "3", ""},
    };
    for (const Case& c : cases) {
        const long long before = site.count("SELECT COUNT(*) FROM TICKET WHERE _del = 0");
        std::vector<std::string> numbers = typedRun(c.start, ticketCount(c.count)).numbers;
        EXPECT_EQ(storedConflict(site.db(), numbers), c.clash) << c.start;
        EXPECT_EQ(run(c.start, c.count), *c.clash ? BatchOutcome::Refused : BatchOutcome::Done) << c.start;
        EXPECT_EQ(site.count("SELECT COUNT(*) FROM TICKET WHERE _del = 0"),
                  before + (*c.clash ? 0 : static_cast<long long>(numbers.size())))
            << c.start;
    }
    EXPECT_EQ(storedConflict(site.db(), {}), "");
}

// Another station stores one number of a typed run while this one waits for the write lock: the
// test of the run happens under that lock, so it sees the other's number and stores nothing.
TEST(TicketBatch, ANumberStoredMeanwhileByAnotherStationRefusesTheRun) {
    TicketSite site;
    site.serial(false);
    db::Database& mine = site.db();
    auto other = db::Database::open(mine.path(), mine.catalogue());
    ASSERT_TRUE(other->begin());
    other->execute(hdtest::sql("INSERT INTO TICKET (ticketno, goodno) VALUES ('Q0002', 'TG')"));
    const db::Database::LockWait before = mine.lockWait();
    const int attempt = mine.lockAttemptMs();
    mine.setLockAttemptMs(50);
    bool waited = false;
    mine.setLockWait([&](const std::string&) {
        if (!waited) other->commit();  // the other station's save ends while this one waits
        waited = true;
        return true;
    });
    db::DataSession s(mine);
    EXPECT_EQ(batchShown(s, {*Date::fromYmd(2024, 5, 6), "", "Q0001", "3", "TG"}), BatchOutcome::Refused);
    mine.setLockWait(before);
    mine.setLockAttemptMs(attempt);
    EXPECT_TRUE(waited);
    EXPECT_EQ(site.last(), "S 此票券號碼已產生過");
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM TICKET WHERE ticketno LIKE 'Q%'"), 1);
}

TEST(TicketBatch, SerialNumbersComeFromTheCounter) {
    TicketSite site;  // serial, head T
    site.exec("UPDATE HKSEQNO SET tickseqno = 'T00041'");
    if (site.count("SELECT COUNT(*) FROM HKSEQNO") == 0)
        site.exec("INSERT INTO HKSEQNO (tickseqno) VALUES ('T00041')");
    db::DataSession s(site.db());
    EXPECT_EQ(ticketNumber('0').number, "T00042");
    EXPECT_EQ(batchShown(s, {*Date::fromYmd(2024, 5, 6), "", "T00042", "3", "TS"}), BatchOutcome::Done);
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM TICKET WHERE ticketno IN ('T00042', 'T00043', 'T00044')"), 3);
    EXPECT_EQ(site.text("SELECT tickseqno FROM HKSEQNO"), "T00044");
    // Six characters are too short for a count of five digits; the counter is not touched.
    EXPECT_EQ(batchShown(s, {*Date::fromYmd(2024, 5, 6), "", "T00045", "10000", "TS"}),
              BatchOutcome::Refused);
    EXPECT_EQ(site.last(), "S 起始號碼輸入有誤請檢查");
    EXPECT_EQ(site.text("SELECT tickseqno FROM HKSEQNO"), "T00044");
    // Numbers taken for a refused run stay used.
    site.ticket("T00046X", "TS");
    EXPECT_EQ(batchShown(s, {*Date::fromYmd(2024, 5, 6), "", "T00045", "2", "TS"}), BatchOutcome::Refused);
    EXPECT_EQ(site.last(), "S 此票券號碼已產生過");
    EXPECT_EQ(site.text("SELECT tickseqno FROM HKSEQNO"), "T00046");
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM TICKET WHERE ticketno = 'T00045'"), 0);
    // More numbers than the counter has left are refused before one is taken.
    site.exec("UPDATE HKSEQNO SET tickseqno = 'T99990'");
    EXPECT_EQ(batchShown(s, {*Date::fromYmd(2024, 5, 6), "", "T99991", "10", "TS"}), BatchOutcome::Refused);
    EXPECT_EQ(site.last(), "W 單據編號(tickseqno)已達上限99999,無法再取號,請調整編號設定");
    EXPECT_EQ(site.text("SELECT tickseqno FROM HKSEQNO"), "T99990");
    EXPECT_EQ(batchShown(s, {*Date::fromYmd(2024, 5, 6), "", "T99991", "9", "TS"}), BatchOutcome::Done);
    EXPECT_EQ(site.text("SELECT tickseqno FROM HKSEQNO"), "T99999");
}

// A count the box does not take (a barcode scanned into it) is refused before anything is made;
// the most it takes is stored whole, the numbers made one at a time as they are written.
TEST(TicketBatch, ARunIsRefusedUpFrontWhereTheBoxCannotHoldItAndWrittenWholeWhereItCan) {
    TicketSite site;
    site.serial(false);
    db::DataSession s(site.db());
    auto run = [&](const char* start, const char* count) {
        return batchShown(s, {*Date::fromYmd(2024, 5, 6), "", start, count, "TG"});
    };
    for (const char* count : {"99999999", "100000", "99999.5", "4711234567890"}) {
        EXPECT_EQ(run("4711234567890", count), BatchOutcome::Refused) << count;
        EXPECT_EQ(site.last(), "S 產生張數超出範圍,最大 99,999,請重新輸入!");
    }
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM TICKET"), 0);
    ASSERT_EQ(run("4711234567890", "99999"), BatchOutcome::Done);
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM TICKET WHERE _del = 0"), 99999);
    EXPECT_EQ(site.text("SELECT MIN(ticketno) || ' ' || MAX(ticketno) FROM TICKET"),
              "4711234567890 4711234667888");
    // A run of twenty digits wraps over its whole length without losing a place.
    ASSERT_EQ(run("99999999999999999999", "2"), BatchOutcome::Done);
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM TICKET WHERE ticketno IN ('99999999999999999999', "
                         "'00000000000000000000')"),
              2);
}

// The run is written in a task with a bar over its numbers; 取消 part way stores none of it, and
// serial numbers taken for it stay used, so the counter never gives a number twice.
TEST(TicketBatch, ACancelPartWayStoresNoneOfTheRun) {
    TicketSite site;
    db::DataSession s(site.db());
    long long total = 0;
    core::setTaskWatch([&](core::TaskControl& t) {
        const core::TaskControl::State st = t.state();
        total = st.total;
        if (st.done >= 5000) t.cancel();
    });
    site.serial(false);
    EXPECT_EQ(batchShown(s, {*Date::fromYmd(2024, 5, 6), "", "C000001", "20000", "TG"}),
              BatchOutcome::Refused);
    EXPECT_EQ(site.last(), "S 票券產生已取消,未存入任何票券");
    EXPECT_EQ(total, 20000);
    site.serial(true, "T");
    EXPECT_EQ(batchShown(s, {*Date::fromYmd(2024, 5, 6), "", "T00001", "9000", "TG"}), BatchOutcome::Refused);
    EXPECT_EQ(site.last(), "S 票券產生已取消,未存入任何票券");
    core::setTaskWatch({});
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM TICKET"), 0);
    EXPECT_EQ(site.text("SELECT tickseqno FROM HKSEQNO"), "T09000");
    EXPECT_EQ(ticketNumber('0').number, "T09001");
}

TEST(TicketBatch, TheWindowFromTheTicketWindow) {
    TicketSite site;
    site.serial(false);
    Ticket w;
    w.show();
    bool closed = false;
    hdtest::onModal<Ttickadd>([&](Ttickadd& d) {
        EXPECT_TRUE(d.start->text1->accepts());
        EXPECT_EQ(d.datadate->text1->text(),
                  QString::fromStdString(core::globals().showDate(core::globals()._xtoday)));
        d.pickDate = [](const Date&) { return *Date::fromYmd(2024, 5, 6); };
        d.datePic->click();
        EXPECT_EQ(d.datadate->text1->text(), "2024/05/06");
        hdtest::screenshot(d, "tickets-ttickadd.png");
        d.days->text1->setFocus();
        d.days->text1->typeText("10");
        d.start->text1->setFocus();
        d.start->text1->typeText("Z001");
        d.count->text1->setFocus();
        d.count->text1->typeText("3");
        d.pickItem = [] { return QString("TG").leftJustified(20); };
        d.itemPic->click();
        EXPECT_EQ(d.goodno->text().trimmed(), "TG");
        d.okBtn->click();
        closed = !d.isVisible();
        if (!closed) {
            ADD_FAILURE() << "still open: " << site.last() << " start " << d.request().start << " qty "
                          << d.request().count;
            d.cancelBtn->click();
        }
    });
    w.fun->touch("batchbtn");
    EXPECT_TRUE(closed);
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM TICKET WHERE ticketno IN ('Z001', 'Z002', 'Z003') AND "
                         "atvdate = '2024-05-16' AND remains = 10"),
              3);
    // The ticket window reaches the new rows.
    w.touch("iendbtn");
    EXPECT_EQ(w.ticket().str("ticketno"), "Z003");
    // Cancel adds nothing; in serial mode the start shows the look at the counter and is closed.
    site.serial(true, "T");
    hdtest::onModal<Ttickadd>([&](Ttickadd& d) {
        EXPECT_EQ(d.start->text1->text(), "T00001");
        EXPECT_FALSE(d.start->text1->accepts());
        d.cancelBtn->click();
    });
    w.fun->touch("batchbtn");
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM TICKET"), 3);
    EXPECT_EQ(site.text("SELECT tickseqno FROM HKSEQNO"), "");
}

}  // namespace
