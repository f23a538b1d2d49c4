// The data file at start: what it lacks is made, an older layout is updated only after the question
// and a copy, a restore keeps what fits and says what it could not keep, and damage inside the file
// is found after start and stops every write.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/backup.h"
#include "core/data_errors.h"
#include "core/datacheck.h"
#include "core/fatal.h"
#include "core/globals.h"
#include "core/init.h"
#include "schema/schema.h"
#include "scripted_drawer.h"
#include "support/tempdir.h"
#include "support/test_access.h"
#include "ui/forms/show_outcome.h"

using namespace hd;
using namespace hd::core;

namespace {

struct Folder {
    hdtest::TempDir dir;
    hdtest::ScriptedDrawer drawer;
    InitResult start() {
        setDataCatalogue(&schema::catalogue());
        return Init1(dir.path(), Program::Hourdesk, &hd::ui::showOutcome);
    }
    ~Folder() {
        Init0();
        setStartupHooks({});
    }
    static db::Database& data() { return *globals().data; }
    static long long count(db::Engine& e, const std::string& sql) {
        long long n = -1;
        e.query(sql, {}, [&](const db::RowReader& r) {
            n = r.int64(0);
            return false;
        });
        return n;
    }
    static long long count(const std::string& sql) { return count(hdtest::engine(data()), sql); }
    std::vector<std::filesystem::path> copies() const {
        std::vector<std::filesystem::path> out;
        std::error_code ec;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir / "bak", ec))
            if (e.path().filename() == "hourdesk.db") out.push_back(e.path());
        return out;
    }
};

std::string readText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

unsigned modeOf(const std::filesystem::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 0u;
}

TEST(DataFile, OneMissingTableIsMadeAndNothingElseIsTouched) {
    Folder f;
    ASSERT_TRUE(f.start().ok);
    db::DataSession& s = *globals().session;
    s.use("OUTP").appendBlank();
    s.at("OUTP").replace("tradeno", db::Value("A000000001"));
    s.use("GOODS").appendBlank();
    s.at("GOODS").replace("goodno", db::Value("G1"));
    s.closeAll();
    f.data().execute("DROP TABLE \"STOCK\"");  // a release that adds a table, or an older file
    Init0();

    ASSERT_TRUE(f.start().ok);
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM \"OUTP\""), 1);
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM \"GOODS\""), 1);
    EXPECT_TRUE(f.data().hasTable("STOCK"));
    EXPECT_TRUE(f.data().compareStructure().empty());
    EXPECT_TRUE(f.drawer.asked.empty());  // nothing to ask: nothing held was changed
    EXPECT_TRUE(f.copies().empty());
}

TEST(DataFile, AnOlderLayoutIsUpdatedOnlyAfterTheQuestionAndACopy) {
    Folder f;
    ASSERT_TRUE(f.start().ok);
    db::Engine& e = hdtest::engine(f.data());
    e.exec("INSERT INTO \"CTM\" (\"ctmno\", \"ctmname\", \"ctmnamer\") VALUES ('M001', '王小明', '抬頭')");
    e.exec("ALTER TABLE \"CTM\" DROP COLUMN \"ctmnamer\"");  // a file of a build without the field
    Init0();

    f.drawer.answers = {kNo};
    InitResult r = f.start();
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(f.drawer.asked.size(), 2u);
    EXPECT_EQ(f.drawer.asked[0].kind, 'Y');
    EXPECT_NE(f.drawer.asked[0].text.find("CTM"), std::string::npos);
    EXPECT_NE(f.drawer.asked[0].text.find("請確認已先作備份及所有使用者已離線,是否繼續"), std::string::npos);
    EXPECT_EQ(f.drawer.asked[1].text, "請重新確認後再執行本系統!");
    {
        auto cols = hdtest::engine(*globals().data).tableColumns("CTM");
        EXPECT_EQ(std::find(cols.begin(), cols.end(), "ctmnamer"), cols.end()) << "declined: the file is as it was";
    }
    EXPECT_TRUE(f.copies().empty());
    Init0();
    // Opened again later (a server back in reach), the decline is said once, by the update itself:
    // the login has nothing to add (the server was reached).
    f.drawer.asked.clear();
    f.drawer.answers = {kNo};
    const Reply again = openFolderData(&hd::ui::showOutcome);
    EXPECT_FALSE(again);
    EXPECT_FALSE(again.said) << again.said.message;
    ASSERT_EQ(f.drawer.asked.size(), 2u);
    EXPECT_EQ(f.drawer.asked[1].text, "請重新確認後再執行本系統!");
    EXPECT_FALSE(globals().data);
    Init0();

    f.drawer.asked.clear();
    f.drawer.answers = {kYes};
    r = f.start();
    ASSERT_TRUE(r.ok) << r.said.message;
    EXPECT_TRUE(f.data().compareStructure().empty());
    db::Cursor& c = globals().session->use("CTM");
    ASSERT_EQ(c.recCount(), 1);
    c.goTop();
    EXPECT_EQ(c.str("ctmname"), "王小明");
    EXPECT_EQ(c.str("ctmnamer"), "");  // the field it lacked, now there and empty
    ASSERT_EQ(f.drawer.asked.size(), 2u);
    EXPECT_EQ(f.drawer.asked[1].text.rfind("資料結構更新完成", 0), 0u);
    // The copy made first: the file before the update, this user's alone.
    auto copies = f.copies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_NE(f.drawer.asked[1].text.find(copies[0].string()), std::string::npos);
    EXPECT_EQ(modeOf(copies[0]), 0600u);
    auto old = db::openSqlite(copies[0].string());
    auto cols = old->tableColumns("CTM");
    EXPECT_EQ(std::find(cols.begin(), cols.end(), "ctmnamer"), cols.end());
    EXPECT_EQ(f.count(*old, "SELECT COUNT(*) FROM \"CTM\""), 1);
}

// Another station with the file open: the update is refused after the question, naming that
// station, and the file stays as it was, with no copy made.
TEST(DataFile, AnOlderLayoutIsNotUpdatedWhileAnotherStationHasTheFileOpen) {
    Folder f;
    ASSERT_TRUE(f.start().ok);
    hdtest::engine(f.data()).exec("ALTER TABLE \"CTM\" DROP COLUMN \"ctmnamer\"");
    Init0();
    QProcess other;  // opens the data file and holds a table open
    other.start(QString::fromStdString((hdtest::binDir() / "autondx_child").string()),
                {QString::fromStdString((f.dir / "data" / "hourdesk.db").string()), "GOODS"});
    ASSERT_TRUE(other.waitForReadyRead(20000)) << other.readAllStandardError().toStdString();
    ASSERT_EQ(other.readLine().trimmed().toStdString(), "ready");
    const std::string station = "pid " + std::to_string(other.processId());

    f.drawer.answers = {kYes};
    const InitResult r = f.start();
    other.kill();
    ASSERT_TRUE(other.waitForFinished(20000));
    EXPECT_FALSE(r.ok);
    const std::string inUse = "資料檔使用中,結構未更新:";
    EXPECT_EQ(r.said.kind, Outcome::Kind::Warning);
    EXPECT_EQ(r.said.message.rfind(inUse, 0), 0u) << r.said.message;
    ASSERT_EQ(f.drawer.asked.size(), 2u);
    EXPECT_EQ(f.drawer.asked[0].kind, 'Y');
    EXPECT_EQ(f.drawer.asked[1].text, r.said.message);
    EXPECT_NE(r.said.message.find(station), std::string::npos) << r.said.message;
    EXPECT_TRUE(f.copies().empty());
    Init0();
    // Let go by that station, the next start updates it.
    f.drawer.asked.clear();
    f.drawer.answers = {kYes};
    ASSERT_TRUE(f.start().ok);
    EXPECT_TRUE(f.data().compareStructure().empty());
    EXPECT_EQ(f.copies().size(), 1u);
}

TEST(DataFile, RestoreKeepsWhatFitsListsRepeatsAndSaysTooWideNumbers) {
    Folder f;
    ASSERT_TRUE(f.start().ok);
    db::Engine& e = hdtest::engine(f.data());
    // An older file without the unique purchase number, holding a number twice, and a tax too wide
    // for its field as it now is (N(10)).
    e.exec("DROP INDEX \"INP__uk1\"");
    e.exec("INSERT INTO \"INP\" (\"tradeno\", \"supno\", \"tax\") VALUES ('P000000001', 'S1', 5)");
    e.exec("INSERT INTO \"INP\" (\"tradeno\", \"supno\", \"tax\") VALUES ('P000000001', 'S2', 6)");
    e.exec("INSERT INTO \"INP\" (\"tradeno\", \"supno\", \"tax\") VALUES ('P000000002', 'S3', 123456789012)");
    Init0();

    f.drawer.answers = {kYes};
    ASSERT_TRUE(f.start().ok);
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM \"INP\""), 2);
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM \"INP\" WHERE \"tradeno\" = 'P000000001' AND \"supno\" = 'S1'"), 1);
    EXPECT_EQ(f.count("SELECT \"tax\" FROM \"INP\" WHERE \"tradeno\" = 'P000000002'"), 0);
    // The repeat, whole, in a table of the file, and listed for the user.
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM \"INP__REPEAT\" WHERE \"_recno\" = 2 AND \"supno\" = 'S2'"), 1);
    ASSERT_EQ(f.drawer.asked.size(), 3u);
    const std::string said = f.drawer.asked[1].text;
    EXPECT_EQ(f.drawer.asked[1].kind, 'W');
    EXPECT_NE(said.find("INP__REPEAT"), std::string::npos) << said;
    EXPECT_NE(said.find("tax 的數值 123456789012"), std::string::npos) << said;
    std::vector<std::filesystem::path> lists;
    for (const auto& ent : std::filesystem::directory_iterator(f.dir / "upd"))
        if (ent.path().filename().string().rfind("INP_repeat_", 0) == 0) lists.push_back(ent.path());
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_NE(said.find(lists[0].string()), std::string::npos);
    const std::string csv = readText(lists[0]);
    EXPECT_EQ(csv.rfind("原記錄號,重複原因,tradeno,", 0), 0u) << csv;
    EXPECT_NE(csv.find("\r\n2,repeated key: tradeno,P000000001,,S2,"), std::string::npos) << csv;
    EXPECT_NE(csv.find("S2"), std::string::npos) << csv;
}

// Enough rows for a table to fill several pages.
void fill(const std::string& insert) {
    db::Database& d = *globals().data;
    ASSERT_TRUE(d.begin());
    for (int i = 0; i < 400; ++i) d.execute(hdtest::sql(insert), {"K" + std::to_string(100000 + i), std::string(40, 'x')});
    d.commit();
}

// Overwrites one leaf page of `table` in the closed file.
void damage(const std::filesystem::path& file, const std::string& table) {
    long long page = 0, size = 4096;
    {
        auto e = db::openSqlite(file.string());
        e->query("SELECT pageno FROM dbstat WHERE name = ? AND pagetype = 'leaf' ORDER BY pageno LIMIT 1 OFFSET 3",
                 {table}, [&](const db::RowReader& r) {
                     page = r.int64(0);
                     return false;
                 });
        e->query("PRAGMA page_size", {}, [&](const db::RowReader& r) {
            size = r.int64(0);
            return false;
        });
    }
    ASSERT_GT(page, 1);
    std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
    io.seekp((page - 1) * size);
    const std::string junk(static_cast<size_t>(size), '\xA5');
    io.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

// Waits for the check started after start to say what it found, on the event loop.
void waitUntilSaid(const Folder& f) {
    QElapsedTimer t;
    t.start();
    while (f.drawer.asked.empty() && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// A started folder whose GOODS fills several pages, closed again: its data file.
std::filesystem::path filledGoods(Folder& f) {
    EXPECT_TRUE(f.start().ok);
    const std::filesystem::path file = f.data().path();
    fill("INSERT INTO \"GOODS\" (\"goodno\", \"goodname\") VALUES (?, ?)");
    Init0();
    return file;
}

TEST(DataFile, DamageInsideIsSaidAfterStartWithTheBackupAndWritingStops) {
    Folder f;
    ASSERT_TRUE(f.start().ok);
    const std::filesystem::path file = f.data().path();
    fill("INSERT INTO \"OUTP\" (\"tradeno\", \"remark\") VALUES (?, ?)");
    // A sound file: nothing said.
    startDataCheck(&ui::showOutcome);
    finishDataCheck();
    EXPECT_TRUE(f.drawer.asked.empty());
    Init0();
    damage(file, "OUTP");

    const std::filesystem::path backup = f.dir / "bak" / "1" / "hourdesk.db";
    StartupHooks hooks;
    hooks.latestBackup = [&] { return backup; };
    setStartupHooks(hooks);
    ASSERT_TRUE(f.start().ok);  // the names of the tables are sound: start-up goes on
    EXPECT_TRUE(f.drawer.asked.empty());
    startDataCheck(&ui::showOutcome);
    waitUntilSaid(f);
    ASSERT_EQ(f.drawer.asked.size(), 1u) << "said on the event loop";
    EXPECT_EQ(f.drawer.asked[0].kind, 'W');
    EXPECT_NE(f.drawer.asked[0].text.find("資料檔已損毀"), std::string::npos) << f.drawer.asked[0].text;
    EXPECT_NE(f.drawer.asked[0].text.find(backup.string()), std::string::npos) << f.drawer.asked[0].text;
    // Nothing more is written: neither a transaction nor a single statement.
    EXPECT_THROW(f.data().begin(), db::DbError);
    EXPECT_THROW(f.data().execute("INSERT INTO \"GOODS\" (\"goodno\") VALUES ('G9')"), db::DbError);
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM \"GOODS\""), 0);
    // No backup is made of it, and the damage is not said again.
    globals()._xbkdisk = (f.dir / "medium").string();
    std::filesystem::create_directories(f.dir / "medium");
    f.drawer.answers = {kYes};
    EXPECT_FALSE(backup7(&hd::ui::showOutcome));
    EXPECT_EQ(f.drawer.asked.back().text, "資料檔已損毀,已停止寫入資料,未進行備份,請以備份還原");
    EXPECT_EQ(std::count_if(f.drawer.asked.begin(), f.drawer.asked.end(),
                            [](const MsgRequest& r) { return r.text.find("為免損害擴大") != std::string::npos; }),
              1);
    EXPECT_NE(readText(errorLogPath()).find("[data check]"), std::string::npos);
}

// Takes the row of `key` out of an index of GOODS on goodno in the closed file: the index is made
// partial for one rebuild, then given its own definition back. The pages stay sound.
void dropFromIndex(const std::filesystem::path& file, const std::string& key) {
    std::string name, sql;
    {
        auto e = db::openSqlite(file.string());
        e->query(
            "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = 'GOODS' AND sql LIKE "
            "'%goodno%' ORDER BY name LIMIT 1",
            {}, [&](const db::RowReader& r) {
                name = r.text(0);
                sql = r.text(1);
                return false;
            });
    }
    ASSERT_FALSE(name.empty());
    auto setSql = [&](const std::string& text) {
        auto e = db::openSqlite(file.string());
        e->exec("PRAGMA writable_schema = ON");
        e->exec("UPDATE sqlite_master SET sql = ? WHERE name = ?", {text, name});
    };
    setSql(sql + " WHERE goodno <> '" + key + "'");
    db::openSqlite(file.string())->exec("REINDEX \"" + name + "\"");
    setSql(sql);
}

TEST(DataFile, ARowMissingFromAnIndexIsFoundByTheCheckAfterStart) {
    Folder f;
    const std::filesystem::path file = filledGoods(f);
    dropFromIndex(file, "K100007");
    // The pages are sound: the quick check passes it by; only the comparison finds it.
    ASSERT_EQ(db::quickCheckFile(file.string()), "ok");
    ASSERT_NE(db::fullCheckFile(file.string()).find("missing from index"), std::string::npos);

    ASSERT_TRUE(f.start().ok);
    EXPECT_TRUE(f.drawer.asked.empty());
    startDataCheck(&ui::showOutcome);
    waitUntilSaid(f);
    ASSERT_EQ(f.drawer.asked.size(), 1u) << "said on the event loop";
    EXPECT_NE(f.drawer.asked[0].text.find("資料檔已損毀"), std::string::npos) << f.drawer.asked[0].text;
    EXPECT_NE(f.drawer.asked[0].text.find("missing from index"), std::string::npos) << f.drawer.asked[0].text;
    EXPECT_THROW(f.data().begin(), db::DbError);  // nothing more is written to it
}

TEST(DataFile, DamageFoundByABackupIsSaidAndNoCopyIsMadeOfIt) {
    Folder f;
    const std::filesystem::path file = filledGoods(f);
    damage(file, "GOODS");
    ASSERT_TRUE(f.start().ok);
    // The backup's full check of its copy finds what the file holds: said (no backup to name),
    // writing stopped, the copy not put in place.
    globals()._xbkdisk = (f.dir / "medium").string();
    std::filesystem::create_directories(f.dir / "medium");
    f.drawer.answers = {kYes};
    EXPECT_FALSE(backup7(&hd::ui::showOutcome));
    const auto said = std::find_if(f.drawer.asked.begin(), f.drawer.asked.end(),
                                   [](const MsgRequest& r) { return r.text.find("資料檔已損毀") != std::string::npos; });
    ASSERT_NE(said, f.drawer.asked.end());
    EXPECT_NE(said->text.find("找不到可還原的備份"), std::string::npos) << said->text;
    EXPECT_THROW(f.data().begin(), db::DbError);
    EXPECT_TRUE(latestBackup().empty());
}

TEST(DataFile, AFileThatWillNotOpenIsSaidInTheProgramsWordsWithItsPath) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& file)> spoil;
        const char* why;
    };
    const Case cases[] = {
        {"not a data file",
         [](const std::filesystem::path& file) {
             std::ofstream(file, std::ios::binary) << std::string(8192, 'z');
         },
         "不是本系統的資料檔,或檔案已損毀"},
        {"a folder of its name",
         [](const std::filesystem::path& file) { std::filesystem::create_directories(file); },
         "同名的資料夾佔用了檔名"},
        // A device is never taken for the file (/dev/full would fail every write as a full disk does),
        // nor is a pipe waited on.
        {"a device of its name",
         [](const std::filesystem::path& file) { std::filesystem::create_symlink("/dev/full", file); },
         "hourdesk.db 不是一般檔案(裝置、管線或資料夾)"},
        {"a pipe of its name", [](const std::filesystem::path& file) { ::mkfifo(file.c_str(), 0600); },
         "hourdesk.db 不是一般檔案(裝置、管線或資料夾)"},
        {"a pipe named as its log",
         [](const std::filesystem::path& file) {
             std::ofstream(file, std::ios::binary) << "";
             ::mkfifo((file.string() + "-wal").c_str(), 0600);
         },
         "hourdesk.db-wal 不是一般檔案(裝置、管線或資料夾)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        const std::filesystem::path file = f.dir / "data" / "hourdesk.db";
        std::filesystem::create_directories(file.parent_path());
        c.spoil(file);
        const InitResult r = f.start();
        EXPECT_FALSE(r.ok);
        if (std::string(c.name) == "not a data file")  // said as damage, with what to restore
            EXPECT_EQ(r.said.message,
                      "資料檔 " + file.string() + " 無法開啟:" + c.why +
                          "。\n檢查結果:file is not a database\n找不到可還原的備份,請洽系統維護人員。");
        else
            EXPECT_EQ(r.said, Outcome::warning("資料檔 " + file.string() + " 無法開啟:" + c.why +
                                               "。請檢查後再啟動本系統。"));
        ASSERT_FALSE(f.drawer.asked.empty());
        EXPECT_EQ(f.drawer.asked.back().text, r.said.message);
        EXPECT_NE(readText(errorLogPath()).find("[data file]"), std::string::npos);  // the engine's words
    }
}

// A write the data refuses as read-only reaches the user as such: why the data takes no writes,
// not only the save's own "save again", which no second try would make good.
TEST(DataFile, AWriteRefusedAsReadOnlySaysWhyTheDataTakesNoWrites) {
    Folder f;
    ASSERT_TRUE(f.start().ok);
    hdtest::engine(Folder::data()).setQueryOnly();  // every write refused as on a read-only file
    Outcome said;
    try {
        Folder::data().execute("INSERT INTO \"CTM\" (\"ctmno\") VALUES ('M1')");
        ADD_FAILURE() << "written";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind, db::DbError::Kind::ReadOnly);
        said = withReason(Outcome::info("存檔不成功!請重存!"));
    }
    EXPECT_EQ(said.message.rfind("存檔不成功!請重存!\n資料檔 " + Folder::data().path() + " 無法寫入:", 0), 0u)
        << said.message;
}

// An error nothing else caught, in a slot or in main: said, logged in the working folder, and the
// program ends with its own exit code instead of std::terminate.
TEST(TopLevel, AnErrorNothingCaughtIsSaidLoggedAndEndsTheProgram) {
    for (const char* where : {"slot", "main"}) {
        hdtest::TempDir dir;
        QProcess p;
        p.start(QString::fromStdString((hdtest::binDir() / "fatal_child").string()),
                {QString::fromStdString(dir.path().string()), where});
        ASSERT_TRUE(p.waitForFinished(20000)) << where;
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << where;
        EXPECT_EQ(p.exitCode(), kFatalExit) << where;
        const std::string shown = p.readAllStandardError().toStdString();
        const std::string broken = std::string("broken in ") + (where[0] == 's' ? "a slot" : "main");
        EXPECT_NE(shown.find("程式發生無法處理的錯誤"), std::string::npos) << shown;
        const std::string log = readText(dir / "fatalchild-error.log");
        EXPECT_NE(log.find(broken), std::string::npos) << log;
        EXPECT_NE(log.find(where[0] == 's' ? "[event]" : "[main]"), std::string::npos) << log;
        EXPECT_EQ(modeOf(dir / "fatalchild-error.log"), 0600u);
    }
}

}  // namespace
