// The member import over a real data file and real CSV files: columns by position, conversions,
// repeated and blank numbers, the two modes, one save for the whole file, damaged and foreign files
// refused whole, two stations importing at once, the sample file; the window pressed by its buttons
// and a screenshot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/globals.h"
#include "core/task.h"
#include "member_site.h"
#include "members/member_import.h"
#include "members/windows.h"
#include "platform/text/cp950.h"
#include "support/child_processes.h"

using namespace hd;
using hdtest::MemberSite;

namespace {

struct Site : MemberSite {
    std::filesystem::path dir = core::globals().workDir / "imp";
    Site() { std::filesystem::create_directories(dir); }
    // A CSV file in code page 950 with CR LF line ends.
    std::string file(const std::string& name, const std::vector<std::string>& lines, bool cp950 = true) {
        std::string text;
        for (const auto& l : lines) text += l + "\r\n";
        const auto p = dir / name;
        std::ofstream(p, std::ios::binary) << (cp950 ? cp950::toCp950(text) : text);
        return p.string();
    }
    members::ImportOutcome run(const std::string& path, members::ImportMode m = members::ImportMode::Replace,
                               char dateFormat = '2') {
        db::DataSession s(db());
        return members::importMembers(s, path, m, dateFormat);
    }
    std::string number(const char* f, const char* ctmno) {
        return text(std::string("SELECT CAST(") + f + " AS INTEGER) FROM CTM WHERE ctmno = ? AND _del = 0",
                    {std::string(ctmno)});
    }
    std::string field(const char* f, const char* ctmno) {
        return text(std::string("SELECT ") + f + " FROM CTM WHERE ctmno = ? AND _del = 0",
                    {std::string(ctmno)});
    }
};

const std::string kHead = "會員代號,會員名稱,建檔日期,出生日期";

}  // namespace

TEST(MemberImport, ColumnsConvertByPosition) {
    Site site;
    std::string chinese;
    for (int i = 0; i < 30; ++i) chinese += "王";
    const auto path = site.file(
        "a.csv",
        {kHead,
         " A001 ," + chinese +
             ",2017/4/1,1990/12/31,大學,\"台北市,中山路1號\",104,男生,已婚,AB,a@b.c,02-1,"
             "02-2,0911,林太太,公司抬頭,12345678,金卡,A123456789,2024/1/1,2024/12/31,V001,pw,S01,備註",
         "B002,女士,bad,,,,,Male,未婚,a",
         "A001,第二次,,,,,,,,,,,",  // a repeated number: only the first line counts
         ",沒有代號", ""});
    const auto o = site.run(path);
    EXPECT_TRUE(o.ok);
    EXPECT_EQ(site.said(), std::vector<std::string>{});  // the logic shows nothing itself
    EXPECT_EQ(o.said.boxText(), "S匯入完成:新增2筆,已存在0筆(已更新),略過2筆");
    EXPECT_EQ(o.added, 2);
    EXPECT_EQ(o.skipped, 2);
    std::string first25;
    for (int i = 0; i < 25; ++i) first25 += "王";
    EXPECT_EQ(site.field("ctmname", "A001"), first25);
    EXPECT_EQ(site.field("datadate", "A001"), "2017-04-01");
    EXPECT_EQ(site.field("birthdate", "A001"), "1990-12-31");
    EXPECT_EQ(site.field("addressc", "A001"), "台北市,中山路1號");
    EXPECT_EQ(site.number("sex", "A001"), "1");
    EXPECT_EQ(site.number("marrymk", "A001"), "1");
    EXPECT_EQ(site.number("blood", "A001"), "3");
    EXPECT_EQ(site.field("vipno", "A001"), "V001");
    EXPECT_EQ(site.field("salesno", "A001"), "S01");
    EXPECT_EQ(site.field("rem", "A001"), "備註");
    EXPECT_EQ(site.field("enddate", "A001"), "2024-12-31");
    // Unknown codes: sex 0, not married, blood 5 ('a' is not 'A'); an unreadable date is empty.
    EXPECT_EQ(site.number("sex", "B002"), "0");
    EXPECT_EQ(site.number("blood", "B002"), "5");
    EXPECT_EQ(site.field("datadate", "B002"), "");
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM CTM WHERE _del = 0"), 2);
}

TEST(MemberImport, DatesFollowTheDateSetting) {
    struct Case {
        const char* text;
        char form;
        const char* iso;
    } cases[] = {{"2017/4/1", '0', "2017-04-01"}, {"2017/4/1", '2', "2017-04-01"},
                 {"2017/4/1", '1', ""},           {"4/1/2017", '1', "2017-04-01"},
                 {"1/4/2017", '3', "2017-04-01"}, {"2017.4.1", '0', "2017-04-01"},
                 {"2017.4.1", '2', ""},           {"17/4/1", '2', ""},
                 {"2017/2/30", '2', ""},          {"", '2', ""}};
    for (const auto& c : cases)
        EXPECT_EQ(members::importDate(c.text, c.form).toIso(), c.iso) << c.text << " " << c.form;
}

TEST(MemberImport, ModesOnMembersOnFile) {
    Site site;
    site.member({{"ctmno", "A001"}, {"ctmname", "舊名"}, {"tel1", "02-9"}, {"discrate", "90"}});
    const auto path = site.file("m.csv", {kHead, "A001,新名", "C003,新會員"});
    const auto ignored = site.run(path, members::ImportMode::Ignore);
    EXPECT_TRUE(ignored.ok);
    EXPECT_EQ(ignored.said.boxText(), "S匯入完成:新增1筆,已存在1筆(未變更),略過0筆");
    EXPECT_EQ(site.field("ctmname", "A001"), "舊名");
    EXPECT_EQ(site.field("ctmname", "C003"), "新會員");
    const auto o = site.run(path, members::ImportMode::Replace);
    EXPECT_TRUE(o.ok);
    EXPECT_EQ(o.changed, 2);
    EXPECT_EQ(o.existing, 2);
    EXPECT_EQ(o.added, 0);
    // Replace overwrites the imported fields, empty ones too, and leaves the others.
    EXPECT_EQ(site.field("ctmname", "A001"), "新名");
    EXPECT_EQ(site.field("tel1", "A001"), "");
    EXPECT_EQ(site.number("discrate", "A001"), "90");
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM CTM WHERE _del = 0 AND ctmno = 'A001'"), 1);
}

TEST(MemberImport, EdgesOfTheFile) {
    Site site;
    EXPECT_EQ(site.run("").said.boxText(), "S會員匯入檔案不存在,請檢查");
    EXPECT_EQ(site.run((site.dir / "none.csv").string()).said.boxText(), "S會員匯入檔案不存在,請檢查");
    // Only a heading: nothing added, still done.
    const auto o = site.run(site.file("h.csv", {kHead}));
    EXPECT_TRUE(o.ok);
    EXPECT_EQ(o.said.boxText(), "S匯入完成:新增0筆,已存在0筆(已更新),略過0筆");
    // No heading: the first member is taken for one.
    EXPECT_TRUE(site.run(site.file("n.csv", {"D1,甲", "D2,乙"})).ok);
    EXPECT_EQ(site.texts("SELECT ctmname FROM CTM WHERE _del = 0 ORDER BY ctmno"),
              std::vector<std::string>{"乙"});
}

TEST(MemberImport, EncodingsByMarkElseCodePage950) {
    Site site;
    auto write = [&](const char* name, const std::string& bytes) {
        const auto p = site.dir / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    };
    // 蘇羅簡 in code page 950 is also valid UTF-8: it is read as code page 950 all the same.
    EXPECT_TRUE(site.run(site.file("big5.csv", {kHead, "A1,蘇羅簡"})).ok);
    // UTF-8 and UTF-16 with their marks; a number outside code page 950 in a name is kept, and
    // two numbers that code page 950 would both turn into '?' are refused, not run together.
    EXPECT_TRUE(site.run(write("u8.csv", "\xEF\xBB\xBF" + kHead + "\r\nA2,王😀\r\nA3,林\r\n")).ok);
    std::string le = "\xFF\xFE";
    for (char c : std::string("A4,X\r\n")) le += std::string{c, '\0'};
    EXPECT_TRUE(site.run(write("u16.csv", le + le.substr(2))).ok);  // a heading of the same shape
    EXPECT_EQ(site.texts("SELECT ctmno || ':' || ctmname FROM CTM WHERE _del = 0 ORDER BY ctmno"),
              (std::vector<std::string>{"A1:蘇羅簡", "A2:王😀", "A3:林", "A4:X"}));
    const auto o = site.run(write("emoji.csv", "\xEF\xBB\xBF" + kHead + "\r\nB😀1,甲\r\nB😃1,乙\r\n"));
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.said.boxText(), "S匯入檔案第2行: 會員代號含有Big5(950)無法存放的字元「😀」,未匯入任何資料");
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM CTM"), 4);
}

TEST(MemberImport, StrayQuoteIsACharacter) {
    Site site;
    const auto o = site.run(site.file("q.csv", {kHead, "A001,19\"電視", "A002,乙", "A003,\"丙,丁\""}));
    ASSERT_TRUE(o.ok) << o.said.message;
    EXPECT_EQ(site.texts("SELECT ctmname FROM CTM WHERE _del = 0 ORDER BY ctmno"),
              (std::vector<std::string>{"19\"電視", "乙", "丙,丁"}));
}

TEST(MemberImport, DamagedAndForeignFilesStoreNothing) {
    Site site;
    site.member({{"ctmno", "Z1"}, {"ctmname", "舊"}});
    // A program file: its first line already holds NUL bytes.
    std::string binary(
        "\x7F"
        "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0",
        16);
    for (int i = 1; i < 65536; ++i) binary += static_cast<char>((i * 131) % 256);
    std::string utf16;
    for (char c : cp950::toCp950(kHead + "\r\nA001,X\r\n")) utf16 += std::string{c, '\0'};
    auto bytes = [&](const char* name, const std::string& b) {
        const auto p = site.dir / name;
        std::ofstream(p, std::ios::binary) << b;
        return p.string();
    };
    const std::string huge = (site.dir / "huge.csv").string();
    std::ofstream(huge) << "x";
    std::filesystem::resize_file(huge, 64 * 1024 * 1024 + 1);
    struct Case {
        std::string path;
        const char* message;
    } cases[] = {
        {bytes("bin.csv", binary), "匯入檔案第1行: 含有NUL字元,不是文字檔,未匯入任何資料"},
        {bytes("u16.csv", utf16), "匯入檔案第1行: 含有NUL字元,不是文字檔,未匯入任何資料"},
        {bytes("u8.csv", kHead + "\r\nA001,甲\r\nA002,電視\r\n"),
         "匯入檔案第1行: 無法以Big5(950)解讀,未匯入任何資料"},
        {site.file("open.csv", {kHead, "A001,甲", "A002,\"19電視", "A003,丙"}),
         "匯入檔案第3行: 引號未結束(缺少結尾的\"),未匯入任何資料"},
        {site.file("after.csv", {kHead, "A001,\"19\"電視"}),
         "匯入檔案第2行: 引號後有多餘的字元(欄位需以\"開始並以\"結束),未匯入任何資料"},
        {site.file("tab.csv", {kHead, "A001,甲", "\"A\t2\",乙"}),
         "匯入檔案第3行: 會員代號含有控制字元,未匯入任何資料"},
        {site.file("head.csv", {"會員資料", "A001,甲"}),
         "匯入檔案第1行: 不是會員匯入檔的標題列(欄位以逗號分隔),未匯入任何資料"},
        {huge, "匯入檔案過大(67,108,865位元組,上限67,108,864位元組,即64MB),未匯入任何資料"},
        {"/dev/zero", "匯入檔案不是一般檔案(裝置、管線或資料夾),未匯入任何資料"},
        {site.dir.string(), "匯入檔案不是一般檔案(裝置、管線或資料夾),未匯入任何資料"},
    };
    for (const Case& c : cases) {
        const auto o = site.run(c.path);
        EXPECT_FALSE(o.ok) << c.message;
        EXPECT_EQ(o.said, core::Outcome::info(c.message));
        EXPECT_EQ(site.count("SELECT COUNT(*) FROM CTM"), 1) << c.message;
    }
    EXPECT_EQ(site.field("ctmname", "Z1"), "舊");
}

TEST(MemberImport, AValueLongerThanItsColumnIsCutAndTheFileImported) {
    Site site;
    // A 10 MB file whose second member has a name of 5 MB: the name keeps its 50 places, the
    // columns after it are read, and so is every member after it.
    std::vector<std::string> lines{kHead, "A001,甲"};
    lines.push_back("A002," + std::string(5 * 1024 * 1024, 'n') + ",2017/4/1,1990/12/31");
    for (int i = 0; lines.size() < 3 + 40000; ++i)
        lines.push_back("B" + std::to_string(100000 + i) + "," + std::string(120, 'f'));
    lines.push_back("A003,丙");
    const auto o = site.run(site.file("long.csv", lines));
    ASSERT_TRUE(o.ok) << o.said.message;
    EXPECT_GT(std::filesystem::file_size(site.dir / "long.csv"), 10u * 1000 * 1000);
    EXPECT_EQ(site.field("ctmname", "A002"), std::string(50, 'n'));
    EXPECT_EQ(site.field("datadate", "A002"), "2017-04-01");
    EXPECT_EQ(site.field("birthdate", "A002"), "1990-12-31");
    EXPECT_EQ(site.field("ctmname", "A003"), "丙");
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM CTM WHERE _del = 0"), 40003);
}

TEST(MemberImport, TwoStationsAtOnceStoreEachMemberOnce) {
    Site site;
    std::vector<std::string> lines = {kHead};
    for (int i = 0; i < 20000; ++i)
        lines.push_back("N" + std::to_string(100000 + i) + ",會員" + std::to_string(i));
    const std::string path = site.file("many.csv", lines);
    site.member({{"ctmno", "N100005"}, {"ctmname", "已有"}});
    const QString folder = QString::fromStdString(core::globals().workDir.string());
    const auto out = hdtest::runAtOnce("members_child", {{folder, "import", QString::fromStdString(path)},
                                                         {folder, "import", QString::fromStdString(path)}});
    // Each station says what it did: together they added every new member once.
    long long added = 0, existing = 0;
    int reports = 0;
    for (const std::string& l : out) {
        long long a = 0, e = 0;
        if (std::sscanf(l.c_str(), "imported %lld %lld", &a, &e) == 2) {
            ++reports;
            added += a;
            existing += e;
            EXPECT_EQ(a + e, 20000) << l;
        }
    }
    EXPECT_EQ(reports, 2);
    EXPECT_EQ(added, 19999);
    EXPECT_EQ(existing, 20001);
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM CTM WHERE _del = 0"), 20000);
    EXPECT_EQ(site.count("SELECT COUNT(DISTINCT ctmno) FROM CTM WHERE _del = 0"), 20000);
}

TEST(MemberImport, RefusedSaveLeavesNothing) {
    Site site;
    site.member({{"ctmno", "A001"}, {"ctmname", "舊名"}});
    // The last write of the run fails (as a full disk would), after the change of A001 went in:
    // the save is refused and nothing of the file, neither the change nor a new member, is stored.
    site.exec(
        "CREATE TEMP TRIGGER refuse BEFORE INSERT ON CTM WHEN NEW.ctmno = 'Z9' BEGIN "
        "SELECT RAISE(ABORT, 'refused'); END");
    const auto o = site.run(site.file("r.csv", {kHead, "Z9,新會員", "A001,新名", "B1,新一"}));
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.said.boxText().rfind("S存檔不成功,請重存!", 0), 0u) << o.said.message;
    EXPECT_EQ(site.field("ctmname", "A001"), "舊名");
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM CTM"), 1);
}

TEST(MemberImport, WindowImportsAndWritesTheSample) {
    Site site;
    members::registerWindows();
    // A temporary folder that does not exist yet: the sample makes it.
    core::globals()._xtemppath = (core::globals().workDir / "newtemp" / "").string();
    members::Ctmimport w;
    const std::string sample = w.samplePath();
    w.sampleBtn->click();
    EXPECT_EQ(site.said(), std::vector<std::string>{"S 範例檔存放路徑" + sample});
    std::ifstream in(sample, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(
        cp950::fromCp950(bytes),
        "會員代號,會員名稱,建檔日期,出生日期,最高學歷,地\u3000\u3000址,郵遞區號,性\u3000\u3000別,"
        "已\u3000\u3000婚,血\u3000\u3000型,電子郵件,聯絡電話,傳真電話,行動電話,聯絡人,發票抬頭,發票統編,"
        "會員類別,身分證號,有效起日,有效止日,識別卡號,通行密碼,業務代號,備\u3000\u3000註\r\n");
    // The sample with a member added below it imports.
    std::ofstream(sample, std::ios::binary | std::ios::app) << cp950::toCp950("E5,丙\r\n");
    w.path->setText(QString::fromStdString(sample));
    w.importBtn->click();
    EXPECT_EQ(site.said(), std::vector<std::string>{"S 匯入完成:新增1筆,已存在0筆(已更新),略過0筆"});
    EXPECT_EQ(site.field("ctmname", "E5"), "丙");
    hdtest::screenshot(w, "ctmimport.png");
}

// The window imports in a task of its own: its bar counts the bytes read of the file's size, then
// the members stored; a cancel while either goes on stores none of the file's members.
TEST(MemberImport, TheWindowsBarCountsTheFileAndTheStoreAndACancelStoresNothing) {
    Site site;
    std::vector<std::string> lines{kHead};
    for (int i = 0; i < 3000; ++i)
        lines.push_back("M" + std::to_string(10000 + i) + ",會員" + std::to_string(i));
    const std::string path = site.file("many.csv", lines);
    const auto size = static_cast<long long>(std::filesystem::file_size(path));
    members::Ctmimport w;
    w.path->setText(QString::fromStdString(path));
    core::TaskControl::State seen;
    std::vector<core::TaskControl::State> storing;
    std::string cancelIn;  // the text under which the first counted step cancels
    core::setTaskWatch([&](core::TaskControl& t) {
        seen = t.state();
        if (seen.text == "存入會員資料…") storing.push_back(seen);
        if (!cancelIn.empty() && seen.text == cancelIn && seen.done > 0) t.cancel();
    });
    for (const char* phase : {"讀取會員匯入檔…", "存入會員資料…"}) {
        cancelIn = phase;
        w.importBtn->click();
        EXPECT_EQ(site.said(), std::vector<std::string>{"S 匯入已取消,未存入任何會員資料"}) << phase;
        EXPECT_EQ(site.count("SELECT COUNT(*) FROM CTM"), 0) << phase;
        EXPECT_EQ(seen.text, phase);
        EXPECT_GT(seen.done, 0);
        EXPECT_LT(seen.done, seen.total);
        if (cancelIn == "讀取會員匯入檔…") {
            EXPECT_EQ(seen.total, size);
        }
    }
    EXPECT_EQ(storing.back().total, 3000);  // the first batch stored, then the cancel
    cancelIn.clear();
    storing.clear();
    w.importBtn->click();
    core::setTaskWatch({});
    EXPECT_EQ(site.said(), std::vector<std::string>{"S 匯入完成:新增3000筆,已存在0筆(已更新),略過0筆"});
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM CTM"), 3000);
    // The store counted on in batches to its end.
    ASSERT_GT(storing.size(), 3u);
    EXPECT_EQ(storing.back().done, 3000);
    EXPECT_EQ(storing.back().total, 3000);
    for (size_t i = 1; i < storing.size(); ++i) EXPECT_GE(storing[i].done, storing[i - 1].done);
}
