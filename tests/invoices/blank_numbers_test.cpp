// The blank-number file: the runs of unused numbers of a company's allocations of one period, and
// the file written and read back.
#include "invoices/blank_numbers.h"

#include <gtest/gtest.h>

#include <QFile>

#include "../support/test_access.h"
#include "core/named/advanced.h"
#include "settings/setting_place.h"
#include "fixture.h"
#include "invoices/invoice_menu.h"

using namespace hd;
using namespace hd::invoices;

namespace {

// Each instance is a separate site holding one company, T1, so a test writes just the allocations
// and sales it needs and compares the runs as one string.
struct BlankSite : hdtest::InvoiceSite {
    BlankSite() {
        // The idno carries a quote and a ninth digit; the file test expects just 12345678 in
        // bridno, so neither may reach the CSV.
        db().execute(hdtest::sql(
            "INSERT INTO COMPANY (titleno, titlename, idno) VALUES ('T1', '本店', '12345678\"9')"));
    }
    void allocation(const std::string& key, const std::string& letters, const std::string& init,
                    const std::string& final, const std::string& titleno = "T1") {
        addAllocation(key, letters, init, final, init);
        // The company is set after the row is added. The default T1 is the company that runs()
        // asks about, so a case passes another code to put an allocation out of its reach.
        setField(key, "titleno", db::Value(titleno));
    }
    void exec(const std::string& sql) { db().execute(hdtest::sql(sql)); }
    void sale(const std::string& no, const std::string& recpno, const std::string& rem = "") {
        addDocument("OUTP", "tradeno", no, recpno, rem);
    }
    // Flattens the runs in the order blankRuns returns them, joined by one space, so a comparison
    // checks order as well as bounds. No runs gives an empty string.
    std::string runs(const std::string& company = "T1", const std::string& month = "11306") {
        std::string out;
        for (const BlankRun& r : blankRuns(db(), company, month))
            out += (out.empty() ? "" : " ") + r.head + r.bno + "-" + r.eno;
        return out;
    }
};

TEST(BlankNumbers, RunsOfUnusedNumbers) {
    struct Case {
        const char* what;
        std::function<void(BlankSite&)> setUp;
        std::string want;
    };
    const std::vector<Case> cases = {
        {"gaps around used numbers",
         [](BlankSite& s) {
             s.allocation("R1", "AB", "00000000", "00000049");
             // The index stays a single digit, so seven zeros plus it make the eight-digit number.
             // With 0 to 9 and 30 used out of 0 to 49, the blanks are 10 to 29 and 31 to 49.
             for (int i = 0; i <= 9; ++i) s.sale("S" + std::to_string(i), "AB0000000" + std::to_string(i));
             s.sale("SX", "AB00000030");
         },
         "AB00000010-00000029 AB00000031-00000049"},
        {"two allocations join, the higher one recorded first",
         [](BlankSite& s) {
             // The upper half is added first, so joining 49 to 50 must follow the numbers and not
             // the order of the rows.
             s.allocation("R1", "AB", "00000050", "00000099");
             s.allocation("R2", "AB", "00000000", "00000049");
         },
         "AB00000000-00000099"},
        {"two tracks never join",
         [](BlankSite& s) {
             s.allocation("R1", "AB", "00000000", "00000009");
             // 10 follows directly on 9, so the differing letters are all that keeps these two
             // runs apart.
             s.allocation("R2", "CD", "00000010", "00000019");
         },
         "AB00000000-00000009 CD00000010-00000019"},
        {"a void sale, a page list and a top-up use their numbers",
         [](BlankSite& s) {
             s.allocation("R1", "AB", "00000000", "00000009");
             s.sale("S1", "AB00000002");
             s.exec("UPDATE OUTP SET outmark = 1 WHERE tradeno = 'S1'");
             // The third argument lists the sale's pages, so 4 and 5 both count as used. With 2
             // and 9 also gone, 3 is left alone as a run whose start equals its end.
             s.sale("S2", "AB00000004", "AB00000004/AB00000005");
             s.addDocument("PREOUT", "cashino", "P1", "AB00000009");
         },
         "AB00000000-00000001 AB00000003-00000003 AB00000006-00000008"},
        {"another company and another month are not counted",
         [](BlankSite& s) {
             s.allocation("R1", "AB", "00000000", "00000009", "T2");
             s.addAllocation("R2", "AB", "00000020", "00000029", "00000020");
             s.setField("R2", "titleno", db::Value("T1"));
             // R2 belongs to T1 but its period ends in 11304, so asking for 11306 must leave it
             // out, just as R1 is left out for its company.
             s.setField("R2", "erecpmoth", db::Value("11304"));
         },
         ""},
        {"every number used",
         [](BlankSite& s) {
             s.allocation("R1", "AB", "00000000", "00000001");
             s.sale("S1", "AB00000000");
             s.sale("S2", "AB00000001");
         },
         ""},
    };
    for (const Case& c : cases) {
        // A new site for each case lets keys such as R1 and S1 be reused without rows of an
        // earlier case counting.
        BlankSite s;
        c.setUp(s);
        EXPECT_EQ(s.runs(), c.want) << c.what;
    }
}

TEST(BlankNumbers, TheNumberTheMenuSkipsIsBlank) {
    // The invoice menu's purchase of a range from 00000000 stores eight zeros as its counter, so its
    // first invoice is 00000001: the number never used is reported blank.
    BlankSite s;
    const std::string no =
        purchaseAllocation(s.db(), "M1", {"AB", "00000000", "00000009"}, *Date::fromYmd(2024, 5, 20), {})
            .tradeno;
    // The returned key is what getrecp is given next, so an empty one ends the test here.
    ASSERT_FALSE(no.empty());
    const std::string first = getrecp(s.db(), '1', 2, no);
    EXPECT_EQ(first, "AB00000001");
    s.sale("S1", first);
    EXPECT_EQ(s.runs(), "AB00000000-00000000 AB00000002-00000009");
}

TEST(BlankNumbers, TheFileIsWrittenReplacedAndRefused) {
    BlankSite s;
    const std::string folder = (s.dir.path() / "out").string() + "/";
    // The folder does not exist yet either, so this answer shows that having no runs is reported
    // ahead of the folder failure met below.
    EXPECT_EQ(writeBlankFile(s.db(), folder, "T1", "11306"), core::Outcome::info("無此期間資料"));
    s.allocation("R1", "AB", "00000000", "00000049");
    s.sale("S1", "AB00000030");
    EXPECT_EQ(writeBlankFile(s.db(), folder, "T1", "11306"),
              core::Outcome::info("轉檔失敗!"));  // no such folder
    std::filesystem::create_directories(s.dir.path() / "out");
    std::string told;
    EXPECT_EQ(writeBlankFile(s.db(), folder, "T1", "11306", [&](const std::string& t) { told = t; }),
              core::Outcome::info("轉檔完成!"));
    EXPECT_EQ(told, "空白發票(11306)轉檔中....");
    const QString path = QString::fromStdString(folder + "E0402_T1_11306.csv");
    // Opens the file anew on each call, so it returns what the latest write left on disk.
    auto read = [&] {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll().toStdString();
    };
    // The whole content is compared: a heading, five-digit line numbers and CRLF after each row,
    // the last included. The sale of 30 splits 0 to 49 into the two rows.
    EXPECT_EQ(
        read(),
        "line_no,bridno,monthno,rphead,bno,eno,rtype\r\n00001,12345678,11306,AB,00000000,00000029,07\r\n"
        "00002,12345678,11306,AB,00000031,00000049,07\r\n");
    // Using 00000000 moves the first row's start to 00000001, a row the earlier file did not hold,
    // so finding it proves that the second write took effect.
    s.sale("S2", "AB00000000");
    EXPECT_EQ(writeBlankFile(s.db(), folder, "T1", "11306"), core::Outcome::info("轉檔完成!"));
    EXPECT_NE(read().find("00001,12345678,11306,AB,00000001,00000029,07\r\n"), std::string::npos);
    // The folder typed without its separator, or with a Windows site's: the same file, never one
    // beside the folder.
    const std::string bare = (s.dir.path() / "out").string();
    for (const std::string& f : {bare, bare + "\\", " " + bare + "/ "}) {
        SCOPED_TRACE(f);
        // Removing the file first keeps a leftover from the previous round from satisfying the
        // read; it also requires that round to have written to this same path.
        ASSERT_TRUE(QFile::remove(path));
        EXPECT_EQ(writeBlankFile(s.db(), f, "T1", "11306"), core::Outcome::info("轉檔完成!"));
        EXPECT_NE(read().find("00001,12345678,11306,AB,00000001,00000029,07\r\n"), std::string::npos);
        // Joining folder and name without a separator would give a file named
        // outE0402_T1_11306.csv next to the folder.
        EXPECT_FALSE(std::filesystem::exists(bare + "E0402_T1_11306.csv"));
    }
    struct Refusal {
        std::string folder, company, month, said;
    };
    // A month of spaces counts as not entered. The company code becomes part of the file name, so
    // one holding a path step is refused; it has no allocations, yet the answer is the failure and
    // not the no-data message.
    for (const Refusal& r : {Refusal{folder, "T1", "  ", "發票月份未輸入!"},
                             Refusal{folder, "", "11306", "公司代號未輸入,請檢查"},
                             Refusal{folder, "../T1", "11306", "轉檔失敗!"}})
        EXPECT_EQ(writeBlankFile(s.db(), r.folder, r.company, r.month), core::Outcome::info(r.said))
            << r.company << r.month;
    // The folder's refusal names, on its second line, where the folder is set.
    EXPECT_EQ(writeBlankFile(s.db(), " ", "T1", "11306"),
              core::Outcome::info("空白發票轉出路徑不能為空,請檢查參數\n設定位置:" +
                                  settings::settingPlace(settings::named::einvoiceBlankFolder)));
}

TEST(BlankNumbers, TheDefaultMonthEndsThePeriod) {
    // Periods are two months long and named by their even month, with the year counted from 1911:
    // January 2024 gives 113 and 02, while April, already even, stays 04.
    for (auto [m, want] : {std::pair{1, "11302"}, {3, "11304"}, {4, "11304"}, {12, "11312"}})
        EXPECT_EQ(periodEndMonth(*Date::fromYmd(2024, m, 15)), want) << m;
}

}  // namespace
