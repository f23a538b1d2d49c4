// The real programs started on prepared folders, messages to standard error (HD_HEADLESS_MESSAGES),
// each ended by its own quit timer: the folder they are given (a shared temporary folder, a group's
// folder, another user's, as the test's user and as another one), the files they read by name
// before any window (pipes, devices, huge files), a log the data file left that no longer reads
// back, the station's own file damaged, and data that takes no writes. Nothing hangs, nothing ends
// by the program's fault code, what is refused is said, and nothing of anyone else's is changed.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <map>
#include <random>

#include "core/fatal.h"
#include "core/globals.h"
#include "core/handover.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "support/tempdir.h"
#include "used_site.h"

namespace fs = std::filesystem;

namespace {

struct Started {
    bool finished = false;
    int code = -1;
    std::string said;  // standard error: every message, as "[<box title>] <text>"
};

// `program` started in `folder`; as the user `as` when given (the test then runs as root). Its
// quit timer ends it after `quitMs` once no box is open.
Started start(const char* program, const fs::path& folder, const char* as = nullptr, int quitMs = 400,
              const QStringList& wrapped = {}) {
    QProcess p;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HD_HEADLESS_MESSAGES", "1");
    env.insert("HD_QUIT_AFTER_MS", QString::number(quitMs));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QString::fromStdString(folder.string()));
    const QString bin = QString::fromStdString((hdtest::binDir() / program).string());
    if (as)
        p.start("setpriv",
                {"--reuid", as, "--regid", QString::number(::getpwnam(as)->pw_gid), "--clear-groups", bin});
    else if (!wrapped.isEmpty())
        p.start(wrapped.front(), wrapped.mid(1) << bin);
    else
        p.start(bin, {});
    Started r;
    r.finished = p.waitForFinished(40000);
    if (!r.finished) {
        p.kill();
        p.waitForFinished(5000);
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.said = p.readAllStandardError().toStdString();
    return r;
}

// Everything in a folder as it stands: each entry's path, mode, owner and bytes.
std::map<std::string, std::string> standing(const fs::path& folder) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        struct stat st {};
        ::lstat(it->path().c_str(), &st);
        out[it->path().lexically_relative(folder).string()] =
            std::to_string(st.st_mode) + " " + std::to_string(st.st_uid) + " " +
            (S_ISREG(st.st_mode) ? hdtest::readFile(it->path()) : std::string());
    }
    struct stat st {};
    ::stat(folder.c_str(), &st);
    out["."] = std::to_string(st.st_mode) + " " + std::to_string(st.st_uid);
    return out;
}

unsigned modeOf(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Whether the programs can be started as `user` here: the test runs as root, and that user can
// reach and run the build.
bool canRunAs(const char* user) {
    if (::geteuid() != 0 || !::getpwnam(user)) return false;
    QProcess p;
    p.start("setpriv",
            {"--reuid", user, "--regid", QString::number(::getpwnam(user)->pw_gid), "--clear-groups",
             QString::fromStdString((hdtest::binDir() / "hourdesk").string()), "--version"});
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

uid_t uidOf(const char* user) {
    return ::getpwnam(user)->pw_uid;
}
gid_t gidOf(const char* user) {
    return ::getpwnam(user)->pw_gid;
}

}  // namespace

// The working folder: one of the user's own is taken (its mode tightened, a group's set-group bit
// kept); a shared temporary folder, another user's folder, or a folder shared with another user is
// refused by both programs in the program's words, and nothing in it is made or changed.
TEST(StartFolder, OnlyAFolderOfTheUsersOwnIsTakenAndNothingOfAnyoneElsesChanges) {
    struct Case {
        const char* what;
        mode_t mode;
        const char* owner;    // nullptr: the test's user
        const char* theirs;   // a file of this user in it, nullptr: none
        const char* runAs;    // nullptr: the test's user
        const char* refused;  // what the refusal says; nullptr: the program starts
        mode_t after;         // the folder's mode after a start
    };
    const Case cases[] = {
        {"a shared temporary folder", 01777, nullptr, nullptr, nullptr,
         "這是電腦的所有使用者都能寫入的共用資料夾", 0},
        {"a group's folder with another user's file", 02775, nullptr, "nobody", nullptr,
         "屬於另一個使用者(nobody),這是與別人共用的資料夾", 0},
        {"another user's folder", 0700, "nobody", nullptr, nullptr, "這個資料夾屬於另一個使用者(nobody)", 0},
        {"a group's folder of one's own", 02775, nullptr, nullptr, nullptr, nullptr, 02700},
        {"an open folder of one's own", 0755, nullptr, nullptr, nullptr, nullptr, 0700},
        {"a private folder", 0700, nullptr, nullptr, nullptr, nullptr, 0700},
        // As another user than the one who owns the temporary folder.
        {"the administrator's shared folder, as another user", 01777, nullptr, nullptr, "nobody",
         "這是電腦的所有使用者都能寫入的共用資料夾", 0},
        {"the administrator's folder, as another user", 0755, nullptr, nullptr, "nobody",
         "這個資料夾屬於另一個使用者(root)", 0},
        {"one's own open folder, as another user", 0755, "nobody", nullptr, "nobody", nullptr, 0700},
    };
    const bool asRoot = ::geteuid() == 0;
    const bool others = canRunAs("nobody");
    hdtest::TempDir base;
    ::chmod(base.path().c_str(), 0755);  // another user reaches the folders under it
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if ((c.owner || c.theirs || c.runAs) && !(asRoot && others)) {
            std::cout << "skipped (no other user to start or own it here): " << c.what << "\n";
            continue;
        }
        const fs::path folder = base / ("site" + std::to_string(n++));
        fs::create_directory(folder);
        if (c.theirs) {
            std::ofstream(folder / "their-notes.txt") << "someone else's";
            ASSERT_EQ(::chown((folder / "their-notes.txt").c_str(), uidOf(c.theirs), gidOf(c.theirs)), 0);
            ::chmod((folder / "their-notes.txt").c_str(), 0664);
        }
        if (c.owner) {
            ASSERT_EQ(::chown(folder.c_str(), uidOf(c.owner), gidOf(c.owner)), 0);
        }
        ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
        const auto before = standing(folder);
        for (const char* program : {"hourdesk", "guestview"}) {
            SCOPED_TRACE(program);
            if (!c.refused && std::string(program) == "guestview") continue;
            const Started r = start(program, folder, c.runAs);
            ASSERT_TRUE(r.finished) << r.said;
            if (c.refused) {
                EXPECT_EQ(r.code, 1) << r.said;
                EXPECT_NE(r.said.find("本系統不能在資料夾 " + folder.string() + " 中工作:"),
                          std::string::npos)
                    << r.said;
                EXPECT_NE(r.said.find(c.refused), std::string::npos) << r.said;
                EXPECT_NE(r.said.find("請建立一個只屬於本店的資料夾"), std::string::npos) << r.said;
                EXPECT_EQ(standing(folder), before);  // nothing made, nothing changed
            } else {
                EXPECT_EQ(r.code, 0) << r.said;
                EXPECT_EQ(modeOf(folder), c.after);
                EXPECT_TRUE(fs::exists(folder / "data" / "hourdesk.db"));
            }
        }
    }
}

// Files read by name before any window: a pipe or a device under the name, or a file past any real
// one's size, is refused and said, never waited on or read whole; the start goes on where the
// program can do without the file, and ends by its own exit where it cannot.
TEST(StartFiles, APipeADeviceOrAHugeFileIsSaidAndRefusedByBothPrograms) {
    hdtest::TempDir base, medium;
    const fs::path site = base / "site";
    fs::create_directories(site);
    hdtest::usedSite(site, medium.path());
    auto pipe = [](const char* name) {
        return [name](const fs::path& f) { ::mkfifo((f / name).c_str(), 0600); };
    };
    auto replacedByPipe = [](const char* name) {
        return [name](const fs::path& f) {
            fs::remove(f / name);
            ::mkfifo((f / name).c_str(), 0600);
        };
    };
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> spoil;
        std::vector<const char*> programs;
        std::string said;
        int code;
    };
    const std::vector<Case> cases = {
        {"the settings file a pipe",
         replacedByPipe("sysinit.ovl"),
         {"hourdesk", "guestview"},
         "設定檔 sysinit.ovl 無法完整讀取,未讀取的設定以預設值啟動:sysinit.ovl "
         "不是一般檔案(裝置、管線或資料夾)",
         0},
        {"the server setting a pipe",
         pipe("hdserver.conf"),
         {"hourdesk"},
         "hdserver.conf is no plain file (a device, a pipe or a folder)",
         1},
        {"the server setting a link to /dev/zero",
         [](const fs::path& f) { fs::create_symlink("/dev/zero", f / "hdserver.conf"); },
         {"hourdesk"},
         "hdserver.conf is no plain file (a device, a pipe or a folder)",
         1},
        {"the web-service address a pipe",
         pipe("Webapi.dat"),
         {"hourdesk"},
         "Webapi.dat 不是一般檔案(裝置、管線或資料夾),雲端交換沒有位址可用",
         0},
        {"the web-service address of 8 GB",
         [](const fs::path& f) {
             std::ofstream(f / "Webapi.dat") << "https://api.example.com/";
             fs::resize_file(f / "Webapi.dat", 8ull << 30);  // sparse: no disk is taken
         },
         {"hourdesk"},
         "Webapi.dat 過大(8,589,934,592位元組,上限65,536位元組)",
         0},
        {"the station's own file a pipe",
         replacedByPipe("hdfree.db"),
         {"hourdesk", "guestview"},
         "hdfree.db 不是一般檔案(裝置、管線或資料夾)",
         1},
        // The error log a pipe too: the start's refusal is logged, and no reader is waited for.
        {"the data file's log a pipe",
         [](const fs::path& f) {
             ::mkfifo((f / "data" / "hourdesk.db-wal").c_str(), 0600);
             ::mkfifo((f / "hourdesk-error.log").c_str(), 0600);
         },
         {"hourdesk"},
         "hourdesk.db-wal 不是一般檔案(裝置、管線或資料夾)",
         1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = base / ("start" + std::to_string(n++));
        fs::copy(site, folder, fs::copy_options::recursive);
        c.spoil(folder);
        for (const char* program : c.programs) {
            SCOPED_TRACE(program);
            const Started r = start(program, folder);
            ASSERT_TRUE(r.finished) << "hung: " << r.said;
            EXPECT_EQ(r.code, c.code) << r.said;
            EXPECT_NE(r.said.find(c.said), std::string::npos) << r.said;
        }
    }
}

namespace {

long long rowsOf(const fs::path& file, const char* table) {
    auto c = hd::db::openSqlite(file.string());
    long long n = -1;
    c->query(std::string("SELECT count(*) FROM \"") + table + "\"", {}, [&](const hd::db::RowReader& r) {
        n = r.int64(0);
        return false;
    });
    return n;
}

}  // namespace

// The data file left with 500 committed rows in its log, as after a program killed: the start keeps
// the log as it found it in bak/log_<stamp>/ before the file opens; a log that reads back whole
// gives every row and nothing is said; one whose header or frames were overwritten, or that was cut,
// is said with the copy's place and the backup to restore.
TEST(LeftLog, ALogThatNoLongerReadsBackIsSaidWithItsCopyAndTheBackup) {
    hdtest::TempDir base, medium;
    const fs::path site = base / "site";
    fs::create_directories(site);
    const std::string backup = hdtest::usedSite(site, medium.path());
    ASSERT_FALSE(backup.empty());
    // The site as a killed program leaves it: copied while its data is open, the rows in the log.
    const fs::path left = base / "left";
    {
        hdtest::ScriptedDrawer drawer;
        ASSERT_TRUE(hd::core::Init1(site, hd::core::Program::Hourdesk, &hd::ui::showOutcome).ok);
        hd::db::Database& d = *hd::core::globals().data;
        d.execute("PRAGMA wal_autocheckpoint = 0");
        for (int t = 0; t < 50; ++t) {
            hd::db::WriteTransaction tx(d);
            ASSERT_TRUE(tx.begin());
            for (int i = 0; i < 10; ++i)
                d.execute("INSERT INTO \"CTM\" (\"ctmno\", \"ctmname\") VALUES (?, ?)",
                          {"N" + std::to_string(1000 + t * 10 + i), "新會員"});
            tx.commit();
        }
        fs::copy(site, left, fs::copy_options::recursive);
        hd::core::Init0();
    }
    const fs::path log = left / "data" / "hourdesk.db-wal";
    constexpr long long kFrame = 24 + hdtest::kPage;
    const long long frames = (static_cast<long long>(fs::file_size(log)) - 32) / kFrame;
    std::mt19937 noise(1);
    auto indexOf = [](const fs::path& wal) { return fs::path(wal).replace_extension(".db-shm"); };
    ASSERT_GT(frames, 20);
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage;
    };
    const Case cases[] = {
        {"as it was left", [](const fs::path&) {}},
        {"its header overwritten", [&](const fs::path& f) { hdtest::overwrite(f, 0, 32, noise); }},
        {"three frames overwritten",
         [&](const fs::path& f) { hdtest::overwrite(f, 32 + frames / 2 * kFrame, 3 * kFrame, noise); }},
        {"cut in a frame", [&](const fs::path& f) { fs::resize_file(f, 32 + frames / 2 * kFrame + 1000); }},
        {"cut at a frame's end", [&](const fs::path& f) { fs::resize_file(f, 32 + frames / 2 * kFrame); }},
        // Without its index the log tells on itself: frames of its own run past the ones that fail.
        {"as it was left, without its index", [&](const fs::path& f) { fs::remove(indexOf(f)); }},
        {"three frames overwritten, without its index",
         [&](const fs::path& f) {
             fs::remove(indexOf(f));
             hdtest::overwrite(f, 32 + frames / 2 * kFrame, 3 * kFrame, noise);
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = base / ("start" + std::to_string(n++));
        fs::copy(left, folder, fs::copy_options::recursive);
        c.damage(folder / "data" / "hourdesk.db-wal");
        const std::string found = hdtest::readFile(folder / "data" / "hourdesk.db-wal");
        const Started r = start("hourdesk", folder);
        ASSERT_TRUE(r.finished) << r.said;
        EXPECT_TRUE(r.code == 0 || r.code == 1) << r.code << r.said;
        // The log as it was found, kept.
        fs::path kept;
        for (const auto& e : fs::directory_iterator(folder / "bak"))
            if (e.path().filename().string().rfind("log_", 0) == 0 &&
                fs::exists(e.path() / "hourdesk.db-wal"))
                kept = e.path();
        ASSERT_FALSE(kept.empty());
        EXPECT_EQ(hdtest::readFile(kept / "hourdesk.db-wal"), found);
        if (std::string(c.what).rfind("as it was left", 0) == 0) {
            EXPECT_EQ(r.said.find("損毀"), std::string::npos) << r.said;
            EXPECT_EQ(rowsOf(folder / "data" / "hourdesk.db", "CTM"), 3500);
            continue;
        }
        EXPECT_NE(r.said.find("資料檔 " + (folder / "data" / "hourdesk.db").string() +
                              " 上次未正常關閉,它的交易記錄檔 hourdesk.db-wal 已損毀"),
                  std::string::npos)
            << r.said;
        EXPECT_NE(r.said.find("交易記錄檔已原樣留存於 " + kept.string()), std::string::npos) << r.said;
        EXPECT_NE(r.said.find("請結束本系統,以最近的備份還原:" + backup), std::string::npos) << r.said;
    }
}

// The station's own file damaged: the cashier's start says it (its check after start) with what to
// do, and the customer display says it in place of blaming a read-only folder.
TEST(StationFile, ItsDamageIsSaidByBothProgramsWithWhatToDo) {
    hdtest::TempDir base, medium;
    const fs::path site = base / "site";
    fs::create_directories(site);
    const std::string backup = hdtest::usedSite(site, medium.path());
    {  // the display on, so that it writes its exchange at start
        hdtest::ScriptedDrawer drawer;
        ASSERT_TRUE(hd::core::Init1(site, hd::core::Program::Hourdesk, &hd::ui::showOutcome).ok);
        hd::core::globals().flags.setNmark("5", 178, 1, "1");
        ASSERT_TRUE(hd::core::makeHandoverTables(*hd::core::globals().free, 1));
        ASSERT_TRUE(hdtest::saveSettings(hd::core::globals().settingsPath(), hd::core::globals()));
        hd::core::Init0();
    }
    const fs::path station = site / "hdfree.db";
    std::mt19937 noise(7);
    hdtest::overwrite(station, (hdtest::rootPage(station, "SCR2_DATA") - 1) * hdtest::kPage, hdtest::kPage,
                      noise);
    const std::string lead =
        "本工作站的資料檔 " + station.string() + "(登入失敗的次數、異動記錄與客戶顯示的交換資料)已損毀";
    const Started cashier = start("hourdesk", site, nullptr, 5000);  // the check speaks two seconds in
    ASSERT_TRUE(cashier.finished) << cashier.said;
    EXPECT_NE(cashier.said.find(lead), std::string::npos) << cashier.said;
    EXPECT_NE(cashier.said.find("請結束本系統,以最近備份中的這個檔案還原:" +
                                (fs::path(backup) / "hdfree.db").string()),
              std::string::npos)
        << cashier.said;
    const Started display = start("guestview", site);
    ASSERT_TRUE(display.finished) << display.said;
    EXPECT_NE(display.code, hd::core::kFatalExit);
    EXPECT_NE(display.said.find("客戶顯示的交換資料表無法建立或寫入。\n" + lead), std::string::npos)
        << display.said;
    EXPECT_EQ(display.said.find("唯讀"), std::string::npos) << display.said;
}

// Data that takes no writes is said at the start, with why: a data file on its own read-only mount
// (in a mount namespace of the child's own), and one its user may not write (as another user).
TEST(ReadOnlyData, AFileThatCannotBeWrittenIsSaidAtTheStartWithWhy) {
    hdtest::TempDir base, medium;
    ::chmod(base.path().c_str(), 0755);
    const fs::path site = base / "site";
    fs::create_directories(site);
    hdtest::usedSite(site, medium.path());
    const std::string tail =
        "。\n資料可以查看,但任何存檔都不會成功:請讓執行本系統的使用者能寫入它,再重新啟動本系統。";

    QProcess probe;
    probe.start("unshare", {"--user", "--map-root-user", "--mount", "true"});
    if (probe.waitForFinished(10000) && probe.exitCode() == 0) {
        const fs::path folder = base / "mounted";
        fs::copy(site, folder, fs::copy_options::recursive);
        const fs::path file = folder / "data" / "hourdesk.db";
        const Started r =
            start("hourdesk", folder, nullptr, 400,
                  {"unshare", "--user", "--map-root-user", "--mount", "sh", "-c",
                   "mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\" && exec \"$1\"",
                   QString::fromStdString(file.string())});
        ASSERT_TRUE(r.finished) << r.said;
        EXPECT_NE(r.code, hd::core::kFatalExit);
        EXPECT_NE(r.said.find("資料檔 " + file.string() + " 無法寫入:存放它的磁碟以唯讀方式掛載" + tail),
                  std::string::npos)
            << r.said;
    } else {
        std::cout << "skipped: no mount namespace of its own for a child here\n";
    }

    if (!canRunAs("nobody")) GTEST_SKIP() << "no other user to start the program as here";
    const fs::path folder = base / "theirs";
    fs::copy(site, folder, fs::copy_options::recursive);
    for (const auto& e : fs::recursive_directory_iterator(folder))
        ASSERT_EQ(::lchown(e.path().c_str(), uidOf("nobody"), gidOf("nobody")), 0);
    ASSERT_EQ(::chown(folder.c_str(), uidOf("nobody"), gidOf("nobody")), 0);
    const fs::path file = folder / "data" / "hourdesk.db";
    ::chmod(file.c_str(), 0444);
    const Started r = start("hourdesk", folder, "nobody");
    ASSERT_TRUE(r.finished) << r.said;
    EXPECT_EQ(r.code, 0) << r.said;
    EXPECT_NE(r.said.find("資料檔 " + file.string() +
                          " 無法寫入:執行本系統的使用者(nobody)沒有寫入它的權限(檔案屬於 nobody)" + tail),
              std::string::npos)
        << r.said;
}
