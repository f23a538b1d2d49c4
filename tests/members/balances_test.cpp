// Member balances over a real data file: the keyed moves of the point and prepaid documents, the
// rebuilds, the numbers, the top-up with a second station, the leave pushes and the report rows.
#include "documents/balances.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QStringList>
#include <fstream>
#include <iterator>
#include <set>

#include "core/globals.h"
#include "core/tables.h"
#include "invoices/invoice_print.h"
#include "invoices/recpseq.h"
#include "member_site.h"
#include "members/leave.h"
#include "members/point_documents.h"
#include "members/prepaid.h"
#include "members/topup_print.h"
#include "platform/device/raw_printer.h"
#include "platform/report/row_source.h"
#include "platform/text/cp950.h"
#include "support/child_processes.h"
#include "support/pty_pair.h"
#include "ui/forms/show_outcome.h"

using namespace hd;
using hdtest::MemberSite;

namespace {

// The literal must be a valid number: the parse result is dereferenced without a check, so this
// helper is for constants written in the tests.
Decimal dec(const char* s) {
    return *Decimal::parse(s);
}
// Takes an ISO date such as 2024-05-06 and, like dec, expects text that parses. An empty date is
// written as Date() in the tests instead.
Date day(const char* iso) {
    return *Date::fromIso(iso);
}

// The test framework builds a new fixture object for each test, so each one starts with the three
// members made in the constructor. The moves under test need an open transaction, which inSave
// supplies.
struct Balances : ::testing::Test, MemberSite {
    // The three numbers are chosen for the key rules. A10 begins with A1, so a lookup that matched
    // by prefix would touch the wrong member. B2 sorts after A9 and A99, the upper bounds used in
    // the range tests. A10 has no end date, which is the empty case for validity and leave.
    Balances() {
        member({{"ctmno", "A1"}, {"ctmname", "王一"}, {"tel1", "0222"}, {"enddate", "2024-06-30"}});
        member({{"ctmno", "A10"}, {"ctmname", "李十"}, {"tel1", "0333"}});
        member({{"ctmno", "B2"}, {"ctmname", "陳二"}, {"enddate", "2024-12-31"}});
    }
    // The column name becomes part of the SQL text because a column can't be a bound parameter;
    // the member number is bound. Whatever the column's type, the value comes back as text, and an
    // empty date reads as "".
    std::string field(const char* f, const char* ctmno) {
        return text(std::string("SELECT ") + f + " FROM CTM WHERE ctmno = ?", {std::string(ctmno)});
    }
    // std::stod throws on empty text, so the column must hold a number for that member.
    double number(const char* f, const char* ctmno) { return std::stod(field(f, ctmno)); }
    // A stored row through the program's own cursor, then its move, in one transaction.
    long long insertRow(const std::string& table, const std::map<std::string, db::Value>& values) {
        db::DataSession s(db());
        db::Cursor& c = s.use(table);
        // Buffering is set before the blank row is appended, so the row is filled in the cursor
        // first and stored by saveTogether as a whole.
        c.setBuffering(db::Buffering::Table);
        c.appendBlank();
        for (const auto& [k, v] : values) c.replace(k, v);
        EXPECT_TRUE(s.saveTogether({&c}, true).front().ok);
        // The record number is read after the save. It is the key the moves take for a stored row,
        // and the same value the tests use as _recno in their SQL.
        return c.recno();
    }
    // Allocation R1 of this month, both tracks AB00000001 to AB00000050, none used yet.
    void allocationOfThisMonth() {
        // The month serves as both start and end of the allocation, so tests that use it must date
        // their receipts today; a fixed date such as 2024-05-06 would fall outside it.
        const std::string month = invoices::rocMonth(Date::today());
        exec(
            "INSERT INTO RECPSEQ (tradeno, brecpmoth, erecpmoth, rphead3, rphead2, init3, init2, final3, "
            "final2, nowcount3, nowcount2) VALUES ('R1', ?, ?, 'AB', 'AB', '00000001', '00000001', "
            "'00000050', '00000050', '00000000', '00000000')",
            {month, month});
    }
    // E-invoices printed as proofs with their QR key, allocation R1 at this station, receipts numbered
    // P00001 on.
    static void proofsOn() {
        core::Flags& f = core::globals().flags;
        f.setNmark("6", 1, 1, "1");
        f.setNmark("6", 2, 1, "1");
        f.setNmark("6", 3, 50, "3A1F9C07B24D6E8815C0A9D3E7F26B41");
        // R1 must match the tradeno that allocationOfThisMonth inserts, or this station would have
        // no range to take invoice numbers from.
        f.setNmark("2", 210, 10, "R1");
        f.setNmark("5", 154, 1, "0");
        f.setNmark("5", 155, 1, "P");
    }
    // What a rule hands back as its boxes would read: kind letter, blank, text.
    static std::vector<std::string> boxes(const std::vector<core::Outcome>& said) {
        std::vector<std::string> out;
        // The cast works because the kind's value is itself the letter shown. A failed save thus
        // reads "S 預收收款失敗", which lets a test compare kind and text in one string.
        for (const core::Outcome& o : said)
            out.push_back(std::string(1, static_cast<char>(o.kind)) + " " + o.message);
        return out;
    }
    // A top-up of `amount` paid and credited, without bonus.
    static members::TopUp paidBy(const char* ctmno, const char* amount) {
        members::TopUp t;
        t.ctmno = ctmno;
        // Paid and credited amounts are set together and subpay is left alone, so an amount of 100
        // raises the balance by exactly 100.
        t.cashpay = t.preamt = dec(amount);
        return t;
    }
    template <class F>
    void inSave(F f) {
        // A failed ASSERT leaves inSave alone, not the calling test: f is then not run, and the
        // test goes on to its own checks.
        ASSERT_TRUE(db().begin());
        f();
        db().commit();
    }
};

// The second argument of the save move tells new from edited. Zero means there is no earlier row
// to undo; a record number makes the move read the stored row and give its amount back to the
// member named there before crediting the new one.
TEST_F(Balances, PointAdjustmentsMoveTheirMembersOnSaveEditAndDelete) {
    // New: +30 − 5 to A1.
    const long long r =
        insertRow("ADPOINT", {{"tradeno", "J00001"}, {"ctmno", "A1"}, {"pointchg", dec("25")}});
    // The row is already in the table, but 0 is passed so that it counts as new. Passing r would
    // undo the stored 25 and add 25 again, a net move of nothing.
    inSave([&] { members::moveForAdpointSave(db(), 0, "A1", dec("25")); });
    EXPECT_DOUBLE_EQ(number("pointqty", "A1"), 25);
    // Edited to member B2 with a net change of −40: A1 gives back 25, B2 goes below zero.
    inSave([&] { members::moveForAdpointSave(db(), r, "B2", dec("-40")); });
    // The row is changed after the move, because the move needs the old member and amount from it.
    // Updated first, it would show B2 and −40, and A1 would keep its 25. The delete below relies
    // on the new values being stored by now.
    exec("UPDATE ADPOINT SET ctmno = 'B2', pointchg = -40 WHERE _recno = ?", {static_cast<int64_t>(r)});
    EXPECT_DOUBLE_EQ(number("pointqty", "A1"), 0);
    EXPECT_DOUBLE_EQ(number("pointqty", "B2"), -40);
    // Deleted: B2 gets its 40 back. A member not on file moves nothing and refuses nothing.
    inSave([&] {
        members::moveForAdpointDelete(db(), r);
        members::moveForAdpointSave(db(), 0, "ZZ", dec("9"));
    });
    EXPECT_DOUBLE_EQ(number("pointqty", "B2"), 0);
    EXPECT_THROW(members::movePoints(db(), "A1", dec("1")), std::logic_error);  // only inside a save
}

TEST_F(Balances, PointRebuildCountsSalesNotVoidAndAdjustmentsByTheirPoints) {
    // 999 is a marker. A member in the range must lose it, which proves that the rebuild sets the
    // balance rather than adding to it; a member outside must keep it.
    exec("UPDATE CTM SET pointqty = 999");
    // An outmark of 1 marks the void sale that is left out. S3 carries 2 and still counts, so the
    // rebuild can't simply treat any value other than zero as void.
    exec(
        "INSERT INTO OUTP (tradeno, ctmno, addpoint, usepoint, outmark) VALUES ('S1','A1',10,2,0),"
        "('S2','A1',50,0,1),('S3','A10',7,0,2),('S4','B2',100,0,0)");
    // pointchg differs from addpoint − usepoint: the rebuild counts addpoint − usepoint.
    exec("INSERT INTO ADPOINT (tradeno, ctmno, addpoint, usepoint, pointchg) VALUES ('J1','A1',5,1,77)");
    // The bounds compare as text: A10 sorts before A9 because 1 comes before 9, so it is in the
    // range, while B2 is past the end. The empty lower bound sorts before every member number.
    ASSERT_TRUE(members::recalcPoints(db(), "", "A9"));
    EXPECT_DOUBLE_EQ(number("pointqty", "A1"), 12);      // 8 + 4; the void sale counts nothing
    EXPECT_DOUBLE_EQ(number("pointqty", "A10"), 7);      // A10 is not A1's
    EXPECT_DOUBLE_EQ(number("pointqty", "B2"), 999);     // outside the range
    // A reversed range still reports success. It is an empty selection, not an error, so the
    // values from the first rebuild stand.
    ASSERT_TRUE(members::recalcPoints(db(), "Z", "A"));  // from above to: nothing changes
    EXPECT_DOUBLE_EQ(number("pointqty", "A1"), 12);
}

// Four moves are followed in turn: new, edited to another member, new again and deleted. Balances
// change in all four, but dates change for new receipts alone.
TEST_F(Balances, ReceiptSavesMoveTheBalanceAndRenewValidity) {
    core::globals().flags.setNmark("5", 312, 1, "!");
    core::globals().flags.setNmark("5", 313, 3, "30 ");
    exec("UPDATE CTM SET prepay = 500, enddate = '2025-12-31' WHERE ctmno = 'A1'");
    const long long r = insertRow("PREOUT", {{"cashino", "P00001"}, {"ctmno", "A1"}, {"preamt", dec("330")}});
    // The balance goes from 500 to 830. Thirty days from 2024-05-06 would end on 2024-06-05,
    // earlier than the stored 2025-12-31, so the renewal must not shorten what the member has.
    inSave([&] { members::moveForPreoutSave(db(), 0, "A1", "", dec("330"), day("2024-05-06")); });
    EXPECT_DOUBLE_EQ(number("prepay", "A1"), 830);
    EXPECT_EQ(field("stdate", "A1"), "2024-05-06");   // was empty
    EXPECT_EQ(field("enddate", "A1"), "2025-12-31");  // a later end paid for stands
    // Edited to 200 for member A10: A1 gives back 330; an edit renews no one's dates.
    inSave([&] { members::moveForPreoutSave(db(), r, "A10", "", dec("200"), day("2024-05-07")); });
    exec("UPDATE PREOUT SET ctmno = 'A10', preamt = 200 WHERE _recno = ?", {static_cast<int64_t>(r)});
    EXPECT_DOUBLE_EQ(number("prepay", "A1"), 500);
    EXPECT_DOUBLE_EQ(number("prepay", "A10"), 200);
    EXPECT_EQ(field("enddate", "A10"), "");
    // Row 0 makes this a new receipt, so the validity is renewed. A10 has no end date to extend,
    // so the 30 days run from the receipt's own date: 2024-05-07 gives 2024-06-06.
    inSave([&] { members::moveForPreoutSave(db(), 0, "A10", "", dec("10"), day("2024-05-07")); });
    EXPECT_EQ(field("enddate", "A10"), "2024-06-06");
    // A10 stands at 200 + 10 = 210 here. The stored row was edited to 200, so the delete takes
    // that back and leaves 10.
    inSave([&] { members::moveForPreoutDelete(db(), r); });
    EXPECT_DOUBLE_EQ(number("prepay", "A10"), 10);
    EXPECT_EQ(field("enddate", "A10"), "2024-06-06");  // a delete leaves the dates
}

// A void has already reversed its receipt's credit, so a later edit or delete that reversed it
// again would count the void twice. The moves have to read outmark from the stored row to know
// this.
TEST_F(Balances, AVoidedReceiptMovesNoBalanceWhenEditedOrDeleted) {
    core::globals().flags.setNmark("5", 312, 1, "!");
    core::globals().flags.setNmark("5", 313, 3, "30 ");
    // A receipt of 100 whose void took its credit back: the balance and the recheck stand at 0.
    const long long r = insertRow(
        "PREOUT", {{"cashino", "P00001"}, {"ctmno", "A1"}, {"preamt", dec("100")}, {"outmark", int64_t{1}}});
    const std::string end = field("enddate", "A1");
    // Treated as a live receipt, this edit would give back 100 and credit 50, leaving A1 at −50.
    inSave([&] { members::moveForPreoutSave(db(), r, "A1", "", dec("50"), day("2024-05-06")); });
    EXPECT_DOUBLE_EQ(number("prepay", "A1"), 0);
    EXPECT_EQ(field("enddate", "A1"), end);  // it renews nothing either
    inSave([&] { members::moveForPreoutSave(db(), r, "A10", "", dec("50"), day("2024-05-06")); });
    EXPECT_DOUBLE_EQ(number("prepay", "A10"), 0);
    // The same rule for a delete: without it the balance would drop by the 100 that the void
    // already took.
    inSave([&] { members::moveForPreoutDelete(db(), r); });
    EXPECT_DOUBLE_EQ(number("prepay", "A1"), 0);
    // The rebuild works from the documents and must reach the same figure as the moves; otherwise
    // a recheck would change a balance that was right.
    ASSERT_TRUE(members::recheckPrepay(db(), "", "A99"));
    EXPECT_DOUBLE_EQ(number("prepay", "A1"), 0);
}

TEST_F(Balances, ReceiptNumbersSerialPastTheStoredOnesAndShortCode) {
    core::Globals& g = core::globals();
    g.flags.setNmark("5", 154, 1, "0");
    g.flags.setNmark("5", 155, 1, "P");
    exec("UPDATE SEQNO SET preoseqno = 'P00341'");
    // The update changes nothing when SEQNO has no row. The insert covers that case, so the
    // counter reads P00341 either way.
    if (count("SELECT COUNT(*) FROM SEQNO") == 0) exec("INSERT INTO SEQNO (preoseqno) VALUES ('P00341')");
    // P00357 is on file; other heads, lengths and non-digits play no part.
    exec("INSERT INTO PREOUT (cashino) VALUES ('P00357'),('Q99999'),('P1234567'),('P00X99')");
    // The preview is the counter plus one and doesn't look at the stored receipts, so it can
    // differ from the number finally taken. It shows P00342, while the take goes past the stored
    // P00357 to P00358 and writes that back to the counter.
    EXPECT_EQ(members::previewPreoutNumber().number, "P00342");
    inSave([&] { EXPECT_EQ(members::takePreoutNumber(db()).number, "P00358"); });
    EXPECT_EQ(text("SELECT preoseqno FROM SEQNO"), "P00358");
    // This mode takes its head from setting 156 and counts seven digits after it, so PM0004711 is
    // followed by PM0004712.
    g.flags.setNmark("5", 154, 1, "2");
    g.flags.setNmark("5", 156, 2, "PM");
    exec("UPDATE SEQNO SET preoseqno = 'PM0004711'");
    inSave([&] { EXPECT_EQ(members::takePreoutNumber(db()).number, "PM0004712"); });
    // With typed numbering there is nothing to propose, so the preview is empty. Callers must be
    // ready for an empty number.
    g.flags.setNmark("5", 154, 1, "1");
    EXPECT_EQ(members::previewPreoutNumber().number, "");
    // A blank reads as the settings window shows it: serial numbers, which the save takes.
    g.flags.setNmark("5", 154, 1, " ");
    exec("UPDATE SEQNO SET preoseqno = 'P00400'");
    EXPECT_EQ(members::preoutNumbering(), '0');
    EXPECT_EQ(members::previewPreoutNumber().number, "P00401");
    inSave([&] { EXPECT_EQ(members::takePreoutNumber(db()).number, "P00401"); });
}

// One top-up is followed from the bonus rule to the stored receipt, with a buyer number and then
// without, since the buyer number decides how the paid amount is split into price and tax.
TEST_F(Balances, TopUpWritesTheReceiptTheBalanceAndTheEInvoiceFields) {
    core::Globals& g = core::globals();
    g.flags.setNmark("5", 148, 1, "1");
    g.flags.setNmark("5", 149, 5, "10   ");
    g.flags.setNmark("", 252, 1, "0");
    // The rate of 10 percent gives 1000 × 10 / 100 = 100 and overrides the typed 7. With a rate of
    // 0 the typed bonus is used.
    EXPECT_EQ(members::topUpBonus(dec("1000"), dec("7")).toString(0), "100");
    g.flags.setNmark("5", 149, 5, "0    ");
    EXPECT_EQ(members::topUpBonus(dec("1000"), dec("7")).toString(0), "7");  // typed by hand
    g.flags.setNmark("6", 1, 1, "1");
    g.flags.setNmark("3", 90, 1, " ");
    // The setting is padded to its width of 24, but the receipt must store the goods name without
    // the trailing blanks.
    g.flags.setNmark("5", 123, 24, "儲值金                  ");
    g._xschno = "S1";
    exec("UPDATE CTM SET prepay = 10 WHERE ctmno = 'A1'");
    db::DataSession s(db());
    s.use("PREOUT", "preout").setBuffering(db::Buffering::Table);
    members::TopUp t;
    t.ctmno = "A1";
    t.ctmidno = "12345678901";  // cut to 10
    t.cashpay = dec("1050");
    t.subpay = dec("50");
    // The credit is the 1050 paid plus the bonus of 50. The balance moves by this figure, 10 +
    // 1100 = 1110, while the invoice fields follow the 1050 paid.
    t.preamt = dec("1100");
    const members::TopUpResult r = members::saveTopUp(s, "preout", t, day("2024-05-06"), "14:05");
    ASSERT_TRUE(r.saved);
    EXPECT_DOUBLE_EQ(number("prepay", "A1"), 1110);
    // The paid 1050 includes 5 percent tax, so it splits into a price of 1000 and a tax of 50. The
    // columns are joined in SQL, where real numbers print with a decimal point, hence 1050.0. Of
    // the check code just the length is compared.
    EXPECT_EQ(
        text("SELECT ctmidno || '|' || taxamount || '|' || tax2price || '|' || tax3 || '|' || goodname2 || "
             "'|' || length(chkcode) || '|' || tradetime || '|' || schno FROM PREOUT WHERE cashino = ?",
             {r.cashino}),
        "1234567890|1050.0|1000.0|50.0|儲值金|4|14:05|S1");
    // Without a buyer number the unit price is the amount paid and there is no tax.
    t.ctmidno.clear();
    const members::TopUpResult r2 = members::saveTopUp(s, "preout", t, day("2024-05-06"), "14:06");
    ASSERT_TRUE(r2.saved);
    // The same TopUp object is saved twice, so the second receipt must take a number of its own.
    EXPECT_NE(r2.cashino, r.cashino);
    EXPECT_EQ(text("SELECT tax2price || '|' || tax3 FROM PREOUT WHERE cashino = ?", {r2.cashino}),
              "1050.0|0.0");
}

// A refusal has to undo the whole save: receipt, counter, balance and dates. The reasons are
// returned to the caller and not shown from inside the save, because a box that waits for the
// cashier would hold the write lock and block the other stations.
TEST_F(Balances, ARefusedTopUpStoresNothingAndSaysWhy) {
    // Serial numbers under head P, the counter at P00341; each case changes one thing.
    struct Case {
        const char* what;
        const char* arrange;  // SQL run first ("" for none)
        const char* numbering;
        std::vector<std::string> boxes;
    };
    // P99999 is the highest number that five digits can hold, so the second case has no next one.
    // In the third case numbering works and the insert itself fails, which shows that a number
    // used for a refused row doesn't move the counter on.
    const Case cases[] = {
        {"typed numbers have no box at the front desk", "", "1",
         {"S 預收單號設定為自行輸入,請至預收檔輸入收款單號"}},
        {"every serial number of the head is on file", "INSERT INTO PREOUT (cashino) VALUES ('P99999')", "0",
         {"S 預收單號已用完,請檢查目前編號", "S 預收收款失敗"}},
        {"the data file refuses the row",
         "CREATE TRIGGER refuse BEFORE INSERT ON PREOUT BEGIN SELECT RAISE(ABORT, 'refused'); END", "0",
         {"S 預收收款失敗"}},
    };
    core::Globals& g = core::globals();
    g.flags.setNmark("5", 155, 1, "P");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM PREOUT");
        // The trigger of an earlier case must go before the next arrange step, which may itself
        // insert into PREOUT.
        exec("DROP TRIGGER IF EXISTS refuse");
        exec("DELETE FROM SEQNO");
        exec("INSERT INTO SEQNO (preoseqno) VALUES ('P00341')");
        exec("UPDATE CTM SET prepay = 10, stdate = '', enddate = '2024-06-30' WHERE ctmno = 'A1'");
        if (*c.arrange) exec(c.arrange);
        // Counted after the arrange step, so the stored P99999 of the second case is part of the
        // expected count.
        const long long rows = count("SELECT COUNT(*) FROM PREOUT");
        g.flags.setNmark("5", 154, 1, c.numbering);
        g.flags.setNmark("5", 312, 1, "!");  // a receipt renews the validity by 30 days
        g.flags.setNmark("5", 313, 3, "30 ");
        // A session per case gives each one a cursor opened on the table as it was just reset.
        db::DataSession s(db());
        s.use("PREOUT", "preout").setBuffering(db::Buffering::Table);
        // The watch is set up before the save so that it records any box the save shows by itself.
        // Its list must stay empty; the texts are expected in r.said.
        hdtest::LockWatch watch(db());
        const members::TopUpResult r =
            members::saveTopUp(s, "preout", paidBy("A1", "100"), day("2024-05-06"), "14:05");
        EXPECT_FALSE(r.saved);
        EXPECT_EQ(boxes(r.said), c.boxes);
        EXPECT_EQ(watch.boxes, std::vector<std::string>{});  // the window shows them, once the lock is gone
        EXPECT_EQ(count("SELECT COUNT(*) FROM PREOUT"), rows);
        // The cursor is checked as well as the table: a refused row left in its buffer could be
        // stored by the next save.
        EXPECT_EQ(s.at("preout").recCount(), rows);
        EXPECT_EQ(text("SELECT preoseqno FROM SEQNO"), "P00341");
        // The two bars side by side are the empty start date. A renewal that outlived the refused
        // receipt would have filled it with 2024-05-06.
        EXPECT_EQ(text("SELECT prepay || '|' || stdate || '|' || enddate FROM CTM WHERE ctmno = 'A1'"),
                  "10.0||2024-06-30");
        // A depth of 0 means that no transaction is left open, so the write lock is free again.
        EXPECT_EQ(db().depth(), 0);
    }
    // The back office's save takes the number alone: it says the numbers are used up, takes none and
    // leaves the counter.
    g.flags.setNmark("5", 154, 1, "0");
    // The last case leaves its trigger in place, and with it the insert below would fail.
    exec("DROP TRIGGER IF EXISTS refuse");
    exec("INSERT INTO PREOUT (cashino) VALUES ('P99999')");
    hdtest::LockWatch watch(db());
    // Called without inSave here. The depth check below shows that the call leaves no transaction
    // behind when it fails.
    const members::TakenNumber n = members::takePreoutNumber(db());
    EXPECT_EQ(n.number, "");
    EXPECT_EQ(boxes({n.said}), (std::vector<std::string>{"S 預收單號已用完,請檢查目前編號"}));
    EXPECT_EQ(watch.boxes, std::vector<std::string>{});
    EXPECT_EQ(text("SELECT preoseqno FROM SEQNO"), "P00341");
    EXPECT_EQ(db().depth(), 0);
}

// Two child processes work on the same data folder, with 15 top-ups each, of 100 and of 7. Two
// stations that read the same old balance or counter would overwrite one another, which shows as a
// sum under 1605 or as a repeated number.
TEST_F(Balances, TwoStationsToppingUpOneMemberLoseNothing) {
    const QString folder = QString::fromStdString(dir.path());
    const auto lines = hdtest::runAtOnce(
        "members_child", {{folder, "topup", "A1", "15", "100"}, {folder, "topup", "A1", "15", "7"}});
    std::set<std::string> numbers;
    // A child reports a stored top-up as "saved " and the receipt number. The set merges repeats,
    // so a size of 30 proves both that all the saves worked and that the numbers differ.
    for (const std::string& l : lines)
        if (l.rfind("saved ", 0) == 0) numbers.insert(l.substr(6));
    EXPECT_EQ(numbers.size(), 30u);  // never one number twice
    EXPECT_DOUBLE_EQ(number("prepay", "A1"), 15 * 100 + 15 * 7);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PREOUT"), 30);
}

TEST_F(Balances, RecheckSetsTheRangeFromTheDocuments) {
    exec("UPDATE CTM SET prepay = 999");
    exec(
        "INSERT INTO PREOUT (cashino, ctmno, preamt, outmark) VALUES ('P1','A1',300,0),('P2','A1',50,1),"
        "('P3','A10',40,0)");
    exec("INSERT INTO OUTP (tradeno, ctmno, othpay2, outmark) VALUES ('S1','A1',120,0),('S2','A1',80,1)");
    // A1 has 300 received less 120 spent on sales, so 180; the void receipt of 50 and the void
    // sale of 80 are left out. A10 lies inside the range up to A99 and gets its 40, while B2 lies
    // outside and keeps the marker 999.
    ASSERT_TRUE(members::recheckPrepay(db(), "", "A99"));
    EXPECT_DOUBLE_EQ(number("prepay", "A1"), 180);
    EXPECT_DOUBLE_EQ(number("prepay", "A10"), 40);
    EXPECT_DOUBLE_EQ(number("prepay", "B2"), 999);
}

TEST_F(Balances, PrepaidMovementsBringForwardAndOrderByNumber) {
    exec(
        "INSERT INTO PREOUT (cashino, ctmno, datadate, cashpay, subpay, preamt, outmark) VALUES "
        "('P9','A1','2024-04-01',100,0,100,0),('P1','A1','2024-05-02',200,20,220,0),"
        "('P2','A1','2024-05-03',50,0,50,1),('Z1','A1','2024-05-01',10,0,10,0)");
    exec(
        "INSERT INTO OUTP (tradeno, ctmno, tradedate, othpay2, outmark) VALUES "
        "('S1','A1','2024-04-20',30,0),('S2','A1','2024-05-04',15,0),('S3','A1','2024-05-04',0,0)");
    db::DataSession s(db());
    // The result is the name of a temporary table in the session, which the caller scans and then
    // closes. An empty name means there was nothing to report.
    const std::string t =
        members::prepayMovementTable(s, "A1", day("2024-05-01"), day("2024-05-31"), &hd::ui::showOutcome);
    ASSERT_FALSE(t.empty());
    std::vector<std::string> rows;
    s.at(t).scan([&](db::Cursor& c) {
        // Money used shows as a negative figure. Before May, 100 was received and 30 used, hence
        // the 70 brought forward. The void P2 and the sale S3, which used no prepaid money, are
        // missing. Z1 has the earliest date in May but comes last, because the order is by number.
        rows.push_back(c.str("tradeno") + "/" + c.str("kindno") + "/" + c.num("preamt").toString(0) + "/" +
                       c.num("useprepay").toString(0));
        return true;
    });
    EXPECT_EQ(rows, (std::vector<std::string>{"/前期預收/70/0", "P1/預收單/220/0", "S2/銷貨單/0/-15",
                                              "Z1/預收單/10/0"}));
    s.close(t);
    // Without a start date: no brought-forward row, and nothing to print is an empty name.
    EXPECT_EQ(members::prepayMovementTable(s, "B2", Date(), day("2024-05-31"), &hd::ui::showOutcome), "");
}

TEST_F(Balances, LeavePushesTheEndDateAndTakesItBack) {
    // Both ends count, so 1 to 10 May is 10 days. An end before the start gives 0, not a negative
    // number. When a date is missing, the days passed in are kept.
    EXPECT_EQ(members::leaveDays(day("2024-05-01"), day("2024-05-10"), Decimal()).toString(0), "10");
    EXPECT_EQ(members::leaveDays(day("2024-05-01"), day("2024-04-30"), Decimal()).toString(0), "0");
    EXPECT_EQ(members::leaveDays(Date(), day("2024-05-10"), dec("4")).toString(0), "4");
    const long long r = insertRow("SREST", {{"srno", "R00001"}, {"ctmno", "A1"}, {"srtday", dec("10")}});
    // The days are added to the stored end date: 2024-06-30 plus 10 is 2024-07-10. As with the
    // other documents, 0 stands for a new row and r for one whose old days are first taken back.
    inSave([&] { members::moveForLeaveSave(db(), 0, "A1", dec("10")); });
    EXPECT_EQ(field("enddate", "A1"), "2024-07-10");
    // Moved to B2 with 3 days: A1 loses 10, B2 gains 3; A10's empty end date never moves.
    inSave([&] { members::moveForLeaveSave(db(), r, "B2", dec("3")); });
    exec("UPDATE SREST SET ctmno = 'B2', srtday = 3 WHERE _recno = ?", {static_cast<int64_t>(r)});
    EXPECT_EQ(field("enddate", "A1"), "2024-06-30");
    // Three days from 2024-12-31 cross into the next year.
    EXPECT_EQ(field("enddate", "B2"), "2025-01-03");
    // The delete reads member and days from the updated row, so B2 loses 3 and is back where it
    // started. A10 has no end date to count from, and the push leaves it empty.
    inSave([&] {
        members::moveForLeaveDelete(db(), r);
        members::pushEndDate(db(), "A10", dec("5"));
    });
    EXPECT_EQ(field("enddate", "B2"), "2024-12-31");
    EXPECT_EQ(field("enddate", "A10"), "");
}

TEST_F(Balances, QuickLeaveSavesOneRowWithATakenNumber) {
    core::globals().flags.setNmark("5", 318, 1, "0");
    core::globals().flags.setNmark("5", 319, 1, "R");
    db::DataSession s(db());
    s.use("SREST", "srest");
    members::QuickLeave q{members::previewLeaveNumber().number,
                          "A1",
                          "  感冒  ",
                          day("2024-05-01"),
                          day("2024-05-03"),
                          dec("3")};
    // The two dates still span three days, but the save goes by the days field and refuses. It
    // doesn't work the figure out again from the dates.
    q.days = Decimal();
    const core::Reply noDays = members::saveQuickLeave(s, "srest", q);
    EXPECT_FALSE(noDays);
    EXPECT_EQ(noDays.said, core::Outcome::info("天數為不可為0"));
    q.days = dec("3");
    const core::Reply saved = members::saveQuickLeave(s, "srest", q);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved.said, core::Outcome::info("請假處理成功"));
    EXPECT_EQ(q.srno, "R00001");
    // The remark is stored without the blanks around it.
    EXPECT_EQ(text("SELECT srno || '|' || rem || '|' || datadate FROM SREST"),
              "R00001|感冒|" + Date::today().toIso());  // the computer's date, not the business date
    // 2024-06-30 plus 3 days. The refused attempt before it pushed nothing, or the date would be
    // later.
    EXPECT_EQ(field("enddate", "A1"), "2024-07-03");
    // A blank number (typed numbering, or after the clear picture) is refused.
    core::globals().flags.setNmark("5", 318, 1, "1");
    q.srno.clear();
    const core::Reply noNumber = members::saveQuickLeave(s, "srest", q);
    EXPECT_FALSE(noNumber);
    EXPECT_EQ(noNumber.said, core::Outcome::info("請假單號未輸入,請檢查"));
}

TEST_F(Balances, LeaveSearchAndReportRows) {
    exec(
        "INSERT INTO SREST (srno, ctmno, bdate, datadate, srtday) VALUES "
        "('R1','A1','2024-05-06','2024-05-01',1),"
        "('R2','A10','2024-05-06','2024-05-05',2),('R3','GONE','2024-05-06','2024-05-06',3),"
        "('R4','B2','2024-06-01','2024-05-07',4)");
    db::DataSession s(db());
    // R1, R2 and R3 match. R3 belongs to a member number that CTM doesn't hold, so member data
    // must be optional in the query or the leave would vanish from the search.
    EXPECT_EQ(members::selectLeaves(s, "", "", "", day("2024-05-06"), "hits"), 3);  // missing member stays
    EXPECT_EQ(members::selectLeaves(s, "A1", "", "", Date(), "hits"), 2);           // A1 also finds A10
    // The telephone matches on any part: 33 is found inside 0333. An empty text or date sets no
    // condition.
    EXPECT_EQ(members::selectLeaves(s, "", "33", "", Date(), "hits"), 1);
    EXPECT_EQ(members::selectLeaves(s, "", "", "陳", Date(), "hits"), 1);
    EXPECT_EQ(members::leaveReportRows(s, "", "ZZZ", Date(), day("2024-05-06"), "rows"), 3);
    // In the report a blank upper bound isn't an open end. No member number is both at or above A1
    // and at or below an empty text, so there are no rows.
    EXPECT_EQ(members::leaveReportRows(s, "A1", "", Date(), day("2024-05-31"), "rows"),
              0);  // blank upper bound
}

TEST_F(Balances, PointReportsBringForwardDropEmptyRowsAndFilterBirthdays) {
    exec("UPDATE CTM SET birthdate = '1990-01-01' WHERE ctmno = 'A1'");
    exec("UPDATE CTM SET birthdate = '2030-01-01' WHERE ctmno = 'B2'");
    exec(
        "INSERT INTO OUTP (tradeno, ctmno, tradedate, addpoint, usepoint, addcash, outmark) VALUES "
        "('S0','A1','2024-04-01',3,10,0,0),('S9','A1','2024-04-02',50,0,0,1),('S1','A1','2024-05-02',4,0,0,0)"
        ","
        "('S2','A1','2024-05-03',0,0,0,0),('S3','A1','2024-05-03',0,0,20,0),('S4','B2','2024-05-03',0,0,0,"
        "0)");
    exec(
        "INSERT INTO ADPOINT (tradeno, ctmno, tradedate, addpoint, usepoint) VALUES "
        "('J1','A1','2024-05-02',0,2),"
        "('J0','A1','2024-03-01',1,0)");
    db::DataSession s(db());
    // The result is optional: a table name to scan and close, or nothing when the member has no
    // documents to report, as for A10 below.
    const auto t =
        members::pointMovementTable(s, "A1", day("2024-05-01"), day("2024-05-31"), &hd::ui::showOutcome);
    ASSERT_TRUE(t);
    std::vector<std::string> rows;
    s.at(*t).scan([&](db::Cursor& c) {
        rows.push_back(c.str("pointstat") + "/" + c.str("tradeno") + "/" + c.num("addpoint").toString(0));
        return true;
    });
    // The opening balance (−7 + 1, the void sale left out) first; on one date sales before adjustments;
    // the sale with nothing in it dropped, the one with addcash kept.
    EXPECT_EQ(rows, (std::vector<std::string>{"前期//-6", "銷貨單/S1/4", "異動單/J1/0", "銷貨單/S3/0"}));
    s.close(*t);
    // A period with only empty sales and nothing brought forward still reports (the test for rows
    // comes before the empty rows go).
    const auto empty = members::pointMovementTable(s, "B2", Date(), day("2024-05-31"), &hd::ui::showOutcome);
    ASSERT_TRUE(empty);
    // The table exists but is empty, so callers must tell a missing table from one without rows.
    EXPECT_EQ(s.at(*empty).recCount(), 0);
    s.close(*empty);
    EXPECT_FALSE(members::pointMovementTable(s, "A10", Date(), day("2024-05-31"), &hd::ui::showOutcome));
    long long n = 0;
    // The dates here limit the birthdate, not the documents. An empty birthdate passes, so A10 is
    // counted, and n returns the number of members.
    const std::string b = members::pointBalanceTable(s, "", "ZZ", Date(), day("2024-05-06"), n);
    EXPECT_EQ(n, 2);  // A1 and A10 (no birthday); B2 is born later
    s.close(b);
}

TEST_F(Balances, TopUpSerialInvoiceRowsInvoiceThePaidAmount) {
    core::globals().flags.setNmark("", 250, 1, "0");
    core::globals().flags.setNmark("", 251, 1, "0");
    core::globals().flags.setNmark("", 252, 1, "0");
    const auto rows = members::topUpSerialRows(
        {"20240506", "14:05", "12345678", "S0001X", "P00001", "儲值金", dec("1000")});
    // An ASSERT, because the lines below index into the rows.
    ASSERT_EQ(rows.size(), 11u);
    // A row fills 24 print columns, with a Chinese character counting as two. The date and time
    // take 14, so 10 blanks follow.
    EXPECT_EQ(rows[0], "20240506 14:05          ");
    // The operator code S0001X is cut to five characters so that the row still fits: 4 + 1 + 8 + 1
    // + 4 + 1 + 5 = 24.
    EXPECT_EQ(rows[1], "統編:12345678 人員:S0001");
    EXPECT_EQ(rows[2], "序:P00001     頁:1/1    ");
    EXPECT_EQ(rows[4], "$1000*1           1000TX");
    EXPECT_EQ(rows[5], "合計:              $1000");
}

// Records what the invoices print, without a printer.
struct RecordingOutput : invoices::LayoutOutput {
    std::vector<std::string> layouts;
    report::Values values;
    report::RenderResult print(const report::Layout& layout, report::RowSource&,
                               const report::RenderOptions& o, const std::string&) override {
        // Folder and extension are dropped, so the tests compare plain layout names in the order
        // of printing.
        layouts.push_back(QFileInfo(layout.fileName).completeBaseName().toStdString());
        // Each print overwrites the values of the one before, so a test sees those of the last
        // layout.
        values = o.values;
        return {};
    }
};

TEST_F(Balances, TopUpPrintsTheEInvoiceProofOfThePaidAmountThenTheReceipt) {
    core::Globals& g = core::globals();
    proofsOn();
    const Date today = Date::today();
    allocationOfThisMonth();
    std::filesystem::create_directories(dir.path() / "rpt");
    for (const char* name : {"rprecpe1", "rprecpe21", "rprecpe22"})
        std::ofstream(dir.path() / "rpt" / (std::string(name) + ".rpl"))
            << "[report]\npaper = 57x150\n[detail]\nheight = 5\n"
               "field x=0 y=0 w=30 h=5 value=goodname2\n";
    RecordingOutput out;
    // The output is a local object behind a global pointer. It has to be reset to null before the
    // test ends, or later prints would use an object that is gone.
    invoices::setInvoiceOutput(&out);
    db::DataSession s(db());
    s.use("PREOUT", "preout").setBuffering(db::Buffering::Table);
    members::TopUp t;
    t.ctmno = "A1";
    t.ctmidno = "12345678";
    t.cashpay = dec("1050");
    t.subpay = dec("100");
    t.preamt = dec("1150");
    const members::TopUpResult r = members::saveTopUp(s, "preout", t, today, "14:05");
    ASSERT_TRUE(r.saved);
    s.close("preout");
    // The two flags choose what prints: the first the invoice, the second the receipt. Both are on
    // here, so the proof comes first and the receipt second.
    members::printTopUp(s, r.cashino, "M1", true, true, &ui::showOutcome);
    invoices::setInvoiceOutput(nullptr);
    // The buyer number selects the proof layout: rprecpe1 with one, rprecpe21 without, as the next
    // test shows.
    EXPECT_EQ(out.layouts, (std::vector<std::string>{"rprecpe1", "rppreout"}))
        << ::testing::PrintToString(said());
    EXPECT_EQ(text("SELECT recpno || '|' || prtmark FROM PREOUT"), "AB00000001|1");
    EXPECT_EQ(*report::toDecimal(out.values["lnCprepay"]), dec("1150"));  // the balance after the top-up
    // "不列發票": no number is taken, the receipt alone prints, and the drawer stays shut.
    g.flags.setNmark("4", 62, 1, "1");
    g.flags.setNmark("6", 94, 1, "1");
    g.flags.setNmark("6", 95, 1, "0");
    g.flags.setNmark("6", 53, 40, "PROOF");
    device::FileRawPrinter printers(dir.path() / "raw");
    members::setTopUpDevices({nullptr, &printers});
    out.layouts.clear();
    invoices::setInvoiceOutput(&out);
    members::printTopUp(s, r.cashino, "M1", false, true, &ui::showOutcome);
    EXPECT_EQ(out.layouts, (std::vector<std::string>{"rppreout"}));
    EXPECT_FALSE(std::filesystem::exists(printers.fileFor("PROOF")));
    // With the invoice the drawer on the e-invoice printer gets the standard model's pulse first.
    exec("UPDATE PREOUT SET recpno = '', prtmark = 0");
    members::printTopUp(s, r.cashino, "M1", true, false, &ui::showOutcome);
    invoices::setInvoiceOutput(nullptr);
    members::setTopUpDevices({});
    std::ifstream f(printers.fileFor("PROOF"), std::ios::binary);
    // The extra parentheses around the first argument keep the line from being read as a function
    // declaration.
    const std::string pulse((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The length is given because the pulse contains a zero byte, at which a plain string literal
    // would end.
    EXPECT_EQ(pulse, std::string("\x1b\x70\x00\x32\xfa", 5));
    EXPECT_EQ(text("SELECT recpno FROM PREOUT"), "AB00000002");
}

TEST_F(Balances, TopUpInvoiceNumberGoesWithItsReceiptAndNoRangeQuestionIsTurnedOff) {
    core::Globals& g = core::globals();
    proofsOn();
    allocationOfThisMonth();
    std::filesystem::create_directories(dir.path() / "rpt");
    for (const char* name : {"rprecpe1", "rprecpe21", "rprecps"})
        std::ofstream(dir.path() / "rpt" / (std::string(name) + ".rpl"))
            << "[report]\npaper = 57x150\n[detail]\nheight = 5\n"
               "field x=0 y=0 w=30 h=5 value=goodname2\n";
    RecordingOutput out;
    invoices::setInvoiceOutput(&out);
    db::DataSession s(db());
    s.use("PREOUT", "preout").setBuffering(db::Buffering::Table);
    members::TopUp t;
    t.ctmno = "A1";
    t.cashpay = dec("500");
    t.preamt = dec("500");
    const members::TopUpResult r = members::saveTopUp(s, "preout", t, Date::today(), "14:05");
    ASSERT_TRUE(r.saved);
    s.close("preout");
    said();
    // Another station holds the write lock and the cashier stops waiting: no number is taken and no
    // invoice printed; the receipt still prints.
    auto other = db::Database::open(db().path(), db().catalogue());
    ASSERT_TRUE(other->begin());
    // A short attempt brings the question about waiting quickly; the answer below cancels it.
    db().setLockAttemptMs(100);
    drawer.answers = {core::kCancel};
    members::printTopUp(s, r.cashino, "M1", true, true, &ui::showOutcome);
    other->rollback();
    EXPECT_EQ(out.layouts, (std::vector<std::string>{"rppreout"}));
    EXPECT_EQ(text("SELECT recpno FROM PREOUT"), "");
    // Both counts are still eight zeros, so giving up the wait used no number on either track.
    EXPECT_EQ(text("SELECT nowcount2 || nowcount3 FROM RECPSEQ"), "0000000000000000");
    const auto box = said();
    ASSERT_FALSE(box.empty());
    EXPECT_EQ(box.back(), "S 發票號碼無法取得,發票未列印");
    // Once the lock is free the proof prints with the number its receipt carries.
    out.layouts.clear();
    members::printTopUp(s, r.cashino, "M1", true, false, &ui::showOutcome);
    EXPECT_EQ(out.layouts, (std::vector<std::string>{"rprecpe21"}));
    EXPECT_EQ(text("SELECT recpno FROM PREOUT"), "AB00000001");
    // The number on the proof must be the one stored with the receipt, since the two are read as
    // one document.
    EXPECT_EQ(out.values["cRecpno"].toString(), "AB00000001");
    // The triplicate invoice asks no page range, and leaves the setting as the site has it.
    g.flags.setNmark("6", 1, 1, "0");
    g.flags.setNmark("5", 1, 1, "1");
    g.flags.setNmark("4", 16, 1, "1");
    g.flags.setNmark("4", 57, 1, "0");
    g.flags.setNmark("2", 205, 1, "0");
    g.flags.setNmark("", 78, 1, "1");
    // Cleared so that the triplicate takes a number of its own, the second in the range.
    exec("UPDATE PREOUT SET recpno = ''");
    out.layouts.clear();
    members::printTopUp(s, r.cashino, "M1", true, false, &ui::showOutcome);
    invoices::setInvoiceOutput(nullptr);
    EXPECT_EQ(out.layouts, (std::vector<std::string>{"rprecps"}));
    EXPECT_EQ(text("SELECT recpno FROM PREOUT"), "AB00000002");
    EXPECT_EQ(g.getmark(78, 1), "1");
}

TEST_F(Balances, AnInvoiceNumberTakenMeanwhileBySomeoneElseIsSaidOnceTheLockIsLetGo) {
    proofsOn();
    allocationOfThisMonth();
    // Both tracks stand at 49 of 50, so exactly one number is left for the two stations to compete
    // for.
    exec("UPDATE RECPSEQ SET nowcount3 = '00000049', nowcount2 = '00000049'");
    db::DataSession s(db());
    s.use("PREOUT", "preout").setBuffering(db::Buffering::Table);
    const members::TopUpResult r = members::saveTopUp(s, "preout", paidBy("A1", "500"), Date::today(), "14:05");
    ASSERT_TRUE(r.saved);
    s.close("preout");
    RecordingOutput out;
    invoices::setInvoiceOutput(&out);
    // Another station holds the lock; while this one waits it takes the last number and lets go.
    auto other = db::Database::open(db().path(), db().catalogue());
    ASSERT_TRUE(other->begin());
    db().setLockAttemptMs(100);
    hdtest::LockWatch watch(db());
    watch.onAsk = [&](const core::MsgRequest&) {
        // The other station acts on the first question alone. After its commit the depth is 0, so
        // further questions change nothing.
        if (other->depth() == 0) return;
        other->execute(hdtest::sql("UPDATE RECPSEQ SET nowcount3 = '00000050', nowcount2 = '00000050'"));
        other->commit();
    };
    members::printTopUp(s, r.cashino, "M1", true, true, &ui::showOutcome);
    invoices::setInvoiceOutput(nullptr);
    ASSERT_FALSE(watch.boxes.empty());
    EXPECT_EQ(watch.boxes.back(), "S 發票號碼已用完,請輸入另一組新的號碼");
    // The message is known while this station holds the lock, but it must appear after the
    // transaction has ended.
    EXPECT_EQ(watch.underLock, std::vector<std::string>{});
    EXPECT_EQ(text("SELECT recpno FROM PREOUT"), "");
    EXPECT_EQ(out.layouts, (std::vector<std::string>{"rppreout"}));  // the receipt still prints
}

}  // namespace

// This path uses no report layout. A script of the site writes the invoice straight to a serial
// port, so the test reads what arrives at the other end of a pseudo-terminal.
TEST_F(Balances, TopUpTriplicateOnASerialPrinterRunsTheSiteProgramOnItsPort) {
    core::Globals& g = core::globals();
    g.flags.setNmark("5", 1, 1, "1");
    g.flags.setNmark("4", 16, 1, "1");
    g.flags.setNmark("4", 57, 1, "1");
    // Port 3, which must match the entry in the port map below.
    g.flags.setNmark("4", 2, 2, "3 ");
    g.flags.setNmark("2", 205, 1, "0");
    g.flags.setNmark("5", 123, 24, "儲值金");
    g.flags.setNmark("2", 210, 10, "R1");
    const Date today = Date::today();
    allocationOfThisMonth();
    db::DataSession s(db());
    s.use("PREOUT", "preout").setBuffering(db::Buffering::Table);
    members::TopUp t;
    t.ctmno = "A1";
    t.cashpay = dec("1050");
    t.preamt = dec("1050");
    const members::TopUpResult r = members::saveTopUp(s, "preout", t, today, "14:05");
    ASSERT_TRUE(r.saved);
    s.close("preout");
    hdtest::PtyPair pty;
    device::PortMap map;
    map.set(3, {pty.nearPath(), {}});
    device::SerialPort port(map);
    members::setTopUpDevices({&port, nullptr});
    members::printTopUp(s, r.cashino, "M1", true, false, &ui::showOutcome);
    // The port receives CP950 bytes, so they are converted before the search for the Chinese
    // texts.
    const std::string printed = cp950::fromCp950(pty.readFar());
    for (const char* want : {"發票號碼:AB00000001", "儲值金", "----- 以下空白 -----", "1050"})
        EXPECT_NE(printed.find(want), std::string::npos) << want << " in\n"
                                                         << printed << ::testing::PrintToString(said());
    EXPECT_EQ(text("SELECT recpno FROM PREOUT"), "AB00000001");
    // A program that fails is said; the number stays with the top-up.
    std::ofstream(dir.path() / "prg" / "udf_recppr3.js", std::ios::trunc)
        << "oMscomm1.portOpen = true;\nboom();";
    // Cleared so that the failing print takes a number too. That number is stored although no
    // paper comes out, which keeps it from being given to another receipt.
    exec("UPDATE PREOUT SET recpno = ''");
    members::printTopUp(s, r.cashino, "M1", true, false, &ui::showOutcome);
    members::setTopUpDevices({});
    const auto box = said();
    ASSERT_FALSE(box.empty());
    EXPECT_NE(box.back().find("發票未印出"), std::string::npos) << box.back();
    EXPECT_EQ(text("SELECT recpno FROM PREOUT"), "AB00000002");
}
