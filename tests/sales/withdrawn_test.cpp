// A sale taken off the books leaves nothing it sold in force: after its void, its whole return or
// the return of some of its tickets, the tickets beyond what it keeps no longer admit (and the
// ticket check-in says why), and its visits still inside owe their time at the exit. On a real data
// file, through the cashier's save, the void, the returns, the exit and the ticket check-in.
#include <gtest/gtest.h>

#include "cashier/lookups.h"
#include "invoices/invoice_void.h"
#include "support/said.h"
#include "ticket_shop.h"

using namespace hd;
using hdtest::TicketShop;

namespace {

TEST(Withdrawn, WhatAVoidOrAReturnTakesOffTheBooksNoLongerAdmits) {
    struct Case {
        const char* what;
        std::function<std::string(TicketShop&)> takeOff;  // answers what it said
        const char* why;                                  // in the ticket check-in's refusal
        std::vector<std::string> stopped;                 // tickets
        bool visitOwes;
    } cases[] = {
        {"the sale voided",
         [](TicketShop& s) {
             return invoices::voidMessage(invoices::voidDocument(s.data(), invoices::VoidKind::Sale, "A00001",
                                                                 {}, {true, true}, hdtest::day("2025-03-07"),
                                                                 "10:20"))
                 .message;
         },
         "銷售單A00001已作廢",
         {"T00001", "T00002"},
         true},
        {"the sale returned whole",
         [](TicketShop& s) { return s.giveBack("A00001", true).said.message; },
         "銷售單A00001已退貨",
         {"T00001", "T00002"},
         true},
        {"one ticket returned",
         [](TicketShop& s) { return s.giveBack("A00001", false, "K1").said.message; },
         "銷售單A00001已退貨",
         {"T00002"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TicketShop s;
        const std::string key = s.midkey();
        const std::string said = c.takeOff(s);
        // The unused ticket stops; the one used three times keeps those entries and loses the rest.
        EXPECT_NE(said.find("票券T00002停止入場"), std::string::npos) << said;
        EXPECT_EQ(said.find("票券T00001已入場3次,其餘次數停止入場") != std::string::npos,
                  c.stopped.size() == 2)
            << said;
        EXPECT_EQ(said.find("入場中之批次" + key + "改為未付款,出場時計費") != std::string::npos, c.visitOwes)
            << said;
        EXPECT_EQ(s.rows("SELECT ticketno FROM TICKET WHERE stopmk = 1 ORDER BY ticketno"), c.stopped);
        EXPECT_EQ(s.value("SELECT remains FROM TICKET WHERE ticketno = 'T00001'"), "7");

        // The ticket check-in refuses a stopped ticket at once, saying why; a kept one still enters.
        EXPECT_EQ(s.ticketRead("T00002"), std::string("S 票券號碼:T00002之") + c.why + ",不可入場!");
        EXPECT_EQ(s.ticketRead("T00001"),
                  c.stopped.size() == 2 ? std::string("S 票券號碼:T00001之") + c.why + ",不可入場!" : "");

        // The visit the sale paid: unpaid now, the exit bills its hour at the list price.
        const std::vector<std::string> billed = s.exitAtHalfPast();
        EXPECT_EQ(billed,
                  c.visitOwes ? std::vector<std::string>{"1 1 T1 1 300"} : std::vector<std::string>{});
        EXPECT_EQ(s.last(), c.visitOwes ? "出場未結帳,請做結帳!" : "出場完成,歡迎再次光臨!");
    }
}

// A voided sale enters nothing by its number, nor one whose timed goods all went back.
TEST(Withdrawn, ACheckInByAPaidSaleRefusesAVoidOrReturnedSale) {
    TicketShop s;
    for (const char* no : {"A00005", "A00006"}) {
        s.line("T1", "1");
        s.pay("cashpay", "300");
        s.setNumber(no);
        ASSERT_TRUE(s.save(false).saved());  // not entered at the save
        s.desk->startSale();
    }
    const visits::Instant at{hdtest::day("2025-03-07"), 11 * 3600};
    const visits::CheckinStart start{visits::batchStamp(at), hdtest::day("2025-03-07")};
    auto entered = [&](const char* no) {
        return hdtest::said(visits::preparePaidSaleCheckin(s.data(), start, at, {}, no).refusal);
    };
    EXPECT_EQ(entered("A00005"), "");
    ASSERT_EQ(invoices::voidDocument(s.data(), invoices::VoidKind::Sale, "A00005", {}, {},
                                     hdtest::day("2025-03-07"), "11:00")
                  .outcome,
              invoices::VoidOutcome::Voided);
    EXPECT_EQ(entered("A00005"), "S 此張銷售單已作廢,不可入場!");
    ASSERT_EQ(s.giveBack("A00006", true).kind, sales::ReturnOutcome::Saved);
    EXPECT_EQ(entered("A00006"), "S 此張銷售單已退貨,不可入場!");
}

// The void of a return gives back exactly what that return withdrew: the tickets it stopped admit
// again with the entries they had, the visit it made unpaid is paid by the sale again; what another
// return withdrew stays withdrawn, and a visit that left meanwhile stays as it was billed.
TEST(Withdrawn, AVoidedReturnGivesBackWhatItWithdrewAndNothingMore) {
    struct Case {
        const char* what;
        bool ticketFirst;  // a return of one ticket before the whole return of the rest
        bool leftBefore;   // the guest left (and was billed) before the void
        int voided;        // which return is voided
        const char* back;  // what the void says came back
        std::vector<std::string> stopped;
        std::vector<std::string> billed;  // the exit at half past
    } cases[] = {
        {"the whole return voided",
         false,
         false,
         0,
         "票券T00002、T00001恢復入場\n入場中之批次%K恢復由銷售單A00001付款",
         {},
         {}},
        {"the ticket's return voided, the return of the rest standing",
         true,
         false,
         0,
         "票券T00002恢復入場",
         {"T00001"},
         {"1 1 T1 1 300"}},
        {"the return of the rest voided, the ticket's return standing",
         true,
         false,
         1,
         "票券T00001恢復入場\n入場中之批次%K恢復由銷售單A00001付款",
         {"T00002"},
         {}},
        {"the whole return voided after the guest left",
         false,
         true,
         0,
         "票券T00002、T00001恢復入場\n批次%K已出場或已由其它銷售單付款,維持原狀",
         {},
         {"1 1 T1 1 300"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TicketShop s;
        const std::string key = s.midkey();
        std::vector<std::string> returns;
        if (c.ticketFirst) returns.push_back(s.giveBack("A00001", false, "K1").numbers.at(0));
        returns.push_back(s.giveBack("A00001", true).numbers.at(0));
        ASSERT_EQ(s.value("SELECT tradeno FROM MINDATA"), "");
        std::vector<std::string> billed;
        if (c.leftBefore) billed = s.exitAtHalfPast();

        std::string back = c.back;
        if (const size_t at = back.find("%K"); at != std::string::npos) back.replace(at, 2, key);
        EXPECT_EQ(s.voided(returns.at(static_cast<size_t>(c.voided))), "作廢成功!\n" + back);
        EXPECT_EQ(s.rows("SELECT ticketno FROM TICKET WHERE stopmk = 1 ORDER BY ticketno"), c.stopped);
        EXPECT_EQ(s.value("SELECT remains FROM TICKET WHERE ticketno = 'T00001'"), "7");
        if (!c.leftBefore) billed = s.exitAtHalfPast();
        EXPECT_EQ(billed, c.billed);
        // Voided again (set back and voided by the back office), it gives nothing back twice.
        s.exec("UPDATE OUTP SET outmark = 0 WHERE tradeno = ?", {returns.at(static_cast<size_t>(c.voided))});
        EXPECT_EQ(s.voided(returns.at(static_cast<size_t>(c.voided))), "作廢成功!");
    }
}

// A sale that entered, whatever became of its visit since, enters nobody again by its number.
TEST(Withdrawn, ASaleWhoseVisitWasWithdrawnHasEntered) {
    TicketShop s;
    const std::string ret = s.giveBack("A00001", true).numbers.at(0);
    s.exitAtHalfPast();  // billed as unpaid
    s.voided(ret);       // the sale stands again; its visit left as billed
    const visits::Instant at{hdtest::day("2025-03-07"), 11 * 3600};
    EXPECT_EQ(hdtest::said(visits::preparePaidSaleCheckin(s.data(), {visits::batchStamp(at), at.date}, at, {},
                                                          "A00001")
                               .refusal),
              "S 此張銷售單號已入場,請檢查!");
}

// Timed goods go by units, as tickets do: a visit keeps the minutes of what is left of its goods,
// the latest visit losing its pay first, and the void of the return gives those minutes back.
TEST(Withdrawn, AReturnOfPartOfTheTimedGoodsTakesThePayOfWhatWentBack) {
    {
        SCOPED_TRACE("one visit of two hours, one hour returned");
        TicketShop s;
        s.exec("DELETE FROM MINDATA");
        s.line("T1", "2");
        s.pay("cashpay", "600");
        s.setNumber("A00005");
        ASSERT_TRUE(s.save(true).saved());
        s.desk->startSale();
        const std::string key = s.midkey();
        const sales::ReturnOutcome first = s.giveBack("A00005", false, "T1");
        EXPECT_EQ(first.said.message, "存檔成功!\n入場中之批次" + key + "已付時數改為60分鐘,其餘出場時計費");
        EXPECT_EQ(s.rows("SELECT tradeno, muqty FROM MINDATA"), std::vector<std::string>{"A00005 60"});
        EXPECT_EQ(s.voided(first.numbers.at(0)), "作廢成功!\n入場中之批次" + key + "恢復由銷售單A00005付款");
        EXPECT_EQ(s.rows("SELECT tradeno, muqty FROM MINDATA"), std::vector<std::string>{"A00005 120"});
        // One hour back again, then the other: unpaid, the exit bills both hours taken at entry.
        s.giveBack("A00005", false, "T1");
        EXPECT_EQ(s.giveBack("A00005", false, "T1").said.message,
                  "存檔成功!\n入場中之批次" + key + "改為未付款,出場時計費");
        EXPECT_EQ(s.exitAt(11, 30), std::vector<std::string>{"1 1 T1 2 300"});
    }
    {
        SCOPED_TRACE("two visits of an hour, one returned");
        TicketShop s;
        // A second hour on a line of its own: the batch has two visits of T1.
        s.exec("DELETE FROM MINDATA");
        s.line("T1", "1");
        s.line("T1", "1");
        s.pay("cashpay", "600");
        s.setNumber("A00005");
        ASSERT_TRUE(s.save(true).saved());
        s.desk->startSale();
        EXPECT_EQ(s.giveBack("A00005", false, "T1").said.message,
                  "存檔成功!\n入場中之批次" + s.midkey() + "改為未付款,出場時計費");
        // The earlier visit keeps its hour; the later one pays at the exit.
        EXPECT_EQ(s.rows("SELECT tradeno, muqty FROM MINDATA ORDER BY _recno"),
                  (std::vector<std::string>{"A00005 60", " 60"}));
        EXPECT_EQ(s.exitAtHalfPast(), std::vector<std::string>{"1 1 T1 1 300"});
    }
}

// 退貨重開: the reopened sale takes over at its save what its return withdrew, whether or not the
// cashier confirms the entry: the guest inside is paid once, by the new sale, and the tickets admit
// again with what they had, sold by it. Until it is stored, the stay waits at the exit.
TEST(Withdrawn, AReopenedSaleTakesOverWhatItsReturnWithdrew) {
    for (const bool entry : {false, true}) {
        SCOPED_TRACE(entry ? "saved with the entry confirmed" : "saved without the entry");
        TicketShop s;
        const std::string key = s.midkey();
        ASSERT_EQ(s.giveBack("A00001", true).kind, sales::ReturnOutcome::Saved);
        cashier::reopenSaleLines(*s.desk, "A00001");
        EXPECT_EQ(s.lines(), (std::vector<std::string>{"1 1 K1 2 1000", "2 2 T1 1 300"}));

        // Another window's exit of the guest waits for the new sale.
        db::DataSession other(s.data());
        cashier::SaleDesk::openTables(other);
        other.at("outp_v").appendBlank();
        visits::DeskVars v;
        v.clock = [&] { return s.now; };
        visits::exitBatch(other, key, v, &ui::showOutcome);
        EXPECT_EQ(s.last(), "此批次之銷售單A00001已退貨重開,請先將重開之銷售單結帳後再出場!");
        EXPECT_EQ(s.value("SELECT mltime FROM MINDATA"), "");

        s.pay("cashpay", "2300");
        s.setNumber("A00003");
        const cashier::SaveResult saved = s.save(entry);
        ASSERT_TRUE(saved.saved()) << saved.said.message;
        EXPECT_EQ(s.last(), "票券T00001、T00002改由銷售單A00003銷售,恢復入場\n入場中之批次" + key +
                                "改由銷售單A00003付款");
        EXPECT_EQ(s.rows("SELECT ticketno, tradeno, stopmk, remains FROM TICKET ORDER BY ticketno"),
                  (std::vector<std::string>{"T00001 A00003 0 7", "T00002 A00003 0 10"}));
        EXPECT_EQ(s.rows("SELECT tradeno, ticketno FROM OPITEMT WHERE tradeno = 'A00003' ORDER BY ticketno"),
                  (std::vector<std::string>{"A00003 T00001", "A00003 T00002"}));
        EXPECT_EQ(s.rows("SELECT midkey, tradeno, muqty FROM MINDATA"),
                  std::vector<std::string>{key + " A00003 60"});
        s.desk->startSale();
        EXPECT_EQ(s.exitAtHalfPast(), std::vector<std::string>{});
        EXPECT_EQ(s.last(), "出場完成,歡迎再次光臨!");
    }
    {
        SCOPED_TRACE("one ticket of the two sold again");
        TicketShop s;
        ASSERT_EQ(s.giveBack("A00001", true).kind, sales::ReturnOutcome::Saved);
        cashier::reopenSaleLines(*s.desk, "A00001");
        s.desk->items().goTop();
        s.desk->items().replace("tradeqty", hdtest::dec("1"));
        s.desk->recount();
        s.pay("cashpay", "1300");
        s.setNumber("A00003");
        ASSERT_TRUE(s.save(false).saved());
        // The ticket whose entries were used is the one the new sale pays for; no ticket is made.
        EXPECT_EQ(s.rows("SELECT ticketno, tradeno, stopmk FROM TICKET ORDER BY ticketno"),
                  (std::vector<std::string>{"T00001 A00003 0", "T00002 A00001 1"}));
    }
    {
        SCOPED_TRACE("the reopened sale dropped");
        TicketShop s;
        ASSERT_EQ(s.giveBack("A00001", true).kind, sales::ReturnOutcome::Saved);
        cashier::reopenSaleLines(*s.desk, "A00001");
        s.cancelAndStartAgain();
        EXPECT_EQ(s.exitAtHalfPast(), std::vector<std::string>{"1 1 T1 1 300"});
    }
}

// The return a reopened sale took over is voided only after that sale: then what the return
// withdrew comes back to the sale it returned, so one sale pays for the stay and the tickets.
TEST(Withdrawn, AReturnTakenOverByItsReopenedSaleIsVoidedAfterIt) {
    TicketShop s;
    const std::string key = s.midkey();
    const std::string ret = s.giveBack("A00001", true).numbers.at(0);
    cashier::reopenSaleLines(*s.desk, "A00001");
    s.pay("cashpay", "2300");
    s.setNumber("A00003");
    ASSERT_TRUE(s.save(false).saved());
    s.desk->startSale();
    EXPECT_EQ(s.voided(ret), "此退貨單已由退貨重開之銷售單(A00003)接續,請先作廢該銷售單後再作廢!");
    EXPECT_EQ(s.voided("A00003"),
              "作廢成功!\n票券T00002停止入場\n票券T00001已入場3次,其餘次數停止入場\n入場中之批次" + key +
                  "改為未付款,出場時計費");
    EXPECT_EQ(s.voided(ret),
              "作廢成功!\n票券T00002、T00001恢復入場\n入場中之批次" + key + "恢復由銷售單A00001付款");
    EXPECT_EQ(s.rows("SELECT ticketno, tradeno, ctmno, stopmk, remains FROM TICKET ORDER BY ticketno"),
              (std::vector<std::string>{"T00001 A00001 M001 0 7", "T00002 A00001 M001 0 10"}));
    EXPECT_EQ(s.exitAtHalfPast(), std::vector<std::string>{});
}

// With tickets handed over by hand, the reopened sale lists the tickets its return stopped and
// takes them over at its save.
TEST(Withdrawn, AReopenedSaleHandsOverTheTicketsItsReturnStopped) {
    TicketShop s;
    s.flag("5", 26, "0");
    ASSERT_EQ(s.giveBack("A00001", true).kind, sales::ReturnOutcome::Saved);
    cashier::reopenSaleLines(*s.desk, "A00001");
    std::vector<std::string> listed;
    s.desk->session().at("opitemt_v").scan([&](db::Cursor& c) {
        listed.push_back(TicketShop::trimmedGoods(c) + " " + c.str("ticketno"));
        return true;
    });
    EXPECT_EQ(listed, (std::vector<std::string>{"K1 T00002", "K1 T00001"}));
    s.pay("cashpay", "2300");
    s.setNumber("A00003");
    ASSERT_TRUE(s.save(false).saved()) << s.last();
    EXPECT_EQ(s.rows("SELECT ticketno, tradeno, stopmk FROM TICKET ORDER BY ticketno"),
              (std::vector<std::string>{"T00001 A00003 0", "T00002 A00003 0"}));
    EXPECT_EQ(s.value("SELECT COUNT(*) FROM OPITEMT WHERE tradeno = 'A00003'"), "2");
}

// A line billing wrote for a stay pays for time used: it makes no ticket and enters nobody, at the
// save or by its sale's number.
TEST(Withdrawn, OvertimeLinesMakeNoTicketAndEnterNobody) {
    TicketShop s;
    // The guest stays an hour and a half on the hour paid; a ticket guest of K1 half an hour over.
    s.exec("UPDATE GOODS SET tunitqty = 60 WHERE goodno = 'K1'");
    s.exec(
        "INSERT INTO MINDATA (midkey, indate, mtime, indate2, goodno, mticket, muqty, tradeqty) VALUES "
        "('20250307100000-01', '2025-03-07', '10:00:00', '2025-03-07', 'K1', ',T00001', 60, 1)");
    s.now = {hdtest::day("2025-03-07"), 11 * 3600 + 30 * 60};
    for (const char* batch : {"20250307100000-01", ""}) {
        visits::DeskVars v = s.desk->visitVars();
        visits::exitBatch(s.desk->session(), visits::batchKeyOf(*batch ? batch : s.midkey()), v,
                          &ui::showOutcome);
        s.desk->afterCheckOut(v);
    }
    ASSERT_EQ(s.lines(), (std::vector<std::string>{"1 1 K1 1 500", "2 2 T1 1 150"}));
    s.pay("cashpay", "650");
    s.setNumber("A00002");
    ASSERT_TRUE(s.save(true).saved()) << s.last();
    EXPECT_EQ(s.value("SELECT COUNT(*) FROM TICKET"), "2");
    EXPECT_EQ(s.value("SELECT COUNT(*) FROM MINDATA"), "2");
    const visits::Instant at{hdtest::day("2025-03-07"), 12 * 3600};
    EXPECT_EQ(hdtest::said(visits::preparePaidSaleCheckin(s.data(), {visits::batchStamp(at), at.date}, at, {},
                                                          "A00002")
                               .refusal),
              "S 此銷售單沒有計時商品,故不可入場!");
}

}  // namespace
