// The government track-allocation CSV: the rows of the typed period added as allocations in one
// transaction, duplicates refused, the checks in order, and the sample file imported back.
#include "invoices/track_import.h"

#include <gtest/gtest.h>

#include <fstream>
#include <utility>

#include "../support/test_access.h"
#include "core/counters.h"
#include "fixture.h"

using namespace hd;
using namespace hd::invoices;

namespace {

// An empty site whose allocation numbers come from the counter with the letter R, so that the
// first one is R00001.
struct ImportSite : hdtest::InvoiceSite {
    ImportSite() {
        flags().setNmark("2", 203, 1, "0");
        flags().setNmark("2", 204, 1, "R");
    }
    // Writes the heading and the given rows in code page 950. The name is the same on each call,
    // so a new file replaces the one before. The heading is the file's row 1, which makes the
    // first row of body row 2 in the error messages.
    std::string file(const std::string& body) {
        const std::string p = (dir.path() / "tracks.csv").string();
        std::ofstream(p, std::ios::binary) << cp950::toCp950(
            "營業人統編,發票類別號,發票類別,發票期別,發票字軌,發票起號,發票迄號\r\n" + body);
        return p;
    }
    // The import as the window runs it: what it tells on its way, then what it ends with.
    long long run(const std::string& path, const std::string& b = "11301", const std::string& e = "11302",
                  const std::string& company = "T9") {
        // The fixed date is the one expected in datadate. The result is the number of ranges
        // added, or -1 when the import was refused as a whole.
        const TrackImport r = importTracks(db(), path, company, b, e, *Date::fromYmd(2024, 1, 5),
                                           [this](const core::Outcome& o) {
                                               // Nothing is said while the write lock is held.
                                               EXPECT_EQ(db().depth(), 0) << o.message;
                                               told.push_back(o.boxText());
                                               // The answer to a message; 0 stands for no button.
                                               return 0;
                                           });
        if (r.said) told.push_back(r.said.boxText());
        return r.added;
    }
    // One text for each allocation, with its 13 columns trimmed on the right and joined by "|", in
    // order of number so that the lists can be compared directly.
    std::vector<std::string> allocations() {
        std::vector<std::string> out;
        db().query(
            hdtest::sql("SELECT tradeno, titleno, brecpmoth, erecpmoth, rphead3, init3, final3, nowcount3, "
                        "rphead2, init2, final2, nowcount2, datadate FROM RECPSEQ ORDER BY tradeno"),
            {}, [&](const db::RowReader& r) {
                std::string line;
                for (int i = 0; i < 13; ++i) line += (i ? "|" : "") + std::string(cp950::rtrim(r.text(i)));
                out.push_back(line);
                return true;
            });
        return out;
    }
    // Hands over the messages and empties the list, so each check sees only what was said since
    // the last call.
    std::vector<std::string> messages() { return std::exchange(told, {}); }
    std::vector<std::string> told;
};

// The file mixes quoted and unquoted rows, one row of another period and one repeated row. Of the
// four, only the AB and EF ranges may be added.
TEST(TrackImport, AddsTheRangesOfThePeriodOnceEach) {
    ImportSite s;
    // The periods are written in years of the Republic, so 113/01 ~ 113/02 matches the typed 11301
    // and 11302. The seller stored is the typed T9, not the tax number in the file.
    const std::string p = s.file(
        "\"99999999\",\"07\",\"一般\",\"113/01 ~ 113/02\",\"AB\",\"00000100\",\"00000149\"\r\n"
        "99999999,07,一般,113/03 ~ 113/04,CD,00000000,00000049\r\n"
        "\"99999999\",\"07\",\"一般\",\"113/01 ~ 113/02\",\"EF\",\"10000000\",\"10000049\"\r\n"
        "\"99999999\",\"07\",\"一般\",\"113/01 ~ 113/02\",\"AB\",\"00000100\",\"00000149\"\r\n");
    EXPECT_EQ(s.run(p), 2);
    EXPECT_EQ(s.messages(),
              (std::vector<std::string>{
                  "S發票期別11301 ~11302 字軌AB發票起號00000100發票迄號00000149重複不匯入", "S匯入完成"}));
    // The current count starts one below the first number, so 00000100 gives 99 and the next
    // number handed out is 100. The range is stored twice, in the columns ending in 3 and in those
    // ending in 2.
    EXPECT_EQ(
        s.allocations(),
        (std::vector<std::string>{
            "R00001|T9|11301|11302|AB|00000100|00000149|99|AB|00000100|00000149|99|2024-01-05",
            "R00002|T9|11301|11302|EF|10000000|10000049|9999999|EF|10000000|10000049|9999999|2024-01-05"}));
    // Again: every kept line refused, the counter moved on by three all the same.
    EXPECT_EQ(s.run(p), 0);
    // Three refusals and the closing message: now the rows added by the first run count as
    // duplicates too.
    EXPECT_EQ(s.messages().size(), 4u);
    EXPECT_EQ(s.allocations().size(), 2u);
    // A refused duplicate uses up its number. The first run took R00001 to R00003 and the second
    // R00004 to R00006, so the next is R00007.
    EXPECT_EQ(core::getbotno("SEQNO", "recpseqno", "R", '0').number, "R00007");
    // Another period typed: nothing of it in the file, and still done.
    EXPECT_EQ(s.run(p, "11305", "11306"), 0);
    EXPECT_EQ(s.messages(), (std::vector<std::string>{"S匯入完成"}));
}

// A range starting at 0 needs a current count of -1. If it were held at 0, the first number handed
// out would be 00000001 and 00000000 would be lost.
TEST(TrackImport, ARangeFromZeroHandsOutZeroFirstAndAnOverlapIsRefused) {
    ImportSite s;
    EXPECT_EQ(s.run(s.file("\"9\",\"07\",\"一般\",\"113/01 ~ 113/02\",\"GH\",\"00000000\",\"00000009\"\r\n")),
              1);
    EXPECT_EQ(s.allocations(),
              (std::vector<std::string>{
                  "R00001|T9|11301|11302|GH|00000000|00000009|-1|GH|00000000|00000009|-1|2024-01-05"}));
    // Each call moves the count on by one, from -1 to 0 and then to 1, and the number is filled up
    // to eight digits.
    EXPECT_EQ(getrecp(s.db(), '1', 2, "R00001"), "GH00000000");
    EXPECT_EQ(getrecp(s.db(), '1', 2, "R00001"), "GH00000001");
    // A range that is not the same but shares numbers with it is refused, with the other named.
    s.messages();
    // 5 to 20 shares 5 to 9 with the stored 0 to 9. Only 0 and 1 have been handed out so far, so
    // the refusal goes by the whole range and not by the numbers used.
    EXPECT_EQ(s.run(s.file("\"9\",\"07\",\"一般\",\"113/01 ~ 113/02\",\"GH\",\"00000005\",\"00000020\"\r\n")),
              0);
    EXPECT_EQ(s.messages(),
              (std::vector<std::string>{"S發票字軌GH00000005~00000020與配號序號R00001(11301~11302 "
                                        "GH00000000~00000009)的號碼重疊,同一號碼不可配給兩組配號,不匯入",
                                        "S匯入完成"}));
    EXPECT_EQ(s.allocations().size(), 1u);
}

// Each refused case has exactly one fault, so its message can come from that check alone.
TEST(TrackImport, RefusesInOrderAndImportsTheSample) {
    ImportSite s;
    // A file with nothing but its heading exists, so the cases that use it get past the check of
    // the file and fail on the company or the months.
    const std::string p = s.file("");
    struct Case {
        std::string path, company, b, e, said;
    };
    // A company of one blank counts as not entered. 11301 to 11303 is refused as a period, while
    // 11301 to 11302 is accepted in the other tests.
    for (const Case& c : {Case{"", "T9", "11301", "11302", "S匯入檔案不存在,請檢查"},
                          Case{p + ".none", "T9", "11301", "11302", "S匯入檔案不存在,請檢查"},
                          Case{p, " ", "11301", "11302", "S公司代號未輸入,請檢查"},
                          Case{p, "T9", "", "11302", "S起迄月份未輸入,請檢查"},
                          Case{p, "T9", "11301", "11303", "S起迄月份輸入有誤,請檢查"}}) {
        EXPECT_EQ(s.run(c.path, c.b, c.e, c.company), -1) << c.said;
        EXPECT_EQ(s.messages(), std::vector<std::string>{c.said});
    }
    // Returns the path of the file written, or an empty text when it cannot be written, as for the
    // missing folder at the end.
    const std::string sample = writeTrackSample(s.dir.path().string());
    ASSERT_FALSE(sample.empty());
    // The sample holds one range for 101/01 ~ 101/02, so the import must be given that period and
    // not the default one.
    EXPECT_EQ(s.run(sample, "10101", "10102"), 1);
    EXPECT_EQ(s.allocations(),
              (std::vector<std::string>{"R00001|T9|10101|10102|SA|21861400|21867899|21861399|SA|"
                                        "21861400|21867899|21861399|2024-01-05"}));
    EXPECT_EQ(writeTrackSample((s.dir.path() / "missing").string()), "");
}

// Each file starts with a good row and has its fault in the next. The good row must not be added
// either, so the whole file has to be checked before the first number is drawn.
TEST(TrackImport, AFileOfOtherRowsTakesNoNumber) {
    ImportSite s;
    const std::string good =
        "\"99999999\",\"07\",\"一般\",\"113/01 ~ 113/02\",\"AB\",\"00000100\",\"00000149\"\r\n";
    // Each bad row differs from a good one in one point: the letters of the track, the number of
    // digits, the order of the range, the form of the period or a missing closing quote.
    struct Case {
        std::string body;
        const char* said;
    } cases[] = {
        {good + "99999999,07,一般,113/01 ~ 113/02,Ab,00000150,00000199\r\n",
         "S匯入檔案第3行: 發票字軌「Ab」不是兩個英文大寫字母,未匯入任何資料"},
        {good + "99999999,07,一般,113/01 ~ 113/02,A1,00000150,00000199\r\n",
         "S匯入檔案第3行: 發票字軌「A1」不是兩個英文大寫字母,未匯入任何資料"},
        {good + "99999999,07,一般,113/01 ~ 113/02,CD,0000015,00000199\r\n",
         "S匯入檔案第3行: 發票起迄號「0000015~00000199」不是8位數字,未匯入任何資料"},
        {good + "99999999,07,一般,113/01 ~ 113/02,CD,00000199,00000150\r\n",
         "S匯入檔案第3行: 發票迄號00000150小於起號00000199,未匯入任何資料"},
        {good + "99999999,07,一般,113-01~113-02,CD,00000150,00000199\r\n",
         "S匯入檔案第3行: 發票期別「113-01~113-02」不是 yyy/mm ~ yyy/mm,未匯入任何資料"},
        {good + "\"99999999,07\r\n", "S匯入檔案第3行: 引號未結束(缺少結尾的\"),未匯入任何資料"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.run(s.file(c.body)), -1) << c.said;
        EXPECT_EQ(s.messages(), std::vector<std::string>{c.said});
    }
    // A file whose heading is no heading of the platform's file, and a binary one.
    const std::string other = (s.dir.path() / "other.csv").string();
    std::ofstream(other, std::ios::binary) << "a,b\r\n1,2\r\n";
    EXPECT_EQ(s.run(other), -1);
    EXPECT_EQ(s.messages(),
              std::vector<std::string>{
                  "S匯入檔案第1行: 不是字軌取號檔的標題列(營業人統編,…,發票起號,發票迄號),未匯入任何資料"});
    // The length is given because the text contains NUL characters; without it the string would
    // end after its first four bytes.
    std::ofstream(other, std::ios::binary) << std::string("PK\x03\x04\0\0", 6);
    EXPECT_EQ(s.run(other), -1);
    EXPECT_EQ(s.messages(),
              std::vector<std::string>{"S匯入檔案第1行: 含有NUL字元,不是文字檔,未匯入任何資料"});
    // No range was recorded and the counter took no number.
    EXPECT_TRUE(s.allocations().empty());
    // The first number is still free after all eight refused files, so none of them drew one.
    EXPECT_EQ(core::getbotno("SEQNO", "recpseqno", "R", '0').number, "R00001");
}

}  // namespace
