// The address maintenance over a real data file: the levels it loads, the ticked rows it stores
// and numbers, a refused save that leaves nothing; the window driven through its level lists and
// buttons, and a screenshot.
#include "members/addr_edit.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <deque>
#include <filesystem>
#include <fstream>

#include "core/globals.h"
#include "core/tables.h"
#include "member_site.h"
#include "members/address_file_window.h"
#include "members/windows.h"
#include "members/xbase_table.h"
#include "support/tempdir.h"
#include "ui/forms/show_outcome.h"
#include "ui/grids/xbrowse.h"

using namespace hd;
using hdtest::MemberSite;

namespace {

// Two cities with one district each, where fatherno holds the number of the row above. Numbers
// begin with 1 for a city, 2 for a district and 3 for a road. 200007 leaves a gap after 200001,
// which shows whether new numbers follow the largest one or fill gaps.
struct Site : MemberSite {
    Site() {
        exec(
            "INSERT INTO ADDR (serno, fatherno, name, areano, type, scoop) VALUES "
            "('100001', '', '台北市', '100', '0', ''), ('100002', '', '高雄市', '800', '0', ''), "
            "('200001', '100001', '中正區', '100', '0', ''), ('200007', '100002', '苓雅區', '802', '0', '')");
    }
    // Rows marked deleted are left out. The columns are joined in SQL, where a single NULL would
    // make the whole text NULL, so a column that was not filled shows up as a difference.
    std::vector<std::string> rows() {
        return texts(
            "SELECT serno || '|' || fatherno || '|' || name || '|' || areano || '|' || type || '|' || scoop "
            "FROM ADDR WHERE _del = 0 ORDER BY serno");
    }
};

// A work list with rows (serno, name, areano, scoop, tick).
std::string work(db::DataSession& s, const std::vector<std::vector<std::string>>& rows) {
    // tempfile leaves the alias for the new table in the globals, so it has to be read straight
    // away, before another call can set a new one.
    const std::string path = core::tempfile('F');
    const std::string alias = core::globals()._xalias;
    core::createdbf(s, path, members::addressWorkFields(), &hd::ui::showOutcome);
    db::Cursor& c = s.at(alias);
    // The tick is given as text like the other columns, but the field is a number, so the fifth
    // value must be readable by stoi.
    for (const auto& r : rows) {
        c.appendBlank();
        c.replace("serno", db::Value(r[0]));
        c.replace("name", db::Value(r[1]));
        c.replace("areano", db::Value(r[2]));
        c.replace("scoop", db::Value(r[3]));
        c.replace("tranmk", db::Value(Decimal(std::stoi(r[4]))));
    }
    return alias;
}

}  // namespace

// The last argument is the number of the row above: empty for the cities, a city for its
// districts. The result is the number of rows loaded, and a district without roads gives 0 and no
// error.
TEST(Addredit, LoadsALevel) {
    Site site;
    db::DataSession s(site.db());
    const std::string w = work(s, {});
    EXPECT_EQ(members::loadAddresses(s, w, ""), 2);
    EXPECT_EQ(members::loadAddresses(s, w, "100002"), 1);
    EXPECT_EQ(s.at(w).str("name"), "苓雅區");
    EXPECT_EQ(members::loadAddresses(s, w, "200001"), 0);
}

TEST(Addredit, StoresTickedRowsAndNumbersNewOnes) {
    Site site;
    db::DataSession s(site.db());
    std::string error;
    // Under 台北市: an edited district ticked, one edited but not ticked, two new districts.
    std::string w = work(s, {{"200001", "中正區新", "100", "備", "1"},
                             {"200007", "不存", "999", "", "0"},
                             {"", "大安區", "106", "", "1"},
                             {"", "信義區", "110", "", "1"}});
    // New districts are numbered after the largest district of the whole table, 200007, although
    // that one belongs to another city. So 大安區 becomes 200008 and 信義區 200009, in the order of the
    // list. The edited row without a tick must leave 200007 as it was.
    ASSERT_TRUE(members::saveAddresses(s, w, "100001", &error)) << error;
    // A new city after the largest city; the first road row of an empty range.
    w = work(s, {{"", "台中市", "400", "", "1"}});
    // An empty father number makes the row a city, numbered 100003 after the largest city.
    ASSERT_TRUE(members::saveAddresses(s, w, "", &error)) << error;
    w = work(s, {{"", "羅斯福路", "10047", "一段", "1"}});
    // The father is a district, so the new row is a road. No road exists yet, which makes it
    // 300001, and it is stored with type 1 where cities and districts have 0.
    ASSERT_TRUE(members::saveAddresses(s, w, "200001", &error)) << error;
    EXPECT_EQ(site.rows(), (std::vector<std::string>{
                               "100001||台北市|100|0|", "100002||高雄市|800|0|", "100003||台中市|400|0|",
                               "200001|100001|中正區新|100|0|備", "200007|100002|苓雅區|802|0|",
                               "200008|100001|大安區|106|0|", "200009|100001|信義區|110|0|",
                               "300001|200001|羅斯福路|10047|1|一段"}));
}

TEST(Addredit, RefusedSaveStoresNothing) {
    Site site;
    // The trigger makes the database itself refuse one insert, so the save fails halfway through.
    site.exec(
        "CREATE TEMP TRIGGER refuse BEFORE INSERT ON ADDR WHEN NEW.name = '失敗' BEGIN "
        "SELECT RAISE(ABORT, 'refused'); END");
    db::DataSession s(site.db());
    std::string error;
    // The change to 100001 comes before the row that fails, so there is something to take back. If
    // each row were stored on its own, 改名 would remain.
    const std::string w = work(s, {{"100001", "改名", "100", "", "1"}, {"", "失敗", "1", "", "1"}});
    EXPECT_FALSE(members::saveAddresses(s, w, "", &error));
    EXPECT_EQ(site.text("SELECT name FROM ADDR WHERE serno = '100001'"), "台北市");
    // The four rows of the site and no fifth one.
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM ADDR"), 4);
}

TEST(Addredit, WindowPicksLevelsLoadsAndSaves) {
    Site site;
    members::registerWindows();
    members::Addredit w;
    std::vector<QString> answers;
    // Takes the place of the list the user picks from and hands out the prepared answers in order.
    // An answer must be set before each pick, because front() on an empty vector is undefined.
    w.pickLevel = [&] {
        const QString a = answers.front();
        answers.erase(answers.begin());
        return a;
    };
    w.askContinue = [] { return true; };
    // A picked row is one text with fixed columns: the name filled up to 16 places, then the
    // six-digit number, then the postal code in five places. The window cuts the name and the
    // number out of it, so the blanks here matter.
    answers = {"高雄市          100002800  "};
    w.pickCity();
    EXPECT_EQ(w.city->text(), "高雄市");
    EXPECT_EQ(w.cityNo, "100002");
    answers = {"苓雅區          200007802  "};
    w.pickDistrict();
    EXPECT_EQ(w.districtNo, "200007");
    // With a district chosen the window loads its roads, and 200007 has none. An empty list must
    // leave the save button off.
    w.loadClick();
    EXPECT_EQ(site.said(), std::vector<std::string>{"W 無此期間資料"});
    EXPECT_FALSE(w.saveBtn->isEnabled());
    // Cancelling the district list goes back up a level.
    answers = {""};
    // An empty answer means cancelled. It clears the district but keeps the city, so the next load
    // shows the districts of 100002.
    w.pickDistrict();
    EXPECT_TRUE(w.district->text().isEmpty() && w.districtNo.empty());
    w.loadClick();
    EXPECT_TRUE(w.saveBtn->isEnabled());
    db::Cursor& c = w.session().at(w.workAlias);
    c.goTop();
    c.replace("name", db::Value(std::string("苓雅新區")));
    // Only ticked rows are stored, so without this the new name would be lost in the save.
    c.replace("tranmk", db::Value(Decimal(1)));
    w.show();
    // Taken before the save, since the list is emptied by it.
    hdtest::screenshot(w, "addredit.png");
    w.saveClick();
    EXPECT_EQ(site.text("SELECT name FROM ADDR WHERE serno = '200007'"), "苓雅新區");
    EXPECT_EQ(c.recCount(), 0);  // continued: the list empties
    EXPECT_FALSE(w.saveBtn->isEnabled());
}

namespace {

// The field widths are in bytes of the code page, two for a Chinese character, so the city field
// of 10 holds five characters at most.
members::XbaseTable rawPostal(const std::vector<std::vector<std::string>>& rows) {
    members::XbaseTable t;
    t.fields = {{"city", 'C', 10},   {"area", 'C', 16}, {"road", 'C', 30},
                {"zipcode", 'C', 6}, {"zip3a", 'C', 3}, {"scoop", 'C', 60}};
    t.rows = rows;
    return t;
}

}  // namespace

// Follows one file all the way: the raw postal rows become the numbered tree, and the tree then
// replaces ADDR. The refusals in between must leave the earlier result alone.
TEST(Addredit, ConvertsThePostalFileAndImportsIt) {
    Site site;
    const std::string dir = core::globals().workDir.string();
    const std::string raw = dir + "/raw.dbf", out = dir + "/oaddr.dbf";
    // Cities out of postal order; one road with three codes; full-width spaces in a stretch.
    ASSERT_TRUE(members::writeXbase(
        raw, rawPostal({{"高雄市", "苓雅區", "中正一路", "80241", "802", "全"},
                        {"台北市", "中正區", "羅斯福路", "10047", "100", "一段\u3000單號 "},
                        {"台北市", "中正區", "羅斯福路", "10048", "100", "二段"},
                        {"台北市", "大安區", "羅斯福路", "10663", "106", "三段"}})));
    // Four raw rows give nine: two cities, three districts and four roads. A city or district that
    // occurs in several rows is written once, but each stretch of a road keeps its own row.
    const core::Reply converted = members::convertPostalFile(raw, out);
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted.said, core::Outcome::info("地址轉檔處理完成。"));
    // The mask leaves just the permission bits, which must be reading and writing for the owner
    // and nothing for others.
    EXPECT_EQ(std::filesystem::status(out).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const auto t = members::readXbase(out);
    ASSERT_TRUE(t);
    std::vector<std::string> got;
    for (const auto& r : t->rows) {
        // All the columns are joined, including the seventh with the name of the city, which
        // ADDR's own rows in these tests do not show.
        std::string line;
        for (const auto& v : r) line += v + "|";
        got.push_back(line);
    }
    // Roads are numbered over all cities, by name and then by postal code: 中正一路 comes first
    // although it lies in the second city, and 10663 comes last although its district is 200001.
    // The full-width and trailing blanks are gone from "一段單號".
    EXPECT_EQ(got, (std::vector<std::string>{
                       "100001||台北市|100|0||台北市|", "100002||高雄市|802|0||高雄市|",
                       // code-page order: 大 (A4 6A) before 中 (A4 A4)
                       "200001|100001|大安區|106|0||台北市|", "200002|100001|中正區|100|0||台北市|",
                       "200003|100002|苓雅區|802|0||高雄市|", "300001|200003|中正一路|80241|1|全|高雄市|",
                       "300002|200002|羅斯福路|10047|1|一段單號|台北市|",
                       "300003|200002|羅斯福路|10048|1|二段|台北市|",
                       "300004|200001|羅斯福路|10663|1|三段|台北市|"}));
    // A city too long for the city field: its road rows find no district; nothing is written.
    ASSERT_TRUE(
        members::writeXbase(raw, rawPostal({{"新北市板橋", "板橋區", "文化路", "22001", "220", ""}})));
    // The output path is the one already written, so this also shows that a stopped conversion
    // does not overwrite an earlier good file.
    const core::Reply stopped = members::convertPostalFile(raw, out);
    EXPECT_FALSE(stopped);
    EXPECT_EQ(stopped.said.boxText(), "D錯誤");
    // The nine rows of the first conversion.
    EXPECT_EQ(members::readXbase(out)->rows.size(), 9u);
    // No file, or a file without the postal fields (the converted one), converts nothing.
    EXPECT_EQ(members::convertPostalFile(dir + "/none.dbf", dir + "/x.dbf").said.boxText(), "W找不到檔案");
    // The converted file is a proper table but has no road or zipcode field, so it is refused for
    // its fields and not for being unreadable.
    EXPECT_EQ(members::convertPostalFile(out, dir + "/x.dbf").said.boxText(), "W所選擇的匯入檔格式不正確，請確認");

    // The import replaces every row of ADDR with the file's.
    db::DataSession s(site.db());
    EXPECT_EQ(members::importAddressFile(s, dir + "/none.dbf").said.boxText(), "W找不到檔案");
    // the raw file lacks the fields
    EXPECT_EQ(members::importAddressFile(s, raw).said.boxText(), "W所選擇的匯入檔格式不正確，請確認");
    // Both refusals came before anything was deleted, so the site's four rows are still there.
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM ADDR WHERE _del = 0"), 4);
    const core::Reply imported = members::importAddressFile(s, out);
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported.said, core::Outcome::info("匯入資料成功。"));
    // Nine and not thirteen: the old rows are replaced, not added to.
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM ADDR WHERE _del = 0"), 9);
    EXPECT_EQ(site.text("SELECT name FROM ADDR WHERE _del = 0 AND serno = '300002'"), "羅斯福路");
    // 苓雅區 is in the file too, but as 200003. Finding it under its old number would mean that an
    // old row had survived.
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM ADDR WHERE _del = 0 AND name = '苓雅區' AND serno = '200007'"),
              0);
    // Another station with ADDR open: refused, ADDR as it was.
    QProcess other;
    // A second process is needed, because the import must see ADDR held open by someone other than
    // itself.
    other.start(QString::fromStdString((hdtest::binDir() / "members_child").string()),
                {QString::fromStdString(dir), "holdaddr"});
    // The child reports once it is ready. Starting the import earlier could let it through before
    // ADDR is held.
    ASSERT_TRUE(other.waitForReadyRead(30000));
    EXPECT_EQ(other.readLine().trimmed(), "ready");
    const core::Reply held = members::importAddressFile(s, out);
    EXPECT_FALSE(held);
    EXPECT_EQ(held.said, core::Outcome::warning("地址資料檔正由其他工作站使用中,無法匯入!"));
    // The file is the same good one as before, so the refusal is due to the other station alone.
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM ADDR WHERE _del = 0"), 9);
    // The new line and the closed input let the child finish, and waiting for it keeps it from
    // still holding ADDR after the test.
    other.write("\n");
    other.closeWriteChannel();
    EXPECT_TRUE(other.waitForFinished(30000));
}

// Each file is damaged in one place of an otherwise good one, and each must be refused with the
// tree unchanged, since the import replaces all of it.
TEST(Addredit, ADamagedImportFileChangesNothing) {
    Site site;
    const std::string dir = core::globals().workDir.string();
    const std::string good = dir + "/oaddr.dbf";
    members::XbaseTable t;
    t.fields = {{"serno", 'C', 6},  {"fatherno", 'C', 6}, {"name", 'C', 16},
                {"areano", 'C', 5}, {"type", 'C', 4},     {"scoop", 'C', 100}};
    t.rows = {{"100001", "", "台北市", "100", "0", ""},
              {"200001", "100001", "中正區", "100", "0", ""},
              {"300001", "200001", "羅斯福路", "10047", "1", "一段"}};
    ASSERT_TRUE(members::writeXbase(good, t));
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // The damage is done to copies of these bytes, so the good file stays on disk for the last
    // step.
    const std::string whole = bytes(good);
    // The header has 32 bytes, 32 more for each of the six fields and one closing byte, 225 in
    // all. A record is its deletion mark and the six field widths, 138 bytes. The offsets below
    // depend on the fields above, so a changed width must be changed here too.
    const size_t header = 32 + 32 * 6 + 1, record = 1 + 6 + 6 + 16 + 5 + 4 + 100;
    auto damaged = [&](const char* name, std::string b) {
        const std::string p = dir + "/" + name;
        std::ofstream(p, std::ios::binary) << b;
        return p;
    };
    // The file with its header's record count set to `n`.
    auto counted = [](std::string b, uint32_t n) {
        // The count is stored in bytes 4 to 7 with the lowest byte first, so 1 becomes 01 00 00
        // 00.
        for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
        return b;
    };
    std::string withNul = whole, badByte = whole, badMark = whole;
    // Skips the header, record 1, the mark and the two number fields: 225 + 138 + 13 = 376 is
    // where the name starts, and the byte changed is its fourth.
    withNul[header + record + 1 + 6 + 6 + 3] = '\0';    // in the name of record 2
    badByte[header + 2 * record + 1 + 6 + 6] = '\xFF';  // a lead byte without its trail
    // A blank cannot be the second byte of a character, so the pair has no reading in the code
    // page.
    badByte[header + 2 * record + 1 + 6 + 6 + 1] = '\x20';
    // The first byte of a record is its deletion mark, a blank for a kept row or "*" for a deleted
    // one.
    badMark[header + record] = 'X';
    members::XbaseTable wrong = t;
    // The file itself is sound here; only the content of its second row is wrong.
    wrong.rows[1][0] = "2000A1";
    const std::string wrongNo = dir + "/wrong.dbf";
    ASSERT_TRUE(members::writeXbase(wrongNo, wrong));
    const std::string big = dir + "/big.dbf";
    std::ofstream(big) << "x";
    // One byte over the limit of 16 MB, which is 16 × 1024 × 1024 = 16,777,216. The file is
    // stretched to its size, so no data has to be written for it.
    std::filesystem::resize_file(big, 16 * 1024 * 1024 + 1);
    struct Case {
        std::string path;
        const char* message;
    } cases[] = {
        // Cut short in its last record: the survivors must not replace the tree.
        {damaged("cut.dbf", whole.substr(0, header + 2 * record + 40)),
         "S匯入檔案記錄筆數不符(檔頭記載3筆,檔案存有2筆又40位元組),未匯入任何資料"},
        // A header that counts fewer records than the file holds, or none: what the count reaches
        // must not replace the tree either.
        {damaged("fewer.dbf", counted(whole, 1)),
         "S匯入檔案記錄筆數不符(檔頭記載1筆,檔案存有3筆),未匯入任何資料"},
        {damaged("none.dbf", counted(whole, 0)),
         "S匯入檔案記錄筆數不符(檔頭記載0筆,檔案存有3筆),未匯入任何資料"},
        {damaged("more.dbf", counted(whole, 4)),
         "S匯入檔案記錄筆數不符(檔頭記載4筆,檔案存有3筆),未匯入任何資料"},
        {damaged("nul.dbf", withNul), "S匯入檔案第2筆: 欄位name含有NUL字元,未匯入任何資料"},
        {damaged("byte.dbf", badByte), "S匯入檔案第3筆: 欄位name無法以Big5(950)解讀,未匯入任何資料"},
        {damaged("mark.dbf", badMark), "S匯入檔案第2筆: 刪除記號損壞,未匯入任何資料"},
        {wrongNo, "S匯入檔案第2筆: 序號「2000A1」不是6位數字,未匯入任何資料"},
        {big, "S匯入檔案過大(16,777,217位元組,上限16,777,216位元組,即16MB),未匯入任何資料"},
        {"/dev/zero", "S匯入檔案不是一般檔案(裝置、管線或資料夾),未匯入任何資料"},
        {damaged("text.dbf", "serno,fatherno,name\r\n100001,,台北市\r\n"),
         "S匯入檔案不是資料表檔,未匯入任何資料"},
    };
    db::DataSession s(site.db());
    // Counted once before the loop, so a row lost to any of the files shows up at that file.
    const long long before = site.count("SELECT COUNT(*) FROM ADDR WHERE _del = 0");
    for (const Case& c : cases) {
        const core::Reply r = members::importAddressFile(s, c.path);
        EXPECT_FALSE(r) << c.message;
        EXPECT_EQ(r.said.boxText(), c.message);
        EXPECT_EQ(site.count("SELECT COUNT(*) FROM ADDR WHERE _del = 0"), before) << c.message;
    }
    // The good file goes through in the same session, so the refusals left nothing behind that
    // blocks a later import.
    ASSERT_TRUE(members::importAddressFile(s, good));
    EXPECT_EQ(site.count("SELECT COUNT(*) FROM ADDR WHERE _del = 0"), 3);
}

TEST(Addredit, TheImportWindowReplacesTheTreeOnlyForABackOfficeUserWhoSaysYesAndCopiesFirst) {
    Site site;
    const std::string dir = core::globals().workDir.string();
    members::XbaseTable t;
    t.fields = {{"serno", 'C', 6},  {"fatherno", 'C', 6}, {"name", 'C', 16},
                {"areano", 'C', 5}, {"type", 'C', 4},     {"scoop", 'C', 100}};
    t.rows = {{"100001", "", "台北市", "100", "0", ""}};
    const std::string file = dir + "/one.dbf";
    ASSERT_TRUE(members::writeXbase(file, t));
    // Counts the database copies anywhere below bak. With the error code given, a folder that does
    // not exist yet yields an empty walk and 0, not an exception.
    auto copies = [&] {
        int n = 0;
        std::error_code ec;
        for (const auto& e : std::filesystem::recursive_directory_iterator(core::globals().workDir / "bak", ec))
            n += e.path().filename() == "hourdesk.db";
        return n;
    };
    // Runs one import from start to finish in a new window. The login mark is global and signing
    // in changes it, so it is set again on each call.
    auto import = [&](int loginsmark, bool signsIn, std::deque<int> answers) {
        core::globals()._xloginsmark = loginsmark;
        members::AddressFileWindow w(members::AddressFileWindow::Kind::Import);
        // Stands for the sign-in window. Only a successful sign-in raises the mark to 1, the value
        // the window then accepts.
        w.signIn = [signsIn] {
            if (signsIn) core::globals()._xloginsmark = 1;
            return signsIn;
        };
        w.path->setText(QString::fromStdString(file));
        site.drawer.answers = std::move(answers);
        w.okClick();
        return w.imported;
    };
    // Refused at the guard, or answered No (the button Enter takes): nothing changed, nothing copied.
    EXPECT_FALSE(import(0, false, {}));
    EXPECT_EQ(site.said(), std::vector<std::string>{"S 目前帳號無使用此功能的權限,請洽系統管理員"});
    // The mark is enough this time, but no answer is prepared, so the question gets its default
    // button.
    EXPECT_FALSE(import(1, false, {}));
    const std::vector<std::string> asked = site.said();
    // Must hold before asked[0] is read.
    ASSERT_EQ(asked.size(), 1u);
    // The question names both counts, the one row in the file and the four it would replace, so
    // the user can notice a wrong file.
    EXPECT_EQ(asked[0], "Y 匯入將以檔案的 1 筆取代地址資料現有的 4 筆(取代前先備份於 bak),確定匯入?");
    EXPECT_EQ(site.rows().size(), 4u);
    EXPECT_EQ(copies(), 0);
    // A cashier who signs in as a back-office user and says Yes: copied first, then replaced.
    EXPECT_TRUE(import(0, true, {core::kYes}));
    EXPECT_EQ(site.rows(), std::vector<std::string>{"100001||台北市|100|0|"});
    // A single copy after three runs: only the import that was carried out made one.
    EXPECT_EQ(copies(), 1);
}

TEST(Addredit, FileWindowsScreenshot) {
    Site site;
    members::AddressFileWindow w(members::AddressFileWindow::Kind::Convert);
    w.show();
    hdtest::screenshot(w, "addrtran2.png");
    w.path->setText("");
    w.okClick();  // an empty path does nothing
    EXPECT_TRUE(site.said().empty());
    members::AddressFileWindow i(members::AddressFileWindow::Kind::Import);
    i.show();
    hdtest::screenshot(i, "addrtran.png");
    i.path->setText("/nowhere/oaddr.dbf");
    // The missing file is reported without the question whether to replace, as there is no row
    // count to show.
    i.okClick();
    EXPECT_EQ(site.said(), std::vector<std::string>{"W 找不到檔案"});
    EXPECT_FALSE(i.imported);
}
