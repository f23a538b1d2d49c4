// The vouchers without a window: line keys and numbers, the line operations, the save with its
// number and checks, the search rows; and two stations saving at once.
#include "cashbook/vouchers.h"

#include <gtest/gtest.h>

#include <set>

#include "fixture.h"
#include "support/child_processes.h"

using namespace hd;
using namespace hd::cashbook;
using hdtest::CashSite;
using hdtest::shownLines;

namespace {

struct Open {
    db::DataSession s;
    db::Cursor& head;
    db::Cursor& lines;
    explicit Open(db::Database& d)
        : s(d), head((openVoucherTables(s), s.at(kVouchers))), lines(s.at(kLines)) {}
    // A new voucher dated as the business day, as New makes it.
    void fresh() {
        head.appendBlank();
        head.replace("datadate", db::Value(core::globals()._xtoday));
        lines.requery();
    }
    std::optional<long long> add(const char* item, int income, int expense, int64_t key = 0) {
        LineEntry e;
        e.pkno = key;
        e.itemno = item;
        e.income = income;
        e.expense = expense;
        return confirmLine(head, lines, e);
    }
};

TEST(VoucherLines, ConfirmKeysNumbersAndTotals) {
    CashSite site;
    Open o(site.db());
    o.fresh();
    ASSERT_TRUE(o.add("A", 100, 30));  // both sides on one line is allowed
    ASSERT_TRUE(o.add("B", 0, 50));
    ASSERT_TRUE(o.add("C", 20, 0));
    EXPECT_EQ(shownLines(o.lines), (std::vector<std::string>{"1:1:A:100:30", "2:2:B:0:50", "3:3:C:20:0"}));
    EXPECT_EQ(o.head.integer("imaxno"), 3);
    EXPECT_EQ(o.head.num("tpricea"), Decimal(120));
    EXPECT_EQ(o.head.num("tpriceb"), Decimal(80));

    // A key changes its line; a key no line has writes nothing but still numbers and sums.
    EXPECT_TRUE(o.add("B2", 0, 70, 2));
    o.lines.goTop();
    o.lines.replace("line_no", db::Value(Decimal(9)));
    o.lines.replace("tpricea", db::Value(Decimal(5)));
    EXPECT_FALSE(o.add("Z", 1, 0, 77));
    EXPECT_EQ(shownLines(o.lines), (std::vector<std::string>{"1:1:A:5:30", "2:2:B2:0:70", "3:3:C:20:0"}));
    EXPECT_EQ(o.head.num("tpricea"), Decimal(25));
    EXPECT_EQ(o.head.num("tpriceb"), Decimal(100));

    struct Case {
        const char* item;
        const char* income;
        const char* expense;
        const char* refusal;
    } cases[] = {
        {"", "100", "0", "S 科目代號不可為空白!"},
        {"   ", "100", "0", "S 科目代號不可為空白!"},
        {"A", "0", "0", "S 金額不可為空白!"},
        {"A", "0", "0.004", "S 金額不可為空白!"},
        {"A", "1000000000000", "0", "S 金額超出範圍!"},
        {"A", "-5", "0", ""},
        {"A", "0", "0.01", ""},
    };
    for (const Case& c : cases) {
        LineEntry e;
        e.itemno = c.item;
        e.income = *Decimal::parse(c.income);
        e.expense = *Decimal::parse(c.expense);
        if (e.income.round(2).isZero()) e.income = Decimal();
        if (e.expense.round(2).isZero()) e.expense = Decimal();
        EXPECT_EQ(lineRefusal(e).boxText(), core::Outcome::fromText(c.refusal).boxText())
            << c.item << " " << c.income << " " << c.expense;
    }
    // Totals the header cannot hold refuse the line and write nothing.
    LineEntry big;
    big.itemno = "A";
    big.income = *Decimal::parse("999999999999.99");
    EXPECT_FALSE(lineFits(o.lines, big));
    EXPECT_FALSE(confirmLine(o.head, o.lines, big));
    EXPECT_EQ(o.lines.recCount(), 3);
}

TEST(VoucherLines, RemoveInsertAndCopyKeepEveryKey) {
    CashSite site;
    Open o(site.db());
    o.fresh();
    for (const char* a : {"A", "B", "C", "D", "E"}) o.add(a, 10, 0);
    // Removing line 3 of 5: 1 … 4, the grid on line 2, the keys kept.
    goPlace(o.lines, 3);
    removeLine(o.head, o.lines);
    EXPECT_EQ(shownLines(o.lines),
              (std::vector<std::string>{"1:1:A:10:0", "2:2:B:10:0", "3:4:D:10:0", "4:5:E:10:0"}));
    EXPECT_EQ(linePlace(o.lines), 2);
    EXPECT_EQ(o.head.num("tpricea"), Decimal(40));

    // A copy of line 2 of 4 becomes line 5 with a new key; the copied line keeps its own.
    ASSERT_TRUE(copyLine(o.head, o.lines));
    EXPECT_EQ(o.lines.integer("pkno"), 6);
    EXPECT_EQ(shownLines(o.lines).back(), "5:6:B:10:0");
    EXPECT_EQ(shownLines(o.lines)[1], "2:2:B:10:0");
    EXPECT_EQ(o.head.num("tpricea"), Decimal(50));

    // Insert after line 1: a blank line 2 with the next key; every line numbered again.
    goPlace(o.lines, 1);
    ASSERT_TRUE(insertLine(o.head, o.lines));
    EXPECT_EQ(linePlace(o.lines), 2);
    EXPECT_EQ(shownLines(o.lines), (std::vector<std::string>{"1:1:A:10:0", "2:7::0:0", "3:2:B:10:0",
                                                             "4:4:D:10:0", "5:5:E:10:0", "6:6:B:10:0"}));
    o.lines.goEof();
    EXPECT_FALSE(insertLine(o.head, o.lines));  // at the end: nothing

    // With 1/26 other than '0' a removal keeps the numbers as they are.
    site.flag("", 26, "1");
    goPlace(o.lines, 1);
    removeLine(o.head, o.lines);
    EXPECT_EQ(shownLines(o.lines).front(), "2:7::0:0");
    EXPECT_EQ(linePlace(o.lines), 1);  // the first line when the first went
    // The only line removed leaves none, both totals 0.
    Open p(site.db());
    p.fresh();
    p.add("A", 5, 6);
    removeLine(p.head, p.lines);
    EXPECT_EQ(p.lines.recCount(), 0);
    EXPECT_TRUE(p.head.num("tpricea").isZero());
    EXPECT_TRUE(p.head.num("tpriceb").isZero());
}

TEST(VoucherLines, EnteringTheLineNumberCellNumbersAndKeys) {
    CashSite site;
    Open o(site.db());
    o.fresh();
    o.head.replace("imaxno", db::Value(4));
    o.lines.appendBlank();
    o.lines.replace("itemno", db::Value("A"));
    enterLineNumber(o.head, o.lines, 1);
    EXPECT_EQ(shownLines(o.lines), (std::vector<std::string>{"1:5:A:0:0"}));
    enterLineNumber(o.head, o.lines, 3);  // numbered already: stays
    EXPECT_EQ(shownLines(o.lines), (std::vector<std::string>{"1:5:A:0:0"}));
}

TEST(VoucherSave, SerialNumbersAreTakenInsideTheSaveAndBlankLinesGo) {
    CashSite site;
    Open o(site.db());
    // New shows a preview only.
    EXPECT_EQ(previewVoucherNumber().number, "C00001");
    EXPECT_EQ(site.counter(), "");
    o.fresh();
    o.head.replace("tradeno", db::Value(previewVoucherNumber().number));
    o.add("A", 100, 0);
    // A line typed into the grid without a number, and a blank one, are not stored.
    o.lines.appendBlank();
    o.lines.replace("itemno", db::Value("X"));
    o.lines.replace("tpricea", db::Value(Decimal(7)));
    o.lines.appendBlank();
    o.lines.replace("line_no", db::Value(Decimal(3)));
    // Another station saved C00001 meanwhile: this voucher takes the next number.
    site.voucher("C00001", "2024-05-01");
    site.exec("UPDATE SEQNO SET casseqno = 'C00001'");
    if (site.count("SELECT COUNT(*) FROM SEQNO") == 0)
        site.exec("INSERT INTO SEQNO (casseqno) VALUES ('C00001')");
    EXPECT_FALSE(saveVoucher(o.s, true));
    EXPECT_EQ(site.counter(), "C00002");
    EXPECT_EQ(
        site.rows("SELECT tradeno, datadate, tpricea, tpriceb, imaxno FROM CASH WHERE tradeno = 'C00002'"),
        (std::vector<std::string>{"C00002|2024-05-06|100.0|0.0|1"}));
    EXPECT_EQ(site.rows("SELECT tradeno, line_no, itemno, datadate, pkno FROM CASHI WHERE _del = 0"),
              (std::vector<std::string>{"C00002|1.0|A|2024-05-06|1"}));

    // A counter set back by hand passes over the numbers CASH holds.
    site.exec("UPDATE SEQNO SET casseqno = 'C00000'");
    o.fresh();
    o.add("B", 1, 0);
    EXPECT_FALSE(saveVoucher(o.s, true));
    EXPECT_EQ(o.head.str("tradeno"), "C00003");
    EXPECT_EQ(site.counter(), "C00003");

    // Undo of a new voucher leaves the counter alone.
    o.fresh();
    o.add("B", 1, 0);
    o.head.revert(false);
    o.lines.revert(true);
    EXPECT_EQ(site.counter(), "C00003");
}

TEST(VoucherSave, TypedNumbersMustBeGivenAndNew) {
    CashSite site;
    site.flag("5", 24, "1");
    site.voucher("V1", "2024-05-01");
    Open o(site.db());
    o.fresh();
    o.add("A", 10, 0);
    EXPECT_EQ(saveVoucher(o.s, true), core::Outcome::info("收支單號不可為空白!", "tradeno"));
    o.head.replace("tradeno", db::Value("V1"));
    EXPECT_EQ(saveVoucher(o.s, true), core::Outcome::info("此編號已存在檔內", "tradeno"));
    o.head.replace("tradeno", db::Value("V2"));
    EXPECT_FALSE(saveVoucher(o.s, true));
    EXPECT_EQ(site.counter(), "");  // typed numbers never touch the counter
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM CASHI WHERE tradeno = 'V2' AND _del = 0"), 1);
}

TEST(VoucherSave, TheTotalsAreTheSumsOfTheLinesStored) {
    CashSite site;
    site.flag("5", 24, "1");
    site.voucher("V1", "2024-05-01", 2);
    site.line("V1", 1, "A", 10, 0, "2024-05-01", 1);
    site.line("V1", 2, "B", 0, 4, "2024-05-01", 2);
    Open o(site.db());
    ASSERT_EQ(o.lines.recCount(), 2);
    const std::string before = storedVoucher(site.db(), "V1");
    copyLine(o.head, o.lines);
    // A copy blanked in the grid goes at the save; the totals follow what is stored.
    o.lines.goBottom();
    o.lines.replace("itemno", db::Value(""));
    EXPECT_FALSE(saveVoucher(o.s, false, before));
    EXPECT_EQ(site.rows("SELECT tpricea, tpriceb, imaxno FROM CASH"),
              (std::vector<std::string>{"10.0|4.0|3"}));
}

TEST(VoucherSave, AnEditRefusesAVoucherAnotherStationSavedMeanwhile) {
    CashSite site;
    site.flag("5", 24, "1");
    site.voucher("V1", "2024-05-01", 1);
    site.line("V1", 1, "A", 10, 0, "2024-05-01", 1);
    Open o(site.db());
    const std::string before = storedVoucher(site.db(), "V1");
    o.add("B", 5, 0);
    // The other station adds its own line 2 (key 2) and saves first.
    site.line("V1", 2, "Z", 99, 0, "2024-05-01", 2);
    site.exec("UPDATE CASH SET imaxno = 2, tpricea = 109");
    EXPECT_EQ(saveVoucher(o.s, false, before), core::Outcome::fromText(kChangedElsewhere));
    EXPECT_EQ(site.rows("SELECT itemno, pkno FROM CASHI WHERE _del = 0 ORDER BY pkno"),
              (std::vector<std::string>{"A|1", "Z|2"}));
    EXPECT_EQ(site.rows("SELECT tpricea, imaxno FROM CASH"), (std::vector<std::string>{"109.0|2"}));
}

TEST(VoucherSearch, RowsPerLineAVoucherWithoutLinesOnce) {
    CashSite site;
    site.member("M1", "王小明");
    site.voucher("V1", "2024-05-01");
    site.voucher("V2", "2024-05-03");
    site.voucher("V3", "2024-06-01");
    for (int i = 1; i <= 3; ++i)
        site.line("V1", i, "A", i * 10, 0, "2024-05-01", i, "第" + std::to_string(i), i == 2 ? "M1" : "");
    db::DataSession s(site.db());
    const Date from = *Date::fromYmd(2024, 5, 1), to = *Date::fromYmd(2024, 5, 31);
    ASSERT_EQ(voucherSearchRows(s, from, to, "hits"), 4);
    std::vector<std::string> got;
    s.at("hits").scan([&](db::Cursor& c) {
        got.push_back(std::string(cp950::rtrim(c.str("tradeno"))) + "|" +
                      std::string(cp950::rtrim(c.str("rem"))) + "|" + c.num("tpricea").toString(0) + "|" +
                      std::string(cp950::rtrim(c.str("ctmname"))));
        return true;
    });
    EXPECT_EQ(got, (std::vector<std::string>{"V1|第1|10|", "V1|第2|20|王小明", "V1|第3|30|", "V2||0|"}));
    EXPECT_EQ(voucherSearchRows(s, to, from, "hits"), 0);  // from after to: nothing
}

// Stations saving new vouchers at once each take their own numbers, and an edit that another
// station overtook is refused.
TEST(VoucherStations, TwoProcessesNeverShareANumber) {
    CashSite site;
    const QString folder = QString::fromStdString(site.dir.path().string());
    const std::vector<std::string> numbers = hdtest::runAtOnce(
        "cashbook_child", {{folder, "new", "15"}, {folder, "new", "15"}, {folder, "new", "15"}});
    ASSERT_EQ(numbers.size(), 45u);
    EXPECT_EQ(std::set<std::string>(numbers.begin(), numbers.end()).size(), 45u);
    EXPECT_EQ(site.count("SELECT COUNT(DISTINCT tradeno) FROM CASH WHERE _del = 0"), 45);
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM CASHI WHERE _del = 0"), 45);
    EXPECT_EQ(site.counter(), "C00045");
}

TEST(VoucherStations, AnEditOvertakenByAnotherProcessIsRefused) {
    CashSite site;
    site.flag("5", 24, "1");
    site.voucher("V1", "2024-05-01", 1);
    site.line("V1", 1, "A", 10, 0, "2024-05-01", 1);
    Open o(site.db());
    const std::string before = storedVoucher(site.db(), "V1");
    o.add("B", 5, 0);
    const QString folder = QString::fromStdString(site.dir.path().string());
    const std::vector<std::string> out = hdtest::runAtOnce("cashbook_child", {{folder, "edit", "V1"}});
    ASSERT_EQ(out, (std::vector<std::string>{"saved"}));
    EXPECT_EQ(saveVoucher(o.s, false, before), core::Outcome::fromText(kChangedElsewhere));
    EXPECT_EQ(site.rows("SELECT itemno, pkno FROM CASHI WHERE _del = 0 ORDER BY pkno"),
              (std::vector<std::string>{"A|1", "OTHER|2"}));
}

}  // namespace
