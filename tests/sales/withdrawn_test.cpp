// A sale taken off the books leaves nothing it sold in force: after its void, its whole return or
// the return of some of its tickets, the tickets beyond what it keeps no longer admit (and the
// ticket check-in says why), and its visits still inside owe their time at the exit. On a real data
// file, through the cashier's save, the void, the returns, the exit and the ticket check-in.
#include <gtest/gtest.h>

#include "../cashier/shop.h"
#include "core/tables.h"
#include "invoices/invoice_void.h"
#include "sales/returns.h"
#include "support/said.h"
#include "visits/exit_form.h"

using namespace hd;

namespace {

// A sale A00001 for M001 of two ten-entry tickets (made at the save, T00001 and T00002) and an hour
// of a timed room, entered at the save at 10:00; T00001 then entered three times.
struct TicketShop : hdtest::Shop {
    TicketShop() {
        flag("5", 3, "1");
        flag("5", 26, "1");
        flag("5", 5, "T");
        open();
        memberOnSale("M001");
        line("K1", "2");
        line("T1", "1");
        pay("cashpay", "2300");
        setNumber("A00001");
        EXPECT_TRUE(save(true).saved());
        exec("UPDATE TICKET SET remains = 7, usedate = '2025-03-07' WHERE ticketno = 'T00001'");
        desk->startSale();
    }
    std::string midkey() { return value("SELECT midkey FROM MINDATA"); }
    // Returns sale `tradeno`: all of it, or one unit of `goodno` by itself (單筆退貨).
    sales::ReturnOutcome giveBack(const std::string& tradeno, bool whole, const char* goodno = "") {
        db::DataSession& s = desk->session();
        const std::string work = sales::createReturnsWork(s, &ui::showOutcome);
        sales::loadSaleLines(s, work, tradeno);
        sales::ReturnRequest r;
        r.salesno = "U01";
        r.businessDate = hdtest::day("2025-03-07");
        r.stno = "S1";
        if (whole) {
            r.wholeSale = tradeno;
            r.refund = sales::saleForReturn(data(), tradeno).refund;
        } else {
            s.at(work).scan([&](db::Cursor& c) {
                const bool it = trimmedGoods(c) == goodno;
                c.replace("chomark", db::Value(it ? 1 : 0));
                if (it) c.replace("tradeqty2", db::Value(hdtest::dec("1")));
                return true;
            });
        }
        const sales::ReturnOutcome out = sales::saveReturns(s, work, r);
        core::erasetemp(s, work);
        s.select("outp_v");
        return out;
    }
    static std::string trimmedGoods(db::Cursor& c) {
        std::string g = c.str("goodno");
        return g.substr(0, g.find_last_not_of(' ') + 1);
    }
    // The guest leaves at 10:30, half an hour into the hour the sale paid: what the exit writes.
    std::vector<std::string> exitAtHalfPast() {
        now = {hdtest::day("2025-03-07"), 10 * 3600 + 30 * 60};
        visits::DeskVars v = desk->visitVars();
        visits::exitBatch(desk->session(), visits::batchKeyOf(midkey()), v, &ui::showOutcome);
        desk->afterCheckOut(v);
        return lines();
    }
    std::string ticketRead(const char* ticketno) {
        visits::TicketList list;
        return hdtest::said(visits::readTicket(data(), list, ticketno, false, hdtest::day("2025-03-07")));
    }
};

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

}  // namespace
