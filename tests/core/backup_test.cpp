// The weekly rotation, the folder copy of the backup form, the latest good copy, and a used
// folder whose data file went: on real data files in temporary folders.
#include "core/backup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QProcess>
#include <fstream>

#include "core/accounts.h"
#include "core/mail.h"
#include "core/task.h"
#include "platform/db/engine.h"
#include "platform/files/removal.h"
#include "site.h"
#include "ui/forms/show_outcome.h"

using namespace hd::core;
namespace fs = std::filesystem;

namespace {

std::time_t at(int y, int m, int d, int h = 10) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

void addSales(hd::db::Database& db, int n, const char* prefix) {
    ASSERT_TRUE(db.begin());
    db.execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO \"OUTP\" (\"tradeno\", \"addresss\", \"amount\") SELECT ? || printf('%08d', i), "
        "hex(randomblob(30)), i FROM n",
        {int64_t(n), std::string(prefix)});
    db.commit();
}

long long rows(const fs::path& file, const char* table) {
    long long n = -1;
    hd::db::openSqlite(file.string())
        ->query(std::string("SELECT COUNT(*) FROM \"") + table + "\" WHERE \"_del\" = 0", {},
                [&](const hd::db::RowReader& r) {
                    n = r.int64(0);
                    return false;
                });
    return n;
}

std::string check(const fs::path& file) {
    return hd::db::openSqlite(file.string())->integrityCheck();
}

unsigned mode(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 0777;
}

std::vector<std::string> names(const fs::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// The bytes of the files under `dir`.
long long bytesUnder(const fs::path& dir) {
    long long n = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) n += static_cast<long long>(e.file_size());
    return n;
}

// What the tasks' bars showed, report by report: (done, total) under a text beginning with a head.
using Shown = std::vector<std::pair<long long, long long>>;
struct BarRecord {
    std::vector<std::pair<std::string, std::pair<long long, long long>>> reports;
    BarRecord() {
        setTaskWatch([this](TaskControl& t) {
            const TaskControl::State st = t.state();
            reports.push_back({st.text, {st.done, st.total}});
        });
    }
    ~BarRecord() { setTaskWatch({}); }
    Shown under(const std::string& head) const {
        Shown out;
        for (const auto& [text, bar] : reports)
            if (text.rfind(head, 0) == 0) out.push_back(bar);
        return out;
    }
};

// The bar counted `total` bytes from nothing, never back.
void countedTo(const Shown& shown, long long total) {
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), std::make_pair(0ll, total));
    EXPECT_EQ(shown.back(), std::make_pair(total, total));
    for (size_t i = 1; i < shown.size(); ++i) {
        EXPECT_GE(shown[i].first, shown[i - 1].first);
        EXPECT_EQ(shown[i].second, total);
    }
}

// A started working folder with layouts, a site script, sales and a mail password, and a backup
// medium of its own; the clock stands on Wednesday 5 June 2024.
struct BackupSite : hdtest::StartedSite {
    hdtest::TempDir medium;
    BackupSite() {
        Globals& g = globals();
        g._xbkdisk = medium.path().string();
        g._xbkdir = " ZD_BACK\\ ";
        setBackupClock([] { return at(2024, 6, 5); });
        std::ofstream(g.workDir / "rpt" / "a.rpl") << "layout a";
        std::ofstream(g.workDir / "prg" / "Scr_pctm.js") << "// site script";
        EXPECT_TRUE(setMailPassword("mail-pw"));
        addSales(data(), 50, "A");
    }
    ~BackupSite() { setBackupClock({}); }
    fs::path root() const { return medium.path() / "ZD_BACK" / "QW_HKV80"; }
    int questions(char kind) const {
        int n = 0;
        for (const auto& r : drawer.asked) n += r.kind == kind;
        return n;
    }
};

TEST(Backup7, CopiesIntoTheDayFolderOfTheWeekday) {
    BackupSite s;
    Globals& g = globals();
    hd::db::Cursor& c = g.session->use("OUTP");  // the caller's cursor
    c.setOrder("");
    c.goTop();
    c.skip(3);
    const std::string before = c.str("tradeno");

    s.drawer.answers = {kYes};  // make the rotation root
    ASSERT_TRUE(backup7(&hd::ui::showOutcome));
    EXPECT_EQ(s.questions('Y'), 1);
    EXPECT_EQ(s.drawer.asked.front().text, "備份目錄不存,產生備份目錄" + s.root().string());
    for (int d = 1; d <= 7; ++d) EXPECT_TRUE(fs::is_directory(s.root() / std::to_string(d))) << d;
    const fs::path day = s.root() / "3";
    EXPECT_EQ(names(day),
              (std::vector<std::string>{"data", "hdbackup.ok", "hdfree.db", "prg", "rpt", "sysinit.ovl"}));
    EXPECT_EQ(names(day / "rpt"), std::vector<std::string>{"a.rpl"});
    EXPECT_EQ(names(day / "prg"), std::vector<std::string>{"Scr_pctm.js"});
    EXPECT_EQ(names(day / "data"), std::vector<std::string>{"hourdesk.db"});  // no -wal, -shm, -use
    EXPECT_EQ(check(day / "data" / "hourdesk.db"), "ok");
    EXPECT_EQ(rows(day / "data" / "hourdesk.db", "OUTP"), 50);
    EXPECT_EQ(mode(day / "sysinit.ovl"), 0600u);
    EXPECT_EQ(g._xbkdir, "ZD_BACK");  // trimmed in memory
    EXPECT_EQ(latestBackup(), day.string());
    EXPECT_EQ(s.lastText(), "備份完成,請離開系統,重新進入!\n備份位置:" + day.string());
    EXPECT_EQ(s.drawer.texts.front(), "備份執行中請稍候......");
    EXPECT_EQ(s.drawer.texts[1], "資料整理中>1--2--3--4--5--6--7--OK");
    EXPECT_EQ(s.drawer.texts.back(), "資料整理中>1>>2>>3>>4>>5>>6>>7>>OK");

    // Nothing of the caller's was closed.
    ASSERT_TRUE(g.session->used("OUTP"));
    EXPECT_EQ(c.str("tradeno"), before);
    EXPECT_TRUE(c.skip(1));
    EXPECT_TRUE(g.data->begin());
    g.data->rollback();
}

TEST(Backup7, StopsBeforeCopyingWhenItCannotGoOn) {
    BackupSite s;
    s.drawer.answers = {kNo};
    EXPECT_FALSE(backup7(&hd::ui::showOutcome));
    EXPECT_FALSE(fs::exists(s.root()));
    EXPECT_EQ(s.questions('Y'), 1);

    globals()._xbkdisk = (s.medium / "unplugged").string();
    EXPECT_FALSE(backup7(&hd::ui::showOutcome));
    EXPECT_EQ(s.lastText(), "設定備份磁碟不存在,請檢查設定");

    // A backup folder in the data folder would copy the data into itself.
    for (const std::string& disk :
         {(globals().workDir / "data").string(), (globals().workDir / "rpt").string()}) {
        globals()._xbkdisk = disk;
        globals()._xbkdir = "";
        s.drawer.answers = {kYes};
        EXPECT_FALSE(backup7(&hd::ui::showOutcome));
        EXPECT_NE(s.lastText().find("重疊"), std::string::npos) << s.lastText();
        EXPECT_FALSE(fs::exists(fs::path(disk) / "QW_HKV80"));
    }
}

TEST(Backup7, EachRunReplacesItsDayAndKeepsTheOthers) {
    BackupSite s;
    Globals& g = globals();
    s.drawer.answers = {kYes};
    ASSERT_TRUE(backup7(&hd::ui::showOutcome));
    // The same day again, after a layout was deleted and another added: one copy, the later.
    fs::remove(g.workDir / "rpt" / "a.rpl");
    std::ofstream(g.workDir / "rpt" / "b.rpl") << "layout b";
    addSales(s.data(), 5, "B");
    setBackupClock([] { return at(2024, 6, 5, 18); });
    ASSERT_TRUE(backup7(&hd::ui::showOutcome));
    EXPECT_EQ(s.questions('Y'), 1);  // the root is there now
    EXPECT_EQ(names(s.root() / "3" / "rpt"), std::vector<std::string>{"b.rpl"});
    EXPECT_EQ(rows(s.root() / "3" / "data" / "hourdesk.db", "OUTP"), 55);
    EXPECT_EQ(names(s.root()), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));

    // Thursday has its own folder; Wednesday's stays; the latest is Thursday's.
    addSales(s.data(), 5, "C");
    setBackupClock([] { return at(2024, 6, 6); });
    ASSERT_TRUE(backup7(&hd::ui::showOutcome));
    EXPECT_EQ(rows(s.root() / "3" / "data" / "hourdesk.db", "OUTP"), 55);
    EXPECT_EQ(rows(s.root() / "4" / "data" / "hourdesk.db", "OUTP"), 60);
    EXPECT_EQ(latestBackup(), (s.root() / "4").string());
    // A Sunday is day 7; a folder made by hand (no mark of a complete copy) is never the latest.
    EXPECT_EQ(backupWeekday(at(2024, 6, 9)), 7);
    fs::create_directories(s.root() / "7" / "data");
    std::ofstream(s.root() / "7" / "data" / "hourdesk.db") << "x";
    EXPECT_EQ(latestBackup(), (s.root() / "4").string());
}

TEST(Backup7, OneFailingHalfWayKeepsLastWeeks) {
    BackupSite s;
    Globals& g = globals();
    s.drawer.answers = {kYes};
    ASSERT_TRUE(backup7(&hd::ui::showOutcome));
    std::ofstream(g.workDir / "rpt" / "new.rpl") << "new layout";
    // A damaged database among the data files: the copy cannot be checked.
    std::string junk("SQLite format 3\0", 16);
    junk += std::string(8192, '\x5a');
    std::ofstream(g.dataDir() / "old.db", std::ios::binary) << junk;
    setBackupClock([] { return at(2024, 6, 12); });  // a week later
    EXPECT_FALSE(backup7(&hd::ui::showOutcome));
    EXPECT_NE(s.lastText().find(s.root().string() + "資料被暫用或是檔案不存在"), std::string::npos)
        << s.lastText();
    EXPECT_NE(s.lastText().find("old.db"), std::string::npos);
    EXPECT_NE(s.lastText().find("原有的備份保留未動"), std::string::npos);
    EXPECT_EQ(names(s.root() / "3" / "rpt"), std::vector<std::string>{"a.rpl"});  // last week's, whole
    EXPECT_EQ(check(s.root() / "3" / "data" / "hourdesk.db"), "ok");
    EXPECT_EQ(names(s.root()), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(latestBackup(), (s.root() / "3").string());
}

TEST(Backup7, ACancelLeavesNoPartOfTheNewCopyAndLastWeeksInPlace) {
    BackupSite s;
    s.drawer.answers = {kYes};
    ASSERT_TRUE(backup7(&hd::ui::showOutcome));
    addSales(s.data(), 2000, "B");
    setBackupClock([] { return at(2024, 6, 12); });  // a week later
    // The user cancels in the middle of the copy: at every point of it the outcome is the same.
    for (int at : {2, 5, 9}) {
        int reports = 0;
        setTaskWatch([&](TaskControl& t) {
            if (++reports == at) t.cancel();
        });
        EXPECT_FALSE(backup7(&hd::ui::showOutcome)) << at;
        setTaskWatch({});
        EXPECT_EQ(s.lastText(), "備份已取消,原有的備份保留未動") << at;
        EXPECT_EQ(names(s.root()), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"})) << at;
        EXPECT_EQ(rows(s.root() / "3" / "data" / "hourdesk.db", "OUTP"), 50);
        EXPECT_EQ(check(s.root() / "3" / "data" / "hourdesk.db"), "ok");
        EXPECT_EQ(latestBackup(), (s.root() / "3").string());
    }
    // The backup form's copy too: the target keeps its files as they were.
    const fs::path target = s.medium / "form";
    fs::create_directories(target);
    std::ofstream(target / "hourdesk.db") << "the copy of before";
    setTaskWatch([](TaskControl& t) { t.cancel(); });
    s.drawer.answers = {kYes, kYes};  // the others have left; the file no backup brought may go
    EXPECT_FALSE(pbackupRun(globals().dataDir().string(), target.string(), &hd::ui::showOutcome));
    setTaskWatch({});
    EXPECT_EQ(s.lastText(), "備份已取消,原有的備份保留未動");
    EXPECT_EQ(names(target), std::vector<std::string>{"hourdesk.db"});
    std::ifstream in(target / "hourdesk.db");
    std::string was;
    std::getline(in, was);
    EXPECT_EQ(was, "the copy of before");
    // Not cancelled, the copy of the week is made.
    ASSERT_TRUE(backup7(&hd::ui::showOutcome));
    EXPECT_EQ(rows(s.root() / "3" / "data" / "hourdesk.db", "OUTP"), 2050);
}

TEST(Backup7, TheCopyItReplacesAndWhatACrashLeftGoCountedOnTheBar) {
    BackupSite s;
    s.drawer.answers = {kYes};
    ASSERT_TRUE(backup7(&hd::ui::showOutcome));
    const fs::path day = s.root() / "3";
    {  // The same day again: last week's copy goes once the new one stands in its place.
        const long long before = bytesUnder(day);
        addSales(s.data(), 20, "B");
        BarRecord bar;
        ASSERT_TRUE(backup7(&hd::ui::showOutcome));
        countedTo(bar.under("移除上次的備份 " + day.string()), before);
        EXPECT_EQ(rows(day / "data" / "hourdesk.db", "OUTP"), 70);
        EXPECT_FALSE(fs::exists(s.root() / "3.old"));
    }
    // A run killed after its swap left the replaced copy, and one killed while copying its copy
    // unfinished: the next run takes both away, each counted, and makes its own.
    fs::copy(day, s.root() / "3.old", fs::copy_options::recursive);
    fs::copy(day, s.root() / "3.new", fs::copy_options::recursive);
    const long long left = bytesUnder(day);
    addSales(s.data(), 5, "C");
    {
        BarRecord bar;
        ASSERT_TRUE(backup7(&hd::ui::showOutcome));
        // The crash's, then the copy this run replaced (the same copy of the same bytes).
        const Shown old = bar.under("移除上次的備份 " + day.string());
        EXPECT_EQ(std::count(old.begin(), old.end(), std::make_pair(0ll, left)), 2);
        EXPECT_EQ(std::count(old.begin(), old.end(), std::make_pair(left, left)), 2);
        countedTo(bar.under("移除未完成的備份 " + (s.root() / "3.new").string()), left);
    }
    EXPECT_EQ(names(s.root()), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(rows(day / "data" / "hourdesk.db", "OUTP"), 75);

    // The backup form's copy over its earlier one: what the target held goes counted too.
    const fs::path target = s.medium / "form";
    fs::create_directories(target);
    s.drawer.answers = {kYes};
    ASSERT_TRUE(pbackupRun(globals().dataDir().string(), target.string(), &hd::ui::showOutcome));
    const long long held = bytesUnder(target);
    s.drawer.answers = {kYes};
    BarRecord bar;
    ASSERT_TRUE(pbackupRun(globals().dataDir().string(), target.string(), &hd::ui::showOutcome));
    countedTo(bar.under("移除上次的備份 " + target.string()), held);
    EXPECT_EQ(rows(target / "hourdesk.db", "OUTP"), 75);
    EXPECT_FALSE(fs::exists(target / ".hdbackup.new"));
}

TEST(CountedRemoval, TakesATreeDownInCountedStepsAndLeavesWhatOtherNamesHold) {
    hdtest::TempDir dir;
    const fs::path tree = dir.path() / "old";
    fs::create_directories(tree / "data" / "empty");
    auto sized = [](const fs::path& p, long long bytes) {
        std::ofstream(p) << "head";
        fs::resize_file(p, static_cast<uintmax_t>(bytes));  // sparse: the steps are the same
    };
    const long long big = 3 * hd::files::kRemovalStep + 12345;
    sized(tree / "data" / "hourdesk.db", big);
    sized(tree / "sysinit.ovl", 700);
    // A file that has a name outside too keeps its bytes there; a link's target is never touched.
    sized(dir.path() / "kept.db", 2 * hd::files::kRemovalStep);
    fs::create_hard_link(dir.path() / "kept.db", tree / "data" / "linked.db");
    sized(dir.path() / "pointed.db", hd::files::kRemovalStep + 1);
    fs::create_symlink(dir.path() / "pointed.db", tree / "data" / "pointed.db");

    Shown shown;
    std::string error;
    EXPECT_TRUE(hd::files::removeCounted(
        tree, [&](long long done, long long total) { shown.emplace_back(done, total); }, &error))
        << error;
    EXPECT_FALSE(fs::exists(tree));
    const long long total = big + 700;
    ASSERT_GE(shown.size(), 5u);  // the start, three steps of the large file, its end, the small one
    EXPECT_EQ(shown.front(), std::make_pair(0ll, total));
    EXPECT_EQ(shown.back(), std::make_pair(total, total));
    for (size_t i = 1; i < shown.size(); ++i) {
        EXPECT_GT(shown[i].first, shown[i - 1].first);
        EXPECT_LE(shown[i].first - shown[i - 1].first, hd::files::kRemovalStep);
    }
    EXPECT_EQ(static_cast<long long>(fs::file_size(dir.path() / "kept.db")), 2 * hd::files::kRemovalStep);
    EXPECT_EQ(static_cast<long long>(fs::file_size(dir.path() / "pointed.db")), hd::files::kRemovalStep + 1);
    std::ifstream in(dir.path() / "kept.db");
    std::string head(4, '\0');
    in.read(head.data(), 4);
    EXPECT_EQ(head, "head");
    // Nothing there is done, and said as nothing to count.
    shown.clear();
    EXPECT_TRUE(hd::files::removeCounted(tree, [&](long long d, long long t) { shown.emplace_back(d, t); }));
    EXPECT_EQ(shown, (Shown{{0, 0}}));
}

TEST(Backupcld, WorksWithBlanksAndShowsTheRootInBrackets) {
    BackupSite s;
    const fs::path root = s.medium / "My Cloud" / "ZD_BACK" / "QW_HKV80";
    globals()._xbkdir = "My Cloud\\ZD_BACK\\";  // as typed on Windows: the same folders
    EXPECT_EQ(rotationPlace().root, root);
    globals()._xbkdir = "My Cloud/ZD_BACK";
    s.drawer.answers = {kYes};
    ASSERT_TRUE(backupcld(&hd::ui::showOutcome));
    EXPECT_EQ(s.drawer.asked.front().text, "備份目錄不存,產生備份目錄[" + root.string() + "]");
    EXPECT_EQ(check(root / "3" / "data" / "hourdesk.db"), "ok");
    EXPECT_EQ(names(root / "3" / "rpt"), std::vector<std::string>{"a.rpl"});
}

TEST(Backup7, ACopyTakenWhileAnotherStationSavesIsSound) {
    BackupSite s;
    addSales(s.data(), 60000, "P");  // a file of some size, so that the copy takes a while
    const fs::path stop = s.dir / "stop";
    QProcess child;
    child.start(QString::fromStdString((hdtest::binDir() / "backup_child").string()),
                {QString::fromStdString(s.dir.path().string()), QString::fromStdString(stop.string())});
    ASSERT_TRUE(child.waitForReadyRead(20000));
    ASSERT_EQ(child.readLine().trimmed(), "ready");
    s.drawer.answers = {kYes};
    const bool made = backup7(&hd::ui::showOutcome);
    std::ofstream(stop) << "";
    ASSERT_TRUE(child.waitForFinished(30000));
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << child.readAllStandardError().toStdString();
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    const long long savedByChild = child.readAll().trimmed().toLongLong();
    ASSERT_TRUE(made) << s.lastText();
    EXPECT_GT(savedByChild, 0);
    const fs::path copy = s.root() / "3" / "data" / "hourdesk.db";
    EXPECT_EQ(check(copy), "ok");
    const long long copied = rows(copy, "OUTP");
    EXPECT_GE(copied, 60050);
    EXPECT_LE(copied, 60050 + savedByChild);
}

// The questions go to the window that started the copy, as its other messages do: a Tell that
// answers No stops it before anything is touched, and no box is shown past it.
TEST(Pbackup, AsksThroughTheTellItIsGiven) {
    BackupSite s;
    const fs::path target = s.medium / "asked";
    fs::create_directories(target);
    std::vector<Outcome> told;
    const Tell answerNo = [&](const Outcome& o) {
        told.push_back(o);
        return static_cast<int>(kNo);
    };
    EXPECT_FALSE(pbackupRun(globals().dataDir().string(), target.string(), answerNo));
    EXPECT_EQ(told, std::vector<Outcome>{Outcome::noFirst("請確定其他人員已離開系統，以免造成資料的流失")});
    EXPECT_TRUE(s.drawer.asked.empty());
    EXPECT_TRUE(fs::is_empty(target));
}

TEST(Pbackup, CopiesTheDataFolderAndRefusesWhatWouldWipeIt) {
    BackupSite s;
    Globals& g = globals();
    const std::string data = g.dataDir().string() + "/";
    // A target outside the working folder that holds files no backup brought, and a folder.
    const fs::path target = s.medium / "copy";
    fs::create_directories(target / "20240601");
    std::ofstream(target / "stale.txt") << "old";
    std::ofstream(target / "hourdesk.db-wal") << "not this file's log";
    std::ofstream(target / "20240601" / "kept.db") << "a dated copy";
    fs::create_directories(g.dataDir() / "sub");
    const std::string inWork = "資料存放目錄不可在系統資料夾 " + g.workDir.string();
    struct Case {
        std::string source, target;
        std::vector<int> answers;
        std::string said;  // "" : asked, and stopped
    };
    const std::vector<Case> refused = {
        {data, target.string(), {kNo}, ""},
        {data, target.string(), {}, ""},  // Enter: No stands ready
        {" ", target.string(), {kYes}, "目錄不可為空白，請輸入"},
        {data, "", {kYes}, "目錄不可為空白，請輸入"},
        {(g.workDir / "nodata").string(), target.string(), {kYes}, "資料庫來源目錄不存在，請先建立"},
        {data, (s.medium / "nobak").string(), {kYes}, "資料庫存放目錄不存在，請先建立"},
        {data,
         g.dataDir().string(),
         {kYes},
         "資料存放目錄不可與資料庫來源目錄相同,也不可在其中或包含它,以免資料被覆蓋"},
        {data,
         (g.dataDir() / "sub").string(),
         {kYes},
         "資料存放目錄不可與資料庫來源目錄相同,也不可在其中或包含它,以免資料被覆蓋"},
        {data,
         g.workDir.string(),
         {kYes},
         "資料存放目錄不可與資料庫來源目錄相同,也不可在其中或包含它,以免資料被覆蓋"},
        // The working folder's own layouts, site scripts and backups are never erased by it.
        {data, (g.workDir / "rpt").string(), {kYes}, inWork},
        {data, (g.workDir / "prg").string(), {kYes}, inWork},
        {data, (g.workDir / "bak").string() + "/", {kYes}, inWork},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.source + " > " + c.target);
        s.drawer.asked.clear();
        s.drawer.answers = {c.answers.begin(), c.answers.end()};
        EXPECT_FALSE(pbackupRun(c.source, c.target, &hd::ui::showOutcome));
        ASSERT_FALSE(s.drawer.asked.empty());
        EXPECT_EQ(s.drawer.asked.front().text, "請確定其他人員已離開系統，以免造成資料的流失");
        EXPECT_EQ(s.drawer.asked.front().defaultCode(), kNo);
        EXPECT_EQ(s.drawer.asked.size(), c.said.empty() ? 1u : 2u);
        if (!c.said.empty()) {
            EXPECT_EQ(s.lastText().rfind(c.said, 0), 0u) << s.lastText();
        }
        EXPECT_EQ(rows(g.dataDir() / "hourdesk.db", "OUTP"), 50);
        EXPECT_EQ(names(g.workDir / "rpt"), std::vector<std::string>{"a.rpl"});
        EXPECT_EQ(names(g.workDir / "prg"), std::vector<std::string>{"Scr_pctm.js"});
    }

    // Files no earlier backup brought: asked with their count, No (and Enter) keeps them.
    for (const std::vector<int>& answers : {std::vector<int>{kYes, kNo}, std::vector<int>{kYes}}) {
        s.drawer.asked.clear();
        s.drawer.answers = {answers.begin(), answers.end()};
        EXPECT_FALSE(pbackupRun(data, target.string(), &hd::ui::showOutcome));
        ASSERT_EQ(s.drawer.asked.size(), 2u);
        EXPECT_EQ(s.lastText(), "資料存放目錄 " + target.string() +
                                    "/ 有 2 個檔案不是先前的備份,備份時將被刪除或取代,確定繼續?");
        EXPECT_EQ(s.drawer.asked.back().defaultCode(), kNo);
        EXPECT_EQ(names(target), (std::vector<std::string>{"20240601", "hourdesk.db-wal", "stale.txt"}));
    }
    s.drawer.answers = {kYes, kYes};
    ASSERT_TRUE(pbackupRun(data, target.string(), &hd::ui::showOutcome));
    EXPECT_EQ(s.lastText(), "資料庫備份完成，請重新進入系統");
    EXPECT_EQ(names(target), (std::vector<std::string>{"20240601", "hdbackup.ok", "hdfree.db", "hourdesk.db",
                                                       "sysinit.ovl"}));
    EXPECT_EQ(names(target / "20240601"), std::vector<std::string>{"kept.db"});  // folders stay
    EXPECT_EQ(check(target / "hourdesk.db"), "ok");
    EXPECT_EQ(rows(target / "hourdesk.db", "OUTP"), 50);
    EXPECT_EQ(mode(target / "sysinit.ovl"), 0600u);
    EXPECT_TRUE(g.data->begin());  // the data stays open for the caller
    g.data->rollback();
    // Again over its own earlier backup: one question only.
    addSales(s.data(), 5, "N");
    s.drawer.asked.clear();
    s.drawer.answers = {kYes};
    ASSERT_TRUE(pbackupRun(data, target.string(), &hd::ui::showOutcome));
    EXPECT_EQ(s.drawer.asked.size(), 2u);  // the question and the outcome
    EXPECT_EQ(rows(target / "hourdesk.db", "OUTP"), 55);

    // The working folder as the source: its files without the mail password.
    const fs::path elsewhere = s.medium / "whole";
    fs::create_directories(elsewhere);
    s.drawer.answers = {kYes};
    ASSERT_TRUE(pbackupRun(g.workDir.string(), elsewhere.string(), &hd::ui::showOutcome)) << s.lastText();
    EXPECT_FALSE(fs::exists(elsewhere / "sysmail.key"));
    EXPECT_TRUE(fs::exists(elsewhere / "hdfree.db"));
    EXPECT_FALSE(fs::exists(elsewhere / "hdfree.db-wal"));
}

TEST(Backup, WithoutADriveTheBackupsGoToTheUsersOwnFolder) {
    BackupSite s;
    hdtest::TempDir home;
    const QByteArray was = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(home.path().string()));
    Globals& g = globals();
    g._xbkdisk = "";
    g._xbkdir = "ZD_BACK";
    EXPECT_EQ(defaultBackupDisk(), home.path() / "hourdesk");
    const fs::path root = home.path() / "hourdesk" / "ZD_BACK" / "QW_HKV80";
    EXPECT_EQ(rotationPlace().root, root);
    EXPECT_EQ(pbackupDefaultTarget(), root / "BAK");
    s.drawer.answers = {kYes};
    ASSERT_TRUE(backup7(&hd::ui::showOutcome)) << s.lastText();
    EXPECT_EQ(s.lastText(), "備份完成,請離開系統,重新進入!\n備份位置:" + (root / "3").string());
    EXPECT_EQ(rows(root / "3" / "data" / "hourdesk.db", "OUTP"), 50);
    // A named drive keeps its rule: it must be there.
    g._xbkdisk = (s.medium / "unplugged").string();
    EXPECT_FALSE(backup7(&hd::ui::showOutcome));
    EXPECT_EQ(s.lastText(), "設定備份磁碟不存在,請檢查設定");
    EXPECT_FALSE(fs::exists(s.medium / "unplugged"));
    if (was.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", was);
}

TEST(Backup, NeverCopiesTheMailPassword) {
    BackupSite s;
    std::ofstream(globals().dataDir() / "notes.txt") << "n";
    s.drawer.answers = {kYes};
    ASSERT_TRUE(backup7(&hd::ui::showOutcome));
    for (const auto& e : fs::recursive_directory_iterator(s.medium.path()))
        EXPECT_NE(e.path().filename(), "sysmail.key") << e.path();
    EXPECT_TRUE(fs::exists(s.root() / "3" / "data" / "notes.txt"));
}

// ---- a used folder whose data file went

struct UsedFolder {
    hdtest::TempDir dir;
    hdtest::TempDir medium;
    hdtest::ScriptedDrawer drawer;
    std::string latest;
    UsedFolder() {
        setDataCatalogue(&hd::schema::catalogue());
        StartupHooks h;
        h.latestBackup = [this] { return latest; };
        setStartupHooks(h);
        EXPECT_TRUE(Init1(dir.path(), Program::Hourdesk, &hd::ui::showOutcome).ok);
        addSales(*globals().data, 20, "U");
        setBackupClock([] { return at(2024, 6, 5); });
    }
    ~UsedFolder() {
        Init0();
        setStartupHooks({});
        setBackupClock({});
    }
    fs::path dataFile() const { return dir / "data" / "hourdesk.db"; }
    InitResult restart() {
        Init0();
        return Init1(dir.path(), Program::Hourdesk, &hd::ui::showOutcome);
    }
};

TEST(LostDataFile, RestoredFromTheLatestBackup) {
    UsedFolder u;
    globals()._xbkdisk = u.medium.path().string();
    u.drawer.answers = {kYes};
    ASSERT_TRUE(backup7(&hd::ui::showOutcome));
    u.latest = latestBackup();
    ASSERT_FALSE(u.latest.empty());
    Init0();
    fs::remove(u.dataFile());
    u.drawer.asked.clear();
    u.drawer.answers = {kYes};  // restore
    ASSERT_TRUE(Init1(u.dir.path(), Program::Hourdesk, &hd::ui::showOutcome).ok);
    ASSERT_GE(u.drawer.asked.size(), 2u);
    EXPECT_EQ(u.drawer.asked[0].kind, 'Z');
    EXPECT_NE(u.drawer.asked[0].text.find("不存在"), std::string::npos);
    EXPECT_NE(u.drawer.asked[0].text.find("這不是新的安裝"), std::string::npos);
    EXPECT_NE(u.drawer.asked[0].text.find(u.latest), std::string::npos);
    EXPECT_EQ(u.drawer.asked[1].text, "資料檔已由備份還原:" + u.latest);
    EXPECT_EQ(rows(u.dataFile(), "OUTP"), 20);
}

TEST(LostDataFile, StartingEmptyNeedsAConfirmationAndEndsTheBootstrapCode) {
    UsedFolder u;
    Init0();
    fs::resize_file(u.dataFile(), 0);  // emptied
    // Asked with no backup to offer: start empty, asked to confirm, No, asked again, quit.
    u.drawer.answers = {kYes, kNo, kNo};
    const InitResult quit = Init1(u.dir.path(), Program::Hourdesk, &hd::ui::showOutcome);
    EXPECT_FALSE(quit.ok);
    ASSERT_EQ(u.drawer.asked.size(), 3u);
    EXPECT_NE(u.drawer.asked[0].text.find("是空的"), std::string::npos);
    EXPECT_NE(u.drawer.asked[0].text.find("也找不到可還原的備份"), std::string::npos);
    EXPECT_NE(u.drawer.asked[1].text.find("確定以空白資料檔開始"), std::string::npos);
    EXPECT_EQ(fs::file_size(u.dataFile()), 0u);  // nothing done

    u.drawer.asked.clear();
    u.drawer.answers = {kYes, kYes};
    const InitResult fresh = Init1(u.dir.path(), Program::Hourdesk, &hd::ui::showOutcome);
    ASSERT_TRUE(fresh.ok) << fresh.said.message
                          << (u.drawer.asked.empty() ? "" : " / " + u.drawer.asked.back().text);
    EXPECT_EQ(rows(u.dataFile(), "OUTP"), 0);
    EXPECT_FALSE(anyAccount(*globals().data));
    std::string pw = "7319";
    EXPECT_EQ(login(*globals().data, "7319", pw, ""), LoginOutcome::NoAccount);
    // Also after the next start: the settings file no longer holds the code.
    u.drawer.asked.clear();
    ASSERT_TRUE(u.restart().ok);
    EXPECT_TRUE(u.drawer.asked.empty());  // a file with its tables is not asked about
    pw = "7319";
    EXPECT_EQ(login(*globals().data, "7319", pw, ""), LoginOutcome::NoAccount);
}

// An empty start that cannot be made (the settings file cannot be written, so the bootstrap code
// cannot be switched off) says why before the program ends; the file is not set aside.
TEST(LostDataFile, AnEmptyStartThatCannotBeMadeIsSaid) {
    UsedFolder u;
    Init0();
    fs::resize_file(u.dataFile(), 0);
    fs::remove(u.dir / "sysinit.ovl.lock");
    fs::create_directory(u.dir / "sysinit.ovl.lock");  // the settings file's lock cannot be taken
    u.drawer.asked.clear();
    u.drawer.answers = {kYes, kYes};  // no backup: start empty, sure
    const InitResult r = Init1(u.dir.path(), Program::Hourdesk, &hd::ui::showOutcome);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(u.drawer.asked.size(), 3u);
    EXPECT_EQ(u.drawer.asked[2].kind, 'W');
    EXPECT_EQ(u.drawer.asked[2].text.rfind("設定檔無法寫入,開機碼無法停用:", 0), 0u)
        << u.drawer.asked[2].text;
    EXPECT_EQ(r.said, Outcome::warning(u.drawer.asked[2].text));
    EXPECT_TRUE(fs::exists(u.dataFile()));
}

TEST(LostDataFile, AFileWithoutTheTablesIsKeptAside) {
    UsedFolder u;
    Init0();
    fs::remove(u.dataFile());
    {
        auto other = hd::db::openSqlite(u.dataFile().string());
        other->exec("CREATE TABLE notes (t TEXT)");
        other->exec("INSERT INTO notes VALUES ('kept')");
    }
    u.drawer.answers = {kYes, kYes};  // no backup: start empty, sure
    ASSERT_TRUE(Init1(u.dir.path(), Program::Hourdesk, &hd::ui::showOutcome).ok);
    EXPECT_NE(u.drawer.asked.at(0).text.find("是空的"), std::string::npos);
    fs::path kept;
    for (const auto& e : fs::directory_iterator(u.dir / "data"))
        if (const std::string n = e.path().filename().string();
            n.rfind("hourdesk.db.lost-", 0) == 0 && !n.ends_with("-wal"))
            kept = e.path();
    ASSERT_FALSE(kept.empty());
    long long n = 0;
    hd::db::openSqlite(kept.string())
        ->query("SELECT COUNT(*) FROM notes", {}, [&](const hd::db::RowReader& r) {
            n = r.int64(0);
            return false;
        });
    EXPECT_EQ(n, 1);
}

TEST(LostDataFile, QuitLeavesEverythingAsItWas) {
    UsedFolder u;
    Init0();
    fs::remove(u.dataFile());
    u.latest = (u.medium / "somewhere").string();
    u.drawer.answers = {kCancel};
    const InitResult r = Init1(u.dir.path(), Program::Hourdesk, &hd::ui::showOutcome);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(fs::exists(u.dataFile()));
    EXPECT_FALSE(r.said);  // the user's own answer: nothing more is said
    ASSERT_FALSE(u.drawer.asked.empty());
    EXPECT_NE(u.drawer.asked.back().text.find("這不是新的安裝"), std::string::npos);
    // Enter at every question changes nothing: the three-way one leaves, the empty start stands on No.
    for (const std::string& latest : {u.latest, std::string()}) {
        u.latest = latest;
        u.drawer.asked.clear();
        u.drawer.answers.clear();
        EXPECT_FALSE(Init1(u.dir.path(), Program::Hourdesk, &hd::ui::showOutcome).ok);
        ASSERT_EQ(u.drawer.asked.size(), 1u);
        EXPECT_EQ(u.drawer.asked[0].defaultCode(), latest.empty() ? kNo : kCancel);
        EXPECT_FALSE(fs::exists(u.dataFile()));
    }
    u.latest = (u.medium / "somewhere").string();
    u.drawer.answers = {kNo};  // an empty start, then Enter at its confirmation: asked again, then left
    EXPECT_FALSE(Init1(u.dir.path(), Program::Hourdesk, &hd::ui::showOutcome).ok);
    EXPECT_FALSE(fs::exists(u.dataFile()));
    // A restore that cannot be made is said, and asked again.
    u.drawer.asked.clear();
    u.drawer.answers = {kYes, kOk, kCancel};
    EXPECT_FALSE(Init1(u.dir.path(), Program::Hourdesk, &hd::ui::showOutcome).ok);
    ASSERT_EQ(u.drawer.asked.size(), 3u);
    EXPECT_EQ(u.drawer.asked[1].text.rfind("資料檔無法由備份還原:", 0), 0u);
    // Nobody to ask: nothing is decided.
    hd::core::setMessageDrawer(nullptr);
    EXPECT_FALSE(Init1(u.dir.path(), Program::Hourdesk, &hd::ui::showOutcome).ok);
    hd::core::setMessageDrawer(&u.drawer);
    EXPECT_FALSE(fs::exists(u.dataFile()));
}

}  // namespace
