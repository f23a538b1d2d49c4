#pragma once
// Money back out, as a table: sales of each way of paying and selling (cash with change, a discount,
// the prepaid write-off, the prepaid card, points, a validity card, tickets, a stay inside), each
// taken off the books by every route (全單退貨, one unit back then the rest, 退貨重開, 發票作廢, the
// sale adjustment's void box). After each: what the return documents paid out by kind, and the
// member's points, prepaid balance and validity, the sale's tickets and stays. Run on a real data
// file and on the server.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cashier/lookups.h"
#include "core/tables.h"
#include "invoices/invoice_void.h"
#include "sales/adjust.h"
#include "sales/returns.h"
#include "ticket_shop.h"
#include "ui/forms/show_outcome.h"

namespace hdtest {

struct MoneyShop : Shop {
    explicit MoneyShop(const std::string& server = {}) : Shop(server) {
        ticketFlags();
        open();
    }
    void ticketFlags() {
        flag("5", 3, "1");   // tickets
        flag("5", 26, "1");  // made at the save
        flag("5", 5, "T");
    }
    // The folder as an older version left it: its data file without SALEMOVE (the sales saved so
    // far have no record), started again.
    void startAsAnOlderFile() {
        desk.reset();
        session.reset();
        exec("DROP TABLE \"SALEMOVE\"");
        hd::core::Init0();
        EXPECT_TRUE(hd::core::Init1(dir.path(), hd::core::Program::Hourdesk, &hd::ui::showOutcome).ok);
        g()._xnowuser = "U01";
        g()._xschno = "早班";
        g()._xtoday = day("2025-03-07");
        stationFlags();
        ticketFlags();
        open();
    }
    int numbered = 0;

    // The decimals of a query's first row, as "name value" of those not 0 (the names given).
    std::string nonZero(const std::string& sql, const std::vector<const char*>& names,
                        const hd::db::SqlParams& p) {
        std::string out;
        data().query(hdtest::sql(sql), p, [&](const hd::db::RowReader& r) {
            for (int i = 0; i < r.columnCount() && i < static_cast<int>(names.size()); ++i) {
                const hd::Decimal v = r.isNull(i) ? hd::Decimal() : hd::Decimal::fromDouble(r.real(i), 4);
                if (!v.isZero())
                    out += (out.empty() ? "" : " ") + std::string(names[i]) + " " + v.toString(0);
            }
            return false;
        });
        return out;
    }
    static inline const std::vector<const char*> kinds = {"cashpay", "crdpay",   "billpay", "pcardpay",
                                                          "debtamt", "discount", "othpay1", "othpay2",
                                                          "othpay3", "addpoint", "usepoint"};
    // What document `no` carries of each kind and of points.
    std::string carried(const std::string& no) {
        return nonZero(
            "SELECT cashpay, crdpay, billpay, pcardpay, debtamt, discount, othpay1, othpay2, othpay3, "
            "addpoint, "
            "usepoint FROM OUTP WHERE tradeno = ?",
            kinds, {no});
    }
    // What the returns in force of sale `no` gave back, summed.
    std::string givenBack(const std::string& no) {
        return nonZero(
            "SELECT SUM(cashpay), SUM(crdpay), SUM(billpay), SUM(pcardpay), SUM(debtamt), SUM(discount), "
            "SUM(othpay1), SUM(othpay2), SUM(othpay3), SUM(addpoint), SUM(usepoint) FROM OUTP "
            "WHERE mtradeno = ? AND outmark <> 1",
            kinds, {no});
    }
    // The member's points, prepaid balance, start and end of validity.
    std::string memberNow(const std::string& ctmno) {
        return nonZero("SELECT pointqty, prepay FROM CTM WHERE ctmno = ?", {"points", "prepay"}, {ctmno}) +
               " | " + value("SELECT stdate FROM CTM WHERE ctmno = ?", {ctmno}) + " " +
               value("SELECT enddate FROM CTM WHERE ctmno = ?", {ctmno});
    }
    // The sale's tickets that admit and its stays it pays.
    std::string inForce(const std::string& no) {
        return value("SELECT COUNT(*) FROM TICKET WHERE tradeno = ? AND stopmk <> 1", {no}) + " tickets, " +
               value("SELECT COUNT(*) FROM MINDATA WHERE tradeno = ?", {no}) + " stays";
    }

    // Returns sale `no`: all that is left with the split it opens with, or one unit of its first line.
    hd::sales::ReturnOutcome giveBack(const std::string& no, bool whole) {
        bool first = true;
        return returnOf(*this, no, whole, [&](hd::db::Cursor& c) {
            c.replace("chomark", hd::db::Value(first ? 1 : 0));
            if (first) c.replace("tradeqty2", hd::db::Value(dec("1")));
            first = false;
        });
    }
    std::string nextNumber() {
        const std::string n = std::to_string(++numbered);
        return "B" + std::string(5 - n.size(), '0') + n;
    }
};

// A sale as the cashier rings it: the member, the lines, the payments (and the points spent).
struct SaleCase {
    const char* what;
    const char* ctmno;
    std::vector<std::pair<const char*, const char*>> lines;  // goods, quantity
    std::vector<std::pair<const char*, const char*>> pay;    // field, amount
    bool entry;                                              // the guest enters at the save
    const char* refund;   // what going back in all gives back, by kind (the return documents)
    const char* half;     // the part one unit of the first line gives back
    const char* boxSays;  // the adjustment refuses its void box as loaded: why ("" when it voids)
};

inline const std::vector<SaleCase>& moneyBackSales() {
    static const std::vector<SaleCase> cases = {
        {"cash with change",
         "M001",
         {{"G1", "2"}},
         {{"cashpay", "500"}},
         false,
         "cashpay -200 addpoint -2",
         "cashpay -100 addpoint -1",
         ""},
        {"a discount and cash",
         "M001",
         {{"G1", "2"}},
         {{"discount", "100"}, {"cashpay", "100"}},
         false,
         "cashpay -100 discount -100 addpoint -1",
         "cashpay -50 discount -50 addpoint -1",
         "付款金額與銷貨總額不符，請檢查"},
        {"the prepaid write-off",
         "M001",
         {{"G1", "2"}},
         {{"othpay2", "200"}},
         false,
         "othpay2 -200 addpoint -2",
         "othpay2 -100 addpoint -1",
         ""},
        {"the prepaid card",
         "M001",
         {{"G1", "2"}},
         {{"pcardpay", "200"}},
         false,
         "pcardpay -200",
         "pcardpay -100",
         "付款金額與沖帳金額不符，請檢查"},
        {"points spent",
         "M001",
         {{"G1", "2"}},
         {{"othpay3", "40"}, {"usepoint", "40"}, {"cashpay", "160"}},
         false,
         "cashpay -160 othpay3 -40 addpoint -2 usepoint -40",
         "cashpay -80 othpay3 -20 addpoint -1 usepoint -20",
         ""},
        {"a validity card for a member expired",
         "M002",
         {{"V1", "2"}},
         {{"cashpay", "1000"}},
         false,
         "cashpay -1000 addpoint -10",
         "cashpay -500 addpoint -5",
         ""},
        {"tickets",
         "M001",
         {{"K1", "2"}},
         {{"cashpay", "2000"}},
         false,
         "cashpay -2000 addpoint -20",
         "cashpay -1000 addpoint -10",
         ""},
        {"a stay inside",
         "M001",
         {{"T1", "2"}},
         {{"cashpay", "600"}},
         true,
         "cashpay -600 addpoint -6",
         "cashpay -300 addpoint -3",
         ""},
    };
    return cases;
}

// Rings `c` on the open sale and saves it; its number.
inline std::string ringAndSave(MoneyShop& s, const SaleCase& c, bool reopened = false) {
    if (!reopened) {
        s.memberOnSale(c.ctmno);
        for (const auto& [goodno, qty] : c.lines) s.line(goodno, qty);
    }
    for (const auto& [field, amount] : c.pay) s.pay(field, amount);
    const std::string no = s.nextNumber();
    s.setNumber(no);
    const hd::cashier::SaveResult saved = s.save(c.entry);
    EXPECT_TRUE(saved.saved()) << saved.said.message;
    s.desk->startSale();
    return no;
}

// Every sale of the table by every route, on the data file or (`server`) the server.
inline void moneyBackByEveryRoute(const std::function<std::string()>& server) {
    for (const SaleCase& c : moneyBackSales()) {
        SCOPED_TRACE(c.what);
        MoneyShop s(server());
        const auto fresh = [&] { s.exec("DELETE FROM MINDATA"); };
        {
            SCOPED_TRACE("全單退貨");
            const std::string before = s.memberNow(c.ctmno);
            const std::string no = ringAndSave(s, c);
            ASSERT_EQ(s.giveBack(no, true).kind, hd::sales::ReturnOutcome::Saved) << s.last();
            EXPECT_EQ(s.givenBack(no), c.refund);
            EXPECT_EQ(s.memberNow(c.ctmno), before);
            EXPECT_EQ(s.inForce(no), "0 tickets, 0 stays");
            fresh();
        }
        {
            SCOPED_TRACE("one unit, then the rest");
            const std::string before = s.memberNow(c.ctmno);
            const std::string no = ringAndSave(s, c);
            const hd::sales::ReturnOutcome first = s.giveBack(no, false);
            ASSERT_EQ(first.kind, hd::sales::ReturnOutcome::Saved) << first.said.message;
            EXPECT_EQ(s.carried(first.numbers.at(0)), c.half);
            ASSERT_EQ(s.giveBack(no, true).kind, hd::sales::ReturnOutcome::Saved) << s.last();
            EXPECT_EQ(s.givenBack(no), c.refund);
            EXPECT_EQ(s.memberNow(c.ctmno), before);
            EXPECT_EQ(s.inForce(no), "0 tickets, 0 stays");
            fresh();
        }
        {
            SCOPED_TRACE("退貨重開");
            const std::string no = ringAndSave(s, c);
            const std::string sold = s.memberNow(c.ctmno), held = s.inForce(no);
            ASSERT_EQ(s.giveBack(no, true).kind, hd::sales::ReturnOutcome::Saved) << s.last();
            hd::cashier::reopenSaleLines(*s.desk, no);
            EXPECT_EQ(s.head("ctmno"), c.ctmno);  // the member goes with the sale
            const std::string again = ringAndSave(s, c, true);
            // The reopened sale moves what the returned one did, once.
            EXPECT_EQ(s.memberNow(c.ctmno), sold);
            EXPECT_EQ(s.inForce(again), held);
            EXPECT_EQ(s.inForce(no), "0 tickets, 0 stays");
            fresh();
        }
        {
            SCOPED_TRACE("發票作廢");
            const std::string before = s.memberNow(c.ctmno);
            const std::string no = ringAndSave(s, c);
            EXPECT_EQ(hd::invoices::voidDocument(s.data(), hd::invoices::VoidKind::Sale, no, {},
                                                 hd::invoices::VoidModules::fromSettings(), day("2025-03-07"),
                                                 "11:00")
                          .outcome,
                      hd::invoices::VoidOutcome::Voided);
            EXPECT_EQ(s.memberNow(c.ctmno), before);
            EXPECT_EQ(s.inForce(no), "0 tickets, 0 stays");
            fresh();
        }
        {
            SCOPED_TRACE("the adjustment's void box");
            const std::string before = s.memberNow(c.ctmno);
            const std::string no = ringAndSave(s, c);
            const std::string sold = s.memberNow(c.ctmno), held = s.inForce(no);
            const auto loaded = hd::sales::loadAdjustment(s.data(), no);
            ASSERT_TRUE(loaded);
            hd::sales::SaleAdjustment boxes = *loaded;
            boxes.outmark = 1;
            const hd::core::Reply r = hd::sales::confirmAdjustment(s.data(), loaded, boxes);
            if (*c.boxSays) {
                // As loaded the boxes do not balance: nothing is written, the sale stands whole.
                EXPECT_EQ(r.said, hd::core::Outcome::info(c.boxSays));
                EXPECT_EQ(s.memberNow(c.ctmno), sold);
                EXPECT_EQ(s.inForce(no), held);
            } else {
                EXPECT_TRUE(r.ok) << r.said.message;
                EXPECT_EQ(s.value("SELECT COUNT(*) FROM OUTP WHERE tradeno = ? AND outmark = 1", {no}), "1");
                EXPECT_EQ(s.memberNow(c.ctmno), before);
                EXPECT_EQ(s.inForce(no), "0 tickets, 0 stays");
            }
            fresh();
        }
    }
}

// Sales taken back in steps: parts one after the other, a return voided between two, what the
// member did meanwhile, the sale adjustment between two returns, amounts with decimals. Each case
// says what the return documents in force gave back in all and where the member and the stock stand.
struct StepsCase {
    const char* what;
    std::function<std::string(MoneyShop&)> run;  // what the steps leave, as the case says it
    const char* want;
};

inline std::string voidOf(MoneyShop& s, const std::string& no) {
    return hd::invoices::voidMessage(hd::invoices::voidDocument(s.data(), hd::invoices::VoidKind::Sale, no, {},
                                                                hd::invoices::VoidModules::fromSettings(),
                                                                day("2025-03-07"), "11:00"))
        .message;
}

inline std::string rung(MoneyShop& s, const char* ctmno, std::vector<std::pair<const char*, const char*>> lines,
                        std::vector<std::pair<const char*, const char*>> pay) {
    return ringAndSave(s, {"", ctmno, std::move(lines), std::move(pay), false, "", "", ""});
}

// What the returns of `no` gave back, each part ("; ") then in all, the member and the goods G1 stock.
inline std::string afterSteps(MoneyShop& s, const std::string& no, const std::vector<std::string>& parts,
                              const char* ctmno = "M001") {
    std::string out;
    for (const std::string& p : parts) out += s.carried(p) + "; ";
    return out + "all " + s.givenBack(no) + " | " + s.memberNow(ctmno) + " | G1 " +
           s.value("SELECT quantity FROM GOODS WHERE goodno = 'G1'");
}

inline const std::vector<StepsCase>& moneyBackSteps() {
    using Parts = std::vector<std::string>;
    static const std::vector<StepsCase> cases = {
        {"cash, card and the write-off with change, a unit at a time",
         [](MoneyShop& s) {
             const std::string no =
                 rung(s, "M001", {{"G1", "3"}}, {{"cashpay", "200"}, {"crdpay", "100"}, {"othpay2", "50"}});
             Parts parts;
             for (int i = 0; i < 3; ++i) parts.push_back(s.giveBack(no, i == 2).numbers.at(0));
             return afterSteps(s, no, parts);
         },
         "cashpay -50 crdpay -33 othpay2 -17 addpoint -1; cashpay -49 crdpay -34 othpay2 -17 addpoint -1; "
         "cashpay -51 crdpay -33 othpay2 -16 addpoint -1; "
         "all cashpay -150 crdpay -100 othpay2 -50 addpoint -3 | points 50 prepay 800 |  2025-12-31 | G1 10.0"},
        {"a unit back, that return voided, the whole back",
         [](MoneyShop& s) {
             const std::string no = rung(s, "M001", {{"G1", "2"}}, {{"cashpay", "500"}});
             const std::string first = s.giveBack(no, false).numbers.at(0);
             EXPECT_EQ(voidOf(s, first), "作廢成功!");
             return afterSteps(s, no, {s.giveBack(no, true).numbers.at(0)});
         },
         "cashpay -200 addpoint -2; all cashpay -200 addpoint -2 | points 50 prepay 800 |  2025-12-31 | G1 10.0"},
        {"points earned and spent, then spent on another sale before each return",
         [](MoneyShop& s) {
             const std::string no =
                 rung(s, "M001", {{"G1", "2"}}, {{"othpay3", "40"}, {"usepoint", "40"}, {"cashpay", "160"}});
             const std::string other =
                 rung(s, "M001", {{"G1", "1"}}, {{"othpay3", "12"}, {"usepoint", "12"}, {"cashpay", "88"}});
             const std::string first = s.giveBack(no, false).numbers.at(0);
             EXPECT_EQ(voidOf(s, other), "作廢成功!");
             return afterSteps(s, no, {first, s.giveBack(no, true).numbers.at(0)});
         },
         "cashpay -80 othpay3 -20 addpoint -1 usepoint -20; cashpay -80 othpay3 -20 addpoint -1 usepoint -20; "
         "all cashpay -160 othpay3 -40 addpoint -2 usepoint -40 | points 50 prepay 800 |  2025-12-31 | G1 10.0"},
        // The first card started the expired member's validity again; the second extended it. Taken
        // back first one first, the second's days no longer rest on anything: the member is expired
        // as before either, not valid for the day the first began.
        {"two validity cards of an expired member returned first one first",
         [](MoneyShop& s) {
             const std::string first = rung(s, "M002", {{"V1", "1"}}, {{"cashpay", "500"}});
             const std::string second = rung(s, "M002", {{"V1", "1"}}, {{"cashpay", "500"}});
             EXPECT_EQ(s.memberNow("M002"), "points 10 | 2025-03-07 2025-05-06");
             s.giveBack(first, true);
             EXPECT_EQ(s.memberNow("M002"), "points 5 | 2025-03-07 2025-04-06");
             return afterSteps(s, second, {s.giveBack(second, true).numbers.at(0)}, "M002");
         },
         "cashpay -500 addpoint -5; all cashpay -500 addpoint -5 |  |  2025-01-31 | G1 10.0"},
        {"two validity cards of an expired member, the first voided, the second's line returned",
         [](MoneyShop& s) {
             const std::string first = rung(s, "M002", {{"V1", "1"}}, {{"cashpay", "500"}});
             const std::string second = rung(s, "M002", {{"V1", "1"}}, {{"cashpay", "500"}});
             EXPECT_EQ(voidOf(s, first), "作廢成功!");
             return afterSteps(s, second, {s.giveBack(second, false).numbers.at(0)}, "M002");
         },
         "cashpay -500 addpoint -5; all cashpay -500 addpoint -5 |  |  2025-01-31 | G1 10.0"},
        // The goods' days changed after the sale: a unit back takes the days it added, not those
        // it would add now.
        {"a validity card's days changed to 45 on the goods, a unit back, then the other",
         [](MoneyShop& s) {
             const std::string no = rung(s, "M002", {{"V1", "2"}}, {{"cashpay", "1000"}});
             s.exec("UPDATE GOODS SET effdays = 45 WHERE goodno = 'V1'");
             const std::string first = s.giveBack(no, false).numbers.at(0);
             EXPECT_EQ(s.memberNow("M002"), "points 5 | 2025-03-07 2025-04-06");
             return afterSteps(s, no, {first, s.giveBack(no, true).numbers.at(0)}, "M002");
         },
         "cashpay -500 addpoint -5; cashpay -500 addpoint -5; all cashpay -1000 addpoint -10 |  |  2025-01-31 | G1 10.0"},
        {"a validity card's days taken off the goods, a unit back",
         [](MoneyShop& s) {
             const std::string no = rung(s, "M002", {{"V1", "2"}}, {{"cashpay", "1000"}});
             s.exec("UPDATE GOODS SET effdays = 0 WHERE goodno = 'V1'");
             return afterSteps(s, no, {s.giveBack(no, false).numbers.at(0)}, "M002");
         },
         "cashpay -500 addpoint -5; all cashpay -500 addpoint -5 | points 5 | 2025-03-07 2025-04-06 | G1 10.0"},
        // The adjustment says the sale was paid by card after its first unit went back in cash: what is
        // left to give back is the other unit, by card, not the card's whole 200.
        {"a unit back in cash, the payments moved to the card, the rest back",
         [](MoneyShop& s) {
             const std::string no = rung(s, "M001", {{"G1", "2"}}, {{"cashpay", "500"}});
             const std::string first = s.giveBack(no, false).numbers.at(0);
             const auto loaded = hd::sales::loadAdjustment(s.data(), no);
             hd::sales::SaleAdjustment b = *loaded;
             b.cashpay = b.retcash = hd::Decimal();
             b.crdpay = hd::Decimal(200);
             EXPECT_TRUE(hd::sales::confirmAdjustment(s.data(), loaded, b).ok);
             EXPECT_EQ(hd::sales::saleForReturn(s.data(), no).refund.card, hd::Decimal(100));
             return afterSteps(s, no, {first, s.giveBack(no, false).numbers.at(0)});
         },
         "cashpay -100 addpoint -1; crdpay -100 addpoint -1; "
         "all cashpay -100 crdpay -100 addpoint -2 | points 50 prepay 800 |  2025-12-31 | G1 10.0"},
        {"a unit back, that return's refund moved to the card, the rest back",
         [](MoneyShop& s) {
             const std::string no = rung(s, "M001", {{"G1", "2"}}, {{"cashpay", "200"}});
             const std::string first = s.giveBack(no, false).numbers.at(0);
             const auto loaded = hd::sales::loadAdjustment(s.data(), first);
             hd::sales::SaleAdjustment b = *loaded;
             b.cashpay = hd::Decimal();
             b.crdpay = hd::Decimal(-100);
             EXPECT_TRUE(hd::sales::confirmAdjustment(s.data(), loaded, b).ok);
             return afterSteps(s, no, {first, s.giveBack(no, true).numbers.at(0)});
         },
         "crdpay -100 addpoint -1; cashpay -100 addpoint -1; "
         "all cashpay -100 crdpay -100 addpoint -2 | points 50 prepay 800 |  2025-12-31 | G1 10.0"},
        // Tax added on each line rounds the three parts to 35; the sale's total is 104. The last
        // part's document is what is left of the sale: 34, its tax 1.
        {"three at 33 with tax added, a unit at a time",
         [](MoneyShop& s) {
             s.flag("2", 205, "0");
             s.open();
             s.memberOnSale("M001");
             s.line("G1", "3", "33");
             s.pay("cashpay", "104");
             s.setNumber("B00001");
             EXPECT_TRUE(s.save().saved());
             s.desk->startSale();
             Parts parts;
             for (int i = 0; i < 3; ++i) parts.push_back(s.giveBack("B00001", false).numbers.at(0));
             EXPECT_EQ(s.rows("SELECT amount, tax, tamount FROM OUTP WHERE mtradeno = 'B00001' ORDER BY _recno"),
                       (std::vector<std::string>{"-33 -2 -35", "-33 -2 -35", "-33 -1 -34"}));
             return afterSteps(s, "B00001", parts);
         },
         "cashpay -35; cashpay -35 addpoint -1; cashpay -34; all cashpay -104 addpoint -1 | points 50 prepay 800 "
         "|  2025-12-31 | G1 10.0"},
        {"three at 33.33 by cash and card, amounts to two places, a unit at a time",
         [](MoneyShop& s) {
             for (int pos : {250, 251, 252}) s.flag("", pos, "2");
             s.open();
             s.memberOnSale("M001");
             s.line("G1", "3", "33.33");
             s.pay("cashpay", "60");
             s.pay("crdpay", "39.99");
             s.setNumber("B00001");
             EXPECT_TRUE(s.save().saved());
             s.desk->startSale();
             for (int i = 0; i < 3; ++i) s.giveBack("B00001", i == 2);
             EXPECT_EQ(s.rows("SELECT cashpay, crdpay, tamount FROM OUTP WHERE mtradeno = 'B00001' ORDER BY _recno"),
                       (std::vector<std::string>{"-20 -13.33 -33.33", "-20 -13.33 -33.33", "-20 -13.33 -33.33"}));
             return afterSteps(s, "B00001", {});
         },
         "all cashpay -60 crdpay -40 | points 50 prepay 800 |  2025-12-31 | G1 10.0"},
        // A discount line of the sale stays with it: the second unit's document is the 50 left.
        {"two units and a discount line, a unit at a time",
         [](MoneyShop& s) {
             s.memberOnSale("M001");
             s.line("G1", "2");
             s.line("DIS", "1", "-50");
             s.pay("cashpay", "150");
             s.setNumber("B00001");
             EXPECT_TRUE(s.save().saved());
             s.desk->startSale();
             const std::string first = s.giveBack("B00001", false).numbers.at(0);
             const std::string second = s.giveBack("B00001", false).numbers.at(0);
             EXPECT_EQ(s.rows("SELECT tamount FROM OUTP WHERE mtradeno = 'B00001' ORDER BY _recno"),
                       (std::vector<std::string>{"-100", "-50"}));
             return afterSteps(s, "B00001", {first, second});
         },
         "cashpay -100 addpoint -1; cashpay -50; all cashpay -150 addpoint -1 | points 50 prepay 800 "
         "|  2025-12-31 | G1 10.0"},
        {"a unit of a discounted sale back, the sale voided after that return's void",
         [](MoneyShop& s) {
             const std::string no = rung(s, "M001", {{"G1", "2"}}, {{"discount", "50"}, {"cashpay", "150"}});
             const std::string first = s.giveBack(no, false).numbers.at(0);
             const std::string parts = afterSteps(s, no, {first});
             EXPECT_EQ(voidOf(s, no), "此銷貨單已有退貨單(" + first + "),請先作廢退貨單後再作廢!");
             EXPECT_EQ(voidOf(s, first), "作廢成功!");
             EXPECT_EQ(voidOf(s, no), "作廢成功!");
             return parts + " / " + afterSteps(s, no, {});
         },
         "cashpay -75 discount -25 addpoint -1; all cashpay -75 discount -25 addpoint -1 | points 50 prepay 800 "
         "|  2025-12-31 | G1 9.0 / all  | points 50 prepay 800 |  2025-12-31 | G1 10.0"},
    };
    return cases;
}

// The members' balances as they stand, or (`counted`) as the rebuilds count them from the documents
// in force (the points of the sales and returns, the write-offs of other 2) on the shop's starting
// balances (M001 50 points and 800 prepaid, M002 nothing, no document): the two agree after any steps.
inline std::string balances(MoneyShop& s, bool counted) {
    std::string out;
    for (const char* ctmno : {"M001", "M002"}) {
        const bool first = std::string(ctmno) == "M001";
        hd::Decimal points = s.decimal("SELECT pointqty FROM CTM WHERE ctmno = ?", {ctmno}),
                    prepay = s.decimal("SELECT prepay FROM CTM WHERE ctmno = ?", {ctmno});
        if (counted) {
            points = hd::Decimal(first ? 50 : 0) +
                     s.decimal("SELECT SUM(addpoint - usepoint) FROM OUTP WHERE outmark <> 1 AND ctmno = ?", {ctmno});
            prepay = hd::Decimal(first ? 800 : 0) -
                     s.decimal("SELECT SUM(othpay2) FROM OUTP WHERE outmark <> 1 AND ctmno = ?", {ctmno});
        }
        out += std::string(ctmno) + " " + points.toString(0) + " " + prepay.toString(0) + " ";
    }
    return out;
}

inline void moneyBackInSteps(const std::function<std::string()>& server) {
    for (const StepsCase& c : moneyBackSteps()) {
        SCOPED_TRACE(c.what);
        MoneyShop s(server());
        EXPECT_EQ(c.run(s), c.want);
        EXPECT_EQ(balances(s, false), balances(s, true));
    }
}

}  // namespace hdtest
