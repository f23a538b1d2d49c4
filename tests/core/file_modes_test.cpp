// What holds the venue's data is readable by the program's user alone, whatever the umask: the
// working folder and its subfolders 0700, the data files and every copy of them 0600; a folder
// used before that is tightened at the start, which says so once.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>

#include <QProcess>
#include <algorithm>
#include <fstream>
#include <iterator>

#include "core/auditlog.h"
#include "core/backup.h"
#include "core/settings_file.h"
#include "core/structure.h"
#include "site.h"
#include "ui/forms/show_outcome.h"

using namespace hd::core;
namespace fs = std::filesystem;

namespace {

unsigned modeOf(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The umask most desktops give: what is made without a mode of its own is readable by everyone.
struct OpenUmask {
    mode_t before = ::umask(022);
    ~OpenUmask() { ::umask(before); }
};

// A start of the cashier program on `w`: what it said of permissions it changed or could not.
std::vector<std::string> startOn(const fs::path& w) {
    hdtest::ScriptedDrawer drawer;
    setDataCatalogue(&hd::schema::catalogue());
    EXPECT_TRUE(Init1(w, Program::Hourdesk, &hd::ui::showOutcome).ok);
    Init0();
    std::vector<std::string> said;
    for (const auto& a : drawer.asked)
        if (a.text.find("電腦的其他使用者") != std::string::npos) said.push_back(a.text);
    return said;
}

}  // namespace

TEST(FileModes, TheFolderItsDataAndEveryCopyAreTheUsersAlone) {
    OpenUmask open;
    hdtest::TempDir medium;
    hdtest::StartedSite s;
    Globals& g = globals();
    s.data().execute("INSERT INTO \"OUTP\" (\"tradeno\") VALUES ('A1')");  // the log files exist now
    g._xbkdisk = medium.path().string();
    g._xbkdir = "ZD_BACK";
    s.drawer.answers = {kYes};
    ASSERT_TRUE(backup7(&hd::ui::showOutcome));
    const fs::path day = rotationPlace().root / std::to_string(backupWeekday(backupNow()));
    const fs::path copy = copyDataFile();
    fs::create_directories(medium / "pb");
    s.drawer.answers = {kYes};
    ASSERT_TRUE(pbackupRun(g.dataDir().string(), (medium / "pb").string(), &hd::ui::showOutcome));
    g.flags.setNmark("", 104, 1, "1");
    Crtzdlog();
    ASSERT_TRUE(g.free->begin());
    for (int i = 0; i < 10000; ++i) g.free->execute("INSERT INTO \"SYSZDLOG\" (\"sysname\") VALUES ('w')");
    g.free->execute("INSERT INTO \"SYSZDLOG\" (\"sysname\", \"okmark\") VALUES ('=cmd|calc', '-1')");
    g.free->commit();
    const fs::path archive = archiveAuditLog([](const Outcome&) { return 0; });
    ASSERT_FALSE(archive.empty());
    // The archive is opened in the spreadsheet: a text that would be a formula stays a text.
    std::ifstream in(archive);
    const std::string csv((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(csv.find(",'=cmd|calc,"), std::string::npos);
    EXPECT_NE(csv.find(",'-1,"), std::string::npos);

    const fs::path w = g.workDir;
    const struct {
        fs::path path;
        unsigned mode;
    } expected[] = {
        {w, 0700},
        {w / "data", 0700},
        {w / "upd", 0700},
        {w / "bak", 0700},
        {w / "jpg", 0700},
        {w / "prg", 0700},
        {w / "rpt", 0700},
        {w / "data" / "hourdesk.db", 0600},
        {w / "data" / "hourdesk.db-wal", 0600},
        {w / "data" / "hourdesk.db-shm", 0600},
        {w / "data" / "hourdesk.db-use", 0600},
        {w / "hdfree.db", 0600},
        {w / "hdfree.db-wal", 0600},
        {w / "sysinit.ovl", 0600},
        {rotationPlace().root, 0700},
        {day, 0700},
        {day / "data", 0700},
        {day / "data" / "hourdesk.db", 0600},
        {day / "hdfree.db", 0600},
        {day / "sysinit.ovl", 0600},
        {copy.parent_path(), 0700},
        {copy, 0600},
        {medium / "pb" / "hourdesk.db", 0600},
        {medium / "pb" / "hdfree.db", 0600},
        {archive, 0600},
    };
    for (const auto& e : expected) EXPECT_EQ(modeOf(e.path), e.mode) << e.path;
    // None of it took a message: a new folder has nothing to tighten.
    for (const auto& a : s.drawer.asked)
        EXPECT_EQ(a.text.find("電腦的其他使用者"), std::string::npos) << a.text;
}

TEST(FileModes, AFolderOthersCouldReadIsTightenedAndSaidOnce) {
    OpenUmask open;
    hdtest::TempDir dir;
    const fs::path w = dir / "site";
    {  // the folder as an earlier version left it: readable by others

        hdtest::ScriptedDrawer drawer;
        setDataCatalogue(&hd::schema::catalogue());
        ASSERT_TRUE(Init1(w, Program::Hourdesk, &hd::ui::showOutcome).ok);
        Init0();
    }
    for (const fs::path& p : {w, w / "data", w / "bak"})
        fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    for (const fs::path& p : {w / "data" / "hourdesk.db", w / "hdfree.db"})
        fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                               fs::perms::others_read);
    std::ofstream(w / "data" / "hourdesk.db.lost-20240101120000") << "an older file set aside";
    fs::permissions(w / "data" / "hourdesk.db.lost-20240101120000",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    // Outside the working folder nothing is the system's to change.
    hdtest::TempDir elsewhere;
    fs::permissions(elsewhere.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);

    auto start = [&] { return startOn(w); };
    const std::vector<std::string> said = start();
    ASSERT_EQ(said.size(), 1u);
    std::vector<std::string> lines;
    for (std::string rest = said[0]; !rest.empty();) {
        const size_t nl = rest.find('\n');
        lines.push_back(rest.substr(0, nl));
        rest = nl == std::string::npos ? "" : rest.substr(nl + 1);
    }
    for (const fs::path& p : {w, w / "data", w / "bak"}) {
        EXPECT_EQ(modeOf(p), 0700u) << p;
        EXPECT_NE(std::find(lines.begin(), lines.end(), p.string()), lines.end()) << said[0];
    }
    for (const fs::path& p :
         {w / "data" / "hourdesk.db", w / "hdfree.db", w / "data" / "hourdesk.db.lost-20240101120000"})
        EXPECT_EQ(modeOf(p), 0600u) << p;
    EXPECT_EQ(modeOf(elsewhere.path()), 0705u);
    EXPECT_TRUE(start().empty());  // said once: the next start finds nothing to tighten
}

// Copies an earlier version made: the consoles' copies in bak/, the weekly and cloud rotation's day
// folders and the backup form's default target on the medium the settings name, all 0644 in 0755
// folders. The start tightens every folder and file of them and lists each backup folder with how
// many it changed; a link planted among them is neither followed nor changed. With no medium set,
// the user's own backup folder is tightened whole.
TEST(FileModes, OldBackupCopiesAreTightenedAndListed) {
    OpenUmask open;
    hdtest::TempDir dir, medium, home, elsewhere;
    const fs::path w = dir / "site";
    auto start = [&] { return startOn(w); };
    start();
    {  // the medium as the settings name it
        SettingsValues edited = globals();
        edited._xbkdisk = medium.path().string();
        std::string err;
        ASSERT_TRUE(SettingsFile::update(globals().settingsPath(), globals(), edited,
                                         {{}, {&SettingsValues::_xbkdisk}, {}}, &err))
            << err;
    }
    const fs::path root = medium / "ZD_BACK" / globals().programCode();
    const fs::perms folder = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec;
    const fs::perms file =
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
    std::vector<fs::path> folders, files;
    auto copyAt = [&](const fs::path& d, const char* name) {
        fs::create_directories(d);
        std::ofstream(d / name) << "members and sales";
        files.push_back(d / name);
    };
    copyAt(w / "bak" / "20240101_120000", "hourdesk.db");
    copyAt(w / "bak", "hourdesk.db");
    copyAt(root / "3" / "data", "hourdesk.db");
    copyAt(root / "3", "sysinit.ovl");
    copyAt(root / "BAK", "hourdesk.db");
    std::ofstream(elsewhere / "theirs.txt") << "not the system's";
    fs::permissions(elsewhere / "theirs.txt", file);
    fs::create_symlink(elsewhere / "theirs.txt", root / "3" / "link.txt");
    for (const fs::path& d :
         {w / "bak", w / "bak" / "20240101_120000", root, root / "3", root / "3" / "data", root / "BAK"})
        folders.push_back(d);
    for (const fs::path& d : folders) fs::permissions(d, folder);
    for (const fs::path& f : files) fs::permissions(f, file);

    const std::vector<std::string> said = start();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("\n" + (w / "bak").string() + " 及其中的資料夾與檔案,共 4 個"), std::string::npos)
        << said[0];
    EXPECT_NE(said[0].find("\n" + root.string() + " 及其中的資料夾與檔案,共 7 個"), std::string::npos)
        << said[0];
    for (const fs::path& d : folders) EXPECT_EQ(modeOf(d), 0700u) << d;
    for (const fs::path& f : files) EXPECT_EQ(modeOf(f), 0600u) << f;
    EXPECT_EQ(modeOf(elsewhere / "theirs.txt"), 0644u);
    EXPECT_TRUE(start().empty());  // said once

    // No medium set: the user's own backup folder, whole.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const std::string keptXdg = xdg ? xdg : "";
    ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    {
        SettingsValues edited = globals();
        edited._xbkdisk.clear();
        ASSERT_TRUE(SettingsFile::update(globals().settingsPath(), globals(), edited,
                                         {{}, {&SettingsValues::_xbkdisk}, {}}));
    }
    copyAt(home / "hourdesk" / "OTHER" / "QW_HKV80" / "1", "hdfree.db");
    // The folders of the copy were made under the open umask: 0755.
    fs::permissions(files.back(), file);
    const std::vector<std::string> own = start();
    if (xdg)
        ::setenv("XDG_DATA_HOME", keptXdg.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    ASSERT_EQ(own.size(), 1u);
    EXPECT_NE(own[0].find("\n" + (home / "hourdesk").string() + " 及其中的資料夾與檔案,共 5 個"),
              std::string::npos)
        << own[0];
    EXPECT_EQ(modeOf(files.back()), 0600u);
}

// Both programs begin with the umask 077: what they make without a mode of their own is private too.
TEST(FileModes, TheProgramsMakeTheirFilesPrivate) {
    OpenUmask open;
    hdtest::TempDir dir;
    QProcess p;
    p.start(QString::fromStdString((hdtest::binDir() / "fatal_child").string()),
            {QString::fromStdString(dir.path().string()), "file"});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(modeOf(dir / "made.txt"), 0600u);
}

// Only what this user owns is tightened, and a folder keeps its set-group bit: another user's
// file among the data keeps its mode and is named in the start's warning instead.
TEST(FileModes, AnotherUsersEntryKeepsItsModeAndASetGroupBitStays) {
    const passwd* other = ::getpwnam("nobody");
    if (::geteuid() != 0 || !other) GTEST_SKIP() << "no other user to own a file here";
    OpenUmask open;
    hdtest::TempDir dir;
    const fs::path w = dir / "site";
    startOn(w);
    const fs::path theirs = w / "data" / "their-export.csv";
    std::ofstream(theirs) << "someone else's";
    ASSERT_EQ(::chown(theirs.c_str(), other->pw_uid, other->pw_gid), 0);
    ::chmod(theirs.c_str(), 0644);
    ::chmod((w / "bak").c_str(), 02775);
    hdtest::ScriptedDrawer drawer;
    ASSERT_TRUE(Init1(w, Program::Hourdesk, &hd::ui::showOutcome).ok);
    Init0();
    EXPECT_EQ(modeOf(theirs), 0644u);
    EXPECT_EQ(modeOf(w / "bak"), 02700u);
    const auto named = std::find_if(drawer.asked.begin(), drawer.asked.end(), [&](const auto& a) {
        return a.text.find("屬於電腦的其他使用者") != std::string::npos;
    });
    ASSERT_NE(named, drawer.asked.end());
    EXPECT_NE(named->text.find("\n" + theirs.string() + "(nobody)"), std::string::npos) << named->text;
}
