// The data-folder console, pressed offscreen on a real data file with live and deleted rows in all
// four databases: pack with its progress, the typed codes, ZAP and who may run it, another station
// holding an HK table, the structure update in place from an older layout, from a folder, SMP and
// NEW, a failure on one table, and the version record at start-up.
#include "schema/autondx.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <algorithm>
#include <functional>
#include <set>

#include "../core/site.h"
#include "../ui/window_env.h"
#include "core/accounts.h"
#include "core/globals.h"
#include "core/init.h"
#include "core/startup.h"
#include "core/structure.h"
#include "schema/schema.h"
#include "support/pg_cluster.h"
#include "support/tempdir.h"
#include "ui/controls/controls.h"
#include "ui/dialogs/console_login.h"
#include "ui/forms/show_outcome.h"
#include "ui/maintenance/gendbc.h"

using namespace hd;
using schema::Autondx;

namespace {

// This version's catalogue as an earlier one had it: CTM's name narrower, LOVECODE not yet there.
const db::Catalogue& olderCatalogue() {
    static const db::Catalogue c = [] {
        db::Catalogue old;
        for (db::TableDef t : schema::catalogue().tables()) {
            if (t.name == "LOVECODE") continue;
            if (t.name == "CTM")
                for (db::FieldDef& f : t.fields)
                    if (f.name == "ctmname") f.kind.width = 8;
            old.addTable(std::move(t));
        }
        for (const db::ViewDef& v : schema::catalogue().views()) old.addView(v);
        return old;
    }();
    return c;
}

// One table of each database, with three rows of which the second is deleted.
const std::pair<const char*, const char*> kFilled[] = {
    {"CTM", "ctmno"}, {"COMPANY", "titleno"}, {"TICKET", "ticketno"}, {"CASH", "tradeno"}};

void fill(db::Database& d, const std::string& prefix = "") {
    db::DataSession s(d);
    for (auto [table, key] : kFilled) {
        db::Cursor& c = s.use(table);
        for (int i = 1; i <= 3; ++i) {
            c.appendBlank();
            c.replace(key, db::Value(prefix + std::string(table).substr(0, 2) + std::to_string(i)));
            if (std::string(table) == "CTM") c.replace("ctmname", db::Value("name" + std::to_string(i)));
        }
        c.goTop();
        c.skip();
        c.deleteRow();
    }
    db::Cursor& u = s.use("USERMARK");
    u.appendBlank();
    u.replace("logno", db::Value("M01"));
    u.replace("logid", db::Value(core::hashPassword("boss")));
    u.replace("smark", db::Value(int64_t{1}));
}

struct Folder {
    hdtest::TempDir dir;
    hdtest::ScriptedDrawer drawer;
    std::string file;
    explicit Folder(bool older = false) {
        core::resetGlobals();
        core::setDataCatalogue(&schema::catalogue());
        core::Globals& g = core::globals();
        g.workDir = dir.path();
        g._xtoday = *Date::fromYmd(2024, 5, 6);
        g._xtemppath = (dir.path() / "temp").string() + "/";
        std::filesystem::create_directories(g.dataDir());
        file = (g.dataDir() / "hourdesk.db").string();
        {
            auto d = db::Database::open(file, older ? olderCatalogue() : schema::catalogue());
            d->createMissing();
            fill(*d);
        }
        g.data = db::Database::open(file, schema::catalogue());
        g._xloginsmark = 1;  // a back-office user, as from the main menu
        core::clearMainLoopEnd();
    }
    ~Folder() {
        core::globals().data.reset();
        core::clearMainLoopEnd();
    }
    db::Database& data() { return *core::globals().data; }
    long long count(const std::string& sql) { return hdtest::scalar(data(), sql.c_str()); }
    // Rows of the four filled tables: all stored, and live ones.
    long long stored() {
        long long n = 0;
        for (auto [t, k] : kFilled) n += count(std::string("SELECT COUNT(*) FROM \"") + t + "\"");
        return n;
    }
    long long live() {
        long long n = 0;
        for (auto [t, k] : kFilled)
            n += count(std::string("SELECT COUNT(*) FROM \"") + t + "\" WHERE _del = 0");
        return n;
    }
    std::string last() const { return drawer.asked.empty() ? "" : drawer.asked.back().text; }
    bool said(const std::string& part) const {
        for (const auto& a : drawer.asked)
            if (a.text.find(part) != std::string::npos) return true;
        return false;
    }
};

void press(Autondx& w, const QString& box, QPushButton* Autondx::*button = nullptr) {
    w.panel()->Getkey1->text1->setText(box);
    (button ? w.*button : w.maintainPicture())->click();
}

int consoleTableCount() {
    int n = 0;
    for (const auto& d : schema::autondxTables()) n += static_cast<int>(d.tables.size());
    return n;
}

void update(Autondx& w, const QString& box) {
    w.panel()->Getkey1->text1->setText(box);
    w.updatePicture()->click();
}

TEST(Autondx, PacksTheFourDatabasesWithProgressAcrossThem) {
    Folder f;
    EXPECT_EQ(schema::autondxTables().size(), 4u);
    // Every table of the schema is the console's to pack, rebuild and restore, in its database.
    std::set<std::string> listed;
    for (const auto& d : schema::autondxTables())
        for (const QString& t : d.tables) listed.insert(d.dbc.toStdString() + ":" + t.toUpper().toStdString());
    std::set<std::string> declared;
    for (const db::TableDef& t : schema::catalogue().tables())
        declared.insert(std::string(db::dbcName(t.dbc)) + ":" + QString::fromStdString(t.name).toUpper().toStdString());
    EXPECT_EQ(listed, declared);
    // The caller's own cursor: the console closes only its own.
    db::DataSession caller(f.data());
    db::Cursor& mine = caller.use("CTM");
    Autondx w;
    w.show();
    EXPECT_EQ(w.panel()->Getkey1->text(), "BAK\\" + QString(60, ' '));
    EXPECT_FALSE(w.panel()->Shape1->isVisible());  // the warning gives way to the console's own
    QStringList shown;
    QObject::connect(w.panel()->Stextbox1, &QLineEdit::textChanged, [&](const QString& t) { shown << t; });
    w.maintainPicture()->click();
    const int n = static_cast<int>(listed.size());
    ASSERT_EQ(shown.size(), n + 1);  // 0, then after each table
    EXPECT_EQ(shown[1], "   1%");
    EXPECT_EQ(shown[n], " 100%");
    EXPECT_EQ(w.panel()->Shape2->width(), w.panel()->Stextbox1->width());
    EXPECT_EQ(f.last(), "資料索引完成");
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(core::mainLoopEndRequested());
    EXPECT_EQ(f.stored(), 8);  // the deleted rows of all four databases are gone
    EXPECT_EQ(f.live(), 8);
    mine.goTop();
    EXPECT_EQ(mine.str("ctmno"), "CT1");
    EXPECT_TRUE(caller.used("CTM"));
}

TEST(Autondx, TypedCodes) {
    Folder f;
    {
        Autondx w;
        w.show();
        for (const char* quit : {"@QUIT", "@quit"}) {
            press(w, quit);
            EXPECT_EQ(f.last(), "結束資料維護");
            EXPECT_TRUE(w.isVisible());
        }
        press(w, "@say('members ' + count('CTM'))");
        EXPECT_TRUE(f.said("members 2"));
        EXPECT_EQ(f.last(), "完成say('members ' + count('CTM'))指令,請繼續<@QUIT結束>");
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(f.stored(), 12);  // no table touched
        // "#ctm@…": the names compare exactly, so no table runs it.
        press(w, "#ctm@replaceAll('ctmname', 'lower')");
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(f.count("SELECT COUNT(*) FROM CTM WHERE ctmname = 'lower'"), 0);
    }
    {
        Autondx w;
        w.show();
        press(w, "#CTM@say(values.table + ' ' + count()); replaceAll('ctmname', 'x')");
        EXPECT_TRUE(f.said("CTM 2"));
        EXPECT_EQ(f.count("SELECT COUNT(*) FROM CTM WHERE ctmname = 'x'"), 2);
        EXPECT_EQ(f.count("SELECT COUNT(*) FROM TICKET"), 2);  // packed all the same
    }
    {
        // DEMO asks for every table and changes nothing more.
        Autondx w;
        w.show();
        f.drawer.asked.clear();
        press(w, "DEMO");
        int asked = 0;
        for (const auto& a : f.drawer.asked) asked += a.text == "範例資料產生";
        EXPECT_EQ(asked, consoleTableCount());
        EXPECT_EQ(f.live(), 8);
    }
}

TEST(Autondx, EnglishCaptionsButChineseMessages) {
    Folder f;
    core::globals().flags.setNmark("0", 97, 1, "!");
    Autondx w;
    w.show();
    EXPECT_EQ(w.maintainPicture()->text(), "Maintain");
    EXPECT_EQ(w.updatePicture()->text(), "Data update");
    press(w, "@quit");
    EXPECT_EQ(f.last(), "結束資料維護");
    update(w, "NOPE\\");
    EXPECT_EQ(f.last(), "回存來源不存在:NOPE\\hourdesk.db,結構未更新");
    w.maintainPicture()->click();
    EXPECT_EQ(f.last(), "資料索引完成");
}

TEST(Autondx, ZapAsksWithWhatGoesAndNeedsABackOffice) {
    Folder f;
    // Nobody signed in, as at start-up: the sign-in is asked, and refused it runs nothing.
    core::globals()._xloginsmark = 0;
    int asked = 0;
    for (const char* box : {"ZAP", "@say('x')", "#CTM@say('x')"}) {
        Autondx w;
        w.signIn = [&] {
            ++asked;
            return false;
        };
        w.show();
        press(w, box);
        EXPECT_EQ(f.last(), "目前帳號無使用此功能的權限,請洽系統管理員") << box;
        EXPECT_TRUE(w.isVisible()) << box;
    }
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(f.stored(), 12);
    core::globals()._xloginsmark = 1;
    {
        Autondx w;
        w.show();
        f.drawer.answers = {core::kNo};
        press(w, "ZAP");
        EXPECT_EQ(f.drawer.asked.back().kind, 'Y');
        EXPECT_NE(f.last().find("共 9 筆資料將被刪除"), std::string::npos) << f.last();
        EXPECT_NE(f.last().find("登入帳號 1 筆"), std::string::npos) << f.last();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(f.stored(), 12);  // "no" keeps every row, deleted ones too
    }
    {
        Autondx w;  // "zap" is a plain re-index and pack
        w.show();
        press(w, "zap");
        EXPECT_EQ(f.live(), 8);
        EXPECT_EQ(f.stored(), 8);
    }
    {
        Autondx w;
        w.show();
        f.drawer.answers = {core::kYes};
        press(w, "ZAP");
        EXPECT_EQ(f.stored(), 0);
        EXPECT_EQ(f.count("SELECT COUNT(*) FROM USERMARK"), 0);
    }
}

// The copies bak/<YYYYMMDD_hhmmss>/ holds, each with the CTM rows it kept (deleted ones too).
std::vector<long long> datedCopies() {
    std::vector<long long> rows;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(core::globals().workDir / "bak", ec)) {
        if (!e.is_directory() || e.path().filename().string().size() < 15) continue;
        long long n = -1;
        db::openSqlite((e.path() / "hourdesk.db").string())
            ->query("SELECT COUNT(*) FROM CTM", {}, [&](const db::RowReader& r) {
                n = r.int64(0);
                return false;
            });
        rows.push_back(n);
    }
    return rows;
}

// A data file like this one in a folder of the working folder, its members renamed to `name`.
std::string sourceFolder(Folder& f, const char* folder, const char* name) {
    const auto dir = core::globals().workDir / folder;
    core::copyDataFileInto(f.data(), dir);
    db::openSqlite((dir / "hourdesk.db").string())
        ->exec(std::string("UPDATE CTM SET ctmname = '") + name + "'");
    return dir.string();
}

TEST(Autondx, EveryActionThatEmptiesOrReplacesRowsIsSignedInAskedAndCopiedFirst) {
    struct Action {
        const char* name;
        bool asks;  // a question stands between the sign-in and the change
        // Runs it with the sign-in given (answering as told); the rows it changes, done.
        std::function<void(Folder&, const std::function<bool()>& signIn)> run;
        std::function<bool(Folder&)> done;
    };
    auto console = [](const char* box, bool maintain) {
        return [box, maintain](Folder& f, const std::function<bool()>& signIn) {
            QString text = box;
            if (text == "SMP\\") sourceFolder(f, "SMP", "smp");
            if (text == "other") text = QString::fromStdString(sourceFolder(f, "other", "other"));
            Autondx w;
            w.signIn = signIn;
            w.show();
            w.panel()->Getkey1->text1->setText(text);
            (maintain ? w.maintainPicture() : w.updatePicture())->click();
        };
    };
    auto named = [](const char* name) {
        return [name](Folder& f) {
            return f.count(std::string("SELECT COUNT(*) FROM CTM WHERE ctmname = '") + name + "'") == 2;
        };
    };
    const Action actions[] = {
        {"ZAP", true, console("ZAP", true), [](Folder& f) { return f.stored() == 0; }},
        {"#", false, console("#CTM@replaceAll('ctmname', 'x')", true), named("x")},
        {"@", false, console("@pack('CTM')", true),
         [](Folder& f) { return f.count("SELECT COUNT(*) FROM CTM") == 2; }},
        {"NEW", true, console("NEW", false), [](Folder& f) { return f.stored() == 0; }},
        {"SMP", true, console("SMP\\", false), named("smp")},
        {"folder", true, console("other", false), named("other")},
        {"panel folder", true,
         [](Folder& f, const std::function<bool()>& signIn) {
             db::DataSession s(f.data());
             ui::DbMaintJob j;
             j.data = &f.data();
             j.session = &s;
             j.dbcName = "LQ";
             j.tables = schema::autondxTables().front().tables;
             j.box = QString::fromStdString(sourceFolder(f, "other", "other"));
             j.signIn = signIn;
             ui::dbStructureUpdate(j);
         },
         named("other")},
    };
    const std::string refusal = "目前帳號無使用此功能的權限,請洽系統管理員";
    for (const Action& a : actions) {
        SCOPED_TRACE(a.name);
        {
            // Nobody signed in: the sign-in is asked; refused, nothing changes and nothing is copied.
            Folder f;
            core::globals()._xloginsmark = 0;
            int asked = 0;
            a.run(f, [&] {
                ++asked;
                return false;
            });
            EXPECT_EQ(asked, 1);
            EXPECT_TRUE(f.said(refusal)) << f.last();
            EXPECT_EQ(f.stored(), 12);
            EXPECT_EQ(f.count("SELECT COUNT(*) FROM CTM WHERE ctmname LIKE 'name%'"), 3);
            EXPECT_TRUE(datedCopies().empty());
        }
        if (a.asks) {
            // Signed in, the question left to its default (Enter): No, and nothing changes.
            Folder f;
            a.run(f, {});
            ASSERT_FALSE(f.drawer.asked.empty());
            const auto question = std::find_if(f.drawer.asked.begin(), f.drawer.asked.end(),
                                               [](const core::MsgRequest& r) { return r.kind == 'Y'; });
            ASSERT_NE(question, f.drawer.asked.end());
            EXPECT_EQ(question->defaultCode(), core::kNo) << question->text;
            EXPECT_FALSE(f.said(refusal));
            EXPECT_EQ(f.stored(), 12);
            EXPECT_EQ(f.count("SELECT COUNT(*) FROM CTM WHERE ctmname LIKE 'name%'"), 3);
            EXPECT_TRUE(datedCopies().empty());
        }
        {
            // Signed in and Yes: done, after a copy of the file as it was.
            Folder f;
            f.drawer.answers = {core::kYes};
            a.run(f, {});
            EXPECT_TRUE(a.done(f)) << f.last();
            EXPECT_EQ(datedCopies(), std::vector<long long>{3});
        }
    }
}

TEST(Autondx, AnotherStationHoldingAnHkTableIsNamed) {
    Folder f;
    QProcess holder;
    holder.start(QString::fromStdString((hdtest::binDir() / "autondx_child").string()),
                 {QString::fromStdString(f.file), "TICKET"});
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    Autondx w;
    w.show();
    w.maintainPicture()->click();
    EXPECT_EQ(f.last().rfind("資料庫:HK使用中,請離線後,確認無使用者正在使用", 0), 0u) << f.last();
    EXPECT_NE(f.last().find("pid " + std::to_string(holder.processId())), std::string::npos) << f.last();
    EXPECT_TRUE(w.isVisible());
    update(w, "BAK\\");
    EXPECT_EQ(f.last().rfind("資料庫:HK使用中", 0), 0u) << f.last();
    EXPECT_FALSE(w.isVisible());  // the console closes
    EXPECT_FALSE(w.updated());
    EXPECT_FALSE(std::filesystem::exists(core::globals().workDir / "bak" / "hourdesk.db"));
    holder.kill();
    holder.waitForFinished();
    EXPECT_EQ(f.stored(), 12);
}

TEST(Autondx, BakBringsAnOlderFileToThisVersionInPlace) {
    for (const char* box : {"BAK\\", "bak\\"}) {
        SCOPED_TRACE(box);
        Folder f(true);
        ASSERT_FALSE(f.data().tablesToUpdate().empty());
        Autondx w;
        w.show();
        update(w, box);
        EXPECT_EQ(f.last(), "資料結構更新完成");
        EXPECT_TRUE(w.updated());
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(core::mainLoopEndRequested());
        EXPECT_TRUE(f.data().compareStructure().empty());
        EXPECT_EQ(f.live(), 8);
        EXPECT_EQ(f.stored(), 8);  // packed
        EXPECT_EQ(f.count("SELECT COUNT(*) FROM USERMARK"), 1);
        EXPECT_EQ(f.count("SELECT COUNT(*) FROM CTM WHERE ctmname = 'name3'"), 1);
        EXPECT_EQ(f.count("SELECT COUNT(*) FROM LOVECODE"), 0);  // the new table, empty
        {
            db::DataSession s(f.data());
            db::Cursor& c = s.use("CTM");
            c.goTop();
            c.replace("ctmname", db::Value("a name wider than eight"));
        }
        EXPECT_EQ(f.count("SELECT COUNT(*) FROM CTM WHERE ctmname = 'a name wider than eight'"), 1);
        // The copies: bak and a dated folder of it, both private, holding the file as it was.
        const auto bak = core::globals().workDir / "bak";
        std::filesystem::path dated;
        for (const auto& e : std::filesystem::directory_iterator(bak))
            if (e.is_directory()) dated = e.path() / "hourdesk.db";
        ASSERT_FALSE(dated.empty());
        EXPECT_EQ(dated.parent_path().filename().string().size(), 15u);  // YYYYMMDD_hhmmss
        for (const auto& copy : {bak / "hourdesk.db", dated}) {
            struct stat st {};
            ASSERT_EQ(::stat(copy.c_str(), &st), 0) << copy;
            EXPECT_EQ(st.st_mode & 0777, 0600u) << copy;
            auto e = db::openSqlite(copy.string());
            long long n = 0;
            e->query("SELECT COUNT(*) FROM CTM", {}, [&](const db::RowReader& r) {
                n = r.int64(0);
                return false;
            });
            EXPECT_EQ(n, 3) << copy;
            EXPECT_FALSE(e->hasTable("LOVECODE"));
        }
    }
}

TEST(Autondx, AFailureOnOneTableLeavesTheFileAsItWas) {
    Folder f(true);
    f.data().execute(
        "CREATE TRIGGER cash_damaged BEFORE DELETE ON CASH BEGIN SELECT RAISE(ABORT, 'damaged'); END");
    const auto due = f.data().tablesToUpdate();
    Autondx w;
    w.show();
    update(w, "BAK\\");
    EXPECT_EQ(f.last().rfind("資料表 CASH 結構更新失敗,資料未變更:", 0), 0u) << f.last();
    EXPECT_NE(f.last().find("damaged"), std::string::npos);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.updated());
    EXPECT_EQ(f.data().tablesToUpdate(), due);  // CTM still in its older layout
    EXPECT_FALSE(f.data().hasTable("LOVECODE"));
    EXPECT_EQ(f.stored(), 12);
    EXPECT_EQ(f.data().depth(), 0);
}

TEST(Autondx, RestoreFromAFolderSmpOrNothing) {
    Folder f;
    const auto work = core::globals().workDir;
    // A mistyped folder changes nothing and makes no copy.
    update(*std::make_unique<Autondx>(), "NOPE\\");
    EXPECT_EQ(f.last(), "回存來源不存在:NOPE\\hourdesk.db,結構未更新");
    EXPECT_FALSE(std::filesystem::exists(work / "bak" / "hourdesk.db"));
    // SMP holds only two of the tables with rows here.
    std::filesystem::create_directories(work / "smp");
    {
        db::Catalogue two;
        two.addTable(*schema::catalogue().table("CTM"));
        two.addTable(*schema::catalogue().table("CASH"));
        auto d = db::Database::open((work / "smp" / "HOURDESK.DB").string(), two);
        d->createMissing();
        db::DataSession s(*d);
        db::Cursor& c = s.use("CTM");
        for (const char* no : {"S1", "S2"}) {
            c.appendBlank();
            c.replace("ctmno", db::Value(no));
        }
    }
    {
        Autondx w;
        w.show();
        f.drawer.answers = {core::kNo};
        update(w, "smp\\");
        EXPECT_EQ(f.drawer.asked.back().kind, 'Y');
        EXPECT_NE(f.last().find("目前 9 筆資料將被刪除"), std::string::npos) << f.last();
        EXPECT_NE(f.last().find("來源沒有的資料表將為空白:COMPANY,TICKET,USERMARK"), std::string::npos)
            << f.last();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(f.stored(), 12);
        f.drawer.answers = {core::kYes};
        update(w, "SMP\\");
        EXPECT_EQ(f.last(), "資料結構更新完成");
        EXPECT_TRUE(w.updated());
    }
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM CTM"), 2);
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM CTM WHERE ctmno = 'S1'"), 1);
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM COMPANY"), 0);
    EXPECT_TRUE(f.data().compareStructure().empty());
    EXPECT_TRUE(std::filesystem::exists(work / "bak" / "hourdesk.db"));
    // NEW: asked with what goes, then every database empty; the program is not told to end.
    core::clearMainLoopEnd();
    {
        Autondx w;
        w.show();
        f.drawer.answers = {core::kYes};
        update(w, "NEW");
        EXPECT_NE(f.drawer.asked[f.drawer.asked.size() - 2].text.find("目前 2 筆資料將被刪除"),
                  std::string::npos);
        EXPECT_EQ(f.last(), "資料結構更新完成");
        EXPECT_TRUE(w.updated());
    }
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM CTM"), 0);
    EXPECT_TRUE(f.data().compareStructure().empty());
    EXPECT_FALSE(core::mainLoopEndRequested());
}

// Moving a venue to a database server and back, by the restore path: on the server the console
// fills its databases from the data file of a typed folder, field by field; back on a data file it
// fills them from a copy the server's data was written to (as every copy of it is a data file).
TEST(Autondx, AVenueMovesToAServerAndBackByTheRestorePath) {
    hdtest::PgCluster* cluster = hdtest::PgCluster::get();
    if (!cluster && std::getenv("HD_SKIP_POSTGRES")) GTEST_SKIP() << hdtest::PgCluster::why();
    ASSERT_TRUE(cluster) << hdtest::PgCluster::why();
    Folder f;
    const auto work = core::globals().workDir;
    const long long live = f.live();
    core::globals().data = db::Database::open(cluster->createDatabase(), schema::catalogue());
    f.data().createMissing();
    {
        Autondx w;
        w.show();
        f.drawer.answers = {core::kYes};
        update(w, QString::fromStdString(core::globals().dataDir().string()));
        EXPECT_EQ(f.last(), "資料結構更新完成");
    }
    EXPECT_EQ(f.live(), live);
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM CTM WHERE ctmname = 'name3'"), 1);
    EXPECT_TRUE(f.data().compareStructure().empty());
    // The copy the update made first is a data file, of the server's data as it was (empty).
    EXPECT_TRUE(std::filesystem::exists(work / "bak" / "hourdesk.db"));

    // Back: the server's data as a data file, into a folder's new data file.
    f.data().execute("UPDATE CTM SET ctmname = '伺服器' WHERE ctmno = 'CT1'");
    core::copyDataFileInto(f.data(), work / "export");
    std::filesystem::rename(core::globals().dataDir() / "hourdesk.db", work / "old.db");
    core::globals().data =
        db::Database::open((core::globals().dataDir() / "hourdesk.db").string(), schema::catalogue());
    f.data().createMissing();
    {
        Autondx w;
        w.show();
        f.drawer.answers = {core::kYes};
        update(w, QString::fromStdString((work / "export").string()));
        EXPECT_EQ(f.last(), "資料結構更新完成");
    }
    EXPECT_EQ(f.live(), live);
    EXPECT_EQ(f.count("SELECT COUNT(*) FROM CTM WHERE ctmname = '伺服器'"), 1);
}

TEST(Autondx, TheVersionIsRecordedOnlyAfterACompletedUpdate) {
    Folder f(true);
    core::Globals& g = core::globals();
    g.flags.setNmark("", 105, 1, "0");
    g._xoldverno = "1.0";
    bool doUpdate = false;
    core::StartupHooks hooks;
    hooks.autondx = [&] {
        Autondx w;
        w.show();
        if (doUpdate)
            update(w, "BAK\\");
        else
            w.quitPicture()->click();
        return w.updated();
    };
    core::setStartupHooks(hooks);
    f.drawer.answers = {core::kYes};
    EXPECT_TRUE(core::startupSteps("1.1", &ui::showOutcome));
    EXPECT_EQ(g._xoldverno, "1.0");  // quit with the file still older
    EXPECT_NE(f.last().find("資料結構尚未更新,版本記錄未變更"), std::string::npos) << f.last();
    doUpdate = true;
    f.drawer.answers = {core::kYes};
    EXPECT_TRUE(core::startupSteps("1.1", &ui::showOutcome));
    core::setStartupHooks({});
    EXPECT_EQ(g._xoldverno, "1.1");
    EXPECT_EQ(f.last(), "版本已更新為1.1");
    EXPECT_FALSE(core::mainLoopEndRequested());  // at start-up the request has no effect
    core::SettingsValues v;
    core::SettingsFile::load(g.settingsPath(), v);
    EXPECT_EQ(v._xoldverno, "1.1");
}

TEST(Autondx, AtStartUpTheCommandsAskTheSignIn) {
    Folder f;
    core::globals()._xloginsmark = 0;
    hdtest::onModal<Autondx>([&](Autondx& w) {
        w.panel()->Getkey1->text1->setText("@say('hello')");
        hdtest::onModal<ui::ConsoleLogin>([](ui::ConsoleLogin& l) {
            l.account()->setText("M01");
            l.password()->setText("boss");
            l.okButton()->click();
        });
        w.maintainPicture()->click();
        EXPECT_TRUE(w.isVisible());
        hdtest::screenshot(w, "autondx.png");
        w.quitPicture()->click();
    });
    EXPECT_FALSE(schema::runAutondxAtStartup());
    EXPECT_TRUE(f.said("hello"));
    EXPECT_EQ(core::globals()._xloginsmark, 0);  // the sign-in ended with the console
    EXPECT_EQ(core::globals()._xnowuser, "");
}

}  // namespace
