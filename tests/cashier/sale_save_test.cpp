// The save of a sale on a real data file: the header and lines as stored, stock, warehouse stock,
// visit rows, tickets and member balances; the spread of the discount lines; points; the e-invoice
// fields; a commit that fails keeps the sale whole in its buffers and stores nothing.
#include "cashier/sale_save.h"

#include <gtest/gtest.h>

#include <fstream>

#include "cashier/checkout.h"
#include "cashier/payment.h"
#include "cashier/points.h"
#include "shop.h"
#include "support/said.h"

using namespace hd;
using namespace hd::cashier;
using hdtest::dec;

namespace {

using Shop = hdtest::Shop;

TEST(SaveSale, TheSaleIsStoredWithItsStockVisitsAndMember) {
    Shop s;
    SaleDesk& d = s.open();
    s.memberOnSale("M001");
    s.line("G1", "2");               // 200, cost 0 on the line: the goods' cost
    s.line("T1", "1.5");             // 450, timed
    s.unknownLine("ZZ", "1", "40");  // goods not on file
    s.line("G2", "0");               // quantity 0: left out
    s.line("DIS", "1", "-65");       // a discount line over the lines above
    ASSERT_EQ(s.num("amount"), dec("625"));
    s.pay("cashpay", "600");
    s.pay("othpay2", "25");  // prepayment written off
    s.setNumber("A00001");
    const SaveResult r = s.save(true);
    ASSERT_TRUE(r.saved()) << r.said.message;
    EXPECT_EQ(r.code, "11111111");
    EXPECT_EQ(d.ptradeno, "A00001");

    EXPECT_EQ(
        s.rows("SELECT tradeno, tkname, tradedate2, taxmark, tamount, taxamount, moneypay, curtype, exrate, "
               "addpoint, usepoint, editdate FROM OUTP"),
        (std::vector<std::string>{"A00001 前台收銀 2025-03-07 2 625 625 625 NTD 1 6 0 2025-03-07"}));
    EXPECT_EQ(s.value("SELECT monthsec FROM OUTP"), "011403");
    // The lines in their order; the line of quantity 0 is gone, the discount spread in whole units.
    EXPECT_EQ(
        s.rows("SELECT tradeno, goodno, tradeqty, gamount, saleprice2, discrate, cost, disprice, goodname2, "
               "ctmno, curtype FROM OPITEM ORDER BY line_no"),
        (std::vector<std::string>{
            "A00001 G1 2 200 100 100 30 19 紅茶 M001 NTD", "A00001 T1 1.5 450 300 100 0 42 包廂計時 M001 NTD",
            "A00001 ZZ 1 40 0 0 0 4  M001 NTD", "A00001 DIS 1 -65 0 0 0 0 折扣 M001 NTD"}));
    // Stock: a missing goods row lowers nothing; the warehouse rows are added when missing.
    EXPECT_EQ(
        s.rows("SELECT goodno, quantity FROM GOODS WHERE goodno IN ('G1','G2','T1','DIS') ORDER BY goodno"),
        (std::vector<std::string>{"DIS -1", "G1 8", "G2 5", "T1 -1.5"}));
    EXPECT_EQ(s.rows("SELECT stno, goodno, quantity FROM DGOODS ORDER BY goodno"),
              (std::vector<std::string>{"S1 DIS -1", "S1 G1 2", "S1 T1 -1.5", "S1 ZZ -1"}));
    // One visit row for the timed goods, entry confirmed.
    EXPECT_EQ(
        s.rows("SELECT midkey, ctmno, indate, mtime, tradeno, goodno, tradeqty, muqty, schno FROM MINDATA"),
        (std::vector<std::string>{"20250307100000 M001 2025-03-07 10:00:00 A00001 T1 2 90 早班"}));
    EXPECT_EQ(r.midkey, "20250307100000");
    // The member: points earned on the payments, the prepayment written off.
    EXPECT_EQ(s.rows("SELECT pointqty, prepay FROM CTM WHERE ctmno = 'M001'"),
              (std::vector<std::string>{"56 775"}));
}

TEST(SaveSale, NoEntryNoVisitsAndAWalkInMovesNoBalance) {
    Shop s;
    s.open();
    s.memberOnSale("W999");  // not on file
    s.line("T1", "1");
    s.pay("cashpay", "300");
    s.setNumber("A00001");
    ASSERT_TRUE(s.save(false).saved());
    EXPECT_EQ(s.value("SELECT COUNT(*) FROM MINDATA"), "0");
    EXPECT_EQ(s.rows("SELECT ctmno, pointqty, prepay FROM CTM ORDER BY ctmno"),
              (std::vector<std::string>{"M001 50 800", "M002 0 0"}));
}

TEST(SaveSale, APrepaidWriteOffIsTakenFromAMemberOnFileOnly) {
    struct Case {
        const char* member;
        bool saved;
    };
    for (const Case& c : {Case{"", false}, Case{"W999", false}, Case{"M001", true}}) {
        SCOPED_TRACE(c.member);
        Shop s;
        s.open();
        s.memberOnSale(c.member);
        s.line("G1");
        s.pay("othpay2", "100");
        s.setNumber("A00001");
        const SaveResult r = s.save();
        EXPECT_EQ(r.saved(), c.saved);
        EXPECT_EQ(s.value("SELECT COUNT(*) FROM OUTP"), c.saved ? "1" : "0");
        EXPECT_EQ(s.value("SELECT SUM(prepay) FROM CTM"), c.saved ? "700.0" : "800.0");
        if (!c.saved) {
            EXPECT_EQ(r.outcome, SaveResult::Outcome::Stopped);
            EXPECT_EQ(s.last(), kWriteOffWithoutMember.message);
            EXPECT_EQ(s.lines().size(), 1u);  // the sale stays as it was
        }
    }
}

// Change comes only from money brought in: the save asks the payment window's rule again on the
// total as stored, whatever the header's change says.
TEST(SaveSale, AllowancesAndBalancesPayNoChange) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> paid;
        const char* retcash;  // as stored; "" when refused
        const char* balance;  // the member's prepaid balance after it
        const char* refusal;
        const char* written = nullptr;  // a change written over the header's since
    } cases[] = {
        {{{"discount", "300"}}, "", "800.0", "現金折讓(300)超過應收總計(100)"},
        {{{"othpay2", "500"}}, "", "800.0", "沖銷預收(500)超過應收總計(100)"},
        {{{"discount", "60"}, {"pcardpay", "60"}}, "", "800.0", "預付卡額、現金折讓(120)超過應收總計(100)"},
        {{{"discount", "50"}, {"cashpay", "100"}}, "50", "800.0", ""},
        {{{"othpay2", "100"}, {"cashpay", "20"}}, "20", "700.0", ""},
        {{{"crdpay", "150"}}, "50", "800.0", ""},
        {{{"discount", "50"}, {"cashpay", "60"}}, "10", "800.0", "", "200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paid.front().first);
        Shop s;
        s.open();
        s.memberOnSale("M001");
        s.line("G1");
        for (const auto& [field, amount] : c.paid) s.pay(field, amount);  // change = paid − total
        if (c.written) s.desk->outp().replace("retcash", dec(c.written));
        s.setNumber("A00001");
        const SaveResult r = s.save();
        EXPECT_EQ(r.saved(), c.refusal[0] == 0);
        EXPECT_EQ(s.value("SELECT prepay FROM CTM WHERE ctmno = 'M001'"), c.balance);
        if (c.refusal[0]) {
            EXPECT_EQ(r.outcome, SaveResult::Outcome::Stopped);
            EXPECT_NE(s.last().find(c.refusal), std::string::npos) << s.last();
            EXPECT_EQ(s.value("SELECT COUNT(*) FROM OUTP"), "0");
        } else {
            EXPECT_EQ(s.value("SELECT CAST(retcash AS INTEGER) FROM OUTP"), c.retcash);
        }
    }
}

TEST(SaveSale, ValidityDaysForAnExpiredAndAValidMember) {
    struct Case {
        const char* member;
        const char* qty;
        const char* stdate;
        const char* enddate;
    };
    for (const Case& c : {Case{"M002", "2", "2025-03-07", "2025-05-06"},   // expired: from today
                          Case{"M001", "1", "2025-03-07", "2026-01-30"}})  // valid: extended
    {
        SCOPED_TRACE(c.member);
        Shop s;
        s.open();
        s.memberOnSale(c.member);
        s.line("V1", c.qty);
        s.pay("cashpay", "1000");
        s.setNumber("A00001");
        ASSERT_TRUE(s.save().saved());
        EXPECT_EQ(s.rows("SELECT stdate, enddate FROM CTM WHERE ctmno = ?", {std::string(c.member)}),
                  (std::vector<std::string>{std::string(c.stdate) + " " + c.enddate}));
    }
}

TEST(SaveSale, TicketsMadeAtTheSaveOrStampedWhenHandedOver) {
    {
        Shop s;
        s.flag("5", 3, "1");
        s.flag("5", 26, "1");
        s.flag("5", 5, "T");
        SaleDesk& d = s.open();
        s.memberOnSale("M001");
        s.line("K1", "2.5");  // two whole tickets
        s.pay("cashpay", "2500");
        s.setNumber("A00001");
        const SaveResult r = s.save();
        ASSERT_TRUE(r.saved()) << r.said.message;
        EXPECT_EQ(r.tickets, (std::vector<std::string>{"T00001", "T00002"}));
        EXPECT_EQ(
            s.rows("SELECT ticketno, datadate, goodno, ctmno, tradeno, atvdate, tradedate, remains FROM "
                   "TICKET ORDER BY ticketno"),
            (std::vector<std::string>{"T00001 2025-03-07 K1 M001 A00001 2025-04-06 2025-03-07 10",
                                      "T00002 2025-03-07 K1 M001 A00001 2025-04-06 2025-03-07 10"}));
        EXPECT_EQ(s.rows("SELECT tradeno, ticketno, goodno FROM OPITEMT ORDER BY ticketno"),
                  (std::vector<std::string>{"A00001 T00001 K1", "A00001 T00002 K1"}));
        EXPECT_EQ(s.value("SELECT tickseqno FROM HKSEQNO"), "T00002");

        // The ticket counter full at the next save: stopped with nothing stored, the counter's
        // word said before the refusal, and the result holds both in that order.
        s.exec("UPDATE HKSEQNO SET tickseqno = 'T99999'");
        d.startSale();
        s.memberOnSale("M001");
        s.line("K1", "1");
        s.pay("cashpay", "1000");
        s.setNumber("A00002");
        s.drawer.asked.clear();
        const SaveResult full = s.save();
        EXPECT_EQ(full.outcome, SaveResult::Outcome::Stopped);
        std::vector<std::string> told;
        for (const auto& a : s.drawer.asked) told.push_back(std::string(1, a.kind) + " " + a.text);
        ASSERT_EQ(full.said.before.size(), 1u);
        EXPECT_EQ(told,
                  (std::vector<std::string>{hdtest::said(full.said.before[0]), hdtest::said(full.said)}));
        EXPECT_EQ(hdtest::said(full.said), "S 票券編號已達上限,無法存檔");
        EXPECT_NE(told[0].find("tickseqno"), std::string::npos) << told[0];
        EXPECT_EQ(s.value("SELECT COUNT(*) FROM OUTP WHERE tradeno = 'A00002'"), "0");
        EXPECT_EQ(s.value("SELECT COUNT(*) FROM TICKET"), "2");
    }
    {
        Shop s;
        s.flag("5", 3, "1");
        s.flag("5", 26, "0");
        s.exec("INSERT INTO TICKET (ticketno, goodno) VALUES ('P100', 'K1')");
        SaleDesk& d = s.open();
        s.memberOnSale("M001");
        s.line("K1", "3");
        db::Cursor& t = d.session().at("opitemt_v");
        for (const char* no : {"P100", "NOPE", ""}) {
            t.appendBlank();
            t.replace("ticketno", no);
            t.replace("goodno", "K1");
        }
        s.pay("cashpay", "3000");
        s.setNumber("A00001");
        ASSERT_TRUE(s.save().saved());
        EXPECT_EQ(s.rows("SELECT ticketno, tradeno, tradedate, ctmno FROM TICKET"),
                  (std::vector<std::string>{"P100 A00001 2025-03-07 M001"}));
        EXPECT_EQ(s.rows("SELECT tradeno, ticketno FROM OPITEMT ORDER BY ticketno"),
                  (std::vector<std::string>{"A00001 NOPE", "A00001 P100"}));
        // The same ticket listed on a second open sale is not sold again: refused with its number.
        d.startSale();
        s.memberOnSale("M002");
        s.line("K1", "1");
        t.appendBlank();
        t.replace("ticketno", "P100");
        t.replace("goodno", "K1");
        s.pay("cashpay", "1000");
        s.setNumber("A00002");
        const SaveResult again = s.save();
        EXPECT_EQ(again.outcome, SaveResult::Outcome::Stopped);
        EXPECT_EQ(s.last(), "票券號碼:P100,此票券已銷售!");
        EXPECT_EQ(s.rows("SELECT ticketno, tradeno FROM TICKET"), (std::vector<std::string>{"P100 A00001"}));
        EXPECT_EQ(s.value("SELECT COUNT(*) FROM OUTP WHERE tradeno = 'A00002'"), "0");
        // A ticket of other goods than the sale sells, or more of a goods than its units, is not sold
        // with it: the ticket's goods as the file holds them under the save's lock.
        s.goods("K2", "單次票", 100, {{"tickmark", int64_t{1}}});
        s.exec("INSERT INTO TICKET (ticketno, goodno) VALUES ('P200', 'K1'), ('P201', 'K2'), ('P202', 'K2')");
        struct {
            const char* line;
            std::vector<const char*> tickets;
            const char* refusal;
        } mismatched[] = {
            {"K2", {"P200"}, "票券號碼:P200為十次票(K1)之票券,本單未銷售此品項,請檢查!"},
            {"G1", {"P201"}, "票券號碼:P201為單次票(K2)之票券,本單未銷售此品項,請檢查!"},
            {"K2", {"P201", "P202"}, "單次票(K2)之票券明細數量(2)與銷售票券數(1),請檢查!"},
        };
        for (const auto& m : mismatched) {
            SCOPED_TRACE(m.refusal);
            t.revert(true);  // the refused sale dropped, as the whole-sale cancel drops it
            s.cancelAndStartAgain();
            s.line(m.line, "1");
            for (const char* no : m.tickets) {
                t.appendBlank();
                t.replace("ticketno", no);
                t.replace("goodno", m.line);  // as the list was made: the file's goods count
            }
            s.pay("cashpay", "1000");
            s.setNumber("A00003");
            EXPECT_EQ(s.save().outcome, SaveResult::Outcome::Stopped);
            EXPECT_EQ(s.last(), m.refusal);
            EXPECT_EQ(s.value("SELECT COUNT(*) FROM TICKET WHERE tradeno <> ''"), "1");
        }
    }
}

TEST(Spread, SharesInWholeUnitsOverTheGoodsLinesAbove) {
    auto spread = [](std::vector<std::pair<bool, int>> lines) {
        std::vector<SpreadLine> v;
        for (auto [discount, amount] : lines) v.push_back({discount, Decimal(amount), Decimal(99)});
        spreadDiscounts(v);
        std::vector<std::string> out;
        for (const SpreadLine& l : v) out.push_back(l.disprice.toString());
        return out;
    };
    using V = std::vector<std::string>;
    // 100 over three lines of 100: 33, 33 and the last 34.
    EXPECT_EQ(spread({{false, 100}, {false, 100}, {false, 100}, {true, -100}}), (V{"33", "33", "34", "0"}));
    // Above every goods line: nothing spread.
    EXPECT_EQ(spread({{true, -50}, {false, 100}, {false, 200}}), (V{"0", "0", "0"}));
    // A second discount compounds on what the first left; it spreads only over the lines above it.
    EXPECT_EQ(spread({{false, 300}, {false, 100}, {true, -40}, {false, 500}, {true, -36}}),
              (V{"41", "14", "0", "21", "0"}));
    // A line discount of quantity 2: its whole amount is spread.
    EXPECT_EQ(spread({{false, 400}, {true, -40}}), (V{"40", "0"}));
}

TEST(Points, StandardFormulaOnPaymentsOrLines) {
    PointSettings s;
    s.on = s.computed = true;
    s.dollars = 100;
    s.points = 2;
    Payments p;
    p.cashpay = 1000;
    // Cash of 1,000 on a sale of 900 earns on 900.
    EXPECT_EQ(standardPoints(s, p, 900, 900), Decimal(18));
    p.cashpay = 300;
    p.crdpay = 250;
    p.othpay3 = 50;
    EXPECT_EQ(standardPoints(s, p, 0, 900), Decimal(12));
    s.leaveOut[2] = true;  // card left out
    EXPECT_EQ(standardPoints(s, p, 0, 900), Decimal(6));
    s.base = '1';
    EXPECT_EQ(standardPoints(s, p, 750, 900), Decimal(14));
    s.dollars = 0;
    EXPECT_EQ(standardPoints(s, p, 750, 900), Decimal());
    s.dollars = 100;
    s.points = 0;
    EXPECT_EQ(standardPoints(s, p, 750, 900), Decimal());
    EXPECT_EQ(shortage(dec("12"), dec("20"), true).boxText(), "W剩餘點數:12.0,使用點數:20.0不足8.0無法存檔");
}

TEST(Points, GoodsPointsTheFormulaScriptAndTheShortage) {
    {
        Shop s;
        s.flag("5", 85, "1");  // goods points
        s.flag("5", 97, "2");  // redeemed by goods points
        s.exec("UPDATE GOODS SET pointtype = 2, pointqty = 3 WHERE goodno = 'G1'");
        s.exec("UPDATE GOODS SET pointtype = 3, pointqty = 5 WHERE goodno = 'G2'");
        s.open();
        s.memberOnSale("M001");
        s.line("G1", "2");
        s.line("G2", "1");
        s.pay("cashpay", "250");
        s.setNumber("A00001");
        ASSERT_TRUE(s.save().saved());
        EXPECT_EQ(s.rows("SELECT addpoint, usepoint FROM OUTP"), (std::vector<std::string>{"6 5"}));
        EXPECT_EQ(s.value("SELECT pointqty FROM CTM WHERE ctmno = 'M001'"), "51.0");
    }
    {
        // The formula script, with the sale's amount and its points used in; its answer out.
        Shop s;
        s.flag("5", 85, "2");
        std::filesystem::create_directories(s.g().workDir / "prg");
        std::ofstream(s.g().workDir / "prg" / "set_point.js")
            << "nNew_point = Math.floor(nOut_amt / 10) + nUse_point + rows.toArray().length;";
        s.open();
        s.memberOnSale("M001");
        s.line("G1", "3");
        s.desk->outp().replace("usepoint", dec("2"));
        s.pay("cashpay", "300");
        s.setNumber("A00001");
        ASSERT_TRUE(s.save().saved());
        EXPECT_EQ(s.value("SELECT addpoint FROM OUTP"), "33.0");
        // Computed only with 5/84 '1': '0' keeps what was typed and runs no script.
        s.flag("5", 84, "0");
        s.open();
        s.line("G1", "1");
        s.desk->outp().replace("addpoint", dec("7"));
        s.pay("cashpay", "100");
        s.setNumber("A00002");
        ASSERT_TRUE(s.save().saved());
        EXPECT_EQ(s.value("SELECT addpoint FROM OUTP WHERE tradeno = 'A00002'"), "7.0");
    }
    {
        // No script: 0 points, said once in the window.
        Shop s;
        s.flag("5", 85, "2");
        s.open();
        for (const char* no : {"A00001", "A00002"}) {
            s.line("G1", "1");
            s.pay("cashpay", "100");
            s.setNumber(no);
            ASSERT_TRUE(s.save().saved());
            s.desk->startSale();
        }
        int said = 0;
        for (const auto& a : s.drawer.asked) said += a.text.find("set_point") != std::string::npos;
        EXPECT_EQ(said, 1);
        EXPECT_EQ(s.rows("SELECT addpoint FROM OUTP ORDER BY tradeno"), (std::vector<std::string>{"0", "0"}));
    }
    {
        // A shortage refuses with 5/108 '1' and nothing is written; '2' warns and saves.
        Shop s;
        s.flag("5", 108, "1");
        s.open();
        s.memberOnSale("M001");
        s.line("G1", "1");
        s.desk->outp().replace("usepoint", dec("60"));
        s.pay("cashpay", "100");
        s.setNumber("A00001");
        const SaveResult r = s.save();
        EXPECT_EQ(r.outcome, SaveResult::Outcome::Stopped);
        EXPECT_EQ(s.last(), "剩餘點數:50.0,使用點數:60.0不足10.0無法存檔");
        EXPECT_EQ(s.value("SELECT COUNT(*) FROM OUTP"), "0");
        s.flag("5", 108, "2");
        ASSERT_TRUE(s.save().saved());
        EXPECT_EQ(s.last(), "剩餘點數:50.0,使用點數:60.0不足10.0");
        EXPECT_EQ(s.value("SELECT pointqty FROM CTM WHERE ctmno = 'M001'"), "-9.0");  // 50 + 1 − 60
    }
}

TEST(SaveSale, EinvoiceFieldsByTaxKindAndBuyerNumber) {
    struct Case {
        const char* kind;
        const char* idno;
        const char* tax3;
        const char* saleamo;
        const char* zeroamo;
        const char* price;  // tax2price of the line
        const char* dtype;
    };
    for (const Case& c :
         {Case{"二聯", "12345675", "10", "200", "0", "100", ""}, Case{"二聯", "", "0", "210", "0", "105", ""},
          Case{"三聯", "", "10", "200", "0", "100", ""}, Case{"零稅", "", "0", "0", "200", "100", "TZ"}}) {
        SCOPED_TRACE(std::string(c.kind) + c.idno);
        Shop s;
        s.flag("6", 1, "1");
        s.flag("6", 96, "1");  // e-invoice prices with one decimal
        SaleDesk& d = s.open();
        d.boxes.taxKind = c.kind;
        d.outp().replace("taxmark", Decimal(taxmarkOf(c.kind)));
        d.outp().replace("idno", c.idno);
        s.line("G1", "2", std::string(c.kind) == "二聯" ? "105" : "100");
        s.line("G2", "0");  // dropped before the lines are numbered
        s.pay("cashpay", "300");
        s.setNumber("A00001");
        ASSERT_TRUE(s.save().saved());
        EXPECT_EQ(s.rows("SELECT tax3, saleamo, zeroamo FROM OUTP"),
                  (std::vector<std::string>{std::string(c.tax3) + " " + c.saleamo + " " + c.zeroamo}));
        EXPECT_EQ(s.rows("SELECT line_no, tax2price, dtype FROM OPITEM"),
                  (std::vector<std::string>{std::string("1 ") + c.price + " " + c.dtype}));
        const std::string code = s.value("SELECT chkcode FROM OUTP");
        EXPECT_EQ(code.size(), 4u);
        EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos);
    }
}

TEST(SaveSale, AFailedCommitKeepsTheSaleWholeAndStoresNothing) {
    Shop s;
    s.flag("5", 3, "1");
    s.flag("5", 26, "1");
    SaleDesk& d = s.open();
    s.memberOnSale("M001");
    s.line("G1", "2");
    s.line("K1", "1");
    s.line("T1", "1");
    s.pay("cashpay", "1500");
    s.pay("othpay2", "100");
    // Another station stored this number first.
    s.exec("INSERT INTO OUTP (tradeno, tkname) VALUES ('A00001', 'other')");
    s.setNumber("A00001");
    const SaveResult r = s.save(true);
    EXPECT_EQ(r.outcome, SaveResult::Outcome::Failed);
    EXPECT_TRUE(r.numberTaken);
    EXPECT_EQ(r.code, "00000000");
    EXPECT_EQ(s.last(), "存檔不成功!請重存!(00000000)");
    // Nothing of it is stored, stock, visits, tickets and the member included.
    EXPECT_EQ(s.value("SELECT COUNT(*) FROM OUTP"), "1");
    EXPECT_EQ(s.value("SELECT COUNT(*) FROM OPITEM"), "0");
    EXPECT_EQ(s.value("SELECT quantity FROM GOODS WHERE goodno = 'G1'"), "10.0");
    EXPECT_EQ(s.value("SELECT quantity FROM DGOODS WHERE goodno = 'G1'"), "4.0");
    EXPECT_EQ(s.value("SELECT COUNT(*) FROM MINDATA"), "0");
    EXPECT_EQ(s.value("SELECT COUNT(*) FROM TICKET"), "0");
    EXPECT_EQ(s.value("SELECT COUNT(*) FROM HKSEQNO WHERE tickseqno <> ''"), "0");
    EXPECT_EQ(s.rows("SELECT pointqty, prepay FROM CTM WHERE ctmno = 'M001'"),
              (std::vector<std::string>{"50 800"}));
    // The sale stays in the window with its lines and payments.
    EXPECT_EQ(s.lines().size(), 3u);
    EXPECT_EQ(s.num("cashpay"), dec("1500"));
    EXPECT_EQ(s.num("othpay2"), dec("100"));
    EXPECT_EQ(d.outp().str("tradeno"), "A00001");

    // 存檔 again: the number another sale holds is replaced by the next one, and the sale is stored.
    d.savePending = true;
    d.prunrecp = "不列印";
    Checkout c(d, {}, [&] { return s.now; });
    const CheckoutResult again = c.retrySave();
    ASSERT_EQ(again.end, CheckoutResult::End::Saved) << again.said.message;
    EXPECT_EQ(again.save.tradeno, "A00002");
    EXPECT_EQ(s.value("SELECT COUNT(*) FROM OPITEM WHERE tradeno = 'A00002'"), "3");
    EXPECT_EQ(s.value("SELECT COUNT(*) FROM TICKET WHERE tradeno = 'A00002'"), "1");
    EXPECT_EQ(s.value("SELECT quantity FROM GOODS WHERE goodno = 'G1'"), "8.0");
    EXPECT_EQ(s.rows("SELECT pointqty, prepay FROM CTM WHERE ctmno = 'M001'"),
              (std::vector<std::string>{"65 700"}));
}

}  // namespace
