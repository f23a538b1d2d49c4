// The front desk's work over saved sales and tickets: the history list, the reopening of a
// returned sale, the returns work table and the ticket number entry, on a real data file.
#include "cashier/lookups.h"

#include <gtest/gtest.h>

#include "core/tables.h"
#include "platform/text/cp950.h"
#include "shop.h"
#include "ui/forms/show_outcome.h"

using namespace hd;
using namespace hd::cashier;

namespace {

// Seeds sale lines before the session exists for the tests: each test makes its own inserts
// through exec, then calls open, and only then history, which reads through session.
struct Desk : hdtest::Shop {
    Desk() {
        exec(
            "INSERT INTO OPITEM (tradeno, line_no, pkno, goodno, tradeqty, saleprice, ctmno) VALUES "
            "('B2', 1, 1, 'G1', 1, 100, ''), ('A1', 2, 2, 'G2', 1, 50, 'M001'), ('A1', 1, 1, 'G1', 2, 100, "
            "'M001'), "
            "('C3', 1, 1, 'NOPE', 1, 10, 'M002')");
    }
    // Flattens the list to one "tradeno goods member" string per row. A name that isn't found
    // leaves its place empty but keeps the space: NOPE gives "C3  李大華" with two spaces, and a line
    // without a member ends in one.
    std::vector<std::string> history(const std::string& ctmno, bool all) {
        const std::string alias = historyList(*session, ctmno, all);
        HistoryNames names(session->db());
        std::vector<std::string> out;
        session->at(alias).scan([&](db::Cursor& c) {
            out.push_back(std::string(cp950::rtrim(c.str("tradeno"))) + " " + names.goods(c.str("goodno")) + " " +
                          names.member(c.str("ctmno")));
            return true;
        });
        // The list is a temporary table known by its alias, and whoever asked for it erases it,
        // here once the scan has finished with its cursor.
        core::erasetemp(*session, alias);
        return out;
    }
};

TEST(FrontDesk, HistoryListsOneMembersLinesOrEveryLineInSaleOrder) {
    Desk d;
    d.open();
    // The member number is passed padded to ten places, though the rows were inserted with plain
    // 'M001'.
    EXPECT_EQ(d.history("M001      ", false), (std::vector<std::string>{"A1 紅茶 王小明", "A1 綠茶 王小明"}));
    // No member on the sale: the lines sold without one.
    EXPECT_EQ(d.history("          ", false), (std::vector<std::string>{"B2 紅茶 "}));
    EXPECT_EQ(d.history("", true),
              (std::vector<std::string>{"A1 紅茶 王小明", "A1 綠茶 王小明", "B2 紅茶 ", "C3  李大華"}));
}

TEST(FrontDesk, AReturnedSaleReopensWithItsKeysAndLaterLinesGoAboveThem) {
    Desk d;
    d.exec("INSERT INTO OUTP (tradeno, imaxno) VALUES ('R7', 7)");
    // Keys 3 and 7 leave gaps on purpose: a next key taken from the line count would be 3 and
    // collide with a stored line.
    d.exec(
        "INSERT INTO OPITEM (tradeno, line_no, pkno, goodno, tradeqty, saleprice, rem) VALUES "
        "('R7', 1, 3, 'G1', 1, 100, '少冰'), ('R7', 2, 7, 'G2', 3, 50, '')");
    d.open();
    // A line already on the desk before the reopening; the two lines expected below show that it's
    // replaced, not kept.
    d.line("G2");
    reopenSaleLines(*d.desk, "R7");
    EXPECT_EQ(d.lines(), (std::vector<std::string>{"1 3 G1 1 100", "2 7 G2 3 50"}));
    // 1 x 100 + 3 x 50 = 250.
    EXPECT_EQ(d.num("amount"), Decimal(250));
    EXPECT_EQ(d.num("tamount"), Decimal(250));
    d.line("G1");
    // Line number and key part ways here: third line on the desk, but key 7 + 1 = 8.
    EXPECT_EQ(d.lines().back(), "3 8 G1 1 100");
    // A sale that is not found leaves no lines and keys from 1.
    reopenSaleLines(*d.desk, "NONE");
    EXPECT_TRUE(d.lines().empty());
    d.line("G1");
    EXPECT_EQ(d.lines(), (std::vector<std::string>{"1 1 G1 1 100"}));
}

TEST(FrontDesk, TheReturnsWorkTableIsEmptyWithTheLinesColumnsAndTheHeaders) {
    Desk d;
    d.open();
    const std::string work = returnsWorkTable(*d.session, &hd::ui::showOutcome);
    db::Cursor& w = d.session->at(work);
    EXPECT_EQ(w.recCount(), 0);
    for (const char* f : {"tradeno", "pkno", "goodname", "tradeqty2", "chomark", "deptno", "salesno", "schno",
                          "discount", "bdiscount", "tamount", "taxmark", "recpno2"})
        EXPECT_NE(w.def().field(f), nullptr) << f;
    EXPECT_EQ(w.def().field("tradeqty2")->typeText(), "N(13,3)");
    // The caller erases the work table; w refers to its cursor, so this comes after the last use
    // of w.
    core::erasetemp(*d.session, work);
}

TEST(FrontDesk, TicketEntryChecksInOrderAndListsANumberOnce) {
    Desk d;
    // Against a today of 2025-03-07, T-OLD ended one day earlier and T-TODAY ends that day. Apart
    // from T-ALL, each refused ticket here fails a single check, so its message shows which one
    // caught it.
    d.exec(
        "INSERT INTO TICKET (ticketno, goodno, atvdate, stopmk, tradedate) VALUES "
        "('T-OK', 'K1', '', 0, ''), ('T-TODAY', 'K1', '2025-03-07', 0, ''), ('T-OLD', 'K1', '2025-03-06', 0, "
        "''), "
        "('T-ALL', 'K1', '2025-03-06', 1, '2025-01-01'), ('T-SOLD', 'K1', '', 0, '2025-01-01'), "
        "('12345678901234567890', 'G1', '', 0, ''), ('t-ok', 'K1', '', 0, '')");
    // A ticket stopped with the void of the sale that sold it.
    d.exec(
        "INSERT INTO TICKET (ticketno, goodno, stopmk, tradeno, tradedate) VALUES ('T-VOID', 'K1', 1, 'V1', "
        "'2025-01-01')");
    // Ties T-VOID to a voided sale through V1, which its message then names; T-ALL is stopped too
    // but has no sale number, so it gets the plain text.
    d.exec("INSERT INTO OUTP (tradeno, outmark) VALUES ('V1', 1)");
    d.open();
    const Date today = hdtest::day("2025-03-07");
    using O = TicketEntry::Outcome;
    struct Case {
        const char* typed;
        O outcome;
        const char* message;
    };
    // The cases share one session and depend on their order: the second T-OK is Listed only
    // because the first was Added.
    for (const Case& c : std::vector<Case>{
             {"   ", O::Blank, ""},
             {"NOPE", O::Unknown, "S,請重新讀入!"},
             {"T-ALL", O::Refused, "S此票券已停用!"},  // stopped, expired and sold: the first check
             {"T-VOID", O::Refused, "S此票券已停用!(銷售單V1已作廢)"},
             {"T-OLD", O::Refused, "S此票券已過期!"},
             {"T-SOLD", O::Refused, "S此票券已銷售!"},
             {"T-TODAY", O::Added, ""},  // valid on its last day
             {"T-OK", O::Added, ""},
             {"T-OK", O::Listed, "S此票號已在銷售明細中!"},
             {"t-ok", O::Added, ""},                     // letter case counts
             {"12345678901234567890XYZ", O::Added, ""},  // the first 20 places
         }) {
        const TicketEntry e = enterTicket(*d.session, c.typed, today);
        EXPECT_EQ(e.outcome, c.outcome) << c.typed;
        EXPECT_EQ(e.said.boxText(), c.message) << c.typed;
    }
    std::vector<std::string> listed;
    d.session->at("opitemt_v").scan([&](db::Cursor& c) {
        listed.push_back(std::string(cp950::rtrim(c.str("ticketno"))) + ":" +
                         std::string(cp950::rtrim(c.str("goodno"))));
        return true;
    });
    // The four Added entries in the order typed; refused and repeated ones leave no row, and the
    // 23-character entry is listed under its first 20.
    EXPECT_EQ(listed,
              (std::vector<std::string>{"T-TODAY:K1", "T-OK:K1", "t-ok:K1", "12345678901234567890:G1"}));
    // Nothing of TICKET is written.
    EXPECT_EQ(d.value("SELECT COUNT(*) FROM TICKET WHERE tradeno <> '' AND ticketno <> 'T-VOID'"), "0");
}

}  // namespace
