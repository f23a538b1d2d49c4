#pragma once
// A shop on a real data file (or the server) with a sale that sold tickets and let a guest in, and
// what takes it off the books and back: its returns, their void, the guest's exit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../cashier/shop.h"
#include "core/tables.h"
#include "invoices/invoice_void.h"
#include "sales/returns.h"
#include "support/said.h"
#include "ui/forms/show_outcome.h"
#include "visits/exit_form.h"

namespace hdtest {

// Returns sale `tradeno` from the shop's open session as the returns window does: all that is left
// with the refund split it opens with (`whole`), or the lines `choose` ticks (單筆退貨).
inline hd::sales::ReturnOutcome returnOf(Shop& shop, const std::string& tradeno, bool whole,
                                         const std::function<void(hd::db::Cursor&)>& choose = {}) {
    hd::db::DataSession& s = shop.desk->session();
    const std::string work = hd::sales::createReturnsWork(s, &hd::ui::showOutcome);
    hd::sales::loadSaleLines(s, work, tradeno);
    hd::sales::ReturnRequest r;
    r.salesno = "U01";
    r.businessDate = day("2025-03-07");
    r.stno = "S1";
    if (whole) {
        r.wholeSale = tradeno;
        r.refund = hd::sales::saleForReturn(shop.data(), tradeno).refund;
    } else if (choose) {
        s.at(work).scan([&](hd::db::Cursor& c) {
            choose(c);
            return true;
        });
    }
    const hd::sales::ReturnOutcome out = hd::sales::saveReturns(s, work, r);
    hd::core::erasetemp(s, work);
    s.select("outp_v");
    return out;
}

// A sale A00001 for M001 of two ten-entry tickets (made at the save, T00001 and T00002) and an hour
// of a timed room, entered at the save at 10:00; T00001 then entered three times.
struct TicketShop : Shop {
    explicit TicketShop(const std::string& server = {}) : Shop(server) {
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
    std::string midkey() { return value("SELECT midkey FROM MINDATA ORDER BY _recno"); }
    // Returns sale `tradeno`: all of it, or one unit of `goodno` by itself (單筆退貨), from its first
    // line of that goods.
    hd::sales::ReturnOutcome giveBack(const std::string& tradeno, bool whole, const char* goodno = "") {
        bool taken = false;
        return returnOf(*this, tradeno, whole, [&](hd::db::Cursor& c) {
            const bool it = !taken && trimmedGoods(c) == goodno;
            taken = taken || it;
            c.replace("chomark", hd::db::Value(it ? 1 : 0));
            if (it) c.replace("tradeqty2", hd::db::Value(dec("1")));
        });
    }
    static std::string trimmedGoods(hd::db::Cursor& c) {
        std::string g = c.str("goodno");
        return g.substr(0, g.find_last_not_of(' ') + 1);
    }
    // The guest leaves at 10:30, half an hour into the hour the sale paid: what the exit writes.
    std::vector<std::string> exitAtHalfPast() { return exitAt(10, 30); }
    // The guest leaves at hh:mm of the day: what the exit writes into the open sale.
    std::vector<std::string> exitAt(int hh, int mm) {
        now = {day("2025-03-07"), hh * 3600 + mm * 60};
        hd::visits::DeskVars v = desk->visitVars();
        hd::visits::exitBatch(desk->session(), hd::visits::batchKeyOf(midkey()), v, &hd::ui::showOutcome);
        desk->afterCheckOut(v);
        return lines();
    }
    std::string voided(const std::string& tradeno) {
        return hd::invoices::voidMessage(hd::invoices::voidDocument(data(), hd::invoices::VoidKind::Sale,
                                                                    tradeno, {}, {true, true},
                                                                    day("2025-03-07"), "10:20"))
            .message;
    }
    std::string ticketRead(const char* ticketno) {
        hd::visits::TicketList list;
        return hdtest::said(hd::visits::readTicket(data(), list, ticketno, false, day("2025-03-07")));
    }
};

}  // namespace hdtest
