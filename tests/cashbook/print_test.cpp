// The voucher print without a window: the work table filled to pages of ten, the values for the
// layouts, the site's column table and its line texts.
#include <gtest/gtest.h>

#include <fstream>

#include "cashbook/voucher_print.h"
#include "cashbook/vouchers.h"
#include "core/tables.h"
#include "fixture.h"
#include "ui/forms/show_outcome.h"

using namespace hd;
using namespace hd::cashbook;
using hdtest::CashSite;

namespace {

struct PrintSite : CashSite {
    // Line i has income i, so n lines sum to n(n+1)/2. The first line uses an account that COSTI
    // doesn't hold, to show what happens to its name.
    void voucherOf(int lines) {
        voucher("V1", "2024-05-01", lines);
        for (int i = 1; i <= lines; ++i)
            line("V1", i, i == 1 ? "GONE" : "A", i, 0, "2024-05-01", i, "第" + std::to_string(i));
    }
    struct Run {
        PrintValues v;
        std::vector<std::string> rems;  // the summary of each row; "" for filler
        std::vector<std::string> names;
    };
    // Each call starts from empty voucher tables, so the voucher opened is the one just made. The
    // rows must be stored before openVoucherTables, since the lines cursor is used as opened,
    // without a requery. With 0 lines there is a header alone; a negative count stores no voucher
    // at all.
    Run print(int lines) {
        exec("DELETE FROM CASH");
        exec("DELETE FROM CASHI");
        if (lines >= 0) voucherOf(lines);
        db::DataSession s(db());
        openVoucherTables(s);
        const std::string path = core::tempfile('F');
        const std::string alias = core::globals()._xalias;
        db::Cursor* work = core::createdbf(s, path, printFields(), &hd::ui::showOutcome);
        Run r;
        r.v = fillPrintTable(s, s.at(kLines), *work);
        work->scan([&](db::Cursor& c) {
            r.rems.push_back(std::string(cp950::rtrim(c.str("rem"))));
            r.names.push_back(std::string(cp950::rtrim(c.str("itemname"))));
            return true;
        });
        core::erasetemp(s, alias);
        return r;
    }
};

// Rows are rounded up to whole pages: 11 lines give 20 rows on 2 pages. The marker takes the first
// free row, so 10 lines fill their page and leave no place for it, and a voucher without lines
// gets no page.
TEST(VoucherPrint, TheLastPageIsFilledUnderTheMarker) {
    PrintSite site;
    site.account("A", "雜支");
    struct Case {
        int lines, rows, pages;
        bool marker;
    } cases[] = {
        {7, 10, 1, true}, {10, 10, 1, false}, {11, 20, 2, true}, {0, 0, 0, false}, {19, 20, 2, true}};
    for (const Case& c : cases) {
        const auto r = site.print(c.lines);
        EXPECT_EQ(static_cast<int>(r.rems.size()), c.rows) << c.lines;
        EXPECT_EQ(r.v.nTotrecno, c.lines);
        EXPECT_EQ(r.v.nTotalpage, c.pages) << c.lines;
        // Rows count from 0, so index c.lines is the row after the last line. The comparison comes
        // first because with 10 lines in 10 rows that index would lie past the end.
        const bool marker = c.lines < c.rows && r.rems[static_cast<size_t>(c.lines)] == kBlankBelow;
        EXPECT_EQ(marker, c.marker) << c.lines;
        // Below the marker the filler is blank: with 7 lines, the marker is row 7 and rows 8 and 9
        // are empty.
        for (int i = c.lines + 1; i < c.rows; ++i) EXPECT_EQ(r.rems[static_cast<size_t>(i)], "") << i;
    }
    const auto r = site.print(7);
    EXPECT_EQ(r.v.nTpricea, Decimal(28));  // 1 + 2 + … + 7
    EXPECT_EQ(r.names[0], "");             // an account no longer in COSTI
    EXPECT_EQ(r.names[1], "雜支");
}

TEST(VoucherPrint, TheSiteLayoutsLineTexts) {
    PrintSite site;
    const auto file = site.dir.path() / "rptset.csv";
    {
        // The stream lives in its own block, so the text is flushed and the file closed before
        // readPrintColumns opens it.
        std::ofstream f(file);
        f << "funno,pkno,fldname,fldcap,printmk,fldtype,fldlen\n"
             "pcashfmt,3,rem,摘要,1,C,6\n"
             "pcashfmt,1,line_no,項,1,N,3\n"
             "pcashfmt,2,itemname,科目,1,C,8\n"
             "pcashfmt,4,tpricea,收入,1,N,9\n"
             "pcashfmt,5,tpriceb,支出,0,N,9\n"  // not printed
             "pcashfmt,6,goodno,貨號,1,C,5\n"   // not a column of the layout
             "other,1,rem,別的,1,C,9\n";
    }
    // The rows stand out of order in the file and come back by pkno. Four remain of seven: one
    // isn't marked for printing, one names no column of the work table and one belongs to another
    // funno.
    const std::vector<PrintColumn> cols = readPrintColumns(file);
    ASSERT_EQ(cols.size(), 4u);
    EXPECT_EQ(cols[0].fldname, "line_no");
    // A Chinese character counts as two of the width, and one blank follows each column. Captions
    // of number columns stand to the right (five blanks and 收入 make 9), those of text columns to
    // the left.
    EXPECT_EQ(captionLine(cols), std::string(" 項 ") + "科目　　 " + "摘要　 " + "     收入 ");
    // A site without the file gets an empty list, not an error.
    EXPECT_TRUE(readPrintColumns(site.dir.path() / "none.csv").empty());

    db::DataSession s(site.db());
    const std::string path = core::tempfile('F');
    const std::string alias = core::globals()._xalias;
    db::Cursor& w = *core::createdbf(s, path, printFields(), &hd::ui::showOutcome);
    auto row = [&](const char* item, const char* name, const char* rem, int no, const char* income) {
        w.appendBlank();
        w.replace("itemno", db::Value(item));
        w.replace("itemname", db::Value(name));
        w.replace("rem", db::Value(rem));
        w.replace("line_no", db::Value(Decimal(no)));
        w.replace("tpricea", db::Value(*Decimal::parse(income)));
    };
    // The summary is 6 wide: *** and 計 take 5, and 程 would need two more, so a blank fills the
    // last place instead of half a character.
    row("A", "交通費用支出", "***計程車", 1, "1234.5");  // a summary that begins with *** keeps its text
    row("B", "雜", "長長的摘要說明", 12, "0");
    row("", "", kBlankBelow, 0, "0");
    row("", "", "", 0, "0");
    fillLineTexts(w, cols, 2);
    std::vector<std::string> texts;
    w.scan([&](db::Cursor& c) {
        // Read without rtrim, because the blank after the last column is part of the expected
        // text.
        texts.push_back(c.str("fldname"));
        return true;
    });
    // Texts cut at their width in bytes, or filled with full-width blanks; amounts with the decimals.
    EXPECT_EQ(texts, (std::vector<std::string>{std::string("  1 ") + "交通費用 " + "***計  " + "  1234.50 ",
                                               std::string(" 12 ") + "雜       " + "長長的 " + "     0.00 ",
                                               kBlankBelowText, ""}));
    core::erasetemp(s, alias);
}

}  // namespace
