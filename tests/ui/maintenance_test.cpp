// The database maintenance panel over a real data file: pack, ZAP and its question, operator
// commands until @QUIT, the "#" form, the structure update from bak with a widened field, and its
// refusals when the restore source is missing, lacks a table, or another process holds the file.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QVBoxLayout>
#include <fstream>

#include "core/globals.h"
#include "support/test_access.h"
#include "ui/controls/controls.h"
#include "ui/forms/stdforms.h"
#include "ui/maintenance/dbmaint.h"
#include "ui/maintenance/gendbc.h"
#include "window_env.h"

using namespace hd;
using namespace hd::ui;

namespace {

// The same tables twice: the second layout widens a field, as a new version of the program would.
const db::Catalogue& layout(bool widened) {
    using namespace hd::db;
    // Builds one catalogue in which only the width of ctmname varies. GOODS carries the one
    // candidate (unique) key, and TICKET is filed under a different Dbc from the other three, so a
    // job on LQ has a neighbour it must leave alone.
    static const auto make = [](int width) {
        Catalogue c;
        c.addTable({"CTM", Dbc::LQ, {{"ctmno", C(10)}, {"ctmname", C(width)}}, {Tag("ctmn", "ctmno")}});
        c.addTable(
            {"GOODS", Dbc::LQ, {{"goodno", C(20)}, {"qty", N(10, 2)}}, {CandidateTag("goodn", "goodno")}});
        c.addTable({"HELPZD", Dbc::LQ, {{"topic", C(40)}}, {}});
        c.addTable({"TICKET", Dbc::HK, {{"tickno", C(20)}}, {}});
        return c;
    };
    // Both catalogues are built once, on the first call, and live until the process ends, so the
    // returned reference never dangles.
    static const Catalogue narrow = make(6), wide = make(20);
    return widened ? wide : narrow;
}

// One data file in its own temporary folder, installed as the program's global database. dir is
// declared first and so destroyed last, after the database inside it has been closed.
struct Site {
    hdtest::TempDir dir;
    hdtest::ScriptedDrawer drawer;
    std::string file;
    // Non-owning view of own, valid only until the destructor resets it.
    db::DataSession* session = nullptr;
    std::unique_ptr<db::DataSession> own;
    // The file is always written with the narrow layout; widened picks only the catalogue it is
    // reopened with, which gives the structure update a real difference to work on.
    explicit Site(bool widened = false) {
        // The globals outlive a single test, so they are reset before this site fills in its own
        // folder, date and login mark.
        core::resetGlobals();
        core::Globals& g = core::globals();
        g.workDir = dir.path();
        g._xtoday = *Date::fromYmd(2024, 5, 6);
        g._xloginsmark = 1;  // commands and ZAP are a back-office matter
        std::filesystem::create_directories(g.dataDir());
        file = (g.dataDir() / "hourdesk.db").string();
        {
            // Writes the seed rows in an inner scope: the session and then this database are gone
            // before the same file is opened again below.
            auto d = db::Database::open(file, layout(false));
            d->createMissing();
            db::DataSession s(*d);
            db::Cursor& c = s.use("CTM");
            // Gives CTM the rows C1/name1 to C5/name5; the names are five characters and fit the
            // six of the narrow field. GOODS stays empty.
            for (int i = 1; i <= 5; ++i) {
                c.appendBlank();
                c.replace("ctmno", db::Value("C" + std::to_string(i)));
                c.replace("ctmname", db::Value("name" + std::to_string(i)));
            }
            s.use("HELPZD").appendBlank();
            s.at("HELPZD").replace("topic", db::Value("help"));
            s.use("TICKET").appendBlank();
        }
        g.data = db::Database::open(file, layout(widened));
        own = std::make_unique<db::DataSession>(*g.data);
        session = own.get();
    }
    ~Site() {
        // The session was built on the global database, so it must go first. Left to its member
        // destructor it would outlive the database, because members are destroyed after this body.
        own.reset();
        core::globals().data.reset();
    }
    db::Database& data() { return *core::globals().data; }
    long long count(const std::string& sql) {
        // Starts at -1 so that a query delivering no row cannot pass for a count of zero.
        long long n = -1;
        data().query(hdtest::sql(sql), {}, [&](const db::RowReader& r) {
            n = r.int64(0);
            return false;
        });
        return n;
    }
    // A job as the panel would hand it over: box is the operator's text, which selects the action.
    // TICKET is left out of tables on purpose, so tests can check that unlisted tables survive.
    DbMaintJob job(const QString& box) {
        DbMaintJob j;
        j.data = &data();
        j.session = session;
        j.dbcName = "LQ";
        j.tables = {"CTM", "GOODS", "HELPZD"};
        j.box = box;
        return j;
    }
    // Text of the newest message or question; the empty check keeps back() off an empty list.
    std::string last() const { return drawer.asked.empty() ? "" : drawer.asked.back().text; }
};

// Both helpers round down: 2 of 3 is 66.67 and shows as 66, and half of a 99 wide bar is 49, not
// 50. The number is right-aligned in four places before the percent sign, so the text keeps its
// length.
TEST(Maintenance, ProgressInThePanelsForm) {
    struct Case {
        int n, total, width, bar;
        const char* percent;
    };
    for (const Case& c : {Case{1, 3, 300, 100, "  33%"}, Case{2, 3, 300, 200, "  66%"},
                          Case{3, 3, 300, 300, " 100%"}, Case{1, 2, 99, 49, "  50%"}}) {
        EXPECT_EQ(progressPercent(c.n, c.total), c.percent);
        EXPECT_EQ(progressWidth(c.width, c.n, c.total), c.bar);
    }
}

TEST(Maintenance, PackRemovesDeletedRowsAndZapAsksWithWhatWouldGo) {
    Site s;
    {
        db::DataSession w(s.data());
        db::Cursor& c = w.use("CTM");
        c.goTop();
        c.deleteRow();
        c.skip();
        c.deleteRow();
    }
    // Deleting only marks a row: all five still count here, and it takes the pack to bring CTM
    // down to three.
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM CTM"), 5);
    std::vector<std::pair<int, int>> seen;
    // In dbMaintain this box text runs the plain pack; in dbStructureUpdate the same text names
    // the restore source.
    DbMaintJob j = s.job("BAK\\");
    j.progress = [&](int n, int total) { seen.push_back({n, total}); };
    EXPECT_EQ(dbMaintain(j), MaintResult::Done);
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM CTM"), 3);
    EXPECT_EQ(s.last(), "資料索引完成");
    // Progress is reported once for each listed table, counting from 1, so the last call has n
    // equal to total.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));

    // ZAP: asked first with the rows that would go; No keeps every one.
    s.drawer.answers = {core::kNo};
    EXPECT_EQ(dbMaintain(s.job("ZAP")), MaintResult::Cancelled);
    EXPECT_NE(s.drawer.asked.back().text.find("3 筆"), std::string::npos);
    EXPECT_EQ(s.drawer.asked.back().kind, 'Y');
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM CTM"), 3);
    s.drawer.answers = {core::kYes};
    EXPECT_EQ(dbMaintain(s.job("ZAP")), MaintResult::Done);
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM CTM"), 0);
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM HELPZD"), 1);  // the help table stays
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM TICKET"), 1);  // not listed
}

TEST(Maintenance, OperatorCommandsUntilQuitAndTheHashForm) {
    Site s;
    EXPECT_EQ(dbMaintain(s.job("@say('ctm ' + count('CTM'))")), MaintResult::Command);
    // An assertion rather than an expectation, because asked[0] is read next. Two entries are due:
    // the command's own say() and then the completion message.
    ASSERT_GE(s.drawer.asked.size(), 2u) << s.last();
    EXPECT_EQ(s.drawer.asked[0].text, "ctm 5");
    // The completion message quotes the command without its leading @.
    EXPECT_EQ(s.last(), "完成say('ctm ' + count('CTM'))指令,請繼續<@QUIT結束>");
    // A failing command still returns Command, so the error reaches the operator through the
    // message alone and the panel can carry on.
    EXPECT_EQ(dbMaintain(s.job("@nosuch()")), MaintResult::Command);
    EXPECT_NE(s.last().find("指令執行錯誤:第 1 行"), std::string::npos);
    // QUIT is recognised in either case, unlike the table name of the "#" form below.
    for (const char* quit : {"@QUIT", "@quit"}) {
        EXPECT_EQ(dbMaintain(s.job(quit)), MaintResult::Command);
        EXPECT_EQ(s.last(), "結束資料維護");
    }
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM CTM"), 5);
    // "#" + table + "@" + command: run while that table is open; the name must match exactly.
    EXPECT_EQ(dbMaintain(s.job("#CTM@replaceAll('ctmname', 'x')")), MaintResult::Done);
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM CTM WHERE ctmname = 'x'"), 5);
    // A name that matches no listed table is no error: the run ends with Done and the replacement
    // is never applied.
    EXPECT_EQ(dbMaintain(s.job("#ctm@replaceAll('ctmname', 'y')")), MaintResult::Done);
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM CTM WHERE ctmname = 'y'"), 0);
    // DEMO asks for each table and changes nothing.
    s.drawer.asked.clear();
    EXPECT_EQ(dbMaintain(s.job("DEMO")), MaintResult::Done);
    EXPECT_EQ(s.drawer.asked.size(), 4u);
    EXPECT_EQ(s.drawer.asked[0].text, "範例資料產生");
}

TEST(Maintenance, StructureUpdateFromBakKeepsTheRowsOfAWidenedField) {
    Site s(true);
    // No bak folder exists yet. The update first copies the data file there and then refills the
    // rebuilt tables from that copy.
    EXPECT_EQ(dbStructureUpdate(s.job("BAK\\")), MaintResult::Done);
    EXPECT_EQ(s.last(), "資料結構更新完成");
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM CTM"), 5);
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM HELPZD"), 1);
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM TICKET"), 1);  // another database: untouched
    // An empty result means the file now agrees with the wide catalogue for the LQ tables.
    EXPECT_TRUE(s.data().compareStructure(db::Dbc::LQ).empty());
    // The wider field takes what the old one could not.
    db::DataSession w(s.data());
    db::Cursor& c = w.use("CTM");
    c.goTop();
    // Eighteen characters: too long for the old width of 6, within the new width of 20.
    c.replace("ctmname", db::Value("a much longer name"));
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM CTM WHERE ctmname = 'a much longer name'"), 1);
    // The copies: bak and its folder named to the second, so that a second update of the day
    // keeps the first one's.
    const auto bak = core::globals().workDir / "bak";
    EXPECT_TRUE(std::filesystem::exists(bak / "hourdesk.db"));
    // Rescans bak on each call, so the second use sees the folder added in between. Only folders
    // that hold a data file count; the plain copy beside them does not.
    auto dated = [&] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(bak))
            if (e.is_directory() && std::filesystem::exists(e.path() / "hourdesk.db"))
                names.push_back(e.path().filename().string());
        return names;
    };
    ASSERT_EQ(dated().size(), 1u);
    EXPECT_EQ(dated().front().size(), 15u);  // YYYYMMDD_hhmmss
    // The structure already matches by now, yet the update runs in full and leaves a dated copy of
    // its own.
    EXPECT_EQ(dbStructureUpdate(s.job("BAK\\")), MaintResult::Done);
    EXPECT_EQ(dated().size(), 2u);
}

TEST(Maintenance, StructureUpdateFromAFolderSaysWhatItSetAside) {
    Site s;
    // The old file: two goods of one number (its key was not unique then) and a number too wide.
    const auto old = core::globals().workDir / "old";
    std::filesystem::create_directories(old);
    std::filesystem::create_directories(core::globals().workDir / "upd");
    {
        // The old catalogue declares no tags, so the file accepts G1 twice, and its qty is 16 wide
        // where the current one is 10.
        db::Catalogue c;
        c.addTable({"CTM", db::Dbc::LQ, {{"ctmno", db::C(10)}, {"ctmname", db::C(6)}}, {}});
        c.addTable({"GOODS", db::Dbc::LQ, {{"goodno", db::C(20)}, {"qty", db::N(16, 2)}}, {}});
        c.addTable({"HELPZD", db::Dbc::LQ, {{"topic", db::C(40)}}, {}});
        auto d = db::Database::open((old / "hourdesk.db").string(), c);
        d->createMissing();
        db::DataSession w(*d);
        db::Cursor& g = w.use("GOODS");
        for (const char* no : {"G1", "G1", "G2"}) {
            g.appendBlank();
            g.replace("goodno", db::Value(no));
            // G2's quantity has ten digits before the point, which fits the old field but not the
            // current one.
            g.replace("qty", db::Value(*Decimal::parse(std::string(no) == "G2" ? "1234567890.5" : "1")));
        }
        w.use("CTM").appendBlank();
        w.at("CTM").replace("ctmno", db::Value("OLD1"));
    }
    s.drawer.answers = {core::kYes};
    EXPECT_EQ(dbStructureUpdate(s.job(QString::fromStdString(old.string()))), MaintResult::Done);
    // The three old rows are all accounted for: one G1 and the G2 are restored, the second G1 goes
    // to GOODS__REPEAT. G2 is kept although its quantity did not fit.
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM GOODS"), 2);
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM GOODS__REPEAT"), 1);
    // The restore replaces and does not merge: the five seeded rows give way to the single OLD1.
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM CTM"), 1);
    std::string report;
    // The report is not the last message, since the completion text follows it, so the whole list
    // is searched.
    for (const auto& a : s.drawer.asked)
        if (a.text.find("資料回存未能全部保留") != std::string::npos) report = a.text;
    EXPECT_NE(report.find("資料表 GOODS:1 筆資料的唯一鍵重複,未回存,已另存於資料表 GOODS__REPEAT"),
              std::string::npos)
        << report;
    // The value that did not fit is quoted in the report, so the operator can still see what it
    // was.
    EXPECT_NE(report.find("1234567890.5"), std::string::npos) << report;
    EXPECT_EQ(s.last(), "資料結構更新完成");
}

TEST(Maintenance, StructureUpdateIsRefusedBeforeAnythingChanges) {
    Site s;
    // A mistyped folder.
    EXPECT_EQ(dbStructureUpdate(s.job("NOPE\\")), MaintResult::Refused);
    EXPECT_NE(s.last().find("回存來源不存在:NOPE\\hourdesk.db"), std::string::npos);
    // The source is checked before the backup is made, so a refusal leaves no bak folder behind.
    EXPECT_FALSE(std::filesystem::exists(core::globals().workDir / "bak"));
    // A folder whose data file lacks a table that holds rows here.
    const auto other = core::globals().workDir / "old";
    std::filesystem::create_directories(other);
    {
        db::Catalogue partial;
        partial.addTable({"CTM", db::Dbc::LQ, {{"ctmno", db::C(10)}}, {}});
        // The upper-case file name must still be found: the refusal expected below is about
        // missing tables, not a missing source.
        auto d = db::Database::open((other / "HOURDESK.DB").string(), partial);
        d->createMissing();
    }
    EXPECT_EQ(dbStructureUpdate(s.job(QString::fromStdString(other.string()) + "\\")), MaintResult::Refused);
    // Each listed table absent from the source is named, GOODS too, although it has no rows here.
    EXPECT_NE(s.last().find("缺少資料表:GOODS,HELPZD"), std::string::npos) << s.last();
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM CTM"), 5);
    // A listed table open in the panel's own session.
    s.session->use("CTM");
    EXPECT_EQ(dbStructureUpdate(s.job("BAK\\")), MaintResult::Refused);
    EXPECT_EQ(s.last(), "本系統目前有使用使用中,請使用者離線後,再執行");
    // Closed again, or the next update would be refused for this table and never reach the check
    // for other processes.
    s.session->close("CTM");
    // Another process has the data file open: the refusal names it.
    QProcess holder;
    holder.start(QString::fromStdString((hdtest::binDir() / "db_child").string()),
                 {"open", QString::fromStdString(s.file)});
    // The child's first output is taken as the sign that it holds the file; going on earlier would
    // race with its opening it.
    ASSERT_TRUE(holder.waitForReadyRead(5000));
    EXPECT_EQ(dbStructureUpdate(s.job("BAK\\")), MaintResult::InUse);
    EXPECT_NE(s.last().find("資料庫:LQ使用中,請離線後,確認無使用者正在使用"), std::string::npos);
    EXPECT_NE(s.last().find("pid"), std::string::npos);
    holder.kill();
    // The file is released only once the child has ended, so the next update has to wait for that.
    holder.waitForFinished();
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM CTM"), 5);
    // The copy into bak fails (bak is a file here): the update stops before the rebuild.
    std::ofstream(core::globals().workDir / "bak") << "not a folder";
    EXPECT_EQ(dbStructureUpdate(s.job("BAK\\")), MaintResult::Failed);
    // rfind with position 0 tests for a prefix; the reason that follows the colon is left open.
    EXPECT_EQ(s.last().rfind("備份失敗,結構未更新:", 0), 0u);
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM CTM"), 5);
    EXPECT_EQ(s.count("SELECT COUNT(*) FROM HELPZD"), 1);
}

TEST(Maintenance, ThePanelInItsConsole) {
    Site s;
    StdForms console("autondx", nullptr, s.session);
    console.pcondflag = 3;
    auto* lay = new QVBoxLayout(console.Form1());
    // Parented to the form, so Qt deletes the panel together with the console.
    auto* panel = new Gendbc(console.Form1());
    lay->addWidget(panel);
    panel->ptablecount = 3;
    // The panel gets its database name and table list from this hook; the three tables agree with
    // ptablecount.
    panel->pTablelist = [](Gendbc& g) {
        g.cDbcname = "LQ";
        g.cTables = {"CTM", "GOODS", "HELPZD"};
    };
    console.show();
    // The entry starts out padded with 60 blanks, so the panel has to cope with trailing spaces in
    // what it reads from it.
    EXPECT_EQ(panel->Getkey1->text(), "BAK\\" + QString(60, ' '));
    EXPECT_EQ(panel->pcheckdbf(), "0");
    panel->Getkey1->text1->setText("@say('one')");
    panel->Scmdbtn1->click();
    EXPECT_TRUE(console.isVisible());  // a command leaves the panel for the next one
    EXPECT_EQ(s.last(), "完成say('one')指令,請繼續<@QUIT結束>");
    panel->Getkey1->text1->setText("BAK\\");
    // Taken before the click, because a finished run hides the console.
    hdtest::screenshot(console, "maintenance-panel.png");
    panel->Scmdbtn1->click();
    EXPECT_EQ(panel->Stextbox1->text(), " 100%");
    // With n equal to total the bar takes the full width of the text box it is measured against.
    EXPECT_EQ(panel->Shape2->width(), panel->Stextbox1->width());
    EXPECT_FALSE(console.isVisible());  // done: the console is released
    EXPECT_EQ(panel->cDbcname, "LQ");
    // The console is only hidden, so its controls still respond; this button empties the name and
    // list that the hook filled in.
    panel->Scmdbtn4->click();
    EXPECT_TRUE(panel->cDbcname.isEmpty());
    EXPECT_TRUE(panel->cTables.isEmpty());
}

}  // namespace
