// Carriers and donation codes: the tests of both entry windows, and the donation-code list's import
// and search.
#include "invoices/carriers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fixture.h"
#include "love_list.h"
#include "platform/text/cp950.h"

using namespace hd;
using namespace hd::invoices;

namespace {

// An invoice site with two helpers: one puts import bytes into a file in the site's own folder,
// the other reads the donation-code table back.
struct LoveSite : hdtest::InvoiceSite {
    std::string file(const std::string& name, const std::string& bytes) {
        return hdtest::writeFile(dir / name, bytes);
    }
    // Rows marked deleted are left out and the rest come in record order, so comparing with a
    // literal list checks the order of the import as well as its content.
    std::vector<std::vector<std::string>> rows() {
        std::vector<std::vector<std::string>> out;
        db().query(
            "SELECT \"loveid\", \"vat\", \"lovename\", \"shortname\", \"cityname\" FROM \"LOVECODE\" "
            "WHERE \"_del\" = 0 ORDER BY \"_recno\"",
            {}, [&](const db::RowReader& r) {
                out.push_back({r.text(0), r.text(1), r.text(2), r.text(3), r.text(4)});
                return true;
            });
        return out;
    }
};

const char* const kList = hdtest::kLoveList;

TEST(Carriers, BothWindowsTestCarrierAndCodeAlike) {
    LoveSite s;
    // The list has to be in place first, because a donation code is checked against the table and
    // not merely for its form.
    ASSERT_EQ(loveimport(s.db(), s.file("love.csv", kList)).stored, 3);
    for (const hdtest::CarrierCase& c : hdtest::carrierCases()) {
        SCOPED_TRACE(std::string(c.carrier) + " | " + c.code);
        EXPECT_EQ(carrierConfirmCheck(s.db(), {c.carrier, c.code, c.donate}, c.window).boxText(),
                  s.shown(c.message));
    }
    // The carrier starts with a slash but has lower-case letters. The outcome also names the field
    // at fault, "carryid".
    EXPECT_EQ(carrierFieldCheck("/ab7q8r9"), core::Outcome::info("載具編號格式不正確，請檢查", "carryid"));
    // No carrier at all is allowed: the outcome is false, meaning there is nothing to say.
    EXPECT_FALSE(carrierFieldCheck(""));
    // Both entries lose their surrounding blanks. The code is then padded to ten characters, so "
    // 168" becomes "168" and seven blanks.
    const CarrierResult r = carrierResult({" /AB+-.09 ", " 168", true});
    EXPECT_EQ(r.cCarryid, "/AB+-.09");
    EXPECT_EQ(r.cLoveid, "168       ");
    EXPECT_EQ(r.nDonamark, 1);
    // A code the list does not hold is refused.
    EXPECT_EQ(carrierConfirmCheck(s.db(), {"", "999", true}, CarrierWindow::Checkout),
              core::Outcome::info("愛心碼錯誤、請確認是否輸入正確!", "loveid"));
}

// A file without a single charity, empty or its heading alone (with blank lines after it), would
// empty LOVECODE and refuse every donation code: it is refused before the question is asked, and
// the codes stay.
TEST(LoveImport, AFileOfNoCharityIsRefusedBeforeAnythingIsAsked) {
    LoveSite s;
    ASSERT_EQ(loveimport(s.db(), s.file("love.csv", kList)).stored, 3);
    // An empty file, a byte order mark alone, a UTF-8 heading, and a code page 950 heading with a
    // blank line after it.
    for (const std::string& text : {std::string(), std::string("\xEF\xBB\xBF"),
                                    std::string("\xEF\xBB\xBF序號,社福團體名稱,愛心碼\n"),
                                    cp950::toCp950("序號,社福團體名稱,愛心碼,簡稱,統一編號,縣市\r\n\r\n")}) {
        bool asked = false;
        // The question would be answered yes here, so the refusal cannot come from the answer.
        const LoveImport r = loveimport(s.db(), s.file("none.csv", text), [&](long long, long long) {
            asked = true;
            return true;
        });
        EXPECT_FALSE(asked);
        // A count of -1 marks a refused import; a finished one gives the number of rows stored.
        EXPECT_EQ(r.stored, -1);
        EXPECT_EQ(r.said.boxText(), "S匯入檔案沒有任何愛心碼資料列,未匯入任何資料");
        EXPECT_EQ(s.rows().size(), 3u);
    }
    EXPECT_FALSE(carrierConfirmCheck(s.db(), {"", "168", true}, CarrierWindow::Checkout));
}

TEST(LoveImport, ReplacesTheTableFromEitherEncoding) {
    LoveSite s;
    const std::string utf8 = s.file("love.csv", kList);
    const LoveImport first = loveimport(s.db(), utf8);
    ASSERT_EQ(first.stored, 3);
    EXPECT_EQ(first.said.boxText(), "S匯入完成:共3筆");
    // The second name holds a comma, which must not split the field, and the third charity has no
    // city, which is stored as an empty text.
    const std::vector<std::vector<std::string>> want = {
        {"7505", "12345678", "財團法人伊甸社會福利基金會", "伊甸", "臺北市"},
        {"168", "23456789", "社團法人台灣,陽光協會", "陽光", "新北市"},
        {"51919", "34567890", "財團法人創世社會福利基金會", "創世", ""},
    };
    EXPECT_EQ(s.rows(), want);
    // The same file twice leaves one copy; the tax office's code page 950 file reads the same.
    ASSERT_EQ(loveimport(s.db(), utf8).stored, 3);
    // Dropping the first three bytes, the length of a UTF-8 byte order mark, leaves plain text
    // that can be turned into code page 950.
    ASSERT_EQ(loveimport(s.db(), s.file("love950.csv", cp950::toCp950(std::string(kList).substr(3)))).stored,
              3);
    EXPECT_EQ(s.rows(), want);
    // Over-wide fields are cut at their width in code page 950, never inside a character.
    std::string name = "x";
    for (int i = 0; i < 60; ++i) name += "名";
    // The heading "h,n,c" passes, so its words are not compared with the official ones. The
    // twelve-digit business number is cut to ten, while the seven-digit code is the longest
    // allowed.
    ASSERT_EQ(loveimport(s.db(),
                         s.file("wide.csv", cp950::toCp950("h,n,c\n1," + name + ",1234567,,123456789012,\n")))
                  .stored,
              1);
    const auto wide = s.rows();
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_EQ(wide[0][0], "1234567");
    EXPECT_EQ(wide[0][1], "1234567890");
    EXPECT_EQ(cp950::width(wide[0][2]), 99);
    EXPECT_EQ(wide[0][2], cp950::cut(name, 100));

    // Another station holds the file: the import gives up and the table keeps its rows.
    auto other = db::Database::open(s.db().path(), schema::catalogue());
    ASSERT_TRUE(other->begin());
    // A short lock attempt, and a wait handler that answers false, make the import give up quickly
    // instead of trying again.
    s.db().setLockAttemptMs(50);
    s.db().setLockWait([](const std::string&) { return false; });
    const LoveImport locked = loveimport(s.db(), utf8);
    EXPECT_EQ(locked.stored, -1);
    EXPECT_EQ(locked.said.boxText(), "S存檔不成功,請重存!");
    other->rollback();
    // The table still holds the one wide row, so a failed import does not leave it emptied halfway
    // through the replacement.
    EXPECT_EQ(s.rows(), wide);
}

TEST(LoveImport, ADamagedOrForeignFileLeavesTheListAsItWas) {
    LoveSite s;
    ASSERT_EQ(loveimport(s.db(), s.file("love.csv", kList)).stored, 3);
    // A spreadsheet file (.xlsx, a zip) picked instead of its CSV export.
    std::string binary("PK\x03\x04\x14\0\x06\0", 8);
    // 197 is odd, so each run of 256 steps yields every byte value once, NUL included.
    for (int i = 0; i < 65536; ++i) binary += static_cast<char>((i * 197) % 256);
    const std::string big = (s.dir / "big.csv").string();
    std::ofstream(big) << "x";
    // The file is grown to 8,388,609 bytes, one more than the limit, without writing them.
    std::filesystem::resize_file(big, 8 * 1024 * 1024 + 1);
    const std::string head = "\xEF\xBB\xBF序號,社福團體名稱,愛心碼,簡稱,統一編號,縣市\r\n";
    struct Case {
        std::string path;
        const char* said;
    } cases[] = {
        {s.file("bin.csv", binary), "S匯入檔案第1行: 含有NUL字元,不是文字檔,未匯入任何資料"},
        {big, "S匯入檔案過大(8,388,609位元組,上限8,388,608位元組,即8MB),未匯入任何資料"},
        {s.file("notes.csv", "\xEF\xBB\xBF愛心碼清冊\r\n1,伊甸,7505\r\n"),
         "S匯入檔案第1行: 不是愛心碼清冊的標題列(序號,社福團體名稱,愛心碼,…),未匯入任何資料"},
        {s.file("code.csv", head + "1,伊甸,7505,伊甸,1,臺北市\r\n2,陽光,16A8,陽光,2,新北市\r\n"),
         "S匯入檔案第3行: 愛心碼「16A8」不是1至7位數字,未匯入任何資料"},
        {s.file("blank.csv", head + "1,伊甸,,伊甸,1,臺北市\r\n"),
         "S匯入檔案第2行: 愛心碼「」不是1至7位數字,未匯入任何資料"},
        {s.file("cut.csv", head + "1,伊甸,7505,伊甸,1,臺北市\r\n2,\"陽光,新北市\r\n"),
         "S匯入檔案第3行: 引號未結束(缺少結尾的\"),未匯入任何資料"},
    };
    for (const Case& c : cases) {
        const LoveImport refused = loveimport(s.db(), c.path);
        EXPECT_EQ(refused.stored, -1) << c.said;
        EXPECT_EQ(refused.said.boxText(), c.said);
        // The cases share one site, and a good row before the fault must not be stored either: the
        // table has its three rows after each refusal.
        EXPECT_EQ(s.rows().size(), 3u) << c.said;
    }
}

TEST(LoveImport, RefusesAMissingFileAndSearchesBySubstring) {
    LoveSite s;
    for (const char* path : {"", "/no/such/list.csv"}) {
        const LoveImport missing = loveimport(s.db(), path);
        EXPECT_EQ(missing.stored, -1);
        EXPECT_EQ(missing.said.boxText(), "S愛心碼匯入檔案不存在,請檢查");
    }
    ASSERT_EQ(loveimport(s.db(), s.file("love.csv", kList)).stored, 3);
    db::DataSession ds(s.db());
    // Collects the codes found, in cursor order. Every search uses the same cursor name, "found",
    // so the codes are copied out before the next one.
    auto codes = [&](const char* code, const char* name) {
        std::vector<std::string> out;
        db::Cursor& c = lovecodeSearch(ds, code, name, "found");
        for (c.goTop(); !c.eof(); c.skip()) out.push_back(c.str("loveid"));
        return out;
    };
    EXPECT_EQ(codes("", ""), (std::vector<std::string>{"7505", "168", "51919"}));
    EXPECT_EQ(codes("5", ""), (std::vector<std::string>{"7505", "51919"}));
    EXPECT_EQ(codes("", "社會福利"), (std::vector<std::string>{"7505", "51919"}));
    // Both conditions must hold: "1" fits 168 and 51919, and the name leaves only 168.
    EXPECT_EQ(codes("1", "陽光"), (std::vector<std::string>{"168"}));
    EXPECT_EQ(codes("%", ""), (std::vector<std::string>{}));  // typed text is a value, not a pattern
}

}  // namespace
